// The automatic inclusion of a settlement among 1,000,000 trip reports,
// 1,000,000 trip movements and 1,000,000 fuel notes (KAVREL_BENCH_ROWS
// gives another number) of 1,000 drivers over a year: one driver's month,
// his trips with their movements and fuel notes and his rows without trip,
// stamped by IncluyePendientes (each row written from its one read, its
// write locking it; the lists and amounts gathered), against the same
// stamps written raw by prepared statements over the same indexes in one
// transaction. The stamps are cleared between runs, untimed.
// The ratio is printed at the end.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <string>
#include <vector>

#include "bench_company.h"
#include "bench_fill.h"
#include "bench_timing.h"
#include "tables/documents.h"
#include "tables/driver_catalogs.h"
#include "tables/suppliers.h"
#include "tables/trip_movements.h"
#include "tables/trips.h"
#include "tables/units.h"
#include "traffic/settlements/inclusion.h"

namespace {

// Row i goes to driver i % 1000 + 1, and the day moves on one step each time all the drivers have
// had a row. A driver's rows thus fall on successive days and start again at the first day after
// 365 of them.
constexpr int kDrivers = 1000, kDays = 365;
// Both ends of the period count, since the SQL uses BETWEEN, so it spans 31 days. Driver 7 owns
// rows 6, 1006, 2006 and so on. With 1,000,000 rows his days 0 to 30 come round three times, which
// gives him 93 trips in the period.
constexpr kvl::ULONG kDriver = 7, kFolio = 10, kFrom = 80000, kTo = 80030;

using kvl::bench::Timed;

// The second and third strings are the labels handed to Timed below. They must stay spelled alike
// for the two timings to be paired.
kvl::bench::Ratios ratios{"settlement inclusion",
                          {{"IncluyePendientes", "Settlement_IncluyePendientes", "Raw_UpdateStamps"}},
                          1e3,
                          "ms",
                          "raw SQLite work"};

using kvl::bench::Fill;

kvl::ULONG DriverOf(int i) { return static_cast<kvl::ULONG>(i % kDrivers + 1); }
// Row 1006 gives 1006 / 1000 % 365 = 1, day 80001. Row 365006 gives 365 % 365 = 0 and is back at
// day 80000.
kvl::ULONG DayOf(int i) { return kFrom + static_cast<kvl::ULONG>(i / kDrivers % kDays); }

// Holds the filled tables both benchmarks work on. Everything is built in the constructor, so the
// first call to data() pays for the fill and later calls only return the object.
struct Data {
  kvl::bench::Company company{"kavrel-settlement-bench"};
  int rows = kvl::bench::RowsWanted(1000000);
  sqlite3* db = nullptr;

  Data() {
    using namespace kvl;
    const std::string& base = company.base;
    // A single concept, number 1, is enough because each movement below names it in KVL03934.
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
      // A nonzero KVL03916 and KVL03927 are conditions of the raw trip query, so a trip filled
      // without them would not be picked up there.
      r.KVL03916 = static_cast<LONG>(DayOf(i) + 1);
      r.KVL03925 = DriverOf(i);
      r.KVL03927 = 1;
    });
    // Even rows belong to the trip of their number, odd ones to no trip.
    Fill<KVL03930>(desc::KVL03930, base + "KVL03930.Kdt", rows, [](KVL03930& r, int i) {
      // Trip and movement of the same number also share DriverOf(i) and DayOf(i), so a trip in the
      // driver's month brings a movement of that same driver and day.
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
    // KVL03920 and KVL03950 are opened although nothing is filled into them here. The raw
    // statements name KVL03950, and SQLite can only prepare them if the table exists.
    company.Open({Access::KVL03800, Access::KVL03910, Access::KVL03920, Access::KVL03930, Access::KVL03940,
                  Access::KVL03950, Access::KVL02800, Access::KVL03610, Access::KVL00400, Access::KVL03210});
    db = kvl::bench::Company::RawDb(Access::KVL03930);
  }
};

Data& data() {
  static Data d;
  return d;
}

// Reaches the database through data(), so it must not be called from Data's constructor, which
// would enter the initialization of the same static again. The message SQLite allocates is
// released here, and sqlite3_free accepts the null left by a success.
void Exec(const std::string& sql) {
  char* error = nullptr;
  if (sqlite3_exec(data().db, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK)
    kvl::bench::Failed("%s: %s\n", sql.c_str(), error);
  sqlite3_free(error);
}

// Puts back the zero stamps that the fill left, so that each run has the same rows to change. The
// 10 in these statements is kFolio written out, and the two must be changed together, here and in
// Stamped.
void ClearStamps() {
  Exec("UPDATE \"main\".\"KVL03910\" SET KVL03924 = 0 WHERE KVL03924 = 10");
  Exec("UPDATE \"main\".\"KVL03930\" SET KVL03945 = 0 WHERE KVL03945 = 10");
  Exec("UPDATE \"main\".\"KVL03940\" SET KVL03960 = 0 WHERE KVL03960 = 10");
  Exec("UPDATE \"main\".\"KVL03950\" SET KVL03960 = 0 WHERE KVL03960 = 10");
}

// Counts the stamps left by the last run, as a check that both ways touched the same number of
// rows. With 1,000,000 rows the raw way stamps 93 trips, each with one movement and one fuel note,
// 279 in all. The result is 0 if the query cannot be prepared or stepped.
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

// The same stamps written raw: the driver's trips of the period read by
// his index, each trip's rows stamped by their trip's index and the trip
// by its position, then his rows without trip by his index; prepared
// statements, one transaction.
void BM_Raw_UpdateStamps(benchmark::State& state) {
  sqlite3* db = data().db;
  const auto prepare = [db](const std::string& sql) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) != SQLITE_OK)
      kvl::bench::Failed("%s: %s\n", sql.c_str(), sqlite3_errmsg(db));
    return st;
  };
  // These values are spliced into the SQL as literals. Only what changes from trip to trip is
  // bound as a parameter.
  const std::string folio = std::to_string(kFolio), driver = std::to_string(kDriver),
                    period = " BETWEEN " + std::to_string(kFrom) + " AND " + std::to_string(kTo);
  // Reads _pos for the trip's own update, and office and number to find its child rows. IN (0,
  // folio) takes trips that are free or already in this settlement, and leaves those stamped by
  // another one.
  sqlite3_stmt* trips = prepare(
      "SELECT _pos, KVL03911, KVL03912 FROM \"main\".\"KVL03910\" WHERE KVL03925 = " + driver +
      " AND KVL03924 IN (0, " + folio + ") AND KVL03916 <> 0 AND KVL03927 <> 0 AND KVL03926 = 0 AND KVL03915" + period);
  // The COLLATE clause matters for speed as well as for matching: SQLite uses an index on a text
  // column only when the comparison has the collation of the index.
  const auto child = [&](const char* table, const char* stamp, const char* office, const char* number) {
    return prepare(std::string("UPDATE \"main\".\"") + table + "\" SET " + stamp + " = " + folio + " WHERE " + office +
                   " = ? COLLATE KVL_NOCASE AND " + number + " = ? AND " + stamp + " IN (0, " + folio + ")");
  };
  sqlite3_stmt* children[] = {child("KVL03930", "KVL03945", "KVL03931", "KVL03932"),
                              child("KVL03940", "KVL03960", "KVL03941", "KVL03942"),
                              child("KVL03950", "KVL03960", "KVL03952", "KVL03953")};
  sqlite3_stmt* trip = prepare("UPDATE \"main\".\"KVL03910\" SET KVL03924 = " + folio + " WHERE _pos = ?");
  // Returns only the text of the statement. Exec compiles and runs it inside the timed work,
  // unlike the statements above, which are prepared once beforehand.
  const auto loose = [&](const char* table, const char* stamp, const char* by, const char* office, const char* number,
                         const char* date) {
    return std::string("UPDATE \"main\".\"") + table + "\" SET " + stamp + " = " + folio + " WHERE " + by + " = " +
           driver + " AND " + office + " = '' AND " + number + " = 0 AND " + stamp + " IN (0, " + folio + ") AND " +
           date + period;
  };
  Timed(
      state, "Raw_UpdateStamps", ClearStamps,
      [&] {
        // IMMEDIATE takes the write lock at the start, so the reading of the trips and all the
        // updates stand under one lock and are paid for with one commit.
        Exec("BEGIN IMMEDIATE");
        struct Trip {
          sqlite3_int64 position;
          std::string office;
          sqlite3_int64 number;
        };
        // The trips are gathered before anything is updated. The query filters on KVL03924, the
        // very column the trip update writes, and SQLite does not define whether a running SELECT
        // sees rows changed under it. The office is copied into a string because SQLite's text
        // pointer lasts only until the next step.
        std::vector<Trip> found;
        while (sqlite3_step(trips) == SQLITE_ROW)
          found.push_back({sqlite3_column_int64(trips, 0), reinterpret_cast<const char*>(sqlite3_column_text(trips, 1)),
                           sqlite3_column_int64(trips, 2)});
        // Ends the read and makes the query ready for the next run, which steps the same statement
        // again.
        sqlite3_reset(trips);
        for (const Trip& t : found) {
          // An UPDATE does all its work in one step. The reset is then needed before new values
          // can be bound for the next trip.
          for (sqlite3_stmt* st : children) {
            sqlite3_bind_text(st, 1, t.office.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_int64(st, 2, t.number);
            sqlite3_step(st);
            sqlite3_reset(st);
          }
          sqlite3_bind_int64(trip, 1, t.position);
          sqlite3_step(trip);
          sqlite3_reset(trip);
        }
        Exec(loose("KVL03930", "KVL03945", "KVL03942", "KVL03931", "KVL03932", "KVL03940"));
        Exec(loose("KVL03940", "KVL03960", "KVL03957", "KVL03941", "KVL03942", "KVL03955"));
        Exec(loose("KVL03950", "KVL03960", "KVL03956", "KVL03952", "KVL03953", "KVL03955"));
        Exec("COMMIT");
      },
      [] {});
  // Finalized only after all the runs, as each of them reuses these statements.
  for (sqlite3_stmt* st : children) sqlite3_finalize(st);
  sqlite3_finalize(trips);
  sqlite3_finalize(trip);
  state.counters["stamped"] = static_cast<double>(Stamped());
}
BENCHMARK(BM_Raw_UpdateStamps)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_Settlement_IncluyePendientes(benchmark::State& state) {
  using namespace kvl;
  // Called for its effect alone: the tables must be filled and opened before the timing starts.
  data();
  // IncluyePendientes receives only the detail to fill, so the folio, driver and period are set
  // beforehand in the global LIQ record. They are the constants used in the raw SQL.
  LIQ.KVL03901 = kFolio;
  LIQ.KVL03902 = kDriver;
  LIQ.KVL03913 = kFrom;
  LIQ.KVL03914 = kTo;
  std::size_t listed = 0;
  Timed(
      state, "Settlement_IncluyePendientes", ClearStamps,
      [&] {
        // A new detail for each run keeps the lists from growing across runs, so the count below
        // is that of one inclusion.
        settlements::SettlementDetail detail;
        if (!settlements::IncluyePendientes(detail)) kvl::bench::Fail(state, "the inclusion failed");
        listed = detail.movements.size() + detail.fuel.size() + detail.advances.size();
      },
      [] {});
  state.counters["stamped"] = static_cast<double>(Stamped());
  // Trips are part of the stamped count but not of this one, so the two counters are not expected
  // to be equal.
  state.counters["listed"] = static_cast<double>(listed);
}
BENCHMARK(BM_Settlement_IncluyePendientes)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
