// The posting of one income receipt of 1000 lines (KAVREL_BENCH_ROWS), each
// paying a parent movement of one client and every fourth with a credit note
// too: the previous posting's children taken out and the lines posted
// afresh, in one transaction, against the same reads and writes as raw
// SQLite statements on the same database. The ratio is printed at the end.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <string>
#include <vector>

#include "bench_company.h"
#include "bench_fill.h"
#include "bench_timing.h"
#include "receivables/receipts/receipts.h"
#include "runtime/abc/files/fetch.h"
#include "tables/clients.h"
#include "tables/collections.h"
#include "tables/receivables.h"

namespace {

constexpr int kReceipt = 7;

// The two benchmark names here are the ones each side hands to Timed, so renaming one means
// changing both places.
kvl::bench::Ratios ratios{"receipt posting", {{"Post", "Receipt_Post", "Raw_Post"}}, 1e3, "ms"};

// One database serves both benchmarks. A run gives back the previous posting before making its
// own, so it leaves the same balances whichever side ran before it.
struct Data {
  kvl::bench::Company company{"kavrel-receipt-bench", true};
  kvl::bench::RawDatabase raw;
  int rows = kvl::bench::RowsWanted(1000);

  Data() {
    kvl::bench::Company::Open({kvl::Access::KVL00100, kvl::Access::KVL00120, kvl::Access::KVL01700,
                               kvl::Access::KVL01710, kvl::Access::KVL01800, kvl::Access::KVL01820,
                               kvl::Access::KVL01900, kvl::Access::KVL01910});
    raw.Attach(kvl::Access::KVL01800);
    const std::string& s = raw.schema;
    raw.Exec("BEGIN IMMEDIATE");
    // The client starts at 0 and is raised to the sum of its parents once they are stored.
    raw.Exec("INSERT INTO " + s + ".\"KVL00120\"(KVL00121, KVL00124) VALUES (10, 0)");
    // The last value is the type's counter, from which the raw side numbers its children: type 1
    // is the parents', 5 the payments' and 6 the credit notes'.
    raw.Exec("INSERT INTO " + s + ".\"KVL01700\"(KVL01701, KVL01702, KVL01703, KVL01704, KVL01705, KVL01706, "
             "KVL01711, KVL01712) VALUES (1, 'Factura', 'Cargo', 1, 1, 0, 0, 0), "
             "(5, 'Pago', 'Crédito', 0, 1, 1, 1, 0), (6, 'Nota', 'Crédito', 0, 0, 0, 1, 0)");
    // Amounts are whole cents: each parent has a total of 1160.00 with 160.00 of VAT, its balance
    // still the full total. It is dated 80000 and due 80030.
    raw.Exec(kvl::bench::UpTo(rows) + "INSERT INTO " + s +
             ".\"KVL01800\"(KVL01801, KVL01801A, KVL01802, KVL01803, KVL01804, KVL01805, KVL01806, KVL01808, "
             "KVL01815, KVL01813) SELECT 10, '', 1, 'A', i, 80000, 80030, 116000, 16000, 116000 FROM n");
    // The product is taken as long long because 116000 times the rows leaves an int beyond 18,512
    // rows.
    raw.Exec("UPDATE " + s + ".\"KVL00120\" SET KVL00124 = " + std::to_string(116000LL * rows));
    raw.Exec("INSERT INTO " + s + ".\"KVL01900\"(KVL01901, KVL01904, KVL01906, KVL01906A, KVL01907, KVL01908, "
             "KVL01909, KVL01910) VALUES (" + std::to_string(kReceipt) + ", 80010, 10, '', 5, 6, 'Depósito', 0)");
    // Line i pays parent i 100.00, and where i divides by 4 it carries a credit note of 5.00 as
    // well.
    raw.Exec(kvl::bench::UpTo(rows) + "INSERT INTO " + s +
             ".\"KVL01910\"(KVL01911, KVL01912, KVL01913, KVL01914, KVL01915, KVL01916, KVL01917, KVL01918) "
             "SELECT " + std::to_string(kReceipt) + ", 1, 'A', i, 80000, 116000, 10000, "
             "CASE WHEN i % 4 = 0 THEN 500 ELSE 0 END FROM n");
    raw.Exec("COMMIT");
    kvl::receipts::Post(kReceipt);  // every run below takes a posting out first
  }

  // The client's stored balance, read through the program's own key for both sides. A failed fetch
  // answers "none", which can't equal an expected amount and so fails the benchmark.
  std::string Balance() const {
    return kvl::Fetch(kvl::KVL00120::PKID_CLIENTE, 10, "") ? kvl::VCTE.KVL00124.ToString() : "none";
  }
};

// Built on the first call, before timing starts, and shared from then on.
Data& data() {
  static Data d;
  return d;
}

// The client's balance after one posting or several, since they don't add up. For 1000 lines:
// 116,000,000 less 10,000,000 paid and 250 credits of 500 gives 105,875,000 cents, "1058750.00".
// The added zero keeps two decimals.
std::string Expected(int rows) {
  const long long cents = 116000LL * rows - (10000LL * rows + 500LL * (rows / 4));
  return std::to_string(cents / 100) + "." + (cents % 100 < 10 ? "0" : "") + std::to_string(cents % 100);
}

void BM_Receipt_Post(benchmark::State& state) {
  Data& d = data();
  bool right = true;
  // Post answers false when it succeeds. After one failure the && skips the later posts, and the
  // failure stays recorded.
  kvl::bench::Timed(state, "Receipt_Post", [&] { right = right && !kvl::receipts::Post(kReceipt); });
  if (!right || d.Balance() != Expected(d.rows)) kvl::bench::Fail(state, "the posting failed or moved other amounts");
  state.counters["lines"] = d.rows;
}
BENCHMARK(BM_Receipt_Post)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

// The same work as single raw statements: each previous child's amount given
// back to its parent and the client and the child deleted; each line's
// parent read, its days and balance written, the client lowered, and its
// children numbered from their types' counters and inserted.
void BM_Raw_Post(benchmark::State& state) {
  Data& d = data();
  const std::string& s = d.raw.schema;
  sqlite3* db = d.raw.db;
  // The position is read for the later delete, the next three columns name the parent, and the
  // last is the amount to give back.
  sqlite3_stmt* children = kvl::bench::RawPrepare(
      db, "SELECT _pos, KVL01822, KVL01823, KVL01824, KVL01829 FROM " + s + ".\"KVL01820\" WHERE KVL01840 = ?1");
  // Only the balance is restored. The parent's days keep their old value until the new payment
  // overwrites them.
  sqlite3_stmt* giveBack = kvl::bench::RawPrepare(
      db, "UPDATE " + s + ".\"KVL01800\" SET KVL01813 = KVL01813 + ?4 WHERE KVL01802 = ?1 AND KVL01803 = ?2 COLLATE KVL_NOCASE AND "
          "KVL01804 = ?3");
  // Serves both directions: a positive ?2 gives back, a negative one lowers.
  sqlite3_stmt* client =
      kvl::bench::RawPrepare(db, "UPDATE " + s + ".\"KVL00120\" SET KVL00124 = KVL00124 + ?2 WHERE KVL00121 = ?1");
  sqlite3_stmt* drop = kvl::bench::RawPrepare(db, "DELETE FROM " + s + ".\"KVL01820\" WHERE _pos = ?1");
  sqlite3_stmt* lines = kvl::bench::RawPrepare(
      db, "SELECT KVL01912, KVL01913, KVL01914, KVL01917, KVL01918 FROM " + s +
              ".\"KVL01910\" WHERE KVL01911 = ?1 ORDER BY _pos");
  sqlite3_stmt* parent = kvl::bench::RawPrepare(
      db, "SELECT KVL01805, KVL01806, KVL01808, KVL01815 FROM " + s +
              ".\"KVL01800\" WHERE KVL01802 = ?1 AND KVL01803 = ?2 COLLATE KVL_NOCASE AND KVL01804 = ?3");
  sqlite3_stmt* pay = kvl::bench::RawPrepare(
      db, "UPDATE " + s + ".\"KVL01800\" SET KVL01816 = ?5, KVL01813 = KVL01813 - ?4 WHERE KVL01802 = ?1 AND "
          "KVL01803 = ?2 COLLATE KVL_NOCASE AND KVL01804 = ?3");
  sqlite3_stmt* counter =
      kvl::bench::RawPrepare(db, "SELECT KVL01712 FROM " + s + ".\"KVL01700\" WHERE KVL01701 = ?1");
  sqlite3_stmt* raise =
      kvl::bench::RawPrepare(db, "UPDATE " + s + ".\"KVL01700\" SET KVL01712 = ?2 WHERE KVL01701 = ?1");
  // ?6 goes to KVL01829, the column the children query reads back as the amount to return on the
  // next run.
  sqlite3_stmt* add = kvl::bench::RawPrepare(
      db, "INSERT INTO " + s + ".\"KVL01820\"(KVL01821, KVL01821A, KVL01822, KVL01823, KVL01824, KVL01825, "
          "KVL01826, KVL01827, KVL01828, KVL01829, KVL01830, KVL01831, KVL01835, KVL01840) "
          "VALUES (10, '', ?1, ?2, ?3, ?4, ?5, 80010, 'Depósito', ?6, ?7, ?8, ?9, ?10)");
  // For statements that return no rows. The reset is needed before the next bind, as SQLite
  // refuses to bind a statement that has been stepped and not reset.
  auto run = [](sqlite3_stmt* st) {
    sqlite3_step(st);
    sqlite3_reset(st);
  };
  // Inserts one child numbered one past its type's counter, then stores that number back so the
  // next child of the type follows it. Taking children out doesn't lower the counter, so numbers
  // keep rising from run to run.
  auto child = [&](long long type, const unsigned char* series, long long folio, long long amount, long long vat,
                   long long opportunity) {
    sqlite3_bind_int64(counter, 1, type);
    long long next = 0;
    if (sqlite3_step(counter) == SQLITE_ROW) next = sqlite3_column_int64(counter, 0) + 1;
    sqlite3_reset(counter);
    // The parent's type, fixed because the stored lines all pay type 1.
    sqlite3_bind_int64(add, 1, 1);
    sqlite3_bind_text(add, 2, reinterpret_cast<const char*>(series), -1, SQLITE_TRANSIENT);
    sqlite3_bind_int64(add, 3, folio);
    sqlite3_bind_int64(add, 4, type);
    sqlite3_bind_int64(add, 5, next);
    sqlite3_bind_int64(add, 6, amount);
    sqlite3_bind_int64(add, 7, vat);
    sqlite3_bind_int64(add, 8, opportunity);
    // The amount without its VAT: 10000 less 1379 leaves 8621.
    sqlite3_bind_int64(add, 9, amount - vat);
    sqlite3_bind_int64(add, 10, kReceipt);
    run(add);
    sqlite3_bind_int64(raise, 1, type);
    sqlite3_bind_int64(raise, 2, next);
    run(raise);
  };
  kvl::bench::Timed(state, "Raw_Post", [&] {
    // One transaction around the whole posting, with the write lock taken at the start, so there
    // is a single commit to pay for.
    d.raw.Exec("BEGIN IMMEDIATE");
    sqlite3_bind_int64(children, 1, kReceipt);
    // Positions are gathered first and deleted after the scan, because deleting from a table while
    // a select walks it can disturb which rows the select still returns.
    std::vector<long long> gone;
    while (sqlite3_step(children) == SQLITE_ROW) {
      gone.push_back(sqlite3_column_int64(children, 0));
      sqlite3_bind_int64(giveBack, 1, sqlite3_column_int64(children, 1));
      sqlite3_bind_text(giveBack, 2, reinterpret_cast<const char*>(sqlite3_column_text(children, 2)), -1,
                        SQLITE_TRANSIENT);
      sqlite3_bind_int64(giveBack, 3, sqlite3_column_int64(children, 3));
      sqlite3_bind_int64(giveBack, 4, sqlite3_column_int64(children, 4));
      run(giveBack);
      sqlite3_bind_int64(client, 1, 10);
      sqlite3_bind_int64(client, 2, sqlite3_column_int64(children, 4));
      run(client);
    }
    sqlite3_reset(children);
    for (long long pos : gone) {
      sqlite3_bind_int64(drop, 1, pos);
      run(drop);
    }
    sqlite3_bind_int64(lines, 1, kReceipt);
    while (sqlite3_step(lines) == SQLITE_ROW) {
      const long long type = sqlite3_column_int64(lines, 0), folio = sqlite3_column_int64(lines, 2);
      // This text belongs to the current row of lines and lasts until that statement is stepped or
      // reset, so it can be used through the whole turn of the loop.
      const unsigned char* series = sqlite3_column_text(lines, 1);
      const long long payment = sqlite3_column_int64(lines, 3), credit = sqlite3_column_int64(lines, 4);
      sqlite3_bind_int64(parent, 1, type);
      sqlite3_bind_text(parent, 2, reinterpret_cast<const char*>(series), -1, SQLITE_TRANSIENT);
      sqlite3_bind_int64(parent, 3, folio);
      // A line without its parent is skipped before anything is written, leaving the client's
      // balance alone too.
      if (sqlite3_step(parent) != SQLITE_ROW) {
        sqlite3_reset(parent);
        continue;
      }
      // Taken out before the reset, after which the row's columns can no longer be read.
      const long long date = sqlite3_column_int64(parent, 0), due = sqlite3_column_int64(parent, 1);
      const long long total = sqlite3_column_int64(parent, 2), vat = sqlite3_column_int64(parent, 3);
      sqlite3_reset(parent);
      sqlite3_bind_int64(pay, 1, type);
      sqlite3_bind_text(pay, 2, reinterpret_cast<const char*>(series), -1, SQLITE_TRANSIENT);
      sqlite3_bind_int64(pay, 3, folio);
      // A fourth line takes 10000 + 500 off at once, leaving its parent at 105500.
      sqlite3_bind_int64(pay, 4, payment + credit);
      sqlite3_bind_int64(pay, 5, 80010 - date);
      run(pay);
      // The VAT is the payment's share of the parent's, multiplied before dividing and cut to
      // whole cents: 10000 * 16000 / 116000 = 1379. A zero total gives 0 instead of a division by
      // zero. The last value is the days left until due, 80030 - 80010 = 20.
      child(5, series, folio, payment, total ? payment * vat / total : 0, due - 80010);
      if (credit) child(6, series, folio, credit, 0, 0);
      sqlite3_bind_int64(client, 1, 10);
      sqlite3_bind_int64(client, 2, -(payment + credit));
      run(client);
    }
    sqlite3_reset(lines);
    d.raw.Exec("COMMIT");
  });
  for (sqlite3_stmt* st : {children, giveBack, client, drop, lines, parent, pay, counter, raise, add})
    sqlite3_finalize(st);
  // The same balance the program's side must reach, which shows that both moved equal amounts.
  if (d.Balance() != Expected(d.rows)) kvl::bench::Fail(state, "the raw statements moved other amounts");
  state.counters["lines"] = d.rows;
}
BENCHMARK(BM_Raw_Post)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace
