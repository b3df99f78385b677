// Posting KAVREL_BENCH_ROWS settled fuel notes (100000 unless given; one in
// four paid in cash) of one supplier to the sibling payables system, against
// the raw SQLite work beneath: the notes read whole in their key's order,
// then per note its read by position, its settlement's and its supplier's
// reads by key, the movement's insert, the posted mark's and the balance's
// updates, and for a cash note the payment's insert, in one transaction.
// Each run starts from unposted notes (reset untimed). The ratio is printed
// at the end.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "bench_company.h"
#include "bench_fill.h"
#include "bench_timing.h"
#include "data/frame/globals.h"
#include "runtime/abc/files/transaction.h"
#include "tables/driver_catalogs.h"
#include "tables/sibling_systems.h"
#include "tables/traffic_catalogs.h"
#include "tables/trip_movements.h"
#include "tables/trips.h"
#include "tables/work_orders.h"
#include "traffic/settlements/note_posting.h"

namespace {

// Fills one company's tables, posts its fuel notes through kvl::noteposting::Post, then does like
// work with plain SQL statements, so that the two times can be compared. One Data object serves
// both benchmarks: Reset puts the notes back before each run, and AllPosted checks what the
// posting wrote. The raw side uses the tables' own connection, because its transaction spans two
// databases and its statements name the collation KVL_NOCASE, which SQLite knows only on
// connections where it is registered. The run names listed here are those the benchmarks pass to
// Timed.
kvl::bench::Ratios ratios{"note posting",
                          {{"Posting fuel notes", "NotePosting_Fuel", "Raw_NotePosting_Fuel"}},
                          1e3,
                          "ms",
                          "raw SQLite work"};

using kvl::bench::Fill;

// The raw inserts repeat these numbers as the literals 100 and 600, so a change here has to be
// made there too.
constexpr kvl::ULONG kType = 100, kPayment = 600;

struct Data {
  kvl::bench::Company company{"kavrel-note-posting-bench"};
  int rows = kvl::bench::RowsWanted(100000);
  // Stays null when the constructor finds the tables on different connections; both benchmarks
  // test it before running any statement.
  sqlite3* db = nullptr;
  std::string own, payables;  // the schemas, quoted, and "."

  Data() {
    using namespace kvl;
    const std::string& base = company.base;
    const std::string rendal = base + "Vorn/Rendal/";
    std::filesystem::create_directories(rendal);
    // The three paths are in place before company.Open is given the same tables: slot 4 for
    // SBD0100, 5 for SBD0900 and 6 for SBD0910.
    GLO.VORN[4] = rendal + "SBD0100.Kdt";
    GLO.VORN[5] = rendal + "SBD0900.Kdt";
    GLO.VORN[6] = rendal + "SBD0910.Kdt";
    // The payables system creates its suppliers' table; this one only writes it.
    storage::TableDesc suppliers = desc::SBD0100;
    // Set on a local copy, which leaves the shared desc::SBD0100 as it was.
    suppliers.create = true;
    Fill<SBD0100>(suppliers, rendal + "SBD0100.Kdt", 1, [](SBD0100& r, int) {
      r.SBD0101 = 5;
      r.SBD0102 = "Gasolinera";
      r.SBD0112 = 30;
      r.SBD0148 = 16;
    });
    Fill<KVL03000>(desc::KVL03000, base + "KVL03000.Kdt", 1, [](KVL03000& r, int) {
      r.KVL03023 = kType;
      r.KVL03024 = kPayment;
    });
    // Every note carries this key, 10, in KVL03960, and the raw scan takes only notes where that
    // field is not zero.
    Fill<KVL03900>(desc::KVL03900, base + "KVL03900.Kdt", 1, [](KVL03900& r, int) { r.KVL03901 = 10; });
    // Supplier 5, series A and the amounts 116 and 16 come back as literals in the raw statements.
    // Dates run from 81000 to 81364 and then start over.
    Fill<KVL03940>(desc::KVL03940, base + "KVL03940.Kdt", rows, [](KVL03940& r, int i) {
      r.KVL03951 = 5;
      r.KVL03953 = "A";
      r.KVL03954 = static_cast<ULONG>(i);
      r.KVL03955 = 81000 + static_cast<ULONG>(i % 365);
      r.KVL03958 = 16;
      r.KVL03959 = 116;
      r.KVL03960 = 10;
      r.KVL03962 = i % 4 == 0 ? "Contado" : "Crédito";
    });
    company.Open({Access::KVL03000, Access::KVL03800, Access::KVL03900, Access::KVL03930, Access::KVL03940,
                  Access::KVL09800, Access::SBD0100, Access::SBD0900, Access::SBD0910});
    // A transaction over both folders attaches the payables' database to
    // the notes' connection, where it stays for the raw statements.
    Transaction t({Access::KVL03940, Access::SBD0100, Access::SBD0900, Access::SBD0910}, 5);
    const auto ownRoute = kvl::bench::Company::Raw(Access::KVL03940);
    const auto payablesRoute = kvl::bench::Company::Raw(Access::SBD0900);
    t.Commit();
    // A single SQLite transaction can cover both schemas only through one connection, so without
    // that there is nothing to compare and db is left null.
    if (ownRoute.conn == nullptr || ownRoute.conn != payablesRoute.conn) {
      kvl::bench::Failed("the payables tables are not on the notes' connection\n");
      return;
    }
    db = ownRoute.conn->db;
    own = "\"" + ownRoute.schema + "\".";
    payables = "\"" + payablesRoute.schema + "\".";
  }

  void Exec(const std::string& sql) const {
    char* error = nullptr;
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK)
      kvl::bench::Failed("%s: %s\n", sql.c_str(), error ? error : "");
    sqlite3_free(error);
  }
  // Both benchmarks commit their work, so without this the next run would find no unposted notes.
  // One transaction keeps the four changes together and spares a commit for each.
  void Reset() const {
    Exec("BEGIN IMMEDIATE");
    // The condition avoids rewriting rows that are still unposted, as they are before the first
    // run.
    Exec("UPDATE " + own + "\"KVL03940\" SET KVL03961 = 0 WHERE KVL03961 <> 0");
    Exec("DELETE FROM " + payables + "\"SBD0900\"");
    Exec("DELETE FROM " + payables + "\"SBD0910\"");
    Exec("UPDATE " + payables + "\"SBD0100\" SET SBD0139 = 0, SBD0136 = 0, SBD0137 = 0");
    Exec("COMMIT");
  }
  long long Count(const std::string& sql) const {
    sqlite3_stmt* st = nullptr;
    // Remains -1 if the statement cannot be prepared or yields no row. No count has that value, so
    // AllPosted then answers false.
    long long n = -1;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
      n = sqlite3_column_int64(st, 0);
    sqlite3_finalize(st);
    return n;
  }
  // With 100000 rows this wants 100000 movements, 25000 payments and no note left with a zero
  // mark.
  bool AllPosted() const {
    return Count("SELECT count(*) FROM " + payables + "\"SBD0900\"") == rows &&
           Count("SELECT count(*) FROM " + payables + "\"SBD0910\"") == rows / 4 &&
           Count("SELECT count(*) FROM " + own + "\"KVL03940\" WHERE KVL03961 = 0") == 0;
  }
};

Data& data() {
  // Built on the first call and kept, so the costly fill happens once, whichever benchmark runs
  // first.
  static Data d;
  return d;
}

void BM_NotePosting_Fuel(benchmark::State& state) {
  Data& d = data();
  if (d.db == nullptr) {
    kvl::bench::Fail(state, "no database");
    return;
  }
  bool right = true;
  kvl::bench::Timed(
      state, "NotePosting_Fuel", [&] { d.Reset(); },
      [&] {
        const kvl::noteposting::Outcome o = kvl::noteposting::Post({.fuel = true}, {.waitSeconds = 5});
        // Accumulates over the iterations, so one bad run is still reported after the loop. The
        // count in the outcome is checked here and the tables themselves in the next step.
        right = right && o.kept && o.fuel == d.rows;
      },
      [&] { right = right && d.AllPosted(); });
  if (!right) kvl::bench::Fail(state, "not every note was posted");
  state.counters["rows"] = d.rows;
  state.counters["peak_rss_MiB"] = kvl::bench::PeakRssMiB();
}
// With manual time the library takes the durations handed to it instead of its own clock, which
// keeps the reset out of the result.
BENCHMARK(BM_NotePosting_Fuel)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_Raw_NotePosting_Fuel(benchmark::State& state) {
  Data& d = data();
  if (d.db == nullptr) {
    kvl::bench::Fail(state, "no database");
    return;
  }
  const std::string& o = d.own;
  const std::string& p = d.payables;
  // Added to each text column, since SQLite can use an index for a comparison or an order only
  // when the collations agree.
  const char* key = " COLLATE KVL_NOCASE";
  sqlite3_stmt* scan = nullptr;
  const std::string scanSql = "SELECT _pos, KVL03960, KVL03961, KVL03963 FROM " + o +
                              "\"KVL03940\" ORDER BY KVL03951, KVL03952" + key + ", KVL03953" + key + ", KVL03954";
  // Run in this order for every note. The date 81030 equals 81000 plus the supplier's 30 in
  // SBD0112, and 100 is 116 less 16. The note's position serves as its folio, which keeps the
  // inserted keys distinct.
  const std::string perNote[] = {
      "SELECT * FROM " + o + "\"KVL03940\" WHERE _pos = ?1",
      "SELECT * FROM " + o + "\"KVL03900\" WHERE KVL03901 = 10",
      "SELECT * FROM " + p + "\"SBD0100\" WHERE SBD0101 = 5 AND SBD0101A = ''" + key,
      "INSERT INTO " + p + "\"SBD0900\"(SBD0901, SBD0901A, SBD0902, SBD0903, SBD0904, SBD0905, SBD0906, SBD0907, "
      "SBD0908, SBD0909, SBD0910, SBD0921, SBD0927, SBD0928, SBD0933, SBD0934) "
      "VALUES (5, '', 100, 'A', ?1, 81000, 81030, 'COMBUSTIBLE L-    10', 116, 16, 116, 16, 100, 116, 100, 16)",
      "UPDATE " + o + "\"KVL03940\" SET KVL03961 = 100, _chg = _chg + 1 WHERE _pos = ?1",
      "UPDATE " + p + "\"SBD0100\" SET SBD0139 = SBD0139 + 116, SBD0137 = 81000, _chg = _chg + 1 "
      "WHERE SBD0101 = 5 AND SBD0101A = ''" + key,
  };
  const std::string cash = "INSERT INTO " + p + "\"SBD0910\"(SBD0911, SBD0911A, SBD0912, SBD0913, SBD0914, SBD0915, "
                           "SBD0916, SBD0917, SBD0918, SBD0919, SBD0930, SBD0935, SBD0936) "
                           "VALUES (5, '', 100, 'A', ?1, 600, ?1, 81000, 'COMBUSTIBLE L-    10', 116, 116, 100, 16)";
  std::vector<sqlite3_stmt*> statements;
  bool prepared = sqlite3_prepare_v2(d.db, scanSql.c_str(), -1, &scan, nullptr) == SQLITE_OK;
  for (const std::string& sql : perNote) {
    sqlite3_stmt* st = nullptr;
    // The short circuit stops preparing at the first failure, so sqlite3_errmsg below still
    // describes that one. Later entries are pushed as null.
    prepared = prepared && sqlite3_prepare_v2(d.db, sql.c_str(), -1, &st, nullptr) == SQLITE_OK;
    statements.push_back(st);
  }
  sqlite3_stmt* payment = nullptr;
  prepared = prepared && sqlite3_prepare_v2(d.db, cash.c_str(), -1, &payment, nullptr) == SQLITE_OK;
  if (!prepared) {
    kvl::bench::Fail(state, sqlite3_errmsg(d.db));
  } else {
    kvl::bench::Timed(
        state, "Raw_NotePosting_Fuel", [&] { d.Reset(); },
        [&] {
          d.Exec("BEGIN IMMEDIATE");
          // The positions are gathered before the first write, so the updates of KVL03961 cannot
          // disturb the scan that filters on it.
          std::vector<sqlite3_int64> positions;
          while (sqlite3_step(scan) == SQLITE_ROW)
            if (sqlite3_column_int64(scan, 1) != 0 && sqlite3_column_int64(scan, 2) == 0 &&
                sqlite3_column_int64(scan, 3) == 0)
              positions.push_back(sqlite3_column_int64(scan, 0));
          sqlite3_reset(scan);
          for (std::size_t i = 0; i < positions.size(); ++i) {
            for (sqlite3_stmt* st : statements) {
              // The settlement's and the supplier's statements have no parameter, and binding to
              // them would be a range error.
              if (sqlite3_bind_parameter_count(st) > 0) sqlite3_bind_int64(st, 1, positions[i]);
              sqlite3_step(st);
              sqlite3_reset(st);
            }
            // Takes the notes at indexes 3, 7, 11 and so on, which gives 25000 payments for 100000
            // notes.
            if ((i + 1) % 4 == 0) {
              // One bind fills both places where ?1 stands in the payment's insert.
              sqlite3_bind_int64(payment, 1, positions[i]);
              sqlite3_step(payment);
              sqlite3_reset(payment);
            }
          }
          d.Exec("COMMIT");
        },
        [] {});
  }
  // Also reached when preparing failed; finalizing a null statement does nothing.
  sqlite3_finalize(scan);
  sqlite3_finalize(payment);
  for (sqlite3_stmt* st : statements) sqlite3_finalize(st);
  state.counters["rows"] = d.rows;
  state.counters["peak_rss_MiB"] = kvl::bench::PeakRssMiB();
}
BENCHMARK(BM_Raw_NotePosting_Fuel)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
