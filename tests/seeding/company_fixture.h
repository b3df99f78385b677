// A company in a temporary folder, its tables bound, and the headless window
// server, for the seeding and branch-form tests.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "data/frame/globals.h"
#include "runtime/abc/files/dictionary.h"
#include "runtime/abc/windows/window_manager.h"
#include "runtime/storage/storage.h"
#include "runtime/ui/headless.h"
#include "runtime/ui/thread.h"
#include "startup/binding.h"
#include "tests/frame/program_started.h"
#include "support/outcome.h"
#include "support/fresh_folder.h"

namespace kvl::test {

class CompanyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    StartProgramOnce();
    namespace fs = std::filesystem;
    root = FreshFolder("kvc");
    fs::create_directories(root / "Datos");
    server = std::make_shared<ui::HeadlessServer>();
    ui::SetWindowServer(server);
    UseWindowMessageSink();
    savedGlobals = GLO;
    BindCompanyFiles((root / "Datos").string() + "/", (root / "Vorn").string() + "/");
  }
  void TearDown() override {
    EXPECT_TRUE(server->Shutdown()) << "procedure threads still running";
    GLO = savedGlobals;
    std::filesystem::remove_all(root);
  }

  // Runs a procedure on a thread of its own and waits until every thread it
  // started has ended.
  static void RunToEnd(ui::Procedure procedure) {
    ui::START(std::move(procedure));
    ASSERT_TRUE(ui::activity::WaitThreadsEnded(std::chrono::seconds(20)));
  }

  // Every record of a table in stored order, each as the listed fields'
  // values joined by "|" (numbers in plain form, strings without trailing
  // blanks), read on this thread.
  static std::vector<std::string> Rows(FileManager& f, const std::vector<const char*>& fields) {
    std::vector<std::string> rows;
    EXPECT_EQ(f.Open(), Level::Benign);
    f.Set();
    while (f.TryNext() == Level::Benign) {
      std::string row;
      for (const char* label : fields) {
        if (!row.empty()) row += "|";
        const int n = f.FieldNumber(label);
        EXPECT_GT(n, 0) << label;
        if (n < 1) continue;
        std::string v = storage::fieldText(f.Stored().fields[static_cast<std::size_t>(n - 1)], f.Buffer());
        while (!v.empty() && v.back() == ' ') v.pop_back();
        row += v;
      }
      rows.push_back(row);
    }
    f.Close();
    return rows;
  }

  static std::int64_t Count(FileManager& f) {
    EXPECT_EQ(f.Open(), Level::Benign);
    const std::int64_t n = f.Records();
    f.Close();
    return n;
  }

  std::filesystem::path root;
  std::shared_ptr<ui::HeadlessServer> server;
  Globals savedGlobals;
};

}  // namespace kvl::test
