// The trip movement list over 1,000,000 movements (KAVREL_BENCH_ROWS gives
// another number), each joined to its settlement, driver, unit, supplier,
// concept and trip, and through the trip to its route, as a user works it
// through the headless window server: the window opening to its first page
// (by operation date), and the trip tab's locator answering an office typed
// on the list with its page. Each against the same pages read by one raw
// prepared SQL statement over the same joins in the same database (the
// locator: one page for each key). The ratios are printed at the end.
// The opening also against a bare thread that opens the database file and
// reads that page.
// The pages read again on the open list also against their raw page read on
// a worker thread woken for it, as the window's thread reads it.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <memory>
#include <string>

#include "bench_company.h"
#include "bench_list.h"
#include "bench_timing.h"
#include "bench_trips.h"
#include "bench_view.h"
#include "data/frame/globals.h"
#include "runtime/storage/session.h"
#include "runtime/storage/storage.h"
#include "runtime/ui/headless.h"
#include "runtime/ui/thread.h"
#include "tables/driver_catalogs.h"
#include "tables/suppliers.h"
#include "tables/trip_movements.h"
#include "tables/trips.h"
#include "traffic/movements/movements.h"

namespace kvl {
const catalog::Member& MovimientosDeViajes();
}  // namespace kvl

namespace {

constexpr kvl::LONG kToday = 80000;
constexpr int kTrips = 20000, kOffices = 100, kDrivers = 2000, kUnits = 1000, kSuppliers = 500, kConcepts = 40,
              kRoutes = 300;
const std::string kTitle = "Movimientos de Viajes";
const char* kOfficeTyped = "O05";

using kvl::bench::Timed;

kvl::bench::Ratios ratios{"movement list",
                          {{"OpenFirstPage", "List_OpenFirstPage", "Raw_JoinFirstPage"},
                           {"LocatorPage, until the threads settled", "List_LocatorPage_Settled", "Raw_JoinLocatorPage"},
                           {"LocatorPage, the view alone", "View_LocatorPage", "Raw_JoinLocatorPage"},
                           {"LocatorPage, raw SQL of the view's columns", "Raw_ViewColumnsLocatorPage", "Raw_JoinLocatorPage"},
                           {"LocatorPage, the view alone against raw SQL of its columns", "View_LocatorPage",
                            "Raw_ViewColumnsLocatorPage"}}};
kvl::bench::PageRatios pages{"movement list", {{"LocatorPage", "List_LocatorPage", "Raw_JoinLocatorPage"}}};
// The list's page against its view's alone: what the keys, the fill, the
// show and the window's messages add to the statement's page.
kvl::bench::Ratios viewRatios{"movement list",
                              kvl::bench::WithMedians({{"LocatorPage", "List_LocatorPage", "View_LocatorPage"}}), 1e6,
                              "us", "its view alone"};
kvl::bench::Ratios threadRatios = kvl::bench::ThreadRatios(
    {{"The list window opened to its first page", "List_OpenFirstPage", "Raw_ThreadConnectJoinFirstPage"}});

std::string Office(int i) { return kvl::bench::TripOffice(i, kOffices); }


struct Data {
  kvl::bench::Company company{"kavrel-movement-list-bench"};
  std::shared_ptr<kvl::ui::HeadlessServer> server;
  sqlite3* db = nullptr;
  int movements = kvl::bench::RowsWanted(1000000);

  Data() {
    using namespace kvl;
    const std::string& base = company.base;
    bench::FillDrivers(base, kDrivers);
    bench::FillUnits(base, kUnits);
    bench::Fill<KVL00400>(desc::KVL00400, base + "KVL00400.Kdt", kSuppliers, [](KVL00400& r, int i) {
      r.KVL00401 = static_cast<ULONG>(i);
      r.KVL00402 = "Proveedor " + std::to_string(i);
    });
    bench::Fill<KVL03800>(desc::KVL03800, base + "KVL03800.Kdt", kConcepts, [](KVL03800& r, int i) {
      r.KVL03801 = static_cast<ULONG>(i);
      r.KVL03802 = "Concepto " + std::to_string(i);
      r.KVL03803 = "Cargo";
    });
    bench::FillRoutes(base, kRoutes);
    bench::FillSettlements(base, 50, kToday);
    bench::Fill<KVL03910>(desc::KVL03910, base + "KVL03910.Kdt", kTrips, [](KVL03910& r, int i) {
      r.KVL03911 = Office(i);
      r.KVL03912 = static_cast<ULONG>(i);
      r.KVL03913 = "Cargado";
      r.KVL03915 = kToday - i % 400;
      r.KVL03918 = static_cast<ULONG>(i % kUnits + 1);
      r.KVL03919 = static_cast<ULONG>(i % kRoutes + 1);
      r.KVL03925 = static_cast<ULONG>(i % kDrivers + 1);
    });
    // Every tenth movement without a trip, every seventh settled.
    bench::Fill<KVL03930>(desc::KVL03930, base + "KVL03930.Kdt", movements, [](KVL03930& r, int i) {
      const int trip = i % kTrips + 1;
      if (i % 10 != 0) {
        r.KVL03931 = Office(trip);
        r.KVL03932 = static_cast<ULONG>(trip);
      }
      r.KVL03933 = kToday;
      r.KVL03934 = static_cast<ULONG>(i % kConcepts + 1);
      r.KVL03935 = static_cast<ULONG>(i % kSuppliers + 1);
      r.KVL03936 = "A";
      r.KVL03937 = static_cast<ULONG>(i);
      r.KVL03940 = static_cast<ULONG>(kToday - i % 700);
      r.KVL03941 = static_cast<ULONG>(i % kUnits + 1);
      r.KVL03942 = static_cast<ULONG>(i % kDrivers + 1);
      r.KVL03944 = kvl::Number(i % 5000);
      r.KVL03945 = i % 7 == 0 ? static_cast<ULONG>(i % 50 + 1) : 0;
    });
    Access::KVL03930->Open();
    db = kvl::bench::Company::RawDb(Access::KVL03930);
    GLO.ENTROSUPER = 1;
    GLO.KVLFECHA = kToday;
    server = std::make_shared<ui::HeadlessServer>();
    ui::SetWindowServer(server);
  }
};

Data& data() {
  static Data d;
  return d;
}

// The columns the list shows.
constexpr const char* kShownColumns =
    "m._pos, m.KVL03940, m.KVL03936, m.KVL03937, m.KVL03935, m.KVL03935A, p.KVL00402, m.KVL03931,"
    " m.KVL03932, c.KVL03801, c.KVL03802, m.KVL03944, o.KVL03402, r.KVL03402, u.KVL03212, m.KVL03933,"
    " m.KVL03945, l.KVL03912";
// The columns the list's view reads (a diagnostic): those shown, the links
// of its joins and each joined row's position (its joins are read in part,
// without their change counters).
constexpr const char* kViewColumns =
    "m._pos, m.KVL03931, m.KVL03932, m.KVL03933, m.KVL03934, m.KVL03935, m.KVL03935A, m.KVL03936, m.KVL03937,"
    " m.KVL03940, m.KVL03941, m.KVL03942, m.KVL03944, m.KVL03945, l._pos, l.KVL03912, o._pos, o.KVL03402,"
    " u._pos, u.KVL03212, p._pos, p.KVL00402, c._pos, c.KVL03802, t._pos, r._pos, r.KVL03402";

std::string JoinSql(const std::string& where, const std::string& order, const char* columns = kShownColumns) {
  return std::string("SELECT ") + columns +
         " FROM \"main\".\"KVL03930\" m"
         " LEFT JOIN \"main\".\"KVL03900\" l ON l.KVL03901 = m.KVL03945"
         " LEFT JOIN \"main\".\"KVL03600\" o ON o.KVL03601 = m.KVL03942"
         " LEFT JOIN \"main\".\"KVL03210\" u ON u.KVL03211 = m.KVL03941"
         " LEFT JOIN \"main\".\"KVL00400\" p ON p.KVL00401 = m.KVL03935 AND p.KVL00401A = m.KVL03935A COLLATE KVL_NOCASE"
         " LEFT JOIN \"main\".\"KVL03800\" c ON c.KVL03801 = m.KVL03934"
         " LEFT JOIN \"main\".\"KVL03910\" t ON t.KVL03911 = m.KVL03931 COLLATE KVL_NOCASE AND t.KVL03912 = m.KVL03932"
         " LEFT JOIN \"main\".\"KVL03400\" r ON r.KVL03401 = t.KVL03919" +
         where + " ORDER BY " + order + ", m._pos LIMIT 20";
}

sqlite3_stmt* Prepare(const std::string& sql) { return kvl::bench::RawPrepare(data().db, sql); }

void BM_Raw_JoinFirstPage(benchmark::State& state) {
  sqlite3_stmt* st = Prepare(JoinSql("", "m.KVL03940"));
  if (st == nullptr) return kvl::bench::Fail(state, "the join does not prepare");
  Timed(state, "Raw_JoinFirstPage", [&] { benchmark::DoNotOptimize(kvl::bench::RawRows(st)); });
  sqlite3_finalize(st);
}
BENCHMARK(BM_Raw_JoinFirstPage)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The page read on a thread of its own over a connection of its own.
void BM_Raw_ThreadConnectJoinFirstPage(benchmark::State& state) {
  data();
  kvl::bench::RawThreadConnectPage(state, "Raw_ThreadConnectJoinFirstPage",
                                   kvl::bench::DatabaseFile(kvl::Access::KVL03930), JoinSql("", "m.KVL03940"));
}
BENCHMARK(BM_Raw_ThreadConnectJoinFirstPage)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_List_OpenFirstPage(benchmark::State& state) {
  kvl::bench::OpenFirstPage(state, *data().server, kvl::BrowseKVL03930, kTitle);
}
BENCHMARK(BM_List_OpenFirstPage)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The pages the list reads for one iteration of the locator below: one for
// each key, the three back spaces and then the office typed afresh (an
// empty locator reads from the first office); on the timing thread, or
// each on a worker woken for its key.
void LocatorPages(benchmark::State& state, const char* name, bool woken, const char* columns = kShownColumns) {
  sqlite3_stmt* st =
      Prepare(JoinSql(" WHERE m.KVL03931 COLLATE KVL_NOCASE >= ?", "m.KVL03931 COLLATE KVL_NOCASE, m.KVL03932", columns));
  if (st == nullptr) return kvl::bench::Fail(state, "the join does not prepare");
  const std::string offices[] = {kOfficeTyped, "O06"};
  bool flip = false;
  int rows = 0;
  const auto page = [&](const std::string& office, std::size_t n) {
    sqlite3_bind_text(st, 1, office.c_str(), static_cast<int>(n), SQLITE_TRANSIENT);
    rows = kvl::bench::RawRows(st);
  };
  kvl::bench::TimedReads(state, name, woken, [&](auto&& hop) {
    flip = !flip;
    const std::string& before = offices[flip ? 1 : 0];
    const std::string& typed = offices[flip ? 0 : 1];
    for (std::size_t n = before.size(); n-- > 0;) hop([&] { page(before, n); });
    for (std::size_t n = 1; n <= typed.size(); ++n) hop([&] { page(typed, n); });
  });
  state.counters["rows"] = rows;
  sqlite3_finalize(st);
}

void BM_Raw_JoinLocatorPage(benchmark::State& state) { LocatorPages(state, "Raw_JoinLocatorPage", false); }
BENCHMARK(BM_Raw_JoinLocatorPage)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_Raw_JoinLocatorPage_RoundTrip(benchmark::State& state) {
  LocatorPages(state, "Raw_JoinLocatorPage_RoundTrip", true);
}
BENCHMARK(BM_Raw_JoinLocatorPage_RoundTrip)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The raw pages again with every column the list's view reads: how much of
// the view's page is its columns.
void BM_Raw_ViewColumnsLocatorPage(benchmark::State& state) {
  LocatorPages(state, "Raw_ViewColumnsLocatorPage", false, kViewColumns);
}
BENCHMARK(BM_Raw_ViewColumnsLocatorPage)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The same six pages read by the list's view alone (its statement, cells
// taken, nothing shown): the locator's text as a mark read at or after,
// an empty one from the first row.
void BM_View_LocatorPage(benchmark::State& state) {
  data();
  kvl::bench::ListView list(kvl::MovimientosDeViajes(), kvl::KVL03930::FKID_VIAJE);
  kvl::ViewManager& view = list.View();
  const std::string offices[] = {kOfficeTyped, "O06"};
  bool flip = false;
  int rows = 0;
  const auto page = [&](const std::string& office, std::size_t n) {
    kvl::SqlValue v;
    const bool marked = n > 0 && view.TypedValue(office.substr(0, n), v);
    const kvl::ViewMark mark{{v}, 0};
    rows = view.ReadCells(20, false, marked ? &mark : nullptr, true, [](kvl::ViewManager::PageRow& row) {
      benchmark::DoNotOptimize(row.cells);
      return true;
    });
  };
  Timed(state, "View_LocatorPage", [&] {
    flip = !flip;
    const std::string& before = offices[flip ? 1 : 0];
    const std::string& typed = offices[flip ? 0 : 1];
    for (std::size_t n = before.size(); n-- > 0;) page(before, n);
    for (std::size_t n = 1; n <= typed.size(); ++n) page(typed, n);
  });
  state.counters["rows"] = rows;
}
BENCHMARK(BM_View_LocatorPage)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The trip tab's locator: an office typed key by key on the list, until the
// page it found reaches the server (and until the threads settled).
void BM_List_LocatorPage(benchmark::State& state) {
  Data& d = data();
  kvl::ui::START(kvl::BrowseKVL03930);
  d.server->WaitWindow(kTitle);
  d.server->PickTab(kTitle, "&4) Por Informe");
  d.server->Settle();
  // Keys go to the locator while the list has the focus.
  d.server->Enter(kTitle, "?Browse:1");
  d.server->Settle();
  bool flip = false;
  int rows = 0;
  kvl::bench::TimedToPage(
      state, "List_LocatorPage", "List_LocatorPage_Settled", *d.server, [] {},
      [&] {
        flip = !flip;
        for (int i = 0; i < 3; ++i) d.server->Key(kTitle, kvl::ui::key::BackSpace, "?Browse:1");
        for (const char c : std::string(flip ? kOfficeTyped : "O06")) {
          const kvl::ui::Outcome o = d.server->Key(kTitle, c, "?Browse:1");
          if (!o.ok) kvl::bench::Failed("%s\n", o.error.c_str());
        }
        d.server->Settle();
        rows = d.server->RowCount(kTitle, "?Browse:1");
      },
      [] {});
  state.counters["rows"] = rows;
  kvl::bench::CloseList(*d.server, kTitle);
}
BENCHMARK(BM_List_LocatorPage)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
