// The document clean-up over KAVREL_BENCH_ROWS documents (10,000 unless
// given; 100,000 for the long run), against the raw SQLite work beneath it:
// deleting every document of the type with its party header, waybill data,
// invoice data and item line in one transaction (the raw run reads what the
// run lists of each document, looks for a review batch naming it and deletes
// its rows by key); and the substitution walk over every document,
// one in a hundred a substitute whose replaced document gets its note (the
// raw run reads every document in key order and updates the replaced ones
// by key); and cancelling as many unused folios of an empty type (the raw
// run inserts each folio's four rows). The write lock each run held is
// printed with the ratios.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <string>
#include <vector>

#include "bench_company.h"
#include "bench_timing.h"
#include "tables/clients.h"
#include "tables/documents.h"
#include "tables/sales.h"
#include "tables/traffic_aliases.h"
#include "utilities/cleanup/cleanup.h"

namespace {

// The second and third names in each row are the ones the cases below pass to Timed, so a case
// renamed in one place has to be renamed in the other.
kvl::bench::Ratios ratios{"document clean-up",
                          {{"Deletion", "Delete_Run", "Raw_Delete"},
                           {"Substitution walk", "Notes_Run", "Raw_Notes"},
                           {"Folio cancellation", "Folios_Run", "Raw_Folios"}},
                          1e3,
                          "ms"};

// One date serves all the documents written here, the deletion's cutoff and the cancelled folios.
// Every document therefore lies exactly on the cutoff, and the deletion has to take that day in.
constexpr long kDay = 80000;

// The raw connection is the base and the company a member, so the company is already constructed
// when the constructor body opens its tables and then attaches to the same database.
struct Data : kvl::bench::RawDatabase {
  kvl::bench::Company company{"kavrel-cleanup-bench", true};
  int rows = kvl::bench::RowsWanted(10000);

  Data() {
    kvl::bench::Company::Open({kvl::Access::KVL02000, kvl::Access::KVL02100, kvl::Access::KVL00100,
                               kvl::Access::KVL02800, kvl::Access::KVL02850, kvl::Access::KVL02810,
                               kvl::Access::KVL02820, kvl::Access::KVL02830, kvl::Access::KVL02840,
                               kvl::Access::KVL02860, kvl::Access::KVL02880, kvl::Access::KVL02900,
                               kvl::Access::KVL02910});
    Attach(kvl::Access::KVL02800);
    // The dot is added once here, so a statement can put the quoted table name straight after the
    // schema.
    schema += ".";
    Exec("INSERT INTO " + schema + "\"KVL02100\"(KVL02101, KVL02102) VALUES ('CP', 'Cartas')");
  }
  // A WITH clause to set before an INSERT, giving n(i) the numbers 1 to rows; with rows at 3 it
  // yields 1, 2 and 3. One statement can then write a whole table's rows without a loop of binds.
  std::string Rows() const {
    return "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " + std::to_string(rows) + ") ";
  }
  // The documents of type CP with four detail rows each.
  void Fill() {
    const std::string n = Rows();
    Exec("BEGIN IMMEDIATE");
    // KVL02803A is written as an empty string and not left out, because the raw deletion builds a
    // std::string from that column and a NULL there would give it a null pointer.
    Exec(n + "INSERT INTO " + schema + "\"KVL02800\"(KVL02801, KVL02802, KVL02803, KVL02803A, KVL02805) "
         "SELECT 'CP', i, 10, '', " + std::to_string(kDay) + " FROM n");
    Exec(n + "INSERT INTO " + schema + "\"KVL02830\"(KVL02831, KVL02832, KVL02847) SELECT 'CP', i, 'Remitente' FROM n");
    Exec(n + "INSERT INTO " + schema + "\"KVL02840\"(KVL02841, KVL02842, KVL02843) SELECT 'CP', i, 'Origen' FROM n");
    Exec(n + "INSERT INTO " + schema + "\"KVL02860\"(KVL02861, KVL02862) SELECT 'CP', i FROM n");
    Exec(n + "INSERT INTO " + schema + "\"KVL02900\"(KVL02901, KVL02902, KVL02903) SELECT 'CP', i, 1 FROM n");
    Exec("COMMIT");
  }
  // The same documents, one in a hundred naming the one before it.
  void FillNotes() {
    // The folios are used again, so documents left by any earlier case go first.
    Exec("DELETE FROM " + schema + "\"KVL02800\"");
    const std::string n = Rows();
    // The folio is padded with spaces to six characters: for i = 100 the blanks and 99 give '
    // 99', after CP. Only multiples of 100 get the text, so the document named, i - 1, always
    // exists and is never itself a substitute.
    Exec(n + "INSERT INTO " + schema + "\"KVL02800\"(KVL02801, KVL02802, KVL02805, KVL02820) SELECT 'CP', i, " +
         std::to_string(kDay) +
         ", CASE WHEN i % 100 = 0 THEN 'ESTE DOCUMENTO CANCELA Y SUSTITUYE AL DOCUMENTO CP' || "
         "substr('      ' || (i - 1), -6) ELSE '' END FROM n");
  }
};

// Built at the first call and shared by all the cases, so what one case leaves in the tables is
// what the next one finds.
Data& data() {
  static Data d;
  return d;
}

void BM_Delete_Run(benchmark::State& state) {
  Data& d = data();
  kvl::cleanup::DeletionRun run;
  // Fill is handed over as the setup step, apart from the work, and run is declared outside so
  // that its outcome can be checked once the timing is over.
  kvl::bench::Timed(
      state, "Delete_Run", [&] { d.Fill(); },
      [&] {
        kvl::cleanup::DeletionRequest r;
        r.type = "CP";
        r.cutoff = kDay;
        r.protectAffected = false;
        r.real = true;
        run = kvl::cleanup::DeleteDocuments(r);
      },
      [] {});
  // A run that ends without a failure but deletes fewer documents than were filled would give a
  // flattering time, so the count must match exactly.
  if (!run.failure.empty() || run.deleted != static_cast<std::size_t>(d.rows)) kvl::bench::Fail(state, "not deleted");
  std::printf("deletion of %d documents held the write lock %lld ms\n", d.rows,
              static_cast<long long>(run.lockHeld.count()));
  state.counters["rows"] = d.rows;
}
BENCHMARK(BM_Delete_Run)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_Raw_Delete(benchmark::State& state) {
  Data& d = data();
  const std::string s = d.schema;
  // SQLite uses an index for a comparison only when their collations agree, so the key's collation
  // is named in each condition.
  const char* key = " COLLATE KVL_NOCASE";
  // Each row holds a table, its type column and its folio column. The document's own table comes
  // last, after its details. Fill writes to five of the eight; on the other three the delete only
  // looks up the key and finds nothing.
  const std::string tables[][3] = {{"KVL02840", "KVL02841", "KVL02842"}, {"KVL02810", "KVL02811", "KVL02812"},
                                   {"KVL02860", "KVL02861", "KVL02862"}, {"KVL02820", "KVL02821", "KVL02822"},
                                   {"KVL02900", "KVL02901", "KVL02902"}, {"KVL02910", "KVL02911", "KVL02912"},
                                   {"KVL02830", "KVL02831", "KVL02832"}, {"KVL02800", "KVL02801", "KVL02802"}};
  kvl::bench::Timed(
      state, "Raw_Delete", [&] { d.Fill(); },
      [&] {
        std::vector<sqlite3_stmt*> deletes;
        for (const auto& t : tables) {
          sqlite3_stmt* st = nullptr;
          sqlite3_prepare_v2(d.db,
                             ("DELETE FROM " + s + "\"" + t[0] + "\" WHERE " + t[1] + " = 'CP'" + key + " AND " + t[2] +
                              " = ?1")
                                 .c_str(),
                             -1, &st, nullptr);
          deletes.push_back(st);
        }
        // What the run lists of each document, and whether a review batch
        // still names it.
        sqlite3_stmt* all = nullptr;
        // The statements are prepared inside the timed work, so their cost counts in the raw
        // figure.
        sqlite3_prepare_v2(d.db, ("SELECT KVL02802, KVL02803, KVL02803A, KVL02805, KVL02825 FROM " + s +
                                  "\"KVL02800\" WHERE KVL02801 = 'CP'" + key +
                                  " AND KVL02805 <= " + std::to_string(kDay) + " ORDER BY KVL02802")
                                     .c_str(),
                           -1, &all, nullptr);
        sqlite3_stmt* named = nullptr;
        sqlite3_prepare_v2(d.db, ("SELECT 1 FROM " + s + "\"KVL02880\" WHERE KVL02882 = 'CP'" + key +
                                  " AND KVL02883 = ?1 LIMIT 1").c_str(),
                           -1, &named, nullptr);
        // The text column is read third but stored last, so the initialiser below takes columns 0,
        // 1, 3, 4 and then 2.
        struct Listed {
          sqlite3_int64 folio, client, date, total;
          std::string key;
        };
        std::vector<Listed> listed;
        d.Exec("BEGIN IMMEDIATE");
        while (sqlite3_step(all) == SQLITE_ROW)
          listed.push_back({sqlite3_column_int64(all, 0), sqlite3_column_int64(all, 1), sqlite3_column_int64(all, 3),
                            sqlite3_column_int64(all, 4),
                            reinterpret_cast<const char*>(sqlite3_column_text(all, 2))});
        // The list is complete and its cursor closed before the first delete, so no row is removed
        // from a table still being read.
        sqlite3_finalize(all);
        for (const Listed& l : listed) {
          sqlite3_bind_int64(named, 1, l.folio);
          const bool kept = sqlite3_step(named) == SQLITE_ROW;
          // Without the reset, the next bind on this statement would be refused and the old folio
          // would stay in place.
          sqlite3_reset(named);
          if (kept) continue;
          // Eight deletes for each document: 10,000 documents make 80,000 steps.
          for (sqlite3_stmt* st : deletes) {
            sqlite3_bind_int64(st, 1, l.folio);
            sqlite3_step(st);
            sqlite3_reset(st);
          }
        }
        d.Exec("COMMIT");
        sqlite3_finalize(named);
        for (sqlite3_stmt* st : deletes) sqlite3_finalize(st);
      },
      [] {});
  state.counters["rows"] = d.rows;
}
BENCHMARK(BM_Raw_Delete)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_Notes_Run(benchmark::State& state) {
  Data& d = data();
  // Filled before Timed is called, so it stays out of the measure. BM_Raw_Notes works on these
  // same rows.
  d.FillNotes();
  kvl::cleanup::SubstitutionRun run;
  kvl::bench::Timed(state, "Notes_Run", [&] { run = kvl::cleanup::WriteSubstitutionNotes(); });
  // Whole hundreds only: 10,000 rows expect 100 notes, and 250 would expect 2, for folios 100 and
  // 200.
  if (!run.failure.empty() || run.updated.size() != static_cast<std::size_t>(d.rows / 100))
    kvl::bench::Fail(state, "notes not written");
  std::printf("substitution walk over %d documents held the write lock %lld ms\n", d.rows,
              static_cast<long long>(run.lockHeld.count()));
  state.counters["rows"] = d.rows;
}
BENCHMARK(BM_Notes_Run)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

// It fills nothing itself, so BM_Notes_Run has to come before it.
void BM_Raw_Notes(benchmark::State& state) {
  Data& d = data();
  const std::string s = d.schema;
  const char* key = " COLLATE KVL_NOCASE";
  kvl::bench::Timed(state, "Raw_Notes", [&] {
    sqlite3_stmt* all = nullptr;
    sqlite3_prepare_v2(d.db, ("SELECT * FROM " + s + "\"KVL02800\" ORDER BY KVL02801" + key + ", KVL02802").c_str(),
                       -1, &all, nullptr);
    sqlite3_stmt* update = nullptr;
    sqlite3_prepare_v2(d.db, ("UPDATE " + s + "\"KVL02800\" SET KVL02820 = ?2 WHERE KVL02801 = 'CP'" + key +
                              " AND KVL02802 = ?1")
                                 .c_str(),
                       -1, &update, nullptr);
    const int notes = sqlite3_column_count(all);
    while (sqlite3_step(all) == SQLITE_ROW) {
      // Each column is fetched as text, and DoNotOptimize keeps the compiler from dropping the
      // unused reads.
      for (int c = 0; c < notes; ++c) benchmark::DoNotOptimize(sqlite3_column_text(all, c));
    }
    sqlite3_finalize(all);
    // The lock is taken only after the whole read, so it covers just the updates.
    d.Exec("BEGIN IMMEDIATE");
    // The substitutes are 100, 200 and so on, and the row updated is the one before: 99, 199, up
    // to 9,999 for 10,000 rows.
    for (int i = 100; i <= d.rows; i += 100) {
      sqlite3_bind_int64(update, 1, i - 1);
      sqlite3_bind_text(update, 2, "ESTE DOCUMENTO FUE SUSTITUIDO POR EL DOCUMENTO CP", -1, SQLITE_STATIC);
      sqlite3_step(update);
      sqlite3_reset(update);
    }
    d.Exec("COMMIT");
    sqlite3_finalize(update);
  });
  state.counters["rows"] = d.rows;
}
BENCHMARK(BM_Raw_Notes)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_Folios_Run(benchmark::State& state) {
  Data& d = data();
  // Folios get a type of their own, apart from the CP documents still in the table. The last value
  // follows the row count, as folioTo does below, so the two must change together.
  d.Exec("INSERT OR REPLACE INTO " + d.schema + "\"KVL02100\"(KVL02101, KVL02102, KVL02126, KVL02127, KVL02128, "
         "KVL02129) VALUES ('CF', 'Cancelados', 1, 999999, 1, " + std::to_string(d.rows) + ")");
  kvl::cleanup::FolioRun run;
  kvl::bench::Timed(state, "Folios_Run", [&] {
    kvl::cleanup::FolioRequest r;
    r.type = "CF";
    r.folioFrom = 1;
    r.folioTo = static_cast<kvl::ULONG>(d.rows);
    r.date = kDay;
    r.clientNumber = 10;
    run = kvl::cleanup::CancelFolios(r);
  });
  if (!run.failure.empty() || run.written != static_cast<std::size_t>(d.rows)) kvl::bench::Fail(state, "not written");
  std::printf("cancellation of %d folios held the write lock %lld ms\n", d.rows,
              static_cast<long long>(run.lockHeld.count()));
  state.counters["rows"] = d.rows;
}
// One iteration, since nothing frees the folios between passes and a second would meet those
// already cancelled.
BENCHMARK(BM_Folios_Run)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

// The rows go in under CR, so the same folio numbers don't clash with the CF rows left by
// BM_Folios_Run. One statement fills each table: 10,000 folios make 40,000 rows in four
// statements.
void BM_Raw_Folios(benchmark::State& state) {
  Data& d = data();
  const std::string s = d.schema;
  const std::string n = d.Rows();
  kvl::bench::Timed(state, "Raw_Folios", [&] {
    d.Exec("BEGIN IMMEDIATE");
    d.Exec(n + "INSERT INTO " + s + "\"KVL02800\"(KVL02801, KVL02802, KVL02803, KVL02805, KVL02828, KVL02831) "
           "SELECT 'CR', i, 10, " + std::to_string(kDay) + ", 1, 1 FROM n");
    d.Exec(n + "INSERT INTO " + s + "\"KVL02830\"(KVL02831, KVL02832, KVL02847) SELECT 'CR', i, 'Remitente' FROM n");
    d.Exec(n + "INSERT INTO " + s + "\"KVL02840\"(KVL02841, KVL02842, KVL02843) SELECT 'CR', i, 'Origen' FROM n");
    d.Exec(n + "INSERT INTO " + s + "\"KVL02860\"(KVL02861, KVL02862) SELECT 'CR', i FROM n");
    d.Exec("COMMIT");
  });
  state.counters["rows"] = d.rows;
}
BENCHMARK(BM_Raw_Folios)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
