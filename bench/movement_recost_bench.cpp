// Re-costing one article of a long history (Recost) and saving a 50-line
// movement over such histories (the movement document's save: stock,
// re-costing of its 50 articles, flag), each against the raw SQLite
// statements of the same work in one transaction: the article's lines
// joined to their headers and types in date, type order and movement order,
// the running average in scaled integers, the lines whose cost changes and
// the stock record written. KAVREL_BENCH_ROWS gives the lines of the
// re-costed article (100,000 unless given); each of the movement's 50
// articles has a fiftieth of them, or as many with KAVREL_BENCH_LONG=1. The
// raw runs are rolled back; the measured ones commit.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench_company.h"
#include "bench_fill.h"
#include "bench_timing.h"
#include "runtime/abc/files/open_tables.h"
#include "tables/articles.h"
#include "tables/stock.h"
#include "tables/warehouse_movements.h"
#include "warehouse/movements/posting.h"
#include "warehouse/movements/warehouse_movement_document.h"
#include "warehouse/movements/recosting.h"

namespace {

namespace Access = kvl::Access;
using kvl::bench::UpTo;

// The movement built by both save benchmarks has this many lines, one for each of the articles 2
// to 51. Article 1 is kept for the single-article benchmarks.
constexpr int kMovementLines = 50;
// The line insert in History writes this ten as a literal in its SQL, so the two have to change
// together.
constexpr int kLinesPerMovement = 10;

// The second and third string of each row are the names the benchmarks below pass to Timed, so a
// renamed benchmark has to be renamed here too.
kvl::bench::Ratios ratios{"movement re-costing",
                          {{"Re-costing one article", "Recost_Article", "Raw_Recost_Article"},
                           {"Saving a 50-line movement", "Save_Movement", "Raw_Save_Movement"}},
                          1e3,
                          "ms"};

struct Data {
  kvl::bench::Company company{"kavrel-movement-recost-bench", true};
  int lines = kvl::bench::RowsWanted(100000);
  // With the default 100,000 lines this gives 2,000 for each article. The floor of ten keeps at
  // least one full movement when few rows are asked for. Only the presence of the variable is
  // tested, not its value.
  int perArticle = std::getenv("KAVREL_BENCH_LONG") ? lines : std::max(kLinesPerMovement, lines / kMovementLines);
  kvl::bench::RawDatabase raw;
  sqlite3* db = nullptr;

  // Needs the schema, so the constructor attaches `raw` before it builds its first statement.
  std::string T(kvl::AccessRef t) const { return raw.schema + ".\"" + t.table().label + "\""; }
  void Exec(const std::string& sql) const { raw.Exec(sql); }
  // Movements from `first`, ten lines of one article each, three entries to
  // one exit over a thousand days; every unit costs 10, so the history is
  // already at its average. Quantities and money are stored scaled (1.000
  // as 1000, 10.00 as 1000), as the program stores them.
  void History(int article, int count, int first) const {
    // Whole movements only: a count of 2,005 gives 200 movements and 2,000 lines, and a count
    // under ten still gives one movement.
    const int movements = std::max(1, count / kLinesPerMovement);
    const std::string f = std::to_string(first - 1);
    // Row i becomes movement first - 1 + i. Dates run from 80000 to 80999 and then wrap, so date
    // order differs from number order once there are more than a thousand movements. All of them
    // come before 81000, the date of the movement saved later.
    Exec(UpTo(movements) + "INSERT INTO " + T(Access::KVL05800) +
         "(KVL05801, KVL05802, KVL05804, KVL05809, KVL05810, KVL05811) SELECT " + f +
         " + i, CASE WHEN i % 4 = 0 THEN 2 ELSE 1 END, 80000 + i % 1000, 0, 1, 'Ninguno' FROM n");
    Exec(UpTo(movements * kLinesPerMovement) + "INSERT INTO " + T(Access::KVL05810) +
         "(KVL05811, KVL05812, KVL05813, KVL05813A, KVL05814, KVL05815, KVL05816, KVL05817) SELECT " + f +
         " + (i - 1) / 10 + 1, (i - 1) % 10 + 1, " + std::to_string(article) + ", '', 1000, 1000, 1000, 0 FROM n");
  }

  Data() {
    kvl::bench::Company::Open({Access::KVL05100, Access::KVL05300, Access::KVL05400, Access::KVL05700, Access::KVL05710,
                               Access::KVL05800, Access::KVL05810, Access::KVL05820, Access::KVL05830});
    raw.Attach(Access::KVL05800);
    db = raw.db;
    Exec("BEGIN IMMEDIATE");
    // Type 1 is an entry that keeps its own cost; type 2 is an exit whose nonzero KVL05708 makes
    // Run cost it at the average. KVL05713 sorts entries before exits of the same date.
    Exec("INSERT INTO " + T(Access::KVL05700) +
         "(KVL05701, KVL05702, KVL05703, KVL05706, KVL05707, KVL05708, KVL05713) VALUES "
         "(1, 'Compra', 'Entrada', 1, 1, 0, 1), (2, 'Consumo', 'Salida', 1, 1, 1, 2)");
    Exec(UpTo(kMovementLines + 1) + "INSERT INTO " + T(Access::KVL05100) +
         "(KVL05101, KVL05101A, KVL05103, KVL05111, KVL05121) SELECT i, '', 'Refacción ' || i, 'Producto', 'Ninguno' FROM n");
    // Opens each article with 100.000 units worth 1000.00, an average of 10.00. At the default
    // size the first date of article 1 holds only exits, ten movements of ten lines of 1.000, so
    // its balance reaches zero that day but does not go below.
    Exec(UpTo(kMovementLines + 1) + "INSERT INTO " + T(Access::KVL05400) +
         "(KVL05401, KVL05401A, KVL05402, KVL05411, KVL05414) SELECT i, '', 0, 100000, 100000 FROM n");
    int next = 1;
    History(1, lines, next);
    // Advances by the number of movements History has just made, by the same formula, so no two
    // articles share a movement number. By default article 1 takes 1 to 10000 and article 2 starts
    // at 10001.
    next += std::max(1, lines / kLinesPerMovement);
    for (int a = 2; a <= kMovementLines + 1; ++a) {
      History(a, perArticle, next);
      next += std::max(1, perArticle / kLinesPerMovement);
    }
    Exec("COMMIT");
  }
};

// Filled at the first call and shared by the four benchmarks. Each calls it before Timed, so the
// filling stays out of the measurement.
Data& data() {
  static Data d;
  return d;
}

long long Div(long long a, long long b) {  // rounded half away from zero
  // An average over a zero balance comes out as a cost of 0 instead of dividing by zero.
  if (b == 0) return 0;
  const long long q = a / b, r = a % b;
  // Div(7, 2) has quotient 3 and remainder 1; twice 1 reaches 2, so the result is 4. Div(-7, 2)
  // gives -4, the step following the sign of the exact quotient.
  return 2 * std::llabs(r) >= std::llabs(b) ? q + ((a < 0) != (b < 0) ? -1 : 1) : q;
}

// The raw pass over one article: read, average, write what changed.
struct RawRecost {
  sqlite3_stmt* read = nullptr;
  sqlite3_stmt* line = nullptr;
  sqlite3_stmt* stock = nullptr;
  sqlite3_stmt* initial = nullptr;
  explicit RawRecost(const Data& d) {
    using kvl::bench::RawPrepare;
    // The order decides the result, since each exit is costed from what precedes it. Movement and
    // line number settle ties within a date and type.
    read = RawPrepare(d.db, "SELECT l.KVL05811, l.KVL05812, l.KVL05814, l.KVL05815, l.KVL05816, t.KVL05703, t.KVL05708 FROM " +
                                d.T(Access::KVL05810) + " l JOIN " + d.T(Access::KVL05800) +
                                " h ON h.KVL05801 = l.KVL05811 JOIN " + d.T(Access::KVL05700) +
                                " t ON t.KVL05701 = h.KVL05802 WHERE l.KVL05813 = ?1 AND l.KVL05813A = '' "
                                "ORDER BY h.KVL05804, t.KVL05713, l.KVL05811, l.KVL05812");
    // The two columns written take no part in the filter, joins or order of `read`, which is still
    // being stepped when this runs.
    line = RawPrepare(d.db, "UPDATE " + d.T(Access::KVL05810) + " SET KVL05815 = ?3, KVL05816 = ?4 WHERE KVL05811 = ?1 AND KVL05812 = ?2");
    initial = RawPrepare(d.db, "SELECT KVL05411, KVL05414 FROM " + d.T(Access::KVL05400) +
                                   " WHERE KVL05401 = ?1 AND KVL05401A = '' AND KVL05402 = 0");
    // Leaves the opening units and value (KVL05411, KVL05414) alone, so a repeated pass starts
    // from the same balance.
    stock = RawPrepare(d.db, "UPDATE " + d.T(Access::KVL05400) +
                                 " SET KVL05412 = ?2, KVL05413 = ?3, KVL05415 = ?4, KVL05416 = ?5 WHERE KVL05401 = ?1 AND "
                                 "KVL05401A = '' AND KVL05402 = 0");
  }
  ~RawRecost() {
    for (sqlite3_stmt* s : {read, line, stock, initial}) sqlite3_finalize(s);
  }
  // Opens no transaction; the callers wrap it in one. The totals are units and value of the
  // opening stock (iu, iv), the entries (eu, ev) and the exits (su, sv), units in thousandths and
  // money in hundredths.
  void Run(long long article) {
    long long iu = 0, iv = 0, eu = 0, su = 0, ev = 0, sv = 0;
    sqlite3_bind_int64(initial, 1, article);
    // Without a stock row the opening balance stays at zero.
    if (sqlite3_step(initial) == SQLITE_ROW) {
      iu = sqlite3_column_int64(initial, 0);
      iv = sqlite3_column_int64(initial, 1);
    }
    sqlite3_reset(initial);
    sqlite3_bind_int64(read, 1, article);
    while (sqlite3_step(read) == SQLITE_ROW) {
      const long long q = sqlite3_column_int64(read, 2);
      long long value = sqlite3_column_int64(read, 4);
      const bool entry = std::string(reinterpret_cast<const char*>(sqlite3_column_text(read, 5))) == "Entrada";
      if (sqlite3_column_int(read, 6) != 0) {
        // Multiplying by 1000 first cancels the scale of the units: 3.000 units worth 100.00 give
        // Div(10000 * 1000, 3000) = 3333, or 33.33 each. Two units then cost Div(2000 * 3333,
        // 1000) = 6666, or 66.66.
        const long long unit = Div((iv + ev - sv) * 1000, iu + eu - su);
        const long long total = Div(q * unit, 1000);
        if (unit != sqlite3_column_int64(read, 3) || total != value) {
          sqlite3_bind_int64(line, 1, sqlite3_column_int64(read, 0));
          sqlite3_bind_int64(line, 2, sqlite3_column_int64(read, 1));
          sqlite3_bind_int64(line, 3, unit);
          sqlite3_bind_int64(line, 4, total);
          sqlite3_step(line);
          sqlite3_reset(line);
        }
        // Later averages have to build on the recomputed cost, not on the one read from the row.
        value = total;
      }
      if (entry) eu += q, ev += value;
      else su += q, sv += value;
    }
    // A statement must be reset before it can be bound again, and the save benchmark runs this
    // object for fifty articles.
    sqlite3_reset(read);
    sqlite3_bind_int64(stock, 1, article);
    sqlite3_bind_int64(stock, 2, eu);
    sqlite3_bind_int64(stock, 3, su);
    sqlite3_bind_int64(stock, 4, ev);
    sqlite3_bind_int64(stock, 5, sv);
    sqlite3_step(stock);
    sqlite3_reset(stock);
  }
};

void BM_Raw_Recost_Article(benchmark::State& state) {
  Data& d = data();
  RawRecost raw(d);
  kvl::bench::Timed(state, "Raw_Recost_Article", [&] {
    d.Exec("BEGIN IMMEDIATE");
    // The statements were prepared before the timing, so only their execution is measured.
    raw.Run(1);
    d.Exec("ROLLBACK");
  });
  state.counters["lines"] = d.lines;
}
BENCHMARK(BM_Raw_Recost_Article)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_Recost_Article(benchmark::State& state) {
  Data& d = data();
  bool ok = true;
  kvl::bench::Timed(state, "Recost_Article", [&] {
    kvl::SaveFailure failure;
    // Article 1 with an empty KVL05813A, the same lines the raw pass reads.
    ok = kvl::Recost({1, ""}, failure);
  });
  if (!ok) kvl::bench::Fail(state, "re-costing failed");
  state.counters["lines"] = d.lines;
}
BENCHMARK(BM_Recost_Article)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_Raw_Save_Movement(benchmark::State& state) {
  Data& d = data();
  RawRecost raw(d);
  using kvl::bench::RawPrepare;
  // Dated after the whole history, so the new exit is the last line each article's pass reaches.
  sqlite3_stmt* header = RawPrepare(d.db, "INSERT INTO " + d.T(Access::KVL05800) +
                                              "(KVL05801, KVL05802, KVL05804, KVL05809, KVL05810, KVL05811) SELECT "
                                              "MAX(KVL05801) + 1, 2, 81000, 0, 1, 'Ninguno' FROM " + d.T(Access::KVL05800));
  // Takes the highest movement number, which is the new header's only once that header has been
  // inserted.
  sqlite3_stmt* line = RawPrepare(d.db, "INSERT INTO " + d.T(Access::KVL05810) +
                                            "(KVL05811, KVL05812, KVL05813, KVL05813A, KVL05814, KVL05815, KVL05816, KVL05817) "
                                            "VALUES ((SELECT MAX(KVL05801) FROM " + d.T(Access::KVL05800) + "), ?1, ?2, '', 1000, 1000, 1000, 0)");
  sqlite3_stmt* stock = RawPrepare(d.db, "UPDATE " + d.T(Access::KVL05400) +
                                             " SET KVL05413 = KVL05413 + 1000, KVL05416 = KVL05416 + 1000 WHERE KVL05401 = ?1 AND "
                                             "KVL05401A = '' AND KVL05402 = 0");
  // The exits checked against the stock the history leaves.
  sqlite3_stmt* stockAt = RawPrepare(
      d.db, "SELECT SUM(CASE WHEN t.KVL05703 = 'Entrada' THEN l.KVL05814 ELSE -l.KVL05814 END) FROM " +
                d.T(Access::KVL05810) + " l JOIN " + d.T(Access::KVL05800) + " h ON h.KVL05801 = l.KVL05811 JOIN " +
                d.T(Access::KVL05700) + " t ON t.KVL05701 = h.KVL05802 WHERE l.KVL05813 = ?1 AND l.KVL05813A = '' AND "
                "h.KVL05804 <= 81000 AND h.KVL05809 = 0 AND t.KVL05713 <= 2");
  kvl::bench::Timed(state, "Raw_Save_Movement", [&] {
    d.Exec("BEGIN IMMEDIATE");
    for (int i = 1; i <= kMovementLines; ++i) {
      sqlite3_bind_int64(stockAt, 1, i + 1);
      // The aggregate yields a single row, so one step does the whole sum. The query is run for
      // its cost; its result is not read.
      sqlite3_step(stockAt);
      sqlite3_reset(stockAt);
    }
    sqlite3_step(header);
    sqlite3_reset(header);
    for (int i = 1; i <= kMovementLines; ++i) {
      sqlite3_bind_int64(line, 1, i);
      sqlite3_bind_int64(line, 2, i + 1);
      sqlite3_step(line);
      sqlite3_reset(line);
      sqlite3_bind_int64(stock, 1, i + 1);
      sqlite3_step(stock);
      sqlite3_reset(stock);
    }
    // Runs after the lines are in, so each pass includes the new exit and replaces the stock
    // totals incremented above with ones summed from the full history.
    for (int i = 1; i <= kMovementLines; ++i) raw.Run(i + 1);
    d.Exec("ROLLBACK");
  });
  for (sqlite3_stmt* s : {header, line, stock, stockAt}) sqlite3_finalize(s);
  state.counters["perArticle"] = d.perArticle;
}
BENCHMARK(BM_Raw_Save_Movement)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_Save_Movement(benchmark::State& state) {
  Data& d = data();
  bool saved = false;
  std::string why;
  kvl::bench::Timed(state, "Save_Movement", [&] {
    // Opened inside the timed part, so opening the tables counts towards the save.
    kvl::OpenTables open({&*Access::KVL05800, &*Access::KVL05810, &*Access::KVL05820, &*Access::KVL05830,
                          &*Access::KVL05700, &*Access::KVL05710, &*Access::KVL05400, &*Access::KVL05100,
                          &*Access::KVL05300});
    kvl::movement::WarehouseMovementDocument kind;
    kind.inserting = true;
    // The header is filled through the record's shared buffer, cleared first so that no field of
    // an earlier record remains.
    Access::KVL05800->ClearBuffer();
    kvl::AMMOV.KVL05802 = 2;
    kvl::AMMOV.KVL05804 = 81000;
    kvl::AMMOV.KVL05811 = "Ninguno";
    kvl::Document doc(kind.Tables());
    kind.Edits(doc);
    for (int i = 1; i <= kMovementLines; ++i) {
      Access::KVL05810->ClearBuffer();
      kvl::ADMOV.KVL05812 = static_cast<kvl::ULONG>(i);
      kvl::ADMOV.KVL05813 = static_cast<kvl::ULONG>(i + 1);
      // Plain quantities and money here: 1 and 10 correspond to the 1000 and 1000 the raw insert
      // stores.
      kvl::ADMOV.KVL05814 = 1;
      kvl::ADMOV.KVL05815 = 10;
      kvl::ADMOV.KVL05816 = 10;
      doc.Add(0, Access::KVL05810->Buffer());
    }
    kvl::SaveFailure failure;
    saved = kvl::SaveDocument(doc, failure);
    // `failure` ends with the lambda, so its text is kept for the report made after the timing.
    why = failure.text;
  });
  if (!saved) kvl::bench::Fail(state, ("save failed: " + why).c_str());
  state.counters["perArticle"] = d.perArticle;
}
BENCHMARK(BM_Save_Movement)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
