// USE bindings: what Display shows under a control's picture and what
// Update stores from the screen text, without a server.
#include <gtest/gtest.h>

#include "runtime/core/decimal.h"
#include "runtime/core/str.h"
#include "runtime/ui/declare.h"
#include "runtime/ui/window.h"

namespace kvl::ui::binding_test {
namespace {

namespace d = declare;

// One entry bound to `var` under `picture`; types `typed` and updates.
template <typename T>
std::pair<std::string, bool> ShowThenStore(T& var, const std::string& picture,
                                           const std::string& typed) {
  WindowModel m;
  m.controls = {d::Entry(1, "V", picture)};
  Window w(std::move(m));
  w.Use(1, Bind(var));
  w.Display();
  std::string shown = w.Value(1);
  w.Set(1, Prop::Value, typed);
  return {shown, w.Update()};
}

// A picture changed while the window is open: the value is shown under the
// new one, and what is typed is read with it.
TEST(Binding, AnEntryShowsAndReadsUnderThePictureSetLast) {
  Decimal<11, 4> base = Decimal<11, 4>::FromScaled(123456);  // 12.3456
  WindowModel m;
  m.controls = {d::Entry(1, "TOPE:KVL03637", "@n-13.4")};
  Window w(std::move(m));
  w.Use(1, Bind(base));
  struct Case {
    const char* picture;
    const char* shown;
  };
  const Case cases[] = {{"@n9.2", "    12.35"}, {"@n5.2", "12.35"}, {"@n9.4", "  12.3456"}};
  for (const Case& c : cases) {
    w.Set(1, Prop::Picture, std::string(c.picture));
    w.Display();
    EXPECT_EQ(w.Value(1), c.shown) << c.picture;
    EXPECT_EQ(w.Find(1)->picture, c.picture);
  }
  w.Set(1, Prop::Picture, std::string("@n9.2"));
  w.Set(1, Prop::Value, std::string("7.12"));
  ASSERT_TRUE(w.Update());
  EXPECT_EQ(base.Scaled(), 71200);
}

TEST(Binding, NumbersAreShownUnderTheirPictureAndReadBack) {
  struct Case {
    long initial;
    std::string picture, shown, typed;
    bool stored;
    long after;
  } cases[] = {
      {1250, "@n_6", "  1250", "  980", true, 980},
      {1250, "@n-10.2", "  1,250.00", "-3.50", true, -4},  // a LONG keeps whole units
      {7, "@n03", "007", "012", true, 12},
      {0, "@n_6b", "      ", "", true, 0},
      {5, "@n_6", "     5", "abc", false, 5},               // not a number: unchanged
      {5, "@n_3", "  5", "99999999999999999999", false, 5},  // out of range
  };
  for (const Case& c : cases) {
    long var = c.initial;
    auto [shown, stored] = ShowThenStore(var, c.picture, c.typed);
    EXPECT_EQ(shown, c.shown) << c.picture;
    EXPECT_EQ(stored, c.stored) << c.picture << " typed " << c.typed;
    EXPECT_EQ(var, c.after) << c.picture << " typed " << c.typed;
  }
}

TEST(Binding, DecimalsKeepTheirPlacesAndTextsTheirLength) {
  Decimal<9, 2> money("12.50");
  auto [shown, stored] = ShowThenStore(money, "@n10.2", "1,234.565");
  EXPECT_EQ(shown, "     12.50");
  EXPECT_TRUE(stored);
  EXPECT_EQ(money.ToString(), "1234.57");  // rounded half away from zero

  Str<5> code("AB");
  auto [shown2, stored2] = ShowThenStore(code, "@s5", "ABCDEFG");
  EXPECT_EQ(shown2, "AB   ");
  EXPECT_TRUE(stored2);
  EXPECT_EQ(code, "ABCDE");  // cut to its size

  std::string name;
  auto [shown3, stored3] = ShowThenStore(name, "@s8", "Ana     ");
  EXPECT_EQ(shown3, "        ");
  EXPECT_TRUE(stored3);
  EXPECT_EQ(name, "Ana");  // the picture's padding is not kept
}

TEST(Binding, ChecksOptionsAndDropListsFollowTheirVariables) {
  bool active = true;
  std::string kind = "M";
  std::string city = "Puebla";
  WindowModel m;
  m.controls = {d::Check(1, "Activo"),
                d::Option(2, "Tipo", "T", {d::Radio(3, "Física", "F"), d::Radio(4, "Moral", "M")}),
                d::DropList(5, "C", {"Monterrey", "Puebla"})};
  Window w(std::move(m));
  w.Use(1, Bind(active));
  w.Use(2, Bind(kind));
  w.Use(5, Bind(city));
  w.Display();
  EXPECT_TRUE(w.Checked(1));
  EXPECT_EQ(w.Selected(2), 2);
  EXPECT_EQ(w.Selected(5), 2);

  w.Set(1, Prop::Checked, false);
  w.Set(2, Prop::Selected, 1);
  w.Set(5, Prop::Selected, 1);
  EXPECT_TRUE(w.Update());
  EXPECT_FALSE(active);
  EXPECT_EQ(kind, "F");
  EXPECT_EQ(city, "Monterrey");
}

TEST(Binding, UpperCaseEntryStoresCapitals) {
  std::string name;
  WindowModel m;
  Control entry = d::Entry(1, "N", "@s10");
  entry.upper = true;
  m.controls = {entry};
  Window w(std::move(m));
  w.Use(1, Bind(name));
  // a user's typing arrives as an accepted event carrying the text
  w.Open();
  Event e;
  e.kind = EventKind::Accepted;
  e.control = 1;
  e.hasValue = true;
  e.text = "josé";
  PostToWindow(w.Id(), e);
  ASSERT_TRUE(w.Accept());  // OpenWindow
  ASSERT_TRUE(w.Accept());
  EXPECT_EQ(w.Event(), EventKind::Accepted);
  EXPECT_EQ(name, "JOSÉ");
  w.Close();
}

}  // namespace
}  // namespace kvl::ui
