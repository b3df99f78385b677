// The Qt server's fixture this program builds on, compiled in here as its
// own group compiles it.
#include "../qt/qt_fixture.cpp"

#include "qtwindows/qt_windows_fixture.h"

#include <atomic>
#include <memory>

#include "runtime/ui/registry.h"
#include "runtime/ui/thread.h"
#include "runtime/ui/window.h"

namespace kvl::test {

namespace probe = ui::qt::probe;
using ui::qt::testing::Eventually;

// Runs a test's windows on a real server and leaves nothing open or changed behind it. SetUp
// prepares the data, the error sink and the globals before the server starts, and TearDown undoes
// this in the opposite direction. A test works inside Drive: it starts procedures on their own
// threads, waits for their windows by title, acts on them through the probe and lets them settle
// between steps. The waits are bounded and report a timeout as 0, false or an empty optional,
// which the caller has to check.
void QtWindowsTest::SetUp() {
  DataTest::SetUp();
  errors.SetSink(&boxes);
  savedGlobals = GLO;
  GLO.NOMBRE = "Transportes Uno";
  GLO.USUACLAENTRO = 7;
  GLO.ENTROSUPER = 1;
  Start();
}

void QtWindowsTest::TearDown() {
  // Comes before Stop so that a procedure still closing its window has a server to talk to.
  // EXPECT, not ASSERT, lets the rest of the teardown run even after a timeout.
  EXPECT_TRUE(ui::activity::WaitThreadsEnded(std::chrono::seconds(5))) << "procedure threads still running";
  Stop();
  GLO = savedGlobals;
  DataTest::TearDown();
}

void QtWindowsTest::Drive(const std::function<void()>& drive) {
  Run([&] {
    // A failed ASSERT inside drive returns from that function alone, so the closing loop below
    // still runs.
    drive();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    while (std::chrono::steady_clock::now() < deadline) {
      // Boxes go before windows: a form that has asked something cannot finish closing until it is
      // answered. A question raised by the close below is met on the next round, for up to three
      // seconds in all.
      for (const probe::Box& b : probe::Boxes()) probe::AnswerBox(b.request, ui::button::Yes);
      std::vector<ui::WindowId> open = probe::OpenWindows();
      if (open.empty()) break;
      probe::PressCloseBox(open.back());
      Settle();
    }
  });
}

ui::WindowId QtWindowsTest::StartFrame(int width, int height) {
  // Shared with the frame's thread, which may still write the id after this function has given up
  // waiting and returned.
  auto frameId = std::make_shared<std::atomic<ui::WindowId>>(0);
  ui::START([frameId] {
    ui::Window frame(ui::qt::testing::DemoFrame());
    frame.Open();
    *frameId = frame.Id();
    while (frame.Accept()) {
    }
  });
  if (!Eventually([&] { return *frameId != 0; })) return 0;
  const ui::Rect now = probe::Placement(*frameId);
  // The drag takes a difference, not a size: a frame 1000 wide that should be 800 is dragged by
  // -200.
  if (!probe::DragSize(*frameId, width - now.w, height - now.h)) return 0;
  Settle();
  return *frameId;
}

bool QtWindowsTest::Settle() { return ui::activity::WaitIdle(std::chrono::seconds(5)); }

ui::WindowId QtWindowsTest::WaitWindow(const std::string& title) {
  ui::WindowId id = 0;
  Eventually([&] { return (id = probe::WindowTitled(title)) != 0; });
  Settle();
  return id;
}

ui::WindowId QtWindowsTest::NewerThan(ui::WindowId after) {
  ui::WindowId found = 0;
  Eventually([&] {
    std::vector<ui::WindowId> open = probe::OpenWindows();
    // Looks at the last open window alone, and relies on later windows having larger ids.
    found = !open.empty() && open.back() > after ? open.back() : 0;
    return found != 0;
  });
  return found;
}

bool QtWindowsTest::WaitClosed(const std::string& title) {
  return Eventually([&] { return probe::WindowTitled(title) == 0; });
}

std::optional<probe::Box> QtWindowsTest::WaitBox() {
  std::optional<probe::Box> box;
  Eventually([&] {
    std::vector<probe::Box> now = probe::Boxes();
    if (!now.empty()) box = now.back();
    return box.has_value();
  });
  return box;
}

ui::ControlId Named(ui::WindowId window, const std::string& what) {
  ui::ControlId id = probe::ControlNamed(window, what);
  // Does not stop the caller, which goes on with id 0; the action on that control is then expected
  // to fail in its own check.
  EXPECT_NE(id, 0u) << "no control \"" << what << "\"";
  return id;
}

void QtWindowsTest::ExpectWholeInFrame(const std::vector<WindowInFrame>& windows) {
  for (const WindowInFrame& w : windows) {
    SCOPED_TRACE(w.title);
    Drive([&] {
      // The frame is opened first so that the window opens inside it, and each round gets a new
      // one because the last step closes it.
      const ui::WindowId frame = StartFrame();
      ASSERT_NE(frame, 0u);
      const ui::Procedure procedure = ui::FindProcedure(w.procedure);
      ASSERT_TRUE(procedure) << w.procedure;
      ui::START(procedure);
      const ui::WindowId window = WaitWindow(w.title);
      ASSERT_NE(window, 0u);
      Settle();
      ASSERT_TRUE(probe::SavePng(window, ui::qt::testing::OutputPath(w.picture)));
      ASSERT_NO_FATAL_FAILURE(ui::qt::testing::ExpectTidy(window));
      ASSERT_NO_FATAL_FAILURE(ui::qt::testing::ExpectFitsFrame(window));
      if (w.close)
        ASSERT_TRUE(probe::Click(window, Named(window, w.close)));
      else
        EXPECT_TRUE(probe::PressCloseBox(window));
      ASSERT_TRUE(WaitClosed(w.title));
      EXPECT_TRUE(probe::PressCloseBox(frame));
    });
  }
}

void QtWindowsTest::ShowsTidily(const std::function<void()>& start, const std::string& title,
                                const std::string& picture) {
  ui::START(start);
  const ui::WindowId window = WaitWindow(title);
  ASSERT_NE(window, 0u);
  Settle();
  ASSERT_TRUE(probe::SavePng(window, ui::qt::testing::OutputPath(picture)));
  ASSERT_NO_FATAL_FAILURE(ui::qt::testing::ExpectTidy(window));
  ASSERT_TRUE(probe::PressCloseBox(window));
  // Waits for the window to go or for a question, so that the loop below does not miss a box that
  // is slow to appear.
  ui::qt::testing::Eventually([&] { return probe::OpenWindows().empty() || !probe::Boxes().empty(); });
  for (const probe::Box& b : probe::Boxes()) probe::AnswerBox(b.request, ui::button::Yes);
  ASSERT_TRUE(WaitClosed(title));
}

}  // namespace kvl::test
