// The articles list over a million rows, driven as a user would: opening,
// paging, locators, tabs, the range on the family, the select mode.
#include "runtime/abc/browse/browse.h"
#include "runtime/abc/error/request.h"
#include "runtime/core/text.h"
#include "runtime/ui/thread.h"
#include "tests/browse/browse_fixture.h"
#include "tests/browse/browse_procedures.h"

namespace kvl::browse_schema::list_test {
namespace {

const std::string kList = "Artículos";

class ListTest : public BrowseTest {
 protected:
  void Open(int request = 0) {
    SetSlots(BigFolder());
    ui::START([request] {
      GLOBALREQUEST = static_cast<BYTE>(request);
      BrowseArticulos();
      response = GLOBALRESPONSE;
      selectedId = ART.BRW00101;
    });
    ASSERT_TRUE(server->WaitWindow(kList));
  }
  std::string Cell(int row, int col) { return std::string(text::TrimLeft(server->Cell(kList, "", row, col).text)); }
  static inline std::atomic<int> response{-1};
  static inline std::atomic<unsigned> selectedId{0};
};

TEST_F(ListTest, OpensOnTheFirstPageWithTheStandardColours) {
  Open();
  ASSERT_EQ(server->RowCount(kList, ""), 20);
  EXPECT_EQ(Cell(1, 1), "1");
  EXPECT_EQ(Cell(20, 1), "20");
  EXPECT_EQ(Cell(1, 2), ArticleName(1));
  EXPECT_EQ(Cell(1, 3), "FAMILIA " + std::to_string(ArticleFamily(1)));
  auto r1 = server->Row(kList, "", 1), r2 = server->Row(kList, "", 2);
  ASSERT_TRUE(r1 && r2);
  EXPECT_EQ(r1->cells[0].background, ui::Rgb(238, 242, 255));
  EXPECT_EQ(r2->cells[0].background, ui::Rgb(255, 255, 255));
  EXPECT_EQ(r1->cells[0].textColour, ui::Rgb(0, 0, 160));
  EXPECT_EQ(r2->cells[1].selectedText, ui::Rgb(255, 255, 255));
  EXPECT_EQ(r2->cells[1].selectedBackground, ui::Rgb(0, 0, 160));
  auto snap = server->Snapshot(kList);
  ASSERT_TRUE(snap);
  const ui::Control* t1 = ui::FindControl(*snap, 11);
  const ui::Control* t2 = ui::FindControl(*snap, 12);
  EXPECT_EQ(t1->fore, ui::Rgb(0, 0, 160));
  EXPECT_EQ(t1->fontWeight, 700);
  EXPECT_EQ(t2->fontWeight, 400);
  // Not selecting: the select button is hidden; rows exist: report enabled.
  EXPECT_TRUE(server->State(kList, "&Selecciona")->hidden);
  EXPECT_FALSE(server->State(kList, "&Reporte")->disabled);
}

TEST_F(ListTest, TenPagesDownAndOneBack) {
  Open();
  for (int i = 0; i < 10; ++i) KVL_OK(server->Scroll(kList, "", ui::EventKind::PageDown));
  EXPECT_EQ(Cell(1, 1), "201");
  EXPECT_EQ(Cell(20, 1), "220");
  KVL_OK(server->Scroll(kList, "", ui::EventKind::PageUp));
  EXPECT_EQ(Cell(1, 1), "181");
  KVL_OK(server->Scroll(kList, "", ui::EventKind::ScrollBottom));
  EXPECT_EQ(Cell(20, 1), std::to_string(kBigRows));
  KVL_OK(server->Scroll(kList, "", ui::EventKind::ScrollDown));  // at the end: stays
  EXPECT_EQ(Cell(20, 1), std::to_string(kBigRows));
  KVL_OK(server->Scroll(kList, "", ui::EventKind::ScrollTop));
  EXPECT_EQ(Cell(1, 1), "1");
}

// The list's thumb shows where the page stands among the million rows, not
// in the page: at the top while the first page shows, at the bottom at the
// end, in the middle between; a small part of the bar.
TEST_F(ListTest, ThumbShowsThePageAmongAllRows) {
  Open();
  struct Case {
    const char* step;
    ui::EventKind how;
    int at;
  };
  const Case cases[] = {{"opened", ui::EventKind::None, 0},
                        {"to the end", ui::EventKind::ScrollBottom, 100},
                        {"one page up", ui::EventKind::PageUp, 50},
                        {"one row down", ui::EventKind::ScrollDown, 50},
                        {"to the top", ui::EventKind::ScrollTop, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.step);
    if (c.how != ui::EventKind::None) KVL_OK(server->Scroll(kList, "", c.how));
    auto snap = server->Snapshot(kList);
    ASSERT_TRUE(snap);
    const ui::Control* list = nullptr;
    ui::ForEachControl(*snap, [&](const ui::Control& k) {
      if (k.name == "?Lista") list = &k;
      return list == nullptr;
    });
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->thumbAt, c.at);
    EXPECT_LT(list->thumbSpan, 50);
  }
}

TEST_F(ListTest, IncrementalLocatorJumpsAsDigitsAreTyped) {
  Open();
  KVL_OK(server->Enter(kList, "Nombre:"));
  (void)server->Key(kList, '7', "Nombre:");  // typing in an entry is the entry's
  EXPECT_EQ(server->Text(kList, "?LocId").text, "");
  EXPECT_EQ(Cell(1, 1), "1");
  KVL_OK(server->Enter(kList, "?Lista"));  // typing goes to the locator while the list has the focus
  for (char c : std::string("5000")) KVL_OK(server->Key(kList, c, "?Lista"));
  EXPECT_EQ(server->Text(kList, "?LocId").text, "5000");
  EXPECT_EQ(Cell(server->State(kList, "?Lista")->selected, 1), "5000");
  for (char c : std::string("00")) KVL_OK(server->Key(kList, c, "?Lista"));
  EXPECT_EQ(Cell(server->State(kList, "?Lista")->selected, 1), "500000");
  KVL_OK(server->Key(kList, ui::key::BackSpace, "?Lista"));
  EXPECT_EQ(Cell(server->State(kList, "?Lista")->selected, 1), "50000");
  // Past the end: the last page, on its last row.
  for (char c : std::string("000")) KVL_OK(server->Key(kList, c, "?Lista"));
  EXPECT_EQ(Cell(20, 1), std::to_string(kBigRows));
}

TEST_F(ListTest, NameTabFilterLocatorContainsAndTabColours) {
  Open();
  KVL_OK(server->PickTab(kList, "&2) Por Nombre"));
  auto snap = server->Snapshot(kList);
  EXPECT_EQ(ui::FindControl(*snap, 12)->fontWeight, 700);
  EXPECT_EQ(ui::FindControl(*snap, 12)->fore, ui::Rgb(0, 0, 160));
  EXPECT_EQ(ui::FindControl(*snap, 11)->fontWeight, 400);
  EXPECT_EQ(ui::FindControl(*snap, 11)->fore, ui::None);
  EXPECT_EQ(Cell(1, 2).rfind("ACEITE ", 0), 0u) << Cell(1, 2);
  KVL_OK(server->Type(kList, "Nombre:", "quince 00"));
  ASSERT_EQ(server->RowCount(kList, ""), 20);
  std::string prev;
  for (int r = 1; r <= 20; ++r) {
    EXPECT_EQ(Cell(r, 2).rfind("QUINCE 00", 0), 0u) << Cell(r, 2);
    EXPECT_LT(prev, Cell(r, 2));
    prev = Cell(r, 2);
  }
  KVL_OK(server->Type(kList, "Nombre:", "9999"));
  for (int r = 1; r <= server->RowCount(kList, ""); ++r)
    EXPECT_NE(Cell(r, 2).find("9999"), std::string::npos) << Cell(r, 2);
  // Spanish letters fold too.
  KVL_OK(server->Type(kList, "Nombre:", "ñandú 00"));
  ASSERT_GT(server->RowCount(kList, ""), 0);
  for (int r = 1; r <= server->RowCount(kList, ""); ++r)
    EXPECT_EQ(Cell(r, 2).rfind("ÑANDÚ 00", 0), 0u) << Cell(r, 2);
  // Nothing matches: an empty list disables the report button.
  KVL_OK(server->Type(kList, "Nombre:", "NO EXISTE"));
  EXPECT_EQ(server->RowCount(kList, ""), 0);
  EXPECT_TRUE(server->State(kList, "&Reporte")->disabled);
  // Back on tab 1 the filter is gone.
  KVL_OK(server->PickTab(kList, "&1) Por Identificador"));
  EXPECT_EQ(Cell(1, 1), "1");
  EXPECT_FALSE(server->State(kList, "&Reporte")->disabled);
  // The tab showing again is painted again, the one left is as declared.
  snap = server->Snapshot(kList);
  ASSERT_TRUE(snap);
  EXPECT_EQ(ui::FindControl(*snap, 11)->fontWeight, 700);
  EXPECT_EQ(ui::FindControl(*snap, 11)->fore, ui::Rgb(0, 0, 160));
  EXPECT_EQ(ui::FindControl(*snap, 12)->fontWeight, 400);
  EXPECT_EQ(ui::FindControl(*snap, 12)->fore, ui::None);
}

TEST_F(ListTest, FamilyTabHoldsTheRangeAndSelectModeAnswersTheRow) {
  FamilyRange = 7;
  Open(Request::Select);
  EXPECT_FALSE(server->State(kList, "&Selecciona")->hidden);
  KVL_OK(server->PickTab(kList, "&3) Por Familia"));
  ASSERT_EQ(server->RowCount(kList, ""), 20);
  for (int page = 0; page < 3; ++page) {
    for (int r = 1; r <= 20; ++r) EXPECT_EQ(Cell(r, 3), "FAMILIA 7");
    KVL_OK(server->Scroll(kList, "", ui::EventKind::PageDown));
  }
  const std::string id = Cell(4, 1);
  KVL_OK(server->ActivateRow(kList, "", 4));
  ASSERT_TRUE(ui::activity::WaitThreadsEnded(std::chrono::seconds(5)));
  EXPECT_EQ(response, Response::Completed);
  EXPECT_EQ(std::to_string(selectedId), id);
}

}  // namespace
}  // namespace kvl::browse_schema
