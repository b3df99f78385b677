// The assignment form as a user drives it: posted lines locked, F8 then
// save taking the posting out of stock, F8 then cancel keeping the stamp,
// a new line's total, and the requests it refuses.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <limits>
#include <string>
#include <vector>

#include "maintenance/work_orders/assignment.h"
#include "runtime/abc/error/request.h"
#include "runtime/ui/thread.h"
#include "support/outcome.h"
#include "wopost/wopost_fixture.h"

namespace kvl::test::assignment_test {
namespace {

using Strings = std::vector<std::string>;
// The title in change mode. View mode shows the same form under "Consulta " plus this text, so the
// view test has to look for that longer title.
const std::string kForm = "Asignación de Recursos";
constexpr ULONG kAll = std::numeric_limits<ULONG>::max();

class AssignmentTest : public WorkOrderPostingTest {
 protected:
  // Average costs come to 100.00 / 10.000 = 10.00 for article 10 and 80.00 / 4.000 = 20.00 for
  // article 11. Posting therefore leaves order 1 with two lines of 20.00 each and order 2 with one
  // of 30.00, all stamped before a test opens the form.
  void SetUp() override {
    WorkOrderPostingTest::SetUp();
    ArticleKeys("Numérica");
    StoreArticle(10, "", "Filtro de aceite");
    StoreArticle(11, "", "Balata");
    Basics();
    Initial(10, 0, "10.000", "100.00");
    Initial(11, 0, "4.000", "80.00");
    Order(1, kDay);
    Part({.order = 1, .quantity = "2.000"});
    Part({.order = 1, .article = 11, .quantity = "1.000"});
    Order(2, kDay);
    Part({.order = 2, .quantity = "3.000"});
    ASSERT_EQ(wopost::Post({0, kAll, kDay, kDay}).lines, 3);
  }
  // The form over an order, with the request given, on a thread of its own.
  void Open(ULONG order, BYTE request) {
    // Cleared so that a second Open in one test cannot pass on the first form's answer; an order
    // not on file also leaves it at -1.
    response = -1;
    ui::START([this, order, request] {
      const OpenTables open({Access::KVL09800});
      if (!Fetch(KVL09800::PKID_ORDEN, order)) return;
      GLOBALREQUEST = request;
      UpdateAsignaRecursos();
      response = GLOBALRESPONSE;
    });
  }
  // The form's thread writes response after the form returns, so tests read it only once this has
  // returned true.
  bool Closed() { return ui::activity::WaitThreadsEnded(std::chrono::seconds(10)); }
  // The tests read column 5 as the article's description, 8 as the line's total and 9 as its
  // posting stamp.
  std::string CellAt(int row, int column) {
    return std::string(text::Clip(text::TrimLeft(server->Cell(kForm, "?Lista", row, column).text)));
  }
  // Clears the stamp in the form's list; the stored line and the stock change when the form is
  // saved. The ASSERT here leaves this helper alone, not the calling test.
  void Unpost(int row) {
    KVL_OK(server->PickRow(kForm, "?Lista", row));
    KVL_OK(server->Key(kForm, ui::key::F(8), "?Lista"));
    const ui::ShownMessage asked = Box("Yes");
    EXPECT_EQ(asked.text, "¿ Desea desafectar el artículo ?");
    EXPECT_EQ(asked.caption, "CONFIRMACION");
    ASSERT_TRUE(server->Settle());
  }
  std::atomic<int> response{-1};
};

TEST_F(AssignmentTest, PostedLinesAreLockedUntilF8AndTheSaveTakesThePostingOut) {
  Open(1, Request::Change);
  ASSERT_TRUE(server->WaitWindow(kForm));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(Shown(kForm, "LOC:TOTAL"), "40.00");
  EXPECT_EQ(CellAt(1, 5), "Filtro de aceite");
  EXPECT_EQ(CellAt(1, 9), "20");
  // A posted line is neither deleted nor changed.
  KVL_OK(server->PickRow(kForm, "?Lista", 1));
  KVL_OK(server->Press(kForm, "?Lista:Elimina"));
  // Settling first gives a message time to appear, so that finding none pending means the delete
  // was ignored.
  ASSERT_TRUE(server->Settle());
  EXPECT_FALSE(server->PendingMessage().has_value());
  EXPECT_EQ(server->RowCount(kForm, "?Lista"), 2);

  Unpost(1);
  EXPECT_EQ(CellAt(1, 9), "0");
  // F8 on a line not posted asks nothing.
  KVL_OK(server->Key(kForm, ui::key::F(8), "?Lista"));
  ASSERT_TRUE(server->Settle());
  EXPECT_FALSE(server->PendingMessage().has_value());
  // Now it may be deleted.
  KVL_OK(server->Press(kForm, "?Lista:Elimina"));
  EXPECT_EQ(Box("Yes").caption, "CONFIRMACION");
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(server->RowCount(kForm, "?Lista"), 1);
  KVL_OK(server->Press(kForm, "&Acepta"));
  ASSERT_TRUE(Closed());
  EXPECT_EQ(response, Response::Completed);
  EXPECT_EQ(Parts(), (Strings{"1:11 1.000 20.00 20.00 20", "2:10 3.000 10.00 30.00 20"}));
  EXPECT_EQ(Lines(), (Strings{"1#2 11 1.000 20.00 20.00 0", "2#1 10 3.000 10.00 30.00 0"}));
  // Article 10 had 2.000 + 3.000 = 5.000 out at 50.00; the deleted line gives back 2.000 and
  // 20.00.
  EXPECT_EQ(Stock0(), (Strings{"10 in 0.000/0.00 out 3.000/30.00", "11 in 0.000/0.00 out 1.000/20.00"}));
  EXPECT_EQ(Headers().size(), 2u);

  // The last line of a movement unposted takes the movement with it.
  Open(2, Request::Change);
  ASSERT_TRUE(server->WaitWindow(kForm));
  ASSERT_TRUE(server->Settle());
  Unpost(1);
  KVL_OK(server->Press(kForm, "&Acepta"));
  ASSERT_TRUE(Closed());
  // Index 1 because order 1 still has one part ahead of it. The unposted line keeps its costs and
  // loses only its stamp.
  EXPECT_EQ(Parts()[1], "2:10 3.000 10.00 30.00 0");
  EXPECT_EQ(Headers(), Strings{"0 80000 M/1 MANTENIMIENTO 0 1 Unidad 4"});
  EXPECT_EQ(Stock0(), (Strings{"10 in 0.000/0.00 out 0.000/0.00", "11 in 0.000/0.00 out 1.000/20.00"}));
  // Posted again by the next run.
  EXPECT_EQ(wopost::Post({0, kAll, kDay, kDay}).lines, 1);
  EXPECT_EQ(Stock0()[0], "10 in 0.000/0.00 out 3.000/30.00");
}

// The list shows stamp 0 after F8, yet cancelling leaves the parts, movement lines and stock as
// posted: 2.000 + 3.000 = 5.000 of article 10 are still out.
TEST_F(AssignmentTest, F8ThenCancelKeepsTheStampAndTheStock) {
  Open(1, Request::Change);
  ASSERT_TRUE(server->WaitWindow(kForm));
  ASSERT_TRUE(server->Settle());
  Unpost(2);
  EXPECT_EQ(CellAt(2, 9), "0");
  KVL_OK(server->Press(kForm, "&Cancela"));
  Box("Yes");
  ASSERT_TRUE(Closed());
  EXPECT_EQ(response, Response::Cancelled);
  EXPECT_EQ(Parts(), (Strings{"1:10 2.000 10.00 20.00 20", "1:11 1.000 20.00 20.00 20", "2:10 3.000 10.00 30.00 20"}));
  EXPECT_EQ(Lines().size(), 3u);
  EXPECT_EQ(Stock0(), (Strings{"10 in 0.000/0.00 out 5.000/50.00", "11 in 0.000/0.00 out 1.000/20.00"}));
}

TEST_F(AssignmentTest, ANewLineTakesItsArticleAndItsTotal) {
  // Delivery date 0 means an open order, and no posting runs after it is stored, so its new line
  // ends with stamp 0.
  Order(3, 0);
  Open(3, Request::Change);
  ASSERT_TRUE(server->WaitWindow(kForm));
  ASSERT_TRUE(server->Settle());
  KVL_OK(server->Press(kForm, "?Lista:Agrega"));
  KVL_OK(server->Type(kForm, "?EdRefaccion", "11"));
  KVL_OK(server->Type(kForm, "?EdCantidad", "2.5"));
  KVL_OK(server->Type(kForm, "?EdCosto", "10.00"));
  KVL_OK(server->Key(kForm, ui::key::Enter, "?EdCosto"));
  ASSERT_TRUE(server->Settle());
  ASSERT_EQ(server->RowCount(kForm, "?Lista"), 1);
  EXPECT_EQ(CellAt(1, 5), "Balata");
  // 2.5 x 10.00 = 25.00, worked out by the form from the typed quantity and cost.
  EXPECT_EQ(CellAt(1, 8), "25.00");
  EXPECT_EQ(Shown(kForm, "LOC:TOTAL"), "25.00");
  KVL_OK(server->Press(kForm, "&Acepta"));
  ASSERT_TRUE(Closed());
  EXPECT_EQ(Parts().back(), "3:11 2.500 10.00 25.00 0");
}

TEST_F(AssignmentTest, ViewModeOnlyShowsAndInsertOrDeleteIsRefused) {
  Open(1, Request::View);
  ASSERT_TRUE(server->WaitWindow("Consulta Asignación de Recursos"));
  ASSERT_TRUE(server->Settle());
  EXPECT_TRUE(server->State("Consulta Asignación de Recursos", "&Acepta").value_or(ui::ControlState{}).disabled);
  KVL_OK(server->Press("Consulta Asignación de Recursos", "&Cancela"));
  ASSERT_TRUE(Closed());
  EXPECT_EQ(response, Response::Cancelled);
  const struct {
    BYTE request;
    const char* text;
  } refused[] = {{Request::Insert, "Esta forma no puede ser usada para agregar un registro"},
                 {Request::Delete, "Esta forma no puede ser usada para eliminar un registro"}};
  // A refused request shows its message and ends as cancelled without the test having to close a
  // form window.
  for (const auto& c : refused) {
    Open(1, c.request);
    const ui::ShownMessage shown = Box();
    EXPECT_EQ(shown.text, c.text);
    EXPECT_EQ(shown.caption, "Operación Inválida");
    ASSERT_TRUE(Closed());
    EXPECT_EQ(response, Response::Cancelled);
  }
  EXPECT_EQ(Parts().size(), 3u);
}

}  // namespace
}  // namespace kvl::test
