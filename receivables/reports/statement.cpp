/*
 * Runs the client statement from its window to the printed page: the fill step turns the chosen
 * parameters into heading lines and a sorted queue of rows, and the print step hands both to one
 * of two report procedures. Rows and headings meet in one record per thread, so the fill has to
 * come before the print, on the same thread. Both procedures share one print function, which picks
 * the landscape detail or the portrait totals from the kind in the headings. Opening and final
 * balances in the group and closing footers come from a counter fed row by row while printing,
 * because each row repeats its client's balances.
 */
#include "receivables/reports/statement.h"

#include <memory>
#include <string>

#include "runtime/core/text.h"
#include "runtime/ui/registry.h"
#include "tables/catalogs.h"
#include "tables/clients.h"
#include "tables/collaborators.h"
#include "tables/receivables.h"

namespace kvl::rcvreports {

using report::Band;
using report::Column;
using report::Control;
using report::HAlign;
using report::TotalKind;
using report::Units;

// Created at the first call on a thread and kept until that thread ends, so the rows of a run
// outlive its window and stay until the next fill frees them.
StatementData& StatementRun() {
  thread_local StatementData data;
  return data;
}

// The type cache and the parents are made here, once per run, and lent to every client's call;
// AddStatementRows empties the parents itself, while the types stay for the next client.
std::size_t FillStatement(const Parameters& p, Headings& h, Queue<StatementRow>& rows) {
  StatementChoice choice;
  choice.from = p.dateFrom;
  choice.to = p.dateTo;
  choice.currency = CurrencyOf(p.currency);
  choice.order = text::Clipped(p.order);
  choice.numericKeys = p.settings.byNumber;
  h.order = choice.order;
  h.kind = text::Clipped(p.kind);
  h.lines[0] = StatementHeading(h.kind, choice.from, choice.to);
  // The prefix goes in front of what the caller already put in this heading, so the heading has to
  // be built anew before each fill. With all currencies the prefix is empty and the heading stays
  // as it came.
  h.lines[1] = StatementCurrencyPrefix(choice.currency) + h.lines[1];
  // Emptied before any client is read: new rows go to sorted places, so rows left from an earlier
  // run would end up between them.
  rows.Free();
  Types types;
  Parents parents;
  EachClient(p, [&](const ClientOf& client, const Group& group, const ParentGroup* byMovement) {
    AddStatementRows(client, group, byMovement, choice, types, parents, rows);
  });
  return rows.Records();
}

// --- The reports -------------------------------------------------------------

namespace {

using Report = GroupedReport<StatementRow>;

report::Font Arial7(int weight = 400) { return Arial(7, weight); }

// Wraps a lambda over a StatementRow as the getter that columns and controls take, so the layouts
// below can name row fields directly.
template <class F>
report::Getter Of(F f) {
  return Report::Of(std::move(f));
}

// Returns a string of its own instead of a view, so the result does not depend on the row staying
// where it is.
std::string Text(const auto& s) { return std::string(text::Clip(s.View())); }
// A client's number, or its key when it has none.
std::string ClientKey(ULONG number, const Str<6>& key) { return number ? std::to_string(number) : Text(key); }

template <class F>
Control Value(report::Rect at, F f) {
  return Control::Str(at, Of(f), "@n-15.2", HAlign::Right);
}
// For figures that differ from row to row. An opening balance of 300 repeated on a client's three
// rows would come out as 900 here, which is why the balances use plain getters instead.
template <class F>
Control Sum(report::Rect at, F f) {
  return Value(at, f).Totalled(TotalKind::Sum);
}

// The four figures of a footer (opening balance, charges, credits, final
// balance) at four places, with their labels above them when given.
struct Figures {
  report::Getter opening, closing;
};
// The suffix keeps the control names apart, as the same four figures appear in the client, group
// and closing footers. y is the top of the labels when there are labels, otherwise the top of the
// figures themselves.
void FourFigures(Band& band, const Units (&x)[4], Units w, Units y, bool labels, const Figures& f,
                 const std::string& suffix) {
  // The signs spell out the sum AddStatementRows makes: opening plus charges minus credits gives
  // the final balance.
  static const char* const captions[] = {"Saldo Inicial:", "(+) Cargos:", "(-) Créditos:", "(=) Saldo Final:"};
  if (labels) {
    for (int i = 0; i < 4; ++i)
      band.Add(Control::Txt({x[i], y, w, 150}, captions[i], HAlign::Right)).WithFont(Arial7(700)).Named(
          std::string(captions[i]) + suffix);
    // Labels are 150 high and the figures start 170 below them. In the detail's client footer, for
    // example, labels at 70 put the figures at 240, ending at 390 inside a band of 430.
    y += 170;
  }
  // Opening and final balance are printed as their getters give them; the two middle figures are
  // added up over the rows.
  band.Add(Control::Str({x[0], y, w, 150}, f.opening, "@n-15.2", HAlign::Right)).Named("SaldoInicial" + suffix);
  band.Add(Sum({x[1], y, w, 150}, [](const StatementRow& r) { return r.QCARGOS; })).Named("Cargos" + suffix);
  band.Add(Sum({x[2], y, w, 150}, [](const StatementRow& r) { return r.QCREDITOS; })).Named("Creditos" + suffix);
  band.Add(Control::Str({x[3], y, w, 150}, f.closing, "@n-15.2", HAlign::Right)).Named("SaldoFinal" + suffix);
}

// Any row of the client will do for these getters, since AddStatementRows writes the same two
// balances on all of them.
Figures ClientFigures() {
  return {Of([](const StatementRow& r) { return r.QSALDOINICIAL; }),
          Of([](const StatementRow& r) { return r.QSALDOFINAL; })};
}
// Looks the balances up by the group of the row being printed instead of taking the running
// groupOpening and groupFinal, which may already belong to the next group. The getters hold a
// reference, so the balances must outlive the layout.
Figures GroupFigures(const StatementBalances& b) {
  return {Of([&b](const StatementRow& r) { return b.GroupOpening(r.QNIVEL1C); }),
          Of([&b](const StatementRow& r) { return b.GroupFinal(r.QNIVEL1C); })};
}
// The row is ignored: the totals are read at the moment the footer asks for them, when they hold
// whatever has been counted so far.
Figures TotalFigures(const StatementBalances& b) {
  return {Of([&b](const StatementRow&) { return b.totalOpening; }),
          Of([&b](const StatementRow&) { return b.totalFinal; })};
}

// The breaks both layouts share. The client break compares QCLIENTE, which holds the number as
// text or the key, depending on the settings.
void Groups(Layout& l) {
  l.groupKey = Of([](const StatementRow& r) { return r.QNIVEL1C; });
  l.groupText = Of([](const StatementRow& r) { return Text(r.QNIVEL1); });
  l.groupTotal = Of([](const StatementRow& r) { return Text(r.QNIVEL1TOT); });
  l.clientKey = Of([](const StatementRow& r) { return Text(r.QCLIENTE); });
}

// The detail: landscape, the movement and the applied parent side by side.
constexpr Units kDetailFigures[4] = {5520, 6410, 7290, 8170};
// Charges and credits in the footers stand under their columns because the second and third
// positions, 6410 and 7290, are repeated in the column list. Moving one means moving the other. At
// 870 wide a figure starting at 6410 ends at 7280, 10 short of the next.
constexpr Units kDetailFigureW = 870;

Layout DetailLayout(StatementBalances& balances) {
  Layout l;
  l.procedure = "ReporteAuxiliarCte";
  l.headingLines = 2;
  l.orientation = report::Orientation::Landscape;
  Groups(l);
  // The first six columns describe the movement itself, the next four the parent it was applied
  // to. A parent's own row leaves those four at 0 or blank, and an application's row leaves its
  // series blank and its term at 0.
  l.columns = {
      {"Fecha", 0, 620, "@d06b", Of([](const StatementRow& r) { return r.QFOPER; })},
      {"Cve.", 650, 250, "@n_4b", Of([](const StatementRow& r) { return r.QTMOV; }), HAlign::Right},
      {"Referencia", 930, 920, "@s15", Of([](const StatementRow& r) { return Text(r.QREFER); })},
      {"Serie", 1880, 380, "@s4", Of([](const StatementRow& r) { return Text(r.QSERIE); })},
      {"Folio", 2290, 420, "@n_7b", Of([](const StatementRow& r) { return r.QFOLIO; }), HAlign::Right},
      {"Plazo", 2740, 300, "@n-_5b", Of([](const StatementRow& r) { return r.QDVEN; }), HAlign::Right},
      {"Cve.", 3070, 250, "@n_4b", Of([](const StatementRow& r) { return r.QMOVPADRE; }), HAlign::Right},
      {"Referencia", 3350, 920, "@s15", Of([](const StatementRow& r) { return Text(r.QREFPADRE); })},
      {"Serie", 4300, 380, "@s4", Of([](const StatementRow& r) { return Text(r.QSERIEPADRE); })},
      {"Folio", 4710, 420, "@n_7b", Of([](const StatementRow& r) { return r.QFOLIOPADRE; }), HAlign::Right},
      {"Descripción", 5160, 1220, "@s20", Of([](const StatementRow& r) { return Text(r.QDESCRIP); })},
      {"Cargos", 6410, kDetailFigureW, "@n-15.2b", Of([](const StatementRow& r) { return r.QCARGOS; }),
       HAlign::Right},
      {"Créditos", 7290, kDetailFigureW, "@n-15.2b", Of([](const StatementRow& r) { return r.QCREDITOS; }),
       HAlign::Right}};
  // Holds the balances by reference, through the group and closing footers' getters.
  l.controls = [&balances](Bands& b, const Headings&) {
    // The captions a line lower under the movement's and the application's.
    for (Control& c : b.pageHeader.Controls())
      if (c.name.starts_with(kCaption)) c.at.y = b.captionY + 40;
    // Spans the movement's columns from 650 to 2710, where its folio ends; the one after it spans
    // the parent's columns from 3070 to 5130. Both sit 70 above the caption height, over the
    // captions lowered just before.
    b.pageHeader.Add(Control::Txt({650, b.captionY - 70, 2060, 150}, "- - - Movimiento - - -", HAlign::Centre))
        .WithFont(Arial7(700))
        .Named("Movimiento");
    b.pageHeader.Add(Control::Txt({3070, b.captionY - 70, 2060, 150}, "- - - Aplicación - - -", HAlign::Centre))
        .WithFont(Arial7(700))
        .Named("Aplicacion");
    Band& header = *b.clientHeader;
    header.Add(Control::Str({0, 30, 620, 150}, Of([](const StatementRow& r) { return ClientKey(r.QCTENUM, r.QCTEALFA); }),
                            "@s6"))
        .WithFont(Arial7(700))
        .Named("QCTENUM");
    header.Add(Control::Str({700, 30, 4000, 150}, Of([](const StatementRow& r) { return Text(r.QNOMBRE); }), "@s50"))
        .WithFont(Arial7(700))
        .Named("QNOMBRE");
    Band& client = *b.clientFooter;
    client.Add(Control::Txt({0, 70, 1100, 150}, "Total del Cliente")).WithFont(Arial7(700)).Named("TotalCliente");
    client.Add(Control::Str({1150, 70, 3800, 150}, Of([](const StatementRow& r) { return Text(r.QNOMBRETOT); }),
                            "@s50"))
        .WithFont(Arial7(700))
        .Named("QNOMBRETOT");
    FourFigures(client, kDetailFigures, kDetailFigureW, 70, true, ClientFigures(), "Cliente");
    client.SetHeight(430);
    Band& group = *b.groupFooter;
    FourFigures(group, kDetailFigures, kDetailFigureW, 40, true, GroupFigures(balances), "Grupo");
    // The figures end at 360 (40 for the top, 170 for the labels, 150 for the figures), so the
    // line is moved to 400, below them, and the band is made high enough for both.
    b.report.MoveControl(kGroupLine, {0, 400, b.width, 0});
    group.SetHeight(470);
    FourFigures(b.reportFooter, kDetailFigures, kDetailFigureW, 90, true, TotalFigures(balances), "General");
    b.reportFooter.SetHeight(460);
  };
  l.rules = StatementRules;
  return l;
}

// The totals: portrait, one line per client.
constexpr Units kTotalFigures[4] = {3750, 4670, 5590, 6510};
// Columns and footers take their places from the same array, so they move together. A figure from
// 3750 ends at 4630, leaving 40 before the next.
constexpr Units kTotalFigureW = 880;

Layout TotalsLayout(StatementBalances& balances) {
  Layout l;
  l.procedure = "ReporteAuxiliarCteTotal";
  l.headingLines = 2;
  l.orientation = report::Orientation::Portrait;
  Groups(l);
  l.columns = {
      {"Clave", 0, 600, "@s6", Of([](const StatementRow& r) { return ClientKey(r.QCTENUM, r.QCTEALFA); })},
      {"Nombre", 650, 3050, "@s50", Of([](const StatementRow& r) { return Text(r.QNOMBRE); })},
      {"Saldo Inicial", kTotalFigures[0], kTotalFigureW, "@n-15.2",
       Of([](const StatementRow& r) { return r.QSALDOINICIAL; }), HAlign::Right},
      {"Cargos", kTotalFigures[1], kTotalFigureW, "@n-15.2", Of([](const StatementRow& r) { return r.QCARGOS; }),
       HAlign::Right},
      {"Créditos", kTotalFigures[2], kTotalFigureW, "@n-15.2", Of([](const StatementRow& r) { return r.QCREDITOS; }),
       HAlign::Right},
      {"Saldo Final", kTotalFigures[3], kTotalFigureW, "@n-15.2",
       Of([](const StatementRow& r) { return r.QSALDOFINAL; }), HAlign::Right}};
  // No labels are asked for in these footers: the figures stand under the column captions, which
  // already name them.
  l.controls = [&balances](Bands& b, const Headings&) {
    Band& client = *b.clientFooter;
    // Reads the QCTENUMRES and QCTEALFARES copies, which AddStatementRows sets to the same values
    // as QCTENUM and QCTEALFA.
    client.Add(Control::Str({0, 70, 600, 150},
                            Of([](const StatementRow& r) { return ClientKey(r.QCTENUMRES, r.QCTEALFARES); }), "@s6"))
        .Named("QCTENUMRES");
    client.Add(Control::Str({650, 70, 3050, 150}, Of([](const StatementRow& r) { return Text(r.QNOMBRETOT); }),
                            "@s50"))
        .Named("QNOMBRETOT");
    FourFigures(client, kTotalFigures, kTotalFigureW, 70, false, ClientFigures(), "Cliente");
    FourFigures(*b.groupFooter, kTotalFigures, kTotalFigureW, 40, false, GroupFigures(balances), "Grupo");
    FourFigures(b.reportFooter, kTotalFigures, kTotalFigureW, 90, false, TotalFigures(balances), "General");
    // Brought to height 90, the one given to the closing figures, so the text and the figures
    // share a line.
    b.report.MoveControl("TOTALGENERAL", {0, 90, 1500, 150});
  };
  l.rules = StatementRules;
  return l;
}

}  // namespace

// Any kind other than the detail, a blank one included, gets the totals layout.
Layout StatementLayout(std::string_view kind, StatementBalances& balances) {
  return text::Clip(kind) == kStatementDetail ? DetailLayout(balances) : TotalsLayout(balances);
}

void StatementRules(report::ReportEngine& r, const Headings& h) { DetailKindRules(r, h, kStatementDetail); }

// The balances are new for each print, so a second print of the same rows starts from 0 again.
// They are declared before the report because its layout and its row hook refer to them and must
// be destroyed first.
report::ReportRunResult PrintStatement(StatementData& data, report::ReportUi& ui, report::PrinterDevice& printer,
                                       const report::ReportRunSettings& settings, const RunStamp& stamp) {
  StatementBalances balances;
  Report member;
  member.layout = StatementLayout(data.headings.kind, balances);
  // Counting before the row prints means that a client's first row has its balances in the totals
  // before any footer that follows it.
  member.beforeRow = [&balances](const StatementRow& r) { balances.Count(r); };
  return member.Print(data.QSALDOS, data.headings, ui, printer, settings, stamp);
}

Window StatementWindow() {
  Window w;
  WindowOptions& o = w.options;
  o.title = "Reporte Auxiliar de Clientes";
  o.procedure = "AuxiliarClientes";
  o.runTip = "Imprime auxiliar de clientes";
  o.dates = Dates::Period;
  o.currency = kAllCurrencies;
  o.kinds = {kStatementDetail, kStatementTotals};
  o.types = MovementTypes::None;
  o.group = GroupFrom::Settings;
  w.tables = ReportTables();
  w.fill = [](Parameters& p, Headings& h) { return FillStatement(p, h, StatementRun().QSALDOS); };
  // The report procedures take no arguments and read this thread's record, so the headings are
  // copied there first. The rows are there already, put in by the fill.
  w.print = [](const Parameters&, const Headings& h) {
    StatementRun().headings = h;
    RunKindReport(h.kind, {{kStatementDetail, ReporteAuxiliarCte}, {kStatementTotals, ReporteAuxiliarCteTotal}});
  };
  // Choosing another order sets the kind back to the detail.
  w.orderChanged = [](Parameters& p) { p.kind = kStatementDetail; };
  return w;
}

}  // namespace kvl::rcvreports

namespace kvl {

namespace {
// Defined ahead of the two procedures that use it, since objects of one source file are
// initialised in the order they are written.
const rcvreports::MemberProcedure::Print kPrint =
    rcvreports::PrintOf(rcvreports::StatementRun, rcvreports::PrintStatement);
const rcvreports::MemberProcedure kDetailReport{"ReporteAuxiliarCte", kPrint};
// Shares the detail's print function: the layout follows the kind in the headings, not the
// procedure that was run.
const rcvreports::MemberProcedure kTotalsReport{"ReporteAuxiliarCteTotal", kPrint};
const ui::ProcedureRegistration registerStatement("AuxiliarClientes", AuxiliarClientes);
}  // namespace

void AuxiliarClientes() { rcvreports::RunWindow(rcvreports::StatementWindow()); }
void ReporteAuxiliarCte() { kDetailReport.Run(); }
void ReporteAuxiliarCteTotal() { kTotalsReport.Run(); }

}  // namespace kvl
