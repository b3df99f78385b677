/*
 * Runs the daily movements report from its window to the printed page. DailyWindow's fill callback
 * calls FillDaily, which turns the parameters into a choice and puts the rows of the clients it is
 * given into the queue of DailyRun. Its print callback stores the headings beside them and starts
 * the procedure of the chosen kind, which prints through PrintDaily with the layout that
 * DailyLayout picks. The data belongs to the thread, so filling and printing have to happen on the
 * same one, in that order. The day and type breaks of the layouts rely on the order
 * AddDailyOrdered gives the rows.
 */
#include "receivables/reports/daily_movements.h"

#include <string>
#include <vector>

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

DailyData& DailyRun() {
  // One instance per thread, made on first use and kept until the thread ends, so windows on
  // different threads do not see each other's rows.
  thread_local DailyData data;
  return data;
}

DailyChoice DailyChoiceOf(const Parameters& p) {
  DailyChoice c;
  c.from = p.dateFrom;
  c.to = p.dateTo;
  c.type = p.typeId;
  c.incomes = text::Clipped(p.type) == kIncomes;
  c.currency = CurrencyOf(p.currency);
  c.order = text::Clipped(p.order);
  c.kind = text::Clipped(p.kind);
  return c;
}

std::size_t FillDaily(const Parameters& p, Headings& h, Queue<DailyRow>& rows) {
  const DailyChoice choice = DailyChoiceOf(p);
  h.lines[0] = DailyHeading({text::Clipped(p.type), p.typeId}, choice.kind, choice.from, choice.to);
  h.order = choice.order;
  h.kind = choice.kind;
  // The queue is emptied first, since a second run on the same thread would otherwise add its rows
  // to those of the last one.
  rows.Free();
  Types types;
  Parents parents;
  // types and parents live outside the callback and are reused from client to client; AddDailyRows
  // empties parents itself at the start of each. byMovement is passed on as it comes and may be
  // null.
  EachClient(p, [&](const ClientOf& client, const Group& group, const ParentGroup* byMovement) {
    AddDailyRows(client, group, byMovement, choice, types, parents, rows);
  });
  return rows.Records();
}

// --- The reports -------------------------------------------------------------

namespace {

using Report = GroupedReport<DailyRow>;
using R = report::Report<DailyRow>;

constexpr const char* kTypeHeader = "ENCABEZADOTIPO";
constexpr const char* kTypeFooter = "PIETIPO";

report::Font Arial7(int weight = 400) { return Arial(7, weight); }

template <class F>
report::Getter Of(F f) {
  return Report::Of(std::move(f));
}

std::string Text(const auto& s) { return std::string(text::Clip(s.View())); }

// What prints as one column: a client's number, or its key when it has none;
// a series and a folio; a parent's type, series and folio.
std::string ClientKey(ULONG number, const Str<6>& key) { return number ? std::to_string(number) : Text(key); }
// Empty parts leave no double blank: {"A", "", "12"} gives "A 12". Number0 relies on this when it
// turns a 0 into an empty text.
std::string Joined(std::initializer_list<std::string> parts) {
  std::string s;
  for (const std::string& p : parts)
    if (!p.empty()) s += (s.empty() ? "" : " ") + p;
  return s;
}
std::string Number0(ULONG n) { return n ? std::to_string(n) : std::string(); }

// The detail's places across a portrait page, its rows in 6 points.
constexpr Units kDetailAmountX = 4450, kDetailAmountW = 762;
// Columns 0 to 3 start at 4450, 5212, 5974 and 6736; the last one ends at 7498.
Units DetailAmountX(int i) { return kDetailAmountX + i * kDetailAmountW; }

// A sum of a field over the rows since the band last printed.
template <class F>
Control Sum(report::Rect at, F f) {
  return Control::Str(at, Of(f), "@n-15.2", HAlign::Right).Totalled(TotalKind::Sum).WithFont(Arial(6));
}

// "Total:" with the signed sums under the amount columns, then "Cargos:"
// and "Créditos:" with their sums: the day, group and closing footers.
void DetailSums(Band& band, Units y, const std::string& suffix) {
  // With a charge of 100 and a credit of 40, QSALDO sums to 60 while the line below shows 100 and
  // 40. The suffix keeps the control names of the three footers apart.
  band.Add(Control::Txt({3650, y, 750, 150}, "Total:", HAlign::Right)).WithFont(Arial7(700)).Named("Total" + suffix);
  band.Add(Sum({DetailAmountX(0), y, kDetailAmountW, 150}, [](const DailyRow& r) { return r.QSALDOSUB; }))
      .Named("QSALDOSUB" + suffix);
  band.Add(Sum({DetailAmountX(1), y, kDetailAmountW, 150}, [](const DailyRow& r) { return r.QSALDOIVA; }))
      .Named("QSALDOIVA" + suffix);
  band.Add(Sum({DetailAmountX(2), y, kDetailAmountW, 150}, [](const DailyRow& r) { return r.QSALDORET; }))
      .Named("QSALDORET" + suffix);
  band.Add(Sum({DetailAmountX(3), y, kDetailAmountW, 150}, [](const DailyRow& r) { return r.QSALDO; }))
      .Named("QSALDO" + suffix);
  // The second line ends at y + 330, and the band heights set in DetailLayout leave room for that:
  // the day starts at 70, ends at 400 and is 440 high.
  const Units y2 = y + 180;
  band.Add(Control::Txt({1500, y2, 600, 150}, "Cargos:", HAlign::Right)).WithFont(Arial7(700)).Named("Cargos" + suffix);
  band.Add(Sum({2150, y2, kDetailAmountW, 150}, [](const DailyRow& r) { return r.QCARGOS; })).Named("QCARGOS" + suffix);
  band.Add(Control::Txt({3000, y2, 600, 150}, "Créditos:", HAlign::Right)).WithFont(Arial7(700)).Named(
      "Creditos" + suffix);
  band.Add(Sum({3650, y2, kDetailAmountW, 150}, [](const DailyRow& r) { return r.QCREDITOS; }))
      .Named("QCREDITOS" + suffix);
}

Layout DetailLayout() {
  Layout l;
  l.procedure = "ReporteDiarioMovtos";
  l.headingLines = 2;
  l.orientation = report::Orientation::Portrait;
  l.groupKey = Of([](const DailyRow& r) { return r.QNIVEL1C; });
  l.groupText = Of([](const DailyRow& r) { return Text(r.QNIVEL1); });
  l.groupTotal = Of([](const DailyRow& r) { return Text(r.QNIVEL1TOT); });
  // The client break of the grouped report serves as the day break here, so clientHeader and
  // clientFooter below are the day's bands.
  l.clientKey = Of([](const DailyRow& r) { return r.QFOPER; });  // the day
  l.columns = {
      {"Clave", 0, 480, "@s6", Of([](const DailyRow& r) { return ClientKey(r.QCTENUM, r.QCTEALFA); })},
      {"Nombre", 500, 1180, "@s22", Of([](const DailyRow& r) { return Text(r.QNOMBRE); })},
      {"Movimiento", 1700, 680, "@s12",
       Of([](const DailyRow& r) { return Joined({Text(r.QSERIE), Number0(r.QFOLIO)}); })},
      {"Plazo", 2400, 320, "@n-_5b", Of([](const DailyRow& r) { return r.QDVEN; }), HAlign::Right},
      {"Descripción", 2740, 790, "@s15", Of([](const DailyRow& r) { return Text(r.QDESCRIP); })},
      {"Referencia", 3550, 880, "@s17",
       Of([](const DailyRow& r) {
         // AddDailyRows sets these three only for a child; a parent of type 3, series A and folio
         // 120 prints as "3 A 120".
         return Joined({Number0(r.QMOVPADRE), Text(r.QSERIEPADRE), Number0(r.QFOLIOPADRE)});
       })},
      {"Subtotal", DetailAmountX(0), kDetailAmountW, "@n-15.2", Of([](const DailyRow& r) { return r.QSUBTOTAL; }),
       HAlign::Right},
      {"I.V.A.", DetailAmountX(1), kDetailAmountW, "@n-15.2", Of([](const DailyRow& r) { return r.QIVA; }),
       HAlign::Right},
      {"Retención", DetailAmountX(2), kDetailAmountW, "@n-15.2", Of([](const DailyRow& r) { return r.QRETENCION; }),
       HAlign::Right},
      {"TOTAL", DetailAmountX(3), kDetailAmountW, "@n-15.2", Of([](const DailyRow& r) { return r.QIMPORTE; }),
       HAlign::Right}};
  l.controls = [](Bands& b, const Headings&) {
    b.detail.SetFont(Arial(6));
    // The day: its long date over its rows, its sums under them.
    b.clientHeader->Add(Control::Str({0, 30, 3000, 150}, Of([](const DailyRow& r) { return Text(r.QFECHALARGA); }),
                                     "@s100"))
        .WithFont(Arial7(700))
        .Named("QFECHALARGA");
    Band& day = *b.clientFooter;
    day.Add(Control::Str({0, 70, 2300, 150}, Of([](const DailyRow& r) { return Text(r.QFECHALARGARES); }), "@s100"))
        .WithFont(Arial7(700))
        .Named("QFECHALARGARES");
    DetailSums(day, 70, "Dia");
    day.SetHeight(440);
    Band& group = *b.groupFooter;
    DetailSums(group, 40, "Grupo");
    b.report.MoveControl(kGroupLabel, {0, 40, 3600, 150});
    b.report.MoveControl(kGroupLine, {0, 400, b.width, 0});
    group.SetHeight(470);
    b.report.MoveControl("TOTALGENERAL", {0, 90, 1500, 150});
    DetailSums(b.reportFooter, 90, "General");
    b.reportFooter.SetHeight(460);
    // The movement type inside the day: its number and name, its sums.
    report::Break& type = b.report.AddBreak("TIPO", Of([](const DailyRow& r) { return r.QTMOV; }));
    // Within one day the rows of a type must stand together in the queue, or this header and its
    // footer print more than once for that type.
    Band& typeHeader = b.report.AddGroupHeader(type, kTypeHeader, 190);
    typeHeader.Add(Control::Str({0, 30, 420, 150}, Of([](const DailyRow& r) { return r.QTMOV; }), "@n_4",
                                HAlign::Right))
        .Named("QTMOV");
    typeHeader.Add(Control::Str({500, 30, 2500, 150}, Of([](const DailyRow& r) { return Text(r.QREFER); }), "@s30"))
        .Named("QREFER");
    Band& typeFooter = b.report.AddGroupFooter(type, kTypeFooter, 260);
    typeFooter.Add(Control::Str({500, 70, 2500, 150}, Of([](const DailyRow& r) { return Text(r.QREFER); }), "@s30"))
        .Named("QREFERTIPO");
    typeFooter.Add(Control::HLine(DetailAmountX(0), 30, 4 * kDetailAmountW)).Named("LINETIPO");
    // These add up the fields the columns print, not the QSALDO ones of the outer footers: a type
    // is either a charge or a credit, so QIMPORTE needs no sign within it.
    typeFooter.Add(Sum({DetailAmountX(0), 70, kDetailAmountW, 150}, [](const DailyRow& r) { return r.QSUBTOTAL; }))
        .Named("QSUBTOTALTipo");
    typeFooter.Add(Sum({DetailAmountX(1), 70, kDetailAmountW, 150}, [](const DailyRow& r) { return r.QIVA; }))
        .Named("QIVATipo");
    typeFooter.Add(Sum({DetailAmountX(2), 70, kDetailAmountW, 150}, [](const DailyRow& r) { return r.QRETENCION; }))
        .Named("QRETENCIONTipo");
    typeFooter.Add(Sum({DetailAmountX(3), 70, kDetailAmountW, 150}, [](const DailyRow& r) { return r.QIMPORTE; }))
        .Named("QIMPORTETipo");
  };
  l.rules = DailyRules;
  return l;
}

// The column captions of the page heading a line lower, for a line of
// captions over them.
void CaptionsLower(Bands& b) {
  // The height is set from captionY rather than added to the present one, so a second pass would
  // move nothing further. Captions are recognised by the kCaption start of their names.
  for (Control& c : b.pageHeader.Controls())
    if (c.name.starts_with(kCaption)) c.at.y = b.captionY + 40;
}

// The eleven summed amounts of the summaries, across a landscape page.
constexpr Units kSummaryAmountX = 1585, kSummaryAmountW = 765;

template <class F>
Column SummaryAmount(const char* caption, int i, F f, const char* name) {
  return {caption, kSummaryAmountX + i * kSummaryAmountW, kSummaryAmountW, "@n-15.2", Of(f), HAlign::Right,
          TotalKind::Sum, name};
}

Layout SummaryLayout(bool byDate) {
  Layout l;
  l.procedure = byDate ? "ReporteDiarioMovtosTotal" : "ReporteDiarioMovtosConc";
  l.headingLines = 2;
  l.orientation = report::Orientation::Landscape;
  l.groupKey = Of([](const DailyRow& r) { return r.QNIVEL1C; });
  l.groupText = Of([](const DailyRow& r) { return Text(r.QNIVEL1); });
  l.groupTotal = Of([](const DailyRow& r) { return Text(r.QNIVEL1TOT); });
  // The break field has to be the one AddDailyOrdered sorts ahead of the other for this kind:
  // QFOPER before QTMOV by date, QTMOV before QFOPER by type. Swapped, a day or a type could be
  // split over several summary lines.
  if (byDate)
    l.clientKey = Of([](const DailyRow& r) { return r.QFOPER; });
  else
    l.clientKey = Of([](const DailyRow& r) { return r.QTMOV; });
  l.columns = {
      {byDate ? "Fecha" : "Concepto", 0, 1570, "@s30",
       byDate ? Of([](const DailyRow& r) { return Text(r.QFECHALARGARES); })
              : Of([](const DailyRow& r) { return Text(r.QREFER); })},
      SummaryAmount("Cargos", 0, [](const DailyRow& r) { return r.QSUBCAR; }, "QSUBCAR"),
      SummaryAmount("I.V.A.", 1, [](const DailyRow& r) { return r.QIVACAR; }, "QIVACAR"),
      SummaryAmount("Total", 2, [](const DailyRow& r) { return r.QCARGOS; }, "QCARGOS"),
      SummaryAmount("Créditos", 3, [](const DailyRow& r) { return r.QSUBCRE; }, "QSUBCRE"),
      SummaryAmount("I.V.A.", 4, [](const DailyRow& r) { return r.QIVACRE; }, "QIVACRE"),
      SummaryAmount("Total", 5, [](const DailyRow& r) { return r.QCREDITOS; }, "QCREDITOS"),
      SummaryAmount("Créd. Mon.", 6, [](const DailyRow& r) { return r.QCREMON; }, "QCREMON"),
      SummaryAmount("Créd. Mon", 7, [](const DailyRow& r) { return r.QIVAMON; }, "QIVAMON"),
      SummaryAmount("O. Movtos.", 8, [](const DailyRow& r) { return r.QIVAOMOV; }, "QIVAOMOV"),
      SummaryAmount("Cred. Mon.", 9, [](const DailyRow& r) { return r.QRETMON; }, "QRETMON"),
      SummaryAmount("O.Movtos", 10, [](const DailyRow& r) { return r.QRETOMOV; }, "QRETOMOV")};
  // byDate is captured by value because the callback is stored in the layout and runs after this
  // function has returned.
  l.controls = [byDate](Bands& b, const Headings&) {
    // The captions a line lower, the two taxes named over their columns.
    CaptionsLower(b);
    // Spans columns 7 and 8, from 6940 to 8470; the next heading spans 9 and 10, up to 10000. Both
    // are placed by column index, so moving or inserting an amount column means changing the 7 and
    // the 9 here.
    b.pageHeader.Add(Control::Txt({kSummaryAmountX + 7 * kSummaryAmountW, b.captionY - 70, 2 * kSummaryAmountW, 150},
                                  " - - - I.V.A. Trasladado - - - ", HAlign::Centre))
        .WithFont(Arial7(700))
        .Named("IVATrasladado");
    b.pageHeader.Add(Control::Txt({kSummaryAmountX + 9 * kSummaryAmountW, b.captionY - 70, 2 * kSummaryAmountW, 150},
                                  "- - - Retención Trasladada - - -", HAlign::Centre))
        .WithFont(Arial7(700))
        .Named("RetencionTrasladada");
    // The summary line: the day or the type, then its sums.
    Band& line = *b.clientFooter;
    // The label follows the break field, and its text is the same in every row of one break, so it
    // does not matter which of them the footer prints it from.
    line.Add(Control::Str({0, 70, 1570, 150},
                          byDate ? Of([](const DailyRow& r) { return Text(r.QFECHALARGARES); })
                                 : Of([](const DailyRow& r) { return Text(r.QREFER); }),
                          "@s30"))
        .WithFont(Arial(6))
        .Named(byDate ? "QFECHALARGARES" : "QREFER");
    // The group's label on a line of its own, its sums under it.
    Band& group = *b.groupFooter;
    // Only totalled controls move, so the label stays on its line. The 170 is added to the present
    // place, so this loop has to run once per set of bands, after the column totals exist.
    for (Control& c : group.Controls())
      if (c.total != TotalKind::None) c.at.y += 170;
    b.report.MoveControl(kGroupLine, {0, 430, b.width, 0});
    group.SetHeight(500);
    b.report.MoveControl("TOTALGENERAL", {0, 90, 1500, 150});
  };
  l.rules = DailyRules;
  return l;
}

}  // namespace

Layout DailyLayout(std::string_view kind) {
  const std::string_view k = text::Clip(kind);
  // Any kind but the two summaries gets the detail, an unknown text included.
  if (k == kDailyByDate) return SummaryLayout(true);
  if (k == kDailyByType) return SummaryLayout(false);
  return DetailLayout();
}

void DailyRules(report::ReportEngine& r, const Headings& h) { DetailKindRules(r, h, kDailyDetail); }

report::ReportRunResult PrintDaily(DailyData& data, report::ReportUi& ui, report::PrinterDevice& printer,
                                   const report::ReportRunSettings& settings, const RunStamp& stamp) {
  Report member;
  // The layout follows the kind in the headings, not the procedure that was started, so
  // data.headings must be set before this runs.
  member.layout = DailyLayout(data.headings.kind);
  return member.Print(data.QSALDOS, data.headings, ui, printer, settings, stamp);
}

Window DailyWindow() {
  Window w;
  WindowOptions& o = w.options;
  o.title = "Reporte Diario de Movimientos";
  o.procedure = "DiarioMovimientos";
  o.runTip = "Imprime diario de movimientos";
  o.dates = Dates::Period;
  o.currency = kAllCurrencies;
  o.kinds = {kDailyDetail, kDailyByDate, kDailyByType};
  o.types = MovementTypes::Every;
  o.incomesEntry = true;
  o.group = GroupFrom::Settings;
  w.tables = ReportTables();
  w.fill = [](Parameters& p, Headings& h) { return FillDaily(p, h, DailyRun().QSALDOS); };
  w.print = [](const Parameters&, const Headings& h) {
    // The copy comes before RunKindReport because PrintDaily takes the kind and the heading lines
    // from it, not from the parameters.
    DailyRun().headings = h;
    RunKindReport(h.kind, {{kDailyDetail, ReporteDiarioMovtos},
                           {kDailyByType, ReporteDiarioMovtosConc},
                           {kDailyByDate, ReporteDiarioMovtosTotal}});
  };
  // Whatever summary was chosen, a change of order returns the kind to the detail.
  w.orderChanged = [](Parameters& p) { p.kind = kDailyDetail; };
  return w;
}

}  // namespace kvl::rcvreports

namespace kvl {

namespace {
// kPrint takes the function DailyRun, not the data: a reference obtained here, during start-up,
// would be the starting thread's. It stays above the three procedures because objects of one
// source file are initialised from top to bottom and each of them takes it.
const rcvreports::MemberProcedure::Print kPrint = rcvreports::PrintOf(rcvreports::DailyRun, rcvreports::PrintDaily);
const rcvreports::MemberProcedure kDetailReport{"ReporteDiarioMovtos", kPrint};
const rcvreports::MemberProcedure kByDateReport{"ReporteDiarioMovtosTotal", kPrint};
const rcvreports::MemberProcedure kByTypeReport{"ReporteDiarioMovtosConc", kPrint};
const ui::ProcedureRegistration registerDaily("DiarioMovimientos", DiarioMovimientos);
}  // namespace

void DiarioMovimientos() { rcvreports::RunWindow(rcvreports::DailyWindow()); }
// The three procedures differ only in name; each expects this thread's queue and headings to be
// ready, as the window's callbacks leave them.
void ReporteDiarioMovtos() { kDetailReport.Run(); }
void ReporteDiarioMovtosTotal() { kByDateReport.Run(); }
void ReporteDiarioMovtosConc() { kByTypeReport.Run(); }

}  // namespace kvl
