// The demo list and form rendered offscreen: the PNG files are written for a
// person to look at, and the pixels show what the model says.
#include <QApplication>
#include <QFontMetrics>
#include <filesystem>

#include "qt/qt_fixture.h"
#include "runtime/ui/declare.h"

namespace kvl::ui::qt::testing::render_test {
namespace {

namespace L = list_ids;
namespace F = form_ids;

// A point inside a cell away from its text (the cell's right-hand end for
// left-aligned text, its left-hand end for right-aligned).
Colour Background(const probe::Image& img, const Rect& cell, bool rightAligned) {
  int x = rightAligned ? cell.x + 3 : cell.x + cell.w - 4;
  return img.At(x, cell.y + cell.h / 2);
}

int CountColour(const probe::Image& img, const Rect& r, Colour c) {
  int n = 0;
  for (int y = r.y; y < r.y + r.h; ++y)
    for (int x = r.x; x < r.x + r.w; ++x)
      if (img.At(x, y) == c) ++n;
  return n;
}

// Pixels clearly darker than the tab's face: the caption's ink.
int Ink(const probe::Image& img, const Rect& r) {
  int n = 0;
  for (int y = r.y; y < r.y + r.h; ++y)
    for (int x = r.x; x < r.x + r.w; ++x) {
      Colour c = img.At(x, y);
      int lum = ((c >> 16) & 0xFF) + ((c >> 8) & 0xFF) + (c & 0xFF);
      if (c != None && lum < 300) ++n;
    }
  return n;
}

using QtRenderTest = QtServerTest;

TEST_F(QtRenderTest, ListWindowPaintsStripesSelectionAndTabCaptionsAsTheModelSays) {
  constexpr WindowId kFrame = 1, kList = 2;
  Run([&] {
    auto q = std::make_shared<EventQueue>();
    Open(kFrame, q, DemoFrame());
    Open(kList, q, DemoList(), kFrame);
    Server().Send(SetRows{kList, L::List, DemoRows(6)});
    Server().Send(SetProperty{kList, L::List, Prop::Selected, 0, std::int64_t{2}});
    ASSERT_TRUE(probe::AcceptsInput(kList));

    probe::Image list = probe::Grab(kList, L::List);
    ASSERT_FALSE(list.Empty());
    struct Case {
      int row;
      Colour back;
    } cases[] = {{1, kStripe}, {2, kSelectedBack}, {3, kStripe}, {4, kWhite}, {5, kStripe}, {6, kWhite}};
    for (const Case& c : cases) {
      for (int column : {1, 2}) {
        Rect cell = probe::CellRect(kList, L::List, c.row, column);
        ASSERT_GT(cell.w, 0) << "row " << c.row;
        EXPECT_EQ(Background(list, cell, column == 1), c.back) << "row " << c.row << " column " << column;
      }
    }
    // The selected row's text in its own selected colour.
    EXPECT_GT(CountColour(list, probe::CellRect(kList, L::List, 2, 2), kSelectedText), 0);

    // The selected tab's caption in dark blue; the other's has none of it.
    probe::Image sheet = probe::Grab(kList, L::Sheet);
    Rect tab1 = probe::TabRect(kList, L::Sheet, 1), tab2 = probe::TabRect(kList, L::Sheet, 2);
    EXPECT_GT(CountColour(sheet, tab1, kTabBlue), 0);
    EXPECT_EQ(CountColour(sheet, tab2, kTabBlue), 0);
    int boldInk = Ink(sheet, tab1);
    std::string first = OutputPath("qt_demo_list.png");
    ASSERT_TRUE(probe::SavePng(kFrame, first));
    EXPECT_GT(std::filesystem::file_size(first), 1000u);

    // The procedure moves the highlight to tab 2: colours and weights follow.
    Server().Send(SetProperty{kList, L::Sheet, Prop::Selected, 0, std::int64_t{2}});
    Server().Send(SetProperty{kList, L::TabById, Prop::Fore, 0, std::int64_t{Rgb(0, 0, 0)}});
    Server().Send(SetProperty{kList, L::TabById, Prop::FontWeight, 0, std::int64_t{400}});
    Server().Send(SetProperty{kList, L::TabByName, Prop::Fore, 0, std::int64_t{kTabBlue}});
    Server().Send(SetProperty{kList, L::TabByName, Prop::FontWeight, 0, std::int64_t{700}});
    sheet = probe::Grab(kList, L::Sheet);
    tab1 = probe::TabRect(kList, L::Sheet, 1);
    tab2 = probe::TabRect(kList, L::Sheet, 2);
    EXPECT_EQ(CountColour(sheet, tab1, kTabBlue), 0);
    EXPECT_GT(CountColour(sheet, tab2, kTabBlue), 0);
    EXPECT_LT(Ink(sheet, tab1), boldInk) << "a caption at weight 400 is lighter than at 700";
    // Tab 2's controls show, tab 1's do not.
    EXPECT_TRUE(probe::AcceptsInput(kList, L::NameEntry));
    EXPECT_FALSE(probe::AcceptsInput(kList, L::IdEntry));

    ASSERT_TRUE(probe::SavePng(kFrame, OutputPath("qt_demo_list_tab2.png")));
  });
}

TEST_F(QtRenderTest, ABoldTabCaptionWidensItsTabForTheCaptionItShowsNow) {
  constexpr WindowId kFrame = 1, kList = 2;
  Run([&] {
    auto q = std::make_shared<EventQueue>();
    Open(kFrame, q, DemoFrame());
    Open(kList, q, DemoList(), kFrame);
    const auto widthAs = [&](const std::string& caption, std::int64_t weight) {
      Server().Send(SetProperty{kList, L::TabByName, Prop::Text, 0, caption});
      Server().Send(SetProperty{kList, L::TabByName, Prop::FontWeight, 0, weight});
      return probe::TabRect(kList, L::Sheet, 2).w;
    };
    // Each caption plain, bold, and plain again: the widening is the
    // caption's own, whatever was measured before it.
    const std::string shortCaption = "&2) Des", longCaption = "&2) Por Descripción de la unidad y su operador";
    const int shortPlain = widthAs(shortCaption, 400), shortBold = widthAs(shortCaption, 700);
    const int longBold = widthAs(longCaption, 700), longPlain = widthAs(longCaption, 400);
    ASSERT_GT(shortPlain, 0);
    EXPECT_GT(shortBold, shortPlain);
    EXPECT_GT(longBold - longPlain, shortBold - shortPlain) << "a longer bold caption widens its tab more";
    EXPECT_EQ(widthAs(shortCaption, 400), shortPlain);
    EXPECT_EQ(widthAs(shortCaption, 700), shortBold);
  });
}

// A window of width x height holding one list, `list`, of these columns
// across it.
WindowModel OneList(const char* title, int width, int height, ControlId list, std::vector<Column> columns) {
  WindowModel m;
  m.title = title;
  m.kind = WindowKind::Window;
  m.at = Rect{0, 0, width, height};
  m.controls = {declare::At(declare::List(list, std::move(columns)), 4, 4, width - 8, height - 10)};
  return m;
}

// The first and last columns of ink of a cell's text, from the cell's left edge.
std::pair<int, int> InkExtent(const probe::Image& img, const Rect& r) {
  int left = -1, right = -1;
  for (int x = r.x; x < r.x + r.w; ++x)
    for (int y = r.y; y < r.y + r.h; ++y) {
      Colour c = img.At(x, y);
      if (c != None && ((c >> 16) & 0xFF) + ((c >> 8) & 0xFF) + (c & 0xFF) < 300) {
        if (left < 0) left = x - r.x;
        right = x - r.x;
        break;
      }
    }
  return {left, right};
}

// The columns of ink a cell's text takes across.
int InkSpan(const probe::Image& img, const Rect& r) {
  const auto [left, right] = InkExtent(img, r);
  return left < 0 ? 0 : right - left + 1;
}

// A column declared narrower than its picture shows is as wide as the
// picture: its text shows whole, as in a column wide enough by its width.
// A hidden tab leaves nothing on the sheet's strip of captions: no piece
// of its caption over the first tab ("Cli", "ue"). The strip is drawn as
// that of the same sheet without the tab.
TEST_F(QtRenderTest, HiddenTabDrawsNothingOfItsCaption) {
  constexpr WindowId kFrame = 1, kPlain = 2, kWithHidden = 3;
  Run([&] {
    auto q = std::make_shared<EventQueue>();
    Open(kFrame, q, DemoFrame());
    Open(kPlain, q, DemoList(), kFrame);
    WindowModel hidden = DemoList();
    Control client = declare::Tab(90, "&3) Datos de Cliente");
    client.hidden = true;
    FindControl(hidden.controls, L::Sheet)->children.push_back(client);
    Open(kWithHidden, q, hidden, kFrame);
    ASSERT_TRUE(probe::AcceptsInput(kWithHidden));
    const probe::Image plain = probe::Grab(kPlain, L::Sheet), other = probe::Grab(kWithHidden, L::Sheet);
    const Rect first = probe::TabRect(kPlain, L::Sheet, 1);
    ASSERT_GT(first.h, 0);
    ASSERT_EQ(plain.width, other.width);
    int differ = 0;
    for (int y = 0; y < first.y + first.h; ++y)
      for (int x = 0; x < plain.width; ++x) differ += plain.At(x, y) != other.At(x, y) ? 1 : 0;
    SaveForLooking(other, "render_hidden_tab.png");
    EXPECT_EQ(differ, 0) << "pixels of the captions' strip differ";
  });
}

TEST_F(QtRenderTest, ListColumnsAreAsWideAsTheirPicture) {
  constexpr WindowId kList = 5;
  constexpr ControlId kRows = 2;
  struct Case {
    const char* picture;
    const char* text;
  } cases[] = {{"@s5", "PRYVE"}, {"@d6", "31/12/2026"}, {"@n9.2", "123456.78"}};
  Run([&] {
    auto q = std::make_shared<EventQueue>();
    std::vector<Column> columns;
    std::vector<std::string> texts;
    for (const Case& c : cases) {
      columns.push_back(declare::Col("A", 4, c.picture));  // narrow by its width
      columns.push_back(declare::Col("B", 60));            // wide enough
      texts.push_back(c.text);
      texts.push_back(c.text);
    }
    Open(kList, q, OneList("Columnas", 500, 80, kRows, columns));
    Server().Send(SetRows{kList, kRows, {declare::Row(texts)}});
    ASSERT_TRUE(probe::AcceptsInput(kList));
    const probe::Image img = probe::Grab(kList, kRows);
    for (int i = 0; i < 3; ++i) {
      SCOPED_TRACE(cases[i].picture);
      const int wide = InkSpan(img, probe::CellRect(kList, kRows, 1, 2 * i + 2));
      ASSERT_GT(wide, 0);
      EXPECT_EQ(InkSpan(img, probe::CellRect(kList, kRows, 1, 2 * i + 1)), wide);
    }
    ASSERT_TRUE(probe::SavePng(kList, OutputPath("qt_list_picture_columns.png")));
  });
}

// A picture's padding shows as it did: blanks after a left-aligned text and
// before a right-aligned one leave its ink where the bare text's is, blanks
// on its other side still move it; the list still holds the padded text.
TEST_F(QtRenderTest, PaddedCellsShowTheirTextWhereTheBareTextShows) {
  constexpr WindowId kList = 8;
  constexpr ControlId kRows = 2;
  const std::string padded = "AB" + std::string(28, ' ');
  Run([&] {
    auto q = std::make_shared<EventQueue>();
    Open(kList, q,
         OneList("Relleno", 400, 120, kRows,
                 {declare::Col("Nombre", 120, "@s30"), declare::Col("Num.", 40, "@n_6", Align::Right)}));
    Server().Send(SetRows{kList, kRows,
                          {declare::Row({"AB", "12"}), declare::Row({padded, "    12"}), declare::Row({"  AB", "12  "})}});
    ASSERT_TRUE(probe::AcceptsInput(kList));
    const probe::Image img = probe::Grab(kList, kRows);
    const auto ink = [&](int row, int column) { return InkExtent(img, probe::CellRect(kList, kRows, row, column)); };
    ASSERT_GE(ink(1, 1).first, 0);
    ASSERT_GE(ink(1, 2).first, 0);
    EXPECT_EQ(ink(2, 1), ink(1, 1));
    EXPECT_EQ(ink(2, 2), ink(1, 2));
    EXPECT_GT(ink(3, 1).first, ink(1, 1).first) << "leading blanks of a left-aligned text indent it";
    EXPECT_LT(ink(3, 2).second, ink(1, 2).second) << "trailing blanks of a right-aligned text stay";
    EXPECT_EQ(probe::ColumnTexts(kList, kRows, 1)[1], padded);
    EXPECT_EQ(probe::ColumnTexts(kList, kRows, 2)[1], "    12");
  });
}

// A column declared narrower than its caption, by its width and its
// picture, still shows the caption whole.
TEST_F(QtRenderTest, ListColumnsAreAsWideAsTheirCaption) {
  constexpr WindowId kList = 6;
  constexpr ControlId kRows = 2;
  const int caption = QFontMetrics(QApplication::font()).horizontalAdvance(QStringLiteral("Iniciales"));
  Run([&] {
    auto q = std::make_shared<EventQueue>();
    Open(kList, q,
         OneList("Columnas", 300, 80, kRows, {declare::Col("Iniciales", 4, "@s3"), declare::Col("Nombre", 60, "@s20")}));
    Server().Send(SetRows{kList, kRows, {declare::Row({"ANA", "ANA LOPEZ"})}});
    ASSERT_TRUE(probe::AcceptsInput(kList));
    EXPECT_GT(probe::CellRect(kList, kRows, 1, 1).w, caption);
  });
}

// Column groups draw one heading above the captions of their neighbouring
// columns; a hidden column inside a group does not split it, and a list
// without groups keeps a header of one row.
TEST_F(QtRenderTest, ListColumnGroupsHaveTheirHeadingOverTheirColumns) {
  constexpr WindowId kList = 7;
  constexpr ControlId kGrouped = 2, kPlain = 3;
  Run([&] {
    auto q = std::make_shared<EventQueue>();
    const auto col = [](const char* caption, const char* group, bool hidden = false) {
      Column c = declare::Col(caption, 30, "@n_6", Align::Right);
      c.group = group;
      c.hidden = hidden;
      return c;
    };
    WindowModel m;
    m.title = "Grupos";
    m.kind = WindowKind::Window;
    m.at = Rect{0, 0, 320, 160};
    m.controls = {declare::At(declare::List(kGrouped, {col("Tipo", "Póliza Ligas"), col("Número", "Póliza Ligas"),
                                                       col("Tipo", "Póliza Contable"), col("Oculta", "Póliza Contable", true),
                                                       col("Número", "Póliza Contable"), col("Fecha", "")}),
                              4, 4, 312, 70),
                  declare::At(declare::List(kPlain, {col("Tipo", ""), col("Número", "")}), 4, 80, 312, 70)};
    Open(kList, q, m);
    ASSERT_TRUE(probe::AcceptsInput(kList));
    ASSERT_TRUE(probe::SavePng(kList, OutputPath("qt_list_column_groups.png")));
    const std::vector<probe::HeaderGroup> groups = probe::HeaderGroups(kList, kGrouped);
    struct Want {
      const char* text;
      int first, last;
    };
    const Want want[] = {{"Póliza Ligas", 1, 2}, {"Póliza Contable", 3, 5}};
    ASSERT_EQ(groups.size(), std::size(want));
    for (size_t i = 0; i < groups.size(); ++i) {
      const probe::HeaderGroup& g = groups[i];
      SCOPED_TRACE(g.text);
      EXPECT_EQ(g.text, want[i].text);
      EXPECT_EQ(g.first, want[i].first);
      EXPECT_EQ(g.last, want[i].last);
      const Rect first = probe::HeaderRect(kList, kGrouped, g.first);
      const Rect last = probe::HeaderRect(kList, kGrouped, g.last);
      ASSERT_GT(g.rect.w, 0) << "declared but not drawn";
      EXPECT_EQ(g.rect.x, first.x);
      EXPECT_EQ(g.rect.x + g.rect.w, last.x + last.w);
      EXPECT_LE(g.rect.y + g.rect.h, first.y) << "the heading stands above the captions";
      EXPECT_GT(first.h, 0);
    }
    // A column of no group has its caption over both rows.
    const Rect ungrouped = probe::HeaderRect(kList, kGrouped, 6);
    EXPECT_EQ(ungrouped.y, groups[0].rect.y);
    EXPECT_EQ(ungrouped.h, groups[0].rect.h + probe::HeaderRect(kList, kGrouped, 1).h);
    // The captions' row is as high as a list's without groups.
    EXPECT_TRUE(probe::HeaderGroups(kList, kPlain).empty());
    EXPECT_EQ(probe::HeaderRect(kList, kPlain, 1).h, probe::HeaderRect(kList, kGrouped, 1).h);
    // A heading's text has its ink in the heading.
    const probe::Image img = probe::Grab(kList, kGrouped);
    EXPECT_GT(Ink(img, groups[1].rect), 20);
  });
}

TEST_F(QtRenderTest, ListStylesColourCellsThatGiveNoColourOfTheirOwn) {
  constexpr WindowId kList = 4;
  constexpr Colour kYellow = Rgb(255, 255, 0), kGreen = Rgb(0, 160, 0);
  Run([&] {
    auto q = std::make_shared<EventQueue>();
    Open(kList, q, DemoList(WindowKind::Window));
    std::vector<ListRow> rows(3, declare::Row({"1", "Estilo"}));
    for (Cell& c : rows[0].cells) c.style = 1;                         // the style's colour
    for (Cell& c : rows[1].cells) c.style = 1, c.background = kGreen;  // its own wins
    for (Cell& c : rows[2].cells) c.style = 2;                         // no such style
    ListStyle yellow;
    yellow.number = 1;
    yellow.background = kYellow;
    Server().Send(SetProperty{kList, L::List, Prop::Styles, 0, std::vector<ListStyle>{yellow}});
    Server().Send(SetRows{kList, L::List, rows});
    probe::Image img = probe::Grab(kList, L::List);
    struct Case {
      int row;
      Colour back;
    } cases[] = {{1, kYellow}, {2, kGreen}, {3, kWhite}};
    for (const Case& c : cases)
      EXPECT_EQ(Background(img, probe::CellRect(kList, L::List, c.row, 2), false), c.back) << "row " << c.row;
  });
}

TEST_F(QtRenderTest, ImageFillsItsBoxWhenStretchedAndFollowsTheFileSet) {
  constexpr WindowId kForm = 5;
  constexpr Colour kRed = Rgb(200, 30, 30), kBlue = Rgb(30, 30, 200);
  std::string red = OutputPath("qt_rojo.bmp"), blue = OutputPath("qt_azul.bmp");
  WriteBmp(red, 4, 4, kRed);
  WriteBmp(blue, 4, 4, kBlue);
  Run([&] {
    auto q = std::make_shared<EventQueue>();
    WindowModel m;
    m.title = "Fotografía";
    m.at = Rect{0, 0, 120, 80};
    Control photo = declare::At(declare::Image(1, red), 10, 10, 60, 40);
    photo.stretch = true;
    m.controls = {photo};
    Open(kForm, q, m);
    probe::Image img = probe::Grab(kForm, 1);
    ASSERT_FALSE(img.Empty());
    // Every corner of the box is the picture's.
    for (auto [x, y] : {std::pair{1, 1}, {img.width - 2, 1}, {1, img.height - 2}, {img.width - 2, img.height - 2}})
      EXPECT_EQ(img.At(x, y), kRed) << x << "," << y;
    Server().Send(SetProperty{kForm, 1, Prop::File, 0, blue});
    img = probe::Grab(kForm, 1);
    EXPECT_EQ(img.At(img.width / 2, img.height / 2), kBlue);
  });
}

TEST_F(QtRenderTest, FormShowsItsControlsAndPaintsTheFocusedEntry) {
  constexpr WindowId kForm = 3;
  Run([&] {
    auto q = std::make_shared<EventQueue>();
    Open(kForm, q, DemoForm());
    Server().Send(SetProperty{kForm, F::NameEntry, Prop::Value, 0, std::string("Lavado de unidades")});
    ASSERT_TRUE(probe::AcceptsInput(kForm));

    EXPECT_EQ(probe::Text(kForm, 0), "Agrega Tipo de Tarea");
    EXPECT_EQ(probe::Text(kForm, F::NameEntry), "Lavado de unidades");
    EXPECT_EQ(probe::Text(kForm, F::Unit), "Días");
    EXPECT_EQ(probe::Text(kForm, F::Count), "3");
    EXPECT_EQ(probe::Text(kForm, F::Ok), "&Acepta");

    // The focused entry is painted in the focus colour; the one left goes
    // back to white.
    Server().Send(Focus{kForm, F::IdEntry});
    ASSERT_TRUE(Eventually([&] { return probe::Focused(kForm) == F::IdEntry; }));
    auto inside = [&](ControlId c) {
      probe::Image img = probe::Grab(kForm, c);
      return img.At(img.width - 6, img.height / 2);
    };
    EXPECT_EQ(inside(F::IdEntry), kStripe);
    EXPECT_EQ(inside(F::NameEntry), kWhite);
    Server().Send(Focus{kForm, F::NameEntry});
    ASSERT_TRUE(Eventually([&] { return probe::Focused(kForm) == F::NameEntry; }));
    EXPECT_EQ(inside(F::NameEntry), kStripe);
    EXPECT_EQ(inside(F::IdEntry), kWhite);

    // Colours given and taken back: no colour is the standard one, never black.
    for (Prop p : {Prop::Back, Prop::Fore}) {
      Server().Send(SetProperty{kForm, F::IdEntry, p, 0, std::int64_t{Rgb(200, 30, 30)}});
      Server().Send(SetProperty{kForm, F::IdEntry, p, 0, std::int64_t{None}});
    }
    EXPECT_EQ(inside(F::IdEntry), kWhite);
    Server().Send(SetProperty{kForm, F::NamePrompt, Prop::Back, 0, std::int64_t{None}});
    probe::Image prompt = probe::Grab(kForm, F::NamePrompt);
    EXPECT_NE(prompt.At(1, 1), Rgb(0, 0, 0)) << "a prompt without a colour shows its window behind it";

    // The box's fill as declared.
    probe::Image box = probe::Grab(kForm, F::Box);
    EXPECT_EQ(box.At(box.width / 2, box.height / 2), Rgb(255, 255, 224));

    std::string png = OutputPath("qt_demo_form.png");
    ASSERT_TRUE(probe::SavePng(kForm, png));
    EXPECT_GT(std::filesystem::file_size(png), 1000u);
  });
}

// Pixels of the toolkit's green logo.
int LogoGreen(const probe::Image& img, const Rect& r) {
  int n = 0;
  for (int y = r.y; y < r.y + r.h; ++y)
    for (int x = r.x; x < r.x + r.w; ++x) {
      Colour c = img.At(x, y);
      int red = (c >> 16) & 0xFF, green = (c >> 8) & 0xFF, blue = c & 0xFF;
      if (c != None && green > 150 && red < 130 && blue < 130) ++n;
    }
  return n;
}

TEST_F(QtRenderTest, ChildOfTheFrameWhoseIconFileIsMissingShowsNoToolkitLogo) {
  constexpr WindowId kFrame = 1, kNoIcon = 2, kMissing = 3;
  Run([&] {
    auto q = std::make_shared<EventQueue>();
    Open(kFrame, q, DemoFrame());
    WindowModel none = DemoList();
    Open(kNoIcon, q, none, kFrame);
    WindowModel missing = DemoList();
    missing.icon = "~NoSuchIcon.ico";
    Open(kMissing, q, missing, kFrame);
    for (WindowId w : {kNoIcon, kMissing}) {
      ASSERT_TRUE(probe::AcceptsInput(w));
      probe::Image img = probe::Grab(w);
      ASSERT_FALSE(img.Empty());
      // The title bar's left-hand end, where the icon stands.
      EXPECT_EQ(LogoGreen(img, Rect{0, 0, 28, probe::ControlRect(w, 0).y}), 0) << "window " << w;
    }
  });
}

}  // namespace
}  // namespace kvl::ui::qt::testing
