// The inconsistency report: one line per finding (its text, the figure on
// the stock record and the one the lines give, a 0 printed blank) under the
// company and the run's two heading lines.
#include <string>
#include <vector>

#include "common/catalog/list_report.h"
#include "data/frame/globals.h"
#include "runtime/core/datetime.h"
#include "runtime/core/text.h"
#include "runtime/report/columns.h"
#include "runtime/report/report_procedure.h"
#include "warehouse/kvlinv.h"
#include "warehouse/periodic/windows.h"

namespace kvl::stockcheck {

namespace {

using report::Control;
using report::HAlign;

constexpr const char* kName = "ReporteRevisionAlmacen";

// The report procedure runs without arguments, so its rows and headings reach it through this
// pointer. It owns nothing and is null unless an InconsistenciesInUse is alive; being per thread,
// it has to be set on the thread that prints.
thread_local Inconsistencies* current = nullptr;

template <class F>
report::Getter Of(F f) {
  return report::Report<QREVISION>::Field(f);
}

// Positions and widths leave a gap of 100 between columns: the first ends at 5600, the second runs
// from 5700 to 7000 and the third starts at 7100. Widening one means moving those after it.
std::vector<report::Column> Columns() {
  return {{"Descripción", 0, 5600, "s80", Of([](const QREVISION& r) { return r.QDESCRIPCION; })},
          {"Actual", 5700, 1300, "n-14.2b", Of([](const QREVISION& r) { return r.QRIMPORTE; }), HAlign::Right},
          {"Calculado", 7100, 1300, "n-14.2b", Of([](const QREVISION& r) { return r.QCIMPORTE; }), HAlign::Right}};
}

const report::ReportProcedure kReport{kName, [] { return KvlInvLoad().GlobalErrors(); },
                                      [](report::ReportUi& ui, report::PrinterDevice& printer) {
                                        // Run with no data in use, the report ends with an empty
                                        // result instead of following a null pointer.
                                        if (!current) return report::ReportRunResult{};
                                        return PrintInconsistencies(*current, ui, printer);
                                      }};

}  // namespace

// Freeing the rows first lets one Inconsistencies serve run after run without earlier findings
// printing again.
void Fill(const std::vector<Finding>& findings, const std::string& heading2, Inconsistencies& data) {
  data.rows.Free();
  for (const Finding& f : findings) {
    QREVISION r;
    r.QDESCRIPCION = f.text;
    // A figure too wide for the column prints as its widest value would not: kept at 0.
    if (r.QRIMPORTE.Assign(f.stored) != DecimalStatus::Ok) r.QRIMPORTE = Decimal<11, 2>();
    if (r.QCIMPORTE.Assign(f.computed) != DecimalStatus::Ok) r.QCIMPORTE = Decimal<11, 2>();
    data.rows.Add(r);
  }
  data.heading1 = kHeading;
  data.heading2 = heading2;
}

report::ReportRunResult PrintInconsistencies(Inconsistencies& data, report::ReportUi& ui,
                                             report::PrinterDevice& printer) {
  catalog::Heading heading;
  heading.company = text::Clipped(GLO.NOMBRE.View());
  heading.title = data.heading1;
  heading.logo = text::Clipped(GLO.LOGO.View());
  heading.runDate = Today();
  heading.runTime = Clock();
  report::Report<QREVISION> report;
  report::Band& detail = catalog::BuildListReport(report, heading, Columns());
  report.SetName(kName);
  report::Band& header = report.PageHeader();
  // Made as wide as the page header itself, so the centring holds whatever width the band has.
  header.Add(Control::Str({0, 480, header.At().w, 220}, report::Fixed(data.heading2), "s100", HAlign::Centre))
      .Named("Title2");
  return report::RunQueueReport(report, detail, data.rows, ui, printer, kReport.Settings());
}

// Keeps the pointer it replaces, so nested uses unwind in reverse order: with A in use and B
// opened inside it, the end of B puts A back.
InconsistenciesInUse::InconsistenciesInUse(Inconsistencies& data) : previous_(current) { current = &data; }
InconsistenciesInUse::~InconsistenciesInUse() { current = previous_; }

}  // namespace kvl::stockcheck

namespace kvl {

void ReporteRevisionAlmacen() { stockcheck::kReport.Run(); }

}  // namespace kvl
