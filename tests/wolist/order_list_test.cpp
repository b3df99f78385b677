// "Ordenes de Mantenimiento" as the workshop works it: the row colours by
// state, cancel and reactivate (refused once a task is delivered), the
// cancelled or delivered order opened only to be viewed, an order with
// posted parts not deleted, terminate and reopen at the working date, the
// report's title by tab with the tab's row kept after printing, select mode,
// and the toggles against another station's open form or change.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/abc/error/request.h"
#include "runtime/abc/files/fetch.h"
#include "runtime/abc/files/open_tables.h"
#include "runtime/ui/registry.h"
#include "runtime/ui/thread.h"
#include "support/procedure_double.h"
#include "tests/wolist/wolist_fixture.h"

namespace kvl::test::order_list_test {
namespace {

const std::string kList = "Ordenes de Mantenimiento";

class OrderListTest : public WorkOrdersTest {
 protected:
  void SetUp() override {
    WorkOrdersTest::SetUp();
    StoreCollaborator(1, "Juan Mecánico");
    StoreUnit(1, "T-101");
    StoreUnit(2, "T-202");
    StoreTrailer(1, "R-1");
  }
  void Open(BYTE request = 0) {
    ui::START([request] {
      GLOBALREQUEST = request;
      ui::FindProcedure("BrowseKVL09800")();
    });
    ASSERT_TRUE(server->WaitWindow(kList));
    ASSERT_TRUE(server->Settle());
  }
  ui::ControlState State(const std::string& control) {
    return server->State(kList, control).value_or(ui::ControlState{});
  }
  ui::Colour TextColour(int row) {
    const auto r = server->Row(kList, "?Browse:1", row);
    return r && !r->cells.empty() ? r->cells.front().textColour : ui::None;
  }
  void Close() { CloseList(kList, "&Cierra"); }
};

// Delivered is tested first, then overdue (the working date later than the
// promised one), then cancelled; any other row is open.
TEST_F(OrderListTest, RowColoursFollowTheOrdersState) {
  const struct {
    ULONG promised, delivery;
    BYTE cancelled;
    ui::Colour colour;
    const char* what;
  } cases[] = {{80001, 80003, 1, ui::Rgb(192, 192, 192), "delivered, overdue and cancelled"},
               {80004, 0, 1, ui::Rgb(255, 0, 0), "overdue and cancelled"},
               {80010, 0, 1, ui::Rgb(128, 0, 128), "cancelled on time"},
               {80005, 0, 0, ui::Rgb(0, 0, 160), "promised for the working date"},
               {0, 0, 0, ui::Rgb(255, 0, 0), "no promised date"},
               {80010, 0, 0, ui::Rgb(0, 0, 160), "open on time"}};
  ULONG n = 0;
  for (const auto& c : cases)
    StoreOrder({.number = ++n, .promised = c.promised, .delivery = c.delivery, .cancelled = c.cancelled});
  Open();
  for (std::size_t i = 0; i < std::size(cases); ++i)
    EXPECT_EQ(TextColour(static_cast<int>(i + 1)), cases[i].colour) << cases[i].what;
  Close();
}

// The task lines decide: one delivered task refuses both ways; otherwise
// the question names the way and Yes inverts the stored flag alone.
TEST_F(OrderListTest, CancelAndReactivateUnlessATaskIsDelivered) {
  const struct {
    BYTE cancelled;
    ULONG deliveredTask;
    const char* box;
    const char* after;
  } cases[] = {{0, 80003, "No puede cancelar la orden         1, tiene entregas parciales ...", "0/0"},
               {1, 80003, "No puede cancelar la orden         1, tiene entregas parciales ...", "0/1"},
               {0, 0, "¿ Desea Cancelar la orden de mantenimiento         1 ?", "0/1"},
               {1, 0, "¿ Desea Reactivar la orden de mantenimiento         1 ?", "0/0"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.box);
    Empty(Access::KVL09800);
    Empty(Access::KVL09910);
    StoreOrder({.number = 1, .cancelled = c.cancelled});
    StoreTaskLine(1, 10);
    StoreTaskLine(1, 11, c.deliveredTask);
    StoreOrder({.number = 2});
    StoreTaskLine(2, 10, 80004);  // another order's delivered task
    Open();
    KVL_OK(server->Press(kList, "&Cancela"));
    const ui::ShownMessage shown = Box(c.deliveredTask ? "OK" : "Yes");
    EXPECT_EQ(shown.text, c.box);
    EXPECT_EQ(shown.caption, c.deliveredTask ? "A V I S O" : "CONFIRMACION");
    ASSERT_TRUE(server->Settle());
    EXPECT_EQ(OrderState(1), c.after);
    Close();
  }
}

// Change and delete of a cancelled (tested first) or delivered order tell
// why and open the form to view; an order whose parts were posted to stock
// is not deleted; an open one opens as asked.
TEST_F(OrderListTest, ACancelledOrDeliveredOrderOpensOnlyToBeViewed) {
  const struct {
    BYTE cancelled;
    ULONG delivery, posted;
    const char* button;
    const char* box;
    std::vector<BYTE> requests;
  } cases[] = {
      {1, 0, 0, "&Modifica", "La orden de mantenimiento está cancelada ...", {Request::View}},
      {1, 80003, 0, "&Elimina", "La orden de mantenimiento está cancelada ...", {Request::View}},
      {0, 80003, 0, "&Modifica", "La orden de mantenimiento ya está entregada ...", {Request::View}},
      {0, 80003, 5, "&Elimina", "La orden de mantenimiento ya está entregada ...", {Request::View}},
      {0, 0, 5, "&Elimina", "No puede eliminar la orden         1, tiene refacciones afectadas al almacén ...", {}},
      {0, 0, 5, "&Modifica", "", {Request::Change}},
      {0, 0, 0, "&Elimina", "", {Request::Delete}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.button) + " " + c.box);
    Empty(Access::KVL09800);
    Empty(Access::KVL09900);
    StoreOrder({.number = 1, .delivery = c.delivery, .cancelled = c.cancelled});
    StorePartLine(1, 10, 7, "50.00", c.posted);
    ProcedureDouble form("UpdateKVL09800");
    Open();
    KVL_OK(server->Press(kList, c.button));
    if (*c.box) {
      const ui::ShownMessage shown = Box();
      EXPECT_EQ(shown.text, c.box);
      EXPECT_EQ(shown.caption, "A V I S O");
    }
    ASSERT_TRUE(server->Settle());
    EXPECT_EQ(form.Requests(), c.requests);
    EXPECT_EQ(OrderState(1), std::to_string(c.delivery) + "/" + std::to_string(c.cancelled));
    Close();
  }
}

// Terminating writes the traffic working date, not today's; reopening
// writes 0 again; the button reads as the highlighted order asks, and a
// delivered order cannot be cancelled.
TEST_F(OrderListTest, TerminateAndReopenAtTheWorkingDate) {
  StoreOrder({.number = 1, .promised = 80010});
  Open();
  EXPECT_FALSE(State("&Cancela").disabled);
  KVL_OK(server->Press(kList, "&Termina"));
  EXPECT_EQ(Box("Yes").text, "¿ Desea dar por terminada la Orden         1 ?");
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(OrderState(1), "80005/0");
  EXPECT_EQ(TextColour(1), ui::Rgb(192, 192, 192));
  EXPECT_TRUE(State("&Cancela").disabled);
  EXPECT_EQ(State("Abre").text, "Abre");
  KVL_OK(server->Press(kList, "Abre"));
  EXPECT_EQ(Box("Yes").text, "¿ Desea abrir la Orden         1 ?");
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(OrderState(1), "0/0");
  EXPECT_EQ(TextColour(1), ui::Rgb(0, 0, 160));
  KVL_OK(server->Press(kList, "&Termina"));
  EXPECT_EQ(Box("No").text, "¿ Desea dar por terminada la Orden         1 ?");
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(OrderState(1), "0/0") << "No writes nothing";
  Close();
}

// A tab held to the highlighted order's unit shows its own first row, and
// the buttons follow that row, not the one highlighted before.
TEST_F(OrderListTest, ButtonsFollowTheHeldTabsFirstRow) {
  StoreOrder({.number = 1, .equipment = 2});
  StoreOrder({.number = 2, .delivery = 80004, .equipment = 1});
  StoreOrder({.number = 3, .equipment = 1});
  Open();
  KVL_OK(server->PickRow(kList, "?Browse:1", 3));  // order 3, open
  ASSERT_TRUE(server->Settle());
  EXPECT_FALSE(State("&Cancela").disabled);
  EXPECT_EQ(State("&Termina").text, "&Termina");
  KVL_OK(server->PickTab(kList, "&4) Por Unidad"));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(Column(kList, 1), (std::vector<std::string>{"2", "3"}));
  EXPECT_TRUE(State("&Cancela").disabled) << "order 2 is delivered";
  EXPECT_EQ(State("Abre").text, "Abre");
  Close();
}

// The title names the tab's order or its chosen row; each printed row
// names the economic number of its own equipment; after printing the tab
// still shows the same unit's or trailer's orders.
TEST_F(OrderListTest, ReportTitleByTabAndTheTabsRowKept) {
  StoreOrder({.number = 1, .operation = 80003, .equipment = 1});
  StoreOrder({.number = 2, .operation = 80001, .kind = "Remolque", .equipment = 1});
  StoreOrder({.number = 3, .operation = 80002, .equipment = 2});
  StoreOrder({.number = 4, .operation = 80004, .equipment = 1});
  ProcedureDouble report("ReporteKVL09800");
  Open();
  const auto print = [&] {
    KVL_OK(server->Press(kList, "&Reporte"));
    ASSERT_TRUE(server->Settle());
  };
  print();
  EXPECT_EQ(report.Title(), "Reporte de Ordenes de Mantenimiento en orden numérico");
  EXPECT_EQ(report.Printed(0), (std::vector<std::string>{"1", "2", "3", "4"}));
  EXPECT_EQ(report.Printed(7), (std::vector<std::string>{"T-101", "R-1", "T-202", "T-101"}));

  KVL_OK(server->PickTab(kList, "&2) Por Fecha de Operación"));
  ASSERT_TRUE(server->Settle());
  print();
  EXPECT_EQ(report.Title(), "Reporte de Ordenes de Mantenimiento ordenado por fecha de operación");
  EXPECT_EQ(report.Printed(0), (std::vector<std::string>{"2", "3", "1", "4"}));

  // The unit tab holds to the highlighted order's unit; the trailer of the
  // same id is not a unit.
  KVL_OK(server->PickRow(kList, "?Browse:1", 3));  // order 1
  KVL_OK(server->PickTab(kList, "&4) Por Unidad"));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(Column(kList, 1), (std::vector<std::string>{"1", "4"}));
  print();
  EXPECT_EQ(report.Title(), "Reporte de Ordenes de Mantenimiento de la unidad T-101");
  EXPECT_EQ(Column(kList, 1), (std::vector<std::string>{"1", "4"})) << "the unit's orders after printing";

  KVL_OK(server->PickTab(kList, "&5) Por Remolque"));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(Column(kList, 1), (std::vector<std::string>{"2"}));
  print();
  EXPECT_EQ(report.Title(), "Reporte de Ordenes de Mantenimiento del remolque R-1");
  EXPECT_EQ(report.Printed(7), (std::vector<std::string>{"R-1"}));
  Close();
}

// As a picker the list answers 1 with the chosen order in the buffer, and 2
// when closed.
TEST_F(OrderListTest, SelectModeAnswersTheChosenOrder) {
  StoreOrder({.number = 1});
  StoreOrder({.number = 2});
  for (const bool choose : {true, false}) {
    SCOPED_TRACE(choose);
    std::atomic<int> response{-1};
    std::atomic<long> chosen{0};
    ui::START([&] {
      GLOBALREQUEST = Request::Select;
      ui::FindProcedure("BrowseKVL09800")();
      chosen = EMAN.KVL09801;
      response = GLOBALRESPONSE;
    });
    ASSERT_TRUE(server->WaitWindow(kList));
    ASSERT_TRUE(server->Settle());
    EXPECT_FALSE(State("&Selecciona").hidden);
    KVL_OK(server->PickRow(kList, "?Browse:1", 2));
    KVL_OK(server->Press(kList, choose ? "&Selecciona" : "&Cierra"));
    ASSERT_TRUE(ui::activity::WaitThreadsEnded(std::chrono::seconds(5)));
    EXPECT_EQ(response, choose ? Response::Completed : Response::Cancelled);
    if (choose) { EXPECT_EQ(chosen, 2); }
  }
}

// Another station's form holds the order: the toggle tells so and writes
// nothing. An order another station changed while the question was open
// is not toggled over that change.
TEST_F(OrderListTest, TogglesAgainstAnotherStation) {
  StoreOrder({.number = 1});
  Open();
  {
    FileManager& orders = *Access::KVL09800;
    OpenTables open({&orders});
    ASSERT_TRUE(Fetch(KVL09800::PKID_ORDEN, {ULONG{1}}));
    ASSERT_EQ(orders.Hold(0), Level::Benign);
    KVL_OK(server->Press(kList, "&Cancela"));
    EXPECT_EQ(Box("Yes").text, "¿ Desea Cancelar la orden de mantenimiento         1 ?");
    const ui::ShownMessage busy = Box();
    EXPECT_EQ(busy.text, "El Registro está ocupado por otro usuario ...");
    ASSERT_TRUE(server->Settle());
    orders.Release();
  }
  EXPECT_EQ(OrderState(1), "0/0");

  KVL_OK(server->Press(kList, "&Termina"));
  ASSERT_TRUE(server->WaitDialog());
  Exec("UPDATE KVL09800 SET KVL09804 = 80002 WHERE KVL09801 = 1");
  EXPECT_EQ(Box("Yes").text, "¿ Desea dar por terminada la Orden         1 ?");
  const ui::ShownMessage changed = Box();
  EXPECT_EQ(changed.text,
            "La orden de mantenimiento         1 fue modificada por otro usuario, no se realizó el cambio ...");
  EXPECT_EQ(changed.caption, "A V I S O");
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(OrderState(1), "80002/0") << "the other station's date stays";
  EXPECT_EQ(TextColour(1), ui::Rgb(192, 192, 192)) << "the list shows it as stored";
  Close();
}

}  // namespace
}  // namespace kvl::test
