// Catalog windows driven as a user drives them: the dictionary fixture
// (fresh table files per test), the headless window server, a printer that
// keeps every job's pages, and helpers that answer boxes, read list cells
// and print a list's report.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "../data/data_fixture.h"
#include "runtime/abc/error/request.h"
#include "runtime/abc/windows/window_manager.h"
#include "runtime/core/text.h"
#include "runtime/report/output.h"
#include "runtime/ui/headless.h"
#include "runtime/ui/thread.h"

namespace kvl::test {

#define KVL_OK(expr)                        \
  do {                                      \
    ::kvl::ui::Outcome kvl_o_ = (expr);     \
    ASSERT_TRUE(kvl_o_.ok) << kvl_o_.error; \
  } while (0)

// Keeps the pages of every print job.
struct PrintedJobs {
  std::mutex lock;
  std::vector<report::Pages> jobs;
};

class CapturingPrinter : public report::PrinterDevice {
 public:
  explicit CapturingPrinter(PrintedJobs& jobs) : jobs_(jobs) {}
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

// A list opened as a picker (request 4) on a thread of its own, as a
// caller's window opens it: the response and what `chosen` read from the
// thread's buffers afterwards.
struct PickerRun {
  std::atomic<int> response{-1};
  std::atomic<long> chosen{0};

  void Start(void (*list)(), std::function<long()> chosenId) {
    ui::START([this, list, chosenId] {
      GLOBALREQUEST = Request::Select;
      list();
      chosen = chosenId();
      response = GLOBALRESPONSE;
    });
  }
  bool Wait() const {
    for (int i = 0; i < 500 && response < 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return response >= 0;
  }
};

class CatalogWindowsTest : public DataTest {
 protected:
  void SetUp() override {
    DataTest::SetUp();
    errors.SetSink(&boxes);
    server = std::make_shared<ui::HeadlessServer>();
    ui::SetWindowServer(server);
    savedGlobals = GLO;
    GLO.NOMBRE = "Transportes Uno";
    GLO.USUACLAENTRO = 7;
    GLO.ENTROSUPER = 1;
    report::SetPrinterFactory([this] { return std::make_unique<CapturingPrinter>(printed); });
  }
  void TearDown() override {
    EXPECT_TRUE(server->Shutdown()) << "procedure threads still running";
    ui::SetWindowServer(nullptr);
    report::SetPrinterFactory(nullptr);
    GLO = savedGlobals;
    DataTest::TearDown();
  }

  // The box the procedure shows next: its text and caption, answered with button.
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
  std::vector<std::string> Column(const std::string& title, int column) {
    std::vector<std::string> out;
    for (int r = 1; r <= server->RowCount(title, "?Browse:1"); ++r) out.push_back(Cell(title, r, column));
    return out;
  }
  std::string Shown(const std::string& title, const std::string& control) {
    return std::string(text::Clip(text::TrimLeft(server->Text(title, control).text)));
  }
  // Prints the list's report straight to the printer; the pages' texts.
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
          // The report has ended and the list is read again before the test goes on.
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
  // Closes a list and waits for every procedure thread to end.
  void CloseList(const std::string& title, const std::string& button) {
    EXPECT_TRUE(server->Press(title, button).ok);
    EXPECT_TRUE(ui::activity::WaitThreadsEnded(std::chrono::seconds(5)));
  }

  WindowMessageSink boxes;
  std::shared_ptr<ui::HeadlessServer> server;
  Globals savedGlobals;
  PrintedJobs printed;
};

}  // namespace kvl::test
