// The four tyre reports' pages: the list report's heading with the second
// heading under the title, their groups with counts, and the totals.
#include <algorithm>
#include <string>
#include <vector>

#include "common/catalog/list_report.h"
#include "data/frame/globals.h"
#include "runtime/core/datetime.h"
#include "runtime/core/picture.h"
#include "runtime/core/text.h"
#include "runtime/report/columns.h"
#include "runtime/report/report_procedure.h"
#include "tyres/kvllan.h"
#include "tyres/reports/tyre_reports.h"

namespace kvl::tyrereports {

namespace {

using report::Control;
using report::HAlign;
using report::Units;

// Height of a line of text, shared by the bands below so that their controls line up.
constexpr Units kLine = 170;

// Company name and logo come from the global record with their padding clipped. Date and time are
// read on the call, so a later run of the same window gets fresh ones.
catalog::Heading HeadingOf(const std::string& title) {
  catalog::Heading h;
  h.company = std::string(text::Clip(GLO.NOMBRE.View()));
  h.title = title;
  h.logo = std::string(text::Clip(GLO.LOGO.View()));
  h.runDate = Today();
  h.runTime = Clock();
  return h;
}

// The second heading under the title.
void SecondHeading(report::ReportEngine& r, const std::string& text) {
  // The page header must already exist and have its width, so this is called after
  // BuildListReport. The text spans the full width and is centred.
  report::Band& header = r.PageHeader();
  header.Add(Control::Str({0, 480, header.At().w, 220}, report::Fixed(text), "s100", HAlign::Centre))
      .Named("Encabezado2");
}

// The constant "1" is there to give the control a value; what it prints is the count, kept by
// TotalKind::Count. The band it is added to decides which group it belongs to.
Control Count(Units x, const char* name) {
  return Control::Str({x, 40, 700, kLine}, report::Fixed(std::string("1")), "n_9", HAlign::Right)
      .Totalled(report::TotalKind::Count)
      .Named(name);
}

// A 42-character text at the same height in its band as Count, so a footer's label and number
// share a line.
Control Text(Units x, Units w, report::Getter g, const char* name) {
  return Control::Str({x, 40, w, kLine}, std::move(g), "s42").Named(name);
}

// A column's sum under it, wider than the lines it adds.
report::Column Sum(report::Column c) {
  // Takes the column by value, so the detail column keeps its own picture and caption. "n_14"
  // widens to "n_16"; the amounts with decimals go to "n-20.2".
  c.picture = c.picture == "n_14" ? "n_16" : "n-20.2";
  c.caption.clear();
  return c;
}

// A line under a footer and the report's grand count after a line.
void GrandTotal(report::ReportEngine& r, const char* label, Units countX, Units labelX = 2000) {
  // The label's width is limited so it ends 100 units before the count: with the count at 3200 and
  // the label at 0 it is 3100 wide, and with the count at 4200 it reaches the 3500 maximum.
  report::Band& end = r.ReportFooter();
  end.SetHeight(300);
  const Units w = r.PageHeader().At().w;
  end.Add(Control::HLine(0, 20, w));
  end.Add(Control::Txt({labelX, 70, std::min<Units>(3500, countX - labelX - 100), kLine}, label));
  end.Add(Control::Str({countX, 70, 700, kLine}, report::Fixed(std::string("1")), "n_9", HAlign::Right)
              .Totalled(report::TotalKind::Count)
              .Named("CuentaGeneral"));
}

// The report prints the data its window hands it on this thread.
template <class D>
report::ReportPrint Printing() {
  // The returned function carries no data. It fetches the current InUse object for D when the
  // report runs, and a null pointer yields an empty result instead of a print.
  return [](report::ReportUi& ui, report::PrinterDevice& printer) {
    D* d = InUse<D>::Current();
    return d ? Print(*d, ui, printer) : report::ReportRunResult{};
  };
}

// Passed as a function, so the error object is fetched when asked for and not while the constants
// below are being constructed.
ErrorClass* Errors() { return KvlLanLoad().GlobalErrors(); }

// Each constant ties a report's name to the Print overload for its data type. Run reaches that
// overload through Printing, and the overload comes back here for its Settings.
const report::ReportProcedure kInventory{"ReporteInventarioLlantas", Errors, Printing<inventory::Data>()};
const report::ReportProcedure kMounted{"ReporteLlantasMontadas", Errors, Printing<mounted::Data>()};
const report::ReportProcedure kHistory{"ReporteHistorico", Errors, Printing<history::Data>()};
const report::ReportProcedure kStatistics{"ReporteEstadisticoLlantas", Errors, Printing<statistics::Data>()};

}  // namespace

// Lays out one report in two shapes. In detail the tyres print under state headings; in summary
// the state footers become the lines. Grouping by order is added unless the order is numeric.
report::ReportRunResult inventory::Print(Data& data, report::ReportUi& ui, report::PrinterDevice& printer) {
  const auto Of = [](auto f) { return report::Report<Row>::Field(f); };
  const bool summary = data.type == kSummary;
  const bool numeric = data.order == kNumeric;
  catalog::Heading heading = HeadingOf(data.ENCAB_1);
  std::vector<report::Column> columns;
  if (summary) {
    // These columns supply the summary's titles; the figures under them come from the state
    // footer, placed at the same 0 and 4200.
    columns = {{"Estado", 0, 4000, "s42", Of([](const Row& r) { return r.QTXTTOTAL; })},
               {"Cantidad", 4200, 900, "n_9", Of([](const Row&) { return 1; }), HAlign::Right}};
  } else {
    columns = {{"Iden.", 0, 650, "n_9", Of([](const Row& r) { return r.QID_LLANTA; }), HAlign::Right},
               {"N. Económico", 700, 900, "s10", Of([](const Row& r) { return r.QTXTLLANTA; })},
               {"Fecha", 1650, 750, "d06", Of([](const Row& r) { return r.QFECHA; })},
               {"Referencia", 2450, 500, "n_6b", Of([](const Row& r) { return r.QID_NASIGNA; }), HAlign::Right},
               {"", 3000, 500, "s6", Of([](const Row& r) { return r.QID_AASIGNA; })},
               {"", 3550, 2200, "s30", Of([](const Row& r) { return r.QTXTASIGNA; })},
               {"Descripción", 5800, 2200, "s30", Of([](const Row& r) { return r.QPOSICION; })},
               {"Mínima", 8050, 700, "n_6~mm.~b", Of([](const Row& r) { return r.QPROFMINIMA; }), HAlign::Right},
               {"Actual", 8800, 700, "n_6~mm.~b", Of([](const Row& r) { return r.QPROFACTUAL; }), HAlign::Right},
               {"Diferencia", 9550, 700, "n-_5", Of([](const Row& r) { return r.QDIFERENCIA; }), HAlign::Right}};
    // One title over two columns: it starts with Mínima at 8050 and is 1450 wide, ending at 9500,
    // where Actual (8800 plus 700) ends. Moving either column means changing this.
    heading.over = {{"Profundidad", 8050, 1450}};
  }
  report::Report<Row> r;
  // Creates the bands that the calls below use, so it comes before SecondHeading and the breaks.
  report::Band& detail = catalog::BuildListReport(r, heading, columns, report::Orientation::Landscape);
  r.SetName("ReporteInventarioLlantas");
  SecondHeading(r, data.ENCAB_2);
  // Added before the state break because it is the outer level, in the same order Fill sorted the
  // rows.
  report::Break& group = r.AddBreak("Orden", Of([](const Row& x) { return x.QNORDEN; }));
  // The key includes the group: state 2 in group 1 is "1|2" and in group 2 is "2|2", so the state
  // changes with the group even when its number does not.
  report::Break& state = r.AddBreak("Estado", Of([](const Row& x) {
    return std::to_string(x.QNORDEN) + "|" + std::to_string(x.QESTADO);
  }));
  report::Band& groupTop = r.AddGroupHeader(group, "EncabezadoOrden", numeric ? 0 : 250);
  // Numeric order has one group without a name, so a heading would be an empty line.
  if (numeric) groupTop.Collapse();
  else groupTop.Add(Text(0, 4000, Of([](const Row& x) { return x.QTXTORDEN; }), "TextoOrden"));
  report::Band& stateTop = r.AddGroupHeader(state, "EncabezadoEstado", summary ? 0 : 250);
  // The summary names the state in its footer, so the header is collapsed.
  if (summary) stateTop.Collapse();
  else stateTop.Add(Text(300, 3000, Of([](const Row& x) { return x.QTXTESTADO; }), "TextoEstado"));
  report::Band& stateFoot = r.AddGroupFooter(state, "PieEstado", summary ? 220 : 300);
  if (summary) {
    stateFoot.Add(Text(0, 4000, Of([](const Row& x) { return x.QTXTTOTAL; }), "TotalEstado"));
    stateFoot.Add(Count(4200, "CuentaEstado"));
    // Hides the tyre lines and leaves the state footers as the report's body. The rows still have
    // to be run through, since the counts are made from them.
    detail.Collapse();
  } else {
    stateFoot.Add(Control::Txt({700, 40, 800, kLine}, "TOTAl DE"));
    // Placed after the fixed words so the line reads as one phrase, ending with the count at 5100.
    stateFoot.Add(Text(1550, 3500, Of([](const Row& x) { return x.QTXTTOTAL; }), "TotalEstado"));
    stateFoot.Add(Count(5100, "CuentaEstado"));
    stateFoot.Add(Control::HLine(0, 260, r.PageHeader().At().w));
  }
  report::Band& groupFoot = r.AddGroupFooter(group, "PieOrden", numeric ? 0 : 300);
  // With a single group this footer would repeat the grand total, so it is collapsed.
  if (numeric) {
    groupFoot.Collapse();
  } else {
    groupFoot.Add(Text(700, 4000, Of([](const Row& x) { return x.QTXTORDEN; }), "TotalOrden"));
    groupFoot.Add(Control::HLine(4800, 120, 300));
    groupFoot.Add(Count(5100, "CuentaOrden"));
  }
  // The count's position repeats the one used in the state footers, 4200 or 5100, which puts the
  // grand count under the partial ones.
  GrandTotal(r, "TOTAL GENERAL DE LLANTAS", summary ? 4200 : 5100, summary ? 0 : 1550);
  return report::RunQueueReport(r, detail, data.QIMPRIME, ui, printer, kInventory.Settings());
}

// Same two shapes as the inventory, but with the unit as its single level of grouping.
report::ReportRunResult mounted::Print(Data& data, report::ReportUi& ui, report::PrinterDevice& printer) {
  const auto Of = [](auto f) { return report::Report<Row>::Field(f); };
  const bool summary = data.type == kSummary;
  std::vector<report::Column> columns;
  // Summary titles sit at 0 and 3200, where the unit footer puts its name and count.
  if (summary)
    columns = {{"Unidad", 0, 3000, "s42", Of([](const Row& r) { return r.QTXTTOTAL; })},
               {"Cantidad", 3200, 900, "n_9", Of([](const Row&) { return 1; }), HAlign::Right}};
  else
    columns = {{"Iden.", 0, 650, "n_9", Of([](const Row& r) { return r.QID_LLANTA; }), HAlign::Right},
               {"N. Económico", 700, 900, "s10", Of([](const Row& r) { return r.QTXTLLANTA; })},
               {"Fecha", 1650, 750, "d06", Of([](const Row& r) { return r.QFECHA; })},
               {"Referencia", 2450, 500, "n_6b", Of([](const Row& r) { return r.QID_NASIGNA; }), HAlign::Right},
               {"", 3000, 2200, "s30", Of([](const Row& r) { return r.QTXTASIGNA; })},
               {"Descripción", 5250, 2200, "s30", Of([](const Row& r) { return r.QPOSICION; })}};
  report::Report<Row> r;
  report::Band& detail = catalog::BuildListReport(r, HeadingOf(data.ENCAB_1), columns);
  r.SetName("ReporteLlantasMontadas");
  SecondHeading(r, data.ENCAB_2);
  // The unit id is enough as a key because Fill sorts by it first and there is no outer group.
  report::Break& unit = r.AddBreak("Unidad", Of([](const Row& x) { return x.QID_NASIGNA; }));
  report::Band& top = r.AddGroupHeader(unit, "EncabezadoUnidad", summary ? 0 : 250);
  report::Band& foot = r.AddGroupFooter(unit, "PieUnidad", summary ? 220 : 300);
  // In summary the header and the tyre lines are collapsed and the unit footer carries the whole
  // line.
  if (summary) {
    top.Collapse();
    detail.Collapse();
    foot.Add(Text(0, 3000, Of([](const Row& x) { return x.QTXTTOTAL; }), "TotalUnidad"));
    foot.Add(Count(3200, "CuentaUnidad"));
  } else {
    // The header takes the text cut to 30 characters and the footer the one cut to 42.
    top.Add(Text(0, 3000, Of([](const Row& x) { return x.QTXTESTADO; }), "TextoUnidad"));
    foot.Add(Control::Txt({700, 40, 800, kLine}, "TOTAl DE"));
    foot.Add(Text(1550, 3000, Of([](const Row& x) { return x.QTXTTOTAL; }), "TotalUnidad"));
    foot.Add(Count(4600, "CuentaUnidad"));
    foot.Add(Control::HLine(0, 260, r.PageHeader().At().w));
  }
  // Count at 3200 or 4600 to stay under the unit counts.
  GrandTotal(r, "TOTAL GENERAL DE LLANTAS", summary ? 3200 : 4600, summary ? 0 : 1550);
  return report::RunQueueReport(r, detail, data.QIMPRIME, ui, printer, kMounted.Settings());
}

// Prints the events under their tyre, and the tyres under their group when the order is not
// numeric. The counts are therefore of movements, not of tyres.
report::ReportRunResult history::Print(Data& data, report::ReportUi& ui, report::PrinterDevice& printer) {
  const auto Of = [](auto f) { return report::Report<Row>::Field(f); };
  const bool numeric = data.order == kNumeric;
  // The first two columns supply titles but no content: one returns 0 under a picture that blanks
  // zeros, the other an empty string.
  const std::vector<report::Column> columns = {
      // Printed once per tyre, in its header.
      {"Iden.", 0, 750, "n_9b", Of([](const Row&) { return 0; })},
      {"N. Económico", 800, 1100, "s10", Of([](const Row&) { return std::string(); })},
      {"Fecha", 1650, 750, "d06", Of([](const Row& r) { return r.QFECHA; }), HAlign::Left, report::TotalKind::None,
       "", 1},
      {"Tipo de Movimiento", 2450, 1400, "s20", Of([](const Row& r) { return r.QTMOVTO; }), HAlign::Left,
       report::TotalKind::None, "", 1},
      {"Ubicación", 3900, 2200, "s30", Of([](const Row& r) { return r.QTXTESTADO; }), HAlign::Left,
       report::TotalKind::None, "", 1},
      {"Referencia", 6150, 3600, "s50", Of([](const Row& r) { return r.QPOSICION; }), HAlign::Left,
       report::TotalKind::None, "", 1}};
  report::Report<Row> r;
  report::Band& detail = catalog::BuildListReport(r, HeadingOf(data.ENCAB_1), columns, report::Orientation::Landscape);
  r.SetName("ReporteHistorico");
  SecondHeading(r, data.ENCAB_2);
  report::Break& group = r.AddBreak("Orden", Of([](const Row& x) { return x.QNORDEN; }));
  // Group and tyre together form the key, so a tyre is told apart within its group: group 4, tyre
  // 31 gives "4|31".
  report::Break& tyre = r.AddBreak("Llanta", Of([](const Row& x) {
    return std::to_string(x.QNORDEN) + "|" + std::to_string(x.QID_LLANTA);
  }));
  report::Band& groupTop = r.AddGroupHeader(group, "EncabezadoOrden", numeric ? 0 : 250);
  if (numeric) groupTop.Collapse();
  else groupTop.Add(Text(0, 4000, Of([](const Row& x) { return x.QTXTORDEN; }), "TextoOrden"));
  // The header prints the id and the economic number at 0 and 800, under the titles of the two
  // empty columns.
  report::Band& tyreTop = r.AddGroupHeader(tyre, "EncabezadoLlanta", 230);
  tyreTop.Add(Control::Str({0, 40, 750, kLine}, Of([](const Row& x) { return x.QID_LLANTA; }), "n_9", HAlign::Right)
                  .Named("Llanta"));
  tyreTop.Add(Control::Str({800, 40, 1100, kLine}, Of([](const Row& x) { return x.QTXTLLANTA; }), "s10")
                  .Named("Economico"));
  report::Band& tyreFoot = r.AddGroupFooter(tyre, "PieLlanta", 300);
  // The fixed words take 2200 units from 700, ending at 2900, just before the economic number at
  // 2950.
  tyreFoot.Add(Control::Txt({700, 40, 2200, kLine}, "TOTAl DE MOVIMIENTOS DE"));
  tyreFoot.Add(Text(2950, 1500, Of([](const Row& x) { return x.QTXTTOTAL; }), "TotalLlanta"));
  tyreFoot.Add(Count(4500, "CuentaLlanta"));
  tyreFoot.Add(Control::HLine(0, 260, r.PageHeader().At().w));
  report::Band& groupFoot = r.AddGroupFooter(group, "PieOrden", numeric ? 0 : 300);
  if (numeric) {
    groupFoot.Collapse();
  } else {
    groupFoot.Add(Text(700, 3500, Of([](const Row& x) { return x.QTXTORDEN; }), "TotalOrden"));
    groupFoot.Add(Control::HLine(4250, 120, 200));
    groupFoot.Add(Count(4500, "CuentaOrden"));
  }
  // The label starts at 700 like those of the footers above, and the count stands at 4500 in their
  // column.
  GrandTotal(r, "TOTAL GENERAL DE MOVIMIENTOS DE LLANTAS", 4500, 700);
  return report::RunQueueReport(r, detail, data.QIMPRIME, ui, printer, kHistory.Settings());
}

// A flat list without breaks, so the rows print in the order of the queue and the sums appear just
// at the end.
report::ReportRunResult statistics::Print(Data& data, report::ReportUi& ui, report::PrinterDevice& printer) {
  const auto Of = [](auto f) { return report::Report<Row>::Field(f); };
  // The order of this list matters beyond the layout: the totals below pick their columns by
  // index.
  const std::vector<report::Column> columns = {
      {"N. Económico", 0, 900, "s10", Of([](const Row& r) { return r.QNUMECO; })},
      {"Fecha", 950, 750, "d06", Of([](const Row& r) { return r.QFALTA; })},
      // Blank for a tyre without a purchase date.
      {"Días de Vida", 1750, 800, "s5", Of([](const Row& r) {
         return r.QFALTA != 0 ? Format(static_cast<LONG>(r.QDIAS), Picture::Of("n_5")) : std::string();
       }), HAlign::Right},
      {"Estatus", 2600, 1400, "s20", Of([](const Row& r) { return r.QSTATUS; })},
      {"", 4050, 900, "s10", Of([](const Row& r) { return r.QEQUIPO; })},
      {"kms. Recorridos", 5000, 1200, "n_14", Of([](const Row& r) { return r.QKMRECO; }), HAlign::Right,
       report::TotalKind::Sum, "Kms"},
      {"Costo", 6250, 1100, "n-15.2", Of([](const Row& r) { return r.QCOSTO; }), HAlign::Right,
       report::TotalKind::Sum, "Costo"},
      {"Mantenimiento", 7400, 1100, "n-18.2", Of([](const Row& r) { return r.QMANTENIMIENTO; }), HAlign::Right,
       report::TotalKind::Sum, "Mantenimiento"},
      {"Costo x Km.", 8550, 1000, "n-18.2", Of([](const Row& r) { return r.QCXKM; }), HAlign::Right}};
  report::Report<Row> r;
  report::Band& detail = catalog::BuildListReport(r, HeadingOf(data.ENCAB_1), columns, report::Orientation::Landscape);
  r.SetName("ReporteEstadisticoLlantas");
  SecondHeading(r, data.ENCAB_2);
  // Builds its own footer instead of calling GrandTotal, because the count shares its line with
  // three sums and the label is split around it: "TOTALES", the number, "LLANTAS".
  report::Band& end = r.ReportFooter();
  end.SetHeight(300);
  end.Add(Control::HLine(0, 20, r.PageHeader().At().w));
  end.Add(Control::Txt({0, 70, 800, kLine}, "TOTALES"));
  end.Add(Control::Str({850, 70, 700, kLine}, report::Fixed(std::string("1")), "n_9", HAlign::Right)
              .Totalled(report::TotalKind::Count)
              .Named("Cuenta"));
  end.Add(Control::Txt({1600, 70, 800, kLine}, "LLANTAS"));
  // Indexes 5, 6 and 7 are kilometres, cost and maintenance; a column inserted before them shifts
  // these numbers. Cost per kilometre is left out, since a sum of ratios would mean nothing.
  report::AddTotals(end, {Sum(columns[5]), Sum(columns[6]), Sum(columns[7])}, {.y = 70, .h = kLine});
  return report::RunQueueReport(r, detail, data.QIMPRIME, ui, printer, kStatistics.Settings());
}

}  // namespace kvl::tyrereports

namespace kvl {

// These take no arguments, so that they can be registered by name. The data must already be
// published by an InUse object on the calling thread.
void ReporteInventarioLlantas() { tyrereports::kInventory.Run(); }
void ReporteLlantasMontadas() { tyrereports::kMounted.Run(); }
void ReporteHistorico() { tyrereports::kHistory.Run(); }
void ReporteEstadisticoLlantas() { tyrereports::kStatistics.Run(); }

}  // namespace kvl
