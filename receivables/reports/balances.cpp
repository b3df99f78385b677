/*
 * Connects the balances window to its report through data kept per thread. The window's fill turns
 * the parameters into headings and options, reads the movements when balances are recomputed,
 * walks the clients and leaves the sorted rows in this thread's queue. The window's print then
 * stores the headings beside those rows and starts the report procedure, which takes no arguments
 * and is given the same per-thread data by its accessor. Fill and print must therefore run on the
 * same thread, fill first.
 */
#include "receivables/reports/balances.h"

#include <string>

#include "runtime/core/text.h"
#include "runtime/ui/registry.h"
#include "tables/catalogs.h"
#include "tables/clients.h"
#include "tables/collaborators.h"
#include "tables/receivables.h"

namespace kvl::rcvreports {

using balances::Row;
using report::Column;
using report::HAlign;
using report::TotalKind;

BalancesData& BalancesRun() {
  thread_local BalancesData data;
  return data;
}

// Headings and rows both take their options from here, so the currency and date printed above the
// rows are the ones used to calculate them.
balances::Options BalancesOptions(const Parameters& p) {
  balances::Options o;
  o.recompute = p.recompute;
  o.date = p.date;
  o.currency = balances::CurrencyOf(p.currency);
  o.rate = Number(p.rate);
  return o;
}

void BalancesHeadings(const Parameters& p, Headings& h) {
  const balances::Options o = BalancesOptions(p);
  h.lines[0] = balances::TitleLine(o);
  h.lines[2] = balances::CurrencyLine(o);
  h.order = text::Clipped(p.order);
  h.kind.clear();
}

std::size_t FillBalances(const Parameters& p, Headings& h, Queue<Row>& rows) {
  BalancesHeadings(p, h);
  // Without this a second run would add its rows behind those of the first.
  rows.Free();
  const balances::Options o = BalancesOptions(p);
  // The movements of the range are read once for the run, not per client.
  balances::Movements movements;
  // When stored balances are asked for, the movements stay empty and RowOf never looks at their
  // amounts, so the scan is spared.
  if (o.recompute) {
    const bool numbered = p.settings.byNumber;
    // The number range only narrows the read with numeric keys. With alphanumeric keys 0 and 0 are
    // passed, which Read takes as no limit on clients, and the walk alone decides who is reported.
    movements.Read(o.date, numbered ? p.clients.fromNumber : 0, numbered ? p.clients.toNumber : 0);
  }
  const Walk walk(p);
  walk.Clients([&](const KVL00100& c, const Group& g) {
    // The values are matched by position to the fields of balances::Client, so a field added or
    // moved there needs the same change here.
    const balances::Client client{c.KVL00101,    std::string(c.KVL00101A.View()), std::string(c.KVL00102.View()),
                                  c.KVL00118,    c.KVL00119,                      g.value,
                                  g.description};
    if (const std::optional<Row> row = balances::RowOf(client, o, movements)) rows.Add(*row);
  });
  // The walk's own order is not relied on. Group totals need the rows of one group next to each
  // other, and this sort brings them together under a grouping order.
  const std::string order = h.order;
  rows.SortWith([&order](const Row& a, const Row& b) { return balances::Before(order, a, b); });
  return rows.Records();
}

namespace {

using Report = GroupedReport<Row>;

template <class F>
report::Getter Of(F f) {
  return Report::Of(std::move(f));
}

}  // namespace

Layout BalancesLayout() {
  Layout l;
  l.procedure = "ReporteSaldos";
  l.headingLines = 3;
  // The number and the key share one box at the left edge. A number of 0 prints blank, so with
  // alphanumeric keys only the key appears.
  l.columns = {
      {"Clave", 0, 450, "@n_6b", Of([](const Row& r) { return r.QCTENUM; }), HAlign::Right},
      {"", 0, 450, "@s6", Of([](const Row& r) { return std::string(r.QCTEALFA.View()); })},
      {"Nombre", 550, 3500, "@s50", Of([](const Row& r) { return std::string(r.QNOMBRE.View()); })},
      {"U.Cargo", 4150, 700, "@d06b", Of([](const Row& r) { return r.QUCARGO; })},
      {"U.Crédito", 4950, 700, "@d06b", Of([](const Row& r) { return r.QUCREDITO; })},
      {"L. de Crédito", 5800, 1150, "@n-15.2b", Of([](const Row& r) { return r.QLIMITECREDITO; }), HAlign::Right},
      {"Saldo", 7100, 1250, "@n-18.2", Of([](const Row& r) { return r.QSDOCLIENTE; }), HAlign::Right, TotalKind::Sum,
       "Saldo"}};
  // The break follows the group's value, not its description, so two groups with the same text
  // still get separate totals.
  l.groupKey = Of([](const Row& r) { return r.QNIVEL1C; });
  l.groupText = Of([](const Row& r) { return std::string(r.QNIVEL1.View()); });
  l.groupTotal = Of([](const Row& r) { return std::string(r.QNIVEL1TOT.View()); });
  // Every row is a client of its own: the inner break prints nothing.
  l.clientKey = Of([](const Row& r) { return std::to_string(r.QCTENUM) + "|" + std::string(r.QCTEALFA.View()); });
  // 550 is the left edge of the "Nombre" column above; the two have to move together. The footer
  // and the label are both tested because either may be absent.
  l.controls = [](Bands& b, const Headings&) {
    // The group's label under the name column.
    if (b.groupFooter)
      if (report::Control* label = b.groupFooter->Find(kGroupLabel)) label->at.x = 550;
  };
  l.rules = BalancesRules;
  return l;
}

// The order comes from the headings stored with the rows, not from the window, so the bands match
// the way the queue was sorted.
void BalancesRules(report::ReportEngine& r, const Headings& h) {
  Collapse(r, kClientHeader);
  Collapse(r, kClientFooter);
  if (GroupOf(h.order) == GroupKind::None) Collapse(r, kGroupFooter);
}

report::ReportRunResult PrintBalances(BalancesData& data, report::ReportUi& ui, report::PrinterDevice& printer,
                                      const report::ReportRunSettings& settings, const RunStamp& stamp) {
  Report member;
  member.layout = BalancesLayout();
  return member.Print(data.QSALDOS, data.headings, ui, printer, settings, stamp);
}

Window BalancesWindow() {
  Window w;
  WindowOptions& o = w.options;
  o.title = "Reporte de Saldos";
  o.procedure = "Saldos";
  o.runTip = "Imprime reporte de saldos";
  o.dates = Dates::Report;
  o.recompute = true;
  o.currency = kPesos;
  o.rate = true;
  o.currencyFollowsRecompute = true;
  o.group = GroupFrom::Clients;
  w.tables = ReportTables();
  // The rows go straight into this thread's queue, while the headings go to the caller's object
  // and reach the report only through the copy made in print.
  w.fill = [](Parameters& p, Headings& h) { return FillBalances(p, h, BalancesRun().QSALDOS); };
  w.print = [](const Parameters&, const Headings& h) {
    // Has to come before the call: ReporteSaldos receives nothing and would otherwise print the
    // headings of an earlier run.
    BalancesRun().headings = h;
    ReporteSaldos();
  };
  return w;
}

}  // namespace kvl::rcvreports

namespace kvl {

namespace {
const rcvreports::MemberProcedure kBalancesReport{
    "ReporteSaldos", rcvreports::PrintOf(rcvreports::BalancesRun, rcvreports::PrintBalances)};
const ui::ProcedureRegistration registerBalances("Saldos", Saldos);
}  // namespace

void Saldos() { rcvreports::RunWindow(rcvreports::BalancesWindow()); }
void ReporteSaldos() { kBalancesReport.Run(); }

}  // namespace kvl
