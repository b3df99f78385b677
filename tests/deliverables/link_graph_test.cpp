// The deliverables bind to each other exactly as the design says: the shared
// libraries each deliverable names as needed at load time.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <set>
#include <string>

namespace {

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

}  // namespace
