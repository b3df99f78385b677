// The sales statistics: a month and a year of two trips with their lines,
// documents, a shipment line, trip movements and fuel notes; the days or
// months with the three day passes and the shares of a trip's costs, each
// grouping's filter with a member, each grouping's rows and skip rule
// without one; the four charts; the report and the copy it prints.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "documents/sales_statistics/sales_statistics.h"
#include "report/report_fixture.h"
#include "runtime/abc/files/open_tables.h"
#include "runtime/core/datetime.h"
#include "support/catalog_fixture.h"
#include "support/store_row.h"
#include "tables/clients.h"
#include "tables/collaborators.h"
#include "tables/documents.h"
#include "tables/drivers_routes.h"
#include "tables/receivables.h"
#include "tables/traffic_catalogs.h"
#include "tables/trip_movements.h"
#include "tables/trips.h"
#include "tables/units.h"

namespace kvl::test::sales_statistics_test {
namespace {

using statistics::Row;
using statistics::Statistics;

LONG March(int day) { return Date(3, day, 2009); }

class SalesStatsTest : public CatalogWindowsTest {
 protected:
  void SetUp() override {
    CatalogWindowsTest::SetUp();
    GLO.NOMBRES[1] = "Unidad";
    GLO.NOMBRES[2] = "Remolque";
    GLO.NOMBRES[3] = "Operador";
    GLO.NOMBRES[4] = "Socio";
    for (auto [id, name] : {std::pair{1u, "Socio Uno"}, {2u, "Socio Dos"}})
      StoreRow(Access::KVL03100, [=] {
        SOC.KVL03101 = id;
        SOC.KVL03102 = name;
      });
    Unit(10, "U-10", 1);
    Unit(11, "U-11", 2);
    Unit(12, "U-12", 0, March(1));
    Trailer(20, "R-20", 1);
    Trailer(21, "R-21", 2);
    Trailer(22, "R-22", 0, March(1));
    Driver(30, "Ana");
    Driver(31, "Beto");
    Driver(32, "Caro", March(1));
    for (auto [id, name] : {std::pair{40u, "Norte"}, {41u, "Sur"}})
      StoreRow(Access::KVL03400, [=] {
        RUTA.KVL03401 = id;
        RUTA.KVL03402 = name;
      });
    for (auto [id, name] : {std::pair{50u, "Carla"}, {51u, "Dario"}})
      StoreRow(Access::KVL01600, [=] {
        COL.KVL01601 = id;
        COL.KVL01602 = name;
        COL.KVL01604 = name;
      });
    Client(5, "C5", "Cliente Cinco");
    Client(6, "C6", "Cliente Seis");
    Client(7, "C7", "Cliente Siete", March(1));
    Client(8, "C8", "Cliente Ocho");

    // Trip 1 leaves on the 2nd: a waybill of client 5, a shipment line (no
    // document), a waybill of client 8; trip 2, on the 10th, has no freight.
    Trip(1, March(2), 10, 40, 30, "450.00", "40.00");
    Document(1, 5, "C5", 50, March(2), "300.00");
    Line(1, "CP", 1, 20, "300.00", "30.00");
    Line(1, "EMB", 900, 21, "100.00", "10.00");
    StoreRow(Access::KVL03960, [] { EMB.KVL03961 = 900; });
    Document(3, 8, "C8", 0, March(2), "150.00");
    Line(1, "CP", 3, 0, "50.00", "5.00");
    Trip(2, March(10), 11, 41, 30, "0.00", "0.00");
    Document(2, 5, "C5", 50, March(10), "0.00");
    Line(2, "CP", 2, 0, "0.00", "0.00");

    Movement(1, March(5), 10, 30, "90.00");
    Movement(0, March(5), 11, 30, "7.00");   // not tied to a trip: whole
    Movement(2, March(12), 11, 30, "33.00");  // a trip without freight: no share
    Movement(1, Date(4, 1, 2009), 10, 30, "1000.00");
    Note(1, March(5), 10, 30, "45.00");
    Note(1, March(6), 10, 30, "10.00");  // shares of ninths, each in cents
    Note(0, March(20), 11, 31, "10.00");
  }

  static void Unit(ULONG id, const char* number, ULONG partner, LONG dropped = 0) {
    StoreRow(Access::KVL03210, [=] {
      UNI.KVL03211 = id;
      UNI.KVL03212 = number;
      UNI.KVL03219 = partner;
      UNI.KVL03232 = dropped;
    });
  }
  static void Trailer(ULONG id, const char* number, ULONG partner, LONG dropped = 0) {
    StoreRow(Access::KVL03310, [=] {
      REM.KVL03311 = id;
      REM.KVL03312 = number;
      REM.KVL03317 = partner;
      REM.KVL03324 = dropped;
    });
  }
  static void Driver(ULONG id, const char* name, LONG dropped = 0) {
    StoreRow(Access::KVL03600, [=] {
      TOPE.KVL03601 = id;
      TOPE.KVL03402 = name;
      TOPE.KVL03630 = dropped;
    });
  }
  static void Client(ULONG number, const char* key, const char* name, LONG dropped = 0) {
    StoreRow(Access::KVL00100, [=] {
      CTE.KVL00101 = number;
      CTE.KVL00101A = key;
      CTE.KVL00102 = name;
      CTE.KVL00120 = dropped;
    });
  }
  static void Trip(ULONG number, LONG departure, ULONG unit, ULONG route, ULONG driver, const char* freight,
                   const char* commission) {
    StoreRow(Access::KVL03910, [=] {
      TVIA.KVL03911 = "MTY";
      TVIA.KVL03912 = number;
      TVIA.KVL03915 = departure;
      TVIA.KVL03918 = unit;
      TVIA.KVL03919 = route;
      TVIA.KVL03925 = driver;
      TVIA.KVL03922 = Number::Parse(freight);
      TVIA.KVL03923 = Number::Parse(commission);
    });
  }
  static void Line(ULONG trip, const char* type, ULONG folio, ULONG trailer, const char* freight, const char* fee) {
    StoreRow(Access::KVL03920, [=] {
      DVIA.KVL03921 = "MTY";
      DVIA.KVL03922 = trip;
      DVIA.KVL03923 = type;
      DVIA.KVL03924 = folio;
      DVIA.KVL03925 = trailer;
      DVIA.KVL03926 = "Cargado";
      DVIA.KVL03927 = Number::Parse(freight);
      DVIA.KVL03928 = Number::Parse(fee);
    });
  }
  static void Document(ULONG folio, ULONG client, const char* key, ULONG collaborator, LONG date, const char* amount) {
    StoreRow(Access::KVL02800, [=] {
      MDOC.KVL02801 = "CP";
      MDOC.KVL02802 = folio;
      MDOC.KVL02803 = client;
      MDOC.KVL02803A = key;
      MDOC.KVL02809 = collaborator;
      MDOC.KVL02805 = date;
      MDOC.KVL02821 = Number::Parse(amount);
    });
  }
  void Movement(ULONG trip, LONG date, ULONG unit, ULONG driver, const char* amount) {
    StoreRow(Access::KVL03930, [=, this] {
      MVIA.KVL03931 = trip != 0 ? "MTY" : "";
      MVIA.KVL03932 = trip;
      MVIA.KVL03940 = static_cast<ULONG>(date);
      MVIA.KVL03941 = unit;
      MVIA.KVL03942 = driver;
      MVIA.KVL03936 = "A";
      MVIA.KVL03937 = ++folio;
      MVIA.KVL03938 = Number::Parse(amount);
    });
  }
  void Note(ULONG trip, LONG date, ULONG unit, ULONG driver, const char* amount) {
    StoreRow(Access::KVL03940, [=, this] {
      CVIA.KVL03941 = trip != 0 ? "MTY" : "";
      CVIA.KVL03942 = trip;
      CVIA.KVL03955 = static_cast<ULONG>(date);
      CVIA.KVL03956 = unit;
      CVIA.KVL03957 = driver;
      CVIA.KVL03953 = "A";
      CVIA.KVL03954 = ++folio;
      CVIA.KVL03947 = Number::Parse(amount);
    });
  }

  static Statistics Run(const char* period, const char* selection, ULONG key = 0, const char* alpha = "",
                        const char* kind = "Ventas", const char* month = "Marzo", ULONG year = 2009,
                        const char* description = "") {
    salesstats::Selection s;
    s.p.period = period;
    s.p.month = month;
    s.p.year = year;
    s.p.selection = selection;
    s.p.key = key;
    s.p.alphaKey = alpha;
    s.p.description = description;
    s.kind = kind;
    Statistics out;
    OpenTables t({Access::KVL00100, Access::KVL01000, Access::KVL03910, Access::KVL03920, Access::KVL02800,
                  Access::KVL03100, Access::KVL03210, Access::KVL03310, Access::KVL03600, Access::KVL03400,
                  Access::KVL01600, Access::KVL03930, Access::KVL03940, Access::KVL03960});
    salesstats::Build(s, out);
    return out;
  }

  // "key description sales expenses profit" per row.
  static std::vector<std::string> Rows(const Statistics& s, bool skipEmpty = false) {
    std::vector<std::string> out;
    for (std::size_t i = 1; i <= s.QVENTAS.Records(); ++i) {
      const Row& r = s.QVENTAS.At(i);
      if (skipEmpty && r.QIMPORTE.IsZero() && r.QCOSTO.IsZero()) continue;
      out.push_back(std::to_string(r.QFECHA) + " " + text::Clipped(r.QDESCRIP.View()) + " " +
                    r.QIMPORTE.ToString() + " " + r.QCOSTO.ToString() + " " + r.QUTILIDAD.ToString());
    }
    return out;
  }

  static std::string Totals(const Statistics& s) {
    Number sales, expenses;
    for (std::size_t i = 1; i <= s.QVENTAS.Records(); ++i) {
      sales = sales + Number(s.QVENTAS.At(i).QIMPORTE);
      expenses = expenses + Number(s.QVENTAS.At(i).QCOSTO);
    }
    return Decimal<11, 2>(sales).ToString() + " " + Decimal<11, 2>(expenses).ToString();
  }

  ULONG folio = 0;
};

// Every day of the month has its row; the day adds its trips' lines (a line
// without a document still counts), then the shares of its trips' costs by
// the lines' document amounts (a shipment line by its freight, a line with
// neither nothing), each share in cents, and costs without a trip whole.
TEST_F(SalesStatsTest, AMonthHasADayRowEachWithTheThreePassesAndTheShares) {
  const Statistics s = Run("Mensual", "Ninguna");
  EXPECT_EQ(text::Clipped(s.ENCAB.View()), "Ventas de Marzo de 2009");
  EXPECT_EQ(text::Clipped(s.ENCAB2.View()), "Días");
  ASSERT_EQ(s.QVENTAS.Records(), 31u);
  EXPECT_EQ(Rows(s, true),
            (std::vector<std::string>{"2 Lunes 02 de Marzo de 2009 450.00 45.00 405.00",
                                      // 90 × (300, 100) ÷ 450 + 7 whole + 45 × (300, 100, 150) ÷ 450
                                      "5 Jueves 05 de Marzo de 2009 0.00 172.00 -172.00",
                                      // 6.67 + 2.22 + 3.33
                                      "6 Viernes 06 de Marzo de 2009 0.00 12.22 -12.22",
                                      "20 Viernes 20 de Marzo de 2009 0.00 10.00 -10.00"}));
  EXPECT_EQ(Rows(s)[0], "1 Domingo 01 de Marzo de 2009 0.00 0.00 0.00");
  EXPECT_EQ(Rows(s)[30], "31 Martes 31 de Marzo de 2009 0.00 0.00 0.00");
}

TEST_F(SalesStatsTest, AYearHasTwelveMonthRowsAndFebruaryFollowsTheCalendar) {
  const Statistics s = Run("Anual", "Ninguna", 0, "", "Todos");
  EXPECT_EQ(text::Clipped(s.ENCAB.View()), "Resultados de 2009");
  EXPECT_EQ(text::Clipped(s.ENCAB2.View()), "Meses");
  ASSERT_EQ(s.QVENTAS.Records(), 12u);
  EXPECT_EQ(Rows(s, true), (std::vector<std::string>{"3 Marzo 450.00 239.22 210.78",
                                                     // 1000 × (300, 100, 150) ÷ 450
                                                     "4 Abril 0.00 1222.22 -1222.22"}));
  EXPECT_EQ(Rows(s)[0], "1 Enero 0.00 0.00 0.00");
  for (auto [year, days] : {std::pair{2008u, 29u}, {2009u, 28u}, {2100u, 28u}, {2000u, 29u}}) {
    SCOPED_TRACE(year);
    EXPECT_EQ(Run("Mensual", "Ninguna", 0, "", "Ventas", "Febrero", year).QVENTAS.Records(), days);
  }
}

// One member given: the month's totals of sales and expenses.
TEST_F(SalesStatsTest, AMemberGivenFiltersTheTripsLinesDocumentsAndCosts) {
  struct Case {
    const char* selection;
    ULONG key;
    const char* alpha;
    const char* totals;
  };
  const Case cases[] = {
      {"Ninguna", 0, "", "450.00 239.22"},
      // The shipment line and the line without a document are no client's to
      // leave out; costs without a trip count whole.
      {"Cliente", 5, "", "400.00 185.89"},
      // By both keys: the key alone names none of these documents (their
      // numbers are not 0); with its number, client 5's.
      {"Cliente", 0, "C5", "100.00 59.22"},
      {"Cliente", 5, "C5", "400.00 185.89"},
      {"Cliente", 8, "", "150.00 112.55"},
      {"Colaborador", 50, "", "400.00 185.89"},
      {"Unidad", 10, "", "450.00 222.22"},
      {"Socio", 1, "", "450.00 222.22"},  // the trip's and the costs' own unit's partner
      {"Socio", 2, "", "0.00 17.00"},
      {"Operador", 30, "", "450.00 229.22"},
      {"Ruta", 41, "", "0.00 17.00"},  // the trip's route; costs without a trip whole
      {"Remolque", 20, "", "300.00 143.67"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.selection) + " " + std::to_string(c.key) + c.alpha);
    const Statistics s = Run("Mensual", c.selection, c.key, c.alpha);
    EXPECT_EQ(s.QVENTAS.Records(), 31u);
    EXPECT_EQ(Totals(s), c.totals);
  }
}

// A grouping without a member: one row per member of its catalog in id
// order, those with a drop date and no activity (or, for collaborators,
// partners and routes, any member without activity) left out.
TEST_F(SalesStatsTest, EachGroupingWithoutAMemberGivesItsMembersRows) {
  struct Case {
    const char* selection;
    const char* label;
    std::vector<std::string> rows;
  };
  const Case cases[] = {
      // The first line of each document, its trip's fee and the shares of
      // the trip's costs of the period by the line's freight.
      {"Cliente", "Clientes",
       {"5 Cliente Cinco 300.00 126.67 173.33", "6 Cliente Seis 0.00 0.00 0.00",
        "8 Cliente Ocho 50.00 21.11 28.89"}},
      {"Colaborador", "Colaborador", {"50 Carla 300.00 126.67 173.33"}},
      // Unit 10's lines but the one on partner 2's trailer, its costs whole,
      // and partner 1's trailer's line again with its shares.
      {"Socio", "Socio", {"1 Socio Uno 650.00 276.67 373.33", "2 Socio Dos 100.00 82.22 17.78"}},
      {"Operador", "Operador", {"30 Ana 450.00 225.00 225.00", "31 Beto 0.00 10.00 -10.00"}},
      {"Unidad", "Unidad", {"10 U-10 450.00 185.00 265.00", "11 U-11 0.00 50.00 -50.00"}},
      {"Remolque", "Remolque", {"20 R-20 300.00 126.67 173.33", "21 R-21 100.00 42.22 57.78"}},
      {"Ruta", "Rutas", {"40 Norte 450.00 185.00 265.00", "41 Sur 0.00 33.00 -33.00"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.selection);
    const Statistics s = Run("Mensual", c.selection);
    EXPECT_EQ(text::Clipped(s.ENCAB2.View()), c.label);
    EXPECT_EQ(text::Clipped(s.ENCAB.View()), std::string("Ventas de Marzo de 2009 por ") + c.selection);
    EXPECT_EQ(Rows(s), c.rows);
  }
  // Out of the period nothing counts: April has only trip 1's movement.
  EXPECT_EQ(Rows(Run("Mensual", "Ruta", 0, "", "Ventas", "Abril")), (std::vector<std::string>{}));
  EXPECT_EQ(Rows(Run("Mensual", "Unidad", 0, "", "Ventas", "Abril")),
            (std::vector<std::string>{"10 U-10 0.00 1000.00 -1000.00", "11 U-11 0.00 0.00 0.00"}));
}

// Clients keyed only by their alphanumeric key (number 0) each get a row of
// their own, keyed after the highest number, instead of sharing one.
TEST_F(SalesStatsTest, ClientsWithoutANumberGetRowsOfTheirOwn) {
  Client(0, "ALFA", "Cliente Alfa");
  Client(0, "BETA", "Cliente Beta");
  EXPECT_EQ(Rows(Run("Mensual", "Cliente")),
            (std::vector<std::string>{"5 Cliente Cinco 300.00 126.67 173.33", "6 Cliente Seis 0.00 0.00 0.00",
                                      "8 Cliente Ocho 50.00 21.11 28.89", "9 Cliente Alfa 0.00 0.00 0.00",
                                      "10 Cliente Beta 0.00 0.00 0.00"}));
}

TEST_F(SalesStatsTest, TheTitleNamesTheKindPeriodAndMember) {
  struct Case {
    const char* kind;
    const char* period;
    const char* selection;
    ULONG key;
    const char* description;
    const char* title;
  };
  for (const Case& c : {Case{"Gastos", "Anual", "Unidad", 10, "U-10", "Gastos de 2009, Unidad U-10"},
                        Case{"Utilidad", "Mensual", "Remolque", 20, "R-20", "Utilidad de Marzo de 2009, Remolque R-20"},
                        Case{"Todos", "Mensual", "Operador", 30, "Ana", "Resultados de Marzo de 2009, Ana"}}) {
    SCOPED_TRACE(c.title);
    const Statistics s = Run(c.period, c.selection, c.key, "", c.kind, "Marzo", 2009, c.description);
    EXPECT_EQ(text::Clipped(s.ENCAB.View()), c.title);
  }
}

Row MakeRow(ULONG key, const char* sales, const char* expenses) {
  Row r;
  r.QFECHA = key;
  r.QDESCRIP = "D" + std::to_string(key);
  r.QIMPORTE = Number::Parse(sales);
  r.QCOSTO = Number::Parse(expenses);
  r.QUTILIDAD = Number(r.QIMPORTE) - Number(r.QCOSTO);
  return r;
}

Statistics Sample() {
  Statistics s;
  s.ENCAB = "Resultados de Marzo de 2009";
  s.ENCAB2 = "Días";
  for (const Row& r : {MakeRow(1, "10.00", "50.00"), MakeRow(2, "1000.00", "1.00"), MakeRow(3, "500.00", "700.00")})
    s.QVENTAS.Add(r);
  return s;
}

// Each kind's chart: its series with their colours and value title, one
// category per row in ascending bucket order whatever its sort.
TEST(SalesChartTest, EachKindDrawsItsSeriesOverTheBucketsInOrder) {
  using report::Rgb;
  const Statistics s = Sample();
  struct Case {
    const char* kind;
    std::vector<std::pair<std::string, report::Colour>> series;
    const char* valueTitle;
    std::vector<const char*> firstSeries;
  };
  const Case cases[] = {
      {"Todos",
       {{"Ventas", Rgb(0, 0, 255)}, {"Gastos", Rgb(255, 0, 0)}, {"Utilidad", Rgb(255, 255, 0)}},
       "Importe",
       {"10.00", "1000.00", "500.00"}},
      {"Ventas", {{"Ventas", Rgb(0, 0, 255)}}, "Importe", {"10.00", "1000.00", "500.00"}},
      {"Gastos", {{"Gastos", Rgb(255, 0, 0)}}, "Gastos", {"50.00", "1.00", "700.00"}},
      {"Utilidad", {{"Utilidad", Rgb(255, 255, 0)}}, "Utilidad", {"-40.00", "999.00", "-200.00"}},
  };
  ASSERT_EQ(salesstats::Charts().size(), 4u);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    const statistics::Chart* chart = nullptr;
    for (const statistics::Chart& x : salesstats::Charts())
      if (x.choice == c.kind) chart = &x;
    ASSERT_NE(chart, nullptr);
    report::GraphClass graph;
    statistics::DrawChart(graph, s, *chart);
    EXPECT_EQ(graph.Clusters(), (std::vector<std::string>{"1", "2", "3"}));
    ASSERT_EQ(graph.GetSeries().size(), c.series.size());
    for (std::size_t i = 0; i < c.series.size(); ++i) {
      EXPECT_EQ(graph.GetSeries()[i].name, c.series[i].first);
      EXPECT_EQ(graph.GetSeries()[i].colour, c.series[i].second);
    }
    for (std::size_t k = 0; k < 3; ++k) EXPECT_EQ(graph.GetSeries()[0].nodes[k]->ToString(), c.firstSeries[k]);
    EXPECT_EQ(graph.yAxis.title, c.valueTitle);
    EXPECT_EQ(graph.xAxis.title, "Días");
    EXPECT_EQ(graph.xAxis.picture, "@N02");
    // The combined chart's tip is the value; the others name series and bucket.
    const std::string tip = statistics::TipText(graph, *chart, {0, 1});
    EXPECT_EQ(tip, std::string(c.kind) == "Todos" ? "1000.00" : c.series[0].first + " 2 " + c.firstSeries[1]);
  }
}

TEST_F(SalesStatsTest, TheReportPrintsTheRowsWithTheCountAndTotals) {
  const Statistics s = Sample();
  ScriptedUi ui;
  ui.answers = {1};  // preview
  RecordingPrinter printer;
  salesstats::Print(s, ui, printer);
  ASSERT_EQ(ui.previewed.size(), 1u);
  const std::string page = report::ReadingText(ui.previewed[0]);
  EXPECT_NE(page.find("Transportes Uno"), std::string::npos) << page;
  EXPECT_NE(page.find("Resultados de Marzo de 2009"), std::string::npos) << page;
  EXPECT_NE(page.find("Días Ventas Gastos Utilidad"), std::string::npos) << page;
  EXPECT_NE(page.find("2 D2 1,000.00 1.00 999.00"), std::string::npos) << page;
  EXPECT_NE(page.find("3 D3 500.00 700.00 -200.00"), std::string::npos) << page;
  EXPECT_NE(page.find("Días 3 1,510.00 751.00 759.00"), std::string::npos) << page;
}

// The report started prints the rows of its start: the month built again
// meanwhile into the same statistics does not reach it.
TEST_F(SalesStatsTest, AReportPrintsTheRowsOfItsStartThoughTheyAreBuiltAgain) {
  Statistics s = Run("Mensual", "Ruta");
  salesstats::StartReport(s);
  s = Run("Mensual", "Ruta", 0, "", "Gastos", "Abril");
  s.QVENTAS.Add(MakeRow(99, "77.77", "0"));
  const std::vector<std::string> texts = PrintListReport(*server, printed, "", "Preliminar", "");
  EXPECT_TRUE(Has(texts, "Ventas de Marzo de 2009 por Ruta"));
  EXPECT_TRUE(Has(texts, "Norte"));
  EXPECT_FALSE(Has(texts, "77.77"));
  ASSERT_TRUE(ui::activity::WaitThreadsEnded(std::chrono::seconds(5)));
}

// The window as a user drives it: it opens on the sales month's sales
// chart without a grouping; a client is typed by number or, where the
// receivables settings say so, by its alphanumeric key; "Ninguna" disables
// the parameter and its search again.
class SalesStatsWindowTest : public SalesStatsTest {
 protected:
  void Drive(const char* keys) {
    constexpr const char* kWindow = "Estadístico de Ventas";
    GLO.VENFECHA = March(15);
    StoreRow(Access::KVL01000, [keys] { CCAR.KVL01001 = keys; });
    const bool numeric = std::string(keys) == "Numérica";
    // A client as the installation keys it: by number, or by key alone.
    if (numeric)
      Client(9, "", "Cliente Nueve");
    else
      Client(0, "ALFA", "Cliente Alfa");
    ui::START(ParametrosEstaVentas);
    ASSERT_TRUE(server->WaitWindow(kWindow));
    ASSERT_TRUE(server->Settle());
    EXPECT_EQ(Shown(kWindow, "LOC:MESES"), "Marzo");
    EXPECT_EQ(Shown(kWindow, "LOC:TIPO"), "Ventas");
    EXPECT_EQ(Shown(kWindow, "LOC:SELECCION"), "Ninguna");
    EXPECT_TRUE(server->State(kWindow, "LOC:PARAMETRO")->disabled);
    EXPECT_TRUE(server->State(kWindow, "?BuscaParametro")->disabled);
    ASSERT_TRUE(server->PickEntry(kWindow, "LOC:SELECCION", "Cliente").ok);
    EXPECT_FALSE(server->State(kWindow, "?BuscaParametro")->disabled);
    EXPECT_EQ(ui::LocateControl(*server->Snapshot(kWindow), "?BuscaParametro")->tip, "Busca Cliente");
    EXPECT_EQ(server->State(kWindow, "LOC:PARAMETRO")->hidden, !numeric);
    EXPECT_EQ(server->State(kWindow, "LOC:APARAMETRO")->hidden, numeric);
    ASSERT_TRUE(server->Type(kWindow, numeric ? "LOC:PARAMETRO" : "LOC:APARAMETRO", numeric ? "9" : "ALFA").ok);
    EXPECT_EQ(Shown(kWindow, "LOC:TXTPARAMETRO"), numeric ? "Cliente Nueve" : "Cliente Alfa");
    ASSERT_TRUE(server->PickEntry(kWindow, "LOC:SELECCION", "Ninguna").ok);
    EXPECT_EQ(Shown(kWindow, "LOC:TXTPARAMETRO"), "");
    EXPECT_TRUE(server->State(kWindow, "LOC:PARAMETRO")->disabled);
    EXPECT_TRUE(server->State(kWindow, "?BuscaParametro")->disabled);
    ASSERT_TRUE(server->Press(kWindow, "Cierra").ok);
    ASSERT_TRUE(ui::activity::WaitThreadsEnded(std::chrono::seconds(5)));
  }
};

TEST_F(SalesStatsWindowTest, TheClientIsTypedByNumberWhereTheSettingsSayNumeric) { Drive("Numérica"); }
TEST_F(SalesStatsWindowTest, TheClientIsTypedByItsKeyWhereTheSettingsSayAlphanumeric) { Drive("Alfanumérica"); }

}  // namespace
}  // namespace kvl::test
