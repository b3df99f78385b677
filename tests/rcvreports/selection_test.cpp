// Which parent movements the aging family reports, with which amount and
// group, and the heading lines of the run.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rcvreports/rcvreports_fixture.h"

namespace kvl::test::selection_test {
namespace {

using rcvreports::Buckets;
using rcvreports::Headings;
using rcvreports::Parameters;

// Rows and Groups each fill a queue of their own, so calls do not mix their rows, while the
// headings stay in the member for a test to check after the call.
class AgingSelectionTest : public ReceivablesReportTest {
 protected:
  // The rows as "client folio amount" ("Por Vencer" plus "Vencido").
  std::vector<std::string> Rows(const Parameters& p, Buckets b = Buckets::Aging) {
    Queue<rcvreports::AgingRow> q;
    rcvreports::FillAging(p, b, headings, q);
    std::vector<std::string> rows;
    // An amount sits in either Por Vencer or Vencido, so their sum gives it back whichever side of
    // the due date the movement is on.
    for (const rcvreports::AgingRow& r : q.Rows())
      rows.push_back(std::string(r.QCLIENTE.Clip()) + " " + std::to_string(r.QFOLIO) + " " +
                     (Number(r.QPORVENCER) + Number(r.QVENCIDO)).ToString(2));
    return rows;
  }
  // The rows as "group:description client folio".
  std::vector<std::string> Groups(const Parameters& p) {
    Queue<rcvreports::AgingRow> q;
    rcvreports::FillAging(p, Buckets::Aging, headings, q);
    std::vector<std::string> rows;
    // The group's number, its text and the label of its footer are shown together, so one string
    // checks the grouping, the order and the label.
    for (const rcvreports::AgingRow& r : q.Rows())
      rows.push_back(std::to_string(r.QNIVEL1C) + ":" + std::string(r.QNIVEL1.Clip()) + " " +
                     std::string(r.QCLIENTE.Clip()) + " " + std::to_string(r.QFOLIO) + " [" +
                     std::string(r.QNIVEL1TOT.Clip()) + "]");
    return rows;
  }
  Headings headings;
};

// Recomputed, folio 1 is 100.00 - 30.00 = 70.00, as the child dated a day after the report does
// not count; folio 3 is still open at 40.00 for the same reason, and folio 2 is not there yet.
// With stored balances folio 1 shows 50.00, folio 3 drops out at 0.00 and folio 2 appears. The
// credit document counts as -25.00 both ways, although its amount is stored positive.
TEST_F(AgingSelectionTest, RecomputingTakesTheChildrenUpToTheReportDateAndStoredBalancesOtherwise) {
  Client(10, "Cliente 10");
  Store({.folio = 1, .amount = "100.00", .balance = "50.00"});
  Child(1, 3, "30.00", kDay - 1);
  Child(1, 3, "20.00", kDay + 1);  // after the report date
  Store({.folio = 2, .operated = kDay + 1, .amount = "80.00"});  // operated after it
  Store({.folio = 3, .amount = "40.00", .balance = "0.00"});
  Child(3, 3, "40.00", kDay + 2);  // paid after the report date
  Store({.type = 2, .folio = 4, .amount = "25.00", .balance = "-25.00"});  // a credit document
  Parameters p = Opening();
  p.recompute = true;
  EXPECT_EQ(Rows(p), (std::vector<std::string>{"10 1 70.00", "10 3 40.00", "10 4 -25.00"}));
  p.recompute = false;  // folio 2, operated after the report date, comes last by date
  EXPECT_EQ(Rows(p), (std::vector<std::string>{"10 1 50.00", "10 4 -25.00", "10 2 80.00"}));
}

// A movement with a rate is divided by it to get dollars: 2000.00 / 20 = 100.00. For all
// currencies with a report rate of 18 that gives 100.00 * 18 = 1800.00, and folio 4 gives 100.00 /
// 19.5 * 18 = 92.31. Folios 1 and 3 have no rate and keep their amounts, and with a report rate of
// 0 the list of all currencies shows the amounts as stored.
TEST_F(AgingSelectionTest, CurrenciesKeepTheirTypesAndRatesConvertOnlyWhenBothAreSet) {
  Client(10, "Cliente 10");
  Store({.folio = 1, .amount = "300.00"});                                  // pesos, no rate
  Store({.type = 4, .folio = 2, .amount = "2000.00", .rate = "20.000000"});  // dollars at 20
  Store({.type = 4, .folio = 3, .amount = "150.00"});                        // dollars without a rate
  Store({.folio = 4, .amount = "100.00", .rate = "19.500000"});             // pesos with a rate
  struct Case {
    const char* currency;
    const char* rate;
    std::vector<std::string> rows;
  } cases[] = {
      {"Pesos", "0", {"10 1 300.00", "10 4 100.00"}},
      {"Dolares", "0", {"10 2 100.00", "10 3 150.00"}},
      {"Todas", "0", {"10 1 300.00", "10 2 2000.00", "10 3 150.00", "10 4 100.00"}},
      {"Todas", "18.000000", {"10 1 300.00", "10 2 1800.00", "10 3 150.00", "10 4 92.31"}},
  };
  for (const Case& c : cases) {
    Parameters p = Opening();
    p.currency = c.currency;
    p.rate = Decimal<13, 6>(c.rate);
    EXPECT_EQ(Rows(p), c.rows) << c.currency << " " << c.rate;
  }
}

TEST_F(AgingSelectionTest, AMovementTypeFiltersByIdAndItsWholeNameHeadsTheCurrency) {
  MovementType(7, "Factura de Servicios Especiales");
  Client(10, "Cliente 10");
  Store({.folio = 1});
  Store({.type = 7, .folio = 2});
  Parameters p = Opening();
  p.type = "Factura de Servicios Especiales";
  p.typeId = 7;
  // This call also fills the headings member, so it has to come before the checks of the heading
  // lines.
  EXPECT_EQ(Rows(p), (std::vector<std::string>{"10 2 100.00"}));
  EXPECT_EQ(headings.lines[2], "Factura de Servicios Especiales, (En Pesos)");
  EXPECT_EQ(headings.lines[0], "Reporte de Antigüedad de Saldos, (Detalle), al " + rcvreports::DayText(kDay));
}

// The date is added to the first line only when recomputing. The third line keeps a trailing blank
// after "(Todas las Monedas)" when there is no rate, and prints a rate with six decimals, 17.5 as
// 17.500000.
TEST_F(AgingSelectionTest, HeadingLinesNameTheKindTheDateWhenRecomputingAndTheCurrency) {
  struct Case {
    Buckets buckets;
    const char* kind;
    bool recompute;
    const char* currency;
    const char* rate;
    std::string line1, line3;
  } cases[] = {
      {Buckets::Aging, "Detalle", true, "Pesos", "0",
       "Reporte de Antigüedad de Saldos, (Detalle), al " + rcvreports::DayText(kDay), "(En Pesos)"},
      {Buckets::Aging, "Totales", false, "Dolares", "0", "Reporte de Antigüedad de Saldos, (Totales)", "(En Dolares)"},
      {Buckets::Recovery, "Resumen", false, "Todas", "0", "Reporte de Recuperación de Cartera, (Resumen)",
       "(Todas las Monedas) "},
      {Buckets::Recovery, "Detalle", true, "Todas", "17.5",
       "Reporte de Recuperación de Cartera, (Detalle), al " + rcvreports::DayText(kDay),
       "(Todas las Monedas) Cotización del Dolar 17.500000"},
  };
  for (const Case& c : cases) {
    Parameters p = Opening();
    p.kind = c.kind;
    p.recompute = c.recompute;
    p.currency = c.currency;
    p.rate = Decimal<13, 6>(c.rate);
    Headings h;
    // The headings are built directly, so no movements are needed. The middle line belongs to
    // RangeLine and is not checked here.
    rcvreports::AgingHeadings(p, rcvreports::AgingOf(c.buckets), h);
    EXPECT_EQ(h.lines[0], c.line1);
    EXPECT_EQ(h.lines[2], c.line3);
    EXPECT_EQ(h.kind, c.kind);
  }
}

// A 0 at either end leaves it open and is worded as "Inicial" or "Final". Both ends are otherwise
// inclusive and need not be existing clients: 11 to 25 takes client 25 and leaves out 10 and 30.
TEST_F(AgingSelectionTest, TheClientRangeHasNoUpperBoundWhenItsLastEndIsOpen) {
  for (ULONG n : {10, 25, 30}) {
    Client(n, ("Cliente " + std::to_string(n)).c_str());
    Store({.client = n, .folio = n});
  }
  struct Case {
    ULONG from, to;
    std::vector<std::string> rows;
    const char* line2;
  } cases[] = {{0, 0, {"10 10 100.00", "25 25 100.00", "30 30 100.00"}, "Del Cliente Inicial al Final en orden Numérico"},
               {25, 0, {"25 25 100.00", "30 30 100.00"}, "Del Cliente 25 al Final en orden Numérico"},
               {11, 25, {"25 25 100.00"}, "Del Cliente 11 al 25 en orden Numérico"}};
  for (const Case& c : cases) {
    Parameters p = Opening();
    p.clients.fromNumber = c.from;
    p.clients.toNumber = c.to;
    EXPECT_EQ(Rows(p), c.rows) << c.from << " to " << c.to;
    EXPECT_EQ(rcvreports::RangeLine(p), c.line2);
  }
}

// From "B" on, "AB" is left out and two keys remain. In UTF-8 the first byte of "ÑOO" is above
// "Z", so an open end replaced by a key of Z's would lose it. The number is 0 for the three
// clients, and only the key tells them apart.
TEST_F(AgingSelectionTest, AnAlphanumericRangeReadsKeysAndAnOpenEndIsNoBound) {
  Settings("Alfanumérica");
  ULONG folio = 0;
  for (const char* key : {"AB", "ZZZZZZ", "\xC3\x91OO"}) {
    Client(0, key, 0, key);
    Store({.client = 0, .folio = ++folio, .key = key});
  }
  // Opening comes after the change of settings, so the range is read by key and not by number.
  Parameters p = Opening();
  p.clients.fromKey = "B";
  p.order = rcvreports::kAlphabetic;
  const std::vector<std::string> rows = Rows(p);
  EXPECT_EQ(rows.size(), 2u);
  EXPECT_EQ(rcvreports::RangeLine(p), "Del Cliente B al Final en orden Alfabético");
}

// Clients 10 and 30 share city 5, while client 20 has none and comes first as group 0. By sales
// collaborator, client 20 has terms with collaborator 0 and client 30 has no terms; both stay in
// the report until a parameter is set.
TEST_F(AgingSelectionTest, GroupValuesComeFromTheClientOrItsTermsAndAParameterLeavesOthersOut) {
  Client(10, "Cliente 10", 5);
  Client(20, "Cliente 20", 0);
  Client(30, "Cliente 30", 5);
  SalesTerms(10, 7);
  SalesTerms(20, 0);
  Store(Access::KVL01600, [] {
    COL.KVL01601 = 7;
    COL.KVL01602 = "Ana Ruiz";
  });
  for (ULONG n : {10, 20, 30}) Store({.client = n, .folio = n});
  Parameters p = Opening();
  p.order = rcvreports::kCity;
  EXPECT_EQ(Groups(p), (std::vector<std::string>{"0: *** NO DEFINIDO 20 20 [Total de  *** NO DEFINIDO]",
                                                 "5:Monterrey 10 10 [Total de Monterrey]",
                                                 "5:Monterrey 30 30 [Total de Monterrey]"}));
  p.order = rcvreports::kSalesCollaborator;
  // Without a sales terms row the client falls into the group of value 0.
  EXPECT_EQ(Groups(p).size(), 3u);
  // Parameter 7 keeps only client 10, whose terms name that collaborator. In the summary the label
  // of the group is its bare name, without "Total de".
  p.parameter = 7;
  p.kind = "Resumen";
  EXPECT_EQ(Groups(p), (std::vector<std::string>{"7:Ana Ruiz 10 10 [Ana Ruiz]"}));
}

// With classifiers held on the movements, the group comes from each movement and not from its
// client, so client 10 appears under two groups.
TEST_F(AgingSelectionTest, ClassifiersOnMovementsListAClientUnderEachGroupOfItsMovements) {
  Settings("Numérica", 1, "Movimientos");
  Client(10, "Cliente 10");
  Store({.folio = 1});
  Store({.folio = 2});
  Store(Access::KVL01840, [] {
    // Type 1, series A and folio 1 identify the movement, and the value 2 puts it under Sur; the
    // row stored next gives folio 2 the value 1, Norte.
    CMOV.KVL01841 = 1;
    CMOV.KVL01842 = "A";
    CMOV.KVL01843 = 1;
    CMOV.KVL01844 = 1;
    CMOV.KVL01845 = 2;
  });
  Store(Access::KVL01840, [] {
    CMOV.KVL01841 = 1;
    CMOV.KVL01842 = "A";
    CMOV.KVL01843 = 2;
    CMOV.KVL01844 = 1;
    CMOV.KVL01845 = 1;
  });
  Parameters p = Opening();
  p.order = "Zona";
  // Groups come by their value and not by folio, so folio 2 in group 1 precedes folio 1 in group
  // 2.
  EXPECT_EQ(Groups(p), (std::vector<std::string>{"1:Norte 10 2 [Total de Norte]", "2:Sur 10 1 [Total de Sur]"}));
  EXPECT_EQ(rcvreports::RangeLine(p), "Del Cliente Inicial al Final ordenado por Zona");
}

}  // namespace
}  // namespace kvl::test
