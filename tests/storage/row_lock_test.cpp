// A record read again under the store's row lock inside a transaction: other
// stations raising the same record one at a time, each reading it under the
// lock and writing it back, are never refused as "changed by another user"
// and lose no raise; what the lock needs (a transaction, a current record or
// a stored position); several records locked in one read.
#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "fixture.h"

namespace kvl::storage_schema::row_lock_test {
namespace {

class RowLock : public StorageTest {
 protected:
  // The company whose balance the stations raise, stored with balance 0.
  static void AddCompany() {
    st::Table t(desc::TST00100, &EMP);
    ASSERT_TRUE(t.open());
    EMP = TST00100{};
    EMP.TST00101 = 1;
    EMP.TST00102 = "Empresa";
    ASSERT_TRUE(t.add()) << t.error().text;
  }
  static std::int64_t Balance() {
    st::Table t(desc::TST00100, &EMP);
    EXPECT_TRUE(t.open());
    EMP = TST00100{};
    EMP.TST00101 = 1;
    EXPECT_TRUE(t.get(TST00100::PKID)) << t.error().text;
    return static_cast<std::int64_t>(EMP.TST00104.Scaled() / 100);
  }
  static bool RemoveCompany() {
    st::Table t(desc::TST00100, &EMP);
    EMP = TST00100{};
    EMP.TST00101 = 1;
    return t.open() && t.get(TST00100::PKID) && t.remove();
  }
  // kStations threads raise the balance kRaises times each, every raise
  // read under lock(t, position) inside its transaction.
  static void Raise(bool (*lock)(st::Table&, std::int64_t), std::int64_t position);
};

// Threads, each a station with its own connection, raise the balance one at
// a time in transactions of their own: the record read under the lock (read
// first and then again, or at once by its position), a pause that lets the
// others try, then written back. Every write goes through and the balance
// ends with every raise.
TEST_F(RowLock, StationsRaisingOneRecordUnderTheLockLoseNothingAndAreNeverRefused) {
  struct Way {
    const char* name;
    bool (*lock)(st::Table& t, std::int64_t position);
  };
  const Way ways[] = {
      {"read, then lockCurrent",
       [](st::Table& t, std::int64_t) {
         EMP = TST00100{};
         EMP.TST00101 = 1;
         return t.get(TST00100::PKID) && t.lockCurrent();
       }},
      {"lockPosition", [](st::Table& t, std::int64_t position) { return t.lockPosition(position); }},
      {"lockPositions",
       [](st::Table& t, std::int64_t position) {
         return t.lockPositions({&position, 1}, [] { return true; }) == 1;
       }},
  };
  for (const Way& way : ways) {
    SCOPED_TRACE(way.name);
    AddCompany();
    std::int64_t position = 0;
    {
      st::Table t(desc::TST00100, &EMP);
      ASSERT_TRUE(t.open());
      EMP = TST00100{};
      EMP.TST00101 = 1;
      ASSERT_TRUE(t.get(TST00100::PKID));
      position = t.position();
    }
    Raise(way.lock, position);
    EXPECT_TRUE(RemoveCompany());
  }
}

void RowLock::Raise(bool (*lock)(st::Table&, std::int64_t), std::int64_t position) {
  constexpr int kStations = 4, kRaises = 15;
  std::atomic<int> refused{0}, failed{0};
  std::vector<std::thread> stations;
  for (int s = 0; s < kStations; ++s)
    stations.emplace_back([&] {
      st::Table t(desc::TST00100, &EMP);
      if (!t.open()) {
        ++failed;
        return;
      }
      for (int n = 0; n < kRaises; ++n) {
        if (!st::logout(10, {&t}) || !lock(t, position)) {
          ++failed;
          st::rollback();
          return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        EMP.TST00104 = EMP.TST00104 + Decimal<9, 2>(1);
        if (!t.put()) {
          ++refused;
          st::rollback();
          continue;
        }
        if (!st::commit()) ++failed;
      }
    });
  for (std::thread& s : stations) s.join();
  EXPECT_EQ(failed.load(), 0);
  EXPECT_EQ(refused.load(), 0) << "writes refused after the read under the lock";
  EXPECT_EQ(Balance(), kStations * kRaises);
}

TEST_F(RowLock, TheLockNeedsATransactionAndACurrentRecord) {
  AddCompany();
  st::Table t(desc::TST00100, &EMP);
  ASSERT_TRUE(t.open());
  EMP = TST00100{};
  EMP.TST00101 = 1;
  ASSERT_TRUE(t.get(TST00100::PKID));
  EXPECT_FALSE(t.lockCurrent());
  EXPECT_EQ(t.error().code, st::ErrorCode::NoLogout) << "outside a transaction";

  st::Table other(desc::TST00100, &EMP);
  ASSERT_TRUE(other.open());
  ASSERT_TRUE(st::logout(5, {&other}));
  EXPECT_FALSE(other.lockCurrent());
  EXPECT_EQ(other.error().code, st::ErrorCode::NotAvailable) << "nothing read yet";
  EMP = TST00100{};
  EMP.TST00101 = 1;
  ASSERT_TRUE(other.get(TST00100::PKID));
  EMP.TST00102 = "Cambiado en el buffer";
  ASSERT_TRUE(other.lockCurrent()) << other.error().text;
  EXPECT_EQ(EMP.TST00102.Clip(), "Empresa") << "the record is read again as stored";
  EMP.TST00104 = Decimal<9, 2>(7);
  EXPECT_TRUE(other.put()) << other.error().text;
  EXPECT_TRUE(st::commit());
  EXPECT_EQ(Balance(), 7);
}

TEST_F(RowLock, TheLockByPositionNeedsATransactionAndAStoredRecord) {
  AddCompany();
  st::Table t(desc::TST00100, &EMP);
  ASSERT_TRUE(t.open());
  EMP = TST00100{};
  EMP.TST00101 = 1;
  ASSERT_TRUE(t.get(TST00100::PKID));
  const std::int64_t position = t.position();
  EXPECT_FALSE(t.lockPosition(position));
  EXPECT_EQ(t.error().code, st::ErrorCode::NoLogout) << "outside a transaction";

  st::Table other(desc::TST00100, &EMP);
  ASSERT_TRUE(other.open());
  ASSERT_TRUE(st::logout(5, {&other}));
  EMP = TST00100{};
  ASSERT_TRUE(other.lockPosition(position)) << other.error().text;
  EXPECT_EQ(EMP.TST00102.Clip(), "Empresa") << "the record is read as stored";
  EXPECT_EQ(other.position(), position);
  EMP.TST00104 = Decimal<9, 2>(3);
  EXPECT_TRUE(other.put()) << other.error().text;
  EXPECT_TRUE(other.remove()) << other.error().text;
  EXPECT_FALSE(other.lockPosition(position)) << "a removed record";
  EXPECT_EQ(other.error().code, st::ErrorCode::NotFound);
  EXPECT_TRUE(st::rollback());
  EXPECT_EQ(Balance(), 0) << "the rollback undid the write";
}

// Several records locked in one read: handed in the order given, one that
// is gone left out, each one writable from inside; the same needs as one.
TEST_F(RowLock, SeveralRecordsLockedAtOnceInTheOrderGiven) {
  st::Table t(desc::TST00100, &EMP);
  ASSERT_TRUE(t.open());
  std::vector<std::int64_t> at;
  for (ULONG id : {1, 2, 3}) {
    EMP = TST00100{};
    EMP.TST00101 = id;
    EMP.TST00102 = "Empresa " + std::to_string(id);
    ASSERT_TRUE(t.add()) << t.error().text;
    at.push_back(t.position());
  }
  const auto idsOf = [&](const std::vector<std::int64_t>& positions, int& handed) {
    std::string ids;
    handed = t.lockPositions(positions, [&] {
      ids += std::to_string(EMP.TST00101);
      EMP.TST00104 = Decimal<9, 2>(static_cast<int>(EMP.TST00101) * 10);
      return t.put();
    });
    return ids;
  };
  int handed = -1;
  EXPECT_EQ(idsOf({at[2], at[0]}, handed), "");
  EXPECT_EQ(t.error().code, st::ErrorCode::NoLogout) << "outside a transaction";

  ASSERT_TRUE(st::logout(5, {&t}));
  EMP = TST00100{};
  EMP.TST00101 = 2;
  ASSERT_TRUE(t.get(TST00100::PKID));
  ASSERT_TRUE(t.remove());
  EXPECT_EQ(idsOf({at[2], at[1], at[0]}, handed), "31");
  EXPECT_EQ(handed, 2);
  EXPECT_EQ(idsOf({at[1]}, handed), "") << "only a record that is gone";
  EXPECT_EQ(handed, 0);
  EXPECT_EQ(t.error().code, st::ErrorCode::NotAvailable);
  ASSERT_TRUE(st::commit());
  for (ULONG id : {1, 3}) {
    EMP = TST00100{};
    EMP.TST00101 = id;
    ASSERT_TRUE(t.get(TST00100::PKID));
    EXPECT_EQ(static_cast<std::int64_t>(EMP.TST00104.Scaled() / 100), id * 10) << "written from inside";
  }
}

// More records than one page of the locked read: every one handed in the
// order given (here backwards), the ones gone left out, and the read ends
// where each answers false.
TEST_F(RowLock, ManyRecordsLockedAtOnceAreHandedInTheOrderGiven) {
  constexpr ULONG kRecords = 4500;
  st::Table t(desc::TST00100, &EMP);
  ASSERT_TRUE(t.open());
  std::vector<std::int64_t> at;
  ASSERT_TRUE(st::logout(5, {&t}));
  for (ULONG id = 1; id <= kRecords; ++id) {
    EMP = TST00100{};
    EMP.TST00101 = id;
    EMP.TST00102 = "Empresa " + std::to_string(id);
    ASSERT_TRUE(t.add()) << t.error().text;
    at.push_back(t.position());
  }
  for (ULONG id : {17u, 2500u}) {
    EMP = TST00100{};
    EMP.TST00101 = id;
    ASSERT_TRUE(t.get(TST00100::PKID));
    ASSERT_TRUE(t.remove());
  }
  ASSERT_TRUE(st::commit());
  const std::vector<std::int64_t> backwards(at.rbegin(), at.rend());
  const struct {
    std::size_t stopAfter;  // 0: never stops
    std::size_t handed;
  } cases[] = {{0, kRecords - 2}, {3000, 3000}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stopAfter);
    ASSERT_TRUE(st::logout(5, {&t}));
    std::vector<ULONG> ids;
    const int handed = t.lockPositions(backwards, [&] {
      ids.push_back(EMP.TST00101);
      return c.stopAfter == 0 || ids.size() < c.stopAfter;
    });
    ASSERT_TRUE(st::commit());
    EXPECT_EQ(static_cast<std::size_t>(handed), c.handed);
    std::vector<ULONG> expected;
    for (ULONG id = kRecords; id >= 1 && expected.size() < c.handed; --id)
      if (id != 17 && id != 2500) expected.push_back(id);
    EXPECT_EQ(ids, expected);
  }
}

}  // namespace
}  // namespace kvl::storage_schema
