// The printed order: the queue filled from the order and its stored lines
// (a missing task, a missing mechanic, no mechanic, a trailer, long
// observations, no lines at all) and the pages it prints: the heading on
// every page, the sum once after the last line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "maintenance/work_orders/printed_order.h"
#include "runtime/abc/files/fetch.h"
#include "runtime/abc/files/open_tables.h"
#include "runtime/report/page.h"
#include "tests/report/report_fixture.h"
#include "tests/woform/woform_fixture.h"

namespace kvl::test::printed_order_test {
namespace {

// Two halves of the printed order are checked apart from each other. The first test stores an
// order, fetches it and lets FillOrderPrint build the queue, comparing its rows field by field;
// the second fills a queue by hand and reads the pages PrintOrder previews. Each queue row carries
// both the order's heading and one task line, so a heading can be read from the first row even
// when the order has no lines.
class PrintedOrderTest : public WorkOrderFormTest {
 protected:
  void SetUp() override {
    WorkOrderFormTest::SetUp();
    // The company name is expected at the head of each page in the page test, which doesn't set it
    // itself.
    GLO.NOMBRE = "TRANSPORTES DEL NORTE SA DE CV";
    StoreCollaborator(1, "Juan Mecánico");
    StoreCollaborator(2, "Ana Supervisora");
    StoreFullUnit(1, "T-101", 0, 0);
    StoreFullTrailer(1, "R-1", 0);
    // Only task 10 exists; lines naming task 11 or 12 must fall back to the undefined text.
    StoreFullTask({.id = 10, .name = "Afinación mayor"});
  }
  // FillOrderPrint gets no order number, so the order has to be in its table's buffer first; the
  // Fetch puts it there. A failed fetch is only an EXPECT, because gtest's fatal assertions can't
  // be used in a function that returns a value.
  workorders::OrderPrint Fill(ULONG order, const workorders::OrderShown& shown) {
    OpenTables open({&*Access::KVL09800});
    EXPECT_TRUE(Fetch(KVL09800::PKID_ORDEN, {order}));
    workorders::OrderPrint queue;
    workorders::FillOrderPrint(queue, shown);
    return queue;
  }
  // Flattens the line part of each row to task, description, mechanic, mechanic's name and cost. A
  // line without a mechanic leaves the name empty, which shows as two spaces: "12 NO DEFINIDA 0
  // 0.00".
  static std::vector<std::string> Described(workorders::OrderPrint& q) {
    std::vector<std::string> out;
    for (const workorders::OrderPrintRow& r : q.Rows())
      out.push_back(std::to_string(r.QTAREA) + " " + r.QDESCRIPCION + " " + std::to_string(r.QDCOLABORADOR) + " " +
                    r.QDTXTCOLABORADOR + " " + r.QCOSTO.ToString());
    return out;
  }
};

TEST_F(PrintedOrderTest, TheQueueTakesTheOrderAndItsLines) {
  StoreOrder({.number = 1, .kind = "Unidad", .equipment = 1, .kilometres = 1200, .hours = 40, .collaborator = 1,
              .supplier = 4, .supplierKey = "AB"});
  StoreTaskLine(1, 10, 0, "100.00");
  StoreTaskLine(1, 11, 0, "50.00");  // a task that no longer exists
  StoreTaskLine(1, 12, 0, "0.00");
  // The mechanics are set by SQL after the lines are stored. Task 12 keeps mechanic 0, so the test
  // tells "none given" (blank name) from "given but not found" (NO DEFINIDO, mechanic 9).
  Exec("UPDATE KVL09910 SET KVL09913 = 1 WHERE KVL09912 = 10");
  Exec("UPDATE KVL09910 SET KVL09913 = 9 WHERE KVL09912 = 11");  // no such mechanic
  // No WHERE is needed while order 1 is the only order; order 2 is stored further down. The 1,200
  // characters exceed the 1,000 the queue keeps.
  Exec("UPDATE KVL09800 SET KVL09820 = '" + std::string(1200, 'x') + "'");
  // The last value, 2, is the supervisor's collaborator number, resolved to "Ana Supervisora"; the
  // other three texts reach the heading as given.
  workorders::OrderPrint q = Fill(1, {"T-101", "Pedro Operador", "Refacciones del Norte", 2});
  EXPECT_EQ(Described(q), (std::vector<std::string>{"10 Afinación mayor 1 Juan Mecánico 100.00",
                                                    "11 NO DEFINIDA 9 NO DEFINIDO 50.00", "12 NO DEFINIDA 0  0.00"}));
  const workorders::OrderPrintRow& head = q.Rows().front();
  EXPECT_EQ(head.QTEQUIPO, "Unidad");
  EXPECT_EQ(head.QNECONOMICO, "T-101");
  EXPECT_EQ(head.QMARCA, "Kenworth");
  EXPECT_EQ(head.QMODELO, "T800");
  EXPECT_EQ(head.QPLACAS, "ABC1234");
  EXPECT_EQ(head.QSUPERVISOR, "Ana Supervisora");
  EXPECT_EQ(head.QTXTCOLABORADOR, "Juan Mecánico");
  EXPECT_EQ(head.QOPERADOR, "Pedro Operador");
  EXPECT_EQ(head.QKILOMETRAJE, 1200);
  EXPECT_EQ(head.QSHORAS, 40);
  EXPECT_EQ(head.QNPROVEE, 4);
  EXPECT_EQ(head.QAPROVEE, "AB");
  EXPECT_EQ(head.QTXTPROVEE, "Refacciones del Norte");
  EXPECT_EQ(head.QOBSERVACIONES.size(), 1000u) << "observations cut at 1,000";

  // A trailer's order without lines: no model, no driver, one heading row.
  StoreOrder({.number = 2, .kind = "Remolque", .equipment = 1, .kilometres = 0, .collaborator = 1});
  // A driver's name is passed on purpose: the queue must drop it because the order is for a
  // trailer.
  workorders::OrderPrint t = Fill(2, {"R-1", "Pedro Operador", "", 2});
  // An order without lines still gives one row, otherwise there would be no heading to print. The
  // check is fatal because front() on an empty queue is undefined.
  ASSERT_EQ(t.Records(), 1u);
  EXPECT_EQ(t.Rows().front().QMARCA, "Fruehauf");
  EXPECT_EQ(t.Rows().front().QMODELO, "");
  EXPECT_EQ(t.Rows().front().QOPERADOR, "");
  EXPECT_EQ(t.Rows().front().QTAREA, 0);
  EXPECT_EQ(t.Rows().front().QDESCRIPCION, "");
}

TEST_F(PrintedOrderTest, PagesRepeatTheHeadingAndCloseOnce) {
  // One row object is reused: the heading fields are set once and repeat in all 60 records, while
  // the loop changes just the task, its description and its cost.
  workorders::OrderPrint q;
  workorders::OrderPrintRow row;
  row.QFOLIO = 17;
  row.QTEQUIPO = "Remolque";
  row.QNECONOMICO = "R-1";
  row.QKILOMETRAJE = 0;
  row.QSHORAS = 12;
  row.QSUPERVISOR = "Ana Supervisora";
  row.QTXTCOLABORADOR = "Juan Mecánico";
  row.QOBSERVACIONES = "Revisar luces traseras";
  for (int i = 1; i <= 60; ++i) {
    row.QTAREA = i;
    row.QDESCRIPCION = "Tarea " + std::to_string(i);
    row.QCOSTO = Decimal<11, 2>("10.50");
    q.Add(row);
  }
  ScriptedUi ui;
  ui.answers = {1};
  RecordingPrinter printer;
  workorders::PrintOrder(q, ui, printer);
  // With a single page, neither the repeated heading nor the single closing would be put to the
  // test.
  ASSERT_GE(ui.previewed.size(), 2u);
  int closings = 0;
  for (const report::Page& page : ui.previewed) {
    const std::string text = report::ReadingText(page);
    EXPECT_NE(text.find("ORDEN DE MANTENIMIENTO"), std::string::npos);
    EXPECT_NE(text.find("TRANSPORTES DEL NORTE SA DE CV"), std::string::npos);
    EXPECT_NE(text.find("Orden: 17"), std::string::npos) << "the order on every page";
    if (page.FindText("IMPORTE:")) {
      ++closings;
      // The sum covers the whole order and not the page: 60 lines of 10.50 make 630.00.
      EXPECT_NE(text.find("IMPORTE: 630.00"), std::string::npos);
      EXPECT_NE(page.FindText("Supervisor"), nullptr);
      EXPECT_NE(text.find("Ana Supervisora"), std::string::npos);
      EXPECT_NE(text.find("Revisar luces traseras"), std::string::npos);
    }
  }
  EXPECT_EQ(closings, 1);
  // One closing could still stand on an earlier page, so its place on the last one is checked as
  // well.
  EXPECT_NE(ui.previewed.back().FindText("IMPORTE:"), nullptr);
  // A trailer's 0 kilometres print blank.
  EXPECT_NE(report::ReadingText(ui.previewed.front()).find("Kilometraje: Horas de Servicio: 12"), std::string::npos);

  // An order without lines: one empty line, the sum 0.00.
  workorders::OrderPrint empty;
  // Same shape as the single row an order without lines gives: a heading with task 0 and no cost.
  workorders::OrderPrintRow head;
  head.QFOLIO = 18;
  empty.Add(head);
  ScriptedUi ui2;
  ui2.answers = {1};
  workorders::PrintOrder(empty, ui2, printer);
  ASSERT_EQ(ui2.previewed.size(), 1u);
  EXPECT_NE(report::ReadingText(ui2.previewed.front()).find("IMPORTE: 0.00"), std::string::npos);
}

}  // namespace
}  // namespace kvl::test
