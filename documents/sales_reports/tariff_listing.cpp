// "Relación de Tarifas": the rows of the ranges, the parameter window (it
// stays for another run) and the report.
#include "documents/sales_reports/tariff_listing.h"

#include <algorithm>
#include <tuple>
#include <vector>

#include "common/catalog/catalog.h"
#include "common/catalog/list_report.h"
#include "common/ranges/client_range.h"
#include "common/ranges/document_range.h"
#include "common/services/lookup.h"
#include "data/frame/globals.h"
#include "documents/kvldoc.h"
#include "documents/sales_reports/report_parts.h"
#include "documents/sales_reports/sales_listing.h"
#include "runtime/abc/files/fetch.h"
#include "runtime/abc/files/open_tables.h"
#include "runtime/abc/files/read_pages.h"
#include "runtime/core/datetime.h"
#include "runtime/core/picture.h"
#include "runtime/core/text.h"
#include "runtime/report/report_procedure.h"
#include "runtime/ui/declare.h"
#include "runtime/ui/dialogue.h"
#include "runtime/ui/registry.h"
#include "runtime/ui/window.h"
#include "tables/clients.h"
#include "tables/drivers_routes.h"
#include "tables/freight_agreements.h"
#include "tables/receivables.h"

namespace kvl::salesreports {

namespace {

using text::Clipped;

// Describes the client and route ranges. With keys "B" to "D" and no routes it gives "Del Cliente
// B al D, de la Ruta Inicial a la Final".
std::string Heading2(const TariffSelection& s) {
  std::string h = "Del Cliente";
  // Clips the text so far before adding more, so each piece brings its own leading blank or comma.
  const auto add = [&h](const std::string& more) { h = Clipped(h) + more; };
  add(s.clientFrom != 0              ? Format(s.clientFrom, "n_6")
      : !Clipped(s.keyFrom).empty() ? " " + Clipped(s.keyFrom)
                                    : std::string(" Inicial"));
  // As with the lower bound, a number takes precedence over the key in the text.
  add(s.clientTo != 0 || !Clipped(s.keyTo).empty()
          ? " al " + (s.clientTo != 0 ? Format(s.clientTo, "n_6") : Clipped(s.keyTo))
          : std::string(" al Final"));
  add(s.routeFrom != 0 ? ", de la Ruta " + Format(s.routeFrom, "n_6") : std::string(", de la Ruta Inicial"));
  add(s.routeTo != 0 ? " a la " + Format(s.routeTo, "n_6") : std::string(" a la Final"));
  return h;
}

// Judges the tariff now in TCTE. All bounds that are set must hold together; 0 or a blank key
// leaves that end open.
bool Skipped(const TariffSelection& s) {
  const std::string key = Clipped(TCTE.KVL00161A.View());
  // Needs no test for 0, since no route number lies below it; the upper bound does need one.
  if (TCTE.KVL00162 < s.routeFrom) return true;
  if (s.routeTo != 0 && TCTE.KVL00162 > s.routeTo) return true;
  if (s.clientFrom != 0 && TCTE.KVL00161 < s.clientFrom) return true;
  if (!Clipped(s.keyFrom).empty() && key < Clipped(s.keyFrom)) return true;
  if (s.clientTo != 0 && TCTE.KVL00161 > s.clientTo) return true;
  if (!Clipped(s.keyTo).empty() && key > Clipped(s.keyTo)) return true;
  return false;
}

}  // namespace

// Separate from the sales listing, so the two reports do not overwrite each other's rows. Filling
// and printing must happen on the same thread.
TariffListing& ThisTariffs() {
  thread_local TariffListing listing;
  return listing;
}

// Replaces the headings and rows of the listing with those of the selection. The client, tariff
// and route tables must be open.
void FillTariffs(const TariffSelection& s, TariffListing& listing) {
  listing.ENCAB_1 = "Relación de tarifas ordenado por " + Clipped(s.order);
  listing.ENCAB_2 = Heading2(s);
  listing.QRELACION.Free();
  // Any order other than "Ruta" is treated as by client; grouping and sorting both follow this one
  // flag and so cannot disagree.
  const bool byRoute = Clipped(s.order) == "Ruta";
  std::vector<TariffRow> rows;
  FileManager& tariffs = *Access::KVL00160;
  // Clears what an earlier read left in the buffer, as leftover key fields could move the starting
  // point. The reading then starts at the lower client bound, so tariffs of lower clients are not
  // read at all.
  tariffs.ClearBuffer();
  TCTE.KVL00161 = s.clientFrom;
  TCTE.KVL00161A = s.keyFrom;
  // If the position cannot be set, the listing keeps its headings but has no rows, and the caller
  // then prints nothing.
  if (tariffs.SetAt(KVL00160::FKID_CLIENTE) == Level::Benign) {
    // The callback returns true even for skipped rows, so the reading does not stop at the upper
    // client bound; Skipped alone decides what falls outside.
    ReadOn(tariffs, [&] {
      if (Skipped(s)) return true;
      TariffRow r;
      r.QNCTE = TCTE.KVL00161;
      r.QACTE = TCTE.KVL00161A.View();
      // A tariff whose client is not found is still listed, with the "not defined" text as its
      // name.
      r.QNOMBRE = Fetch(KVL00100::PKCLAVE, r.QNCTE, r.QACTE.View()) ? std::string(CTE.KVL00102.View())
                                                                     : std::string(kNotDefined);
      // Here QCOLABORADOR holds the route number and QNCOLABORADOR the route's description.
      r.QCOLABORADOR = TCTE.KVL00162;
      r.QNCOLABORADOR = BuscaDescripcion(TCTE.KVL00162, "KVL03400");
      // The four amounts carry tariffs, despite their names: QSUBTOTAL and QOCARGOS are the
      // "Sencillo" prices by ton and by trip, QIMPUESTOS and QDESCUENTOS the "FULL" ones in the
      // same order.
      r.QSUBTOTAL = TCTE.KVL00163;
      r.QOCARGOS = TCTE.KVL00164;
      r.QIMPUESTOS = TCTE.KVL00165;
      r.QDESCUENTOS = TCTE.KVL00166;
      // Sets the value the report breaks on and the caption of the group. It must split the rows
      // as the sort below does: by route, or by client number with the key standing in when the
      // number is 0.
      if (byRoute) {
        r.QNORDEN = std::to_string(r.QCOLABORADOR);
        r.QORDEN = "(" + std::to_string(r.QCOLABORADOR) + ") " + Clipped(r.QNCOLABORADOR.View());
      } else if (r.QNCTE != 0) {
        r.QNORDEN = std::to_string(r.QNCTE);
        r.QORDEN = "(" + Format(r.QNCTE, "n_6") + ") " + Clipped(r.QNOMBRE.View());
      } else {
        r.QNORDEN = r.QACTE.View();
        r.QORDEN = "(" + Clipped(r.QACTE.View()) + ") " + Clipped(r.QNOMBRE.View());
      }
      rows.push_back(std::move(r));
      return true;
    });
  }
  // The sort is stable, so within a route the rows keep the client order in which they were read.
  std::stable_sort(rows.begin(), rows.end(), [byRoute](const TariffRow& a, const TariffRow& b) {
    if (byRoute) return a.QCOLABORADOR < b.QCOLABORADOR;
    // Compares numbers before keys, so the clients without a number come first, ordered by key.
    return std::make_tuple(a.QNCTE, Clipped(a.QACTE.View())) < std::make_tuple(b.QNCTE, Clipped(b.QACTE.View()));
  });
  // The queue is filled last because its order is the printing order.
  for (const TariffRow& r : rows) listing.QRELACION.Add(r);
}

namespace {

namespace d = ui::declare;
using report::Control;
using report::HAlign;
using report::TotalKind;
using catalog::ColumnsOf;
using Row = TariffRow;

// The same shorthands as in the sales report, bound to the tariff row.
const auto Col = [](auto&&... a) { return ColumnsOf<Row>::Col(std::forward<decltype(a)>(a)...); };
const auto Of = [](auto f) { return ColumnsOf<Row>::Of(f); };

// Built once, since nothing in the columns depends on the selection. The two pairs of "Tonelada"
// and "Viaje" are told apart only by the headings that Print sets above them.
const std::vector<catalog::LayoutColumn>& Columns() {
  static const std::vector<catalog::LayoutColumn> columns = {
      Col("Cliente", 0, 420, "s6",
          [](const Row& r) { return r.QNCTE != 0 ? Format(r.QNCTE, "n_6") : Clipped(r.QACTE.View()); }, HAlign::Right),
      Col("", 450, 2300, "s50", [](const Row& r) { return Clipped(r.QNOMBRE.View()); }),
      Col("Ruta", 2780, 420, "n_6", [](const Row& r) { return r.QCOLABORADOR; }, HAlign::Right),
      Col("", 3230, 1500, "s30", [](const Row& r) { return Clipped(r.QNCOLABORADOR.View()); }),
      Col("Tonelada", 4760, 650, "n-11.2", [](const Row& r) { return Number(r.QSUBTOTAL); }, HAlign::Right),
      Col("Viaje", 5430, 650, "n-11.2", [](const Row& r) { return Number(r.QOCARGOS); }, HAlign::Right),
      Col("Tonelada", 6100, 650, "n-11.2", [](const Row& r) { return Number(r.QIMPUESTOS); }, HAlign::Right),
      Col("Viaje", 6770, 650, "n-11.2", [](const Row& r) { return Number(r.QDESCUENTOS); }, HAlign::Right)};
  return columns;
}

// Prints the rows that FillTariffs left in this thread's listing.
report::ReportRunResult Print(report::ReportUi& ui, report::PrinterDevice& printer,
                              const report::ReportRunSettings& settings) {
  TariffListing& l = ThisTariffs();
  report::Report<Row> report;
  catalog::Heading heading = catalog::CompanyHeading(l.ENCAB_1.View());
  // Each upper heading spans its pair of columns: 4760 plus 1320 ends at 6080, where the "Viaje"
  // column at 5430 with width 650 ends too. Moving a column means moving its heading.
  heading.over = {{" = = = Sencillo = = = =", 4760, 1320}, {"= = = = FULL = = = =", 6100, 1320}};
  const report::Units width = catalog::BodyWidth(report::Orientation::Portrait);
  const catalog::FittedColumns fitted(Columns(), width);
  report.SetName("RelacionTarifas");
  report::Band& detail = catalog::BuildListReport(report, heading, fitted, report::Orientation::Portrait);
  catalog::AddSecondTitle(report, l.ENCAB_2.View(), width);
  // Breaks when QNORDEN changes, which gives one group per client or route only because the rows
  // arrive sorted that way.
  report::Break& group = report.AddBreak("Grupo", Of([](const Row& r) { return std::string(r.QNORDEN.View()); }));
  report::Band& top = report.AddGroupHeader(group, "Encabezado", 220);
  catalog::AddGroupCaption(top, Of([](const Row& r) { return Clipped(r.QORDEN.View()); }), width);
  // Prices are not worth adding up, so the group footer counts the rows instead.
  report::Band& foot = report.AddGroupFooter(group, "PieGrupo", 260);
  foot.SetFont(fitted.DetailFont());
  foot.Add(Control::HLine(0, 20, width));
  foot.Add(Control::Txt({0, 60, 1400, 180}, "Total de Registros:"));
  // The total is a count, so the route number merely serves as the value to be counted and does
  // not affect the result.
  foot.Add(Control::Str({1400, 60, 500, 180}, Of([](const Row& r) { return r.QCOLABORADOR; }), "n_6b", HAlign::Right)
               .Totalled(TotalKind::Count))
      .Named("Count");
  return report::RunQueueReport(report, detail, l.QRELACION, ui, printer, settings);
}

extern const report::ReportProcedure kTariffs;
// The settings are read through kTariffs when the lambda is called, by which time the constant
// exists.
const report::ReportProcedure kTariffs{"RelacionTarifas", [] { return KvlDocLoad().GlobalErrors(); },
                                       [](report::ReportUi& ui, report::PrinterDevice& printer) {
                                         return Print(ui, printer, kTariffs.Settings());
                                       }};

// The client controls are numbered from 60 and the route bounds from 80 and 85; the blocks must
// not overlap.
enum : ui::ControlId { kOrderPrompt = ranges::kFirstExtra, kOrder, kClients = 60, kRouteFrom = 80, kRouteTo = 85 };

}  // namespace

}  // namespace kvl::salesreports

namespace kvl {

// Prints the current listing without reading any tariffs.
void RelacionTarifas() { salesreports::kTariffs.Run(); }

// Sets up the window and runs it. Its callbacks work on the local variables by reference, so these
// must outlast RunDialog.
void ParametrosTarifas() {
  using namespace salesreports;
  namespace d = ui::declare;
  std::string order = "Cliente";
  ranges::ClientRange clients;
  {
    // Opened ahead of the window, because the setting decides how the client controls are built.
    const OpenTables open({Access::KVL01000});
    clients.byNumber = catalog::NumericKeys(Access::KVL01000, KVL01000::F::KVL01001);
  }
  ranges::IdFilter from = RouteBound(true), to = RouteBound(false);
  ranges::Dialog dialog;
  dialog.title = "Relación de Tarifas";
  dialog.procedure = "ParametrosTarifas";
  dialog.errors = KvlDocLoad().GlobalErrors();
  dialog.typeAndFolios = false;
  // Tariffs are chosen without dates, which is why run ignores the document range it receives.
  dialog.dates = false;
  dialog.runText = "Reporte";
  dialog.runTip = "Imprime Reporte";
  dialog.leading = {d::Prompt(kOrderPrompt, "Orden del Reporte:"),
                    d::Tip(d::DropList(kOrder, "LOC:ORDEN", {"Cliente", "Ruta"}), "Orden del Reporte")};
  dialog.extras = clients.Controls(kClients, {"LOC:CTEINI", "LOC:ACTEINI", "LOC:CTEINITXT", "Cliente Inicial"},
                                   {"LOC:CTEFIN", "LOC:ACTEFIN", "LOC:CTEFINTXT", "Cliente Final"});
  // Adds the lower bound's controls first, then the upper one's, each from its own starting id.
  for (ranges::IdFilter* f : {&from, &to})
    for (ui::Control& c : f->Controls(f == &from ? kRouteFrom : kRouteTo)) dialog.extras.push_back(c);
  dialog.ids = {&from, &to};
  dialog.bindExtras = [&](ui::Window& w) {
    w.Use(kOrder, ui::Bind(order));
    clients.Bind(w);
  };
  dialog.accepted = [&clients](ui::ControlId id, ui::Window& w) { return clients.Accepted(id, w); };
  // Covers what FillTariffs reads, with KVL03400 there for the route descriptions. A further
  // lookup would need its table added here.
  dialog.tables = {Access::KVL00100, Access::KVL01000, Access::KVL00160, Access::KVL03400};
  // Checks the ranges before anything is read and returns false on each path, so the window stays
  // for another run.
  dialog.run = [&](const ranges::DocumentRange&, ui::Window& w) {
    if (!clients.Check(w)) return false;
    if (!IdRangeRight(from, to, kRouteRangeWrong, w)) return false;
    TariffSelection s;
    // Clipped like the other drop list texts, so that blanks after the choice do not count.
    s.order = std::string(text::Clip(order));
    s.clientFrom = clients.fromNumber;
    s.clientTo = clients.toNumber;
    s.keyFrom = clients.KeyFrom();
    s.keyTo = clients.KeyTo();
    s.routeFrom = from.id;
    s.routeTo = to.id;
    TariffListing& listing = ThisTariffs();
    // The rows are filled within this call, and the count it gets back decides whether there is
    // anything to print.
    if (!ranges::RowsToPrint(w, [&] {
          FillTariffs(s, listing);
          return listing.QRELACION.Records();
        }))
      return false;
    RelacionTarifas();
    return false;
  };
  ranges::RunDialog(dialog);
}

namespace {
// Makes the window available under its procedure name from program start.
const ui::ProcedureRegistration registerTariffs("ParametrosTarifas", ParametrosTarifas);
}  // namespace

}  // namespace kvl
