// The library's About entry and its placeholder window.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "data/frame/globals.h"
#include "runtime/abc/error/request.h"
#include "traffic/kvlliq.h"
#include "tripreports/tripreports_fixture.h"

namespace kvl::test::about_test {
namespace {

class KvlLiqAboutTest : public TripReportsTest {};

TEST_F(KvlLiqAboutTest, TheAboutEntryReportsVersionTwelveAndClearsTheTypeEveryTime) {
  // Both globals are dirtied again before the second call, so an entry that set them only the
  // first time would fail here.
  for (int call = 0; call < 2; ++call) {
    GLO.VERSION = 7;  // another library's About entry ran before
    GLO.TIPO = "Factura";
    AcercaDeKvlLiq();
    EXPECT_EQ(GLO.VERSION, 12);
    EXPECT_TRUE(GLO.TIPO.Blank());
  }
}

TEST_F(KvlLiqAboutTest, ThePlaceholderIsAnEmptyWindowThatAnswersCancelled) {
  // -1 stands for no answer yet; the atomic lets the started procedure store its answer while the
  // test polls for it.
  std::atomic<int> response{-1};
  ui::START([&response] {
    DummyKvlLiq();
    response = GLOBALRESPONSE;
  });
  ASSERT_TRUE(server->WaitWindow("Caption"));
  const std::optional<ui::WindowModel> shown = server->Snapshot("Caption");
  ASSERT_TRUE(shown);
  EXPECT_TRUE(shown->controls.empty());
  KVL_OK(server->CloseBox("Caption"));
  ASSERT_TRUE(server->Settle());
  EXPECT_FALSE(server->IsOpen("Caption"));
  // The window can be gone before the lambda has stored the answer, so this polls for up to 3000 x
  // 10 ms, about 30 seconds; if no answer comes, the -1 left over fails the check below.
  for (int i = 0; i < 3000 && response < 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_EQ(response, 2);
}

}  // namespace
}  // namespace kvl::test
