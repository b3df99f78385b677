// Transactions over tables of two folders: rolled back, committed, and a
// process killed in the middle of one.
#include <chrono>
#include <fstream>
#include <thread>

#include "fixture.h"
#include "runtime/storage/tuning.h"

namespace kvl::storage_schema::transaction_test {
namespace {

class Transactions : public StorageTest {
 protected:
  void SetUp() override {
    StorageTest::SetUp();
    other = dir / "otra";
    fs::create_directories(other);
    if (onServer()) {
      ASSERT_NO_FATAL_FAILURE(putOnServer(other));
    }
    GLO.COM[2] = (other / "TST00200.Kdt").string();  // the movements live in another folder
  }
  static void addEmp(st::Table& t, ULONG id) {
    EMP = TST00100{};
    EMP.TST00101 = id;
    EMP.TST00102 = "E" + std::to_string(id);
    ASSERT_TRUE(t.add()) << t.error().text;
  }
  static void addMov(st::Table& t, ULONG emp, int folio) {
    MOV = TST00200{};
    MOV.TST00201 = emp;
    MOV.TST00203 = "F" + std::to_string(folio);
    ASSERT_TRUE(t.add()) << t.error().text;
  }
  fs::path other;
};

TEST_F(Transactions, AcrossTwoFoldersRolledBackAndCommitted) {
  st::Table emp(desc::TST00100, &EMP), mov(desc::TST00200, &MOV);
  ASSERT_TRUE(emp.open());
  ASSERT_TRUE(mov.open());
  ASSERT_EQ(fs::exists(other / "Kavrel.db"), !onServer());
  addEmp(emp, 1);

  ASSERT_TRUE(st::logout(2, {&emp, &mov})) << st::lastError().text;
  EXPECT_TRUE(st::inTransaction());
  addEmp(emp, 2);
  addMov(mov, 2, 1);
  addMov(mov, 2, 2);
  EMP.TST00101 = 1;
  ASSERT_TRUE(emp.get(TST00100::PKID));
  EMP.TST00102 = "Renombrada";
  ASSERT_TRUE(emp.put());
  EXPECT_EQ(mov.records(), 2);  // the transaction sees its own writes
  ASSERT_TRUE(st::rollback());
  EXPECT_FALSE(st::inTransaction());
  EXPECT_EQ(emp.records(), 1);
  EXPECT_EQ(mov.records(), 0);
  // The record read before the rollback can still be written.
  EMP.TST00101 = 1;
  ASSERT_TRUE(emp.get(TST00100::PKID));
  EXPECT_EQ(EMP.TST00102, "E1");

  ASSERT_TRUE(st::logout(2, {&emp, &mov}));
  addEmp(emp, 3);
  addMov(mov, 3, 1);
  ASSERT_TRUE(st::commit()) << st::lastError().text;
  EXPECT_EQ(emp.records(), 2);
  EXPECT_EQ(mov.records(), 1);
  // Another thread (its own connections) sees the committed records.
  std::int64_t seen = 0;
  std::thread([&] {
    st::Table m(desc::TST00200, &MOV);
    ASSERT_TRUE(m.open());
    seen = m.records();
  }).join();
  EXPECT_EQ(seen, 1);
}

// A folder that took part in an earlier transaction is not part of the next
// one: its tables are written at once, and a rollback leaves them.
TEST_F(Transactions, OnlyTheFoldersNamedTakePart) {
  st::Table emp(desc::TST00100, &EMP), mov(desc::TST00200, &MOV);
  ASSERT_TRUE(emp.open());
  ASSERT_TRUE(mov.open());
  ASSERT_TRUE(st::logout(2, {&emp, &mov}));
  addMov(mov, 1, 1);
  ASSERT_TRUE(st::commit());
  ASSERT_TRUE(st::logout(2, {&emp}));
  addEmp(emp, 1);
  addMov(mov, 1, 2);
  // Another thread already sees the movement written outside the transaction.
  std::int64_t seen = 0;
  std::thread([&] {
    st::Table m(desc::TST00200, &MOV);
    ASSERT_TRUE(m.open());
    seen = m.records();
  }).join();
  EXPECT_EQ(seen, 2);
  ASSERT_TRUE(st::rollback());
  EXPECT_EQ(emp.records(), 0);
  EXPECT_EQ(mov.records(), 2);
}

// A movement read by its folio and by its position is the one stored now,
// whichever connection the read goes through: the folder's own, a
// transaction's that attached the folder, or one that attached it again
// after a transaction without it let it go; and after another station's
// change.
TEST_F(Transactions, ARowReadByKeyOrPositionIsTheOneStoredOnEveryConnection) {
  st::Table emp(desc::TST00100, &EMP), mov(desc::TST00200, &MOV);
  ASSERT_TRUE(emp.open());
  ASSERT_TRUE(mov.open());
  addMov(mov, 1, 1);
  const std::int64_t position = mov.position();
  const auto read = [&](ULONG company, const char* where) {
    MOV = TST00200{};
    MOV.TST00203 = "F1";
    ASSERT_TRUE(mov.get(TST00200::AKFOLIO)) << where << ": " << mov.error().text;
    EXPECT_EQ(MOV.TST00201, company) << where << ", by its folio";
    EXPECT_EQ(mov.position(), position) << where;
    MOV = TST00200{};
    ASSERT_TRUE(mov.getPosition(position)) << where << ": " << mov.error().text;
    EXPECT_EQ(MOV.TST00201, company) << where << ", by its position";
    EXPECT_EQ(std::string(MOV.TST00203.View()), "F1") << where;
  };
  const auto change = [&](ULONG company) {
    MOV.TST00203 = "F1";
    ASSERT_TRUE(mov.get(TST00200::AKFOLIO)) << mov.error().text;
    MOV.TST00201 = company;
    ASSERT_TRUE(mov.put()) << mov.error().text;
  };
  read(1, "the folder's connection");
  ASSERT_TRUE(st::logout(2, {&emp, &mov})) << st::lastError().text;
  read(1, "a transaction over both folders");
  change(2);
  read(2, "the transaction's own change");
  ASSERT_TRUE(st::commit());
  read(2, "the folder's connection after the commit");
  // A transaction without the movements' folder lets its attachment go.
  ASSERT_TRUE(st::logout(2, {&emp})) << st::lastError().text;
  addEmp(emp, 1);
  ASSERT_TRUE(st::commit());
  ASSERT_TRUE(st::logout(2, {&emp, &mov})) << st::lastError().text;
  read(2, "a transaction that attached the folder again");
  change(3);
  ASSERT_TRUE(st::commit());
  read(3, "the folder's connection after the second commit");
  // Another station changes the movement.
  std::thread([&] {
    TST00200 kept = MOV;
    st::Table m(desc::TST00200, &MOV);
    ASSERT_TRUE(m.open());
    MOV.TST00203 = "F1";
    ASSERT_TRUE(m.get(TST00200::AKFOLIO)) << m.error().text;
    MOV.TST00201 = 4;
    ASSERT_TRUE(m.put()) << m.error().text;
    MOV = kept;
  }).join();
  read(4, "after another station's change");
}

// A row read by key and by position again after the table's keys were
// rebuilt: the statements of those reads went with the old indexes.
TEST_F(Transactions, ARowReadByKeyOrPositionAfterItsKeysWereRebuilt) {
  st::Table mov(desc::TST00200, &MOV);
  ASSERT_TRUE(mov.open());
  addMov(mov, 1, 1);
  const std::int64_t position = mov.position();
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    MOV = TST00200{};
    MOV.TST00203 = "F1";
    ASSERT_TRUE(mov.get(TST00200::AKFOLIO)) << mov.error().text;
    EXPECT_EQ(mov.position(), position);
    MOV = TST00200{};
    ASSERT_TRUE(mov.getPosition(position)) << mov.error().text;
    EXPECT_EQ(std::string(MOV.TST00203.View()), "F1");
    ASSERT_TRUE(mov.rebuildKeys()) << mov.error().text;
  }
}

TEST_F(Transactions, BeginCommitAndRollbackAreChecked) {
  st::Table emp(desc::TST00100, &EMP), closed(desc::TST00200, &MOV);
  ASSERT_TRUE(emp.open());
  EXPECT_FALSE(st::commit());
  EXPECT_EQ(st::lastError().code, st::ErrorCode::NoLogout);
  EXPECT_FALSE(st::rollback());
  EXPECT_FALSE(st::logout(1, {&emp, &closed}));
  EXPECT_EQ(st::lastError().code, st::ErrorCode::NotOpen);
  ASSERT_TRUE(st::logout(1, {&emp}));
  EXPECT_FALSE(st::logout(1, {&emp}));
  EXPECT_EQ(st::lastError().code, st::ErrorCode::LogoutActive);
  // Another thread cannot begin one on the same folder while this one runs
  // (on a server it can: writers wait only for each other's records).
  if (onServer()) {
    EXPECT_TRUE(st::commit());
    return;
  }
  bool began = true;
  st::ErrorCode code{};
  std::thread([&] {
    st::Table t(desc::TST00100, &EMP);
    ASSERT_TRUE(t.open());
    began = st::logout(1, {&t});
    code = st::lastError().code;
  }).join();
  EXPECT_FALSE(began);
  EXPECT_EQ(code, st::ErrorCode::LogoutFailed);
  EXPECT_TRUE(st::commit());
}

// A caller that rolls back at its first failure: the refused write and
// everything before it are undone. The promise ends with its transaction: the
// next one goes on past a refused write and keeps what it wrote.
TEST_F(Transactions, RollingBackAtAFailureKeepsNothingAndLastsOneTransaction) {
  st::Table emp(desc::TST00100, &EMP);
  ASSERT_TRUE(emp.open());
  addEmp(emp, 1);
  EXPECT_FALSE(st::rollbackOnFailure());
  EXPECT_EQ(st::lastError().code, st::ErrorCode::NoLogout);
  const auto renameRefused = [&](ULONG id) {
    addEmp(emp, id);
    EMP.TST00102 = "E1";  // another employee's name
    EXPECT_FALSE(emp.put());
    EXPECT_EQ(emp.error().code, st::ErrorCode::DuplicateKey) << emp.error().text;
  };
  ASSERT_TRUE(st::logout(1, {&emp}));
  ASSERT_TRUE(st::rollbackOnFailure());
  renameRefused(2);
  EXPECT_TRUE(st::rollback());
  EXPECT_EQ(emp.records(), 1);
  ASSERT_TRUE(st::logout(1, {&emp}));
  renameRefused(3);
  addEmp(emp, 4);
  EXPECT_TRUE(st::commit()) << st::lastError().text;
  EXPECT_EQ(emp.records(), 3);
}

// Two stations begin over the same two folders, naming them in opposite
// orders, while a third write holds one of them: the station that named the
// other first is waiting when the held folder comes free, and both must get
// it in turn and commit. Taken in the callers' orders, whichever of the two
// took the freed folder first would then wait for the other forever, which
// happens about every other round. The held folder alternates, so that the
// rounds also name the folders against any fixed order.
TEST_F(Transactions, TwoStationsBeginningInOppositeOrdersBothCommit) {
  ULONG next = 1;
  for (int round = 0; round < 6; ++round) {
    const bool empHeld = round % 2 == 0;
    SCOPED_TRACE(std::string(empHeld ? "companies" : "movements") + " held, round " + std::to_string(round));
    const fs::path go = dir / "go";
    fs::remove(go);
    const ULONG theirs = next++, mine = next++, third = next++;
    // Companies and movements with one id.
    const auto write = [](st::Table& e, st::Table& m, ULONG id) {
      EMP = TST00100{};
      EMP.TST00101 = id;
      EMP.TST00102 = "E" + std::to_string(id);
      MOV = TST00200{};
      MOV.TST00201 = id;
      MOV.TST00203 = "F" + std::to_string(id);
      return e.add() && m.add();
    };
    // The other station, started before this process holds anything (a
    // process forked inside a transaction would inherit its locks'
    // bookkeeping); it begins, the free folder first, once the other is held.
    Child station(
        [&] {
          st::Table e(desc::TST00100, &EMP), m(desc::TST00200, &MOV);
          if (!e.open() || !m.open()) return false;
          while (!fs::exists(go)) std::this_thread::sleep_for(std::chrono::milliseconds(1));
          const bool ok = (empHeld ? st::logout(2, {&m, &e}) : st::logout(2, {&e, &m})) && write(e, m, theirs) &&
                          st::commit();
          if (!ok) fprintf(stderr, "station: %s\n", st::lastError().text.c_str());
          return ok;
        },
        false);
    st::Table emp(desc::TST00100, &EMP), mov(desc::TST00200, &MOV);
    ASSERT_TRUE(emp.open());
    ASSERT_TRUE(mov.open());
    st::Table& held = empHeld ? emp : mov;
    ASSERT_TRUE(st::logout(5, {&held}));
    if (empHeld) addEmp(emp, third);
    else addMov(mov, 0, static_cast<int>(third));
    std::ofstream{go};
    std::this_thread::sleep_for(std::chrono::milliseconds(150));  // the station waits for the held folder
    // A thread of this process begins over both, the held folder first.
    bool ok = false;
    std::thread mineThread([&] {
      st::Table e(desc::TST00100, &EMP), m(desc::TST00200, &MOV);
      ok = e.open() && m.open() && (empHeld ? st::logout(2, {&e, &m}) : st::logout(2, {&m, &e})) &&
           write(e, m, mine) && st::commit();
      if (!ok) fprintf(stderr, "this station: %s\n", st::lastError().text.c_str());
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    ASSERT_TRUE(st::commit());
    mineThread.join();
    EXPECT_TRUE(ok);
    EXPECT_TRUE(station.finished());
    for (const ULONG id : {theirs, mine}) {
      EMP.TST00101 = id;
      EXPECT_TRUE(emp.get(TST00100::PKID)) << id;
      MOV.TST00203 = "F" + std::to_string(id);
      EXPECT_TRUE(mov.get(TST00200::AKFOLIO)) << id;
    }
  }
}

// The child writes enough records to both folders that the changes reach the
// files, reports, and is killed before it commits: neither folder keeps any.
TEST_F(Transactions, AProcessKilledInTheMiddleLeavesNoneOfIt) {
  {
    st::Table emp(desc::TST00100, &EMP), mov(desc::TST00200, &MOV);
    ASSERT_TRUE(emp.open());
    ASSERT_TRUE(mov.open());
    addEmp(emp, 1);
  }
  Child child([] {
    st::setTransactionMemory(64);  // the changes reach the files before the commit
    st::Table emp(desc::TST00100, &EMP), mov(desc::TST00200, &MOV);
    if (!emp.open() || !mov.open() || !st::logout(5, {&emp, &mov})) {
      fprintf(stderr, "child: %s\n", st::lastError().text.c_str());
      return false;
    }
    for (ULONG i = 2; i < 6000; ++i) {
      EMP = TST00100{};
      EMP.TST00101 = i;
      EMP.TST00102 = "Empresa " + std::to_string(i);
      EMP.TST00105 = std::string(500, 'x');
      MOV = TST00200{};
      MOV.TST00201 = i;
      MOV.TST00203 = "F" + std::to_string(i);
      if (!emp.add() || !mov.add()) {
        fprintf(stderr, "child: %s\n", st::lastError().text.c_str());
        return false;
      }
    }
    return true;
  });
  ASSERT_TRUE(child.ready());
  // The child's writes have spilled into both database files by now.
  if (!onServer()) {
    EXPECT_GT(fs::file_size(dir / "Kavrel.db"), 1'000'000u);
  }
  child.kill();
  st::Table emp(desc::TST00100, &EMP), mov(desc::TST00200, &MOV);
  ASSERT_TRUE(emp.open()) << emp.error().text;
  ASSERT_TRUE(mov.open()) << mov.error().text;
  EXPECT_EQ(emp.records(), 1);
  EXPECT_EQ(mov.records(), 0);
  EXPECT_TRUE(emp.checkKeys());
  // And both folders take writes again.
  ASSERT_TRUE(st::logout(2, {&emp, &mov}));
  addEmp(emp, 2);
  addMov(mov, 2, 1);
  EXPECT_TRUE(st::commit());
}

}  // namespace
}  // namespace kvl::storage_schema
