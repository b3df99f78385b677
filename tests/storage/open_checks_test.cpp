// The checks an opening makes of the stored table: its keys compared with
// the declaration however another program left them, and an opening inside
// the thread's transaction leaving that transaction to the caller.

#include "fixture.h"
#include "support/outside_sql.h"

namespace kvl::storage_schema {
namespace {

class OpeningChecks : public StorageTest {
 protected:
  // Runs sql on the database as another program would.
  void Outside(const std::string& sql) {
    kvl::test::ExecOutside((dir / "Kavrel.db").string(), sql);
  }
};

TEST_F(OpeningChecks, KeysStoredOtherwiseThanDeclaredAreDamagedOthersAreNot) {
  struct Case {
    const char* what;
    const char* sql;  // run by another program on the created table
    bool damaged;
  } cases[] = {
      {"an index of its own beside the keys", "CREATE INDEX \"TST00100__EXTRA\" ON \"TST00100\"(TST00103)", false},
      {"a key's index built on another field",
       "DROP INDEX \"TST00100__AKNOMBRE\"; CREATE UNIQUE INDEX \"TST00100__AKNOMBRE\" ON \"TST00100\"(TST00103)", true},
      {"a unique key's index no longer unique",
       "DROP INDEX \"TST00100__AKNOMBRE\"; CREATE INDEX \"TST00100__AKNOMBRE\" ON \"TST00100\"(TST00102)", true},
      {"a key's index gone", "DROP INDEX \"TST00100__AKSALDO\"", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::error_code ec;
    fs::remove_all(dir, ec);
    fs::create_directories(dir);
    std::thread([] {  // a thread of its own: no connection outlives the folder
      st::Table t(desc::TST00100, &EMP);
      EXPECT_TRUE(t.open()) << t.error().text;
    }).join();
    Outside(c.sql);
    std::thread([&] {
      st::Table t(desc::TST00100, &EMP);
      if (c.damaged) {
        EXPECT_FALSE(t.open());
        EXPECT_EQ(t.error().code, st::ErrorCode::KeysMustBeRebuilt);
        EXPECT_TRUE(t.open(st::OpenOptions{.rebuildKeys = true})) << t.error().text;
      } else {
        EXPECT_TRUE(t.open()) << t.error().text;
      }
      EXPECT_TRUE(t.checkKeys());
      // Nothing of the opening stays open: the thread can write at once.
      EMP = TST00100{};
      EMP.TST00101 = 1;
      EMP.TST00102 = "E1";
      EXPECT_TRUE(t.add()) << t.error().text;
    }).join();
  }
}

// Opens that found the keys as declared do not make them so for good: keys
// another program damaged afterwards are found by the next open of this
// process, on a thread that opened the table before and on a new one.
TEST_F(OpeningChecks, KeysDamagedAfterThisProcessCheckedThemAreFoundOnTheNextOpen) {
  if (onServer()) GTEST_SKIP() << "keys damaged in the database file";
  auto opens = [] {
    st::Table t(desc::TST00100, &EMP);
    EXPECT_TRUE(t.open()) << t.error().text;
  };
  opens();
  std::thread(opens).join();
  Outside("DROP INDEX \"TST00100__AKSALDO\"");
  auto refused = [] {
    st::Table t(desc::TST00100, &EMP);
    EXPECT_FALSE(t.open());
    EXPECT_EQ(t.error().code, st::ErrorCode::KeysMustBeRebuilt);
  };
  refused();
  std::thread(refused).join();
  {
    st::Table t(desc::TST00100, &EMP);
    ASSERT_TRUE(t.open(st::OpenOptions{.rebuildKeys = true})) << t.error().text;
  }
  std::thread(opens).join();
  opens();
}

TEST_F(OpeningChecks, AnOpeningInsideATransactionLeavesItToTheCaller) {
  st::Table emp(desc::TST00100, &EMP);
  ASSERT_TRUE(emp.open());
  ASSERT_TRUE(st::logout(2, {&emp})) << st::lastError().text;
  EMP = TST00100{};
  EMP.TST00101 = 1;
  EMP.TST00102 = "E1";
  ASSERT_TRUE(emp.add()) << emp.error().text;
  // A table of the same database opened (and created) meanwhile.
  st::Table mov(desc::TST00200, &MOV);
  ASSERT_TRUE(mov.open()) << mov.error().text;
  EXPECT_TRUE(st::inTransaction());
  ASSERT_TRUE(st::rollback());
  EXPECT_EQ(emp.records(), 0);  // the record went with the transaction
  // And a later transaction begins as usual.
  ASSERT_TRUE(st::logout(2, {&emp, &mov})) << st::lastError().text;
  EMP.TST00101 = 2;
  EMP.TST00102 = "E2";
  ASSERT_TRUE(emp.add()) << emp.error().text;
  ASSERT_TRUE(st::commit()) << st::lastError().text;
  EXPECT_EQ(emp.records(), 1);
}

}  // namespace
}  // namespace kvl::storage_schema
