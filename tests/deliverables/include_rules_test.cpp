// The sources keep to the layers the link graph draws: a business folder
// includes headers of the libraries it links only, the runtime includes no
// business header, and no Qt header is included outside the runtime's Qt
// servers. The libraries, their folders and links are read from the build's
// own declarations (kavrel_library in each folder's CMakeLists.txt).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const fs::path& Root() {
  static const fs::path root = fs::path(KAVREL_TEST_SOURCE).parent_path();
  return root;
}

std::string Read(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

struct Library {
  std::string name;
  std::set<std::string> links;  // the business libraries it links
};

// Top folder -> the library built from it, from kavrel_library(NAME DIRS ...
// LINKS ...) and, for the program's start-up, its target_link_libraries.
std::map<std::string, Library> Libraries() {
  std::map<std::string, Library> folders;
  const std::regex declared(R"(kavrel_library\((\w+)\s+DIRS([^)]*?)\s+LINKS([^)]*)\))");
  const std::regex linked(R"(target_link_libraries\((KavrelStartup)\s+PUBLIC([^)]*)\))");
  for (const fs::directory_entry& dir : fs::directory_iterator(Root())) {
    const fs::path cmake = dir.path() / "CMakeLists.txt";
    if (!dir.is_directory() || !fs::exists(cmake)) continue;
    const std::string text = Read(cmake);
    const std::string top = dir.path().filename().string();
    std::smatch m;
    if (std::regex_search(text, m, declared)) {
      Library lib{m[1], {}};
      std::istringstream links(m[3].str());
      for (std::string l; links >> l;) lib.links.insert(l);
      std::istringstream dirs(m[2].str());
      for (std::string d; dirs >> d;)
        folders[fs::relative(fs::weakly_canonical(dir.path() / d), Root()).generic_string()] = lib;
    } else if (std::regex_search(text, m, linked)) {
      Library lib{m[1], {}};
      std::istringstream links(m[2].str());
      for (std::string l; links >> l;)
        if (l.rfind("Kvl", 0) == 0 && l.rfind("KvlRuntime", 0) != 0) lib.links.insert(l);
      folders[top] = lib;
    }
  }
  return folders;
}

struct Include {
  fs::path file;
  int line;
  std::string header;
  bool angled;
};

std::vector<Include> Includes(const fs::path& folder) {
  std::vector<Include> found;
  if (!fs::is_directory(folder)) return found;  // a folder with nothing in it yet
  const std::regex include(R"(^\s*#\s*include\s*([<"])([^">]+)[">])");
  for (const fs::directory_entry& e : fs::recursive_directory_iterator(folder)) {
    const std::string ext = e.path().extension().string();
    if (!e.is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
    std::istringstream text(Read(e.path()));
    int n = 0;
    for (std::string line; std::getline(text, line);) {
      ++n;
      std::smatch m;
      if (std::regex_search(line, m, include)) found.push_back({e.path(), n, m[2], m[1] == "<"});
    }
  }
  return found;
}

std::string Where(const Include& i) {
  return fs::relative(i.file, Root()).string() + ":" + std::to_string(i.line) + " " + i.header;
}

// The top folder a quoted header lives in; the generated dictionary headers
// belong to data/.
std::string FolderOf(const std::string& header) {
  if (header.rfind("kavrel_", 0) == 0) return "data";
  const auto slash = header.find('/');
  return slash == std::string::npos ? "" : header.substr(0, slash);
}

bool IsQt(const Include& i) { return i.angled && (i.header.rfind("Q", 0) == 0 || i.header.rfind("qt", 0) == 0); }

TEST(IncludeRules, BusinessFoldersIncludeOnlyTheLibrariesTheyLink) {
  const std::map<std::string, Library> libraries = Libraries();
  ASSERT_GE(libraries.size(), 13u);  // the eleven libraries, the frame's utilities, the start-up
  for (const auto& [folder, lib] : libraries)
    for (const Include& i : Includes(Root() / folder)) {
      if (i.angled) continue;
      const std::string owner = FolderOf(i.header);
      const auto other = libraries.find(owner);
      if (owner.empty() || owner == "runtime" || other == libraries.end() || other->second.name == lib.name) continue;
      EXPECT_TRUE(lib.links.count(other->second.name))
          << Where(i) << ": " << lib.name << " does not link " << other->second.name;
    }
}

TEST(IncludeRules, TheRuntimeIncludesNoBusinessHeader) {
  const std::map<std::string, Library> libraries = Libraries();
  for (const Include& i : Includes(Root() / "runtime")) {
    if (i.angled) continue;
    EXPECT_FALSE(libraries.count(FolderOf(i.header))) << Where(i);
  }
}

TEST(IncludeRules, QtHeadersOnlyInTheQtServers) {
  const std::set<std::string> skipped{"tests", "bench", "build", "docs", "scripts", "cmake"};
  for (const fs::directory_entry& dir : fs::directory_iterator(Root())) {
    const std::string top = dir.path().filename().string();
    if (!dir.is_directory() || top[0] == '.' || skipped.count(top) || top.rfind("build", 0) == 0) continue;
    for (const Include& i : Includes(dir.path())) {
      if (!IsQt(i)) continue;
      const std::string file = fs::relative(i.file, Root()).generic_string();
      EXPECT_TRUE(file.rfind("runtime/ui/qt/", 0) == 0 || file.rfind("runtime/report/qt/", 0) == 0) << Where(i);
    }
  }
}

}  // namespace
