// Two stations saving hour-meter readings of one unit at the same time:
// each save sums the unit's hours again inside its own transaction, over
// what the other committed, so the unit ends with the whole and every
// reading with its running total.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "maintenance/readings/hours.h"
#include "runtime/abc/files/open_tables.h"
#include "runtime/abc/files/transaction.h"
#include "runtime/ui/thread.h"
#include "tests/readings/readings_fixture.h"

namespace kvl::test::stations_test {
namespace {

constexpr int kEach = 10;

class HourStations : public ReadingsTest {
 protected:
  // A station on a thread of its own saves its readings of one hour each
  // as the form's save does: the reading and the unit's hours together.
  void Station(std::atomic<int>& ready, std::atomic<int>& saved, std::atomic<int>& done) {
    ui::START([&] {
      {
        OpenTables open({&*Access::KVL09720, &*Access::KVL09730, &*Access::KVL03210, &*Access::KVL03310});
        ++ready;
        while (ready < 2) std::this_thread::yield();
        for (int i = 0; i < kEach; ++i) {
          Transaction t({Access::KVL09720, Access::KVL09730, Access::KVL03210, Access::KVL03310}, 10);
          if (!t.Begun()) continue;
          Access::KVL09720->PrimeRecord();
          DHRS.KVL09722 = "Unidad";
          DHRS.KVL09723 = 1;
          DHRS.KVL09731 = 1;
          SaveFailure failure;
          if (Access::KVL09720->TryInsert() != Level::Benign ||
              !readings::KeepEquipmentHours(DHRS.KVL09722.View(), DHRS.KVL09723, failure)) {
            t.Rollback();
            continue;
          }
          if (t.Commit() == Level::Benign) ++saved;
        }
      }
      ++done;
    });
  }
};

TEST_F(HourStations, TwoStationsSavingReadingsOfOneUnitLeaveItsWholeHours) {
  StoreUnitHours(1, "T-101");
  std::atomic<int> ready{0}, saved{0}, done{0};
  Station(ready, saved, done);
  Station(ready, saved, done);
  for (int i = 0; i < 3000 && done < 2; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  ASSERT_EQ(done, 2);
  EXPECT_EQ(saved, 2 * kEach);
  EXPECT_EQ(UnitHours(1), std::to_string(2 * kEach) + ":00");
  // Each reading holds its running total, one hour more than the one before.
  std::vector<std::string> totals, expected;
  for (const std::string& r : HourReadings()) totals.push_back(r.substr(r.rfind(' ') + 1));
  for (int i = 1; i <= 2 * kEach; ++i) expected.push_back(std::to_string(i) + ":00");
  EXPECT_EQ(totals, expected);
}

}  // namespace
}  // namespace kvl::test
