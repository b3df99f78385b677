// The rows of the daily movements report and of the client statement over a
// large receivables ledger as their windows fill them, every client of the
// range visited in key order with its parents and children read by client, against the raw SQLite reads of the
// same rows through the same keys. The ledger is made afresh in a temporary
// folder by raw INSERTs in one transaction: KAVREL_BENCH_ROWS clients
// (20000 unless given; the full size is 100000), ten parents and twenty
// children each, dated over a year. The ratios are printed at the end.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <string>
#include <vector>

#include "bench_company.h"
#include "bench_timing.h"
#include "receivables/reports/daily_movements.h"
#include "receivables/reports/statement.h"
#include "runtime/core/datetime.h"
#include "tables/catalogs.h"
#include "tables/clients.h"
#include "tables/receivables.h"

namespace {

using namespace kvl;

const LONG kFirst = Date(1, 1, 2009);

bench::Ratios ratios{"rows",
                     {{"DailyMovements", "Rows_DailyMovements", "Raw_LedgerByClient"},
                      {"Statement", "Rows_Statement", "Raw_LedgerByClient"}},
                     1e3,
                     "ms",
                     "raw SQLite reads"};

struct Data : bench::RawDatabase {
  bench::Company company{"kavrel-rcvreports-bench", true};
  int clients = bench::RowsWanted(20000);

  Data() {
    bench::Company::Open({Access::KVL00100, Access::KVL01000, Access::KVL00120, Access::KVL00130, Access::KVL00140,
                          Access::KVL01100, Access::KVL01700, Access::KVL01710, Access::KVL01800, Access::KVL01820,
                          Access::KVL01840});
    Attach(Access::KVL01800);
    const std::string c = std::to_string(clients), first = std::to_string(kFirst);
    Exec("BEGIN IMMEDIATE");
    Exec("INSERT INTO " + schema + ".\"KVL01000\"(KVL01001, KVL01021) VALUES ('Numérica', 'Clientes')");
    Exec("INSERT INTO " + schema + ".\"KVL01700\"(KVL01701, KVL01702, KVL01703, KVL01704, KVL01706, KVL01709) VALUES "
         "(1, 'Factura', 'Cargo', 1, 0, 1), (2, 'Pago', 'Crédito', 0, 1, 1), (3, 'Nota de Crédito', 'Crédito', 0, 0, 1)");
    Exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " + c + ") INSERT INTO " + schema +
         ".\"KVL00100\"(KVL00101, KVL00101A, KVL00102) SELECT i, '', 'Cliente ' || i FROM n");
    // Parent p of client p % clients + 1; children 2p and 2p + 1 apply to it.
    Exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " + c + " * 10) INSERT INTO " +
         schema + ".\"KVL01800\"(KVL01801, KVL01801A, KVL01802, KVL01803, KVL01804, KVL01805, KVL01806, KVL01807, "
         "KVL01808, KVL01815, KVL01822) SELECT i % " + c + " + 1, '', 1, 'A', i, " + first + " + i % 365, " + first +
         " + i % 365 + 30, 'Factura', 11600 + i % 1000, 1600, 400 FROM n");
    Exec("WITH RECURSIVE n(i) AS (SELECT 2 UNION ALL SELECT i + 1 FROM n WHERE i < " + c + " * 20 + 1) INSERT INTO " +
         schema + ".\"KVL01820\"(KVL01821, KVL01821A, KVL01822, KVL01823, KVL01824, KVL01825, KVL01826, KVL01827, "
         "KVL01828, KVL01829, KVL01830, KVL01840) SELECT (i / 2) % " + c + " + 1, '', 1, 'A', i / 2, 2 + i % 2, i, " +
         first + " + (i / 2) % 365 + i % 20, 'Pago', 5800, 0, i % 3 FROM n");
    Exec("COMMIT");
  }
};

Data& data() {
  static Data d;
  return d;
}

// The window's parameters over a month of the ledger.
rcvreports::Parameters Month(const char* kind) {
  rcvreports::Parameters p;
  p.settings = rcvreports::ReadSettings();
  p.clients.byNumber = p.settings.byNumber;
  p.dateFrom = kFirst + 100;
  p.dateTo = kFirst + 130;
  p.currency = rcvreports::kAllCurrencies;
  p.kind = kind;
  return p;
}

void BM_Rows_DailyMovements(benchmark::State& state) {
  data();
  const rcvreports::Parameters p = Month(rcvreports::kDailyDetail);
  std::size_t rows = 0;
  bench::Timed(state, "Rows_DailyMovements", [&] {
    rcvreports::Headings h;
    Queue<rcvreports::DailyRow> q;
    rows = rcvreports::FillDaily(p, h, q);
  });
  state.counters["rows"] = static_cast<double>(rows);
}
BENCHMARK(BM_Rows_DailyMovements)->UseManualTime()->Iterations(2)->Unit(benchmark::kMillisecond);

void BM_Rows_Statement(benchmark::State& state) {
  data();
  const rcvreports::Parameters p = Month(rcvreports::kStatementDetail);
  std::size_t rows = 0;
  bench::Timed(state, "Rows_Statement", [&] {
    rcvreports::Headings h;
    Queue<rcvreports::StatementRow> q;
    rows = rcvreports::FillStatement(p, h, q);
  });
  state.counters["rows"] = static_cast<double>(rows);
}
BENCHMARK(BM_Rows_Statement)->UseManualTime()->Iterations(2)->Unit(benchmark::kMillisecond);

// The clients in key order, and each one's parents and children through
// the client key, every column the rows take read out.
void BM_Raw_LedgerByClient(benchmark::State& state) {
  Data& d = data();
  sqlite3_stmt* clients = bench::RawPrepare(
      d.db, "SELECT KVL00101, KVL00101A, KVL00102 FROM " + d.schema +
                ".\"KVL00100\" ORDER BY KVL00101, KVL00101A COLLATE KVL_NOCASE");
  sqlite3_stmt* parents = bench::RawPrepare(
      d.db, "SELECT KVL01802, KVL01803, KVL01804, KVL01805, KVL01806, KVL01807, KVL01808, KVL01809, KVL01810, "
            "KVL01815, KVL01822, KVL01819 FROM " + d.schema +
                ".\"KVL01800\" WHERE KVL01801 = ?1 AND KVL01801A = ?2 COLLATE KVL_NOCASE");
  sqlite3_stmt* children = bench::RawPrepare(
      d.db, "SELECT KVL01822, KVL01823, KVL01824, KVL01825, KVL01826, KVL01827, KVL01828, KVL01829, KVL01830, "
            "KVL01837, KVL01838, KVL01840, KVL01841 FROM " + d.schema +
                ".\"KVL01820\" WHERE KVL01821 = ?1 AND KVL01821A = ?2 COLLATE KVL_NOCASE");
  if (!clients || !parents || !children) {
    kvl::bench::Fail(state, "a raw statement did not prepare");
    return;
  }
  long long read = 0;
  bench::Timed(state, "Raw_LedgerByClient", [&] {
    read = 0;
    while (sqlite3_step(clients) == SQLITE_ROW) {
      const sqlite3_int64 number = sqlite3_column_int64(clients, 0);
      const std::string key(reinterpret_cast<const char*>(sqlite3_column_text(clients, 1)),
                            static_cast<std::size_t>(sqlite3_column_bytes(clients, 1)));
      for (sqlite3_stmt* st : {parents, children}) {
        sqlite3_bind_int64(st, 1, number);
        sqlite3_bind_text(st, 2, key.c_str(), -1, SQLITE_TRANSIENT);
        read += bench::RawRows(st);
      }
    }
    sqlite3_reset(clients);
  });
  for (sqlite3_stmt* st : {clients, parents, children}) sqlite3_finalize(st);
  state.counters["movements"] = static_cast<double>(read);
}
BENCHMARK(BM_Raw_LedgerByClient)->UseManualTime()->Iterations(2)->Unit(benchmark::kMillisecond);

}  // namespace
