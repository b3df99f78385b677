// The rows of the client statement off a small ledger: the opening balance
// of what came before the period, the movements and applications in it, the
// balance-only row, the currency, the groups by movement; and the balances
// the report adds once per client and group.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rcvdaily/rcvdaily_fixture.h"
#include "receivables/reports/statement_rows.h"

namespace kvl::test::statement_rows_test {
namespace {

using rcvreports::Currency;
using rcvreports::Group;
using rcvreports::StatementChoice;
using rcvreports::StatementRow;

class StatementRows : public ReceivablesTest {
 protected:
  void Types() {
    Type({.id = 1, .name = "Factura de servicios de flete"});
    Type({.id = 2, .name = "Pago", .nature = "Crédito", .parent = 0, .monetary = 1});
    Type({.id = 3, .name = "Factura Dlls", .dollars = 1});
    Type({.id = 4, .name = "Pago Dlls", .nature = "Crédito", .parent = 0, .monetary = 1, .dollars = 1});
  }
  // Client 10: an invoice and part of its payment before the period, an
  // invoice and a payment of the first invoice in it, a payment after it, a
  // dollar invoice in it. Client 20: all before the period, netting 0.
  // Client 30: all before the period, owing 40. Client 40: in the period,
  // netting 0.
  void Ledger() {
    Types();
    clients = {Client(10), Client(20), Client(30), Client(40)};
    Parent({.folio = 1, .date = Day(3), .due = Day(30), .pesos = "100"});
    Child({.parentFolio = 1, .folio = 1, .date = Day(4), .pesos = "30"});
    Parent({.folio = 2, .date = Day(10), .pesos = "50"});
    Child({.parentFolio = 1, .folio = 2, .date = Day(12), .pesos = "20"});
    Child({.parentFolio = 2, .folio = 3, .date = Day(9, 2), .pesos = "50"});
    Parent({.type = 3, .folio = 3, .date = Day(15), .pesos = "200", .dollars = "10", .rate = "20"});
    Parent({.client = 20, .folio = 20, .date = Day(1), .pesos = "15"});
    Child({.client = 20, .parentFolio = 20, .folio = 20, .date = Day(2), .pesos = "15"});
    Parent({.client = 30, .folio = 30, .date = Day(2), .pesos = "40"});
    Parent({.client = 40, .folio = 40, .date = Day(20), .pesos = "25"});
    Child({.client = 40, .parentFolio = 40, .folio = 40, .date = Day(21), .pesos = "25"});
  }

  std::vector<StatementRow> Rows(const StatementChoice& choice, const rcvreports::ParentGroup* byMovement = nullptr) {
    Queue<StatementRow> q;
    rcvreports::Types types;
    rcvreports::Parents parents;
    for (const rcvreports::ClientOf& c : clients)
      rcvreports::AddStatementRows(c, {}, byMovement, choice, types, parents, q);
    std::vector<StatementRow> rows;
    for (std::size_t i = 1; i <= q.Records(); ++i) {
      q.Get(i);
      rows.push_back(*q);
    }
    return rows;
  }
  // "client:type/folio charge/credit (opening..final)" of each row.
  static std::string Listed(const std::vector<StatementRow>& rows) {
    std::string s;
    for (const StatementRow& r : rows) {
      if (!s.empty()) s += " | ";
      s += std::to_string(r.QCTENUM) + ":" + std::to_string(r.QTMOV) + "/" + std::to_string(r.QFOLIO) + " " +
           Number(r.QCARGOS).ToString(0) + "/" + Number(r.QCREDITOS).ToString(0) + " (" +
           Number(r.QSALDOINICIAL).ToString(0) + ".." + Number(r.QSALDOFINAL).ToString(0) + ")";
    }
    return s;
  }

  std::vector<rcvreports::ClientOf> clients;
};

TEST_F(StatementRows, TheOpeningBalanceAndThePeriodMakeEachClientsRows) {
  Ledger();
  struct Case {
    const char* what;
    StatementChoice choice;
    const char* listed;
  } cases[] = {
      {"January: before it the opening balance, after it nothing; a client netting 0 before it left out",
       {.from = Day(5), .to = Day(31)},
       "10:1/2 50/0 (70..300) | 10:2/2 0/20 (70..300) | 10:3/3 200/0 (70..300) | "
       "30:0/0 0/0 (40..40) | 40:1/40 25/0 (0..0) | 40:2/40 0/25 (0..0)"},
      {"no first day: no opening balance, every movement up to the last day",
       {.to = Day(4)},
       "10:1/1 100/0 (0..70) | 10:2/1 0/30 (0..70) | 20:1/20 15/0 (0..0) | 20:2/20 0/15 (0..0) | "
       "30:1/30 40/0 (0..40)"},
      {"no last day: the later payment too",
       {.from = Day(5, 2)},
       "10:2/3 0/50 (300..250) | 30:0/0 0/0 (40..40)"},
      {"the first day after the last: balance-only rows where the balance is not 0",
       {.from = Day(10), .to = Day(4)},
       "10:0/0 0/0 (70..70) | 30:0/0 0/0 (40..40)"},
      {"pesos: the peso types alone", {.from = Day(5), .to = Day(31), .currency = Currency::Pesos},
       "10:1/2 50/0 (70..100) | 10:2/2 0/20 (70..100) | 30:0/0 0/0 (40..40) | 40:1/40 25/0 (0..0) | "
       "40:2/40 0/25 (0..0)"},
      {"dollars: the dollar types with their dollar amounts", {.to = Day(31), .currency = Currency::Dollars},
       "10:3/3 10/0 (0..10)"},
  };
  for (const Case& c : cases) EXPECT_EQ(Listed(Rows(c.choice)), c.listed) << c.what;
}

TEST_F(StatementRows, ARowCarriesItsMovementAndAnApplicationItsParent) {
  Ledger();
  const std::vector<StatementRow> rows = Rows({.from = Day(5), .to = Day(31), .numericKeys = true});
  ASSERT_GE(rows.size(), 2u);
  const StatementRow& invoice = rows[0];
  EXPECT_EQ(std::string(invoice.QCLIENTE.View()), "10");
  EXPECT_EQ(std::string(invoice.QNOMBRE.View()), "Cliente 10");
  EXPECT_EQ(std::string(invoice.QNOMBRETOT.View()), "Cliente 10");
  EXPECT_EQ(invoice.QCTENUMRES, 10u);
  EXPECT_EQ(std::string(invoice.QREFER.View()), "Factura de serv");
  EXPECT_EQ(std::string(invoice.QSERIE.View()), "A");
  EXPECT_EQ(invoice.QDVEN, 0);
  EXPECT_EQ(invoice.QIMPORTE.ToString(), "50.00");
  const StatementRow& payment = rows[1];
  EXPECT_EQ(std::string(payment.QREFER.View()), "Pago");
  EXPECT_EQ(std::string(payment.QSERIE.View()), "");
  EXPECT_EQ(payment.QFOPER, Day(12));
  EXPECT_EQ(payment.QMOVPADRE, 1u);
  EXPECT_EQ(std::string(payment.QREFPADRE.View()), "Factura de serv");
  EXPECT_EQ(std::string(payment.QSERIEPADRE.View()), "A");
  EXPECT_EQ(payment.QFOLIOPADRE, 1u);

  // The due date's days on a parent; an alphanumeric installation names the
  // client by its key; a child of a gone parent or type counts nowhere.
  clients = {Client(0, "K1")};
  Parent({.client = 0, .key = "K1", .folio = 7, .date = Day(5), .due = Day(20), .pesos = "9"});
  Child({.client = 0, .key = "K1", .parentFolio = 99, .folio = 8, .date = Day(5), .pesos = "1"});
  Child({.client = 0, .key = "K1", .parentFolio = 7, .type = 77, .folio = 9, .date = Day(5), .pesos = "1"});
  const std::vector<StatementRow> keyed = Rows({.from = Day(1), .numericKeys = false});
  ASSERT_EQ(keyed.size(), 1u);
  EXPECT_EQ(std::string(keyed[0].QCLIENTE.View()), "K1");
  EXPECT_EQ(keyed[0].QDVEN, 15);
  EXPECT_EQ(keyed[0].QSALDOFINAL.ToString(), "9.00");
}

TEST_F(StatementRows, ByMovementAClientFallsUnderEachGroupWithItsWholeBalance) {
  Types();
  clients = {Client(10), Client(20)};
  Parent({.folio = 1, .date = Day(1), .pesos = "100", .city = 1});
  Parent({.folio = 2, .date = Day(10), .pesos = "30", .city = 2});
  Parent({.folio = 3, .date = Day(11), .pesos = "5", .city = 1});
  Child({.parentFolio = 1, .folio = 4, .date = Day(12), .pesos = "40"});
  Parent({.client = 20, .folio = 5, .date = Day(1), .pesos = "7", .city = 1});
  Parent({.client = 20, .folio = 6, .date = Day(2), .pesos = "1000", .city = 9});
  const rcvreports::ParentGroup byCity = [](const KVL01800& p) -> std::optional<Group> {
    if (p.KVL01819 == 9) return std::nullopt;
    return Group{p.KVL01819, "Ciudad " + std::to_string(p.KVL01819)};
  };
  const std::vector<StatementRow> rows = Rows({.from = Day(5), .order = "Ciudad"}, &byCity);
  std::string listed;
  for (const StatementRow& r : rows)
    listed += std::to_string(r.QNIVEL1C) + ":" + std::to_string(r.QCTENUM) + ":" + std::to_string(r.QFOLIO) + " ";
  // Client 20's movement outside the chosen value counts nowhere, and its
  // balance-only row falls under the group last computed for it: none.
  EXPECT_EQ(listed, "0:20:0 1:10:3 1:10:4 2:10:2 ");
  EXPECT_EQ(Listed(rows), "20:0/0 0/0 (7..7) | 10:1/3 5/0 (100..95) | 10:2/4 0/40 (100..95) | "
                          "10:1/2 30/0 (100..95)");
  EXPECT_EQ(std::string(rows[1].QNIVEL1TOT.View()), "Total de Ciudad 1");
  EXPECT_EQ(std::string(rows[0].QNIVEL1TOT.View()), "");

  // The balances of the footers: client 10 once in each group, once in all.
  rcvreports::StatementBalances balances;
  std::vector<std::string> seen;
  for (const StatementRow& r : rows) {
    balances.Count(r);
    seen.push_back(balances.groupOpening.ToString(2) + "/" + balances.groupFinal.ToString(2) + " " +
                   balances.totalOpening.ToString(2) + "/" + balances.totalFinal.ToString(2));
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"7.00/7.00 7.00/7.00", "100.00/95.00 107.00/102.00",
                                            "100.00/95.00 107.00/102.00", "100.00/95.00 107.00/102.00"}));
}

TEST(StatementBalances, EachClientCountsOncePerGroupAndOnceInAll) {
  const auto row = [](ULONG client, const char* key, ULONG group, const char* opening, const char* final) {
    StatementRow r;
    r.QCTENUMRES = client;
    r.QCTEALFARES = key;
    r.QNIVEL1C = group;
    r.QSALDOINICIAL = rcvreports::StatementAmount(opening);
    r.QSALDOFINAL = rcvreports::StatementAmount(final);
    return r;
  };
  struct Step {
    StatementRow row;
    const char* after;  // group opening/final, report opening/final
  } steps[] = {
      {row(1, "", 1, "10", "15"), "10.00/15.00 10.00/15.00"},
      {row(1, "", 1, "10", "15"), "10.00/15.00 10.00/15.00"},   // the same client's next row
      {row(2, "", 1, "-4", "6"), "6.00/21.00 6.00/21.00"},      // another client of the group
      {row(2, "", 2, "-4", "6"), "-4.00/6.00 6.00/21.00"},      // the same client in the next group
      {row(0, "ab", 2, "1", "2"), "-3.00/8.00 7.00/23.00"},
      {row(0, "AB ", 2, "1", "2"), "-3.00/8.00 7.00/23.00"},    // the key as the collation sees it
      {row(1, "", 3, "10", "15"), "10.00/15.00 7.00/23.00"},    // a client seen before, in a new group
  };
  rcvreports::StatementBalances b;
  for (const Step& s : steps) {
    b.Count(s.row);
    EXPECT_EQ(b.groupOpening.ToString(2) + "/" + b.groupFinal.ToString(2) + " " + b.totalOpening.ToString(2) + "/" +
                  b.totalFinal.ToString(2),
              s.after);
  }
  // Each group's balances stay as its last row left them.
  EXPECT_EQ(b.GroupOpening(1).ToString(2) + "/" + b.GroupFinal(1).ToString(2), "6.00/21.00");
  EXPECT_EQ(b.GroupOpening(2).ToString(2) + "/" + b.GroupFinal(2).ToString(2), "-3.00/8.00");
  EXPECT_EQ(b.GroupOpening(4).ToString(2), "0.00");
}

TEST(StatementHeadings, TheLinesNameKindPeriodAndCurrency) {
  EXPECT_EQ(rcvreports::StatementHeading("Detalle", Date(3, 1, 2010), Date(3, 31, 2010)),
            "Reporte Auxiliar de Clientes, (Detalle), ( 01/03/2010 - 31/03/2010 )");
  EXPECT_EQ(rcvreports::StatementHeading("Totales", 0, 0),
            "Reporte Auxiliar de Clientes, (Totales), ( Fecha Inicial - Fecha Final )");
  EXPECT_EQ(rcvreports::StatementCurrencyPrefix(Currency::Dollars), "(Solo Dolares), ");
  EXPECT_EQ(rcvreports::StatementCurrencyPrefix(Currency::Pesos), "(Solo Pesos), ");
  EXPECT_EQ(rcvreports::StatementCurrencyPrefix(Currency::All), "");
}

}  // namespace
}  // namespace kvl::test
