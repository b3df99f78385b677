// An error that ends a procedure's thread reaches the user in a box naming
// what failed, and the program goes on.
#include <gtest/gtest.h>

#include <atomic>
#include <new>
#include <stdexcept>
#include <vector>

#include "headless_fixture.h"
#include "runtime/core/decimal.h"
#include "runtime/ui/declare.h"
#include "runtime/ui/menu_table.h"
#include "runtime/ui/registry.h"
#include "runtime/ui/window.h"

namespace kvl::ui::thread_error_test {
namespace {

using namespace std::chrono_literals;
namespace d = declare;

using ThreadErrorTest = HeadlessFixture;

// A window whose button runs `fail`.
void ThrowingWindow(const std::string& title, const std::function<void()>& fail) {
  WindowModel m;
  m.title = title;
  m.controls = {d::Button(1, "&Falla")};
  Window w(std::move(m));
  w.Open();
  // ACCEPT, EVENT and FIELD take no window and act on the one this thread has in front. `fail`
  // runs inside the loop, so whatever it throws leaves through `w` while that window is still
  // open.
  while (ACCEPT())
    if (EVENT() == EventKind::Accepted && FIELD() == 1) fail();
}

// The box names the innermost window open at the throw, then the name given to START, then plain
// "un proceso". Its last line is the exception's text, with fixed words for bad_alloc and for a
// thrown value that is no std::exception, such as 42.
TEST_F(ThreadErrorTest, AThreadEndedByAnErrorShowsABoxNamingWhatFailed) {
  const auto overflow = [] {
    // Five digits with two decimals reach 999.99 at most; 1000.00 needs six digits, so the
    // assignment throws.
    Decimal<5, 2> small;
    small = Number::Parse("1000.00");
  };
  struct Case {
    const char* what;
    std::function<void()> procedure;
    // Passed to START. The first case gives both a window and a name, and the window's title wins.
    std::string name;
    std::vector<const char*> presses;  // the windows whose button is pressed, in turn
    const char* text;
  };
  const Case cases[] = {
      {"an overflow in a window's event", [&] { ThrowingWindow("Cálculo de Saldos", overflow); }, "CalculaSaldos",
       {"Cálculo de Saldos"}, "Error en «Cálculo de Saldos»; el proceso se interrumpió:\nvalor excede DECIMAL(5,2)"},
      {"the innermost window is named",
       [&] {
         // The inner window opens from the outer one's event, on the same thread, so both are open
         // at the throw and the error unwinds through both.
         ThrowingWindow("Lista", [&] { ThrowingWindow("Formulario", [] { throw std::runtime_error("falló"); }); });
       },
       "", {"Lista", "Formulario"}, "Error en «Formulario»; el proceso se interrumpió:\nfalló"},
      {"no window: the procedure's name", [] { throw std::runtime_error("sin tablas"); }, "ReporteSaldos", {},
       "Error en «ReporteSaldos»; el proceso se interrumpió:\nsin tablas"},
      {"no name at all, nor a text", [] { throw 42; }, "", {},
       "Error en un proceso; el proceso se interrumpió:\nerror inesperado"},
      {"out of memory", [] { throw std::bad_alloc(); }, "", {},
       "Error en un proceso; el proceso se interrumpió:\nmemoria insuficiente"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    START(c.procedure, 0, c.name);
    for (const char* title : c.presses) {
      // START returns while the procedure still runs on its own thread, so the window has to be
      // waited for before it is pressed.
      ASSERT_TRUE(server->WaitWindow(title));
      KVL_OK(server->Press(title, "&Falla"));
    }
    ASSERT_TRUE(server->WaitDialog());
    const std::optional<ShownMessage> box = server->PendingMessage();
    ASSERT_TRUE(box);
    EXPECT_EQ(box->caption, kThreadErrorCaption);
    EXPECT_EQ(box->icon, MessageIcon::Hand);
    EXPECT_EQ(box->text, c.text);
    KVL_OK(server->Answer(button::Ok));
    ASSERT_TRUE(activity::WaitThreadsEnded(5s));
    // Nobody closed these windows: they went as the error unwound the procedure, and none may stay
    // behind on the server.
    for (const char* title : c.presses) EXPECT_FALSE(server->IsOpen(title)) << title;
  }
  // The program goes on: the next procedure runs as usual.
  START([] { ThrowingWindow("Después", [] {}); });
  // `fail` is empty this time, so the same press is an ordinary event and must bring no box.
  ASSERT_TRUE(server->WaitWindow("Después"));
  KVL_OK(server->Press("Después", "&Falla"));
  EXPECT_FALSE(server->PendingMessage());
  KVL_OK(server->CloseBox("Después"));
  ASSERT_TRUE(activity::WaitThreadsEnded(5s));
}

// An error caught inside the procedure, after it closed a window, does not
// name that window when a later error ends the thread.
TEST_F(ThreadErrorTest, AWindowAnEarlierCaughtErrorClosedIsNotNamedLater) {
  // "Primera" closes by unwinding and "Segunda" by its close box, so no window is open at the last
  // throw and the text falls back to "Proceso".
  START([] {
    try {
      ThrowingWindow("Primera", [] { throw std::runtime_error("atrapado"); });
    } catch (const std::exception&) {
    }
    ThrowingWindow("Segunda", [] {});
    throw std::runtime_error("al final");
  }, 0, "Proceso");
  ASSERT_TRUE(server->WaitWindow("Primera"));
  KVL_OK(server->Press("Primera", "&Falla"));
  ASSERT_TRUE(server->WaitWindow("Segunda"));
  KVL_OK(server->CloseBox("Segunda"));
  ASSERT_TRUE(server->WaitDialog());
  EXPECT_EQ(server->PendingMessage()->text, "Error en «Proceso»; el proceso se interrumpió:\nal final");
  KVL_OK(server->Answer(button::Ok));
  ASSERT_TRUE(activity::WaitThreadsEnded(5s));
}

// A menu item names its procedure, on a thread of its own or on the frame's,
// which goes on after the box.
TEST_F(ThreadErrorTest, AMenuItemsErrorNamesItsProcedureAndTheFrameGoesOn) {
  static constexpr MenuEntry kEntries[] = {
      {MenuKind::Item, 1, "Propia", "", "CierreMensual", "", 25000, 0, false, false, StdItem::None},
      {MenuKind::Item, 2, "En el marco", "", "CierreMensual", "", kOnFrameThread, 0, false, false, StdItem::None},
  };
  // The resolver ignores the name it is asked for, so "CierreMensual" in the box can come only
  // from the menu entry.
  const MenuTable table(kEntries, [](std::string_view) -> Procedure {
    return [] { throw std::runtime_error("periodo cerrado"); };
  });
  constexpr const char* kText = "Error en «CierreMensual»; el proceso se interrumpió:\nperiodo cerrado";
  std::atomic<bool> frameWentOn{false};
  for (const int item : {1, 2}) {
    SCOPED_TRACE(item);
    if (item == 1) {
      ASSERT_TRUE(table.Start(item));
    } else {
      // Item 2 runs on the thread that calls Start, so a further thread plays the frame; called
      // from here, the box would hold up the very test that has to answer it. The flag is set only
      // if Start returns normally after the error.
      START([&] {
        table.Start(item);
        frameWentOn = true;
      });
    }
    ASSERT_TRUE(server->WaitDialog());
    EXPECT_EQ(server->PendingMessage()->text, kText);
    KVL_OK(server->Answer(button::Ok));
    ASSERT_TRUE(activity::WaitThreadsEnded(5s));
  }
  EXPECT_TRUE(frameWentOn);
}

}  // namespace
}  // namespace kvl::ui
