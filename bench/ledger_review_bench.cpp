// The review of the receivables ledger over a large ledger, against the same
// reads made with raw SQLite statements on the same database: the clients in
// key order, each client's terms and parent movements, each parent's
// children, summed by the nature of their types. KAVREL_BENCH_ROWS clients
// (100000 unless given), ten parents each and two children per parent, made
// by raw INSERTs in one transaction; one parent balance in a thousand and one
// client balance in a thousand are stored wrong, and both must find exactly
// those. The ratio is printed at the end.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdint>
#include <map>
#include <string>

#include "bench_company.h"
#include "bench_timing.h"
#include "receivables/maintenance/maintenance.h"
#include "runtime/core/text.h"
#include "tables/clients.h"
#include "tables/receivables.h"

namespace {

kvl::bench::Ratios ratios{"review", {{"LedgerReview", "Review_Ledger", "Raw_Ledger"}}, 1e3, "ms"};

constexpr int kParents = 10;   // per client
constexpr int kChildren = 2;   // per parent

struct Data : kvl::bench::RawDatabase {
  kvl::bench::Company company{"kavrel-ledger-review-bench", true};
  int clients = kvl::bench::RowsWanted(100000);
  std::size_t expected = 0;  // differences stored on purpose

  Data() {
    namespace Access = kvl::Access;
    kvl::bench::Company::Open({Access::KVL00100, Access::KVL00120, Access::KVL01700, Access::KVL01800,
                               Access::KVL01820});
    Attach(Access::KVL01800);
    const std::string n = std::to_string(clients);
    const std::string parents = std::to_string(static_cast<long long>(clients) * kParents);
    Exec("BEGIN IMMEDIATE");
    Exec("INSERT INTO " + schema + ".\"KVL01700\"(KVL01701, KVL01702, KVL01703, KVL01704) VALUES "
         "(1, 'Factura', 'Cargo', 1), (5, 'Pago', 'Crédito', 0), (7, 'Intereses', 'Cargo', 0)");
    Exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " + n + ") INSERT INTO " + schema +
         ".\"KVL00100\"(KVL00101, KVL00101A, KVL00102) SELECT i, '', 'Cliente ' || i FROM n");
    // Parent p of client (p - 1) / 10 + 1: an amount of 1000.00 + p % 100,
    // its children a payment of 100.00 and interest of 10.00; its balance
    // the amount - 90.00, one in a thousand 1.00 higher.
    Exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " + parents + ") INSERT INTO " +
         schema + ".\"KVL01800\"(KVL01801, KVL01801A, KVL01802, KVL01803, KVL01804, KVL01808, KVL01813) SELECT "
         "(i - 1) / " + std::to_string(kParents) + " + 1, '', 1, 'A', i, 100000 + i % 100 * 100, "
         "100000 + i % 100 * 100 - 9000 + CASE WHEN i % 1000 = 0 THEN 100 ELSE 0 END FROM n");
    Exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " + parents + ") INSERT INTO " +
         schema + ".\"KVL01820\"(KVL01821, KVL01821A, KVL01822, KVL01823, KVL01824, KVL01825, KVL01826, KVL01829) "
         "SELECT (i - 1) / " + std::to_string(kParents) + " + 1, '', 1, 'A', i, 5, i, 10000 FROM n UNION ALL "
         "SELECT (i - 1) / " + std::to_string(kParents) + " + 1, '', 1, 'A', i, 7, i, 1000 FROM n");
    // The client's terms: the sum of its parents' right balances, one client
    // in a thousand 5.00 off.
    Exec("INSERT INTO " + schema + ".\"KVL00120\"(KVL00121, KVL00121A, KVL00124) SELECT KVL01801, '', "
         "sum(KVL01808 - 9000) + CASE WHEN KVL01801 % 1000 = 7 THEN 500 ELSE 0 END FROM " + schema +
         ".\"KVL01800\" GROUP BY KVL01801");
    Exec("COMMIT");
    // The parents stored wrong, and the clients whose terms are off (a
    // client's computed balance comes from its movements, not from its
    // parents' stored balances).
    expected = static_cast<std::size_t>(static_cast<long long>(clients) * kParents / 1000);
    for (int c = 1; c <= clients; ++c)
      if (c % 1000 == 7) ++expected;
  }
};

Data& data() {
  static Data d;
  return d;
}

void BM_Review_Ledger(benchmark::State& state) {
  Data& d = data();
  std::size_t found = 0;
  kvl::bench::Timed(state, "Review_Ledger", [&] { found = kvl::maintenance::Review({}, false).findings.size(); });
  if (found != d.expected)
    kvl::bench::Fail(state, ("found " + std::to_string(found) + ", stored " + std::to_string(d.expected)).c_str());
  state.counters["clients"] = d.clients;
}
BENCHMARK(BM_Review_Ledger)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

// The same reads on raw statements, summed in cents, each child's client
// compared with its parent's.
void BM_Raw_Ledger(benchmark::State& state) {
  Data& d = data();
  const std::string& s = d.schema;
  sqlite3_stmt* clients =
      kvl::bench::RawPrepare(d.db, "SELECT KVL00101, KVL00101A FROM " + s + ".\"KVL00100\" ORDER BY KVL00101, "
                                   "KVL00101A COLLATE KVL_NOCASE");
  sqlite3_stmt* terms = kvl::bench::RawPrepare(
      d.db, "SELECT KVL00124 FROM " + s + ".\"KVL00120\" WHERE KVL00121 = ?1 AND KVL00121A = ?2 COLLATE KVL_NOCASE");
  sqlite3_stmt* parents = kvl::bench::RawPrepare(
      d.db, "SELECT KVL01802, KVL01803, KVL01804, KVL01808, KVL01813 FROM " + s +
                ".\"KVL01800\" WHERE KVL01801 = ?1 AND KVL01801A = ?2 COLLATE KVL_NOCASE");
  sqlite3_stmt* children = kvl::bench::RawPrepare(
      d.db, "SELECT KVL01821, KVL01821A, KVL01825, KVL01829 FROM " + s +
                ".\"KVL01820\" WHERE KVL01822 = ?1 AND KVL01823 = ?2 COLLATE KVL_NOCASE AND KVL01824 = ?3");
  sqlite3_stmt* types =
      kvl::bench::RawPrepare(d.db, "SELECT KVL01703 FROM " + s + ".\"KVL01700\" WHERE KVL01701 = ?1");
  if (!clients || !terms || !parents || !children || !types) {
    kvl::bench::Fail(state, "a statement did not prepare");
    return;
  }
  std::size_t found = 0;
  kvl::bench::Timed(state, "Raw_Ledger", [&] {
    found = 0;
    std::map<std::int64_t, int> signs;
    const auto sign = [&](std::int64_t type) {
      auto it = signs.find(type);
      if (it == signs.end()) {
        sqlite3_bind_int64(types, 1, type);
        int v = 0;
        if (sqlite3_step(types) == SQLITE_ROW)
          v = std::string(reinterpret_cast<const char*>(sqlite3_column_text(types, 0))) == "Cargo" ? 1 : -1;
        sqlite3_reset(types);
        it = signs.emplace(type, v).first;
      }
      return it->second;
    };
    while (sqlite3_step(clients) == SQLITE_ROW) {
      const std::int64_t client = sqlite3_column_int64(clients, 0);
      const std::string key(reinterpret_cast<const char*>(sqlite3_column_text(clients, 1)));
      sqlite3_bind_int64(terms, 1, client);
      sqlite3_bind_text(terms, 2, key.c_str(), -1, SQLITE_TRANSIENT);
      const std::int64_t stored = sqlite3_step(terms) == SQLITE_ROW ? sqlite3_column_int64(terms, 0) : 0;
      sqlite3_reset(terms);
      sqlite3_bind_int64(parents, 1, client);
      sqlite3_bind_text(parents, 2, key.c_str(), -1, SQLITE_TRANSIENT);
      std::int64_t balance = 0;
      while (sqlite3_step(parents) == SQLITE_ROW) {
        const std::int64_t type = sqlite3_column_int64(parents, 0);
        const int own = sign(type);
        if (own == 0) continue;
        std::int64_t computed = own * sqlite3_column_int64(parents, 3);
        sqlite3_bind_int64(children, 1, type);
        sqlite3_bind_text(children, 2, reinterpret_cast<const char*>(sqlite3_column_text(parents, 1)), -1,
                          SQLITE_TRANSIENT);
        sqlite3_bind_int64(children, 3, sqlite3_column_int64(parents, 2));
        while (sqlite3_step(children) == SQLITE_ROW) {
          // A child of another client is told of, as the review tells it.
          const auto* childKey = reinterpret_cast<const char*>(sqlite3_column_text(children, 1));
          if (sqlite3_column_int64(children, 0) != client || kvl::text::CompareFolded(childKey, key) != 0) ++found;
          const int c = sign(sqlite3_column_int64(children, 2));
          computed += (c > 0 ? 1 : -1) * sqlite3_column_int64(children, 3);
        }
        sqlite3_reset(children);
        if (computed != sqlite3_column_int64(parents, 4)) ++found;
        balance += computed;
      }
      sqlite3_reset(parents);
      if (balance != stored) ++found;
    }
    sqlite3_reset(clients);
  });
  for (sqlite3_stmt* st : {clients, terms, parents, children, types}) sqlite3_finalize(st);
  if (found != d.expected)
    kvl::bench::Fail(state, ("found " + std::to_string(found) + ", stored " + std::to_string(d.expected)).c_str());
  state.counters["clients"] = d.clients;
}
BENCHMARK(BM_Raw_Ledger)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
