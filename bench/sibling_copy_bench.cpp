// Copying KAVREL_BENCH_ROWS clients (10000 unless given), each with its sales
// terms and one phone link, into the sibling system's empty client table,
// against the raw SQLite work beneath: the clients read in their key's
// order, then per client the sibling row's, the terms' and the links' reads
// by key and the sibling row's insert, in one transaction. Each run starts
// from an empty sibling table (emptied untimed). The ratio is printed at the
// end. The asset copy of as many units, each numbered and its number written
// back into its depreciation row across the two folders, is timed beside it
// for how long its transaction holds the write lock (no raw counterpart).
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "bench_company.h"
#include "bench_fill.h"
#include "bench_timing.h"
#include "data/frame/globals.h"
#include "runtime/abc/files/transaction.h"
#include "tables/clients.h"
#include "tables/drivers_routes.h"
#include "tables/sibling_systems.h"
#include "tables/units.h"
#include "utilities/sync/sibling_copy.h"

namespace {

// Measures the program's own table copy and a hand-written SQL equivalent on the same generated
// data. Data fills the source tables, makes empty target tables in two subfolders and opens them;
// Attach() then finds the one connection that reaches both the clients and their target. CopyCase
// runs either kind of copy between an untimed reset and a check, while the raw benchmark runs
// prepared statements on that connection. Each benchmark attaches again before it starts, since a
// transaction over other folders may have changed what is attached.
kvl::bench::Ratios ratios{"sibling copy",
                          {{"Copying clients", "SiblingCopy_Clients", "Raw_SiblingCopy_Clients"}},
                          1e3,
                          "ms",
                          "raw SQLite work"};

using kvl::bench::Fill;

// Members are built before the constructor's body runs, so company.base and rows are ready when
// the tables are filled. The same i keys a client, its terms and its link, which gives each client
// one of both.
struct Data {
  kvl::bench::Company company{"kavrel-sibling-copy-bench"};
  int rows = kvl::bench::RowsWanted(10000);
  sqlite3* db = nullptr;
  std::string own, sibling;  // the schemas, quoted, and "."
  std::string ownFile, assetsFile;  // the two databases the asset copy writes

  Data() {
    using namespace kvl;
    const std::string& base = company.base;
    const std::string ordel = base + "Vorn/Ordel/";
    std::filesystem::create_directories(ordel);
    GLO.VORN[1] = ordel + "SBA0100.Kdt";
    // The descriptor is copied so that setting create changes only this local one.
    storage::TableDesc clients = desc::SBA0100;
    clients.create = true;
    Fill<SBA0100>(clients, ordel + "SBA0100.Kdt", 0, [](SBA0100&, int) {});
    Fill<KVL00100>(desc::KVL00100, base + "KVL00100.Kdt", rows, [](KVL00100& r, int i) {
      r.KVL00101 = static_cast<ULONG>(i);
      r.KVL00102 = "Cliente " + std::to_string(i);
      r.KVL00104 = "Corto";
      r.KVL00106 = "Calle " + std::to_string(i);
      r.KVL00109 = 12;
      r.KVL00113 = "AAA010101AAA";
      r.KVL00116 = 80000;
    });
    Fill<KVL00120>(desc::KVL00120, base + "KVL00120.Kdt", rows, [](KVL00120& r, int i) {
      r.KVL00121 = static_cast<ULONG>(i);
      r.KVL00122 = 30;
      r.KVL00123 = Decimal<11, 2>("1000.00");
    });
    // KVL00114 is never zero here, and AllCopied() relies on that: a target row with zero in
    // SBA0116 counts as one whose link was not carried over.
    Fill<KVL00110>(desc::KVL00110, base + "KVL00110.Kdt", rows, [](KVL00110& r, int i) {
      r.KVL00111 = static_cast<ULONG>(i);
      r.KVL00113 = 81;
      r.KVL00114 = 80000000 + i;
    });
    const std::string quismo = base + "Vorn/Quismo/";
    std::filesystem::create_directories(quismo);
    GLO.VORN[3] = quismo + "SBC4100.Kdt";
    storage::TableDesc assetTable = desc::SBC4100;
    assetTable.create = true;
    Fill<SBC4100>(assetTable, quismo + "SBC4100.Kdt", 0, [](SBC4100&, int) {});
    Fill<KVL03210>(desc::KVL03210, base + "KVL03210.Kdt", rows, [](KVL03210& r, int i) {
      r.KVL03211 = static_cast<ULONG>(i);
      r.KVL03212 = "T-" + std::to_string(i);
      r.KVL03215 = "Kenworth";
    });
    // KVL03232 holds the same i as KVL03211, which ties the depreciation row to its unit. KVL03245
    // is not set here; it is the field ResetAssets() puts back to 0.
    Fill<KVL03230>(desc::KVL03230, base + "KVL03230.Kdt", rows, [](KVL03230& r, int i) {
      r.KVL03231 = "Unidad";
      r.KVL03232 = static_cast<ULONG>(i);
      r.KVL03235 = "A";
      r.KVL03236 = static_cast<ULONG>(i);
      r.KVL03238 = Decimal<11, 2>("250000.00");
    });
    company.Open({Access::KVL00100, Access::KVL00110, Access::KVL00120, Access::SBA0100, Access::KVL03210,
                  Access::KVL03310, Access::KVL03230, Access::SBC4100});
    // The .Kdt names stand for tables inside the Kavrel.db of their folder, so raw SQL has to open
    // that database and not the named path.
    assetsFile = quismo + "Kavrel.db";
    ownFile = base + "Kavrel.db";
    Attach();
  }
  ~Data() { std::filesystem::remove_all(company.folder); }
  // A transaction over both folders attaches the sibling's database to the
  // clients' connection, where it stays for the raw statements (until a
  // transaction over other folders attaches those).
  void Attach() {
    using namespace kvl;
    // Cleared first, so that a failed attach leaves null, which the callers test, and not the
    // pointer from an earlier call.
    db = nullptr;
    Transaction t({Access::KVL00100, Access::SBA0100}, 5);
    const auto ownRoute = kvl::bench::Company::Raw(Access::KVL00100);
    const auto siblingRoute = kvl::bench::Company::Raw(Access::SBA0100);
    t.Commit();
    // One statement or transaction can span both schemas only if they share a connection, so two
    // different connections count as a failure.
    if (ownRoute.conn == nullptr || ownRoute.conn != siblingRoute.conn) {
      kvl::bench::Failed("the sibling table is not on the clients' connection\n");
      return;
    }
    db = ownRoute.conn->db;
    own = "\"" + ownRoute.schema + "\".";
    sibling = "\"" + siblingRoute.schema + "\".";
  }
  void Exec(const std::string& sql) const {
    char* error = nullptr;
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK)
      kvl::bench::Failed("%s: %s\n", sql.c_str(), error ? error : "");
    sqlite3_free(error);
  }
  void Reset() const { Exec("DELETE FROM " + sibling + "\"SBA0100\""); }
  // No asset copied yet: the sibling's assets gone, no number written back.
  // Written on connections of their own, as another program writes.
  static void Outside(const std::string& file, const std::string& sql) {
    sqlite3* other = nullptr;
    char* error = nullptr;
    // If the open fails, the statement is skipped and error stays null; the text then comes from
    // the handle, which still has to be closed after a failed open.
    if (sqlite3_open(file.c_str(), &other) != SQLITE_OK ||
        sqlite3_exec(other, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK)
      kvl::bench::Failed("%s: %s\n", sql.c_str(), error ? error : sqlite3_errmsg(other));
    sqlite3_free(error);
    sqlite3_close(other);
  }
  // The copy writes to two databases, so both are put back, in two separate commits.
  void ResetAssets() const {
    Outside(assetsFile, "DELETE FROM \"SBC4100\"");
    Outside(ownFile, "UPDATE \"KVL03230\" SET KVL03245 = 0");
  }
  bool AllCopied() const {
    return kvl::bench::RawScalar(db, "SELECT count(*) FROM " + sibling + "\"SBA0100\" WHERE SBA0116 <> 0") == rows;
  }
};

Data& data() {
  static Data d;
  return d;
}

// One kind copied per iteration from its reset state: every source row
// inserted, and how long the last run held its transaction.
template <class Reset, class Check>
void CopyCase(benchmark::State& state, const char* name, const kvl::sync::Mapping& kind, Reset reset, Check check) {
  Data& d = data();
  d.Attach();
  if (d.db == nullptr) {
    kvl::bench::Fail(state, "no database");
    return;
  }
  bool right = true;
  double lock = 0;
  kvl::bench::Timed(
      state, name, reset,
      [&] {
        const kvl::sync::Outcome o = kvl::sync::Copy(kind, false, {}, 5);
        // Once false, right stays false, so one bad run fails the whole benchmark. The count must
        // match exactly: with 10000 rows, 9999 inserted is a failure.
        right = right && o.kept && o.inserted == d.rows;
        lock = o.lockSeconds;
      },
      [&] { right = right && check(); });
  if (!right) kvl::bench::Fail(state, "not every row was copied");
  state.counters["rows"] = d.rows;
  state.counters["lock_ms"] = lock * 1e3;
  state.counters["peak_rss_MiB"] = kvl::bench::PeakRssMiB();
}

void BM_SiblingCopy_Clients(benchmark::State& state) {
  Data& d = data();
  CopyCase(state, "SiblingCopy_Clients", kvl::sync::Clients(), [&] { d.Reset(); }, [&] { return d.AllCopied(); });
}
BENCHMARK(BM_SiblingCopy_Clients)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_SiblingCopy_Assets(benchmark::State& state) {
  Data& d = data();
  // The check is always true here, so this case rests on the outcome and the inserted count tested
  // in CopyCase.
  CopyCase(state, "SiblingCopy_Assets", kvl::sync::Assets(), [&] { d.ResetAssets(); }, [] { return true; });
}
BENCHMARK(BM_SiblingCopy_Assets)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_Raw_SiblingCopy_Clients(benchmark::State& state) {
  Data& d = data();
  d.Attach();
  if (d.db == nullptr) {
    kvl::bench::Fail(state, "no database");
    return;
  }
  const std::string& o = d.own;
  const std::string& s = d.sibling;
  // Placed at the end of each SELECT, the collation applies to the text part of the key.
  // KVL_NOCASE is not built into SQLite, so these statements need a connection on which it has
  // been registered.
  const char* key = " COLLATE KVL_NOCASE";
  sqlite3_stmt* scan = kvl::bench::RawPrepare(
      d.db, "SELECT * FROM " + o + "\"KVL00100\" ORDER BY KVL00101, KVL00101A" + key);
  sqlite3_stmt* find = kvl::bench::RawPrepare(
      d.db, "SELECT * FROM " + s + "\"SBA0100\" WHERE SBA0101 = ?1 AND SBA0101A = ?2" + key);
  sqlite3_stmt* terms = kvl::bench::RawPrepare(
      d.db, "SELECT * FROM " + o + "\"KVL00120\" WHERE KVL00121 = ?1 AND KVL00121A = ?2" + key);
  sqlite3_stmt* links = kvl::bench::RawPrepare(
      d.db, "SELECT * FROM " + o + "\"KVL00110\" WHERE KVL00111 = ?1 AND KVL00111A = ?2" + key);
  // Parameter numbers follow this column list and not the source table: ?10 fills SBA0116 with the
  // phone and ?11 fills SBA0124 with the limit.
  sqlite3_stmt* insert = kvl::bench::RawPrepare(
      d.db, "INSERT INTO " + s + "\"SBA0100\"(SBA0101, SBA0101A, SBA0102, SBA0103, SBA0105, SBA0107, SBA0110, "
                                 "SBA0112, SBA0115, SBA0116, SBA0124, SBA0133) "
                                 "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12)");
  if (!scan || !find || !terms || !links || !insert) {
    kvl::bench::Fail(state, sqlite3_errmsg(d.db));
  } else {
    // Finds a column by name, because SELECT * returns columns in the table's own order; an
    // unknown name gives -1.
    const auto column = [](sqlite3_stmt* st, const char* name) {
      for (int c = 0; c < sqlite3_column_count(st); ++c)
        if (std::string(sqlite3_column_name(st, c)) == name) return c;
      return -1;
    };
    kvl::bench::Timed(
        state, "Raw_SiblingCopy_Clients", [&] { d.Reset(); },
        [&] {
          // Takes the write lock before the scan starts, so the reads and inserts of a run share
          // one transaction and one commit.
          d.Exec("BEGIN IMMEDIATE");
          while (sqlite3_step(scan) == SQLITE_ROW) {
            const sqlite3_int64 number = sqlite3_column_int64(scan, column(scan, "KVL00101"));
            const std::string alpha(reinterpret_cast<const char*>(sqlite3_column_text(scan, column(scan, "KVL00101A"))));
            // SQLITE_TRANSIENT makes SQLite copy the text, since alpha ends with this pass of the
            // loop while the bindings stay in the statements.
            for (sqlite3_stmt* st : {find, terms, links}) {
              sqlite3_bind_int64(st, 1, number);
              sqlite3_bind_text(st, 2, alpha.c_str(), -1, SQLITE_TRANSIENT);
            }
            // The emptied table holds no match, but the lookup is part of the work being compared.
            // The reset comes before the continue because a stepped statement cannot be bound
            // again until it is reset.
            const bool exists = sqlite3_step(find) == SQLITE_ROW;
            sqlite3_reset(find);
            if (exists) continue;
            // Declared inside the loop, so a client without terms or a link gets zeros and not the
            // previous client's values.
            sqlite3_int64 days = 0, limit = 0, code = 0, phone = 0;
            if (sqlite3_step(terms) == SQLITE_ROW) {
              days = sqlite3_column_int64(terms, column(terms, "KVL00122"));
              limit = sqlite3_column_int64(terms, column(terms, "KVL00123"));
            }
            sqlite3_reset(terms);
            if (sqlite3_step(links) == SQLITE_ROW) {
              code = sqlite3_column_int64(links, column(links, "KVL00113"));
              phone = sqlite3_column_int64(links, column(links, "KVL00114"));
            }
            sqlite3_reset(links);
            sqlite3_bind_int64(insert, 1, number);
            sqlite3_bind_text(insert, 2, alpha.c_str(), -1, SQLITE_TRANSIENT);
            // Binding the scanned value directly keeps its SQLite type; it has to happen before
            // the next step of scan replaces the row.
            sqlite3_bind_value(insert, 3, sqlite3_column_value(scan, column(scan, "KVL00102")));
            sqlite3_bind_value(insert, 4, sqlite3_column_value(scan, column(scan, "KVL00104")));
            sqlite3_bind_value(insert, 5, sqlite3_column_value(scan, column(scan, "KVL00106")));
            sqlite3_bind_value(insert, 6, sqlite3_column_value(scan, column(scan, "KVL00109")));
            sqlite3_bind_value(insert, 7, sqlite3_column_value(scan, column(scan, "KVL00113")));
            sqlite3_bind_int64(insert, 8, days);
            sqlite3_bind_int64(insert, 9, code);
            sqlite3_bind_int64(insert, 10, phone);
            sqlite3_bind_int64(insert, 11, limit);
            sqlite3_bind_value(insert, 12, sqlite3_column_value(scan, column(scan, "KVL00116")));
            sqlite3_step(insert);
            sqlite3_reset(insert);
          }
          sqlite3_reset(scan);
          d.Exec("COMMIT");
        },
        [&] {});
  }
  // sqlite3_finalize does nothing for null, so this also serves the branch where a statement could
  // not be prepared.
  for (sqlite3_stmt* st : {scan, find, terms, links, insert}) sqlite3_finalize(st);
  state.counters["rows"] = d.rows;
  state.counters["peak_rss_MiB"] = kvl::bench::PeakRssMiB();
}
BENCHMARK(BM_Raw_SiblingCopy_Clients)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
