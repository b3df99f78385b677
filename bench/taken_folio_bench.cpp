// The taken-folio check of a new document (is the folio stored for its
// type, and if so the type's highest folio) over the documents of one type,
// against the same two raw SQLite queries on the same database. The
// documents are made afresh in a temporary folder by one raw INSERT in one
// transaction; KAVREL_BENCH_ROWS sets how many (1000000 unless given). Each
// iteration checks 1000 folios, taken ones and free ones. The ratio is
// printed at the end.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "bench_company.h"
#include "bench_timing.h"
#include "data/frame/globals.h"
#include "common/folios/folios.h"
#include "tables/documents.h"
#include "tables/traffic_aliases.h"
#include "runtime/abc/error/error_class.h"
#include "runtime/abc/error/recording_sink.h"
#include "runtime/abc/files/dictionary.h"
#include "runtime/storage/session.h"
#include "runtime/storage/storage.h"

namespace {

constexpr int kChecks = 1000;

kvl::bench::Ratios ratios{"check",
                             {{"TakenFolio (" + std::to_string(kChecks) + " folios)", "Check_TakenFolio",
                               "Raw_TakenFolio"}},
                             1e3,
                             "ms"};

// The company's tables in a temporary folder: the documents of type "CP"
// (folios 1..rows, every tenth left free) and a few of the types beside it.
struct Data : kvl::bench::RawDatabase {
  kvl::bench::Company company{"kavrel-taken-folio-bench", true};
  int rows = kvl::bench::RowsWanted(1000000);

  Data() {
    kvl::bench::Company::Open({kvl::Access::KVL02800, kvl::Access::KVL02850});
    Attach(kvl::Access::KVL02800);
    Exec("BEGIN IMMEDIATE");
    Exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " + std::to_string(rows) +
         ") INSERT INTO " + schema + ".\"KVL02800\"(KVL02801, KVL02802, KVL02803, KVL02805, KVL02810, KVL02821) "
         "SELECT 'CP', i, i % 500 + 1, 80000 + i % 365, 'Carta porte ' || i, i * 137 FROM n WHERE i % 10 <> 0");
    Exec("INSERT INTO " + schema + ".\"KVL02800\"(KVL02801, KVL02802) VALUES ('CO', 5000000), ('CPA', 9000000)");
    Exec("COMMIT");
  }


  // The folio of check i: spread over the type, one in ten free.
  kvl::ULONG Folio(int i) const { return static_cast<kvl::ULONG>(1 + (static_cast<long long>(i) * 7919) % rows); }
};

Data& data() {
  static Data d;
  return d;
}

// The expected answer of a check, to make sure both sides agree.
kvl::ULONG Expected(const Data& d, kvl::ULONG folio) {
  const kvl::ULONG highest = d.rows % 10 == 0 ? d.rows - 1 : d.rows;
  return folio % 10 == 0 ? 0 : highest + 1;
}

void BM_Check_TakenFolio(benchmark::State& state) {
  Data& d = data();
  bool right = true;
  kvl::bench::Timed(state, "Check_TakenFolio", [&] {
    for (int i = 0; i < kChecks; ++i) {
      const kvl::ULONG folio = d.Folio(i);
      const auto replacement = kvl::folios::TakenFolioReplacement("CP", folio);
      right = right && replacement.value_or(0) == Expected(d, folio);
    }
  });
  if (!right) kvl::bench::Fail(state, "a check answered wrongly");
  state.counters["rows"] = d.rows;
}
BENCHMARK(BM_Check_TakenFolio)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);

// The same by two prepared queries: the document by its key, then the
// type's highest folio.
void BM_Raw_TakenFolio(benchmark::State& state) {
  Data& d = data();
  sqlite3_stmt* taken = nullptr;
  sqlite3_stmt* highest = nullptr;
  sqlite3_prepare_v2(d.db,
                     ("SELECT rowid FROM " + d.schema +
                      ".\"KVL02800\" WHERE KVL02801 = ?1 COLLATE KVL_NOCASE AND KVL02802 = ?2")
                         .c_str(),
                     -1, &taken, nullptr);
  sqlite3_prepare_v2(
      d.db, ("SELECT max(KVL02802) FROM " + d.schema + ".\"KVL02800\" WHERE KVL02801 = ?1 COLLATE KVL_NOCASE").c_str(),
      -1, &highest, nullptr);
  if (taken == nullptr || highest == nullptr) {
    kvl::bench::Fail(state, sqlite3_errmsg(d.db));
    return;
  }
  bool right = true;
  kvl::bench::Timed(state, "Raw_TakenFolio", [&] {
    for (int i = 0; i < kChecks; ++i) {
      const kvl::ULONG folio = d.Folio(i);
      sqlite3_bind_text(taken, 1, "CP", -1, SQLITE_STATIC);
      sqlite3_bind_int64(taken, 2, folio);
      kvl::ULONG answer = 0;
      if (sqlite3_step(taken) == SQLITE_ROW) {
        sqlite3_bind_text(highest, 1, "CP", -1, SQLITE_STATIC);
        if (sqlite3_step(highest) == SQLITE_ROW)
          answer = static_cast<kvl::ULONG>(sqlite3_column_int64(highest, 0)) + 1;
        sqlite3_reset(highest);
      }
      sqlite3_reset(taken);
      right = right && answer == Expected(d, folio);
    }
  });
  sqlite3_finalize(taken);
  sqlite3_finalize(highest);
  if (!right) kvl::bench::Fail(state, "a query answered wrongly");
  state.counters["rows"] = d.rows;
}
BENCHMARK(BM_Raw_TakenFolio)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);

}  // namespace
