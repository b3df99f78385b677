// Two stations saving shipments at once, each with its own connections and
// managers: the trips they open at one office get distinct numbers and the
// counter the highest; two shipments of one unit and day end on one trip.
#include <gtest/gtest.h>

#include <set>
#include <thread>

#include "runtime/abc/files/transaction.h"
#include "shipments_fixture.h"
#include "traffic/shipments/shipment_trip.h"

namespace kvl::test::stations_test {
namespace {

class ShipmentStations : public ShipmentsTest {
 protected:
  // A shipment saved as the form saves it: the record and its trip in one
  // transaction, tried again while another station holds the tables.
  static bool Save(ULONG number, ULONG unit, LONG date, BYTE trailer) {
    for (int attempt = 0; attempt < 50; ++attempt) {
      std::vector<FileManager*> tables{&*Access::KVL03960};
      for (AccessRef t : shipments::LinkTables()) tables.push_back(&*t);
      Transaction t(tables, Transaction::kDefaultSeconds, false);
      if (!t.Begun()) continue;
      Access::KVL03960->ClearBuffer();
      EMB.KVL03961 = number;
      EMB.KVL03962 = unit;
      EMB.KVL03963 = 5;
      EMB.KVL03964 = 7;
      EMB.KVL03965 = 100;
      EMB.KVL03968 = static_cast<ULONG>(date);
      EMB.KVL03969 = Number(1000);
      EMB.KVL03977 = Number(100);
      EMB.KVL03983 = trailer;
      SaveFailure failure;
      if (Access::KVL03960->TryInsert() != Level::Benign || !shipments::LinkTrip(true, Number(), failure)) {
        t.Rollback();
        continue;
      }
      if (t.Commit() == Level::Benign) return true;
    }
    return false;
  }
  template <class Work>
  static void AtOnce(Work work) {
    auto station = [&](int s) {
      DictionaryInit();
      for (AccessRef t : {Access::KVL03960, Access::KVL03810, Access::KVL03910, Access::KVL13910, Access::KVL03920,
                          Access::KVL03210, Access::KVL03400, Access::KVL13960})
        ASSERT_EQ(t->TryOpen(), Level::Benign);
      work(s);
      DictionaryKill();
    };
    std::thread one(station, 0), two(station, 1);
    one.join();
    two.join();
  }
};

TEST_F(ShipmentStations, TripsOpenedAtOnceGetDistinctNumbersAndTheHighestCounter) {
  StoreRow(Access::KVL03810, [] {
    TOFI.KVL03811 = "MTY";
    TOFI.KVL03812 = "Monterrey";
  });
  constexpr int kEach = 8;
  AtOnce([](int s) {
    for (int n = 0; n < kEach; ++n)
      ASSERT_TRUE(Save(static_cast<ULONG>(100 * (s + 1) + n), static_cast<ULONG>(s + 1), kDay + n, 1));
  });
  std::set<ULONG> folios;
  for (const KVL03910& t : All<KVL03910>(Access::KVL03910)) folios.insert(t.KVL03912);
  EXPECT_EQ(folios.size(), 2u * kEach);
  EXPECT_EQ(*folios.rbegin(), 2u * kEach);
  EXPECT_EQ(All<KVL03810>(Access::KVL03810)[0].KVL03813, 2u * kEach);
  for (const KVL03960& s : All<KVL03960>(Access::KVL03960)) EXPECT_NE(s.KVL03982, 0u) << s.KVL03961;
}

TEST_F(ShipmentStations, TwoShipmentsOfOneUnitAndDaySavedAtOnceShareOneTrip) {
  AtOnce([](int s) { ASSERT_TRUE(Save(static_cast<ULONG>(s + 1), 1, kDay, static_cast<BYTE>(s + 1))); });
  const std::vector<KVL03910> trips = All<KVL03910>(Access::KVL03910);
  ASSERT_EQ(trips.size(), 1u);
  EXPECT_EQ(trips[0].KVL03922.ToString(), "200.00");
  for (const KVL03960& s : All<KVL03960>(Access::KVL03960)) EXPECT_EQ(s.KVL03982, trips[0].KVL03912);
}

}  // namespace
}  // namespace kvl::test
