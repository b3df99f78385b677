// The CSV import over a file of 20,000 kilometre readings (KAVREL_BENCH_ROWS
// gives another number, 100000 for the long run): every line read, its
// columns converted, the reading looked for by its number and inserted
// through the readings' manager in one transaction; against the same
// lines split raw and inserted by one prepared statement in one
// transaction. The ratio is printed at the end.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "bench_company.h"
#include "bench_timing.h"
#include "runtime/core/datetime.h"
#include "tables/meters_and_tools.h"
#include "utilities/imports/imports.h"

namespace {

using kvl::bench::Timed;

// The second and third names of the row are the ones the two benchmarks below hand to Timed.
kvl::bench::Ratios ratios{"CSV import",
                          {{"ImportReadings", "Import_Readings", "Raw_InsertReadings"}},
                          1e3,
                          "ms",
                          "raw work"};

// Holds the one input file both benchmarks read and the raw connection to the table they fill.
struct Data : kvl::bench::RawDatabase {
  kvl::bench::Company company{"kavrel-csv-import-bench", true};
  int lines = kvl::bench::RowsWanted(20000);
  std::string file;

  Data() {
    using namespace kvl;
    file = company.base + "kms.csv";
    std::ofstream out(file, std::ios::binary);
    const LONG day = Date(3, 15, 2010);
    for (int i = 1; i <= lines; ++i)
      out << "," << (i % 500 + 1) << "," << i << "," << day + i % 365 << "," << (i % 90 + 1) << "," << 1000 * i
          << "," << 1000 * i + 250 << "," << (i % 2) << "," << (1 - i % 2) << "\r\n";
    out.close();
    company.Open({Access::KVL09700});
    Attach(Access::KVL09700);
  }
  ~Data() { std::filesystem::remove_all(company.folder); }
};

// Built on the first call, so the file is written before any timing and then shared.
Data& data() {
  static Data d;
  return d;
}

void BM_Raw_InsertReadings(benchmark::State& state) {
  Data& d = data();
  sqlite3_stmt* st = kvl::bench::RawPrepare(
      d.db, "INSERT INTO " + d.schema +
                ".\"KVL09700\" (KVL09701, KVL09702, KVL09703, KVL09704, KVL09705, KVL09706, KVL09707, KVL09708,"
                " KVL09709) VALUES (?, ?, ?, ?, ?, ?, ?, ?, '')");
  if (!st) return kvl::bench::Fail(state, "the insert does not prepare");
  // The table is emptied untimed before the inserts, so no run meets rows left by an earlier one.
  Timed(
      state, "Raw_InsertReadings", [&] { d.Exec("DELETE FROM " + d.schema + ".\"KVL09700\""); },
      [&] {
        std::ifstream in(d.file, std::ios::binary);
        std::vector<long long> v;
        d.Exec("BEGIN IMMEDIATE");
        for (std::string line; std::getline(in, line);) {
          v.clear();
          // Starting at 1 skips the comma that opens the line, so v[0] is the second column.
          std::size_t from = 1;
          for (std::size_t comma; (comma = line.find(',', from)) != std::string::npos; from = comma + 1)
            v.push_back(std::atoll(line.c_str() + from));
          // The last column has no comma after it; atoll stops at the "\r" that getline leaves.
          v.push_back(std::atoll(line.c_str() + from));
          const long long run = v[5] - v[4];
          const long long values[] = {v[1], v[0], v[3], v[2], v[4], v[5], v[7] ? run : 0, v[6] ? run : 0};
          for (int i = 0; i < 8; ++i) sqlite3_bind_int64(st, i + 1, values[i]);
          sqlite3_step(st);
          // Without the reset, SQLite refuses the next line's binds.
          sqlite3_reset(st);
        }
        d.Exec("COMMIT");
      },
      [] {});
  sqlite3_finalize(st);
}
BENCHMARK(BM_Raw_InsertReadings)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_Import_Readings(benchmark::State& state) {
  Data& d = data();
  std::size_t written = 0;
  Timed(
      state, "Import_Readings", [&] { d.Exec("DELETE FROM " + d.schema + ".\"KVL09700\""); },
      [&] { written = kvl::imports::ImportReadings(d.file).written; }, [] {});
  // The count from the last run only, since each run overwrites it.
  state.counters["written"] = static_cast<double>(written);
}
BENCHMARK(BM_Import_Readings)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
