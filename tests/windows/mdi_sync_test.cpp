// Child windows of two threads open one at a time.
#include <gtest/gtest.h>

#include <future>
#include <thread>

#include "runtime/abc/windows/mdi_sync.h"
#include "runtime/ui/declare.h"
#include "ui/headless_fixture.h"

namespace kvl::mdi_sync_test {
namespace {

using namespace std::chrono_literals;

class MDISyncTest : public ui::HeadlessFixture {};

TEST_F(MDISyncTest, SecondWindowOpensOnlyAfterTheFirstHasOpened) {
  std::mutex m;
  std::vector<std::string> opened;
  std::promise<void> firstHasLock;
  auto child = [&](std::string title, bool slow, std::promise<void>* locked) {
    MDISynchronization sync;
    if (locked) locked->set_value();
    if (slow) std::this_thread::sleep_for(150ms);  // a slow set-up while holding the lock
    ui::WindowModel model;
    model.title = title;
    model.kind = ui::WindowKind::MdiChild;
    ui::Window w(model);
    w.Open();
    while (w.Accept()) {
      if (sync.TakeEvent(w)) continue;
      if (w.Event() == ui::EventKind::OpenWindow) {
        std::lock_guard lock(m);
        opened.push_back(title);
      }
    }
  };
  ui::START([&] { child("Uno", true, &firstHasLock); });
  firstHasLock.get_future().wait();
  ui::START([&] { child("Dos", false, nullptr); });
  ASSERT_TRUE(server->WaitWindow("Uno"));
  ASSERT_TRUE(server->WaitWindow("Dos"));
  {
    std::lock_guard lock(m);
    EXPECT_EQ(opened, (std::vector<std::string>{"Uno", "Dos"}));
  }
  // the close-window event is held back once and then lets the window close
  KVL_OK(server->CloseBox("Uno"));
  EXPECT_FALSE(server->IsOpen("Uno"));
  KVL_OK(server->CloseBox("Dos"));
  EXPECT_FALSE(server->IsOpen("Dos"));
}

TEST_F(MDISyncTest, ObjectDestroyedWhileHoldingTheLockReleasesIt) {
  ui::START([] { MDISynchronization sync; });
  ASSERT_TRUE(ui::activity::WaitThreadsEnded(5s));
  auto other = std::async(std::launch::async, [] {
    MDISynchronization sync;
    return sync.Locked;
  });
  ASSERT_EQ(other.wait_for(2s), std::future_status::ready) << "the lock was never released";
  EXPECT_EQ(other.get(), 1);
}

}  // namespace
}  // namespace kvl
