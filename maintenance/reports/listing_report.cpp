// RelacionOrdenes: the listing's page. Groups by the group key, within them
// one header line per order, its lines, and the order's sums.
#include <string>
#include <vector>

#include "maintenance/kvlman.h"
#include "maintenance/report_parts.h"
#include "maintenance/reports/order_listing.h"
#include "runtime/report/report_procedure.h"

namespace kvl::woreports {

namespace {

using report::Control;
using report::HAlign;
using report::Units;
using maintenance::Trebuchet;

constexpr const char* kName = "RelacionOrdenes";

// Wraps a lambda over one ListingRow as the getter that columns, breaks and controls read their
// values through.
template <class F>
report::Getter Of(F f) {
  return report::Report<ListingRow>::Field(f);
}

// The order header's columns, under the captions of the heading box.
const std::vector<report::Column>& OrderColumns() {
  // Built once, on the first call, and used both for the captions and for the order header, which
  // keeps values under their captions. Each column starts 50 after the previous one ends (0 + 600,
  // then 650) and the last ends at 6750 + 3250 = 10000. A final b in a picture prints zero as
  // blank, so an order without a delivery date shows an empty F.Entrega.
  static const std::vector<report::Column> columns = {
      {"Orden", 0, 600, "n_9b", Of([](const ListingRow& r) { return r.QORDEN; }), HAlign::Right},
      {"F.Operación", 650, 650, "d06b", Of([](const ListingRow& r) { return static_cast<LONG>(r.QFECHA); })},
      {"F.Promesa", 1350, 650, "d06b", Of([](const ListingRow& r) { return static_cast<LONG>(r.QFPROMESA); })},
      {"F.Entrega", 2050, 650, "d06b", Of([](const ListingRow& r) { return static_cast<LONG>(r.QFENTREGA); })},
      {"Equipo", 2750, 970, "s10", Of([](const ListingRow& r) { return r.QTEQUIPO; })},
      {"N.Económico", 3770, 970, "s10", Of([](const ListingRow& r) { return r.QNECONOMICO; })},
      {"Colaborador", 4790, 1910, "s30", Of([](const ListingRow& r) { return r.QTXTCOLABORADOR; })},
      {"Proveedor", 6750, 3250, "s50", Of([](const ListingRow& r) { return r.QTXTPROVEE; })}};
  return columns;
}

// The three amounts at the right; their sums, under them, in wider
// pictures (a group's sum outgrows its lines').
std::vector<report::Column> AmountColumns(const char* quantity, const char* money) {
  // Positions are shared by lines and sums, so a change here moves both together. The last column
  // ends at 8850 + 1150 = 10000, level with the order header's.
  return {{"", 6450, 1150, quantity, Of([](const ListingRow& r) { return r.QCANTIDAD; }), HAlign::Right,
           report::TotalKind::Sum, "Cantidad"},
          {"", 7650, 1150, money, Of([](const ListingRow& r) { return r.QUCOSTO; }), HAlign::Right,
           report::TotalKind::Sum, "Costo"},
          {"", 8850, 1150, money, Of([](const ListingRow& r) { return r.QTCOSTO; }), HAlign::Right,
           report::TotalKind::Sum, "Total"}};
}
const std::vector<report::Column>& Amounts() {
  static const std::vector<report::Column> amounts = AmountColumns("n-14.3b", "n-14.2b");
  return amounts;
}
const std::vector<report::Column>& Sums() {
  static const std::vector<report::Column> sums = AmountColumns("n-17.3b", "n-17.2b");
  return sums;
}

// Builds from the outside in: BuildPage adds the group break, then come the order break with its
// header, the detail and the order footer, and AddFooters closes the page. The detail band is
// returned because the run prints it once per queue row.
report::Band& Build(report::Report<ListingRow>& report, const Listing& data) {
  Layout layout;
  layout.name = kName;
  layout.headings = data.ENCAB;
  layout.captions = OrderColumns();
  layout.sums = Sums();
  layout.groupKey = Of([](const ListingRow& r) { return r.QAPARAMETRO; });
  layout.groupText = Of([](const ListingRow& r) { return r.QTXTPARAMETRO; });
  // The count reads QNUEVA from the row instead of taking one per row, since an order can fill
  // several rows.
  layout.count = Of([](const ListingRow& r) { return static_cast<ULONG>(r.QNUEVA); });
  layout.groupTotals = data.groupTotals;
  report::Break& group = BuildPage(report, layout);

  // A break fires whenever the number changes, so the rows of an order must be adjacent in the
  // queue. Orders 7, 7, 9, 7 would give three headers and three sums, not two.
  report::Break& order = report.AddBreak("Orden", Of([](const ListingRow& r) { return r.QORDEN; }));
  // Starts at height 0 and gets its real height from FitHeight, which must therefore follow the
  // last value added.
  report::Band& head = report.AddGroupHeader(order, "EncabezadoOrden", 0);
  head.SetFont(Trebuchet(7, true));
  report::AddValues(head, OrderColumns(), {.y = 20, .within = kWidth});
  report::FitHeight(head);

  report::Band& detail = report.AddDetail("Detalle", 0);
  detail.SetFont(Trebuchet(7));
  // Task number and article key both start at 300, so a row should carry just one of them; a zero
  // task prints blank and leaves the place to the article. The description ends at 1700 + 4700 =
  // 6400, short of the amounts at 6450.
  detail.Add(Control::Str({300, 20, 600, 170}, Of([](const ListingRow& r) { return r.QTAREA; }), "n_9b", HAlign::Right))
      .Named("Tarea");
  detail.Add(Control::Str({300, 20, 1350, 170}, Of([](const ListingRow& r) { return r.QAREFACCION; }), "s15"))
      .Named("Refaccion");
  detail.Add(Control::Str({1700, 20, 4700, 170}, Of([](const ListingRow& r) { return r.QDESCRIPCION; }), "s80"))
      .Named("Descripcion");
  report::AddValues(detail, Amounts(), {.y = 20, .within = kWidth});
  report::FitHeight(detail);

  // The height is fixed here: the rule sits at 20 and the sums run from 60 to 230, within the 260.
  report::Band& footing = report.AddGroupFooter(order, "PieOrden", 260);
  footing.SetFont(Trebuchet(7, true));
  footing.Add(Control::HLine(6450, 20, kWidth - 6450));
  report::AddTotals(footing, Sums(), {.y = 60, .h = 170});
  // The band is built in full and then collapsed, so order sums can be switched off independently
  // of groupTotals.
  if (!data.orderTotals) footing.Collapse();

  AddFooters(report, group, layout);
  return detail;
}

// Both callbacks do their work only when the procedure runs, so constructing this static object
// does not call KvlManLoad.
const report::ReportProcedure kReport{kName, [] { return KvlManLoad().GlobalErrors(); },
                                      [](report::ReportUi& ui, report::PrinterDevice& printer) {
                                        // With no listing in use on entry, an empty result is
                                        // returned and nothing is printed.
                                        Listing* data = InUse<Listing>::Current();
                                        if (!data) return report::ReportRunResult{};
                                        return Print(*data, ui, printer);
                                      }};

}  // namespace

// The report is built anew for each run, and detail refers to a band inside it, so both stay in
// this scope until RunQueueReport returns. StampRun works on the finished page and has to follow
// Build.
report::ReportRunResult Print(Listing& data, report::ReportUi& ui, report::PrinterDevice& printer) {
  report::Report<ListingRow> report;
  report::Band& detail = Build(report, data);
  StampRun(report);
  return report::RunQueueReport(report, detail, data.QIMPRIME, ui, printer, kReport.Settings());
}


}  // namespace kvl::woreports

namespace kvl {

void RelacionOrdenes() { woreports::kReport.Run(); }

}  // namespace kvl
