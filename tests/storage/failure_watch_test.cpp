// A failure watch keeps the first failure of the database among the
// thread's storage operations while it lives: a read the database refused,
// not a record that is not there.
#include <gtest/gtest.h>

#include <memory>

#include "fixture.h"

namespace kvl::storage_schema::failure_watch_test {
namespace {

using FailureWatchTest = StorageTest;

TEST_F(FailureWatchTest, AReadTheDatabaseRefusedIsKeptARecordNotThereIsNot) {
  st::Table t(desc::TST00100, &EMP);
  ASSERT_TRUE(t.open()) << t.error().text;
  AddCompanies(t, [](ULONG) {});
  {
    const st::FailureWatch watch;
    EMP.TST00101 = 9;
    EXPECT_FALSE(t.get(TST00100::PKID));
    EXPECT_EQ(walk(t, &TST00100::PKID, EMP, [](const TST00100& r) { return std::to_string(r.TST00101); }),
              "1,2,3");
    EXPECT_EQ(t.error().code, st::ErrorCode::NotAvailable);
    EXPECT_EQ(watch.first(), nullptr) << watch.first()->text;
  }

  // Another program takes away what the table's reads need: on the server
  // one of its columns, in the embedded database the table itself (whose
  // reads then fail as the server's do).
  storedValue(dir, onServer() ? "ALTER TABLE \"TST00100\" DROP COLUMN \"TST00105\"" : "DROP TABLE \"TST00100\"");
  const st::FailureWatch outer;
  {
    const st::FailureWatch watch;
    EXPECT_EQ(walk(t, &TST00100::PKID, EMP, [](const TST00100& r) { return std::to_string(r.TST00101); }), "");
    ASSERT_NE(watch.first(), nullptr) << "the walk read nothing, as if the table were empty";
    EXPECT_EQ(watch.first()->code, st::ErrorCode::DriverError);
    EXPECT_FALSE(watch.first()->text.empty());
  }
  EXPECT_NE(outer.first(), nullptr) << "a watch around another sees its failures too";
  const st::FailureWatch later;
  EXPECT_EQ(later.first(), nullptr) << "a watch begun after sees none of them";
}

// A watch held by an object may end before one begun after it: the later
// one still sees what fails, and the thread's watches stay whole.
TEST_F(FailureWatchTest, AWatchEndedBeforeALaterOneLeavesThatOneWatching) {
  st::Table t(desc::TST00100, &EMP);
  ASSERT_TRUE(t.open()) << t.error().text;
  AddCompanies(t, [](ULONG) {});
  storedValue(dir, onServer() ? "ALTER TABLE \"TST00100\" DROP COLUMN \"TST00105\"" : "DROP TABLE \"TST00100\"");
  const auto readAll = [&] { walk(t, &TST00100::PKID, EMP, [](const TST00100&) { return std::string(); }); };
  const st::FailureWatch outer;
  auto first = std::make_unique<st::FailureWatch>();
  const st::FailureWatch later;
  first.reset();
  readAll();
  EXPECT_NE(later.first(), nullptr);
  EXPECT_NE(outer.first(), nullptr);
}

// The first table opened in a new store makes the store's registry on the
// way, and whatever the storage tried first there is no failure of it.
TEST_F(FailureWatchTest, TheFirstOpenInANewStoreIsNoFailure) {
  const st::FailureWatch watch;
  st::Table t(desc::TST00100, &EMP);
  ASSERT_TRUE(t.open()) << t.error().text;
  AddCompanies(t, [](ULONG) {});
  EXPECT_EQ(watch.first(), nullptr) << watch.first()->text;
}

}  // namespace
}  // namespace kvl::storage_schema::failure_watch_test
