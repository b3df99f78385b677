// The program's own windows on the Qt server: a fresh data folder with the
// tables bound (the dictionary fixture), the boxes of the error class shown
// as message boxes, and the Qt server on the test's main thread with the
// procedures on threads of their own.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "../data/data_fixture.h"
#include "qt/qt_fixture.h"
#include "runtime/abc/windows/window_manager.h"

namespace kvl::test {

class QtWindowsTest : public DataTest, protected ui::qt::testing::QtServerRunner {
 protected:
  using QtServerRunner::Run;
  void SetUp() override;
  void TearDown() override;

  // Runs `drive` on a thread of its own while the server runs on this one;
  // then, even when `drive` failed, closes what is left open (the newest
  // first, boxes answered yes) so that the procedure threads end.
  void Drive(const std::function<void()>& drive);

  // Opens the application frame on a thread of its own, `width` by
  // `height` pixels, and gives its id once it shows (0: it did not).
  static ui::WindowId StartFrame(int width = ui::qt::testing::kSmallScreenWidth,
                                 int height = ui::qt::testing::kSmallScreenHeight);

  // The newest window with this title, once it is open and its procedure
  // waits for the user (0 when it does not open in time).
  static ui::WindowId WaitWindow(const std::string& title);
  // The newest window opened after `after`, once there is one (0: none in time).
  static ui::WindowId NewerThan(ui::WindowId after);
  // Until no window has this title.
  static bool WaitClosed(const std::string& title);
  // Until the procedure threads wait for the user again.
  static bool Settle();
  // The message box shown now, once there is one.
  static std::optional<ui::qt::probe::Box> WaitBox();

  // A window opened by its procedure's name inside the frame.
  struct WindowInFrame {
    const char* procedure;
    const char* title;
    const char* picture;        // written under the test output for a person to look at
    const char* close = nullptr;  // the button that closes it; its close box when none
  };
  // Each window in turn: opened inside a small screen's frame, checked tidy
  // and whole in the frame's room, then closed with the frame.
  void ExpectWholeInFrame(const std::vector<WindowInFrame>& windows);
  // Runs `start` on a thread of its own (it calls the procedure, its row
  // and request set first), waits for the window `title`, writes its
  // picture, checks it tidy and closes it, saying yes to what it asks.
  // Called from inside Drive.
  static void ShowsTidily(const std::function<void()>& start, const std::string& title, const std::string& picture);

  WindowMessageSink boxes;
  Globals savedGlobals;
};

// Gives a named control of a window, failing the test when there is none.
ui::ControlId Named(ui::WindowId window, const std::string& what);

}  // namespace kvl::test
