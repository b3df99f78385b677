// The overdue sum of one client (the client check of a sale) over the
// client's receivable movements, against the same raw SQLite query on the
// same database. The movements are made afresh in a temporary folder by one
// raw INSERT in one transaction: KAVREL_BENCH_ROWS for the client (100000
// unless given), a few of its neighbours' around them. A third of the
// client's movements are due after the date and a tenth have no due date.
// The ratio is printed at the end.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "bench_company.h"
#include "bench_timing.h"
#include "common/parties/client_checks.h"
#include "data/frame/globals.h"
#include "tables/receivables.h"
#include "runtime/abc/error/error_class.h"
#include "runtime/abc/error/recording_sink.h"
#include "runtime/abc/files/dictionary.h"
#include "runtime/storage/session.h"
#include "runtime/storage/storage.h"

namespace {

constexpr kvl::LONG kDate = 81000;

kvl::bench::Ratios ratios{"check", {{"OverdueSum", "Check_OverdueSum", "Raw_OverdueSum"}}, 1e3, "ms"};

struct Data : kvl::bench::RawDatabase {
  kvl::bench::Company company{"kavrel-overdue-bench", true};
  int rows = kvl::bench::RowsWanted(100000);
  long long expected = 0;  // the sum in cents

  Data() {
    kvl::bench::Company::Open({kvl::Access::KVL01800});
    Attach(kvl::Access::KVL01800);
    const std::string n = std::to_string(rows);
    Exec("BEGIN IMMEDIATE");
    // Client 500/"C": due dates spread around the date, balances of 1.00 to
    // 99.99 with every seventh a credit.
    Exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " + n +
         ") INSERT INTO " + schema + ".\"KVL01800\"(KVL01801, KVL01801A, KVL01802, KVL01803, KVL01804, "
         "KVL01806, KVL01813) SELECT 500, 'C', 1, 'A', i, CASE WHEN i % 10 = 0 THEN 0 ELSE " +
         std::to_string(kDate) + " - 200 + i % 300 END, CASE WHEN i % 7 = 0 THEN -(i % 9999) ELSE i % 9999 + 100 END "
         "FROM n");
    for (int neighbour : {499, 501})
      Exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1000) INSERT INTO " + schema +
           ".\"KVL01800\"(KVL01801, KVL01801A, KVL01802, KVL01803, KVL01804, KVL01806, KVL01813) SELECT " +
           std::to_string(neighbour) + ", 'C', 2, 'B', " + std::to_string(neighbour) + " * 10000 + i, 1, 100 FROM n");
    Exec("COMMIT");
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(db, Query().c_str(), -1, &s, nullptr);
    Bind(s);
    if (sqlite3_step(s) == SQLITE_ROW) expected = sqlite3_column_int64(s, 0);
    sqlite3_finalize(s);
  }

  std::string Query() const {
    return "SELECT total(KVL01813) FROM " + schema +
           ".\"KVL01800\" WHERE KVL01801 = ?1 AND KVL01801A = ?2 COLLATE KVL_NOCASE AND KVL01806 <> 0 "
           "AND KVL01806 < ?3";
  }
  static void Bind(sqlite3_stmt* s) {
    sqlite3_bind_int64(s, 1, 500);
    sqlite3_bind_text(s, 2, "C", -1, SQLITE_STATIC);
    sqlite3_bind_int64(s, 3, kDate);
  }
};

Data& data() {
  static Data d;
  return d;
}

void BM_Check_OverdueSum(benchmark::State& state) {
  Data& d = data();
  bool right = true;
  kvl::bench::Timed(state, "Check_OverdueSum", [&] {
    const kvl::Number sum = kvl::party::OverdueBalance(500, "C", kDate, kvl::party::DueOnDate::NotYet);
    right = right && sum * 100 == kvl::Number(d.expected);
  });
  if (!right) kvl::bench::Fail(state, "the sum differs from the query's");
  state.counters["rows"] = d.rows;
}
BENCHMARK(BM_Check_OverdueSum)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

void BM_Raw_OverdueSum(benchmark::State& state) {
  Data& d = data();
  sqlite3_stmt* s = nullptr;
  if (sqlite3_prepare_v2(d.db, d.Query().c_str(), -1, &s, nullptr) != SQLITE_OK) {
    kvl::bench::Fail(state, sqlite3_errmsg(d.db));
    return;
  }
  bool right = true;
  kvl::bench::Timed(state, "Raw_OverdueSum", [&] {
    Data::Bind(s);
    long long sum = 0;
    if (sqlite3_step(s) == SQLITE_ROW) sum = sqlite3_column_int64(s, 0);
    sqlite3_reset(s);
    right = right && sum == d.expected;
  });
  sqlite3_finalize(s);
  if (!right) kvl::bench::Fail(state, "the query answered differently");
  state.counters["rows"] = d.rows;
}
BENCHMARK(BM_Raw_OverdueSum)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

}  // namespace
