// The closing of an order posts its parts through the posting run, and a
// missing posting type is told on every closing.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <vector>

#include "maintenance/work_orders/closing.h"
#include "runtime/ui/thread.h"
#include "wopost/wopost_fixture.h"

namespace kvl::test::closing_posting_test {
namespace {

class ClosingPostingTest : public WorkOrderPostingTest {};

TEST_F(ClosingPostingTest, TheClosingsPostingStepPostsTheOrderAlone) {
  Basics();
  Initial(10, 0, "5.000", "50.00");
  Order(1, kDay);
  Part({.order = 1, .quantity = "2.000"});
  Order(2, kDay);
  Part({.order = 2});
  ui::START([] { workorders::PostOrders(1, 1, kDay, kDay); });
  ASSERT_TRUE(ui::activity::WaitThreadsEnded(std::chrono::seconds(10)));
  EXPECT_EQ(Parts(), (std::vector<std::string>{"1:10 2.000 10.00 20.00 20", "2:10 1.000 10.00 10.00 0"}));

  Settings(99);
  ui::START([] { workorders::PostOrders(2, 2, kDay, kDay); });
  const ui::ShownMessage told = Box();
  EXPECT_EQ(told.text, "No está definido el concepto de afectación al almacén ... ");
  EXPECT_EQ(told.caption, " A V I S O ");
  ASSERT_TRUE(ui::activity::WaitThreadsEnded(std::chrono::seconds(10)));
  EXPECT_EQ(Parts()[1], "2:10 1.000 10.00 10.00 0");
}

}  // namespace
}  // namespace kvl::test
