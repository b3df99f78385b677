/*
 * Runs a report from the preview question to paper or file. RunReport asks first, then opens the
 * report and feeds it one tick per timer event until it completes or the user stops it. The pages
 * then go to the previewer, and from there to the chosen file or the printer, or straight to the
 * printer when no preview was wanted. Two guard objects put back the current folder and the
 * printer's copies on every way out.
 */
#include "runtime/report/procedure.h"

#include <filesystem>
#include <system_error>

namespace kvl::report {

namespace {

// The current folder is put back at the end when a dialog changed it.
class FolderKeeper {
 public:
  // The error_code overloads keep both ends from throwing on a file system error. When the
  // starting folder cannot be read, ec_ stays set and the destructor leaves the folder alone.
  FolderKeeper() { start_ = std::filesystem::current_path(ec_); }
  ~FolderKeeper() {
    std::error_code ec;
    if (!ec_ && std::filesystem::current_path(ec) != start_) std::filesystem::current_path(start_, ec);
  }

 private:
  std::error_code ec_;
  std::filesystem::path start_;
};

}  // namespace

bool ReportTargetSelectorClass::ASK(ReportUi& ui) {
  // Drops the choice of an earlier ASK. After a cancel GETPRINTSELECTED is therefore true as well,
  // so the caller has to check the return value first.
  selected_ = nullptr;
  std::vector<std::string> labels{"Impresora"};
  for (FileGenerator* g : items_) labels.push_back(g->Label());
  const auto choice = ui.SelectTarget(labels);
  if (!choice) return false;
  // Label 0 is the printer, so label i stands for items_[i - 1]. An index past the end falls back
  // to the printer.
  if (*choice > 0 && *choice <= items_.size()) selected_ = items_[*choice - 1];
  return true;
}

ReportRunResult RunReport(ReportEngine& report, ReportFeeder& feeder, ReportUi& ui,
                          PrinterDevice& printer, const ReportRunSettings& settings) {
  ReportRunResult result;
  FolderKeeper folder;
  const ReportTexts texts =
      ReportTexts::Load(settings.textsFile, settings.askText, settings.askTitle);
  // Read before it is set to 1, since both the guard below and a collating printer at the end need
  // the user's own number.
  const int printerCopies = printer.Copies();
  printer.SetCopies(1);
  struct RestoreCopies {
    PrinterDevice& p;
    int n;
    ~RestoreCopies() { p.SetCopies(n); }
  } restore{printer, printerCopies};

  const int answer = ui.Ask(MessageLines(texts.askPrvwDialogText), texts.askPrvwDialogTitle, Icon::Question,
                            SplitButtons(texts.buttonYesNoCancel));
  // 1 previews and 2 prints directly; the third button and a closed window (0) leave before the
  // report is opened.
  if (answer != 1 && answer != 2) {
    result.cancelled = true;
    return result;
  }
  const bool previewing = answer == 1;

  FileGenerator* fileOutput = nullptr;
  if (previewing && !settings.fileTargets.empty()) {
    ReportTargetSelectorClass selector;
    for (FileGenerator* g : settings.fileTargets) selector.ADDITEM(g);
    if (!selector.ASK(ui)) {
      result.cancelled = true;
      return result;
    }
    fileOutput = selector.GETSELECTED();
  }

  ui.ProgressOpen(previewing ? texts.progWinTitlePrvw : texts.progWinTitlePrnt,
                  feeder.PercentText(texts.progWinPctText), texts.progWinUsrText);
  if (settings.driverHint) settings.driverHint("QUICKSCAN=on");

  report.Open();
  // Named before onOpen runs, so the hook sees the name; the print job takes its name from the
  // report later.
  if (report.Name().empty()) report.SetName(settings.procedure);
  if (settings.onOpen) settings.onOpen(report);

  bool completed = false, stopped = false;
  while (!completed && !stopped) {
    if (ui.ProgressWait() == ProgressEvent::Timer) {
      completed = feeder.Tick();
      if (feeder.TakePercentChange())
        ui.ProgressSet(feeder.Percent(), feeder.PercentText(texts.progWinPctText));
      continue;
    }
    const int sure = ui.Ask(MessageLines(texts.cancelAreYouSureText), texts.cancelAreYouSureTitle,
                            Icon::Question, SplitButtons(texts.buttonYesNo));
    // Anything but yes, a closed question included, goes on feeding where the run stood.
    if (sure != 1) continue;
    if (previewing && report.PageCount() > 0) {
      const int partial = ui.Ask(MessageLines(texts.cancelPrvwPartialText),
                                 texts.cancelPrvwPartialTitle, Icon::Question,
                                 SplitButtons(texts.buttonYesNoIgnore));
      // 3 resumes the run and 1 keeps the pages so far. 2 or a closed window stops it and drops
      // them.
      if (partial == 3) continue;
      result.partial = partial == 1;
    }
    stopped = true;
  }
  ui.ProgressClose();
  if (settings.driverHint) settings.driverHint("QUICKSCAN=off");
  // A stop that keeps its pages is reported as partial, not as cancelled.
  result.cancelled = stopped && !result.partial;

  // An abandoned report is not closed, yet the page count is still taken from it.
  if (completed || result.partial) report.Close();
  result.pages = report.PageCount();
  const Pages& pages = report.GetPages();
  const std::string job = report.Name();
  // A job the printer does not take is said, not passed over.
  const auto print = [&](int copies) {
    // On failure response keeps its initial 2, so the caller tells the cases apart by printFailed.
    if (HANDLECOPIES(printer, pages, copies, job)) {
      result.response = 1;
    } else {
      result.printFailed = true;
      ui.Warn(PrintFailedText(printer), kPrintFailedTitle);
    }
  };

  if (previewing) {
    if (!completed && !result.partial) return result;
    if (pages.empty()) {
      ui.Note(MessageLines(texts.nothingToPrvwText), texts.nothingToPrvwTitle, texts.buttonOk);
      return result;
    }
    // The previewer gets this copy by reference and may change it; the settings keep their own
    // number.
    int copies = settings.copies;
    result.previewed = true;
    const bool printing = ui.Preview(pages, texts, copies);
    // A file chosen as the target is the report's one output: the
    // previewer's print writes it as closing the previewer does, and
    // nothing goes to the printer.
    if (fileOutput) {
      // fileName gets the extension unconditionally, the procedure's name only when it has no dot.
      // With ".pdf", a fileName "a.b" is proposed as "a.b.pdf", but a procedure "a.b" stays "a.b".
      const std::string proposed = !settings.proposeFileName ? std::string()
                                   : settings.fileName.empty()
                                       ? WithExtension(settings.procedure, fileOutput->Extension())
                                       : settings.fileName + fileOutput->Extension();
      // Cancelling this dialog leaves fileWritten empty and does not set cancelled; previewed
      // stays true.
      if (auto name = ui.AskFileName(fileOutput->DialogTitle(), fileOutput->Mask(), proposed)) {
        const std::string file = WithExtension(*name, fileOutput->Extension());
        WMFDocumentParser parser;
        parser.Init(pages, *fileOutput);
        // A file that cannot be written is said; nothing counts as printed.
        if (parser.GENERATEREPORT(file)) result.fileWritten = file;
        else ui.Warn("No se pudo escribir el archivo " + file + ".", kPrintFailedTitle);
      }
      return result;
    }
    if (printing) print(copies);
    return result;
  }

  // Partial pages exist only on the preview path, so a direct print that was stopped sends
  // nothing.
  if (!completed) return result;
  if (pages.empty()) {
    ui.Note(MessageLines(texts.nothingToPrntText), texts.nothingToPrntTitle, texts.buttonOk);
    return result;
  }
  // A printer set to collate makes the copies of its own setting.
  print(printer.Collate() ? printerCopies : settings.copies);
  return result;
}

}  // namespace kvl::report
