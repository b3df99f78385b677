// The review batches' candidate search and the document summary over a
// document master of KAVREL_BENCH_ROWS documents (1,000,000 unless given),
// against the raw SQLite reads beneath them: every document read in key
// order with the date (and posted and cancelled) conditions in the
// statement, and for the documents that pass the cheap tests the reads by key
// of their waybill data (and, for the summary, of the paying client, the
// party headers and the concept amounts). A summarised type, one document
// in a hundred with waybill data, one in a hundred in the summary's dates.
// The ratios are printed at the end.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <string>
#include <vector>

#include "bench_company.h"
#include "bench_timing.h"
#include "documents/review/batches.h"
#include "documents/review/summary.h"
#include "tables/catalogs.h"
#include "tables/clients.h"
#include "tables/documents.h"
#include "tables/sales.h"

namespace {

kvl::bench::Ratios ratios{"review",
                          {{"Candidates", "Review_Candidates", "Raw_Candidates"},
                           {"Summary", "Review_Summary", "Raw_Summary"}},
                          1e3,
                          "ms"};

constexpr long kFirstDay = 80000;

struct Data : kvl::bench::RawDatabase {
  kvl::bench::Company company{"kavrel-review-bench", true};
  int rows = kvl::bench::RowsWanted(1000000);

  Data() {
    kvl::bench::Company::Open({kvl::Access::KVL02800, kvl::Access::KVL02830, kvl::Access::KVL02820,
                               kvl::Access::KVL02100, kvl::Access::KVL02000, kvl::Access::KVL00100,
                               kvl::Access::KVL02840, kvl::Access::KVL01200, kvl::Access::KVL01300,
                               kvl::Access::KVL02870});
    Attach(kvl::Access::KVL02800);
    schema += ".";
    const std::string n = "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
                          std::to_string(rows) + ") ";
    Exec("BEGIN IMMEDIATE");
    Exec("INSERT INTO " + schema + "\"KVL02100\"(KVL02101, KVL02102, KVL02110, KVL02119) VALUES ('CP', 'Cartas', 1, 1)");
    Exec("INSERT INTO " + schema + "\"KVL00100\"(KVL00101, KVL00101A, KVL00102) VALUES (10, '', 'Cliente')");
    // Dates over a hundred days; none posted or cancelled.
    Exec(n + "INSERT INTO " + schema +
         "\"KVL02800\"(KVL02801, KVL02802, KVL02803, KVL02803A, KVL02805, KVL02821, KVL02825, KVL02830, KVL02831) "
         "SELECT 'CP', i, 10, '', " + std::to_string(kFirstDay) + " + i % 100, 100, 116, 0, 0 FROM n");
    Exec(n + "INSERT INTO " + schema + "\"KVL02830\"(KVL02831, KVL02832, KVL02833, KVL02834, KVL02847) "
         "SELECT 'CP', i, 20, 10, 'Cliente' FROM n WHERE i % 100 = 7");
    Exec("COMMIT");
  }
};

Data& data() {
  static Data d;
  return d;
}

void BM_Review_Candidates(benchmark::State& state) {
  Data& d = data();
  kvl::KVL02870 batch{};
  batch.KVL02871 = 1;
  batch.KVL02872 = kFirstDay + 200;
  batch.KVL02874 = 10;
  std::size_t found = 0;
  kvl::bench::Timed(state, "Review_Candidates", [&] { found = kvl::review::Candidates(batch).size(); });
  if (found != static_cast<std::size_t>(d.rows / 100)) kvl::bench::Fail(state, "wrong candidates");
  state.counters["rows"] = d.rows;
}
BENCHMARK(BM_Review_Candidates)->UseManualTime()->Iterations(2)->Unit(benchmark::kMillisecond);

// The open documents up to the review date in key order, and each one's
// waybill data by key.
void BM_Raw_Candidates(benchmark::State& state) {
  Data& d = data();
  const std::string s = d.schema;
  sqlite3_stmt* all = nullptr;
  sqlite3_stmt* waybill = nullptr;
  sqlite3_prepare_v2(d.db,
                     ("SELECT KVL02802, * FROM " + s + "\"KVL02800\" WHERE KVL02805 <= " + std::to_string(kFirstDay + 200) +
                      " AND KVL02830 = 0 AND KVL02831 = 0 ORDER BY KVL02801 COLLATE KVL_NOCASE, KVL02802").c_str(),
                     -1, &all, nullptr);
  sqlite3_prepare_v2(d.db,
                     ("SELECT * FROM " + s + "\"KVL02830\" WHERE KVL02831 = ?1 COLLATE KVL_NOCASE AND KVL02832 = ?2").c_str(),
                     -1, &waybill, nullptr);
  if (!all || !waybill) {
    kvl::bench::Fail(state, sqlite3_errmsg(d.db));
    return;
  }
  int found = 0;
  kvl::bench::Timed(state, "Raw_Candidates", [&] {
    found = 0;
    while (sqlite3_step(all) == SQLITE_ROW) {
      for (int c = 0; c < sqlite3_column_count(all); ++c) benchmark::DoNotOptimize(sqlite3_column_text(all, c));
      sqlite3_bind_text(waybill, 1, "CP", -1, SQLITE_STATIC);
      sqlite3_bind_int64(waybill, 2, sqlite3_column_int64(all, 0));
      found += kvl::bench::RawRows(waybill);
    }
    sqlite3_reset(all);
  });
  sqlite3_finalize(all);
  sqlite3_finalize(waybill);
  state.counters["rows"] = d.rows;
  benchmark::DoNotOptimize(found);
}
BENCHMARK(BM_Raw_Candidates)->UseManualTime()->Iterations(2)->Unit(benchmark::kMillisecond);

void BM_Review_Summary(benchmark::State& state) {
  Data& d = data();
  kvl::summary::Selection s;
  s.dateFrom = s.dateTo = kFirstDay + 7;
  std::size_t entries = 0;
  kvl::bench::Timed(state, "Review_Summary", [&] {
    kvl::summary::SummaryData summary;
    kvl::summary::Fill(s, summary);
    entries = summary.QRELACION.Records();
  });
  if (entries != static_cast<std::size_t>(d.rows / 100)) kvl::bench::Fail(state, "wrong entries");
  state.counters["rows"] = d.rows;
}
BENCHMARK(BM_Review_Summary)->UseManualTime()->Iterations(2)->Unit(benchmark::kMillisecond);

// The documents of the dates in key order, and each one's waybill data,
// client, party headers and concept amounts by key.
void BM_Raw_Summary(benchmark::State& state) {
  Data& d = data();
  const std::string s = d.schema;
  const char* key = " COLLATE KVL_NOCASE";
  const std::string lookups[] = {
      "SELECT * FROM " + s + "\"KVL02830\" WHERE KVL02831 = 'CP'" + key + " AND KVL02832 = ?1",
      "SELECT * FROM " + s + "\"KVL00100\" WHERE KVL00101 = 10 AND KVL00101A = ''" + key,
      "SELECT * FROM " + s + "\"KVL02840\" WHERE KVL02841 = 'CP'" + key + " AND KVL02842 = ?1",
      "SELECT * FROM " + s + "\"KVL02820\" WHERE KVL02821 = 'CP'" + key + " AND KVL02822 = ?1",
  };
  sqlite3_stmt* all = nullptr;
  sqlite3_prepare_v2(d.db,
                     ("SELECT KVL02802, KVL02805, * FROM " + s + "\"KVL02800\" WHERE KVL02805 BETWEEN " +
                      std::to_string(kFirstDay + 7) + " AND " + std::to_string(kFirstDay + 7) + " ORDER BY KVL02801" +
                      key + ", KVL02802").c_str(),
                     -1, &all, nullptr);
  std::vector<sqlite3_stmt*> statements;
  for (const std::string& q : lookups) {
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(d.db, q.c_str(), -1, &st, nullptr);
    statements.push_back(st);
  }
  for (sqlite3_stmt* st : statements)
    if (!st || !all) {
      kvl::bench::Fail(state, sqlite3_errmsg(d.db));
      return;
    }
  int taken = 0;
  kvl::bench::Timed(state, "Raw_Summary", [&] {
    taken = 0;
    while (sqlite3_step(all) == SQLITE_ROW) {
      for (int c = 0; c < sqlite3_column_count(all); ++c) benchmark::DoNotOptimize(sqlite3_column_text(all, c));
      if (sqlite3_column_int64(all, 1) != kFirstDay + 7) continue;
      ++taken;
      for (sqlite3_stmt* st : statements) {
        if (sqlite3_bind_parameter_count(st) > 0) sqlite3_bind_int64(st, 1, sqlite3_column_int64(all, 0));
        kvl::bench::RawRows(st);
      }
    }
    sqlite3_reset(all);
  });
  sqlite3_finalize(all);
  for (sqlite3_stmt* st : statements) sqlite3_finalize(st);
  state.counters["rows"] = d.rows;
  benchmark::DoNotOptimize(taken);
}
BENCHMARK(BM_Raw_Summary)->UseManualTime()->Iterations(2)->Unit(benchmark::kMillisecond);

}  // namespace
