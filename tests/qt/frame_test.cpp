// The application frame: menus, toolbar, status bar zones and wallpaper.
#include "qt/qt_fixture.h"

namespace kvl::ui::qt::testing {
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

namespace kvl::ui::qt::testing {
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
