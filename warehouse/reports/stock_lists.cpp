// "Formas de Inventario" (count sheets: every article of the range with its
// stock and two columns to write the counts in) and "Sugerencia de Compras"
// (the articles at or below a target with the quantity to buy and its
// estimated cost). Both read only.
#include <algorithm>
#include <tuple>

#include "common/catalog/list_report.h"
#include "common/services/lookup.h"
#include "data/frame/globals.h"
#include "runtime/core/datetime.h"
#include "runtime/core/text.h"
#include "runtime/report/columns.h"
#include "runtime/report/report_procedure.h"
#include "runtime/ui/declare.h"
#include "runtime/ui/registry.h"
#include "tables/articles.h"
#include "warehouse/kvlinv.h"
#include "warehouse/reports/page.h"
#include "warehouse/reports/reports.h"
#include "warehouse/reports/window.h"

namespace kvl::whreports {

namespace {

using text::Clipped;
// Returns an owned string, so the result outlives the temporary it was cut from.
std::string Cut(std::string_view s, std::size_t n) { return std::string(text::Truncate(s, n)); }

// A text that is none of the fixed orders counts as grouped, because KindOf takes it for a
// classifier type. Sorted and Build both decide by this test, so the row order and the group bands
// agree.
bool Grouped(std::string_view order) { return KindOf(order) != Kind::None; }

// The article in ART as a row: its key by the installation, its unit.
StockRow RowOf(const Selection& s, const stock::Article& a, const Group& g) {
  // Reads ART directly, so it must run inside the EachArticle callback while the buffer still
  // holds this article.
  StockRow r;
  // One of the two keys is filled and the other stays 0 or empty. Sorted can therefore compare
  // both, and ArticleOf can choose between them, without knowing how the installation keys its
  // articles.
  r.QARTNUM = s.numeric ? a.number : 0;
  r.QARTALFA = s.numeric ? std::string() : a.key;
  r.QDESCRIP = Clipped(ART.KVL05103.View());
  // Five characters is what the "s5" unit column prints.
  r.QUDEM = Clipped(Cut(BuscaDescripcion(ART.KVL05106, "KVL00900"), 5));
  r.QNIVEL = g.value;
  r.QSTRNIVEL = g.text;
  r.QTOTNIVEL = g.total;
  return r;
}

// Orders the gathered rows and only then adds them to the queue, since the report prints them in
// queue order.
void Sorted(const Selection& s, std::vector<StockRow>& rows, StockData& data) {
  const std::string order = Clipped(s.order);
  const bool grouped = Grouped(order);
  // The sort is stable and the articles arrive in key order, so under the alphabetic order
  // articles with equal descriptions stay in key order.
  std::stable_sort(rows.begin(), rows.end(), [&](const StockRow& a, const StockRow& b) {
    if (order == kAlphabetic) return a.QDESCRIP < b.QDESCRIP;
    // The group number leads, so that the report's break on QNIVEL meets each group once: rows of
    // groups 2, 1, 2 become 1, 2, 2. Articles kept in group 0 come first.
    if (grouped) return std::tie(a.QNIVEL, a.QARTNUM, a.QARTALFA) < std::tie(b.QNIVEL, b.QARTNUM, b.QARTALFA);
    return std::tie(a.QARTNUM, a.QARTALFA) < std::tie(b.QARTNUM, b.QARTALFA);
  });
  for (const StockRow& r : rows) data.QEXISTENCIA.Add(r);
}

// "De la Refacción …": numeric installations end a set initial bound with ".".
std::string RangeLine(const Selection& s) {
  const bool first = s.numeric ? s.from != 0 : !text::Clip(s.fromKey).empty();
  // ArticleRange ends in a blank, clipped here so that the full stop touches the text. An initial
  // number of 0 is an open start and gets no stop.
  return Clipped(ArticleRange(s)) + (s.numeric && first ? "." : "");
}

}  // namespace

// Orders appends the classifier types to these three. The texts must stay the constants KindOf
// knows, or a fixed choice would be taken for a classifier type.
std::vector<std::string> ArticleOrders() { return Orders({kNumeric, kAlphabetic, kUnits}); }

namespace sheets {

// Returns the number of rows queued, which RunStockList uses to tell whether there is anything to
// print. The queue is emptied first, so a second run from the same window does not add to the rows
// of the first.
std::size_t Fill(const Selection& s, StockData& data) {
  data.QEXISTENCIA.Free();
  data.ENCAB = Heading1("Formas de Inventario", s.order, kDetail);
  data.ENCAB2 = RangeLine(s);
  // Build reads this copy to decide on group bands, so it must be set before printing even though
  // the heading already names the order.
  data.order = Cut(Clipped(s.order), 20);
  data.kind = kDetail;
  std::vector<StockRow> rows;
  // Declared outside the walk so that the stock table is opened once and not for each article.
  StockReader stockReader;
  // Keep leaves articles without a unit or classifier value in the list, under group 0: a count
  // sheet has to show every article of the range.
  EachArticle(s, ZeroGroup::Keep, [&](const stock::Article& a, Group& g) {
    StockRow r = RowOf(s, a, g);
    const Records held = stockReader.Read(a);
    r.QUNIDADES = held.units;
    r.QVALORES = held.value;
    rows.push_back(std::move(r));
  });
  Sorted(s, rows, data);
  return data.QEXISTENCIA.Records();
}

}  // namespace sheets

namespace suggestion {

// Lists an article when its stock over all warehouses is at or below the chosen level, with the
// quantity that brings it up to that level.
std::size_t Fill(const Selection& s, const std::string& kind, const std::string& valuation, StockData& data) {
  data.QEXISTENCIA.Free();
  data.ENCAB = Heading1("Sugerencia de Compras", s.order, valuation);
  data.ENCAB2 = RangeLine(s);
  data.order = Cut(Clipped(s.order), 20);
  // The level is chosen below by comparing this cut copy with the constants, so a choice text must
  // fit in 20 characters. One that did not would fall through to the reorder point.
  data.kind = Cut(Clipped(kind), 20);
  const bool average = Clipped(valuation) == kAverageCost;
  std::vector<StockRow> rows;
  StockReader stockReader;
  EachArticle(s, ZeroGroup::Keep, [&](const stock::Article& a, Group& g) {
    StockRow r = RowOf(s, a, g);
    // Taken from ART here because the buffer moves on with the walk; stock::Article is not asked
    // for the cost.
    const Number lastCost(ART.KVL05119);
    const Records held = stockReader.Read(a);
    const Number target = data.kind == kToMinimum ? held.minimum : data.kind == kToMaximum ? held.maximum : held.reorder;
    // A level of 0 means none was set, and the article is left out. With a level of 10, 4 units
    // give 6 to buy, exactly 10 units still list the article with 0 to buy, and 11 units leave it
    // out.
    if (target == Number(0) || held.units > target) return;
    const Number buy = target - held.units;
    r.QMINIMO = held.minimum;
    r.QMAXIMO = held.maximum;
    r.QRORDEN = held.reorder;
    r.QUNIDADES = held.units;
    r.QVALORES = held.value;
    r.QCOMPRAS = buy;
    // No average without units, nor an estimate past the column: no
    // estimate rather than a failed run.
    try {
      // The average cost is value over units, and the product is taken before the division so that
      // rounding comes last. To buy 6 with 4 units worth 50 held gives 6 * 50 / 4 = 75.00; at a
      // last cost of 13 it gives 78.00.
      r.QCOSTO = average ? (held.units == Number(0) ? Number(0) : Round(buy * held.value / held.units, 2))
                         : Round(buy * lastCost, 2);
    } catch (const DecimalError&) {
      // The row stays in the list with its quantity; only the estimate becomes 0.
      r.QCOSTO = Number(0);
    }
    rows.push_back(std::move(r));
  });
  Sorted(s, rows, data);
  return data.QEXISTENCIA.Records();
}

}  // namespace suggestion

namespace {

using report::Control;
using report::HAlign;
using report::Units;

// Each name serves both the report procedure and its page layout, so the two stay in step.
constexpr const char* kSheetsName = "ReporteFormasInventario";
constexpr const char* kSuggestionName = "ReporteSugerenciaCompras";

template <class F>
report::Getter Of(F f) {
  return report::Report<StockRow>::Field(f);
}

// A number of 0 means the installation uses alphanumeric keys, as RowOf leaves it.
std::string ArticleOf(const StockRow& r) { return r.QARTNUM != 0 ? std::to_string(r.QARTNUM) : r.QARTALFA; }

// The field is passed as a member pointer so that one builder serves each quantity column. A
// column at 4400 ends at 5250, which leaves a gap of 50 before the next one at 5300.
report::Column Units3(const char* caption, Units x, Units14 StockRow::*field) {
  return {caption, x, 850, "n-14.3", Of([field](const StockRow& r) { return r.*field; }), HAlign::Right};
}

// Group heading, count footer and the report's count, hidden for the
// article orders. The heading's group number: in parentheses, or in the
// number picture given.
report::Band& Build(report::Report<StockRow>& report, const StockData& data, std::vector<report::Column> columns,
                    const char* name, report::Orientation orientation, const char* groupPicture = nullptr) {
  // The returned band belongs to the report, so the report must outlive every use of the
  // reference.
  report::Band& detail = *LayPage(report, name, data.ENCAB, data.ENCAB2, columns, orientation).detail;
  const Units w = report.PageHeader().At().w;
  const bool grouped = Grouped(data.order);
  // The break is added for ungrouped orders too; its bands then get height 0 and are collapsed, so
  // nothing of it prints.
  report::Break& group = report.AddBreak("Nivel", Of([](const StockRow& r) { return r.QNIVEL; }));
  report::Band& top = report.AddGroupHeader(group, "EncabezadoNivel", grouped ? 220 : 0);
  report::Band& foot = report.AddGroupFooter(group, "PieNivel", grouped ? 280 : 0);
  if (!grouped) {
    top.Collapse();
    foot.Collapse();
  } else {
    if (groupPicture)
      top.Add(Control::Str({0, 30, 600, 170}, Of([](const StockRow& r) { return r.QNIVEL; }), groupPicture,
                           HAlign::Right))
          .Named("Nivel");
    else
      top.Add(Control::Str({0, 30, 600, 170},
                           Of([](const StockRow& r) { return "(" + std::to_string(r.QNIVEL) + ")"; }), "s12"))
          .Named("Nivel");
    top.Add(Control::Str({650, 30, 4000, 170}, Of([](const StockRow& r) { return r.QSTRNIVEL; }), "s40"))
        .Named("TextoNivel");
    foot.Add(Control::Str({0, 30, 3500, 170}, Of([](const StockRow& r) { return r.QTOTNIVEL; }), "s40"))
        .Named("TotalNivel");
    // Counts rows and does not add the field up: three rows of group 7 print 3, not 21. The report
    // footer uses the same total for the whole list.
    foot.Add(Control::Str({3600, 30, 900, 170}, Of([](const StockRow& r) { return r.QNIVEL; }), "n_9", HAlign::Right)
                 .Totalled(report::TotalKind::Count))
        .Named("CuentaNivel");
    foot.Add(Control::HLine(0, 240, w));
  }
  report::Band& end = report.ReportFooter();
  end.SetHeight(300);
  end.Add(Control::HLine(0, 20, w));
  end.Add(Control::Txt({0, 70, 2500, 170}, "TOTAL DE GENERAL:"));
  end.Add(Control::Str({2600, 70, 900, 170}, Of([](const StockRow& r) { return r.QNIVEL; }), "n_9", HAlign::Right)
              .Totalled(report::TotalKind::Count))
      .Named("Cuenta");
  return detail;
}

// Declared ahead because each procedure object needs its print function, and that function in turn
// reads the object's settings.
report::ReportRunResult PrintSheetsNow(StockData& data, report::ReportUi& ui, report::PrinterDevice& printer);
report::ReportRunResult PrintSuggestionNow(StockData& data, report::ReportUi& ui, report::PrinterDevice& printer);

// Distinct types over the same fields, so that ProcedureOver and DataInUse can tell the data of
// one report from that of the other.
struct SheetsData : StockData {};
struct SuggestionData : StockData {};

const report::ReportProcedure kSheets = ProcedureOver<SheetsData>(kSheetsName, PrintSheetsNow);
const report::ReportProcedure kSuggestion = ProcedureOver<SuggestionData>(kSuggestionName, PrintSuggestionNow);

report::ReportRunResult PrintSheetsNow(StockData& data, report::ReportUi& ui, report::PrinterDevice& printer) {
  report::Report<StockRow> report;
  report::Band& detail =
      Build(report, data,
            {{"Refacción", 0, 1500, "s15", Of([](const StockRow& r) { return ArticleOf(r); })},
             {"UdeM", 1550, 450, "s5", Of([](const StockRow& r) { return r.QUDEM; })},
             {"Descripción", 2050, 3000, "s50", Of([](const StockRow& r) { return r.QDESCRIP; })},
             Units3("Existencia", 5100, &StockRow::QUNIDADES),
             {"1a. Toma", 6200, 1000, "s12", Of([](const StockRow&) { return std::string(12, '_'); })},
             {"2a. Toma", 7250, 1000, "s12", Of([](const StockRow&) { return std::string(12, '_'); })}},
            kSheetsName, report::Orientation::Portrait);
  // The band and the columns refer to this local report, which lives until the run returns.
  return report::RunQueueReport(report, detail, data.QEXISTENCIA, ui, printer, kSheets.Settings());
}

report::ReportRunResult PrintSuggestionNow(StockData& data, report::ReportUi& ui, report::PrinterDevice& printer) {
  report::Report<StockRow> report;
  report::Band& detail =
      Build(report, data,
            {{"Refacción", 0, 1500, "s15", Of([](const StockRow& r) { return ArticleOf(r); })},
             {"UdeM", 1550, 450, "s5", Of([](const StockRow& r) { return r.QUDEM; })},
             {"Descripción", 2050, 2300, "s50", Of([](const StockRow& r) { return r.QDESCRIP; })},
             Units3("Mínimo", 4400, &StockRow::QMINIMO), Units3("Máximo", 5300, &StockRow::QMAXIMO),
             Units3("P.Reorden", 6200, &StockRow::QRORDEN), Units3("Existencia", 7100, &StockRow::QUNIDADES),
             Units3("Cantidad", 8000, &StockRow::QCOMPRAS),
             {"Estimado", 8900, 0, "n-25.2", Of([](const StockRow& r) { return r.QCOSTO; }), HAlign::Right}},
            kSuggestionName, report::Orientation::Landscape, "n_3");
  // Build must have laid the page out before the header's width is read. Starting 2500 from the
  // right and 2500 wide, the text ends exactly at the header's edge.
  report::Band& header = report.PageHeader();
  header.Add(Control::Str({header.At().w - 2500, 700, 2500, 170}, report::Fixed(data.kind), "s20", HAlign::Right))
      .Named("Sugerencia");
  return report::RunQueueReport(report, detail, data.QEXISTENCIA, ui, printer, kSuggestion.Settings());
}

}  // namespace

report::ReportRunResult sheets::Print(StockData& data, report::ReportUi& ui, report::PrinterDevice& printer) {
  return PrintSheetsNow(data, ui, printer);
}
report::ReportRunResult suggestion::Print(StockData& data, report::ReportUi& ui, report::PrinterDevice& printer) {
  return PrintSuggestionNow(data, ui, printer);
}

namespace {

// The window of an article list without dates: the selection, its own
// controls, the range and cut-off checks, then fill and print.
template <class Data>
void RunStockList(SelectionWindow& sw, ranges::Dialog& dialog, Data& data, LONG& cutOff,
                  const std::function<std::size_t()>& fill, void (*print)()) {
  // The callback refers to the caller's selection, data and cut-off, which is sound because
  // RunDialog is called below while they are still alive.
  dialog.run = [&, fill, print](const ranges::DocumentRange&, ui::Window& w) {
    w.Update();
    if (!sw.ArticlesRight(w)) return false;
    // Field 0: this window shows no cut-off date, so there is no entry to select after a refusal.
    if (!sw.CutOffRight(cutOff, w, 0)) return false;
    // The gathering runs inside this call, after both checks, so a refused range reads no
    // articles.
    if (!ranges::RowsToPrint(w, fill, kNothingToPrint)) return false;
    // print takes no arguments, so the data must be in use for as long as it runs; the guard has
    // to be declared before the call.
    const DataInUse<Data> printing(data);
    print();
    // The same answer as after a failed check, so the window stays open for another range.
    return false;
  };
  ranges::RunDialog(dialog);
}

}  // namespace

}  // namespace kvl::whreports

namespace kvl {

// Without arguments, so that it can be handed to RunStockList as its print step, with the data
// already in use.
void ReporteFormasInventario() { whreports::kSheets.Run(); }
void ReporteSugerenciaCompras() { whreports::kSuggestion.Run(); }

void ParametrosFormasInventario() {
  using namespace whreports;
  SelectionWindow sw;
  // The default order "Ninguno" is not among ArticleOrders, so one of the listed choices is set.
  sw.s.order = kNumeric;
  sw.orders = ArticleOrders();
  sw.parameterPicture = "@n_3";
  // UndatedDialog copies the orders and the picture into the controls, so both must be set before
  // this call.
  ranges::Dialog dialog = UndatedDialog(sw, "Formas de Inventario", "ParametrosFormasInventario");
  LONG cutOff = static_cast<LONG>(GLO.KVLFECHA);
  SheetsData data;
  RunStockList(sw, dialog, data, cutOff, [&] { return sheets::Fill(sw.s, data); }, ReporteFormasInventario);
}

void ParametrosSugerenciaCompras() {
  using namespace whreports;
  namespace d = ui::declare;
  // Numbered from kFirstOwn so that these controls do not collide with those of SelectionWindow.
  enum : ui::ControlId { kKindPrompt = kFirstOwn, kKind, kValuationPrompt, kValuation };
  SelectionWindow sw;
  sw.s.order = kNumeric;
  sw.orders = ArticleOrders();
  sw.parameterPicture = "@n_3";
  std::string kind = suggestion::kToReorder, valuation = suggestion::kAverageCost;
  ranges::Dialog dialog = UndatedDialog(sw, "Sugerencia de Compras", "ParametrosSugerenciaCompras");
  for (ui::Control c : {d::Prompt(kKindPrompt, "Tipo de Sugerencia:"),
                        d::DropList(kKind, "MOD:SUGERENCIA",
                                    {suggestion::kToMinimum, suggestion::kToMaximum, suggestion::kToReorder}),
                        d::Prompt(kValuationPrompt, "Forma de Valuación:"),
                        d::DropList(kValuation, "LOC:VALUACION", {suggestion::kAverageCost, suggestion::kLastCost})})
    dialog.extras.push_back(std::move(c));
  // Replaces the binding UndatedDialog installed, so it must call sw.Bind itself; without that the
  // order, parameter and article entries would have no fields behind them.
  dialog.bindExtras = [&](ui::Window& w) {
    sw.Bind(w);
    w.Use(kKind, ui::Bind(kind));
    w.Use(kValuation, ui::Bind(valuation));
  };
  LONG cutOff = static_cast<LONG>(GLO.KVLFECHA);
  SuggestionData data;
  // The lambda refers to kind and valuation, so each run uses what the lists hold at that moment.
  RunStockList(sw, dialog, data, cutOff, [&] { return suggestion::Fill(sw.s, kind, valuation, data); },
               ReporteSugerenciaCompras);
}

namespace {
// Registered under the procedure's name during static initialization, before any window can ask
// for it.
const ui::ProcedureRegistration registerSheets("ParametrosFormasInventario", ParametrosFormasInventario);
const ui::ProcedureRegistration registerSuggestion("ParametrosSugerenciaCompras", ParametrosSugerenciaCompras);
}  // namespace

}  // namespace kvl
