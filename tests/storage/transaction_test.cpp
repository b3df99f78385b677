// Transactions over tables of two folders: rolled back, committed, and a
// process killed in the middle of one.
#include <thread>

#include "fixture.h"

namespace kvl::storage_schema {
namespace {

class Transactions : public StorageTest {
 protected:
  void SetUp() override {
    StorageTest::SetUp();
    other = dir / "otra";
    fs::create_directories(other);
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
  ASSERT_TRUE(fs::exists(other / "Kavrel.db"));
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
  // Another thread cannot begin one on the same folder while this one runs.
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
  EXPECT_GT(fs::file_size(dir / "Kavrel.db"), 1'000'000u);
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
