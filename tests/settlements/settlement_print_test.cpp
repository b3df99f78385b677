// The printed settlements: the values of each settlement (commission or base
// salary, the expense difference by sign, the net, the legend), the ranges
// and the state chosen, the rows of the four groups, the utility, and the
// pages: each settlement on its own page, each group under its own
// headings and sums, the summary lines shown by each settlement's values.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "runtime/abc/files/open_tables.h"
#include "runtime/core/text.h"
#include "tables/catalogs.h"
#include "tables/control.h"
#include "tables/documents.h"
#include "tables/sales.h"
#include "tests/report/report_fixture.h"
#include "tests/settlements/settlement_fixture.h"
#include "traffic/settlements/settlement_print.h"

namespace kvl::test::settlement_print_test {
namespace {

using settlements::PrintRun;
using settlements::PrintSelection;
using settlements::SettlementRow;

struct SettlementAt {
  ULONG folio = 120, driver = 1;
  LONG terminated = 0, paid = 80040;
  const char* commission = "1000.00";
  const char* base = "0";
  const char* credits = "0";
  const char* charges = "0";
  const char* unverified = "0";
  const char* fuel = "0";
  const char* isss = "0";
};

class SettlementPrintTest : public SettlementTest {
 protected:
  void SetUp() override {
    SettlementTest::SetUp();
    GLO.NOMBRES[3] = "Operador";
    Store(Access::KVL03000, [] {
      CTRA.KVL03033 = "Comisión";
      CTRA.KVL03034 = "Recibí a mi entera satisfacción.";
      CTRA.KVL03036 = "Diferencia";
    });
    Store(Access::KVL03820, [] {
      TCOM.KVL03821 = 1;
      TCOM.KVL03822 = "Diesel";
    });
  }
  void StoreSettlement(const SettlementAt& s) {
    Store(Access::KVL03900, [&] {
      LIQ.KVL03901 = s.folio;
      LIQ.KVL03902 = s.driver;
      LIQ.KVL03913 = 80001;
      LIQ.KVL03914 = 80031;
      LIQ.KVL03912 = s.terminated;
      LIQ.KVL03920 = s.paid;
      LIQ.KVL03904 = Number::Parse(s.commission);
      LIQ.KVL03917 = Number::Parse(s.base);
      LIQ.KVL03905 = Number::Parse(s.credits);
      LIQ.KVL03906 = Number::Parse(s.charges);
      LIQ.KVL03907 = Number::Parse(s.unverified);
      LIQ.KVL03908 = Number::Parse(s.fuel);
      LIQ.KVL03909 = Number::Parse(s.isss);
    });
  }
  // A settlement with one advance, so that it gives a row.
  void StoreWithRow(const SettlementAt& s) {
    StoreSettlement(s);
    StoreAdvance({.folio = s.folio, .total = "10.00", .settlement = s.folio});
  }
  PrintRun& Fill(const PrintSelection& s) {
    OpenTables open({&*Access::KVL00000, &*Access::KVL03000, &*Access::KVL02000, &*Access::KVL03900,
                     &*Access::KVL03600, &*Access::KVL03910, &*Access::KVL03920, &*Access::KVL02820,
                     &*Access::KVL02840, &*Access::KVL03400, &*Access::KVL03310, &*Access::KVL03950,
                     &*Access::KVL03930, &*Access::KVL03800, &*Access::KVL03940, &*Access::KVL03820,
                     &*Access::KVL43400, &*Access::KVL01200, &*Access::KVL03210, &*Access::KVL01600});
    settlements::FillPrintRun(s, run);
    return run;
  }
  std::vector<SettlementRow> Rows() {
    std::vector<SettlementRow> rows;
    for (std::size_t i = 1; run.QIMPRIME.Get(i); ++i) rows.push_back(*run.QIMPRIME);
    return rows;
  }
  // The folios printed, one per settlement in order.
  std::vector<ULONG> Folios() {
    std::vector<ULONG> folios;
    for (const SettlementRow& r : Rows())
      if (folios.empty() || folios.back() != r.QLIQUIDACION) folios.push_back(r.QLIQUIDACION);
    return folios;
  }
  // Each page's texts, trimmed.
  std::vector<std::vector<std::string>> Pages() {
    ScriptedUi ui;
    ui.answers = {1};
    RecordingPrinter printer;
    settlements::PrintSettlements(run, ui, printer);
    std::vector<std::vector<std::string>> pages;
    for (const report::Page& p : ui.previewed) {
      std::vector<std::string> texts;
      for (const std::string& s : p.Texts())
        if (std::string t(text::Clip(text::TrimLeft(s))); !t.empty()) texts.push_back(t);
      pages.push_back(texts);
    }
    return pages;
  }
  PrintRun run;
};

bool Has(const std::vector<std::string>& texts, const std::string& t) {
  return std::find(texts.begin(), texts.end(), t) != texts.end();
}

// The commission or the base salary, the expense difference by its sign
// with the settings' caption, the net, the amount in words and the legend.
TEST_F(SettlementPrintTest, EachSettlementsValues) {
  const struct {
    const char* name;
    SettlementAt s;
    const char *commission, *favour, *against, *total;
    bool favourCaption, againstCaption, legend;
  } cases[] = {
      {"commission", {.commission = "1000.00", .base = "800.00", .isss = "10.00"}, "1000.00", "0.00", "0.00", "990.00",
       false, false, true},
      {"base salary", {.commission = "500.00", .base = "800.00"}, "800.00", "0.00", "0.00", "800.00", false, false, true},
      {"in the driver's favour",
       {.commission = "1000.00", .credits = "1000.00", .charges = "700.00", .fuel = "500.00"}, "1000.00", "-200.00",
       "0.00", "1200.00", true, false, true},
      {"against the driver", {.commission = "1000.00", .credits = "300.00", .charges = "100.00"}, "1000.00", "0.00",
       "200.00", "800.00", false, true, true},
      {"no commission: no legend", {.commission = "0"}, "0.00", "0.00", "0.00", "0.00", false, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Empty(Access::KVL03900);
    Empty(Access::KVL03950);
    StoreWithRow(c.s);
    Fill({});
    const std::vector<SettlementRow> rows = Rows();
    ASSERT_EQ(rows.size(), 1u);
    const SettlementRow& r = rows[0];
    EXPECT_EQ(r.QTCOMISION.ToString(), c.commission);
    EXPECT_EQ(r.QDIFFAVOR.ToString(), c.favour);
    EXPECT_EQ(r.QDIFCONTRA.ToString(), c.against);
    EXPECT_EQ(r.QTOTAL.ToString(), c.total);
    EXPECT_EQ(std::string(r.captions->DIFPER.Clip()), c.favourCaption ? "Diferencia" : "");
    EXPECT_EQ(std::string(r.captions->DIFDED.Clip()), c.againstCaption ? "Diferencia" : "");
    EXPECT_EQ(r.captions->LEYENDA, c.legend ? "Recibí a mi entera satisfacción." : "");
    EXPECT_EQ(std::string(r.QCANTLETRA.View().substr(0, 2)), "( ");
    EXPECT_EQ(std::string(r.QNOMBRE.Clip()), "Juan Pérez");
  }
}

// Folios, payment dates, drivers and the state chosen; a bound of 0 does
// not limit; a settlement without rows or without driver prints nothing.
TEST_F(SettlementPrintTest, TheRangesAndTheStateChooseTheSettlements) {
  StoreWithRow({.folio = 10, .paid = 0});
  StoreWithRow({.folio = 11, .driver = 2, .terminated = 80031, .paid = 80040});
  StoreWithRow({.folio = 12, .paid = 80050});
  StoreWithRow({.folio = 13, .driver = 9, .paid = 80040});  // its driver is gone
  StoreSettlement({.folio = 14, .paid = 80040});            // no rows
  using S = settlements::StateFilter;
  const struct {
    const char* name;
    PrintSelection s;
    std::vector<ULONG> folios;
  } cases[] = {
      {"everything", {}, {10, 11, 12}},
      {"from a folio", {.folioFrom = 11}, {11, 12}},
      {"folios", {.folioFrom = 10, .folioTo = 11}, {10, 11}},
      {"payment dates leave out a date of 0", {.dateFrom = 80040, .dateTo = 80045}, {11}},
      {"from a date", {.dateFrom = 80041}, {12}},
      {"drivers", {.driverFrom = 2, .driverTo = 2}, {11}},
      {"open ones", {.state = S::Open}, {10, 12}},
      {"terminated ones", {.state = S::Terminated}, {11}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Fill(c.s);
    EXPECT_EQ(Folios(), c.folios);
  }
}

// The four groups in order, each row with its group's fields; a link line
// prints no row; the utility over the freight and the document amounts.
TEST_F(SettlementPrintTest, TheRowsOfTheFourGroupsAndTheUtility) {
  StoreSettlement({.folio = 120, .commission = "300.00"});
  StoreTrip({.office = "MTY", .number = 7, .settlement = 120});
  Exec("UPDATE KVL03910 SET KVL03920 = 1000, KVL03921 = 1450");
  Store(Access::KVL03920, [] {
    DVIA.KVL03921 = "MTY";
    DVIA.KVL03922 = 7;
    DVIA.KVL03923 = "CP";
    DVIA.KVL03924 = 55;
    DVIA.KVL03926 = "Cargado";
    DVIA.KVL03927 = Number::Parse("2000.00");
    DVIA.KVL03928 = Number::Parse("200.00");
  });
  StoreLine("MTY", 7, "Enlace", "", 0);
  Store(Access::KVL02820, [] {
    VDOC.KVL02821 = "CP";
    VDOC.KVL02822 = 55;
    VDOC.KVL02823 = 3;
    VDOC.KVL02824 = Number::Parse("100.00");
  });
  StoreConcept({.id = 2, .type = "Crédito"});
  StoreAdvance({.folio = 5, .total = "400.00", .settlement = 120});
  StoreMovement({.folio = 8, .total = "50.00", .settlement = 120, .charge = 2});
  StoreFuel({.folio = 9, .total = "116.00", .settlement = 120, .subtotal = "100.00", .payment = "Crédito"});
  StoreMovement({.folio = 6, .total = "232.00", .settlement = 120, .charge = 1});
  Exec("UPDATE KVL03940 SET KVL03958 = 1600");  // stored in cents
  Exec("UPDATE KVL03930 SET KVL03943 = 3200 WHERE KVL03937 = 6");
  Fill({.freight = 1, .utility = 1});
  std::vector<std::string> rows;
  for (const SettlementRow& r : Rows())
    rows.push_back(std::to_string(r.QGRUPO) + " " + std::string(r.QENCAB.Clip()) + " " + std::string(r.QVIAJE.Clip()) +
                   " [" + std::string(r.QGUIA.Clip()) + "] " + std::string(r.QREM.Clip()) + " " + r.QKMS.ToString() +
                   " " + r.QIMPORTE.ToString() + " " + r.QCOMISION.ToString());
  EXPECT_EQ(rows, (std::vector<std::string>{
                      "1 VIAJES MTY     7 [CP      55]  450.00 2000.00 200.00",
                      "2 ANTICIPOS/ABONOS  [5]  0.00 0.00 400.00",
                      "2 ANTICIPOS/ABONOS  [A        8]  0.00 0.00 50.00",
                      "3 COMBUSTIBLE  [A     9] Crédito 50.00 0.00 0.00",
                      "4 CONCEPTOS DE LIQUIDACION  [A        6] Contado 0.00 32.00 232.00",
                  }));
  // Income 2,000 + 100; cost 300 + (116 − 16) + (232 − 32) = 600.
  const SettlementRow r = Rows().front();
  EXPECT_EQ(r.QIUTIL.ToString(), "1500.00");
  EXPECT_EQ(r.QPUTIL.ToString(), "71.43");
}

// A route's name is cut to its column by characters: the row holds whole
// characters, the page prints them, and a table takes the row's text.
TEST_F(SettlementPrintTest, ARouteIsCutToItsColumnByCharacters) {
  StoreSettlement({.folio = 120});
  StoreTrip({.office = "MTY", .number = 7, .settlement = 120});
  Store(Access::KVL03400, [] {
    RUTA.KVL03401 = 5;
    RUTA.KVL03401A = "R5";
    RUTA.KVL03402 = "Morelia - Ciudad Juárez";
  });
  Exec("UPDATE KVL03910 SET KVL03919 = 5");
  StoreLine("MTY", 7, "Cargado", "CP", 55);
  Fill({.freight = 1});
  const std::vector<SettlementRow> rows = Rows();
  ASSERT_FALSE(rows.empty());
  const std::string route(rows.front().QRUTA.Clip());
  EXPECT_EQ(route, "Morelia - Ciudad Juá");
  EXPECT_EQ(text::InvalidAt(route), std::string::npos);
  const auto pages = Pages();
  ASSERT_FALSE(pages.empty());
  EXPECT_TRUE(Has(pages.front(), "Morelia - Ciudad Juá"));
  Store(Access::KVL03400, [&] {
    RUTA.KVL03401 = 6;
    RUTA.KVL03401A = "R6";
    RUTA.KVL03402 = route;
  });
}

// A tiny income gives a percentage far beyond seven digits: it is kept.
TEST_F(SettlementPrintTest, TheUtilityPercentageOfASmallIncomeIsKept) {
  EXPECT_EQ(settlements::UtilityPercentage(Number::Parse("-99999.00"), Number::Parse("0.01")).ToString(),
            "-999990000.00");
  EXPECT_EQ(settlements::UtilityPercentage(Number::Parse("10.00"), Number(0)).ToString(), "0.00");
}

// Two settlements: each on its own page, each group under its own
// headings, the summary labels by each one's values.
TEST_F(SettlementPrintTest, TwoSettlementsEachOnItsOwnPage) {
  StoreSettlement({.folio = 120, .commission = "1000.00"});
  StoreTrip({.office = "MTY", .number = 7, .settlement = 120});
  StoreLine("MTY", 7, "Cargado", "CP", 55);
  Exec("UPDATE KVL03910 SET KVL03920 = 1000, KVL03921 = 1450");
  StoreFuel({.folio = 9, .total = "116.00", .settlement = 120});
  StoreSettlement({.folio = 121, .driver = 2, .commission = "500.00", .isss = "12.00"});
  StoreAdvance({.folio = 5, .total = "400.00", .settlement = 121});
  Fill({.freight = 0, .yield = 1});
  const auto pages = Pages();
  ASSERT_EQ(pages.size(), 2u);
  const auto& first = pages[0];
  const auto& second = pages[1];
  EXPECT_TRUE(Has(first, "Juan Pérez"));
  EXPECT_FALSE(Has(first, "Pedro López"));
  EXPECT_TRUE(Has(second, "Pedro López"));
  for (const char* t : {"VIAJES", "Ruta", "Unidad", "F.Salida", "F.Llegada", "Remolques", "Carta Porte", "Kms.",
                        "COMBUSTIBLE", "T.Combustible", "Forma de Pago", "Litros", "I.V.A.", "RENDIMIENTO:"})
    EXPECT_TRUE(Has(first, t)) << t;
  // Freight left out: no heading "Flete"; no commission on the trip: none either.
  EXPECT_FALSE(Has(first, "Flete"));
  // Its yield is its own 450 km over its 50 litres; no utility was asked for.
  EXPECT_TRUE(Has(first, "9.0000"));
  for (const char* t : {"I.S.S.S.", "UTILIDAD:", "0.00%", "REFERENCIA:"}) EXPECT_FALSE(Has(first, t)) << t;
  for (const char* t : {"ANTICIPOS/ABONOS", "Referencia", "Anticipo", "Importe", "I.S.S.S.", "12.00", "Operador:",
                        "NETO A PAGAR", "Autorizó", "Huella Digital"})
    EXPECT_TRUE(Has(second, t)) << t;
  for (const char* t : {"VIAJES", "Ruta", "Kms.", "Litros", "Unidad", "9.0000"}) EXPECT_FALSE(Has(second, t)) << t;
  EXPECT_TRUE(Has(second, "$488.00"));
}

// The difference in the driver's favour prints as its magnitude beside the
// settings' caption; the one against him stays blank.
TEST_F(SettlementPrintTest, TheDifferenceInTheDriversFavourPrintsItsMagnitude) {
  StoreWithRow({.commission = "1000.00", .credits = "1000.00", .charges = "700.00", .fuel = "500.00"});
  Fill({});
  const auto pages = Pages();
  ASSERT_EQ(pages.size(), 1u);
  EXPECT_TRUE(Has(pages[0], "Diferencia"));
  EXPECT_TRUE(Has(pages[0], "200.00"));
  EXPECT_FALSE(Has(pages[0], "-200.00"));
  EXPECT_TRUE(Has(pages[0], "$1,200.00"));
}

}  // namespace
}  // namespace kvl::test
