// Local movements numbered by their office's counter without a window: the
// number offered, the counter raised only upward in the insert's one
// transaction, a number of any office refused, a failure storing nothing,
// and two stations inserting at once.
#include <gtest/gtest.h>

#include <set>
#include <thread>

#include "common/trips/local_movements.h"
#include "movement_fixture.h"
#include "runtime/abc/files/transaction.h"
#include "tables/driver_catalogs.h"
#include "tables/trip_movements.h"

namespace kvl::test::local_movement_rule_test {
namespace {

class LocalMovementRuleTest : public MovementTest {
 protected:
  void SetUp() override {
    MovementTest::SetUp();
    for (AccessRef t : {Access::KVL03810, Access::KVL43920}) ASSERT_EQ(t->TryOpen(), Level::Benign);
  }
  bool Save(const char* office, ULONG number, trips::Numbering numbering, SaveFailure* out = nullptr) {
    Access::KVL43920->ClearBuffer();
    MPAT.KVL43921 = office;
    MPAT.KVL43922 = number;
    MPAT.KVL43929 = trips::kUnloading;
    SaveFailure failure;
    const bool saved = trips::SaveNewLocalMovement(numbering, failure);
    if (out) *out = failure;
    return saved;
  }
};

TEST_F(LocalMovementRuleTest, TheNumberOfferedIsTheCounterPlusOneOfTheOffice) {
  Office("NOR", 9);
  Office("CEN", 0);
  EXPECT_EQ(trips::FirstOffice(), "CEN");
  EXPECT_EQ(trips::ProposedMovementNumber("CEN"), 1u);
  EXPECT_EQ(trips::ProposedMovementNumber("NOR"), 10u);
  EXPECT_EQ(trips::ProposedMovementNumber("XXX"), 1u) << "no such office";
  Access::KVL03810->ClearBuffer();
  Empty(Access::KVL03810);
  EXPECT_EQ(trips::FirstOffice(), "");
}

TEST_F(LocalMovementRuleTest, SavingRaisesTheCounterOnlyUpward) {
  Office("OF1", 40);
  const struct {
    ULONG number;
    ULONG counter;
  } steps[] = {{57, 57}, {12, 57}, {58, 58}, {3, 58}};
  for (const auto& s : steps) {
    SCOPED_TRACE(s.number);
    ASSERT_TRUE(Save("OF1", s.number, trips::Numbering::AsGiven));
    EXPECT_EQ(Counter("OF1"), s.counter);
  }
  // A movement of an office that does not exist is saved; no counter moves.
  ASSERT_TRUE(Save("ZZZ", 500, trips::Numbering::AsGiven));
  EXPECT_EQ(Counter("OF1"), 58u);
  EXPECT_EQ(Movements().size(), 5u);
}

// The number is unique across offices: the same number of another office is
// refused by the key "Por Movimiento", and neither movement nor counter moves.
TEST_F(LocalMovementRuleTest, ANumberTakenByAnyOfficeIsRefused) {
  Office("OFA", 9);
  Office("OFB", 9);
  ASSERT_TRUE(Save("OFA", trips::ProposedMovementNumber("OFA"), trips::Numbering::AsGiven));
  SaveFailure failure;
  EXPECT_FALSE(Save("OFB", trips::ProposedMovementNumber("OFB"), trips::Numbering::AsGiven, &failure));
  EXPECT_EQ(failure.file, static_cast<FileManager*>(Access::KVL43920));
  EXPECT_EQ(failure.error.code, storage::ErrorCode::DuplicateKey);
  EXPECT_EQ(Counter("OFB"), 9u);
  EXPECT_EQ(Movements(), (std::vector<std::string>{"OFA 10  0 0 0 Descarga"}));
  // Numbered from the counter, the taken number is passed over.
  ASSERT_TRUE(Save("OFB", 0, trips::Numbering::FromCounter));
  EXPECT_EQ(MPAT.KVL43922, 11u);
  EXPECT_EQ(Counter("OFB"), 11u);
}

TEST_F(LocalMovementRuleTest, AFailedWriteLeavesNeitherMovementNorCounterChange) {
  Office("OF1", 5);
  const struct {
    const char* what;
    const char* trigger;
  } cases[] = {{"the counter", "UPDATE ON KVL03810"}, {"the movement", "INSERT ON KVL43920"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Exec(std::string("CREATE TRIGGER refused BEFORE ") + c.trigger + " BEGIN SELECT RAISE(ABORT, 'forzado'); END");
    SaveFailure failure;
    EXPECT_FALSE(Save("OF1", 0, trips::Numbering::FromCounter, &failure));
    EXPECT_TRUE(failure);
    EXPECT_TRUE(Movements().empty());
    EXPECT_EQ(Counter("OF1"), 5u);
    Exec("DROP TRIGGER refused");
  }
  ASSERT_TRUE(Save("OF1", 0, trips::Numbering::FromCounter));
  EXPECT_EQ(Counter("OF1"), 6u);
}

// Inside a caller's transaction the insert is undone with it.
TEST_F(LocalMovementRuleTest, TheInsertBelongsToTheCallersTransaction) {
  Office("OF1", 5);
  {
    Transaction t(trips::LocalMovementFiles());
    ASSERT_TRUE(t.Begun());
    Access::KVL43920->ClearBuffer();
    MPAT.KVL43921 = "OF1";
    MPAT.KVL43929 = trips::kLoading;
    SaveFailure failure;
    ASSERT_TRUE(trips::InsertLocalMovement(trips::Numbering::FromCounter, failure));
    EXPECT_EQ(MPAT.KVL43922, 6u);
    t.Rollback();
  }
  EXPECT_TRUE(Movements().empty());
  EXPECT_EQ(Counter("OF1"), 5u);
}

// Two stations, each with its own connections and managers, number
// movements of one office at once from the counter read in the transaction.
TEST_F(LocalMovementRuleTest, TwoStationsGetDistinctNumbersAndTheHighestCounter) {
  Office("OF1", 0);
  constexpr int kEach = 15;
  std::vector<ULONG> saved[2];
  auto station = [&](int s) {
    DictionaryInit();
    for (AccessRef t : {Access::KVL03810, Access::KVL43920}) ASSERT_EQ(t->TryOpen(), Level::Benign);
    for (int n = 0; n < kEach; ++n) {
      bool done = false;
      for (int attempt = 0; attempt < 50 && !done; ++attempt) {
        Access::KVL43920->ClearBuffer();
        MPAT.KVL43921 = "OF1";
        MPAT.KVL43929 = trips::kLoading;
        SaveFailure failure;
        done = trips::SaveNewLocalMovement(trips::Numbering::FromCounter, failure);
      }
      ASSERT_TRUE(done) << "station " << s << " could not save";
      saved[s].push_back(MPAT.KVL43922);
    }
    DictionaryKill();
  };
  std::thread one(station, 0), two(station, 1);
  one.join();
  two.join();
  std::set<ULONG> all(saved[0].begin(), saved[0].end());
  all.insert(saved[1].begin(), saved[1].end());
  EXPECT_EQ(all.size(), 2u * kEach);
  EXPECT_EQ(*all.rbegin(), 2u * kEach) << "no number skipped";
  EXPECT_EQ(Counter("OF1"), *all.rbegin());
}

}  // namespace
}  // namespace kvl::test
