// Controls found by id and by name through what keeps them found: the
// answers are those of a fresh walk of the window, also after controls are
// added, captions change or controls are hidden.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "demo_fixture.h"
#include "runtime/ui/declare.h"

namespace kvl::ui::control_lookup_test {
namespace {

using namespace std::chrono_literals;
namespace d = declare;

// Every id from 0 to past the largest found by the index as FindControl finds it.
void ExpectSameAsWalk(const ControlIndex& index, WindowModel& m, ControlId last) {
  for (ControlId id = 0; id <= last + 1; ++id) {
    SCOPED_TRACE(id);
    EXPECT_EQ(index.Find(m, id), FindControl(m, id));
  }
}

TEST(ControlIndex, FindsWhatTheWalkFindsWhereverTheControlStands) {
  struct Case {
    const char* what;
    WindowModel model;
    ControlId last;
  };
  const auto model = [](std::vector<Control> controls, std::vector<Control> menubar = {},
                        std::vector<Control> toolbar = {}) {
    WindowModel m;
    m.controls = std::move(controls);
    m.menubar = std::move(menubar);
    m.toolbar = std::move(toolbar);
    return m;
  };
  Case cases[] = {
      {"none", model({}), 3},
      {"flat", model({d::Button(1, "Uno"), d::Entry(2, "A"), d::Button(5, "Cinco")}), 5},
      {"in tabs and groups",
       model({d::Sheet(1, {d::Tab(2, "Uno", {d::Group(3, "G", {d::Entry(4, "A")})}), d::Tab(5, "Dos", {d::Entry(6, "B")})})}),
       6},
      {"menu bar and toolbar", model({d::Entry(1, "A")}, {d::Button(7, "Menu")}, {d::Button(9, "Barra")}), 9},
      // Two controls of one id: the one the walk meets first, a parent before its children.
      {"an id twice", model({d::Group(4, "G", {d::Button(4, "Dentro")}), d::Button(4, "Fuera")}, {d::Button(4, "Menu")}), 4},
      {"ids out of order", model({d::Button(30, "A"), d::Button(2, "B"), d::Group(17, "G", {d::Entry(-3, "C")})}), 30},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.what);
    ControlIndex index;
    ExpectSameAsWalk(index, c.model, c.last);
    // Found again once built: a property changed is seen through it.
    if (Control* found = index.Find(c.model, c.last)) {
      ApplyProperty(*found, Prop::Text, std::string("Otro"));
      EXPECT_EQ(FindControl(c.model, c.last)->text, "Otro");
    }
  }
}

TEST(ControlIndex, ForgottenItFindsControlsAddedAndMoved) {
  WindowModel m;
  m.controls = {d::Button(1, "Uno"), d::Entry(2, "A")};
  ControlIndex index;
  ASSERT_NE(index.Find(m, 2), nullptr);
  // Enough controls to move the first ones to other room.
  for (ControlId id = 3; id <= 40; ++id) m.controls.push_back(d::Button(id, "B"));
  m.controls[0].children.push_back(d::Entry(41, "Dentro"));
  index.Forget();
  ExpectSameAsWalk(index, m, 41);
  // A copy of the index (as a window's copy holds it) walks its own model.
  WindowModel other = m;
  const ControlIndex copied = index;
  EXPECT_EQ(copied.Find(other, 41), FindControl(other, 41));
}

// A window's lookups by id after its declaration gained controls.
TEST(ControlIndex, AWindowFindsControlsItsDeclarationGained) {
  WindowModel m;
  m.title = "Declarada";
  m.controls = {d::Button(1, "Uno")};
  Window w(std::move(m));
  ASSERT_NE(w.Find(1), nullptr);
  for (ControlId id = 2; id <= 40; ++id) w.Declaration().controls.push_back(d::Entry(id, "E"));
  for (ControlId id = 1; id <= 40; ++id) {
    SCOPED_TRACE(id);
    ASSERT_NE(w.Find(id), nullptr);
    EXPECT_EQ(w.Find(id)->id, id);
  }
  w.Set(40, Prop::Value, std::string("cuarenta"));
  EXPECT_EQ(w.Value(40), "cuarenta");
  EXPECT_EQ(w.Find(41), nullptr);
}

TEST(LocatedControls, AnswersAsTheLookupDoesUntilForgotten) {
  WindowModel m;
  m.controls = {d::Button(1, "&Cierra"), d::Prompt(2, "Cliente:"), d::Entry(3, "C"), d::Button(4, "&Busca")};
  const LocatedControls kept;
  struct Case {
    const char* what;
    bool (*want)(ControlKind);
  };
  const Case cases[] = {{"&Cierra", nullptr}, {"Cliente:", nullptr}, {"&Busca", IsButton}, {"Busca", nullptr},
                        {"Nada", nullptr},    {"&Cierra", IsButton}};
  // Twice: the second time from what was kept.
  for (int round = 0; round < 2; ++round)
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.what) + " round " + std::to_string(round));
      EXPECT_EQ(kept.Locate(m, c.what, c.want), LocateControl(m, c.what, c.want));
    }
  // The same words asked for another kind are another lookup.
  EXPECT_EQ(kept.Locate(m, "&Cierra", IsTypable), nullptr);
  // A caption changed and a control hidden: forgotten, the lookup is made again.
  m.controls[0].text = "&Sale";
  m.controls[2].hidden = true;
  m.controls.push_back(d::Button(5, "&Cierra"));
  kept.Forget();
  for (const char* what : {"&Cierra", "&Sale", "Cliente:"}) {
    SCOPED_TRACE(what);
    EXPECT_EQ(kept.Locate(m, what, nullptr), LocateControl(m, what, nullptr));
  }
  EXPECT_EQ(kept.Locate(m, "&Cierra", nullptr)->id, 5);
  EXPECT_TRUE(LocatedControls::Moves(Prop::Text));
  EXPECT_TRUE(LocatedControls::Moves(Prop::Hide));
}

// The server finds controls by what the window shows now: a caption the
// procedure changed, and of two sharing a caption the one shown.
TEST_F(HeadlessTest, TheServerFindsControlsByTheirCaptionsAsTheyChange) {
  std::vector<ControlId> pressed;
  START([&] {
    WindowModel m;
    m.title = "Cambiante";
    m.controls = {d::Button(1, "&Graba"), d::Button(2, "&Otro"), d::Button(3, "&Renombra"), d::Button(4, "&Oculta")};
    Window w(std::move(m));
    w.Open();
    while (w.Accept()) {
      if (w.Event() != EventKind::Accepted) continue;
      pressed.push_back(w.Field());
      if (w.Field() == 3) w.Set(1, Prop::Text, std::string("&Guarda"));
      if (w.Field() == 4) {
        w.Set(2, Prop::Text, std::string("&Guarda"));
        w.Hide(1);
      }
    }
  });
  ASSERT_TRUE(server->WaitWindow("Cambiante"));
  KVL_OK(server->Press("Cambiante", "&Graba"));
  server->Settle();
  KVL_OK(server->Press("Cambiante", "&Renombra"));
  server->Settle();
  EXPECT_FALSE(server->Press("Cambiante", "&Graba").ok) << "the old caption";
  KVL_OK(server->Press("Cambiante", "&Guarda"));
  server->Settle();
  KVL_OK(server->Press("Cambiante", "&Oculta"));
  server->Settle();
  // Two buttons now say "&Guarda": the first hidden, the second shown.
  KVL_OK(server->Press("Cambiante", "&Guarda"));
  server->Settle();
  KVL_OK(server->CloseBox("Cambiante"));
  ASSERT_TRUE(activity::WaitThreadsEnded(5s));
  EXPECT_EQ(pressed, (std::vector<ControlId>{1, 3, 1, 4, 2}));
}

}  // namespace
}  // namespace kvl::ui::control_lookup_test
