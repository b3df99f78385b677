// The warehouse closing and the opening of the physical count list, each
// against the raw SQLite statements of the same work.
//
// Closing: KAVREL_BENCH_ROWS movement lines (100,000 unless given; 1,000,000
// with KAVREL_BENCH_LONG=1) over a tenth as many articles, ten lines a
// movement, the stock records agreeing with them; about half the movements
// fall on or before the closing date. The raw run checks the records with
// one grouped read, folds with one grouped update and deletes with two
// statements, and commits as the measured closing does (a commit writes
// every changed page twice, journal and file, which a rollback never does);
// the history is then made again for the measured closing.
//
// Count list: 100,000 articles with stock records in two warehouses; the
// first opening writes every count row, an opening after it reads and
// writes nothing. The raw runs read the sums grouped by article and insert
// the rows with one statement (rolled back); run on the program's own
// connection, that statement fills the trigram tables of the count table's
// searched columns through the table's triggers, as every correct first
// opening must before it commits.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdlib>
#include <string>

#include "bench_company.h"
#include "bench_fill.h"
#include "bench_timing.h"
#include "tables/articles.h"
#include "tables/stock.h"
#include "tables/warehouse_movements.h"
#include "warehouse/periodic/count.h"
#include "warehouse/periodic/stock_check.h"

namespace {

namespace Access = kvl::Access;
using kvl::bench::UpTo;

// Movement i is dated 80000 + i % 1000, so of each full thousand movements the 501 with remainders
// 0 to 500 fall on or before this day and the other 499 stay after it. Moving the date shifts how
// much both closings fold and delete.
constexpr int kClosingDate = 80500;

// The last two names of each entry are the ones the cases below hand to Timed; a name changed here
// has to change there too.
kvl::bench::Ratios ratios{"warehouse periodic work",
                          {{"Closing", "Close", "Raw_Close"},
                           {"Count list, first opening", "Count_First", "Raw_Count_First"},
                           {"Count list, opening again", "Count_Again", "Raw_Count_Again"}},
                          1e3,
                          "ms"};

std::string T(const kvl::bench::RawDatabase& raw, kvl::AccessRef t) {
  return raw.schema + ".\"" + t.table().label + "\"";
}

// Members are built in the order they stand: articles is computed from lines, and the constructor
// opens the tables before raw attaches to one of them and Fill writes through it.
struct Closing {
  kvl::bench::Company company{"kavrel-warehouse-closing-bench", true};
  // Only the presence of KAVREL_BENCH_LONG counts, so even the value 0 selects the larger default.
  int lines = kvl::bench::RowsWanted(std::getenv("KAVREL_BENCH_LONG") ? 1000000 : 100000);
  // Kept at 1 or more because Fill takes a remainder by it.
  int articles = std::max(1, lines / 10);
  kvl::bench::RawDatabase raw;

  void Exec(const std::string& sql) const { raw.Exec(sql); }
  Closing() {
    kvl::bench::Company::Open({Access::KVL05100, Access::KVL05300, Access::KVL05400, Access::KVL05700,
                               Access::KVL05710, Access::KVL05800, Access::KVL05810, Access::KVL05820,
                               Access::KVL05830});
    raw.Attach(Access::KVL05800);
    Fill();
  }
  // The history made again after the raw closing committed over it.
  void Refill() const {
    // Empties the five tables Fill writes, and KVL05300 as well, where the raw closing leaves a
    // row. The deletes commit before Fill is called because Fill begins a transaction of its own,
    // and SQLite does not nest BEGIN.
    Exec("BEGIN IMMEDIATE");
    for (kvl::AccessRef t : {Access::KVL05300, Access::KVL05400, Access::KVL05700, Access::KVL05800, Access::KVL05810,
                             Access::KVL05100})
      Exec("DELETE FROM " + T(raw, t));
    Exec("COMMIT");
    Fill();
  }
  // Expects its tables empty. The stock records come last because they are summed from the
  // articles, headers and lines inserted just before them in the same transaction.
  void Fill() const {
    Exec("BEGIN IMMEDIATE");
    Exec("INSERT INTO " + T(raw, Access::KVL05700) +
         "(KVL05701, KVL05702, KVL05703) VALUES (1, 'Compra', 'Entrada'), (2, 'Consumo', 'Salida')");
    Exec(UpTo(articles) + "INSERT INTO " + T(raw, Access::KVL05100) +
         "(KVL05101, KVL05101A, KVL05103, KVL05111, KVL05121) SELECT i, '', 'Refacción ' || i, 'Producto', "
         "'Ninguno' FROM n");
    // The same figure as articles, so with ten lines a movement each article gets exactly ten
    // lines. A line count that is no multiple of ten is rounded down, 105 giving 10 movements and
    // 100 lines; below ten there is still one full movement.
    const int movements = std::max(1, lines / 10);
    // Every fourth movement is an exit (type 2), the others are entries.
    Exec(UpTo(movements) + "INSERT INTO " + T(raw, Access::KVL05800) +
         "(KVL05801, KVL05802, KVL05804, KVL05809, KVL05810, KVL05811) SELECT i, CASE WHEN i % 4 = 0 THEN 2 ELSE 1 "
         "END, 80000 + i % 1000, 0, 1, 'Ninguno' FROM n");
    Exec(UpTo(movements * 10) + "INSERT INTO " + T(raw, Access::KVL05810) +
         "(KVL05811, KVL05812, KVL05813, KVL05813A, KVL05814, KVL05815, KVL05816, KVL05817) SELECT (i - 1) / 10 + "
         "1, (i - 1) % 10 + 1, (i - 1) % " + std::to_string(articles) + " + 1, '', 1, 10, 10, 0 FROM n");
    // Each record starts with 100 units worth 1000. At most ten single units can leave an article,
    // so the balance never drops below 90 and the check for negative stock finds nothing. COALESCE
    // is needed because a SUM over no matching lines is NULL, as for an article with entries but
    // no exits.
    Exec("INSERT INTO " + T(raw, Access::KVL05400) +
         "(KVL05401, KVL05401A, KVL05402, KVL05411, KVL05412, KVL05413, KVL05414, KVL05415, KVL05416) "
         "SELECT a.KVL05101, '', 0, 100, "
         "COALESCE(SUM(CASE WHEN h.KVL05802 = 1 THEN l.KVL05814 END), 0), "
         "COALESCE(SUM(CASE WHEN h.KVL05802 = 2 THEN l.KVL05814 END), 0), 1000, "
         "COALESCE(SUM(CASE WHEN h.KVL05802 = 1 THEN l.KVL05816 END), 0), "
         "COALESCE(SUM(CASE WHEN h.KVL05802 = 2 THEN l.KVL05816 END), 0) FROM " + T(raw, Access::KVL05100) +
         " a LEFT JOIN " + T(raw, Access::KVL05810) + " l ON l.KVL05813 = a.KVL05101 LEFT JOIN " +
         T(raw, Access::KVL05800) + " h ON h.KVL05801 = l.KVL05811 GROUP BY a.KVL05101");
    Exec("COMMIT");
  }
};

Closing& closing() {
  static Closing d;
  return d;
}

// The steps depend on their order: the fold reads lines and headers, so it precedes both deletes,
// and the lines go before the headers because their delete finds them through the headers' dates.
void BM_Raw_Close(benchmark::State& state) {
  Closing& d = closing();
  const std::string lines = T(d.raw, Access::KVL05810), headers = T(d.raw, Access::KVL05800),
                    types = T(d.raw, Access::KVL05700), stock = T(d.raw, Access::KVL05400),
                    date = std::to_string(kClosingDate);
  // Left without WHERE and GROUP BY so that both users can add their own: the check sums all
  // lines, the fold only those up to the closing date.
  const std::string sums = "SELECT l.KVL05813 AS a, SUM(CASE WHEN t.KVL05703 = 'Entrada' THEN l.KVL05814 ELSE 0 END) "
                           "AS eu, SUM(CASE WHEN t.KVL05703 = 'Entrada' THEN 0 ELSE l.KVL05814 END) AS su, "
                           "SUM(CASE WHEN t.KVL05703 = 'Entrada' THEN l.KVL05816 ELSE 0 END) AS ev, "
                           "SUM(CASE WHEN t.KVL05703 = 'Entrada' THEN 0 ELSE l.KVL05816 END) AS sv FROM " +
                           lines + " l JOIN " + headers + " h ON h.KVL05801 = l.KVL05811 JOIN " + types +
                           " t ON t.KVL05701 = h.KVL05802";
  // Stays -1 if the check yields no row, so a check that could not run is reported like a
  // mismatch.
  int mismatched = -1;
  kvl::bench::Timed(state, "Raw_Close", [&] {
    d.Exec("BEGIN IMMEDIATE");
    sqlite3_stmt* check = kvl::bench::RawPrepare(
        d.raw.db, "SELECT COUNT(*) FROM " + stock + " s LEFT JOIN (" + sums +
                      " GROUP BY l.KVL05813) c ON c.a = s.KVL05401 WHERE s.KVL05402 = 0 AND (s.KVL05412 <> "
                      "COALESCE(c.eu, 0) OR s.KVL05413 <> COALESCE(c.su, 0) OR s.KVL05415 <> COALESCE(c.ev, 0) OR "
                      "s.KVL05416 <> COALESCE(c.sv, 0) OR s.KVL05411 + s.KVL05412 - s.KVL05413 < 0)");
    if (sqlite3_step(check) == SQLITE_ROW) mismatched = sqlite3_column_int(check, 0);
    sqlite3_finalize(check);
    // Moves the closed entries and exits into the initial figures and leaves the balance as it
    // was. With 100,000 lines, article 1 has ten entries dated 80001: its initial units go from
    // 100 to 110 and its entries from 10 to 0. SQLite evaluates every right-hand side on the row's
    // old values, so the order of the assignments does not matter.
    d.Exec("UPDATE " + stock + " SET KVL05411 = KVL05411 + f.eu - f.su, KVL05412 = KVL05412 - f.eu, KVL05413 = "
           "KVL05413 - f.su, KVL05414 = KVL05414 + f.ev - f.sv, KVL05415 = KVL05415 - f.ev, KVL05416 = KVL05416 - "
           "f.sv FROM (" + sums + " WHERE h.KVL05804 <= " + date + " GROUP BY l.KVL05813) f WHERE KVL05401 = f.a AND "
           "KVL05402 = 0");
    d.Exec("DELETE FROM " + lines + " WHERE KVL05811 IN (SELECT KVL05801 FROM " + headers + " WHERE KVL05804 <= " +
           date + ")");
    d.Exec("DELETE FROM " + headers + " WHERE KVL05804 <= " + date);
    d.Exec("INSERT INTO " + T(d.raw, Access::KVL05300) + "(KVL05301, KVL05302, KVL05303) VALUES (0, 'Almacén General', " +
           date + ")");
    d.Exec("COMMIT");
  });
  if (mismatched != 0) kvl::bench::Fail(state, "the raw check found the records wrong");
  // Runs even after a failed check, so BM_Close starts from a full history either way.
  d.Refill();
  state.counters["lines"] = d.lines;
}
// One iteration, since a second would find the movements up to the date already deleted.
BENCHMARK(BM_Raw_Close)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_Close(benchmark::State& state) {
  Closing& d = closing();
  kvl::stockcheck::ClosingRun run;
  kvl::bench::Timed(state, "Close", [&] { run = kvl::stockcheck::Close(kClosingDate); });
  if (!run.closed) kvl::bench::Fail(state, run.findings.empty() ? "the closing failed" : "the check found something");
  state.counters["lines"] = d.lines;
  state.counters["folded"] = static_cast<double>(run.folded);
}
BENCHMARK(BM_Close)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

struct Count {
  kvl::bench::Company company{"kavrel-physical-count-bench", true};
  int articles = kvl::bench::RowsWanted(100000);
  kvl::bench::RawDatabase raw;

  void Exec(const std::string& sql) const { raw.Exec(sql); }
  Count() {
    kvl::bench::Company::Open({Access::KVL05100, Access::KVL05400, Access::KVL05420});
    raw.Attach(Access::KVL05400);
    Exec("BEGIN IMMEDIATE");
    Exec(UpTo(articles) + "INSERT INTO " + T(raw, Access::KVL05100) +
         "(KVL05101, KVL05101A, KVL05103, KVL05111, KVL05121) SELECT i, '', 'Refacción ' || i, 'Producto', "
         "'Ninguno' FROM n");
    // Two records per article: i = 7 and 8 both give article 4, in warehouses 1 and 0, with
    // quantities 2 and 3 in KVL05418 and 1 and 2 in KVL05419. Two consecutive i are never both
    // multiples of five, so the KVL05418 sum is at least 1 for every article.
    Exec(UpTo(articles * 2) + "INSERT INTO " + T(raw, Access::KVL05400) +
         "(KVL05401, KVL05401A, KVL05402, KVL05417, KVL05418, KVL05419) SELECT (i + 1) / 2, '', i % 2, 81000 + i % 7, "
         "i % 5, i % 3 FROM n");
    Exec("COMMIT");
  }
  // One row per article over its warehouses; article 4 gives the latest date 81001, t = 5 and p =
  // 3.
  std::string Sums() const {
    return "SELECT a.KVL05101, a.KVL05103, MAX(s.KVL05417), SUM(s.KVL05418) AS t, SUM(s.KVL05419) AS p FROM " +
           T(raw, Access::KVL05100) + " a JOIN " + T(raw, Access::KVL05400) +
           " s ON s.KVL05401 = a.KVL05101 AND s.KVL05401A = a.KVL05101A GROUP BY a.KVL05101, a.KVL05101A";
  }
};

Count& count() {
  static Count d;
  return d;
}

void BM_Raw_Count_First(benchmark::State& state) {
  Count& d = count();
  kvl::bench::Timed(state, "Raw_Count_First", [&] {
    d.Exec("BEGIN IMMEDIATE");
    d.Exec("INSERT INTO " + T(d.raw, Access::KVL05420) +
           "(KVL05421, KVL05421A, KVL05422, KVL05423, KVL05424, KVL05425, KVL05426, KVL05427, KVL05428) SELECT "
           "g.KVL05101, '', g.KVL05103, 0, g.m, g.t, g.p, 0, g.t - g.p FROM (SELECT a.KVL05101, a.KVL05103, "
           "MAX(s.KVL05417) AS m, SUM(s.KVL05418) AS t, SUM(s.KVL05419) AS p FROM " + T(d.raw, Access::KVL05100) +
           " a JOIN " + T(d.raw, Access::KVL05400) + " s ON s.KVL05401 = a.KVL05101 GROUP BY a.KVL05101) g WHERE g.t "
           "<> 0 OR g.p <> 0");
    // Leaves the count table empty, which BM_Count_First needs in order to be a first opening.
    d.Exec("ROLLBACK");
  });
  state.counters["articles"] = d.articles;
}
BENCHMARK(BM_Raw_Count_First)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

// The rows written here stay, and both "again" cases read them, so this case has to run before
// those two.
void BM_Count_First(benchmark::State& state) {
  Count& d = count();
  kvl::physical::RefreshRun run;
  kvl::bench::Timed(state, "Count_First", [&] { run = kvl::physical::Refresh(); });
  if (run.failure) kvl::bench::Fail(state, "the refresh failed");
  state.counters["articles"] = d.articles;
  state.counters["written"] = static_cast<double>(run.inserted + run.updated);
}
BENCHMARK(BM_Count_First)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_Raw_Count_Again(benchmark::State& state) {
  Count& d = count();
  kvl::bench::Timed(state, "Raw_Count_Again", [&] {
    // Counts the articles whose count row is absent or differs. The warehouse condition sits in
    // the ON clause so that an article without a row is kept, and IS NOT treats its NULL as a
    // difference where <> would drop it.
    sqlite3_stmt* read = kvl::bench::RawPrepare(
        d.raw.db, "SELECT COUNT(*) FROM (" + d.Sums() + ") g LEFT JOIN " + T(d.raw, Access::KVL05420) +
                      " c ON c.KVL05421 = g.KVL05101 AND c.KVL05423 = 0 WHERE c.KVL05425 IS NOT g.t OR c.KVL05426 IS "
                      "NOT g.p");
    while (sqlite3_step(read) == SQLITE_ROW) {
    }
    sqlite3_finalize(read);
  });
  state.counters["articles"] = d.articles;
}
BENCHMARK(BM_Raw_Count_Again)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_Count_Again(benchmark::State& state) {
  Count& d = count();
  kvl::physical::RefreshRun run;
  kvl::bench::Timed(state, "Count_Again", [&] { run = kvl::physical::Refresh(); });
  // Looks at the last iteration's run. Any row written means the stored counts did not match the
  // sums, and the time would not be that of a mere reading.
  if (run.failure || run.inserted + run.updated != 0) kvl::bench::Fail(state, "the second opening wrote rows");
  state.counters["articles"] = d.articles;
}
BENCHMARK(BM_Count_Again)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
