// The checks an opening makes of the stored table: its keys compared with
// the declaration however another program left them, and an opening inside
// the thread's transaction leaving that transaction to the caller, and opens
// that go together.

#include <fstream>

#include "fixture.h"
#include "runtime/storage/read_together.h"
#include "support/outside_sql.h"

namespace kvl::storage_schema::open_checks_test {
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

// Opens that go together hold no read of the database once one of them
// fails, goes to another folder, or the opens end: another station writes at
// once. The tables they make are made in one write, which another station's
// write waits for until the opens end (a failed open ends it before its
// message). Keys another program damaged since the last check are still
// found by an open among them.
TEST_F(OpeningChecks, OpensTogetherLeaveNoReadBehindAndStillFindDamagedKeys) {
  {
    st::Table t(desc::TST00100, &EMP);
    ASSERT_TRUE(t.open()) << t.error().text;  // checked once by the process
  }
  const int busy = st::internal::busyTimeout();
  st::setBusyTimeout(300);
  const auto anotherStationAdds = [](ULONG id) {
    std::thread([id] {
      TST00100 rec{};
      st::Table t(desc::TST00100, &rec);
      ASSERT_TRUE(t.open()) << t.error().text;
      rec.TST00101 = id;
      rec.TST00102 = "E" + std::to_string(id);
      EXPECT_TRUE(t.add()) << t.error().text;
    }).join();
  };
  {
    const st::OpenTogether together;
    st::Table emp(desc::TST00100, &EMP);
    ASSERT_TRUE(emp.open()) << emp.error().text;
    st::Table mov(desc::TST00200, &MOV);
    ASSERT_TRUE(mov.open()) << mov.error().text;  // created
    st::Table again(desc::TST00100, &EMP);
    ASSERT_TRUE(again.open()) << again.error().text;
    st::Table missing(desc::TST00300, &EXT);
    EXPECT_FALSE(missing.open(file("nada/TST00300.Kdt")));
    anotherStationAdds(1);
    anotherStationAdds(2);
  }
  anotherStationAdds(3);
  st::setBusyTimeout(busy);
  {
    st::Table t(desc::TST00100, &EMP);
    ASSERT_TRUE(t.open());
    EXPECT_EQ(t.records(), 3);
  }
  if (onServer()) return;
  Outside("DROP INDEX \"TST00100__AKSALDO\"");
  const st::OpenTogether together;
  st::Table emp(desc::TST00100, &EMP);
  EXPECT_FALSE(emp.open());
  EXPECT_EQ(emp.error().code, st::ErrorCode::KeysMustBeRebuilt);
  ASSERT_TRUE(emp.open(st::OpenOptions{.rebuildKeys = true})) << emp.error().text;
  EXPECT_TRUE(emp.checkKeys());
}

// The tables opens that go together make are made in one write: another
// station sees none of them until a failed open (before its message) or the
// end of the opens commits what was made; a table made after a failed open
// is committed with the end of the opens. A transaction after them begins as
// usual.
TEST_F(OpeningChecks, TablesMadeByOpensTogetherAreCommittedOnceAtTheirEnd) {
  if (onServer()) return;
  const std::string db = (dir / "Kavrel.db").string();
  const auto stored = [&] {
    return kvl::test::ValuesOutside(db, "SELECT name FROM sqlite_master WHERE type = 'table' AND name LIKE 'TST%' "
                                        "ORDER BY name");
  };
  st::Table emp(desc::TST00100, &EMP), mov(desc::TST00200, &MOV);
  {
    const st::OpenTogether together;
    ASSERT_TRUE(emp.open()) << emp.error().text;
    ASSERT_TRUE(mov.open()) << mov.error().text;
    EXPECT_EQ(stored(), "") << "made inside the opens' write";
    st::Table missing(desc::TST00300, &EXT);
    EXPECT_FALSE(missing.open(file("nada/TST00300.Kdt")));
    EXPECT_EQ(stored(), "TST00100,TST00200") << "committed before the failure is told";
    st::Table bnc(desc::TST00700, &BNC);
    ASSERT_TRUE(bnc.open()) << bnc.error().text;
    EXPECT_EQ(stored(), "TST00100,TST00200");
  }
  EXPECT_EQ(stored(), "TST00100,TST00200,TST00700");
  ASSERT_TRUE(st::logout(2, {&emp, &mov})) << st::lastError().text;
  EMP.TST00101 = 1;
  EMP.TST00102 = "E1";
  ASSERT_TRUE(emp.add()) << emp.error().text;
  ASSERT_TRUE(st::commit()) << st::lastError().text;
  EXPECT_EQ(kvl::test::ValuesOutside(db, "SELECT COUNT(*) FROM TST00100"), "1");
}

// The commits a database file has seen: its header's change counter.
unsigned commitsOf(const fs::path& db) {
  std::ifstream in(db, std::ios::binary);
  unsigned char header[28] = {};
  in.read(reinterpret_cast<char*>(header), sizeof header);
  return in ? (unsigned{header[24]} << 24) | (unsigned{header[25]} << 16) | (unsigned{header[26]} << 8) | header[27] : 0;
}

// A new folder's database gets its registry of tables in the write that
// makes its first table: a table opened alone in an empty folder costs one
// commit, a group of them one as well, and the registry records each.
TEST_F(OpeningChecks, ANewDatabaseMakesItsRegistryWithItsFirstTable) {
  if (onServer()) return;
  const fs::path db = dir / "Kavrel.db";
  const auto registry = [&] { return kvl::test::ValuesOutside(db.string(), "SELECT name FROM _kvl_tables ORDER BY name"); };
  {
    st::Table emp(desc::TST00100, &EMP);
    ASSERT_TRUE(emp.open()) << emp.error().text;
    EXPECT_EQ(commitsOf(db), 1u) << "the registry and the table in one commit";
    EXPECT_EQ(registry(), "TST00100");
  }
  {
    const st::OpenTogether together;
    st::Table mov(desc::TST00200, &MOV), bnc(desc::TST00700, &BNC);
    ASSERT_TRUE(mov.open()) << mov.error().text;
    ASSERT_TRUE(bnc.open()) << bnc.error().text;
  }
  EXPECT_EQ(commitsOf(db), 2u);
  EXPECT_EQ(registry(), "TST00100,TST00200,TST00700");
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
