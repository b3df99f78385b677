// Online copies of a large folder's database while another station writes.
#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "fixture.h"
#include "runtime/core/os_lock.h"
#include "runtime/storage/backup.h"
#include "runtime/storage/internal.h"
#include "runtime/storage/tuning.h"
#include "support/shared_group.h"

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
  // A copy of its own: another test program opening the shared large folder
  // while the copy runs would make the copy start over.
  const fs::path data = dir / "Datos", target = dir / "progreso";
  fs::create_directories(data);
  fs::create_directories(target);
  fs::copy_file(LargeFolder() / "Kavrel.db", data / "Kavrel.db");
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

std::string Bytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void Put(const fs::path& p, const std::string& bytes) { std::ofstream(p, std::ios::binary) << bytes; }

// The files kept beside a folder's database are its "*.Kdt" files, without
// regard to case; the database, the lock and temporary files of their writes,
// a copy's partial file and other files are not.
TEST_F(Backup, TheTableFilesBesideTheDatabaseAreItsKdtFiles) {
  const fs::path data = dir / "Datos";
  fs::create_directories(data / "Sub.Kdt");
  {
    st::Table t(desc::TST00100, &EMP);
    ASSERT_TRUE(t.open((data / "TST00100.Kdt").string()));
  }
  for (const char* name : {"KVL01010.Kdt", "kvl03111.KDT", "KVL01010.Kdt.lock", "KVL01010.Kdt.~5f3a.tmp",
                           "KVL01010.Kdt.partial", "Lock.Sec", "Kavrel.INI", ".Kdt"})
    Put(data / name, "[CUENTAS]\r\n");
  EXPECT_EQ(st::tableFiles(data.string()), (std::vector<std::string>{"KVL01010.Kdt", "kvl03111.KDT"}));
  EXPECT_EQ(st::tableFiles((dir / "Falta").string()), std::vector<std::string>{});
}

// A table file's copy holds its bytes exactly, replaces one there, and a
// copy that cannot be made leaves nothing in the target.
TEST_F(Backup, ATableFileCopyIsExactOrNothing) {
  const fs::path data = dir / "Datos", copy = dir / "Copia";
  fs::create_directories(data);
  fs::create_directories(copy);
  const struct Case {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"settings text", "[CUENTAS]\r\nNIVELES=3\r\nNIVEL1=2\r\nCONSECUTIVO=41\r\n"},
      {"empty", ""},
      {"any bytes", std::string("\0\xff\r\n\x80z", 6) + std::string(200000, 'q')},
  };
  Put(copy / "KVL01010.Kdt", "an older copy, longer than some of the new ones");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Put(data / "KVL01010.Kdt", c.bytes);
    st::Error err;
    ASSERT_TRUE(st::copyTableFile(data.string(), "KVL01010.Kdt", copy.string(), err)) << err.text;
    EXPECT_EQ(Bytes(copy / "KVL01010.Kdt"), c.bytes);
  }
  st::Error err;
  EXPECT_FALSE(st::copyTableFile(data.string(), "KVL03111.Kdt", copy.string(), err));
  EXPECT_EQ(err.text, "no se pudo leer");
  EXPECT_FALSE(st::copyTableFile(data.string(), "KVL01010.Kdt", (dir / "Falta").string(), err));
  EXPECT_EQ(err.text, "no se pudo escribir su copia");
  EXPECT_FALSE(fs::exists(dir / "Falta"));
  std::vector<std::string> left;
  for (const auto& e : fs::directory_iterator(copy)) left.push_back(e.path().filename().string());
  EXPECT_EQ(left, std::vector<std::string>{"KVL01010.Kdt"});
}

// A settings file replaced again and again while it is copied (its writers
// rename a whole new file into place): each copy is one version, whole.
TEST_F(Backup, ATableFileReplacedDuringItsCopyIsCopiedWhole) {
  const fs::path data = dir / "Datos", copy = dir / "Copia";
  fs::create_directories(data);
  fs::create_directories(copy);
  const std::string versions[] = {"[CUENTAS]\r\n" + std::string(300000, 'a'), "[CUENTAS]\r\n" + std::string(120000, 'b')};
  Put(data / "KVL01010.Kdt", versions[0]);
  std::atomic<bool> stop{false};
  std::thread writer([&] {
    for (int i = 0; !stop; ++i) {
      const fs::path temp = data / ("KVL01010.Kdt.~" + std::to_string(i) + ".tmp");
      Put(temp, versions[i % 2]);
      fs::rename(temp, data / "KVL01010.Kdt");
    }
  });
  int whole = 0;
  for (int i = 0; i < 100; ++i) {
    st::Error err;
    ASSERT_TRUE(st::copyTableFile(data.string(), "KVL01010.Kdt", copy.string(), err)) << err.text;
    const std::string got = Bytes(copy / "KVL01010.Kdt");
    whole += got == versions[0] || got == versions[1] ? 1 : 0;
  }
  stop = true;
  writer.join();
  EXPECT_EQ(whole, 100);
}

// The database, its journal and the copies a backup makes belong to their
// folder's group and give others nothing.
TEST_F(Backup, TheDatabaseItsJournalAndItsCopiesAreSharedWithTheFoldersGroup) {
  if (onServer()) GTEST_SKIP() << "the tables are on the server";
  const gid_t group = test::OtherGroup();
  if (group == static_cast<gid_t>(-1)) GTEST_SKIP() << "no second group to share with";
  const fs::path data = dir / "Datos", copy = dir / "Copia";
  fs::create_directories(data);
  fs::create_directories(copy);
  ASSERT_TRUE(test::GiveGroup(data, group));
  const test::ProgramMask mask;
  st::Table t(desc::TST00100, &EMP);
  ASSERT_TRUE(t.open((data / "TST00100.Kdt").string()));
  EXPECT_EQ(test::AccessOf(data / "Kavrel.db"), (test::Access{0660, group}));
  ASSERT_TRUE(st::logout(5, {&t}));
  AddCompanies(t, [](ULONG) {});
  ASSERT_TRUE(fs::exists(data / "Kavrel.db-journal"));
  EXPECT_EQ(test::AccessOf(data / "Kavrel.db-journal"), (test::Access{0660, group}));
  ASSERT_TRUE(st::commit());
  t.close();
  Put(data / "KVL01010.Kdt", "[CUENTAS]\r\n");
  fs::permissions(data / "KVL01010.Kdt", fs::perms(0644));
  st::Error err;
  ASSERT_TRUE(st::backupDatabase(data.string(), copy.string(), err)) << err.text;
  ASSERT_TRUE(st::copyTableFile(data.string(), "KVL01010.Kdt", copy.string(), err)) << err.text;
  const gid_t own = getegid();
  EXPECT_EQ(test::AccessOf(copy / "Kavrel.db"), (test::Access{0660, own}));
  EXPECT_EQ(test::AccessOf(copy / "KVL01010.Kdt"), (test::Access{0660, own}));
}

}  // namespace
}  // namespace kvl::storage_schema
