// Online copies of a large folder's database while another station writes.
#include <chrono>
#include <cstdint>
#include <fstream>
#include <string>
#include <thread>

#include "fixture.h"
#include "runtime/core/os_lock.h"
#include "runtime/storage/backup.h"

namespace kvl::storage_schema {
namespace {

constexpr int kLargeRows = 600'000;

// A folder whose database holds kLargeRows records, built once and kept
// across runs (test processes that find it incomplete wait for the one that
// fills it). It is filled in a child process: a test process that filled it
// itself would fork its writer from a large heap, whose copy-on-write faults
// slow the copy's steps.
const fs::path& LargeFolder() {
  static const fs::path folder = [] {
    const fs::path f = fs::path(KAVREL_TEST_OUTPUT) / "storage-large";
    fs::create_directories(f);
    const std::intptr_t lock = os::openLockFile((f.string() + ".lock"));
    while (lock >= 0 && !os::tryLock(lock, 0)) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    Child filler(
        [&] {
          st::Table t(desc::TST00700, &BNC);
          if (!t.open((f / "TST00700.Kdt").string())) return false;
          if (t.records() == kLargeRows) return true;
          if (!t.empty() || !st::logout(30, {&t})) return false;
          for (int i = 1; i <= kLargeRows; ++i) {
            BNC = TST00700{};
            BNC.TST00701 = static_cast<ULONG>(i);
            BNC.TST00702 = "Registro " + std::to_string(i);
            BNC.TST00703 = i;
            BNC.TST00704.SetScaled(i * 7LL);
            if (!t.add()) return false;
          }
          return st::commit();
        },
        false);
    const bool filled = filler.finished();
    if (lock >= 0) os::closeLockFile(lock);
    EXPECT_TRUE(filled) << "no se pudo llenar " << f;
    return f;
  }();
  return folder;
}

class Backup : public StorageTest {};

// What a copy of the large folder saw while another station wrote records.
struct CopyWhileWriting {
  bool copied = false, writerCommittedAll = false, keysSound = false;
  std::string error;
  std::int64_t copiedRecords = 0, writtenInCopy = 0;
};

// Copies a fresh copy of the large folder while a child station writes a
// record every pauseMs: `writes` records, or with writes 0 until the copy ends.
CopyWhileWriting CopyWhileAnotherStationWrites(const fs::path& dir, int pauseMs, int writes) {
  const fs::path data = dir / "Datos", target = dir / "Respaldo", go = dir / "go", stop = dir / "stop";
  fs::create_directories(data);
  fs::create_directories(target);
  fs::copy_file(LargeFolder() / "Kavrel.db", data / "Kavrel.db");
  Child writer(
      [&] {
        st::Table t(desc::TST00100, &EMP);
        if (!t.open((data / "TST00100.Kdt").string())) return false;
        while (!fs::exists(go)) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        for (int i = 1; writes ? i <= writes : !fs::exists(stop); ++i) {
          std::this_thread::sleep_for(std::chrono::milliseconds(pauseMs));
          EMP = TST00100{};
          EMP.TST00101 = static_cast<ULONG>(i);
          EMP.TST00102 = "Escrita " + std::to_string(i);
          if (!t.add()) {
            fprintf(stderr, "writer: %s\n", t.error().text.c_str());
            return false;
          }
        }
        return true;
      },
      false);
  CopyWhileWriting seen;
  {
    // The writer's table exists before the copy starts.
    st::Table t(desc::TST00100, &EMP);
    if (!t.open((data / "TST00100.Kdt").string())) return seen;
  }
  std::ofstream{go};
  st::Error err;
  seen.copied = st::backupDatabase(data.string() + "/", target.string() + "/", err);
  seen.error = err.text;
  std::ofstream{stop};
  seen.writerCommittedAll = writer.finished();
  st::Table copy(desc::TST00700, &BNC), written(desc::TST00100, &EMP);
  if (copy.open((target / "TST00700.Kdt").string())) seen.copiedRecords = copy.records();
  if (written.open((target / "TST00100.Kdt").string())) {
    seen.writtenInCopy = written.records();
    seen.keysSound = written.checkKeys();
  }
  return seen;
}

// A station writes a few records just after the copy starts: every write
// commits while the copy runs (a copy under one lock would hold them all until
// its end, and hold none of them), and the copy is one committed state.
TEST_F(Backup, AWriterDuringTheCopyOfALargeFolderCommits) {
  constexpr int kWrites = 5;
  const CopyWhileWriting seen = CopyWhileAnotherStationWrites(dir, 10, kWrites);
  EXPECT_TRUE(seen.copied) << seen.error;
  EXPECT_TRUE(seen.writerCommittedAll);
  EXPECT_EQ(seen.copiedRecords, kLargeRows);
  EXPECT_GT(seen.writtenInCopy, 0);
  EXPECT_LE(seen.writtenInCopy, kWrites);
  EXPECT_TRUE(seen.keysSound);
}

// A station that commits every few milliseconds for as long as the copy runs
// keeps starting it again; the copy still ends, with every commit taken.
TEST_F(Backup, ACopyEndsWhileAnotherStationKeepsCommitting) {
  const CopyWhileWriting seen = CopyWhileAnotherStationWrites(dir, 5, 0);
  EXPECT_TRUE(seen.copied) << seen.error;
  EXPECT_TRUE(seen.writerCommittedAll);
  EXPECT_EQ(seen.copiedRecords, kLargeRows);
  EXPECT_TRUE(seen.keysSound);
}

// Whether a name slot's table exists: stored in the folder's database (the
// stem without regard to case, the folder written either way), or as the
// named file itself; nothing is created by asking.
TEST_F(Backup, ATableExistsInItsFolderDatabaseOrAsAFileOfItsOwn) {
  const fs::path data = dir / "Datos", other = dir / "Otro";
  fs::create_directories(data);
  fs::create_directories(other);
  {
    st::Table t(desc::TST00100, &EMP);
    ASSERT_TRUE(t.open((data / "TST00100.Kdt").string()));
  }
  std::ofstream(other / "SBA0100.Kdt") << "escrito por otro programa";
  std::string windows = data.string() + "\\tst00100.KDT";
  for (char& c : windows)
    if (c == '/') c = '\\';
  const struct {
    std::string name;
    bool exists;
  } cases[] = {
      {(data / "TST00100.Kdt").string(), true},
      {windows + "   ", true},
      {(data / "TST00200.Kdt").string(), false},   // not stored in that database
      {(other / "SBA0100.Kdt").string(), true},    // a file of its own, no database
      {(other / "sba0100.kdt").string(), true},
      {(other / "TST00100.Kdt").string(), false},
      {(dir / "Falta" / "TST00100.Kdt").string(), false},
      {"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(st::tableExists(c.name), c.exists) << c.name;
  EXPECT_FALSE(fs::exists(other / "Kavrel.db"));
  EXPECT_FALSE(fs::exists(dir / "Falta"));
}

}  // namespace
}  // namespace kvl::storage_schema
