// The report procedure every report shares: the preview question, the
// target choice, the progress window fed a number of records per timer tick,
// cancelling with the offer of a partial preview, the previewer, copies,
// file outputs and the notes shown when nothing was printed.
//
// The dialogs are reached through ReportUi, so the same run works on the
// window model (the progress and previewer windows) and in tests.
//
// Namespace kvl::report.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/report/feeder.h"
#include "runtime/report/output.h"
#include "runtime/report/report.h"
#include "runtime/report/texts.h"

namespace kvl::report {

enum class Icon : int { None, Question, Exclamation, Information };
enum class ProgressEvent : int { Timer, Cancel };

class ReportUi {
 public:
  virtual ~ReportUi() = default;
  // A question with buttons; the button chosen, 1-based (0: closed).
  virtual int Ask(const std::string& text, const std::string& caption, Icon icon,
                  const std::vector<std::string>& buttons) = 0;
  virtual void Note(const std::string& text, const std::string& caption,
                    const std::string& button) = 0;
  // A warning in the platform's message box (its own Spanish button).
  virtual void Warn(const std::string& text, const std::string& caption) = 0;
  // The target before the run: 0 the printer, i the i-th file output;
  // nothing when cancelled.
  virtual std::optional<std::size_t> SelectTarget(const std::vector<std::string>& labels) = 0;
  // The file name for a file output; nothing when cancelled.
  virtual std::optional<std::string> AskFileName(const std::string& title,
                                                 const std::string& mask,
                                                 const std::string& proposed) = 0;
  // Progress window with a thermometer 0..100.
  virtual void ProgressOpen(const std::string& caption, const std::string& percentText,
                            const std::string& userText) = 0;
  virtual void ProgressSet(int percent, const std::string& percentText) = 0;
  // Waits for the window's next timer tick, or for Esc / its Cancel button.
  virtual ProgressEvent ProgressWait() = 0;
  virtual void ProgressClose() = 0;
  // The previewer (initial zoom 100 %): true when the user chose to print;
  // copies may be changed there.
  virtual bool Preview(const Pages& pages, const ReportTexts& texts, int& copies) = 0;
};

// The choice of where a report goes: the printer (with its preview) or one of
// the file outputs added.
class ReportTargetSelectorClass {
 public:
  void ADDITEM(FileGenerator* generator) {
    if (generator) items_.push_back(generator);
  }
  const std::vector<FileGenerator*>& Items() const { return items_; }
  // Asks through ui, the printer offered first; false when cancelled.
  bool ASK(ReportUi& ui);
  // After ASK: the printer was chosen, or the file output chosen (null for
  // the printer).
  bool GETPRINTSELECTED() const { return selected_ == nullptr; }
  FileGenerator* GETSELECTED() const { return selected_; }

 private:
  std::vector<FileGenerator*> items_;
  FileGenerator* selected_ = nullptr;
};

struct ReportRunSettings {
  std::string procedure;  // names the print job, and the proposed file unless fileName does
  std::string fileName;   // proposed for a file output, without extension ("": procedure)
  bool proposeFileName = true;  // false: the save dialog starts with no name
  std::string askText{kAskPreviewText};
  std::string askTitle{kAskPreviewTitle};
  std::string textsFile{kPreviewTextsFile};
  // Hints to the table the report reads ("QUICKSCAN=on", "QUICKSCAN=off");
  // empty for a report that reads no table.
  std::function<void(std::string_view)> driverHint;
  // File outputs offered after the preview question was answered yes.
  std::vector<FileGenerator*> fileTargets;
  int copies = 1;  // the report's copies
  // Run when the report opens (bands hidden, logos measured).
  std::function<void(ReportEngine&)> onOpen;
};

struct ReportRunResult {
  int response = 2;        // 1 when pages were printed, 2 otherwise
  bool previewed = false;  // the previewer was shown
  bool partial = false;    // stopped with the pages so far
  bool cancelled = false;
  bool printFailed = false;  // the printer took no job; the user was told why
  std::size_t pages = 0;   // pages made
  std::string fileWritten;
};

ReportRunResult RunReport(ReportEngine& report, ReportFeeder& feeder, ReportUi& ui,
                          PrinterDevice& printer, const ReportRunSettings& settings);

// Runs the report over the queue's entries in order, each printed through
// the band (the queue is left as it was but for its current entry).
template <class Row>
ReportRunResult RunQueueReport(Report<Row>& report, Band& band, Queue<Row>& queue, ReportUi& ui,
                               PrinterDevice& printer, const ReportRunSettings& settings) {
  ReportFeeder feeder = ReportFeeder::FromQueue(queue, [&](const Row& r) { report.Print(band, r); });
  return RunReport(report, feeder, ui, printer, settings);
}

}  // namespace kvl::report
