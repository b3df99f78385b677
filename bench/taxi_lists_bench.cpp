// The taxi office's lists over 1,000,000 driver account movements and
// 1,000,000 office expenses (KAVREL_BENCH_ROWS gives another number), as a
// user works them through the headless window server: the window opening
// to its first page, and the tab held to the highlighted row's driver or
// concept showing its first page; and the unit inventory over 10,000 units
// and 100,000 work orders. Each against the same pages (or the same reads)
// done by raw prepared SQL statements over the same joins in the same
// database. The ratios are printed at the end.
// The opening also against a bare thread that opens the database file and
// reads that page.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <memory>
#include <optional>
#include <string>

#include "bench_company.h"
#include "bench_fill.h"
#include "bench_list.h"
#include "bench_timing.h"
#include "bench_trips.h"
#include "bench_view.h"
#include "data/frame/globals.h"
#include "runtime/storage/read_together.h"
#include "runtime/ui/headless.h"
#include "runtime/ui/thread.h"
#include "tables/collaborators.h"
#include "tables/drivers_routes.h"
#include "tables/suppliers.h"
#include "tables/taxis.h"
#include "tables/tools_and_taxi_expenses.h"
#include "tables/units.h"
#include "tables/work_orders.h"
#include "taxis/inventory.h"

namespace kvl {
// The two window procedures are only handed on, to START by way of HeldTab or to OpenFirstPage,
// and are not called directly here.
void BrowseKVL20600();
void BrowseKVL20830();
// The catalog entries of the same two lists, from which ListView reads them without a window. Each
// carries the access to its list's own table, used as m.access in ViewHeldTab.
const catalog::Member& MovimientosDeOperadores();
const catalog::Member& GastosDeOficina();
}  // namespace kvl

namespace {

constexpr kvl::LONG kToday = 80000;
// The counts divide one another, and that fixes the mix of rows. 2,000 drivers is a multiple of 20
// types and of 50 collaborators, so all the movements of one driver share a type and a
// collaborator: driver 2 has movements 1, 2001 and 4001, each of type 2 and collaborator 2.
// Changing a count also changes how many rows a held tab finds.
constexpr int kDrivers = 2000, kTypes = 20, kCollaborators = 50, kConcepts = 40, kSuppliers = 500, kUnits = 10000,
              kOrders = 100000;
// The windows are found by these titles, and HeldTab compares with kMovements to choose the label
// of the first tab.
const std::string kMovements = "Movimientos de Operadores", kExpenses = "Gastos de Oficina";

using kvl::bench::Timed;

// The rows named View_ leave the window out but are set against the same raw page as the full tab.
// Comparing their ratios shows which part of a tab change goes to reading the row again, which to
// the page and which to the window. As in any such table, the names must equal the strings the
// benchmarks pass.
kvl::bench::Ratios ratios{"taxi lists",
                          {{"movements, first page", "Movements_OpenFirstPage", "Raw_MovementsFirstPage"},
                           {"movements, driver's tab", "Movements_DriverTab", "Raw_MovementsDriverPage"},
                           {"movements, driver's tab, until the threads settled", "Movements_DriverTab_Settled",
                            "Raw_MovementsDriverPage"},
                           {"expenses, first page", "Expenses_OpenFirstPage", "Raw_ExpensesFirstPage"},
                           {"expenses, concept's tab", "Expenses_ConceptTab", "Raw_ExpensesConceptPage"},
                           {"expenses, concept's tab, until the threads settled", "Expenses_ConceptTab_Settled",
                            "Raw_ExpensesConceptPage"},
                           {"inventory", "Inventory_Fill", "Raw_InventoryReads"},
                           {"movements, driver's tab, the view alone", "View_MovementsDriverTab", "Raw_MovementsDriverPage"},
                           {"movements, driver's tab, the view's page alone (the row not read again)",
                            "View_MovementsDriverPage", "Raw_MovementsDriverPage"},
                           {"expenses, concept's tab, the view alone", "View_ExpensesConceptTab", "Raw_ExpensesConceptPage"},
                           {"movements, driver's tab, the highlighted row and its driver read again alone (no page)",
                            "View_MovementsDriverHold", "Raw_MovementsDriverPage"},
                           {"movements, driver's tab, the view alone, the row read again and the page under one read "
                            "(as the list holds the tab)",
                            "View_MovementsDriverTabTogether", "Raw_MovementsDriverPage"}}};
// Only the two held tabs are repeated here, against raw pages read on a woken worker.
kvl::bench::Ratios roundTripRatios = kvl::bench::RoundTripRatios(
    "taxi lists", {{"movements, driver's tab", "Movements_DriverTab", "Raw_MovementsDriverPage_RoundTrip"},
                   {"expenses, concept's tab", "Expenses_ConceptTab", "Raw_ExpensesConceptPage_RoundTrip"}});
kvl::bench::Ratios threadRatios = kvl::bench::ThreadRatios(
    {{"The movements list opened to its first page", "Movements_OpenFirstPage", "Raw_ThreadConnectMovementsFirstPage"},
     {"The expenses list opened to its first page", "Expenses_OpenFirstPage", "Raw_ThreadConnectExpensesFirstPage"}});

struct Data {
  // First member, so that it outlives the server declared after it.
  kvl::bench::Company company{"kavrel-taxi-lists-bench"};
  std::shared_ptr<kvl::ui::HeadlessServer> server;
  // The connection behind KVL20600, not owned here. The expense and inventory statements use it as
  // well, since their tables lie in the same database.
  sqlite3* db = nullptr;
  // Used for the movements and again for the expenses, so the default stores two million rows in
  // all.
  int rows = kvl::bench::RowsWanted(1000000);

  Data() {
    using namespace kvl;
    const std::string& base = company.base;
    bench::FillDrivers(base, kDrivers);
    bench::Fill<KVL01600>(desc::KVL01600, base + "KVL01600.Kdt", kCollaborators, [](KVL01600& r, int i) {
      r.KVL01601 = static_cast<ULONG>(i);
      r.KVL01602 = "Colaborador " + std::to_string(i);
      r.KVL01604 = "C" + std::to_string(i);
    });
    bench::Fill<KVL20700>(desc::KVL20700, base + "KVL20700.Kdt", kTypes, [](KVL20700& r, int i) {
      r.KVL20701 = static_cast<ULONG>(i);
      r.KVL20702 = "Tipo " + std::to_string(i);
      r.KVL20703 = "Cargo";
    });
    bench::Fill<KVL20720>(desc::KVL20720, base + "KVL20720.Kdt", kConcepts, [](KVL20720& r, int i) {
      r.KVL20721 = static_cast<ULONG>(i);
      r.KVL20722 = "Concepto " + std::to_string(i);
      r.KVL20723 = "Cargo";
      r.KVL20727 = "Contado";
    });
    bench::Fill<KVL00400>(desc::KVL00400, base + "KVL00400.Kdt", kSuppliers, [](KVL00400& r, int i) {
      r.KVL00401 = static_cast<ULONG>(i);
      r.KVL00402 = "Proveedor " + std::to_string(i);
    });
    bench::Fill<KVL20600>(desc::KVL20600, base + "KVL20600.Kdt", rows, [](KVL20600& r, int i) {
      r.KVL20601 = static_cast<ULONG>(i);
      // Dates run over 700 days up to kToday and then repeat: movements 700 and 1400 both fall on
      // kToday, and movement 1 on the day before.
      r.KVL20602 = static_cast<ULONG>(kToday - i % 700);
      r.KVL20603 = static_cast<ULONG>(i % kCollaborators + 1);
      // Zero matches no collaborator, as they are numbered from 1, so two movements in three have
      // no name for this column and depend on the left join to stay in the page. Where it is set
      // it equals KVL20603.
      r.KVL20604 = i % 3 == 0 ? static_cast<ULONG>(i % kCollaborators + 1) : 0;
      // Movement 1 goes to driver 2, and so do 2001 and 4001: 500 movements for a driver in a
      // million. The first row of the list thus leads the held tab to driver 2, the value the raw
      // page binds.
      r.KVL20605 = static_cast<ULONG>(i % kDrivers + 1);
      r.KVL20606 = static_cast<ULONG>(i % kTypes + 1);
      r.KVL20608 = kvl::Number(i % 5000);
      r.KVL20609 = kvl::Number(i % 300);
    });
    bench::Fill<KVL20830>(desc::KVL20830, base + "KVL20830.Kdt", rows, [](KVL20830& r, int i) {
      r.KVL20831 = static_cast<ULONG>(i);
      r.KVL20832 = kToday - i % 700;
      // Expense 1 has concept 2, as have 41 and 81: 25,000 expenses for a concept in a million, a
      // far longer range than a driver's 500 movements.
      r.KVL20833 = static_cast<ULONG>(i % kConcepts + 1);
      r.KVL20834 = static_cast<ULONG>(i % kSuppliers + 1);
      r.KVL20835 = "A";
      r.KVL20836 = static_cast<ULONG>(i);
      r.KVL20837 = static_cast<ULONG>(kToday - i % 700);
      r.KVL20838 = kvl::Number(i % 5000);
      r.KVL20840 = kvl::Number(i % 5000);
      // A date on every fourth expense and zero on the others. Those of concept 2 leave 1 on
      // division by 40, and so by 4, so the held tab shows only zeros here.
      r.KVL20841 = i % 4 == 0 ? static_cast<ULONG>(kToday - i % 700) : 0;
    });
    bench::FillUnits(base, kUnits, kDrivers);
    bench::Fill<KVL20100>(desc::KVL20100, base + "KVL20100.Kdt", kUnits / 2, [](KVL20100& r, int i) {
      // Only even unit numbers, 2 to 10000, get a taxi row. Half the units therefore have none,
      // and the raw read needs its left join to keep them.
      r.KVL20101 = static_cast<ULONG>(2 * i);
      r.KVL20105 = static_cast<ULONG>(kToday - i % 100);
      // Set on every third taxi row: row 3, which is unit 6, has kToday, while units 2 and 4 have
      // zero.
      r.KVL20106 = i % 3 == 0 ? static_cast<ULONG>(kToday) : 0;
    });
    bench::Fill<KVL09800>(desc::KVL09800, base + "KVL09800.Kdt", kOrders, [](KVL09800& r, int i) {
      r.KVL09801 = static_cast<ULONG>(i);
      r.KVL09802 = static_cast<ULONG>(kToday - i % 300);
      // Zero on the multiples of 10, which are also multiples of 5 and so "Remolque" below. Order
      // 10 is such a one, of unit 11; order 5 is "Remolque" with a date, of unit 6; order 1 is
      // "Unidad" with a date, of unit 2.
      r.KVL09804 = i % 10 == 0 ? 0 : static_cast<ULONG>(kToday);
      r.KVL09805 = i % 5 == 0 ? "Remolque" : "Unidad";
      r.KVL09806 = static_cast<ULONG>(i % kUnits + 1);
      // Ten orders for each unit, spaced 10,000 apart: unit 2 has orders 1, 10001, 20001 and so
      // on. As 10,000 is a multiple of 10, all ten agree on KVL09805 and on whether KVL09804 is
      // zero.
      r.KVL09809 = static_cast<ULONG>(i % kSuppliers + 1);
    });
    // Opened once the fills are done, as the raw connection is taken from the open table.
    Access::KVL20600->Open();
    db = kvl::bench::Company::RawDb(Access::KVL20600);
    GLO.ENTROSUPER = 1;
    GLO.KVLFECHA = kToday;
    server = std::make_shared<ui::HeadlessServer>();
    // Must come before any list is started, since HeldTab waits for its windows on this server.
    ui::SetWindowServer(server);
  }
};

// Constructed on the first call, not at program start, and shared by all the benchmarks here. They
// only read the tables, so the order they run in does not change the rows found.
Data& data() {
  static Data d;
  return d;
}

sqlite3_stmt* Prepare(const std::string& sql) { return kvl::bench::RawPrepare(data().db, sql); }

// KVL01600 is joined twice, as c for KVL20603 and as a for KVL20604, because a movement can name
// two collaborators. The where text brings its own leading space. Ending the order with _pos makes
// it complete, so that equal keys cannot change places between passes.
std::string MovementSql(const std::string& where, const std::string& order) {
  return "SELECT m._pos, m.KVL20601, m.KVL20602, m.KVL20603, m.KVL20606, m.KVL20605, t.KVL20702, o.KVL03402,"
         " c.KVL01602, m.KVL20604, a.KVL01602, m.KVL20608, m.KVL20609, m.KVL20610"
         " FROM \"main\".\"KVL20600\" m"
         " LEFT JOIN \"main\".\"KVL20700\" t ON t.KVL20701 = m.KVL20606"
         " LEFT JOIN \"main\".\"KVL03600\" o ON o.KVL03601 = m.KVL20605"
         " LEFT JOIN \"main\".\"KVL01600\" c ON c.KVL01601 = m.KVL20603"
         " LEFT JOIN \"main\".\"KVL01600\" a ON a.KVL01601 = m.KVL20604" +
         where + " ORDER BY " + order + ", m._pos LIMIT 20";
}

// The supplier is matched on both parts of its key, number and KVL00401A; on the number alone, two
// suppliers sharing it would double an expense in the page. KVL_NOCASE is not one of SQLite's own
// collations, so a connection must have it registered before this statement will prepare.
std::string ExpenseSql(const std::string& where, const std::string& order) {
  return "SELECT m._pos, m.KVL20831, m.KVL20832, m.KVL20833, c.KVL20722, m.KVL20834, p.KVL00402, m.KVL20834A,"
         " m.KVL20835, m.KVL20836, m.KVL20837, m.KVL20838, m.KVL20839, m.KVL20840, m.KVL20841"
         " FROM \"main\".\"KVL20830\" m"
         " LEFT JOIN \"main\".\"KVL00400\" p ON p.KVL00401 = m.KVL20834 AND p.KVL00401A = m.KVL20834A COLLATE KVL_NOCASE"
         " LEFT JOIN \"main\".\"KVL20720\" c ON c.KVL20721 = m.KVL20833" +
         where + " ORDER BY " + order + ", m._pos LIMIT 20";
}

// One page by its raw statement, on the timing thread or on a worker woken for it.
void RawPage(benchmark::State& state, const char* name, const std::string& sql,
             const std::vector<kvl::bench::RawBind>& binds = {}, bool woken = false) {
  kvl::bench::RawPage(state, name, data().db, sql, binds, woken);
}

// The list open on its first tab; the held tab chosen with the first row
// highlighted, timed until its page shows, and the first tab chosen again
// untimed.
void HeldTab(benchmark::State& state, const char* name, const char* settled, const kvl::ui::Procedure& list,
             const std::string& title, const std::string& tab) {
  Data& d = data();
  kvl::ui::START(list);
  d.server->WaitWindow(title);
  // Waits out the reads of the opening, which would otherwise be counted in the first pass.
  d.server->Settle();
  int rows = 0;
  // Nothing has to be done before a pass. The second step is recorded under two names, to the
  // shown page and to the settled threads, and the third puts the list back.
  kvl::bench::TimedToPage(
      state, name, settled, *d.server, [] {},
      [&] {
        d.server->PickTab(title, tab);
        d.server->Settle();
        // Overwritten by each pass, so the counter shows the last one.
        rows = d.server->RowCount(title, "?Browse:1");
      },
      [&] {
        // The two lists name their first tab differently, "Por Identificador" for the movements
        // and "Por Movimiento" for the expenses. A third list would take the expenses' label, so
        // it needs a case of its own here.
        d.server->PickTab(title, "&1) Por " + std::string(title == kMovements ? "Identificador" : "Movimiento"));
        d.server->Settle();
      });
  state.counters["rows"] = rows;
  // Leaves no window of this title open for the next benchmark to find in place of its own.
  kvl::bench::CloseList(*d.server, title);
}

void BM_Raw_MovementsFirstPage(benchmark::State& state) {
  RawPage(state, "Raw_MovementsFirstPage", MovementSql("", "m.KVL20601"));
}
BENCHMARK(BM_Raw_MovementsFirstPage)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The page read on a thread of its own over a connection of its own.
void BM_Raw_ThreadConnectMovementsFirstPage(benchmark::State& state) {
  // Fills the tables first if no benchmark has yet done so; DatabaseFile alone would not.
  data();
  kvl::bench::RawThreadConnectPage(state, "Raw_ThreadConnectMovementsFirstPage",
                                   kvl::bench::DatabaseFile(kvl::Access::KVL20600), MovementSql("", "m.KVL20601"));
}
BENCHMARK(BM_Raw_ThreadConnectMovementsFirstPage)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_Movements_OpenFirstPage(benchmark::State& state) {
  kvl::bench::OpenFirstPage(state, *data().server, kvl::BrowseKVL20600, kMovements, "Movements_OpenFirstPage");
}
BENCHMARK(BM_Movements_OpenFirstPage)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The first row's driver: movement 1, driver 2.
void BM_Raw_MovementsDriverPage(benchmark::State& state) {
  // Equality on KVL20605 leaves _pos to order the rows, so the page is movements 1, 2001, 4001 and
  // on to 38001.
  RawPage(state, "Raw_MovementsDriverPage", MovementSql(" WHERE m.KVL20605 = ?", "m.KVL20605"), {2});
}
BENCHMARK(BM_Raw_MovementsDriverPage)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_Raw_MovementsDriverPage_RoundTrip(benchmark::State& state) {
  // The final true moves the read to the worker; statement and bind stay the same, so that the
  // pair can be compared.
  RawPage(state, "Raw_MovementsDriverPage_RoundTrip", MovementSql(" WHERE m.KVL20605 = ?", "m.KVL20605"), {2}, true);
}
BENCHMARK(BM_Raw_MovementsDriverPage_RoundTrip)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_Movements_DriverTab(benchmark::State& state) {
  // The label must match the tab's text in full, with its & and number.
  HeldTab(state, "Movements_DriverTab", "Movements_DriverTab_Settled", kvl::BrowseKVL20600, kMovements, "&4) Por Operador");
}
BENCHMARK(BM_Movements_DriverTab)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_Raw_ExpensesFirstPage(benchmark::State& state) {
  RawPage(state, "Raw_ExpensesFirstPage", ExpenseSql("", "m.KVL20831"));
}
BENCHMARK(BM_Raw_ExpensesFirstPage)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The page read on a thread of its own over a connection of its own.
void BM_Raw_ThreadConnectExpensesFirstPage(benchmark::State& state) {
  data();
  // KVL20600 gives the file here too, although the page is of KVL20830, because one database holds
  // both.
  kvl::bench::RawThreadConnectPage(state, "Raw_ThreadConnectExpensesFirstPage",
                                   kvl::bench::DatabaseFile(kvl::Access::KVL20600), ExpenseSql("", "m.KVL20831"));
}
BENCHMARK(BM_Raw_ThreadConnectExpensesFirstPage)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_Expenses_OpenFirstPage(benchmark::State& state) {
  kvl::bench::OpenFirstPage(state, *data().server, kvl::BrowseKVL20830, kExpenses, "Expenses_OpenFirstPage");
}
BENCHMARK(BM_Expenses_OpenFirstPage)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The first row's concept: expense 1, concept 2.
void BM_Raw_ExpensesConceptPage(benchmark::State& state) {
  // The page takes 20 of the concept's 25,000 rows in a million: expenses 1, 41, 81 and on to 761.
  RawPage(state, "Raw_ExpensesConceptPage", ExpenseSql(" WHERE m.KVL20833 = ?", "m.KVL20833"), {2});
}
BENCHMARK(BM_Raw_ExpensesConceptPage)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_Raw_ExpensesConceptPage_RoundTrip(benchmark::State& state) {
  RawPage(state, "Raw_ExpensesConceptPage_RoundTrip", ExpenseSql(" WHERE m.KVL20833 = ?", "m.KVL20833"), {2}, true);
}
BENCHMARK(BM_Raw_ExpensesConceptPage_RoundTrip)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_Expenses_ConceptTab(benchmark::State& state) {
  HeldTab(state, "Expenses_ConceptTab", "Expenses_ConceptTab_Settled", kvl::BrowseKVL20830, kExpenses, "&4) Por Tipo de Gasto");
}
BENCHMARK(BM_Expenses_ConceptTab)->UseManualTime()->Unit(benchmark::kMicrosecond);

// A held tab read by the list's view alone (cells taken, nothing shown):
// the first tab's first row read again with the row the tab holds to, then
// the tab's page held to it.
// With oneRead, both under one read lock, as the list reads them.
void ViewHeldTab(benchmark::State& state, const char* name, const kvl::catalog::Member& m,
                 const kvl::storage::KeyDesc& first, const kvl::storage::KeyDesc& tab, kvl::storage::FieldId field,
                 kvl::AccessRef chosen, bool oneRead = false) {
  data();
  // Starts in the first tab's order, the state the untimed last step restores after each pass.
  kvl::bench::ListView list(m, first);
  kvl::ViewManager& view = list.View();
  std::int64_t highlighted = 0;
  // Read once, outside the clock, to learn which row comes first; each pass then reads that row
  // again by this value.
  list.Page(20, &highlighted);
  int rows = 0;
  // The list's own table and the one the tab holds to, the two that Reget reads; declared out here
  // so that the array outlives the passes.
  kvl::storage::Table* tables[] = {&m.access->File(), &chosen->File()};
  Timed(
      state, name, [] {},
      [&] {
        // Optional, so that a lock is taken only when asked for. It lives to the end of the timed
        // step and so covers the row, the chosen record and the page together.
        std::optional<kvl::storage::ReadTogether> together;
        if (oneRead) together.emplace(tables);
        // When the row cannot be read the pass ends here without a page, and rows keeps its
        // earlier value, zero if no pass has succeeded. The step that clears the ranges still
        // follows.
        if (!view.Reget(highlighted, {chosen.get()})) return;
        const kvl::storage::FieldDesc& f = m.access->Stored().fields[static_cast<std::size_t>(field.index)];
        // Copied out of the record buffer before the page is read, as the buffer belongs to the
        // table and may change with the next row. getInt makes this fit only for whole-number
        // fields, which KVL20605 and KVL20833 are.
        const kvl::SqlValue held{f.getInt(m.access->Buffer())};
        view.SetOrder(tab);
        // The lambda keeps its own copy of the value, because the range stays in the view after
        // held has gone out of scope.
        view.AddRange(field.index, [held] { return held; });
        rows = list.Page();
      },
      [&] {
        // Ranges are added, not replaced, so without this they would pile up from pass to pass and
        // the first tab would stay narrowed to one driver or concept.
        view.ClearRanges();
        view.SetOrder(first);
      });
  state.counters["rows"] = rows;
}

void BM_View_MovementsDriverTab(benchmark::State& state) {
  // KVL03600 is the table chosen with the movement, so the driver's record is read again along
  // with it.
  ViewHeldTab(state, "View_MovementsDriverTab", kvl::MovimientosDeOperadores(), kvl::KVL20600::PKID_MOVIMIENTO,
              kvl::KVL20600::FKID_OPERADOR, kvl::KVL20600::F::KVL20605, kvl::Access::KVL03600);
}
BENCHMARK(BM_View_MovementsDriverTab)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_View_MovementsDriverTabTogether(benchmark::State& state) {
  // Differs from the benchmark above only in the last argument, so the two times show what the
  // shared read lock saves or costs.
  ViewHeldTab(state, "View_MovementsDriverTabTogether", kvl::MovimientosDeOperadores(), kvl::KVL20600::PKID_MOVIMIENTO,
              kvl::KVL20600::FKID_OPERADOR, kvl::KVL20600::F::KVL20605, kvl::Access::KVL03600, true);
}
BENCHMARK(BM_View_MovementsDriverTabTogether)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The held tab's page alone: the order and the range set once, the page read
// again and again (as a re-read at the same place), without reading the
// highlighted row again.
void BM_View_MovementsDriverPage(benchmark::State& state) {
  data();
  const kvl::catalog::Member& m = kvl::MovimientosDeOperadores();
  kvl::bench::ListView list(m, kvl::KVL20600::FKID_OPERADOR);
  // The driver is given as a constant 2, the one movement 1 leads to, so that the rows are those
  // of the raw page without any row being read for the value.
  list.View().AddRange(kvl::KVL20600::F::KVL20605.index, [] { return kvl::SqlValue{std::int64_t{2}}; });
  int rows = 0;
  Timed(state, "View_MovementsDriverPage", [&] { rows = list.Page(); });
  state.counters["rows"] = rows;
}
BENCHMARK(BM_View_MovementsDriverPage)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The held tab's reads alone: the first tab's first row read again with the
// driver's row the tab holds to, no page read after them.
void BM_View_MovementsDriverHold(benchmark::State& state) {
  data();
  kvl::bench::ListView list(kvl::MovimientosDeOperadores(), kvl::KVL20600::PKID_MOVIMIENTO);
  std::int64_t highlighted = 0;
  list.Page(20, &highlighted);
  bool read = true;
  // No order or range is changed, so a pass leaves nothing to undo. The result is kept and tested
  // after the timing, because a row that failed to read would give a time that means nothing.
  Timed(state, "View_MovementsDriverHold", [&] { read = list.View().Reget(highlighted, {kvl::Access::KVL03600.get()}); });
  if (!read) kvl::bench::Fail(state, "the row is not read again");
}
BENCHMARK(BM_View_MovementsDriverHold)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_View_ExpensesConceptTab(benchmark::State& state) {
  // The concept's record in KVL20720 takes the part that the driver's has for the movements.
  ViewHeldTab(state, "View_ExpensesConceptTab", kvl::GastosDeOficina(), kvl::KVL20830::PKMOVIMIENTO,
              kvl::KVL20830::FKID_TGASTO, kvl::KVL20830::F::KVL20833, kvl::Access::KVL20720);
}
BENCHMARK(BM_View_ExpensesConceptTab)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The reads the inventory makes: the units by type, each with its taxi
// data, its driver's name and its work orders.
void BM_Raw_InventoryReads(benchmark::State& state) {
  data();
  // One row for a unit, whether or not it has taxi data or a driver. The order by KVL03213 is the
  // grouping by type, with _pos settling the units of one type.
  sqlite3_stmt* units = Prepare(
      "SELECT u.KVL03211, u.KVL03212, u.KVL03213, u.KVL03214, u.KVL03215, u.KVL03216, u.KVL03217, u.KVL03219,"
      " u.KVL03220, u.KVL03232, d.KVL20105, d.KVL20106, o.KVL03402 FROM \"main\".\"KVL03210\" u"
      " LEFT JOIN \"main\".\"KVL20100\" d ON d.KVL20101 = u.KVL03211"
      " LEFT JOIN \"main\".\"KVL03600\" o ON o.KVL03601 = u.KVL03220 ORDER BY u.KVL03213, u._pos");
  // Run anew for each unit. With 10,000 units of ten orders, a pass makes 10,000 look-ups and
  // returns 100,000 rows.
  sqlite3_stmt* orders = Prepare(
      "SELECT KVL09802, KVL09804, KVL09805, KVL09809, KVL09809A, KVL09819 FROM \"main\".\"KVL09800\""
      " WHERE KVL09806 = ? ORDER BY _pos");
  if (units == nullptr || orders == nullptr) return kvl::bench::Fail(state, "the reads do not prepare");
  Timed(state, "Raw_InventoryReads", [&] {
    int n = 0;
    while (sqlite3_step(units) == SQLITE_ROW) {
      // The unit number is read from the current row before units moves on, and has to be column 0
      // of its select list.
      sqlite3_bind_int(orders, 1, sqlite3_column_int(units, 0));
      n += kvl::bench::RawRows(orders);
    }
    // Puts the outer statement back to its first unit for the next pass; the inner one is left to
    // RawRows.
    sqlite3_reset(units);
    benchmark::DoNotOptimize(n);
  });
  sqlite3_finalize(units);
  sqlite3_finalize(orders);
}
BENCHMARK(BM_Raw_InventoryReads)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_Inventory_Fill(benchmark::State& state) {
  data();
  // One object serves all the passes, and the counter is read from it after the last.
  kvl::taxis::InventoryData inventory;
  Timed(state, "Inventory_Fill", [&] { kvl::taxis::FillInventory({}, inventory); });
  state.counters["units"] = static_cast<double>(inventory.QIMPRIME.Records());
}
BENCHMARK(BM_Inventory_Fill)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
