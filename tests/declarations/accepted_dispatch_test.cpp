// A business window declares what happens when a control is accepted with the
// control itself (Field::Accepted, FormFields::Accepted), never as a switch
// on the control id in its TakeAccepted. This walks the program's sources and
// fails on every `case k…:` label inside a TakeAccepted body, and on every
// `Field() == k…` there or a comparison `== k…` of a local holding Field(),
// naming its file and line. The windows not yet moved to declared handlers are listed in
// accepted_dispatch_pending.txt; the list only shrinks: a listed file without
// such a dispatch fails too.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace kvl::accepted_dispatch_test {
namespace {

namespace fs = std::filesystem;

// Windows still dispatching on the control id (accepted_dispatch_pending.txt,
// one file a line).
std::set<std::string> NotYetDeclared() {
  std::ifstream in(std::string(KAVREL_TEST_SOURCE) + "/declarations/accepted_dispatch_pending.txt");
  std::set<std::string> files;
  for (std::string line; std::getline(in, line);)
    if (!line.empty() && line[0] != '#') files.insert(line);
  return files;
}

// The text with comments, string and character literals blanked (newlines
// kept), so braces and labels are read from code only.
std::string CodeOnly(const std::string& text) {
  std::string out = text;
  enum { Code, Line, Block, String, Char, Raw } state = Code;
  std::string rawEnd;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const char c = text[i], next = i + 1 < text.size() ? text[i + 1] : '\0';
    switch (state) {
      case Code:
        if (c == '/' && next == '/') state = Line, out[i] = ' ';
        else if (c == '/' && next == '*') state = Block, out[i] = ' ', out[++i] = ' ';
        else if (c == 'R' && next == '"' && (i == 0 || !(std::isalnum(static_cast<unsigned char>(text[i - 1])) || text[i - 1] == '_'))) {
          const std::size_t open = text.find('(', i + 2);
          if (open == std::string::npos) break;
          rawEnd = ")" + text.substr(i + 2, open - i - 2) + "\"";
          for (std::size_t j = i + 1; j <= open; ++j) out[j] = ' ';
          i = open;
          state = Raw;
        } else if (c == '"') state = String;
        else if (c == '\'' && !(i > 0 && std::isxdigit(static_cast<unsigned char>(text[i - 1])))) state = Char;  // not 1'000
        break;
      case Line:
        if (c == '\n') state = Code;
        else out[i] = ' ';
        break;
      case Block:
        if (c == '*' && next == '/') state = Code, out[i] = ' ', out[++i] = ' ';
        else if (c != '\n') out[i] = ' ';
        break;
      case String:
      case Char:
        if (c == '\\') {
          out[i] = ' ';
          if (i + 1 < out.size() && text[i + 1] != '\n') out[++i] = ' ';
        } else if (c == (state == String ? '"' : '\'')) {
          state = Code;
        } else if (c != '\n') {
          out[i] = ' ';
        }
        break;
      case Raw:
        if (text.compare(i, rawEnd.size(), rawEnd) == 0) {
          for (std::size_t j = i; j + 1 < i + rawEnd.size(); ++j) out[j] = ' ';
          i += rawEnd.size() - 1;
          state = Code;
        } else if (c != '\n') {
          out[i] = ' ';
        }
        break;
    }
  }
  return out;
}

// Every dispatch on the control id inside a TakeAccepted body, in the order
// they stand: "line: case kName" for a label, "line: Field() == kName" for
// the control compared, "line: f == kName" for a local holding Field()
// compared. Other comparisons with a constant are no dispatch.
std::vector<std::string> Dispatches(const std::string& text) {
  const std::string code = CodeOnly(text);
  auto lineOf = [&code](std::size_t at) { return 1 + std::count(code.begin(), code.begin() + static_cast<long>(at), '\n'); };
  static const std::regex definition(R"(\bTakeAccepted\s*\(\s*\)[^;{}()]*\{)");
  static const std::regex label(R"(\bcase\s+(k[A-Za-z0-9_]*)\s*:(?!:))");
  static const std::regex compared(R"(\bField\s*\(\s*\)\s*==\s*(k[A-Z][A-Za-z0-9_]*)\b)");
  static const std::regex holder(R"(\b([A-Za-z_][A-Za-z0-9_]*)\s*(?:=|\{)\s*Field\s*\(\s*\)\s*\}?\s*;)");
  std::vector<std::string> found;
  for (auto it = std::sregex_iterator(code.begin(), code.end(), definition); it != std::sregex_iterator(); ++it) {
    const std::size_t open = static_cast<std::size_t>(it->position() + it->length()) - 1;
    std::size_t close = open;
    for (int depth = 0; close < code.size(); ++close) {
      if (code[close] == '{') ++depth;
      else if (code[close] == '}' && --depth == 0) break;
    }
    const std::string body = code.substr(open, close - open);
    std::map<std::size_t, std::string> inBody;  // position in the body -> what stands there
    for (auto l = std::sregex_iterator(body.begin(), body.end(), label); l != std::sregex_iterator(); ++l)
      inBody[static_cast<std::size_t>(l->position())] = "case " + (*l)[1].str();
    for (auto c = std::sregex_iterator(body.begin(), body.end(), compared); c != std::sregex_iterator(); ++c)
      inBody[static_cast<std::size_t>(c->position())] = "Field() == " + (*c)[1].str();
    for (auto h = std::sregex_iterator(body.begin(), body.end(), holder); h != std::sregex_iterator(); ++h) {
      const std::string local = (*h)[1].str();
      const std::regex use("\\b" + local + R"(\s*==\s*(k[A-Z][A-Za-z0-9_]*)\b)");
      const auto from = body.begin() + h->position() + h->length();
      for (auto u = std::sregex_iterator(from, body.end(), use); u != std::sregex_iterator(); ++u)
        inBody[static_cast<std::size_t>(u->position() + (from - body.begin()))] = local + " == " + (*u)[1].str();
    }
    for (const auto& [at, what] : inBody) found.push_back(std::to_string(lineOf(open + at)) + ": " + what);
  }
  return found;
}

std::string Read(const fs::path& file) {
  std::ifstream in(file);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// The program's own folders: everything but the runtime, the tests, the
// benchmarks and the build trees.
bool Business(const fs::path& top) {
  const std::string name = top.filename().string();
  return fs::is_directory(top) && name != "runtime" && name != "tests" && name != "bench" &&
         name.rfind("build", 0) != 0 && name.front() != '.';
}

TEST(AcceptedDispatchTest, BusinessWindowsDeclareTheirHandlersWithTheirControls) {
  const fs::path root = fs::path(KAVREL_TEST_SOURCE).parent_path();
  std::map<std::string, std::vector<std::string>> found;  // file -> its labels
  for (const auto& top : fs::directory_iterator(root)) {
    if (!Business(top.path())) continue;
    for (const auto& entry : fs::recursive_directory_iterator(top.path())) {
      const auto ext = entry.path().extension();
      if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
      auto labels = Dispatches(Read(entry.path()));
      if (!labels.empty()) found[fs::relative(entry.path(), root).generic_string()] = std::move(labels);
    }
  }
  ASSERT_TRUE(fs::exists(root / "traffic")) << root;
  const std::set<std::string> kNotYetDeclared = NotYetDeclared();
  std::ostringstream dispatching, declared;
  for (const auto& [file, labels] : found)
    if (!kNotYetDeclared.count(file))
      for (const auto& l : labels) dispatching << "\n  " << file << ":" << l;
  for (const auto& file : kNotYetDeclared)
    if (!found.count(file)) declared << "\n  " << file;
  EXPECT_TRUE(dispatching.str().empty())
      << "TakeAccepted dispatches on a control id; declare each handler with its control "
      << "(.Accepted(Calls(&Form::Method))):" << dispatching.str();
  EXPECT_TRUE(declared.str().empty()) << "no longer dispatching on a control id; take it off the list of windows "
                                      << "not yet declared:" << declared.str();
}

TEST(AcceptedDispatchTest, TheCheckFindsALabelOnlyInsideTakeAccepted) {
  struct Case {
    const char* what;
    const char* code;
    std::vector<std::string> found;
  } cases[] = {
      {"a switch in an override",
       "int TakeAccepted() override {\n  switch (Field()) {\n    case kOk: break;\n    case kFind:\n"
       "      return 1;\n  }\n}\n",
       {"3: case kOk", "4: case kFind"}},
      {"a member defined out of its class",
       "int Form::TakeAccepted() {\n  if (x) { y(); }\n  switch (Field()) { case kTotal: z(); }\n  return 0;\n}\n",
       {"3: case kTotal"}},
      {"a label after the body closed", "int TakeAccepted() override { return 0; }\nvoid F() { switch (a) { case kA: ; } }\n",
       {}},
      {"a switch on something else", "int TakeAccepted() override {\n  switch (e) { case Kind::A: case 3: break; }\n}\n",
       {}},
      {"a qualified constant", "int TakeAccepted() override {\n  switch (e) { case kinds::A: break; }\n}\n", {}},
      {"a label in a comment or a text",
       "int TakeAccepted() override {\n  // case kOk:\n  /* case kOk: */ s = \"case kOk: }\";\n  c = '}';\n"
       "  switch (Field()) { case kNext: break; }\n}\n",
       {"5: case kNext"}},
      {"a declaration only", "int TakeAccepted() override;\nvoid G() { switch (a) { case kA: ; } }\n", {}},
      {"the control compared",
       "int Form::TakeAccepted() {\n  if (Field() == kAccept) {\n    Accept();\n    return 1;\n  }\n"
       "  if (Request != View && Field ( ) == kCalendar) Ask();\n  return Base();\n}\n",
       {"2: Field() == kAccept", "6: Field() == kCalendar"}},
      {"a local holding the control compared, after a label",
       "int TakeAccepted() override {\n  switch (Field()) { case kOk: break; }\n  const ui::ControlId f = Field();\n"
       "  if (f == kAdd || f == kChange) return 1;\n  const int level = Base();\n  if (level == 0 && f == kType) g();\n"
       "  return level;\n}\n",
       {"2: case kOk", "4: f == kAdd", "4: f == kChange", "6: f == kType"}},
      {"locals of any type or initialisation",
       "int TakeAccepted() override {\n  const auto id = Field();\n  ui::ControlId c{Field()};\n"
       "  if (id == kAccept) a();\n  if (c == kCalendar) b();\n}\n",
       {"4: id == kAccept", "5: c == kCalendar"}},
      {"a value compared with a constant",
       "int TakeAccepted() override {\n  const int level = Base();\n  if (level == kLimit || row_.type == kPhone) a();\n"
       "  const auto f = Field();\n  if (f != kOk && kind == kOther) b();\n  return level;\n}\n",
       {}},
      {"the control compared outside TakeAccepted or in a text",
       "void Other() { if (Field() == kOk) a(); }\nint TakeAccepted() override {\n"
       "  // if (Field() == kOk)\n  s = \"Field() == kOk\";\n  return 0;\n}\n",
       {}},
  };
  for (const Case& c : cases) EXPECT_EQ(Dispatches(c.code), c.found) << c.what;
}

}  // namespace
}  // namespace kvl::accepted_dispatch_test
