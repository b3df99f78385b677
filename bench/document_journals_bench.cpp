// One document journal over KAVREL_BENCH_ROWS documents of one month (50000
// unless given) of 500 clients with their waybill data, against the raw
// SQLite work beneath: the documents read in their date order, each one's
// waybill data, concept charges, classifiers and invoiced shipments read
// by its key, the lines merged in memory (the total by client, the
// freight, the VAT: 502 lines), and the lines and the entry inserted in one
// transaction. Each run starts with no journals and the counter at 0
// (reset untimed). The ratio is printed at the end.
//
// On the database server (bench_server.h), the same journal over
// KAVREL_BENCH_SERVER_ROWS documents (20,000 unless given) against the same
// work as plain statements through libpq on a connection of its own: the
// documents of the month read in one statement in their date order, each
// one's waybill data, concept charges, classifiers and invoiced shipments
// read by its key, the lines and the entry inserted one by one in one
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
#include "runtime/core/datetime.h"
#include "runtime/core/ini.h"
#include "tables/catalogs.h"
#include "tables/control.h"
#include "tables/document_accounting.h"
#include "tables/documents.h"
#include "tables/journals.h"
#include "tables/sales.h"
#include "tables/trips.h"
#include "tables/units.h"
#include "utilities/journals/document_journals.h"

namespace {

kvl::bench::Ratios ratios{"document journals",
                          {{"One journal of documents", "DocumentJournal_Month", "Raw_DocumentJournal_Month"}},
                          1e3,
                          "ms",
                          "raw SQLite work"};
kvl::bench::Ratios serverRatios{
    "document journals",
    {{"One journal of documents on the server", "DocumentJournal_Month_Server", "Raw_DocumentJournal_Month_Server"}},
    1e3,
    "ms"};

using kvl::bench::Fill;

constexpr int kClients = 500;

// The company's record and its accounting definitions, in the company
// folder base (on SQLite or on the server); accounts: its accounts file.
void FillCompany(const std::string& base, std::string& accounts) {
  using namespace kvl;
  accounts = bench::FillJournalCompany(base, 4);
  Fill<KVL02100>(desc::KVL02100, base + "KVL02100.Kdt", 1, [](KVL02100& r, int) {
    r.KVL02101 = "FA";
    r.KVL02102 = "Factura";
  });
  Fill<KVL02120>(desc::KVL02120, base + "KVL02120.Kdt", 1, [](KVL02120& r, int) {
    r.KVL02121 = "FA";
    r.KVL02124 = "DI";
    r.KVL02125 = "Contable";
    r.KVL02126 = 1;
  });
  Fill<KVL02130>(desc::KVL02130, base + "KVL02130.Kdt", 3, [](KVL02130& r, int i) {
    r.KVL02131 = "FA";
    r.KVL02132 = static_cast<USHORT>(i);
    r.KVL02133 = i == 1 ? "Cargo" : "Abono";
    r.KVL02134 = i == 1 ? "Cliente" : "Ninguna";
    r.KVL02136 = "Ventas";
    r.KVL02137 = "General";
    r.KVL02138 = i == 1 ? "Total" : i == 2 ? "Flete" : "I.V.A.";
    r.KVL021391 = "Cuenta";
    r.KVL021392 = i == 1 ? "Cliente" : "Cuenta";
    r.KVL021393 = "Cuenta";
    r.KVL021394 = "Cuenta";
    r.KVL021395 = "Cuenta";
    r.KVL021401 = i == 1 ? 1105 : i == 2 ? 4101 : 2108;
  });
}

struct Data {
  // The company's record keeps its folder: one that fits its field.
  kvl::bench::Company company{"kavrel-document-journals-bench", false, decltype(kvl::KVL00000::KVL00025)::kSize};
  int rows = kvl::bench::RowsWanted(50000);
  kvl::LONG first = kvl::Date(3, 1, 2019), last = kvl::Date(3, 31, 2019);
  kvl::bench::RawDatabase raw;
  std::string accounts;

  Data() {
    using namespace kvl;
    const std::string& base = company.base;
    FillCompany(base, accounts);
    Fill<KVL02800>(desc::KVL02800, base + "KVL02800.Kdt", rows, [&](KVL02800& r, int i) {
      r.KVL02801 = "FA";
      r.KVL02802 = static_cast<ULONG>(i);
      r.KVL02803 = static_cast<ULONG>(1 + i % kClients);
      r.KVL02805 = first + i % 31;
      r.KVL02821 = 100;
      r.KVL02824 = 16;
      r.KVL02825 = 116;
    });
    Fill<KVL02830>(desc::KVL02830, base + "KVL02830.Kdt", rows, [&](KVL02830& r, int i) {
      r.KVL02831 = "FA";
      r.KVL02832 = static_cast<ULONG>(i);
      r.KVL02838 = 7;
      r.KVL02843 = 3;
      r.KVL02844 = 40;
    });
    company.Open({Access::KVL00000, Access::KVL01100, Access::KVL02000, Access::KVL02100, Access::KVL02120,
                  Access::KVL02130, Access::KVL02140, Access::KVL02200, Access::KVL02800, Access::KVL02810,
                  Access::KVL02820, Access::KVL02830, Access::KVL02860, Access::KVL03210, Access::KVL03960,
                  Access::KVL01880, Access::KVL01890});
    raw.Attach(Access::KVL02800);
  }
  std::string Table(const char* label) const { return raw.schema + ".\"" + label + "\""; }
  void Reset() const {
    raw.Exec("DELETE FROM " + Table("KVL01890"));
    raw.Exec("DELETE FROM " + Table("KVL01880"));
    kvl::ini::PutLong(accounts, "CUENTAS", "CONSECUTIVO", 0);
  }
  long long Count(const std::string& sql) const { return kvl::bench::RawScalar(raw.db, sql); }
  bool Written() const {
    return Count("SELECT count(*) FROM " + Table("KVL01880")) == 1 &&
           Count("SELECT count(*) FROM " + Table("KVL01890")) == kClients + 2;
  }
};

Data& data() {
  static Data d;
  return d;
}

// The month's journal of invoices generated: true when it was kept with one journal.
bool GenerateMonth(kvl::LONG first, kvl::LONG last) {
  kvl::docjournals::Request r;
  r.type = "FA";
  r.first = first;
  r.last = last;
  const kvl::docjournals::Outcome o = kvl::docjournals::Generate(r);
  return o.run.kept && o.run.written == 1;
}

void BM_DocumentJournal_Month(benchmark::State& state) {
  Data& d = data();
  if (d.raw.db == nullptr) {
    kvl::bench::Fail(state, "no database");
    return;
  }
  bool right = true;
  kvl::bench::Timed(
      state, "DocumentJournal_Month", [&] { d.Reset(); },
      [&] { right = right && GenerateMonth(d.first, d.last); },
      [&] { right = right && d.Written(); });
  if (!right) kvl::bench::Fail(state, "the journal was not written");
  state.counters["rows"] = d.rows;
  state.counters["peak_rss_MiB"] = kvl::bench::PeakRssMiB();
}
BENCHMARK(BM_DocumentJournal_Month)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_Raw_DocumentJournal_Month(benchmark::State& state) {
  Data& d = data();
  if (d.raw.db == nullptr) {
    kvl::bench::Fail(state, "no database");
    return;
  }
  sqlite3_stmt* scan = kvl::bench::RawPrepare(
      d.raw.db, "SELECT KVL02801, KVL02802, KVL02805 FROM " + d.Table("KVL02800") +
                    " WHERE KVL02805 >= ?1 ORDER BY KVL02805");
  sqlite3_stmt* document = kvl::bench::RawPrepare(
      d.raw.db, "SELECT *, KVL02803, KVL02821, KVL02824, KVL02825 FROM " + d.Table("KVL02800") +
                    " WHERE KVL02801 = ?1 COLLATE KVL_NOCASE AND KVL02802 = ?2");
  // By the keys' own collation, so their indexes serve.
  const std::string byDocument[] = {"KVL02830 WHERE KVL02831 = ?1 COLLATE KVL_NOCASE AND KVL02832 = ?2",
                                    "KVL02820 WHERE KVL02821 = ?1 COLLATE KVL_NOCASE AND KVL02822 = ?2",
                                    "KVL02810 WHERE KVL02811 = ?1 COLLATE KVL_NOCASE AND KVL02812 = ?2",
                                    "KVL03960 WHERE KVL03978 = ?1 COLLATE KVL_NOCASE AND KVL03979 = ?2"};
  std::vector<sqlite3_stmt*> reads;
  for (const std::string& t : byDocument)
    reads.push_back(kvl::bench::RawPrepare(d.raw.db, "SELECT * FROM " + d.raw.schema + ".\"" + t.substr(0, 8) +
                                                         "\"" + t.substr(8)));
  sqlite3_stmt* line = kvl::bench::RawPrepare(
      d.raw.db, "INSERT INTO " + d.Table("KVL01890") +
                    "(KVL01891, KVL01892, KVL01893, KVL01894, KVL018941, KVL018942, KVL01895, KVL01896, "
                    "KVL01897, KVL01898) VALUES ('PL', 1, ?1, ?2, ?3, ?4, 'Ventas', ?5, ?6, ?7)");
  sqlite3_stmt* entry = kvl::bench::RawPrepare(
      d.raw.db, "INSERT INTO " + d.Table("KVL01880") +
                    "(KVL01881, KVL01882, KVL01883, KVL01884, KVL01885, KVL01886, KVL01887, KVL01888, KVL01889, "
                    "KVL01890, KVL01891) VALUES ('PL', 1, ?1, 'Movimientos', ?2, ?3, 0, 'DI', 0, "
                    "'Documentos', 'Factura')");
  bool prepared = scan != nullptr && document != nullptr && line != nullptr && entry != nullptr;
  for (sqlite3_stmt* r : reads) prepared = prepared && r != nullptr;
  if (!prepared) {
    kvl::bench::Fail(state, sqlite3_errmsg(d.raw.db));
  } else {
    kvl::bench::Timed(
        state, "Raw_DocumentJournal_Month", [&] { d.Reset(); },
        [&] {
          d.raw.Exec("BEGIN IMMEDIATE");
          // The total by client, the freight and the VAT, in cents.
          std::map<long long, long long> byClient;
          long long freight = 0, vat = 0;
          std::vector<std::pair<std::string, long long>> met;
          sqlite3_bind_int64(scan, 1, d.first);
          while (sqlite3_step(scan) == SQLITE_ROW) {
            if (sqlite3_column_int64(scan, 2) > d.last) break;
            const std::string type = reinterpret_cast<const char*>(sqlite3_column_text(scan, 0));
            if (type.rfind("FA", 0) != 0) continue;
            met.emplace_back(type, sqlite3_column_int64(scan, 1));
          }
          sqlite3_reset(scan);
          for (const auto& [type, folio] : met) {
            sqlite3_bind_text(document, 1, type.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_int64(document, 2, folio);
            if (sqlite3_step(document) == SQLITE_ROW) {
              const int at = sqlite3_column_count(document) - 4;  // client, subtotal, VAT, total
              byClient[sqlite3_column_int64(document, at)] += std::llround(sqlite3_column_double(document, at + 3) * 100);
              freight += std::llround(sqlite3_column_double(document, at + 1) * 100);
              vat += std::llround(sqlite3_column_double(document, at + 2) * 100);
            }
            sqlite3_reset(document);
            for (sqlite3_stmt* r : reads) {
              sqlite3_bind_text(r, 1, type.c_str(), -1, SQLITE_TRANSIENT);
              sqlite3_bind_int64(r, 2, folio);
              while (sqlite3_step(r) == SQLITE_ROW) {
              }
              sqlite3_reset(r);
            }
          }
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
          put("4101", 0, "", 0, freight);
          put("2108", 0, "", 0, vat);
          sqlite3_bind_int64(entry, 1, d.last);
          sqlite3_bind_double(entry, 2, static_cast<double>(debits) / 100);
          sqlite3_bind_double(entry, 3, static_cast<double>(freight + vat) / 100);
          sqlite3_step(entry);
          sqlite3_reset(entry);
          d.raw.Exec("COMMIT");
        },
        [] {});
  }
  sqlite3_finalize(scan);
  sqlite3_finalize(document);
  for (sqlite3_stmt* r : reads) sqlite3_finalize(r);
  sqlite3_finalize(line);
  sqlite3_finalize(entry);
  state.counters["rows"] = d.rows;
  state.counters["peak_rss_MiB"] = kvl::bench::PeakRssMiB();
}
BENCHMARK(BM_Raw_DocumentJournal_Month)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

// --- On the server ----------------------------------------------------------

// The tables the run opens.
std::vector<kvl::FileManager*> JournalTables() {
  namespace Access = kvl::Access;
  return {&*Access::KVL00000, &*Access::KVL01100, &*Access::KVL02000, &*Access::KVL02100, &*Access::KVL02120,
          &*Access::KVL02130, &*Access::KVL02140, &*Access::KVL02200, &*Access::KVL02800, &*Access::KVL02810,
          &*Access::KVL02820, &*Access::KVL02830, &*Access::KVL02860, &*Access::KVL03210, &*Access::KVL03960,
          &*Access::KVL01880, &*Access::KVL01890};
}

// The documents and their waybill data as the SQLite cases' (amounts in
// cents, as the server keeps them).
bool WriteRows(kvl::bench::JournalServer& d) {
  const std::string documents = d.s + "\"KVL02800\"", waybills = d.s + "\"KVL02830\"";
  const std::string n = std::to_string(d.rows);
  return d.Text("SELECT count(*) FROM " + documents) == n ||
         (d.Exec("TRUNCATE " + documents + ", " + waybills) &&
          d.Exec("INSERT INTO " + documents + " (\"KVL02801\", \"KVL02802\", \"KVL02803\", \"KVL02805\", \"KVL02821\", "
               "\"KVL02824\", \"KVL02825\") SELECT 'FA', i, 1 + i % " + std::to_string(kClients) + ", " +
               std::to_string(d.first) + " + i % 31, 10000, 1600, 11600 FROM generate_series(1, " + n + ") i") &&
          d.Exec("INSERT INTO " + waybills + " (\"KVL02831\", \"KVL02832\", \"KVL02838\", \"KVL02843\", \"KVL02844\") "
               "SELECT 'FA', i, 7, 3, 40 FROM generate_series(1, " + n + ") i"));
}

// The same company on a schema of the server, the documents and their
// waybill data written there in one statement each; the raw connection
// runs the raw side and reads back what each side wrote.
kvl::bench::JournalServer& serverData() {
  static kvl::bench::JournalServer d("document-journals", decltype(kvl::KVL00000::KVL00025)::kSize, JournalTables,
                                     FillCompany, WriteRows);
  return d;
}

// What each side wrote last: the one that runs second compares.
std::string programJournal, rawJournal;

void BM_DocumentJournal_Month_Server(benchmark::State& state) {
  kvl::bench::TimedServerJournal(state, "DocumentJournal_Month_Server", serverData(), GenerateMonth, kClients + 2,
                                 programJournal, rawJournal);
}
BENCHMARK(BM_DocumentJournal_Month_Server)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

using Line = kvl::bench::JournalLine;
using kvl::bench::Padded;

void BM_Raw_DocumentJournal_Month_Server(benchmark::State& state) {
  kvl::bench::JournalServer& d = serverData();
  using kvl::storage::pg::Params;
  using kvl::storage::pg::Result;
  const std::string& s = d.s;
  const std::string fold = s + "kvl_fold";
  const std::string type = "SELECT * FROM " + s + "\"KVL02100\" WHERE " + fold + "(\"KVL02101\") = " + fold + "('FA')";
  // The fields the run reads of each document.
  const std::string scan =
      "SELECT \"KVL02801\", \"KVL02802\", \"KVL02803\", \"KVL02803A\", \"KVL02805\", \"KVL02809\", \"KVL02821\", "
      "\"KVL02822\", \"KVL02824\", \"KVL02825\", \"KVL02831\" FROM " + s +
      "\"KVL02800\" WHERE \"KVL02805\" BETWEEN $1::int8 AND $2::int8 ORDER BY \"KVL02805\", _pos";
  // Each document's rows by its key, the columns the run reads.
  const auto byDocument = [&](const char* columns, const char* table, const char* typeColumn, const char* folio) {
    return "SELECT " + std::string(columns) + " FROM " + s + "\"" + table + "\" WHERE " + fold + "(\"" + typeColumn +
           "\") = " + fold + "($1::text) AND \"" + folio + "\" = $2::int8 ORDER BY _pos";
  };
  const std::string reads[] = {
      byDocument("\"KVL02838\", \"KVL02843\", \"KVL02844\", \"KVL02846\"", "KVL02830", "KVL02831", "KVL02832") +
          " LIMIT 1",
      byDocument("\"KVL02823\", \"KVL02824\", \"KVL02825\"", "KVL02820", "KVL02821", "KVL02822"),
      byDocument("\"KVL02813\", \"KVL02814\"", "KVL02810", "KVL02811", "KVL02812"),
      byDocument("\"KVL03962\", \"KVL03963\", \"KVL03964\", \"KVL03977\"", "KVL03960", "KVL03978", "KVL03979"),
  };
  const std::string unit = "SELECT \"KVL03219\", \"KVL03241\" FROM " + s + "\"KVL03210\" WHERE \"KVL03211\" = $1::int8 "
                           "LIMIT 1";
  const std::string line =
      "INSERT INTO " + s + "\"KVL01890\" (\"KVL01891\", \"KVL01892\", \"KVL01893\", \"KVL01894\", \"KVL018941\", "
      "\"KVL018942\", \"KVL01895\", \"KVL01896\", \"KVL01897\", \"KVL01898\") VALUES ('PL', 1, $1::int8, $2::text, "
      "$3::int8, $4::int8, 'Ventas', $5::text, $6::int8, $7::int8)";
  const std::string entry =
      "INSERT INTO " + s + "\"KVL01880\" (\"KVL01881\", \"KVL01882\", \"KVL01883\", \"KVL01884\", \"KVL01885\", "
      "\"KVL01886\", \"KVL01887\", \"KVL01888\", \"KVL01889\", \"KVL01890\", \"KVL01891\") VALUES ('PL', 1, $1::int8, "
      "$2::text, $3::int8, $4::int8, 0, 'DI', 0, 'Documentos', 'Factura')";
  kvl::bench::TimedRawServerJournal(
      state, "Raw_DocumentJournal_Month_Server", d, line, entry,
      [&](auto& run) {
        {
          Result r;
          run(type, Params(), &r);
        }
        // The lines in the order the documents first name them (a client's
        // total, the freight, the VAT), their amounts in cents.
        std::vector<Line> journal;
        std::map<std::int64_t, std::size_t> clientAt;
        std::map<std::int64_t, bool> units;
        std::size_t freightAt = 0, vatAt = 0;
        Result documents;
        run(scan, Params().add(std::int64_t{d.first}).add(std::int64_t{d.last}), &documents);
        for (int i = 0; i < documents.rows(); ++i) {
          if (documents.text(i, 0) != "FA" || documents.integer(i, 9) == 0) continue;
          const std::string docType(documents.text(i, 0));
          const std::int64_t folio = documents.integer(i, 1);
          for (const std::string& read : reads) {
            Result r;
            run(read, Params().add(docType).add(folio), &r);
            // A waybill's unit is looked up once.
            if (&read == &reads[0] && r.rows() > 0 && units.emplace(r.integer(0, 0), true).second) {
              Result u;
              run(unit, Params().add(r.integer(0, 0)), &u);
            }
          }
          const std::int64_t client = documents.integer(i, 2);
          const auto [at, fresh] = clientAt.try_emplace(client, journal.size());
          if (fresh) journal.push_back({Padded("1105", client, 4), 1105, client, Padded("", client, 6)});
          journal[at->second].debit += documents.integer(i, 9);
          if (freightAt == 0) {
            freightAt = journal.size();
            journal.push_back({"4101", 4101, 0, ""});
            vatAt = journal.size();
            journal.push_back({"2108", 2108, 0, ""});
          }
          journal[freightAt].credit += documents.integer(i, 6);
          journal[vatAt].credit += documents.integer(i, 8);
        }
        return journal;
      },
      rawJournal, programJournal);
}
BENCHMARK(BM_Raw_DocumentJournal_Month_Server)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
