// The application frame: menus, toolbar, status bar zones and wallpaper.
#include <atomic>

#include "qt/qt_fixture.h"
#include "runtime/core/text.h"
#include "runtime/ui/declare.h"
#include "runtime/ui/qt/server_impl.h"
#include "runtime/ui/window.h"

namespace kvl::ui::qt::testing::frame_test {
namespace {

using QtFrameTest = QtServerTest;

TEST_F(QtFrameTest, MenusToolbarStatusZonesAndWallpaperWorkAsDeclared) {
  constexpr WindowId kFrame = 70;
  constexpr Colour kWall = Rgb(40, 120, 200);
  std::string wallpaper = OutputPath("qt_fondo.bmp");
  WriteBmp(wallpaper, 8, 8, kWall);
  Run([&] {
    auto q = std::make_shared<EventQueue>();
    WindowModel frame = DemoFrame();
    frame.wallpaper = wallpaper;
    Open(kFrame, q, frame);
    ASSERT_TRUE(probe::AcceptsInput(kFrame));

    // Menu items, the check item and the toolbar button reach the frame's
    // thread on their own ids.
    struct Case {
      ControlId item;
      bool hasValue;
      std::int64_t value;
    } cases[] = {{901, false, 0}, {911, true, 1}, {911, true, 0}, {920, false, 0}};
    for (const Case& c : cases) {
      ASSERT_TRUE(probe::Click(kFrame, c.item)) << c.item;
      std::optional<Event> e = NextOf(*q, kFrame, EventKind::Accepted);
      ASSERT_TRUE(e) << c.item;
      EXPECT_EQ(e->control, c.item);
      EXPECT_EQ(e->hasValue, c.hasValue) << c.item;
      EXPECT_EQ(e->value, c.value) << c.item;
    }
    // An item the procedure disables or hides cannot be chosen.
    for (Prop p : {Prop::Disable, Prop::Hide}) {
      Server().Send(SetProperty{kFrame, 903, p, 0, true});
      EXPECT_FALSE(probe::AcceptsInput(kFrame, 903));
      EXPECT_FALSE(probe::Click(kFrame, 903));
      Server().Send(SetProperty{kFrame, 903, p, 0, false});
      EXPECT_TRUE(probe::AcceptsInput(kFrame, 903));
    }
    Server().Send(SetProperty{kFrame, 901, Prop::Text, 0, std::string("&Clientes y Socios")});
    EXPECT_EQ(probe::Text(kFrame, 901), "&Clientes y Socios");

    // The one-second clock writes into the last zone.
    Server().Send(SetProperty{kFrame, 0, Prop::StatusText, 3, std::string("10:01")});
    Server().Send(SetProperty{kFrame, 0, Prop::Text, 0, std::string("Kavrel - Transportes")});
    EXPECT_EQ(probe::Text(kFrame, 0), "Kavrel - Transportes");
    EXPECT_EQ(probe::Status(kFrame, 1), "Usuario: ADMINISTRADOR");
    EXPECT_EQ(probe::Status(kFrame, 3), "10:01");
    probe::Image img = probe::Grab(kFrame);
    ASSERT_FALSE(img.Empty());
    EXPECT_EQ(img.At(img.width / 2, img.height / 2), kWall);
    ASSERT_TRUE(probe::SavePng(kFrame, OutputPath("qt_demo_frame.png")));
  });
}

}  // namespace
}  // namespace kvl::ui::qt::testing

namespace kvl::ui::qt::testing::frame_test {
namespace {

TEST_F(QtFrameTest, WindowStatesHidingAndTheTrayIconReachTheOwner) {
  constexpr WindowId kFrame = 80, kChild = 81, kTop = 82;
  Run([&] {
    auto q = std::make_shared<EventQueue>();
    Open(kFrame, q, DemoFrame());
    Open(kChild, q, DemoList(), kFrame);
    WindowModel hidden = DemoForm();
    hidden.hidden = true;
    Open(kTop, q, hidden);
    EXPECT_FALSE(probe::Visible(kTop)) << "declared hidden";
    Server().Send(SetProperty{kTop, 0, Prop::Hide, 0, false});
    EXPECT_TRUE(probe::Visible(kTop));

    // What the user does to a window's state, for a child and a top window.
    struct Step {
      probe::Show how;
      EventKind kind;
    } steps[] = {{probe::Show::Minimized, EventKind::Iconized},
                 {probe::Show::Normal, EventKind::Restored},
                 {probe::Show::Maximized, EventKind::Maximized},
                 {probe::Show::Normal, EventKind::Restored}};
    for (WindowId w : {kChild, kTop}) {
      for (const Step& s : steps) {
        ASSERT_TRUE(probe::ShowAs(w, s.how));
        std::optional<Event> e = Next(*q, w, [](const Event& e) {
          return e.kind == EventKind::Iconized || e.kind == EventKind::Maximized ||
                 e.kind == EventKind::Restored;
        });
        ASSERT_TRUE(e) << "window " << w;
        EXPECT_EQ(static_cast<int>(e->kind), static_cast<int>(s.kind)) << "window " << w;
      }
    }

    // Sent to the tray: hidden, with an icon whose clicks reach the window.
    Server().Send(SetProperty{kTop, 0, Prop::Hide, 0, true});
    Server().Send(TrayIcon{kTop, TrayOp::Add, "", "Kavrel"});
    EXPECT_FALSE(probe::Visible(kTop));
    EXPECT_EQ(probe::TrayTip(kTop), std::optional<std::string>("Kavrel"));
    for (int button : {key::MouseLeft, key::MouseRight, key::MouseLeft2}) {
      ASSERT_TRUE(probe::ClickTray(kTop, button));
      std::optional<Event> e = NextOf(*q, kTop, EventKind::Tray);
      ASSERT_TRUE(e);
      EXPECT_EQ(e->key, button);
    }
    Server().Send(TrayIcon{kTop, TrayOp::Modify, "", "Kavrel - 2 avisos"});
    EXPECT_EQ(probe::TrayTip(kTop), std::optional<std::string>("Kavrel - 2 avisos"));
    Server().Send(TrayIcon{kTop, TrayOp::Remove, "", ""});
    EXPECT_FALSE(probe::TrayTip(kTop));
  });
}

}  // namespace
}  // namespace kvl::ui::qt::testing

namespace kvl::ui::qt::testing::frame_test {
namespace {

// A list or form with record buttons of its own shows them in a strip above
// its controls, as a child of the frame and as a window of its own.
TEST_F(QtFrameTest, AWindowsOwnToolbarStandsAboveItsControlsAndReachesItsThread) {
  constexpr WindowId kFrame = 90, kChild = 91, kTop = 92;
  constexpr ControlId kFirst = 960, kNext = 961;
  Run([&] {
    auto q = std::make_shared<EventQueue>();
    Open(kFrame, q, DemoFrame());
    WindowModel list = DemoList();
    list.toolbar = {declare::Item(kFirst, "Primero"), declare::Item(kNext, "Siguiente")};
    Open(kChild, q, list, kFrame);
    WindowModel top = DemoList(WindowKind::Window);
    top.toolbar = list.toolbar;
    Open(kTop, q, top);
    for (WindowId w : {kChild, kTop}) {
      SCOPED_TRACE(w);
      Rect button = probe::ControlRect(w, kNext), rows = probe::ControlRect(w, list_ids::List),
           sheet = probe::ControlRect(w, list_ids::Sheet);
      ASSERT_GT(button.h, 0);
      ASSERT_GT(sheet.h, 0);
      EXPECT_LE(button.y + button.h, sheet.y) << "the controls start below the strip";
      EXPECT_GT(rows.h, 0);
      ASSERT_TRUE(probe::Click(w, kNext));
      std::optional<Event> e = NextOf(*q, w, EventKind::Accepted);
      ASSERT_TRUE(e);
      EXPECT_EQ(e->control, kNext);
      Server().Send(SetProperty{w, kFirst, Prop::Disable, 0, true});
      EXPECT_FALSE(probe::AcceptsInput(w, kFirst));
      EXPECT_FALSE(probe::Click(w, kFirst));
      // The window's own buttons still work under the strip.
      ASSERT_TRUE(probe::Click(w, list_ids::Insert));
      e = NextOf(*q, w, EventKind::Accepted);
      ASSERT_TRUE(e);
      EXPECT_EQ(e->control, list_ids::Insert);
    }
  });
}

}  // namespace
}  // namespace kvl::ui::qt::testing

namespace kvl::ui::qt::testing::frame_test {
namespace {

// A frame of no saved size opens at the program's default size, with or
// without a window manager, and keeps it once shown.
TEST_F(QtFrameTest, FrameOfNoSizeOpensAtTheDefaultSize) {
  constexpr WindowId kFrame = 98;
  Run([&] {
    auto q = std::make_shared<EventQueue>();
    Open(kFrame, q, DemoFrame());
    ASSERT_TRUE(Eventually([&] { return probe::Visible(kFrame); }));
    const Rect at = probe::Placement(kFrame);
    EXPECT_EQ(at.w, kFrameWidth);
    EXPECT_EQ(at.h, kFrameHeight);
    std::optional<Event> told = NextOf(*q, kFrame, EventKind::Sized);
    ASSERT_TRUE(told);
    const Rect again = probe::Placement(kFrame);
    EXPECT_EQ(again.w, at.w) << "the frame changed its size after it showed";
    EXPECT_EQ(again.h, at.h);
  });
}

// The procedures place windows in dialog units and the user's moves and
// sizes come back in them: a size set comes back as given, and one the user
// made, set again, leaves the window as it is (saved layouts never grow).
TEST_F(QtFrameTest, PlacesAndSizesOfWindowsAreToldInDialogUnits) {
  constexpr WindowId kFrame = 95, kChild = 96, kTop = 97;
  Run([&] {
    auto q = std::make_shared<EventQueue>();
    Open(kFrame, q, DemoFrame());
    WindowModel child = DemoList();
    child.resizable = true;
    child.toolbar = {declare::Item(970, "Siguiente")};
    Open(kChild, q, child, kFrame);
    WindowModel top = DemoList(WindowKind::Window);
    top.resizable = true;
    Open(kTop, q, top);
    for (WindowId w : {kChild, kTop}) {
      SCOPED_TRACE(w);
      Server().Send(SetProperty{w, 0, Prop::At, 0, Rect{20, 10, 360, 240}});
      ASSERT_TRUE(Next(*q, w, [](const Event& e) {
        return e.kind == EventKind::Sized && e.at.w == 360 && e.at.h == 240;
      }));
      if (w == kChild) {  // a top window's place is the desktop's to choose
        ASSERT_TRUE(Next(*q, w, [](const Event& e) {
          return e.kind == EventKind::Moved && e.at.x == 20 && e.at.y == 10;
        }));
      }
      ASSERT_TRUE(probe::DragSize(w, 90, 45));
      std::optional<Event> made = Next(*q, w, [](const Event& e) {
        return e.kind == EventKind::Sized && e.at.w > 360 && e.at.h > 240;
      });
      ASSERT_TRUE(made);
      EXPECT_LT(made->at.w, 360 + 90) << "units, not pixels";
      const Rect area = probe::ControlRect(w, 0);
      Server().Send(SetProperty{w, 0, Prop::At, 0, made->at});
      const Rect again = probe::ControlRect(w, 0);
      EXPECT_NEAR(again.w, area.w, 2);
      EXPECT_NEAR(again.h, area.h, 2);
    }
  });
}

}  // namespace
}  // namespace kvl::ui::qt::testing

namespace kvl::ui::qt::testing::frame_test {
namespace {

Control StdItem(ControlId id, const char* text, StdAction action) {
  Control c = declare::Item(id, text);
  c.std = action;
  return c;
}

// A child's place as its procedure was last told it.
void FollowPlace(EventQueue& q, WindowId w, Rect& at) {
  while (std::optional<Event> e = Next(q, w, [](const Event& e) { return e.kind == EventKind::Moved; },
                                       std::chrono::milliseconds(300))) {
    at.x = e->at.x;
    at.y = e->at.y;
  }
}

TEST_F(QtFrameTest, StandardItemsActOnTheFocusedEntryAndOnTheChildWindows) {
  namespace F = form_ids;
  constexpr WindowId kFrame = 130, kOne = 131, kTwo = 132;
  Run([&] {
    auto q = std::make_shared<EventQueue>();
    WindowModel frame = DemoFrame();
    frame.menubar.push_back(declare::Menu(930, "&Editar", {StdItem(931, "Cor&tar", StdAction::Cut),
                                                          StdItem(932, "&Copiar", StdAction::Copy),
                                                          StdItem(933, "&Pegar", StdAction::Paste)}));
    frame.menubar.push_back(declare::Menu(940, "&Ventana", {StdItem(941, "&Mosaico", StdAction::Tile),
                                                           StdItem(942, "&Cascada", StdAction::Cascade)}));
    Open(kFrame, q, frame);
    for (WindowId w : {kOne, kTwo}) {
      WindowModel child = DemoForm();
      child.kind = WindowKind::MdiChild;
      child.at = Rect{0, 0, 260, 190};
      Open(w, q, child, kFrame);
    }

    // Copy from one window's entry, paste into the other's, cut it there.
    ASSERT_TRUE(probe::Type(kOne, F::NameEntry, "Acarreo"));
    ASSERT_TRUE(probe::PressKey(kOne, F::NameEntry, key::Shift(key::Home)));
    ASSERT_TRUE(probe::Click(kFrame, 932));
    ASSERT_TRUE(probe::PressKey(kTwo, F::NameEntry, key::End));  // into the other window's entry
    ASSERT_TRUE(probe::Click(kFrame, 933));
    EXPECT_EQ(text::Clip(probe::Text(kTwo, F::NameEntry)), "Acarreo");
    ASSERT_TRUE(probe::PressKey(kTwo, F::NameEntry, key::Shift(key::Home)));
    ASSERT_TRUE(probe::Click(kFrame, 931));
    EXPECT_EQ(text::Clip(probe::Text(kTwo, F::NameEntry)), "");
    EXPECT_EQ(text::Clip(probe::Text(kOne, F::NameEntry)), "Acarreo");
    // The items never reach the frame's procedure.
    EXPECT_FALSE(Next(*q, kFrame, [](const Event& e) { return e.kind == EventKind::Accepted && e.control > 930; },
                      std::chrono::milliseconds(200)));

    // Both windows stand at the same place: tiled they stand apart, cascaded
    // each one a step below and to the right of the other.
    Rect one, two;
    FollowPlace(*q, kOne, one);
    FollowPlace(*q, kTwo, two);
    EXPECT_EQ(one.x, two.x);
    EXPECT_EQ(one.y, two.y);
    ASSERT_TRUE(probe::Click(kFrame, 941));
    FollowPlace(*q, kOne, one);
    FollowPlace(*q, kTwo, two);
    EXPECT_TRUE(one.x != two.x || one.y != two.y);
    ASSERT_TRUE(probe::Click(kFrame, 942));
    FollowPlace(*q, kOne, one);
    FollowPlace(*q, kTwo, two);
    EXPECT_NE(one.x, two.x);
    EXPECT_NE(one.y, two.y);
  });
}

TEST_F(QtFrameTest, ArrangeIconsLinesTheMinimisedChildrenUpAlongTheFoot) {
  constexpr WindowId kFrame = 150, kOne = 151, kTwo = 152;
  Run([&] {
    auto q = std::make_shared<EventQueue>();
    WindowModel frame = DemoFrame();
    frame.menubar.push_back(
        declare::Menu(950, "&Ventana", {StdItem(951, "&Organizar Iconos", StdAction::ArrangeIcons)}));
    Open(kFrame, q, frame);
    for (WindowId w : {kOne, kTwo}) {
      WindowModel child = DemoForm();
      child.kind = WindowKind::MdiChild;
      child.at = Rect{0, 0, 260, 190};
      Open(w, q, child, kFrame);
    }
    // The place and size each icon was last told.
    auto follow = [&](WindowId w, Rect& at) {
      while (std::optional<Event> e = Next(*q, w, [](const Event& e) { return e.kind == EventKind::Moved; },
                                           std::chrono::milliseconds(300)))
        at = e->at;
    };
    Rect one, two;
    for (WindowId w : {kOne, kTwo}) {
      ASSERT_TRUE(probe::ShowAs(w, probe::Show::Minimized));
      ASSERT_TRUE(NextOf(*q, w, EventKind::Iconized));
    }
    follow(kOne, one);
    follow(kTwo, two);
    ASSERT_EQ(one.y, two.y);
    // One icon is put up near the top of the frame, as a user drags it.
    ASSERT_TRUE(probe::DragBy(kOne, 40, -200));
    follow(kOne, one);
    ASSERT_NE(one.y, two.y) << "the icon moved away";
    ASSERT_TRUE(probe::Click(kFrame, 951));
    follow(kOne, one);
    follow(kTwo, two);
    EXPECT_EQ(one.y, two.y) << "in one row";
    EXPECT_NE(one.x, two.x) << "side by side";
  });
}

}  // namespace
}  // namespace kvl::ui::qt::testing

namespace kvl::ui::qt::testing::frame_test {
namespace {

// A frame declared with no size, closed without being moved or sized, leaves
// its procedure the place and size it stood at: opened again at them, it
// stands as large as before.
TEST_F(QtFrameTest, AFrameNeverMovedOrSizedStillTellsItsPlaceAndSize) {
  WindowModel frame = DemoFrame();
  frame.at = Rect{};
  struct Shown {
    std::atomic<WindowId> id{0};
    std::atomic<bool> closed{false};
    Rect kept;
  };
  auto openAndKeep = [&frame](Shown& s) {
    START([&frame, &s] {
      Window w(frame);
      w.Open();
      s.id = w.Id();
      while (w.Accept()) {
      }
      s.kept = w.Model().at;
      s.closed = true;
    });
  };
  Shown first, again;
  openAndKeep(first);
  Run([&] {
    ASSERT_TRUE(Eventually([&] { return first.id != 0 && probe::Visible(first.id); }));
    const Rect area = probe::ControlRect(first.id, 0);
    ASSERT_GT(area.w, 0);
    ASSERT_TRUE(probe::PressCloseBox(first.id));
    ASSERT_TRUE(Eventually([&] { return first.closed.load(); }));
    EXPECT_GT(first.kept.w, 0);
    EXPECT_GT(first.kept.h, 0);

    frame.at = first.kept;
    openAndKeep(again);
    ASSERT_TRUE(Eventually([&] { return again.id != 0 && probe::Visible(again.id); }));
    const Rect reopened = probe::ControlRect(again.id, 0);
    EXPECT_NEAR(reopened.w, area.w, 2);
    EXPECT_NEAR(reopened.h, area.h, 2);
    ASSERT_TRUE(probe::PressCloseBox(again.id));
    ASSERT_TRUE(Eventually([&] { return again.closed.load(); }));
  });
}

}  // namespace
}  // namespace kvl::ui::qt::testing
