// Two stations posting at the same moment: every note ends posted once,
// with one movement and its supplier's balance moved once.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include "noteposting/note_posting_fixture.h"
#include "runtime/ui/thread.h"

namespace kvl::test::stations_test {
namespace {

class NotePostingStations : public NotePostingTest {
 protected:
  // What one run reports. Its thread writes the members and the test's thread reads them, hence
  // the atomics.
  struct Station {
    std::atomic<bool> done{false};
    std::atomic<bool> kept{false};
    std::atomic<int> posted{0};
  };
  // Each thread adds itself to ready and spins until both are there, so the runs start as close
  // together as they can. Both arguments are held by reference and must outlive the thread.
  static void Start(std::atomic<int>& ready, Station& s) {
    ui::START([&ready, &s] {
      ++ready;
      while (ready < 2) std::this_thread::yield();
      // The wait of 10 seconds lets the later run queue behind the other, where a short one could
      // end as not begun.
      const noteposting::Outcome o = noteposting::Post({true, true, true}, {.waitSeconds = 10});
      s.kept = o.kept;
      s.posted = o.fuel + o.expenses + o.workOrders;
      s.done = true;
    });
  }
};

TEST_F(NotePostingStations, TwoRunsAtOnceNeverPostANoteTwice) {
  StoreConcept(1, "Contado", 300, 700);
  // Which station goes first is up to the scheduler, so the race is repeated from emptied tables.
  for (int round = 1; round <= 3; ++round) {
    SCOPED_TRACE(round);
    for (AccessRef t : {Access::KVL03940, Access::KVL03930, Access::KVL09800, Access::SBD0100, Access::SBD0900,
                        Access::SBD0910})
      Empty(t);
    StoreSupplier({});
    for (ULONG n = 1; n <= 20; ++n) {
      StoreFuel({.folio = n});
      StoreMove({.folio = n});
      StoreOrder({.id = n, .folio = n});
    }
    std::atomic<int> ready{0};
    Station a, b;
    Start(ready, a);
    Start(ready, b);
    ASSERT_TRUE(ui::activity::WaitThreadsEnded(std::chrono::seconds(60)));
    ASSERT_TRUE(a.done && b.done);
    EXPECT_TRUE(a.kept && b.kept);
    // How the 60 notes are split between the stations may vary; their sum may not.
    EXPECT_EQ(a.posted + b.posted, 60);
    EXPECT_EQ(Count(Access::SBD0900), 60);
    // Only the 20 expenses are in cash. They cancel out in the balance, which leaves 40 notes of
    // 116.00, or 4640.00.
    EXPECT_EQ(Count(Access::SBD0910), 20);
    // Fuel notes and work orders on credit; the expenses paid at once.
    EXPECT_EQ(Supplier(), "4640.00 +80010 -80010");
    for (const std::string& mark : Marks()) EXPECT_NE(mark.substr(mark.size() - 2), "=0") << mark;
  }
}

}  // namespace
}  // namespace kvl::test
