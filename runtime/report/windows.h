// The report windows on the window model: the question boxes with the
// captions of the previewer texts, the target choice, the progress window
// with its thermometer and Cancel button, and the previewer. They run on the
// calling procedure thread, so they work on any window server (the headless
// one in tests).
//
// Namespace kvl::report.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "runtime/core/queue.h"
#include "runtime/report/chart.h"
#include "runtime/report/procedure.h"

namespace kvl::ui {
class Window;
}

namespace kvl::report {

// A box with the text ("\n" breaks lines) and one button per caption; the
// button pressed (1-based), 0 when the box was closed.
int AskButtons(const std::string& text, const std::string& caption,
               const std::vector<std::string>& buttons);

// The previewer: shows the pages from the first at the zoom given (100 %),
// with page navigation, zoom, copies and print. True when the user chose to
// print; copies then holds the number asked for. Pages are shown as pictures
// drawn by the installed page picture writer (none installed: the page area
// stays empty and everything else works).
bool PRINTPREVIEW(const Pages& pages, const ReportTexts& texts, int& copies, int zoom = 100);

// Shows a chart in a window of its own, drawn on a landscape letter page: a
// click on the picture calls the chart's Click at that point, so a click on a
// bar drills down (GraphClass::DrillDown). Returns when the user closes it.
void ShowChart(GraphClass& chart, const std::string& title);

// Zoom steps of the previewer, in per cent.
inline constexpr int kZoomSteps[] = {25, 50, 75, 100, 150, 200, 300};

// The report dialogs as windows of the calling thread.
class WindowReportUi : public ReportUi {
 public:
  WindowReportUi();
  ~WindowReportUi() override;

  int Ask(const std::string& text, const std::string& caption, Icon icon,
          const std::vector<std::string>& buttons) override;
  void Note(const std::string& text, const std::string& caption,
            const std::string& button) override;
  void Warn(const std::string& text, const std::string& caption) override;
  std::optional<std::size_t> SelectTarget(const std::vector<std::string>& labels) override;
  std::optional<std::string> AskFileName(const std::string& title, const std::string& mask,
                                         const std::string& proposed) override;
  void ProgressOpen(const std::string& caption, const std::string& percentText,
                    const std::string& userText) override;
  void ProgressSet(int percent, const std::string& percentText) override;
  ProgressEvent ProgressWait() override;
  void ProgressClose() override;
  bool Preview(const Pages& pages, const ReportTexts& texts, int& copies) override;

  // Hundredths of a second between progress ticks.
  void SetTickInterval(int hundredths) { tick_ = hundredths > 0 ? hundredths : 1; }

  // Captions and controls of the windows, as a user finds them.
  static constexpr const char* kTargetTitle = "Destino del Reporte";
  static constexpr const char* kTargetCancel = "&Cancela";
  static constexpr const char* kProgressCancel = "Cancel";

 private:
  std::unique_ptr<ui::Window> progress_;
  int tick_ = 1;
};

}  // namespace kvl::report
