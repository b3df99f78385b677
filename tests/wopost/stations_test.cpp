// Stations at once: two runs over one order post it once; a run while
// another station's save raises the posting type's folio goes on from it.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <limits>
#include <string>
#include <thread>

#include "common/stock/stock.h"
#include "runtime/abc/files/transaction.h"
#include "runtime/ui/thread.h"
#include "wopost/wopost_fixture.h"

namespace kvl::test::stations_test {
namespace {

constexpr ULONG kAll = std::numeric_limits<ULONG>::max();

// Runs stations as threads of one process over the same database, each with its own call of Post.
class PostingStations : public WorkOrderPostingTest {
 protected:
  // The station's thread writes these and the test's thread reads them, hence the atomics. done is
  // set last, so once it is true the other two are final.
  struct Station {
    std::atomic<bool> done{false}, kept{false};
    std::atomic<int> lines{0};
  };
  // Each thread counts itself in and spins until both are there, so the runs begin together. It
  // takes two calls with the same counter; a single one would never get past the loop. Both
  // arguments are held by reference and must outlive the threads.
  static void Start(std::atomic<int>& ready, Station& s) {
    ui::START([&ready, &s] {
      ++ready;
      while (ready < 2) std::this_thread::yield();
      const wopost::Outcome o = wopost::Post({0, kAll, kDay, kDay}, {.waitSeconds = 10});
      s.kept = o.kept;
      s.lines = o.lines;
      s.done = true;
    });
  }
};

TEST_F(PostingStations, TwoRunsOverOneOrderPostItOnce) {
  // Which station goes first is up to the scheduler, so the race is played three times from a
  // fresh world.
  for (int round = 1; round <= 3; ++round) {
    SCOPED_TRACE(round);
    for (AccessRef t : {Access::KVL09000, Access::KVL05700, Access::KVL05300, Access::KVL05400, Access::KVL05800,
                        Access::KVL05810, Access::KVL09800, Access::KVL09900})
      Empty(t);
    Basics("Salida", true, true, 0);
    Initial(10, 0, "100.000", "1000.00");
    Order(1, kDay);
    for (int i = 0; i < 5; ++i) Part({.order = 1});
    std::atomic<int> ready{0};
    Station a, b;
    Start(ready, a);
    Start(ready, b);
    ASSERT_TRUE(ui::activity::WaitThreadsEnded(std::chrono::seconds(60)));
    ASSERT_TRUE(a.done && b.done);
    EXPECT_TRUE(a.kept && b.kept);
    // Only the sum is fixed. A run that comes second finds the lines stamped, posts none and still
    // counts as kept, without taking a folio.
    EXPECT_EQ(a.lines + b.lines, 5);
    EXPECT_EQ(Headers(), std::vector<std::string>{"1 80000 M/1 MANTENIMIENTO 0 1 Unidad 4"});
    EXPECT_EQ(Lines().size(), 5u);
    EXPECT_EQ(Stock0(), std::vector<std::string>{"10 in 0.000/0.00 out 5.000/50.00"});
    EXPECT_EQ(LastFolio(), 1u);
  }
}

// The warehouse's own save takes folio 11 and holds its transaction open
// while the run waits to begin; the run's movement then takes 12.
TEST_F(PostingStations, ARunAfterAnotherSaveRaisedTheFolioGoesOnFromIt) {
  Basics("Salida", true, true, 10);
  Initial(10, 0, "5.000", "50.00");
  Order(1, kDay);
  Part({.order = 1});
  std::atomic<bool> holding{false}, release{false};
  std::atomic<ULONG> taken{0};
  ui::START([&] {
    const OpenTables open({Access::KVL05700});
    Transaction t({Access::KVL05700}, 10, false);
    if (!t.Begun()) return;
    SaveFailure failure;
    taken = stock::TakeFolio(kPosting, 0, failure).value_or(0);
    // Set after the folio is taken and before the commit, so the run below starts while the
    // transaction is still open.
    holding = true;
    while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    t.Commit();
  });
  while (!holding) std::this_thread::yield();
  std::atomic<bool> kept{false};
  ui::START([&] { kept = wopost::Post({0, kAll, kDay, kDay}, {.waitSeconds = 10}).kept; });
  // Gives the run time to reach its wait before the other station commits.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  release = true;
  ASSERT_TRUE(ui::activity::WaitThreadsEnded(std::chrono::seconds(60)));
  EXPECT_EQ(taken.load(), 11u);
  EXPECT_TRUE(kept);
  // Folio 11 belongs to the other save, so the run must read the counter after that commit; a
  // value read earlier would give 11 again.
  EXPECT_EQ(Headers(), std::vector<std::string>{"12 80000 M/1 MANTENIMIENTO 0 1 Unidad 4"});
  EXPECT_EQ(LastFolio(), 12u);
}

}  // namespace
}  // namespace kvl::test
