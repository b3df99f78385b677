// The hand on the Qt widgets acts as a person does: its clicks and keys
// reach the procedure as the events a person's would, and it refuses a
// control a person could not use, saying which and why.
#include <gtest/gtest.h>

#include "qt/qt_fixture.h"
#include "runtime/ui/declare.h"
#include "runtime/ui/qt/qt_desk.h"

namespace kvl::ui::qt::testing::hand_test {
namespace {

using namespace declare;
using QtHandTest = QtServerTest;

constexpr WindowId kWindow = 61;
constexpr const char* kTitle = "Mano";
enum : ControlId { kNamePrompt = 1, kName, kAccept, kUnder, kOver, kOff, kOutside, kHidden, kReadOnly, kCheck };

WindowModel HandWindow() {
  WindowModel m;
  m.title = kTitle;
  m.kind = WindowKind::Window;
  m.at = Rect{0, 0, 220, 120};
  Control off = At(Button(kOff, "&Apagada"), 120, 30, 50, 14);
  off.disabled = true;
  Control hidden = At(Button(kHidden, "&Oculta"), 120, 50, 50, 14);
  hidden.hidden = true;
  Control readOnly = At(Entry(kReadOnly, "LOC:FIJO", "@s10"), 70, 70, 60, 11);
  readOnly.readOnly = true;
  m.controls = {
      At(Prompt(kNamePrompt, "&Nombre:"), 8, 10),
      At(Entry(kName, "LOC:NOMBRE", "@s20"), 70, 8, 80, 11),
      At(Button(kAccept, "&Acepta"), 8, 30, 50, 14),
      // Declared later over the same place, so it stands above the first.
      At(Button(kUnder, "&Tapada"), 8, 50, 50, 14),
      At(Button(kOver, "&Encima"), 8, 50, 50, 14),
      std::move(off),
      // Far past any room the window could grow into.
      At(Button(kOutside, "&Afuera"), 4000, 8, 50, 14),
      std::move(hidden),
      std::move(readOnly),
      At(Check(kCheck, "&Activo", "LOC:ACTIVO"), 8, 90),
  };
  return m;
}

TEST_F(QtHandTest, ClicksAndKeysReachTheProcedureAsAPersonsDo) {
  Run([&] {
    auto q = std::make_shared<EventQueue>();
    Open(kWindow, q, HandWindow());
    std::unique_ptr<Desk> hand = MakeQtDesk();
    ASSERT_TRUE(hand->WaitWindow(kTitle));

    ASSERT_TRUE(hand->Press(kTitle, "&Acepta")) << hand->Press(kTitle, "&Acepta").error;
    std::optional<Event> pressed = NextOf(*q, kWindow, EventKind::Accepted);
    ASSERT_TRUE(pressed);
    EXPECT_EQ(pressed->control, kAccept);

    // Typed over what the entry held, then left with Tab.
    Server().Send(SetProperty{kWindow, kName, Prop::Value, 0, std::string("Perno")});
    const Outcome typed = hand->Type(kTitle, "Nombre:", "Tuerca ñ");
    ASSERT_TRUE(typed) << typed.error;
    std::optional<Event> accepted = NextOf(*q, kWindow, EventKind::Accepted);
    ASSERT_TRUE(accepted);
    EXPECT_EQ(accepted->control, kName);
    EXPECT_EQ(accepted->text, "Tuerca ñ");
    EXPECT_EQ(hand->Text(kTitle, "Nombre:").text, "Tuerca ñ");
    EXPECT_FALSE(hand->HasFocus(kTitle, "Nombre:")) << "Tab leaves the entry";

    // A check box already as wanted is left alone; otherwise clicked.
    ASSERT_TRUE(hand->SetCheck(kTitle, "&Activo", true));
    std::optional<Event> checked = NextOf(*q, kWindow, EventKind::Accepted);
    ASSERT_TRUE(checked);
    EXPECT_EQ(checked->value, 1);
    EXPECT_TRUE(hand->State(kTitle, "&Activo")->checked);
    ASSERT_TRUE(hand->SetCheck(kTitle, "&Activo", true));
    EXPECT_FALSE(NextOf(*q, kWindow, EventKind::Accepted, std::chrono::milliseconds(50)));

    Server().Send(CloseWindow{kWindow});
  });
}

TEST_F(QtHandTest, RefusesWhatAPersonCouldNotUseAndSaysWhy) {
  Run([&] {
    auto q = std::make_shared<EventQueue>();
    Open(kWindow, q, HandWindow());
    std::unique_ptr<Desk> hand = MakeQtDesk();
    ASSERT_TRUE(hand->WaitWindow(kTitle));
    struct Case {
      const char* control;
      bool typing;
      const char* refusal;  // the start of what the hand says
    };
    const Case cases[] = {
        {"&Tapada", false, "control \"&Tapada\" is covered by control \"&Encima\" of window \"Mano\""},
        {"&Apagada", false, "control \"&Apagada\" is disabled"},
        {"&Afuera", false, "control \"&Afuera\" stands outside its window (at "},
        {"&Oculta", false, "control \"&Oculta\" is hidden"},
        {"LOC:FIJO", true, "control \"LOC:FIJO\" is read-only"},
    };
    for (const Case& c : cases) {
      const Outcome o = c.typing ? hand->Type(kTitle, c.control, "x") : hand->Press(kTitle, c.control);
      EXPECT_FALSE(o) << c.control;
      EXPECT_EQ(o.error.rfind(c.refusal, 0), 0u) << c.control << ": " << o.error;
    }
    // A window dragged past the screen's edge.
    WindowModel far = HandWindow();
    far.title = "Lejos";
    Open(kWindow + 2, q, std::move(far));
    ASSERT_TRUE(hand->WaitWindow("Lejos"));
    ASSERT_TRUE(probe::DragBy(kWindow + 2, 5000, 0));
    const Outcome away = hand->Press("Lejos", "&Acepta");
    EXPECT_EQ(away.error.rfind("control \"&Acepta\" stands outside the screen (at ", 0), 0u) << away.error;
    Server().Send(CloseWindow{kWindow + 2});
    // Nothing reached the procedure from a refused control.
    EXPECT_FALSE(NextOf(*q, kWindow, EventKind::Accepted, std::chrono::milliseconds(50)));
    // A window that a box blocks takes no clicks.
    WindowModel blocker = HandWindow();
    blocker.title = "Bloqueo";
    Open(kWindow + 1, q, std::move(blocker), 0, {kWindow});
    ASSERT_TRUE(hand->Settle());
    const Outcome blocked = hand->Press(kTitle, "&Acepta");
    EXPECT_FALSE(blocked);
    EXPECT_EQ(blocked.error, "window \"Mano\" is blocked by another");
    Server().Send(CloseWindow{kWindow + 1});
    Server().Send(CloseWindow{kWindow});
  });
}

TEST_F(QtHandTest, RefusesToTypeIntoAnEntryThatGivesTheFocusAway) {
  Run([&] {
    // A procedure that sends the focus on to the button whenever the entry
    // gets it.
    std::shared_ptr<EventQueue> procedure;
    START([this, &procedure] {
      std::shared_ptr<EventQueue> q = ThreadQueue();
      procedure = q;
      Open(kWindow, q, HandWindow());
      for (;;) {
        std::optional<Event> e = q->Take([](const Event& x) { return x.window == kWindow; },
                                         SteadyClock::now() + std::chrono::seconds(20));
        if (!e || e->kind == EventKind::CloseDown) break;
        if (e->kind == EventKind::Selected && e->control == kName) Server().Send(Focus{kWindow, kAccept});
      }
      Server().Send(CloseWindow{kWindow});
    });
    std::unique_ptr<Desk> hand = MakeQtDesk();
    ASSERT_TRUE(hand->WaitWindow(kTitle));
    const Outcome o = hand->Type(kTitle, "Nombre:", "Tuerca");
    EXPECT_FALSE(o);
    EXPECT_EQ(o.error, "control \"Nombre:\" does not take the focus (it is on control \"&Acepta\" of window \"Mano\")");
    Event down;
    down.kind = EventKind::CloseDown;
    down.window = kWindow;
    procedure->Post(down);
    EXPECT_TRUE(activity::WaitThreadsEnded(std::chrono::seconds(5)));
  });
}

}  // namespace
}  // namespace kvl::ui::qt::testing
