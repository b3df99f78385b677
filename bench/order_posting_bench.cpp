// Posting the parts of delivered work orders (AfectaOrdenes' run) against
// the raw SQLite statements of the same work in one transaction: per order
// its unposted part lines, each one's stock at the delivery date summed over
// the article's movement lines joined to their headers and types, the line
// stamped, the type's folio raised, the movement with its line and the
// stock record of warehouse 0. KAVREL_BENCH_ROWS gives the movement lines
// (1,000,000 unless given, ten to a movement, over 1,000 articles); the
// orders are a hundredth of them (10,000 at the default), one part line
// each. The raw run is rolled back; the posting's then commits. The ratio
// is printed at the end.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <limits>
#include <string>

#include "bench_company.h"
#include "bench_fill.h"
#include "bench_timing.h"
#include "data/frame/globals.h"
#include "maintenance/work_orders/posting.h"
#include "tables/articles.h"
#include "tables/maintenance_plans.h"
#include "tables/stock.h"
#include "tables/warehouse_movements.h"
#include "tables/work_orders.h"

namespace {

namespace Access = kvl::Access;
using kvl::bench::UpTo;

// Measures kvl::wopost::Post against a hand-written SQL loop over the same generated orders. Data
// creates the tables' rows once, in bulk, and both benchmarks read them. The raw run has to come
// first and roll back, because the posting commits and would leave it no unposted part lines. All
// orders are delivered on this date, and the movements are dated on it or earlier, so each stock
// sum takes in the article's whole history.
constexpr kvl::LONG kDate = 81000;
constexpr int kArticles = 1000;

kvl::bench::Ratios ratios{"order posting", {{"Posting", "Posting_Orders", "Raw_Orders"}}, 1e3, "ms"};

struct Data {
  kvl::bench::Company company{"kavrel-order-posting-bench", true};
  int lines = kvl::bench::RowsWanted(1000000);
  // At least ten orders, however few lines are asked for: 1,000,000 lines give 10,000 orders,
  // while 500 lines would give 5 and are raised to 10.
  int orders = std::max(10, lines / 100);
  sqlite3* db = nullptr;

  // Gives the quoted schema and table name, ready to be placed in a statement run on db.
  std::string T(kvl::AccessRef t) const { return "\"" + kvl::bench::Company::Raw(t).schema + "\".\"" + t.table().label + "\""; }
  void Exec(const std::string& sql) const {
    char* message = nullptr;
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message) != SQLITE_OK)
      kvl::bench::Failed("%s: %s\n", sql.c_str(), message ? message : "");
    sqlite3_free(message);
  }

  Data() {
    kvl::bench::Company::Open({Access::KVL09000, Access::KVL05700, Access::KVL05300, Access::KVL05400, Access::KVL05800,
                               Access::KVL05810, Access::KVL09800, Access::KVL09900});
    db = kvl::bench::Company::RawDb(Access::KVL05800);
    const std::string a = std::to_string(kArticles);
    // One transaction around the whole fill, as a commit for every insert would each wait for the
    // disk.
    Exec("BEGIN IMMEDIATE");
    // The 20 is the key of the third type inserted next, the one the raw statements post under.
    Exec("INSERT INTO " + T(Access::KVL09000) + "(KVL09004) VALUES (20)");
    Exec("INSERT INTO " + T(Access::KVL05700) +
         "(KVL05701, KVL05702, KVL05703, KVL05707, KVL05711, KVL05712) VALUES "
         "(1, 'Entrada', 'Entrada', 1, 0, 0), (2, 'Salida', 'Salida', 1, 0, 0), (20, 'Mantenimiento', 'Salida', 1, 1, 0)");
    Exec("INSERT INTO " + T(Access::KVL05300) + "(KVL05301, KVL05302, KVL05303) VALUES (0, 'General', 0)");
    // Each article starts with 5 units in KVL05411, the figure to which the stock query adds the
    // movements.
    Exec(UpTo(kArticles) + "INSERT INTO " + T(Access::KVL05400) +
         "(KVL05401, KVL05401A, KVL05402, KVL05411, KVL05414) SELECT i, '', 0, 5, 50 FROM n");
    // Three entries to one exit, dated over the thousand days before delivery.
    Exec(UpTo(std::max(1, lines / 10)) + "INSERT INTO " + T(Access::KVL05800) +
         "(KVL05801, KVL05802, KVL05803, KVL05804, KVL05806, KVL05809, KVL05810) SELECT i, CASE WHEN i % 4 = 0 THEN 2 "
         "ELSE 1 END, i, " + std::to_string(kDate) + " - i % 1000, 'E', 0, 1 FROM n");
    Exec(UpTo(lines) + "INSERT INTO " + T(Access::KVL05810) +
         "(KVL05811, KVL05812, KVL05813, KVL05813A, KVL05814, KVL05815, KVL05816, KVL05817) SELECT (i - 1) / 10 + 1, "
         "(i - 1) % 10 + 1, i % " + a + " + 1, '', 1, 10, 10, 0 FROM n");
    Exec(UpTo(orders) + "INSERT INTO " + T(Access::KVL09800) +
         "(KVL09801, KVL09804, KVL09805, KVL09806) SELECT i, " + std::to_string(kDate) + ", 'Unidad', i % 100 + 1 FROM n");
    // As 7 and 1,000 share no factor, the orders go through all the articles before repeating one:
    // order 1 takes article 8, order 2 article 15. The final 0 marks the line as unposted.
    Exec(UpTo(orders) + "INSERT INTO " + T(Access::KVL09900) +
         "(KVL09901, KVL09902, KVL09903, KVL09903A, KVL09904, KVL09905, KVL09906, KVL09907) SELECT i, 0, (i * 7) % " + a +
         " + 1, '', 1, 10, 10, 0 FROM n");
    Exec("COMMIT");
  }
};

Data& data() {
  static Data d;
  return d;
}

void BM_Raw_Orders(benchmark::State& state) {
  Data& d = data();
  using kvl::bench::RawPrepare;
  sqlite3_stmt* orders = RawPrepare(d.db, "SELECT KVL09801, KVL09804, KVL09805, KVL09806 FROM " + d.T(Access::KVL09800) +
                                              " WHERE KVL09801 >= 0 ORDER BY KVL09801");
  sqlite3_stmt* parts = RawPrepare(d.db, "SELECT rowid, KVL09903, KVL09903A, KVL09904 FROM " + d.T(Access::KVL09900) +
                                             " WHERE KVL09901 = ?1 AND KVL09907 = 0");
  // At the default size article 2 has 1,000 entries of one unit and comes to 5 + 1000 = 1005,
  // while article 32 has only exits and comes to -995. COALESCE turns the null sum of an article
  // without movements into 0.
  sqlite3_stmt* stockAt = RawPrepare(
      d.db, "SELECT s.KVL05411 + COALESCE((SELECT SUM(CASE WHEN t.KVL05703 = 'Entrada' THEN l.KVL05814 ELSE -l.KVL05814 END) FROM " +
                d.T(Access::KVL05810) + " l JOIN " + d.T(Access::KVL05800) + " h ON h.KVL05801 = l.KVL05811 JOIN " +
                d.T(Access::KVL05700) + " t ON t.KVL05701 = h.KVL05802 WHERE l.KVL05813 = ?1 AND l.KVL05813A = '' AND "
                "h.KVL05804 <= ?2), 0) FROM " + d.T(Access::KVL05400) + " s WHERE s.KVL05401 = ?1 AND s.KVL05402 = 0");
  sqlite3_stmt* stamp = RawPrepare(d.db, "UPDATE " + d.T(Access::KVL09900) + " SET KVL09907 = 20 WHERE rowid = ?1");
  sqlite3_stmt* folio = RawPrepare(d.db, "UPDATE " + d.T(Access::KVL05700) + " SET KVL05712 = KVL05712 + 1 WHERE KVL05701 = 20");
  // Takes the next number from the highest one present. The fill inserts at least one movement, so
  // the maximum is not null.
  sqlite3_stmt* header = RawPrepare(d.db, "INSERT INTO " + d.T(Access::KVL05800) +
                                              "(KVL05801, KVL05802, KVL05804, KVL05806, KVL05807, KVL05808, KVL05810) "
                                              "SELECT MAX(KVL05801) + 1, 20, ?1, 'M', ?2, 'MANTENIMIENTO', 1 FROM " +
                                              d.T(Access::KVL05800));
  // Finds its movement as the highest number, so it has to run right after the header's insert.
  sqlite3_stmt* line = RawPrepare(d.db, "INSERT INTO " + d.T(Access::KVL05810) +
                                            "(KVL05811, KVL05812, KVL05813, KVL05813A, KVL05814, KVL05816, KVL05817) "
                                            "VALUES ((SELECT MAX(KVL05801) FROM " + d.T(Access::KVL05800) + "), 1, ?1, '', 1, 10, 0)");
  sqlite3_stmt* stock = RawPrepare(d.db, "UPDATE " + d.T(Access::KVL05400) +
                                             " SET KVL05413 = KVL05413 + 1, KVL05416 = KVL05416 + 10 WHERE KVL05401 = ?1 AND KVL05402 = 0");
  int posted = 0;
  kvl::bench::Timed(state, "Raw_Orders", [&] {
    d.Exec("BEGIN IMMEDIATE");
    // Cleared on each run, so the counter shows a single run's postings and not a total.
    posted = 0;
    while (sqlite3_step(orders) == SQLITE_ROW) {
      const long long order = sqlite3_column_int64(orders, 0), delivered = sqlite3_column_int64(orders, 1);
      sqlite3_bind_int64(parts, 1, order);
      while (sqlite3_step(parts) == SQLITE_ROW) {
        const long long row = sqlite3_column_int64(parts, 0), article = sqlite3_column_int64(parts, 1);
        sqlite3_bind_int64(stockAt, 1, article);
        sqlite3_bind_int64(stockAt, 2, delivered);
        // An article without a stock record counts as 0 units, which is less than the one unit
        // wanted, and is passed over.
        const double units = sqlite3_step(stockAt) == SQLITE_ROW ? sqlite3_column_double(stockAt, 0) : 0;
        sqlite3_reset(stockAt);
        // Skips a short line before anything is written for it. With the default fill a quarter of
        // the articles are short, so 7,500 of the 10,000 lines are posted. The stock statement is
        // already reset here, as its next bind requires.
        if (units < sqlite3_column_double(parts, 3)) continue;
        sqlite3_bind_int64(stamp, 1, row);
        sqlite3_step(stamp);
        sqlite3_reset(stamp);
        sqlite3_step(folio);
        sqlite3_reset(folio);
        sqlite3_bind_int64(header, 1, delivered);
        sqlite3_bind_int64(header, 2, order);
        sqlite3_step(header);
        sqlite3_reset(header);
        // Both statements take the article as their only parameter.
        for (sqlite3_stmt* st : {line, stock}) {
          sqlite3_bind_int64(st, 1, article);
          sqlite3_step(st);
          sqlite3_reset(st);
        }
        ++posted;
      }
      sqlite3_reset(parts);
    }
    // Ends the outer read before the transaction is rolled back, so no statement is still open on
    // it.
    sqlite3_reset(orders);
    d.Exec("ROLLBACK");
  });
  for (sqlite3_stmt* st : {orders, parts, stockAt, stamp, folio, header, line, stock}) sqlite3_finalize(st);
  state.counters["posted"] = posted;
  state.counters["lines"] = d.lines;
}
// Registered ahead of the posting because the library runs benchmarks in the order of
// registration.
BENCHMARK(BM_Raw_Orders)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_Posting_Orders(benchmark::State& state) {
  Data& d = data();
  kvl::wopost::Outcome o;
  kvl::bench::Timed(state, "Posting_Orders", [&] {
    // The bounds run from 0 to the largest ULONG and from kDate to kDate, which takes in every
    // order of the fill.
    o = kvl::wopost::Post({0, std::numeric_limits<kvl::ULONG>::max(), kDate, kDate}, {.waitSeconds = 10});
  });
  if (!o.kept) kvl::bench::Fail(state, o.failure.c_str());
  state.counters["posted"] = o.lines;
  state.counters["short"] = o.shortLines;
  state.counters["lines"] = d.lines;
}
// A single iteration, since the posting commits and a second one would find the lines already
// stamped.
BENCHMARK(BM_Posting_Orders)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
