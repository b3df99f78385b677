// The maintenance statistics over KAVREL_BENCH_ROWS work orders (1,000,000
// unless given) of 100 units over a year, one part line on every other
// order: a month per unit (each unit's orders through the equipment key,
// the part lines of the counted ones through the order key) and a month of
// one unit day by day (each day's orders through the operation-date key);
// against the raw SQLite reads beneath them. The ratios are printed at the
// end.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <string>

#include "bench_company.h"
#include "bench_timing.h"
#include "maintenance/statistics/maintenance_statistics.h"
#include "runtime/core/datetime.h"
#include "tables/collaborators.h"
#include "tables/drivers_routes.h"
#include "tables/suppliers.h"
#include "tables/traffic_catalogs.h"
#include "tables/units.h"
#include "tables/warehouse_movements.h"
#include "tables/work_orders.h"

namespace {

kvl::bench::Ratios ratios{"maintenance statistics",
                          {{"By unit", "Mtto_ByUnit", "Raw_ByUnit"}, {"By day", "Mtto_ByDay", "Raw_ByDay"}},
                          1e3,
                          "ms"};

constexpr int kUnits = 100;

struct Data : kvl::bench::RawDatabase {
  kvl::bench::Company company{"kavrel-mstats-bench", true};
  int rows = kvl::bench::RowsWanted(1000000);
  long first = kvl::Date(1, 1, 2009);
  std::string parts;  // the part lines' table, with its schema

  Data() {
    kvl::bench::Company::Open({kvl::Access::KVL09800, kvl::Access::KVL09900, kvl::Access::KVL03210,
                               kvl::Access::KVL03310, kvl::Access::KVL03100, kvl::Access::KVL00400,
                               kvl::Access::KVL01600, kvl::Access::KVL06000});
    Attach(kvl::Access::KVL09800);
    schema += ".";
    parts = schema + "\"KVL09900\"";
    const auto n = [](int to) {
      return "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " + std::to_string(to) + ") ";
    };
    Exec("BEGIN IMMEDIATE");
    Exec(n(kUnits) + "INSERT INTO " + schema + "\"KVL03210\"(KVL03211, KVL03212) SELECT i, 'ECO-' || i FROM n");
    Exec(n(rows) + "INSERT INTO " + schema + "\"KVL09800\"(KVL09801, KVL09802, KVL09804, KVL09805, KVL09806, "
         "KVL09808, KVL09809, KVL09809A, KVL09814) SELECT i, " + std::to_string(first) + " + i % 365, " +
         std::to_string(first) + " + i % 365 + i % 4, 'Unidad', 1 + i % " + std::to_string(kUnits) +
         ", 1 + i % 20, i % 3, '', 100 + i % 900 FROM n");
    Exec(n(rows / 2) + "INSERT INTO " + parts + "(KVL09901, KVL09902, KVL09903, KVL09906) SELECT 2 * i, 1, 1, "
         "10 + i % 90 FROM n");
    Exec("COMMIT");
  }
};

Data& data() {
  static Data d;
  return d;
}

kvl::mstats::Selection January(kvl::ULONG unit) {
  kvl::mstats::Selection s;
  s.p.period = "Mensual";
  s.p.month = "Enero";
  s.p.year = 2009;
  s.p.selection = "Unidad";
  s.p.key = unit;
  return s;
}

void BM_Mtto_ByUnit(benchmark::State& state) {
  Data& d = data();
  std::size_t listed = 0;
  kvl::bench::Timed(state, "Mtto_ByUnit", [&] {
    kvl::statistics::Statistics s;
    kvl::mstats::Build(January(0), s);
    listed = s.QVENTAS.Records();
  });
  if (listed != static_cast<std::size_t>(kUnits)) kvl::bench::Fail(state, "wrong rows");
  state.counters["rows"] = d.rows;
}
BENCHMARK(BM_Mtto_ByUnit)->UseManualTime()->Iterations(2)->Unit(benchmark::kMillisecond);

void BM_Mtto_ByDay(benchmark::State& state) {
  Data& d = data();
  std::size_t listed = 0;
  kvl::bench::Timed(state, "Mtto_ByDay", [&] {
    kvl::statistics::Statistics s;
    kvl::mstats::Build(January(1), s);
    listed = s.QVENTAS.Records();
  });
  if (listed != 31) kvl::bench::Fail(state, "wrong rows");
  state.counters["rows"] = d.rows;
}
BENCHMARK(BM_Mtto_ByDay)->UseManualTime()->Iterations(2)->Unit(benchmark::kMillisecond);

// For each key from..to, every order the first statement finds and, for
// those delivered in January 2009 (of the unit, when one is given), the part
// lines the second finds by order.
void RawEach(Data& d, const std::string& orders, long from, long to, benchmark::State& state, const char* name,
             long unit = 0) {
  sqlite3_stmt* st = nullptr;
  sqlite3_stmt* lines = nullptr;
  sqlite3_prepare_v2(d.db, orders.c_str(), -1, &st, nullptr);
  const std::string byOrder = "SELECT * FROM " + d.parts + " WHERE KVL09901 = ?1";
  sqlite3_prepare_v2(d.db, byOrder.c_str(), -1, &lines, nullptr);
  if (!st || !lines) return kvl::bench::Fail(state, sqlite3_errmsg(d.db));
  long read = 0;
  kvl::bench::Timed(state, name, [&] {
    read = 0;
    for (long k = from; k <= to; ++k) {
      sqlite3_bind_int64(st, 1, k);
      while (sqlite3_step(st) == SQLITE_ROW) {
        ++read;
        const long operation = sqlite3_column_int64(st, 1);
        if (operation < d.first || operation > d.first + 30 || sqlite3_column_int64(st, 2) == 0) continue;
        if (unit != 0 && sqlite3_column_int64(st, 3) != unit) continue;
        sqlite3_bind_int64(lines, 1, sqlite3_column_int64(st, 0));
        read += kvl::bench::RawRows(lines);
        sqlite3_reset(lines);
      }
      sqlite3_reset(st);
    }
  });
  sqlite3_finalize(st);
  sqlite3_finalize(lines);
  state.counters["rows"] = d.rows;
  benchmark::DoNotOptimize(read);
}

void BM_Raw_ByUnit(benchmark::State& state) {
  Data& d = data();
  RawEach(d, "SELECT KVL09801, KVL09802, KVL09804, KVL09806, * FROM " + d.schema + "\"KVL09800\" WHERE KVL09806 = ?1",
          1, kUnits, state, "Raw_ByUnit");
}
BENCHMARK(BM_Raw_ByUnit)->UseManualTime()->Iterations(2)->Unit(benchmark::kMillisecond);

void BM_Raw_ByDay(benchmark::State& state) {
  Data& d = data();
  // The orders of each day by their date, the unit's kept.
  RawEach(d, "SELECT KVL09801, KVL09802, KVL09804, KVL09806, * FROM " + d.schema + "\"KVL09800\" WHERE KVL09802 = ?1",
          d.first, d.first + 30, state, "Raw_ByDay", 1);
}
BENCHMARK(BM_Raw_ByDay)->UseManualTime()->Iterations(2)->Unit(benchmark::kMillisecond);

}  // namespace
