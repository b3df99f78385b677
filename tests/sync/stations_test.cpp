// Two stations at once: renumbering two settlements to one folio gives it
// to one of them, and copying the assets on both numbers each asset once;
// once more on the test server.
#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <thread>

#include "runtime/ui/thread.h"
#include "sync/sync_fixture.h"
#include "utilities/sync/settlement_folio.h"

namespace kvl::test::stations_test {
namespace {

namespace sf = settlementfolio;

class SyncStations : public SyncTest {
 protected:
  // Runs both steps at once, each on a station (a thread and its
  // connection) of its own.
  static void AtOnce(const std::function<void()>& a, const std::function<void()>& b) {
    std::atomic<int> ready{0};
    for (const auto* step : {&a, &b})
      ui::START([&ready, step] {
        ++ready;
        while (ready < 2) std::this_thread::yield();
        (*step)();
      });
    ASSERT_TRUE(ui::activity::WaitThreadsEnded(std::chrono::seconds(60)));
  }
};

TEST_F(SyncStations, TwoRenumberingsToOneFolioGiveItToOne) {
  Store(Access::KVL03000, [] { CTRA.KVL03003 = 20; });
  for (ULONG folio : {10u, 11u})
    Store(Access::KVL03900, [folio] {
      LIQ.KVL03901 = folio;
      LIQ.KVL03902 = 1;
    });
  for (ULONG trip = 1; trip <= 6; ++trip)
    Store(Access::KVL03910, [trip] {
      TVIA.KVL03911 = "MTY";
      TVIA.KVL03912 = trip;
      TVIA.KVL03924 = trip % 2 ? 10 : 11;
    });
  std::atomic<int> first{-1}, second{-1};
  AtOnce([&] { first = static_cast<int>(sf::Change(10, 500, 30).result); },
         [&] { second = static_cast<int>(sf::Change(11, 500, 30).result); });
  const std::multiset<int> results{first.load(), second.load()};
  EXPECT_EQ(results, (std::multiset<int>{static_cast<int>(sf::Result::Changed), static_cast<int>(sf::Result::Taken)}));
  // The settlement that took the folio took its trips; the other kept its own.
  std::multiset<ULONG> settlements, trips;
  Access::KVL03900->Set();
  while (Access::KVL03900->TryNext() == Level::Benign) settlements.insert(LIQ.KVL03901);
  Access::KVL03910->Set();
  while (Access::KVL03910->TryNext() == Level::Benign) trips.insert(TVIA.KVL03924);
  EXPECT_EQ(settlements.count(500), 1u);
  EXPECT_EQ(settlements.size(), 2u);
  EXPECT_EQ(trips.count(500), 3u);
  EXPECT_EQ(trips.count(500) + trips.count(10) + trips.count(11), 6u);
  Access::KVL03000->Set();
  ASSERT_EQ(Access::KVL03000->TryNext(), Level::Benign);
  EXPECT_EQ(CTRA.KVL03003, 500u);
}

TEST_F(SyncStations, AssetCopiesAtOnceNumberEachAssetOnce) {
  constexpr ULONG kUnits = 12;
  for (ULONG id = 1; id <= kUnits; ++id) {
    Unit(id, ("T-" + std::to_string(100 + id)).c_str());
    Depreciation("Unidad", id);
  }
  Asset(1, "Escritorio");
  std::atomic<bool> keptA{false}, keptB{false};
  std::atomic<int> insertedA{0}, insertedB{0};
  AtOnce(
      [&] {
        const sync::Outcome o = sync::Copy(sync::Assets(), false, {}, 30);
        keptA = o.kept;
        insertedA = static_cast<int>(o.inserted);
      },
      [&] {
        const sync::Outcome o = sync::Copy(sync::Assets(), false, {}, 30);
        keptB = o.kept;
        insertedB = static_cast<int>(o.inserted);
      });
  EXPECT_TRUE(keptA && keptB);
  EXPECT_EQ(insertedA + insertedB, static_cast<int>(kUnits));
  std::set<std::string> numbers;
  for (const std::string& n : Numbers()) numbers.insert(n.substr(n.find('=') + 1));
  EXPECT_EQ(numbers.size(), kUnits) << "no two rows share a number";
  EXPECT_EQ(numbers.count("0"), 0u);
  EXPECT_EQ(Assets().size(), kUnits + 1);
  ASSERT_TRUE(Fetch(SBC4100::PKCLAVE, {kUnits + 1}));
  EXPECT_FALSE(Fetch(SBC4100::PKCLAVE, {kUnits + 2})) << "numbers run to the highest and no further";
}

}  // namespace
}  // namespace kvl::test
