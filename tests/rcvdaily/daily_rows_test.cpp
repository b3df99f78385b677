// The rows of the daily movements report off a small ledger: which
// movements the period, the movement type, "Ingresos" and the currency keep,
// what a row carries of its movement, the order and groups they print in,
// and the movement types the window offers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rcvdaily/rcvdaily_fixture.h"
#include "receivables/reports/daily_movements_rows.h"

namespace kvl::test::daily_rows_test {
namespace {

using rcvreports::Currency;
using rcvreports::DailyChoice;
using rcvreports::DailyRow;
using rcvreports::Group;

// Tests fill the ledger through the inherited helpers and then compare the rows that come out.
// `client` must be set before `Rows` runs, either by `Ledger` or by the test itself.
class DailyRows : public ReceivablesTest {
 protected:
  // Types: an invoice and its payment and credit note in pesos, an invoice
  // and its payment in dollars.
  void Ledger() {
    Type({.id = 1, .name = "Factura", .controlsVat = 1});
    Type({.id = 2, .name = "Pago", .nature = "Crédito", .parent = 0, .monetary = 1, .controlsVat = 1});
    // The blanks after the nature are deliberate: the row test expects this type's amount among
    // the credits all the same.
    Type({.id = 3, .name = "Nota de Crédito", .nature = "Crédito  ", .parent = 0, .controlsVat = 1});
    Type({.id = 4, .name = "Factura Dlls", .dollars = 1});
    Type({.id = 5, .name = "Pago Dlls", .nature = "Crédito", .parent = 0, .monetary = 1, .dollars = 1});
    client = Client(10);
    // A parent that names no type is listed as type 1 and a child that names none as type 2, so
    // folio 1 prints as "1/1" and folio 11 as "2/11". Dated day 3, this invoice falls outside the
    // one-day period while its payment on day 5 falls inside.
    Parent({.folio = 1, .date = Day(3), .pesos = "116", .vat = "16", .retention = "4"});
    Parent({.folio = 2, .date = Day(5), .due = Day(20), .pesos = "232", .vat = "32"});
    Parent({.type = 4, .folio = 3, .date = Day(5), .pesos = "2000", .dollars = "100", .rate = "20"});
    // Type 9 is never declared. The date lies inside the tested period, so a row kept by mistake
    // would show up as "9/9".
    Parent({.type = 9, .folio = 9, .date = Day(5), .pesos = "10"});  // its type is gone
    Child({.parentFolio = 1, .folio = 11, .date = Day(5), .pesos = "58", .receipt = 7});
    // No receipt here, unlike folios 11 and 15 of the same day, which is what separates it from
    // them in the incomes case.
    Child({.parentFolio = 2, .type = 3, .folio = 12, .date = Day(5), .pesos = "29"});
    Child({.parentFolio = 2, .folio = 13, .date = Day(6), .pesos = "10", .receipt = 8});
    Child({.parentFolio = 99, .folio = 14, .date = Day(5), .pesos = "5"});  // its parent is gone
    // The pesos are the dollars at the rate, 50 x 20 = 1000, so a row that took the wrong amount
    // would show a clearly different figure.
    Child({.parentType = 4, .parentFolio = 3, .type = 5, .folio = 15, .date = Day(5), .pesos = "1000",
           .dollars = "50", .rate = "20", .receipt = 9});
  }

  // Runs the report for `client` alone, with a new queue, `Types` and `Parents` on each call, so
  // nothing carries over from one case to the next. A null `byMovement` means movements bring no
  // group of their own.
  std::vector<DailyRow> Rows(const DailyChoice& choice, const rcvreports::ParentGroup* byMovement = nullptr) {
    Queue<DailyRow> q;
    rcvreports::Types types;
    rcvreports::Parents parents;
    rcvreports::AddDailyRows(client, {}, byMovement, choice, types, parents, q);
    std::vector<DailyRow> rows;
    // Queue positions count from 1. `Get` loads a row into the queue's buffer, and the row is
    // copied out before the next `Get` replaces it.
    for (std::size_t i = 1; i <= q.Records(); ++i) {
      q.Get(i);
      rows.push_back(*q);
    }
    return rows;
  }
  // "type/folio" of each row in queue order.
  static std::string Listed(const std::vector<DailyRow>& rows) {
    std::string s;
    for (const DailyRow& r : rows) s += (s.empty() ? "" : " ") + std::to_string(r.QTMOV) + "/" + std::to_string(r.QFOLIO);
    return s;
  }

  rcvreports::ClientOf client;
};

TEST_F(DailyRows, ThePeriodTypeIncomesAndCurrencyChooseTheMovements) {
  Ledger();
  const LONG d5 = Day(5);
  // Expected lists follow the default order, day and then type. With an open period, folio 13
  // therefore comes last although its type is 2, because it is dated day 6 and the others day 3 or
  // 5. A bound left out does not limit that side.
  struct Case {
    const char* what;
    DailyChoice choice;
    const char* listed;
  } cases[] = {
      {"one day, every movement; missing types and parents left out", {.from = d5, .to = d5},
       "1/2 2/11 3/12 4/3 5/15"},
      {"open period: every date", {}, "1/1 1/2 2/11 3/12 4/3 5/15 2/13"},
      {"the first day after the last: nothing", {.from = Day(6), .to = d5}, ""},
      {"no last day: every later date", {.from = Day(6)}, "2/13"},
      {"incomes: children from a receipt only", {.from = d5, .to = d5, .incomes = true}, "2/11 5/15"},
      {"one parent type: its parents, not the children applied to them", {.from = d5, .to = d5, .type = 1}, "1/2"},
      {"one child type: its children", {.from = d5, .to = d5, .type = 3}, "3/12"},
      {"pesos types", {.from = d5, .to = d5, .currency = Currency::Pesos}, "1/2 2/11 3/12"},
      {"dollar types", {.from = d5, .to = d5, .currency = Currency::Dollars}, "4/3 5/15"},
  };
  // The case text goes into the failure message, since all cases share this one line.
  for (const Case& c : cases) EXPECT_EQ(Listed(Rows(c.choice)), c.listed) << c.what;
}

TEST_F(DailyRows, ARowCarriesItsMovementAndAChildItsParent) {
  Ledger();
  const std::vector<DailyRow> rows = Rows({.from = Day(5), .to = Day(5)});
  // Stops the test here if the count is wrong, because the checks below index into the vector.
  ASSERT_EQ(rows.size(), 5u);
  const DailyRow& invoice = rows[0];
  EXPECT_EQ(invoice.QCTENUM, 10u);
  EXPECT_EQ(std::string(invoice.QNOMBRE.View()), "Cliente 10");
  EXPECT_EQ(std::string(invoice.QREFER.View()), "Factura");
  EXPECT_EQ(std::string(invoice.QSERIE.View()), "A");
  // Days from the movement's date to its due date: day 20 less day 5.
  EXPECT_EQ(invoice.QDVEN, 15);
  EXPECT_EQ(invoice.QMOVPADRE, 0u);
  EXPECT_EQ(std::string(invoice.QFECHALARGA.View()), "Lun 5 de Enero de 2009");
  EXPECT_EQ(std::string(invoice.QFECHALARGARES.View()), "Lun 5 de Enero de 2009");
  // An invoice type has no credit nature, so its amount goes to the charges; the payment below
  // goes to the credits.
  EXPECT_EQ(invoice.QCARGOS.ToString(), "232.00");

  // The payment of the invoice dated before the day: the parent's reference,
  // its VAT and retention shares.
  const DailyRow& payment = rows[1];
  EXPECT_EQ(std::string(payment.QSERIE.View()), "");
  EXPECT_EQ(payment.QDVEN, 0);
  EXPECT_EQ(payment.QMOVPADRE, 1u);
  EXPECT_EQ(std::string(payment.QSERIEPADRE.View()), "A");
  EXPECT_EQ(payment.QFOLIOPADRE, 1u);
  EXPECT_EQ(payment.QCREDITOS.ToString(), "58.00");
  // The child takes the share of the parent's VAT that its amount is of the parent's total: 58 /
  // 116 x 16 = 8. The retention follows the same way, 58 / 116 x 4 = 2.
  EXPECT_EQ(payment.QIVAMON.ToString(), "8.00");
  EXPECT_EQ(payment.QRETMON.ToString(), "2.00");
  // A nature with trailing blanks is a credit.
  EXPECT_EQ(rows[2].QCREDITOS.ToString(), "29.00");
  // The credit note's share of folio 2's VAT is 29 / 232 x 32 = 4, carried here with a negative
  // sign.
  EXPECT_EQ(rows[2].QIVAOMOV.ToString(), "-4.00");

  // Dollars: the dollar amounts.
  const std::vector<DailyRow> dollars = Rows({.from = Day(5), .to = Day(5), .currency = Currency::Dollars});
  ASSERT_EQ(dollars.size(), 2u);
  // The invoice is worth 2000 pesos and 100 dollars; the row has to show the latter.
  EXPECT_EQ(dollars[0].QIMPORTE.ToString(), "100.00");
  EXPECT_EQ(dollars[1].QCREMON.ToString(), "50.00");
}

TEST_F(DailyRows, TheOrderAndKindSortTheRowsAndAMovementGroupComesFromTheParent) {
  Type({.id = 1, .name = "Factura"});
  Type({.id = 2, .name = "Pago", .nature = "Crédito", .parent = 0, .monetary = 1});
  const rcvreports::ClientOf zeta = Client(20, "", "Zeta"), alfa = Client(30, "", "Alfa");
  Parent({.client = 20, .folio = 1, .date = Day(5), .pesos = "10", .city = 2});
  Parent({.client = 20, .folio = 2, .date = Day(6), .pesos = "10", .city = 1});
  Parent({.client = 30, .folio = 3, .date = Day(5), .pesos = "10", .city = 1});
  Parent({.client = 30, .folio = 4, .date = Day(6), .pesos = "10", .city = 9});
  // Each child belongs to a different client from its parent: folio 5 of client 30 hangs from
  // folio 1 of client 20, and folio 6 the other way round. Folio 5 thus lands in city 2 and folio
  // 6 in city 1, whoever the child's client is.
  Child({.client = 30, .parentFolio = 1, .folio = 5, .date = Day(5), .pesos = "1"});
  Child({.client = 20, .parentFolio = 3, .folio = 6, .date = Day(6), .pesos = "1"});
  // A movement's group is its city; city 9 lies outside the chosen value.
  const rcvreports::ParentGroup byCity = [](const KVL01800& p) -> std::optional<Group> {
    // No group means the movement is left out, so folio 4 is missing from the two city lists. It
    // returns in the last case, where the numeric order ignores the function.
    if (p.KVL01819 == 9) return std::nullopt;
    return Group{p.KVL01819, "Ciudad " + std::to_string(p.KVL01819)};
  };
  struct Case {
    const char* what;
    DailyChoice choice;
    bool groups;
    const char* listed;  // client:type/folio
  } cases[] = {
      {"numeric: day, type, client", {}, false, "20:1/1 30:1/3 30:2/5 20:1/2 30:1/4 20:2/6"},
      {"alphabetic: day, type, name", {.order = "Alfabético"}, false, "30:1/3 20:1/1 30:2/5 30:1/4 20:1/2 20:2/6"},
      {"by type: type, day, client", {.kind = rcvreports::kDailyByType}, false,
       "20:1/1 30:1/3 20:1/2 30:1/4 30:2/5 20:2/6"},
      {"by city: group, day, type, client; a child in its parent's group", {.order = "Ciudad"}, true,
       "30:1/3 20:1/2 20:2/6 20:1/1 30:2/5"},
      {"by city and type: group, type, day, client", {.order = "Ciudad", .kind = rcvreports::kDailyByType}, true,
       "30:1/3 20:1/2 20:2/6 20:1/1 30:2/5"},
      {"numeric order takes no movement group", {}, true, "20:1/1 30:1/3 30:2/5 20:1/2 30:1/4 20:2/6"},
  };
  for (const Case& c : cases) {
    Queue<DailyRow> q;
    rcvreports::Types types;
    rcvreports::Parents parents;
    // Both clients feed one queue and share the same `Types` and `Parents`. Zeta goes in first, so
    // Alfa leading the alphabetic list shows that sorting, not insertion, sets the order. Zeta's
    // folio 6 also needs a parent of Alfa, whose rows have not been added yet.
    for (const rcvreports::ClientOf& who : {zeta, alfa})
      rcvreports::AddDailyRows(who, {}, c.groups ? &byCity : nullptr, c.choice, types, parents, q);
    std::string listed;
    for (std::size_t i = 1; i <= q.Records(); ++i) {
      q.Get(i);
      listed += (listed.empty() ? "" : " ") + std::to_string(q->QCTENUM) + ":" + std::to_string(q->QTMOV) + "/" +
                std::to_string(q->QFOLIO);
      // The `groups` flag alone is not enough: the last case passes the function under the numeric
      // order, where no city total is expected.
      if (c.groups && text::Clip(c.choice.order) == "Ciudad") {
        EXPECT_EQ(std::string(q->QNIVEL1TOT.View()), "Total de Ciudad " + std::to_string(q->QNIVEL1C)) << c.what;
      }
    }
    EXPECT_EQ(listed, c.listed) << c.what;
  }
}

TEST_F(DailyRows, OneTypeIsChosenByItsIdAndTheHeadingNamesItWhole) {
  // Two names of 30 characters alike in their first 20.
  Type({.id = 11, .name = "Movimiento de prueba numero 11"});
  // The names differ in their final character alone, so a choice or heading working from a
  // shortened name could not tell 11 from 12.
  Type({.id = 12, .name = "Movimiento de prueba numero 12"});
  client = Client(10);
  Parent({.type = 11, .folio = 1, .date = Day(5), .pesos = "1"});
  Parent({.type = 12, .folio = 2, .date = Day(5), .pesos = "1"});
  EXPECT_EQ(Listed(Rows({.type = 12})), "12/2");
  // With both dates zero, the heading prints the words "Fecha Inicial" and "Fecha Final" in place
  // of dates.
  EXPECT_EQ(rcvreports::DailyHeading({"Movimiento de prueba numero 12", 12}, "Detalle", 0, 0),
            "Reporte Diario de Movimiento de prueba numero 12, (Detalle), ( Fecha Inicial - Fecha Final )");
}

}  // namespace
}  // namespace kvl::test
