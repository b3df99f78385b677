// The tyre inventory, mounted tyres and statistics queues over 10,000
// tyres with ten mountings each (KAVREL_BENCH_ROWS sets how many tyres;
// 100000 gives the long run over 1,000,000 mountings), half on units and
// half on trailers, one trip per tyre over 1,000 units. Each against one
// raw prepared statement reading the same tyres joined to their mountings
// in the same order. The ratios are printed at the end.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <string>

#include "bench_company.h"
#include "bench_fill.h"
#include "bench_timing.h"
#include "data/frame/globals.h"
#include "tables/catalogs.h"
#include "tables/collaborators.h"
#include "tables/drivers_routes.h"
#include "tables/suppliers.h"
#include "tables/trips.h"
#include "tables/tyres.h"
#include "tables/units.h"
#include "tyres/reports/tyre_reports.h"

namespace {

using kvl::bench::Timed;

// All three reports are set against the same raw reading, so that benchmark has to run for any of
// the ratios to have its base.
kvl::bench::Ratios ratios{"tyre reports",
                          {{"Inventory", "Report_Inventory", "Raw_TyresAndMountings"},
                           {"MountedTyres", "Report_MountedTyres", "Raw_TyresAndMountings"},
                           {"Statistics", "Report_Statistics", "Raw_TyresAndMountings"}}};

// Fills its tables with SQL instead of record by record. The connection, the schema name and Exec
// are used here without being declared, as they come from the base.
struct Data : kvl::bench::RawDatabase {
  kvl::bench::Company company{"kavrel-tyre-reports-bench", true};
  // Mountings, trips and trip lines grow with this number, while units and trailers stay at 1,000
  // and 500.
  int tyres = kvl::bench::RowsWanted(10000);

  Data() {
    using namespace kvl;
    // Opening comes first, because the inserts below need the tables to exist.
    bench::Company::Open({Access::KVL04100, Access::KVL04900, Access::KVL03210, Access::KVL03310,
                          Access::KVL04810, Access::KVL04800, Access::KVL04700, Access::KVL03910,
                          Access::KVL03920, Access::KVL01600, Access::KVL00400, Access::KVL04200});
    // Comes before the first Exec, as the statements run on the attached database and are built
    // with its schema name.
    Attach(Access::KVL04100);
    // One transaction around all the inserts spares a commit for each of them.
    Exec("BEGIN IMMEDIATE");
    Exec(bench::UpTo(tyres) + "INSERT INTO " + schema +
         ".\"KVL04100\"(KVL04101, KVL04103, KVL04105, KVL04109, KVL04112, KVL04116, KVL04120, KVL04122)"
         " SELECT i, 'E' || i, i % 20 + 1, 8, 70000, 1500, i % 12, CASE WHEN i % 50 = 0 THEN 71000 ELSE 0 END"
         " FROM n");
    // Ten mountings a tyre, the last one open: tyre i on unit i % 1000 + 1 or
    // on trailer i % 500 + 1.
    Exec(bench::UpTo(tyres * 10) + "INSERT INTO " + schema +
         ".\"KVL04900\"(KVL04901, KVL04902, KVL04903, KVL04904, KVL04905, KVL04906, KVL04907, KVL04910)"
         " SELECT CASE WHEN i % 2 = 0 THEN 'Unidad' ELSE 'Remolque' END,"
         " CASE WHEN i % 2 = 0 THEN (i / 10) % 1000 + 1 ELSE (i / 10) % 500 + 1 END,"
         " (i - 1) / 10 + 1, 'Delantero', 'Izquierdo', 'Exterior', 70000 + i % 10,"
         " CASE WHEN i % 10 = 0 THEN 0 ELSE 70001 + i % 10 END FROM n ORDER BY (i - 1) / 10 + 1, i");
    // Covers every unit number the mountings name. Mounting 20, for example, belongs to tyre (20 -
    // 1) / 10 + 1 = 2, sits on unit 20 / 10 % 1000 + 1 = 3 and, as a multiple of 10, has no end
    // date.
    Exec(bench::UpTo(1000) + "INSERT INTO " + schema +
         ".\"KVL03210\"(KVL03211, KVL03212, KVL03235) SELECT i, 'U' || i, i % 500 + 1 FROM n");
    Exec(bench::UpTo(500) + "INSERT INTO " + schema + ".\"KVL03310\"(KVL03311, KVL03312) SELECT i, 'R' || i FROM n");
    // Trip i runs on the unit that holds tyre i's open mounting: trip 2 is on unit 3, like
    // mounting 20. The last two values differ by i % 700, so trip 700 has a difference of 0.
    Exec(bench::UpTo(tyres) + "INSERT INTO " + schema +
         ".\"KVL03910\"(KVL03911, KVL03912, KVL03915, KVL03918, KVL03920, KVL03921)"
         " SELECT 'MTY', i, 70000 + i % 20, i % 1000 + 1, 1000, 1000 + i % 700 FROM n");
    // One line per trip, tied to it by 'MTY' and the same number.
    Exec(bench::UpTo(tyres) + "INSERT INTO " + schema +
         ".\"KVL03920\"(KVL03921, KVL03922, KVL03923, KVL03924, KVL03925, KVL03926)"
         " SELECT 'MTY', i, 'CP', i, i % 500 + 1, 'Cargado' FROM n");
    // Until here another connection to the database would not see the rows.
    Exec("COMMIT");
    // A fixed day later than the trips (up to 70019) and the ends of mountings (up to 70010), but
    // before the 71000 set on every 50th tyre.
    GLO.KVLFECHA = 70030;
  }
};

Data& data() {
  static Data d;
  return d;
}

void BM_Raw_TyresAndMountings(benchmark::State& state) {
  const std::string& s = data().schema;
  // The left join keeps a tyre that has no mountings. With ten each, 10,000 tyres give 100,000
  // rows, in the order the mountings were stored.
  sqlite3_stmt* st = kvl::bench::RawPrepare(
      data().db, "SELECT l.KVL04101, l.KVL04103, l.KVL04109, l.KVL04112, l.KVL04120, l.KVL04122, m.KVL04901,"
                 " m.KVL04902, m.KVL04904, m.KVL04905, m.KVL04906, m.KVL04907, m.KVL04910 FROM " + s +
                     ".\"KVL04100\" l LEFT JOIN " + s +
                     ".\"KVL04900\" m ON m.KVL04903 = l.KVL04101 ORDER BY l.KVL04101, m._pos");
  if (st == nullptr) return kvl::bench::Fail(state, "the join does not prepare");
  int rows = 0;
  Timed(state, "Raw_TyresAndMountings", [&] { rows = kvl::bench::RawRows(st); });
  state.counters["rows"] = rows;
  sqlite3_finalize(st);
}
BENCHMARK(BM_Raw_TyresAndMountings)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_Report_Inventory(benchmark::State& state) {
  data();
  // The report's own Data, not the struct of that name above.
  kvl::tyrereports::inventory::Data d;
  std::size_t rows = 0;
  // The empty braces pass a default-made selection; the count kept is that of the last run.
  Timed(state, "Report_Inventory", [&] { rows = kvl::tyrereports::inventory::Fill({}, d); });
  state.counters["rows"] = static_cast<double>(rows);
}
BENCHMARK(BM_Report_Inventory)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_Report_MountedTyres(benchmark::State& state) {
  // Fill gets no handle to the company, so it depends on the tables and globals this call sets up.
  data();
  kvl::tyrereports::mounted::Data d;
  std::size_t rows = 0;
  Timed(state, "Report_MountedTyres", [&] { rows = kvl::tyrereports::mounted::Fill({}, d); });
  state.counters["rows"] = static_cast<double>(rows);
}
BENCHMARK(BM_Report_MountedTyres)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_Report_Statistics(benchmark::State& state) {
  data();
  kvl::tyrereports::statistics::Data d;
  std::size_t rows = 0;
  // Measured like the other two, with the fixture already built and the result object reused
  // between runs.
  Timed(state, "Report_Statistics", [&] { rows = kvl::tyrereports::statistics::Fill({}, d); });
  state.counters["rows"] = static_cast<double>(rows);
}
BENCHMARK(BM_Report_Statistics)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
