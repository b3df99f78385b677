// Printing 1,000 settlements (KAVREL_BENCH_ROWS gives another number), each
// with two trips of one waybill line, an advance, a fuel note and two trip
// movements: the print data filled by the printing window and laid out in
// pages by the printed settlement; against the same rows read by raw
// prepared statements, one per table and settlement. The ratio is printed
// at the end.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <string>

#include "bench_company.h"
#include "bench_fill.h"
#include "bench_timing.h"
#include "data/frame/globals.h"
#include "runtime/abc/files/open_tables.h"
#include "runtime/storage/session.h"
#include "runtime/storage/storage.h"
#include "tables/catalogs.h"
#include "tables/collaborators.h"
#include "tables/control.h"
#include "tables/documents.h"
#include "tables/driver_catalogs.h"
#include "tables/drivers_routes.h"
#include "tables/sales.h"
#include "tables/traffic_catalogs.h"
#include "tables/trip_movements.h"
#include "tables/trips.h"
#include "tables/units.h"
#include "traffic/settlements/settlement_print.h"

namespace {

// The dates of the fill are offsets from this day, which is also set as the program's date in GLO.
constexpr kvl::LONG kToday = 80000;
constexpr int kDrivers = 200;

using kvl::bench::Fill;
using kvl::bench::Timed;

// The labels must match those given to Timed in the two benchmarks below.
kvl::bench::Ratios ratios{"settlement printing", {{"PrintSettlements", "Print_FillAndPages", "Raw_SettlementRows"}},
                          1e3, "ms"};

// Builds rows that hang together by number: settlement s owns trips 2s - 1 and 2s, their waybill
// lines, advance s, fuel note s and movements 2s - 1 and 2s. That makes eight rows under each
// settlement.
struct Data {
  kvl::bench::Company company{"kavrel-settlement-print-bench"};
  sqlite3* db = nullptr;
  int settlements = kvl::bench::RowsWanted(1000);

  Data() {
    using namespace kvl;
    const std::string& base = company.base;
    const int n = settlements;
    Fill<KVL03600>(desc::KVL03600, base + "KVL03600.Kdt", kDrivers, [](KVL03600& r, int i) {
      r.KVL03601 = static_cast<ULONG>(i);
      r.KVL03402 = "Operador " + std::to_string(i);
    });
    Fill<KVL03800>(desc::KVL03800, base + "KVL03800.Kdt", 2, [](KVL03800& r, int i) {
      r.KVL03801 = static_cast<ULONG>(i);
      r.KVL03802 = "Concepto " + std::to_string(i);
      // The two concepts differ in KVL03803, and the movements below alternate between them, so
      // each settlement has one movement of either kind.
      r.KVL03803 = i == 1 ? "Cargo" : "Crédito";
    });
    Fill<KVL03900>(desc::KVL03900, base + "KVL03900.Kdt", n, [](KVL03900& r, int i) {
      r.KVL03901 = static_cast<ULONG>(i);
      // Stays within 1 to 200, the drivers filled above: settlement 199 gets driver 200 and
      // settlement 200 gets driver 1. The raw query uses an inner join and would drop a settlement
      // whose driver did not exist.
      r.KVL03902 = static_cast<ULONG>(i % kDrivers + 1);
      r.KVL03913 = static_cast<ULONG>(kToday - 30);
      r.KVL03914 = static_cast<ULONG>(kToday);
      r.KVL03904 = kvl::Number(1000 + i % 900);
      r.KVL03905 = kvl::Number(300);
      r.KVL03909 = kvl::Number(12);
    });
    Fill<KVL03910>(desc::KVL03910, base + "KVL03910.Kdt", 2 * n, [](KVL03910& r, int i) {
      r.KVL03911 = "MTY";
      r.KVL03912 = static_cast<ULONG>(i);
      r.KVL03915 = kToday - 20;
      r.KVL03916 = kToday - 18;
      r.KVL03920 = 1000;
      r.KVL03921 = 1500;
      // Integer division pairs the rows: trips 1 and 2 give settlement 1, trips 3 and 4 give
      // settlement 2. Twice as many trips as settlements are filled, so the last settlement has
      // its two as well.
      r.KVL03924 = static_cast<ULONG>((i + 1) / 2);
    });
    // Carries the office and number of trip i but no settlement number. A waybill line is reached
    // only through its trip, which is why the raw query for this table needs a subquery.
    Fill<KVL03920>(desc::KVL03920, base + "KVL03920.Kdt", 2 * n, [](KVL03920& r, int i) {
      r.KVL03921 = "MTY";
      r.KVL03922 = static_cast<ULONG>(i);
      r.KVL03923 = "CP";
      r.KVL03924 = static_cast<ULONG>(i);
      r.KVL03926 = "Cargado";
      r.KVL03927 = kvl::Number(2000);
      r.KVL03928 = kvl::Number(200);
    });
    Fill<KVL03950>(desc::KVL03950, base + "KVL03950.Kdt", n, [](KVL03950& r, int i) {
      r.KVL03951 = static_cast<ULONG>(i);
      r.KVL03955 = kToday - 10;
      r.KVL03958 = kvl::Number(300);
      r.KVL03960 = static_cast<ULONG>(i);
    });
    Fill<KVL03940>(desc::KVL03940, base + "KVL03940.Kdt", n, [](KVL03940& r, int i) {
      r.KVL03953 = "A";
      r.KVL03954 = static_cast<ULONG>(i);
      r.KVL03945 = kvl::Number(50);
      r.KVL03959 = kvl::Number(1160);
      r.KVL03958 = kvl::Number(160);
      r.KVL03960 = static_cast<ULONG>(i);
      r.KVL03962 = "Contado";
    });
    Fill<KVL03930>(desc::KVL03930, base + "KVL03930.Kdt", 2 * n, [](KVL03930& r, int i) {
      // Odd movements take concept 2 and even ones concept 1. Settlement 3, for instance, has
      // movement 5 of concept 2 and movement 6 of concept 1.
      r.KVL03934 = static_cast<ULONG>(i % 2 + 1);
      r.KVL03936 = "A";
      r.KVL03937 = static_cast<ULONG>(i);
      r.KVL03940 = kToday - 5;
      r.KVL03944 = kvl::Number(116);
      r.KVL03943 = kvl::Number(16);
      // The same pairing as for the trips.
      r.KVL03945 = static_cast<ULONG>((i + 1) / 2);
    });
    // Opened before the raw handle is asked for through it. The raw statements then read all the
    // tables over that one connection.
    Access::KVL03900->Open();
    db = kvl::bench::Company::RawDb(Access::KVL03900);
    GLO.KVLFECHA = kToday;
  }
};

Data& data() {
  static Data d;
  return d;
}

// The baseline reads the settlements with their driver once, then runs five queries for each
// settlement. With 1,000 settlements that is 5,001 executions returning 9,000 rows, with nothing
// added up or laid out.
void BM_Raw_SettlementRows(benchmark::State& state) {
  sqlite3* db = data().db;
  // The first statement takes no parameter. The other five each take the settlement number as
  // their only one, so a single loop can bind and run them all.
  const char* sql[] = {
      "SELECT l.*, o.KVL03402 FROM \"main\".\"KVL03900\" l JOIN \"main\".\"KVL03600\" o ON o.KVL03601 = l.KVL03902"
      " ORDER BY l.KVL03901",
      "SELECT * FROM \"main\".\"KVL03910\" WHERE KVL03924 = ?",
      "SELECT * FROM \"main\".\"KVL03920\" WHERE KVL03921 = 'MTY' AND KVL03922 IN"
      " (SELECT KVL03912 FROM \"main\".\"KVL03910\" WHERE KVL03924 = ?)",
      "SELECT * FROM \"main\".\"KVL03950\" WHERE KVL03960 = ?",
      "SELECT * FROM \"main\".\"KVL03940\" WHERE KVL03960 = ?",
      "SELECT m.*, c.KVL03802 FROM \"main\".\"KVL03930\" m JOIN \"main\".\"KVL03800\" c ON c.KVL03801 = m.KVL03934"
      " WHERE m.KVL03945 = ?"};
  sqlite3_stmt* st[6] = {};
  for (int i = 0; i < 6; ++i)
    if (sqlite3_prepare_v2(db, sql[i], -1, &st[i], nullptr) != SQLITE_OK) return kvl::bench::Fail(state, sqlite3_errmsg(db));
  const int n = data().settlements;
  Timed(state, "Raw_SettlementRows", [&] {
    benchmark::DoNotOptimize(kvl::bench::RawRows(st[0]));
    // The fill numbers the settlements from 1 to n without gaps, so counting gives the folios and
    // they need not be kept from the first query.
    for (int folio = 1; folio <= n; ++folio)
      for (int i = 1; i < 6; ++i) {
        sqlite3_bind_int(st[i], 1, folio);
        benchmark::DoNotOptimize(kvl::bench::RawRows(st[i]));
      }
  });
  for (sqlite3_stmt* s : st) sqlite3_finalize(s);
}
BENCHMARK(BM_Raw_SettlementRows)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_Print_FillAndPages(benchmark::State& state) {
  using namespace kvl;
  data();
  // Opened before the timing and held until the function ends, so the runs measure filling and
  // layout and not the opening of tables.
  OpenTables open({&*Access::KVL00000, &*Access::KVL03000, &*Access::KVL02000, &*Access::KVL03900,
                   &*Access::KVL03600, &*Access::KVL03910, &*Access::KVL03920, &*Access::KVL02820,
                   &*Access::KVL02840, &*Access::KVL03400, &*Access::KVL03310, &*Access::KVL03950,
                   &*Access::KVL03930, &*Access::KVL03800, &*Access::KVL03940, &*Access::KVL03820,
                   &*Access::KVL43400, &*Access::KVL01200, &*Access::KVL03210, &*Access::KVL01600});
  std::size_t pages = 0;
  Timed(state, "Print_FillAndPages", [&] {
    // The run and the report are made anew each time, so rows and pages do not pile up. The report
    // is built from the run and declared after it, which means it is destroyed first.
    settlements::PrintRun run;
    settlements::FillPrintRun({.yield = 1}, run);
    report::Report<settlements::SettlementRow> report;
    // Returns the band that is printed once for each row. It is held by reference, so the report
    // must stay alive while the rows are printed.
    report::Band& detail = settlements::BuildSettlementReport(report, run);
    report.Open();
    // Rows of the queue are numbered from 1. Get(i) loads row i into the queue's current record,
    // which Print then receives, and a false result past the last row ends the loop.
    for (std::size_t i = 1; run.QIMPRIME.Get(i); ++i) report.Print(detail, *run.QIMPRIME);
    report.Close();
    // Read after Close, when the report is complete. Each run overwrites the value, so the counter
    // shows the pages of a single run.
    pages = report.PageCount();
  });
  state.counters["pages"] = static_cast<double>(pages);
}
BENCHMARK(BM_Print_FillAndPages)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
