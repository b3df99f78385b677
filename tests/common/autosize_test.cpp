// Fitting a list column to its header and rows.
#include <gtest/gtest.h>

#include <atomic>

#include "runtime/abc/browse/autosize.h"
#include "runtime/core/text.h"
#include "runtime/ui/headless.h"
#include "runtime/ui/model.h"

namespace kvl::autosize_test {
namespace {

// Tests how AutoSizeListBoxClass fits a list column to its content, with a text measure of 10
// units a character so that expected widths can be worked out by hand. A sizer has a list
// registered through AddListBox, and ResizeColumn then writes the new width into the window's
// model. Two identical lists show that only the requested one changes. The last test runs a window
// on its own thread, where the sizer gets each event before the usual handling.
constexpr ui::ControlId kList = 5, kOther = 6;

// Measures 10 units a character and remembers the fonts asked for.
class Measured : public AutoSizeListBoxClass {
 public:
  // Mutable because TextWidth is const yet records each call. The order of entries is the order of
  // measuring: the header first, then the rows.
  mutable std::vector<Font> fonts;

 protected:
  int TextWidth(std::string_view text, const Font& font) const override {
    // Characters are counted rather than bytes, so an accented letter in UTF-8 adds 10 and not 20.
    fonts.push_back(font);
    return static_cast<int>(text::CharCount(text)) * 10;
  }
};

ui::Column Col(const char* header, int width, bool resizable = true, bool hidden = false) {
  ui::Column c;
  c.header = header;
  c.width = width;
  c.resizable = resizable;
  c.hidden = hidden;
  return c;
}

ui::Cell C(const char* text, int style = 0, const char* icon = "") {
  ui::Cell c;
  c.text = text;
  c.style = style;
  c.icon = icon;
  return c;
}

// Both lists share the same columns and styles, and differ only in id. Columns start at 20, a
// width that no fitted result in these tests equals, so an untouched column can be told from a
// resized one.
ui::WindowModel Model() {
  ui::WindowModel m;
  m.title = "Lista";
  ui::Control list;
  list.id = kList;
  list.kind = ui::ControlKind::List;
  list.font = "Tahoma";
  list.fontSize = 9;
  list.columns = {Col("Nombre", 20),        Col("", 20),   Col("Clave", 20),
                  Col("Oculta", 0),          Col("Fija", 20, false),
                  Col("Escondida", 20, true, true), Col("Icono", 20), Col("Estilo", 20)};
  ui::ListStyle bold;
  bold.number = 3;
  bold.fontWeight = 700;
  bold.italic = true;
  list.styles = {bold};
  // Copied only after the columns and styles are set, so the second list gets them too.
  ui::Control other = list;
  other.id = kOther;
  m.controls = {list, other};
  return m;
}

int Width(const ui::Window& w, ui::ControlId list, int column) {
  // Column numbers start at 1, as in ResizeColumn, while the vector starts at 0.
  return w.Find(list)->columns[static_cast<std::size_t>(column - 1)].width;
}

TEST(AutoSizeListBox, FitsColumnsToHeaderAndRows) {
  ui::Window window(Model());
  window.SetRows(kList, {
      ui::ListRow{{C("Ana"), C("   7  "), C(""), C("muy largo texto"), C("muy largo texto"),
                   C("muy largo texto"), C("abcdefg", 0, "~flag.ico"), C("abcd", 3)}},
      ui::ListRow{{C("Guadalupe Núñez"), C("12"), C(""), C(""), C(""), C(""), C("a"), C("abcdefgh")}},
  });
  Measured sizer;
  sizer.Init();
  sizer.AddListBox(window, kList);

  struct Case {
    int column;
    int expected;
    const char* why;
  };
  // The larger of header + 2 and widest cell + 1 wins. Column 1: the header gives 60 + 2 = 62, the
  // 15-character name 150 + 1 = 151. Column 2: "12" gives 20 + 1 = 21; with its blanks the other
  // cell would give 61.
  const Case cases[] = {
      {1, 151, "the widest row (15 characters, accents counted once) + 1"},
      {2, 21, "no header; the cell's blanks do not count"},
      {3, 52, "rows narrower than the header: the header + 2"},
      {4, 0, "a column of width 0 stays hidden"},
      {5, 20, "a column the user may not resize keeps its width"},
      {6, 20, "a hidden column keeps its width"},
      {7, 81, "the icon widens its cell (70 + 10 + 1)"},
      {8, 81, "the widest styled row"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    sizer.ResizeColumn(kList, c.column);
    EXPECT_EQ(Width(window, kList, c.column), c.expected);
  }
  EXPECT_EQ(Width(window, kOther, 1), 20) << "only the list asked for";
}

TEST(AutoSizeListBox, CellsAreMeasuredInTheirStylesFont) {
  ui::Window window(Model());
  window.SetRows(kList, {ui::ListRow{{C("x"), C(""), C(""), C(""), C(""), C(""), C(""), C("abcd", 3)}},
                         ui::ListRow{{C("x"), C(""), C(""), C(""), C(""), C(""), C(""), C("ab")}}});
  Measured sizer;
  sizer.AddListBox(window, kList);
  sizer.ResizeColumn(kList, 8);
  // An assertion that stops the test, because the lines below index three entries.
  ASSERT_EQ(sizer.fonts.size(), 3u);  // the header, two rows
  EXPECT_EQ(sizer.fonts[0].name, "Tahoma");
  EXPECT_EQ(sizer.fonts[0].size, 9);
  EXPECT_EQ(sizer.fonts[1].weight, 700);
  EXPECT_TRUE(sizer.fonts[1].italic);
  EXPECT_EQ(sizer.fonts[1].name, "Tahoma") << "what the style does not set stays the list's";
  // The style of the row before must not carry over to a cell without one.
  EXPECT_EQ(sizer.fonts[2].weight, 0);
  EXPECT_FALSE(sizer.fonts[2].italic);
}

TEST(AutoSizeListBox, EmptyListSizesToTheHeader) {
  ui::Window window(Model());
  Measured sizer;
  sizer.AddListBox(window, kList);
  sizer.ResizeColumn(kList, 1);
  // "Nombre" has 6 characters: 60 + 2.
  EXPECT_EQ(Width(window, kList, 1), 62);
  sizer.ResizeColumn(kList, 2);
  EXPECT_EQ(Width(window, kList, 2), 0) << "no header, no rows";
}

TEST(AutoSizeListBox, InitAddAndKill) {
  ui::Window window(Model());
  window.SetRows(kList, {ui::ListRow{{C("Guadalupe")}}});
  Measured sizer;
  // The order of calls is what is tested: Kill and ResizeColumn come first, on a sizer that knows
  // no list yet.
  sizer.Kill();
  EXPECT_EQ(sizer.Initialized, 0) << "Kill without Init does nothing";
  sizer.ResizeColumn(kList, 1);
  EXPECT_EQ(Width(window, kList, 1), 20) << "not initialised";

  sizer.AddListBox(window, kList);
  EXPECT_EQ(sizer.Initialized, 1) << "AddListBox initialises";
  sizer.AddListBox(window, kList);
  sizer.Init();
  EXPECT_TRUE(sizer.Registered(kList)) << "a second Init forgets nothing";
  sizer.ResizeColumn(kOther, 1);
  EXPECT_EQ(Width(window, kOther, 1), 20) << "a list not registered";
  // The list has columns 1 to 8, so 0 and 9 are ignored. The valid call after them gives 9
  // characters: 90 + 1 = 91.
  sizer.ResizeColumn(kList, 0);
  sizer.ResizeColumn(kList, 9);
  sizer.ResizeColumn(kList, 1);
  EXPECT_EQ(Width(window, kList, 1), 91);

  sizer.Kill();
  EXPECT_EQ(sizer.Initialized, 0);
  EXPECT_FALSE(sizer.Registered(kList));
  EXPECT_EQ(sizer.TakeEvent(), 0);
}

}  // namespace
}  // namespace kvl

namespace kvl::autosize_test {
namespace {

// Reports a resizing-zone hit for the double clicks the test says hit one,
// as the window layer would.
class ZoneReported : public Measured {
 public:
  // Atomic because the test sets it while the window's thread reads it; 0 means no zone was hit.
  std::atomic<int> zoneColumn{0};

 protected:
  int ResizeZoneColumn(const ui::Event&) const override { return zoneColumn; }
};

// A double click on a resizing zone of a registered list is taken and goes
// no further; one elsewhere reaches the window as usual.
TEST(AutoSizeListBox, TakesOnlyDoubleClicksOnAResizingZone) {
  auto server = std::make_shared<ui::HeadlessServer>();
  ui::SetWindowServer(server);
  ZoneReported sizer;
  std::atomic<int> taken{0}, usual{0};
  // The window lives on the thread started here. The lambda holds the sizer and counters by
  // reference, so they must outlive it.
  ui::START([&] {
    ui::Window window(Model());
    window.Open();
    window.SetRows(kList, {ui::ListRow{{C("Guadalupe")}}});
    window.SetRows(kOther, {ui::ListRow{{C("Guadalupe")}}});
    sizer.Init();
    sizer.AddListBox(window, kList);
    while (window.Accept()) {
      // The sizer is asked before the usual handling, and continue keeps a taken click from being
      // counted twice.
      if (sizer.TakeEvent() == 1) {
        ++taken;
        continue;
      }
      if (window.Event() == ui::EventKind::Accepted && window.Keycode() == ui::key::MouseLeft2) ++usual;
    }
    sizer.Kill();
  });
  ASSERT_TRUE(server->WaitWindow("Lista"));

  ASSERT_TRUE(server->ActivateRow("Lista", "", 1).ok);
  EXPECT_EQ(taken, 0);
  EXPECT_EQ(usual, 1) << "a double click off any resizing zone";
  EXPECT_EQ(server->Snapshot("Lista")->controls[0].columns[0].width, 20);

  // From here on a hit on column 1 is reported for whatever event asks, so the single click below
  // tests the kind of event and not the place.
  sizer.zoneColumn = 1;
  ASSERT_TRUE(server->ActivateRow("Lista", "", 1).ok);
  EXPECT_EQ(taken, 1);
  EXPECT_EQ(usual, 1);
  EXPECT_EQ(server->Snapshot("Lista")->controls[0].columns[0].width, 91) << "the server shows the new width";

  ASSERT_TRUE(server->PickRow("Lista", "", 1).ok);
  EXPECT_EQ(taken, 1) << "a single click";

  ASSERT_TRUE(server->CloseBox("Lista").ok);
  EXPECT_TRUE(server->Shutdown());
  // The window server is global; clearing it keeps this test's server from being used by later
  // ones.
  ui::SetWindowServer(nullptr);
}

}  // namespace
}  // namespace kvl
