// The toll-tag import over a statement of 50,000 crossings (KAVREL_BENCH_ROWS
// gives another number) against 10,000 units, 2,000 drivers and 60 booths:
// the statement read into the list of crossings (units by their economic
// number, drivers, booths by number), against reading and splitting its
// lines raw; and the crossings written as movements in one transaction
// (each looked for by its crossing first), against the same rows inserted
// raw by one prepared statement in one transaction. The ratios are printed
// at the end.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "bench_company.h"
#include "bench_timing.h"
#include "bench_trips.h"
#include "runtime/core/datetime.h"
#include "tables/catalogs.h"
#include "tables/control.h"
#include "tables/drivers_routes.h"
#include "tables/trip_movements.h"
#include "tables/units.h"
#include "traffic/iave/iave.h"

namespace {

constexpr int kUnits = 10000, kDrivers = 2000, kBooths = 60;

using kvl::bench::Timed;

// The last two strings in each row are the names the benchmarks below hand to Timed, so a name
// changed here has to change there too. The 1e3 turns seconds into the "ms" printed.
kvl::bench::Ratios ratios{"toll-tag import",
                          {{"ReadStatement", "Iave_ReadStatement", "Raw_ReadLines"},
                           {"WriteMovements", "Iave_WriteMovements", "Raw_InsertMovements"}},
                          1e3,
                          "ms",
                          "raw work"};


// Shared by the four benchmarks. The catalogs and the statement are written by path first; only
// then are the tables opened and the raw connection attached to the one that takes the movements.
struct Data : kvl::bench::RawDatabase {
  kvl::bench::Company company{"kavrel-iave-bench"};
  int lines = kvl::bench::RowsWanted(50000);
  std::string statement;
  // Filled by whichever benchmark first reads the statement and then used by both movement
  // benchmarks, so they write the same crossings.
  kvl::iave::Crossings list;

  Data() {
    using namespace kvl;
    const std::string& base = company.base;
    bench::FillDrivers(base, kDrivers);
    bench::FillUnits(base, kUnits, kDrivers);
    bench::Fill<KVL00600>(desc::KVL00600, base + "KVL00600.Kdt", 1, [](KVL00600& r, int) {
      r.KVL00601 = 1;
      r.KVL00603 = 16;
    });
    bench::Fill<KVL43400>(desc::KVL43400, base + "KVL43400.Kdt", kBooths, [](KVL43400& r, int i) {
      r.KVL43401 = static_cast<ULONG>(i);
      r.KVL43402 = "Caseta " + std::to_string(i);
      r.KVL43418 = 1;
      r.KVL43421 = static_cast<ULONG>(i);
    });
    statement = base + "iave.csv";
    std::ofstream out(statement, std::ios::binary);
    out << "Marca,Unidad,Fecha,Hora,Caseta,Carril,Importe\r\n";
    for (int i = 0; i < lines; ++i) {
      char line[160];
      // One crossing a second, moving to the next day after 86,400. For i = 49999 the day is 1 and
      // the time 13:53:19, with unit ECO-10000, booth 020 and $499.99. Days stay within 1 to 28,
      // so date and time repeat only past 2,419,200 lines.
      const int day = i / 86400 % 28 + 1, second = i % 86400;
      std::snprintf(line, sizeof line, "A,ECO-%d,%02d/03/2011,%02d:%02d:%02d,%03d CASETA,,$%d.%02d\r\n",
                    i % kUnits + 1, day, second / 3600, second / 60 % 60, second % 60, i % kBooths + 1,
                    100 + i % 400, i % 100);
      out << line;
    }
    out.close();
    company.Open({Access::KVL03210, Access::KVL03600, Access::KVL43400, Access::KVL00600, Access::KVL03930});
    Attach(Access::KVL03930);
  }
};

Data& data() {
  static Data d;
  return d;
}

void BM_Raw_ReadLines(benchmark::State& state) {
  std::size_t fields = 0;
  Timed(state, "Raw_ReadLines", [&] {
    std::ifstream in(data().statement, std::ios::binary);
    std::vector<std::string> values;
    for (std::string line; std::getline(in, line);) {
      values.clear();
      std::size_t from = 0;
      // Two commas in a row give an empty string that still counts:
      // A,ECO-1,01/03/2011,00:00:00,001 CASETA,,$100.00 splits into 7 values, the last one added
      // after the loop.
      for (std::size_t comma; (comma = line.find(',', from)) != std::string::npos; from = comma + 1)
        values.push_back(line.substr(from, comma - from));
      values.push_back(line.substr(from));
      fields += values.size();
    }
  });
  // Uses the count, so the compiler can't drop the splitting as work without a result.
  benchmark::DoNotOptimize(fields);
}
BENCHMARK(BM_Raw_ReadLines)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_Iave_ReadStatement(benchmark::State& state) {
  Data& d = data();
  Timed(state, "Iave_ReadStatement", [&] { kvl::iave::ReadStatement(d.statement, d.list); });
  state.counters["rows"] = static_cast<double>(d.list.Records());
}
BENCHMARK(BM_Iave_ReadStatement)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_Raw_InsertMovements(benchmark::State& state) {
  Data& d = data();
  // When a filter runs this benchmark alone, nothing has read the statement yet; it is read here,
  // outside the timing.
  if (d.list.Records() == 0) kvl::iave::ReadStatement(d.statement, d.list);
  sqlite3_stmt* st = nullptr;
  // Nine values are bound in the order of the question marks. The literals 80000 and 7 are the
  // capture date and charge concept that the import benchmark passes.
  const char* sql =
      "INSERT INTO \"main\".\"KVL03930\" (KVL03931, KVL03932, KVL03933, KVL03934, KVL03935, KVL03935A, KVL03936,"
      " KVL03937, KVL03938, KVL03940, KVL03941, KVL03942, KVL03943, KVL03944, KVL03945, KVL03946, KVL03947, KVL03948)"
      " VALUES ('', 0, 80000, 7, ?, '', '', 0, ?, ?, ?, ?, ?, ?, 0, 0, ?, ?)";
  if (sqlite3_prepare_v2(d.db, sql, -1, &st, nullptr) != SQLITE_OK) {
    kvl::bench::Failed("%s\n", sqlite3_errmsg(d.db));
    return kvl::bench::Fail(state, "the insert does not prepare");
  }
  Timed(
      state, "Raw_InsertMovements", [&] { d.Exec("DELETE FROM \"main\".\"KVL03930\""); },
      [&] {
        // Without one transaction around the loop SQLite would commit each INSERT by itself, and
        // the commits would outweigh the inserts.
        d.Exec("BEGIN IMMEDIATE");
        for (const kvl::iave::Crossing& r : d.list.Rows()) {
          sqlite3_bind_int64(st, 1, r.QCASETA);
          // Every row gets the same amounts, 10000 plus 1600 making 11600; those in the statement
          // don't reach this insert.
          sqlite3_bind_int64(st, 2, 10000);
          sqlite3_bind_int64(st, 3, r.QFECHA);
          sqlite3_bind_int64(st, 4, r.QUNIDAD);
          sqlite3_bind_int64(st, 5, r.QOPERADOR);
          sqlite3_bind_int64(st, 6, 1600);
          sqlite3_bind_int64(st, 7, 11600);
          sqlite3_bind_int64(st, 8, r.QCASETA);
          sqlite3_bind_int64(st, 9, r.QHORA);
          sqlite3_step(st);
          sqlite3_reset(st);
        }
        d.Exec("COMMIT");
      },
      [] {});
  sqlite3_finalize(st);
}
BENCHMARK(BM_Raw_InsertMovements)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_Iave_WriteMovements(benchmark::State& state) {
  Data& d = data();
  if (d.list.Records() == 0) kvl::iave::ReadStatement(d.statement, d.list);
  std::size_t written = 0;
  // A crossing is looked for before it is written, so movements left from the previous run would
  // change the work; emptying the table first keeps the runs alike.
  Timed(
      state, "Iave_WriteMovements", [&] { d.Exec("DELETE FROM \"main\".\"KVL03930\""); },
      [&] {
        // Overwritten by each run: the counter below shows the last run's figure, not a sum.
        written = kvl::iave::PostCrossings(d.list, {.chargeConcept = 7, .containsVat = true, .defaultRate = 16,
                                                     .captureDate = 80000})
                      .written;
      },
      [] {});
  state.counters["written"] = static_cast<double>(written);
}
BENCHMARK(BM_Iave_WriteMovements)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
