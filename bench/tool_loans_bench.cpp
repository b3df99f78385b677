// The open-loan check of a tool against the raw SQLite work beneath it:
// one tool in KAVREL_BENCH_ROWS loans (100,000 unless given), each its own
// loan line, every loan returned but the last; the check finds that one.
// Against one query joining the tool's lines to their open loans. The
// ratio is printed at the end.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <string>

#include "bench_company.h"
#include "bench_fill.h"
#include "bench_timing.h"
#include "maintenance/tools/tools.h"
#include "tables/meters_and_tools.h"

namespace {

namespace Access = kvl::Access;
using kvl::bench::UpTo;

kvl::bench::Ratios ratios{"open-loan check", {{"OpenLoan", "OpenLoan_Tool", "Raw_OpenLoan"}}, 1e3, "ms"};

struct Data {
  kvl::bench::Company company{"kavrel-tool-loans-bench", true};
  int rows = kvl::bench::RowsWanted(100000);
  kvl::bench::RawDatabase raw;

  std::string T(kvl::AccessRef t) const { return raw.schema + ".\"" + t.table().label + "\""; }
  void Exec(const std::string& sql) const { raw.Exec(sql); }

  Data() {
    kvl::bench::Company::Open({Access::KVL09500, Access::KVL09600, Access::KVL09610, Access::KVL09620,
                               Access::KVL09630});
    raw.Attach(Access::KVL09600);
    const std::string n = std::to_string(rows);
    Exec("BEGIN IMMEDIATE");
    Exec("INSERT INTO " + T(Access::KVL09500) + "(KVL09501, KVL09503) VALUES (1, 'Llave')");
    Exec(UpTo(rows) + "INSERT INTO " + T(Access::KVL09600) +
         "(KVL09601, KVL09602, KVL09604, KVL09605) SELECT i, 80000, CASE WHEN i = " + n +
         " THEN 0 ELSE 80001 END, 1 FROM n");
    Exec(UpTo(rows) + "INSERT INTO " + T(Access::KVL09610) + "(KVL09611, KVL09612, KVL09614) SELECT i, 1, 80001 FROM n");
    Exec("COMMIT");
  }
};

Data& data() {
  static Data d;
  return d;
}

void BM_OpenLoan_Tool(benchmark::State& state) {
  Data& d = data();
  kvl::ULONG found = 0;
  kvl::bench::Timed(state, "OpenLoan_Tool", [&] { found = kvl::tools::OpenLoanOf(1, 0); });
  if (found != static_cast<kvl::ULONG>(d.rows)) kvl::bench::Fail(state, "the open loan was not found");
  state.counters["lines"] = d.rows;
}
BENCHMARK(BM_OpenLoan_Tool)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

void BM_Raw_OpenLoan(benchmark::State& state) {
  Data& d = data();
  sqlite3_stmt* st = kvl::bench::RawPrepare(
      d.raw.db, "SELECT l.KVL09611 FROM " + d.T(Access::KVL09610) + " l JOIN " + d.T(Access::KVL09600) +
                " p ON p.KVL09601 = l.KVL09611 WHERE l.KVL09612 = ?1 AND l.KVL09611 <> ?2 AND p.KVL09604 = 0 "
                "ORDER BY l.KVL09612, l.rowid LIMIT 1");
  long long found = 0;
  kvl::bench::Timed(state, "Raw_OpenLoan", [&] {
    sqlite3_bind_int64(st, 1, 1);
    sqlite3_bind_int64(st, 2, 0);
    found = sqlite3_step(st) == SQLITE_ROW ? sqlite3_column_int64(st, 0) : 0;
    sqlite3_reset(st);
  });
  sqlite3_finalize(st);
  if (found != d.rows) kvl::bench::Fail(state, "the raw query found no open loan");
}
BENCHMARK(BM_Raw_OpenLoan)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace
