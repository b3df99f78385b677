// What the two windows' "&Reporte" hands their reports: the heading lines,
// the copies of order and kind, and the rows of the clients in the range as
// the movement type, "Ingresos" and the currency choose them.
#include <gtest/gtest.h>

#include <string>

#include "rcvdaily/rcvdaily_fixture.h"
#include "receivables/reports/daily_movements.h"
#include "receivables/reports/statement.h"

namespace kvl::test::fill_test {
namespace {

// Two peso invoices and a payment fall on day 5 and a dollar invoice on day 4, so the daily range
// of day 5 alone leaves the dollar one out.
class Fill : public ReportsTest {
 protected:
  void SetUp() override {
    ReportsTest::SetUp();
    Type({.id = 1, .name = "Factura"});
    Type({.id = 2, .name = "Pago", .nature = "Crédito", .parent = 0, .monetary = 1});
    Type({.id = 3, .name = "Factura Dlls", .dollars = 1});
    Client(10);
    Client(20);
    Parent({.folio = 1, .date = Day(5), .pesos = "100"});
    // The type defaults to 2, the payment. Its receipt number is what lets it through under
    // "Ingresos", where the invoices drop out.
    Child({.parentFolio = 1, .folio = 2, .date = Day(5), .pesos = "40", .receipt = 9});
    Parent({.client = 20, .folio = 3, .date = Day(5), .pesos = "50"});
    Parent({.client = 20, .type = 3, .folio = 4, .date = Day(4), .pesos = "200", .dollars = "10", .rate = "20"});
  }
  // Writes the rows as client:type/folio in queue order, so order is checked along with choice:
  // client 10's payment comes after client 20's invoice because the rows run by type first. Queue
  // positions count from 1, and Get must load a record before its fields are read.
  static std::string Listed(Queue<rcvreports::DailyRow>& q) {
    std::string s;
    for (std::size_t i = 1; i <= q.Records(); ++i) {
      q.Get(i);
      s += (s.empty() ? "" : " ") + std::to_string(q->QCTENUM) + ":" + std::to_string(q->QTMOV) + "/" +
           std::to_string(q->QFOLIO);
    }
    return s;
  }
};

TEST_F(Fill, TheDailyWindowHandsItsReportTheHeadingAndTheRowsOfItsChoice) {
  struct Case {
    const char* what;
    const char* type;
    ULONG typeId;
    ULONG fromClient;
    const char* heading;
    const char* listed;
  } cases[] = {
      {"every movement", "Todos", 0, 0, "Reporte Diario de Movimientos, (Detalle), ( 05/01/2009 - 05/01/2009 )",
       "10:1/1 20:1/3 10:2/2"},
      {"incomes: the payment from a receipt", "Ingresos", 0, 0,
       "Reporte Diario de Movimientos, (Detalle), ( 05/01/2009 - 05/01/2009 )", "10:2/2"},
      {"one type, named in the heading", "Pago", 2, 0, "Reporte Diario de Pago, (Detalle), ( 05/01/2009 - 05/01/2009 )",
       "10:2/2"},
      {"the range from client 20", "Todos", 0, 20,
       "Reporte Diario de Movimientos, (Detalle), ( 05/01/2009 - 05/01/2009 )", "20:1/3"},
  };
  for (const Case& c : cases) {
    rcvreports::Parameters p = Opening(Day(5), Day(5));
    p.type = c.type;
    p.typeId = c.typeId;
    // 0 leaves the range open at its start; 20 drops client 10's rows.
    p.clients.fromNumber = c.fromClient;
    rcvreports::Headings h;
    Queue<rcvreports::DailyRow> rows;
    const std::size_t filled = rcvreports::FillDaily(p, h, rows);
    EXPECT_EQ(filled, rows.Records()) << c.what;
    EXPECT_EQ(h.lines[0], c.heading) << c.what;
    EXPECT_EQ(Listed(rows), c.listed) << c.what;
    EXPECT_EQ(h.order, "Numérico");
    EXPECT_EQ(h.kind, "Detalle");
  }
}

// With "Dolares" one row remains. Type 3 is the only dollar type stored and its invoice falls a
// day before the period, so the row stands for an opening balance and not for a movement inside
// the range.
TEST_F(Fill, TheStatementWindowNamesItsCurrencyBeforeTheRange) {
  struct Case {
    const char* currency;
    const char* line2;
    std::size_t rows;
  } cases[] = {{"Todas", "Del Cliente Inicial al Final en orden Numérico", 3},
               {"Pesos", "(Solo Pesos), Del Cliente Inicial al Final en orden Numérico", 3},
               {"Dolares", "(Solo Dolares), Del Cliente Inicial al Final en orden Numérico", 1}};
  for (const Case& c : cases) {
    rcvreports::Parameters p = Opening(Day(5), Day(31), "Totales");
    p.currency = c.currency;
    rcvreports::Headings h;
    // Set before FillStatement, which receives headings that already hold the range. The expected
    // line keeps that text, with the currency in front when one is chosen.
    h.lines[1] = rcvreports::RangeLine(p);
    Queue<rcvreports::StatementRow> rows;
    EXPECT_EQ(rcvreports::FillStatement(p, h, rows), c.rows) << c.currency;
    EXPECT_EQ(h.lines[0], "Reporte Auxiliar de Clientes, (Totales), ( 05/01/2009 - 31/01/2009 )");
    EXPECT_EQ(h.lines[1], c.line2);
    EXPECT_EQ(h.kind, "Totales");
  }
}

}  // namespace
}  // namespace kvl::test
