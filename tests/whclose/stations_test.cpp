// Two stations at once: a movement saved by another station while the
// closing runs is either kept out until the closing ends (then refused by
// its date) or saved beside it and left unfolded, never folded unchecked;
// two counts of one article saved together, one refused, none lost.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "runtime/abc/files/open_tables.h"
#include "runtime/abc/files/transaction.h"
#include "runtime/ui/thread.h"
#include "whclose_fixture.h"

namespace kvl::test::stations_test {
namespace {

class ClosingStations : public PeriodicTest {};

TEST_F(ClosingStations, AMovementSavedDuringTheClosingIsNeverFoldedUnchecked) {
  StoreMovementType({.id = 1, .name = "Compra", .nature = "Entrada"});
  StoreArticle(1, "", "Aceite");
  SaveFailure failure;
  ASSERT_TRUE(Insert({.type = 1, .date = 100}, {{1, "5", "10", "50"}}, failure)) << failure.text;

  std::atomic<bool> started{false}, done{false}, saved{false};
  std::atomic<ULONG> number{0};
  const auto otherStation = [&] {
    ui::START([&] {
      SaveFailure f;
      ULONG n = 0;
      saved = Insert({.type = 1, .date = 104}, {{1, "2", "10", "20"}}, f, &n);
      number = n;
      done = true;
    });
  };
  const stockcheck::ClosingRun run = stockcheck::Close(105, [&](std::size_t, std::size_t) {
    if (started.exchange(true)) return;
    // The other station saves while this one checks; it is given a moment.
    otherStation();
    for (int i = 0; i < 100 && !done; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  });
  ASSERT_TRUE(ui::activity::WaitThreadsEnded(std::chrono::seconds(60)));
  ASSERT_TRUE(run.closed) << run.failure.value_or("");
  EXPECT_EQ(run.folded, 1u);
  // What stands agrees with its lines, the other station's included when it
  // was saved beside the closing.
  EXPECT_TRUE(stockcheck::Review({}, false).findings.empty());
  if (saved) {
    EXPECT_EQ(LineOf(number, 1), "2.000 10.00 20.00");
    EXPECT_EQ(StockOf(1, 0), "5.000/2.000/0.000 | 50.00/20.00/0.00");
  } else {
    EXPECT_EQ(StockOf(1, 0), "5.000/0.000/0.000 | 50.00/0.00/0.00");
  }
}

class CountStations : public PeriodicTest {};

TEST_F(CountStations, TwoCountsOfOneArticleSavedTogetherOneIsRefused) {
  Store(Access::KVL05400, [] {
    EXIS.KVL05401 = 1;
    EXIS.KVL05419 = Number::Parse("7");
  });
  Store(Access::KVL05420, [] {
    EFIS.KVL05421 = 1;
    EFIS.KVL05426 = Number::Parse("7");
  });
  std::atomic<int> ready{0}, savedCount{0}, finished{0};
  for (int station = 0; station < 2; ++station)
    ui::START([&] {
      FileManager &counts = *Access::KVL05420, &stock = *Access::KVL05400;
      OpenTables open({&counts, &stock});
      // Both forms read the row before either saves, as two stations do.
      Fetch(KVL05420::PKAREFACCION, ULONG{1}, "", ULONG{0});
      ++ready;
      while (ready < 2) std::this_thread::yield();
      Transaction t({&counts, &stock});
      bool ok = t.Begun();
      EFIS.KVL05426 = Number::Parse("5");
      EFIS.KVL05427 = 1;
      SaveFailure failure;
      ok = ok && counts.TryUpdate() == Level::Benign && physical::WriteCount(failure) && t.Commit() == Level::Benign;
      if (!ok && t.Begun()) t.Rollback();
      if (ok) ++savedCount;
      ++finished;
    });
  ASSERT_TRUE(ui::activity::WaitThreadsEnded(std::chrono::seconds(60)));
  ASSERT_EQ(finished, 2);
  EXPECT_EQ(savedCount, 1);
  FileManager& stock = *Access::KVL05400;
  stock.Open();
  ASSERT_TRUE(Fetch(KVL05400::PKARTICULO_ALMACEN, ULONG{1}, "", ULONG{0}));
  EXPECT_EQ(EXIS.KVL05419.ToString(), "12.000");
  stock.Close();
}

}  // namespace
}  // namespace kvl::test
