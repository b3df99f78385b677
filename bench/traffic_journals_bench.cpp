// One traffic journal over KAVREL_BENCH_ROWS fuel notes of one month
// (100000 unless given) on 50 units, against the raw SQLite work beneath:
// the notes read whole in their date order, their lines merged in memory
// (the expense by unit, the VAT, the supplier's credit: 52 lines), and the
// lines and the entry inserted in one transaction. Each run starts with no
// journals and the counter at 0 (reset untimed). The ratio is printed at
// the end.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <string>

#include "bench_company.h"
#include "bench_fill.h"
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

using kvl::bench::Fill;

constexpr int kUnits = 50;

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
    GLO.NOMBRE = "Transportes Uno";
    Fill<KVL00000>(desc::KVL00000, base + "KVL00000.Kdt", 1, [&](KVL00000& r, int) {
      r.KVL00003 = "Transportes Uno";
      r.KVL00025 = base;
    });
    accounts = base + "KVL01010.Kdt";
    ini::PutLong(accounts, "CUENTAS", "NIVELES", 2);
    ini::PutLong(accounts, "CUENTAS", "NIVEL1", 4);
    ini::PutLong(accounts, "CUENTAS", "NIVEL2", 3);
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

void BM_TrafficJournal_Fuel(benchmark::State& state) {
  Data& d = data();
  if (d.raw.db == nullptr) {
    kvl::bench::Fail(state, "no database");
    return;
  }
  bool right = true;
  kvl::bench::Timed(
      state, "TrafficJournal_Fuel", [&] { d.Reset(); },
      [&] {
        kvl::trafjournals::Request r;
        r.range = {"Notas de Combustible", 1004, d.first, d.last};
        const kvl::trafjournals::Outcome o = kvl::trafjournals::Generate(r);
        right = right && o.kept && o.written == 1;
      },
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

}  // namespace
