// The trips pending settlement over 1,000,000 trip reports of one waybill
// line each (KAVREL_BENCH_ROWS gives another number), one in twenty not yet
// settled, in 100 offices: the report's rows built by the window's run
// against the raw SQLite statement that reads what they show from the same
// database. The ratio is printed at the end.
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
#include "tables/catalogs.h"
#include "tables/drivers_routes.h"
#include "tables/traffic_catalogs.h"
#include "tables/trips.h"
#include "tables/units.h"
#include "traffic/settlements/pending_trips.h"

namespace {

// The day number the newest trips are dated at; the dates of the rest are counted back from it.
constexpr kvl::LONG kToday = 80000;
// The fills spread references over these counts with i % count + 1, so a reference stays within 1
// to count: with 5000 units, i = 5000 gives unit 1.
constexpr int kUnits = 5000, kTrailers = 5000, kDrivers = 2000, kRoutes = 300, kCities = 200, kPartners = 50,
              kOffices = 100;

using kvl::bench::Fill;
using kvl::bench::Timed;

// The two names have to equal those handed to Timed in the benchmarks below, or the pair finds no
// times. The factor 1e3 turns seconds into the ms shown.
kvl::bench::Ratios ratios{"trips pending settlement", {{"Pending trips", "Report_PendingTrips", "Raw_PendingTrips"}}, 1e3,
                          "ms"};

// The company and the row count are declared ahead of the constructor's use of them, since members
// are initialised in the order of declaration.
struct Data {
  kvl::bench::Company company{"kavrel-pending-trips-bench"};
  sqlite3* db = nullptr;
  int trips = kvl::bench::RowsWanted(1000000);

  Data() {
    using namespace kvl;
    const std::string& base = company.base;
    bench::FillDrivers(base, kDrivers);
    bench::FillOffices(base, kOffices);
    Fill<KVL01200>(desc::KVL01200, base + "KVL01200.Kdt", kCities, [](KVL01200& r, int i) {
      r.KVL01201 = static_cast<ULONG>(i);
      r.KVL01202 = "Ciudad " + std::to_string(i);
    });
    Fill<KVL03400>(desc::KVL03400, base + "KVL03400.Kdt", kRoutes, [](KVL03400& r, int i) {
      r.KVL03401 = static_cast<ULONG>(i);
      r.KVL03402 = "Ruta " + std::to_string(i);
      r.KVL03403 = static_cast<ULONG>(i % kCities + 1);
      // Shifted by 7 so that a route's two cities always differ: route 195 runs from city 196 to
      // city 3. The raw statement therefore joins the cities twice.
      r.KVL03404 = static_cast<ULONG>((i + 7) % kCities + 1);
    });
    Fill<KVL03100>(desc::KVL03100, base + "KVL03100.Kdt", kPartners, [](KVL03100& r, int i) {
      r.KVL03101 = static_cast<ULONG>(i);
      r.KVL03102 = "Socio " + std::to_string(i);
    });
    Fill<KVL03210>(desc::KVL03210, base + "KVL03210.Kdt", kUnits, [](KVL03210& r, int i) {
      r.KVL03211 = static_cast<ULONG>(i);
      r.KVL03212 = "ECO-" + std::to_string(i);
      // Three units in four keep 0 for the partner; their trips still show, as the partner is
      // reached with a LEFT JOIN.
      r.KVL03219 = i % 4 == 0 ? static_cast<ULONG>(i % kPartners + 1) : 0;
    });
    Fill<KVL03310>(desc::KVL03310, base + "KVL03310.Kdt", kTrailers, [](KVL03310& r, int i) {
      r.KVL03311 = static_cast<ULONG>(i);
      r.KVL03312 = "R-" + std::to_string(i);
    });
    // The older trips settled; one in twenty still waiting.
    Fill<KVL03910>(desc::KVL03910, base + "KVL03910.Kdt", trips, [this](KVL03910& r, int i) {
      r.KVL03911 = bench::TripOffice(i, kOffices);
      r.KVL03912 = static_cast<ULONG>(i);
      r.KVL03913 = "Cargado";
      // A hundred trips share a day. Of 1,000,000, trip 1 gets 80000 - 9999 = 70001 and the last
      // one 80000.
      r.KVL03915 = kToday - (trips - i) / 100;
      r.KVL03916 = r.KVL03915 + 1;
      r.KVL03918 = static_cast<ULONG>(i % kUnits + 1);
      r.KVL03919 = static_cast<ULONG>(i % kRoutes + 1);
      r.KVL03920 = 1000;
      // Never below KVL03920, so the difference the raw statement selects is 0 to 899: trip 950
      // gives 1050 - 1000 = 50.
      r.KVL03921 = 1000 + static_cast<ULONG>(i % 900);
      // Zero marks a trip as unsettled, and the raw statement filters on it. The + 1 keeps the
      // settled ones off zero, as for trip 19, where 19 / 20 is 0. The waiting trips lie evenly
      // across all the dates, 50,000 of them in 1,000,000.
      r.KVL03924 = i % 20 == 0 ? 0 : static_cast<ULONG>(i / 20 + 1);
      r.KVL03925 = static_cast<ULONG>(i % kDrivers + 1);
    });
    Fill<KVL03920>(desc::KVL03920, base + "KVL03920.Kdt", trips, [](KVL03920& r, int i) {
      // Office and number repeat those of trip i, because the lines are matched to their trip by
      // both.
      r.KVL03921 = bench::TripOffice(i, kOffices);
      r.KVL03922 = static_cast<ULONG>(i);
      r.KVL03923 = "CP";
      r.KVL03924 = static_cast<ULONG>(i);
      r.KVL03925 = static_cast<ULONG>(i % kTrailers + 1);
      r.KVL03926 = "Cargado";
      r.KVL03927 = Number(1000 + i % 500);
      r.KVL03928 = Number(100 + i % 50);
    });
    bench::Company::Open({Access::KVL03910, Access::KVL03920, Access::KVL03210, Access::KVL03310, Access::KVL03100,
                          Access::KVL03400, Access::KVL03600, Access::KVL03810, Access::KVL01200});
    // The raw statement needs this connection, since it names the collation KVL_NOCASE, which
    // SQLite does not have built in.
    db = bench::Company::RawDb(Access::KVL03910);
    GLO.NOMBRE = "Transportes Uno";
  }
};

// Built on the first call and then shared, so both benchmarks read the same tables and the long
// fill happens once.
Data& data() {
  static Data d;
  return d;
}

// The unsettled trips with their lines' trailers and sums, route cities,
// driver, unit and partner, in the report's order.
void BM_Raw_PendingTrips(benchmark::State& state) {
  data();
  sqlite3_stmt* st = nullptr;
  // The lines are read in subqueries instead of a join, which keeps one row per trip and the sums
  // unmultiplied however many lines a trip has. LEFT JOINs keep a trip whose catalog row is
  // absent.
  const char* sql =
      "SELECT t.KVL03911, t.KVL03912, t.KVL03913, t.KVL03915, t.KVL03916, t.KVL03921 - t.KVL03920,"
      " (SELECT group_concat(r.KVL03312, '/') FROM \"main\".\"KVL03920\" l"
      "   JOIN \"main\".\"KVL03310\" r ON r.KVL03311 = l.KVL03925"
      "   WHERE l.KVL03921 COLLATE KVL_NOCASE = t.KVL03911 AND l.KVL03922 = t.KVL03912),"
      " (SELECT SUM(l.KVL03927) FROM \"main\".\"KVL03920\" l"
      "   WHERE l.KVL03921 COLLATE KVL_NOCASE = t.KVL03911 AND l.KVL03922 = t.KVL03912),"
      " (SELECT SUM(l.KVL03928) FROM \"main\".\"KVL03920\" l"
      "   WHERE l.KVL03921 COLLATE KVL_NOCASE = t.KVL03911 AND l.KVL03922 = t.KVL03912),"
      " o.KVL01202, d.KVL01202, p.KVL03402, u.KVL03212, s.KVL03102"
      " FROM \"main\".\"KVL03910\" t"
      " LEFT JOIN \"main\".\"KVL03400\" ru ON ru.KVL03401 = t.KVL03919"
      " LEFT JOIN \"main\".\"KVL01200\" o ON o.KVL01201 = ru.KVL03403"
      " LEFT JOIN \"main\".\"KVL01200\" d ON d.KVL01201 = ru.KVL03404"
      " LEFT JOIN \"main\".\"KVL03600\" p ON p.KVL03601 = t.KVL03925"
      " LEFT JOIN \"main\".\"KVL03210\" u ON u.KVL03211 = t.KVL03918"
      " LEFT JOIN \"main\".\"KVL03100\" s ON s.KVL03101 = u.KVL03219"
      " WHERE t.KVL03924 = 0"
      " ORDER BY t.KVL03915, t.KVL03911, t.KVL03912";
  // A failed prepare leaves st null, so the early return has nothing to finalize.
  if (sqlite3_prepare_v2(data().db, sql, -1, &st, nullptr) != SQLITE_OK) {
    kvl::bench::Failed("%s\n", sqlite3_errmsg(data().db));
    return kvl::bench::Fail(state, "the statement does not prepare");
  }
  int rows = 0;
  // Only running the statement is timed; it was prepared once above.
  Timed(state, "Raw_PendingTrips", [&] { rows = kvl::bench::RawRows(st); });
  state.counters["rows"] = rows;
  sqlite3_finalize(st);
}
// The iterations are fixed at two because each one goes through the whole set of trips.
BENCHMARK(BM_Raw_PendingTrips)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_Report_PendingTrips(benchmark::State& state) {
  // Needed although its result is dropped: Fill is not given the data, so when this benchmark runs
  // alone nothing else would build and open the tables, and the build must stay out of the timing.
  data();
  kvl::pendingtrips::Selection s;
  kvl::pendingtrips::PendingData rows;
  Timed(state, "Report_PendingTrips", [&] { kvl::pendingtrips::Fill(s, rows); });
  // Meant to be compared with the raw benchmark's counter; neither benchmark fails when the two
  // differ.
  state.counters["rows"] = static_cast<double>(rows.QIMPRIME.Records());
}
BENCHMARK(BM_Report_PendingTrips)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
