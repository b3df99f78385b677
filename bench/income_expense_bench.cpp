// Income against expense over KAVREL_BENCH_ROWS trip reports (100,000
// unless given) of one year, each with a waybill line, ten times as many trip
// movements (one in ten without trip, one in ten of a trip not stored, one
// in three of a credit concept) and one fuel note a trip, every trip listed;
// against the raw SQLite reads beneath it: the trips, their lines, the
// movements and the fuel notes in their keys' order, and the concepts. The
// ratio is printed at the end.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <string>
#include <vector>

#include "bench_company.h"
#include "bench_timing.h"
#include "tables/driver_catalogs.h"
#include "tables/drivers_routes.h"
#include "tables/traffic_catalogs.h"
#include "tables/trip_movements.h"
#include "tables/trips.h"
#include "tables/units.h"
#include "traffic/reports/incomes.h"

namespace {

kvl::bench::Ratios ratios{"income against expense", {{"Comparison", "Incomes_Run", "Raw_Run"}}, 1e3, "ms"};

// Trips and fuel notes fall on this day plus 0 to 364, the same span the selection asks for.
constexpr long kFirstDay = 80000;

struct Data : kvl::bench::RawDatabase {
  kvl::bench::Company company{"kavrel-incomes-bench", true};
  int trips = kvl::bench::RowsWanted(100000);
  // Has to stay below trips, as members are initialised in the order they are declared. With
  // 100,000 trips there are 1,000,000 movements: i = 10 has no trip, i = 11 names trip 100011,
  // which is not stored, and i = 12 goes to trip 13.
  int movements = 10 * trips;

  Data() {
    kvl::bench::Company::Open({kvl::Access::KVL03910, kvl::Access::KVL03920, kvl::Access::KVL03930,
                               kvl::Access::KVL03940, kvl::Access::KVL03800, kvl::Access::KVL03400,
                               kvl::Access::KVL03210, kvl::Access::KVL03100, kvl::Access::KVL03600});
    Attach(kvl::Access::KVL03910);
    // The dot is added once here; the statements below, and the raw reads later, put a quoted
    // table name straight after it.
    schema += ".";
    // Opens an INSERT with a table of the numbers from 1 up: n(4) gives 1, 2, 3, 4. The first row
    // comes without a condition, so even n(0) gives 1.
    const auto n = [](int to) {
      return "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " + std::to_string(to) + ") ";
    };
    const std::string day = std::to_string(kFirstDay);
    Exec("BEGIN IMMEDIATE");
    Exec("INSERT INTO " + schema + "\"KVL03800\"(KVL03801, KVL03802, KVL03803) VALUES (1, 'Casetas', 'Cargo'), "
         "(2, 'Viaticos', 'Cargo'), (3, 'Descuento', 'Crédito')");
    // KVL03219 runs from 0 to 4 while KVL03100 holds only 1 to 4, so ten of the fifty units carry
    // a number with no KVL03100 row.
    Exec(n(50) + "INSERT INTO " + schema + "\"KVL03210\"(KVL03211, KVL03212, KVL03219) SELECT i, 'ECO-' || i, i % 5 FROM n");
    Exec(n(4) + "INSERT INTO " + schema + "\"KVL03100\"(KVL03101, KVL03102) SELECT i, 'Socio ' || i FROM n");
    Exec(n(40) + "INSERT INTO " + schema + "\"KVL03600\"(KVL03601, KVL03402) SELECT i, 'Operador ' || i FROM n");
    Exec(n(20) + "INSERT INTO " + schema + "\"KVL03400\"(KVL03401, KVL03402) SELECT i, 'Ruta ' || i FROM n");
    Exec(n(trips) + "INSERT INTO " + schema + "\"KVL03910\"(KVL03911, KVL03912, KVL03913, KVL03915, KVL03918, "
         "KVL03919, KVL03925) SELECT 'MTY', i, 'Cargado', " + day + " + i % 365, 1 + i % 50, 1 + i % 20, 1 + i % 40 FROM n");
    Exec(n(trips) + "INSERT INTO " + schema + "\"KVL03920\"(KVL03921, KVL03922, KVL03923, KVL03924, KVL03927, "
         "KVL03928) SELECT 'MTY', i, 'CP', i, 1000, 100 FROM n");
    // One in ten without trip, one in ten of a trip not stored.
    Exec(n(movements) + "INSERT INTO " + schema + "\"KVL03930\"(KVL03931, KVL03932, KVL03934, KVL03938, KVL03940, "
         "KVL03941, KVL03942, KVL03937) SELECT CASE WHEN i % 10 = 0 THEN '' ELSE 'MTY' END, "
         "CASE WHEN i % 10 = 0 THEN 0 WHEN i % 10 = 1 THEN " + std::to_string(trips) + " + i ELSE 1 + i % " +
         std::to_string(trips) + " END, 1 + i % 3, 10, " + day + " + i % 400, 1 + i % 50, 1 + i % 40, i FROM n");
    // Date, unit and driver follow the same formulas as the trip with the same i, so a note agrees
    // with its trip. Of the four columns the raw read sorts by, only KVL03954 is given a value
    // here, and it differs in each note.
    Exec(n(trips) + "INSERT INTO " + schema + "\"KVL03940\"(KVL03941, KVL03942, KVL03947, KVL03955, KVL03956, "
         "KVL03957, KVL03954) SELECT 'MTY', i, 50, " + day + " + i % 365, 1 + i % 50, 1 + i % 40, i FROM n");
    Exec("COMMIT");
  }
};

Data& data() {
  static Data d;
  return d;
}

void BM_Incomes_Run(benchmark::State& state) {
  Data& d = data();
  kvl::incomes::Selection s;
  s.grouping = kvl::incomes::Grouping::Date;
  s.dateFrom = kFirstDay;
  // i % 365 is at most 364, so this last day still takes in every trip.
  s.dateTo = kFirstDay + 364;
  std::size_t listed = 0;
  kvl::bench::Timed(state, "Incomes_Run", [&] {
    // Made anew in each run, so no rows carry over and the time includes building and freeing
    // them.
    kvl::incomes::IncomesData rows;
    kvl::incomes::Fill(s, rows);
    listed = rows.QIMPRIME.Records();
  });
  // A lower bound only: fewer rows than trips fails, more is accepted.
  if (listed < static_cast<std::size_t>(d.trips)) kvl::bench::Fail(state, "wrong rows");
  state.counters["trips"] = d.trips;
  state.counters["movements"] = d.movements;
  state.counters["rows"] = static_cast<double>(listed);
}
BENCHMARK(BM_Incomes_Run)->UseManualTime()->Iterations(2)->Unit(benchmark::kMillisecond);

void BM_Raw_Run(benchmark::State& state) {
  Data& d = data();
  const std::string s = d.schema;
  // KVL_NOCASE is not one of SQLite's own collations: it must be registered on this connection or
  // the statements that name it don't prepare. Sorting text by it follows the keys' order.
  const char* key = " COLLATE KVL_NOCASE";
  const std::string reads[] = {
      "SELECT KVL03911, KVL03912, KVL03913, KVL03915, KVL03918, KVL03919, KVL03925 FROM " + s +
          "\"KVL03910\" ORDER BY KVL03911" + key + ", KVL03912",
      "SELECT KVL03921, KVL03922, KVL03927, KVL03928 FROM " + s + "\"KVL03920\" ORDER BY KVL03921" + key + ", KVL03922",
      "SELECT KVL03801, KVL03803 FROM " + s + "\"KVL03800\" ORDER BY KVL03801",
      "SELECT KVL03931, KVL03932, KVL03934, KVL03938, KVL03940, KVL03941, KVL03942 FROM " + s +
          "\"KVL03930\" ORDER BY KVL03931" + key + ", KVL03932, KVL03934, KVL03940, KVL03935, KVL03935A" + key +
          ", KVL03936" + key + ", KVL03937",
      "SELECT KVL03941, KVL03942, KVL03947, KVL03955, KVL03956, KVL03957 FROM " + s +
          "\"KVL03940\" ORDER BY KVL03951, KVL03952" + key + ", KVL03953" + key + ", KVL03954",
  };
  std::vector<sqlite3_stmt*> statements;
  for (const std::string& q : reads) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(d.db, q.c_str(), -1, &st, nullptr) != SQLITE_OK || !st)
      return kvl::bench::Fail(state, sqlite3_errmsg(d.db));
    statements.push_back(st);
  }
  int rows = 0;
  kvl::bench::Timed(state, "Raw_Run", [&] {
    // Started afresh so the counter shows one pass and not a sum. With 100,000 trips a pass reads
    // 100,000 trips, 100,000 lines, 3 concepts, 1,000,000 movements and 100,000 notes: 1,300,003
    // rows.
    rows = 0;
    for (sqlite3_stmt* st : statements) rows += kvl::bench::RawRows(st);
  });
  for (sqlite3_stmt* st : statements) sqlite3_finalize(st);
  state.counters["rows"] = rows;
}
BENCHMARK(BM_Raw_Run)->UseManualTime()->Iterations(2)->Unit(benchmark::kMillisecond);

}  // namespace
