// The batch settlement generation for 1,000 drivers among 1,000,000 trip
// movements, 1,000,000 fuel notes and 1,000,000 advances (KAVREL_BENCH_ROWS
// gives another number) and 100,000 trip reports, one row in twenty still
// unsettled in the drivers' 30-day period, each driver with a loan: the run
// against the raw SQLite statements that do its reads and writes on the same
// database (pending tests, open settlement, folio, loan instalment, the
// stamps of trips, their rows and the rows without trip, the settlement and
// the counter). Each iteration starts from the same data: what a run wrote
// is put back untimed. The ratio is printed at the end.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <string>

#include "bench_company.h"
#include "bench_fill.h"
#include "bench_timing.h"
#include "bench_trips.h"
#include "data/frame/globals.h"
#include "runtime/storage/session.h"
#include "runtime/storage/storage.h"
#include "tables/driver_catalogs.h"
#include "tables/drivers_routes.h"
#include "tables/payroll.h"
#include "tables/traffic_aliases.h"
#include "tables/traffic_catalogs.h"
#include "tables/trip_movements.h"
#include "tables/trips.h"
#include "traffic/settlements/settlement_batch.h"

namespace {

constexpr kvl::LONG kToday = 80000;
constexpr int kDrivers = 1000, kOffices = 100, kConcepts = 10, kSettled = 20000;
// Every settlement and stamp above kSettled is the run's.
constexpr kvl::ULONG kFirstNew = kSettled + 1;

using kvl::bench::Fill;
using kvl::bench::Timed;

kvl::bench::Ratios ratios{
    "batch settlement generation", {{"1,000 drivers", "Batch_Generate", "Raw_Generate"}}, 1e3, "ms"};

// A row's stamp and date: one in twenty unsettled in the period, the others
// settled long before.
kvl::ULONG Stamp(int i) { return i % 20 == 0 ? 0 : static_cast<kvl::ULONG>(i % kSettled + 1); }
kvl::ULONG Day(int i) {
  return static_cast<kvl::ULONG>(i % 20 == 0 ? kToday - i % 30 : kToday - 100 - i % 2000);
}

// The driver of row i: each driver has rows of every kind, unsettled too.
kvl::ULONG DriverOf(int i) { return static_cast<kvl::ULONG>((i / 20) % kDrivers + 1); }

struct Data {
  kvl::bench::Company company{"kavrel-settlement-batch-bench"};
  kvl::bench::RawDatabase raw;
  int rows = kvl::bench::RowsWanted(1000000);
  int trips = rows / 10;

  Data() {
    using namespace kvl;
    const std::string& base = company.base;
    Fill<KVL03600>(desc::KVL03600, base + "KVL03600.Kdt", kDrivers, [](KVL03600& r, int i) {
      r.KVL03601 = static_cast<ULONG>(i);
      r.KVL03402 = "Operador " + std::to_string(i);
      r.KVL03642 = static_cast<ULONG>(kToday - 30);
      r.KVL03634 = Number(100);
    });
    Fill<KVL03000>(desc::KVL03000, base + "KVL03000.Kdt", 1, [](KVL03000& r, int) {
      r.KVL03003 = kSettled;
      r.KVL03004 = Number(10);
    });
    Fill<KVL03800>(desc::KVL03800, base + "KVL03800.Kdt", kConcepts, [](KVL03800& r, int i) {
      r.KVL03801 = static_cast<ULONG>(i);
      r.KVL03802 = "Concepto " + std::to_string(i);
      r.KVL03803 = i % 3 == 0 ? "Crédito" : "Cargo";
      r.KVL03804 = static_cast<BYTE>(i % 2);
      r.KVL03808 = "Contado";
      r.KVL03811 = static_cast<BYTE>(i % 4 == 0);
    });
    Fill<KVL03900>(desc::KVL03900, base + "KVL03900.Kdt", kSettled, [](KVL03900& r, int i) {
      r.KVL03901 = static_cast<ULONG>(i);
      r.KVL03902 = static_cast<ULONG>(i % kDrivers + 1);
      r.KVL03912 = static_cast<ULONG>(kToday - 40);
    });
    Fill<KVL03610>(desc::KVL03610, base + "KVL03610.Kdt", kDrivers, [](KVL03610& r, int i) {
      r.KVL03611 = static_cast<ULONG>(i);
      r.KVL03615 = static_cast<ULONG>(kToday - 60);
      r.KVL03616 = static_cast<ULONG>(i);
      r.KVL03617 = Number(5000);
      r.KVL03618 = 1;
      r.KVL03619 = Number(250);
      r.KVL03621 = "REF" + std::to_string(i);
    });
    Fill<KVL03910>(desc::KVL03910, base + "KVL03910.Kdt", trips, [](KVL03910& r, int i) {
      r.KVL03911 = bench::TripOffice(i, kOffices);
      r.KVL03912 = static_cast<ULONG>(i);
      r.KVL03915 = static_cast<LONG>(Day(i));
      r.KVL03916 = r.KVL03915 + 1;
      r.KVL03922 = Number(5000 + i % 1000);
      r.KVL03924 = Stamp(i);
      r.KVL03925 = DriverOf(i);
    });
    // Half of the rows of a trip (its driver's), half without trip.
    const auto trip = [this](int i) { return (i / 2) % trips + 1; };
    Fill<KVL03930>(desc::KVL03930, base + "KVL03930.Kdt", rows, [&](KVL03930& r, int i) {
      const bool tied = i % 2 == 1;
      if (tied) {
        r.KVL03931 = bench::TripOffice(trip(i), kOffices);
        r.KVL03932 = static_cast<ULONG>(trip(i));
      }
      r.KVL03934 = static_cast<ULONG>(i % kConcepts + 1);
      r.KVL03936 = "A";
      r.KVL03937 = static_cast<ULONG>(i);
      r.KVL03938 = Number(100 + i % 50);
      r.KVL03944 = Number(116 + i % 50);
      r.KVL03940 = Day(i);
      r.KVL03942 = DriverOf(tied ? trip(i) : i);
      r.KVL03945 = Stamp(i);
    });
    Fill<KVL03940>(desc::KVL03940, base + "KVL03940.Kdt", rows, [&](KVL03940& r, int i) {
      const bool tied = i % 2 == 1;
      if (tied) {
        r.KVL03941 = bench::TripOffice(trip(i), kOffices);
        r.KVL03942 = static_cast<ULONG>(trip(i));
      }
      r.KVL03954 = static_cast<ULONG>(i);
      r.KVL03947 = Number(1000 + i % 300);
      r.KVL03959 = Number(1160 + i % 300);
      r.KVL03955 = Day(i);
      r.KVL03957 = DriverOf(tied ? trip(i) : i);
      r.KVL03960 = Stamp(i);
      r.KVL03962 = "Contado";
    });
    Fill<KVL03950>(desc::KVL03950, base + "KVL03950.Kdt", rows, [&](KVL03950& r, int i) {
      const bool tied = i % 2 == 1;
      r.KVL03951 = static_cast<ULONG>(i);
      if (tied) {
        r.KVL03952 = bench::TripOffice(trip(i), kOffices);
        r.KVL03953 = static_cast<ULONG>(trip(i));
      }
      r.KVL03955 = Day(i);
      r.KVL03956 = DriverOf(tied ? trip(i) : i);
      r.KVL03958 = Number(500 + i % 100);
      r.KVL03960 = Stamp(i);
    });
    for (kvl::FileManager* f :
         {&*Access::KVL03000, &*Access::KVL03600, &*Access::KVL03610, &*Access::KVL03620, &*Access::KVL03800,
          &*Access::KVL03900, &*Access::KVL13900, &*Access::KVL03910, &*Access::KVL03930, &*Access::KVL03940,
          &*Access::KVL03950, &*Access::KVL07430, &*Access::KVL07500, &*Access::KVL07510})
      if (f->TryOpen() != kvl::Level::Benign) kvl::bench::Failed("cannot open %s\n", f->File().desc().label);
    raw.Attach(Access::KVL03930);
    GLO.KVLFECHA = kToday;
    Reset();
  }

  // What a run wrote put back.
  void Reset() const {
    const std::string f = std::to_string(kFirstNew);
    raw.Exec("DELETE FROM " + raw.schema + ".KVL03930 WHERE KVL03945 >= " + f + " AND KVL03937 <= " +
             std::to_string(kDrivers) + " AND KVL03936 = 'P'");
    for (const char* t : {"KVL03910 SET KVL03924 = 0 WHERE KVL03924", "KVL03930 SET KVL03945 = 0 WHERE KVL03945",
                          "KVL03940 SET KVL03960 = 0 WHERE KVL03960", "KVL03950 SET KVL03960 = 0 WHERE KVL03960"})
      raw.Exec("UPDATE " + raw.schema + "." + t + " >= " + f);
    raw.Exec("DELETE FROM " + raw.schema + ".KVL03900 WHERE KVL03901 >= " + f);
    raw.Exec("UPDATE " + raw.schema + ".KVL03000 SET KVL03003 = " + std::to_string(kSettled));
  }
};

Data& data() {
  static Data d;
  return d;
}

struct Statement {
  sqlite3_stmt* st = nullptr;
  Statement(sqlite3* db, const std::string& sql) {
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) != SQLITE_OK)
      kvl::bench::Failed("%s: %s\n", sql.c_str(), sqlite3_errmsg(db));
  }
  ~Statement() { sqlite3_finalize(st); }
  Statement& Bind(int i, sqlite3_int64 v) {
    sqlite3_bind_int64(st, i, v);
    return *this;
  }
  Statement& Bind(int i, const std::string& v) {
    sqlite3_bind_text(st, i, v.c_str(), -1, SQLITE_TRANSIENT);
    return *this;
  }
  // Steps through every row, each() given the statement; then resets it.
  template <class F>
  int Rows(F each) {
    int n = 0;
    while (sqlite3_step(st) == SQLITE_ROW) {
      each(st);
      ++n;
    }
    sqlite3_reset(st);
    return n;
  }
  int Rows() {
    return Rows([](sqlite3_stmt*) {});
  }
};

// The run's reads and writes as plain statements, in one transaction. The
// unary + keeps a driver's rows read through the driver key, as the run reads them.
void RawRun() {
  const Data& d = data();
  sqlite3* db = d.raw.db;
  const std::string s = d.raw.schema;
  const std::string cutoff = std::to_string(kToday);
  Statement pending(db, "SELECT EXISTS(SELECT 1 FROM " + s + ".KVL03910 WHERE KVL03925 = ?1 AND +KVL03924 = 0 AND "
                        "KVL03916 <> 0 AND KVL03915 <= " + cutoff + ") OR EXISTS(SELECT 1 FROM " + s +
                        ".KVL03930 WHERE KVL03942 = ?1 AND +KVL03945 = 0 AND KVL03940 <= " + cutoff +
                        ") OR EXISTS(SELECT 1 FROM " + s + ".KVL03940 WHERE KVL03957 = ?1 AND +KVL03960 = 0 AND "
                        "KVL03955 <= " + cutoff + ") OR EXISTS(SELECT 1 FROM " + s + ".KVL03950 WHERE KVL03956 = ?1 "
                        "AND +KVL03960 = 0 AND KVL03955 <= " + cutoff + ")");
  Statement open(db, "SELECT 1 FROM " + s + ".KVL03900 WHERE KVL03902 = ?1 AND KVL03912 = 0 LIMIT 1");
  Statement taken(db, "SELECT 1 FROM " + s + ".KVL03900 WHERE KVL03901 = ?1");
  Statement loans(db, "SELECT KVL03611, KVL03618, MIN(KVL03619, KVL03617 - KVL03620) FROM " + s +
                      ".KVL03610 WHERE KVL03616 = ?1 AND KVL03615 <= " + cutoff);
  Statement instalment(db, "SELECT 1 FROM " + s + ".KVL03930 WHERE KVL03936 = 'P' COLLATE KVL_NOCASE AND KVL03937 = ?1 AND "
                           "+KVL03934 = ?2 AND +KVL03945 IN (0, ?3)");
  Statement addInstalment(db, "INSERT INTO " + s + ".KVL03930 (KVL03931, KVL03932, KVL03934, KVL03936, KVL03937, "
                              "KVL03938, KVL03944, KVL03940, KVL03942, KVL03945) VALUES ('', 0, ?1, 'P', ?2, ?3, ?3, " +
                              cutoff + ", ?4, ?5)");
  Statement trips(db, "UPDATE " + s + ".KVL03910 SET KVL03924 = ?2 WHERE KVL03925 = ?1 AND +KVL03924 IN (0, ?2) AND "
                      "KVL03916 <> 0 AND KVL03915 BETWEEN ?3 AND " + cutoff +
                      " RETURNING KVL03911, KVL03912, KVL03922, KVL03923");
  Statement tripMoves(db, "UPDATE " + s + ".KVL03930 SET KVL03945 = ?3 WHERE KVL03931 = ?1 COLLATE KVL_NOCASE AND "
                          "KVL03932 = ?2 AND +KVL03945 IN (0, ?3) RETURNING KVL03934, KVL03944");
  Statement tripFuel(db, "UPDATE " + s + ".KVL03940 SET KVL03960 = ?3 WHERE KVL03941 = ?1 COLLATE KVL_NOCASE AND "
                         "KVL03942 = ?2 AND +KVL03960 IN (0, ?3) RETURNING KVL03959");
  Statement tripAdvances(db, "UPDATE " + s + ".KVL03950 SET KVL03960 = ?3 WHERE KVL03952 = ?1 COLLATE KVL_NOCASE "
                             "AND KVL03953 = ?2 AND +KVL03960 IN (0, ?3) RETURNING KVL03958");
  Statement moves(db, "UPDATE " + s + ".KVL03930 SET KVL03945 = ?2 WHERE KVL03942 = ?1 AND +KVL03945 IN (0, ?2) AND "
                      "+KVL03931 = '' AND +KVL03932 = 0 AND KVL03940 BETWEEN ?3 AND " + cutoff +
                      " RETURNING KVL03934, KVL03944");
  Statement fuel(db, "UPDATE " + s + ".KVL03940 SET KVL03960 = ?2 WHERE KVL03957 = ?1 AND +KVL03960 IN (0, ?2) AND "
                     "+KVL03941 = '' AND +KVL03942 = 0 AND KVL03955 BETWEEN ?3 AND " + cutoff + " RETURNING KVL03959");
  Statement advances(db, "UPDATE " + s + ".KVL03950 SET KVL03960 = ?2 WHERE KVL03956 = ?1 AND +KVL03960 IN (0, ?2) "
                         "AND +KVL03952 = '' AND +KVL03953 = 0 AND KVL03955 BETWEEN ?3 AND " + cutoff +
                         " RETURNING KVL03958");
  Statement charge(db, "SELECT KVL03803, KVL03804, KVL03808, KVL03811 FROM " + s + ".KVL03800 WHERE KVL03801 = ?1");
  Statement settle(db, "INSERT INTO " + s + ".KVL03900 (KVL03901, KVL03902, KVL03904, KVL03905, KVL03913, KVL03914) "
                       "VALUES (?1, ?2, ?3, ?4, ?5, " + cutoff + ")");
  Statement counter(db, "UPDATE " + s + ".KVL03000 SET KVL03003 = ?1");
  d.raw.Exec("BEGIN IMMEDIATE");
  sqlite3_int64 last = kSettled;
  for (int driver = 1; driver <= kDrivers; ++driver) {
    bool any = false;
    pending.Bind(1, driver).Rows([&](sqlite3_stmt* st) { any = sqlite3_column_int(st, 0) != 0; });
    if (!any || open.Bind(1, driver).Rows() > 0) continue;
    sqlite3_int64 folio = last + 1;
    while (taken.Bind(1, folio).Rows() > 0) ++folio;
    const sqlite3_int64 start = kToday - 29;
    loans.Bind(1, driver).Rows([&](sqlite3_stmt* st) {
      const sqlite3_int64 loan = sqlite3_column_int64(st, 0), charge = sqlite3_column_int64(st, 1);
      if (sqlite3_column_type(st, 0) == SQLITE_NULL || instalment.Bind(1, loan).Bind(2, charge).Bind(3, folio).Rows())
        return;
      addInstalment.Bind(1, charge).Bind(2, loan).Bind(3, sqlite3_column_int64(st, 2)).Bind(4, driver).Bind(5, folio);
      addInstalment.Rows();
    });
    double freight = 0, amounts = 0;
    const auto classify = [&](sqlite3_stmt* st) {
      charge.Bind(1, sqlite3_column_int64(st, 0)).Rows([](sqlite3_stmt*) {});
      amounts += sqlite3_column_double(st, 1);
    };
    const auto add = [&](sqlite3_stmt* st) { amounts += sqlite3_column_double(st, 0); };
    trips.Bind(1, driver).Bind(2, folio).Bind(3, start).Rows([&](sqlite3_stmt* st) {
      freight += sqlite3_column_double(st, 2);
      const std::string office = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
      const sqlite3_int64 number = sqlite3_column_int64(st, 1);
      tripMoves.Bind(1, office).Bind(2, number).Bind(3, folio).Rows(classify);
      tripFuel.Bind(1, office).Bind(2, number).Bind(3, folio).Rows(add);
      tripAdvances.Bind(1, office).Bind(2, number).Bind(3, folio).Rows(add);
    });
    moves.Bind(1, driver).Bind(2, folio).Bind(3, start).Rows(classify);
    fuel.Bind(1, driver).Bind(2, folio).Bind(3, start).Rows(add);
    advances.Bind(1, driver).Bind(2, folio).Bind(3, start).Rows(add);
    settle.Bind(1, folio).Bind(2, driver).Bind(3, static_cast<sqlite3_int64>(freight / 10)).Bind(4,
        static_cast<sqlite3_int64>(amounts)).Bind(5, start);
    settle.Rows();
    counter.Bind(1, folio).Rows();
    last = folio;
  }
  d.raw.Exec("COMMIT");
}

std::int64_t Written() {
  std::int64_t n = 0;
  Statement count(data().raw.db, "SELECT COUNT(*) FROM " + data().raw.schema + ".KVL03900 WHERE KVL03901 >= " +
                                     std::to_string(kFirstNew));
  count.Rows([&](sqlite3_stmt* st) { n = sqlite3_column_int64(st, 0); });
  return n;
}

void BM_Raw_Generate(benchmark::State& state) {
  data();
  std::int64_t settlements = 0;
  Timed(
      state, "Raw_Generate", [] {}, RawRun,
      [&] {
        settlements = Written();
        data().Reset();
      });
  state.counters["settlements"] = static_cast<double>(settlements);
}
BENCHMARK(BM_Raw_Generate)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_Batch_Generate(benchmark::State& state) {
  data();
  kvl::settlements::batch::Outcome o;
  Timed(
      state, "Batch_Generate", [] {},
      [&] { o = kvl::settlements::batch::Generate({.cutoff = kToday, .loans = true}); },
      [] { data().Reset(); });
  state.counters["settlements"] = static_cast<double>(o.folios.size());
  if (!o.committed) kvl::bench::Fail(state, "the run was not kept");
}
BENCHMARK(BM_Batch_Generate)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
