// Trip report statistics: the lines listed, their shortages, status and
// groups, the title lines and the printed page.
#include <gtest/gtest.h>

#include <algorithm>

#include "report/report_fixture.h"
#include "runtime/core/datetime.h"
#include "traffic/reports/date_caption.h"
#include "traffic/tripreports/trip_statistics.h"
#include "tripreports/tripreports_fixture.h"

namespace kvl::test::statistics_test {
namespace {

using tripstats::StatsRow;

class StatisticsTest : public TripReportsTest {
 protected:
  void SetUp() override {
    TripReportsTest::SetUp();
    // Partner 0 on unit 1, a stored partner on unit 2 and an unstored one on unit 3 give the Socio
    // grouping its three captions: the company's name, the partner's name and the not-defined
    // text.
    StoreUnit({.id = 1, .number = "T-01"});
    StoreUnit({.id = 2, .number = "T-02", .partner = 5});
    StoreUnit({.id = 3, .number = "T-03", .partner = 9});  // a partner not stored
    StorePartner(5, "Fletes Garza");
    StoreDriver(7, "Juan Pérez");
    StoreRoute(3, "Monterrey - Saltillo");
    StoreTrailer({.id = 4, .number = "R-04"});
  }
  std::vector<std::string> Listed(const tripstats::Selection& s) {
    OpenReadTables();
    tripstats::Fill(s, data);
    std::vector<std::string> out;
    // At counts rows from 1, so the loop runs up to Records() itself, and an empty result skips
    // it.
    for (std::size_t i = 1; i <= data.QIMPRIME.Records(); ++i) {
      const StatsRow& r = data.QIMPRIME.At(i);
      // A line of trip 3 in transit reads MTY3:S; a terminated trip has a blank QTIPO and reads
      // MTY2: with nothing after the colon.
      out.push_back(Clip(r.QVIAJE.View()) + std::to_string(r.QFOLIO) + ":" + Clip(r.QTIPO.View()));
    }
    return out;
  }
  tripstats::StatsData data;
};

TEST_F(StatisticsTest, ShortagesAreSignedAndZeroUntilUnloaded) {
  struct Case {
    ULONG loaded, unloaded;
    const char *kg, *unloadedKg, *shortQty, *shortKg;
  };
  // A shortage is loaded minus unloaded, but stays zero while its own unloaded figure is zero: 30
  // loaded and 0 unloaded give 0.00, not 30.00. Quantity and weight are judged apart, so the
  // fourth case is short -5.00 in quantity and 0.000 in weight. The last case starts from
  // 4000000000, which lies above the signed 32-bit range.
  const Case cases[] = {
      {30, 28, "25000.500", "24900.250", "2.00", "100.250"},
      {30, 0, "25000.500", "0", "0.00", "0.000"},       // not unloaded yet
      {28, 30, "100.000", "200.000", "-2.00", "-100.000"},  // more unloaded than loaded: no wrap
      {0, 5, "10.000", "0", "-5.00", "0.000"},
      {4000000000u, 1, "0", "0", "3999999999.00", "0.000"},
  };
  // Each case gets a trip of its own, numbered from 1, so that row i + 1 can be matched to case i
  // below.
  ULONG trip = 1;
  for (const Case& c : cases) {
    StoreTrip({.number = trip, .unit = 1});
    StoreLine({.trip = trip, .loaded = c.loaded, .unloaded = c.unloaded, .loadedKg = c.kg, .unloadedKg = c.unloadedKg});
    ++trip;
  }
  // Stops the test if a line is left out, since the loop reads one row for each case. The fourth
  // line has only a weight loaded and the fifth only a quantity; either is enough to be listed.
  ASSERT_EQ(Listed({}).size(), std::size(cases));
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const StatsRow& r = data.QIMPRIME.At(i + 1);
    EXPECT_EQ(r.QCFALTANTE.ToString(), cases[i].shortQty) << i;
    EXPECT_EQ(r.QPFALTANTE.ToString(), cases[i].shortKg) << i;
    EXPECT_EQ(r.QCCANTIDAD.ToString(), std::to_string(cases[i].loaded)) << i;
  }
}

TEST_F(StatisticsTest, TheStatusAndTheRangesChooseTheTripsAndLines) {
  StoreTrip({.number = 1, .departure = 79990, .unit = 1});                      // before the period
  StoreTrip({.number = 2, .departure = 80000, .unit = 1, .terminated = 1});
  StoreTrip({.number = 3, .departure = 80001, .unit = 1, .driver = 7, .route = 3});
  StoreTrip({.number = 4, .departure = 80002, .unit = 99});                     // its unit is missing
  StoreTrip({.number = 5, .departure = 80003, .unit = 2, .cancelled = 1});      // cancelled trips count
  StoreTrip({.number = 6, .departure = 80020, .unit = 1});                      // after the period
  // The report lists lines, not trips, so each trip needs one to show up. Trip 3 gets a second
  // listed line below and therefore appears twice.
  for (ULONG t = 1; t <= 6; ++t) StoreLine({.trip = t, .loaded = 10});
  StoreLine({.trip = 3, .loaded = 0, .loadedKg = "0"});  // nothing loaded: not listed
  StoreLine({.trip = 3, .loadedKg = "1.500"});          // a weight alone is listed
  struct Case {
    tripstats::Selection s;
    std::vector<std::string> listed;
  };
  // Zero at both ends leaves the dates open, and equal ends pick a single day. Trip 4 is in no
  // list, not even with open dates. Tránsito takes what is not terminated, so cancelled trip 5
  // stays in it. Drivers 0 to 6 keep trips 2 and 5, which have driver 0, and drop trip 3 with
  // driver 7.
  const Case cases[] = {
      {{.dateFrom = 80000, .dateTo = 80010}, {"MTY2:", "MTY3:S", "MTY3:S", "MTY5:S"}},
      {{.status = "Terminados", .dateFrom = 80000, .dateTo = 80010}, {"MTY2:"}},
      {{.status = "Tránsito", .dateFrom = 80000, .dateTo = 80010}, {"MTY3:S", "MTY3:S", "MTY5:S"}},
      {{.dateFrom = 0, .dateTo = 0}, {"MTY1:S", "MTY2:", "MTY3:S", "MTY3:S", "MTY5:S", "MTY6:S"}},
      {{.dateFrom = 80001, .dateTo = 80001}, {"MTY3:S", "MTY3:S"}},
      {{.driverFrom = 7, .driverTo = 7}, {"MTY3:S", "MTY3:S"}},
      {{.driverFrom = 0, .driverTo = 6, .dateFrom = 80000, .dateTo = 80010}, {"MTY2:", "MTY5:S"}},
      {{.route = 3}, {"MTY3:S", "MTY3:S"}},
      {{.unit = 2}, {"MTY5:S"}},
  };
  for (const Case& c : cases) {
    // Listed opens the tables again and appends them to opened, so the earlier openings are closed
    // and forgotten here. If they stayed in the list, TearDown would close them a second time.
    for (FileManager* f : opened) f->Close();
    opened.clear();
    EXPECT_EQ(Listed(c.s), c.listed) << c.s.status << " " << c.s.dateFrom << "-" << c.s.dateTo;
  }
}

TEST_F(StatisticsTest, GroupsTakeTheirKeysAndCaptionsTiesInReadingOrder) {
  // The trips are stored out of order, so the order expected inside a group, MTY1 before MTY2,
  // cannot come from the order of storing.
  StoreTrip({.office = "MTY", .number = 2, .departure = 80001, .unit = 3, .driver = 7, .route = 3});
  StoreTrip({.office = "GDL", .number = 9, .departure = 80000, .unit = 2, .driver = 0, .route = 8});
  StoreTrip({.office = "MTY", .number = 1, .departure = 80001, .unit = 1, .driver = 7, .route = 3});
  StoreLine({.office = "MTY", .trip = 2, .trailer = 4, .loaded = 1});
  // Trailer 77 is not stored, and other lines have trailer 0; both leave the trailer column blank.
  StoreLine({.office = "MTY", .trip = 2, .trailer = 77, .loaded = 2});
  StoreLine({.office = "GDL", .trip = 9, .loaded = 3});
  StoreLine({.office = "MTY", .trip = 1, .loaded = 4});
  struct Case {
    const char* grouping;
    std::vector<std::string> rows;  // key|caption|trip|loaded|trailer
  };
  // These captions come from DateCaption itself, so the rows below check keys and order; the
  // wording of a date has its own test.
  const std::string monday = traffic::DateCaption(80001), sunday = traffic::DateCaption(80000);
  // A key without a record keeps its number and gets a not-defined caption, as driver 0 and route
  // 8 do. The Socio key is taken from the trip's unit: MTY2 runs with unit 3, whose partner is 9.
  const Case cases[] = {
      {"Fecha",
       {"80000|" + sunday + "|GDL9|3|", "80001|" + monday + "|MTY1|4|", "80001|" + monday + "|MTY2|1|R-04",
        "80001|" + monday + "|MTY2|2|"}},
      {"Operador",
       {"0|(0) * * * NO DEFINIDO|GDL9|3|", "7|(7) Juan Pérez|MTY1|4|", "7|(7) Juan Pérez|MTY2|1|R-04",
        "7|(7) Juan Pérez|MTY2|2|"}},
      {"Ruta",
       {"3|(3) Monterrey - Saltillo|MTY1|4|", "3|(3) Monterrey - Saltillo|MTY2|1|R-04",
        "3|(3) Monterrey - Saltillo|MTY2|2|", "8|(8) *** NO DEFINIDA|GDL9|3|"}},
      {"Unidad", {"1|T-01|MTY1|4|", "2|T-02|GDL9|3|", "3|T-03|MTY2|1|R-04", "3|T-03|MTY2|2|"}},
      {"Socio",
       {"0|Transportes del Norte|MTY1|4|", "5|(5) Fletes Garza|GDL9|3|", "9|(9) *** NO DEFINIDA|MTY2|1|R-04",
        "9|(9) *** NO DEFINIDA|MTY2|2|"}},
  };
  for (const Case& c : cases) {
    for (FileManager* f : opened) f->Close();
    opened.clear();
    Listed({.grouping = c.grouping, .dateFrom = 0, .dateTo = 0});
    std::vector<std::string> rows;
    for (std::size_t i = 1; i <= data.QIMPRIME.Records(); ++i) {
      const StatsRow& r = data.QIMPRIME.At(i);
      rows.push_back(std::to_string(r.QNORDEN) + "|" + Clip(r.QORDEN.View()) + "|" + Clip(r.QVIAJE.View()) +
                     std::to_string(r.QFOLIO) + "|" + r.QCCANTIDAD.ToString() + "|" + Clip(r.QREMOLQUE.View()));
    }
    EXPECT_EQ(rows, c.rows) << c.grouping;
  }
}

TEST_F(StatisticsTest, TheTitleLinesNameTheGroupingStatusAndRanges) {
  // Date takes month, day and year, while the range line prints day/month/year. Drivers, route and
  // unit left unset are worded as first to last and as all.
  tripstats::Selection s{.dateFrom = Date(3, 1, 2026), .dateTo = Date(3, 31, 2026)};
  EXPECT_EQ(tripstats::Title(s), "Estadístico de Informes ordenado por Fecha, (Todos)");
  EXPECT_EQ(tripstats::RangeLine(s),
            "( 01/03/2026 - 31/03/2026 ) del Operador Inicial al Final, De todas las Rutas, De todas las Unidades");
  // Driver numbers are right-aligned in six places: 5 is printed after five blanks of padding and
  // 12 after four, besides the separating blank.
  s.driverFrom = 5;
  s.driverTo = 12;
  s.route = 3;
  // The trailing blanks must be dropped, or they would stand before the comma in the expected
  // line.
  s.routeText = "Monterrey - Saltillo   ";
  s.unit = 2;
  s.unitText = "T-02";
  s.grouping = "Socio";
  s.status = "Tránsito";
  EXPECT_EQ(tripstats::Title(s), "Estadístico de Informes ordenado por Socio, (Tránsito)");
  EXPECT_EQ(tripstats::RangeLine(s),
            "( 01/03/2026 - 31/03/2026 ) del Operador      5 al     12, De la Ruta Monterrey - Saltillo, De la Unidad T-02");
}

TEST_F(StatisticsTest, TheDateCaptionNamesTheWeekdayAndMonth) {
  // The cases cover the first and last month and both Sunday and Monday, where a lookup of names
  // is most easily off by one. Days have two digits.
  EXPECT_EQ(traffic::DateCaption(Date(3, 5, 2007)), "Lunes 05 de Marzo de 2007");
  EXPECT_EQ(traffic::DateCaption(Date(12, 31, 2026)), "Jueves 31 de Diciembre de 2026");
  EXPECT_EQ(traffic::DateCaption(Date(1, 4, 2026)), "Domingo 04 de Enero de 2026");
  EXPECT_EQ(traffic::DateCaption(0), "Sin Fecha");
}

TEST_F(StatisticsTest, ThePagePrintsEachGroupWithItsTotalsAndTheGrandTotal) {
  StoreTrip({.number = 1, .unit = 1, .driver = 7});
  StoreTrip({.number = 2, .unit = 2, .driver = 0});
  StoreLine({.trip = 1, .loaded = 30, .unloaded = 28, .loadedKg = "25000.500", .unloadedKg = "24900.250"});
  StoreLine({.trip = 1, .loaded = 10, .unloaded = 10, .loadedKg = "1000", .unloadedKg = "999"});
  // Nothing is unloaded here, so the line adds 5 and 7.000 to the loaded totals and nothing to the
  // shortages.
  StoreLine({.trip = 2, .loaded = 5, .loadedKg = "7"});
  Listed({.grouping = "Operador"});
  ScriptedUi ui;
  ui.answers = {1};
  RecordingPrinter printer;
  tripstats::Print(data, ui, printer);
  ASSERT_EQ(ui.previewed.size(), 1u);
  std::vector<std::string> texts;
  // Printed columns carry padding, so both ends are trimmed before whole texts are compared.
  // Blanks inside a text stay, as in the trip's office and number.
  for (const std::string& t : ui.previewed[0].Texts()) texts.emplace_back(text::Clip(text::TrimLeft(t)));
  const auto count = [&](const std::string& t) { return std::count(texts.begin(), texts.end(), t); };
  // Gives the index of the first match, or texts.size() when nothing matches.
  const auto at = [&](const std::string& t) { return std::find(texts.begin(), texts.end(), t) - texts.begin(); };
  for (const char* t : {"Transportes del Norte", "Estadístico de Informes ordenado por Operador, (Todos)", "CARGA",
                        "DESCARGA", "FALTANTE", "Informe", "F.Salida", "F.Llegada", "Ruta", "Remolque", "T",
                        "TOTAL GENERAL", "MTY      1"})
    EXPECT_GE(count(t), 1) << t;
  // The heading appears once under each of CARGA, DESCARGA and FALTANTE.
  EXPECT_EQ(count("Cantidad"), 3);
  EXPECT_EQ(count("Peso"), 3);
  // Only whole texts are counted, so the total line, which contains the same caption, does not add
  // to this count.
  EXPECT_EQ(count("(0) * * * NO DEFINIDO"), 1);
  EXPECT_EQ(count("Total de (0) * * * NO DEFINIDO"), 1);
  EXPECT_EQ(count("Total de (7) Juan Pérez"), 1);
  EXPECT_LT(at("(0) * * * NO DEFINIDO"), at("(7) Juan Pérez"));
  // Driver 7's sums: loaded 40 and 26,000.500, unloaded 38 and 25,899.250,
  // short 2.00 and 101.250; the grand total adds driver 0's 5 and 7.000.
  for (const char* t : {"40", "26,000.500", "38", "25,899.250", "2.00", "101.250", "45", "26,007.500"})
    EXPECT_GE(count(t), 1) << t;
  // The grand total's weight, 26,000.500 + 7.000, must come after the total of the last group.
  EXPECT_GT(at("26,007.500"), at("Total de (7) Juan Pérez"));
}

}  // namespace
}  // namespace kvl::test
