// The fuel statistics over KAVREL_BENCH_ROWS fuel notes (1,000,000 unless
// given) of 100 units over a year: a month of one unit day by day (the
// notes of each day through the operation-date key) and a month per unit
// (each unit's notes through its key, the dates filtered in memory); against
// the raw SQLite reads beneath them: the notes of each day, and the notes of
// each unit, by key. The ratios are printed at the end.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <string>

#include "bench_company.h"
#include "bench_timing.h"
#include "runtime/core/datetime.h"
#include "tables/drivers_routes.h"
#include "tables/suppliers.h"
#include "tables/traffic_catalogs.h"
#include "tables/trip_movements.h"
#include "tables/units.h"
#include "tables/warehouse_movements.h"
#include "traffic/fuel/fuel_statistics.h"

namespace {

kvl::bench::Ratios ratios{"fuel statistics",
                          {{"By day", "Fuel_ByDay", "Raw_ByDay"}, {"By entity", "Fuel_ByUnit", "Raw_ByUnit"}},
                          1e3,
                          "ms"};

constexpr int kUnits = 100;

struct Data : kvl::bench::RawDatabase {
  kvl::bench::Company company{"kavrel-fuelstats-bench", true};
  int rows = kvl::bench::RowsWanted(1000000);
  long first = kvl::Date(1, 1, 2009);

  Data() {
    kvl::bench::Company::Open({kvl::Access::KVL03940, kvl::Access::KVL03210, kvl::Access::KVL03600,
                               kvl::Access::KVL03100, kvl::Access::KVL00400, kvl::Access::KVL06000});
    Attach(kvl::Access::KVL03940);
    schema += ".";
    const auto n = [](int to) {
      return "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " + std::to_string(to) + ") ";
    };
    Exec("BEGIN IMMEDIATE");
    Exec(n(kUnits) + "INSERT INTO " + schema + "\"KVL03210\"(KVL03211, KVL03212) SELECT i, 'ECO-' || i FROM n");
    Exec(n(rows) + "INSERT INTO " + schema + "\"KVL03940\"(KVL03951, KVL03952, KVL03953, KVL03954, KVL03955, "
         "KVL03956, KVL03957, KVL03947, KVL03945, KVL03948, KVL03949, KVL03962) SELECT 1 + i % 7, '', 'A', i, " +
         std::to_string(first) + " + i % 365, 1 + i % " + std::to_string(kUnits) +
         ", 1 + i % 40, 1 + i % 90, 1 + i % 50, 1000, 1000 + i % 600, 'Contado' FROM n");
    Exec("COMMIT");
  }
};

Data& data() {
  static Data d;
  return d;
}

kvl::fuelstats::Selection January(kvl::ULONG unit) {
  kvl::fuelstats::Selection s;
  s.p.period = "Mensual";
  s.p.month = "Enero";
  s.p.year = 2009;
  s.p.selection = "Unidad";
  s.p.key = unit;
  return s;
}

void BM_Fuel_ByDay(benchmark::State& state) {
  Data& d = data();
  std::size_t listed = 0;
  kvl::bench::Timed(state, "Fuel_ByDay", [&] {
    kvl::statistics::Statistics s;
    kvl::fuelstats::Build(January(1), s);
    listed = s.QVENTAS.Records();
  });
  if (listed != 31) kvl::bench::Fail(state, "wrong rows");
  state.counters["rows"] = d.rows;
}
BENCHMARK(BM_Fuel_ByDay)->UseManualTime()->Iterations(2)->Unit(benchmark::kMillisecond);

void BM_Fuel_ByUnit(benchmark::State& state) {
  Data& d = data();
  std::size_t listed = 0;
  kvl::bench::Timed(state, "Fuel_ByUnit", [&] {
    kvl::statistics::Statistics s;
    kvl::fuelstats::Build(January(0), s);
    listed = s.QVENTAS.Records();
  });
  if (listed != static_cast<std::size_t>(kUnits)) kvl::bench::Fail(state, "wrong rows");
  state.counters["rows"] = d.rows;
}
BENCHMARK(BM_Fuel_ByUnit)->UseManualTime()->Iterations(2)->Unit(benchmark::kMillisecond);

// Every row of a statement with one bound key, for each key from..to.
void RawEach(Data& d, const std::string& query, long from, long to, benchmark::State& state, const char* name) {
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(d.db, query.c_str(), -1, &st, nullptr);
  if (!st) return kvl::bench::Fail(state, sqlite3_errmsg(d.db));
  int read = 0;
  kvl::bench::Timed(state, name, [&] {
    read = 0;
    for (long k = from; k <= to; ++k) {
      sqlite3_bind_int64(st, 1, k);
      read += kvl::bench::RawRows(st);
      sqlite3_reset(st);
    }
  });
  sqlite3_finalize(st);
  state.counters["rows"] = d.rows;
  benchmark::DoNotOptimize(read);
}

void BM_Raw_ByDay(benchmark::State& state) {
  Data& d = data();
  RawEach(d, "SELECT * FROM " + d.schema + "\"KVL03940\" WHERE KVL03955 = ?1", d.first, d.first + 30, state,
          "Raw_ByDay");
}
BENCHMARK(BM_Raw_ByDay)->UseManualTime()->Iterations(2)->Unit(benchmark::kMillisecond);

void BM_Raw_ByUnit(benchmark::State& state) {
  Data& d = data();
  RawEach(d, "SELECT * FROM " + d.schema + "\"KVL03940\" WHERE KVL03956 = ?1", 1, kUnits, state, "Raw_ByUnit");
}
BENCHMARK(BM_Raw_ByUnit)->UseManualTime()->Iterations(2)->Unit(benchmark::kMillisecond);

}  // namespace
