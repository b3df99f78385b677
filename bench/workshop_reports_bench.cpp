// The work order listing (every order with its task lines, grouped by
// collaborator) and the tasks performed report (every task line) against
// the raw SQLite reads of the same rows in the same order: the orders by
// number and each one's task lines, and the task lines by order with each
// line's order. KAVREL_BENCH_ROWS gives the task lines (1,000,000 unless
// given; 100,000 orders of ten lines at the default), with 200 tasks and
// 50 collaborators. The ratios are printed at the end.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "bench_company.h"
#include "bench_fill.h"
#include "bench_timing.h"
#include "data/frame/globals.h"
#include "maintenance/reports/order_listing.h"
#include "maintenance/reports/task_report.h"
#include "tables/articles.h"
#include "tables/collaborators.h"
#include "tables/drivers_routes.h"
#include "tables/maintenance_plans.h"
#include "tables/suppliers.h"
#include "tables/units.h"
#include "tables/work_orders.h"

namespace {

namespace Access = kvl::Access;
using kvl::bench::UpTo;

// Each entry pairs a report with its raw counterpart by the names given to Timed below.
kvl::bench::Ratios ratios{"workshop_reports",
                          {{"Listing", "Listing_All", "Raw_Listing"}, {"Tasks", "Tasks_All", "Raw_Tasks"}},
                          1e3,
                          "ms"};

// One seeded company for the four benchmarks. None of them writes to its tables, so no reset is
// needed between iterations.
struct Data {
  kvl::bench::Company company{"kavrel-woreports-bench", true};
  int lines = kvl::bench::RowsWanted(1000000);
  // Ten lines per order and at least one order: 1,000,000 lines give 100,000 orders, 7 lines give
  // 1. A line count that is a multiple of ten gives each line an order on file.
  int orders = std::max(1, lines / 10);
  sqlite3* db = nullptr;

  // Schema and label are both quoted, ready to be pasted into a statement.
  std::string T(kvl::AccessRef t) const { return "\"" + kvl::bench::Company::Raw(t).schema + "\".\"" + t.table().label + "\""; }
  // SQLite allocates the message only on an error, so it may be null when printed; freeing null
  // does nothing.
  void Exec(const std::string& sql) const {
    char* message = nullptr;
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message) != SQLITE_OK)
      kvl::bench::Failed("%s: %s\n", sql.c_str(), message ? message : "");
    sqlite3_free(message);
  }

  Data() {
    kvl::bench::Company::Open({Access::KVL09800, Access::KVL09910, Access::KVL09900, Access::KVL09100,
                               Access::KVL05100, Access::KVL01600, Access::KVL03210, Access::KVL03310,
                               Access::KVL00400});
    db = kvl::bench::Company::RawDb(Access::KVL09800);
    // The same word that the orders carry in KVL09805.
    kvl::GLO.NOMBRES[1] = "Unidad";
    kvl::GLO.NOMBRES[2] = "Remolque";
    Exec("BEGIN IMMEDIATE");
    Exec(UpTo(200) + "INSERT INTO " + T(Access::KVL09100) + "(KVL09101, KVL09102, KVL09108) SELECT i, 'Tarea ' || i, i % 9 FROM n");
    Exec(UpTo(50) + "INSERT INTO " + T(Access::KVL01600) +
         "(KVL01601, KVL01602, KVL01604) SELECT i, 'Colaborador ' || i, 'c' || i FROM n");
    Exec(UpTo(1000) + "INSERT INTO " + T(Access::KVL03210) + "(KVL03211, KVL03212, KVL03217) SELECT i, 'T' || i, 'P' || i FROM n");
    // The remainders stay within the rows inserted above: 1 to 1000 for KVL09806 and 1 to 50 for
    // KVL09808. Each third order has 0 in KVL09804; order 4 gets 80004, 80005, 5 and 5.
    Exec(UpTo(orders) + "INSERT INTO " + T(Access::KVL09800) +
         "(KVL09801, KVL09802, KVL09804, KVL09805, KVL09806, KVL09808) SELECT i, 80000 + i % 365, "
         "CASE WHEN i % 3 = 0 THEN 0 ELSE 80001 + i % 365 END, 'Unidad', i % 1000 + 1, i % 50 + 1 FROM n");
    Exec(UpTo(lines) + "INSERT INTO " + T(Access::KVL09910) +
         "(KVL09911, KVL09912, KVL09913, KVL09915, KVL09916, KVL09917) SELECT (i - 1) / 10 + 1, (i - 1) % 10 * 20 + 1, "
         "i % 51, CASE WHEN i % 4 = 0 THEN 0 ELSE 80100 END, 100, i % 7 FROM n");
    Exec("COMMIT");
  }
};

// Seeded on the first call only, so the cost falls outside the measured work.
Data& data() {
  static Data d;
  return d;
}

void BM_Listing_All(benchmark::State& state) {
  Data& d = data();
  kvl::woreports::ListingSelection s;
  s.grouping = "Colaborador";
  s.kind = "Todos";
  s.parts = false;
  // Kept outside the lambda so that its records can be counted after the last iteration; each
  // iteration fills the same object again.
  kvl::woreports::Listing run;
  kvl::bench::Timed(state, "Listing_All", [&] { kvl::woreports::Fill(s, run); });
  state.counters["rows"] = static_cast<double>(run.QIMPRIME.Records());
  state.counters["lines"] = d.lines;
}
BENCHMARK(BM_Listing_All)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_Raw_Listing(benchmark::State& state) {
  Data& d = data();
  using kvl::bench::RawPrepare;
  // The number is selected ahead of the star so that it is column 0 whatever the order of the
  // table's own columns.
  sqlite3_stmt* orders = RawPrepare(d.db, "SELECT KVL09801, * FROM " + d.T(Access::KVL09800) + " ORDER BY KVL09801");
  sqlite3_stmt* lines = RawPrepare(d.db, "SELECT * FROM " + d.T(Access::KVL09910) + " WHERE KVL09911 = ?1");
  std::size_t read = 0;
  // Assigned, not added, so the counter shows what one iteration read.
  kvl::bench::Timed(state, "Raw_Listing", [&] { read = kvl::bench::RawOrdersThenLines(orders, lines); });
  sqlite3_finalize(orders);
  sqlite3_finalize(lines);
  state.counters["read"] = static_cast<double>(read);
}
BENCHMARK(BM_Raw_Listing)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_Tasks_All(benchmark::State& state) {
  Data& d = data();
  kvl::woreports::TaskSelection s;
  s.kind = "Todos";
  // Reused by each iteration, like the listing above, and counted once at the end.
  kvl::woreports::TaskReport run;
  kvl::bench::Timed(state, "Tasks_All", [&] { kvl::woreports::Fill(s, run); });
  state.counters["rows"] = static_cast<double>(run.QIMPRIME.Records());
  state.counters["lines"] = d.lines;
}
BENCHMARK(BM_Tasks_All)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_Raw_Tasks(benchmark::State& state) {
  Data& d = data();
  using kvl::bench::RawPrepare;
  // Sorting by order number brings the lines of one order together, which the comparison with the
  // last number in the loop relies on.
  sqlite3_stmt* lines = RawPrepare(d.db, "SELECT KVL09911, * FROM " + d.T(Access::KVL09910) + " ORDER BY KVL09911");
  sqlite3_stmt* order = RawPrepare(d.db, "SELECT * FROM " + d.T(Access::KVL09800) + " WHERE KVL09801 = ?1");
  std::size_t read = 0;
  kvl::bench::Timed(state, "Raw_Tasks", [&] {
    // Cleared per iteration so that the counter stands for a single pass.
    read = 0;
    // Seeded order numbers start at 1, so the first line never matches.
    long long last = -1;
    while (sqlite3_step(lines) == SQLITE_ROW) {
      ++read;
      const long long id = sqlite3_column_int64(lines, 0);
      // The order is looked up only when the number changes: ten lines of order 1 cost ten steps
      // and one lookup.
      if (id == last) continue;
      last = id;
      sqlite3_bind_int64(order, 1, id);
      read += static_cast<std::size_t>(kvl::bench::RawRows(order));
    }
    // Rewinds the statement; the next iteration then starts at the first line again.
    sqlite3_reset(lines);
  });
  sqlite3_finalize(lines);
  sqlite3_finalize(order);
  state.counters["read"] = static_cast<double>(read);
}
BENCHMARK(BM_Raw_Tasks)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
