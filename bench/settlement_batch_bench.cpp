// The batch settlement generation for 1,000 drivers among 1,000,000 trip
// movements, 1,000,000 fuel notes and 1,000,000 advances (KAVREL_BENCH_ROWS
// gives another number) and 100,000 trip reports, one row in twenty still
// unsettled in the drivers' 30-day period, each driver with a loan: the run
// against the raw SQLite statements that do its reads and writes on the same
// database (pending tests, open settlement, folio, loan instalment, the
// stamps of trips, their rows and the rows without trip, the settlement and
// the counter). Each iteration starts from the same data: what a run wrote
// is put back untimed. The ratio is printed at the end.
//
// On the database server (bench_server.h), the same run over
// KAVREL_BENCH_SERVER_ROWS rows of each kind (20,000 unless given) against
// the same statements run through libpq on one connection; after each run
// the rows stamped and the settlements written are compared with the other
// side's, and a difference fails the run.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench_company.h"
#include "bench_fill.h"
#include "bench_server.h"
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

// Both sides take kToday as the cutoff and the fixtures count back from it. Unsettled rows fall on
// 79980, 79990 or 80000, inside the 30 days from 79971 to 80000 that the raw runs stamp. Moving
// one of these offsets without the others changes how much work a run finds.
constexpr kvl::LONG kToday = 80000;
// Folios 1 to kSettled exist before a run, and the fixtures' old stamps stay within that range.
// That lets a reset tell a run's work from the fixture by one comparison with kFirstNew; a fixture
// stamp above kSettled would be cleared as if a run had written it.
constexpr int kDrivers = 1000, kOffices = 100, kConcepts = 10, kSettled = 20000;
// Every settlement and stamp above kSettled is the run's.
constexpr kvl::ULONG kFirstNew = kSettled + 1;

using kvl::bench::Fill;
using kvl::bench::Timed;

// The second and third text of each row are the names the benchmarks hand to Timed, batch side
// first. Rename a benchmark's text in both places, or its measurement no longer matches its row
// here.
kvl::bench::Ratios ratios{"batch settlement generation",
                          {{"1,000 drivers", "Batch_Generate", "Raw_Generate"},
                           {"1,000 drivers on the server", "Generate_Server", "Raw_Generate_Server"}},
                          1e3,
                          "ms"};

// A row's stamp and date: one in twenty unsettled in the period, the others
// settled long before.
kvl::ULONG Stamp(int i) { return i % 20 == 0 ? 0 : static_cast<kvl::ULONG>(i % kSettled + 1); }
// Row 40 is unsettled and falls on 80000 - 40 % 30 = 79990. Row 41 is settled and falls on 79900 -
// 41 = 79859. Settled rows end at 79900, well before the period starts at 79971, so the dates
// alone keep them out of a run too.
kvl::ULONG Day(int i) {
  return static_cast<kvl::ULONG>(i % 20 == 0 ? kToday - i % 30 : kToday - 100 - i % 2000);
}

// The driver of row i: each driver has rows of every kind, unsettled too.
kvl::ULONG DriverOf(int i) { return static_cast<kvl::ULONG>((i / 20) % kDrivers + 1); }

// The table in file holding n records, set(rec, i) giving record i (1..n),
// added in statements of many records in one transaction; kept when it
// holds n records already.
template <class Rec, class F>
void FillRows(const kvl::storage::TableDesc& desc, const std::string& file, int n, F set) {
  // With 20,000 records the loop makes five statements: four of 4,096, then one of 3,616 starting
  // at record 16,385.
  constexpr int kAtOnce = 4096;
  Rec one;
  kvl::storage::Table t(desc, &one);
  if (!t.open(file)) return kvl::bench::Failed("cannot open " + file + ": " + t.error().text);
  // A matching count is taken as a finished fill, since one transaction adds all the rows or none.
  // The contents are not compared, so after a change to a set function the old tables have to be
  // removed for the new values to appear.
  if (t.records() == n) return;
  // A table with some other number of rows is neither topped up nor emptied: it is reported and
  // left alone. On an empty one, logout opens the transaction that the commit or rollback below
  // ends.
  if (!t.empty() || !kvl::storage::logout(60, {&t}))
    return kvl::bench::Failed("cannot empty " + file + ": " + kvl::storage::lastError().text);
  std::vector<Rec> recs;
  std::vector<const void*> at;
  for (int first = 1; first <= n; first += kAtOnce) {
    const int count = std::min(kAtOnce, n - first + 1);
    // Assigning fresh records clears what the previous batch left. The set functions leave some
    // fields alone, such as the trip of a row without one, and would otherwise pass on old values.
    // It also has to come before the pointers in at are taken, because it may move the storage.
    recs.assign(static_cast<std::size_t>(count), Rec{});
    at.clear();
    for (int j = 0; j < count; ++j) {
      set(recs[static_cast<std::size_t>(j)], first + j);
      at.push_back(&recs[static_cast<std::size_t>(j)]);
    }
    std::size_t added = 0;
    // One failed batch undoes the batches before it as well, so the table is not left part filled,
    // a state the count check above would refuse on the next start.
    if (!t.addRows(at, added)) {
      kvl::bench::Failed("cannot add to " + file + ": " + t.error().text);
      kvl::storage::rollback();
      return;
    }
  }
  if (!kvl::storage::commit()) kvl::bench::Failed("cannot fill " + file + ": " + kvl::storage::lastError().text);
}

// server comes first so that a caller names it and Rec and leaves F to be deduced. Both branches
// take the same set function, which keeps the rows alike on SQLite and on the server.
template <bool server, class Rec, class F>
void Put(const kvl::storage::TableDesc& desc, const std::string& file, int n, F set) {
  if constexpr (server)
    FillRows<Rec>(desc, file, n, set);
  else
    Fill<Rec>(desc, file, n, set);
}

// The tables of base: rows trip movements, fuel notes and advances among
// trips trip reports. server: written through the storage layer in
// statements of many rows, else record by record.
template <bool server>
void FillTables(const std::string& base, int rows, int trips) {
  using namespace kvl;
  // KVL03642 is 79970 for each driver, and the raw runs start their period one day later, at
  // kToday - 29. They use that constant and do not read the column, so the two must change
  // together.
  Put<server, KVL03600>(desc::KVL03600, base + "KVL03600.Kdt", kDrivers, [](KVL03600& r, int i) {
    r.KVL03601 = static_cast<ULONG>(i);
    r.KVL03402 = "Operador " + std::to_string(i);
    r.KVL03642 = static_cast<ULONG>(kToday - 30);
    r.KVL03634 = Number(100);
  });
  // The one settings row: KVL03003 holds the last folio used. It starts at kSettled, which makes
  // 20001 the first folio of a run, and each reset puts it back there.
  Put<server, KVL03000>(desc::KVL03000, base + "KVL03000.Kdt", 1, [](KVL03000& r, int) {
    r.KVL03003 = kSettled;
    r.KVL03004 = Number(10);
  });
  Put<server, KVL03800>(desc::KVL03800, base + "KVL03800.Kdt", kConcepts, [](KVL03800& r, int i) {
    r.KVL03801 = static_cast<ULONG>(i);
    r.KVL03802 = "Concepto " + std::to_string(i);
    r.KVL03803 = i % 3 == 0 ? "Crédito" : "Cargo";
    r.KVL03804 = static_cast<BYTE>(i % 2);
    r.KVL03808 = "Contado";
    r.KVL03811 = static_cast<BYTE>(i % 4 == 0);
  });
  // KVL03912 is filled in on each of these, so none counts as open. A driver with a settlement
  // whose KVL03912 is 0 is skipped by the raw runs, and the benchmark would lose that driver's
  // work.
  Put<server, KVL03900>(desc::KVL03900, base + "KVL03900.Kdt", kSettled, [](KVL03900& r, int i) {
    r.KVL03901 = static_cast<ULONG>(i);
    r.KVL03902 = static_cast<ULONG>(i % kDrivers + 1);
    r.KVL03912 = static_cast<ULONG>(kToday - 40);
  });
  // Loan i belongs to driver i, and its day, 79940, is before the cutoff, so it is due in each
  // run. The instalment is the smaller of KVL03619 and what remains of KVL03617: with 250 against
  // 5000 and nothing yet in KVL03620, it is 250.
  Put<server, KVL03610>(desc::KVL03610, base + "KVL03610.Kdt", kDrivers, [](KVL03610& r, int i) {
    r.KVL03611 = static_cast<ULONG>(i);
    r.KVL03615 = static_cast<ULONG>(kToday - 60);
    r.KVL03616 = static_cast<ULONG>(i);
    r.KVL03617 = Number(5000);
    r.KVL03618 = 1;
    r.KVL03619 = Number(250);
    r.KVL03621 = "REF" + std::to_string(i);
  });
  // KVL03916 is set one day after KVL03915 because a trip with 0 there is not pending for the raw
  // statements. With 100,000 trips, 5,000 are unsettled, five for each driver.
  Put<server, KVL03910>(desc::KVL03910, base + "KVL03910.Kdt", trips, [](KVL03910& r, int i) {
    r.KVL03911 = bench::TripOffice(i, kOffices);
    r.KVL03912 = static_cast<ULONG>(i);
    r.KVL03915 = static_cast<LONG>(Day(i));
    r.KVL03916 = r.KVL03915 + 1;
    r.KVL03922 = Number(5000 + i % 1000);
    r.KVL03924 = Stamp(i);
    r.KVL03925 = DriverOf(i);
    // On the server the trips are terminated, so the run takes the ones its
    // raw statements stamp.
    if (server) r.KVL03927 = 1;
  });
  // Half of the rows of a trip (its driver's), half without trip.
  const auto trip = [trips](int i) { return (i / 2) % trips + 1; };
  // Odd rows belong to a trip and take that trip's driver; even rows have no trip and take the
  // driver of their own number. Row 3 goes to trip 3 / 2 % trips + 1 = 2. KVL03936 is "A" here,
  // while loan instalments carry 'P', which is how a reset knows which movements to delete and
  // which only to unstamp.
  Put<server, KVL03930>(desc::KVL03930, base + "KVL03930.Kdt", rows, [&](KVL03930& r, int i) {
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
  // Laid out like the movements, under its own column names. The office and number stay at their
  // defaults on even rows, and the raw statements look for '' and 0 there to find the rows without
  // trip.
  Put<server, KVL03940>(desc::KVL03940, base + "KVL03940.Kdt", rows, [&](KVL03940& r, int i) {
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
  // Here the row's own number comes first and the trip follows in KVL03952 and KVL03953. The
  // driver, KVL03956, still comes from the trip on odd rows.
  Put<server, KVL03950>(desc::KVL03950, base + "KVL03950.Kdt", rows, [&](KVL03950& r, int i) {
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
}

// The members are built in the order written: the company gives the folder base that FillTables
// needs, and trips is worked out from rows, so rows has to stay above it.
struct Data {
  kvl::bench::Company company{"kavrel-settlement-batch-bench"};
  kvl::bench::RawDatabase raw;
  int rows = kvl::bench::RowsWanted(1000000);
  int trips = rows / 10;

  Data() {
    using namespace kvl;
    // Tables are filled before they are opened through Access, and the raw connection is attached
    // last, so both sides work on the same finished database.
    FillTables<false>(company.base, rows, trips);
    for (kvl::FileManager* f :
         {&*Access::KVL03000, &*Access::KVL03600, &*Access::KVL03610, &*Access::KVL03620, &*Access::KVL03800,
          &*Access::KVL03900, &*Access::KVL13900, &*Access::KVL03910, &*Access::KVL03930, &*Access::KVL03940,
          &*Access::KVL03950, &*Access::KVL07430, &*Access::KVL07500, &*Access::KVL07510})
      if (f->TryOpen() != kvl::Level::Benign) kvl::bench::Failed("cannot open %s\n", f->File().desc().label);
    raw.Attach(Access::KVL03930);
    GLO.KVLFECHA = kToday;
    // The first iteration gets the same starting state as the later ones, including the counter.
    Reset();
  }

  // What a run wrote put back.
  void Reset() const {
    const std::string f = std::to_string(kFirstNew);
    // The run's instalments must go before the stamps are cleared. Once the UPDATE below had set
    // their KVL03945 to 0, this DELETE would miss them, and the next run would find each loan's
    // instalment already there and add none. The stamp condition also spares any 'P' row a run did
    // not write.
    raw.Exec("DELETE FROM " + raw.schema + ".KVL03930 WHERE KVL03945 >= " + f + " AND KVL03937 <= " +
             std::to_string(kDrivers) + " AND KVL03936 = 'P'");
    // Each text stops just after the stamp's name, and the loop adds the comparison: the first
    // becomes UPDATE ... SET KVL03924 = 0 WHERE KVL03924 >= 20001. Old stamps, at most 20000, are
    // left alone.
    for (const char* t : {"KVL03910 SET KVL03924 = 0 WHERE KVL03924", "KVL03930 SET KVL03945 = 0 WHERE KVL03945",
                          "KVL03940 SET KVL03960 = 0 WHERE KVL03960", "KVL03950 SET KVL03960 = 0 WHERE KVL03960"})
      raw.Exec("UPDATE " + raw.schema + "." + t + " >= " + f);
    raw.Exec("DELETE FROM " + raw.schema + ".KVL03900 WHERE KVL03901 >= " + f);
    raw.Exec("UPDATE " + raw.schema + ".KVL03000 SET KVL03003 = " + std::to_string(kSettled));
  }
};

// Built on the first call and kept to the end of the program. The benchmarks call it before Timed
// so that filling the tables is not measured.
Data& data() {
  static Data d;
  return d;
}

// A prepared statement owned by this object and finalized with it. Keep it as a named local and do
// not copy it, since a copy would finalize the same st again. When preparing fails, SQLite leaves
// st null, and finalizing null does nothing.
struct Statement {
  sqlite3_stmt* st = nullptr;
  Statement(sqlite3* db, const std::string& sql) {
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) != SQLITE_OK)
      kvl::bench::Failed("%s: %s\n", sql.c_str(), sqlite3_errmsg(db));
  }
  ~Statement() { sqlite3_finalize(st); }
  // Returns the statement so that binds chain into Rows. Parameters are numbered from 1 and keep
  // their values over a reset, so a caller binds again each one that changes.
  Statement& Bind(int i, sqlite3_int64 v) {
    sqlite3_bind_int64(st, i, v);
    return *this;
  }
  Statement& Bind(int i, const std::string& v) {
    // SQLITE_TRANSIENT makes SQLite copy the text, so v may go away before the statement is
    // stepped.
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
    // The reset makes the statement ready for its next binds and ends its read, so that no cursor
    // stays open when the transaction commits. each() must not run the same statement again, as
    // that would reset it under this loop.
    sqlite3_reset(st);
    return n;
  }
  int Rows() {
    // Serves two uses: the count tells whether a row exists, and a write without RETURNING is
    // carried out by the stepping and answers 0.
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
  // True when the driver has at least one unsettled row of any of the four kinds up to the cutoff.
  // Trips must also have KVL03916 filled in. EXISTS lets each test stop at its first match.
  Statement pending(db, "SELECT EXISTS(SELECT 1 FROM " + s + ".KVL03910 WHERE KVL03925 = ?1 AND +KVL03924 = 0 AND "
                        "KVL03916 <> 0 AND KVL03915 <= " + cutoff + ") OR EXISTS(SELECT 1 FROM " + s +
                        ".KVL03930 WHERE KVL03942 = ?1 AND +KVL03945 = 0 AND KVL03940 <= " + cutoff +
                        ") OR EXISTS(SELECT 1 FROM " + s + ".KVL03940 WHERE KVL03957 = ?1 AND +KVL03960 = 0 AND "
                        "KVL03955 <= " + cutoff + ") OR EXISTS(SELECT 1 FROM " + s + ".KVL03950 WHERE KVL03956 = ?1 "
                        "AND +KVL03960 = 0 AND KVL03955 <= " + cutoff + ")");
  Statement open(db, "SELECT 1 FROM " + s + ".KVL03900 WHERE KVL03902 = ?1 AND KVL03912 = 0 LIMIT 1");
  Statement taken(db, "SELECT 1 FROM " + s + ".KVL03900 WHERE KVL03901 = ?1");
  // MIN with two arguments is SQLite's scalar minimum, not the aggregate, so each due loan answers
  // a row of its own, and a driver without loans answers none.
  Statement loans(db, "SELECT KVL03611, KVL03618, MIN(KVL03619, KVL03617 - KVL03620) FROM " + s +
                      ".KVL03610 WHERE KVL03616 = ?1 AND KVL03615 <= " + cutoff);
  // Finds an instalment of the loan under the same concept that is still unsettled or already has
  // this folio. Either one means that no second instalment is added.
  Statement instalment(db, "SELECT 1 FROM " + s + ".KVL03930 WHERE KVL03936 = 'P' COLLATE KVL_NOCASE AND KVL03937 = ?1 AND "
                           "+KVL03934 = ?2 AND +KVL03945 IN (0, ?3)");
  // The new row has no trip, is dated on the cutoff and is stamped with the folio at once. That
  // makes it match the moves statement, which accepts 0 or the folio, so its amount enters the sum
  // there.
  Statement addInstalment(db, "INSERT INTO " + s + ".KVL03930 (KVL03931, KVL03932, KVL03934, KVL03936, KVL03937, "
                              "KVL03938, KVL03944, KVL03940, KVL03942, KVL03945) VALUES ('', 0, ?1, 'P', ?2, ?3, ?3, " +
                              cutoff + ", ?4, ?5)");
  // Stamps and reads in one step: RETURNING gives back the stamped trips' office, number and
  // amounts, so no separate SELECT is needed.
  Statement trips(db, "UPDATE " + s + ".KVL03910 SET KVL03924 = ?2 WHERE KVL03925 = ?1 AND +KVL03924 IN (0, ?2) AND "
                      "KVL03916 <> 0 AND KVL03915 BETWEEN ?3 AND " + cutoff +
                      " RETURNING KVL03911, KVL03912, KVL03922, KVL03923");
  Statement tripMoves(db, "UPDATE " + s + ".KVL03930 SET KVL03945 = ?3 WHERE KVL03931 = ?1 COLLATE KVL_NOCASE AND "
                          "KVL03932 = ?2 AND +KVL03945 IN (0, ?3) RETURNING KVL03934, KVL03944");
  Statement tripFuel(db, "UPDATE " + s + ".KVL03940 SET KVL03960 = ?3 WHERE KVL03941 = ?1 COLLATE KVL_NOCASE AND "
                         "KVL03942 = ?2 AND +KVL03960 IN (0, ?3) RETURNING KVL03959");
  Statement tripAdvances(db, "UPDATE " + s + ".KVL03950 SET KVL03960 = ?3 WHERE KVL03952 = ?1 COLLATE KVL_NOCASE "
                             "AND KVL03953 = ?2 AND +KVL03960 IN (0, ?3) RETURNING KVL03958");
  // The movements without trip, marked by '' and 0. The lower day bound applies here and to the
  // trips, but not to a trip's own rows, which are taken whatever their date.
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
  // IMMEDIATE takes the write lock at the start, so the folio tests and the later inserts see one
  // state with no other writer between them.
  d.raw.Exec("BEGIN IMMEDIATE");
  sqlite3_int64 last = kSettled;
  for (int driver = 1; driver <= kDrivers; ++driver) {
    bool any = false;
    pending.Bind(1, driver).Rows([&](sqlite3_stmt* st) { any = sqlite3_column_int(st, 0) != 0; });
    // A driver with nothing pending or with an open settlement is left before anything is written
    // and uses up no folio.
    if (!any || open.Bind(1, driver).Rows() > 0) continue;
    // Counts on from the last folio given in this run. After a reset nothing above 20000 exists,
    // so the test below passes at once: driver 1 gets 20001 and driver 1,000 gets 21000.
    sqlite3_int64 folio = last + 1;
    while (taken.Bind(1, folio).Rows() > 0) ++folio;
    const sqlite3_int64 start = kToday - 29;
    // Has to run before the movements are stamped, because the instalment added here is picked up
    // by moves. The return inside leaves out one loan and goes on with the next.
    loans.Bind(1, driver).Rows([&](sqlite3_stmt* st) {
      const sqlite3_int64 loan = sqlite3_column_int64(st, 0), charge = sqlite3_column_int64(st, 1);
      if (sqlite3_column_type(st, 0) == SQLITE_NULL || instalment.Bind(1, loan).Bind(2, charge).Bind(3, folio).Rows())
        return;
      addInstalment.Bind(1, charge).Bind(2, loan).Bind(3, sqlite3_column_int64(st, 2)).Bind(4, driver).Bind(5, folio);
      addInstalment.Rows();
    });
    double freight = 0, amounts = 0;
    // Looks up the concept of each movement as part of the measured reads. Its columns are
    // dropped, and the amount is added whatever the concept is.
    const auto classify = [&](sqlite3_stmt* st) {
      charge.Bind(1, sqlite3_column_int64(st, 0)).Rows([](sqlite3_stmt*) {});
      amounts += sqlite3_column_double(st, 1);
    };
    const auto add = [&](sqlite3_stmt* st) { amounts += sqlite3_column_double(st, 0); };
    // SQLite makes all the changes of an UPDATE before it returns the first RETURNING row, so the
    // statements inside, which write to other tables, run with the trips already stamped. The
    // office is copied to a string because the column's text is only valid until the next step or
    // reset.
    trips.Bind(1, driver).Bind(2, folio).Bind(3, start).Rows([&](sqlite3_stmt* st) {
      freight += sqlite3_column_double(st, 2);
      const std::string office = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
      const sqlite3_int64 number = sqlite3_column_int64(st, 1);
      tripMoves.Bind(1, office).Bind(2, number).Bind(3, folio).Rows(classify);
      tripFuel.Bind(1, office).Bind(2, number).Bind(3, folio).Rows(add);
      tripAdvances.Bind(1, office).Bind(2, number).Bind(3, folio).Rows(add);
    });
    // With 1,000,000 rows of each kind, a driver has 50 unsettled ones without trip in each table.
    // The movements give 51 rows, as the loan's instalment is among them.
    moves.Bind(1, driver).Bind(2, folio).Bind(3, start).Rows(classify);
    fuel.Bind(1, driver).Bind(2, folio).Bind(3, start).Rows(add);
    advances.Bind(1, driver).Bind(2, folio).Bind(3, start).Rows(add);
    // The casts cut off the fraction before the values are bound. KVL03913 and KVL03914 get the
    // first and last day of the period, 79971 and 80000.
    settle.Bind(1, folio).Bind(2, driver).Bind(3, static_cast<sqlite3_int64>(freight / 10)).Bind(4,
        static_cast<sqlite3_int64>(amounts)).Bind(5, start);
    settle.Rows();
    counter.Bind(1, folio).Rows();
    last = folio;
  }
  d.raw.Exec("COMMIT");
}

// Counts the settlements with new folios. It has to be called before Reset, which deletes them.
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
        // The order matters: the count is read first, then the run's rows are removed. Both happen
        // in the untimed step.
        settlements = Written();
        data().Reset();
      });
  state.counters["settlements"] = static_cast<double>(settlements);
}
BENCHMARK(BM_Raw_Generate)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_Batch_Generate(benchmark::State& state) {
  data();
  kvl::settlements::batch::Outcome o;
  // The raw side fixes in its text what the options ask for here: the same cutoff, and loans
  // included. Changing one side alone would make the ratio compare different work.
  Timed(
      state, "Batch_Generate", [] {},
      [&] { o = kvl::settlements::batch::Generate({.cutoff = kToday, .loans = true}); },
      [] { data().Reset(); });
  state.counters["settlements"] = static_cast<double>(o.folios.size());
  if (!o.committed) kvl::bench::Fail(state, "the run was not kept");
}
BENCHMARK(BM_Batch_Generate)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(2);

// --- On the server ----------------------------------------------------------

constexpr const char* kServerSchema = "bench_settlement_batch";

// The same data on a schema of the server, its tables written through the
// storage layer; the raw connection runs the raw statements and puts back
// what a run wrote.
struct ServerData {
  // Declared first and so destroyed last, after the raw link and the company that depend on it.
  // The company is a pointer because it is made only once a server is known to be there.
  kvl::bench::Server server{std::filesystem::temp_directory_path() / "kavrel-settlement-batch-bench-pg",
                            "settlement_batch_bench"};
  std::unique_ptr<kvl::bench::Company> company;
  kvl::bench::RawLink raw;
  int rows = kvl::bench::ServerRowsWanted(20000);  // of each kind: KAVREL_BENCH_SERVER_ROWS
  int trips = rows / 10;
  std::string s;     // the schema, quoted, and "."
  std::string fold;  // the schema's folding function
  bool ready = false;

  ServerData() {
    // Any early return leaves ready false, and the server benchmarks test that before they touch
    // the other members.
    if (!server.here()) return;
    using namespace kvl;
    // The SQLite cases' tables, when they ran, are closed: the run opens the server's.
    for (FileManager* f : Tables())
      while (f->Opened()) f->Close();
    // Made only after the tables are closed, because the same file managers are opened again on
    // the server. The SQLite benchmarks are registered earlier and finish first; data() is not
    // built again, so they could not run after this point.
    company = std::make_unique<bench::Company>("kavrel-settlement-batch-bench-server", true);
    // Tables of an earlier run that hold the rows wanted are kept (the reset puts
    // back what a run wrote).
    if (!server.keepFolder(company->folder, kServerSchema, false)) return;
    FillTables<true>(company->base, rows, trips);
    if (!server.OpenOn(kServerSchema, Tables(), raw, s)) return;
    // s already ends in a dot, so this is the function's name with its schema.
    fold = s + "kvl_fold";
    GLO.KVLFECHA = kToday;
    // ANALYZE gives the planner statistics on the freshly filled tables before the first run is
    // measured. A failure in either step keeps ready false.
    ready = Exec("ANALYZE") && Reset();
  }

  static std::vector<kvl::FileManager*> Tables() {
    namespace Access = kvl::Access;
    // The same fourteen tables as in Data. The list serves first to close them and then to open
    // them on the server, so a table that the run comes to need belongs in both places.
    return {&*Access::KVL03000, &*Access::KVL03600, &*Access::KVL03610, &*Access::KVL03620, &*Access::KVL03800,
            &*Access::KVL03900, &*Access::KVL13900, &*Access::KVL03910, &*Access::KVL03930, &*Access::KVL03940,
            &*Access::KVL03950, &*Access::KVL07430, &*Access::KVL07500, &*Access::KVL07510};
  }

  bool Exec(const std::string& sql) { return raw.Exec(sql); }
  std::string Text(const std::string& sql) { return raw.Text(sql); }

  // What a run wrote put back, and the tables' dead rows gone.
  bool Reset() {
    const std::string f = std::to_string(kFirstNew);
    // The instalments are deleted before their stamps are cleared, as on the SQLite side. From
    // here on ok stops the chain, so a later statement is not sent after one has failed.
    bool ok = Exec("DELETE FROM " + s + "\"KVL03930\" WHERE \"KVL03945\" >= " + f + " AND \"KVL03937\" <= " +
                   std::to_string(kDrivers) + " AND \"KVL03936\" = 'P'");
    for (const char* t : {"\"KVL03910\" SET \"KVL03924\" = 0 WHERE \"KVL03924\"",
                          "\"KVL03930\" SET \"KVL03945\" = 0 WHERE \"KVL03945\"",
                          "\"KVL03940\" SET \"KVL03960\" = 0 WHERE \"KVL03960\"",
                          "\"KVL03950\" SET \"KVL03960\" = 0 WHERE \"KVL03960\""})
      ok = ok && Exec("UPDATE " + s + t + " >= " + f);
    ok = ok && Exec("DELETE FROM " + s + "\"KVL03900\" WHERE \"KVL03901\" >= " + f) &&
         Exec("UPDATE " + s + "\"KVL03000\" SET \"KVL03003\" = " + std::to_string(kSettled));
    std::string tables;
    for (const char* t : {"KVL03000", "KVL03900", "KVL03910", "KVL03930", "KVL03940", "KVL03950"})
      tables += (tables.empty() ? "" : ", ") + s + "\"" + t + "\"";
    // An UPDATE in PostgreSQL leaves the old row version behind, which would make each further run
    // slower than the last. VACUUM cannot run inside a transaction, so the raw link must have
    // committed or rolled back first.
    return ok && Exec("VACUUM ANALYZE " + tables);
  }

  // What a run stamped and wrote, as one text: each stamped row by its
  // position (a loan instalment by its loan, driver and amount) with its
  // stamp, each settlement written by its folio and driver; and how many.
  std::string Stamped(std::int64_t& count) {
    const std::string f = std::to_string(kFirstNew);
    // The leading letter keeps equal positions in different tables apart. Driver 2 is settled
    // under folio 20002, which gives s20002:2. Instalments are named by their contents because
    // each run inserts them anew, so their positions need not agree between the two sides.
    const std::string rowsOf =
        "SELECT 't' || _pos || ':' || \"KVL03924\" AS x FROM " + s + "\"KVL03910\" WHERE \"KVL03924\" >= " + f +
        " UNION ALL SELECT 'm' || CASE WHEN \"KVL03936\" = 'P' THEN 'P' || \"KVL03937\" || '/' || \"KVL03942\" || "
        "'/' || \"KVL03938\" ELSE _pos::text END || ':' || \"KVL03945\" FROM " + s + "\"KVL03930\" WHERE "
        "\"KVL03945\" >= " + f +
        " UNION ALL SELECT 'c' || _pos || ':' || \"KVL03960\" FROM " + s + "\"KVL03940\" WHERE \"KVL03960\" >= " + f +
        " UNION ALL SELECT 'a' || _pos || ':' || \"KVL03960\" FROM " + s + "\"KVL03950\" WHERE \"KVL03960\" >= " + f +
        " UNION ALL SELECT 's' || \"KVL03901\" || ':' || \"KVL03902\" FROM " + s + "\"KVL03900\" WHERE "
        "\"KVL03901\" >= " + f;
    // With 20,000 rows of each kind the raw run gives 5,100: 100 trips, 1,000 each of movements,
    // instalments, fuel notes and advances, and 1,000 settlements.
    count = std::atoll(Text("SELECT count(*) FROM (" + rowsOf + ") d").c_str());
    // UNION ALL promises no order, so the texts are sorted before they are joined, and equal sets
    // give equal sums. The coalesce turns an empty set into a sum as well, so a run that stamped
    // nothing is still compared.
    return Text("SELECT md5(coalesce(string_agg(x, ',' ORDER BY x), '')) FROM (" + rowsOf + ") d");
  }
};

// Built on the first call, which the server benchmarks make before timing starts.
ServerData& serverData() {
  static ServerData d;
  return d;
}

// The raw run's statements on the raw connection; a failed one fails the run.
class RawServer {
 public:
  explicit RawServer(ServerData& d) : d_(d) {}

  bool ok() const { return ok_; }

  // The rows sql answers with params, each column as a number or text.
  kvl::storage::pg::Result Rows(const std::string& sql, const kvl::storage::pg::Params& params) {
    kvl::storage::pg::Result r;
    kvl::storage::Error err;
    // After the first failure nothing more is sent and the answers are empty. PostgreSQL would
    // refuse further statements in the failed transaction anyway, until the rollback at the end of
    // Run.
    if (ok_ && !d_.raw.run(sql, params, &r, err)) {
      kvl::bench::Failed("%s: %s\n", sql.c_str(), err.text.c_str());
      ok_ = false;
    }
    return r;
  }

  // The batch's reads and writes as plain statements, in one transaction.
  void Run() {
    using kvl::storage::pg::Params;
    const std::string& s = d_.s;
    // Names are quoted because PostgreSQL folds unquoted ones to lower case and would not find
    // these columns.
    const auto c = [](const char* column) { return std::string("\"") + column + "\""; };
    const auto folded = [&](const char* column) { return d_.fold + "(\"" + column + "\")"; };
    // Folding both the column and the parameter does the work of COLLATE KVL_NOCASE in the SQLite
    // statements. The cast tells the server the parameter's type.
    const std::string foldedParam = d_.fold + "($1::text)";
    const std::string cutoff = std::to_string(kToday);
    const std::string pending =
        "SELECT EXISTS(SELECT 1 FROM " + s + "\"KVL03910\" WHERE \"KVL03925\" = $1::int8 AND \"KVL03924\" = 0 AND "
        "\"KVL03916\" <> 0 AND \"KVL03915\" <= " + cutoff + ") OR EXISTS(SELECT 1 FROM " + s +
        "\"KVL03930\" WHERE \"KVL03942\" = $1::int8 AND \"KVL03945\" = 0 AND \"KVL03940\" <= " + cutoff +
        ") OR EXISTS(SELECT 1 FROM " + s + "\"KVL03940\" WHERE \"KVL03957\" = $1::int8 AND \"KVL03960\" = 0 AND "
        "\"KVL03955\" <= " + cutoff + ") OR EXISTS(SELECT 1 FROM " + s + "\"KVL03950\" WHERE \"KVL03956\" = "
        "$1::int8 AND \"KVL03960\" = 0 AND \"KVL03955\" <= " + cutoff + ")";
    const std::string open =
        "SELECT 1 FROM " + s + "\"KVL03900\" WHERE \"KVL03902\" = $1::int8 AND \"KVL03912\" = 0 LIMIT 1";
    const std::string taken = "SELECT 1 FROM " + s + "\"KVL03900\" WHERE \"KVL03901\" = $1::int8";
    // LEAST is the counterpart of SQLite's two-argument MIN: one row for each due loan.
    const std::string loans = "SELECT \"KVL03611\", \"KVL03618\", LEAST(\"KVL03619\", \"KVL03617\" - \"KVL03620\") "
                              "FROM " + s + "\"KVL03610\" WHERE \"KVL03616\" = $1::int8 AND \"KVL03615\" <= " + cutoff;
    const std::string instalment =
        "SELECT 1 FROM " + s + "\"KVL03930\" WHERE " + folded("KVL03936") + " = " + d_.fold + "('P') AND "
        "\"KVL03937\" = $1::int8 AND \"KVL03934\" = $2::int8 AND \"KVL03945\" IN (0, $3::int8)";
    const std::string addInstalment =
        "INSERT INTO " + s + "\"KVL03930\" (\"KVL03931\", \"KVL03932\", \"KVL03934\", \"KVL03936\", \"KVL03937\", "
        "\"KVL03938\", \"KVL03944\", \"KVL03940\", \"KVL03942\", \"KVL03945\") VALUES ('', 0, $1::int8, 'P', "
        "$2::int8, $3::int8, $3::int8, " + cutoff + ", $4::int8, $5::int8)";
    const std::string tripsOf =
        "UPDATE " + s + "\"KVL03910\" SET \"KVL03924\" = $2::int8, _chg = _chg + 1 WHERE \"KVL03925\" = $1::int8 "
        "AND \"KVL03924\" IN (0, $2::int8) AND \"KVL03916\" <> 0 AND \"KVL03915\" BETWEEN $3::int8 AND " + cutoff +
        " RETURNING \"KVL03911\", \"KVL03912\", \"KVL03922\", \"KVL03923\"";
    // Builds the stamping of one trip's rows. $1 is the office, $2 the number and $3 the folio,
    // unlike loose below, where the folio is $2.
    const auto ofTrip = [&](const char* table, const char* office, const char* number, const char* stamp,
                            const std::string& returning) {
      return "UPDATE " + s + "\"" + table + "\" SET " + c(stamp) + " = $3::int8, _chg = _chg + 1 WHERE " +
             folded(office) + " = " + foldedParam + " AND " + c(number) + " = $2::int8 AND " + c(stamp) +
             " IN (0, $3::int8) RETURNING " + returning;
    };
    const std::string tripMoves = ofTrip("KVL03930", "KVL03931", "KVL03932", "KVL03945", "\"KVL03934\", \"KVL03944\"");
    const std::string tripFuel = ofTrip("KVL03940", "KVL03941", "KVL03942", "KVL03960", "\"KVL03959\"");
    const std::string tripAdvances = ofTrip("KVL03950", "KVL03952", "KVL03953", "KVL03960", "\"KVL03958\"");
    // Builds the stamping of a driver's rows without trip: $1 is the driver, $2 the folio and $3
    // the first day. Only the column names differ among the three tables, so the conditions stay
    // the same for all.
    const auto loose = [&](const char* table, const char* driver, const char* stamp, const char* office,
                           const char* number, const char* day, const std::string& returning) {
      return "UPDATE " + s + "\"" + table + "\" SET " + c(stamp) + " = $2::int8, _chg = _chg + 1 WHERE " + c(driver) +
             " = $1::int8 AND " + c(stamp) + " IN (0, $2::int8) AND " + c(office) + " = '' AND " + c(number) +
             " = 0 AND " + c(day) + " BETWEEN $3::int8 AND " + cutoff + " RETURNING " + returning;
    };
    const std::string moves =
        loose("KVL03930", "KVL03942", "KVL03945", "KVL03931", "KVL03932", "KVL03940", "\"KVL03934\", \"KVL03944\"");
    const std::string fuel = loose("KVL03940", "KVL03957", "KVL03960", "KVL03941", "KVL03942", "KVL03955", "\"KVL03959\"");
    const std::string advances =
        loose("KVL03950", "KVL03956", "KVL03960", "KVL03952", "KVL03953", "KVL03955", "\"KVL03958\"");
    const std::string charge =
        "SELECT \"KVL03803\", \"KVL03804\", \"KVL03808\", \"KVL03811\" FROM " + s + "\"KVL03800\" WHERE "
        "\"KVL03801\" = $1::int8";
    const std::string settle =
        "INSERT INTO " + s + "\"KVL03900\" (\"KVL03901\", \"KVL03902\", \"KVL03904\", \"KVL03905\", \"KVL03913\", "
        "\"KVL03914\") VALUES ($1::int8, $2::int8, $3::int8, $4::int8, $5::int8, " + cutoff + ")";
    const std::string counter = "UPDATE " + s + "\"KVL03000\" SET \"KVL03003\" = $1::int8, _chg = _chg + 1";

    kvl::storage::Error err;
    // Sets ok_ anew, so that each run starts from the result of its own BEGIN.
    ok_ = d_.raw.exec("BEGIN", err);
    // The settings under their row lock, as the run takes them.
    Rows("SELECT \"KVL03003\" FROM " + s + "\"KVL03000\" FOR UPDATE", Params());
    std::int64_t last = kSettled;
    for (std::int64_t driver = 1; ok_ && driver <= kDrivers; ++driver) {
      // A boolean comes back from PostgreSQL as the text t or f.
      if (Rows(pending, Params().add(driver)).text(0, 0) != "t" || Rows(open, Params().add(driver)).rows() > 0)
        continue;
      std::int64_t folio = last + 1;
      while (ok_ && Rows(taken, Params().add(folio)).rows() > 0) ++folio;
      const std::int64_t start = kToday - 29;
      const kvl::storage::pg::Result owed = Rows(loans, Params().add(driver));
      // owed holds the whole answer, so other statements can go over the same connection inside
      // the loop. As on SQLite, this must come before moves, which adds up the new instalments.
      for (int i = 0; i < owed.rows(); ++i) {
        const std::int64_t loan = owed.integer(i, 0), chargeConcept = owed.integer(i, 1);
        if (Rows(instalment, Params().add(loan).add(chargeConcept).add(folio)).rows() > 0) continue;
        Rows(addInstalment, Params().add(chargeConcept).add(loan).add(owed.integer(i, 2)).add(driver).add(folio));
      }
      std::int64_t freight = 0, amounts = 0;
      const auto classify = [&](const kvl::storage::pg::Result& r) {
        for (int i = 0; i < r.rows(); ++i) {
          Rows(charge, Params().add(r.integer(i, 0)));
          amounts += r.integer(i, 1);
        }
      };
      const auto add = [&](const kvl::storage::pg::Result& r) {
        for (int i = 0; i < r.rows(); ++i) amounts += r.integer(i, 0);
      };
      // The trips are stamped and all their rows received before the loop sends the statements for
      // each trip.
      const kvl::storage::pg::Result stamped = Rows(tripsOf, Params().add(driver).add(folio).add(start));
      for (int i = 0; i < stamped.rows(); ++i) {
        freight += stamped.integer(i, 2);
        const std::string office(stamped.text(i, 0));
        const std::int64_t number = stamped.integer(i, 1);
        classify(Rows(tripMoves, Params().add(office).add(number).add(folio)));
        add(Rows(tripFuel, Params().add(office).add(number).add(folio)));
        add(Rows(tripAdvances, Params().add(office).add(number).add(folio)));
      }
      classify(Rows(moves, Params().add(driver).add(folio).add(start)));
      add(Rows(fuel, Params().add(driver).add(folio).add(start)));
      add(Rows(advances, Params().add(driver).add(folio).add(start)));
      // Dividing the whole number by 10 drops the remainder, as the cast does in the SQLite run.
      Rows(settle, Params().add(folio).add(driver).add(freight / 10).add(amounts).add(start));
      Rows(counter, Params().add(folio));
      last = folio;
    }
    if (ok_) {
      ok_ = d_.raw.exec("COMMIT", err);
    } else {
      // Ends the failed transaction, so that the connection can serve the statements of Stamped
      // and Reset afterwards.
      kvl::storage::Error ignored;
      d_.raw.exec("ROLLBACK", ignored);
    }
  }

 private:
  ServerData& d_;
  bool ok_ = true;
};

// The stamps of the last batch run, for the raw run to match.
std::string batchStamped;
// Kept at file level with the two texts, because each benchmark needs what the other left behind.
std::int64_t batchStampedRows = 0;

// Both sides checked against each other after each run: the one that ran
// second compares, whichever it is.
std::string rawStamped;

void Compare(benchmark::State& state, const std::string& mine, const std::string& other) {
  // An empty other means that the other side has not run, as when a filter picks one benchmark,
  // and then there is nothing to compare.
  if (!other.empty() && mine != other) kvl::bench::Fail(state, "the batch and the raw statements stamped other rows");
}

void BM_Generate_Server(benchmark::State& state) {
  ServerData& d = serverData();
  if (!d.ready) return kvl::bench::Fail(state, "no database server");
  kvl::settlements::batch::Outcome o;
  Timed(
      state, "Generate_Server", [] {},
      [&] { o = kvl::settlements::batch::Generate({.cutoff = kToday, .loans = true}); },
      [&] {
        // The stamps have to be read before Reset clears them. Each iteration overwrites the text,
        // so the comparison below uses the last one.
        batchStamped = d.Stamped(batchStampedRows);
        d.Reset();
      });
  if (!o.committed) return kvl::bench::Fail(state, "the run was not kept");
  Compare(state, batchStamped, rawStamped);
  state.counters["settlements"] = static_cast<double>(o.folios.size());
  state.counters["rows"] = d.rows;
  state.counters["stamped"] = static_cast<double>(batchStampedRows);
}
BENCHMARK(BM_Generate_Server)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_Raw_Generate_Server(benchmark::State& state) {
  ServerData& d = serverData();
  if (!d.ready) return kvl::bench::Fail(state, "no database server");
  // Built outside the timed step, but its statements' texts are put together inside Run and so
  // count in the time, as preparing the statements does on SQLite.
  RawServer raw(d);
  std::int64_t stamped = 0;
  Timed(
      state, "Raw_Generate_Server", [] {}, [&] { raw.Run(); },
      [&] {
        rawStamped = d.Stamped(stamped);
        d.Reset();
      });
  // Checked before the comparison, so a failed statement is reported as such and not as a
  // difference in the rows stamped.
  if (!raw.ok()) return kvl::bench::Fail(state, "a statement failed");
  Compare(state, rawStamped, batchStamped);
  state.counters["rows"] = d.rows;
  state.counters["stamped"] = static_cast<double>(stamped);
}
BENCHMARK(BM_Raw_Generate_Server)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
