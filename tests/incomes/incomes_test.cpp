// Income against expense: the three passes over a small fixture (movements
// inside and outside the period on listed and unlisted trips, rows outside
// the trips, a credit concept, a missing concept, fuel notes), the groupings
// with and without a parameter, and the report's "Detalle" and "Resumen"
// pages with the same sums.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "incomes/incomes_fixture.h"
#include "runtime/abc/files/open_tables.h"
#include "runtime/abc/files/transaction.h"
#include "report/report_fixture.h"
#include "runtime/core/datetime.h"
#include "runtime/core/picture.h"
#include "runtime/core/text.h"
#include "traffic/reports/date_caption.h"
#include "traffic/reports/incomes.h"

namespace kvl::test::incomes_test {
namespace {

constexpr LONG kDay = 80000;

class IncomesTest : public TrafficReportTest {
 protected:
  void SetUp() override {
    TrafficReportTest::SetUp();
    StoreConcept({.id = 1, .name = "Casetas"});
    StoreCredit(2, "Descuento");
    StoreDriver(1, "Juan Pérez");
    StoreDriver(2, "Pedro Gómez");
    StoreUnitOf(1, "ECO-1", 0);
    StoreUnitOf(2, "ECO-2", 7);
    StorePartner(7, "Transportes Socio");
    StoreRoute(1, "Monterrey - Saltillo", 80);
    // Trip 1 departs in the period with two lines; trip 2 before it; trip 3
    // in it without lines.
    StoreTrip({.number = 1, .departure = kDay, .unit = 1, .driver = 1, .route = 1});
    StoreTrip({.number = 2, .departure = kDay - 10, .unit = 2, .driver = 2, .route = 1});
    StoreTrip({.number = 3, .departure = kDay + 1, .unit = 2, .driver = 2, .route = 5, .cancelled = 1});
    StoreLine("MTY", 1, 10, "1000", "100");
    StoreLine("MTY", 1, 11, "500", "50");
    StoreLine("MTY", 2, 12, "9000", "900");
    // Movements: trip 1's out of the period and a credit; trip 2's (not
    // listed) in and out of the period; two without trip; a missing concept.
    StoreMovement({.trip = 1, .charge = 1, .total = "200", .date = kDay - 30});
    StoreMovement({.trip = 1, .charge = 2, .total = "50", .date = kDay});
    StoreMovement({.trip = 2, .charge = 1, .total = "70", .date = kDay, .driver = 2, .unit = 2});
    StoreMovement({.trip = 2, .charge = 1, .total = "80", .date = kDay - 10, .driver = 2, .unit = 2});
    StoreMovement({.office = "", .trip = 0, .charge = 1, .total = "30", .date = kDay + 1, .folio = 1});
    StoreMovement({.office = "", .trip = 0, .charge = 1, .total = "40", .date = kDay + 1, .folio = 2});
    StoreMovement({.trip = 1, .charge = 9, .total = "999", .date = kDay});
    // Fuel: trip 1's after the period, trip 3's, one without trip in the
    // period and one after it.
    StoreFuel({.trip = 1, .amount = "300", .date = kDay + 50, .folio = 1});
    StoreFuel({.trip = 3, .amount = "120", .date = kDay + 1, .folio = 2, .driver = 2, .unit = 2});
    StoreFuel({.office = "", .trip = 0, .amount = "60", .date = kDay, .folio = 3});
    StoreFuel({.office = "", .trip = 0, .amount = "61", .date = kDay + 100, .folio = 4});
  }

  // Each row as "caption|office folio|date|type|driver|unit|freight commission expenses fuel result".
  std::vector<std::string> Rows(incomes::Grouping g, ULONG parameter = 0, LONG from = kDay, LONG to = kDay + 1) {
    incomes::Selection s;
    s.grouping = g;
    s.parameter = parameter;
    s.dateFrom = from;
    s.dateTo = to;
    incomes::Fill(s, data);
    std::vector<std::string> rows;
    for (std::size_t i = 1; data.QIMPRIME.Get(i); ++i) {
      const incomes::IncomeRow& r = *data.QIMPRIME;
      rows.push_back(std::string(r.QORDEN.Clip()) + "|" + std::string(r.QDOCTO.Clip()) + std::to_string(r.QFOLIO) + "|" +
                     (r.QFSALIDA ? std::to_string(r.QFSALIDA - kDay) : "-") + "|" + std::string(r.QTVIAJE.Clip()) + "|" +
                     std::string(r.QNOPERADOR.Clip()) + "|" + std::string(r.QUNIDAD.Clip()) + "|" +
                     Number(r.QIMPORTE).ToString() + " " + Number(r.QCOMISION).ToString() + " " +
                     Number(r.QGASTOS).ToString() + " " + Number(r.QCOMBUSTIBLE).ToString() + " " +
                     Number(r.QINGRESO).ToString());
    }
    return rows;
  }

  incomes::IncomesData data;
};

TEST(DateCaption, WeekdayDayMonthAndYearAndOneForNoDate) {
  EXPECT_EQ(traffic::DateCaption(Date(3, 5, 2007)), "Lunes 05 de Marzo de 2007");
  EXPECT_EQ(traffic::DateCaption(Date(12, 31, 2023)), "Domingo 31 de Diciembre de 2023");
  EXPECT_EQ(traffic::DateCaption(Date(9, 13, 2025)), "Sábado 13 de Septiembre de 2025");
  EXPECT_EQ(traffic::DateCaption(0), "Sin Fecha");
}

TEST_F(IncomesTest, ThreePassesByDateJoinListedTripsWhateverTheirDateAndMakeRowsOfTheRestInThePeriod) {
  const std::string d0 = traffic::DateCaption(kDay), d1 = traffic::DateCaption(kDay + 1);
  EXPECT_EQ(Rows(incomes::Grouping::Date),
            (std::vector<std::string>{
                // Trip 2 is not listed: its movement in the period is a row of its own.
                d0 + "|0|0||Pedro Gómez|ECO-2|0.00 0.00 70.00 0.00 -70.00",
                d0 + "|0|0||Juan Pérez|ECO-1|0.00 0.00 0.00 60.00 -60.00",
                // 200 out of the period counts, the credit lowers, the missing concept is left out.
                d0 + "|MTY1|0|Cargado|Juan Pérez|ECO-1|1500.00 150.00 150.00 300.00 900.00",
                d1 + "|0|1||Juan Pérez|ECO-1|0.00 0.00 30.00 0.00 -30.00",
                d1 + "|0|1||Juan Pérez|ECO-1|0.00 0.00 40.00 0.00 -40.00",
                // Cancelled, without lines: listed all the same, with its fuel.
                d1 + "|MTY3|1|Cargado|Pedro Gómez|ECO-2|0.00 0.00 0.00 120.00 -120.00"}));
  EXPECT_EQ(std::string(data.ENCAB_1.Clip()), "Comparativo de Ingresos vs. Egresos ordenado por Fecha");
  EXPECT_EQ(std::string(data.ENCAB_2.Clip()),
            "( " + Format(kDay, Picture::Of("@d06")) + " - " + Format(kDay + 1, Picture::Of("@d06")) + " )");
}

TEST_F(IncomesTest, RecordsJoinTheTripOfTheirOfficeWhateverItsLetterCaseAndTrailingBlanks) {
  // Trip 1 of two offices; movements and fuel of both, the office written
  // in other cases and with blanks, one after another and mixed.
  StoreTrip({.office = "GDL", .number = 1, .departure = kDay, .unit = 1, .driver = 1, .route = 1});
  StoreLine("GDL", 1, 20, "700", "70");
  StoreMovement({.office = "Gdl ", .trip = 1, .charge = 1, .total = "5", .date = kDay, .folio = 3});
  StoreMovement({.office = "GDL", .trip = 1, .charge = 1, .total = "6", .date = kDay, .folio = 4});
  StoreMovement({.office = "mty", .trip = 1, .charge = 1, .total = "7", .date = kDay, .folio = 5});
  StoreMovement({.office = "gdl", .trip = 1, .charge = 2, .total = "1", .date = kDay, .folio = 6});
  StoreFuel({.office = "gDl", .trip = 1, .amount = "11", .date = kDay, .folio = 5});
  StoreFuel({.office = "Mty  ", .trip = 1, .amount = "12", .date = kDay, .folio = 6});
  const std::string d0 = traffic::DateCaption(kDay);
  std::vector<std::string> trips;
  for (const std::string& row : Rows(incomes::Grouping::Date))
    if (row.find("|GDL1|") != std::string::npos || row.find("|MTY1|") != std::string::npos) trips.push_back(row);
  EXPECT_EQ(trips, (std::vector<std::string>{
                       d0 + "|GDL1|0|Cargado|Juan Pérez|ECO-1|700.00 70.00 10.00 11.00 609.00",
                       d0 + "|MTY1|0|Cargado|Juan Pérez|ECO-1|1500.00 150.00 157.00 312.00 881.00"}));
}

TEST_F(IncomesTest, RowsOutsideTheTripsOfOneGroupKeepTheOrderOfTheirTablesKeys) {
  // Stored out of their keys' order: movements by folio (and two with equal
  // keys, which keep the order they were stored in), fuel notes by folio.
  for (const auto& [folio, total] : {std::pair{9u, "1"}, {7u, "2"}, {8u, "3"}, {7u, "4"}})
    StoreMovement({.office = "", .trip = 0, .charge = 1, .total = total, .date = kDay + 1, .folio = folio});
  for (const auto& [folio, amount] : {std::pair{9u, "5"}, {8u, "6"}})
    StoreFuel({.office = "", .trip = 0, .amount = amount, .date = kDay + 1, .folio = folio});
  std::vector<std::string> loose;
  for (const std::string& row : Rows(incomes::Grouping::Date, 0, kDay + 1, kDay + 1))
    if (row.find("|MTY") == std::string::npos) loose.push_back(row.substr(row.rfind('|') + 1));
  EXPECT_EQ(loose, (std::vector<std::string>{"0.00 0.00 30.00 0.00 -30.00", "0.00 0.00 40.00 0.00 -40.00",
                                             "0.00 0.00 2.00 0.00 -2.00", "0.00 0.00 4.00 0.00 -4.00",
                                             "0.00 0.00 3.00 0.00 -3.00", "0.00 0.00 1.00 0.00 -1.00",
                                             "0.00 0.00 0.00 6.00 -6.00", "0.00 0.00 0.00 5.00 -5.00"}));
}

// Enough trips that their lines are read in one walk, and movements and
// fuel notes over several pages, each stored in the opposite order of its
// key: every record reaches its trip once, and the rows outside the trips
// keep their key's order across the pages.
TEST_F(IncomesTest, LongReadsReachEveryTripOnceAndKeepTheKeyOrderAcrossPages) {
  constexpr ULONG kFirst = 101, kTrips = 520, kLoose = 700;
  const std::vector<FileManager*> stored = {&*Access::KVL03910, &*Access::KVL03920, &*Access::KVL03930,
                                            &*Access::KVL03940};
  OpenTables open(stored);
  Transaction filling(stored);
  for (ULONG n = kFirst + kTrips - 1; n >= kFirst; --n) {
    StoreTrip({.number = n, .departure = kDay + 1, .unit = 1, .driver = 1, .route = 1});
    StoreLine("MTY", n, n, std::to_string(n).c_str(), "1");
    StoreMovement({.trip = n, .charge = 2, .total = "1", .date = kDay + 1, .folio = n});
    StoreMovement({.trip = n, .charge = 1, .total = "2", .date = kDay + 1, .folio = n});
    StoreFuel({.trip = n, .amount = "3", .date = kDay + 1, .folio = n});
  }
  for (ULONG folio = kLoose; folio >= 1; --folio)
    StoreMovement({.office = "", .trip = 0, .charge = 1, .total = std::to_string(folio).c_str(), .date = kDay + 1,
                   .folio = 1000 + folio});
  ASSERT_EQ(filling.Commit(), Level::Benign);
  std::vector<std::string> trips, loose;
  for (const std::string& row : Rows(incomes::Grouping::Date, 0, kDay + 1, kDay + 1)) {
    const std::string amounts = row.substr(row.rfind('|') + 1);
    if (row.find("|MTY") == std::string::npos)
      loose.push_back(amounts);
    else if (row.find("|MTY3|") == std::string::npos)
      trips.push_back(amounts);
  }
  std::vector<std::string> expectedTrips, expectedLoose;
  for (ULONG n = kFirst; n < kFirst + kTrips; ++n)
    expectedTrips.push_back(std::to_string(n) + ".00 1.00 1.00 3.00 " + std::to_string(n - 5) + ".00");
  expectedLoose = {"0.00 0.00 30.00 0.00 -30.00", "0.00 0.00 40.00 0.00 -40.00"};
  for (ULONG folio = 1; folio <= kLoose; ++folio)
    expectedLoose.push_back("0.00 0.00 " + std::to_string(folio) + ".00 0.00 -" + std::to_string(folio) + ".00");
  EXPECT_EQ(trips, expectedTrips);
  EXPECT_EQ(loose, expectedLoose);
}

TEST_F(IncomesTest, NoDatesTakeEveryTripMovementAndFuelNote) {
  const std::vector<std::string> rows = Rows(incomes::Grouping::Driver, 0, 0, 0);
  // Trips 1, 2, 3; movements without trip 30 and 40; fuel without trip 60 and 61.
  ASSERT_EQ(rows.size(), 7u);
  EXPECT_EQ(rows[0], "(1) Juan Pérez|0|1||Juan Pérez|ECO-1|0.00 0.00 30.00 0.00 -30.00");
  EXPECT_EQ(rows[4], "(1) Juan Pérez|MTY1|0|Cargado|Juan Pérez|ECO-1|1500.00 150.00 150.00 300.00 900.00");
  EXPECT_EQ(rows[5], "(2) Pedro Gómez|MTY2|-10|Cargado|Pedro Gómez|ECO-2|9000.00 900.00 150.00 0.00 7950.00");
  EXPECT_EQ(rows[6], "(2) Pedro Gómez|MTY3|1|Cargado|Pedro Gómez|ECO-2|0.00 0.00 0.00 120.00 -120.00");
}

TEST_F(IncomesTest, GroupingsKeysCaptionsAndTheParameter) {
  struct Case {
    incomes::Grouping grouping;
    ULONG parameter;
    std::vector<std::string> captionAndTrip;  // "caption|office folio" of each row
  };
  const std::string company = "Autotransportes Peña, S.A. de C.V.";
  const Case cases[] = {
      // Units without partner form the company's group, first.
      {incomes::Grouping::Partner, 0,
       {company + "|0", company + "|0", company + "|0", company + "|MTY1", "(7) Transportes Socio|0",
        "(7) Transportes Socio|MTY3"}},
      // One partner: the company's rows are left out.
      {incomes::Grouping::Partner, 7, {"(7) Transportes Socio|0", "(7) Transportes Socio|MTY3"}},
      // Rows outside the trips have route 0; a missing route is undefined.
      {incomes::Grouping::Route, 0,
       {"(0) *** NO DEFINIDA|0", "(0) *** NO DEFINIDA|0", "(0) *** NO DEFINIDA|0", "(0) *** NO DEFINIDA|0",
        "(1) Monterrey - Saltillo|MTY1", "(5) *** NO DEFINIDA|MTY3"}},
      // One route: only its trips.
      {incomes::Grouping::Route, 1, {"(1) Monterrey - Saltillo|MTY1"}},
      {incomes::Grouping::Unit, 2, {"(2) ECO-2|0", "(2) ECO-2|MTY3"}},
      {incomes::Grouping::Driver, 2, {"(2) Pedro Gómez|0", "(2) Pedro Gómez|MTY3"}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> got;
    for (const std::string& r : Rows(c.grouping, c.parameter)) got.push_back(r.substr(0, r.find('|', r.find('|') + 1)));
    EXPECT_EQ(got, c.captionAndTrip) << incomes::GroupingName(c.grouping) << " " << c.parameter;
  }
}

// The page texts, trimmed, of a run printed to the previewer.
std::vector<std::string> Printed(incomes::IncomesData& data) {
  ScriptedUi ui;
  ui.answers = {1};
  RecordingPrinter printer;
  incomes::Print(data, ui, printer);
  std::vector<std::string> texts;
  for (const report::Page& page : ui.previewed)
    for (const std::string& s : page.Texts()) texts.emplace_back(text::Clip(text::TrimLeft(s)));
  return texts;
}

TEST_F(IncomesTest, DetailAndSummaryPrintTheSameSums) {
  Rows(incomes::Grouping::Unit);
  const std::vector<std::string> detail = Printed(data);
  const auto has = [](const std::vector<std::string>& t, const std::string& s) {
    return std::count(t.begin(), t.end(), s);
  };
  for (const char* t : {"Autotransportes Peña, S.A. de C.V.", "Comparativo de Ingresos vs. Egresos ordenado por Unidad",
                        "Informe", "Tipo", "F.Salida", "Operador", "Unidad", "Flete", "Comisión", "Gastos",
                        "Combustible", "Resultado", "(1) ECO-1", "Total de (1) ECO-1", "Total de (2) ECO-2",
                        "TOTAL GENERAL", "MTY", "1,500.00", "-120.00"})
    EXPECT_GE(has(detail, t), 1) << t;
  // Unit 1: 1,500 - 150 - (150 + 30 + 40) - (300 + 60) = 770; unit 2: -70 - 120 = -190.
  const std::vector<std::string> sums = {"1,500.00", "150.00", "290.00", "480.00", "580.00"};
  const auto after = [](const std::vector<std::string>& t, const std::string& caption, std::size_t n) {
    auto at = std::find(t.begin(), t.end(), caption);
    if (at == t.end()) return std::vector<std::string>{};
    return std::vector<std::string>(at + 1, at + 1 + static_cast<std::ptrdiff_t>(n));
  };
  EXPECT_EQ(after(detail, "TOTAL GENERAL", 5), sums);
  EXPECT_EQ(after(detail, "Total de (1) ECO-1", 5),
            (std::vector<std::string>{"1,500.00", "150.00", "220.00", "360.00", "770.00"}));

  data.summary = true;
  const std::vector<std::string> summary = Printed(data);
  EXPECT_EQ(after(summary, "TOTAL GENERAL", 5), sums);
  EXPECT_EQ(after(summary, "(1) ECO-1", 5), after(detail, "Total de (1) ECO-1", 5));
  EXPECT_EQ(after(summary, "(2) ECO-2", 5), after(detail, "Total de (2) ECO-2", 5));
  // One line per group: no detail values, no "Total de", the grouping over the captions.
  for (const char* t : {"Informe", "F.Salida", "Operador", "MTY", "Total de (1) ECO-1", "Juan Pérez"})
    EXPECT_EQ(has(summary, t), 0) << t;
  EXPECT_EQ(has(summary, "(1) ECO-1"), 1);
  EXPECT_GE(has(summary, "Unidad"), 1);
}

}  // namespace
}  // namespace kvl::test
