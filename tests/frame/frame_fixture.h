// The main frame's tests: a company folder in a temporary directory with the
// files bound to it, a supervisor logged in, and the headless window server.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "data/frame/globals.h"
#include "runtime/abc/files/dictionary.h"
#include "runtime/abc/windows/window_manager.h"
#include "runtime/ui/headless.h"
#include "runtime/ui/thread.h"
#include "frame/seeding_catalogs.h"
#include "startup/binding.h"
#include "tests/frame/program_started.h"
#include "support/outcome.h"
#include "support/fresh_folder.h"

namespace kvl::test {

namespace fs = std::filesystem;

inline const std::string kTitle = "Transportes Uno           Kavrel     ";

class FrameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::StartProgramOnce();
    root = FreshFolder("kvf");
    fs::create_directories(root / "Datos");
    saved = fs::current_path();
    fs::current_path(root);
    server = std::make_shared<ui::HeadlessServer>();
    ui::SetWindowServer(server);
    UseWindowMessageSink();
    savedGlobals = GLO;
    // The seeding beside the frame fills the catalogs but opens no form here.
    savedParameters = ParametersProcedure();
    SetParametersProcedure(nullptr);
    const std::string data = (root / "Datos").string() + "/";
    BindCompanyFiles(data, (root / "Vorn").string() + "/");
    GLO.COM[24] = data + "KVL91300.Kdt";
    GLO.GEN[3] = (root / "KVL91000.KDT").string();
    GLO.NOMBRE = "Transportes Uno";
    GLO.USUACLAENTRO = 7;
    GLO.USUANOMENTRO = "ANA";
    GLO.ENTROSUPER = 1;
    GLO.CARVORN = 0;
    GLO.SIS[3] = 1;
  }
  void TearDown() override {
    EXPECT_TRUE(server->Shutdown()) << "procedure threads still running";
    GLO = savedGlobals;
    SetParametersProcedure(savedParameters);
    fs::current_path(saved);
    fs::remove_all(root);
  }

  fs::path root, saved;
  std::shared_ptr<ui::HeadlessServer> server;
  Globals savedGlobals;
  std::function<void()> savedParameters;
};

// The menu bar as "menu>caption" lines, like the fixture, and the lines a
// user sees (shown menu, shown line).
inline void Flatten(const std::vector<ui::Control>& bar, std::vector<std::string>& all,
             std::map<std::string, bool>& shown) {
  for (const ui::Control& menu : bar) {
    all.push_back(menu.text);
    for (const ui::Control& line : menu.children) {
      const std::string key =
          menu.text + ">" + (line.kind == ui::ControlKind::Separator ? "-" : line.text);
      all.push_back(key);
      shown[key] = shown[key] || (!menu.hidden && !line.hidden);
    }
  }
}

// Inserts the one record of a settings table from this thread's buffer.
template <typename Fill>
void StoreSettings(FileManager& f, Fill fill) {
  f.Open();
  f.ClearBuffer();
  fill();
  ASSERT_EQ(f.TryInsert(), Level::Benign);
  f.Close();
}

}  // namespace kvl::test
