// The trips pending settlement: which trip reports are listed, their groups
// and titles by each order, trailers and sums of their lines, the page, and
// the window's range refusals.
#include <gtest/gtest.h>

#include <algorithm>

#include "report/report_fixture.h"
#include "runtime/core/datetime.h"
#include "runtime/core/text.h"
#include "runtime/ui/thread.h"
#include "settlefollow/settlefollow_fixture.h"
#include "traffic/reports/date_caption.h"
#include "traffic/settlements/pending_trips.h"

namespace kvl::test::pending_trips_test {
namespace {

using pendingtrips::PendingRow;

// The double blank before "Liquidar" is part of the title. The window is looked up by this exact
// text, so tidying it would leave the tests waiting for a window that never appears.
const std::string kWindow = "Informes de viaje pendientes de  Liquidar";

// The list is read in two ways: Listed returns short labels for checks of selection and order, and
// tests that need more call it only to fill `data` and then read the rows themselves.
class PendingTripsTest : public SettleFollowTest {
 protected:
  // "office+number" of the rows listed, in their order.
  std::vector<std::string> Listed(const pendingtrips::Selection& s) {
    {
      // The inner block limits the open tables to the Fill. The labels are built from `data`
      // alone, and so is the page printed later.
      const OpenTables open({Access::KVL03910, Access::KVL03920, Access::KVL03310, Access::KVL03400, Access::KVL03210,
                             Access::KVL03100, Access::KVL03810, Access::KVL03600, Access::KVL01200});
      pendingtrips::Fill(s, data);
    }
    std::vector<std::string> out;
    for (std::size_t i = 1; i <= data.QIMPRIME.Records(); ++i) {
      const PendingRow& r = data.QIMPRIME.At(i);
      out.push_back(std::string(text::Clip(r.QDOCTO.View())) + std::to_string(r.QFOLIO));
    }
    return out;
  }
  pendingtrips::PendingData data;
};

// Driver, departure day and state vary from trip to trip. Trips 2 and 5 carry a settlement and
// never appear, one terminated and the other cancelled, whereas the cancelled trip 3 and the
// pre-trip 4 have none and do.
TEST_F(PendingTripsTest, OnlyUnsettledTripsOfTheDriversAndDepartureDatesAreListed) {
  StoreTripRow({.number = 1, .driver = 1, .departure = 80000});
  StoreTripRow({.number = 2, .settlement = 10, .driver = 1, .departure = 80000, .terminated = 1});  // settled
  StoreTripRow({.number = 3, .driver = 2, .departure = 80001, .cancelled = 1});                      // cancelled: listed
  StoreTripRow({.number = 4, .driver = 3, .departure = 80002, .preTrip = 1});
  StoreTripRow({.office = "LRD", .number = 1, .driver = 0, .departure = 79990});
  StoreTripRow({.number = 5, .settlement = 11, .driver = 2, .departure = 80001, .cancelled = 1});  // settled
  struct Case {
    pendingtrips::Selection s;
    std::vector<std::string> listed;
  };
  // Zero leaves an end of a range open: drivers 2 to 0 take trips 3 and 4, and drivers 0 to 1 take
  // the trip without a driver as well. With the default order the rows follow the departure day,
  // which puts LRD1, of day 79990, first.
  const Case cases[] = {
      {{.dateFrom = 0, .dateTo = 0}, {"LRD1", "MTY1", "MTY3", "MTY4"}},
      {{.dateFrom = 80000, .dateTo = 80001}, {"MTY1", "MTY3"}},
      {{.dateFrom = 80001, .dateTo = 0}, {"MTY3", "MTY4"}},
      {{.driverFrom = 2, .driverTo = 0, .dateFrom = 0, .dateTo = 0}, {"MTY3", "MTY4"}},
      {{.driverFrom = 0, .driverTo = 1, .dateFrom = 0, .dateTo = 0}, {"LRD1", "MTY1"}},
      {{.driverFrom = 2, .driverTo = 2, .dateFrom = 0, .dateTo = 0}, {"MTY3"}},
      // Ordered by arrival the dates still select by departure.
      {{.order = "Fecha de Llegada", .dateFrom = 80001, .dateTo = 80001}, {"MTY3"}},
      {{.dateFrom = 80010, .dateTo = 0}, {}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Listed(c.s), c.listed) << c.s.order << " " << c.s.driverFrom << "-" << c.s.driverTo << " "
                                     << c.s.dateFrom << "-" << c.s.dateTo;
  // Read after a selection that listed nothing, so the heading does not depend on there being
  // rows. It names the default order.
  EXPECT_EQ(text::Clip(data.ENCAB_1.View()),
            "Relación de informes de viaje pendientes de liquidar ordenado por Fecha de Salida");
  // Date takes month, day and year, so Date(1, 5, 2010) prints as 05/01/2010. The driver is
  // right-aligned in six places and the open end becomes "Final".
  pendingtrips::Selection s{.driverFrom = 3, .driverTo = 0, .dateFrom = Date(1, 5, 2010), .dateTo = Date(1, 6, 2010)};
  EXPECT_EQ(pendingtrips::RangeLine(s), "( 05/01/2010 - 06/01/2010 ) del Operador      3 al Final");
}

// Each trip lacks something different: trip 2 an arrival, trip 3 a driver and a stored route, trip
// 4 a unit and a stored office. Every order therefore meets at least one title for a missing
// value. The label "105" is trip 5 of office "10".
TEST_F(PendingTripsTest, EachOrderGivesItsGroupKeysAndTitles) {
  StoreOffice("10", "Saltillo");
  StoreCity(10, "Monterrey");
  StoreCity(20, "Saltillo");
  StoreRouteOf(5, 10, 20);
  StoreRouteOf(6, 0, 20);
  StorePartner(7, "Fletes Garza");
  StoreUnitOf(2, "T-202", 7);
  StoreUnitOf(3, "T-303", 9);  // a partner not stored
  StoreTripRow({.number = 1, .driver = 1, .unit = 1, .route = 5, .departure = 80000, .arrival = 80001});
  StoreTripRow({.number = 2, .driver = 2, .unit = 2, .route = 6, .departure = 80001});
  StoreTripRow({.office = "LRD", .number = 3, .driver = 0, .unit = 3, .route = 99, .departure = 80000, .arrival = 80002});
  StoreTripRow({.office = "TAM", .number = 4, .driver = 1, .unit = 0, .departure = 80002, .arrival = 80002});
  StoreTripRow({.office = "10", .number = 5, .driver = 1, .unit = 1, .departure = 80002, .arrival = 80002});
  const std::string d0 = traffic::DateCaption(80000), d1 = traffic::DateCaption(80001),
                    d2 = traffic::DateCaption(80002), none = traffic::DateCaption(0);
  struct Case {
    const char* order;
    std::vector<std::string> rows;  // key|title|trip
  };
  // Rows sort by the numeric key, then by office and trip number. A code of letters has key 0 and
  // "10" has key 10, so office 10 comes last by office yet before LRD inside a date. By origin, a
  // trip without a stored route is titled "(0)", while route 6, whose origin is city 0, is titled
  // as undefined; both have key 0 and stand mixed. A unit's name has ten places, which cuts its
  // undefined text to "* * * NO D".
  const Case cases[] = {
      {"Fecha de Salida",
       {"80000|" + d0 + "|LRD3", "80000|" + d0 + "|MTY1", "80001|" + d1 + "|MTY2", "80002|" + d2 + "|105",
        "80002|" + d2 + "|TAM4"}},
      {"Fecha de Llegada",
       {"0|" + none + "|MTY2", "80001|" + d1 + "|MTY1", "80002|" + d2 + "|105", "80002|" + d2 + "|LRD3",
        "80002|" + d2 + "|TAM4"}},
      // Offices group by their code; a code not stored is undefined.
      {"Oficina",
       {"0|(LRD) Laredo|LRD3", "0|(MTY) Monterrey|MTY1", "0|(MTY) Monterrey|MTY2", "0|(TAM) NO DEFINIDA|TAM4",
        "10|(10) Saltillo|105"}},
      {"Operador",
       {"0|(0) * * * NO DEFINIDO|LRD3", "1|(1) Juan Pérez|105", "1|(1) Juan Pérez|MTY1", "1|(1) Juan Pérez|TAM4",
        "2|(2) Pedro López|MTY2"}},
      {"Unidad", {"0|(0) * * * NO D|TAM4", "1|(1) T-101|105", "1|(1) T-101|MTY1", "2|(2) T-202|MTY2", "3|(3) T-303|LRD3"}},
      {"Origen",
       {"0|(0)|105", "0|(0)|LRD3", "0|(0) * * * NO DEFINIDO|MTY2", "0|(0)|TAM4", "10|(10) Monterrey|MTY1"}},
      {"Destino", {"0|(0)|105", "0|(0)|LRD3", "0|(0)|TAM4", "20|(20) Saltillo|MTY1", "20|(20) Saltillo|MTY2"}},
      {"Socio",
       {"0|Transportes del Norte|105", "0|Transportes del Norte|MTY1", "0|Transportes del Norte|TAM4",
        "7|(7) Fletes Garza|MTY2", "9|(9) *** NO DEFINIDA|LRD3"}},
  };
  // By partner, trips whose unit has no partner, or which have no unit, are grouped under key 0
  // with this global name. It must be set before the fill, which copies it into the titles.
  GLO.NOMBRE = "Transportes del Norte";
  for (const Case& c : cases) {
    Listed({.order = c.order, .dateFrom = 0, .dateTo = 0});
    std::vector<std::string> rows;
    for (std::size_t i = 1; i <= data.QIMPRIME.Records(); ++i) {
      const PendingRow& r = data.QIMPRIME.At(i);
      rows.push_back(std::to_string(r.QNORDEN) + "|" + std::string(text::Clip(r.QORDEN.View())) + "|" +
                     std::string(text::Clip(r.QDOCTO.View())) + std::to_string(r.QFOLIO));
    }
    EXPECT_EQ(rows, c.rows) << c.order;
  }
}

// Trip 1 covers the sums and the trailer names, trip 2 a repeated trailer with no departure
// reading, and trip 3 a missing arrival reading.
TEST_F(PendingTripsTest, TrailersFreightFeesAndKilometresComeFromTheTripAndItsLines) {
  StoreTrailer(1, "R-10");
  StoreTrailer(2, "R-11");
  StoreTripRow({.number = 1, .departureKm = 1000, .arrivalKm = 1420});
  StoreLineRow({.trip = 1, .folio = 1, .trailer = 1, .freight = "1000.00", .fee = "100.00"});
  // The line's trip type names no trailer.
  StoreLineRow({.trip = 1, .folio = 2, .trailer = 2, .freight = "500.50", .fee = "50.25", .kind = "2"});
  StoreLineRow({.trip = 1, .folio = 3, .trailer = 44, .freight = "1.00"});  // a trailer not stored
  StoreTripRow({.number = 2, .departureKm = 0, .arrivalKm = 300, .type = "Vacio"});
  StoreLineRow({.trip = 2, .folio = 4, .trailer = 1});
  StoreLineRow({.trip = 2, .folio = 5, .trailer = 1});
  StoreTripRow({.number = 3, .departureKm = 900, .arrivalKm = 0});
  Listed({.dateFrom = 0, .dateTo = 0});
  ASSERT_EQ(data.QIMPRIME.Records(), 3u);
  std::vector<std::string> rows;
  for (std::size_t i = 1; i <= 3; ++i) {
    const PendingRow& r = data.QIMPRIME.At(i);
    rows.push_back(std::string(text::Clip(r.QREMOLQUES.View())) + "|" + r.QIMPORTE.ToString() + "|" +
                   r.QCOMISION.ToString() + "|" + std::to_string(r.QKILOMETROS) + "|" +
                   std::string(text::Clip(r.QTVIAJE.View())));
  }
  // Freight is 1000 + 500.50 + 1 = 1501.50: the line whose trailer is not stored still counts,
  // though it adds no name. A trailer on two lines is named twice. Kilometres are 1420 - 1000 =
  // 420 for trip 1, and 0 where either reading is missing, so trip 2 does not claim 300.
  EXPECT_EQ(rows, (std::vector<std::string>{"R-10/R-11|1501.50|150.25|420|Cargado", "R-10/R-10|0.00|0.00|0|Vacio",
                                            "|0.00|0.00|0|Cargado"}));
}

// Many trips read their lines in one pass and get the same sums as trip
// by trip.
TEST_F(PendingTripsTest, ManyTripsReadTheirLinesInOnePassAlike) {
  StoreTrailer(1, "R-10");
  for (ULONG n = 1; n <= 60; ++n) {
    // Every fifth trip is settled, which leaves 60 - 12 = 48 pending. Odd trips have trailer 1 and
    // even trips none.
    StoreTripRow({.number = n, .settlement = n % 5 == 0 ? 10u : 0u});
    StoreLineRow({.trip = n, .folio = n, .trailer = n % 2, .freight = "2.00", .fee = "1.00"});
  }
  // Office codes match without regard to case, so this line belongs to trip 1 of MTY. Both ways of
  // reading have to agree on that, and also on keeping the next line, of the same trip number in
  // LRD, out of trip 2.
  StoreLineRow({.office = "mty", .trip = 1, .folio = 9999, .freight = "5.00"});
  StoreLineRow({.office = "LRD", .trip = 2, .folio = 9998, .freight = "9.00"});  // another office's trip 2
  std::vector<std::string> sums[2];
  // The limit decides how the lines are read: 48 trips exceed 10 and use the single pass, but stay
  // under 1000 and are read one by one. The index `onePass == 10` puts the single pass in sums[1].
  for (std::size_t onePass : {std::size_t{10}, std::size_t{1000}}) {
    Listed({.dateFrom = 0, .dateTo = 0, .linesOnePass = onePass});
    ASSERT_EQ(data.QIMPRIME.Records(), 48u);
    for (std::size_t i = 1; i <= data.QIMPRIME.Records(); ++i) {
      const PendingRow& r = data.QIMPRIME.At(i);
      sums[onePass == 10].push_back(std::to_string(r.QFOLIO) + " " + r.QIMPORTE.ToString() + " " +
                                    r.QCOMISION.ToString() + " " + std::string(text::Clip(r.QREMOLQUES.View())));
    }
  }
  EXPECT_EQ(sums[0], sums[1]);
  // Trip 1 adds 2.00 and the 5.00 of the lower-case office. Trip 2 stays at 2.00, and its text
  // ends in a blank because it has no trailer name.
  EXPECT_EQ(sums[1][0], "1 7.00 1.00 R-10");
  EXPECT_EQ(sums[1][1], "2 2.00 1.00 ");
}

// Driver 1 has two trips and driver 2 one with negative freight, so the group sums and the general
// sum all differ and can be told apart by their text alone.
TEST_F(PendingTripsTest, ThePageCountsAndSumsEachGroupAndTheWhole) {
  StoreTripRow({.number = 1, .driver = 1, .departure = 80000, .arrival = 80001});
  StoreLineRow({.trip = 1, .folio = 1, .freight = "1000.50", .fee = "10.00"});
  StoreTripRow({.number = 2, .driver = 1, .departure = 80000});
  StoreLineRow({.trip = 2, .folio = 2, .freight = "250.25", .fee = "5.00"});
  StoreTripRow({.number = 3, .driver = 2, .departure = 80001});
  StoreLineRow({.trip = 3, .folio = 3, .freight = "-50.00"});
  Listed({.order = "Operador", .dateFrom = 0, .dateTo = 0});
  ScriptedUi ui;
  // The single answer serves the one question the print asks. The finished page is then read from
  // `previewed`, with padding trimmed so that amounts compare as plain text.
  ui.answers = {1};
  RecordingPrinter printer;
  pendingtrips::Print(data, ui, printer);
  ASSERT_EQ(ui.previewed.size(), 1u);
  std::vector<std::string> texts;
  for (const std::string& t : ui.previewed[0].Texts()) texts.emplace_back(text::Clip(text::TrimLeft(t)));
  const auto count = [&](const std::string& t) { return std::count(texts.begin(), texts.end(), t); };
  for (const char* t : {"Relación de informes de viaje pendientes de liquidar ordenado por Operador", "Informe", "Tipo",
                        "F.Salida", "F.Llegada", "Origen", "Destino", "Operador", "Unidad", "Remolques", "Kms.",
                        "Importe", "Comisión", "(1) Juan Pérez", "(2) Pedro López", "MTY", "Cargado", "T-101"})
    EXPECT_GE(count(t), 1) << t;
  EXPECT_EQ(count("Total de Movimientos:"), 2);
  EXPECT_EQ(count("TOTAL GENERAL DE MOVIMIENTOS:"), 1);
  // 1000.50 + 250.25 = 1250.75 for driver 1, and with the -50.00 of driver 2 the whole is 1200.75.
  // Trip 3 has no fee, so 10 + 5 = 15 is both driver 1's sum and the general one.
  EXPECT_EQ(count("1,250.75"), 1);  // driver 1's freight
  EXPECT_EQ(count("15.00"), 2);     // driver 1's fees and all fees
  EXPECT_EQ(count("1,200.75"), 1);  // all freight
  EXPECT_GE(count("-50.00"), 2);
  EXPECT_EQ(count("3"), 2);  // trip 3's folio and the trips counted
}

// Drives the same listing through its parameter window; the rows a test stores, or their absence,
// decide what the report button finds.
class PendingTripsWindowTest : public PendingTripsTest {
 protected:
  void Open() {
    ui::START(ParametrosViajesSinLiquidar);
    ASSERT_TRUE(server->WaitWindow(kWindow));
    ASSERT_TRUE(server->Settle());
  }
};

TEST_F(PendingTripsWindowTest, RangesUpsideDownAreRefusedAndCorrectedInPlace) {
  Open();
  EXPECT_EQ(Shown(kWindow, "LOC:ORDEN"), "Fecha de Salida");
  // A driver field left at zero shows the open end in words, and a number replaces the words with
  // the driver's name, as the corrected field shows below.
  EXPECT_EQ(Shown(kWindow, "LOC:TXTOPERAINI"), "Inicial");
  EXPECT_EQ(Shown(kWindow, "LOC:TXTOPERAFIN"), "Final");
  KVL_OK(server->Type(kWindow, "Operador Inicial:", "2"));
  KVL_OK(server->Type(kWindow, "Operador Final:", "1"));
  ASSERT_TRUE(server->Settle());
  // Typing alone raises no message for drivers; the range is judged when the report is asked for.
  // The initial driver 2 then takes the final value 1, its name is looked up again and the field
  // gets the focus.
  EXPECT_FALSE(server->PendingMessage());
  KVL_OK(server->Press(kWindow, "&Reporte"));
  ui::ShownMessage box = Box();
  EXPECT_EQ(box.text, "El rango de operadores no procede . . .");
  EXPECT_EQ(box.caption, "A V I S O");
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(Shown(kWindow, "Operador Inicial:"), "1");
  EXPECT_EQ(Shown(kWindow, "LOC:TXTOPERAINI"), "Juan Pérez");
  EXPECT_TRUE(server->HasFocus(kWindow, "Operador Inicial:"));
  // An initial date after the final one, on the run button: the initial
  // date takes the final one; nothing is printed.
  KVL_OK(server->Type(kWindow, "Fecha Final:", "01/01/2100"));
  // Dates are typed day first, so this is 2 January, one day after the final date. The message is
  // read straight after the typing, before the button is pressed.
  KVL_OK(server->Type(kWindow, "Fecha Inicial:", "02/01/2100"));
  box = Box();
  EXPECT_EQ(box.text, "El rango de fechas no procede . . .");
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(server->Text(kWindow, "Fecha Inicial:").text, server->Text(kWindow, "Fecha Final:").text);
  // Both dates are now 01/01/2100 and no trip is stored, so the selection is empty: a message says
  // so and the window stays open for another try.
  KVL_OK(server->Press(kWindow, "&Reporte"));
  EXPECT_EQ(Box().text, "No hay registros para imprimir . . .");
  ASSERT_TRUE(server->Settle());
  EXPECT_TRUE(server->IsOpen(kWindow));
  CloseList(kWindow, "&Cierra");
}

}  // namespace
}  // namespace kvl::test
