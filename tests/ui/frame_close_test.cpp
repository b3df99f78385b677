// A frame and the windows of other threads inside it: closing the frame
// closes them first as the user would, one that stays keeps the frame open;
// the frame's clock goes on behind its own boxes.
#include <gtest/gtest.h>

#include <atomic>

#include "headless_fixture.h"
#include "runtime/ui/thread.h"
#include "runtime/ui/window.h"

namespace kvl::ui::frame_close_test {
namespace {

using namespace std::chrono_literals;

class FrameCloseTest : public HeadlessFixture {
 protected:
  // The frame: takes events until it closes; `ticks` counts its clock.
  void StartFrame(bool askAtOpen = false) {
    START([this, askAtOpen] {
      WindowModel m;
      m.title = "Marco";
      m.kind = WindowKind::Frame;
      Window w(m);
      w.SetTimer(5);
      w.KeepTicking([this] { ++blockedTicks; });
      w.Open();
      while (w.Accept()) {
        if (w.Event() == EventKind::OpenWindow && askAtOpen) MESSAGE("¿Continuar?", "Pregunta", MessageIcon::Question);
      }
      frameClosed = true;
    });
    ASSERT_TRUE(server->WaitWindow("Marco"));
  }

  // A child window on a thread of its own. A changed one asks before it
  // closes and stays when the answer is No.
  void StartChild(const std::string& title, bool changed) {
    START([this, title, changed] {
      WindowModel m;
      m.title = title;
      Window w(m);
      w.Open();
      while (w.Accept()) {
        if (w.Event() == EventKind::CloseWindow && changed &&
            MESSAGE("¿Esta seguro de cancelar?", "Se perderán los cambios!", MessageIcon::Question,
                    button::Yes | button::No) == button::No)
          w.Cycle();
      }
      ++childrenClosed;
    });
    ASSERT_TRUE(server->WaitWindow(title));
  }

  std::atomic<bool> frameClosed{false};
  std::atomic<int> childrenClosed{0};
  std::atomic<int> blockedTicks{0};
};

TEST_F(FrameCloseTest, ClosingTheFrameClosesItsChildrenFirst) {
  StartFrame();
  StartChild("Motivos de Baja", false);
  StartChild("Clientes", false);
  EXPECT_EQ(server->Snapshot("Clientes")->kind, WindowKind::MdiChild);

  KVL_OK(server->CloseBox("Marco"));
  EXPECT_TRUE(activity::WaitThreadsEnded(5s));
  EXPECT_EQ(childrenClosed, 2);
  EXPECT_TRUE(frameClosed);
  EXPECT_FALSE(server->IsOpen("Marco"));
}

TEST_F(FrameCloseTest, AChangedFormAsksAndKeepsTheFrameOpenWhenTheUserStays) {
  StartFrame();
  StartChild("Motivos de Baja", false);
  StartChild("Agrega Cliente", true);

  KVL_OK(server->CloseBox("Marco"));
  ASSERT_TRUE(server->WaitDialog());
  ASSERT_EQ(server->PendingMessage()->text, "¿Esta seguro de cancelar?");
  KVL_OK(server->Answer("No"));
  ASSERT_TRUE(server->Settle());
  // The form stays, and with it the frame and the list (asked after the form).
  EXPECT_TRUE(server->IsOpen("Agrega Cliente"));
  EXPECT_TRUE(server->IsOpen("Motivos de Baja"));
  EXPECT_TRUE(server->IsOpen("Marco"));
  EXPECT_FALSE(frameClosed);
  EXPECT_FALSE(server->IsBlocked("Marco"));

  // Asked again, the user lets the changes go: everything closes.
  KVL_OK(server->CloseBox("Marco"));
  ASSERT_TRUE(server->WaitDialog());
  KVL_OK(server->Answer("Yes"));
  EXPECT_TRUE(activity::WaitThreadsEnded(5s));
  EXPECT_EQ(childrenClosed, 2);
  EXPECT_TRUE(frameClosed);
}

TEST_F(FrameCloseTest, ClosingDownTheRestEndsEveryOtherWindowWithoutAsking) {
  StartFrame();
  StartChild("Agrega Cliente", true);
  CloseDownWindows(0);
  EXPECT_TRUE(activity::WaitThreadsEnded(5s));
  EXPECT_FALSE(server->PendingMessage());
  EXPECT_EQ(childrenClosed, 1);
  EXPECT_TRUE(frameClosed);
}

TEST_F(FrameCloseTest, TheFramesClockGoesOnWhileItsBoxIsOpen) {
  StartFrame(true);
  ASSERT_TRUE(server->WaitDialog());
  const int before = blockedTicks;
  // A tick every 50 ms; a few of them on a loaded machine.
  EXPECT_TRUE([&] {
    for (auto until = std::chrono::steady_clock::now() + 10s; std::chrono::steady_clock::now() < until;
         std::this_thread::sleep_for(10ms))
      if (blockedTicks >= before + 3) return true;
    return false;
  }());
  KVL_OK(server->Answer("OK"));
  ASSERT_TRUE(server->Settle());
  // Its own loop takes the timer again: no more ticks in its place.
  const int after = blockedTicks;
  std::this_thread::sleep_for(200ms);
  EXPECT_EQ(blockedTicks, after);
  KVL_OK(server->CloseBox("Marco"));
}

}  // namespace
}  // namespace kvl::ui
