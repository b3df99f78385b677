// The deliverables bind to each other exactly as the design says: the shared
// libraries each deliverable names as needed at load time.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

namespace {

// The lines of a command's standard output.
std::vector<std::string> OutputLines(const std::string& command) {
  std::vector<std::string> lines;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return lines;
  std::array<char, 4096> line{};
  while (fgets(line.data(), line.size(), pipe)) lines.emplace_back(line.data());
  pclose(pipe);
  return lines;
}

// The symbols a file of the build defines (demangled) that name a test
// window server or what drives it.
std::vector<std::string> TestServerSymbols(const std::string& file) {
  std::vector<std::string> found;
  for (const std::string& symbol :
       OutputLines("nm -C --defined-only '" + std::string(KAVREL_BIN_DIR) + "/" + file + "' 2>/dev/null"))
    for (const char* name : {"kvl::ui::HeadlessServer", "kvl::ui::qt::probe::", "kvl::ui::qt::MakeQtDesk",
                             "kvl::ui::ButtonFromName", "kvl::scenario::"})
      if (symbol.find(name) != std::string::npos) {
        found.push_back(symbol);
        break;
      }
  return found;
}

std::set<std::string> KavrelLibrariesNeeded(const std::string& file) {
  const std::string command = "readelf -d '" + std::string(KAVREL_BIN_DIR) + "/" + file + "' 2>/dev/null";
  std::set<std::string> needed;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return needed;
  std::array<char, 512> line{};
  while (fgets(line.data(), line.size(), pipe)) {
    std::string text(line.data());
    auto open = text.find("[libKvl");
    if (text.find("(NEEDED)") == std::string::npos || open == std::string::npos) continue;
    auto close = text.find(".so]", open);
    std::string lib = text.substr(open + 4, close - open - 4);
    if (lib != "KvlRuntime" && lib != "KvlRuntimeQt") needed.insert(lib);
  }
  pclose(pipe);
  return needed;
}

struct Binding {
  const char* file;
  std::set<std::string> links;
};

TEST(Deliverables, LinkGraphIsTheDesignedOne) {
  const std::set<std::string> genCom{"KvlGen", "KvlCom"};
  const Binding bindings[] = {
      {"Kavrel", {"KvlGen", "KvlVen", "KvlCom"}},
      {"libKvlGen.so", {}},
      {"libKvlCom.so", {"KvlGen"}},
      {"libKvlDoc.so", {"KvlGen", "KvlCom", "KvlMan", "KvlFor"}},
      {"libKvlLiq.so", {"KvlGen", "KvlCom", "KvlDoc"}},
      {"libKvlMan.so", genCom},
      {"libKvlCar.so", genCom},
      {"libKvlLan.so", genCom},
      {"libKvlTax.so", genCom},
      {"libKvlInv.so", genCom},
      {"libKvlFor.so", genCom},
      {"libKvlVen.so",
       {"KvlGen", "KvlCom", "KvlDoc", "KvlLiq", "KvlMan", "KvlCar", "KvlLan", "KvlTax", "KvlInv", "KvlFor"}},
  };
  for (const auto& b : bindings) {
    EXPECT_EQ(KavrelLibrariesNeeded(b.file), b.links) << b.file;
  }
}

// The headless server, the Qt probe and hand and the scenario reader are
// test support: the scenario runner carries them, the program and its
// runtime do not.
TEST(Deliverables, TheProgramCarriesNoTestWindowServer) {
  ASSERT_FALSE(TestServerSymbols("KavrelScenario").empty()) << "the check finds nothing where the servers are";
  for (const char* file : {"Kavrel", "libKvlRuntime.so", "libKvlRuntimeQt.so"}) {
    const std::vector<std::string> symbols = TestServerSymbols(file);
    EXPECT_TRUE(symbols.empty()) << file << " holds " << symbols.size() << " of them, e.g. " << symbols.front();
  }
}

}  // namespace
