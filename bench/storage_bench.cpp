// Storage benchmarks: a page of 20 records read at a key position of a table of
// 1,000,000 records through the storage (BM_PageFetch_Kavrel, and record by
// record with next() in BM_PageFetch_KavrelNext) against the same page read
// with one raw prepared SQLite statement (BM_PageFetch_RawSqlite).
//
// The daily backup of that folder (its database of about 1,000,000 records):
// the online copy alone and while another station commits a record every
// second (KAVREL_BENCH_WRITER_MS sets another pause), against a plain copy of the database file: the copy's time and the
// longest wait of the writer for a commit (the stall), as ratios to the plain
// copy's time (printed after the benchmarks; KAVREL_BENCH_NO_BACKUP skips it).
//
// The table is built once and kept in <build>/bench-data/storage/ (the folder
// beside the program's bin/ folder, or KAVREL_BENCH_DATA when set), so later
// runs start at once. The ratios are printed at the end.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <thread>
#include <random>
#include <string>

#include "runtime/core/text.h"
#include "runtime/storage/backup.h"
#include "runtime/storage/storage.h"
#include "storage/test_globals.h"
#include "storage_bench_schema.h"

namespace fs = std::filesystem;
namespace st = kvl::storage;
using namespace kvl::storage_schema;

namespace {

constexpr int kRecords = 1'000'000;
constexpr int kPage = 20;

fs::path dataFolder() {
  if (const char* env = std::getenv("KAVREL_BENCH_DATA")) return env;
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  fs::path base = ec ? fs::current_path() : exe.parent_path().parent_path();
  return base / "bench-data" / "storage";
}

std::string nameOf(int i) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "Nombre %07d", i);
  return buf;
}

std::string g_file;

// Builds the table once; a complete one from an earlier run is kept.
bool buildFixture() {
  fs::path dir = dataFolder();
  fs::create_directories(dir);
  g_file = (dir / "TST00700.Kdt").string();
  st::Table t(desc::TST00700, &BNC);
  if (!t.open(g_file)) {
    std::fprintf(stderr, "cannot open %s: %s\n", g_file.c_str(), t.error().text.c_str());
    return false;
  }
  if (t.records() == kRecords) return true;
  std::fprintf(stderr, "building %d records in %s ...\n", kRecords, dir.string().c_str());
  t.empty();
  if (!st::logout(30, {&t})) return false;
  for (int i = 1; i <= kRecords; ++i) {
    BNC.TST00701 = static_cast<kvl::ULONG>(i);
    BNC.TST00702 = nameOf(i);
    BNC.TST00703 = i % 1000;
    BNC.TST00704.SetScaled(static_cast<std::int64_t>(i) * 7);
    if (!t.add()) {
      std::fprintf(stderr, "add: %s\n", t.error().text.c_str());
      st::rollback();
      return false;
    }
  }
  return st::commit();
}

// Key positions spread over the whole table, the same for every benchmark.
std::vector<std::string> positions() {
  std::vector<std::string> v;
  std::mt19937 rng(42);
  std::uniform_int_distribution<int> d(1, kRecords - kPage);
  for (int i = 0; i < 4096; ++i) v.push_back(nameOf(d(rng)));
  return v;
}

void BM_PageFetch_Kavrel(benchmark::State& state) {
  static st::Table t(desc::TST00700, &BNC);
  if (!t.isOpen() && !t.open(g_file)) state.SkipWithError("open");
  auto keys = positions();
  std::size_t k = 0;
  std::int64_t sum = 0;
  for (auto _ : state) {
    BNC.TST00702 = keys[k++ & 4095];
    t.setAt(TST00700::AKNOMBRE);
    int n = t.nextPage(kPage, [&] {
      sum += BNC.TST00701;
      return true;
    });
    if (n != kPage) state.SkipWithError("short page");
  }
  benchmark::DoNotOptimize(sum);
}

void BM_PageFetch_KavrelNext(benchmark::State& state) {
  static st::Table t(desc::TST00700, &BNC);
  if (!t.isOpen() && !t.open(g_file)) state.SkipWithError("open");
  auto keys = positions();
  std::size_t k = 0;
  std::int64_t sum = 0;
  for (auto _ : state) {
    BNC.TST00702 = keys[k++ & 4095];
    t.setAt(TST00700::AKNOMBRE);
    for (int i = 0; i < kPage && t.next(); ++i) sum += BNC.TST00701;
  }
  benchmark::DoNotOptimize(sum);
}

int collate(void*, int la, const void* a, int lb, const void* b) {
  return kvl::text::CompareFolded(std::string_view(static_cast<const char*>(a), la), std::string_view(static_cast<const char*>(b), lb));
}

void BM_PageFetch_RawSqlite(benchmark::State& state) {
  sqlite3* db = nullptr;
  fs::path file = fs::path(g_file).parent_path() / "Kavrel.db";
  if (sqlite3_open_v2(file.string().c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK) {
    state.SkipWithError("open");
    return;
  }
  sqlite3_create_collation(db, "KVL_NOCASE", SQLITE_UTF8, nullptr, &collate);
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(db,
                     "SELECT _pos, _chg, \"TST00701\", \"TST00702\", \"TST00703\", \"TST00704\" FROM \"TST00700\" "
                     "WHERE \"TST00702\" COLLATE KVL_NOCASE >= ? ORDER BY \"TST00702\" COLLATE KVL_NOCASE, _pos LIMIT ?",
                     -1, &st, nullptr);
  auto keys = positions();
  std::size_t k = 0;
  std::int64_t sum = 0;
  TST00700 rec{};
  for (auto _ : state) {
    const std::string& key = keys[k++ & 4095];
    sqlite3_bind_text(st, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    sqlite3_bind_int(st, 2, kPage);
    int n = 0;
    while (sqlite3_step(st) == SQLITE_ROW) {
      rec.TST00701 = static_cast<kvl::ULONG>(sqlite3_column_int64(st, 2));
      rec.TST00702 = std::string_view(reinterpret_cast<const char*>(sqlite3_column_text(st, 3)), sqlite3_column_bytes(st, 3));
      rec.TST00703 = static_cast<kvl::LONG>(sqlite3_column_int64(st, 4));
      rec.TST00704.SetScaled(sqlite3_column_int64(st, 5));
      sum += rec.TST00701;
      ++n;
    }
    sqlite3_reset(st);
    if (n != kPage) state.SkipWithError("short page");
  }
  benchmark::DoNotOptimize(sum);
  sqlite3_finalize(st);
  sqlite3_close(db);
}

BENCHMARK(BM_PageFetch_Kavrel);
BENCHMARK(BM_PageFetch_KavrelNext);
BENCHMARK(BM_PageFetch_RawSqlite);

// Keeps each benchmark's time per iteration to print the ratios.
class Reporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs)
      if (r.run_type == Run::RT_Iteration && r.iterations > 0) times[r.benchmark_name()] = r.GetAdjustedRealTime();
    ConsoleReporter::ReportRuns(runs);
  }
  std::map<std::string, double> times;
};

double millisecondsSince(std::chrono::steady_clock::time_point t) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t).count();
}

// The daily backup's copy of the fixture's folder, against a plain file copy.
void backupBench() {
  const fs::path folder = fs::path(g_file).parent_path();
  const fs::path target = folder.parent_path() / "storage-backup";
  fs::create_directories(target);
  std::error_code ec;
  auto t0 = std::chrono::steady_clock::now();
  fs::copy_file(folder / "Kavrel.db", target / "plain.db", fs::copy_options::overwrite_existing, ec);
  const double plain = millisecondsSince(t0);
  fs::remove(target / "plain.db", ec);
  const double size = static_cast<double>(fs::file_size(folder / "Kavrel.db", ec)) / (1024.0 * 1024.0);

  st::Error err;
  t0 = std::chrono::steady_clock::now();
  const bool aloneOk = st::backupDatabase(folder.string() + "/", target.string() + "/", err);
  const double alone = millisecondsSince(t0);

  // Another station adds a record every second (or as set), each its own
  // commit.
  const char* pauseSetting = std::getenv("KAVREL_BENCH_WRITER_MS");
  const int pause = pauseSetting && std::atoi(pauseSetting) > 0 ? std::atoi(pauseSetting) : 1000;
  std::atomic<bool> stop{false};
  double longest = 0;
  int commits = 0, failures = 0;
  std::thread writer([&] {
    st::Table t(desc::TST00100, &EMP);
    if (!t.open((folder / "TST00100.Kdt").string())) return;
    t.empty();
    for (kvl::ULONG id = 1; !stop; ++id) {
      EMP = TST00100{};
      EMP.TST00101 = id;
      EMP.TST00102 = "Respaldo " + std::to_string(id);
      const auto a = std::chrono::steady_clock::now();
      t.add() ? ++commits : ++failures;
      longest = std::max(longest, millisecondsSince(a));
      for (int waited = 0; waited < pause && !stop; waited += 10)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    t.empty();
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  t0 = std::chrono::steady_clock::now();
  const bool busyOk = st::backupDatabase(folder.string() + "/", target.string() + "/", err);
  const double busy = millisecondsSince(t0);
  stop = true;
  writer.join();
  fs::remove(target / "Kavrel.db", ec);

  std::printf("backup of a %.0f MiB folder: plain file copy %.0f ms\n", size, plain);
  std::printf("backup alone: %.0f ms (%s), ratio to the plain copy %.2f\n", alone, aloneOk ? "ok" : "failed", alone / plain);
  std::printf("backup with a writer committing every %d ms: %.0f ms (%s), ratio %.2f; the writer's %d commits (%d failed), "
              "longest %.0f ms, ratio of the longest stall to the plain copy %.2f\n",
              pause, busy, busyOk ? "ok" : err.text.c_str(), busy / plain, commits, failures, longest, longest / plain);
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (!buildFixture()) return 1;
  Reporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  auto& t = reporter.times;
  if (t.count("BM_PageFetch_RawSqlite") && t["BM_PageFetch_RawSqlite"] > 0) {
    double raw = t["BM_PageFetch_RawSqlite"];
    if (t.count("BM_PageFetch_Kavrel"))
      std::printf("ratio BM_PageFetch_Kavrel / BM_PageFetch_RawSqlite = %.2f (goal <= 1.5)\n", t["BM_PageFetch_Kavrel"] / raw);
    if (t.count("BM_PageFetch_KavrelNext"))
      std::printf("ratio BM_PageFetch_KavrelNext / BM_PageFetch_RawSqlite = %.2f\n", t["BM_PageFetch_KavrelNext"] / raw);
  }
  if (!std::getenv("KAVREL_BENCH_NO_BACKUP")) backupBench();
  benchmark::Shutdown();
  return 0;
}
