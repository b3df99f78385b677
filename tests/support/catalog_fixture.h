// Catalog windows driven as a user drives them: the dictionary fixture
// (fresh table files per test), the headless window server, a printer that
// keeps every job's pages and the list-driving helpers.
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
#include "support/list_driving.h"
#include "runtime/abc/error/request.h"
#include "runtime/abc/windows/window_manager.h"
#include "runtime/core/text.h"
#include "runtime/report/output.h"
#include "runtime/report/page.h"
#include "runtime/ui/headless.h"
#include "runtime/ui/thread.h"

namespace kvl::test {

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

  ui::ShownMessage Box(const std::string& button = "OK") { return AnswerBox(*server, button); }
  std::string Cell(const std::string& title, int row, int column) { return ListCell(*server, title, row, column); }
  std::vector<std::string> Column(const std::string& title, int column) { return ListColumn(*server, title, column); }
  std::string Shown(const std::string& title, const std::string& control) {
    return std::string(text::Clip(text::TrimLeft(server->Text(title, control).text)));
  }
  std::vector<std::string> PrintReport(const std::string& title, const std::string& question = "Preliminar") {
    return PrintListReport(*server, printed, title, question);
  }
  void CloseList(const std::string& title, const std::string& button) { CloseListWith(*server, title, button); }
  // The pages of the last report printed, line by line.
  std::vector<std::string> LastPrintedLines() {
    std::lock_guard l(printed.lock);
    std::vector<std::string> lines;
    if (printed.jobs.empty()) return lines;
    for (const report::Page& p : printed.jobs.back()) {
      const std::string page = report::ReadingText(p);
      std::size_t from = 0;
      while (from <= page.size()) {
        const std::size_t end = std::min(page.find('\n', from), page.size());
        lines.emplace_back(text::Clip(page.substr(from, end - from)));
        from = end + 1;
      }
    }
    return lines;
  }

  WindowMessageSink boxes;
  std::shared_ptr<ui::HeadlessServer> server;
  Globals savedGlobals;
  PrintedJobs printed;
};

}  // namespace kvl::test
