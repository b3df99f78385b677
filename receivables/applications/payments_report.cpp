// The application report "ReporteKVL01850": the documents a payment was
// spread over, each with its applied amount and listed balance, the payment
// amount under the heading and the totals after the last row.
#include <string>
#include <vector>

#include "common/catalog/list_report.h"
#include "data/frame/globals.h"
#include "receivables/applications/payments_print.h"
#include "receivables/kvlcar.h"
#include "runtime/core/datetime.h"
#include "runtime/core/picture.h"
#include "runtime/core/text.h"
#include "runtime/report/report_procedure.h"

namespace kvl {

namespace {

using applications::PrintRow;
using report::HAlign;

constexpr const char* kName = "ReporteKVL01850";

// Gives the column getters a string of their own rather than a view into a row's fixed-length
// field.
std::string Clipped(std::string_view s) { return text::Clipped(s); }

// The columns: the document (type, name, series, folio), its dates, the
// amount applied and the balance listed, both summed after the last row.
const std::vector<catalog::LayoutColumn>& Columns() {
  using R = const PrintRow&;
  using catalog::Column;
  // Built once, on the first call, and shared by later reports, which is why it can be returned by
  // reference.
  static const std::vector<catalog::LayoutColumn> columns = [] {
    // Three captions are blank so that "Documento" stands over type, name, series and folio
    // together. The order matters, as the totals below are attached by position.
    std::vector<catalog::LayoutColumn> c = {
        Column<PrintRow>("Documento", 0, 300, "n3", [](R r) { return r.QTMOV; }, HAlign::Right),
        Column<PrintRow>("", 350, 1300, "s15", [](R r) { return std::string(text::Truncate(Clipped(r.QCONCEPTODESC.View()), 15)); }),
        Column<PrintRow>("", 1700, 400, "s4", [](R r) { return Clipped(r.QSERIE.View()); }),
        Column<PrintRow>("", 2150, 600, "n_6", [](R r) { return r.QFOLIO; }, HAlign::Right),
        Column<PrintRow>("F.Oper.", 2850, 700, "d06b", [](R r) { return r.QOPERACION; }, HAlign::Right),
        Column<PrintRow>("F.Ven.", 3650, 700, "d06b", [](R r) { return r.QVENCIMIENTO; }, HAlign::Right),
        Column<PrintRow>("Importe", 4450, 1200, "n-15.2", [](R r) { return r.QIMPORTE; }, HAlign::Right),
        Column<PrintRow>("Saldo", 5750, 1200, "n-15.2", [](R r) { return r.QSALDO; }, HAlign::Right)};
    // Positions 6 and 7 are "Importe" and "Saldo"; a column inserted before them would shift both
    // the sums and the names.
    c[6].total = c[7].total = report::TotalKind::Sum;
    c[6].name = "TotalImporte";
    c[7].name = "TotalSaldo";
    return c;
  }();
  return columns;
}

}  // namespace

namespace applications {

report::Band& BuildPaymentsReport(report::Report<PrintRow>& report, const PrintModule& module,
                                  const catalog::Heading& heading) {
  // The positions in Columns are design values; fitting adapts them to the portrait body, so later
  // placements must go through fitted.
  const catalog::FittedColumns fitted(Columns(), catalog::BodyWidth(report::Orientation::Portrait));
  report::Band& detail = catalog::BuildListReport(report, heading, fitted);
  // The payment under the title, above the captions.
  const std::string amount = Format(module.IMPORTE, Picture::Of("@n12.2"));
  report::Band& header = report.PageHeader();
  header.Add(report::Control::Txt({0, 700, 1500, 190}, "Importe Aplicado:")).Named("ImporteCaption");
  header.Add(report::Control::Txt({1550, 700, 1300, 190}, amount, HAlign::Right)).Named("ImporteAplicado");
  report::Band& end = report.ReportFooter();
  // 2850 is the design position of "F.Oper.", and fitted.X keeps the caption lined up with that
  // column after fitting.
  end.Add(report::Control::Txt({fitted.X(2850), 60, 800, 190}, "Totales:")).Named("Totales");
  report::AddTotals(end, fitted.Columns(), {.y = 60, .h = 190});
  // The totals line ends at 60 + 190 = 250, which leaves 50 below it.
  end.SetHeight(300);
  return detail;
}

}  // namespace applications

namespace {

report::ReportRunResult Print(applications::PrintModule& module, report::ReportUi& ui, report::PrinterDevice& printer,
                              const report::ReportRunSettings& settings) {
  const catalog::Heading heading{Clipped(GLO.NOMBRE.View()), Clipped(module.ENCAB), Clipped(GLO.LOGO.View()), Today(),
                                 Clock()};
  report::Report<PrintRow> report;
  // The band is a reference obtained from report, so report has to stay alive until the run below
  // is over.
  report::Band& detail = applications::BuildPaymentsReport(report, module, heading);
  return report::RunQueueReport(report, detail, module.QIMPRIME, ui, printer, settings);
}

// The second callback names kReport itself, which works because it is called only when the report
// runs, not while the object is being built.
const report::ReportProcedure kReport{kName, [] { return KvlCarLoad().GlobalErrors(); },
                                      [](report::ReportUi& ui, report::PrinterDevice& printer) {
                                        // A local copy, so the file name set next applies to this
                                        // run and leaves the settings of kReport as they were.
                                        report::ReportRunSettings settings = kReport.Settings();
                                        settings.fileName = "ReporteAplCuenta";
                                        return Print(applications::PaymentsPrint(), ui, printer, settings);
                                      }};

}  // namespace

// Takes no arguments: the rows, heading and amount must already be in PaymentsPrint, filled on the
// same thread that prints.
void ReporteKVL01850() { kReport.Run(); }

}  // namespace kvl
