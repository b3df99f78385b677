// The tray icon and the orderly close on log-off or shut-down.
#include <gtest/gtest.h>

#include "runtime/abc/windows/window_extender.h"
#include "runtime/ui/declare.h"
#include "ui/headless_fixture.h"

namespace kvl::window_extender_test {
namespace {

using namespace std::chrono_literals;

// Runs a window with an extender on its own thread and checks what minimising, tray clicks and the
// end of the session do to it. StartFrame starts that thread, waits until the window is up, and
// lets the loop pass each event to TakeEvent before noting it in Seen; the tests then act through
// the headless server. The window's thread writes Seen, so events and closedDown are read only
// after WaitThreadsEnded. The last test needs no server and checks how nested extenders replace
// and restore the current one.
class WindowExtenderTest : public ui::HeadlessFixture {
 protected:
  struct Seen {
    std::vector<std::string> clicks;
    std::vector<ui::EventKind> events;
    bool closedDown = false;
  };
  // A frame-like window with an extender; records what happened.
  void StartFrame(bool allowShutdown, bool allowTray, Seen& seen) {
    // The flags are copied because StartFrame returns while the loop still runs; seen stays a
    // reference so that the test gets the results.
    ui::START([=, &seen] {
      struct Ext : WindowExtenderClass {
        Seen* seen = nullptr;
        void TrayIconMouseLeft2() override { seen->clicks.push_back("left2"); }
        void TrayIconMouseRight() override { seen->clicks.push_back("right"); }
      } ext;
      ext.seen = &seen;
      ui::WindowModel m;
      m.title = "Principal";
      ui::Window w(m);
      w.Open();
      ext.Init(w, allowShutdown, allowTray, "Kavrel.ico",
               std::string(70, 'x'));  // a tip longer than the tray takes
      while (w.Accept()) {
        ext.TakeEvent();
        seen.events.push_back(w.Event());
        if (w.Event() == ui::EventKind::CloseDown) seen.closedDown = true;
      }
      // The dot of the file name becomes an underscore, and the 70 characters of the tip are cut
      // to 63.
      EXPECT_EQ(ext.IconName, "Kavrel_ico");
      EXPECT_EQ(ext.ToolTip.size(), 63u);
    });
    ASSERT_TRUE(server->WaitWindow("Principal"));
  }
};

TEST_F(WindowExtenderTest, MinimisingSendsTheWindowToTheTrayAndClicksReachIt) {
  Seen seen;
  StartFrame(true, true, seen);
  KVL_OK(server->Iconize("Principal"));
  ASSERT_TRUE(server->TrayTip("Principal"));
  EXPECT_EQ(*server->TrayTip("Principal"), std::string(63, 'x'));
  EXPECT_TRUE(server->Snapshot("Principal")->hidden);
  KVL_OK(server->ClickTray("Principal", ui::key::MouseRight));
  KVL_OK(server->ClickTray("Principal", ui::key::MouseLeft2));
  EXPECT_EQ(seen.clicks, (std::vector<std::string>{"right", "left2"}));
  // Coming back undoes both effects: the icon goes and the window is shown again.
  KVL_OK(server->Maximize("Principal"));
  EXPECT_FALSE(server->TrayTip("Principal"));
  EXPECT_FALSE(server->Snapshot("Principal")->hidden);

  // closing while in the tray removes the icon
  KVL_OK(server->Iconize("Principal"));
  EXPECT_TRUE(server->TrayTip("Principal"));
  KVL_OK(server->PostTo("Principal", ui::EventKind::CloseWindow));
  EXPECT_FALSE(server->IsOpen("Principal"));
}

TEST_F(WindowExtenderTest, WithoutTrayMinimisingPostsMaximise) {
  Seen seen;
  StartFrame(true, false, seen);
  KVL_OK(server->Iconize("Principal"));
  EXPECT_FALSE(server->TrayTip("Principal"));
  EXPECT_FALSE(server->Snapshot("Principal")->hidden);
  KVL_OK(server->CloseBox("Principal"));
  ASSERT_TRUE(ui::activity::WaitThreadsEnded(5s));
  const auto& e = seen.events;
  auto iconized = std::find(e.begin(), e.end(), ui::EventKind::Iconized);
  ASSERT_NE(iconized, e.end());
  // The very next event must be the maximise, so the window is brought back before anything else
  // reaches it.
  EXPECT_EQ(*(iconized + 1), ui::EventKind::Maximized);
}

TEST_F(WindowExtenderTest, LogOffIsRefusedOrEndsTheWindowInOrder) {
  {
    Seen seen;
    StartFrame(false, true, seen);
    // Without allowShutdown the session's end is refused and the window stays until its close box
    // is used, so it gets no CloseDown.
    EXPECT_FALSE(server->EndSession());
    EXPECT_TRUE(server->IsOpen("Principal"));
    KVL_OK(server->CloseBox("Principal"));
    ASSERT_TRUE(ui::activity::WaitThreadsEnded(5s));
    EXPECT_FALSE(seen.closedDown);
  }
  {
    Seen seen;
    StartFrame(true, true, seen);
    EXPECT_TRUE(server->EndSession());
    ASSERT_TRUE(ui::activity::WaitThreadsEnded(5s));
    EXPECT_TRUE(seen.closedDown);
  }
}

TEST(WindowExtender, EachThreadHasItsCurrentExtender) {
  ui::Window w(ui::WindowModel{});
  EXPECT_EQ(WindowExtenderClass::Current(), nullptr);
  {
    WindowExtenderClass outer;
    outer.Init(w, false, false, "App");
    EXPECT_EQ(outer.IconName, "App");  // no extension: unchanged
    {
      WindowExtenderClass inner;
      inner.Init(w, false, false, "App");
      EXPECT_EQ(WindowExtenderClass::Current(), &inner);
      // inner remembers the extender it replaced and its end puts that one back, so extenders of
      // one thread must end in the reverse order of their Init, as these nested blocks do.
      EXPECT_EQ(inner.PrvWinExt, &outer);
    }
    EXPECT_EQ(WindowExtenderClass::Current(), &outer);
  }
  EXPECT_EQ(WindowExtenderClass::Current(), nullptr);
}

}  // namespace
}  // namespace kvl
