// The band engine: pages of a demo list report, groups with exact sums,
// bands changed at run time, page numbers stamped after the last page.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "runtime/core/decimal.h"
#include "runtime/core/picture.h"
#include "runtime/report/report.h"

namespace kvl::report::engine_test {
namespace {

struct Row {
  int id = 0;
  std::string name;
  Decimal<11, 2> amount;
  int group = 0;
};

// A list report: heading, one detail line per row, "page X of Y" in the
// footer. The body holds `perPage` detail lines.
struct DemoReport {
  Report<Row> report;
  Band* detail = nullptr;

  explicit DemoReport(int perPage) {
    report.SetBody({500, 1500, 7500, 200 * perPage});
    report.PageHeader().SetAt({500, 500, 7500, 900});
    report.PageHeader().Add(Control::Txt({0, 0, 7500, 200}, "Transportes Demo", HAlign::Centre));
    report.PageHeader().Add(Control::Txt({0, 300, 7500, 200}, "Relación de prueba"));
    report.PageHeader().Add(Control::Txt({0, 600, 1000, 200}, "Iden."));
    detail = &report.AddDetail("Detail", 200);
    detail->Add(Control::Str({0, 0, 800, 200}, Report<Row>::Field([](const Row& r) { return r.id; }),
                             "n_4"));
    detail->Add(Control::Str({1000, 0, 3000, 200},
                             Report<Row>::Field([](const Row& r) { return r.name; }), "s30"));
    report.PageFooter().SetAt({500, 10300, 7500, 300});
    report.PageFooter().Add(Control::PageOf({5000, 0, 2500, 200}, "Página {page} de {pages}"));
  }

  void Print(const std::vector<Row>& rows) {
    report.Open();
    for (const Row& r : rows) report.Print(*detail, r);
    report.Close();
  }
};

std::vector<Row> Rows(int n) {
  std::vector<Row> rows;
  for (int i = 1; i <= n; ++i) rows.push_back({i, "Motivo " + std::to_string(i), Decimal<11, 2>(i), 0});
  return rows;
}

TEST(ReportEngine, ThreePageListReport) {
  DemoReport demo(10);
  demo.Print(Rows(25));
  const Pages& pages = demo.report.GetPages();
  ASSERT_EQ(pages.size(), 3u);
  int expectedId = 1;
  for (std::size_t p = 0; p < pages.size(); ++p) {
    const auto texts = pages[p].Texts();
    // Heading first, then the rows of this page, then the footer.
    ASSERT_GE(texts.size(), 4u);
    EXPECT_EQ(texts[0], "Transportes Demo");
    EXPECT_EQ(texts[1], "Relación de prueba");
    EXPECT_EQ(texts[2], "Iden.");
    const std::size_t rows = p < 2 ? 10 : 5;
    ASSERT_EQ(texts.size(), 3 + 2 * rows + 1) << "page " << p + 1;
    for (std::size_t r = 0; r < rows; ++r, ++expectedId) {
      EXPECT_EQ(texts[3 + 2 * r], Format(expectedId, "n_4"));
      EXPECT_EQ(texts[4 + 2 * r], Format("Motivo " + std::to_string(expectedId), "s30"));
    }
    EXPECT_EQ(texts.back(), "Página " + std::to_string(p + 1) + " de 3");
  }
  EXPECT_EQ(expectedId, 26);
  // Lines flow down the body: the first row of each page at the body's top.
  const TextItem* first = pages[1].FindText(Format(11, "n_4"));
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->box.y, 1500);
  EXPECT_EQ(pages[1].FindText(Format(12, "n_4"))->box.y, 1700);
}

// A page foot's totals: a plain one covers the rows printed on its page, a
// running one every row printed so far; the row that starts the next page
// counts on that page.
TEST(ReportEngine, PageFootTotalsByPageAndRunningOn) {
  DemoReport demo(10);
  Band& foot = demo.report.PageFooter();
  const Getter amount = Report<Row>::Field([](const Row& r) { return r.amount; });
  foot.Add(Control::Str({0, 0, 800, 200}, {}, "n_4")).Totalled(TotalKind::Count).Named("PageCount");
  foot.Add(Control::Str({1000, 0, 1000, 200}, amount, "n_7.2")).Totalled(TotalKind::Sum).Named("PageSum");
  foot.Add(Control::Str({2000, 0, 800, 200}, {}, "n_4")).Totalled(TotalKind::Count).Running().Named("SoFar");
  foot.Add(Control::Str({3000, 0, 1000, 200}, amount, "n_7.2")).Totalled(TotalKind::Sum).Running().Named("SumSoFar");
  demo.Print(Rows(25));
  const Pages& pages = demo.report.GetPages();
  ASSERT_EQ(pages.size(), 3u);
  const struct {
    int count, soFar;
    const char *sum, *sumSoFar;
  } expected[] = {{10, 10, "55.00", "55.00"}, {10, 20, "155.00", "210.00"}, {5, 25, "115.00", "325.00"}};
  for (std::size_t p = 0; p < pages.size(); ++p) {
    SCOPED_TRACE("page " + std::to_string(p + 1));
    const auto texts = pages[p].Texts();
    // The foot's four totals after its page number.
    ASSERT_GE(texts.size(), 4u);
    const std::vector<std::string> totals(texts.end() - 4, texts.end());
    EXPECT_EQ(totals, (std::vector<std::string>{Format(expected[p].count, "n_4"), Format(Number::Parse(expected[p].sum), "n_7.2"),
                                                Format(expected[p].soFar, "n_4"),
                                                Format(Number::Parse(expected[p].sumSoFar), "n_7.2")}));
  }
}

TEST(ReportEngine, PageOfPagesOffLeavesItBlankAndExactFitMakesNoEmptyPage) {
  DemoReport demo(10);
  demo.report.SetAssignPageOfPages(false);
  demo.Print(Rows(20));
  ASSERT_EQ(demo.report.GetPages().size(), 2u);  // 20 rows fill two pages exactly
  EXPECT_EQ(demo.report.GetPages()[1].Texts().back(), "");
}

TEST(ReportEngine, NoRowsNoPages) {
  DemoReport demo(10);
  demo.Print({});
  EXPECT_TRUE(demo.report.GetPages().empty());
}

// Groups: a header per group, a footer with the group's count and exact sum
// (values of the group's last row), a report footer with the grand total.
struct GroupReport {
  Report<Row> report;
  Band* detail = nullptr;
  Band* header = nullptr;
  Band* footer = nullptr;

  GroupReport() {
    report.SetBody({500, 1000, 7500, 9000});
    auto& brk = report.AddBreak("Group", Report<Row>::Field([](const Row& r) { return r.group; }));
    header = &report.AddGroupHeader(brk, "GroupHeader", 200);
    header->Add(Control::Str({0, 0, 2000, 200},
                             Report<Row>::Field([](const Row& r) { return "Grupo " + std::to_string(r.group); })));
    detail = &report.AddDetail("Detail", 200);
    detail->Add(Control::Str({0, 0, 2000, 200},
                             Report<Row>::Field([](const Row& r) { return r.amount; }), "n-14.2")).Named("Amount");
    footer = &report.AddGroupFooter(brk, "GroupFooter", 200);
    footer->Add(Control::Str({0, 0, 2000, 200},
                             Report<Row>::Field([](const Row& r) { return "Fin " + std::to_string(r.group); })));
    footer->Add(Control::Str({2000, 0, 1000, 200}, {}, "n_4")).Totalled(TotalKind::Count);
    footer->Add(Control::Str({3000, 0, 2000, 200},
                             Report<Row>::Field([](const Row& r) { return r.amount; }), "n-14.2"))
        .Totalled(TotalKind::Sum);
    report.ReportFooter().SetHeight(200);
    report.ReportFooter().Add(Control::Txt({0, 0, 2000, 200}, "TOTAL GENERAL"));
    report.ReportFooter()
        .Add(Control::Str({3000, 0, 2000, 200},
                          Report<Row>::Field([](const Row& r) { return r.amount; }), "n-14.2"))
        .Totalled(TotalKind::Sum);
  }
};

std::vector<Row> GroupRows() {
  return {{1, "a", Decimal<11, 2>("0.10"), 1},
          {2, "b", Decimal<11, 2>("0.20"), 1},
          {3, "c", Decimal<11, 2>("1234.56"), 2},
          {4, "d", Decimal<11, 2>("-0.01"), 2},
          {5, "e", Decimal<11, 2>("0.05"), 2}};
}

TEST(ReportEngine, GroupBreaksWithCountsAndExactSums) {
  GroupReport g;
  g.report.Open();
  for (const Row& r : GroupRows()) g.report.Print(*g.detail, r);
  g.report.Close();
  ASSERT_EQ(g.report.GetPages().size(), 1u);
  const std::vector<std::string> expected{
      "Grupo 1", Format(Number::Parse("0.10"), "n-14.2"), Format(Number::Parse("0.20"), "n-14.2"),
      "Fin 1", Format(2, "n_4"), Format(Number::Parse("0.30"), "n-14.2"),
      "Grupo 2", Format(Number::Parse("1234.56"), "n-14.2"), Format(Number::Parse("-0.01"), "n-14.2"),
      Format(Number::Parse("0.05"), "n-14.2"),
      "Fin 2", Format(3, "n_4"), Format(Number::Parse("1234.60"), "n-14.2"),
      "TOTAL GENERAL", Format(Number::Parse("1234.90"), "n-14.2")};
  EXPECT_EQ(g.report.GetPages()[0].Texts(), expected);
}

TEST(ReportEngine, HiddenDetailStillCountsAndCollapsedFooterPrintsNothing) {
  GroupReport g;
  g.detail->Collapse();
  g.header->Hide();
  g.report.Open();
  for (const Row& r : GroupRows()) g.report.Print(*g.detail, r);
  g.report.Close();
  const std::vector<std::string> expected{
      "Fin 1", Format(2, "n_4"), Format(Number::Parse("0.30"), "n-14.2"),
      "Fin 2", Format(3, "n_4"), Format(Number::Parse("1234.60"), "n-14.2"),
      "TOTAL GENERAL", Format(Number::Parse("1234.90"), "n-14.2")};
  EXPECT_EQ(g.report.GetPages()[0].Texts(), expected);
  // Collapsed bands take no room: the first footer is at the body's top.
  EXPECT_EQ(g.report.GetPages()[0].FindText("Fin 1")->box.y, 1000);
}

TEST(ReportEngine, ControlsHiddenAndMovedAtRunTime) {
  GroupReport g;
  g.report.Open();
  g.report.HideControl("Amount");
  g.report.Print(*g.detail, GroupRows()[0]);
  g.report.HideControl("Amount", false);
  g.report.MoveControl("amount", {4000, 50, 2000, 150});  // names ignore case
  g.report.Print(*g.detail, GroupRows()[1]);
  g.report.Close();
  const Page& page = g.report.GetPages()[0];
  EXPECT_EQ(page.FindText(Format(Number::Parse("0.10"), "n-14.2")), nullptr);
  const TextItem* moved = page.FindText(Format(Number::Parse("0.20"), "n-14.2"));
  ASSERT_NE(moved, nullptr);
    // Below the group header and the first line, whose band printed without it.
  EXPECT_EQ(moved->box, (Rect{500 + 4000, 1000 + 200 + 200 + 50, 2000, 150}));
}

// A check box prints its square on every line and a cross in it only while
// its value is not 0, whether the value comes as a number or as text; hidden
// by name, it prints nothing at all.
TEST(ReportEngine, CheckBoxTickedOrEmptyFromItsValue) {
  struct Case {
    const char* what;
    Value value;
    bool ticked;
  };
  const Case cases[] = {
      {"one", Value(1), true},           {"zero", Value(0), false},
      {"two", Value(2), true},           {"negative", Value(-1), true},
      {"text one", Value("1"), true},    {"text zero", Value("0"), false},
      {"blank", Value(""), false},       {"not a number", Value("S"), false},
      {"exact zero", Value(Number::Parse("0.00")), false},
  };
  for (const bool hidden : {false, true})
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.what) + (hidden ? ", hidden" : ""));
      Report<Value> report;
      report.SetBody({500, 1000, 7500, 2000});
      Band& detail = report.AddDetail("Detail", 200);
      detail.Add(Control::CheckBox({1000, 40, 600, 120}, Report<Value>::Field([](const Value& v) { return v; })))
          .Named("Box");
      report.Open();
      if (hidden) report.HideControl("Box");
      report.Print(detail, c.value);
      report.Close();
      ASSERT_EQ(report.GetPages().size(), 1u);
      const Page& page = report.GetPages()[0];
      std::vector<Rect> boxes;
      for (const Item& item : page.Items())
        if (const auto* b = std::get_if<BoxItem>(&item)) boxes.push_back(b->box);
      if (hidden) {
        EXPECT_TRUE(boxes.empty());
        EXPECT_TRUE(page.Texts().empty());
        continue;
      }
      // A square of the control's height at its left, in the band's place.
      EXPECT_EQ(boxes, (std::vector<Rect>{{1500, 1040, 120, 120}}));
      const TextItem* cross = page.FindText("X");
      EXPECT_EQ(cross != nullptr, c.ticked);
      if (cross) { EXPECT_EQ(cross->box, (Rect{1500, 1040, 120, 120})); }
      EXPECT_EQ(page.Texts().size(), c.ticked ? 1u : 0u);
    }
}

// A document layout: every document on a new page, its footing at a fixed
// place of the page its last row printed on.
TEST(ReportEngine, NewPagePerGroupAndFixedFooting) {
  Report<Row> report;
  report.SetBody({500, 1000, 7500, 1000});  // five lines a page
  auto& brk = report.AddBreak("Folio", Report<Row>::Field([](const Row& r) { return r.group; }));
  Band& head = report.AddGroupHeader(brk, "Doc", 200);
  head.SetNewPageBefore(true);
  head.Add(Control::Str({0, 0, 2000, 200},
                        Report<Row>::Field([](const Row& r) { return "Folio " + std::to_string(r.group); })));
  Band& foot = report.AddGroupFooter(brk, "Totals", 300);
  foot.SetFixedY(9000);
  foot.Add(Control::Str({0, 0, 2000, 200}, Report<Row>::Field([](const Row& r) { return r.name; })));
  Band& detail = report.AddDetail("Line", 200);
  detail.Add(Control::Str({0, 0, 2000, 200}, Report<Row>::Field([](const Row& r) { return r.id; })));
  report.PageHeader().SetAt({500, 300, 7500, 300});
  report.PageHeader().Add(
      Control::Str({0, 0, 2000, 200}, Report<Row>::Field([](const Row& r) { return "Encabezado " + std::to_string(r.group); })));

  std::vector<Row> rows;
  for (int i = 1; i <= 6; ++i) rows.push_back({i, "ultimo del 7", {}, 7});  // 1 head + 6 lines: 2 pages
  rows.push_back({7, "ultimo del 8", {}, 8});
  report.Open();
  for (const Row& r : rows) report.Print(detail, r);
  report.Close();

  const Pages& pages = report.GetPages();
  ASSERT_EQ(pages.size(), 3u);  // no empty first page
  EXPECT_EQ(pages[0].Texts().front(), "Encabezado 7");
  EXPECT_EQ(pages[0].Texts()[1], "Folio 7");
  EXPECT_EQ(pages[1].FindText("Folio 7"), nullptr);  // heading on the first page only
  EXPECT_EQ(pages[0].FindText("ultimo del 7"), nullptr);
  ASSERT_NE(pages[1].FindText("ultimo del 7"), nullptr);
  EXPECT_EQ(pages[1].FindText("ultimo del 7")->box.y, 9000);
  EXPECT_EQ(pages[2].Texts()[1], "Folio 8");
  EXPECT_EQ(pages[2].FindText("ultimo del 8")->box.y, 9000);
}

// A footing at a fixed place: at the body's x or its own, on the page of the
// last row; kept clear of the rows, on a new page when printed rows already
// reach below its place, though rows of blanks may run under it.
TEST(ReportEngine, FixedFootingAtItsOwnPlaceNeverCoversTheRows) {
  struct Case {
    const char* name;
    std::optional<Units> x;
    bool clear;
    int lines, inked;  // rows, of which the first inked print something
    Units footY;
    std::size_t pages;
    Units atX;
  } cases[] = {
      {"body's x", std::nullopt, true, 2, 2, 1800, 1, 500},
      {"own x", 240, true, 2, 2, 1800, 1, 240},
      {"rows end on its place", 240, true, 4, 4, 1800, 1, 240},
      {"rows below its place", 240, true, 5, 5, 1800, 2, 240},
      {"blank rows below its place", 240, true, 7, 4, 1800, 1, 240},
      {"rows below its place, not kept clear", 240, false, 5, 5, 1800, 1, 240},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Report<Row> report;
    report.SetBody({500, 1000, 7500, 3000});
    auto& brk = report.AddBreak("Folio", Report<Row>::Field([](const Row& r) { return r.group; }));
    Band& foot = report.AddGroupFooter(brk, "Totals", 300);
    foot.SetFixedY(c.footY);
    foot.SetFixedX(c.x);
    foot.SetClearOfRows(c.clear);
    foot.Add(Control::Txt({10, 0, 2000, 200}, "Total"));
    Band& detail = report.AddDetail("Line", 200);
    detail.Add(Control::Str({0, 0, 2000, 200}, Report<Row>::Field([](const Row& r) { return r.name; }), "s20"));
    report.Open();
    for (Row r : Rows(c.lines)) {
      if (r.id > c.inked) r.name.clear();
      report.Print(detail, r);
    }
    report.Close();
    const Pages& pages = report.GetPages();
    ASSERT_EQ(pages.size(), c.pages);
    const TextItem* total = pages.back().FindText("Total");
    ASSERT_NE(total, nullptr);
    EXPECT_EQ(total->box.x, c.atX + 10);
    EXPECT_EQ(total->box.y, c.footY);
    EXPECT_EQ(pages.front().Items().size(), static_cast<std::size_t>(c.lines) + (c.pages == 1 ? 1 : 0))
        << "the rows stay where they flowed";
    if (c.pages == 2) { EXPECT_EQ(pages.front().FindText("Total"), nullptr); }
  }
}

TEST(ReportEngine, FitIntoKeepsProportions) {
  struct Case {
    Size natural, box, expected;
  };
  const std::vector<Case> cases{
      {{1000, 500}, {750, 750}, {750, 375}},   // wide logo
      {{500, 1000}, {750, 750}, {375, 750}},   // tall logo
      {{100, 100}, {750, 750}, {750, 750}},    // small logos are enlarged
      {{3000, 1000}, {927, 678}, {927, 309}},  // width limits
      {{1000, 1000}, {927, 678}, {678, 678}},  // height limits
      {{0, 100}, {750, 750}, {0, 0}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(FitInto(c.natural, c.box), c.expected) << c.natural.w << "x" << c.natural.h;
}

TEST(ReportEngine, ReportFontsMapToInstalledFamilies) {
  EXPECT_EQ(InstalledFamily("Arial"), "Liberation Sans");
  EXPECT_EQ(InstalledFamily("trebuchet ms"), "DejaVu Sans Condensed");
  EXPECT_EQ(InstalledFamily("MS Sans Serif"), "Liberation Sans");
  EXPECT_EQ(InstalledFamily("Courier New"), "Liberation Mono");
  EXPECT_EQ(InstalledFamily("DejaVu Serif"), "DejaVu Serif");
}

}  // namespace
}  // namespace kvl::report
