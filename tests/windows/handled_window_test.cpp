// A handled window's controls run the handlers declared with them: a plain
// handler ends the event and the window stays open, one declared with Ends
// gives the event's level (Level::Fatal ends the window), and a control
// declared with nothing goes to the window manager (Cancel closes).
#include <gtest/gtest.h>

#include <atomic>
#include <string>

#include "runtime/abc/windows/handled_window.h"
#include "runtime/ui/declare.h"
#include "ui/headless_fixture.h"

namespace kvl::handled_window_test {
namespace {

using namespace std::chrono_literals;
namespace d = ui::declare;

constexpr const char* kTitle = "Manejada";
enum : ui::ControlId { kCount = 1, kStay, kEnd, kCancel };

std::atomic<int> counted{0}, stayed{0}, ended{0}, response{-1};
std::atomic<bool> returned{false};

void RunWindow() {
  HandledWindow w;
  ui::WindowModel m;
  m.title = kTitle;
  m.controls = {w.Accepted(d::Button(kCount, "&Cuenta"), [] { ++counted; }),
                w.Ends(d::Button(kStay, "&Sigue"),
                       [] {
                         ++stayed;
                         return Level::Notify;
                       }),
                w.Ends(d::Button(kEnd, "&Termina"),
                       [&w] {
                         ++ended;
                         w.SetResponse(Response::Completed);
                         return Level::Fatal;
                       }),
                d::Button(kCancel, "&Cancela")};
  ui::Window window(m);
  w.Win = &window;
  w.CancelControl = kCancel;
  response = w.Run();
  returned = true;
}

class HandledWindowTest : public ui::HeadlessFixture {};

TEST_F(HandledWindowTest, EachControlsHandlerAndTheLevelItEndsWith) {
  struct Case {
    const char* press;
    int counted, stayed, ended;
    bool open;     // the window after
    int response;  // what Run answered (once closed)
  } cases[] = {
      {"&Cuenta", 1, 0, 0, true, -1},
      {"&Sigue", 0, 1, 0, true, -1},
      {"&Termina", 0, 0, 1, false, Response::Completed},
      {"&Cancela", 0, 0, 0, false, Response::Cancelled},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.press);
    counted = stayed = ended = 0;
    response = -1;
    returned = false;
    ui::START(RunWindow);
    ASSERT_TRUE(server->WaitWindow(kTitle));
    KVL_OK(server->Press(kTitle, c.press));
    ASSERT_TRUE(server->Settle());
    EXPECT_EQ(counted, c.counted);
    EXPECT_EQ(stayed, c.stayed);
    EXPECT_EQ(ended, c.ended);
    EXPECT_EQ(server->IsOpen(kTitle), c.open);
    if (c.open) KVL_OK(server->Press(kTitle, "&Cancela"));
    ASSERT_TRUE(ui::activity::WaitThreadsEnded(5s));
    EXPECT_TRUE(returned);
    if (!c.open) EXPECT_EQ(response, c.response);
  }
}

}  // namespace
}  // namespace kvl::handled_window_test
