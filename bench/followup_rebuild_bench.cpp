// The collection follow-up's rebuild (the open parent movements in one
// status, by the last follow-up entry of each) over KAVREL_BENCH_ROWS parent
// movements (1000000 unless given), against one raw SQLite query that finds
// the same rows on the same database. A tenth of the movements are settled
// (balance 0), a fiftieth uncollectable, and every fifth has follow-up
// entries: a delivery with a review date, and for every twentieth a later
// payment confirmation. The ratio is printed at the end.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <string>

#include "bench_company.h"
#include "bench_fill.h"
#include "bench_timing.h"
#include "data/frame/globals.h"
#include "receivables/followup/followup.h"
#include "runtime/abc/files/dictionary.h"
#include "tables/catalogs.h"
#include "tables/clients.h"
#include "tables/collections.h"
#include "tables/receivables.h"

namespace {

constexpr kvl::LONG kToday = 81000;
constexpr int kColumns = 17;  // of the query's rows; texts at 1, 3 and 7

kvl::bench::Ratios ratios{"follow-up rebuild", {{"Rebuild", "Followup_Rebuild", "Raw_Rebuild"}}, 1e3, "ms"};

struct Data {
  kvl::bench::Company company{"kavrel-followup-bench", true};
  kvl::bench::RawDatabase parents, entries;
  int rows = kvl::bench::RowsWanted(1000000);
  long long expected = 0;  // rows "Por Confirmar"

  Data() {
    kvl::bench::Company::Open({kvl::Access::KVL01000, kvl::Access::KVL01100, kvl::Access::KVL01800,
                               kvl::Access::KVL01810, kvl::Access::KVL01840, kvl::Access::KVL00140});
    parents.Attach(kvl::Access::KVL01800);
    entries.Attach(kvl::Access::KVL01810);
    const std::string n = std::to_string(rows);
    parents.Exec("BEGIN IMMEDIATE");
    parents.Exec(kvl::bench::UpTo(rows) + "INSERT INTO " + parents.schema +
                 ".\"KVL01800\"(KVL01801, KVL01801A, KVL01802, KVL01803, KVL01804, KVL01805, KVL01806, KVL01808, "
                 "KVL01813, KVL01827) SELECT i % 997, '', 1 + i % 3, 'A', i, 80000, 80000 + i % 2000, 1000, "
                 "CASE WHEN i % 10 = 0 THEN 0 ELSE i % 9999 + 1 END, CASE WHEN i % 50 = 7 THEN 1 ELSE 0 END FROM n");
    parents.Exec("COMMIT");
    entries.Exec("BEGIN IMMEDIATE");
    entries.Exec(kvl::bench::UpTo(rows) + "INSERT INTO " + entries.schema +
                 ".\"KVL01810\"(KVL01811, KVL01812, KVL01813, KVL01814, KVL01815, KVL01816, KVL01818, KVL01819) "
                 "SELECT i, 1 + i % 3, 'A', i, 'Entrega de documento', '', 80000, 80010 FROM n WHERE i % 5 = 0");
    entries.Exec(kvl::bench::UpTo(rows) + "INSERT INTO " + entries.schema +
                 ".\"KVL01810\"(KVL01811, KVL01812, KVL01813, KVL01814, KVL01815, KVL01816, KVL01818, KVL01819) "
                 "SELECT " + n + " + i, 1 + i % 3, 'A', i, 'Confirmación de pago', '', 80020, 0 FROM n "
                 "WHERE i % 20 = 5");
    entries.Exec("COMMIT");
    sqlite3_stmt* s = kvl::bench::RawPrepare(parents.db, Query());
    if (s) {
      while (sqlite3_step(s) == SQLITE_ROW) ++expected;
      sqlite3_finalize(s);
    }
  }

  // The open movements whose last entry makes them "Por Confirmar".
  std::string Query() const {
    return "SELECT p.KVL01801, p.KVL01801A, p.KVL01802, p.KVL01803, p.KVL01804, p.KVL01805, p.KVL01806, "
           "p.KVL01807, p.KVL01808, p.KVL01809, p.KVL01810, p.KVL01813, ?1 - p.KVL01806, p.KVL01817, p.KVL01818, "
           "p.KVL01819, p.KVL01820 FROM " + parents.schema + ".\"KVL01800\" p JOIN " + entries.schema +
           ".\"KVL01810\" e ON e._pos = (SELECT l._pos FROM " + entries.schema +
           ".\"KVL01810\" l WHERE l.KVL01812 = p.KVL01802 AND l.KVL01813 = p.KVL01803 COLLATE KVL_NOCASE "
           "AND l.KVL01814 = p.KVL01804 ORDER BY l._pos DESC LIMIT 1) "
           "WHERE p.KVL01813 <> 0 AND p.KVL01827 = 0 AND ((e.KVL01815 = 'Entrega de documento' AND e.KVL01819 <> 0) "
           "OR e.KVL01815 = 'Labor de cobranza' OR (e.KVL01815 = 'Cobranza Detenida' AND e.KVL01819 <> 0)) "
           "ORDER BY p.KVL01802, p.KVL01803 COLLATE KVL_NOCASE, p.KVL01804";
  }
};

Data& data() {
  static Data d;
  return d;
}

void BM_Followup_Rebuild(benchmark::State& state) {
  Data& d = data();
  kvl::Queue<kvl::KVL01850> rows;
  bool right = true;
  kvl::bench::Timed(state, "Followup_Rebuild", [&] {
    kvl::followup::Rebuild(rows, {"Por Confirmar"}, kToday);
    right = right && static_cast<long long>(rows.Records()) == d.expected;
  });
  if (!right) kvl::bench::Fail(state, "the rows differ from the query's");
  state.counters["rows"] = d.rows;
  state.counters["listed"] = static_cast<double>(d.expected);
}
BENCHMARK(BM_Followup_Rebuild)->UseManualTime()->Iterations(2)->Unit(benchmark::kMillisecond);

void BM_Raw_Rebuild(benchmark::State& state) {
  Data& d = data();
  sqlite3_stmt* s = kvl::bench::RawPrepare(d.parents.db, d.Query());
  if (!s) {
    kvl::bench::Fail(state, "the query cannot be prepared");
    return;
  }
  bool right = true;
  kvl::bench::Timed(state, "Raw_Rebuild", [&] {
    sqlite3_bind_int64(s, 1, kToday);
    long long n = 0, sum = 0;
    // Every column of a row read, as the program's rows take them.
    while (sqlite3_step(s) == SQLITE_ROW) {
      ++n;
      for (int c = 0; c < kColumns; ++c) {
        if (c == 1 || c == 3 || c == 7) {
          const unsigned char* t = sqlite3_column_text(s, c);
          sum += t ? sqlite3_column_bytes(s, c) + t[0] : 0;
        } else {
          sum += sqlite3_column_int64(s, c);
        }
      }
    }
    sqlite3_reset(s);
    benchmark::DoNotOptimize(sum);
    right = right && n == d.expected;
  });
  sqlite3_finalize(s);
  if (!right) kvl::bench::Fail(state, "the query answered differently");
  state.counters["rows"] = d.rows;
}
BENCHMARK(BM_Raw_Rebuild)->UseManualTime()->Iterations(2)->Unit(benchmark::kMillisecond);

}  // namespace
