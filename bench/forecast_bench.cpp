// The purchase forecast over a fleet (every unit and trailer, status
// "Pendientes" so the open work orders are read), against the raw SQLite
// reads of the same rows in the same order: the equipment, each one's plan
// associations, last services and work orders, the lines of its open
// orders. KAVREL_BENCH_ROWS gives the last-service rows (1,000,000 unless
// given); the fleet, the work orders and their lines follow from it
// (10,000 units and trailers, 100,000 orders at the default), with 1,000
// plans of five tasks, 200 tasks of three parts and 500 articles. The
// ratio is printed at the end.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "bench_company.h"
#include "bench_fill.h"
#include "bench_timing.h"
#include "data/frame/globals.h"
#include "maintenance/forecast/forecast.h"
#include "tables/articles.h"
#include "tables/drivers_routes.h"
#include "tables/maintenance_plans.h"
#include "tables/stock.h"
#include "tables/suppliers.h"
#include "tables/units.h"
#include "tables/work_orders.h"

namespace {

namespace Access = kvl::Access;
using kvl::bench::UpTo;

// Day number the fixture is built around: GLO.KVLFECHA is set to it and the service, plan and
// order dates are counted back from it, so changing it moves them together.
constexpr kvl::LONG kDate = 81000;

kvl::bench::Ratios ratios{"forecast", {{"Forecast", "Forecast_Fleet", "Raw_Fleet"}}, 1e3, "ms"};

// Fills one company with made-up rows by plain SQL, all derived from a row counter i, so two runs
// of the same size hold the same data. Members are initialised in declaration order, so services
// has to stay ahead of fleet and orders, which are computed from it.
struct Data {
  kvl::bench::Company company{"kavrel-forecast-bench", true};
  int services = kvl::bench::RowsWanted(1000000);
  // 1,000,000 services give 5,000 units and 5,000 trailers; the lower bound keeps two of each when
  // the row count is very small.
  int fleet = std::max(2, services / 200);  // units and trailers each
  int orders = std::max(10, services / 10);
  sqlite3* db = nullptr;
  std::size_t rows = 0;

  // Schema-qualified, quoted table name, needed because every statement runs on the one connection
  // in db whichever table it addresses.
  std::string T(kvl::AccessRef t) const { return "\"" + kvl::bench::Company::Raw(t).schema + "\".\"" + t.table().label + "\""; }
  void Exec(const std::string& sql) const {
    char* message = nullptr;
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message) != SQLITE_OK)
      kvl::bench::Failed("%s: %s\n", sql.c_str(), message ? message : "");
    sqlite3_free(message);
  }

  // The tables are opened before the raw connection is taken from one of them. All the inserts
  // share one transaction, which spares a commit per statement.
  Data() {
    kvl::bench::Company::Open({Access::KVL03210, Access::KVL03310, Access::KVL05100, Access::KVL05400,
                               Access::KVL00400, Access::KVL09100, Access::KVL09130, Access::KVL09400,
                               Access::KVL09410, Access::KVL09420, Access::KVL09110, Access::KVL09120,
                               Access::KVL09800, Access::KVL09910});
    db = kvl::bench::Company::RawDb(Access::KVL03210);
    kvl::GLO.KVLFECHA = kDate;
    const std::string f = std::to_string(fleet), half = std::to_string(services / 2), o = std::to_string(orders);
    Exec("BEGIN IMMEDIATE");
    // Every fiftieth unit gets KVL03232 = 1, the others 0.
    Exec(UpTo(fleet) + "INSERT INTO " + T(Access::KVL03210) +
         "(KVL03211, KVL03212, KVL03238, KVL03232) SELECT i, 'T' || i, 100000 + i % 50000, "
         "CASE WHEN i % 50 = 0 THEN 1 ELSE 0 END FROM n");
    Exec(UpTo(fleet) + "INSERT INTO " + T(Access::KVL03310) + "(KVL03311, KVL03312, KVL03324) SELECT i, 'C' || i, 0 FROM n");
    Exec(UpTo(200) + "INSERT INTO " + T(Access::KVL09100) +
         "(KVL09101, KVL09102, KVL09105, KVL09112, KVL09106, KVL09113) SELECT i, 'Tarea ' || i, 30 + i % 60, 5, "
         "5000 + (i % 10) * 1000, 100 FROM n");
    // Odd plan numbers are for units and even ones for trailers; the association inserts below
    // rely on this.
    Exec(UpTo(1000) + "INSERT INTO " + T(Access::KVL09400) +
         "(KVL09401, KVL09402, KVL09403, KVL09405, KVL09406) SELECT i, 'Plan ' || i, "
         "CASE WHEN i % 2 = 1 THEN 'Unidad' ELSE 'Remolque' END, 90, 20000 FROM n");
    // Integer division puts five consecutive rows on one plan: rows 1 to 5 go to plan 1 with tasks
    // 8, 15, 22, 29 and 36. The step of 7 keeps the five tasks of a plan distinct.
    Exec(UpTo(5000) + "INSERT INTO " + T(Access::KVL09410) +
         "(KVL09411, KVL09422, KVL09423) SELECT i, (i - 1) / 5 + 1, (i * 7) % 200 + 1 FROM n");
    // Each equipment id on one unit plan and one trailer plan.
    Exec(UpTo(fleet) + "INSERT INTO " + T(Access::KVL09420) +
         "(KVL09421, KVL09422, KVL09423, KVL09424) SELECT (i % 500) * 2 + 1, i, " + std::to_string(kDate) +
         " - i % 120, 90000 FROM n");
    // The + 2 selects the even, trailer plans where the insert above selects odd ones: id 1 gets
    // plans 3 and 4, id 500 gets plans 1 and 2.
    Exec(UpTo(fleet) + "INSERT INTO " + T(Access::KVL09420) +
         "(KVL09421, KVL09422, KVL09423, KVL09424) SELECT (i % 500) * 2 + 2, i, " + std::to_string(kDate) +
         " - i % 120, 0 FROM n");
    // Half the services go to each table. A hundred consecutive rows belong to one equipment id
    // and cover the odd tasks 1 to 199, so even tasks have no last service. At the default size
    // 500,000 rows over 5,000 ids give each id exactly one such block.
    for (kvl::AccessRef t : {Access::KVL09110, Access::KVL09120})
      Exec(UpTo(services / 2) + "INSERT INTO " + T(t) +
           "(KVL09111, KVL09112, KVL09113, KVL09114) SELECT ((i - 1) % 100) * 2 + 1, (i - 1) / 100 % " + f + " + 1, " +
           std::to_string(kDate) + " - (i * 13) % 200, 90000 + (i * 37) % 20000 FROM n WHERE i <= " + half);
    // Orders alternate between unit and trailer, two in a row sharing an id, and every fifth has
    // KVL09804 = 0, which marks it open. At the default size the ids repeat every 10,000 orders,
    // so open orders cluster: unit 3 has orders 5, 10005 and so on to 90005, all ten open.
    Exec(UpTo(orders) + "INSERT INTO " + T(Access::KVL09800) +
         "(KVL09801, KVL09805, KVL09806, KVL09804) SELECT i, CASE WHEN i % 2 = 1 THEN 'Unidad' ELSE 'Remolque' END, "
         "(i - 1) / 2 % " + f + " + 1, CASE WHEN i % 5 = 0 THEN 0 ELSE " + std::to_string(kDate - 10) + " END FROM n");
    // With the next insert each order gets two lines on neighbouring tasks; order 5 gets tasks 16
    // and 17.
    Exec(UpTo(orders) + "INSERT INTO " + T(Access::KVL09910) + "(KVL09911, KVL09912) SELECT i, (i * 3) % 200 + 1 FROM n");
    Exec(UpTo(orders) + "INSERT INTO " + T(Access::KVL09910) + "(KVL09911, KVL09912) SELECT i, (i * 3 + 1) % 200 + 1 FROM n");
    Exec(UpTo(20) + "INSERT INTO " + T(Access::KVL00400) + "(KVL00401, KVL00401A, KVL00402) SELECT i, '', 'Proveedor ' || i FROM n");
    Exec(UpTo(500) + "INSERT INTO " + T(Access::KVL05100) +
         "(KVL05101, KVL05101A, KVL05103, KVL05119, KVL05120, KVL05120A) SELECT i, '', 'Refacción ' || i, "
         "10 + i % 90, i % 20 + 1, '' FROM n");
    // Two rows per article, one with KVL05402 = 1 and one with 0.
    Exec(UpTo(1000) + "INSERT INTO " + T(Access::KVL05400) +
         "(KVL05401, KVL05401A, KVL05402, KVL05411, KVL05412, KVL05413) SELECT (i - 1) / 2 + 1, '', i % 2, 10, 5, 3 FROM n");
    // Three parts per task: task 1 takes articles 18, 35 and 52 in quantities 2, 3 and 1.
    Exec(UpTo(600) + "INSERT INTO " + T(Access::KVL09130) +
         "(KVL09131, KVL09132, KVL09132A, KVL09133) SELECT (i - 1) / 3 + 1, (i * 17) % 500 + 1, '', 1 + i % 3 FROM n");
    Exec("COMMIT");
  }
};

// Built on the first call and shared by both benchmarks, which call it before timing starts so
// that the fill is not measured.
Data& data() {
  static Data d;
  return d;
}

void BM_Forecast_Fleet(benchmark::State& state) {
  Data& d = data();
  kvl::forecast::Selection s;
  s.kind = "Todos";
  s.status = "Pendientes";
  kvl::forecast::Data run;
  kvl::bench::Timed(state, "Forecast_Fleet", [&] { kvl::forecast::Fill(s, run); });
  // An empty result would make the timing meaningless, so it fails the benchmark.
  if (run.QIMPRIME.Records() == 0) kvl::bench::Fail(state, "nothing fell due");
  state.counters["due"] = static_cast<double>(run.QTAREAS.size());
  state.counters["rows"] = static_cast<double>(run.QIMPRIME.Records());
  state.counters["services"] = d.services;
}
// The iteration count is fixed at three instead of being left to the library.
BENCHMARK(BM_Forecast_Fleet)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_Raw_Fleet(benchmark::State& state) {
  Data& d = data();
  using kvl::bench::RawPrepare;
  sqlite3_stmt* catalogs[] = {
      RawPrepare(d.db, "SELECT KVL09101, KVL09105, KVL09106, KVL09112, KVL09113 FROM " + d.T(Access::KVL09100)),
      RawPrepare(d.db, "SELECT KVL09401, KVL09403, KVL09405, KVL09406 FROM " + d.T(Access::KVL09400)),
      RawPrepare(d.db, "SELECT KVL09422, KVL09423 FROM " + d.T(Access::KVL09410) + " ORDER BY KVL09422")};
  sqlite3_stmt* units = RawPrepare(d.db, "SELECT * FROM " + d.T(Access::KVL03210) + " ORDER BY KVL03211");
  sqlite3_stmt* trailers = RawPrepare(d.db, "SELECT * FROM " + d.T(Access::KVL03310) + " ORDER BY KVL03311");
  sqlite3_stmt* plans = RawPrepare(d.db, "SELECT * FROM " + d.T(Access::KVL09420) + " WHERE KVL09422 = ?1");
  sqlite3_stmt* unitServices = RawPrepare(d.db, "SELECT * FROM " + d.T(Access::KVL09110) + " WHERE KVL09112 = ?1");
  sqlite3_stmt* trailerServices = RawPrepare(d.db, "SELECT * FROM " + d.T(Access::KVL09120) + " WHERE KVL09112 = ?1");
  sqlite3_stmt* orders = RawPrepare(d.db, "SELECT KVL09801, KVL09804, KVL09805 FROM " + d.T(Access::KVL09800) + " WHERE KVL09806 = ?1");
  sqlite3_stmt* lines = RawPrepare(d.db, "SELECT * FROM " + d.T(Access::KVL09910) + " WHERE KVL09911 = ?1");
  std::size_t read = 0;
  // Binds one key, reads all its rows and adds them to the running count.
  const auto each = [&](sqlite3_stmt* st, long long id) {
    sqlite3_bind_int64(st, 1, id);
    read += static_cast<std::size_t>(kvl::bench::RawRows(st));
  };
  kvl::bench::Timed(state, "Raw_Fleet", [&] {
    // Restarted on each pass, so the counter reports a single pass.
    read = 0;
    for (sqlite3_stmt* c : catalogs) read += static_cast<std::size_t>(kvl::bench::RawRows(c));
    for (const bool unit : {true, false}) {
      sqlite3_stmt* equipment = unit ? units : trailers;
      // The ids are gathered first and the statement reset, so no equipment cursor stays open
      // during the reads per id.
      std::vector<long long> ids;
      while (sqlite3_step(equipment) == SQLITE_ROW) ids.push_back(sqlite3_column_int64(equipment, 0));
      sqlite3_reset(equipment);
      for (const long long id : ids) {
        each(plans, id);
        each(unit ? unitServices : trailerServices, id);
        sqlite3_bind_int64(orders, 1, id);
        // Open orders are picked out in memory by a zero in column 1. The statement must be reset
        // before the next id, since SQLite refuses to bind to one still being stepped.
        std::vector<long long> open;
        while (sqlite3_step(orders) == SQLITE_ROW)
          if (sqlite3_column_int64(orders, 1) == 0) open.push_back(sqlite3_column_int64(orders, 0));
        sqlite3_reset(orders);
        for (const long long o : open) each(lines, o);
      }
    }
  });
  for (sqlite3_stmt* st : {catalogs[0], catalogs[1], catalogs[2], units, trailers, plans, unitServices,
                           trailerServices, orders, lines})
    sqlite3_finalize(st);
  // Counts catalog, plan, service and line rows; equipment and order rows are stepped through
  // above without being added.
  state.counters["read"] = static_cast<double>(read);
  state.counters["services"] = d.services;
}
BENCHMARK(BM_Raw_Fleet)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
