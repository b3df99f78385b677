// The automatic inclusion of a settlement among 1,000,000 trip reports,
// 1,000,000 trip movements and 1,000,000 fuel notes (KAVREL_BENCH_ROWS
// gives another number) of 1,000 drivers over a year: one driver's month,
// his trips with their movements and fuel notes and his rows without trip,
// stamped by IncluyePendientes (each row re-read under its lock, the lists
// and amounts gathered), against the same stamps written raw by one UPDATE
// a table in one transaction. The stamps are cleared between runs, untimed.
// The ratio is printed at the end.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <string>

#include "bench_company.h"
#include "bench_timing.h"
#include "tables/driver_catalogs.h"
#include "tables/trip_movements.h"
#include "tables/trips.h"
#include "traffic/settlements/inclusion.h"

namespace {

constexpr int kDrivers = 1000, kDays = 365;
constexpr kvl::ULONG kDriver = 7, kFolio = 10, kFrom = 80000, kTo = 80030;

using kvl::bench::Timed;

kvl::bench::Ratios ratios{"settlement inclusion",
                          {{"IncluyePendientes", "Settlement_IncluyePendientes", "Raw_UpdateStamps"}},
                          1e3,
                          "ms",
                          "raw SQLite work"};

template <class Rec, class F>
void Fill(const kvl::storage::TableDesc& desc, const std::string& file, int n, F set) {
  Rec rec;
  kvl::storage::Table t(desc, &rec);
  t.open(file);
  if (t.records() == n) return;
  t.empty();
  kvl::storage::logout(600, {&t});
  for (int i = 1; i <= n; ++i) {
    rec = Rec{};
    set(rec, i);
    t.add();
  }
  kvl::storage::commit();
}

kvl::ULONG DriverOf(int i) { return static_cast<kvl::ULONG>(i % kDrivers + 1); }
kvl::ULONG DayOf(int i) { return kFrom + static_cast<kvl::ULONG>(i / kDrivers % kDays); }

struct Data {
  kvl::bench::Company company{"kavrel-settlement-bench"};
  int rows = kvl::bench::RowsWanted(1000000);
  sqlite3* db = nullptr;

  Data() {
    using namespace kvl;
    const std::string& base = company.base;
    Fill<KVL03800>(desc::KVL03800, base + "KVL03800.Kdt", 1, [](KVL03800& r, int) {
      r.KVL03801 = 1;
      r.KVL03802 = "Casetas";
      r.KVL03803 = "Cargo";
      r.KVL03808 = "Contado";
    });
    Fill<KVL03910>(desc::KVL03910, base + "KVL03910.Kdt", rows, [](KVL03910& r, int i) {
      r.KVL03911 = "MTY";
      r.KVL03912 = static_cast<ULONG>(i);
      r.KVL03913 = "Cargado";
      r.KVL03915 = static_cast<LONG>(DayOf(i));
      r.KVL03916 = static_cast<LONG>(DayOf(i) + 1);
      r.KVL03925 = DriverOf(i);
      r.KVL03927 = 1;
    });
    // Even rows belong to the trip of their number, odd ones to no trip.
    Fill<KVL03930>(desc::KVL03930, base + "KVL03930.Kdt", rows, [](KVL03930& r, int i) {
      if (i % 2 == 0) {
        r.KVL03931 = "MTY";
        r.KVL03932 = static_cast<ULONG>(i);
      }
      r.KVL03934 = 1;
      r.KVL03936 = "A";
      r.KVL03937 = static_cast<ULONG>(i);
      r.KVL03940 = DayOf(i);
      r.KVL03942 = DriverOf(i);
      r.KVL03944 = 100;
    });
    Fill<KVL03940>(desc::KVL03940, base + "KVL03940.Kdt", rows, [](KVL03940& r, int i) {
      if (i % 2 == 0) {
        r.KVL03941 = "MTY";
        r.KVL03942 = static_cast<ULONG>(i);
      }
      r.KVL03954 = static_cast<ULONG>(i);
      r.KVL03955 = DayOf(i);
      r.KVL03957 = DriverOf(i);
      r.KVL03959 = 200;
      r.KVL03962 = "Contado";
    });
    company.Open({Access::KVL03800, Access::KVL03910, Access::KVL03920, Access::KVL03930, Access::KVL03940,
                  Access::KVL03950, Access::KVL02800, Access::KVL03610, Access::KVL00400, Access::KVL03210});
    db = kvl::bench::Company::Raw(Access::KVL03930).conn->db;
  }
};

Data& data() {
  static Data d;
  return d;
}

void Exec(const std::string& sql) {
  char* error = nullptr;
  if (sqlite3_exec(data().db, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK)
    std::fprintf(stderr, "%s: %s\n", sql.c_str(), error);
  sqlite3_free(error);
}

void ClearStamps() {
  Exec("UPDATE \"main\".\"KVL03910\" SET KVL03924 = 0 WHERE KVL03924 = 10");
  Exec("UPDATE \"main\".\"KVL03930\" SET KVL03945 = 0 WHERE KVL03945 = 10");
  Exec("UPDATE \"main\".\"KVL03940\" SET KVL03960 = 0 WHERE KVL03960 = 10");
  Exec("UPDATE \"main\".\"KVL03950\" SET KVL03960 = 0 WHERE KVL03960 = 10");
}

long long Stamped() {
  sqlite3_stmt* st = nullptr;
  long long n = 0;
  const char* sql =
      "SELECT (SELECT count(*) FROM \"main\".\"KVL03910\" WHERE KVL03924 = 10) +"
      " (SELECT count(*) FROM \"main\".\"KVL03930\" WHERE KVL03945 = 10) +"
      " (SELECT count(*) FROM \"main\".\"KVL03940\" WHERE KVL03960 = 10)";
  if (sqlite3_prepare_v2(data().db, sql, -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
    n = sqlite3_column_int64(st, 0);
  sqlite3_finalize(st);
  return n;
}

void BM_Raw_UpdateStamps(benchmark::State& state) {
  data();
  const std::string driver = std::to_string(kDriver), folio = std::to_string(kFolio),
                    period = " BETWEEN " + std::to_string(kFrom) + " AND " + std::to_string(kTo);
  const std::string trips = "SELECT KVL03911, KVL03912 FROM \"main\".\"KVL03910\" WHERE KVL03925 = " + driver +
                            " AND KVL03924 IN (0, " + folio +
                            ") AND KVL03916 <> 0 AND KVL03927 <> 0 AND"
                            " KVL03926 = 0 AND KVL03915" +
                            period;
  Timed(
      state, "Raw_UpdateStamps", ClearStamps,
      [&] {
        Exec("BEGIN IMMEDIATE");
        Exec("UPDATE \"main\".\"KVL03930\" SET KVL03945 = " + folio + " WHERE KVL03945 IN (0, " + folio +
             ") AND (KVL03931, KVL03932) IN (" + trips + ")");
        Exec("UPDATE \"main\".\"KVL03940\" SET KVL03960 = " + folio + " WHERE KVL03960 IN (0, " + folio +
             ") AND (KVL03941, KVL03942) IN (" + trips + ")");
        Exec("UPDATE \"main\".\"KVL03950\" SET KVL03960 = " + folio + " WHERE KVL03960 IN (0, " + folio +
             ") AND (KVL03952, KVL03953) IN (" + trips + ")");
        Exec("UPDATE \"main\".\"KVL03910\" SET KVL03924 = " + folio + " WHERE KVL03925 = " + driver +
             " AND KVL03924 IN (0, " + folio + ") AND KVL03916 <> 0 AND KVL03927 <> 0 AND KVL03926 = 0 AND KVL03915" +
             period);
        Exec("UPDATE \"main\".\"KVL03930\" SET KVL03945 = " + folio + " WHERE KVL03942 = " + driver +
             " AND rtrim(KVL03931) = '' AND KVL03932 = 0 AND KVL03945 IN (0, " + folio + ") AND KVL03940" + period);
        Exec("UPDATE \"main\".\"KVL03940\" SET KVL03960 = " + folio + " WHERE KVL03957 = " + driver +
             " AND rtrim(KVL03941) = '' AND KVL03942 = 0 AND KVL03960 IN (0, " + folio + ") AND KVL03955" + period);
        Exec("UPDATE \"main\".\"KVL03950\" SET KVL03960 = " + folio + " WHERE KVL03956 = " + driver +
             " AND rtrim(KVL03952) = '' AND KVL03953 = 0 AND KVL03960 IN (0, " + folio + ") AND KVL03955" + period);
        Exec("COMMIT");
      },
      [] {});
  state.counters["stamped"] = static_cast<double>(Stamped());
}
BENCHMARK(BM_Raw_UpdateStamps)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_Settlement_IncluyePendientes(benchmark::State& state) {
  using namespace kvl;
  data();
  LIQ.KVL03901 = kFolio;
  LIQ.KVL03902 = kDriver;
  LIQ.KVL03913 = kFrom;
  LIQ.KVL03914 = kTo;
  std::size_t listed = 0;
  Timed(
      state, "Settlement_IncluyePendientes", ClearStamps,
      [&] {
        settlements::SettlementDetail detail;
        if (!settlements::IncluyePendientes(detail)) state.SkipWithError("the inclusion failed");
        listed = detail.movements.size() + detail.fuel.size() + detail.advances.size();
      },
      [] {});
  state.counters["stamped"] = static_cast<double>(Stamped());
  state.counters["listed"] = static_cast<double>(listed);
}
BENCHMARK(BM_Settlement_IncluyePendientes)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
