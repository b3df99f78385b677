// Stations at once: two orders saved from one reception at the same time;
// one takes it, the other is refused whole, on SQLite and once more on the
// test server.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include "maintenance/work_orders/order_form.h"
#include "runtime/abc/files/document.h"
#include "runtime/abc/files/fetch.h"
#include "runtime/abc/files/open_tables.h"
#include "runtime/ui/thread.h"
#include "tests/woform/woform_fixture.h"

namespace kvl::test::stations_test {
namespace {

// Two threads, each acting as a station, save different orders that claim the same reception, and
// the test checks that one save wins whole and the other leaves nothing. Start runs a station: it
// loads its order, adds a task line, waits until its rival is equally ready and then saves.
// Results come back through Station, which the test reads after both threads have ended.
class OrderStations : public WorkOrderFormTest {
 protected:
  struct Station {
    // Written by the station's thread and read by the test's. `done` is set on each path, even if
    // the fetch or load failed, so it says the thread finished and not that it saved.
    std::atomic<bool> done{false}, saved{false};
    std::string refusal;
  };
  // `ready` and `s` are captured by reference and must outlive the thread; the test waits for the
  // threads before its round's locals go.
  static void Start(std::atomic<int>& ready, Station& s, ULONG order) {
    ui::START([&ready, &s, order] {
      OpenTables open({&*Access::KVL09800, &*Access::KVL09910, &*Access::KVL09900, &*Access::KVL09920,
                       &*Access::KVL09130, &*Access::KVL05100, &*Access::KVL09100});
      if (Fetch(KVL09800::PKID_ORDEN, {order})) {
        // Set in the buffer only; the stored order has no reception until the save succeeds, which
        // is why the loser's row still reads 0 afterwards.
        EMAN.KVL09822 = 5;
        Document document(workorders::OrderTables());
        document.RunsAfterCommit = false;
        document.LogoutSeconds = 10;
        if (document.Load()) {
          KVL09910 line{};
          line.KVL09911 = order;
          line.KVL09912 = 10;
          document.Add(0, &line);
          // Meeting point: counted after Load, so neither order is saved before both are loaded.
          // Counting earlier could let one finish before the other began.
          ++ready;
          while (ready < 2) std::this_thread::yield();
          SaveFailure failure;
          s.saved = SaveDocument(document, failure);
          s.refusal = failure.text;
        }
      }
      s.done = true;
    });
  }
};

TEST_F(OrderStations, TwoOrdersTakingOneReceptionLinkItOnce) {
  for (int round = 1; round <= 3; ++round) {
    SCOPED_TRACE(round);
    // Each round stores the same numbers again, so the previous round's rows and link must go
    // first.
    for (AccessRef t : {Access::KVL09800, Access::KVL09910, Access::KVL09900, Access::KVL09920, Access::KVL09100})
      Empty(t);
    StoreFullTask({.id = 10});
    StoreReception(5, 1, 80010, 1000, 1);
    StoreOrder({.number = 1});
    StoreOrder({.number = 2});
    std::atomic<int> ready{0};
    Station a, b;
    Start(ready, a, 1);
    Start(ready, b, 2);
    ASSERT_TRUE(ui::activity::WaitThreadsEnded(std::chrono::seconds(60)));
    ASSERT_TRUE(a.done && b.done);
    // Different results mean exactly one save succeeded; two successes or two refusals both fail
    // here.
    EXPECT_NE(a.saved, b.saved) << a.refusal << " / " << b.refusal;
    const ULONG taker = a.saved ? 1 : 2, other = a.saved ? 2 : 1;
    EXPECT_EQ(ReceptionOrder(5), taker);
    EXPECT_EQ((a.saved ? b : a).refusal,
              "La recepción 5 ya tiene la orden de mantenimiento " + std::to_string(taker) + " ...");
    // The loser's line for task 10 must not remain. The zeros come from the value-initialised
    // line, where only order and task were set.
    EXPECT_EQ(TaskLines(), (std::vector<std::string>{std::to_string(taker) + "/10 0 0 0.00 0.00 0 0"}));
    // If order 2 wins, the rows read "1:0" and "2:5".
    EXPECT_EQ(Rows<std::string>(Access::KVL09800, KVL09800::PKID_ORDEN,
                                [] { return std::to_string(EMAN.KVL09801) + ":" + std::to_string(EMAN.KVL09822); }),
              (std::vector<std::string>{taker == 1 ? "1:5" : "1:0", taker == 2 ? "2:5" : "2:0"}))
        << other;
  }
}

}  // namespace
}  // namespace kvl::test
