// The program cuts texts by characters, never by bytes: a text cut to a
// width in bytes can end in half a character, which prints wrong and which
// the storage refuses. Every cut to a width goes through text::Truncate (or
// a fixed-size Str, which uses it); the sources are searched for the byte
// cuts that would bypass it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/core/str.h"
#include "runtime/core/text.h"

namespace kvl::test::text_cuts_test {
namespace {

namespace fs = std::filesystem;

// Byte cuts that stand on purpose: the limit is one of bytes and the text
// is ASCII by construction.
struct Allowed {
  const char* file;
  const char* fragment;
};
constexpr Allowed kAllowed[] = {
    // A database identifier's length is limited in bytes; table names are ASCII.
    {"runtime/storage/postgres/driver.cpp", "sql.name().substr(0, 58)"},
};

// The lines (from 1) of source that cut a text to a width by bytes:
//   x.substr(0, 20)              a fixed width
//   x.substr(0, std::min(...))   a width bounded by the size
//   x.substr(0, n)               n a std::size_t parameter of the function
//                                around it: a cut helper's width
// A prefix compared with == or != (s.substr(0, 3) == "abc") cuts nothing
// that is kept, and a cut at a position found in the text itself
// (s.substr(0, colon), s.substr(0, s.size() - 1)) ends at a whole character:
// neither is taken for a cut.
std::vector<int> ByteCuts(std::string_view source) {
  static const std::regex cut(R"(\.substr\(\s*0\s*,\s*(std::min\b|\d+\s*\)|([A-Za-z_]\w*)\s*\)))");
  static const std::regex comparedAfter(R"(^\s*(==|!=))");
  static const std::regex comparedBefore(R"((==|!=)\s*[\w.:\[\]()>-]*$)");
  std::vector<std::string> lines;
  std::istringstream in{std::string(source)};
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  std::vector<int> found;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    std::string line = lines[i];
    if (const std::size_t comment = line.find("//"); comment != std::string::npos) line.erase(comment);
    for (std::sregex_iterator m(line.begin(), line.end(), cut), end; m != end; ++m) {
      const std::string after = m->suffix().str(), before = m->prefix().str();
      if (std::regex_search(after, comparedAfter) || std::regex_search(before, comparedBefore)) continue;
      if ((*m)[2].matched) {
        std::string around;
        for (std::size_t j = i >= 12 ? i - 12 : 0; j <= i; ++j) around += lines[j] + '\n';
        const std::regex parameter("size_t\\s+" + (*m)[2].str() + "\\s*[,)]");
        if (!std::regex_search(around, parameter)) continue;
      }
      found.push_back(static_cast<int>(i) + 1);
      break;
    }
  }
  return found;
}

TEST(TextCuts, TheSearchTellsByteCutsFromOtherCuts) {
  struct Case {
    const char* source;
    bool cut;
  } cases[] = {
      {"route = Clipped(RUTA.KVL03402.View()).substr(0, 20);", true},
      {"  return t.substr(0, std::min<std::size_t>(20, t.size()));", true},
      {"std::string Cut(std::string s, std::size_t n) { return s.substr(0, std::min(n, s.size())); }", true},
      {"std::string Cut(std::string_view s,\n                std::size_t n) {\n  return std::string(s.substr(0, n));\n}",
       true},
      {"    return std::string(text::Clip(Describe(id)))\n        .substr(0, 10);", true},
      {"int x = 0;  // s.substr(0, 20) cut by bytes", false},
      {"if (line.substr(0, 11) == \"-----BEGIN \") {", false},
      {"if (e.name.substr(0, 3) == name.substr(0, 3)) {", false},
      {"return s.substr(0, 1) != \"-\";", false},
      {"const std::size_t colon = s.find(':');\nreturn s.substr(0, colon);", false},
      {"std::size_t n = s.size();\nwhile (n > 0 && s[n - 1] == ' ') --n;\nreturn s.substr(0, n);", false},
      {"s = s.substr(0, s.size() - suffix.size());", false},
      {"return std::string(text::Truncate(route, 20));", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    EXPECT_EQ(!ByteCuts(c.source).empty(), c.cut);
  }
}

TEST(TextCuts, NoSourceCutsATextByBytes) {
  const fs::path root = fs::path(KAVREL_TEST_SOURCE).parent_path();
  std::vector<std::string> faults;
  std::size_t files = 0;
  for (const fs::directory_entry& top : fs::directory_iterator(root)) {
    const std::string name = top.path().filename().string();
    // Tests and benchmarks cut their own data; build folders hold no source.
    if (!top.is_directory() || name.front() == '.' || name == "tests" || name == "bench" ||
        fs::exists(top.path() / "CMakeCache.txt"))
      continue;
    for (const fs::directory_entry& e : fs::recursive_directory_iterator(top.path())) {
      const std::string ext = e.path().extension().string();
      if (!e.is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
      ++files;
      std::ifstream in(e.path(), std::ios::binary);
      std::ostringstream text;
      text << in.rdbuf();
      const std::string source = text.str();
      const std::string file = fs::relative(e.path(), root).generic_string();
      std::vector<std::string> lines;
      std::istringstream split(source);
      for (std::string line; std::getline(split, line);) lines.push_back(line);
      for (const int at : ByteCuts(source)) {
        const std::string& line = lines[static_cast<std::size_t>(at) - 1];
        bool allowed = false;
        for (const Allowed& a : kAllowed) allowed |= file == a.file && line.find(a.fragment) != std::string::npos;
        if (!allowed) faults.push_back(file + ":" + std::to_string(at) + ": " + std::string(text::TrimLeft(line)));
      }
    }
  }
  EXPECT_GT(files, 100u) << "the sources were not found under " << root;
  std::string all;
  for (const std::string& f : faults) all += f + "\n";
  EXPECT_TRUE(faults.empty()) << "cut by text::Truncate instead:\n" << all;
}

// A text cut to a width keeps whole characters, and a fixed-size text takes
// it whole.
TEST(TextCuts, ACutEndsOnAWholeCharacter) {
  struct Case {
    const char* text;
    std::size_t width;
    const char* cut;
  } cases[] = {
      {"Morelia - Ciudad Juárez", 20, "Morelia - Ciudad Juá"},
      {"Morelia - Ciudad Juárez", 19, "Morelia - Ciudad Ju"},
      {"Peñón", 3, "Peñ"},
      {"Monterrey", 20, "Monterrey"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cut);
    const std::string_view cut = text::Truncate(c.text, c.width);
    EXPECT_EQ(cut, c.cut);
    EXPECT_EQ(text::InvalidAt(cut), std::string_view::npos);
    Str<20> field = cut;
    EXPECT_EQ(field.View(), c.cut);
  }
}

}  // namespace
}  // namespace kvl::test::text_cuts_test
