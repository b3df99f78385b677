// The administration lists' tests: the frame's company folder and headless
// server, a printer that keeps every job's pages, and the helpers that read
// a list and answer its boxes.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "runtime/core/text.h"
#include "runtime/report/output.h"
#include "tests/frame/frame_fixture.h"

namespace kvl::test {

// Keeps the pages of every print job.
struct PrintedJobs {
  std::mutex lock;
  std::vector<report::Pages> jobs;
};

class KeepingPrinter : public report::PrinterDevice {
 public:
  explicit KeepingPrinter(PrintedJobs& jobs) : jobs_(jobs) {}
  bool SupportsCopies() const override { return true; }
  int Copies() const override { return copies_; }
  void SetCopies(int copies) override { copies_ = copies; }
  bool PrintJob(const report::Pages& pages, int, const std::string&) override {
    std::lock_guard l(jobs_.lock);
    jobs_.jobs.push_back(pages);
    return true;
  }

 private:
  PrintedJobs& jobs_;
  int copies_ = 1;
};

class AdminTest : public FrameTest {
 protected:
  void SetUp() override {
    FrameTest::SetUp();
    report::SetPrinterFactory([this] { return std::make_unique<KeepingPrinter>(printed); });
  }
  void TearDown() override {
    FrameTest::TearDown();
    report::SetPrinterFactory(nullptr);
  }

  // The box the procedure shows next, answered with `button`.
  ui::ShownMessage Box(const std::string& button = "OK") {
    ui::ShownMessage shown;
    EXPECT_TRUE(server->WaitDialog());
    if (auto m = server->PendingMessage()) shown = *m;
    EXPECT_TRUE(server->Answer(button).ok);
    return shown;
  }
  std::string Cell(const std::string& title, int row, int column) {
    return std::string(text::Clip(text::TrimLeft(server->Cell(title, "?Browse:1", row, column).text)));
  }
  // One column of every row of the list.
  std::vector<std::string> Column(const std::string& title, int column) {
    std::vector<std::string> out;
    for (int r = 1; r <= server->RowCount(title, "?Browse:1"); ++r) out.push_back(Cell(title, r, column));
    return out;
  }
  // Prints the list's report straight to the printer: the pages' texts.
  std::vector<std::string> PrintReport(const std::string& title, const std::string& question = "Preliminar") {
    std::size_t before;
    {
      std::lock_guard l(printed.lock);
      before = printed.jobs.size();
    }
    EXPECT_TRUE(server->Press(title, "&Reporte").ok);
    EXPECT_TRUE(server->WaitWindow(question));
    EXPECT_TRUE(server->Press(question, "&No").ok);
    for (int i = 0; i < 500; ++i) {
      {
        std::lock_guard l(printed.lock);
        if (printed.jobs.size() > before) {
          for (int j = 0; j < 500 && server->IsOpen("Printing Report"); ++j)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
          EXPECT_TRUE(server->Settle());
          std::vector<std::string> texts;
          for (const report::Page& p : printed.jobs.back())
            for (const std::string& t : p.Texts()) texts.emplace_back(text::Clip(text::TrimLeft(t)));
          return texts;
        }
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ADD_FAILURE() << "nothing printed";
    return {};
  }
  static bool Has(const std::vector<std::string>& texts, const std::string& t) {
    return std::find(texts.begin(), texts.end(), t) != texts.end();
  }
  void CloseList(const std::string& title) {
    EXPECT_TRUE(server->Press(title, "&Cierra").ok);
    EXPECT_TRUE(ui::activity::WaitThreadsEnded(std::chrono::seconds(5)));
  }

  PrintedJobs printed;
};

}  // namespace kvl::test
