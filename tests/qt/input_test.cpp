// What the user does reaches the owning thread as the events the model
// names, with the new values; what the procedure sets gives no events.
#include "qt/qt_fixture.h"
#include "runtime/ui/declare.h"

namespace kvl::ui::qt::testing::input_test {
namespace {

namespace L = list_ids;
namespace F = form_ids;

using QtInputTest = QtServerTest;

bool Quiet(EventQueue& q, WindowId w, EventKind kind) {
  return !NextOf(q, w, kind, std::chrono::milliseconds(30));
}

TEST_F(QtInputTest, AnEntryWhosePictureChangesTakesWhatTheNewPictureHolds) {
  constexpr WindowId kForm = 47;
  Run([&] {
    auto q = std::make_shared<EventQueue>();
    Open(kForm, q, DemoForm());
    ASSERT_TRUE(probe::AcceptsInput(kForm));
    // A text picture holds so many characters; a number picture no fewer
    // than it shows.
    struct Case {
      const char* picture;
      const char* typed;
      const char* taken;
    };
    const Case cases[] = {{"@s4", "Frenos de aire", "Fren"},
                          {"@s30", "Frenos de aire", "Frenos de aire"},
                          {"@n9.4", "123456789.1234", "123456789.1234"},
                          {"@s2", "Frenos", "Fr"}};
    for (const Case& c : cases) {
      Server().Send(SetProperty{kForm, F::NameEntry, Prop::Picture, 0, std::string(c.picture)});
      Server().Send(SetProperty{kForm, F::NameEntry, Prop::Value, 0, std::string()});
      ASSERT_TRUE(probe::Type(kForm, F::NameEntry, c.typed));
      std::optional<Event> e = NextOf(*q, kForm, EventKind::Accepted);
      ASSERT_TRUE(e) << c.picture;
      EXPECT_EQ(e->text, c.taken) << c.picture;
    }
  });
}

TEST_F(QtInputTest, EntriesChecksRadiosAndDropListsReportTheUsersValues) {
  constexpr WindowId kForm = 40;
  Run([&] {
    auto q = std::make_shared<EventQueue>();
    WindowModel form = DemoForm();
    form.controls[3].upper = true;  // the description entry
    Open(kForm, q, form);
    ASSERT_TRUE(probe::AcceptsInput(kForm));

    ASSERT_TRUE(probe::Type(kForm, F::IdEntry, "12"));
    std::optional<Event> e = NextOf(*q, kForm, EventKind::Accepted);
    ASSERT_TRUE(e);
    EXPECT_EQ(e->control, F::IdEntry);
    EXPECT_TRUE(e->hasValue);
    EXPECT_EQ(e->text, "12");
    // Leaving it again unchanged is no new value.
    ASSERT_TRUE(probe::Type(kForm, F::IdEntry, "12"));
    EXPECT_TRUE(Quiet(*q, kForm, EventKind::Accepted));

    // An upper-case entry turns what is typed into capitals.
    ASSERT_TRUE(probe::Type(kForm, F::NameEntry, "lavado ñandú"));
    e = NextOf(*q, kForm, EventKind::Accepted);
    ASSERT_TRUE(e);
    EXPECT_EQ(e->text, "LAVADO ÑANDÚ");

    ASSERT_TRUE(probe::Click(kForm, F::Active));
    e = NextOf(*q, kForm, EventKind::Accepted);
    ASSERT_TRUE(e);
    EXPECT_EQ(e->control, F::Active);
    EXPECT_EQ(e->value, 1);

    ASSERT_TRUE(probe::Click(kForm, F::KindA));
    e = NextOf(*q, kForm, EventKind::Accepted);
    ASSERT_TRUE(e);
    EXPECT_EQ(e->control, F::Kind) << "a radio's choice is its option's";
    EXPECT_EQ(e->text, "I");
    EXPECT_EQ(e->value, 1);

    // A drop list's choice is one event, its Accepted with the entry: a
    // box the procedure shows for the choice then shows once.
    ASSERT_TRUE(probe::PressKey(kForm, F::Unit, key::Down));
    const auto ofUnit = [](const Event& x) {
      return x.control == F::Unit && (x.kind == EventKind::Accepted || x.kind == EventKind::NewSelection);
    };
    e = Next(*q, kForm, ofUnit);
    ASSERT_TRUE(e);
    EXPECT_EQ(e->kind, EventKind::Accepted);
    EXPECT_EQ(e->value, 3);
    EXPECT_EQ(e->text, "Semanas");
    EXPECT_FALSE(Next(*q, kForm, ofUnit, std::chrono::milliseconds(100))) << "one choice, one event";

    ASSERT_TRUE(probe::Type(kForm, F::Notes, "Primera\nSegunda"));
    e = NextOf(*q, kForm, EventKind::Accepted);
    ASSERT_TRUE(e);
    EXPECT_EQ(e->control, F::Notes);
    EXPECT_EQ(e->text, "Primera\nSegunda");

    // Values the procedure sets are shown without events.
    Server().Send(SetProperty{kForm, F::IdEntry, Prop::Value, 0, std::string("7")});
    Server().Send(SetProperty{kForm, F::Kind, Prop::Value, 0, std::string("E")});
    Server().Send(SetProperty{kForm, F::Unit, Prop::Selected, 0, std::int64_t{1}});
    Server().Send(SetProperty{kForm, F::Active, Prop::Checked, 0, false});
    EXPECT_EQ(probe::Text(kForm, F::IdEntry), "7");
    EXPECT_EQ(probe::Text(kForm, F::Unit), "Horas");
    EXPECT_TRUE(Quiet(*q, kForm, EventKind::NewSelection));
    EXPECT_TRUE(Quiet(*q, kForm, EventKind::Accepted));
    // What the procedure set is the value the entry started from.
    ASSERT_TRUE(probe::Type(kForm, F::IdEntry, "7"));
    EXPECT_TRUE(Quiet(*q, kForm, EventKind::Accepted));
  });
}

// A drop list whose value is blank shows nothing (the toolkit would show its
// first item while the value stays blank); new items keep what is chosen.
TEST_F(QtInputTest, ADropListWithNothingChosenShowsNothing) {
  constexpr WindowId kForm = 49;
  Run([&] {
    auto q = std::make_shared<EventQueue>();
    WindowModel form = DemoForm();
    for (Control& c : form.controls)
      if (c.id == F::Unit) {
        c.value.clear();
        c.selected = 0;
      }
    Open(kForm, q, form);
    ASSERT_TRUE(probe::AcceptsInput(kForm));
    EXPECT_EQ(probe::Text(kForm, F::Unit), "");
    Server().Send(SetProperty{kForm, F::Unit, Prop::Items, 0, std::vector<std::string>{"Meses", "Años"}});
    EXPECT_EQ(probe::Text(kForm, F::Unit), "");
    Server().Send(SetProperty{kForm, F::Unit, Prop::Value, 0, std::string("Años")});
    EXPECT_EQ(probe::Text(kForm, F::Unit), "Años");
    Server().Send(SetProperty{kForm, F::Unit, Prop::Items, 0, std::vector<std::string>{"Días", "Años"}});
    EXPECT_EQ(probe::Text(kForm, F::Unit), "Años");
  });
}

TEST_F(QtInputTest, ASpinBoxShowsAStoredValueOutsideItsRangeBlankUntilTheUserStepsOrTypes) {
  constexpr WindowId kForm = 48;
  Run([&] {
    auto q = std::make_shared<EventQueue>();
    Open(kForm, q, DemoForm());
    ASSERT_TRUE(probe::AcceptsInput(kForm));
    Server().Send(SetProperty{kForm, F::Count, Prop::Low, 0, std::int64_t{1900}});
    Server().Send(SetProperty{kForm, F::Count, Prop::High, 0, std::int64_t{2100}});
    struct Case {
      const char* stored;
      const char* opened;    // on screen as stored
      int key;               // what the user does on the box (0: leaves it)
      const char* shown;     // then on screen
      const char* reported;  // the value reported on leaving; null: none
    };
    const Case cases[] = {{"0", "", 0, "", nullptr},
                          {"0", "", key::Up, "1900", "1900"},
                          {"0", "", key::Down, "2100", "2100"},
                          {"2005", "2005", 0, "2005", nullptr},
                          {"2005", "2005", key::Up, "2006", "2006"},
                          {"2101", "", 0, "", nullptr}};
    for (const Case& c : cases) {
      Server().Send(SetProperty{kForm, F::Count, Prop::Value, 0, std::string(c.stored)});
      EXPECT_EQ(probe::Text(kForm, F::Count), c.opened) << c.stored;
      if (c.key) { ASSERT_TRUE(probe::PressKey(kForm, F::Count, c.key)); }
      ASSERT_TRUE(probe::PressKey(kForm, F::Count, key::Tab));
      EXPECT_EQ(probe::Text(kForm, F::Count), c.shown) << c.stored << " " << c.key;
      std::optional<Event> e = NextOf(*q, kForm, EventKind::Accepted, std::chrono::milliseconds(c.reported ? 2000 : 60));
      if (!c.reported) {
        EXPECT_FALSE(e) << c.stored << ": an untouched box reports no change";
        continue;
      }
      ASSERT_TRUE(e) << c.stored << " " << c.key;
      EXPECT_EQ(e->text, c.reported);
      EXPECT_EQ(e->value, std::stoi(c.reported));
    }
    // Digits typed over the blank are the value, also the lowest one.
    Server().Send(SetProperty{kForm, F::Count, Prop::Value, 0, std::string("0")});
    for (int k : {int{'1'}, int{'9'}, int{'0'}, int{'0'}}) ASSERT_TRUE(probe::PressKey(kForm, F::Count, k));
    ASSERT_TRUE(probe::PressKey(kForm, F::Count, key::Tab));
    EXPECT_EQ(probe::Text(kForm, F::Count), "1900");
    std::optional<Event> e = NextOf(*q, kForm, EventKind::Accepted);
    ASSERT_TRUE(e);
    EXPECT_EQ(e->text, "1900");
    // A range set after the value leaves it blank too, and one that takes it
    // in shows it again.
    Server().Send(SetProperty{kForm, F::Count, Prop::Value, 0, std::string("1950")});
    Server().Send(SetProperty{kForm, F::Count, Prop::Low, 0, std::int64_t{1990}});
    EXPECT_EQ(probe::Text(kForm, F::Count), "");
    Server().Send(SetProperty{kForm, F::Count, Prop::Low, 0, std::int64_t{1900}});
    EXPECT_EQ(probe::Text(kForm, F::Count), "1950");
  });
}

TEST_F(QtInputTest, KeysGoToTheWindowAsItsAlertsSay) {
  constexpr WindowId kForm = 41;
  Run([&] {
    auto q = std::make_shared<EventQueue>();
    Open(kForm, q, DemoForm());
    ASSERT_TRUE(probe::AcceptsInput(kForm));

    // Alerted keys are the window's, whichever control has the focus.
    struct Case {
      ControlId control;
      int key;
    } alerts[] = {{F::NameEntry, key::CtrlH}, {F::Notes, key::F(2)}, {F::Ok, key::CtrlH}};
    for (const Case& c : alerts) {
      ASSERT_TRUE(probe::PressKey(kForm, c.control, c.key));
      std::optional<Event> e = NextOf(*q, kForm, EventKind::AlertKey);
      ASSERT_TRUE(e) << "key " << c.key;
      EXPECT_EQ(e->key, c.key);
      EXPECT_EQ(e->control, c.control);
    }
    // A key not alerted stays with the control.
    ASSERT_TRUE(probe::PressKey(kForm, F::NameEntry, key::F(3)));
    EXPECT_TRUE(Quiet(*q, kForm, EventKind::AlertKey));

    // Enter takes the entry's new text, then presses the default button.
    Server().Send(SetProperty{kForm, F::NameEntry, Prop::Value, 0, std::string("Frenos")});
    ASSERT_TRUE(probe::PressKey(kForm, F::NameEntry, key::End));
    ASSERT_TRUE(probe::PressKey(kForm, F::NameEntry, key::Shift('S')));
    ASSERT_TRUE(probe::PressKey(kForm, F::NameEntry, key::Enter));
    std::optional<Event> typed = NextOf(*q, kForm, EventKind::Accepted);
    ASSERT_TRUE(typed);
    EXPECT_EQ(typed->control, F::NameEntry);
    EXPECT_EQ(typed->text, "FrenosS");
    std::optional<Event> pressed = NextOf(*q, kForm, EventKind::Accepted);
    ASSERT_TRUE(pressed);
    EXPECT_EQ(pressed->control, F::Ok);

    // Enter on a button with the focus presses that button.
    ASSERT_TRUE(probe::PressKey(kForm, F::Cancel, key::Enter));
    pressed = NextOf(*q, kForm, EventKind::Accepted);
    ASSERT_TRUE(pressed);
    EXPECT_EQ(pressed->control, F::Cancel);

    // Tab follows the order of declaration, past prompts and strings.
    struct Hop {
      ControlId from, to;
    } hops[] = {{F::IdEntry, F::NameEntry}, {F::NameEntry, F::Active}, {F::Count, F::Notes}};
    for (const Hop& h : hops) {
      ASSERT_TRUE(probe::PressKey(kForm, h.from, key::Tab));
      EXPECT_EQ(probe::Focused(kForm), h.to) << "from " << h.from;
    }

    // Esc asks to close; the window stays until its procedure closes it.
    ASSERT_TRUE(probe::PressKey(kForm, F::IdEntry, key::Esc));
    ASSERT_TRUE(NextOf(*q, kForm, EventKind::CloseWindow));
    EXPECT_TRUE(probe::AcceptsInput(kForm));
  });
}

TEST_F(QtInputTest, ListReportsRowsScrollingAtItsEdgesAndTabChanges) {
  constexpr WindowId kList = 42;
  Run([&] {
    auto q = std::make_shared<EventQueue>();
    WindowModel m = DemoList(WindowKind::Window);
    m.alerts = {key::MouseRight};
    Open(kList, q, m);
    Server().Send(SetRows{kList, L::List, DemoRows(3)});
    Server().Send(SetProperty{kList, L::List, Prop::Selected, 0, std::int64_t{1}});
    ASSERT_TRUE(probe::AcceptsInput(kList));

    struct Step {
      int key;
      EventKind kind;
      std::int64_t row;  // the row the event reports, for NewSelection
    } steps[] = {
        {key::Up, EventKind::ScrollUp, 0},          {key::Down, EventKind::NewSelection, 2},
        {key::Down, EventKind::NewSelection, 3},    {key::Down, EventKind::ScrollDown, 0},
        {key::PgDn, EventKind::PageDown, 0},        {key::PgUp, EventKind::NewSelection, 1},
        {key::PgUp, EventKind::PageUp, 0},          {key::Ctrl(key::End), EventKind::ScrollBottom, 0},
        {key::Ctrl(key::Home), EventKind::ScrollTop, 0},
    };
    for (const Step& s : steps) {
      ASSERT_TRUE(probe::PressKey(kList, L::List, s.key));
      std::optional<Event> e = Next(*q, kList, [](const Event& e) {
        return e.kind != EventKind::Selected && e.kind != EventKind::GainFocus &&
               e.kind != EventKind::LoseFocus;
      });
      ASSERT_TRUE(e) << "key " << s.key;
      EXPECT_EQ(static_cast<int>(e->kind), static_cast<int>(s.kind)) << "key " << s.key << " value " << e->value;
      if (s.kind == EventKind::NewSelection) {
        EXPECT_EQ(e->value, s.row) << "key " << s.key;
      }
    }
    // Enter on a row accepts it.
    ASSERT_TRUE(probe::PressKey(kList, L::List, key::Enter));
    std::optional<Event> e = NextOf(*q, kList, EventKind::Accepted);
    ASSERT_TRUE(e);
    EXPECT_EQ(e->control, L::List);

    // The mouse: a click selects, a double click accepts, a right click is
    // the window's alert.
    ASSERT_TRUE(probe::ClickRow(kList, L::List, 2));
    e = NextOf(*q, kList, EventKind::NewSelection);
    ASSERT_TRUE(e);
    EXPECT_EQ(e->value, 2);
    ASSERT_TRUE(probe::ClickRow(kList, L::List, 3, probe::Clicks::Double));
    e = NextOf(*q, kList, EventKind::NewSelection);
    ASSERT_TRUE(e);
    EXPECT_EQ(e->value, 3);
    e = NextOf(*q, kList, EventKind::Accepted);
    ASSERT_TRUE(e);
    EXPECT_EQ(e->key, key::MouseLeft2);
    EXPECT_EQ(e->value, 3);
    ASSERT_TRUE(probe::ClickRow(kList, L::List, 1, probe::Clicks::Right));
    e = NextOf(*q, kList, EventKind::AlertKey);
    ASSERT_TRUE(e);
    EXPECT_EQ(e->key, key::MouseRight);
    EXPECT_EQ(e->control, L::List);

    // The user moves to the next tab: the sheet says so, and the controls
    // of the new tab show.
    ASSERT_TRUE(probe::PressKey(kList, L::Sheet, key::Ctrl(key::Tab)));
    std::optional<Event> changing = NextOf(*q, kList, EventKind::TabChanging);
    std::optional<Event> tab = NextOf(*q, kList, EventKind::NewSelection);
    ASSERT_TRUE(changing && tab);
    EXPECT_EQ(changing->value, 2);
    EXPECT_EQ(tab->control, L::Sheet);
    EXPECT_EQ(tab->value, 2);
    EXPECT_TRUE(probe::AcceptsInput(kList, L::NameEntry));
    EXPECT_FALSE(probe::AcceptsInput(kList, L::IdEntry));

    // Hiding or disabling a container reaches what it holds.
    Server().Send(SetProperty{kList, L::TabByName, Prop::Disable, 0, true});
    EXPECT_FALSE(probe::AcceptsInput(kList, L::NameEntry));
    Server().Send(SetProperty{kList, L::TabByName, Prop::Disable, 0, false});
    EXPECT_TRUE(probe::AcceptsInput(kList, L::NameEntry));
    Server().Send(SetProperty{kList, L::Sheet, Prop::Hide, 0, true});
    EXPECT_FALSE(probe::AcceptsInput(kList, L::NameEntry));
    EXPECT_TRUE(probe::AcceptsInput(kList, L::List));
  });
}

}  // namespace
}  // namespace kvl::ui::qt::testing
