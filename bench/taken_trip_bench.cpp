// The taken-number check of a new trip (is the number stored for its office,
// and if so the office's highest number) over the trips of one office,
// against the same two raw SQLite queries on the same database. The trips
// are made afresh in a temporary folder by one raw INSERT in one
// transaction; KAVREL_BENCH_ROWS sets how many of the office (100000 unless
// given), beside as many of another office. Each iteration checks 1000
// numbers, taken ones and free ones. The ratio is printed at the end.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <string>

#include "bench_company.h"
#include "bench_timing.h"
#include "common/trips/trips.h"
#include "tables/traffic_aliases.h"
#include "tables/trips.h"

namespace {

constexpr int kChecks = 1000;

kvl::bench::Ratios ratios{"check",
                             {{"TakenTrip (" + std::to_string(kChecks) + " numbers)", "Check_TakenTrip",
                               "Raw_TakenTrip"}},
                             1e3,
                             "ms"};

// The trips of office "OF1" (numbers 1..rows, every tenth left free) and of
// the office "OF2" after it, with numbers above them.
struct Data : kvl::bench::RawDatabase {
  kvl::bench::Company company{"kavrel-taken-trip-bench", true};
  int rows = kvl::bench::RowsWanted(100000);

  Data() {
    kvl::bench::Company::Open({kvl::Access::KVL03910, kvl::Access::KVL13910});
    Attach(kvl::Access::KVL03910);
    Exec("BEGIN IMMEDIATE");
    const std::string n = "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
                          std::to_string(rows) + ") INSERT INTO " + schema +
                          ".\"KVL03910\"(KVL03911, KVL03912, KVL03913, KVL03914, KVL03918, KVL03921) ";
    Exec(n + "SELECT 'OF1', i, 'Cargado', 80000 + i % 365, i % 50 + 1, i * 10 FROM n WHERE i % 10 <> 0");
    Exec(n + "SELECT 'OF2', i + 5000000, 'Vacio', 80000 + i % 365, i % 50 + 1, i * 10 FROM n");
    Exec("COMMIT");
  }

  // The number of check i: spread over the office, one in ten free.
  kvl::ULONG Number(int i) const { return static_cast<kvl::ULONG>(1 + (static_cast<long long>(i) * 7919) % rows); }
};

Data& data() {
  static Data d;
  return d;
}

// The expected answer of a check, to make sure both sides agree.
kvl::ULONG Expected(const Data& d, kvl::ULONG number) {
  const kvl::ULONG highest = d.rows % 10 == 0 ? d.rows - 1 : d.rows;
  return number % 10 == 0 ? 0 : highest + 1;
}

void BM_Check_TakenTrip(benchmark::State& state) {
  Data& d = data();
  bool right = true;
  kvl::bench::Timed(state, "Check_TakenTrip", [&] {
    for (int i = 0; i < kChecks; ++i) {
      const kvl::ULONG number = d.Number(i);
      const auto replacement = kvl::trips::TakenTripNumberReplacement("OF1", number);
      right = right && replacement.value_or(0) == Expected(d, number);
    }
  });
  if (!right) kvl::bench::Fail(state, "a check answered wrongly");
  state.counters["rows"] = d.rows;
}
BENCHMARK(BM_Check_TakenTrip)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);

// The same by two prepared queries: the trip by its key, then the office's
// highest number.
void BM_Raw_TakenTrip(benchmark::State& state) {
  Data& d = data();
  sqlite3_stmt* taken = nullptr;
  sqlite3_stmt* highest = nullptr;
  sqlite3_prepare_v2(d.db,
                     ("SELECT rowid FROM " + d.schema +
                      ".\"KVL03910\" WHERE KVL03911 = ?1 COLLATE KVL_NOCASE AND KVL03912 = ?2")
                         .c_str(),
                     -1, &taken, nullptr);
  sqlite3_prepare_v2(
      d.db, ("SELECT max(KVL03912) FROM " + d.schema + ".\"KVL03910\" WHERE KVL03911 = ?1 COLLATE KVL_NOCASE").c_str(),
      -1, &highest, nullptr);
  if (taken == nullptr || highest == nullptr) {
    kvl::bench::Fail(state, sqlite3_errmsg(d.db));
    return;
  }
  bool right = true;
  kvl::bench::Timed(state, "Raw_TakenTrip", [&] {
    for (int i = 0; i < kChecks; ++i) {
      const kvl::ULONG number = d.Number(i);
      sqlite3_bind_text(taken, 1, "OF1", -1, SQLITE_STATIC);
      sqlite3_bind_int64(taken, 2, number);
      kvl::ULONG answer = 0;
      if (sqlite3_step(taken) == SQLITE_ROW) {
        sqlite3_bind_text(highest, 1, "OF1", -1, SQLITE_STATIC);
        if (sqlite3_step(highest) == SQLITE_ROW)
          answer = static_cast<kvl::ULONG>(sqlite3_column_int64(highest, 0)) + 1;
        sqlite3_reset(highest);
      }
      sqlite3_reset(taken);
      right = right && answer == Expected(d, number);
    }
  });
  sqlite3_finalize(taken);
  sqlite3_finalize(highest);
  if (!right) kvl::bench::Fail(state, "a query answered wrongly");
  state.counters["rows"] = d.rows;
}
BENCHMARK(BM_Raw_TakenTrip)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);

}  // namespace
