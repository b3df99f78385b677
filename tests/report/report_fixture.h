// Shared helpers of the report tests: a fresh folder per test, picture files
// of a chosen size, a scripted stand-in for the report dialogs and a plain
// list report to run.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "core/temp_folder.h"
#include "runtime/core/queue.h"
#include "runtime/report/procedure.h"
#include "runtime/report/report.h"

namespace kvl::test {

// A fresh folder per test under the test output's "report" folder.
class ReportFolder : public TempFolder {
 public:
  ReportFolder() : TempFolder("report") {}
};

// A valid PNG of w × h grey pixels, optionally with a resolution (pHYs).
std::string MakePng(int w, int h, int dpi = 0);

// Answers the report's dialogs from a script and records what it was shown.
class ScriptedUi : public report::ReportUi {
 public:
  std::deque<int> answers;                 // Ask: button numbers in turn
  std::deque<report::ProgressEvent> events;  // ProgressWait; Timer once empty
  std::optional<std::size_t> target = 0;   // SelectTarget
  std::optional<std::string> fileName;     // AskFileName
  bool printFromPreview = false;
  int previewCopies = 0;  // 0 keeps the report's copies

  struct Asked {
    std::string text, caption;
    std::vector<std::string> buttons;
  };
  std::vector<Asked> asked;
  std::vector<Asked> notes;
  std::vector<Asked> warnings;
  struct FileAsked {
    std::string title, mask, proposed;
  };
  std::vector<FileAsked> filesAsked;
  std::vector<std::string> progressCaptions;
  std::vector<std::string> percentTexts;
  std::vector<int> percents;
  int progressOpened = 0, progressClosed = 0, previews = 0;
  report::Pages previewed;
  std::vector<std::string> targetLabels;

  int Ask(const std::string& text, const std::string& caption, report::Icon,
          const std::vector<std::string>& buttons) override {
    asked.push_back({text, caption, buttons});
    if (answers.empty()) return 1;
    const int a = answers.front();
    answers.pop_front();
    return a;
  }
  void Note(const std::string& text, const std::string& caption,
            const std::string& button) override {
    notes.push_back({text, caption, {button}});
  }
  void Warn(const std::string& text, const std::string& caption) override { warnings.push_back({text, caption, {}}); }
  std::optional<std::size_t> SelectTarget(const std::vector<std::string>& labels) override {
    targetLabels = labels;
    return target;
  }
  std::optional<std::string> AskFileName(const std::string& title, const std::string& mask,
                                         const std::string& proposed) override {
    filesAsked.push_back({title, mask, proposed});
    return fileName;
  }
  void ProgressOpen(const std::string& caption, const std::string& pct,
                    const std::string&) override {
    ++progressOpened;
    progressCaptions.push_back(caption);
    percentTexts.push_back(pct);
  }
  void ProgressSet(int percent, const std::string& pct) override {
    percents.push_back(percent);
    percentTexts.push_back(pct);
  }
  report::ProgressEvent ProgressWait() override {
    if (events.empty()) return report::ProgressEvent::Timer;
    const auto e = events.front();
    events.pop_front();
    return e;
  }
  void ProgressClose() override { ++progressClosed; }
  bool Preview(const report::Pages& pages, const report::ReportTexts&, int& copies) override {
    ++previews;
    previewed = pages;
    if (previewCopies) copies = previewCopies;
    return printFromPreview;
  }
};

// A printer that records its jobs.
class RecordingPrinter : public report::PrinterDevice {
 public:
  explicit RecordingPrinter(bool copies = true) : supportsCopies_(copies) {}
  struct Job {
    std::size_t pages;
    int copies;
    std::string name;
  };
  std::vector<Job> jobs;
  int copies = 3;

  // Set: every job is refused; the printer tells its name and the reason.
  bool refuses = false;
  std::string name, reason;

  bool SupportsCopies() const override { return supportsCopies_; }
  int Copies() const override { return copies; }
  void SetCopies(int n) override { copies = n; }
  bool PrintJob(const report::Pages& pages, int n, const std::string& job) override {
    if (refuses) return false;
    jobs.push_back({pages.size(), n, job});
    return true;
  }
  std::string Name() const override { return name; }
  std::string FailureReason() const override { return reason; }

 private:
  bool supportsCopies_;
};

// A column of the plain list: the row's value under a picture.
struct SampleColumn {
  std::string picture;
  report::Getter value;
};
template <class Row, class F>
SampleColumn Sample(std::string picture, F f) {
  return {std::move(picture), report::Report<Row>::Field(f)};
}

// Runs a plain list over the queue: letter pages whose body holds 51 detail
// lines of 167, the columns side by side.
template <class Row>
report::ReportRunResult RunSampleList(Queue<Row>& queue, const std::vector<SampleColumn>& columns,
                                      report::ReportUi& ui, report::PrinterDevice& printer,
                                      const report::ReportRunSettings& settings) {
  report::Report<Row> report;
  report.SetPage(report::kLetter, report::Orientation::Portrait);
  report.SetBody({500, 1677, 7500, 10250 - 1677});
  report::Band& detail = report.AddDetail("Detail", 167);
  report::Units x = 0;
  for (const SampleColumn& c : columns) {
    detail.Add(report::Control::Str({x, 20, 2000, 140}, c.value, c.picture));
    x += 2000;
  }
  return report::RunQueueReport(report, detail, queue, ui, printer, settings);
}

}  // namespace kvl::test
