// The wait cursor on the Qt server: while a procedure's window has been on
// its way for longer than the server's patience the cursor over every
// window is the wait cursor; it goes as soon as the procedure waits for the
// user (its window shown, a box asking) or ends.
#include <atomic>
#include <chrono>
#include <future>
#include <thread>

#include "qt/qt_fixture.h"
#include "runtime/ui/declare.h"
#include "runtime/ui/window.h"

namespace kvl::ui::qt::testing::busy_cursor_test {
namespace {

using namespace declare;
using Clock = std::chrono::steady_clock;

constexpr ControlId kOpen = 2;

WindowModel Small(const std::string& title) {
  WindowModel m;
  m.title = title;
  m.at = Rect{0, 0, 160, 60};
  m.controls = {At(Button(kOpen, "&Abre"), 8, 8, 50, 14)};
  return m;
}

// How the slow opening ends once the test lets it go on.
enum class Then { ShowsItsWindow, AsksInABox, EndsWithoutWindow };

struct Case {
  const char* name;
  bool fromList;  // opened by a list's button on the list's thread, else started on a thread of its own
  Then then;
};

class QtBusyCursorTest : public QtServerTest, public ::testing::WithParamInterface<Case> {};

// The form: its window is made, then the slow part of its opening (until
// `goOn`), then it ends as the case says.
void Form(Then then, std::atomic<bool>& made, std::shared_future<void> goOn) {
  Window w(Small("Ficha"));
  made = true;
  goOn.wait();
  if (then == Then::AsksInABox) MESSAGE("Revise los datos", "A V I S O");
  if (then == Then::EndsWithoutWindow) return;
  w.Open();
  while (w.Accept()) {
  }
}

TEST_P(QtBusyCursorTest, WaitCursorWhileTheOpeningOutlastsThePatienceAndNotAfter) {
  const Case& c = GetParam();
  std::atomic<bool> made{false};
  std::promise<void> release;
  std::shared_future<void> goOn = release.get_future().share();
  std::atomic<WindowId> list{0};
  if (c.fromList)
    START([&] {
      Window w(Small("Lista"));
      w.Open();
      list = w.Id();
      while (w.Accept())
        if (w.Event() == EventKind::Accepted && w.Field() == kOpen) Form(c.then, made, goOn);
    });

  Run([&] {
    if (c.fromList) {
      ASSERT_TRUE(Eventually([&] { return list != 0 && probe::WindowTitled("Lista") != 0; }));
      ASSERT_TRUE(activity::WaitIdle(std::chrono::seconds(5)));
      EXPECT_FALSE(probe::WaitCursor()) << "the list waits for the user";
    }
    const Clock::time_point asked = Clock::now();
    if (c.fromList) ASSERT_TRUE(probe::Click(list, kOpen));
    else START([&] { Form(c.then, made, goOn); });
    ASSERT_TRUE(Eventually([&] { return made.load(); }));
    // Within the patience nothing changes; past it the wait cursor shows.
    const bool cursor = probe::WaitCursor();
    if (Clock::now() - asked < kOpeningPatience) { EXPECT_FALSE(cursor) << "shown before the patience ran out"; }
    EXPECT_TRUE(Eventually([] { return probe::WaitCursor(); })) << "no wait cursor while the window is on its way";

    release.set_value();
    switch (c.then) {
      case Then::ShowsItsWindow:
        ASSERT_TRUE(Eventually([] { return probe::WindowTitled("Ficha") != 0; }));
        break;
      case Then::AsksInABox: {
        ASSERT_TRUE(Eventually([] { return probe::Boxes().size() == 1; }));
        EXPECT_TRUE(Eventually([] { return !probe::WaitCursor(); })) << "the wait cursor over a box that asks";
        ASSERT_TRUE(probe::AnswerBox(probe::Boxes()[0].request, button::Ok));
        ASSERT_TRUE(Eventually([] { return probe::WindowTitled("Ficha") != 0; }));
        break;
      }
      case Then::EndsWithoutWindow:
        break;
    }
    ASSERT_TRUE(activity::WaitIdle(std::chrono::seconds(5)));
    EXPECT_TRUE(Eventually([] { return !probe::WaitCursor(); })) << "the wait cursor stays after the opening";
    // It stays back: nothing is on its way any more.
    std::this_thread::sleep_for(kOpeningPatience + std::chrono::milliseconds(100));
    EXPECT_FALSE(probe::WaitCursor());

    if (WindowId form = probe::WindowTitled("Ficha")) { ASSERT_TRUE(probe::PressCloseBox(form)); }
    if (list != 0) {
      ASSERT_TRUE(Eventually([] { return probe::WindowTitled("Ficha") == 0; }));
      ASSERT_TRUE(probe::PressCloseBox(list));
    }
    EXPECT_TRUE(activity::WaitThreadsEnded(std::chrono::seconds(5)));
  });
}

INSTANTIATE_TEST_SUITE_P(
    Openings, QtBusyCursorTest,
    ::testing::Values(Case{"own_thread_window", false, Then::ShowsItsWindow},
                      Case{"list_button_window", true, Then::ShowsItsWindow},
                      Case{"own_thread_box", false, Then::AsksInABox},
                      Case{"list_button_box", true, Then::AsksInABox},
                      Case{"own_thread_ends", false, Then::EndsWithoutWindow},
                      Case{"list_button_ends", true, Then::EndsWithoutWindow}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kvl::ui::qt::testing
