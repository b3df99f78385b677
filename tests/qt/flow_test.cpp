// Controls declared without a place: the server places them row by row, none
// over another or outside the window, hidden ones taking no room.
#include <QAbstractButton>
#include <QApplication>
#include <set>

#include "qt/qt_fixture.h"
#include "runtime/ui/declare.h"

namespace kvl::ui::qt::testing::flow_test {
namespace {

using namespace declare;

constexpr ControlId kSheet = 1, kTab1 = 2, kTab2 = 3, kPrompt1 = 4, kLocator1 = 5, kPrompt2 = 6,
                    kLocator2 = 7, kList = 8, kNamePrompt = 9, kName = 10, kFind = 11, kShown = 12,
                    kCodePrompt = 13, kCode = 14, kActive = 15, kOk = 16, kCancel = 17, kClose = 18;

// A list window as the catalogs declare it: only the list placed, each
// tab's locator on its tab, a row of buttons.
WindowModel UnplacedList(WindowKind kind) {
  WindowModel m;
  m.title = "Motivos";
  m.kind = kind;
  m.resizable = true;
  m.at = Rect{0, 0, 320, 270};
  m.controls = {
      Sheet(kSheet, {Tab(kTab1, "&1) Por Identificador", {Prompt(kPrompt1, "Identificador:"), Entry(kLocator1, "?L1", "@n_3b")}),
                     Tab(kTab2, "&2) Por Descripción", {Prompt(kPrompt2, "Descripción:"), Entry(kLocator2, "?L2", "@s30")})}),
      At(List(kList, {Col("Iden.", 25), Col("Descripción", 80)}), 0, 40, 300, 200),
      Button(kOk, "&Agrega"),
      Button(kCancel, "&Modifica"),
      Button(kClose, "&Cierra"),
  };
  return m;
}

// A form as the catalog forms declare it: nothing placed, the size too small.
WindowModel UnplacedForm() {
  WindowModel m;
  m.title = "Agrega";
  m.at = Rect{0, 0, 200, 40};
  m.controls = {Prompt(kNamePrompt, "&Nombre:"),    Entry(kName, "N", "@s40"), Button(kFind, "..."),
                String(kShown, "Jalisco"),            Prompt(kCodePrompt, "&Clave:"), Entry(kCode, "C", "@n_3"),
                Check(kActive, "&Activo"),           Button(kOk, "&Acepta", true),  Button(kCancel, "&Cancela")};
  return m;
}

using QtFlowTest = QtServerTest;

TEST_F(QtFlowTest, ListPlacesTabLocatorsOnTheSheetAndButtonsBelowThePlacedList) {
  constexpr WindowId kFrame = 1, kChild = 2, kTop = 3;
  Run([&] {
    auto q = std::make_shared<EventQueue>();
    Open(kFrame, q, DemoFrame());
    Open(kChild, q, UnplacedList(WindowKind::MdiChild), kFrame);
    Open(kTop, q, UnplacedList(WindowKind::Window));
    for (WindowId window : {kChild, kTop}) {
      SCOPED_TRACE(window == kChild ? "in the frame" : "on its own");
      ASSERT_TRUE(probe::AcceptsInput(window));
      ASSERT_NO_FATAL_FAILURE(ExpectTidy(window));
      const Rect sheet = probe::ControlRect(window, kSheet), list = probe::ControlRect(window, kList);
      const Rect locator = probe::ControlRect(window, kLocator1), prompt = probe::ControlRect(window, kPrompt1);
      EXPECT_TRUE(Inside(locator, sheet)) << "the locator stands on its tab";
      EXPECT_LT(locator.y + locator.h, list.y);
      EXPECT_LT(prompt.x + prompt.w, locator.x) << "the prompt before its entry";
      EXPECT_LT(std::abs((prompt.y + prompt.h / 2) - (locator.y + locator.h / 2)), 3) << "on one row";
      const Rect ok = probe::ControlRect(window, kOk), close = probe::ControlRect(window, kClose);
      EXPECT_GT(ok.y, list.y + list.h);
      EXPECT_EQ(ok.y, close.y) << "buttons side by side";
      probe::SavePng(window, OutputPath(window == kChild ? "qt_flow_list_mdi.png" : "qt_flow_list.png"));
      // The other tab shows its locator where the first one stood.
      ASSERT_TRUE(probe::Click(window, kTab2));
      EXPECT_EQ(probe::ControlRect(window, kLocator1).w, 0);
      EXPECT_EQ(probe::ControlRect(window, kLocator2).y, locator.y);
      ASSERT_NO_FATAL_FAILURE(ExpectTidy(window));
    }
  });
}

TEST_F(QtFlowTest, FormGrowsToHoldItsRowsAndAHiddenRowTakesNoRoom) {
  constexpr WindowId kForm = 3;
  Run([&] {
    auto q = std::make_shared<EventQueue>();
    Open(kForm, q, UnplacedForm());
    ASSERT_TRUE(probe::AcceptsInput(kForm));
    ASSERT_NO_FATAL_FAILURE(ExpectTidy(kForm));
    probe::SavePng(kForm, OutputPath("qt_flow_form.png"));
    const Rect name = probe::ControlRect(kForm, kName), find = probe::ControlRect(kForm, kFind),
               shown = probe::ControlRect(kForm, kShown), code = probe::ControlRect(kForm, kCode);
    // The look-up button and the description it shows follow the entry.
    EXPECT_GE(find.x, name.x + name.w);
    EXPECT_LT(std::abs(find.y - name.y), 4);
    EXPECT_GT(code.y, name.y);
    EXPECT_EQ(code.x, name.x) << "entries line up after the widest prompt";
    EXPECT_TRUE(shown.w > 0);
    // A description shown later gets the room its text takes.
    const int before = shown.w;
    Server().Send(SetProperty{kForm, kShown, Prop::Value, 0, std::string("Baja California Sur")});
    EXPECT_GT(probe::ControlRect(kForm, kShown).w, before + 20);
    ASSERT_NO_FATAL_FAILURE(ExpectTidy(kForm));
    // Hidden, the name's row gives its room to the rows below.
    const int activeY = probe::ControlRect(kForm, kActive).y;
    for (ControlId id : {kNamePrompt, kName, kFind, kShown}) Server().Send(SetProperty{kForm, id, Prop::Hide, 0, true});
    EXPECT_LT(std::abs(probe::ControlRect(kForm, kCode).y - name.y), 3) << "on the first row";
    EXPECT_LT(probe::ControlRect(kForm, kActive).y, activeY);
    ASSERT_NO_FATAL_FAILURE(ExpectTidy(kForm));
  });
}

// Where a widget of the given caption stands in its window, read from the
// toolkit itself: what the screen shows, not what the probe lays out first.
QPoint WidgetPlace(const QString& caption) {
  QPoint at(-1, -1);
  QMetaObject::invokeMethod(
      qApp,
      [&] {
        for (QWidget* w : QApplication::allWidgets())
          if (auto* b = qobject_cast<QAbstractButton*>(w); b && b->text() == caption && b->isVisible())
            at = b->mapTo(b->window(), QPoint(0, 0));
      },
      Qt::BlockingQueuedConnection);
  return at;
}

// A burst of changes that moves controls is laid out once it is handled,
// whether or not anything asks where the controls stand.
TEST_F(QtFlowTest, ControlsMovedByABurstOfChangesTakeTheirPlacesUnasked) {
  constexpr WindowId kForm = 3;
  Run([&] {
    auto q = std::make_shared<EventQueue>();
    Open(kForm, q, UnplacedForm());
    ASSERT_TRUE(probe::AcceptsInput(kForm));
    const QPoint before = WidgetPlace(QStringLiteral("&Activo"));
    ASSERT_GE(before.y(), 0);
    for (ControlId id : {kNamePrompt, kName, kFind, kShown}) Server().Send(SetProperty{kForm, id, Prop::Hide, 0, true});
    EXPECT_TRUE(Eventually([&] { return WidgetPlace(QStringLiteral("&Activo")).y() < before.y(); }))
        << "the rows below the hidden one stay where they stood";
    const QPoint unasked = WidgetPlace(QStringLiteral("&Activo"));
    probe::ControlRect(kForm, kActive);  // asked: lays out whatever is still pending
    EXPECT_EQ(WidgetPlace(QStringLiteral("&Activo")), unasked) << "laid out only halfway until asked";
  });
}

TEST_F(QtFlowTest, FormWidensToShowEveryTabCaptionOfItsSheet) {
  constexpr WindowId kForm = 4;
  WindowModel m;
  m.title = "Agrega Proveedor";
  m.at = Rect{0, 0, 160, 60};
  std::vector<Control> tabs;
  for (int i = 0; i < 5; ++i)
    tabs.push_back(Tab(static_cast<ControlId>(20 + i), "&" + std::to_string(i + 1) + ") Datos Generales",
                       {Prompt(static_cast<ControlId>(30 + 2 * i), "Nombre:"),
                        Entry(static_cast<ControlId>(31 + 2 * i), "N" + std::to_string(i), "@s20")}));
  m.controls = {Sheet(kSheet, std::move(tabs)), Button(kOk, "&Acepta", true), Button(kCancel, "&Cancela")};
  Run([&] {
    auto q = std::make_shared<EventQueue>();
    Open(kForm, q, m);
    ASSERT_TRUE(probe::AcceptsInput(kForm));
    ASSERT_NO_FATAL_FAILURE(ExpectTidy(kForm));
    const Rect sheet = probe::ControlRect(kForm, kSheet);
    for (int tab = 1; tab <= 5; ++tab) {
      const Rect caption = probe::TabRect(kForm, kSheet, tab);
      EXPECT_GT(caption.w, 0) << "tab " << tab;
      EXPECT_LE(caption.x + caption.w, sheet.w) << "tab " << tab << " is cut off";
    }
    probe::SavePng(kForm, OutputPath("qt_flow_tabs.png"));
  });
}

TEST_F(QtFlowTest, RowsDeclaredAfterAPlacedListStandBelowItEvenWithRoomAbove) {
  // Tabs without locators leave room between the sheet and the placed list.
  constexpr WindowId kWindow = 5;
  WindowModel m = UnplacedList(WindowKind::Window);
  for (Control& tab : m.controls.front().children) tab.children.clear();
  m.controls[1].at.y = 60;
  m.controls.push_back(Prompt(kCodePrompt, "Query:"));
  m.controls.push_back(DropList(kCode, "Q", {"(Ninguna)"}));
  Run([&] {
    auto q = std::make_shared<EventQueue>();
    Open(kWindow, q, m);
    ASSERT_TRUE(probe::AcceptsInput(kWindow));
    ASSERT_NO_FATAL_FAILURE(ExpectTidy(kWindow));
    const Rect list = probe::ControlRect(kWindow, kList);
    for (ControlId id : {kOk, kCancel, kClose, kCodePrompt, kCode})
      EXPECT_GT(probe::ControlRect(kWindow, id).y, list.y + list.h) << "control " << id;
    EXPECT_GT(probe::ControlRect(kWindow, kCode).y, probe::ControlRect(kWindow, kOk).y);
  });
}

// A list window whose list the procedure moves once open (a saved layout)
// and whose query row it shows then: the window grows to hold them, as far
// as its room goes, and the procedure goes on knowing the size it gave.
TEST_F(QtFlowTest, WindowGrowsWithinItsRoomForControlsPlacedOrShownAfterOpening) {
  constexpr WindowId kFrame = 1, kChild = 2, kTop = 3;
  WindowModel m = UnplacedList(WindowKind::MdiChild);
  m.resizable = false;
  Control prompt = Prompt(kCodePrompt, "Querys:"), drop = DropList(kCode, "Q", {"Todos los Registros"});
  prompt.hidden = drop.hidden = true;
  m.controls.push_back(prompt);
  m.controls.push_back(drop);
  WindowModel top = m;
  top.kind = WindowKind::Window;
  Run([&] {
    auto q = std::make_shared<EventQueue>();
    Open(kFrame, q, DemoFrame());
    Open(kChild, q, m, kFrame);
    Open(kTop, q, top);
    const Rect room = probe::ChildRoom();
    for (WindowId window : {kChild, kTop}) {
      SCOPED_TRACE(window == kChild ? "in the frame" : "on its own");
      ASSERT_TRUE(probe::AcceptsInput(window));
      ASSERT_NO_FATAL_FAILURE(ExpectTidy(window));
      const int high = probe::ControlRect(window, 0).h;
      // Shown after opening: the row below the buttons.
      for (ControlId id : {kCodePrompt, kCode}) Server().Send(SetProperty{window, id, Prop::Hide, 0, false});
      ASSERT_GT(probe::ControlRect(window, kCode).w, 0);
      ASSERT_NO_FATAL_FAILURE(ExpectTidy(window));
      EXPECT_GT(probe::ControlRect(window, 0).h, high);
      // Placed lower after opening: the list, and the rows below it with it.
      Server().Send(SetProperty{window, kList, Prop::At, 0, Rect{0, 70, 300, 200}});
      ASSERT_NO_FATAL_FAILURE(ExpectTidy(window));
      // Placed far below: the window grows as far as the frame's area.
      Server().Send(SetProperty{window, kList, Prop::At, 0, Rect{0, 70, 300, 2000}});
      if (window == kChild) {
        EXPECT_LE(probe::WholeSize(window).h, room.h);
        // Past the frame's area it scrolls: the buttons below stay in reach.
        ExpectReachable(window);
      }
      const Rect list = probe::ControlRect(window, kList);
      EXPECT_GT(list.h, 0);
    }
    // What the server added is its own: a procedure that sized its list by
    // the window would otherwise grow it without end.
    for (WindowId window : {kChild, kTop}) {
      std::set<int> told;
      while (std::optional<Event> e = Next(*q, window, [](const Event& e) { return e.kind == EventKind::Sized; },
                                           std::chrono::milliseconds(200)))
        told.insert(e->at.h);
      EXPECT_LE(told.size(), 1u) << "window " << window << " told " << told.size() << " heights";
    }
  });
}

// A window declared without a height is as high as the controls it shows:
// rows hidden once it opens (the parameters' other key kind) leave no
// blank foot, and shown again they have their room back.
TEST_F(QtFlowTest, WindowOfNoDeclaredHeightFollowsTheRowsItShows) {
  constexpr WindowId kForm = 7;
  WindowModel m = UnplacedForm();
  m.at = Rect{};
  Run([&] {
    auto q = std::make_shared<EventQueue>();
    Open(kForm, q, m);
    ASSERT_TRUE(probe::AcceptsInput(kForm));
    const int high = probe::ControlRect(kForm, 0).h;
    const Rect ok = probe::ControlRect(kForm, kOk);
    EXPECT_LE(high - (ok.y + ok.h), 20) << "a blank foot below the buttons";
    for (ControlId id : {kNamePrompt, kName, kFind, kShown}) Server().Send(SetProperty{kForm, id, Prop::Hide, 0, true});
    const Rect okNow = probe::ControlRect(kForm, kOk);
    EXPECT_LT(okNow.y, ok.y);
    EXPECT_EQ(probe::ControlRect(kForm, 0).h - (okNow.y + okNow.h), high - (ok.y + ok.h)) << "the foot as it was";
    ASSERT_NO_FATAL_FAILURE(ExpectTidy(kForm));
    for (ControlId id : {kNamePrompt, kName, kFind, kShown}) Server().Send(SetProperty{kForm, id, Prop::Hide, 0, false});
    EXPECT_EQ(probe::ControlRect(kForm, 0).h, high);
    ASSERT_NO_FATAL_FAILURE(ExpectTidy(kForm));
  });
}

// The check boxes one prompt labels (the days of a week) stand on its row
// side by side; those that do not fit go on below, and a check box after
// another field keeps a row of its own.
TEST_F(QtFlowTest, ChecksOfOnePromptStandSideBySide) {
  constexpr WindowId kForm = 8;
  static const char* const kDays[7] = {"Do", "Lu", "Ma", "Mi", "Ju", "Vi", "Sá"};
  WindowModel m;
  m.title = "Días";
  m.controls = {Prompt(kNamePrompt, "Días de Renta:")};
  for (ControlId i = 0; i < 7; ++i) m.controls.push_back(Check(static_cast<ControlId>(40 + i), kDays[i]));
  m.controls.push_back(Prompt(kCodePrompt, "Importe:"));
  m.controls.push_back(Entry(kCode, "I", "@n-10.2"));
  m.controls.push_back(Check(kActive, "¿ Activo ?"));
  m.controls.push_back(Check(kShown, "¿ Vigente ?"));
  m.controls.push_back(Button(kOk, "&Acepta", true));
  Run([&] {
    auto q = std::make_shared<EventQueue>();
    Open(kForm, q, m);
    ASSERT_TRUE(probe::AcceptsInput(kForm));
    ASSERT_NO_FATAL_FAILURE(ExpectTidy(kForm));
    const Rect prompt = probe::ControlRect(kForm, kNamePrompt);
    for (ControlId i = 0; i < 7; ++i) {
      const Rect day = probe::ControlRect(kForm, static_cast<ControlId>(40 + i));
      EXPECT_LT(std::abs((day.y + day.h / 2) - (prompt.y + prompt.h / 2)), 4) << kDays[i] << " on the prompt's row";
      if (i > 0) { EXPECT_GT(day.x, probe::ControlRect(kForm, static_cast<ControlId>(39 + i)).x) << kDays[i]; }
    }
    const Rect active = probe::ControlRect(kForm, kActive), code = probe::ControlRect(kForm, kCode);
    EXPECT_GT(active.y, code.y) << "a check after an entry takes a row of its own";
    EXPECT_GT(probe::ControlRect(kForm, kShown).y, active.y);
  });
  // In a narrow window the days that do not fit go on below, none cut.
  m.at = Rect{0, 0, 80, 0};
  constexpr WindowId kNarrow = 9;
  Run([&] {
    auto q = std::make_shared<EventQueue>();
    Open(kNarrow, q, m);
    ASSERT_TRUE(probe::AcceptsInput(kNarrow));
    ASSERT_NO_FATAL_FAILURE(ExpectTidy(kNarrow));
  });
}

// The entries declared with a size that follow a prompt's one (the five
// levels of an account) stand on its row side by side; an entry without a
// size of its own after a prompt's one keeps a row of its own.
TEST_F(QtFlowTest, SizedEntriesOfOnePromptStandSideBySide) {
  constexpr WindowId kForm = 10;
  WindowModel m;
  m.title = "Cuentas";
  m.controls = {Prompt(kNamePrompt, "Cuenta de Gastos:")};
  for (ControlId i = 0; i < 5; ++i)
    m.controls.push_back(Sized(Entry(static_cast<ControlId>(40 + i), "N" + std::to_string(i), "@n_5b"), 26));
  m.controls.push_back(Prompt(kCodePrompt, "Teléfono:"));
  m.controls.push_back(Entry(kCode, "L", "@n3"));
  m.controls.push_back(Entry(kName, "T", "@n8"));
  m.controls.push_back(Button(kOk, "&Acepta", true));
  Run([&] {
    auto q = std::make_shared<EventQueue>();
    Open(kForm, q, m);
    ASSERT_TRUE(probe::AcceptsInput(kForm));
    ASSERT_NO_FATAL_FAILURE(ExpectTidy(kForm));
    const Rect prompt = probe::ControlRect(kForm, kNamePrompt);
    for (ControlId i = 0; i < 5; ++i) {
      const Rect level = probe::ControlRect(kForm, static_cast<ControlId>(40 + i));
      EXPECT_LT(std::abs((level.y + level.h / 2) - (prompt.y + prompt.h / 2)), 4) << i << " on the prompt's row";
      if (i > 0) { EXPECT_GT(level.x, probe::ControlRect(kForm, static_cast<ControlId>(39 + i)).x) << i; }
    }
    EXPECT_GT(probe::ControlRect(kForm, kName).y, probe::ControlRect(kForm, kCode).y)
        << "an entry without a size keeps its own row";
  });
}

TEST_F(QtFlowTest, TextSizedByItsPictureHoldsThatManyDigits) {
  // The text comes once the window is open: the room its picture gives
  // must hold it whole (digits are wider than the font's average).
  constexpr WindowId kForm = 6;
  WindowModel m;
  m.title = "Versión";
  m.controls = {Prompt(kNamePrompt, "Versión:"), String(kShown, "", "", "@s25")};
  Run([&] {
    auto q = std::make_shared<EventQueue>();
    Open(kForm, q, m);
    ASSERT_TRUE(probe::AcceptsInput(kForm));
    Server().Send(SetProperty{kForm, kShown, Prop::Value, 0, std::string("1408110601301205010501999")});
    EXPECT_EQ(probe::Text(kForm, kShown), "1408110601301205010501999");
    ASSERT_NO_FATAL_FAILURE(ExpectTidy(kForm));
    // A text cut short has ink up to its right edge.
    const probe::Image shown = probe::Grab(kForm, kShown);
    ASSERT_FALSE(shown.Empty());
    int ink = 0;
    for (int x = shown.width - 2; x < shown.width; ++x)
      for (int y = 0; y < shown.height; ++y) {
        const Colour c = shown.At(x, y);
        if (((c >> 16) & 0xFF) < 128 && ((c >> 8) & 0xFF) < 128 && (c & 0xFF) < 128) ++ink;
      }
    EXPECT_EQ(ink, 0) << "the text runs to the right edge: the picture gave too little room";
  });
}

// A looked-up description after its entry and "..." button: beside them
// where the row has room for the text it shows, below the entry where it
// has not (a narrow group), whole either way once its text comes.
TEST_F(QtFlowTest, DescriptionGoesBelowItsEntryWhenTheRowHasNoRoomForIt) {
  constexpr ControlId kGroup = 30;
  struct Case {
    const char* what;
    int groupWidth;
    bool below;
  } cases[] = {{"in a wide group", 300, false}, {"in a narrow group", 130, true}};
  WindowId window = 20;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WindowModel m;
    m.title = "Unidad";
    m.controls = {Sized(Group(kGroup, "Datos Generales",
                              {Prompt(kCodePrompt, "Tipo de Unidad:"), Entry(kCode, "T", "@n_3"), Button(kFind, "..."),
                               String(kShown, "", "", "@s20"), Prompt(kNamePrompt, "Nombre:"),
                               Entry(kName, "N", "@s10")}),
                        c.groupWidth),
                  Button(kOk, "&Acepta", true)};
    ++window;
    Run([&] {
      auto q = std::make_shared<EventQueue>();
      Open(window, q, m);
      ASSERT_TRUE(probe::AcceptsInput(window));
      Server().Send(SetProperty{window, kShown, Prop::Value, 0, std::string("TRACTOCAMION")});
      EXPECT_EQ(probe::Text(window, kShown), "TRACTOCAMION");
      EXPECT_FALSE(probe::ValueCut(window, kShown));
      ASSERT_NO_FATAL_FAILURE(ExpectTidy(window));
      const Rect entry = probe::ControlRect(window, kCode), shown = probe::ControlRect(window, kShown),
                 next = probe::ControlRect(window, kName);
      EXPECT_EQ(shown.y >= entry.y + entry.h, c.below);
      if (c.below) { EXPECT_GT(next.y, shown.y) << "the row after stands below the description"; }
    });
  }
}

}  // namespace
}  // namespace kvl::ui::qt::testing
