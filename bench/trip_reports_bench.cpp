// The waybills without trip report over 1,000,000 documents of one type
// (KAVREL_BENCH_ROWS gives another number), nine in ten carried by a trip
// line, and the equipment inventory over 5,000 units and 5,000 trailers
// with 1,000,000 trip reports of one line each (the same number), some
// work orders open: each run of the report's selection against the raw
// SQLite statement that reads what it answers from the same database. The
// ratios are printed at the end.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "bench_company.h"
#include "bench_fill.h"
#include "bench_timing.h"
#include "data/frame/globals.h"
#include "runtime/storage/session.h"
#include "runtime/storage/storage.h"
#include "tables/catalogs.h"
#include "tables/clients.h"
#include "tables/documents.h"
#include "tables/drivers_routes.h"
#include "tables/maintenance_plans.h"
#include "tables/sales.h"
#include "tables/suppliers.h"
#include "tables/traffic_catalogs.h"
#include "tables/trips.h"
#include "tables/units.h"
#include "tables/work_orders.h"
#include "traffic/tripreports/equipment_inventory.h"
#include "traffic/tripreports/waybills_without_trip.h"

namespace {

// A fixed day number that the trips, documents and work orders are dated back from, so a fill
// gives the same dates whatever day the benchmark runs.
constexpr kvl::LONG kToday = 80000;
// The fills below reduce the row number modulo one of these counts and add 1, which keeps a
// reference within 1 to the count and so on a row that exists.
constexpr int kUnits = 5000, kTrailers = 5000, kDrivers = 2000, kRoutes = 300, kCities = 200, kClients = 1000;

using kvl::bench::Timed;

// The second and third texts of each row are the names the benchmarks pass to Timed. A name
// changed in one place has to change in the other, or the ratio loses its measurement.
kvl::bench::Ratios ratios{"trip reports",
                          {{"Waybills without trip", "Report_FreeWaybills", "Raw_FreeWaybills"},
                           {"Equipment inventory", "Report_Inventory", "Raw_Inventory"}}};

using kvl::bench::Fill;

// The filled company, shared by the benchmarks through data(). The member order matters: company
// supplies the path the constructor writes to, and trips is initialised from documents, so it must
// stay declared after it.
struct Data {
  kvl::bench::Company company{"kavrel-trip-reports-bench"};
  sqlite3* db = nullptr;
  int documents = kvl::bench::RowsWanted(1000000);
  // One trip per document lets trip, trip line and document share the number i, which the fills of
  // the lines and of the free documents rely on.
  int trips = documents;

  // Writes the tables by file path first, then opens them through their Access objects, and only
  // then takes the raw connection and sets the globals.
  Data() {
    using namespace kvl;
    const std::string& base = company.base;
    Fill<KVL03600>(desc::KVL03600, base + "KVL03600.Kdt", kDrivers, [](KVL03600& r, int i) {
      r.KVL03601 = static_cast<ULONG>(i);
      r.KVL03402 = "Operador " + std::to_string(i);
    });
    Fill<KVL01200>(desc::KVL01200, base + "KVL01200.Kdt", kCities, [](KVL01200& r, int i) {
      r.KVL01201 = static_cast<ULONG>(i);
      r.KVL01202 = "Ciudad " + std::to_string(i);
    });
    Fill<KVL00100>(desc::KVL00100, base + "KVL00100.Kdt", kClients, [](KVL00100& r, int i) {
      r.KVL00101 = static_cast<ULONG>(i);
      r.KVL00102 = "Cliente " + std::to_string(i);
    });
    Fill<KVL02100>(desc::KVL02100, base + "KVL02100.Kdt", 1, [](KVL02100& r, int) {
      r.KVL02101 = "CP";
      r.KVL02102 = "Carta Porte";
    });
    Fill<KVL03400>(desc::KVL03400, base + "KVL03400.Kdt", kRoutes, [](KVL03400& r, int i) {
      r.KVL03401 = static_cast<ULONG>(i);
      r.KVL03402 = "Ruta " + std::to_string(i);
      r.KVL03403 = static_cast<ULONG>(i % kCities + 1);
      // The shift by 7 cities keeps the two ends of a route different. Route 195 runs from city
      // 196 to city 3, since 202 % 200 + 1 = 3.
      r.KVL03404 = static_cast<ULONG>((i + 7) % kCities + 1);
    });
    Fill<KVL03200>(desc::KVL03200, base + "KVL03200.Kdt", 10, [](KVL03200& r, int i) {
      r.KVL03201 = static_cast<ULONG>(i);
      r.KVL03202 = "Tipo " + std::to_string(i);
    });
    Fill<KVL03300>(desc::KVL03300, base + "KVL03300.Kdt", 10, [](KVL03300& r, int i) {
      r.KVL03301 = static_cast<ULONG>(i);
      r.KVL03302 = "Tipo " + std::to_string(i);
    });
    Fill<KVL03210>(desc::KVL03210, base + "KVL03210.Kdt", kUnits, [](KVL03210& r, int i) {
      r.KVL03211 = static_cast<ULONG>(i);
      r.KVL03212 = "ECO-" + std::to_string(i);
      r.KVL03213 = static_cast<ULONG>(i % 10 + 1);
      r.KVL03220 = static_cast<ULONG>(i % kDrivers + 1);
      // Every 50th unit carries day 79900 here; 0 stands for no date.
      r.KVL03232 = i % 50 == 0 ? kToday - 100 : 0;
      r.KVL03235 = static_cast<ULONG>(i % kTrailers + 1);
    });
    Fill<KVL03310>(desc::KVL03310, base + "KVL03310.Kdt", kTrailers, [](KVL03310& r, int i) {
      r.KVL03311 = static_cast<ULONG>(i);
      r.KVL03312 = "R-" + std::to_string(i);
      r.KVL03314 = static_cast<ULONG>(i % 10 + 1);
    });
    // The trips of each unit in the order they were made; every third last
    // trip still on the road.
    Fill<KVL03910>(desc::KVL03910, base + "KVL03910.Kdt", trips, [this](KVL03910& r, int i) {
      r.KVL03911 = "MTY";
      r.KVL03912 = static_cast<ULONG>(i);
      r.KVL03913 = "Cargado";
      // A hundred trips share a day and the dates never fall as i grows. Of 1,000,000 trips, trip
      // 1 is on day 70001 (999,999 / 100 = 9,999 days back) and the last hundred are on day 80000.
      r.KVL03915 = kToday - (trips - i) / 100;
      // The last kUnits trips hold exactly one for each unit, because the unit number below cycles
      // through all of them. Among those, a trip number divisible by 3 gets 0, no end date; the
      // other trips end the day after they start.
      r.KVL03916 = i > trips - kUnits && i % 3 == 0 ? 0 : r.KVL03915 + 1;
      r.KVL03918 = static_cast<ULONG>(i % kUnits + 1);
      r.KVL03919 = static_cast<ULONG>(i % kRoutes + 1);
      r.KVL03925 = static_cast<ULONG>(i % kDrivers + 1);
      // Every 97th trip is cancelled, so the raw inventory cannot simply take the newest trip of a
      // unit but has to pass over these.
      r.KVL03926 = i % 97 == 0 ? 1 : 0;
    });
    // One line per trip, nine in ten carrying a document of the type.
    Fill<KVL03920>(desc::KVL03920, base + "KVL03920.Kdt", trips, [](KVL03920& r, int i) {
      r.KVL03921 = "MTY";
      r.KVL03922 = static_cast<ULONG>(i);
      if (i % 10 != 0) {
        r.KVL03923 = "CP";
        r.KVL03924 = static_cast<ULONG>(i);
      }
      r.KVL03925 = static_cast<ULONG>(i % kTrailers + 1);
      r.KVL03926 = "Cargado";
      r.KVL03927 = Number(1000 + i % 500);
    });
    Fill<KVL02800>(desc::KVL02800, base + "KVL02800.Kdt", documents, [](KVL02800& r, int i) {
      r.KVL02801 = "CP";
      r.KVL02802 = static_cast<ULONG>(i);
      r.KVL02803 = static_cast<ULONG>(i % kClients + 1);
      // The days repeat every 365 documents, so date order is not number order: free document 370
      // falls on day 79995, after document 10 on day 79990. Ordering by date therefore takes real
      // work.
      r.KVL02805 = kToday - i % 365;
      r.KVL02821 = Number(2000 + i % 900);
      // Documents 1010, 2020 and so on are free and flagged at once. Of the 100,000 free ones
      // among 1,000,000, the raw statement's KVL02831 = 0 drops these 990 and leaves 99,010.
      r.KVL02831 = i % 101 == 0 ? 1 : 0;
    });
    // The waybill data and places of the free documents.
    const int free = documents / 10;
    Fill<KVL02830>(desc::KVL02830, base + "KVL02830.Kdt", free, [](KVL02830& r, int i) {
      r.KVL02831 = "CP";
      r.KVL02832 = static_cast<ULONG>(i * 10);
      r.KVL02838 = static_cast<ULONG>(i % kUnits + 1);
      r.KVL02843 = static_cast<ULONG>(i % kDrivers + 1);
    });
    Fill<KVL02840>(desc::KVL02840, base + "KVL02840.Kdt", 2 * free, [](KVL02840& r, int i) {
      r.KVL02841 = "CP";
      // Two rows in a row belong to one document: i = 1 and i = 2 both give 10, i = 3 and i = 4
      // give 20. The odd one is the origin and the even one the destination, so each place
      // subquery finds one row.
      r.KVL02842 = static_cast<ULONG>((i + 1) / 2 * 10);
      r.KVL02843 = i % 2 ? "Origen" : "Destino";
      r.KVL02858 = static_cast<ULONG>(i % kCities + 1);
    });
    // An open work order for every 25th unit and trailer.
    Fill<KVL09800>(desc::KVL09800, base + "KVL09800.Kdt", 400, [](KVL09800& r, int i) {
      r.KVL09801 = static_cast<ULONG>(i);
      r.KVL09802 = kToday - 3;
      r.KVL09805 = i % 2 ? "Unidad" : "Remolque";
      // The product wraps at 5,000, so order 1 falls on unit 26, order 200 on trailer 1 and order
      // 201 on unit 26 again: a unit or trailer that has orders here has two. The modulus serves
      // trailers too, as both counts are equal.
      r.KVL09806 = static_cast<ULONG>(i * 25 % kUnits + 1);
    });
    Fill<KVL09910>(desc::KVL09910, base + "KVL09910.Kdt", 800, [](KVL09910& r, int i) {
      // Tasks 1 and 2 go to order 1, tasks 3 and 4 to order 2. Each order's labour thus sums to
      // 600, and its last task has KVL09912 = 1.
      r.KVL09911 = static_cast<ULONG>((i + 1) / 2);
      r.KVL09912 = static_cast<ULONG>(i % 2 + 1);
      r.KVL09916 = Number(300);
    });
    // KVL00500 and KVL09100 get no rows here, but the raw inventory prepares statements on them,
    // so they belong in the list as well.
    bench::Company::Open({Access::KVL03910, Access::KVL03920, Access::KVL03210, Access::KVL03310, Access::KVL03100,
                          Access::KVL03400, Access::KVL03600, Access::KVL03200, Access::KVL03300, Access::KVL02800,
                          Access::KVL02830, Access::KVL02840, Access::KVL00100, Access::KVL02100, Access::KVL01200,
                          Access::KVL00500, Access::KVL09800, Access::KVL09910, Access::KVL09100, Access::KVL00400});
    // One table's connection serves all the raw statements, which name every table in main. They
    // also compare with KVL_NOCASE, which is not one of SQLite's built-in collations, so the
    // connection must have it registered.
    db = bench::Company::RawDb(Access::KVL02800);
    // The same two texts the work orders above store in KVL09805.
    GLO.NOMBRES[1] = "Unidad";
    GLO.NOMBRES[2] = "Remolque";
    GLO.NOMBRE = "Transportes Uno";
  }
};

// The company is filled on the first call and kept for the later benchmarks, whichever of them
// runs first.
Data& data() {
  static Data d;
  return d;
}

// Returns null after printing the statement and SQLite's message when it does not compile, so
// callers must check before stepping. Its use of data() also builds the company for the raw
// benchmarks.
sqlite3_stmt* Prepare(const std::string& sql) {
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(data().db, sql.c_str(), -1, &st, nullptr) != SQLITE_OK)
    kvl::bench::Failed("%s: %s\n", sql.c_str(), sqlite3_errmsg(data().db));
  return st;
}

// The free documents of the type with their waybill data, client and places.
void BM_Raw_FreeWaybills(benchmark::State& state) {
  sqlite3_stmt* st = Prepare(
      "SELECT d.KVL02802, d.KVL02805, d.KVL02821, w.KVL02838, w.KVL02843, c.KVL00102,"
      " (SELECT o.KVL02858 FROM \"main\".\"KVL02840\" o WHERE o.KVL02841 COLLATE KVL_NOCASE = d.KVL02801"
      "   AND o.KVL02842 = d.KVL02802 AND o.KVL02843 COLLATE KVL_NOCASE = 'Origen'),"
      " (SELECT o.KVL02858 FROM \"main\".\"KVL02840\" o WHERE o.KVL02841 COLLATE KVL_NOCASE = d.KVL02801"
      "   AND o.KVL02842 = d.KVL02802 AND o.KVL02843 COLLATE KVL_NOCASE = 'Destino')"
      " FROM \"main\".\"KVL02800\" d"
      " JOIN \"main\".\"KVL02830\" w ON w.KVL02831 COLLATE KVL_NOCASE = d.KVL02801 AND w.KVL02832 = d.KVL02802"
      " LEFT JOIN \"main\".\"KVL00100\" c ON c.KVL00101 = d.KVL02803 AND c.KVL00101A COLLATE KVL_NOCASE = d.KVL02803A"
      " WHERE d.KVL02801 COLLATE KVL_NOCASE = 'CP' AND d.KVL02831 = 0 AND NOT EXISTS (SELECT 1 FROM \"main\".\"KVL03920\" l"
      "   WHERE l.KVL03923 COLLATE KVL_NOCASE = d.KVL02801 AND l.KVL03924 = d.KVL02802)"
      " ORDER BY d.KVL02805, d.KVL02802");
  if (st == nullptr) return kvl::bench::Fail(state, "the statement does not prepare");
  int rows = 0;
  // Preparing stays outside the measured time; only reading the rows counts.
  Timed(state, "Raw_FreeWaybills", [&] { rows = kvl::bench::RawRows(st); });
  state.counters["rows"] = rows;
  sqlite3_finalize(st);
}
// Two fixed iterations replace the library's own search for a count, which would repeat a run this
// long.
BENCHMARK(BM_Raw_FreeWaybills)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_Report_FreeWaybills(benchmark::State& state) {
  // Called for its effect alone: the tables must be filled and open before the report runs, and
  // outside the measured time.
  data();
  kvl::freewaybills::Selection s;
  s.type = "CP";
  kvl::freewaybills::WaybillData rows;
  Timed(state, "Report_FreeWaybills", [&] { kvl::freewaybills::Fill(s, rows); });
  state.counters["rows"] = static_cast<double>(rows.QIMPRIME.Records());
}
BENCHMARK(BM_Report_FreeWaybills)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(2);

// Each unit's last trip that is not cancelled, with the trip's lines, and
// each trailer's last line on a trip that is not cancelled, in the columns
// the rows show (numbers, drivers, trailers, withdrawal); the open work
// orders with their tasks' labour and last task; and, read once each, the
// routes' cities and the catalogs' texts the rows name.
void BM_Raw_Inventory(benchmark::State& state) {
  // The last trip is the highest _pos, not the latest date. Cancelled trips are left out inside
  // the subquery, so a unit falls back to an earlier one: with 1,000,000 trips, unit 27 skips
  // cancelled trip 995,026 and shows 990,026. A unit without trips stays, with nulls.
  sqlite3_stmt* units = Prepare(
      "SELECT u.KVL03211, u.KVL03212, u.KVL03213, u.KVL03220, u.KVL03232, u.KVL03233, u.KVL03235, u.KVL03236,"
      " u.KVL03237, t.KVL03915, t.KVL03916, t.KVL03919, t.KVL03925, l.KVL03923, l.KVL03924, l.KVL03925, l.KVL03927"
      " FROM \"main\".\"KVL03210\" u LEFT JOIN \"main\".\"KVL03910\" t ON t._pos ="
      " (SELECT MAX(x._pos) FROM \"main\".\"KVL03910\" x WHERE x.KVL03918 = u.KVL03211 AND x.KVL03926 = 0)"
      " LEFT JOIN \"main\".\"KVL03920\" l ON l.KVL03921 COLLATE KVL_NOCASE = t.KVL03911 AND l.KVL03922 = t.KVL03912"
      " ORDER BY u.KVL03213, u._pos, l._pos");
  // Goes the other way round from the units: a trailer is named on the trip line, so the last line
  // is found first and its trip joined from it. The inner join to the trips is what excludes lines
  // of cancelled ones.
  sqlite3_stmt* trailers = Prepare(
      "SELECT r.KVL03311, r.KVL03312, r.KVL03314, r.KVL03324, r.KVL03325, l.KVL03923, l.KVL03924, l.KVL03927,"
      " t.KVL03915, t.KVL03916, t.KVL03919, t.KVL03925 FROM \"main\".\"KVL03310\" r"
      " LEFT JOIN \"main\".\"KVL03920\" l ON l._pos = (SELECT MAX(y._pos) FROM \"main\".\"KVL03920\" y"
      "   JOIN \"main\".\"KVL03910\" z ON z.KVL03911 COLLATE KVL_NOCASE = y.KVL03921 AND z.KVL03912 = y.KVL03922 AND z.KVL03926 = 0"
      "   WHERE y.KVL03925 = r.KVL03311)"
      " LEFT JOIN \"main\".\"KVL03910\" t ON t.KVL03911 COLLATE KVL_NOCASE = l.KVL03921 AND t.KVL03912 = l.KVL03922"
      " ORDER BY r.KVL03314, r._pos");
  // An order without tasks would still give a row, with null for the sum and the last task.
  sqlite3_stmt* orders = Prepare(
      "SELECT o.KVL09801, o.KVL09802, o.KVL09803, o.KVL09805, o.KVL09806, o.KVL09809, o.KVL09809A,"
      " (SELECT SUM(k.KVL09916) FROM \"main\".\"KVL09910\" k WHERE k.KVL09911 = o.KVL09801),"
      " (SELECT k.KVL09912 FROM \"main\".\"KVL09910\" k WHERE k.KVL09911 = o.KVL09801 ORDER BY k._pos DESC LIMIT 1)"
      " FROM \"main\".\"KVL09800\" o WHERE o.KVL09804 = 0 AND o.KVL09819 = 0 ORDER BY o._pos");
  std::vector<sqlite3_stmt*> named;
  for (const char* sql : {"SELECT KVL03401, KVL03403, KVL03404, KVL03405 FROM \"main\".\"KVL03400\"",
                          "SELECT KVL03601, KVL03402 FROM \"main\".\"KVL03600\"",
                          "SELECT KVL01201, KVL01202 FROM \"main\".\"KVL01200\"",
                          "SELECT KVL03201, KVL03202 FROM \"main\".\"KVL03200\"",
                          "SELECT KVL03301, KVL03302 FROM \"main\".\"KVL03300\"",
                          "SELECT KVL00501, KVL00502 FROM \"main\".\"KVL00500\"",
                          "SELECT KVL09101, KVL09102 FROM \"main\".\"KVL09100\""})
    named.push_back(Prepare(sql));
  if (units == nullptr || trailers == nullptr || orders == nullptr ||
      std::find(named.begin(), named.end(), nullptr) != named.end())
    return kvl::bench::Fail(state, "the statements do not prepare");
  int rows = 0;
  Timed(state, "Raw_Inventory", [&] {
    // Everything the inventory draws on is read inside one measured run, but only the units and
    // trailers are counted: 5,000 + 5,000 = 10,000 rows, since a trip has one line here.
    for (sqlite3_stmt* st : named) kvl::bench::RawRows(st);
    kvl::bench::RawRows(orders);
    rows = kvl::bench::RawRows(units) + kvl::bench::RawRows(trailers);
  });
  state.counters["rows"] = rows;
  for (sqlite3_stmt* st : named) sqlite3_finalize(st);
  sqlite3_finalize(units);
  sqlite3_finalize(trailers);
  sqlite3_finalize(orders);
}
BENCHMARK(BM_Raw_Inventory)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_Report_Inventory(benchmark::State& state) {
  data();
  kvl::inventory::Selection s;
  // Kept outside the measured call so that the rows of the last run can be counted after it.
  kvl::inventory::EquipmentData rows;
  Timed(state, "Report_Inventory", [&] { kvl::inventory::Fill(s, rows); });
  state.counters["rows"] = static_cast<double>(rows.QIMPRIME.Records());
}
BENCHMARK(BM_Report_Inventory)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
