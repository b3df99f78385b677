// Two stations at one trip at the same moment: one cancels it while the
// other terminates it. Each re-reads the trip inside its own transaction, so
// neither write undoes the other's flag, and the cancellation frees the
// waybills and deletes the lines together.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "runtime/abc/files/open_tables.h"
#include "runtime/ui/thread.h"
#include "traffic/pretrip/pretrip.h"
#include "trips/trip_list_fixture.h"

namespace kvl::test::stations_test {
namespace {

class TripStations : public TripListTest {
 protected:
  // A station on a thread of its own writes the state once the other is ready.
  void Station(pretrip::TripState state, std::atomic<int>& ready, std::atomic<int>& written,
               std::atomic<int>& done) {
    ui::START([state, &ready, &written, &done] {
      {
        OpenTables open({&*Access::KVL03910, &*Access::KVL03920, &*Access::KVL02800});
        ++ready;
        while (ready < 2) std::this_thread::yield();
        if (pretrip::WriteTripState("MTY", 42, state)) ++written;
      }
      ++done;
    });
  }
};

TEST_F(TripStations, OneCancelsWhileTheOtherTerminatesBothFlagsStay) {
  for (int round = 1; round <= 6; ++round) {
    SCOPED_TRACE(round);
    Empty(Access::KVL03910);
    Empty(Access::KVL03920);
    Empty(Access::KVL02800);
    StoreTrip({"MTY", 42, 80010});
    for (ULONG folio : {1u, 2u, 3u}) {
      StoreWaybill("CP", folio, "MTY", 42);
      StoreTripLine("MTY", 42, "CP", folio, 10 + folio);
    }
    std::atomic<int> ready{0}, written{0}, done{0};
    Station(pretrip::TripState::Cancelled, ready, written, done);
    Station(pretrip::TripState::Terminated, ready, written, done);
    for (int i = 0; i < 3000 && done < 2; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (done < 2 && server->PendingMessage()) ADD_FAILURE() << "waiting box: " << server->PendingMessage()->text;
    ASSERT_EQ(done, 2);
    EXPECT_EQ(written, 2);
    EXPECT_EQ(StoredTrip("MTY", 42),
              "terminated=1 cancelled=1 arrival=80010 settlement=0 odometer=1000 captured=79990");
    EXPECT_EQ(Stamps(), (std::vector<std::string>{"CP1=0", "CP2=0", "CP3=0"}));
    EXPECT_TRUE(TripLines().empty());
  }
}

}  // namespace
}  // namespace kvl::test
