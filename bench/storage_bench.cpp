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
// Writes of a few fields of a document (the documents' table: 46 fields, a
// long note, 13 keys), each inside one open transaction: posting's mark (its
// receivable movement type, one field) and a put of three fields, against
// the raw UPDATE of those fields alone, and the raw UPDATE of the whole row
// (what a put of any change wrote before it compared with the row read).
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

#include "bench_timing.h"
#include "runtime/core/text.h"
#include "runtime/storage/backup.h"
#include "runtime/storage/session.h"
#include "runtime/storage/storage.h"
#include "runtime/storage/table_access.h"
#include "storage/test_globals.h"
#include "storage_bench_schema.h"
#include "tables/documents.h"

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
    kvl::bench::Failed("cannot open %s: %s\n", g_file.c_str(), t.error().text.c_str());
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
      kvl::bench::Failed("add: %s\n", t.error().text.c_str());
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
  if (!t.isOpen() && !t.open(g_file)) kvl::bench::Fail(state, "open");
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
    if (n != kPage) kvl::bench::Fail(state, "short page");
  }
  benchmark::DoNotOptimize(sum);
}

void BM_PageFetch_KavrelNext(benchmark::State& state) {
  static st::Table t(desc::TST00700, &BNC);
  if (!t.isOpen() && !t.open(g_file)) kvl::bench::Fail(state, "open");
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
    kvl::bench::Fail(state, "open");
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
    if (n != kPage) kvl::bench::Fail(state, "short page");
  }
  benchmark::DoNotOptimize(sum);
  sqlite3_finalize(st);
  sqlite3_close(db);
}

BENCHMARK(BM_PageFetch_Kavrel);
BENCHMARK(BM_PageFetch_KavrelNext);
BENCHMARK(BM_PageFetch_RawSqlite);

// ---------------------------------------------------------------- writes of a few fields

constexpr int kDocuments = 20000;

kvl::bench::Ratios writeRatios{"storage",
                               {{"Posting's mark (one field)", "Mark_Kavrel", "Mark_RawUpdate"},
                                {"A put of three fields", "FewFields_Kavrel", "FewFields_RawUpdate"},
                                {"The whole row as a put wrote it before, for the mark", "WholeRow_RawUpdate", "Mark_RawUpdate"}}};

std::string g_documents;  // the documents' table file

bool buildDocuments() {
  g_documents = (fs::path(g_file).parent_path() / "KVL02800.Kdt").string();
  st::Table t(kvl::desc::KVL02800, &kvl::MDOC);
  if (!t.open(g_documents)) {
    kvl::bench::Failed("cannot open %s: %s\n", g_documents.c_str(), t.error().text.c_str());
    return false;
  }
  if (t.records() == kDocuments) return true;
  t.empty();
  if (!st::logout(30, {&t})) return false;
  for (int i = 1; i <= kDocuments; ++i) {
    kvl::MDOC = kvl::KVL02800{};
    kvl::MDOC.KVL02801 = "FA";
    kvl::MDOC.KVL02802 = static_cast<kvl::ULONG>(i);
    kvl::MDOC.KVL02803 = static_cast<kvl::ULONG>(i % 500 + 1);
    kvl::MDOC.KVL02805 = 80000 + i % 365;
    kvl::MDOC.KVL02806 = 80030 + i % 365;
    kvl::MDOC.KVL02809 = static_cast<kvl::ULONG>(i % 20 + 1);
    kvl::MDOC.KVL02810 = "Documento " + std::to_string(i);
    kvl::MDOC.KVL02820 = "Observaciones del documento " + std::to_string(i);
    kvl::MDOC.KVL02825.SetScaled(static_cast<std::int64_t>(i) * 1160);
    kvl::MDOC.KVL02838 = static_cast<kvl::ULONG>(i % 30 + 1);
    if (!t.add()) {
      kvl::bench::Failed("add: %s\n", t.error().text.c_str());
      st::rollback();
      return false;
    }
  }
  return st::commit();
}

// Each write inside the one transaction the benchmark keeps open (rolled
// back at its end, so every run starts from the same rows).
struct Documents {
  st::Table t{kvl::desc::KVL02800, &kvl::MDOC};
  int next = 0;
  explicit Documents(benchmark::State& state) {
    if (!t.open(g_documents) || !st::logout(30, {&t})) kvl::bench::Fail(state, "open");
  }
  ~Documents() { st::rollback(); }
  // The next document read (untimed, as posting has read it).
  void read() {
    kvl::MDOC.KVL02801 = "FA";
    kvl::MDOC.KVL02802 = static_cast<kvl::ULONG>(next++ % kDocuments + 1);
    t.get(kvl::KVL02800::PKDOCUMENTO);
  }
};

void BM_Mark_Kavrel(benchmark::State& state) {
  Documents d(state);
  kvl::ULONG type = 0;
  kvl::bench::Timed(state, "Mark_Kavrel", [&] { d.read(); }, [&] {
    kvl::MDOC.KVL02830 = ++type;
    if (!d.t.put()) kvl::bench::Fail(state, "put");
  }, [] {});
}
BENCHMARK(BM_Mark_Kavrel)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_FewFields_Kavrel(benchmark::State& state) {
  Documents d(state);
  int n = 0;
  kvl::bench::Timed(state, "FewFields_Kavrel", [&] { d.read(); }, [&] {
    ++n;
    kvl::MDOC.KVL02806 = 90000 + n % 365;
    kvl::MDOC.KVL02828 = static_cast<kvl::BYTE>(n & 1);
    kvl::MDOC.KVL02835 = "Representante " + std::to_string(n % 100);
    if (!d.t.put()) kvl::bench::Fail(state, "put");
  }, [] {});
}
BENCHMARK(BM_FewFields_Kavrel)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The raw statements on the connection the table's writes go to, inside
// its transaction; set binds the fields and returns the next parameter.
template <class Bind>
void rawUpdate(benchmark::State& state, const char* name, const std::string& set, Bind&& bind) {
  Documents d(state);
  const auto route = st::internal::session().route(st::TableAccess::database(d.t));
  if (route.conn == nullptr) return kvl::bench::Fail(state, "the table is not open");
  sqlite3* db = route.conn->db;
  sqlite3_stmt* st = nullptr;
  const std::string sql = "UPDATE \"main\".\"KVL02800\" SET _chg = _chg + 1, " + set + " WHERE _pos = ? AND _chg = ?";
  if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) != SQLITE_OK) {
    kvl::bench::Fail(state, sqlite3_errmsg(db));
    return;
  }
  sqlite3_stmt* counter = nullptr;
  sqlite3_prepare_v2(db, "SELECT _chg FROM \"main\".\"KVL02800\" WHERE _pos = ?", -1, &counter, nullptr);
  std::int64_t chg = 0;
  int n = 0;
  kvl::bench::Timed(
      state, name,
      [&] {
        d.read();
        sqlite3_bind_int64(counter, 1, d.t.position());
        chg = sqlite3_step(counter) == SQLITE_ROW ? sqlite3_column_int64(counter, 0) : -1;
        sqlite3_reset(counter);
      },
      [&] {
        const int at = bind(st, ++n);
        sqlite3_bind_int64(st, at, d.t.position());
        sqlite3_bind_int64(st, at + 1, chg);
        if (sqlite3_step(st) != SQLITE_DONE || sqlite3_changes(db) != 1) kvl::bench::Fail(state, "raw update");
        sqlite3_reset(st);
      },
      [] {});
  sqlite3_finalize(counter);
  sqlite3_finalize(st);
}

void BM_Mark_RawUpdate(benchmark::State& state) {
  rawUpdate(state, "Mark_RawUpdate", "\"KVL02830\" = ?", [](sqlite3_stmt* st, int n) {
    sqlite3_bind_int64(st, 1, n);
    return 2;
  });
}
BENCHMARK(BM_Mark_RawUpdate)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_FewFields_RawUpdate(benchmark::State& state) {
  rawUpdate(state, "FewFields_RawUpdate", "\"KVL02806\" = ?, \"KVL02828\" = ?, \"KVL02835\" = ?", [](sqlite3_stmt* st, int n) {
    sqlite3_bind_int64(st, 1, 90000 + n % 365);
    sqlite3_bind_int64(st, 2, n & 1);
    const std::string text = "Representante " + std::to_string(n % 100);
    sqlite3_bind_text(st, 3, text.c_str(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
    return 4;
  });
}
BENCHMARK(BM_FewFields_RawUpdate)->UseManualTime()->Unit(benchmark::kMicrosecond);

// Every field bound from the buffer, the mark changed: the statement a put
// ran before.
void BM_WholeRow_RawUpdate(benchmark::State& state) {
  const st::TableDesc& t = kvl::desc::KVL02800;
  std::string set;
  for (const st::FieldDesc& f : t.fields) set += std::string(set.empty() ? "" : ", ") + "\"" + f.column + "\" = ?";
  rawUpdate(state, "WholeRow_RawUpdate", set, [&t](sqlite3_stmt* st, int n) {
    kvl::MDOC.KVL02830 = static_cast<kvl::ULONG>(n);
    int i = 1;
    for (const st::FieldDesc& f : t.fields) {
      if (st::IsText(f.type)) {
        const std::string_view v = kvl::text::Clip(f.getText(&kvl::MDOC));
        sqlite3_bind_text(st, i++, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
      } else {
        sqlite3_bind_int64(st, i++, f.getInt(&kvl::MDOC));
      }
    }
    return i;
  });
}
BENCHMARK(BM_WholeRow_RawUpdate)->UseManualTime()->Unit(benchmark::kMicrosecond);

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
  if (!buildFixture() || !buildDocuments()) return 1;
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
