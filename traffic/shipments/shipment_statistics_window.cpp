// The window both shipment reports share, and their two printed layouts:
// one shape (company and heading lines, group caption, a line per shipment,
// a count and sums per group and for the whole selection), two sets of
// columns.
#include <functional>
#include <string>
#include <vector>

#include "common/catalog/list_report.h"
#include "common/ranges/document_range.h"
#include "data/frame/globals.h"
#include "runtime/core/datetime.h"
#include "runtime/core/text.h"
#include "runtime/report/report_procedure.h"
#include "runtime/ui/declare.h"
#include "runtime/ui/registry.h"
#include "runtime/ui/window.h"
#include "tables/catalogs.h"
#include "tables/drivers_routes.h"
#include "tables/traffic_aliases.h"
#include "tables/traffic_catalogs.h"
#include "tables/trips.h"
#include "tables/units.h"
#include "traffic/kvlliq.h"
#include "traffic/shipments/shipment_statistics.h"

namespace kvl {

namespace shipments {

namespace {

namespace d = ui::declare;
using report::Control;
using report::HAlign;
using report::TotalKind;
using catalog::ColumnsOf;
using Row = StatRow;

const auto Col = [](auto&&... a) { return ColumnsOf<Row>::Col(std::forward<decltype(a)>(a)...); };
const auto Of = [](auto f) { return ColumnsOf<Row>::Of(f); };

// The totals line's counterpart of a column. x and width repeat those of the column it adds up, so
// that FittedColumns places both alike; if a column moves in a Shape, its Sum must move too.
struct Sum {
  report::Units x, width;
  const char* picture;
  std::function<Number(const Row&)> get;
  const char* name;
};

// What differs between the two layouts; Build and Sums do the rest from it. Positions are as
// designed and are fitted to the page's body width later.
struct Shape {
  const char* procedure;
  std::vector<catalog::LayoutColumn> columns;
  std::vector<Sum> sums;
  std::vector<catalog::OverCaption> over;
};

// These getters serve both a column and its sum, so a total adds up the same field that the lines
// above it print.
auto Freight() { return [](const Row& r) { return Number(r.QKVL03977); }; }
auto Litres() { return [](const Row& r) { return Number(r.QLTSFALTANTE); }; }
auto Shortage() { return [](const Row& r) { return Number(r.QIMPFALTANTE); }; }
auto Discount() { return [](const Row& r) { return Number(r.QIMPDESCTO); }; }
auto Toll() { return [](const Row& r) { return Number(r.QPEAJE); }; }
std::string Text(std::string_view v, std::size_t n) { return std::string(text::Truncate(text::Clip(v), n)); }

// Litres and volumes print without decimals here, while the other layout gives litres three. The
// upper captions span a volume and its temperature: Carga runs from 3180 to 4240, where the first
// Temp. column ends (3820 + 420).
const Shape& Statistics() {
  static const Shape s{
      "ReporteEstadisticoDetalle",
      {Col("Embarque", 0, 500, "n_6", [](const Row& r) { return r.QKVL03961; }, HAlign::Right),
       Col("F.Salida", 530, 600, "d06b", [](const Row& r) { return r.QKVL03968; }),
       Col("F.Llegada", 1150, 600, "d06b", [](const Row& r) { return r.QKVL03972; }),
       Col("Origen", 1770, 380, "n4", [](const Row& r) { return r.QKVL03965; }, HAlign::Right),
       Col("Destino", 2170, 400, "n4", [](const Row& r) { return r.QKVL03966; }, HAlign::Right),
       Col("Producto", 2600, 560, "s10", [](const Row& r) { return Text(r.QKVL03967.View(), 10); }),
       Col("Volumen", 3180, 620, "n13", [](const Row& r) { return Number(r.QKVL03969); }, HAlign::Right),
       Col("Temp.", 3820, 420, "N_7.2~°C~B", [](const Row& r) { return Number(r.QKVL03970); }, HAlign::Right),
       Col("Volumen", 4260, 620, "n13", [](const Row& r) { return Number(r.QKVL03973); }, HAlign::Right),
       Col("Temp.", 4900, 420, "N_7.2~°C~B", [](const Row& r) { return Number(r.QKVL03974); }, HAlign::Right),
       Col("Faltante", 5340, 600, "n-14", Litres(), HAlign::Right),
       Col("Unidad", 5960, 560, "s10", [](const Row& r) { return Text(r.QKVL03962.View(), 10); }),
       Col("Tarifa", 6540, 740, "n-15.8", [](const Row& r) { return Number(r.QKVL03976); }, HAlign::Right),
       Col("Importe", 7300, 700, "n-14.2", Freight(), HAlign::Right),
       Col("Faltante", 8020, 680, "n-14.2", Shortage(), HAlign::Right),
       Col("Descuento", 8720, 680, "n-14.2", Discount(), HAlign::Right),
       Col("Peaje", 9420, 620, "n-14.2", Toll(), HAlign::Right)},
      {{5340, 600, "n-14", Litres(), "Litros"},
       {7300, 700, "n-14.2", Freight(), "Importe"},
       {8020, 680, "n-14.2", Shortage(), "Faltante"},
       {8720, 680, "n-14.2", Discount(), "Descuento"},
       {9420, 620, "n-14.2", Toll(), "Peaje"}},
      {{"Carga", 3180, 1060}, {"Descarga", 4260, 1060}}};
  return s;
}

// Embarque and the destination name come from QEMBARQUE and QDESTINO, which Fill sets only when
// run.layout is Relation; rows filled for the other layout would leave both blank. Faltantes spans
// litres and amount, from 6680 to 8200 (7460 + 740).
const Shape& Relation() {
  static const Shape s{
      "ReporteREmbarques",
      {Col("Embarque", 0, 900, "s16", [](const Row& r) { return Text(r.QEMBARQUE.View(), 16); }),
       Col("F.Salida", 920, 600, "d06b", [](const Row& r) { return r.QKVL03968; }),
       Col("F.Llegada", 1540, 600, "d06b", [](const Row& r) { return r.QKVL03972; }),
       Col("Destino", 2160, 300, "n4", [](const Row& r) { return r.QKVL03966; }, HAlign::Right),
       Col("", 2480, 1500, "s30", [](const Row& r) { return Text(r.QDESTINO.View(), 30); }),
       Col("Producto", 4000, 560, "s10", [](const Row& r) { return Text(r.QKVL03967.View(), 10); }),
       Col("Unidad", 4580, 560, "s10", [](const Row& r) { return Text(r.QKVL03962.View(), 10); }),
       Col("Tarifa", 5160, 740, "n-15.8", [](const Row& r) { return Number(r.QKVL03976); }, HAlign::Right),
       Col("Importe", 5920, 740, "n-14.2", Freight(), HAlign::Right),
       Col("Volumen", 6680, 760, "n-14.3", Litres(), HAlign::Right),
       Col("Importe", 7460, 740, "n-14.2", Shortage(), HAlign::Right),
       Col("Descuento", 8220, 740, "n-14.2", Discount(), HAlign::Right),
       Col("Peaje", 8980, 740, "n-14.2", Toll(), HAlign::Right)},
      {{5920, 740, "n-14.2", Freight(), "Importe"},
       {6680, 760, "n-14.3", Litres(), "Litros"},
       {7460, 740, "n-14.2", Shortage(), "Faltante"},
       {8220, 740, "n-14.2", Discount(), "Descuento"},
       {8980, 740, "n-14.2", Toll(), "Peaje"}},
      {{"Faltantes", 6680, 1520}}};
  return s;
}

const Shape& ShapeOf(Layout l) { return l == Layout::Relation ? Relation() : Statistics(); }

// Draws a rule, the number of shipments and the sums. It serves the group footer and the report
// footer alike, so the two line up under the same columns.
void Sums(report::Band& band, const Shape& s, const catalog::FittedColumns& fitted, report::Units width) {
  band.SetFont(fitted.DetailFont());
  band.Add(Control::HLine(0, 20, width));
  band.Add(Control::Txt({0, 60, 900, 180}, "Embarques:"));
  // The shipment number is only there to be counted: the control prints how many rows went by, not
  // a sum of their numbers.
  band.Add(Control::Str({900, 60, 500, 180}, Of([](const Row& r) { return r.QKVL03961; }), "n_6", HAlign::Right)
               .Totalled(TotalKind::Count))
      .Named("Count");
  for (const Sum& sum : s.sums) {
    const auto [x, w] = fitted.Span(sum.x, sum.width);
    // The extra 200 goes to the left, since the box starts at x + w - wide. A column at 5340 with
    // width 600 gets a sum from 5140 to 5940, so the right edge still meets the figures above.
    const report::Units wide = w + 200;  // a sum never shows "#"
    band.Add(Control::Str({x + w - wide, 60, wide, 180}, Of(sum.get), sum.picture, HAlign::Right)
                 .Totalled(TotalKind::Sum))
        .Named(sum.name);
  }
  // The figures end at 60 + 180 = 240, which leaves 20 below them.
  band.SetHeight(260);
}

// Lays the report out from the run's layout and heading lines, so Fill must have set the headings
// first. Returns the detail band, which Print hands on to be printed for the queue's rows.
report::Band& Build(report::Report<Row>& report, const StatRun& run) {
  const Shape& s = ShapeOf(run.layout);
  catalog::Heading heading = catalog::CompanyHeading(run.ENCAB_1.View());
  heading.over = s.over;
  const report::Units width = catalog::BodyWidth(report::Orientation::Landscape);
  const catalog::FittedColumns fitted(s.columns, width);
  report.SetName(s.procedure);
  report::Band& detail = catalog::BuildListReport(report, heading, fitted, report::Orientation::Landscape);
  catalog::AddSecondTitle(report, run.ENCAB_2.View(), width);
  // The break watches the number and not the caption, so two drivers of the same name stay apart.
  // It relies on the order Fill leaves: keys 3, 3, 7 make two groups, while 3, 7, 3 would make
  // three.
  report::Break& group = report.AddBreak("Grupo", Of([](const Row& r) { return r.QNORDEN; }));
  report::Band& top = report.AddGroupHeader(group, "Encabezado", 220);
  catalog::AddGroupCaption(top, Of([](const Row& r) { return Text(r.QORDEN.View(), 40); }), width);
  Sums(report.AddGroupFooter(group, "PieGrupo", 260), s, fitted, width);
  Sums(report.ReportFooter(), s, fitted, width);
  return detail;
}

// Prints the rows already in this thread's run and selects nothing itself. The layout is set again
// here, so the columns follow the procedure that was started.
report::ReportRunResult Print(Layout layout, report::ReportUi& ui, report::PrinterDevice& printer,
                              const report::ReportRunSettings& settings) {
  StatRun& run = ThisRun();
  run.layout = layout;
  report::Report<Row> report;
  report::Band& detail = Build(report, run);
  return report::RunQueueReport(report, detail, run.QIMPRIME, ui, printer, settings);
}

extern const report::ReportProcedure kStatistics;
extern const report::ReportProcedure kRelation;
// The error source is wrapped in a lambda, so this initialiser does not itself call KvlLiqLoad().
// The print lambda names the object it belongs to and asks for its settings only when it prints.
const report::ReportProcedure kStatistics{"ReporteEstadisticoDetalle", [] { return KvlLiqLoad().GlobalErrors(); },
                                          [](report::ReportUi& ui, report::PrinterDevice& printer) {
                                            return Print(Layout::Statistics, ui, printer, kStatistics.Settings());
                                          }};
const report::ReportProcedure kRelation{"ReporteREmbarques", [] { return KvlLiqLoad().GlobalErrors(); },
                                        [](report::ReportUi& ui, report::PrinterDevice& printer) {
                                          return Print(Layout::Relation, ui, printer, kRelation.Settings());
                                        }};

// The order prompt and list start at the first id that ranges leaves for extras. The numbers for
// the filters are the first id each hands to its controls, five apart to keep them from
// overlapping.
enum : ui::ControlId { kOrderPrompt = ranges::kFirstExtra, kOrder, kDriverFrom = 70, kDriverTo = 75, kRoute = 80, kUnit = 85 };

// A filter for which 0 means all, in line with Kept, where a route or unit of 0 is not tested.
// Reset() comes last, once the texts and names are in place.
ranges::IdFilter AllOrOne(const char* table, const char* prompt, const char* use, const char* text, const char* button,
                          const char* tip) {
  ranges::IdFilter f;
  f.table = table;
  f.prompt = prompt;
  f.use = use;
  f.descriptionUse = text;
  f.buttonName = button;
  f.buttonTip = tip;
  f.zeroText = kAllRoutesOrUnits;
  f.Reset();
  return f;
}

// Builds the dialogue, runs it, and on each run fills the thread's rows and calls print. The
// dialogue holds pointers to the four filters and references to the locals, which works because
// they live until RunDialog returns.
void RunWindow(Layout layout, const char* title, const char* procedure, void (*print)()) {
  std::string grouping = "Fecha";
  ranges::IdFilter driverFrom = ranges::IdFilter::Picking("KVL03600", "Operador Inicial:", "LOC:OPERAINI",
                                                          "LOC:TXTOPERAINI", "?BuscaOperadorInicial", "Busca Operador",
                                                          "Inicial");
  ranges::IdFilter driverTo = ranges::IdFilter::Picking("KVL03600", "Operador Final:", "LOC:OPERAFIN", "LOC:TXTOPERAFIN",
                                                        "?BuscaOperadorFinal", "Busca Operador", "Final");
  ranges::IdFilter route = AllOrOne("KVL03400", "Ruta:", "LOC:RUTA", "LOC:TXTRUTA", "?BuscaRuta", "Busca Ruta");
  ranges::IdFilter unit = AllOrOne("KVL03210", "Unidad:", "LOC:UNIDAD", "LOC:TXTUNIDAD", "?BuscaUnidad", "Busca Unidad");
  ranges::Dialog dialog;
  dialog.title = title;
  dialog.procedure = procedure;
  dialog.errors = KvlLiqLoad().GlobalErrors();
  dialog.typeAndFolios = false;
  dialog.startDate = GLO.KVLFECHA;
  dialog.runText = "&Reporte";
  dialog.runTip = "Imprime Reporte";
  // Order and driver range go among the leading controls, route and unit among the extras. The
  // texts offered by Groupings() are the very strings that Group compares, so a new one needs a
  // branch there.
  dialog.leading = {d::Prompt(kOrderPrompt, "Orden:"), d::Tip(d::DropList(kOrder, "LOC:ORDEN", Groupings()), "Orden")};
  for (ui::Control& c : driverFrom.Controls(kDriverFrom)) dialog.leading.push_back(c);
  for (ui::Control& c : driverTo.Controls(kDriverTo)) dialog.leading.push_back(c);
  for (ui::Control& c : route.Controls(kRoute)) dialog.extras.push_back(c);
  for (ui::Control& c : unit.Controls(kUnit)) dialog.extras.push_back(c);
  // Each filter has to be listed here as well as having its controls added above.
  dialog.ids = {&driverFrom, &driverTo, &route, &unit};
  // The driver filters are compared as a pair and have their own message; the second check covers
  // the dates.
  dialog.checks = {{.of = ranges::RangeCheck::Of::Ids, .message = kDriverRangeWrong, .from = &driverFrom, .to = &driverTo},
                   {.of = ranges::RangeCheck::Of::Dates}};
  // The list writes the user's choice straight into grouping, which the run lambda reads later;
  // its initial value makes "Fecha" the preselected order.
  dialog.bindExtras = [&grouping](ui::Window& w) { w.Use(kOrder, ui::Bind(grouping)); };
  // Covers the shipments and the tables that Fill and TripToll look things up in. A lookup added
  // to either needs its table here, since neither opens any.
  dialog.tables = {Access::KVL03960, Access::KVL03910, Access::KVL13910, Access::KVL03920, Access::KVL03210,
                   Access::KVL03220, Access::KVL03200, Access::KVL03310, Access::KVL03320, Access::KVL03300,
                   Access::KVL03410, Access::KVL03400, Access::KVL03100, Access::KVL03600, Access::KVL01200};
  // The selection is copied from the filters at the moment of running, so a second run from the
  // same window takes the values shown then. layout and print are captured by value, the rest by
  // reference.
  dialog.run = [&, layout, print](const ranges::DocumentRange& r, ui::Window& w) {
    StatSelection s;
    s.grouping = grouping;
    s.driverFrom = driverFrom.id;
    s.driverTo = driverTo.id;
    s.dateFrom = r.dateFrom;
    s.dateTo = r.dateTo;
    s.route = route.id;
    s.unit = unit.id;
    s.routeText = route.description;
    s.unitText = unit.description;
    StatRun& run = ThisRun();
    // Must come before Fill, which picks the heading and the relation-only fields by it.
    run.layout = layout;
    // The count of filled rows tells RowsToPrint whether there is anything to print; on a false
    // answer print is not called.
    if (!ranges::RowsToPrint(w, [&] {
          Fill(s, run);
          return run.QIMPRIME.Records();
        }))
      return false;
    print();
    return false;
  };
  ranges::RunDialog(dialog);
}

}  // namespace

}  // namespace shipments

// Prints whatever rows the thread's run holds, so the selection window is what gives it content.
void ReporteEstadisticoDetalle() { shipments::kStatistics.Run(); }
void ReporteREmbarques() { shipments::kRelation.Run(); }

// The layout and the print procedure must belong together: the first decides what Fill puts in the
// rows, the second which columns show them.
void ParametrosEstadistico() {
  shipments::RunWindow(shipments::Layout::Statistics, "Estadístico de Embarques", "ParametrosEstadistico",
                       ReporteEstadisticoDetalle);
}
void ParametrosREmbarques() {
  shipments::RunWindow(shipments::Layout::Relation, "Relación de Embarques", "ParametrosREmbarques", ReporteREmbarques);
}

namespace {
// Makes the two windows known by name; these names are the same as those passed to RunWindow as
// dialog.procedure.
const ui::ProcedureRegistration statistics("ParametrosEstadistico", ParametrosEstadistico);
const ui::ProcedureRegistration relation("ParametrosREmbarques", ParametrosREmbarques);
}  // namespace

}  // namespace kvl
