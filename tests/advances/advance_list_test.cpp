// The advance list as a user works it: its orders and locators, the row
// colours of settled advances, the guard that turns a change or delete of
// an advance in a settlement into viewing, the report's titles by tab and
// its count and total.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "advances/advance_fixture.h"
#include "runtime/abc/xplore/queries.h"
#include "support/procedure_double.h"
#include "support/scoped_procedure.h"
#include "traffic/advances/advances.h"

namespace kvl::test::advance_list_test {
namespace {

// Drives the running list window from outside: the fixture stores five advances and two
// settlements, Open starts the browse, and the tests press, type and pick through the server,
// calling Settle before they read rows back. Where a test must answer a picker or see what a
// button hands on, a ScopedProcedure or ProcedureDouble takes the place of the procedure of that
// name. The expected id lists follow from the fixture's values, so changing one stored advance
// shifts several tests at once.
const std::string kList = "Anticipos de Viaje";

class AdvanceListTest : public AdvanceTest {
 protected:
  void SetUp() override {
    AdvanceTest::SetUp();
    StoreSettlement(15, 0);      // open
    StoreSettlement(16, 81000);  // terminated
    // Trips, dates and ids are staggered so that the first three tabs each give a different
    // sequence; a tab that kept its neighbour's order would fail. Trips 119, 120, 12 and 1203 also
    // share digits for the locator, and advance 3 has no trip at all.
    StoreAdvance({.id = 1, .driver = 1, .amount = "100.00", .office = "MTY", .trip = 119, .operation = 80003});
    StoreAdvance({.id = 2, .driver = 2, .amount = "200.50", .settlement = 15, .office = "LRD", .trip = 120,
                  .unit = 2, .operation = 80001});
    StoreAdvance({.id = 3, .driver = 1, .amount = "300.25", .settlement = 16, .operation = 80002});
    StoreAdvance({.id = 4, .driver = 2, .amount = "400.00", .office = "MTY", .trip = 12, .unit = 2,
                  .operation = 80004});
    StoreAdvance({.id = 5, .driver = 1, .amount = "500.00", .office = "MTY", .trip = 1203, .operation = 80000});
  }
  void Open() {
    ui::START(BrowseKVL03950);
    // The browse runs apart from the test, so its window must exist and have gone idle before any
    // row is read.
    ASSERT_TRUE(server->WaitWindow(kList));
    ASSERT_TRUE(server->Settle());
  }
  void Close() { CloseList(kList, "&Cierra"); }
  std::vector<std::string> Ids() { return Column(kList, 1); }
  void TypeLocator(const std::string& digits) {
    KVL_OK(server->Type(kList, "Informe:", digits));
    ASSERT_TRUE(server->Settle());
  }
  // Picks a row by its advance id.
  void PickAdvance(const std::string& id) {
    // Looks the row up in the order now shown, so callers name an advance and need not know the
    // current tab. Rows count from 1 while the vector counts from 0, hence the + 1: on the first
    // tab advance 3 is at index 4 and is picked as row 5.
    const std::vector<std::string> ids = Ids();
    const auto at = std::find(ids.begin(), ids.end(), id);
    ASSERT_NE(at, ids.end()) << id;
    KVL_OK(server->PickRow(kList, "?Browse:1", static_cast<int>(at - ids.begin()) + 1));
    ASSERT_TRUE(server->Settle());
  }
};

TEST_F(AdvanceListTest, TheOrdersOfTheTabs) {
  Open();
  // Trip number descending over every office; advances without trip last.
  EXPECT_EQ(Ids(), (std::vector<std::string>{"5", "2", "1", "4", "3"}));
  EXPECT_EQ(Cell(kList, 1, 2), "MTY");
  EXPECT_EQ(Cell(kList, 1, 3), "1203");
  EXPECT_EQ(Cell(kList, 5, 3), "") << "trip 0 shows blank";
  EXPECT_EQ(Cell(kList, 1, 6), "Juan Pérez");
  EXPECT_EQ(Cell(kList, 2, 8), "T-202");
  EXPECT_EQ(Cell(kList, 2, 9), "200.50");
  EXPECT_EQ(Cell(kList, 2, 10), "15");
  KVL_OK(server->PickTab(kList, "&2) Por Anticipo"));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(Ids(), (std::vector<std::string>{"1", "2", "3", "4", "5"}));
  KVL_OK(server->PickTab(kList, "&3) Por Fecha de Operación"));
  ASSERT_TRUE(server->Settle());
  // Ascending operation dates: 80000 is advance 5, 80001 is 2, 80002 is 3, 80003 is 1 and 80004 is
  // 4.
  EXPECT_EQ(Ids(), (std::vector<std::string>{"5", "2", "3", "1", "4"}));
  Close();
}

// "Informe:" keeps the advances whose trip number holds the digits typed.
TEST_F(AdvanceListTest, TheTripLocatorFiltersByTheDigitsTyped) {
  Open();
  TypeLocator("12");
  // The digits 12 occur in 1203, 120 and 12 but not in 119, and advance 3 has no trip number; the
  // rows kept stay in the tab's descending order.
  EXPECT_EQ(Ids(), (std::vector<std::string>{"5", "2", "4"}));
  TypeLocator("");
  EXPECT_EQ(Ids().size(), 5u);
  Close();
}

TEST_F(AdvanceListTest, AnAdvanceOfATerminatedSettlementShowsInItsOwnColour) {
  Open();
  const std::vector<std::string> ids = Ids();
  for (int row = 1; row <= static_cast<int>(ids.size()); ++row) {
    SCOPED_TRACE(ids[static_cast<std::size_t>(row - 1)]);
    const auto shown = server->Row(kList, "?Browse:1", row);
    ASSERT_TRUE(shown);
    // Only advance 3 lies in settlement 16, the terminated one. Advance 2 is settled too, but
    // settlement 15 is open, so it must keep the ordinary colour; being in a settlement is not
    // enough.
    const ui::Colour expected = ids[static_cast<std::size_t>(row - 1)] == "3" ? ui::Rgb(128, 0, 128) : ui::Rgb(0, 0, 160);
    EXPECT_EQ(shown->cells.at(0).textColour, expected);
  }
  Close();
}

// A change or delete of an advance in a settlement, open or terminated,
// names the settlement and opens the form to view; adding is never refused.
TEST_F(AdvanceListTest, TheGuardTurnsAChangeOrDeleteOfASettledAdvanceIntoViewing) {
  // Stands in for the update form and records the request each button ends in, so the guard is
  // judged by what it passes on and no form window opens.
  ProcedureDouble form("UpdateKVL03950");
  struct Case {
    const char* id;
    const char* button;
    const char* box;  // "" none
    BYTE request;
  };
  // Advance 2 covers the open settlement, 3 the terminated one and 1 no settlement. The last case
  // adds while the settled advance 3 is selected, which shows that the guard ignores the selected
  // row when inserting.
  const Case cases[] = {
      {"2", "&Modifica", "El anticipo esta incluido en la liquidación     15 . . . ", Request::View},
      {"3", "&Elimina", "El anticipo esta incluido en la liquidación     16 . . . ", Request::View},
      {"1", "&Modifica", "", Request::Change},
      {"1", "&Elimina", "", Request::Delete},
      {"3", "&Agrega", "", Request::Insert},
  };
  Open();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.id) + " " + c.button);
    PickAdvance(c.id);
    KVL_OK(server->Press(kList, c.button));
    // The box has to be answered before Settle, because the list waits on it; the check for a
    // pending message afterwards catches a box in the cases that expect none.
    if (*c.box) {
      const ui::ShownMessage shown = Box();
      EXPECT_EQ(shown.text, c.box);
      EXPECT_EQ(shown.caption, "A V I S O");
    }
    ASSERT_TRUE(server->Settle());
    EXPECT_FALSE(server->PendingMessage());
    ASSERT_FALSE(form.Requests().empty());
    EXPECT_EQ(form.Requests().back(), c.request);
  }
  Close();
  // The permitted delete of advance 1 reached only the double, so that row is still counted among
  // the five.
  EXPECT_EQ(Advances().size(), 5u) << "a refused delete deletes nothing";
}

TEST_F(AdvanceListTest, TheReportTitleFollowsTheTab) {
  ProcedureDouble report("ReporteKVL03950");
  // Answers the driver picker as a user choosing driver 2 would: the chosen record is left in the
  // TOPE buffer and GLOBALRESPONSE says Completed. The list takes its filter and the report's
  // title from that choice.
  ScopedProcedure drivers("BrowseKVL03600", [] {
    Access::KVL03600->ClearBuffer();
    TOPE.KVL03601 = 2;
    Access::KVL03600->TryFetch(KVL03600::PKID_OPERADOR);
    GLOBALRESPONSE = Response::Completed;
  });
  ScopedProcedure units("BrowseKVL03210", [] {
    Access::KVL03210->ClearBuffer();
    UNI.KVL03211 = 1;
    Access::KVL03210->TryFetch(KVL03210::PKID_UNIDAD);
    GLOBALRESPONSE = Response::Completed;
  });
  struct Case {
    const char* tab;
    const char* button;  // of the chosen row; "" none
    const char* title;
    std::vector<std::string> ids;
  };
  // The last two tabs show one driver or unit, so they need a choice before the report is asked
  // for: driver 2 owns advances 2 and 4, and unit T-101 carries 1, 3 and 5.
  const Case cases[] = {
      {"&1) Por Informe", "", "Reporte de Anticipos ordenado por viaje", {"5", "2", "1", "4", "3"}},
      {"&2) Por Anticipo", "", "Reporte de Anticipos ordenado por Folio", {"1", "2", "3", "4", "5"}},
      {"&3) Por Fecha de Operación", "", "Reporte de Anticipos ordenado por fecha de operación",
       {"5", "2", "3", "1", "4"}},
      {"&4) Por Operador", "Selecciona Operador", "Reporte de Anticipos del operador Pedro López", {"2", "4"}},
      {"&5) Por Unidad", "Selecciona Unidad", "Reporte de Anticipos de la unidad T-101", {"1", "3", "5"}},
  };
  Open();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tab);
    KVL_OK(server->PickTab(kList, c.tab));
    ASSERT_TRUE(server->Settle());
    if (*c.button) {
      KVL_OK(server->Press(kList, c.button));
      ASSERT_TRUE(server->Settle());
    }
    KVL_OK(server->Press(kList, "&Reporte"));
    ASSERT_TRUE(server->Settle());
    EXPECT_EQ(report.Title(), c.title);
    EXPECT_EQ(report.Printed(0), c.ids);
    // Read again after the report, since producing it must not change which rows the list shows or
    // their order.
    EXPECT_EQ(Ids(), c.ids) << "the list as it was";
  }
  Close();
}

// The printed list: one line per advance shown, then the count and the
// total of the amounts.
TEST_F(AdvanceListTest, ThePrintedListCountsAndTotalsWhatTheListShows) {
  ScopedProcedure drivers("BrowseKVL03600", [] {
    Access::KVL03600->ClearBuffer();
    TOPE.KVL03601 = 1;
    Access::KVL03600->TryFetch(KVL03600::PKID_OPERADOR);
    GLOBALRESPONSE = Response::Completed;
  });
  Open();
  KVL_OK(server->PickTab(kList, "&4) Por Operador"));
  KVL_OK(server->Press(kList, "Selecciona Operador"));
  ASSERT_TRUE(server->Settle());
  PrintReport(kList);
  const std::vector<std::string> lines = PrintedAfter("Anticipo Viaje F.Oper. Operador Unidad Liquidación Importe");
  ASSERT_GE(lines.size(), 4u);
  // Columns without a value leave no gap in these lines: advance 1 has no settlement, so its
  // amount follows the unit directly, while advance 3 has no trip and its date follows the id.
  EXPECT_EQ(lines[0], "1 MTY    119 12/01/2020 Juan Pérez T-101 100.00");
  EXPECT_EQ(lines[1], "3 11/01/2020 Juan Pérez T-101 16 300.25");
  EXPECT_EQ(lines[2], "5 MTY   1203 09/01/2020 Juan Pérez T-101 500.00");
  // 100.00 + 300.25 + 500.00 = 900.25; driver 2's 200.50 and 400.00 stay out of both count and
  // total.
  EXPECT_EQ(lines[3], "Anticipos: 3 900.25");
  EXPECT_NE(LastPrintedLines().front().find("Transportes Uno"), std::string::npos);
  EXPECT_EQ(LastPrintedLines()[1], "Reporte de Anticipos del operador Juan Pérez");
  Close();
}

// Saved queries are filed under the list's name and filter it in the order
// of its tab; the report prints what the query keeps.
TEST_F(AdvanceListTest, ASavedQueryFiltersTheListAndItsReport) {
  ProcedureDouble report("ReporteKVL03950");
  struct Query {
    const char* description;
    const char* filter;
    std::vector<std::string> ids;
  };
  // The first filter keeps the advances outside any settlement. The second keeps driver 1's
  // amounts over 200, so 300.25 and 500.00 pass and 100.00 drops out. Both results come in
  // descending trip order, the order of the tab the list opens on.
  const Query queries[] = {
      {"Sin liquidar", "TANT:KVL03960 = 0", {"5", "1", "4"}},
      {"Grandes de Juan", "TANT:KVL03956 = 1 AND TANT:KVL03958 > 200", {"5", "3"}},
  };
  for (const Query& q : queries) {
    SCOPED_TRACE(q.description);
    // Saved before the list opens so that the drop list can offer it; closing the list at the end
    // of each round keeps one query from filtering the next.
    ASSERT_GT(xplore::Queries().Save("BROWSEKVL03950", 0, q.description, q.filter), 0);
    Open();
    KVL_OK(server->PickEntry(kList, "Querys:", q.description));
    ASSERT_TRUE(server->Settle());
    EXPECT_FALSE(server->PendingMessage());
    EXPECT_EQ(Ids(), q.ids);
    KVL_OK(server->Press(kList, "&Reporte"));
    ASSERT_TRUE(server->Settle());
    EXPECT_EQ(report.Printed(0), q.ids);
    Close();
  }
}

TEST_F(AdvanceListTest, AnEmptyListCannotPrint) {
  // The table is emptied before opening, so the button's state comes from the first load and not
  // from a later refresh.
  Empty(Access::KVL03950);
  Open();
  EXPECT_TRUE(server->State(kList, "&Reporte")->disabled);
  Close();
}

}  // namespace
}  // namespace kvl::test
