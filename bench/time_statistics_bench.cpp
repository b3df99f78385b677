// The loading and unloading time statistics over a document master of
// KAVREL_BENCH_ROWS documents (100,000 unless given), each with a loading
// and an unloading movement, one in ten with waybill data, one in a hundred
// loaded in the run's dates; against the raw SQLite reads beneath it: every
// document in key order and its movements by key, and for the documents
// that pass the dates their trip, waybill data, client, party headers and
// goods lines by key. The ratio is printed at the end.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <string>
#include <vector>

#include "bench_company.h"
#include "bench_timing.h"
#include "documents/time_statistics/time_statistics.h"
#include "tables/catalogs.h"
#include "tables/clients.h"
#include "tables/documents.h"
#include "tables/drivers_routes.h"
#include "tables/sales.h"
#include "tables/traffic_aliases.h"
#include "tables/trip_movements.h"
#include "tables/trips.h"
#include "tables/units.h"

namespace {

// The second and third strings are the names the two benchmarks below hand to Timed, so a rename
// has to be made in both places.
kvl::bench::Ratios ratios{"time statistics", {{"Statistics", "Times_Run", "Raw_Run"}}, 1e3, "ms"};

constexpr long kFirstDay = 80000;

// The base is built first, then company, then rows, and only then the constructor's body, which
// needs all three.
struct Data : kvl::bench::RawDatabase {
  kvl::bench::Company company{"kavrel-times-bench", true};
  int rows = kvl::bench::RowsWanted(100000);

  Data() {
    // The tables are opened before the raw connection attaches, as the statements below insert
    // straight into them.
    kvl::bench::Company::Open({kvl::Access::KVL02800, kvl::Access::KVL02850, kvl::Access::KVL02830,
                               kvl::Access::KVL02100, kvl::Access::KVL00100, kvl::Access::KVL02840,
                               kvl::Access::KVL01200, kvl::Access::KVL43920, kvl::Access::KVL03910,
                               kvl::Access::KVL02910, kvl::Access::KVL03210, kvl::Access::KVL03600,
                               kvl::Access::KVL02400});
    Attach(kvl::Access::KVL02800);
    // With the dot added, a table's name can follow directly: a schema x gives x."KVL02800".
    // BM_Raw_Run builds its statements on the same form.
    schema += ".";
    // Yields i from 1 to rows. A WITH clause serves only its own statement, so each INSERT that
    // needs the numbers repeats it.
    const std::string n = "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
                          std::to_string(rows) + ") ";
    // One transaction holds all the inserts; without it each would commit on its own.
    Exec("BEGIN IMMEDIATE");
    Exec("INSERT INTO " + schema + "\"KVL02100\"(KVL02101, KVL02102, KVL02110, KVL02120) VALUES ('CP', 'Cartas', 1, 1)");
    Exec("INSERT INTO " + schema + "\"KVL00100\"(KVL00101, KVL00101A, KVL00102) VALUES (10, '', 'Cliente')");
    Exec(n + "INSERT INTO " + schema + "\"KVL02800\"(KVL02801, KVL02802, KVL02803, KVL02803A, KVL02805) "
         "SELECT 'CP', i, 10, '', " + std::to_string(kFirstDay) + " FROM n");
    // Documents 7, 17, 27 and so on. Those whose loading falls on kFirstDay + 7 are 7, 107, 207,
    // so each of them has its row here.
    Exec(n + "INSERT INTO " + schema + "\"KVL02830\"(KVL02831, KVL02832, KVL02833, KVL02834, KVL02847) "
         "SELECT 'CP', i, 20, 10, 'Cliente' FROM n WHERE i % 10 = 7");
    // Loadings end over a hundred days; unloadings a day later.
    Exec(n + "INSERT INTO " + schema + "\"KVL43920\"(KVL43921, KVL43922, KVL43925, KVL43926, KVL43929, KVL43930, "
         "KVL43934) SELECT 'MTY', 2 * i, 'CP', i, 'Carga', " + std::to_string(kFirstDay) + " + i % 100, " +
         std::to_string(kFirstDay) + " + i % 100 FROM n");
    // Loadings take the even numbers and unloadings the odd ones, so the keys under 'MTY' never
    // meet: document 7 has 14, dated kFirstDay + 7, and 15, dated kFirstDay + 8.
    Exec(n + "INSERT INTO " + schema + "\"KVL43920\"(KVL43921, KVL43922, KVL43925, KVL43926, KVL43929, KVL43930, "
         "KVL43934) SELECT 'MTY', 2 * i + 1, 'CP', i, 'Descarga', " + std::to_string(kFirstDay + 1) + " + i % 100, " +
         std::to_string(kFirstDay + 1) + " + i % 100 FROM n");
    Exec("COMMIT");
  }
};

// Built at the first call and shared by both benchmarks, which ask for it before their timed part
// so that the filling is not measured.
Data& data() {
  static Data d;
  return d;
}

void BM_Times_Run(benchmark::State& state) {
  Data& d = data();
  kvl::timestats::Selection s;
  // A range of a single day, its first and last date being the same.
  s.dateFrom = s.dateTo = kFirstDay + 7;
  std::size_t listed = 0;
  kvl::bench::Timed(state, "Times_Run", [&] {
    // Declared inside the timed call, so each pass fills a new object and its construction and
    // destruction count too.
    kvl::timestats::TimesData times;
    kvl::timestats::Fill(s, times);
    listed = times.QRELACION.Records();
  });
  // A run that lists another number of documents fails rather than giving a time. The division is
  // exact for multiples of 100: 100,000 rows give 1,000.
  if (listed != static_cast<std::size_t>(d.rows / 100)) kvl::bench::Fail(state, "wrong rows");
  state.counters["rows"] = d.rows;
}
BENCHMARK(BM_Times_Run)->UseManualTime()->Iterations(2)->Unit(benchmark::kMillisecond);

void BM_Raw_Run(benchmark::State& state) {
  Data& d = data();
  const std::string s = d.schema;
  // SQLite can use an index for a text comparison or order only when the collations agree, so
  // every text key names this one. Preparing fails if the connection does not know it.
  const char* key = " COLLATE KVL_NOCASE";
  sqlite3_stmt* all = nullptr;
  // KVL02802 stands before the star so that it is column 0 whatever the table's column order; the
  // movements' query does the same with KVL43934.
  sqlite3_prepare_v2(d.db, ("SELECT KVL02802, * FROM " + s + "\"KVL02800\" ORDER BY KVL02801" + key + ", KVL02802").c_str(),
                     -1, &all, nullptr);
  const std::string perDocument[] = {
      "SELECT KVL43934, * FROM " + s + "\"KVL43920\" WHERE KVL43925 = 'CP'" + key + " AND KVL43926 = ?1",
  };
  // Only the queries keyed by the document's number take ?1; the others look up one fixed key each
  // time.
  const std::string perRow[] = {
      "SELECT * FROM " + s + "\"KVL03910\" WHERE KVL03911 = ''" + key + " AND KVL03912 = 0",
      "SELECT * FROM " + s + "\"KVL02830\" WHERE KVL02831 = 'CP'" + key + " AND KVL02832 = ?1",
      "SELECT * FROM " + s + "\"KVL00100\" WHERE KVL00101 = 10 AND KVL00101A = ''" + key,
      "SELECT * FROM " + s + "\"KVL02840\" WHERE KVL02841 = 'CP'" + key + " AND KVL02842 = ?1",
      "SELECT * FROM " + s + "\"KVL02910\" WHERE KVL02911 = 'CP'" + key + " AND KVL02912 = ?1",
  };
  std::vector<sqlite3_stmt*> each, passing;
  for (const std::string& q : perDocument) {
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(d.db, q.c_str(), -1, &st, nullptr);
    each.push_back(st);
  }
  for (const std::string& q : perRow) {
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(d.db, q.c_str(), -1, &st, nullptr);
    passing.push_back(st);
  }
  for (sqlite3_stmt* st : each)
    if (!st || !all) return kvl::bench::Fail(state, sqlite3_errmsg(d.db));
  for (sqlite3_stmt* st : passing)
    if (!st) return kvl::bench::Fail(state, sqlite3_errmsg(d.db));
  int taken = 0;
  kvl::bench::Timed(state, "Raw_Run", [&] {
    // The lambda can run more than once, so the count starts again and ends as that of the last
    // pass.
    taken = 0;
    while (sqlite3_step(all) == SQLITE_ROW) {
      // Reading each column as text makes SQLite decode the whole row, and DoNotOptimize keeps the
      // unused results from being dropped.
      for (int c = 0; c < sqlite3_column_count(all); ++c) benchmark::DoNotOptimize(sqlite3_column_text(all, c));
      const sqlite3_int64 folio = sqlite3_column_int64(all, 0);
      bool loaded = false;
      sqlite3_stmt* moves = each[0];
      sqlite3_bind_int64(moves, 1, folio);
      while (sqlite3_step(moves) == SQLITE_ROW) {
        for (int c = 0; c < sqlite3_column_count(moves); ++c) benchmark::DoNotOptimize(sqlite3_column_text(moves, c));
        loaded = loaded || sqlite3_column_int64(moves, 0) == kFirstDay + 7;
      }
      // A stepped statement refuses a new binding until it is reset, so without this the next
      // document's number would not take.
      sqlite3_reset(moves);
      if (!loaded) continue;
      ++taken;
      for (sqlite3_stmt* st : passing) {
        // Binding to a query without parameters is a range error, so the fixed ones are run as
        // they are.
        if (sqlite3_bind_parameter_count(st) > 0) sqlite3_bind_int64(st, 1, folio);
        kvl::bench::RawRows(st);
      }
    }
    // Puts the walk back at the first document for the next pass.
    sqlite3_reset(all);
  });
  // The statements belong to this function, while the connection lives on in the shared data; one
  // left open would keep sqlite3_close from closing it.
  sqlite3_finalize(all);
  for (sqlite3_stmt* st : each) sqlite3_finalize(st);
  for (sqlite3_stmt* st : passing) sqlite3_finalize(st);
  state.counters["rows"] = d.rows;
  benchmark::DoNotOptimize(taken);
}
BENCHMARK(BM_Raw_Run)->UseManualTime()->Iterations(2)->Unit(benchmark::kMillisecond);

}  // namespace
