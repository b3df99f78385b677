/*
 * Selects and prints two reports on clients' parent movements, one by days overdue and one by days
 * left until due, with Buckets choosing limits, wording and column order. The window's fill runs
 * FillAging, which values each selected movement in the currency asked, spreads it over the
 * buckets and queues a row. Its print then stores the headings and starts the report procedure,
 * which prints the queue through AgingLayout, with AgingRules hiding what the chosen kind does not
 * show. Rows and headings travel between the two steps in AgingRun, so the fill has to come first
 * and on the same thread.
 */
#include "receivables/reports/aging.h"

#include <cstdio>
#include <unordered_map>

#include "common/ledger/ledger.h"
#include "runtime/abc/files/fetch.h"
#include "runtime/core/text.h"
#include "runtime/ui/registry.h"
#include "tables/catalogs.h"
#include "tables/collaborators.h"

namespace kvl::rcvreports {

using report::Column;
using report::Control;
using report::HAlign;
using report::TotalKind;

// The procedure name given here becomes the layout's, and the title opens the first heading line.
const AgingMember& AgingOf(Buckets b) {
  static const AgingMember aging{Buckets::Aging, "Reporte de Antigüedad de Saldos", "ReporteAntSaldos"};
  static const AgingMember recovery{Buckets::Recovery, "Reporte de Recuperación de Cartera", "ReporteRecCartera"};
  return b == Buckets::Aging ? aging : recovery;
}

// One set of rows and headings for each kind on each thread: filling recovery leaves the aging
// rows alone, and another thread sees its own, initially empty, pair.
AgingData& AgingRun(Buckets b) {
  thread_local AgingData aging, recovery;
  return b == Buckets::Aging ? aging : recovery;
}

// The three upper limits of the buckets, in days. They are expected in ascending order: with 30,
// 30, 90 the second bucket would run from 31 to 30 and stay empty.
Limits LimitsOf(const KVL01000& s, Buckets b) {
  return b == Buckets::Aging ? Limits{s.KVL01004, s.KVL01005, s.KVL01006} : Limits{s.KVL01007, s.KVL01008, s.KVL01009};
}

// Positive when overdue, negative when still to fall due: a movement due 10 days after the report
// date gives -10. One without a due date gives 0 and so counts as not yet overdue.
LONG DaysOverdue(LONG reportDate, LONG dueDate) { return dueDate > 0 ? reportDate - dueDate : 0; }

namespace {
bool Within(LONG n, LONG low, LONG high) { return n >= low && n <= high; }
}  // namespace

// Puts the whole amount in "por vencer" or "vencido", and in at most one bucket when the limits
// ascend. It reads r.QDVEN, which must be set before. With limits 30, 60, 90, 45 days overdue
// lands in QVENCIDO and, for aging, in QRANGODOS; recovery gives it no bucket. At -45 days
// recovery uses QPORVENCER and QRANGODOS.
void Spread(AgingRow& r, const Number& amount, Buckets b, const Limits& l) {
  const LONG days = r.QDVEN;
  const LONG l1 = static_cast<LONG>(l.first), l2 = static_cast<LONG>(l.second), l3 = static_cast<LONG>(l.third);
  const Number none;
  r.QPORVENCER = days <= 0 ? amount : none;
  r.QVENCIDO = days >= 1 ? amount : none;
  // Aging buckets the days overdue from 1; recovery the days until due from 0.
  const bool counted = b == Buckets::Aging ? days >= 1 : days <= 0;
  const LONG n = b == Buckets::Aging ? days : -days;
  // A movement due on the report date itself has 0 days: recovery counts it in its first bucket,
  // aging in none.
  const LONG start = b == Buckets::Aging ? 1 : 0;
  r.QRANGOUNO = counted && Within(n, start, l1) ? amount : none;
  r.QRANGODOS = counted && Within(n, l1 + 1, l2) ? amount : none;
  r.QRANGOTRES = counted && Within(n, l2 + 1, l3) ? amount : none;
  r.QRANGOCUATRO = counted && Within(n, l3 + 1, kTopDays) ? amount : none;
}

namespace {
// Pads to three places so that headings line up: 30 becomes " 30", while a longer number is kept
// whole.
std::string Three(ULONG n) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%3lu", static_cast<unsigned long>(n));
  return buf;
}
}  // namespace

// Limits 30, 60, 90 head the aging buckets "1 a  30", " 31 a  60", " 61 a  90" and " 91 o más".
// The lower bounds repeat the arithmetic of Spread, so the two have to change together.
std::array<std::string, 4> BucketHeadings(Buckets b, const Limits& l) {
  return {std::string(b == Buckets::Aging ? "1 a " : "0 a ") + Three(l.first), Three(l.first + 1) + " a " + Three(l.second),
          Three(l.second + 1) + " a " + Three(l.third), Three(l.third + 1) + " o más"};
}

void AgingHeadings(const Parameters& p, const AgingMember& m, Headings& h) {
  const std::string currency = text::Clipped(p.currency);
  if (currency == kPesos)
    h.lines[2] = "(En Pesos)";
  else if (currency == kDollars)
    h.lines[2] = "(En Dolares)";
  else
    h.lines[2] = "(Todas las Monedas) " + (p.rate.IsZero() ? std::string() : "Cotización del Dolar " + p.rate.ToString());
  const std::string type = text::Clipped(p.type);
  if (!type.empty() && type != kAllTypes) h.lines[2] = type + ", " + h.lines[2];
  h.order = text::Clipped(p.order);
  h.kind = text::Clipped(p.kind);
  h.lines[0] = std::string(m.title) + ", (" + h.kind + ")";
  // The date is named only when balances are recomputed to it; otherwise the amounts are the
  // balances as stored.
  if (p.recompute) h.lines[0] += ", al " + DayText(p.date);
  h.buckets = BucketHeadings(m.buckets, LimitsOf(p.settings.record, m.buckets));
}

namespace {

// A movement type as the selection reads it.
struct TypeFacts {
  // Stays false for a type that could not be read; movements of such a type are left out of the
  // report and its sums.
  bool found = false;
  int sign = 1;
  bool dollars = false;
  std::string name;
};

// Spares a read of the type for every movement. It lives for a single fill, so a type changed in
// between is seen by the next run.
class TypeCache {
 public:
  // The reference stays good while more types are added, because an unordered_map does not move
  // its elements when it grows. FillAging relies on this: it holds the parent's type while Amount
  // looks up the children's.
  const TypeFacts& Of(ULONG id) {
    auto [at, added] = facts_.try_emplace(id);
    // Only a new id is fetched, and a failed fetch is remembered too, with found left false. The
    // facts are copied out because the next fetch overwrites the TMCAR buffer.
    if (added && Fetch(KVL01700::PKID_TIPOMOVIMIENTO, id)) {
      at->second.found = true;
      at->second.sign = ledger::Sign(TMCAR.KVL01703.View());
      at->second.dollars = TMCAR.KVL01710 != 0;
      at->second.name = std::string(TMCAR.KVL01702.View());
    }
    return at->second;
  }

 private:
  std::unordered_map<ULONG, TypeFacts> facts_;
};

// The amount in the currency asked; a rate of 0 leaves it as it is.
Number Converted(const Number& amount, const KVL01800& parent, const Parameters& p) {
  const std::string currency = text::Clipped(p.currency);
  // The movement's own rate, not the report's. An amount of 1900 at rate 19 gives 100 in dollars;
  // with all currencies and a report rate of 20 it becomes 1900 / 19 * 20 = 2000. Testing for 0
  // first also keeps the divisions below valid.
  const Number rate = parent.KVL01809;
  if (rate.IsZero()) return amount;
  if (currency == kDollars) return amount / rate;
  if (currency == kAllCurrencies && !p.rate.IsZero()) return amount / rate * Number(p.rate);
  return amount;
}

// The movement's balance, or nothing when it is zero. Recomputing starts from the original amount
// and applies each child dated up to and including the report date by its own type's sign: 1000
// with a payment of 400 before the date and 300 after it gives 600. Without recomputing, the
// stored balance is taken with no sign applied.
std::optional<Number> Amount(const KVL01800& parent, const Parameters& p, const TypeFacts& type, TypeCache& types) {
  Number amount;
  if (p.recompute) {
    amount = type.sign > 0 ? Number(parent.KVL01808) : -Number(parent.KVL01808);
    for (const KVL01820& child : Walk::Children(parent)) {
      if (child.KVL01827 > p.date) continue;
      const TypeFacts& own = types.Of(child.KVL01825);
      if (!own.found) continue;
      amount = own.sign > 0 ? amount + Number(child.KVL01829) : amount - Number(child.KVL01829);
    }
  } else {
    amount = parent.KVL01813;
  }
  // Worked in 13 digits with 2 places.
  amount = Round(amount, 2);
  // Zero is tested before converting, so a small balance that rounds to 0.00 in the other currency
  // still gets a row.
  if (amount.IsZero()) return std::nullopt;
  return Round(Converted(amount, parent, p), 2);
}

}  // namespace

// Answers the number of rows queued, 0 when nothing was selected. The tests on the movement and
// its type come before Amount, which may have to read all its children.
std::size_t FillAging(const Parameters& p, Buckets b, Headings& h, Queue<AgingRow>& rows) {
  AgingHeadings(p, AgingOf(b), h);
  // Drops the rows of an earlier run, which would otherwise be printed along with the new ones.
  rows.Free();
  const Limits limits = LimitsOf(p.settings.record, b);
  const std::string currency = text::Clipped(p.currency);
  const GroupKind grouping = p.Grouping();
  const bool alphabetic = text::Clipped(p.order) == kAlphabetic;
  TypeCache types;
  const Walk walk(p);
  walk.Clients([&](const KVL00100& client, const Group& clientGroup) {
    for (const KVL01800& parent : Walk::Parents(client)) {
      // Applies only to a recomputed report; with stored balances, movements dated after the
      // report date stay in.
      if (p.recompute && parent.KVL01805 > p.date) continue;
      if (p.typeId != 0 && parent.KVL01802 != p.typeId) continue;
      const TypeFacts& type = types.Of(parent.KVL01802);
      if (!type.found) continue;
      // Pesos and dollars each keep only types of that currency; with all currencies both tests
      // pass.
      if (currency == kPesos && type.dollars) continue;
      if (currency == kDollars && !type.dollars) continue;
      Group group = clientGroup;
      // The client's group is replaced by the movement's own, so one client's movements may fall
      // in several groups. A movement without a group is left out.
      if (p.GroupByMovement()) {
        const std::optional<Group> g = walk.OfMovement(parent);
        if (!g) continue;
        group = *g;
      }
      const std::optional<Number> amount = Amount(parent, p, type, types);
      if (!amount) continue;
      AgingRow r;
      r.SetClient(client, p.settings.byNumber);
      r.SetGroup(group, p.kind);
      r.QTMOV = parent.KVL01802;
      r.QREFER = type.name;
      r.QSERIE = parent.KVL01803.View();
      r.QFOLIO = parent.KVL01804;
      r.QFOPER = parent.KVL01805;
      r.QFVEN = parent.KVL01806;
      // Has to be set before Spread, which picks the bucket from it.
      r.QDVEN = DaysOverdue(p.date, parent.KVL01806);
      r.QDESCRIP = parent.KVL01807.View();
      Spread(r, *amount, b, limits);
      // Rows are queued already in print order. The group comes first so that its rows stay
      // together, and grouping takes precedence over alphabetic order; the operation date orders
      // the movements last.
      if (grouping != GroupKind::None)
        rows.AddOrdered(r, &AgingRow::QNIVEL1C, &AgingRow::QCTENUM, &AgingRow::QCTEALFA, &AgingRow::QFOPER);
      else if (alphabetic)
        rows.AddOrdered(r, &AgingRow::QNOMBRE, &AgingRow::QFOPER);
      else
        rows.AddOrdered(r, &AgingRow::QCTENUM, &AgingRow::QCTEALFA, &AgingRow::QFOPER);
    }
  });
  return rows.Records();
}

// --- The report ------------------------------------------------------------------

namespace {

using Report = GroupedReport<AgingRow>;

// Control names shared by the layout, which assigns them, and AgingRules, which looks controls up
// by them.
constexpr const char* kClientTitle = "TituloCliente";
constexpr const char* kTotalOf = "TotalDe";
constexpr const char* kMovementCaption = "Movimiento";
// Six amount columns share this grid: slot 0 starts at 4750 and slot 5 at 4750 + 5 * 875 = 9125,
// with 25 units left free between neighbours.
constexpr report::Units kAmountX = 4750, kAmountStep = 875, kAmountW = 850;

report::Font Bold7() {
  report::Font f;
  f.size = 7;
  f.weight = 700;
  return f;
}

// A summed amount column at a slot of the grid; slot 2, the first bucket, starts at 6500.
template <class F>
Column Amount(const char* caption, int slot, F f, const char* name) {
  return {caption, kAmountX + slot * kAmountStep, kAmountW, "@n-18.2", Report::Of(f), HAlign::Right, TotalKind::Sum,
          name};
}

}  // namespace

Layout AgingLayout(Buckets b) {
  Layout l;
  l.procedure = AgingOf(b).procedure;
  BreakOnClientFields<AgingRow>(l);
  // Recovery shows "Vencido" before "Por Vencer".
  const int due = b == Buckets::Aging ? 0 : 1, overdue = b == Buckets::Aging ? 1 : 0;
  l.columns = {
      {"", 0, 250, "@n_4", Report::Of([](const AgingRow& r) { return r.QTMOV; }), HAlign::Right},
      {"", 280, 900, "@s15", Report::Of([](const AgingRow& r) { return std::string(r.QREFER.View()); })},
      {"", 1200, 380, "@s4", Report::Of([](const AgingRow& r) { return std::string(r.QSERIE.View()); })},
      {"", 1600, 450, "@n_7", Report::Of([](const AgingRow& r) { return r.QFOLIO; }), HAlign::Right},
      {"F.Oper.", 2100, 600, "@d06b", Report::Of([](const AgingRow& r) { return r.QFOPER; })},
      {"F.Ven.", 2720, 600, "@d06b", Report::Of([](const AgingRow& r) { return r.QFVEN; })},
      {"Días", 3340, 380, "@n-7", Report::Of([](const AgingRow& r) { return r.QDVEN; }), HAlign::Right},
      {"Descripción", 3760, 950, "@s15", Report::Of([](const AgingRow& r) { return std::string(r.QDESCRIP.View()); })},
      Amount("Por Vencer", due, [](const AgingRow& r) { return r.QPORVENCER; }, "PorVencer"),
      Amount("Vencido", overdue, [](const AgingRow& r) { return r.QVENCIDO; }, "Vencido"),
      Amount("", 2, [](const AgingRow& r) { return r.QRANGOUNO; }, "RangoUno"),
      Amount("", 3, [](const AgingRow& r) { return r.QRANGODOS; }, "RangoDos"),
      Amount("", 4, [](const AgingRow& r) { return r.QRANGOTRES; }, "RangoTres"),
      Amount("", 5, [](const AgingRow& r) { return r.QRANGOCUATRO; }, "RangoCuatro")};
  // Adds what plain columns cannot give: bucket headings that depend on the settings, and the
  // client lines. Some controls share one spot on purpose, and AgingRules hides those the kind
  // does not need.
  l.controls = [](Bands& b, const Headings& h) {
    b.pageHeader.Add(Control::Txt({0, b.captionY, 2050, 150}, kMovementCaption)).WithFont(Bold7()).Named(
        CaptionName(kMovementCaption));
    b.pageHeader.Add(Control::Txt({0, b.captionY, 2050, 150}, "")).WithFont(Bold7()).Named(kClientTitle);
    // The buckets' columns carry no caption of their own; their headings go above slots 2 to 5,
    // past "Por Vencer" and "Vencido".
    for (int i = 0; i < 4; ++i)
      b.pageHeader.Add(Control::Txt({kAmountX + (i + 2) * kAmountStep, b.captionY, kAmountW, 150},
                                    h.buckets[static_cast<std::size_t>(i)], HAlign::Right))
          .WithFont(Bold7())
          .Named("Rango" + std::to_string(i + 1));
    using R = report::Report<AgingRow>;
    report::Band& header = *b.clientHeader;
    header.Add(Control::Str({0, 30, 450, 150}, R::Field([](const AgingRow& r) { return r.QCTENUM; }), "@n_6b",
                            HAlign::Right))
        .WithFont(Bold7())
        .Named("QCTENUM");
    header.Add(Control::Str({500, 30, 560, 150}, R::Field([](const AgingRow& r) { return std::string(r.QCTEALFA.View()); }),
                            "@s6"))
        .WithFont(Bold7())
        .Named("QCTEALFA");
    header.Add(Control::Str({1100, 30, 3600, 150}, R::Field([](const AgingRow& r) { return std::string(r.QNOMBRE.View()); }),
                            "@s50"))
        .WithFont(Bold7())
        .Named("QNOMBRE");
    report::Band& footer = *b.clientFooter;
    // These three name the client when its footer is the only line printed for it. "Total de" and
    // QNOMBRETOT below occupy the same place for the detailed report, so one of the two sets must
    // be hidden.
    footer.Add(Control::Str({0, 70, 450, 150}, R::Field([](const AgingRow& r) { return r.QCTENUMRES; }), "@n_6b",
                            HAlign::Right))
        .Named("QCTENUMRES");
    footer.Add(Control::Str({500, 70, 560, 150},
                            R::Field([](const AgingRow& r) { return std::string(r.QCTEALFARES.View()); }), "@s6"))
        .Named("QCTEALFARES");
    footer.Add(Control::Str({1100, 70, 3600, 150},
                            R::Field([](const AgingRow& r) { return std::string(r.QNOMBRERES.View()); }), "@s50"))
        .Named("QNOMBRERES");
    footer.Add(Control::Txt({0, 70, 450, 150}, "Total de")).WithFont(Bold7()).Named(kTotalOf);
    footer.Add(Control::Str({500, 70, 4200, 150},
                            R::Field([](const AgingRow& r) { return std::string(r.QNOMBRETOT.View()); }), "@s50"))
        .WithFont(Bold7())
        .Named("QNOMBRETOT");
  };
  l.rules = AgingRules;
  return l;
}

// Adapts the one layout to the order and kind chosen. The kinds are compared by their exact words,
// so these must stay equal to those offered in AgingWindow.
void AgingRules(report::ReportEngine& r, const Headings& h) {
  if (GroupOf(h.order) == GroupKind::None) Collapse(r, kGroupFooter);
  const auto movementCaptions = [&r] {
    for (const char* c : {kMovementCaption, "F.Oper.", "F.Ven.", "Días", "Descripción"}) r.HideControl(CaptionName(c));
  };
  // One line per client: header and detail are collapsed, and the footer carries the client's name
  // beside the sums.
  if (h.kind == "Totales") {
    movementCaptions();
    r.SetControlText(kClientTitle, "Cliente");
    Collapse(r, kClientHeader);
    Collapse(r, kDetail);
    for (const char* c : {kClientLine, kTotalOf, "QNOMBRETOT"}) r.HideControl(c);
  } else if (h.kind == "Resumen") {
    // Only the group totals remain, so the captions for movements go and the title names the
    // grouping parameter.
    movementCaptions();
    r.SetControlText(kClientTitle, "Parámetro");
    for (const char* band : {kGroupHeader, kClientHeader, kDetail, kClientFooter}) Collapse(r, band);
    r.HideControl(kGroupLine);
  } else {
    // Detailed report: the movement captions stay, so the client title lying over them is hidden,
    // along with the footer's one-line client fields.
    for (const char* c : {kClientTitle, "QCTENUMRES", "QCTEALFARES", "QNOMBRERES"}) r.HideControl(c);
  }
}

report::ReportRunResult PrintAging(AgingData& data, Buckets b, report::ReportUi& ui, report::PrinterDevice& printer,
                                   const report::ReportRunSettings& settings, const RunStamp& stamp) {
  Report member;
  member.layout = AgingLayout(b);
  return member.Print(data.QSALDOS, data.headings, ui, printer, settings, stamp);
}

Window AgingWindow(Buckets b) {
  const bool aging = b == Buckets::Aging;
  Window w;
  WindowOptions& o = w.options;
  o.title = aging ? "Reporte de Antigüedad de Saldos" : "Reporte de Recuperación de Cartera";
  o.procedure = aging ? "AntiguedadSaldos" : "RecuperaCartera";
  o.runTip = aging ? "Imprime reporte de antiguedad de saldos" : "Imprime recuperación de cartera";
  o.dates = Dates::Report;
  o.recompute = true;
  o.currency = kPesos;
  o.currencyNeedsDollars = aging;
  o.rate = true;
  o.kinds = {"Detalle", "Totales"};
  // "Resumen" is offered only with grouping, since it prints nothing below the group level.
  o.groupingKinds = {"Detalle", "Totales", "Resumen"};
  o.types = MovementTypes::Parents;
  o.group = GroupFrom::Settings;
  w.tables = ReportTables();
  // The kind is captured by value because these functions are called after AgingWindow has
  // returned.
  w.fill = [b](Parameters& p, Headings& h) { return FillAging(p, b, h, AgingRun(b).QSALDOS); };
  w.print = [b](const Parameters&, const Headings& h) {
    // Must precede the report procedure, which takes no arguments and finds its headings in
    // AgingRun.
    AgingRun(b).headings = h;
    if (b == Buckets::Aging)
      ReporteAntSaldos();
    else
      ReporteRecCartera();
  };
  // Returns to a kind present in both lists, so "Resumen" cannot linger after changing to an order
  // without groups.
  w.orderChanged = [](Parameters& p) { p.kind = "Detalle"; };
  return w;
}

}  // namespace kvl::rcvreports

namespace kvl::rcvreports {

// The run's data and the time stamp are taken when the report is printed, not when this function
// is made.
MemberProcedure::Print PrintRun(Buckets b) {
  return [b](report::ReportUi& ui, report::PrinterDevice& printer, const report::ReportRunSettings& settings) {
    return PrintAging(AgingRun(b), b, ui, printer, settings, Now());
  };
}

}  // namespace kvl::rcvreports

namespace kvl {

namespace {
const rcvreports::MemberProcedure kAgingReport{"ReporteAntSaldos",
                                               rcvreports::PrintRun(rcvreports::Buckets::Aging)};
// The name matches the procedure that AgingWindow sets for the aging window.
const ui::ProcedureRegistration registerAging("AntiguedadSaldos", AntiguedadSaldos);
}  // namespace

void AntiguedadSaldos() { rcvreports::RunWindow(rcvreports::AgingWindow(rcvreports::Buckets::Aging)); }
void ReporteAntSaldos() { kAgingReport.Run(); }

}  // namespace kvl
