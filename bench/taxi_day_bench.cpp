// The taxi office's day over 1,000,000 remittances (KAVREL_BENCH_ROWS gives
// another number) of 5,000 drivers, 10,000 of them of driver 1 and 10,000
// not yet cut: the remittance list opening to its first page and its
// driver's tab, the proposals of a new remittance for driver 1, and a cash
// cut gathering the uncut remittances and the drivers' pending rents. Each
// against the same reads done by raw prepared SQL statements in the same
// database. The ratios are printed at the end.
// The opening also against a bare thread that opens the database file and
// reads that page.
// The pages read again on the open list also against their raw page read on
// a worker thread woken for it, as the window's thread reads it.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <memory>
#include <string>

#include "bench_company.h"
#include "bench_fill.h"
#include "bench_list.h"
#include "bench_timing.h"
#include "bench_trips.h"
#include "data/frame/globals.h"
#include "runtime/abc/files/open_tables.h"
#include "runtime/ui/headless.h"
#include "runtime/ui/thread.h"
#include "tables/collaborators.h"
#include "tables/drivers_routes.h"
#include "tables/taxi_receipts.h"
#include "tables/taxis.h"
#include "tables/tools_and_taxi_expenses.h"
#include "tables/traffic_aliases.h"
#include "tables/units.h"
#include "taxis/cash_cut.h"
#include "taxis/rent_rules.h"

namespace kvl {
// Run only as a window procedure, handed to START or OpenFirstPage; the window it opens is then
// found by kTitle.
void BrowseKVL20800();
}  // namespace kvl

namespace {

constexpr kvl::LONG kToday = 80003;  // a Tuesday
// A remittance takes the same number for its unit as for its driver, so kUnits must not fall below
// kDrivers or the join to KVL03210 could miss the highest ones. kDrivers is a multiple of 100,
// which keeps driver 1 at one remittance in a hundred.
constexpr int kDrivers = 5000, kCollaborators = 50, kUnits = 5000;
const std::string kTitle = "Captura Remisiones";

using kvl::bench::Timed;

// A row holds a label, the name the measured side is recorded under and the name of its raw side.
// The names are the strings passed by the benchmarks below, so one changed there must be changed
// here too. The driver's tab is set twice against the same raw page.
kvl::bench::Ratios ratios{"taxi day",
                          {{"remittances, first page", "Remittances_OpenFirstPage", "Raw_RemittancesFirstPage"},
                           {"remittances, driver's tab", "Remittances_DriverTab", "Raw_RemittancesDriverPage"},
                           {"remittances, driver's tab, until the threads settled", "Remittances_DriverTab_Settled",
                            "Raw_RemittancesDriverPage"},
                           {"proposals, 10,000 remittances", "Proposals", "Raw_ProposalReads"},
                           {"cut gathering", "Cut_Gather", "Raw_CutReads"}}};
// Sets the same tab time against the raw page read with woken set, so that handing work to another
// thread costs both sides.
kvl::bench::Ratios roundTripRatios = kvl::bench::RoundTripRatios(
    "taxi day", {{"remittances, driver's tab", "Remittances_DriverTab", "Raw_RemittancesDriverPage_RoundTrip"}});
kvl::bench::Ratios threadRatios =
    kvl::bench::ThreadRatios({{"The remittances list opened to its first page", "Remittances_OpenFirstPage",
                               "Raw_ThreadConnectRemittancesFirstPage"}});

struct Data {
  // Declared first, so it is built before the members below and destroyed after them; the fills
  // take their paths from its base.
  kvl::bench::Company company{"kavrel-taxi-day-bench"};
  std::shared_ptr<kvl::ui::HeadlessServer> server;
  // Borrowed from the storage behind KVL20800; nothing here closes it.
  sqlite3* db = nullptr;
  int rows = kvl::bench::RowsWanted(1000000);

  Data() {
    using namespace kvl;
    const std::string& base = company.base;
    bench::FillDrivers(base, kDrivers);
    bench::FillUnits(base, kUnits, kDrivers);
    bench::FillCollaborators(base, kCollaborators);
    bench::Fill<KVL20000>(desc::KVL20000, base + "KVL20000.Kdt", 1, [](KVL20000& r, int) {
      r.KVL20001 = r.KVL20002 = r.KVL20003 = r.KVL20004 = r.KVL20005 = r.KVL20006 = r.KVL20007 = 1;
      r.KVL20008 = Number(150);
      r.KVL20010 = 1;
      r.KVL20011 = 2;
    });
    bench::Fill<KVL20700>(desc::KVL20700, base + "KVL20700.Kdt", 10, [](KVL20700& r, int i) {
      r.KVL20701 = static_cast<ULONG>(i);
      r.KVL20702 = "Tipo " + std::to_string(i);
      // Only type 10 is a credit. The ledger rows filled below use types 1 to 3, all of them
      // charges, and the lines of KVL20810 use 10.
      r.KVL20703 = i == 10 ? "Crédito" : "Cargo";
      r.KVL20704 = 1;
    });
    bench::Fill<KVL20400>(desc::KVL20400, base + "KVL20400.Kdt", kDrivers, [](KVL20400& r, int i) {
      r.KVL20401 = static_cast<ULONG>(i);
      r.KVL20403 = r.KVL20404 = r.KVL20405 = r.KVL20406 = r.KVL20407 = r.KVL20408 = 1;
      r.KVL20402 = 1;
    });
    bench::Fill<KVL20600>(desc::KVL20600, base + "KVL20600.Kdt", kDrivers * 3, [](KVL20600& r, int i) {
      r.KVL20601 = static_cast<ULONG>(i);
      // Three ledger rows for a driver, one for each of types 1 to 3: rows 1, 2 and 3 are driver
      // 1's, and row 4 is driver 2's type 1. The raw balance query asks for type 1 and so finds
      // one row for a driver.
      r.KVL20605 = static_cast<ULONG>((i - 1) / 3 + 1);
      r.KVL20606 = static_cast<ULONG>((i - 1) % 3 + 1);
      r.KVL20608 = Number(i % 500);
    });
    // A local copy, because the lambda could reach the member only by capturing this.
    const int total = rows;
    bench::Fill<KVL20800>(desc::KVL20800, base + "KVL20800.Kdt", total, [total](KVL20800& r, int i) {
      r.KVL20801 = static_cast<ULONG>(i);
      // Whole-number division puts 3,000 remittances on a day, counted back from the last. Of
      // 1,000,000, numbers 997001 to 1000000 fall on kToday and number 1 falls 333 days earlier.
      r.KVL20802 = static_cast<ULONG>(kToday - (total - i) / 3000);
      r.KVL20803 = static_cast<ULONG>(i % kCollaborators + 1);
      // Every hundredth remittance goes to driver 1 and the rest go round the drivers in turn.
      // Remittance 5001 is driver 2's; remittance 100 would be driver 101's turn but is driver
      // 1's, so driver 101 has none.
      r.KVL20804 = i % 100 == 0 ? 1 : static_cast<ULONG>(i % kDrivers + 1);
      r.KVL20805 = r.KVL20804;
      r.KVL20808 = Number(i % 400);
      // Driver 1's remittances are multiples of 100, so each has 150 here; the uncut ones have odd
      // numbers, so each has zero.
      r.KVL20809 = i % 2 == 0 ? Number(150) : Number(0);
      r.KVL20811 = 1;
      // Zero marks a remittance as not yet cut: 1, 101, 201 and so on, which fall to drivers 2,
      // 102, 202 up to 4902. The others take the date set above, so KVL20802 must be assigned
      // first.
      r.KVL20815 = i % 100 == 1 ? 0 : static_cast<ULONG>(r.KVL20802);
    });
    // A credit line on every hundredth uncut remittance.
    bench::Fill<KVL20810>(desc::KVL20810, base + "KVL20810.Kdt", total / 1000, [](KVL20810& r, int i) {
      r.KVL20811 = static_cast<ULONG>((i - 1) * 1000 + 1);
      r.KVL20812 = 10;
      r.KVL20814 = Number(25);
      r.KVL20816 = 1;
    });
    // The raw connection is taken from this table, so it is opened first, after the fills. The raw
    // statements reach the other tables through the same connection.
    Access::KVL20800->Open();
    db = kvl::bench::Company::RawDb(Access::KVL20800);
    GLO.ENTROSUPER = 1;
    // The day the remittances' dates count back from, so that a run does not depend on the real
    // date.
    GLO.KVLFECHA = kToday;
    server = std::make_shared<ui::HeadlessServer>();
    // Installed before the first START, so that the lists open on the server the benchmarks then
    // question.
    ui::SetWindowServer(server);
  }
};

// Built by the first call and kept, because the benchmark library may call one function several
// times to settle its iteration count and the fill must not run again. The benchmarks call it
// ahead of their timing, which keeps the fill out of the figures.
Data& data() {
  static Data d;
  return d;
}

// The caller owns the statement and finalizes it after testing it for null.
sqlite3_stmt* Prepare(const std::string& sql) { return kvl::bench::RawPrepare(data().db, sql); }

// The where text is empty or starts with a space, since it is joined straight to the last join
// condition. The left joins keep a remittance whose collaborator, driver or unit is not found.
// Within one driver KVL20804 is the same on each row, so _pos alone decides the order and the 20
// rows do not vary between passes.
std::string RemittanceSql(const std::string& where, const std::string& order) {
  return "SELECT m._pos, m.KVL20801, m.KVL20802, m.KVL20803, c.KVL01602, m.KVL20804, o.KVL03402, m.KVL20805,"
         " u.KVL03212, m.KVL20806, m.KVL20807, m.KVL20808, m.KVL20811, m.KVL20812, m.KVL20815"
         " FROM \"main\".\"KVL20800\" m"
         " LEFT JOIN \"main\".\"KVL01600\" c ON c.KVL01601 = m.KVL20803"
         " LEFT JOIN \"main\".\"KVL03600\" o ON o.KVL03601 = m.KVL20804"
         " LEFT JOIN \"main\".\"KVL03210\" u ON u.KVL03211 = m.KVL20805" +
         where + " ORDER BY " + order + ", m._pos LIMIT 20";
}

// The binds fill the ? marks in order; woken has the page read on a worker thread instead of the
// calling one.
void RawPage(benchmark::State& state, const char* name, const std::string& sql,
             const std::vector<kvl::bench::RawBind>& binds = {}, bool woken = false) {
  kvl::bench::RawPage(state, name, data().db, sql, binds, woken);
}

void BM_Raw_RemittancesFirstPage(benchmark::State& state) {
  RawPage(state, "Raw_RemittancesFirstPage", RemittanceSql("", "m.KVL20801"));
}
BENCHMARK(BM_Raw_RemittancesFirstPage)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The page read on a thread of its own over a connection of its own.
void BM_Raw_ThreadConnectRemittancesFirstPage(benchmark::State& state) {
  // Called for its effect: the tables must be filled before another connection opens the file,
  // also when this benchmark is run alone.
  data();
  kvl::bench::RawThreadConnectPage(state, "Raw_ThreadConnectRemittancesFirstPage",
                                   kvl::bench::DatabaseFile(kvl::Access::KVL20800), RemittanceSql("", "m.KVL20801"));
}
BENCHMARK(BM_Raw_ThreadConnectRemittancesFirstPage)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_Remittances_OpenFirstPage(benchmark::State& state) {
  kvl::bench::OpenFirstPage(state, *data().server, kvl::BrowseKVL20800, kTitle, "Remittances_OpenFirstPage");
}
BENCHMARK(BM_Remittances_OpenFirstPage)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The first row's driver: remittance 1, driver 2.
void BM_Raw_RemittancesDriverPage(benchmark::State& state) {
  // Driver 2 has remittances 1, 5001, 10001 and so on, 200 in a million, so LIMIT ends the read
  // long before his rows do.
  RawPage(state, "Raw_RemittancesDriverPage", RemittanceSql(" WHERE m.KVL20804 = ?", "m.KVL20804"), {2});
}
BENCHMARK(BM_Raw_RemittancesDriverPage)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_Raw_RemittancesDriverPage_RoundTrip(benchmark::State& state) {
  // Same statement and same driver as the plain page, so the two times differ by the hand-over to
  // the worker.
  RawPage(state, "Raw_RemittancesDriverPage_RoundTrip", RemittanceSql(" WHERE m.KVL20804 = ?", "m.KVL20804"), {2},
          true);
}
BENCHMARK(BM_Raw_RemittancesDriverPage_RoundTrip)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_Remittances_DriverTab(benchmark::State& state) {
  Data& d = data();
  kvl::ui::START(kvl::BrowseKVL20800);
  d.server->WaitWindow(kTitle);
  // The opening's own reads must be over, or they would run into the first timed pass.
  d.server->Settle();
  int rows = 0;
  kvl::bench::TimedToPage(
      state, "Remittances_DriverTab", "Remittances_DriverTab_Settled", *d.server, [] {},
      [&] {
        d.server->PickTab(kTitle, "&3) Por Operador");
        d.server->Settle();
        // Counted after Settle, when the page is no longer being filled.
        rows = d.server->RowCount(kTitle, "?Browse:1");
      },
      [&] {
        // Back to the first tab, so that the next pass is again a real change of tab.
        d.server->PickTab(kTitle, "&1) Por Remisión");
        d.server->Settle();
      });
  state.counters["rows"] = rows;
  kvl::bench::CloseList(*d.server, kTitle);
}
BENCHMARK(BM_Remittances_DriverTab)->UseManualTime()->Unit(benchmark::kMicrosecond);

// What the proposals read: the driver's remittances, his ledger rows with
// their types, his taxi data and his unit's.
void BM_Raw_ProposalReads(benchmark::State& state) {
  data();
  // Driver 1 is the heavy case: 10,000 remittances in a million against three ledger rows and one
  // taxi row, so this statement returns nearly all the rows.
  sqlite3_stmt* remittances =
      Prepare("SELECT KVL20801, KVL20802, KVL20809, KVL20810 FROM \"main\".\"KVL20800\" WHERE KVL20804 = 1 ORDER BY _pos");
  sqlite3_stmt* ledger = Prepare(
      "SELECT l.KVL20606, l.KVL20608, l.KVL20609, l.KVL20610, t.KVL20703 FROM \"main\".\"KVL20600\" l"
      " LEFT JOIN \"main\".\"KVL20700\" t ON t.KVL20701 = l.KVL20606 WHERE l.KVL20605 = 1 ORDER BY l._pos");
  sqlite3_stmt* taxi = Prepare("SELECT * FROM \"main\".\"KVL20400\" WHERE KVL20401 = 1");
  if (!remittances || !ledger || !taxi) return kvl::bench::Fail(state, "the reads do not prepare");
  // The statements are prepared once, outside the clock. Nothing here resets them between passes,
  // so RawRows has to leave each one ready to start over.
  Timed(state, "Raw_ProposalReads", [&] {
    int n = kvl::bench::RawRows(remittances) + kvl::bench::RawRows(ledger) + kvl::bench::RawRows(taxi);
    benchmark::DoNotOptimize(n);
  });
  for (sqlite3_stmt* s : {remittances, ledger, taxi}) sqlite3_finalize(s);
}
BENCHMARK(BM_Raw_ProposalReads)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_Proposals(benchmark::State& state) {
  data();
  using namespace kvl;
  // Opened outside the clock and held to the end of the function, so that only the proposal is
  // timed.
  OpenTables open({&*Access::KVL20000, &*Access::KVL20400, &*Access::KVL20100, &*Access::KVL21800, &*Access::KVL20600,
                   &*Access::KVL20700, &*Access::KVL20850, &*Access::KVL20910});
  std::size_t lines = 0;
  Timed(state, "Proposals", [&] {
    const taxis::Proposal p = taxis::Propose(taxis::Paper::Remittance, 1, 1, kToday);
    lines = p.charges.size() + p.credits.size();
  });
  state.counters["lines"] = static_cast<double>(lines);
}
BENCHMARK(BM_Proposals)->UseManualTime()->Unit(benchmark::kMicrosecond);

// What the gathering reads: the uncut remittances with their drivers and
// credit lines, then every driver with his taxi data, his paid rent of the
// day, his units' rents and his rent balance.
void BM_Raw_CutReads(benchmark::State& state) {
  data();
  sqlite3_stmt* uncut = Prepare(
      "SELECT m.KVL20801, m.KVL20808, o.KVL03402 FROM \"main\".\"KVL20800\" m"
      " LEFT JOIN \"main\".\"KVL03600\" o ON o.KVL03601 = m.KVL20804 WHERE m.KVL20815 = 0 ORDER BY m.KVL20815, m._pos");
  // Run once for each uncut remittance: 10,000 look-ups in a million rows, one in ten of which
  // finds a line.
  sqlite3_stmt* credits = Prepare("SELECT * FROM \"main\".\"KVL20810\" WHERE KVL20811 = ?");
  sqlite3_stmt* drivers = Prepare(
      "SELECT o.KVL03601, o.KVL03630, t.KVL20405, t.KVL20411, t.KVL20425 FROM \"main\".\"KVL03600\" o"
      " LEFT JOIN \"main\".\"KVL20400\" t ON t.KVL20401 = o.KVL03601 ORDER BY o.KVL03601");
  // Asks only whether such a remittance exists, so it stops at the first.
  sqlite3_stmt* paid = Prepare(
      "SELECT KVL20801 FROM \"main\".\"KVL20800\" WHERE KVL20804 = ? AND KVL20802 = ? AND KVL20809 <> 0 LIMIT 1");
  sqlite3_stmt* units = Prepare(
      "SELECT d.KVL20102 FROM \"main\".\"KVL03210\" u JOIN \"main\".\"KVL20100\" d ON d.KVL20101 = u.KVL03211"
      " WHERE u.KVL03220 = ?");
  sqlite3_stmt* balance = Prepare(
      "SELECT KVL20608, KVL20609, KVL20610 FROM \"main\".\"KVL20600\" WHERE KVL20605 = ? AND KVL20606 = 1");
  if (!uncut || !credits || !drivers || !paid || !units || !balance) return kvl::bench::Fail(state, "the reads do not prepare");
  Timed(state, "Raw_CutReads", [&] {
    int n = 0;
    // This statement stays part-way through its rows while credits runs inside it, which SQLite
    // allows for separate statements on one connection.
    while (sqlite3_step(uncut) == SQLITE_ROW) {
      sqlite3_bind_int(credits, 1, sqlite3_column_int(uncut, 0));
      n += kvl::bench::RawRows(credits);
    }
    sqlite3_reset(uncut);
    while (sqlite3_step(drivers) == SQLITE_ROW) {
      const int driver = sqlite3_column_int(drivers, 0);
      sqlite3_bind_int(paid, 1, driver);
      sqlite3_bind_int(paid, 2, static_cast<int>(kToday));
      // A driver who has paid on the day needs no rent or balance read. With a million remittances
      // that is 1,471 drivers: driver 1 and the odd numbers from 2003 to 4999, bar those ending in
      // 01.
      if (kvl::bench::RawRows(paid) != 0) continue;
      sqlite3_bind_int(units, 1, driver);
      sqlite3_bind_int(balance, 1, driver);
      n += kvl::bench::RawRows(units) + kvl::bench::RawRows(balance);
    }
    sqlite3_reset(drivers);
    benchmark::DoNotOptimize(n);
  });
  for (sqlite3_stmt* s : {uncut, credits, drivers, paid, units, balance}) sqlite3_finalize(s);
}
BENCHMARK(BM_Raw_CutReads)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_Cut_Gather(benchmark::State& state) {
  data();
  using namespace kvl;
  OpenTables open({&*Access::KVL20900, &*Access::KVL21900, &*Access::KVL20910, &*Access::KVL20800, &*Access::KVL21800,
                   &*Access::KVL20830, &*Access::KVL20400, &*Access::KVL20600, &*Access::KVL03600, &*Access::KVL20850,
                   &*Access::KVL20000, &*Access::KVL20100, &*Access::KVL03220, &*Access::KVL20810, &*Access::KVL20700,
                   &*Access::KVL20720});
  // Kept outside the lambda so that the counters can show how much the last pass gathered.
  std::size_t payments = 0, rents = 0;
  Timed(state, "Cut_Gather", [&] {
    const taxis::CutDay day = taxis::BUSCADATOS(kToday);
    payments = day.QREMISIONES.size();
    rents = day.rents.size();
  });
  state.counters["payments"] = static_cast<double>(payments);
  state.counters["rents"] = static_cast<double>(rents);
}
BENCHMARK(BM_Cut_Gather)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
