// The forecast's report: the rows grouped by supplier, each group closed
// by its total, and the grand total at the end.
#include <string>
#include <vector>

#include "data/frame/globals.h"
#include "maintenance/forecast/forecast.h"
#include "maintenance/kvlman.h"
#include "maintenance/report_parts.h"
#include "runtime/core/datetime.h"
#include "runtime/core/text.h"
#include "runtime/report/columns.h"
#include "runtime/report/letterhead.h"
#include "runtime/report/report_procedure.h"

namespace kvl::forecast {

namespace {

using report::Control;
using report::HAlign;
using report::Units;

constexpr const char* kName = "ReportePronostico";
constexpr Units kWidth = 10000, kLogo = 650;

// The data the report procedure prints, set by DataInUse and null outside such a scope. The
// procedure's callback receives just a ui and a printer, so the data reaches it through this
// pointer; each thread has its own.
thread_local Data* current = nullptr;

using maintenance::Trebuchet;

using report::Fixed;

template <class F>
report::Getter Of(F f) {
  return report::Report<Row>::Field(f);
}

// The article's key, then its number (blank when 0).
std::string ArticleText(const Row& r) {
  std::string text = r.QAREFACCION;
  // The space goes in only after a key: "AB" with 12 gives "AB 12", an empty key with 12 gives
  // "12".
  if (r.QNREFACCION != 0) text += (text.empty() ? "" : " ") + std::to_string(r.QNREFACCION);
  return text;
}

const std::vector<report::Column>& Columns() {
  // Caption, x, width and picture. Descripción ends at 2000 + 2950 = 4950, 50 short of Cantidad,
  // and Total ends at 9380, inside kWidth. The header's captions and the detail's values both come
  // from this list, so a change here moves both.
  static const std::vector<report::Column> columns = {
      {"Refacción", 0, 1950, "s22", Of([](const Row& r) { return ArticleText(r); })},
      {"Descripción", 2000, 2950, "s50", Of([](const Row& r) { return r.QDESCRIP; })},
      {"Cantidad", 5000, 820, "n-14.3", Of([](const Row& r) { return r.QCANTIDAD; }), HAlign::Right},
      {"Existencia", 5870, 820, "n-14.3", Of([](const Row& r) { return r.QEXIST; }), HAlign::Right},
      {"Diferencia", 6740, 820, "n-14.3", Of([](const Row& r) { return r.QDIFER; }), HAlign::Right},
      {"Costo", 7610, 820, "n-14.2", Of([](const Row& r) { return r.QCOSTO; }), HAlign::Right},
      {"Total", 8480, 900, "n-14.2", Of([](const Row& r) { return r.QTOTAL; }), HAlign::Right}};
  return columns;
}

// The sum of the totals, under the total column and wider than its rows.
const std::vector<report::Column>& Sums() {
  // Ends at 8080 + 1300 = 9380, the same right edge as the Total column (8480 + 900), so the
  // figures line up.
  static const std::vector<report::Column> sums = {{"", 8080, 1300, "n-17.2",
                                                    Of([](const Row& r) { return r.QTOTAL; }), HAlign::Right,
                                                    report::TotalKind::Sum, "Total"}};
  return sums;
}

report::Band& Build(report::Report<Row>& report, const Data& data) {
  report.SetName(kName);
  report.SetPage(report::kLetter, report::Orientation::Landscape);
  report.SetFont(report::Font{"Arial", 10});
  constexpr Units headerH = 1400, footerY = 7800;
  // The body fills the space between the bands: it starts at 300 + 1400 = 1700 and is 7800 - 1700
  // = 6100 high, ending where the page footer begins.
  report.SetBody({500, 300 + headerH, kWidth, footerY - 300 - headerH});

  report::Band& header = report.PageHeader();
  header.SetAt({500, 300, kWidth, headerH});
  header.SetFont(Trebuchet(9, true));
  header.Add(Control::Str({0, 0, kWidth, 200}, Fixed(text::Clipped(GLO.NOMBRE.View())), "s60", HAlign::Centre))
      .Named("Company");
  // The headings sit at y 240, 440 and 640, the last ending at 820, clear of the caption frame at
  // 1100.
  for (int i = 0; i < 3; ++i)
    header.Add(Control::Str({0, 240 + i * 200, kWidth, 180}, Fixed(data.ENCAB[i]), "s100", HAlign::Centre))
        .Named("Heading" + std::to_string(i + 1));
  report::AddLogo(header, {kWidth - kLogo, 0, kLogo, kLogo}, text::Clipped(GLO.LOGO.View()));
  header.Add(Control::Frame({0, 1100, kWidth, 260}));
  report::AddCaptions(header, Columns(), {{.y = 1150, .font = Trebuchet(8, true)}}, report::CaptionBox::Text);

  report::Band& footer = report.PageFooter();
  footer.SetAt({500, footerY, kWidth, 400});
  // Print later looks up RunDate and RunTime in this footer by name, so this call has to come
  // first.
  maintenance::AddRunFooter(footer);

  // A group per supplier: its number (blank when 0), its key and its name.
  report::Break& supplier = report.AddBreak(
      "Proveedor", Of([](const Row& r) { return std::to_string(r.QNPROVEE) + "|" + r.QAPROVEE; }));
  // The bar in the break's value keeps suppliers apart whose parts would otherwise run together: 1
  // with "23" gives 1|23, 12 with "3" gives 12|3.
  report::Band& heading = report.AddGroupHeader(supplier, "EncabezadoProveedor", 240);
  heading.SetFont(Trebuchet(8, true));
  heading.Add(Control::Str({0, 40, 550, 170}, Of([](const Row& r) { return r.QNPROVEE; }), "n_6b", HAlign::Right))
      .Named("NumeroProveedor");
  heading.Add(Control::Str({600, 40, 800, 170}, Of([](const Row& r) { return r.QAPROVEE; }), "s6"))
      .Named("ClaveProveedor");
  heading.Add(Control::Str({1450, 40, 5000, 170}, Of([](const Row& r) { return r.QNOMBRE; }), "s50"))
      .Named("NombreProveedor");

  report::Band& detail = report.AddDetail("Detalle", 0);
  detail.SetFont(Trebuchet(8));
  report::AddValues(detail, Columns(), {.y = 20, .within = kWidth});
  report::FitHeight(detail);

  report::Band& footing = report.AddGroupFooter(supplier, "PieProveedor", 300);
  footing.SetFont(Trebuchet(8, true));
  footing.Add(Control::HLine(0, 30, kWidth));
  footing.Add(Control::Txt({0, 70, 1500, 170}, "Total del proveedor"));
  footing.Add(Control::Str({1550, 70, 5000, 170}, Of([](const Row& r) { return r.QNOMBRE; }), "s50"))
      .Named("NombreTotal");
  report::AddTotals(footing, Sums(), {.y = 70, .h = 170});

  report::Band& end = report.ReportFooter();
  end.SetFont(Trebuchet(8, true));
  end.SetHeight(300);
  end.Add(Control::HLine(0, 30, kWidth));
  end.Add(Control::Txt({0, 70, 1500, 170}, "TOTAL GENERAL:"));
  report::AddTotals(end, Sums(), {.y = 70, .h = 170});
  return detail;
}

const report::ReportProcedure kReport{kName, [] { return KvlManLoad().GlobalErrors(); },
                                      [](report::ReportUi& ui, report::PrinterDevice& printer) {
                                        // Run outside a DataInUse scope, the procedure prints
                                        // nothing and hands back a default result.
                                        if (!current) return report::ReportRunResult{};
                                        return Print(*current, ui, printer);
                                      }};

}  // namespace

report::ReportRunResult Print(Data& data, report::ReportUi& ui, report::PrinterDevice& printer) {
  report::Report<Row> report;
  report::Band& detail = Build(report, data);
  // Read once, so the footer shows one date and time on every page however long printing takes.
  const LONG today = Today(), now = Clock();
  report.PageFooter().Find("RunDate")->value = [today](const void*) { return report::Value(today); };
  report.PageFooter().Find("RunTime")->value = [now](const void*) { return report::Value(now); };
  // Print can be called directly or through kReport; both ways use the settings of kReport.
  return report::RunQueueReport(report, detail, data.QIMPRIME, ui, printer, kReport.Settings());
}

// Keeps the pointer it replaces, so a nested scope restores the outer data when it ends. Scopes
// must end in reverse order on the same thread, and the data must outlive its scope, since only
// its address is held.
DataInUse::DataInUse(Data& data) : previous_(current) { current = &data; }
DataInUse::~DataInUse() { current = previous_; }

}  // namespace kvl::forecast

namespace kvl {

// Takes its data from the DataInUse scope open on the printing thread.
void ReportePronostico() { forecast::kReport.Run(); }

}  // namespace kvl
