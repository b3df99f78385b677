// The fuel notes list over 1,000,000 notes (KAVREL_BENCH_ROWS gives another
// number), each joined to its settlement, driver, unit, supplier, trip and
// fuel type, and through the trip to its route, as a user works it through
// the headless window server: the window opening to its first page (by
// operation date), and the report button filling the print queue with
// every note of the view (the report itself stands in, counting what was
// queued). Each against the same rows read by one raw prepared SQL
// statement over the same joins in the same database. The ratios are
// printed at the end.
// The opening also against a bare thread that opens the database file and
// reads that page.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>

#include "bench_company.h"
#include "bench_list.h"
#include "bench_timing.h"
#include "bench_trips.h"
#include "common/catalog/catalog.h"
#include "data/frame/globals.h"
#include "runtime/storage/session.h"
#include "runtime/storage/storage.h"
#include "runtime/ui/headless.h"
#include "runtime/ui/registry.h"
#include "runtime/ui/thread.h"
#include "tables/driver_catalogs.h"
#include "tables/suppliers.h"
#include "tables/trip_movements.h"
#include "tables/trips.h"
#include "traffic/fuel/fuel_notes_list.h"

namespace {

constexpr kvl::LONG kToday = 80000;
constexpr int kTrips = 20000, kOffices = 100, kDrivers = 2000, kUnits = 1000, kSuppliers = 500, kFuelTypes = 5,
              kRoutes = 300;
const std::string kTitle = "Captura Notas de Combustible";

using kvl::bench::Timed;

kvl::bench::Ratios ratios{"fuel notes list",
                          {{"OpenFirstPage", "List_OpenFirstPage", "Raw_JoinFirstPage"},
                           {"ReportQueue", "List_ReportQueue", "Raw_JoinEveryRow"}}};
kvl::bench::Ratios threadRatios = kvl::bench::ThreadRatios(
    {{"The list window opened to its first page", "List_OpenFirstPage", "Raw_ThreadConnectJoinFirstPage"}});

std::string Office(int i) { return kvl::bench::TripOffice(i, kOffices); }

struct Data {
  kvl::bench::Company company{"kavrel-fuel-notes-list-bench"};
  std::shared_ptr<kvl::ui::HeadlessServer> server;
  sqlite3* db = nullptr;
  int notes = kvl::bench::RowsWanted(1000000);
  std::atomic<std::size_t> queued{0};

  Data() {
    using namespace kvl;
    const std::string& base = company.base;
    bench::FillDrivers(base, kDrivers);
    bench::FillUnits(base, kUnits);
    bench::Fill<KVL00400>(desc::KVL00400, base + "KVL00400.Kdt", kSuppliers, [](KVL00400& r, int i) {
      r.KVL00401 = static_cast<ULONG>(i);
      r.KVL00402 = "Gasolinera " + std::to_string(i);
    });
    bench::Fill<KVL03820>(desc::KVL03820, base + "KVL03820.Kdt", kFuelTypes, [](KVL03820& r, int i) {
      r.KVL03821 = static_cast<ULONG>(i);
      r.KVL03822 = "Combustible " + std::to_string(i);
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
    // Every tenth note without a trip, every seventh settled.
    bench::Fill<KVL03940>(desc::KVL03940, base + "KVL03940.Kdt", notes, [](KVL03940& r, int i) {
      const int trip = i % kTrips + 1;
      if (i % 10 != 0) {
        r.KVL03941 = Office(trip);
        r.KVL03942 = static_cast<ULONG>(trip);
      }
      r.KVL03943 = kToday;
      r.KVL03944 = static_cast<ULONG>(i % kFuelTypes + 1);
      r.KVL03945 = kvl::Number::FromScaled(100000 + i % 50000, 3);
      r.KVL03946 = kvl::Number::FromScaled(2150000, 5);
      r.KVL03950 = kvl::Number::FromScaled(25000 + i % 1000, 4);
      r.KVL03951 = static_cast<ULONG>(i % kSuppliers + 1);
      r.KVL03953 = "A";
      r.KVL03954 = static_cast<ULONG>(i);
      r.KVL03955 = static_cast<ULONG>(kToday - i % 700);
      r.KVL03956 = static_cast<ULONG>(i % kUnits + 1);
      r.KVL03957 = static_cast<ULONG>(i % kDrivers + 1);
      r.KVL03959 = kvl::Number(i % 5000);
      r.KVL03960 = i % 7 == 0 ? static_cast<ULONG>(i % 50 + 1) : 0;
      r.KVL03962 = "Contado";
    });
    Access::KVL03940->Open();
    db = kvl::bench::Company::RawDb(Access::KVL03940);
    GLO.ENTROSUPER = 1;
    GLO.KVLFECHA = kToday;
    GLO.SIS[3] = 1;
    GLO.NOMBRES[1] = "Unidad";
    GLO.NOMBRES[3] = "Operador";
    server = std::make_shared<ui::HeadlessServer>();
    ui::SetWindowServer(server);
    // The report stands in: it only counts what the list queued.
    ui::RegisterProcedure("ReporteKVL03940", [this] {
      if (const catalog::PrintData* print = catalog::CurrentPrint()) queued = print->QIMPRIME.Records();
    });
  }
};

Data& data() {
  static Data d;
  return d;
}

// The list's columns and the print queue's fields, over the list's joins.
std::string JoinSql(const std::string& limit) {
  return "SELECT m._pos, m.KVL03955, m.KVL03953, m.KVL03954, m.KVL03951, m.KVL03952, p.KVL00402, m.KVL03941,"
         " m.KVL03942, f.KVL03822, m.KVL03945, m.KVL03946, m.KVL03959, m.KVL03950, m.KVL03943, m.KVL03956,"
         " u.KVL03212, m.KVL03957, r.KVL03402, o.KVL03402, m.KVL03960, l.KVL03912"
         " FROM \"main\".\"KVL03940\" m"
         " LEFT JOIN \"main\".\"KVL03900\" l ON l.KVL03901 = m.KVL03960"
         " LEFT JOIN \"main\".\"KVL03600\" o ON o.KVL03601 = m.KVL03957"
         " LEFT JOIN \"main\".\"KVL03210\" u ON u.KVL03211 = m.KVL03956"
         " LEFT JOIN \"main\".\"KVL00400\" p ON p.KVL00401 = m.KVL03951 AND p.KVL00401A = m.KVL03952"
         " LEFT JOIN \"main\".\"KVL03910\" t ON t.KVL03911 = m.KVL03941 AND t.KVL03912 = m.KVL03942"
         " LEFT JOIN \"main\".\"KVL03400\" r ON r.KVL03401 = t.KVL03919"
         " LEFT JOIN \"main\".\"KVL03820\" f ON f.KVL03821 = m.KVL03944"
         " ORDER BY m.KVL03955, m._pos" +
         limit;
}

sqlite3_stmt* Prepare(const std::string& sql) { return kvl::bench::RawPrepare(data().db, sql); }

void BM_Raw_JoinFirstPage(benchmark::State& state) {
  sqlite3_stmt* st = Prepare(JoinSql(" LIMIT 20"));
  if (st == nullptr) return kvl::bench::Fail(state, "the join does not prepare");
  Timed(state, "Raw_JoinFirstPage", [&] { benchmark::DoNotOptimize(kvl::bench::RawRows(st)); });
  sqlite3_finalize(st);
}
BENCHMARK(BM_Raw_JoinFirstPage)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The page read on a thread of its own over a connection of its own.
void BM_Raw_ThreadConnectJoinFirstPage(benchmark::State& state) {
  data();
  kvl::bench::RawThreadConnectPage(state, "Raw_ThreadConnectJoinFirstPage",
                                   kvl::bench::DatabaseFile(kvl::Access::KVL03940), JoinSql(" LIMIT 20"));
}
BENCHMARK(BM_Raw_ThreadConnectJoinFirstPage)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_List_OpenFirstPage(benchmark::State& state) {
  kvl::bench::OpenFirstPage(state, *data().server, kvl::BrowseKVL03940, kTitle);
}
BENCHMARK(BM_List_OpenFirstPage)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_Raw_JoinEveryRow(benchmark::State& state) {
  sqlite3_stmt* st = Prepare(JoinSql(""));
  if (st == nullptr) return kvl::bench::Fail(state, "the join does not prepare");
  int rows = 0;
  Timed(state, "Raw_JoinEveryRow", [&] { rows = kvl::bench::RawRows(st); });
  state.counters["rows"] = rows;
  sqlite3_finalize(st);
}
BENCHMARK(BM_Raw_JoinEveryRow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(2);

// The report button on the first tab: every note of the view into the
// print queue, until the report is called with it.
void BM_List_ReportQueue(benchmark::State& state) {
  Data& d = data();
  kvl::ui::START(kvl::BrowseKVL03940);
  d.server->WaitWindow(kTitle);
  d.server->Settle();
  Timed(state, "List_ReportQueue", [&] {
    d.queued = 0;
    d.server->Press(kTitle, "&Reporte");
    d.server->Settle(std::chrono::minutes(10));
  });
  state.counters["rows"] = static_cast<double>(d.queued.load());
  kvl::bench::CloseList(*d.server, kTitle);
}
BENCHMARK(BM_List_ReportQueue)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
