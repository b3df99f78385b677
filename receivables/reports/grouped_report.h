// The report of the receivables report windows: the queue a window filled,
// printed row by row through the detail band under the page heading (the
// company, the window's heading lines, the logo fitted into its box, the
// column captions), with the band engine's group breaks: the group value
// (QNIVEL1C) outside, the client (or what the member breaks on) inside, each
// with its header and its footer of sums, and the grand totals under
// "TOTAL GENERAL". A member without groups has a page heading, the detail
// and the report footer only.
//
// A member is a value (GroupedReport<Row>): its procedure's name, its
// columns (captions over them, values on the detail line, the sums of the
// columns that have one on every footer), its own controls and the band
// rules it applies by the window's order and kind. The run is the report
// procedure's: the preview question, the choice of printer or PDF ("Save
// PDF File", ".PDF" added) after a yes, the progress window, a partial
// preview after Esc.
//
// Namespace kvl::rcvreports.
#pragma once

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "receivables/reports/frame.h"
#include "runtime/core/queue.h"
#include "runtime/report/columns.h"
#include "runtime/report/output.h"
#include "runtime/report/procedure.h"
#include "runtime/report/report.h"
#include "runtime/report/report_procedure.h"

namespace kvl::rcvreports {

// Bands and controls by name, for the band rules.
inline constexpr const char* kGroupHeader = "ENCABEZADONIVEL1";
inline constexpr const char* kGroupFooter = "PIENIVEL1";
inline constexpr const char* kGroupLine = "LINENIVEL1";
inline constexpr const char* kGroupLabel = "QNIVEL1TOT";
inline constexpr const char* kClientHeader = "ENCABEZADOCLIENTE";
inline constexpr const char* kClientFooter = "PIECLIENTE";
inline constexpr const char* kClientLine = "LINECLIENTE";
inline constexpr const char* kDetail = "DETALLE";
inline constexpr const char* kGeneralLine = "LINEGENERAL";
inline constexpr const char* kGeneralText = "TOTAL GENERAL";
// A column's caption is named by this prefix and its caption text.
inline constexpr const char* kCaption = "Titulo:";
std::string CaptionName(const std::string& caption);

inline constexpr report::Size kLogoBox{927, 678};

// The typeface of these reports at a size and weight.
report::Font Arial(int size, int weight = 400, bool italic = false);

// The bands of a report as built, for a member's own controls.
struct Bands {
  report::ReportEngine& report;
  report::Band& pageHeader;
  report::Band& detail;
  report::Band& reportFooter;
  report::Band* groupHeader = nullptr;
  report::Band* groupFooter = nullptr;
  report::Band* clientHeader = nullptr;
  report::Band* clientFooter = nullptr;
  report::Units width = 0;     // of the body
  report::Units captionY = 0;  // of the column captions in the page heading
};

// What a member declares, over rows of any type.
struct Layout {
  std::string procedure;  // "ReporteAntSaldos"
  int headingLines = 3;   // heading lines shown (1 to 3)
  report::Orientation orientation = report::Orientation::Landscape;
  report::Size logoBox = kLogoBox;
  std::string runDatePicture = "@d06";
  bool groups = true;  // false: page heading, detail and report footer only
  std::vector<report::Column> columns;
  report::Getter groupKey;    // the outer break (QNIVEL1C)
  report::Getter groupText;   // its description in the group header (QNIVEL1)
  report::Getter groupTotal;  // the label of its totals (QNIVEL1TOT)
  report::Getter clientKey;   // the inner break (QCLIENTE)
  // The member's own controls on the bands, once the report is built.
  std::function<void(Bands&, const Headings&)> controls;
  // Band rules by the window's order and kind, when the report opens.
  std::function<void(report::ReportEngine&, const Headings&)> rules;
};

// The company, the logo, the date and time of a run.
struct RunStamp {
  std::string company, logo;
  LONG date = 0, time = 0;
};
// The selected company's name and logo, today's date and the time.
RunStamp Now();

// The page, the bands and the columns of a layout on the report; the
// detail band.
report::Band& Build(report::ReportEngine& report, const Layout& layout, const Headings& headings,
                    const RunStamp& stamp);

// The run's settings: the procedure's, with the PDF output offered after the
// preview question (when the program has one), no file name proposed, the
// procedure's name in the PDF's information.
struct RunOutputs {
  std::unique_ptr<report::FileGenerator> pdf;
  report::ReportRunSettings settings;
};
RunOutputs Outputs(const report::ReportRunSettings& procedure, const std::string& title);

// The PDF output as these reports offer it: its save dialog "Save PDF File"
// with the mask "PDF|*.PDF|All|*.*", ".PDF" for a name without a dot.
class SavePdfFile : public report::FileGenerator {
 public:
  explicit SavePdfFile(std::unique_ptr<report::FileGenerator> pdf) : pdf_(std::move(pdf)) {}
  std::string Label() const override { return pdf_->Label(); }
  std::string Extension() const override { return ".PDF"; }
  std::string DialogTitle() const override { return "Save PDF File"; }
  std::string Mask() const override { return "PDF|*.PDF|All|*.*"; }
  bool Generate(const report::Pages& pages, const std::string& file) override { return pdf_->Generate(pages, file); }

 private:
  std::unique_ptr<report::FileGenerator> pdf_;
};

// The band rules of the aging family and the others: a band collapsed
// (hidden, height 0: prints nothing, still counts) or controls hidden.
void Collapse(report::ReportEngine& report, const char* band);

// The band rules of a report whose kinds are a detail and its sums: the
// group footer collapsed under an ungrouped order; under any kind but
// detailKind the detail and the client header collapsed and the client
// line hidden.
void DetailKindRules(report::ReportEngine& report, const Headings& h, std::string_view detailKind);

// Runs the report of the kind: reports pairs each kind with its report's
// run, the last pair's also running for a kind not listed.
void RunKindReport(std::string_view kind, std::initializer_list<std::pair<std::string_view, void (*)()>> reports);

// A report procedure of these windows, registered under its name with the
// receivables error manager: a run keeps the client table open and prints
// through print with the procedure's own settings.
class MemberProcedure {
 public:
  using Print = std::function<report::ReportRunResult(report::ReportUi&, report::PrinterDevice&,
                                                      const report::ReportRunSettings&)>;
  MemberProcedure(std::string name, Print print);
  void Run() const { procedure_.Run(); }

 private:
  Print print_;
  report::ReportProcedure procedure_;
};

// A member's print: the calling thread's data of the member printed with
// the procedure's settings, stamped now.
template <class Data>
MemberProcedure::Print PrintOf(Data& (*data)(),
                               report::ReportRunResult (*print)(Data&, report::ReportUi&, report::PrinterDevice&,
                                                                const report::ReportRunSettings&, const RunStamp&)) {
  return [data, print](report::ReportUi& ui, report::PrinterDevice& printer,
                       const report::ReportRunSettings& settings) { return print(data(), ui, printer, settings, Now()); };
}

// The group and client getters of rows that carry ClientFields.
template <class Row>
void BreakOnClientFields(Layout& l) {
  using R = report::Report<Row>;
  l.groupKey = R::Field([](const Row& r) { return r.QNIVEL1C; });
  l.groupText = R::Field([](const Row& r) { return std::string(r.QNIVEL1.View()); });
  l.groupTotal = R::Field([](const Row& r) { return std::string(r.QNIVEL1TOT.View()); });
  l.clientKey = R::Field([](const Row& r) { return std::string(r.QCLIENTE.View()); });
}

// A grouped report over rows of one type.
template <class Row>
struct GroupedReport {
  Layout layout;
  // Before a row prints (a member's own running values).
  std::function<void(const Row&)> beforeRow;

  // A getter from a callable on the row.
  template <class F>
  static report::Getter Of(F f) {
    return report::Report<Row>::Field(std::move(f));
  }

  // Prints the queue through the dialogs and the printer given.
  report::ReportRunResult Print(Queue<Row>& queue, const Headings& headings, report::ReportUi& ui,
                                report::PrinterDevice& printer, const report::ReportRunSettings& procedure,
                                const RunStamp& stamp) const {
    report::Report<Row> rep;
    report::Band& detail = Build(rep, layout, headings, stamp);
    RunOutputs out = Outputs(procedure, headings.lines[0]);
    const auto rules = layout.rules;
    out.settings.onOpen = [rules, &headings](report::ReportEngine& r) {
      if (rules) rules(r, headings);
    };
    report::ReportFeeder feeder = report::ReportFeeder::FromQueue(queue, [&](const Row& row) {
      if (beforeRow) beforeRow(row);
      rep.Print(detail, row);
    });
    return report::RunReport(rep, feeder, ui, printer, out.settings);
  }
};

}  // namespace kvl::rcvreports
