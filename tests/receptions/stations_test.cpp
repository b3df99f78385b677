// Stations at once: a reception cancelled while another station's order
// takes it waits for that order and is refused; on SQLite and once more on
// the test server.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "maintenance/receptions/reception_list.h"
#include "runtime/abc/files/fetch.h"
#include "runtime/abc/files/open_tables.h"
#include "runtime/abc/files/transaction.h"
#include "runtime/ui/thread.h"
#include "tests/receptions/receptions_fixture.h"

namespace kvl::test::stations_test {
namespace {

class ReceptionStations : public ReceptionsTest {};

TEST_F(ReceptionStations, ACancelWhileAnOrderTakesTheReceptionIsRefused) {
  StoreReception(5, 1, 80010, 1000, 1);
  std::atomic<bool> holding{false}, taken{false}, done{false};
  std::atomic<int> outcome{-1};
  // The order's station: the reception linked and the order stored in one
  // transaction held open a moment.
  ui::START([&] {
    OpenTables open({Access::KVL09920, Access::KVL09800});
    Transaction t({&*Access::KVL09920, &*Access::KVL09800});
    if (t.Begun() && FetchForUpdate(KVL09920::PKRECEPCION, {5})) {
      REU.KVL09935 = 9;
      bool ok = Access::KVL09920->TryUpdate() == Level::Benign;
      Access::KVL09800->ClearBuffer();
      EMAN.KVL09801 = 9;
      EMAN.KVL09822 = 5;
      ok = ok && Access::KVL09800->TryInsert() == Level::Benign;
      holding = true;
      std::this_thread::sleep_for(std::chrono::milliseconds(600));
      taken = ok && t.Commit() == Level::Benign;
    }
    holding = true;
    done = true;
  });
  // The list's station cancels meanwhile.
  ui::START([&] {
    while (!holding) std::this_thread::yield();
    outcome = static_cast<int>(receptions::CancelReception(5));
  });
  ASSERT_TRUE(ui::activity::WaitThreadsEnded(std::chrono::seconds(60)));
  ASSERT_TRUE(done && taken);
  EXPECT_EQ(outcome, static_cast<int>(receptions::CancelOutcome::Taken));
  EXPECT_EQ(Receptions(), (std::vector<std::string>{"5 1 0 1000 1 0"}));
  EXPECT_EQ(ReceptionOrder(5), 9u);
}

}  // namespace
}  // namespace kvl::test
