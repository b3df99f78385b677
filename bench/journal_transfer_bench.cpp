// The journal transfer over KAVREL_BENCH_ROWS journals of one month (100000
// unless given), two lines each: chosen in date order, their lines read,
// the "Ligas.txt" records written and every journal marked transferred in
// one transaction; against raw SQLite doing the same: the same rows read,
// the same bytes written, the same marks set. The journals are made afresh
// in a temporary folder by raw INSERTs; the marks are cleared, untimed,
// before each run. The ratio is printed at the end.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "bench_company.h"
#include "bench_timing.h"
#include "common/journals/journal_transfer.h"
#include "tables/journals.h"
#include "runtime/core/codepage.h"
#include "runtime/core/datetime.h"
#include "runtime/core/path.h"

namespace {

using namespace kvl::journals;
using kvl::LONG;
using kvl::ULONG;

kvl::bench::Ratios ratios{"journal transfer", {{"JournalTransfer", "Transfer", "Raw_Transfer"}}, 1e3, "ms"};

// Journals are dated from this day to 27 days later, and both benchmarks ask for everything from
// it to MonthEnd, so the whole set is chosen.
const LONG kFirst = kvl::Date(3, 1, 2026);

struct Data : kvl::bench::RawDatabase {
  kvl::bench::Company company{"kavrel-journal-transfer-bench", true};
  int rows = kvl::bench::RowsWanted(100000);

  Data() {
    kvl::bench::Company::Open({kvl::Access::KVL01880, kvl::Access::KVL01890});
    Attach(kvl::Access::KVL01880);
    const std::string n = std::to_string(rows);
    const std::string numbers = "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " + n + ") ";
    // A journal number has four places in the file: the journals go by
    // 999 in each of their two-letter types.
    const std::string type = "char(65 + (i / 999) / 26) || char(65 + (i / 999) % 26)", number = "i % 999 + 1";
    Exec("BEGIN IMMEDIATE");
    // Amounts are stored in hundredths.
    Exec(numbers + "INSERT INTO " + schema +
         ".\"KVL01880\"(KVL01881, KVL01882, KVL01883, KVL01884, KVL01885, KVL01886, KVL01887, KVL01888, KVL01889, "
         "KVL01890, KVL01891) SELECT " + type + ", " + number + ", " + std::to_string(kFirst) +
         " + i % 28, 'Cobranza ' || i, 150000, 150000, 0, 'D', i % 9000, 'Cuentas por cobrar', 'Abono' FROM n");
    // Type and number come from the same expressions as the headers, so the lines find their
    // journal: i = 998 gives AA 999, i = 999 gives AB 1 and i = 100000 gives DW 101. Both letters
    // stay within A to Z up to 675,323 rows. A journal has 150000 in KVL01898 on one line and in
    // KVL01897 on the other, which balance and equal the header's two amounts.
    Exec(numbers + "INSERT INTO " + schema +
         ".\"KVL01890\"(KVL01891, KVL01892, KVL01893, KVL01894, KVL018941, KVL018942, KVL018943, KVL018944, "
         "KVL018945, KVL01895, KVL01896, KVL01897, KVL01898, KVL01899) "
         "SELECT " + type + ", " + number + ", 1, '2101001', 2101, 1, 1, 0, 0, 'IVA trasladado', 'F' || i, 0, 150000, "
         "0 FROM n UNION ALL SELECT " + type + ", " + number + ", 2, '1105001', 1105, 1, 2, 0, 0, 'Clientes', "
         "'F' || i, 150000, 0, 0 FROM n");
    Exec("COMMIT");
  }

  // The raw transfer chooses only journals whose KVL01887 is 0 and then sets it to 1; without this
  // reset it would find none left after an earlier run.
  void Unmark() const { Exec("UPDATE " + schema + ".\"KVL01880\" SET KVL01887 = 0"); }
  std::string Folder() const { return company.base; }
};

Data& data() {
  static Data d;
  return d;
}

// Reads the bytes as they are, with no line-end translation, since the two files are compared
// exactly. A file that can't be opened gives an empty string.
std::string Read(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Goes through decimal text, so no binary fraction is involved: 150000 becomes 1500.00. The sign
// is printed apart because -5 / 100 is 0 and would lose it; -5 becomes -0.05.
kvl::Number Hundredths(sqlite3_int64 v) {
  const bool negative = v < 0;
  const sqlite3_int64 a = negative ? -v : v;
  char text[32];
  std::snprintf(text, sizeof text, "%s%lld.%02lld", negative ? "-" : "", static_cast<long long>(a / 100),
                static_cast<long long>(a % 100));
  return kvl::Number::Parse(text);
}

// The text is asked for before its length, so the length is that of the converted text. NULL gives
// an empty string. The copy is needed: SQLite's pointer is good only until the next step or reset.
std::string Column(sqlite3_stmt* st, int c) {
  const unsigned char* t = sqlite3_column_text(st, c);
  return std::string(t ? reinterpret_cast<const char*>(t) : "", static_cast<std::size_t>(sqlite3_column_bytes(st, c)));
}

// Stays empty if BM_Transfer has not run, and the raw benchmark then skips the comparison.
std::string transferred;  // the file the transfer wrote, for the raw one to match

void BM_Transfer(benchmark::State& state) {
  Data& d = data();
  TransferRequest request;
  request.selection.firstDate = kFirst;
  request.selection.lastDate = MonthEnd(kFirst);
  request.folder = d.Folder();
  bool right = true;
  std::string failure;
  kvl::bench::Timed(
      state, "Transfer", [&] { d.Unmark(); },
      [&] {
        const TransferResult r = TransferJournals(request);
        if (!r.failure.empty()) failure = r.failure;
        right = right && r.done && r.marked == d.rows;
      },
      [] {});
  transferred = Read(d.Folder() + "Ligas.txt");
  if (!right) kvl::bench::Fail(state, ("not every journal was transferred: " + failure).c_str());
  state.counters["rows"] = d.rows;
}
BENCHMARK(BM_Transfer)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_Raw_Transfer(benchmark::State& state) {
  Data& d = data();
  // Journals of one day, such as i = 28 and i = 56, come in _pos order; this order decides where
  // their records fall in the file.
  const std::string headers = "SELECT KVL01881, KVL01882, KVL01883, KVL01884, KVL01885, KVL01886, KVL01888, "
                              "KVL01889 FROM " + d.schema + ".\"KVL01880\" WHERE KVL01883 BETWEEN ?1 AND ?2 AND "
                              "KVL01887 = 0 ORDER BY KVL01883, _pos";
  // Compared as the keys compare, so the keys' indexes serve.
  const std::string lines = "SELECT KVL01894, KVL018941, KVL018942, KVL018943, KVL018944, KVL01895, KVL01896, "
                            "KVL01897, KVL01898 FROM " + d.schema + ".\"KVL01890\" WHERE KVL01891 = ?1 COLLATE KVL_NOCASE AND "
                            "KVL01892 = ?2 ORDER BY KVL01899, KVL01894 COLLATE KVL_NOCASE, _pos";
  const std::string mark = "UPDATE " + d.schema + ".\"KVL01880\" SET KVL01887 = 1 WHERE KVL01881 = ?1 COLLATE KVL_NOCASE AND "
                           "KVL01882 = ?2";
  sqlite3_stmt* s[3] = {};
  const std::string* sql[3] = {&headers, &lines, &mark};
  for (int i = 0; i < 3; ++i)
    if (sqlite3_prepare_v2(d.db, sql[i]->c_str(), -1, &s[i], nullptr) != SQLITE_OK) {
      kvl::bench::Fail(state, sqlite3_errmsg(d.db));
      return;
    }
  const std::string file = d.Folder() + "Ligas-raw.txt";
  bool right = true;
  kvl::bench::Timed(
      state, "Raw_Transfer", [&] { d.Unmark(); },
      [&] {
        // The reads, the file and the marks all fall within one transaction, with the write lock
        // taken at once rather than at the first UPDATE.
        d.Exec("BEGIN IMMEDIATE");
        sqlite3_bind_int64(s[0], 1, kFirst);
        sqlite3_bind_int64(s[0], 2, MonthEnd(kFirst));
        struct Chosen {
          std::string type;
          TransferHeader header;
        };
        // All headers are collected before any is marked: the UPDATE changes KVL01887, which this
        // SELECT filters on, and SQLite leaves undefined whether an open SELECT sees rows changed
        // under it.
        std::vector<Chosen> chosen;
        while (sqlite3_step(s[0]) == SQLITE_ROW) {
          TransferHeader h;
          h.type = Column(s[0], 0);
          h.number = static_cast<ULONG>(sqlite3_column_int64(s[0], 1));
          h.date = static_cast<LONG>(sqlite3_column_int64(s[0], 2));
          h.description = Column(s[0], 3);
          h.debits = Hundredths(sqlite3_column_int64(s[0], 4));
          h.credits = Hundredths(sqlite3_column_int64(s[0], 5));
          h.accountingType = Column(s[0], 6);
          h.accountingNumber = static_cast<ULONG>(sqlite3_column_int64(s[0], 7));
          chosen.push_back({h.type, h});
        }
        sqlite3_reset(s[0]);
        std::string bytes, error;
        for (const Chosen& c : chosen) {
          // SQLITE_STATIC means SQLite keeps the pointer and not a copy; chosen isn't changed in
          // this loop, so the text stays put until the statement is reset.
          sqlite3_bind_text(s[1], 1, c.type.data(), static_cast<int>(c.type.size()), SQLITE_STATIC);
          sqlite3_bind_int64(s[1], 2, c.header.number);
          // Both lines have 0 in KVL01899, so KVL01894 decides their order: 1105001 comes before
          // 2101001, although its KVL01893 is the higher.
          std::vector<TransferLine> read;
          while (sqlite3_step(s[1]) == SQLITE_ROW)
            read.push_back({Column(s[1], 0),
                            {static_cast<ULONG>(sqlite3_column_int64(s[1], 1)),
                             static_cast<ULONG>(sqlite3_column_int64(s[1], 2)),
                             static_cast<ULONG>(sqlite3_column_int64(s[1], 3)),
                             static_cast<ULONG>(sqlite3_column_int64(s[1], 4))},
                            Column(s[1], 5),
                            Column(s[1], 6),
                            Hundredths(sqlite3_column_int64(s[1], 7)),
                            Hundredths(sqlite3_column_int64(s[1], 8))});
          sqlite3_reset(s[1]);
          // The call stands before && right so that it is made even after an earlier failure; the
          // later checks in this run are written the same way.
          right = AppendVorn(c.header, read, bytes, error) && right;
          sqlite3_bind_text(s[2], 1, c.type.data(), static_cast<int>(c.type.size()), SQLITE_STATIC);
          sqlite3_bind_int64(s[2], 2, c.header.number);
          // SQLITE_DONE says the UPDATE ran without error, even if it matched no row.
          right = sqlite3_step(s[2]) == SQLITE_DONE && right;
          sqlite3_reset(s[2]);
        }
        std::string encoded;
        std::size_t bad = 0;
        right = kvl::text::ToWindows1252(bytes, encoded, bad) && right;
        std::string why;
        // The file is put in place while the transaction is still open; the marks become lasting
        // only with the COMMIT after it.
        right = kvl::path::ReplaceFile(file, encoded, why) && right;
        d.Exec("COMMIT");
      },
      [] {});
  for (sqlite3_stmt* st : s) sqlite3_finalize(st);
  if (!right) kvl::bench::Fail(state, "a journal could not be written or marked");
  else if (!transferred.empty() && Read(file) != transferred) kvl::bench::Fail(state, "the raw file differs from the transfer's");
  state.counters["rows"] = d.rows;
}
BENCHMARK(BM_Raw_Transfer)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
