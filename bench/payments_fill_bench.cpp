// The fill of the payments-on-account window: one client's open parent
// movements (KAVREL_BENCH_ROWS of them, 10000 unless given, a tenth of them
// settled) among four times as many of other clients, against one raw
// SQLite query that finds the same rows on the same database and reads the
// columns the fill lists. The ratio is printed at the end.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <string>

#include "bench_company.h"
#include "bench_fill.h"
#include "bench_timing.h"
#include "receivables/applications/payments_on_account.h"
#include "runtime/abc/files/dictionary.h"
#include "tables/receivables.h"

namespace {

constexpr kvl::LONG kToday = 81000;
constexpr kvl::ULONG kClient = 7;

kvl::bench::Ratios ratios{"payments fill", {{"Fill", "Payments_Fill", "Raw_Fill"}}, 1e3, "ms"};

struct Data {
  kvl::bench::Company company{"kavrel-payments-bench", true};
  kvl::bench::RawDatabase parents;
  int rows = kvl::bench::RowsWanted(10000);
  long long expected = 0;

  Data() {
    kvl::bench::Company::Open({kvl::Access::KVL01000, kvl::Access::KVL01800});
    parents.Attach(kvl::Access::KVL01800);
    const std::string n = std::to_string(rows);
    parents.Exec("BEGIN IMMEDIATE");
    // Every fifth movement is the client's; of those a tenth settled.
    parents.Exec(kvl::bench::UpTo(rows * 5) + "INSERT INTO " + parents.schema +
                 ".\"KVL01800\"(KVL01801, KVL01801A, KVL01802, KVL01803, KVL01804, KVL01805, KVL01806, KVL01808, "
                 "KVL01813) SELECT CASE WHEN i % 5 = 0 THEN " + std::to_string(kClient) +
                 " ELSE 100 + i % 997 END, '', 1 + i % 3, 'A', i, 80000, 80000 + i % 2000, 1000, "
                 "CASE WHEN i % 50 = 0 THEN 0 ELSE i % 9999 + 1 END FROM n");
    parents.Exec("COMMIT");
    sqlite3_stmt* s = kvl::bench::RawPrepare(parents.db, Query());
    if (s) {
      sqlite3_bind_int64(s, 1, kClient);
      sqlite3_bind_int64(s, 2, kToday);
      while (sqlite3_step(s) == SQLITE_ROW) ++expected;
      sqlite3_finalize(s);
    }
  }

  // The client's movements with a positive balance dated up to the day.
  std::string Query() const {
    return "SELECT KVL01801, KVL01801A, KVL01802, KVL01803, KVL01804, KVL01805, KVL01806, KVL01807, KVL01809, "
           "KVL01810, KVL01813, KVL01816, KVL01817, KVL01818, KVL01819, KVL01820 FROM " + parents.schema +
           ".\"KVL01800\" WHERE KVL01801 = ?1 AND KVL01801A = '' COLLATE KVL_NOCASE AND KVL01813 > 0 "
           "AND KVL01805 <= ?2 ORDER BY KVL01801, KVL01801A COLLATE KVL_NOCASE, _pos";
  }
};

// Every column of the query's row as the fill takes it: the texts (the
// client's key, the series, the description) as text, the rest as numbers.
void ReadColumns(sqlite3_stmt* s) {
  long long sum = 0;
  for (int c = 0; c < sqlite3_column_count(s); ++c) {
    if (c == 1 || c == 3 || c == 7) {
      const unsigned char* t = sqlite3_column_text(s, c);
      benchmark::DoNotOptimize(t);
      sum += sqlite3_column_bytes(s, c);
    } else {
      sum += sqlite3_column_int64(s, c);
    }
  }
  benchmark::DoNotOptimize(sum);
}

Data& data() {
  static Data d;
  return d;
}

void BM_Payments_Fill(benchmark::State& state) {
  Data& d = data();
  const kvl::applications::Payment payment{.client = kClient, .key = "", .type = 5, .dollars = false,
                                           .rate = {}, .amount = kvl::Number(1), .description = "",
                                           .date = kToday, .vatPercent = {}};
  bool right = true;
  kvl::bench::Timed(state, "Payments_Fill", [&] {
    right = right && static_cast<long long>(kvl::applications::OpenDocuments(payment).size()) == d.expected;
  });
  if (!right) kvl::bench::Fail(state, "the rows differ from the query's");
  state.counters["listed"] = static_cast<double>(d.expected);
}
BENCHMARK(BM_Payments_Fill)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

void BM_Raw_Fill(benchmark::State& state) {
  Data& d = data();
  sqlite3_stmt* s = kvl::bench::RawPrepare(d.parents.db, d.Query());
  if (!s) {
    kvl::bench::Fail(state, "the query cannot be prepared");
    return;
  }
  bool right = true;
  kvl::bench::Timed(state, "Raw_Fill", [&] {
    sqlite3_bind_int64(s, 1, kClient);
    sqlite3_bind_int64(s, 2, kToday);
    long long n = 0;
    while (sqlite3_step(s) == SQLITE_ROW) {
      ReadColumns(s);
      ++n;
    }
    sqlite3_reset(s);
    right = right && n == d.expected;
  });
  sqlite3_finalize(s);
  if (!right) kvl::bench::Fail(state, "the query answered differently");
}
BENCHMARK(BM_Raw_Fill)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace
