// The daily backup of a folder of a few hundred MiB while another station
// keeps writing: how long the copy takes against a plain copy of the database
// file, and how long the writer waited for its longest commit (the goal: no
// commit waits more than 0.2 s).
//
// The folder holds KAVREL_BENCH_ROWS records (3,000,000 unless set, about
// 300 MiB) and is built once in <build>/bench-data/backup/ (or under
// KAVREL_BENCH_DATA) and kept for later runs. The writer adds one record per
// commit with a pause of KAVREL_BENCH_WRITER_MS milliseconds between commits
// (2 unless set; 0: none), on its own thread and connection. The copy goes
// beside the folder, or into KAVREL_BENCH_TARGET (a folder on another disk,
// or in memory, shows the wait for the copy's locks apart from the wait for
// the disk the copy keeps busy).
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "backup_bench_schema.h"
#include "bench_timing.h"
#include "runtime/storage/backup.h"
#include "runtime/storage/storage.h"
#include "storage/test_globals.h"

namespace fs = std::filesystem;
namespace st = kvl::storage;
using namespace kvl::storage_schema;

namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point t) { return std::chrono::duration<double, std::milli>(Clock::now() - t).count(); }

fs::path base() {
  if (const char* env = std::getenv("KAVREL_BENCH_DATA")) return fs::path(env) / "backup";
  std::error_code ec;
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  return (ec ? fs::current_path() : exe.parent_path().parent_path()) / "bench-data" / "backup";
}

bool build(const fs::path& folder, int rows) {
  st::Table t(desc::TST00700, &BNC);
  if (!t.open((folder / "TST00700.Kdt").string())) {
    kvl::bench::Failed("backup_bench: %s\n", t.error().text.c_str());
    return false;
  }
  if (t.records() == rows) return true;
  std::fprintf(stderr, "building %d records in %s ...\n", rows, folder.string().c_str());
  if (!t.empty()) return false;
  for (int first = 1; first <= rows; first += 500'000) {
    if (!st::logout(30, {&t})) return false;
    for (int i = first; i < first + 500'000 && i <= rows; ++i) {
      BNC = TST00700{};
      BNC.TST00701 = static_cast<kvl::ULONG>(i);
      BNC.TST00702 = "Registro de respaldo " + std::to_string(i);
      BNC.TST00703 = i % 1000;
      BNC.TST00704.SetScaled(static_cast<std::int64_t>(i) * 7);
      if (!t.add()) {
        kvl::bench::Failed("backup_bench: add: %s\n", t.error().text.c_str());
        st::rollback();
        return false;
      }
    }
    if (!st::commit()) return false;
  }
  return true;
}

struct Writer {
  int commits = 0, failures = 0, over200 = 0;
  double longest = 0;
};

}  // namespace

int main() {
  const int rows = kvl::bench::RowsWanted(3'000'000);
  const char* pauseSetting = std::getenv("KAVREL_BENCH_WRITER_MS");
  const int pause = pauseSetting ? std::max(0, std::atoi(pauseSetting)) : 2;
  const fs::path folder = base() / "Datos";
  const char* targetSetting = std::getenv("KAVREL_BENCH_TARGET");
  const fs::path target = targetSetting && *targetSetting ? fs::path(targetSetting) : base() / "Respaldo";
  fs::create_directories(folder);
  fs::create_directories(target);
  if (!build(folder, rows)) return 1;
  {
    st::Table t(desc::TST00100, &EMP);
    if (!t.open((folder / "TST00100.Kdt").string()) || !t.empty()) return 1;
  }
  std::error_code ec;
  const double mib = static_cast<double>(fs::file_size(folder / "Kavrel.db", ec)) / (1024.0 * 1024.0);
  auto t0 = Clock::now();
  fs::copy_file(folder / "Kavrel.db", target / "plain.db", fs::copy_options::overwrite_existing, ec);
  const double plain = msSince(t0);
  fs::remove(target / "plain.db", ec);

  st::Error err;
  t0 = Clock::now();
  const bool aloneOk = st::backupDatabase(folder.string() + "/", target.string() + "/", err);
  const double alone = msSince(t0);

  // The writer's commits for a second alone, then during the copy.
  const auto write = [&](Writer& w, std::atomic<bool>& stop) {
    st::Table t(desc::TST00100, &EMP);
    if (!t.open((folder / "TST00100.Kdt").string())) return;
    for (kvl::ULONG id = 1; !stop; ++id) {
      EMP = TST00100{};
      EMP.TST00101 = id;
      EMP.TST00102 = "Respaldo " + std::to_string(id);
      const auto a = Clock::now();
      t.add() ? ++w.commits : ++w.failures;
      const double waited = msSince(a);
      w.longest = std::max(w.longest, waited);
      if (waited > 200) ++w.over200;
      if (pause > 0) std::this_thread::sleep_for(std::chrono::milliseconds(pause));
    }
    t.empty();
  };
  Writer quiet;
  {
    std::atomic<bool> stop{false};
    std::thread writer(write, std::ref(quiet), std::ref(stop));
    std::this_thread::sleep_for(std::chrono::seconds(1));
    stop = true;
    writer.join();
  }
  Writer w;
  std::atomic<bool> stop{false};
  std::thread writer(write, std::ref(w), std::ref(stop));
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  t0 = Clock::now();
  const bool busyOk = st::backupDatabase(folder.string() + "/", target.string() + "/", err);
  const double busy = msSince(t0);
  stop = true;
  writer.join();
  fs::remove(target / "Kavrel.db", ec);

  std::printf("backup of a %.0f MiB folder: plain file copy %.0f ms\n", mib, plain);
  std::printf("backup alone: %.0f ms (%s), ratio to the plain copy %.2f\n", alone, aloneOk ? "ok" : "failed",
              alone / plain);
  std::printf("backup while a writer commits every %d ms: %.0f ms (%s), ratio to the plain copy %.2f\n", pause, busy,
              busyOk ? "ok" : err.text.c_str(), busy / plain);
  std::printf("the writer alone for a second: %d commits, longest wait %.1f ms\n", quiet.commits, quiet.longest);
  std::printf("the writer during the copy: %d commits (%d failed), longest wait %.1f ms, %d waits over 200 ms\n", w.commits, w.failures,
              w.longest, w.over200);
  return aloneOk && busyOk ? 0 : 1;
}
