// One traffic journal over KAVREL_BENCH_ROWS fuel notes of one month
// (100000 unless given) on 50 units, against the raw SQLite work beneath:
// the notes read whole in their date order, their lines merged in memory
// (the expense by unit, the VAT, the supplier's credit: 52 lines), and the
// lines and the entry inserted in one transaction. Each run starts with no
// journals and the counter at 0 (reset untimed). The ratio is printed at
// the end.
//
// On the database server (bench_server.h), the same journal over
// KAVREL_BENCH_SERVER_ROWS fuel notes (20,000 unless given) against the same
// work as plain statements through libpq on a connection of its own: the
// notes of the month read in one statement in their date order, the unit
// and trip look-ups, the lines and the entry inserted one by one in one
// transaction. After each run the journal written is compared with the
// other side's, and a difference fails the run.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>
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
#include "tables/driver_catalogs.h"
#include "tables/drivers_routes.h"
#include "tables/journals.h"
#include "tables/receivables.h"
#include "tables/suppliers.h"
#include "tables/traffic_catalogs.h"
#include "tables/trip_movements.h"
#include "tables/trips.h"
#include "tables/units.h"
#include "traffic/journals/traffic_journals.h"

namespace {

kvl::bench::Ratios ratios{"traffic journals",
                          {{"One journal of fuel notes", "TrafficJournal_Fuel", "Raw_TrafficJournal_Fuel"}},
                          1e3,
                          "ms",
                          "raw SQLite work"};
kvl::bench::Ratios serverRatios{
    "traffic journals",
    {{"One journal of fuel notes on the server", "TrafficJournal_Fuel_Server", "Raw_TrafficJournal_Fuel_Server"}},
    1e3,
    "ms"};

using kvl::bench::Fill;

constexpr int kUnits = 50;

// The company's record and its accounting definitions, in the company
// folder base (on SQLite or on the server); accounts: its accounts file.
void FillCompany(const std::string& base, std::string& accounts) {
  using namespace kvl;
  accounts = bench::FillJournalCompany(base, 3);
  Fill<KVL08100>(desc::KVL08100, base + "KVL08100.Kdt", 1, [](KVL08100& r, int) {
    r.KVL08101 = 1004;
    r.KVL08104 = "DI";
    r.KVL08105 = "Contable";
    r.KVL08106 = 1;
  });
  Fill<KVL08110>(desc::KVL08110, base + "KVL08110.Kdt", 3, [](KVL08110& r, int i) {
    r.KVL08111 = 1004;
    r.KVL08112 = static_cast<USHORT>(i);
    r.KVL08113 = i == 3 ? "Abono" : "Cargo";
    r.KVL08114 = i == 1 ? "Unidad" : "Ninguna";
    r.KVL08116 = "Combustible";
    r.KVL08117 = "Notas de Combustible";
    r.KVL08118 = i == 1 ? "Subtotal" : i == 2 ? "I.V.A." : "Total";
    r.KVL081191 = "Cuenta";
    r.KVL081192 = i == 1 ? "Unidad" : "Cuenta";
    r.KVL081201 = i == 1 ? 5101 : i == 2 ? 1190 : 2101;
    r.KVL08122 = "Todos";
    r.KVL08123 = "Todas";
  });
}

struct Data {
  // The company's record keeps its folder: one that fits its field.
  kvl::bench::Company company{"kavrel-traffic-journals-bench", false, decltype(kvl::KVL00000::KVL00025)::kSize};
  int rows = kvl::bench::RowsWanted(100000);
  kvl::LONG first = kvl::Date(3, 1, 2019), last = kvl::Date(3, 31, 2019);
  kvl::bench::RawDatabase raw;
  std::string accounts;

  Data() {
    using namespace kvl;
    const std::string& base = company.base;
    FillCompany(base, accounts);
    Fill<KVL03940>(desc::KVL03940, base + "KVL03940.Kdt", rows, [&](KVL03940& r, int i) {
      r.KVL03951 = 5;
      r.KVL03953 = "A";
      r.KVL03954 = static_cast<ULONG>(i);
      r.KVL03955 = static_cast<ULONG>(first + i % 31);
      r.KVL03956 = static_cast<ULONG>(1 + i % kUnits);
      r.KVL03957 = 3;
      r.KVL03947 = 100;
      r.KVL03958 = 16;
      r.KVL03959 = 116;
      r.KVL03962 = "Crédito";
    });
    company.Open({Access::KVL00000, Access::KVL00400, Access::KVL00600, Access::KVL01800, Access::KVL01820,
                  Access::KVL01880, Access::KVL01890, Access::KVL03000, Access::KVL03210, Access::KVL03310,
                  Access::KVL03610, Access::KVL03800, Access::KVL03900, Access::KVL03910, Access::KVL03930,
                  Access::KVL03940, Access::KVL03950, Access::KVL08100, Access::KVL08110, Access::KVL08120});
    raw.Attach(Access::KVL03940);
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
           Count("SELECT count(*) FROM " + Table("KVL01890")) == kUnits + 2;
  }
};

Data& data() {
  static Data d;
  return d;
}

// The month's journal of fuel notes generated: true when it was kept with one journal.
bool GenerateMonth(kvl::LONG first, kvl::LONG last) {
  kvl::trafjournals::Request r;
  r.range = {"Notas de Combustible", 1004, first, last};
  const kvl::trafjournals::Outcome o = kvl::trafjournals::Generate(r);
  return o.kept && o.written == 1;
}

void BM_TrafficJournal_Fuel(benchmark::State& state) {
  Data& d = data();
  if (d.raw.db == nullptr) {
    kvl::bench::Fail(state, "no database");
    return;
  }
  bool right = true;
  kvl::bench::Timed(
      state, "TrafficJournal_Fuel", [&] { d.Reset(); },
      [&] { right = right && GenerateMonth(d.first, d.last); },
      [&] { right = right && d.Written(); });
  if (!right) kvl::bench::Fail(state, "the journal was not written");
  state.counters["rows"] = d.rows;
  state.counters["peak_rss_MiB"] = kvl::bench::PeakRssMiB();
}
BENCHMARK(BM_TrafficJournal_Fuel)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_Raw_TrafficJournal_Fuel(benchmark::State& state) {
  Data& d = data();
  if (d.raw.db == nullptr) {
    kvl::bench::Fail(state, "no database");
    return;
  }
  sqlite3_stmt* scan = kvl::bench::RawPrepare(
      d.raw.db, "SELECT *, KVL03955, KVL03956, KVL03947 FROM " + d.Table("KVL03940") +
                    " WHERE KVL03955 >= ?1 ORDER BY KVL03955");
  sqlite3_stmt* line = kvl::bench::RawPrepare(
      d.raw.db, "INSERT INTO " + d.Table("KVL01890") +
                    "(KVL01891, KVL01892, KVL01893, KVL01894, KVL018941, KVL018942, KVL01895, KVL01896, "
                    "KVL01897, KVL01898) VALUES ('PL', 1, ?1, ?2, ?3, ?4, 'Combustible', ?5, ?6, ?7)");
  sqlite3_stmt* entry = kvl::bench::RawPrepare(
      d.raw.db, "INSERT INTO " + d.Table("KVL01880") +
                    "(KVL01881, KVL01882, KVL01883, KVL01884, KVL01885, KVL01886, KVL01887, KVL01888, KVL01889, "
                    "KVL01890, KVL01891) VALUES ('PL', 1, ?1, 'Movimientos', ?2, ?3, 0, 'DI', 0, 'Tráfico', "
                    "'Notas de Combustible')");
  if (scan == nullptr || line == nullptr || entry == nullptr) {
    kvl::bench::Fail(state, sqlite3_errmsg(d.raw.db));
  } else {
    kvl::bench::Timed(
        state, "Raw_TrafficJournal_Fuel", [&] { d.Reset(); },
        [&] {
          d.raw.Exec("BEGIN IMMEDIATE");
          // The expense by unit, the VAT and the credit, in cents.
          std::map<long long, long long> byUnit;
          long long vat = 0, total = 0;
          sqlite3_bind_int64(scan, 1, d.first);
          const int at = sqlite3_column_count(scan) - 3;  // the date, the unit, the amount
          while (sqlite3_step(scan) == SQLITE_ROW) {
            if (sqlite3_column_int64(scan, at) > d.last) break;
            byUnit[sqlite3_column_int64(scan, at + 1)] += std::llround(sqlite3_column_double(scan, at + 2) * 100);
            vat += 1600;
            total += 11600;
          }
          sqlite3_reset(scan);
          int n = 0;
          const auto put = [&](const std::string& account, long long unit, long long debit, long long credit) {
            sqlite3_bind_int(line, 1, ++n);
            sqlite3_bind_text(line, 2, account.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_int64(line, 3, 5101);
            sqlite3_bind_int64(line, 4, unit);
            sqlite3_bind_text(line, 5, std::to_string(unit).c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_double(line, 6, static_cast<double>(debit) / 100);
            sqlite3_bind_double(line, 7, static_cast<double>(credit) / 100);
            sqlite3_step(line);
            sqlite3_reset(line);
          };
          long long debits = vat;
          for (const auto& [unit, amount] : byUnit) {
            put("5101 " + std::to_string(unit), unit, amount, 0);
            debits += amount;
          }
          put("1190", 0, vat, 0);
          put("2101", 0, 0, total);
          sqlite3_bind_int64(entry, 1, d.last);
          sqlite3_bind_double(entry, 2, static_cast<double>(debits) / 100);
          sqlite3_bind_double(entry, 3, static_cast<double>(total) / 100);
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
BENCHMARK(BM_Raw_TrafficJournal_Fuel)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

// --- On the server ----------------------------------------------------------

// The tables the run opens.
std::vector<kvl::FileManager*> JournalTables() {
  namespace Access = kvl::Access;
  return {&*Access::KVL00000, &*Access::KVL00400, &*Access::KVL00600, &*Access::KVL01800, &*Access::KVL01820,
          &*Access::KVL01880, &*Access::KVL01890, &*Access::KVL03000, &*Access::KVL03210, &*Access::KVL03310,
          &*Access::KVL03610, &*Access::KVL03800, &*Access::KVL03900, &*Access::KVL03910, &*Access::KVL03930,
          &*Access::KVL03940, &*Access::KVL03950, &*Access::KVL08100, &*Access::KVL08110, &*Access::KVL08120};
}

// The notes as the SQLite cases' (amounts in cents, as the server keeps them).
bool WriteRows(kvl::bench::JournalServer& d) {
  const std::string notes = d.s + "\"KVL03940\"";
  return d.Text("SELECT count(*) FROM " + notes) == std::to_string(d.rows) ||
         (d.Exec("TRUNCATE " + notes) &&
          d.Exec("INSERT INTO " + notes + " (\"KVL03951\", \"KVL03953\", \"KVL03954\", \"KVL03955\", \"KVL03956\", "
               "\"KVL03957\", \"KVL03947\", \"KVL03958\", \"KVL03959\", \"KVL03962\") SELECT 5, 'A', i, " +
               std::to_string(d.first) + " + i % 31, 1 + i % " + std::to_string(kUnits) +
               ", 3, 10000, 1600, 11600, 'Crédito' FROM generate_series(1, " + std::to_string(d.rows) + ") i"));
}

// The same company on a schema of the server, the notes written there in
// one statement; the raw connection runs the raw side and reads back what
// each side wrote.
kvl::bench::JournalServer& serverData() {
  static kvl::bench::JournalServer d("traffic-journals", decltype(kvl::KVL00000::KVL00025)::kSize, JournalTables,
                                     FillCompany, WriteRows);
  return d;
}

// What each side wrote last: the one that runs second compares.
std::string programJournal, rawJournal;

void BM_TrafficJournal_Fuel_Server(benchmark::State& state) {
  kvl::bench::TimedServerJournal(state, "TrafficJournal_Fuel_Server", serverData(), GenerateMonth, kUnits + 2,
                                 programJournal, rawJournal);
}
BENCHMARK(BM_TrafficJournal_Fuel_Server)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

using Line = kvl::bench::JournalLine;

// The account of two segments as the journals write it: the second one
// right-aligned in its level's three places.
std::string Account(std::int64_t first, std::int64_t second) {
  char text[32];
  std::snprintf(text, sizeof text, "%lld%3lld", static_cast<long long>(first), static_cast<long long>(second));
  return text;
}

void BM_Raw_TrafficJournal_Fuel_Server(benchmark::State& state) {
  kvl::bench::JournalServer& d = serverData();
  using kvl::storage::pg::Params;
  using kvl::storage::pg::Result;
  const std::string& s = d.s;
  // The fields the run reads of each note.
  const std::string scan =
      "SELECT \"KVL03941\", \"KVL03942\", \"KVL03947\", \"KVL03951\", \"KVL03952\", \"KVL03953\", \"KVL03954\", "
      "\"KVL03955\", \"KVL03956\", \"KVL03957\", \"KVL03958\", \"KVL03959\", \"KVL03962\", \"KVL03963\", "
      "\"KVL03965\" FROM " + s + "\"KVL03940\" WHERE \"KVL03955\" BETWEEN $1::int8 AND $2::int8 ORDER BY \"KVL03955\", _pos";
  const std::string trip =
      "SELECT \"KVL03919\" FROM " + s + "\"KVL03910\" WHERE " + s + "kvl_fold(\"KVL03911\") = " + s +
      "kvl_fold($1::text) AND \"KVL03912\" = $2::int8 LIMIT 1";
  const std::string unit = "SELECT \"KVL03219\" FROM " + s + "\"KVL03210\" WHERE \"KVL03211\" = $1::int8 LIMIT 1";
  const std::string line =
      "INSERT INTO " + s + "\"KVL01890\" (\"KVL01891\", \"KVL01892\", \"KVL01893\", \"KVL01894\", \"KVL018941\", "
      "\"KVL018942\", \"KVL01895\", \"KVL01896\", \"KVL01897\", \"KVL01898\") VALUES ('PL', 1, $1::int8, $2::text, "
      "$3::int8, $4::int8, 'Combustible', $5::text, $6::int8, $7::int8)";
  const std::string entry =
      "INSERT INTO " + s + "\"KVL01880\" (\"KVL01881\", \"KVL01882\", \"KVL01883\", \"KVL01884\", \"KVL01885\", "
      "\"KVL01886\", \"KVL01887\", \"KVL01888\", \"KVL01889\", \"KVL01890\", \"KVL01891\") VALUES ('PL', 1, $1::int8, "
      "$2::text, $3::int8, $4::int8, 0, 'DI', 0, 'Tráfico', 'Notas de Combustible')";
  kvl::bench::TimedRawServerJournal(
      state, "Raw_TrafficJournal_Fuel_Server", d, line, entry,
      [&](auto& run) {
        // The lines in the order the notes first name them (a unit's expense,
        // the VAT, the credit), their amounts in cents.
        std::vector<Line> journal;
        std::map<std::int64_t, std::size_t> unitAt;
        std::size_t vatAt = 0, creditAt = 0;
        std::set<std::pair<std::string, std::int64_t>> trips;
        {
          Result notes;
          run(scan, Params().add(std::int64_t{d.first}).add(std::int64_t{d.last}), &notes);
          for (int i = 0; i < notes.rows(); ++i) {
            trips.emplace(std::string(notes.text(i, 0)), notes.integer(i, 1));
            const std::int64_t u = notes.integer(i, 8);
            const auto [at, fresh] = unitAt.try_emplace(u, journal.size());
            if (fresh) journal.push_back({Account(5101, u), 5101, u, std::to_string(u)});
            journal[at->second].debit += notes.integer(i, 2);
            if (vatAt == 0) {
              vatAt = journal.size();
              journal.push_back({"1190", 1190, 0, ""});
              creditAt = journal.size();
              journal.push_back({"2101", 2101, 0, ""});
            }
            journal[vatAt].debit += notes.integer(i, 10);
            journal[creditAt].credit += notes.integer(i, 11);
          }
        }
        for (const auto& [office, folio] : trips) {
          Result r;
          run(trip, Params().add(office).add(folio), &r);
        }
        for (const auto& [u, at] : unitAt) {
          Result r;
          run(unit, Params().add(u), &r);
        }
        return journal;
      },
      rawJournal, programJournal);
}
BENCHMARK(BM_Raw_TrafficJournal_Fuel_Server)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
