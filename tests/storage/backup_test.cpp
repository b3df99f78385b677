// Online copies of a large folder's database while another station writes.
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "fixture.h"
#include "runtime/core/os_lock.h"
#include "runtime/storage/backup.h"
#include "runtime/storage/internal.h"
#include "runtime/storage/tuning.h"

namespace kvl::storage_schema::backup_test {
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

// How the other station writes while the copy runs.
enum class Writes {
  OneRecord,   // a record of its own table per commit
  TwoTables,   // per commit, a record of its own table and one of the large table
  OutsideTheStorage,  // a program of its own, on the database file, raising the first and the last large record together
};

// What a copy of the large folder saw while another station wrote records.
struct CopyWhileWriting {
  bool copied = false, writerCommittedAll = false, keysSound = false, pagesSound = false;
  std::string error;
  std::int64_t copiedRecords = 0, writtenInCopy = 0, highestWritten = 0;
  std::int64_t firstRaised = -1, lastRaised = -1;  // how much the first and the last large record were raised
};

// Whether SQLite finds the copy's file whole: every page where its tables
// and indexes say, every index in its collation's order.
bool PagesSound(const fs::path& database) {
  sqlite3* db = nullptr;
  bool ok = sqlite3_open_v2(database.string().c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK;
  sqlite3_create_collation(db, "KVL_NOCASE", SQLITE_UTF8, nullptr, [](void*, int la, const void* a, int lb, const void* b) {
    return st::internal::compareNoCase(std::string_view(static_cast<const char*>(a), static_cast<std::size_t>(la)),
                                       std::string_view(static_cast<const char*>(b), static_cast<std::size_t>(lb)));
  });
  sqlite3_stmt* st = nullptr;
  ok = ok && sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &st, nullptr) == SQLITE_OK &&
       sqlite3_step(st) == SQLITE_ROW && std::string(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))) == "ok";
  sqlite3_finalize(st);
  sqlite3_close(db);
  return ok;
}

// Raises the third field of the first and the last large record by one, in
// one transaction, through SQLite's own file layer: no log of its pages.
bool RaiseOutsideTheStorage(sqlite3* db) {
  return sqlite3_exec(db,
                      ("BEGIN IMMEDIATE; UPDATE TST00700 SET TST00703 = TST00703 + 1 WHERE TST00701 IN (1, " +
                       std::to_string(kLargeRows) + "); COMMIT")
                          .c_str(),
                      nullptr, nullptr, nullptr) == SQLITE_OK;
}

// What the copy in target holds.
void Look(const fs::path& target, CopyWhileWriting& seen) {
  seen.pagesSound = PagesSound(target / "Kavrel.db");
  st::Table copy(desc::TST00700, &BNC), written(desc::TST00100, &EMP);
  if (copy.open((target / "TST00700.Kdt").string())) {
    seen.copiedRecords = copy.records();
    BNC.TST00701 = 1;
    if (copy.get(TST00700::PKID)) seen.firstRaised = BNC.TST00703 - 1;
    BNC.TST00701 = kLargeRows;
    if (copy.get(TST00700::PKID)) seen.lastRaised = BNC.TST00703 - kLargeRows;
  }
  if (written.open((target / "TST00100.Kdt").string())) {
    seen.writtenInCopy = written.records();
    seen.keysSound = written.checkKeys();
    written.set(&TST00100::PKID);
    while (written.next()) seen.highestWritten = EMP.TST00101;
  }
}

// Copies a fresh copy of the large folder while a child station writes every
// pauseMs: `writes` commits, or with writes 0 until the copy ends.
// With two copies, a second station copies the folder at the same time into
// a folder of its own; what it saw is in *second.
CopyWhileWriting CopyWhileAnotherStationWrites(const fs::path& dir, int pauseMs, int writes,
                                               Writes kind = Writes::OneRecord, CopyWhileWriting* second = nullptr) {
  const fs::path data = dir / "Datos", target = dir / "Respaldo", go = dir / "go", stop = dir / "stop";
  const fs::path secondTarget = dir / "Respaldo2";
  fs::create_directories(data);
  fs::create_directories(target);
  fs::create_directories(secondTarget);
  fs::copy_file(LargeFolder() / "Kavrel.db", data / "Kavrel.db");
  Child writer(
      [&] {
        st::Table t(desc::TST00100, &EMP), large(desc::TST00700, &BNC);
        if (!t.open((data / "TST00100.Kdt").string()) || !large.open((data / "TST00700.Kdt").string())) return false;
        sqlite3* outside = nullptr;
        if (kind == Writes::OutsideTheStorage) {
          if (sqlite3_open_v2((data / "Kavrel.db").string().c_str(), &outside, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
            return false;
          sqlite3_busy_timeout(outside, 5000);
        }
        while (!fs::exists(go)) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        bool ok = true;
        for (int i = 1; ok && (writes ? i <= writes : !fs::exists(stop)); ++i) {
          if (pauseMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(pauseMs));
          if (kind == Writes::OutsideTheStorage) {
            ok = RaiseOutsideTheStorage(outside);
            continue;
          }
          EMP = TST00100{};
          EMP.TST00101 = static_cast<ULONG>(i);
          EMP.TST00102 = "Escrita " + std::to_string(i);
          if (kind == Writes::OneRecord) {
            ok = t.add();
          } else {
            BNC = TST00700{};
            BNC.TST00701 = static_cast<ULONG>(kLargeRows + i);
            BNC.TST00702 = "Escrita " + std::to_string(i);
            ok = st::logout(5, {&t, &large}) && t.add() && large.add() && st::commit();
          }
          if (!ok) fprintf(stderr, "writer: %s\n", st::lastError().text.c_str());
        }
        sqlite3_close(outside);
        return ok;
      },
      false);
  CopyWhileWriting seen;
  {
    // The writer's table exists before the copy starts.
    st::Table t(desc::TST00100, &EMP);
    if (!t.open((data / "TST00100.Kdt").string())) return seen;
  }
  std::ofstream{go};
  Child secondCopy(
      [&] {
        st::Error err;
        return second == nullptr || st::backupDatabase(data.string() + "/", secondTarget.string() + "/", err);
      },
      false);
  st::Error err;
  seen.copied = st::backupDatabase(data.string() + "/", target.string() + "/", err);
  seen.error = err.text;
  const bool secondCopied = secondCopy.finished();
  std::ofstream{stop};
  seen.writerCommittedAll = writer.finished();
  if (second) {
    *second = seen;
    second->copied = secondCopied;
    if (secondCopied) Look(secondTarget, *second);
  }
  if (seen.copied) Look(target, seen);
  return seen;
}

// A station writes a few records just after the copy starts: every write
// commits while the copy runs (a copy under one lock would hold them all until
// its end, and hold none of them), and the copy is one committed state. Steps
// are short here, so the copy of the folder takes several even where the
// disk would take it in one.
TEST_F(Backup, AWriterDuringTheCopyOfALargeFolderCommits) {
  constexpr int kWrites = 5;
  st::setCopyStepTime(2);
  const CopyWhileWriting seen = CopyWhileAnotherStationWrites(dir, 10, kWrites);
  st::setCopyStepTime(20);
  EXPECT_TRUE(seen.copied) << seen.error;
  EXPECT_TRUE(seen.writerCommittedAll);
  EXPECT_EQ(seen.copiedRecords, kLargeRows);
  EXPECT_GT(seen.writtenInCopy, 0);
  EXPECT_LE(seen.writtenInCopy, kWrites);
  EXPECT_TRUE(seen.keysSound);
  EXPECT_TRUE(seen.pagesSound);
}

// The copy tells its progress after each step: the pages copied grow, step
// by step, up to all the database's pages.
TEST_F(Backup, TheCopyOfALargeFolderTellsThePagesCopiedAsItGoes) {
  const fs::path& data = LargeFolder();
  const fs::path target = dir / "progreso";
  fs::create_directories(target);
  std::vector<std::int64_t> copied;
  std::int64_t pages = 0;
  st::setCopyStepTime(2);
  st::Error err;
  const bool ok = st::backupDatabase(data.string() + "/", target.string() + "/", err,
                                     [&](std::int64_t done, std::int64_t total) {
                                       copied.push_back(done);
                                       pages = total;
                                     });
  st::setCopyStepTime(20);
  ASSERT_TRUE(ok) << err.text;
  ASSERT_GT(copied.size(), 2u) << "one step took the whole copy";
  EXPECT_TRUE(std::is_sorted(copied.begin(), copied.end()));
  EXPECT_LT(copied.front(), pages);
  EXPECT_EQ(copied.back(), pages) << "every page copied at the end";
}

// A station that commits every few milliseconds for as long as the copy runs
// keeps starting it again; the copy still ends, with every commit taken.
TEST_F(Backup, ACopyEndsWhileAnotherStationKeepsCommitting) {
  const CopyWhileWriting seen = CopyWhileAnotherStationWrites(dir, 5, 0);
  EXPECT_TRUE(seen.copied) << seen.error;
  EXPECT_TRUE(seen.writerCommittedAll);
  EXPECT_EQ(seen.copiedRecords, kLargeRows);
  EXPECT_TRUE(seen.keysSound);
  EXPECT_TRUE(seen.pagesSound);
}

// A station that commits without a pause, each commit a record in two
// tables far apart in the file: the copy ends, and it holds the same
// commits in both tables, the first ones without a gap, every page whole.
TEST_F(Backup, ACopyWhileAStationCommitsWithoutPauseIsOneCommittedState) {
  const CopyWhileWriting seen = CopyWhileAnotherStationWrites(dir, 0, 0, Writes::TwoTables);
  ASSERT_TRUE(seen.copied) << seen.error;
  EXPECT_TRUE(seen.writerCommittedAll);
  EXPECT_TRUE(seen.pagesSound);
  EXPECT_TRUE(seen.keysSound);
  EXPECT_EQ(seen.copiedRecords - kLargeRows, seen.writtenInCopy);
  EXPECT_EQ(seen.highestWritten, seen.writtenInCopy);
}

// Two stations copy the folder at once while a third commits without pause:
// each copy starts its log anew or takes over the other's, and both are one
// committed state.
TEST_F(Backup, TwoCopiesAtOnceAreEachOneCommittedState) {
  CopyWhileWriting second;
  const CopyWhileWriting first = CopyWhileAnotherStationWrites(dir, 0, 0, Writes::TwoTables, &second);
  EXPECT_TRUE(first.writerCommittedAll);
  const CopyWhileWriting* copies[] = {&first, &second};
  for (const CopyWhileWriting* seen : copies) {
    SCOPED_TRACE(seen == &first ? "first" : "second");
    ASSERT_TRUE(seen->copied) << seen->error;
    EXPECT_TRUE(seen->pagesSound);
    EXPECT_EQ(seen->copiedRecords - kLargeRows, seen->writtenInCopy);
    EXPECT_EQ(seen->highestWritten, seen->writtenInCopy);
  }
}

// A program that writes the database file on its own keeps no log of its
// pages: a copy that sees it commit starts over, and is still one committed
// state (both records raised together).
TEST_F(Backup, ACopyWhileAProgramOutsideTheStorageWritesIsOneCommittedState) {
  const CopyWhileWriting seen = CopyWhileAnotherStationWrites(dir, 20, 40, Writes::OutsideTheStorage);
  ASSERT_TRUE(seen.copied) << seen.error;
  EXPECT_TRUE(seen.writerCommittedAll);
  EXPECT_TRUE(seen.pagesSound);
  EXPECT_EQ(seen.copiedRecords, kLargeRows);
  EXPECT_GE(seen.firstRaised, 0);
  EXPECT_EQ(seen.firstRaised, seen.lastRaised);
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
