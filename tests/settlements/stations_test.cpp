// Two settlements of one driver including his pending rows at the same
// moment, on two stations: each row ends in one of them, a trip's rows in
// its trip's settlement, and each settlement lists exactly the rows that
// carry its folio.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "settlements/settlement_fixture.h"

namespace kvl::test::stations_test {
namespace {

class SettlementStations : public SettlementTest {
 protected:
  struct Station {
    std::atomic<bool> done{false};
    std::atomic<bool> ok{false};
    std::atomic<std::size_t> listed{0};
  };
  void Include(ULONG folio, std::atomic<int>& ready, Station& s) {
    ui::START([folio, &ready, &s] {
      LIQ.KVL03901 = folio;
      LIQ.KVL03902 = 1;
      LIQ.KVL03913 = 80001;
      LIQ.KVL03914 = 80031;
      ++ready;
      while (ready < 2) std::this_thread::yield();
      settlements::SettlementDetail detail;
      s.ok = settlements::IncluyePendientes(detail);
      s.listed = detail.movements.size() + detail.fuel.size() + detail.advances.size();
      s.done = true;
    });
  }
  void Wait(const Station& a, const Station& b) {
    for (int i = 0; i < 3000 && !(a.done && b.done); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_TRUE(a.done && b.done);
  }
};

TEST_F(SettlementStations, TwoSettlementsOfOneDriverNeverShareARow) {
  for (int round = 1; round <= 4; ++round) {
    SCOPED_TRACE(round);
    for (const AccessRef t : {Access::KVL03910, Access::KVL03930, Access::KVL03940, Access::KVL03950}) Empty(t);
    for (ULONG n = 1; n <= 6; ++n) {
      StoreTrip({.number = n});
      StoreMovement({.office = "MTY", .trip = n, .folio = n});
      StoreFuel({.office = "MTY", .trip = n, .folio = n});
      StoreAdvance({.office = "MTY", .trip = n, .folio = n});
      StoreMovement({.folio = 100 + n});
      StoreFuel({.folio = 100 + n});
      StoreAdvance({.folio = 100 + n});
    }
    std::atomic<int> ready{0};
    Station a, b;
    Include(10, ready, a);
    Include(11, ready, b);
    ASSERT_NO_FATAL_FAILURE(Wait(a, b));
    EXPECT_TRUE(a.ok);
    EXPECT_TRUE(b.ok);
    // Every row taken by one of them; each trip's rows in its trip's settlement.
    const std::vector<std::string> all = Stamps();
    std::map<std::string, std::string> stampOf;
    std::map<std::string, int> counted;
    for (const std::string& s : all) {
      const std::string stamp = s.substr(s.find('=') + 1);
      EXPECT_TRUE(stamp == "10" || stamp == "11") << s;
      stampOf[s.substr(0, s.find('='))] = stamp;
      ++counted[stamp];
    }
    int trips10 = 0;
    for (ULONG n = 1; n <= 6; ++n) {
      const std::string trip = stampOf["viaje MTY" + std::to_string(n)];
      if (trip == "10") ++trips10;
      for (const std::string row : {"mov A", "comb ", "ant "})
        EXPECT_EQ(stampOf[row + std::to_string(n)], trip) << row << n;
    }
    // The lists: the movements, fuel notes and advances stamped with each folio.
    EXPECT_EQ(static_cast<int>(a.listed) + trips10, counted["10"]);
    EXPECT_EQ(static_cast<int>(a.listed + b.listed), 36);
  }
}

}  // namespace
}  // namespace kvl::test
