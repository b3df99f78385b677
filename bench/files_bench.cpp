// Inserting 100,000 records through the file manager (checks, unique keys,
// autonumbering, one transaction) against raw prepared SQLite inserts in one
// transaction. The ratio of the two is printed at the end.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include "bench_timing.h"
#include "tables/files_tables.h"
#include "runtime/abc/error/error_class.h"
#include "runtime/abc/error/recording_sink.h"
#include "runtime/abc/files/dictionary.h"
#include "runtime/storage/storage.h"
#include "tests/files/test_globals.h"

namespace {

namespace fs = kvl::files_schema;

// Each benchmark prepares an empty database in its own temporary folder with the clock paused,
// then inserts this many records in one transaction. The raw and file manager versions of the same
// table also take their own wall time, from which the ratio is made. The numbered-lines benchmark
// has no raw counterpart and reports only its own time. The file manager runs write through global
// record buffers, so a record must be primed, filled and inserted before the next one is begun.
constexpr int kRecords = 100000;

// Zero means that the benchmark has not run, which the ratio's readers test before dividing.
double rawSeconds = 0;
double kavrelSeconds = 0;

// Clears what an earlier run left behind, since old rows would collide with the unique keys. Each
// benchmark passes a different name and so keeps its own folder.
std::string Folder(const char* name) {
  const std::string folder =
      (std::filesystem::temp_directory_path() / ("kavrel-files-bench-" + std::string(name))).string();
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  return folder;
}

// Prints the ratio once both have run.
struct Ratio {
  // Runs as the program ends. When a filter has selected only one of the two, the other time is
  // still zero and nothing is printed.
  ~Ratio() {
    if (rawSeconds > 0 && kavrelSeconds > 0) {
      std::printf("BM_Insert_Kavrel / BM_Insert_RawSqlite = %.2f (goal <= 2.00)\n",
                  kavrelSeconds / rawSeconds);
    }
  }
} ratio;

void BM_Insert_RawSqlite(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    const std::string folder = Folder("raw");
    sqlite3* db = nullptr;
    sqlite3_open((folder + "/raw.db").c_str(), &db);
    // The two unique indexes make each raw insert pay for its key checks as well, the text one
    // without regard to case.
    sqlite3_exec(db,
                 "PRAGMA journal_mode=DELETE;"
                 "CREATE TABLE FIL00600(FIL00601 INTEGER NOT NULL, FIL00602 TEXT NOT NULL,"
                 " FIL00603 TEXT NOT NULL, FIL00604 INTEGER NOT NULL);"
                 "CREATE UNIQUE INDEX FIL00600_PKID ON FIL00600(FIL00601);"
                 "CREATE UNIQUE INDEX FIL00600_AKCLAVE ON FIL00600(FIL00602 COLLATE NOCASE);",
                 nullptr, nullptr, nullptr);
    state.ResumeTiming();
    const auto start = std::chrono::steady_clock::now();
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO FIL00600 VALUES(?1, ?2, ?3, ?4)", -1, &insert, nullptr);
    // Takes the write lock at once and holds all the inserts in one transaction; without it SQLite
    // would commit after each row.
    sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    for (int i = 0; i < kRecords; ++i) {
      const std::string key = "Clave " + std::to_string(i);
      // Numbers run from 1 to 100000, the same as the autonumbering gives on the other side.
      sqlite3_bind_int64(insert, 1, i + 1);
      // The binding outlives key, which ends with each pass, so SQLite is told to make a copy. The
      // literal below lasts for the whole program and needs none.
      sqlite3_bind_text(insert, 2, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
      sqlite3_bind_text(insert, 3, "Contado", -1, SQLITE_STATIC);
      // The scaled form of 123.45, the same amount the file manager side stores with two decimals.
      sqlite3_bind_int64(insert, 4, 12345);
      if (sqlite3_step(insert) != SQLITE_DONE) kvl::bench::Fail(state, "raw insert failed");
      sqlite3_reset(insert);
    }
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_finalize(insert);
    // Read after the commit, so the cost of writing the transaction out is included.
    rawSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.PauseTiming();
    sqlite3_close(db);
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * kRecords);
}
BENCHMARK(BM_Insert_RawSqlite)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_Insert_Kavrel(benchmark::State& state) {
  // Gives the file manager the address of the global record that the loop below fills.
  kvl::BindRecord(fs::desc::FIL00600, []() -> void* { return &fs::SEQ; });
  kvl::RecordingSink sink;
  kvl::ErrorClass errors;
  errors.SetSink(&sink);
  // The pointer is to a local object, so it is cleared at the end of the function before that
  // object is gone.
  kvl::SetErrorsInUse(&errors);
  for (auto _ : state) {
    state.PauseTiming();
    const std::string folder = Folder("kavrel");
    fs::GLO.COM[6] = folder + "/FIL00600.Kdt";
    kvl::DictionaryInit();
    kvl::FileManager& seq = *kvl::AccessOf(fs::desc::FIL00600);
    if (seq.Open() != kvl::Level::Benign) kvl::bench::Fail(state, "open failed");
    state.ResumeTiming();
    const auto start = std::chrono::steady_clock::now();
    if (!kvl::storage::logout(10, {&seq.File()})) kvl::bench::Fail(state, "logout failed");
    for (int i = 0; i < kRecords; ++i) {
      seq.PrimeRecord();
      fs::SEQ.FIL00602 = "Clave " + std::to_string(i);
      fs::SEQ.FIL00603 = "Contado";
      fs::SEQ.FIL00604 = kvl::Decimal<9, 2>::FromScaled(12345);
      // A record that fails validation is not inserted. The break leaves only the inner loop, so
      // the commit and the dictionary's closing still run.
      if (seq.ValidateRecord() != kvl::Level::Benign || seq.Insert() != kvl::Level::Benign) {
        kvl::bench::Fail(state, sink.Last().text.c_str());
        break;
      }
    }
    if (!kvl::storage::commit()) kvl::bench::Fail(state, "commit failed");
    kavrelSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.PauseTiming();
    // The buffer still holds the last record. Its number equals the record count only if numbering
    // began at 1 and left no gaps.
    if (fs::SEQ.FIL00601 != kRecords) kvl::bench::Fail(state, "numbering went wrong");
    kvl::DictionaryKill();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * kRecords);
  // The raw benchmark is registered first and so normally runs first; if it was filtered out, the
  // counter is omitted.
  if (rawSeconds > 0) state.counters["vs_raw"] = kavrelSeconds / rawSeconds;
  kvl::SetErrorsInUse(nullptr);
}
BENCHMARK(BM_Insert_Kavrel)->Iterations(1)->Unit(benchmark::kMillisecond);

// Lines numbered within their client (the numbered component after another),
// 100 clients of 1,000 lines, in one transaction: each line is primed before
// its client is set, as a form does, so the insert numbers it again.
void BM_InsertLines_Kavrel(benchmark::State& state) {
  kvl::BindRecord(fs::desc::FIL00110, []() -> void* { return &fs::LIG; });
  kvl::RecordingSink sink;
  kvl::ErrorClass errors;
  errors.SetSink(&sink);
  kvl::SetErrorsInUse(&errors);
  for (auto _ : state) {
    state.PauseTiming();
    const std::string folder = Folder("lines");
    fs::GLO.COM[2] = folder + "/FIL00110.Kdt";
    kvl::DictionaryInit();
    kvl::FileManager& lines = *kvl::AccessOf(fs::desc::FIL00110);
    if (lines.Open() != kvl::Level::Benign) kvl::bench::Fail(state, "open failed");
    state.ResumeTiming();
    if (!kvl::storage::logout(10, {&lines.File()})) kvl::bench::Fail(state, "logout failed");
    for (int i = 0; i < kRecords; ++i) {
      lines.PrimeRecord();
      // Integer division gives 1000 lines to each client: i = 999 is still client 1, i = 1000
      // starts client 2, and i = 99999 belongs to client 100.
      fs::LIG.FIL00111 = static_cast<kvl::ULONG>(i / 1000 + 1);
      fs::LIG.FIL00113 = "Línea";
      if (lines.Insert() != kvl::Level::Benign) {
        kvl::bench::Fail(state, sink.Last().text.c_str());
        break;
      }
    }
    if (!kvl::storage::commit()) kvl::bench::Fail(state, "commit failed");
    state.PauseTiming();
    if (fs::LIG.FIL00112 != 1000) kvl::bench::Fail(state, "numbering went wrong");
    kvl::DictionaryKill();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * kRecords);
  kvl::SetErrorsInUse(nullptr);
}
BENCHMARK(BM_InsertLines_Kavrel)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
