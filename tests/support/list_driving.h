// Lists driven as a user drives them through the headless window server:
// a printer that keeps every job's pages, and the helpers that answer boxes,
// read list cells and print a list's report.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "runtime/core/text.h"
#include "runtime/report/output.h"
#include "runtime/ui/headless.h"
#include "runtime/ui/thread.h"
#include "support/outcome.h"

namespace kvl::test {

// Keeps the pages of every print job.
struct PrintedJobs {
  std::mutex lock;
  std::vector<report::Pages> jobs;
  // Set: the printer of that name refuses every job with the reason.
  std::string printer, refusal;
};

class CapturingPrinter : public report::PrinterDevice {
 public:
  explicit CapturingPrinter(PrintedJobs& jobs) : jobs_(jobs) {}
  bool SupportsCopies() const override { return true; }
  int Copies() const override { return copies_; }
  void SetCopies(int copies) override { copies_ = copies; }
  bool PrintJob(const report::Pages& pages, int, const std::string&) override {
    std::lock_guard l(jobs_.lock);
    if (!jobs_.refusal.empty()) return false;
    jobs_.jobs.push_back(pages);
    return true;
  }
  std::string Name() const override {
    std::lock_guard l(jobs_.lock);
    return jobs_.printer;
  }
  std::string FailureReason() const override {
    std::lock_guard l(jobs_.lock);
    return jobs_.refusal;
  }

 private:
  PrintedJobs& jobs_;
  int copies_ = 1;
};

// The box the procedure shows next: its text and caption, answered with button.
inline ui::ShownMessage AnswerBox(ui::HeadlessServer& server, const std::string& button = "OK") {
  ui::ShownMessage shown;
  EXPECT_TRUE(server.WaitDialog());
  if (auto m = server.PendingMessage()) shown = *m;
  EXPECT_TRUE(server.Answer(button).ok);
  return shown;
}

// A cell of a list (the main one, "?Browse:1", unless named), without the
// blanks around it.
inline std::string ListCell(ui::HeadlessServer& server, const std::string& title, int row, int column,
                            const std::string& list = "?Browse:1") {
  return std::string(text::Clip(text::TrimLeft(server.Cell(title, list, row, column).text)));
}

// One column of every row of the list.
inline std::vector<std::string> ListColumn(ui::HeadlessServer& server, const std::string& title, int column,
                                           const std::string& list = "?Browse:1") {
  std::vector<std::string> out;
  for (int r = 1; r <= server.RowCount(title, list); ++r) out.push_back(ListCell(server, title, r, column, list));
  return out;
}

// Presses the list's report button, prints straight to the printer and
// waits until the list is read again: the printed pages' texts. A blank
// button presses nothing: a run of the window has started its report.
inline std::vector<std::string> PrintListReport(ui::HeadlessServer& server, PrintedJobs& printed,
                                                const std::string& title,
                                                const std::string& question = "Preliminar",
                                                const std::string& button = "&Reporte") {
  std::size_t before;
  {
    std::lock_guard l(printed.lock);
    before = printed.jobs.size();
  }
  if (!button.empty()) {
    EXPECT_TRUE(server.Press(title, button).ok);
  }
  EXPECT_TRUE(server.WaitWindow(question));
  EXPECT_TRUE(server.Press(question, "&No").ok);
  for (int i = 0; i < 500; ++i) {
    {
      std::lock_guard l(printed.lock);
      if (printed.jobs.size() > before) {
        for (int j = 0; j < 500 && server.IsOpen("Printing Report"); ++j)
          std::this_thread::sleep_for(std::chrono::milliseconds(10));
        EXPECT_TRUE(server.Settle());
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

inline bool Has(const std::vector<std::string>& texts, const std::string& t) {
  return std::find(texts.begin(), texts.end(), t) != texts.end();
}

// The texts of the untitled windows opened since `from` windows had been
// (the small windows a save shows while it writes).
inline std::vector<std::string> SmallWindowsSince(const ui::HeadlessServer& server, std::size_t from) {
  std::vector<std::string> texts;
  const std::vector<ui::HeadlessServer::OpenedWindow> opened = server.Opened();
  for (std::size_t i = from; i < opened.size(); ++i)
    if (opened[i].title.empty() && opened[i].firstText) texts.push_back(*opened[i].firstText);
  return texts;
}

// The right-click menu of a list ("~" marks an item disabled), dismissed.
inline std::vector<std::string> PopupOf(ui::HeadlessServer& server, const std::string& title,
                                        const std::string& list = "?Browse:1") {
  EXPECT_TRUE(server.Key(title, ui::key::MouseRight, list).ok);
  EXPECT_TRUE(server.WaitDialog());
  const std::vector<std::string> items = server.PopupItems();
  EXPECT_TRUE(server.AnswerPopup("").ok);
  return items;
}

// Closes a list with button and waits for every procedure thread to end.
inline void CloseListWith(ui::HeadlessServer& server, const std::string& title, const std::string& button) {
  EXPECT_TRUE(server.Press(title, button).ok);
  EXPECT_TRUE(ui::activity::WaitThreadsEnded(std::chrono::seconds(5)));
}

}  // namespace kvl::test
