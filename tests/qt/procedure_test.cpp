// Procedures on their own threads, with the window layer's event loops and
// message boxes, on the Qt server.
#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "qt/qt_fixture.h"
#include "runtime/ui/declare.h"
#include "runtime/ui/window.h"

namespace kvl::ui::qt::testing::procedure_test {
namespace {

using namespace declare;

constexpr ControlId kButton = 2, kCount = 3;

WindowModel CounterWindow(const std::string& title) {
  WindowModel m;
  m.title = title;
  m.at = Rect{0, 0, 160, 60};
  m.controls = {At(Button(kButton, "&Cuenta"), 8, 8, 50, 14), At(String(kCount, "0"), 70, 10, 60, 10)};
  return m;
}

using QtProcedureTest = QtServerTest;

// A bar set by a procedure thread busy with its work (not waiting for the
// user) moves on the screen with each value it is given.
TEST_F(QtProcedureTest, ABarMovesWhileItsProcedureWorks) {
  constexpr ControlId kBar = 4;
  std::atomic<WindowId> window{0};
  std::atomic<int> given{-1}, seen{-1};
  std::atomic<bool> done{false};
  START([&] {
    WindowModel m;
    m.title = "Avance";
    m.at = Rect{0, 0, 160, 40};
    m.controls = {At(Progress(kBar, 0, 100), 8, 8, 140, 10)};
    Window w(m);
    w.Open();
    window = w.Id();
    for (int percent = 0; percent <= 100; percent += 20) {
      w.Set(kBar, Prop::Progress, std::int64_t{percent});
      given = percent;
      // The work goes on: the thread takes no event until the bar shows it.
      for (int i = 0; i < 500 && seen != percent; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    done = true;
    w.Close();
  });
  Run([&] {
    std::vector<int> shown;
    while (!done) {
      const int want = given;
      if (want >= 0 && want != seen && window != 0 && probe::Text(window, kBar) == std::to_string(want)) {
        shown.push_back(want);
        seen = want;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_EQ(shown, (std::vector<int>{0, 20, 40, 60, 80, 100}));
  });
}

TEST_F(QtProcedureTest, MessageOnOneProcedureThreadLeavesTheOtherThreadsWindowHandlingEvents) {
  std::atomic<WindowId> windowA{0}, windowB{0};
  std::atomic<int> answer{0}, clicks{0};

  // A asks as soon as its window is open, and waits for the answer.
  START([&] {
    Window w(CounterWindow("Procedimiento A"));
    w.Open();
    windowA = w.Id();
    while (w.Accept()) {
      if (w.Event() == EventKind::OpenWindow) {
        answer = MESSAGE("¿Desea continuar?|Elija una opción", "A V I S O", MessageIcon::Question,
                         button::Yes | button::No, button::Yes);
        break;
      }
    }
  });
  // B counts the clicks on its button and shows the count.
  START([&] {
    Window w(CounterWindow("Procedimiento B"));
    w.Open();
    windowB = w.Id();
    while (w.Accept()) {
      if (w.Event() == EventKind::Accepted && w.Field() == kButton) {
        ++clicks;
        w.Set(kCount, Prop::Value, std::to_string(clicks.load()));
      }
    }
  });

  Run([&] {
    ASSERT_TRUE(Eventually([&] { return windowB != 0 && probe::Boxes().size() == 1; }));
    probe::Box box = probe::Boxes()[0];
    EXPECT_EQ(box.text, "¿Desea continuar?\nElija una opción");
    EXPECT_FALSE(probe::AcceptsInput(windowA, kButton));
    for (int i = 1; i <= 3; ++i) {
      ASSERT_TRUE(probe::Click(windowB, kButton));
      ASSERT_TRUE(Eventually([&] { return probe::Text(windowB, kCount) == std::to_string(i); }))
          << "click " << i;
    }
    EXPECT_EQ(answer, 0) << "A still waits for its box";
    ASSERT_TRUE(probe::AnswerBox(box.request, button::No));
    ASSERT_TRUE(Eventually([&] { return answer != 0; }));
    EXPECT_EQ(answer, button::No);
    // B closes when asked; both threads end.
    ASSERT_TRUE(probe::PressCloseBox(windowB));
    EXPECT_TRUE(activity::WaitThreadsEnded(std::chrono::seconds(5)));
  });
  EXPECT_EQ(clicks, 3);
}

}  // namespace
}  // namespace kvl::ui::qt::testing

namespace kvl::ui::qt::testing::procedure_test {
namespace {

TEST(QtProgramTest, RunsQtUntilTheLastProcedureThreadEnds) {
  std::atomic<bool> shown{false}, laterEnded{false};
  int code = RunProgram([&] {
    Window w(CounterWindow("Empresas"));
    w.Open();
    shown = probe::AcceptsInput(w.Id());
    // A procedure started from this one keeps the program running.
    START([&] {
      Window later(CounterWindow("Ventas"));
      later.Open();
      std::this_thread::sleep_for(std::chrono::milliseconds(30));
      laterEnded = probe::AcceptsInput(later.Id());
    });
  });
  EXPECT_EQ(code, 0);
  EXPECT_TRUE(shown);
  EXPECT_TRUE(laterEnded) << "Qt ran until the second procedure had ended";
}

}  // namespace
}  // namespace kvl::ui::qt::testing
