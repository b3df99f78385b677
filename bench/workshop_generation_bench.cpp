// The generation of workshop documents from work orders: one run over
// KAVREL_BENCH_ROWS finished orders (1000 unless given) of 10 tasks each,
// one document of 10 lines per order with its waybill-data and
// electronic-invoice rows, the order stamped and the type's counter raised,
// against raw SQLite statements writing the same rows in one transaction on
// the same database. Between iterations, untimed, the documents are removed
// and the orders unstamped. The ratio is printed at the end.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <string>
#include <vector>

#include "bench_company.h"
#include "bench_fill.h"
#include "bench_timing.h"
#include "documents/workshop/generation.h"
#include "runtime/abc/files/dictionary.h"
#include "tables/catalogs.h"
#include "tables/clients.h"
#include "tables/documents.h"
#include "tables/maintenance_plans.h"
#include "tables/sales.h"
#include "tables/work_orders.h"

namespace {

// Seeding, the expected line totals and the checks after each run all use this, so changing it
// keeps them in step.
constexpr int kTasks = 10;
// The KVL02000 row that Data() inserts carries this same number as a literal, so the two have to
// change together.
constexpr kvl::LONG kDate = 81000;

// The second and third names are the strings the two benchmarks pass to Timed; a renamed run must
// be renamed here as well.
kvl::bench::Ratios ratios{"workshop generation", {{"Generation", "Generation_Run", "Raw_Writes"}}, 1e3, "ms"};

// Both benchmarks share one instance of this. The company is the first member, so it exists before
// the raw databases are attached and is destroyed after them.
struct Data {
  kvl::bench::Company company{"kavrel-wsgen-bench", true};
  // Two handles, each with its own schema name. Reset() and the raw run reach the orders through
  // the docs handle by writing orders.schema in the SQL.
  kvl::bench::RawDatabase orders, docs;
  int rows = kvl::bench::RowsWanted(1000);

  Data() {
    kvl::bench::Company::Open({kvl::Access::KVL09800, kvl::Access::KVL09910, kvl::Access::KVL09100,
                               kvl::Access::KVL02100, kvl::Access::KVL02000, kvl::Access::KVL00600,
                               kvl::Access::KVL02800, kvl::Access::KVL02810, kvl::Access::KVL02830,
                               kvl::Access::KVL02860, kvl::Access::KVL02900, kvl::Access::KVL00120,
                               kvl::Access::KVL00140});
    orders.Attach(kvl::Access::KVL09800);
    docs.Attach(kvl::Access::KVL02800);
    // One transaction around the whole seeding spares a commit per statement, and IMMEDIATE takes
    // the write lock at the start instead of at the first insert.
    orders.Exec("BEGIN IMMEDIATE");
    // Order i gets KVL09806 from 1 to 50 (order 49 gets 50, order 50 gets 1) and 1000 + i in
    // KVL09807. The empty KVL09823 and the 0 in KVL09824 are the unstamped state that Reset()
    // brings back.
    orders.Exec(kvl::bench::UpTo(rows) + "INSERT INTO " + orders.schema +
                ".\"KVL09800\"(KVL09801, KVL09802, KVL09804, KVL09805, KVL09806, KVL09807, KVL09819, KVL09823, "
                "KVL09824) SELECT i, 80000, 80001, 'Unidad', 1 + i % 50, 1000 + i, 0, '', 0 FROM n");
    // Integer division spreads the rows evenly: i = 10 gives order 1, task 10, and i = 11 gives
    // order 2, task 1.
    orders.Exec(kvl::bench::UpTo(rows * kTasks) + "INSERT INTO " + orders.schema +
                ".\"KVL09910\"(KVL09911, KVL09912, KVL09918) SELECT 1 + (i - 1) / " + std::to_string(kTasks) +
                ", 1 + (i - 1) % " + std::to_string(kTasks) + ", 1250 FROM n");  // 12.50, decimals stored scaled
    // Each task number used above needs its row here, because the raw run joins the two tables and
    // a task without a description would drop out of its lines.
    orders.Exec(kvl::bench::UpTo(kTasks) + "INSERT INTO " + orders.schema +
                ".\"KVL09100\"(KVL09101, KVL09102) SELECT i, 'Tarea ' || i FROM n");
    // The type that Request() names and the raw statements spell out; its counter KVL02105 starts
    // at 0, the value Reset() restores.
    orders.Exec("INSERT INTO " + orders.schema + ".\"KVL02100\"(KVL02101, KVL02103, KVL02105, KVL02116) "
                "VALUES ('MT', 20, 0, 'Factura')");
    orders.Exec("INSERT INTO " + orders.schema + ".\"KVL00600\"(KVL00601, KVL00603) VALUES (1, 16)");
    orders.Exec("INSERT INTO " + orders.schema + ".\"KVL02000\"(KVL02001, KVL02018) VALUES (81000, 1)");
    orders.Exec("COMMIT");
  }

  // Back to no documents and every order pending.
  void Reset() const {
    // Everything is undone in one transaction on the docs handle, order tables included, so a run
    // starts either from the full reset or from none of it.
    docs.Exec("BEGIN IMMEDIATE");
    for (const char* t : {"KVL02800", "KVL02810", "KVL02830", "KVL02860", "KVL02900"})
      docs.Exec("DELETE FROM " + docs.schema + ".\"" + t + "\"");
    docs.Exec("UPDATE " + orders.schema + ".\"KVL09800\" SET KVL09823 = '', KVL09824 = 0");
    // With the counter back at 0 and the documents gone, each iteration numbers its documents from
    // the same start and does the same work.
    docs.Exec("UPDATE " + orders.schema + ".\"KVL02100\" SET KVL02105 = 0, KVL02130 = 0, KVL02131 = 0");
    docs.Exec("COMMIT");
  }

  // Order numbers 1 to rows are exactly the ones seeded. The benchmark builds the request once,
  // before timing, so filling the vector isn't measured.
  kvl::workshop::GenerationRequest Request() const {
    kvl::workshop::GenerationRequest r;
    for (int i = 1; i <= rows; ++i) r.orders.push_back(static_cast<kvl::ULONG>(i));
    r.client = 1;
    r.type = "MT";
    r.folio = 1;
    r.date = kDate;
    return r;
  }
};

// Built on the first call and kept until the program ends, so the seeding is paid once, outside
// the timed parts, whichever benchmark runs first.
Data& data() {
  static Data d;
  return d;
}

// Gives -1 when the statement can't be prepared or yields no row, which can never equal an
// expected count, so a failed query fails the check. Finalizing a null statement does nothing.
long long Count(const kvl::bench::RawDatabase& db, const char* table) {
  sqlite3_stmt* s = kvl::bench::RawPrepare(db.db, "SELECT COUNT(*) FROM " + db.schema + ".\"" + table + "\"");
  long long n = -1;
  if (s && sqlite3_step(s) == SQLITE_ROW) n = sqlite3_column_int64(s, 0);
  sqlite3_finalize(s);
  return n;
}

// Timed receives the reset, the measured work and the check as three callables. The flag is only
// ever and-ed, so one wrong iteration marks the whole benchmark as failed.
void BM_Generation_Run(benchmark::State& state) {
  Data& d = data();
  const kvl::workshop::GenerationRequest r = d.Request();
  bool right = true;
  kvl::bench::Timed(
      state, "Generation_Run", [&] { d.Reset(); },
      [&] {
        const kvl::workshop::GenerationOutcome o = kvl::workshop::Generate(r, 10);
        // The run has to be kept and to return one folio per order; the line count is checked
        // apart, from the table itself.
        right = right && o.kept && static_cast<int>(o.folios.size()) == d.rows;
      },
      [&] { right = right && Count(d.docs, "KVL02900") == static_cast<long long>(d.rows) * kTasks; });
  if (!right) kvl::bench::Fail(state, "the run did not write one document of 10 lines per order");
  state.counters["orders"] = d.rows;
}
// Manual time makes the library use the durations reported to it, which leaves the reset out of
// the result; the iteration count is fixed at three.
BENCHMARK(BM_Generation_Run)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

// The same rows written by prepared statements: per order a read of the
// order and its tasks, the header, ten lines, the waybill-data and
// electronic-invoice rows and the stamp; then the type's counter.
void BM_Raw_Writes(benchmark::State& state) {
  Data& d = data();
  // All nine statements are prepared on the docs connection and name the schema they need, so one
  // transaction covers orders and documents.
  const std::string o = d.orders.schema, s = d.docs.schema;
  sqlite3* db = d.docs.db;
  sqlite3_stmt* order = kvl::bench::RawPrepare(
      db, "SELECT KVL09805, KVL09806, KVL09807, KVL09823, KVL09824, KVL09819 FROM " + o +
              ".\"KVL09800\" WHERE KVL09801 = ?1");
  // The order of _pos decides the line numbers, since the lines are numbered as they are read.
  sqlite3_stmt* tasks = kvl::bench::RawPrepare(
      db, "SELECT t.KVL09912, t.KVL09918, c.KVL09102 FROM " + o + ".\"KVL09910\" t JOIN " + o +
              ".\"KVL09100\" c ON c.KVL09101 = t.KVL09912 WHERE t.KVL09911 = ?1 ORDER BY t._pos");
  // A returned row means the folio is taken.
  sqlite3_stmt* free = kvl::bench::RawPrepare(
      db, "SELECT 1 FROM " + s + ".\"KVL02800\" WHERE KVL02801 = 'MT' AND KVL02802 = ?1");
  // ?2 is bound once and fills both KVL02805 and KVL02806.
  sqlite3_stmt* header = kvl::bench::RawPrepare(
      db, "INSERT INTO " + s + ".\"KVL02800\"(KVL02801, KVL02802, KVL02803, KVL02805, KVL02806, KVL02810, "
              "KVL02821, KVL02824, KVL02825, KVL02832) VALUES ('MT', ?1, 1, ?2, ?2, 'MANTENIMIENTO', ?3, ?4, ?5, 16)");
  // ?5 is used twice: an amount of 1250 is stored as 1250000 in KVL02910 and as 1250 in KVL02918.
  sqlite3_stmt* line = kvl::bench::RawPrepare(
      db, "INSERT INTO " + s + ".\"KVL02900\"(KVL02901, KVL02902, KVL02903, KVL02904, KVL02905, KVL02909, "
              "KVL02910, KVL02911, KVL02913, KVL02918, KVL02921, KVL02922) "
              "VALUES ('MT', ?1, ?2, ?3, ?4, 'NO', ?5 * 1000, 1000, 16, ?5, ?6, ?7)");
  sqlite3_stmt* waybill = kvl::bench::RawPrepare(
      db, "INSERT INTO " + s + ".\"KVL02830\"(KVL02831, KVL02832, KVL02836, KVL02838, KVL02841, KVL02847) "
              "VALUES ('MT', ?1, ?2, ?3, ?4, 'Cliente')");
  sqlite3_stmt* invoice = kvl::bench::RawPrepare(
      db, "INSERT INTO " + s + ".\"KVL02860\"(KVL02861, KVL02862, KVL02863) VALUES ('MT', ?1, 1)");
  sqlite3_stmt* stamp = kvl::bench::RawPrepare(
      db, "UPDATE " + o + ".\"KVL09800\" SET KVL09823 = 'MT', KVL09824 = ?2 WHERE KVL09801 = ?1");
  // MAX keeps the counter from going back when it already stands above the folio just used.
  sqlite3_stmt* counter = kvl::bench::RawPrepare(
      db, "UPDATE " + o + ".\"KVL02100\" SET KVL02105 = MAX(KVL02105, ?1), KVL02130 = ?2 WHERE KVL02101 = 'MT'");
  if (!order || !tasks || !free || !header || !line || !waybill || !invoice || !stamp || !counter) {
    kvl::bench::Fail(state, "a statement cannot be prepared");
    return;
  }
  // The reset has to follow each step, because SQLite refuses new bindings on a statement that was
  // stepped and not reset.
  auto run = [&](sqlite3_stmt* st) {
    sqlite3_step(st);
    sqlite3_reset(st);
  };
  bool right = true;
  kvl::bench::Timed(
      state, "Raw_Writes", [&] { d.Reset(); },
      [&] {
        d.docs.Exec("BEGIN IMMEDIATE");
        // Raised before each probe, so the first folio tried is 1.
        long long folio = 0;
        for (int id = 1; id <= d.rows; ++id) {
          sqlite3_bind_int64(order, 1, id);
          if (sqlite3_step(order) != SQLITE_ROW) {
            sqlite3_reset(order);
            continue;
          }
          // Copied before the reset below, which invalidates the text pointer SQLite returned. The
          // column must not be NULL; the seeding fills it with 'Unidad'.
          const std::string kind = reinterpret_cast<const char*>(sqlite3_column_text(order, 0));
          const long long equipment = sqlite3_column_int64(order, 1), odometer = sqlite3_column_int64(order, 2);
          sqlite3_reset(order);
          // Amounts in cents, as stored.
          struct L {
            long long task, cents;
            std::string text;
          };
          std::vector<L> lines;
          long long subtotal = 0;
          sqlite3_bind_int64(tasks, 1, id);
          while (sqlite3_step(tasks) == SQLITE_ROW) {
            const long long cents = sqlite3_column_int64(tasks, 1);  // stored scaled by 100
            lines.push_back({sqlite3_column_int64(tasks, 0), cents,
                             reinterpret_cast<const char*>(sqlite3_column_text(tasks, 2))});
            subtotal += cents;
          }
          sqlite3_reset(tasks);
          // Tries folios upward until one is free. The comma expression resets the probe before
          // the next binding and yields true to go on; the reset after the loop serves the last
          // probe. With no documents on file each order passes once, so order 1 gets folio 1.
          do {
            ++folio;
            sqlite3_bind_int64(free, 1, folio);
          } while (sqlite3_step(free) == SQLITE_ROW && (sqlite3_reset(free), true));
          sqlite3_reset(free);
          // Rounds half up in whole cents: ten lines of 1250 give 12500, then (200000 + 50) / 100
          // = 2000, and a total of 14500.
          const long long vat = (subtotal * 16 + 50) / 100;
          sqlite3_bind_int64(header, 1, folio);
          sqlite3_bind_int64(header, 2, kDate);
          sqlite3_bind_int64(header, 3, subtotal);
          sqlite3_bind_int64(header, 4, vat);
          sqlite3_bind_int64(header, 5, subtotal + vat);
          run(header);
          // The comma expression binds the folio first and then hands over the statement.
          run((sqlite3_bind_int64(invoice, 1, folio), invoice));
          int n = 0;
          for (const L& l : lines) {
            // Tax is rounded per line: 1250 gives 200, and ten of them match the header's 2000.
            // Other amounts could round to a different sum.
            const long long lv = (l.cents * 16 + 50) / 100;
            sqlite3_bind_int64(line, 1, folio);
            sqlite3_bind_int64(line, 2, ++n);
            sqlite3_bind_int64(line, 3, l.task);
            sqlite3_bind_text(line, 4, l.text.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_int64(line, 5, l.cents);
            sqlite3_bind_int64(line, 6, lv);
            sqlite3_bind_int64(line, 7, l.cents + lv);
            run(line);
            // Waybill data and stamp are written once per order, along with its first line; an
            // order without task lines gets a header and an invoice row but neither of these.
            if (n == 1) {
              // Bound as text: order 1 has 1001 in KVL09807 and stores "1001".
              const std::string odo = std::to_string(odometer);
              sqlite3_bind_int64(waybill, 1, folio);
              sqlite3_bind_text(waybill, 2, odo.c_str(), -1, SQLITE_TRANSIENT);
              sqlite3_bind_int64(waybill, 3, equipment);
              sqlite3_bind_text(waybill, 4, kind.c_str(), -1, SQLITE_TRANSIENT);
              run(waybill);
              sqlite3_bind_int64(stamp, 1, id);
              sqlite3_bind_int64(stamp, 2, folio);
              run(stamp);
            }
          }
          // Runs inside the order loop, once per document, so after the last order the counter
          // holds the highest folio.
          sqlite3_bind_int64(counter, 1, folio);
          sqlite3_bind_int64(counter, 2, kDate);
          run(counter);
        }
        // The commit belongs to the measured work, so its cost counts.
        d.docs.Exec("COMMIT");
      },
      [&] { right = right && Count(d.docs, "KVL02900") == static_cast<long long>(d.rows) * kTasks; });
  // The statements live through all iterations and are released only after Timed has returned.
  for (sqlite3_stmt* st : {order, tasks, free, header, line, waybill, invoice, stamp, counter}) sqlite3_finalize(st);
  if (!right) kvl::bench::Fail(state, "the raw writes did not write the same lines");
  state.counters["orders"] = d.rows;
}
BENCHMARK(BM_Raw_Writes)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
