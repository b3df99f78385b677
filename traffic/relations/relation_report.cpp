// The four printed relations: one shape (company and heading lines, group
// caption, a line per row, a count and sums per group and for the whole
// list), four sets of columns.
#include <functional>
#include <string>
#include <vector>

#include "common/catalog/list_report.h"
#include "data/frame/globals.h"
#include "runtime/core/datetime.h"
#include "runtime/core/text.h"
#include "runtime/report/report_procedure.h"
#include "traffic/kvlliq.h"
#include "traffic/relations/relations.h"

namespace kvl::relations {

namespace {

using report::Control;
using report::HAlign;
using report::TotalKind;

// Fixes the row type, so a layout states only caption, place, picture and accessor. x and width
// are design units, which FittedColumns later adapts to the body width.
template <class F>
catalog::LayoutColumn Col(std::string caption, report::Units x, report::Units width, std::string picture, F f,
                          HAlign align = HAlign::Left) {
  return catalog::Column<Row>(std::move(caption), x, width, std::move(picture), f, align);
}
// Wraps an accessor on Row as the getter that report controls take.
template <class F>
report::Getter Of(F f) {
  return report::Report<Row>::Field(f);
}

// Trailing blanks go first, then the text is cut to at most n characters. Each caller passes the
// length of its column's picture, as 20 with s20, and the two should change together.
std::string Text(std::string_view v, std::size_t n) { return std::string(text::Truncate(text::Clip(v), n)); }

// A summed column: where it prints and what it sums.
struct Sum {
  // x and width repeat those of the summed column, because Sums gives them to Span to learn where
  // that column lies after fitting. Moving a column without its sum would pull the total out of
  // line.
  report::Units x, width;
  const char* picture;
  std::function<Number(const Row&)> get;
  const char* name;
};

struct Layout {
  // Becomes the report's name in BuildKind. It repeats the name given to the matching
  // ReportProcedure below.
  const char* procedure;
  report::Orientation orientation = report::Orientation::Portrait;
  std::vector<catalog::LayoutColumn> columns;
  std::vector<Sum> sums;
  bool breakOnKey = false;  // the trips break on QCLAVE, the others on QGRUPO
};

// These three accessors serve all four layouts. The office is returned as stored, with no
// clipping.
auto Office() { return [](const Row& r) { return std::string(r.QDOCTO.View()); }; }
auto Folio() { return [](const Row& r) { return r.QFOLIO; }; }
auto Amount() { return [](const Row& r) { return Number(r.QIMPORTE); }; }

// Built on the first call and shared afterwards, like the other layouts. The closing true sets
// breakOnKey: Group leaves QGRUPO unset for trips, so a break on that field would never separate
// them.
const Layout& Trips() {
  static const Layout l{
      "ReporteDiarioViajes",
      report::Orientation::Portrait,
      {Col("Informe", 0, 250, "s4", Office()),
       Col("", 260, 420, "n_6", Folio(), HAlign::Right),
       Col("Tipo", 730, 520, "s10", [](const Row& r) { return Text(r.QTVIAJE.View(), 10); }),
       Col("F.Salida", 1280, 560, "d06", [](const Row& r) { return r.QFSALIDA; }),
       Col("F.Llegada", 1870, 560, "d06b", [](const Row& r) { return r.QFLLEGADA; }),
       Col("Ruta", 2460, 1000, "s20", [](const Row& r) { return Text(r.QRUTA.View(), 20); }),
       Col("Operador", 3490, 1150, "s25", [](const Row& r) { return Text(r.QNOPERADOR.View(), 25); }),
       Col("Unidad", 4670, 520, "s10", [](const Row& r) { return Text(r.QUNIDAD.View(), 10); }),
       Col("Remolques", 5220, 760, "s15", [](const Row& r) { return Text(r.QREMOLQUES.View(), 15); }),
       Col("Liquidación", 6010, 600, "n_6b", [](const Row& r) { return r.QLIQUIDA; }, HAlign::Right),
       Col("Importe", 6640, 860, "n-14.2", Amount(), HAlign::Right)},
      {{6640, 860, "n-17.2", Amount(), "Importe"}},
      true};
  return l;
}

// Proveedor prints QRUTA, because AddExpenses puts the supplier's name in that field. Credit
// concepts arrive already negated, so the plain sum of Importe is a net figure.
const Layout& Expenses() {
  static const Layout l{
      "ReporteDiarioGastos",
      report::Orientation::Portrait,
      {Col("Informe", 0, 250, "s4", Office()),
       Col("", 260, 420, "n_6b", Folio(), HAlign::Right),
       Col("Tipo", 730, 520, "s10", [](const Row& r) { return Text(r.QTVIAJE.View(), 10); }),
       Col("F.Oper.", 1280, 560, "d06", [](const Row& r) { return r.QFSALIDA; }),
       Col("Proveedor", 1870, 950, "s20", [](const Row& r) { return Text(r.QRUTA.View(), 20); }),
       Col("Operador", 2850, 1150, "s25", [](const Row& r) { return Text(r.QNOPERADOR.View(), 25); }),
       Col("Unidad", 4030, 520, "s10", [](const Row& r) { return Text(r.QUNIDAD.View(), 10); }),
       Col("Concepto", 4580, 950, "s20", [](const Row& r) { return Text(r.QCONCEPTO.View(), 20); }),
       Col("Referencia", 5560, 520, "s10", [](const Row& r) { return Text(r.QREFER.View(), 10); }),
       Col("Liquidación", 6110, 600, "n_6b", [](const Row& r) { return r.QLIQUIDA; }, HAlign::Right),
       Col("Importe", 6740, 760, "n-14.2", Amount(), HAlign::Right)},
      {{6740, 760, "n-17.2", Amount(), "Importe"}}};
  return l;
}

// Landscape, since the columns reach 9340 + 660 = 10000 units where the trips end at 6640 + 860 =
// 7500. As with expenses, QRUTA holds the supplier, and QCONCEPTO holds the fuel type. Precio and
// Rendimiento are shown per row and have no sum.
const Layout& Fuel() {
  static const Layout l{
      "ReporteDiarioCombustible",
      report::Orientation::Landscape,
      {Col("Viaje", 0, 250, "s4", Office()),
       Col("", 260, 420, "n_6b", Folio(), HAlign::Right),
       Col("F.Oper.", 730, 560, "d06", [](const Row& r) { return r.QFSALIDA; }),
       Col("Proveedor", 1320, 900, "s20", [](const Row& r) { return Text(r.QRUTA.View(), 20); }),
       Col("Operador", 2250, 1100, "s25", [](const Row& r) { return Text(r.QNOPERADOR.View(), 25); }),
       Col("Unidad", 3380, 520, "s10", [](const Row& r) { return Text(r.QUNIDAD.View(), 10); }),
       Col("T.Combustible", 3930, 720, "s15", [](const Row& r) { return Text(r.QCONCEPTO.View(), 15); }),
       Col("Refer.", 4680, 520, "s10", [](const Row& r) { return Text(r.QREFER.View(), 10); }),
       Col("Liquidación", 5230, 600, "n_6b", [](const Row& r) { return r.QLIQUIDA; }, HAlign::Right),
       Col("Rendimiento", 5860, 640, "n-13.4b", [](const Row& r) { return Number(r.QRENDIMIENTO); }, HAlign::Right),
       Col("Precio", 6530, 680, "n-13.5", [](const Row& r) { return Number(r.QPRECIO); }, HAlign::Right),
       Col("Litros", 7240, 680, "n-14.3", [](const Row& r) { return Number(r.QLITROS); }, HAlign::Right),
       Col("I.V.A.", 7950, 680, "n-14.2", [](const Row& r) { return Number(r.QIVA); }, HAlign::Right),
       Col("I.E.P.S.", 8660, 650, "n-14.2", [](const Row& r) { return Number(r.QIEPS); }, HAlign::Right),
       Col("Importe", 9340, 660, "n-14.2", Amount(), HAlign::Right)},
      {{7240, 680, "n-17.3", [](const Row& r) { return Number(r.QLITROS); }, "Litros"},
       {7950, 680, "n-17.2", [](const Row& r) { return Number(r.QIVA); }, "Iva"},
       {8660, 650, "n-17.2", [](const Row& r) { return Number(r.QIEPS); }, "Ieps"},
       {9340, 660, "n-17.2", Amount(), "Importe"}}};
  return l;
}

// The folio picture is n_6 without the b, so an advance with folio 0 prints a zero where the
// expense and fuel lists leave a blank.
const Layout& Advances() {
  static const Layout l{
      "ReporteDiarioAnticipos",
      report::Orientation::Portrait,
      {Col("Anticipo", 0, 450, "n_6", [](const Row& r) { return r.QANTICIPO; }, HAlign::Right),
       Col("Informe", 500, 250, "s4", Office()),
       Col("", 760, 420, "n_6", Folio(), HAlign::Right),
       Col("F.Oper.", 1230, 560, "d06", [](const Row& r) { return r.QFSALIDA; }),
       Col("Operador", 1820, 2000, "s40", [](const Row& r) { return Text(r.QNOPERADOR.View(), 40); }),
       Col("Unidad", 3850, 520, "s10", [](const Row& r) { return Text(r.QUNIDAD.View(), 10); }),
       Col("Referencia", 4400, 1000, "s20", [](const Row& r) { return Text(r.QREFER.View(), 20); }),
       Col("Liquidación", 5430, 560, "n_6b", [](const Row& r) { return r.QLIQUIDA; }, HAlign::Right),
       Col("Importe", 6020, 900, "n-14.2", Amount(), HAlign::Right)},
      {{6020, 900, "n-17.2", Amount(), "Importe"}}};
  return l;
}

// Departures and arrivals both take the default. They print the same columns, and the difference
// lies in the rows Fill selected and the date it grouped them by.
const Layout& LayoutOf(Kind kind) {
  switch (kind) {
    case Kind::Expenses: return Expenses();
    case Kind::Fuel: return Fuel();
    case Kind::Advances: return Advances();
    default: return Trips();
  }
}

// The count and sums of a group or of the whole list, under their columns.
void Sums(report::Band& band, const char* caption, const Layout& l, const catalog::FittedColumns& fitted,
          report::Units width) {
  band.SetFont(fitted.DetailFont());
  band.Add(Control::HLine(0, 20, width));
  band.Add(Control::Txt({0, 60, 2200, 180}, caption));
  // QFOLIO merely gives the control a field to read; what prints is the number of rows, not a sum
  // of folios.
  band.Add(Control::Str({2200, 60, 500, 180}, Of([](const Row& r) { return r.QFOLIO; }), "n6", HAlign::Right)
               .Totalled(TotalKind::Count))
      .Named("Count");
  // Each sum is placed from the fitted span of its column, so it follows the column when the
  // layout is squeezed or stretched.
  for (const Sum& s : l.sums) {
    const auto [x, w] = fitted.Span(s.x, s.width);
    // Wider than a line's amount: a sum never shows "#".
    const report::Units wide = w + 200;
    // The control grows to the left and keeps its right edge at x + w, under the amounts. A fitted
    // span of 6640 and 860 gives a width of 1060 and a start of 6440, and both end at 7500.
    band.Add(Control::Str({x + w - wide, 60, wide, 180}, Of(s.get), s.picture, HAlign::Right).Totalled(TotalKind::Sum))
        .Named(s.name);
  }
  band.SetHeight(260);
}


// Declared ahead because the procedures below call it while its body needs their settings through
// ProcedureOf, a circle that no order of definitions would undo.
report::ReportRunResult PrintKind(Kind kind, RelationData& data, report::ReportUi& ui, report::PrinterDevice& printer);

// Departures stands for arrivals too, as both lead to the same layout and procedure. Data() is
// thread-local, so Fill must have run before on the thread that executes the lambda, or the list
// is empty.
const report::ReportProcedure kTrips{"ReporteDiarioViajes", [] { return KvlLiqLoad().GlobalErrors(); },
                                     [](report::ReportUi& ui, report::PrinterDevice& printer) {
                                       return PrintKind(Kind::Departures, Data(), ui, printer);
                                     }};
const report::ReportProcedure kExpenses{"ReporteDiarioGastos", [] { return KvlLiqLoad().GlobalErrors(); },
                                        [](report::ReportUi& ui, report::PrinterDevice& printer) {
                                          return PrintKind(Kind::Expenses, Data(), ui, printer);
                                        }};
const report::ReportProcedure kFuel{"ReporteDiarioCombustible", [] { return KvlLiqLoad().GlobalErrors(); },
                                    [](report::ReportUi& ui, report::PrinterDevice& printer) {
                                      return PrintKind(Kind::Fuel, Data(), ui, printer);
                                    }};
const report::ReportProcedure kAdvances{"ReporteDiarioAnticipos", [] { return KvlLiqLoad().GlobalErrors(); },
                                        [](report::ReportUi& ui, report::PrinterDevice& printer) {
                                          return PrintKind(Kind::Advances, Data(), ui, printer);
                                        }};

// Has to pair kinds in the same way as LayoutOf, or a report would run with the settings of
// another.
const report::ReportProcedure& ProcedureOf(Kind kind) {
  switch (kind) {
    case Kind::Expenses: return kExpenses;
    case Kind::Fuel: return kFuel;
    case Kind::Advances: return kAdvances;
    default: return kTrips;
  }
}

// Assembles the report in page order and returns the detail band, which the caller passes on to
// the run. The layout comes from the kind argument and not from data.kind, while the headings come
// from data, so both should describe the same selection.
report::Band& BuildKind(report::Report<Row>& report, Kind kind, const RelationData& data) {
  const Layout& l = LayoutOf(kind);
  catalog::Heading heading;
  heading.company = std::string(text::Clip(GLO.NOMBRE.View()));
  heading.title = std::string(text::Clip(data.ENCAB_1.View()));
  heading.logo = std::string(text::Clip(GLO.LOGO.View()));
  heading.runDate = Today();
  heading.runTime = Clock();
  const report::Units width = catalog::BodyWidth(l.orientation);
  // Fitted once and passed to both footers, so the totals use the same spans as the detail lines.
  const catalog::FittedColumns fitted(l.columns, width);
  report.SetName(l.procedure);
  report::Band& detail = catalog::BuildListReport(report, heading, fitted, l.orientation);
  // The second heading line under the first.
  report::Band& header = report.PageHeader();
  // The getter owns a copy of the heading and ignores the row it is given, so the text is the same
  // on each page and does not depend on data afterwards.
  header.Add(Control::Str({0, 480, width, 220}, report::Getter([s = std::string(text::Clip(data.ENCAB_2.View()))](
                                                                   const void*) { return report::Value(s); }),
                          "s100", HAlign::Centre))
      .Named("Title2");

  // A break compares neighbouring rows, so equal keys must lie together; the ordered adds in Fill
  // see to that. Suppliers without a number all have QCLAVE 0, which is why those lists break on
  // the text in QGRUPO.
  report::Break& group = report.AddBreak(
      "Grupo", l.breakOnKey ? Of([](const Row& r) { return r.QCLAVE; })
                            : Of([](const Row& r) { return std::string(text::Clip(r.QGRUPO.View())); }));
  report::Band& top = report.AddGroupHeader(group, "Encabezado", 220);
  top.Add(Control::Str({0, 20, width, 180}, Of([](const Row& r) { return Text(r.QORDEN.View(), 40); }), "s40")
              .WithFont(report::Font{"Trebuchet MS", 8, 700}))
      .Named("Orden");
  // The same block serves the group footer and the report footer; the band it stands in decides
  // whether it totals a group or the whole list.
  Sums(report.AddGroupFooter(group, "PieGrupo", 260), "Total de Movimientos:", l, fitted, width);
  Sums(report.ReportFooter(), "TOTAL GENERAL DE MOVIMIENTOS:", l, fitted, width);
  return detail;
}

// The report object lives for this one run. Its settings come from the procedure of the kind, so
// Print and the ReporteDiario functions run with the same ones.
report::ReportRunResult PrintKind(Kind kind, RelationData& data, report::ReportUi& ui, report::PrinterDevice& printer) {
  report::Report<Row> report;
  report::Band& detail = BuildKind(report, kind, data);
  const report::ReportRunResult result =
      report::RunQueueReport(report, detail, data.QIMPRIME, ui, printer, ProcedureOf(kind).Settings());
  return result;
}

}  // namespace

// Lays the report out without running it, so the caller keeps the report object and decides what
// to do with the detail band.
report::Band& Build(report::Report<Row>& report, const RelationData& data) {
  return BuildKind(report, data.kind, data);
}

// Runs with the ui and printer of the caller, and takes the layout from the kind that Fill stored.
report::ReportRunResult Print(RelationData& data, report::ReportUi& ui, report::PrinterDevice& printer) {
  return PrintKind(data.kind, data, ui, printer);
}

}  // namespace kvl::relations

namespace kvl {

// None of these four selects rows: each prints what Fill last left in this thread's Data(). The
// function called fixes the layout, so it must agree with data.kind, as the dialog's switch makes
// sure.
void ReporteDiarioViajes() { relations::kTrips.Run(); }
void ReporteDiarioGastos() { relations::kExpenses.Run(); }
void ReporteDiarioCombustible() { relations::kFuel.Run(); }
void ReporteDiarioAnticipos() { relations::kAdvances.Run(); }

}  // namespace kvl
