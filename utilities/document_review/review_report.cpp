// "Reporte de inconsistencias en la información registrada": one line per
// finding in the order found (its whole text, the stored and the computed
// figure) under the company and the run's two heading lines.
#include <string>
#include <vector>

#include "common/catalog/list_report.h"
#include "data/frame/globals.h"
#include "frame/kvlven.h"
#include "runtime/core/datetime.h"
#include "runtime/core/in_use.h"
#include "runtime/core/text.h"
#include "runtime/report/report_procedure.h"
#include "utilities/document_review/document_review.h"

namespace kvl::docreview {

namespace {

using report::HAlign;

constexpr const char* kName = "ReporteRevision";

const std::vector<catalog::LayoutColumn>& Columns() {
  using R = const QIMPRIME&;
  using catalog::Column;
  static const std::vector<catalog::LayoutColumn> columns = {
      Column<QIMPRIME>("Documento", 0, 5600, "s100", [](R r) { return r.QDESCRIPCION; }),
      Column<QIMPRIME>("Actual", 5700, 1100, "n-21.2", [](R r) { return r.QRIMPORTE; }, HAlign::Right),
      Column<QIMPRIME>("Calculado", 6900, 1100, "n-21.2", [](R r) { return r.QCIMPORTE; }, HAlign::Right)};
  return columns;
}

const report::ReportProcedure kReport{kName, [] { return KvlVenLoad().GlobalErrors(); },
                                      [](report::ReportUi& ui, report::PrinterDevice& printer) {
                                        Review* review = InUse<Review>::Current();
                                        if (!review) return report::ReportRunResult{};
                                        return PrintReview(*review, ui, printer);
                                      }};

}  // namespace

report::ReportRunResult PrintReview(Review& review, report::ReportUi& ui, report::PrinterDevice& printer) {
  catalog::Heading heading = catalog::CompanyHeading(review.heading[0]);
  report::Report<QIMPRIME> report;
  report.SetName(kName);
  // Landscape: the findings are printed whole, up to 100 characters, at the detail's own size.
  constexpr report::Orientation kOrientation = report::Orientation::Landscape;
  report::Band& detail = catalog::BuildListReport(report, heading, Columns(), kOrientation);
  catalog::AddSecondTitle(report, review.heading[1], catalog::BodyWidth(kOrientation));
  return report::RunQueueReport(report, detail, review.rows, ui, printer, kReport.Settings());
}

}  // namespace kvl::docreview

namespace kvl {

void ReporteRevision() { docreview::kReport.Run(); }

}  // namespace kvl
