// Two stations saving advances of one driver at the same moment: the limit
// is checked inside each save over what the other committed, so together
// they never pass the driver's limit; saves that fit both wait and pass.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "advances/advance_fixture.h"
#include "runtime/abc/files/open_tables.h"
#include "traffic/advances/advances.h"
#include "traffic/advances/trip_advance_document.h"

namespace kvl::test::stations_test {
namespace {

struct Outcome {
  std::atomic<int> done{0};
  std::atomic<int> saved{0};
  std::atomic<int> refused{0};
  std::atomic<int> failed{0};
};

class AdvanceStations : public AdvanceTest {
 protected:
  // A station on a thread of its own reserves a new advance of driver 1 as
  // the form does, waits for the other, and saves it; a refused one gives
  // its reservation back, as a cancelled form does.
  void Station(const char* amount, std::atomic<int>& ready, Outcome& outcome) {
    ui::START([amount, &ready, &outcome] {
      {
        OpenTables open({&*Access::KVL03950, &*Access::KVL03970, &*Access::KVL03600, &*Access::KVL03000});
        FileManager& advances = *Access::KVL03950;
        advances.PrimeRecord();
        std::int64_t reserved = 0;
        if (advances.TryInsert() == Level::Benign) reserved = advances.Position();
        TANT.KVL03956 = 1;
        TANT.KVL03957 = 1;
        TANT.KVL03955 = 80000;
        TANT.KVL03958 = Number::Parse(amount);
        ++ready;
        while (ready < 2) std::this_thread::yield();
        advances::TripAdvanceDocument save;
        SaveFailure failure;
        if (save.Save(reserved, failure)) {
          ++outcome.saved;
        } else {
          ++(save.LimitRefusal().empty() ? outcome.failed : outcome.refused);
          if (advances.TryReget(reserved) == Level::Benign) advances.TryDelete();
        }
      }
      ++outcome.done;
    });
  }
  void Wait(const Outcome& outcome) {
    for (int i = 0; i < 3000 && outcome.done < 2; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_EQ(outcome.done, 2);
  }
  Number Stored() {
    Number sum;
    for (const std::string& a : Advances()) sum = sum + Number::Parse(a.substr(a.rfind(':') + 1));
    return sum;
  }
};

TEST_F(AdvanceStations, TwoAdvancesPastOneDriversLimitSavedAtOnceOneIsRefused) {
  ChecksLimit(true);
  for (int round = 1; round <= 8; ++round) {
    SCOPED_TRACE(round);
    Empty(Access::KVL03950);
    StoreAdvance({.id = 1, .driver = 1, .amount = "6000.00"});
    std::atomic<int> ready{0};
    Outcome outcome;
    Station("3000.00", ready, outcome);
    Station("3000.00", ready, outcome);
    ASSERT_NO_FATAL_FAILURE(Wait(outcome));
    EXPECT_EQ(outcome.saved, 1);
    EXPECT_EQ(outcome.refused, 1);
    EXPECT_EQ(outcome.failed, 0);
    EXPECT_EQ(Stored().ToString(2), "9000.00");
    EXPECT_EQ(Advances().size(), 2u) << "the refused station's reservation is gone";
  }
}

TEST_F(AdvanceStations, TwoAdvancesThatFitTogetherAreBothSaved) {
  ChecksLimit(true);
  StoreAdvance({.id = 1, .driver = 1, .amount = "6000.00"});
  std::atomic<int> ready{0};
  Outcome outcome;
  Station("2000.00", ready, outcome);
  Station("2000.00", ready, outcome);
  ASSERT_NO_FATAL_FAILURE(Wait(outcome));
  EXPECT_EQ(outcome.saved, 2);
  EXPECT_EQ(Stored().ToString(2), "10000.00");
  EXPECT_EQ(LastDeposit(1), 80000);
}

}  // namespace
}  // namespace kvl::test
