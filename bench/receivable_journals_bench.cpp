// One receivable journal over KAVREL_BENCH_ROWS parent movements of one
// month (100000 unless given) of 500 clients, against the raw SQLite work
// beneath: the movements read whole in their date order, their lines
// merged in memory (the charge by client, the sales, the VAT: 502 lines),
// and the lines and the entry inserted in one transaction. Each run starts
// with no journals and the counter at 0 (reset untimed). The ratio is
// printed at the end.
//
// On the database server (bench_server.h), the same journal over
// KAVREL_BENCH_SERVER_ROWS parent movements (20,000 unless given) against
// the same work as plain statements through libpq on a connection of its
// own: the type read, the movements of the month read in one statement in
// their date order, the lines and the entry inserted one by one in one
// transaction. After each run the journal written is compared with the
// other side's, and a difference fails the run.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "bench_company.h"
#include "bench_fill.h"
#include "bench_journal_server.h"
#include "bench_server.h"
#include "bench_timing.h"
#include "data/frame/globals.h"
#include "receivables/journals/receivable_journals.h"
#include "runtime/core/datetime.h"
#include "runtime/core/ini.h"
#include "tables/catalogs.h"
#include "tables/control.h"
#include "tables/journals.h"
#include "tables/receivable_accounting.h"
#include "tables/receivables.h"

namespace {

kvl::bench::Ratios ratios{"receivable journals",
                          {{"One journal of parent movements", "ReceivableJournal_Month", "Raw_ReceivableJournal_Month"}},
                          1e3,
                          "ms",
                          "raw SQLite work"};
kvl::bench::Ratios serverRatios{"receivable journals",
                                {{"One journal of parent movements on the server", "ReceivableJournal_Month_Server",
                                  "Raw_ReceivableJournal_Month_Server"}},
                                1e3,
                                "ms"};

using kvl::bench::Fill;

constexpr int kClients = 500;

// The company's record and its accounting definitions, in the company
// folder base (on SQLite or on the server); accounts: its accounts file.
void FillCompany(const std::string& base, std::string& accounts) {
  using namespace kvl;
  accounts = bench::FillJournalCompany(base, 4);
  Fill<KVL01700>(desc::KVL01700, base + "KVL01700.Kdt", 1, [](KVL01700& r, int) {
    r.KVL01701 = 12;
    r.KVL01702 = "Facturas";
    r.KVL01703 = "Cargo";
    r.KVL01704 = 1;
  });
  Fill<KVL01720>(desc::KVL01720, base + "KVL01720.Kdt", 1, [](KVL01720& r, int) {
    r.KVL01721 = 12;
    r.KVL01724 = "DI";
    r.KVL01725 = "Contable";
    r.KVL01726 = 1;
  });
  Fill<KVL01730>(desc::KVL01730, base + "KVL01730.Kdt", 3, [](KVL01730& r, int i) {
    r.KVL01731 = 12;
    r.KVL01732 = static_cast<USHORT>(i);
    r.KVL01733 = i == 1 ? "Cargo" : "Abono";
    r.KVL01734 = i == 1 ? "Cliente" : "Ninguna";
    r.KVL01736 = "Ventas";
    r.KVL01737 = i == 1 ? "Total en Pesos" : i == 2 ? "Subtotal" : "I.V.A.";
    r.KVL017381 = "Cuenta";
    r.KVL017382 = i == 1 ? "Cliente" : "Cuenta";
    r.KVL017383 = "Cuenta";
    r.KVL017384 = "Cuenta";
    r.KVL017385 = "Cuenta";
    r.KVL017391 = i == 1 ? 1105 : i == 2 ? 4101 : 2108;
  });
}

struct Data {
  // The company's record keeps its folder: one that fits its field.
  kvl::bench::Company company{"kavrel-receivable-journals-bench", false, decltype(kvl::KVL00000::KVL00025)::kSize};
  int rows = kvl::bench::RowsWanted(100000);
  kvl::LONG first = kvl::Date(3, 1, 2019), last = kvl::Date(3, 31, 2019);
  kvl::bench::RawDatabase raw;
  std::string accounts;

  Data() {
    using namespace kvl;
    const std::string& base = company.base;
    FillCompany(base, accounts);
    Fill<KVL01800>(desc::KVL01800, base + "KVL01800.Kdt", rows, [&](KVL01800& r, int i) {
      r.KVL01801 = static_cast<ULONG>(1 + i % kClients);
      r.KVL01802 = 12;
      r.KVL01803 = "A";
      r.KVL01804 = static_cast<ULONG>(i);
      r.KVL01805 = first + i % 31;
      r.KVL01808 = 116;
      r.KVL01815 = 16;
      r.KVL01821 = 100;
    });
    company.Open({Access::KVL00000, Access::KVL01100, Access::KVL01700, Access::KVL01720, Access::KVL01730,
                  Access::KVL01740, Access::KVL01800, Access::KVL01820, Access::KVL01840, Access::KVL01880,
                  Access::KVL01890});
    raw.Attach(Access::KVL01800);
  }
  std::string Table(const char* label) const { return raw.schema + ".\"" + label + "\""; }
  void Reset() const {
    raw.Exec("DELETE FROM " + Table("KVL01890"));
    raw.Exec("DELETE FROM " + Table("KVL01880"));
    kvl::ini::PutLong(accounts, "CUENTAS", "CONSECUTIVO", 0);
  }
  long long Count(const std::string& sql) const {
    sqlite3_stmt* st = kvl::bench::RawPrepare(raw.db, sql);
    long long n = -1;
    if (st != nullptr && sqlite3_step(st) == SQLITE_ROW) n = sqlite3_column_int64(st, 0);
    sqlite3_finalize(st);
    return n;
  }
  bool Written() const {
    return Count("SELECT count(*) FROM " + Table("KVL01880")) == 1 &&
           Count("SELECT count(*) FROM " + Table("KVL01890")) == kClients + 2;
  }
};

Data& data() {
  static Data d;
  return d;
}

// The month's journal of invoice movements generated: true when it was kept with one journal.
bool GenerateMonth(kvl::LONG first, kvl::LONG last) {
  kvl::rcvjournals::Request r;
  r.type = 12;
  r.first = first;
  r.last = last;
  const kvl::rcvjournals::Outcome o = kvl::rcvjournals::Generate(r);
  return o.run.kept && o.run.written == 1;
}

void BM_ReceivableJournal_Month(benchmark::State& state) {
  Data& d = data();
  if (d.raw.db == nullptr) {
    kvl::bench::Fail(state, "no database");
    return;
  }
  bool right = true;
  kvl::bench::Timed(
      state, "ReceivableJournal_Month", [&] { d.Reset(); },
      [&] { right = right && GenerateMonth(d.first, d.last); },
      [&] { right = right && d.Written(); });
  if (!right) kvl::bench::Fail(state, "the journal was not written");
  state.counters["rows"] = d.rows;
  state.counters["peak_rss_MiB"] = kvl::bench::PeakRssMiB();
}
BENCHMARK(BM_ReceivableJournal_Month)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_Raw_ReceivableJournal_Month(benchmark::State& state) {
  Data& d = data();
  if (d.raw.db == nullptr) {
    kvl::bench::Fail(state, "no database");
    return;
  }
  sqlite3_stmt* scan = kvl::bench::RawPrepare(
      d.raw.db, "SELECT *, KVL01805, KVL01802, KVL01801, KVL01808, KVL01821, KVL01815 FROM " + d.Table("KVL01800") +
                    " WHERE KVL01805 >= ?1 ORDER BY KVL01805");
  sqlite3_stmt* line = kvl::bench::RawPrepare(
      d.raw.db, "INSERT INTO " + d.Table("KVL01890") +
                    "(KVL01891, KVL01892, KVL01893, KVL01894, KVL018941, KVL018942, KVL01895, KVL01896, "
                    "KVL01897, KVL01898) VALUES ('PL', 1, ?1, ?2, ?3, ?4, 'Ventas', ?5, ?6, ?7)");
  sqlite3_stmt* entry = kvl::bench::RawPrepare(
      d.raw.db, "INSERT INTO " + d.Table("KVL01880") +
                    "(KVL01881, KVL01882, KVL01883, KVL01884, KVL01885, KVL01886, KVL01887, KVL01888, KVL01889, "
                    "KVL01890, KVL01891) VALUES ('PL', 1, ?1, 'Movimientos', ?2, ?3, 0, 'DI', 0, "
                    "'Cuentas por cobrar', 'Facturas')");
  if (scan == nullptr || line == nullptr || entry == nullptr) {
    kvl::bench::Fail(state, sqlite3_errmsg(d.raw.db));
  } else {
    kvl::bench::Timed(
        state, "Raw_ReceivableJournal_Month", [&] { d.Reset(); },
        [&] {
          d.raw.Exec("BEGIN IMMEDIATE");
          // The charge by client, the sales and the VAT, in cents.
          std::map<long long, long long> byClient;
          long long sales = 0, vat = 0;
          sqlite3_bind_int64(scan, 1, d.first);
          const int at = sqlite3_column_count(scan) - 6;  // date, type, client, total, subtotal, VAT
          while (sqlite3_step(scan) == SQLITE_ROW) {
            if (sqlite3_column_int64(scan, at) > d.last) break;
            if (sqlite3_column_int64(scan, at + 1) != 12) continue;
            byClient[sqlite3_column_int64(scan, at + 2)] += std::llround(sqlite3_column_double(scan, at + 3) * 100);
            sales += std::llround(sqlite3_column_double(scan, at + 4) * 100);
            vat += std::llround(sqlite3_column_double(scan, at + 5) * 100);
          }
          sqlite3_reset(scan);
          int n = 0;
          const auto put = [&](const std::string& account, long long level2, const std::string& reference,
                               long long debit, long long credit) {
            sqlite3_bind_int(line, 1, ++n);
            sqlite3_bind_text(line, 2, account.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_int64(line, 3, 1105);
            sqlite3_bind_int64(line, 4, level2);
            sqlite3_bind_text(line, 5, reference.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_double(line, 6, static_cast<double>(debit) / 100);
            sqlite3_bind_double(line, 7, static_cast<double>(credit) / 100);
            sqlite3_step(line);
            sqlite3_reset(line);
          };
          long long debits = 0;
          for (const auto& [client, amount] : byClient) {
            put("1105 " + std::to_string(client), client, std::to_string(client), amount, 0);
            debits += amount;
          }
          put("4101", 0, "", 0, sales);
          put("2108", 0, "", 0, vat);
          sqlite3_bind_int64(entry, 1, d.last);
          sqlite3_bind_double(entry, 2, static_cast<double>(debits) / 100);
          sqlite3_bind_double(entry, 3, static_cast<double>(sales + vat) / 100);
          sqlite3_step(entry);
          sqlite3_reset(entry);
          d.raw.Exec("COMMIT");
        },
        [] {});
  }
  sqlite3_finalize(scan);
  sqlite3_finalize(line);
  sqlite3_finalize(entry);
  state.counters["rows"] = d.rows;
  state.counters["peak_rss_MiB"] = kvl::bench::PeakRssMiB();
}
BENCHMARK(BM_Raw_ReceivableJournal_Month)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

// --- On the server ----------------------------------------------------------

// The tables the run opens.
std::vector<kvl::FileManager*> JournalTables() {
  namespace Access = kvl::Access;
  return {&*Access::KVL00000, &*Access::KVL01100, &*Access::KVL01700, &*Access::KVL01720, &*Access::KVL01730,
          &*Access::KVL01740, &*Access::KVL01800, &*Access::KVL01820, &*Access::KVL01840, &*Access::KVL01880,
          &*Access::KVL01890};
}

// The movements as the SQLite cases' (amounts in cents, as the server keeps them).
bool WriteRows(kvl::bench::JournalServer& d) {
  const std::string parents = d.s + "\"KVL01800\"";
  return d.Text("SELECT count(*) FROM " + parents) == std::to_string(d.rows) ||
         (d.Exec("TRUNCATE " + parents) &&
          d.Exec("INSERT INTO " + parents + " (\"KVL01801\", \"KVL01802\", \"KVL01803\", \"KVL01804\", \"KVL01805\", "
               "\"KVL01808\", \"KVL01815\", \"KVL01821\") SELECT 1 + i % " + std::to_string(kClients) + ", 12, 'A', i, " +
               std::to_string(d.first) + " + i % 31, 11600, 1600, 10000 FROM generate_series(1, " +
               std::to_string(d.rows) + ") i"));
}

// The same company on a schema of the server, the movements written there
// in one statement; the raw connection runs the raw side and reads back
// what each side wrote.
kvl::bench::JournalServer& serverData() {
  static kvl::bench::JournalServer d("receivable-journals", decltype(kvl::KVL00000::KVL00025)::kSize, JournalTables,
                                     FillCompany, WriteRows);
  return d;
}

// What each side wrote last: the one that runs second compares.
std::string programJournal, rawJournal;

void BM_ReceivableJournal_Month_Server(benchmark::State& state) {
  kvl::bench::TimedServerJournal(state, "ReceivableJournal_Month_Server", serverData(), GenerateMonth, kClients + 2,
                                 programJournal, rawJournal);
}
BENCHMARK(BM_ReceivableJournal_Month_Server)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

using Line = kvl::bench::JournalLine;
using kvl::bench::Padded;

void BM_Raw_ReceivableJournal_Month_Server(benchmark::State& state) {
  kvl::bench::JournalServer& d = serverData();
  using kvl::storage::pg::Params;
  using kvl::storage::pg::Result;
  const std::string& s = d.s;
  const std::string type = "SELECT * FROM " + s + "\"KVL01700\" WHERE \"KVL01701\" = $1::int8";
  // The fields the run reads of each movement.
  const std::string scan =
      "SELECT \"KVL01801\", \"KVL01802\", \"KVL01803\", \"KVL01804\", \"KVL01805\", \"KVL01808\", \"KVL01810\", "
      "\"KVL01815\", \"KVL01817\", \"KVL01818\", \"KVL01819\", \"KVL01820\", \"KVL01821\", \"KVL01822\" FROM " + s +
      "\"KVL01800\" WHERE \"KVL01805\" BETWEEN $1::int8 AND $2::int8 ORDER BY \"KVL01805\", _pos";
  const std::string line =
      "INSERT INTO " + s + "\"KVL01890\" (\"KVL01891\", \"KVL01892\", \"KVL01893\", \"KVL01894\", \"KVL018941\", "
      "\"KVL018942\", \"KVL01895\", \"KVL01896\", \"KVL01897\", \"KVL01898\") VALUES ('PL', 1, $1::int8, $2::text, "
      "$3::int8, $4::int8, 'Ventas', $5::text, $6::int8, $7::int8)";
  const std::string entry =
      "INSERT INTO " + s + "\"KVL01880\" (\"KVL01881\", \"KVL01882\", \"KVL01883\", \"KVL01884\", \"KVL01885\", "
      "\"KVL01886\", \"KVL01887\", \"KVL01888\", \"KVL01889\", \"KVL01890\", \"KVL01891\") VALUES ('PL', 1, $1::int8, "
      "$2::text, $3::int8, $4::int8, 0, 'DI', 0, 'Cuentas por cobrar', 'Facturas')";
  kvl::bench::TimedRawServerJournal(
      state, "Raw_ReceivableJournal_Month_Server", d, line, entry,
      [&](auto& run) {
        {
          Result r;
          run(type, Params().add(std::int64_t{12}), &r);
        }
        // The lines in the order the movements first name them (a client's
        // charge, the sales, the VAT), their amounts in cents.
        std::vector<Line> journal;
        std::map<std::int64_t, std::size_t> clientAt;
        std::size_t salesAt = 0, vatAt = 0;
        {
          Result moves;
          run(scan, Params().add(std::int64_t{d.first}).add(std::int64_t{d.last}), &moves);
          for (int i = 0; i < moves.rows(); ++i) {
            if (moves.integer(i, 1) != 12) continue;
            const std::int64_t client = moves.integer(i, 0);
            const auto [at, fresh] = clientAt.try_emplace(client, journal.size());
            if (fresh) journal.push_back({Padded("1105", client, 4), 1105, client, Padded("", client, 6)});
            journal[at->second].debit += moves.integer(i, 5);
            if (salesAt == 0) {
              salesAt = journal.size();
              journal.push_back({"4101", 4101, 0, ""});
              vatAt = journal.size();
              journal.push_back({"2108", 2108, 0, ""});
            }
            journal[salesAt].credit += moves.integer(i, 12);
            journal[vatAt].credit += moves.integer(i, 7);
          }
        }
        return journal;
      },
      rawJournal, programJournal);
}
BENCHMARK(BM_Raw_ReceivableJournal_Month_Server)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
