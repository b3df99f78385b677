// The printed service order: the queue filled from the saved order (the
// collaborator or the supplier responsible, a tyre no longer in the
// register, notes cut at 20 characters) and its pages: the order box on
// every page, a depth of 0 printed blank, the sum once after the last line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/abc/files/fetch.h"
#include "runtime/abc/files/open_tables.h"
#include "runtime/report/page.h"
#include "tests/report/report_fixture.h"
#include "tests/tservice/tservice_fixture.h"
#include "tyres/service/order_print.h"

namespace kvl::test::order_print_test {
namespace {

// Checks the printed order in two separate steps: filling the queue from stored records, and
// laying a queue out in pages. Fill makes the order the current record, lets FillOrderPrint build
// the queue from it and hands back copies of the rows. The page test needs no stored order: it
// builds its rows by hand, prints them through a scripted interface and reads the text of the
// previewed pages.
class OrderPrintTest : public ServiceTest {
 protected:
  std::vector<tservice::OrderPrintRow> Fill(ULONG order) {
    OpenTables open({&*Access::KVL04800});
    // FillOrderPrint is given only the queue, so the order has to be fetched first. EXPECT is used
    // because ASSERT cannot return from a function that gives back a value.
    EXPECT_TRUE(Fetch(KVL04800::PKORDEN, {order}));
    tservice::OrderPrint queue;
    tservice::FillOrderPrint(queue);
    std::vector<tservice::OrderPrintRow> rows;
    for (const tservice::OrderPrintRow& r : queue.Rows()) rows.push_back(r);
    return rows;
  }
};

TEST_F(OrderPrintTest, TheQueueNamesWhoServesTheOrderAndEachTyre) {
  StoreServiceType(1, "Reparación", "Cualquiera", "Interno");
  StoreServiceType(2, "Renovado", "En Almacén", "Externo");
  Store(Access::KVL01600, [] {
    COL.KVL01601 = 3;
    COL.KVL01602 = "Juan Pérez";
  });
  StoreSupplier(5, "", "Llantera del Norte");
  StoreTyre({.id = 1, .serial = "S-1", .economic = "E-1"});
  // Stored field by field because StoreOrder sets no notes, and this order needs a text longer
  // than 20 characters.
  Store(Access::KVL04800, [] {
    MMOVL.KVL04801 = 12;
    MMOVL.KVL04805 = 1;
    MMOVL.KVL04807 = 3;
    MMOVL.KVL04815 = "Revisar válvulas y rin completo";
  });
  StoreLine(12, 1, 0, 0, "100.25");
  StoreLine(12, 8, 0, 0, "50");  // a tyre no longer in the register
  StoreOrder(13, 2, 0, 5);
  StoreLine(13, 1);

  const std::vector<tservice::OrderPrintRow> internal = Fill(12);
  ASSERT_EQ(internal.size(), 2u);
  const tservice::OrderPrintRow& a = internal[0];
  EXPECT_EQ(a.QTIPO, "Reparación");
  EXPECT_EQ(a.QNASIGNADO, 3);
  EXPECT_EQ(a.QAASIGNADO, "");
  EXPECT_EQ(a.QTXTASINADO, "Juan Pérez");
  // The cut falls inside "rin": the r is the 20th character, with "á" counted as one.
  EXPECT_EQ(a.QOBSERVACIONES, "Revisar válvulas y r");
  EXPECT_EQ(a.QNECONOMICO, "E-1");
  // Tyre 8 was never stored, yet its line keeps its row, with this text in place of the tyre's
  // economic number.
  EXPECT_EQ(internal[1].QNECONOMICO, "NO DEFINID");
  const std::vector<tservice::OrderPrintRow> external = Fill(13);
  ASSERT_EQ(external.size(), 1u);
  // The same two fields now hold the supplier's number and name, where order 12 had the
  // collaborator's.
  EXPECT_EQ(external[0].QNASIGNADO, 5);
  EXPECT_EQ(external[0].QTXTASINADO, "Llantera del Norte");
}

TEST_F(OrderPrintTest, PagesRepeatTheOrderAndCloseOnceWithTheSum) {
  GLO.NOMBRE = "TRANSPORTES DEL NORTE SA DE CV";
  tservice::OrderPrint q;
  tservice::OrderPrintRow row;
  row.QFOLIO = 17;
  row.QTIPO = "Renovado";
  row.QNASIGNADO = 5;
  row.QTXTASINADO = "Llantera del Norte";
  row.QOBSERVACIONES = "Urgente";
  // The order's own fields are set once and go into every row; only the tyre's change. Seventy
  // rows are enough to pass one page, and only the first has a depth of 0.
  for (int i = 1; i <= 70; ++i) {
    row.QID_LLANTA = i;
    row.QNECONOMICO = "E-" + std::to_string(i);
    row.QPROF = i == 1 ? 0 : 12;
    row.QCOSTO = Decimal<11, 2>("10.50");
    q.Add(row);
  }
  ScriptedUi ui;
  ui.answers = {1};
  RecordingPrinter printer;
  tservice::PrintOrder(q, ui, printer);
  // With a single page, neither the repeated order box nor the single closing would be put to the
  // test.
  ASSERT_GE(ui.previewed.size(), 2u);
  int closings = 0;
  for (const report::Page& page : ui.previewed) {
    const std::string text = report::ReadingText(page);
    EXPECT_NE(text.find("TRANSPORTES DEL NORTE SA DE CV"), std::string::npos);
    EXPECT_NE(text.find("Orden: 17"), std::string::npos) << "the order on every page";
    EXPECT_NE(text.find("Llantera del Norte"), std::string::npos);
    if (page.FindText("IMPORTE:")) {
      ++closings;
      // 70 lines at 10.50 make 735.00, so the sum covers the rows of all pages and not just the
      // last one's.
      EXPECT_NE(text.find("IMPORTE: 735.00"), std::string::npos);
      EXPECT_NE(text.find("Urgente"), std::string::npos);
    }
  }
  EXPECT_EQ(closings, 1);
  const std::string first = report::ReadingText(ui.previewed.front());
  EXPECT_NE(first.find("1 E-1 10.50"), std::string::npos) << "a depth of 0 prints blank, without mm.";
  EXPECT_NE(first.find("2 E-2 12mm. 10.50"), std::string::npos);
}

}  // namespace
}  // namespace kvl::test
