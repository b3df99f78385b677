// Reads under one read lock: what another station's commit meets while they
// run and after, inside this thread's transaction, and over two folders.
#include <sqlite3.h>

#include "fixture.h"
#include "runtime/storage/read_together.h"

namespace kvl::storage_schema::read_together_test {
namespace {

// Another station on a folder's database that never waits for a lock.
class OtherStation {
 public:
  explicit OtherStation(const fs::path& folder) {
    sqlite3_open_v2((folder / "Kavrel.db").string().c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr);
    sqlite3_exec(db_, "CREATE TABLE IF NOT EXISTS other_station(x)", nullptr, nullptr, nullptr);
  }
  ~OtherStation() { sqlite3_close_v2(db_); }
  // Writes a row and commits; false when a lock was in the way (nothing kept).
  bool commitsAtOnce() {
    const int rc = sqlite3_exec(db_, "BEGIN IMMEDIATE; INSERT INTO other_station VALUES(1); COMMIT", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    return rc == SQLITE_OK;
  }

 private:
  sqlite3* db_ = nullptr;
};

class ReadTogetherTest : public StorageTest {
 protected:
  void SetUp() override {
    StorageTest::SetUp();
    ASSERT_TRUE(companies.open()) << companies.error().text;
    ASSERT_TRUE(moves.open()) << moves.error().text;
    for (ULONG i = 1; i <= 3; ++i) {
      EMP = TST00100{};
      EMP.TST00101 = i;
      EMP.TST00102 = "Empresa " + std::to_string(i);
      ASSERT_TRUE(companies.add());
    }
  }
  bool readCompany(ULONG id) {
    EMP.TST00101 = id;
    return companies.get(TST00100::PKID);
  }
  st::Table companies{desc::TST00100, &EMP};
  st::Table moves{desc::TST00200, &MOV};
};

TEST_F(ReadTogetherTest, HoldsTheReadLockWhileItLivesAndNotAMomentAfter) {
  OtherStation other(dir);
  {
    st::Table* tables[] = {&companies, &moves};
    st::ReadTogether together(tables);
    EXPECT_TRUE(together.began());
    ASSERT_TRUE(readCompany(2));
    EXPECT_FALSE(other.commitsAtOnce());  // the reads share one lock
    ASSERT_TRUE(readCompany(3));
    // A read that fails inside leaves the lock to the end of the scope only.
    EXPECT_FALSE(readCompany(9));
  }
  EXPECT_TRUE(other.commitsAtOnce());
  EXPECT_FALSE(st::inTransaction());
}

// Inside the thread's transaction the reads see its writes, and the end of
// the scope neither commits nor ends it.
TEST_F(ReadTogetherTest, InsideTheThreadsTransactionItLeavesTheTransactionAlone) {
  ASSERT_TRUE(st::logout(5, {&companies, &moves}));
  EMP = TST00100{};
  EMP.TST00101 = 4;
  EMP.TST00102 = "Sin confirmar";
  ASSERT_TRUE(companies.add());
  {
    st::Table* tables[] = {&companies};
    st::ReadTogether together(tables);
    EXPECT_FALSE(together.began());
    ASSERT_TRUE(readCompany(4)) << companies.error().text;
    EXPECT_EQ(EMP.TST00102, "Sin confirmar");
  }
  EXPECT_TRUE(st::inTransaction());
  ASSERT_TRUE(st::rollback()) << st::lastError().text;
  EXPECT_FALSE(readCompany(4));
  EXPECT_EQ(companies.records(), 3);
}

// Holding one folder's lock while waiting for another's could meet a writer
// waiting the other way round: over two folders nothing is held.
TEST_F(ReadTogetherTest, TablesOfTwoFoldersAreReadEachOnItsOwn) {
  fs::create_directories(dir / "otra");
  GLO.COM[2] = (dir / "otra" / "TST00200.Kdt").string();
  moves.close();
  ASSERT_TRUE(moves.open()) << moves.error().text;
  OtherStation other(dir);
  st::Table* tables[] = {&companies, &moves};
  st::ReadTogether together(tables);
  EXPECT_FALSE(together.began());
  ASSERT_TRUE(readCompany(1));
  EXPECT_TRUE(other.commitsAtOnce());
}

}  // namespace
}  // namespace kvl::storage_schema
