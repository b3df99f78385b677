// "Relación de Impuestos": the period and its Februaries, the heading, which
// drivers get a row and over which days, which settlements count, the page
// with its totals line, and the window driven as a user drives it.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "report/report_fixture.h"
#include "runtime/core/datetime.h"
#include "runtime/core/picture.h"
#include "runtime/ui/thread.h"
#include "tables/drivers_routes.h"
#include "tables/payroll.h"
#include "tables/trips.h"
#include "traffic/settlements/tax_relation.h"
#include "traffic/traffic_fixture.h"

namespace kvl::test::tax_relation_test {
namespace {

using taxrelation::Selection;
using taxrelation::TaxRow;

// Checks the tax relation from its dates to the printed page. Period and Heading are tested on
// their own; the other tests store rates, and most of them drivers and settlements, through the
// traffic fixture. Listed opens the tables, runs Fill and gives each row as one line of text, and
// Print builds the page from the same TaxData that Fill left. The window tests start
// ParametrosImpuestos on its own thread and reach it through the server by the title kept here.
constexpr const char* kTitle = "Relación de Impuestos";

// Dates are compared as text, so a failed test shows days and not serial numbers.
std::string Day(LONG d) { return Format(d, Picture::Of("@d06")); }

TEST(TaxRelationPeriod, MonthsEndByTheCalendar) {
  const struct {
    int year, from, to;
    LONG first, last;
  } cases[] = {
      {2012, 2, 2, Date(2, 1, 2012), Date(2, 29, 2012)},
      {2011, 2, 2, Date(2, 1, 2011), Date(2, 28, 2011)},
      {1900, 2, 2, Date(2, 1, 1900), Date(2, 28, 1900)},  // a century year is no leap year
      {2000, 1, 2, Date(1, 1, 2000), Date(2, 29, 2000)},  // unless divisible by 400
      {2012, 1, 12, Date(1, 1, 2012), Date(12, 31, 2012)},
      {2012, 4, 6, Date(4, 1, 2012), Date(6, 30, 2012)},
  };
  for (const auto& c : cases) {
    const auto [first, last] = taxrelation::Period({.year = c.year, .monthFrom = c.from, .monthTo = c.to});
    EXPECT_EQ(Day(first), Day(c.first)) << c.year << " " << c.from;
    EXPECT_EQ(Day(last), Day(c.last)) << c.year << " " << c.to;
  }
  EXPECT_EQ(taxrelation::MonthNumber("Enero"), 1);
  // A blank after the name does no harm, and a word that is no month gives 0.
  EXPECT_EQ(taxrelation::MonthNumber("Diciembre "), 12);
  EXPECT_EQ(taxrelation::MonthNumber("Mes"), 0);
}

TEST(TaxRelationHeading, NamesTheDriversAndThePeriod) {
  const std::string period = " (" + Day(Date(2, 1, 2012)) + "-" + Day(Date(2, 29, 2012)) + ")";
  // The expected text pads the first number to two places and the last to three, so 5 gets one
  // extra blank in front and 12 also gets one.
  EXPECT_EQ(taxrelation::Heading({.driverFrom = 5, .driverTo = 12, .year = 2012, .monthFrom = 2, .monthTo = 2}),
            "Relación de Impuestos, del Operador  5 al  12," + period);
  // Driver numbers left out are 0 and mean no limit, which the heading words as Inicial and Final.
  EXPECT_EQ(taxrelation::Heading({.year = 2012, .monthFrom = 2, .monthTo = 2}),
            "Relación de Impuestos, del Operador Inicial al Final," + period);
}

// One driver to store. The defaults describe a driver still employed (left is 0), paid 100.00 a
// day, without a housing credit; a test names only what differs.
struct DriverAt {
  ULONG id;
  const char* name;
  LONG hired, left = 0;
  const char* salary = "100.00";
  const char* rfc = "";
  const char* curp = "";
  const char* imss = "";
  const char* credit = "Ninguno";
  const char* figure = "0";
};

// One settlement to store, its amounts as text so that Number parses the exact decimals. A
// terminated day of 0 means the settlement is still open.
struct SettlementAt {
  ULONG folio, driver;
  LONG start, end, terminated;
  const char *amount, *isss, *imss, *infonavit;
};

class TaxRelationTest : public TrafficTest {
 protected:
  void SetUp() override {
    TrafficTest::SetUp();
    GLO.NOMBRE = "Transportes Uno";
    // This is the date from which the window proposes 2012 and Marzo.
    GLO.KVLFECHA = Date(3, 15, 2012);
    Store(Access::KVL03000, [] { CTRA.KVL03011 = 9; });
    Store(Access::KVL07430, [] {
      SAGE.KVL07431 = 9;
      SAGE.KVL07432 = Date(1, 1, 2012);
      SAGE.KVL07433 = Number::Parse("62.33");
    });
    Store(Access::KVL07500, [] {
      RIMS.KVL07501 = 1;
      RIMS.KVL07505 = "Trabajador";
    });
    Store(Access::KVL07510, [] {
      DIMS.KVL07511 = 1;
      DIMS.KVL07513 = Date(12, 31, 2099);
      // The 1 works as a per cent: Ana's 200.00 over 31 days is 6,200.00, which gives the 62.00 of
      // IMSS expected for her.
      DIMS.KVL07515 = Number::Parse("1");
      DIMS.KVL07516 = 25;
    });
  }
  void TearDown() override {
    // The tables that Listed opened are closed before the base fixture is torn down.
    for (FileManager* f : opened) f->Close();
    TrafficTest::TearDown();
  }
  void StoreDriver(const DriverAt& d) {
    Store(Access::KVL03600, [&] {
      TOPE.KVL03601 = d.id;
      TOPE.KVL03402 = d.name;
      TOPE.KVL03628 = d.hired;
      TOPE.KVL03630 = d.left;
      TOPE.KVL03635 = Number::Parse(d.salary);
      TOPE.KVL03612 = d.rfc;
      TOPE.KVL03613 = d.curp;
      TOPE.KVL03614 = d.imss;
      TOPE.KVL03636 = d.credit;
      TOPE.KVL03637 = Number::Parse(d.figure);
    });
  }
  void StoreSettlement(const SettlementAt& s) {
    Store(Access::KVL03900, [&] {
      LIQ.KVL03901 = s.folio;
      LIQ.KVL03902 = s.driver;
      // These fields take unsigned days, unlike the driver's dates; the 0 of an open settlement
      // stays 0.
      LIQ.KVL03913 = static_cast<ULONG>(s.start);
      LIQ.KVL03914 = static_cast<ULONG>(s.end);
      LIQ.KVL03912 = static_cast<ULONG>(s.terminated);
      LIQ.KVL03904 = Number::Parse(s.amount);
      LIQ.KVL03909 = Number::Parse(s.isss);
      LIQ.KVL03910 = Number::Parse(s.imss);
      LIQ.KVL03911 = Number::Parse(s.infonavit);
    });
  }
  // March 2012: hired before it, on its 10th, after it; left before it and
  // inside it.
  void StoreMarch() {
    StoreDriver({.id = 1, .name = "Ana Ruiz", .hired = Date(6, 1, 2011), .salary = "200.00", .rfc = "RUAA800101ABC",
                 .curp = "RUAA800101MNLZNN01", .imss = "12345678901", .credit = "Porcentaje", .figure = "10"});
    StoreDriver({.id = 2, .name = "Beto Luna", .hired = Date(3, 10, 2012), .curp = "LUBB850505HNLNNT02"});
    StoreDriver({.id = 3, .name = "Caro Díaz", .hired = Date(4, 2, 2012)});
    StoreDriver({.id = 4, .name = "Dora Paz", .hired = Date(1, 1, 2010), .left = Date(2, 20, 2012)});
    StoreDriver({.id = 5, .name = "Eva Sol", .hired = Date(1, 1, 2010), .left = Date(3, 20, 2012), .salary = "150.00"});
    // The closing day lies after March for all the closed settlements, so it only tells closed
    // from open. What places a settlement in the period is its end day: number 1 begins in
    // February but ends on 5 March and counts, number 3 ends on 2 April and does not.
    const LONG done = Date(4, 5, 2012);
    StoreSettlement({1, 1, Date(2, 20, 2012), Date(3, 5, 2012), done, "1000.00", "10.00", "20.00", "100.00"});
    StoreSettlement({2, 1, Date(3, 6, 2012), Date(3, 20, 2012), 0, "900.00", "9.00", "18.00", "90.00"});  // open
    StoreSettlement({3, 1, Date(3, 21, 2012), Date(4, 2, 2012), done, "800.00", "8.00", "16.00", "80.00"});
    StoreSettlement({4, 1, Date(3, 28, 2012), Date(3, 31, 2012), done, "500.00", "5.00", "15.00", "50.00"});
    StoreSettlement({5, 5, Date(3, 1, 2012), Date(3, 20, 2012), done, "300.00", "3.00", "9.00", "30.00"});
    StoreSettlement({6, 5, Date(3, 21, 2012), Date(3, 25, 2012), done, "70.00", "1.00", "2.00", "3.00"});  // after he left
  }
  std::vector<std::string> Listed(const Selection& s) {
    // A test may call this several times with other selections, so the tables of the call before
    // are closed first.
    for (FileManager* f : opened) f->Close();
    opened.clear();
    for (AccessRef t : {Access::KVL03000, Access::KVL03600, Access::KVL03620, Access::KVL03900, Access::KVL07430,
                        Access::KVL07500, Access::KVL07510}) {
      EXPECT_EQ(t->TryOpen(), Level::Benign) << t.table().label;
      opened.push_back(&*t);
    }
    // data is the same object on each call, and the rows expected are those of the new selection
    // alone, so Fill must not keep earlier ones.
    taxrelation::Fill(s, data);
    std::vector<std::string> out;
    // Records in the queue count from 1, hence the <= in the condition.
    for (std::size_t i = 1; i <= data.QIMPUESTOS.Records(); ++i) {
      const TaxRow& r = data.QIMPUESTOS.At(i);
      std::string line = std::to_string(r.QOPER) + " " + std::string(r.QNOMBRE.Clip()) + " " +
                         std::string(r.QRFC.Clip()) + " " + std::string(r.QIMSS.Clip());
      for (const auto* a : {&r.QIMPORTE, &r.QCOMISION, &r.QISSS, &r.QIMSSCAL, &r.QIMSSRET, &r.QDIFIMSS, &r.QINFOCAL,
                            &r.QINFORET, &r.QDIFINFO})
        line += " " + a->ToString();
      out.push_back(line);
    }
    return out;
  }
  taxrelation::TaxData data;
  std::vector<FileManager*> opened;
};

const std::string kAna = "1 Ana Ruiz RUAA800101ABC 12345678901 200.00 1500.00 15.00 62.00 35.00 27.00 620.00 150.00 470.00";
// The two blanks in a row are the empty IMSS number, which Listed still sets apart. From 10 to 31
// March are 22 days, both ends counted: 1 per cent of 2,200.00 is 22.00.
const std::string kBeto = "2 Beto Luna LUBB850505HNLNNT02  100.00 0.00 0.00 22.00 0.00 22.00 0.00 0.00 0.00";
// 150.00 over 20 days gives 30.00 of IMSS. She has no credit, so nothing is calculated for
// INFONAVIT, and the 30.00 withheld leaves a negative difference.
const std::string kEva = "5 Eva Sol   150.00 300.00 3.00 30.00 9.00 21.00 0.00 30.00 -30.00";

// Ana: 31 days, settlements 1 (begun in February) and 4 counted, the open
// one and the one ending in April not; Beto from the 10th (22 days), no
// settlements, his CURP for the RFC; Eva to her leave on the 20th.
TEST_F(TaxRelationTest, DriversEmployedInThePeriodOverTheirOwnDays) {
  StoreMarch();
  // A 0 leaves that end of the range open, so 2 to 0 runs from Beto to the last driver. 3 to 4 is
  // empty because Caro was hired in April and Dora had left in February.
  const struct {
    ULONG from, to;
    std::vector<std::string> rows;
  } cases[] = {
      {0, 0, {kAna, kBeto, kEva}},
      {2, 4, {kBeto}},
      {2, 0, {kBeto, kEva}},
      {3, 4, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.from) + "-" + std::to_string(c.to));
    EXPECT_EQ(Listed({.driverFrom = c.from, .driverTo = c.to, .year = 2012, .monthFrom = 3, .monthTo = 3}), c.rows);
  }
  // February: Dora until the 20th, Ana whole; Beto and Caro not yet hired.
  const std::vector<std::string> february = Listed({.year = 2012, .monthFrom = 2, .monthTo = 2});
  ASSERT_EQ(february.size(), 3u);
  EXPECT_EQ(february[0].substr(0, 14), "1 Ana Ruiz RUA");
  // Nothing is withheld although settlement 1 began in February: it ended in March and belongs
  // there.
  EXPECT_NE(february[0].find(" 58.00 0.00 58.00 "), std::string::npos) << february[0];  // 29 days at 200
  EXPECT_EQ(february[1].substr(0, 10), "4 Dora Paz");
  // Dora's 20 days at 100.00 give 20.00. The third row, not looked at further, is Eva, who left
  // only in March.
  EXPECT_NE(february[1].find(" 20.00 0.00 20.00 "), std::string::npos) << february[1];
}

TEST_F(TaxRelationTest, ThePagePrintsTheRowsAndTheTotalsLine) {
  StoreMarch();
  // Called for its effect, not its result: it fills data, which Print then reads.
  Listed({.year = 2012, .monthFrom = 3, .monthTo = 3});
  ScriptedUi ui;
  ui.answers = {1};
  RecordingPrinter printer;
  taxrelation::Print(data, ui, printer);
  ASSERT_EQ(ui.previewed.size(), 1u);
  std::vector<std::string> texts;
  for (const std::string& t : ui.previewed[0].Texts()) texts.emplace_back(text::Clip(text::TrimLeft(t)));
  // Whole texts are compared after trimming, so 18.00 is not found inside another figure. The
  // totals expected once below must therefore differ from every figure in a row; new amounts in
  // StoreMarch could upset these counts.
  const auto count = [&](const std::string& t) { return std::count(texts.begin(), texts.end(), t); };
  for (const char* t : {"Transportes Uno", "Operador", "Reg. Fed. Cont.", "# Afil. IMSS", "S.D.I.", "Comisión", "ISSS",
                        "- - - - - - - - - - IMSS - - - - - - - - - -", "- - - - - - - - INFONAVIT - - - - - - - -",
                        "Ana Ruiz", "RUAA800101ABC", "12345678901", "Totales:", "Kavrel"})
    EXPECT_EQ(count(t), 1) << t;
  EXPECT_EQ(count("Calculado"), 2);
  EXPECT_EQ(count("Acumulado"), 2);
  EXPECT_EQ(count("Dif."), 2);
  EXPECT_EQ(count(std::string(data.ENCAB.Clip())), 1);
  // The sums: base 450.00, commission 1,800.00, ISSS 18.00, IMSS 114.00 /
  // 44.00 / 70.00, INFONAVIT 620.00 / 180.00 / 440.00.
  for (const char* t : {"450.00", "1,800.00", "18.00", "114.00", "44.00", "70.00", "180.00", "440.00"})
    EXPECT_EQ(count(t), 1) << t;
  // Only Ana has a calculated INFONAVIT, so her figure and the total are the same.
  EXPECT_EQ(count("620.00"), 2);  // Ana's and the total
  // The report was previewed once, and with this scripted answer no job reached the printer.
  EXPECT_EQ(printer.jobs.size(), 0u);
}

TEST_F(TaxRelationTest, TheWindowChecksItsRangesAndPrints) {
  StoreMarch();
  ui::START(ParametrosImpuestos);
  ASSERT_TRUE(server->WaitWindow(kTitle));
  for (const auto& [field, shown] : std::vector<std::pair<const char*, const char*>>{
           {"LOC:DESINI", "Inicial"}, {"LOC:DESFIN", "Final"}, {"LOC:ANIO", "2012"}, {"LOC:MESINI", "Marzo"},
           {"LOC:MESFIN", "Marzo"}})
    EXPECT_EQ(Shown(kTitle, field), shown) << field;
  // Drivers the wrong way round: the first takes the last.
  ASSERT_TRUE(server->Type(kTitle, "LOC:OPINI", "5").ok);
  // Typing the number also brings up the driver's name beside it.
  EXPECT_EQ(Shown(kTitle, "LOC:DESINI"), "Eva Sol");
  ASSERT_TRUE(server->Type(kTitle, "LOC:OPFIN", "2").ok);
  ASSERT_TRUE(server->Press(kTitle, "&Reporte").ok);
  ui::ShownMessage m = Box();
  EXPECT_EQ(m.text, "El rango de operadores no procede ...");
  EXPECT_EQ(m.caption, "A V I S O");
  // With 5 to 2 asked for, the first driver drops to 2, its name follows, and the focus goes there
  // for another try.
  EXPECT_EQ(Shown(kTitle, "LOC:OPINI"), "2");
  EXPECT_EQ(Shown(kTitle, "LOC:DESINI"), "Beto Luna");
  EXPECT_TRUE(server->HasFocus(kTitle, "LOC:OPINI"));
  // Months the wrong way round: the last takes the first.
  ASSERT_TRUE(server->Type(kTitle, "LOC:OPFIN", "5").ok);
  // Abril to Marzo is the wrong way round. Here it is the last month that is changed, to Abril, so
  // both months have to be picked again further down.
  ASSERT_TRUE(server->PickEntry(kTitle, "LOC:MESINI", "Abril").ok);
  ASSERT_TRUE(server->Press(kTitle, "&Reporte").ok);
  m = Box();
  EXPECT_EQ(m.text, "El rango de meses no procede ...");
  EXPECT_EQ(m.caption, "A V I S O");
  EXPECT_EQ(Shown(kTitle, "LOC:MESFIN"), "Abril");
  EXPECT_TRUE(server->HasFocus(kTitle, "LOC:MESFIN"));
  // A year in which none of them was employed.
  ASSERT_TRUE(server->Type(kTitle, "LOC:ANIO", "2009").ok);
  // The window now asks for April 2009 and drivers 2 to 5, of whom the earliest were hired on 1
  // January 2010.
  ASSERT_TRUE(server->Press(kTitle, "&Reporte").ok);
  m = Box();
  EXPECT_EQ(m.text, "No Hay Registros por Imprimir");
  EXPECT_EQ(m.caption, " A V I S O ");
  // March 2012 from Beto to Eva is printed; the window stays.
  ASSERT_TRUE(server->Type(kTitle, "LOC:ANIO", "2012").ok);
  ASSERT_TRUE(server->PickEntry(kTitle, "LOC:MESINI", "Marzo").ok);
  ASSERT_TRUE(server->PickEntry(kTitle, "LOC:MESFIN", "Marzo").ok);
  // Going from the refused requests to a printed one in the same window shows that none of them
  // left it unusable.
  const std::vector<std::string> texts = PrintReport(kTitle);
  const auto has = [&](const std::string& t) {
    return std::any_of(texts.begin(), texts.end(), [&](const std::string& x) { return text::Clip(text::TrimLeft(x)) == t; });
  };
  EXPECT_TRUE(has("Relación de Impuestos, del Operador  2 al   5, (" + Day(Date(3, 1, 2012)) + "-" +
                  Day(Date(3, 31, 2012)) + ")"));
  EXPECT_TRUE(has("Beto Luna"));
  EXPECT_TRUE(has("Eva Sol"));
  // Ana was employed in March 2012 too; she is missing because the range begins at 2.
  EXPECT_FALSE(has("Ana Ruiz"));
  EXPECT_TRUE(has("Totales:"));
  EXPECT_TRUE(server->IsOpen(kTitle));
  ASSERT_TRUE(server->Press(kTitle, "&Cierra").ok);
  ASSERT_TRUE(ui::activity::WaitThreadsEnded(std::chrono::seconds(5)));
}

// Without a traffic capture date the window proposes today's year and month.
TEST_F(TaxRelationTest, WithoutACaptureDateTheWindowProposesToday) {
  // SetUp has put 15 March 2012 here; 0 takes it away before the window starts and reads it.
  GLO.KVLFECHA = 0;
  ui::START(ParametrosImpuestos);
  ASSERT_TRUE(server->WaitWindow(kTitle));
  EXPECT_EQ(Shown(kTitle, "LOC:ANIO"), std::to_string(Year(Today())));
  // kMonths counts from 0 and Month from 1, so January is found at index 0.
  EXPECT_EQ(Shown(kTitle, "LOC:MESINI"), taxrelation::kMonths[Month(Today()) - 1]);
  ASSERT_TRUE(server->Press(kTitle, "&Cierra").ok);
  ASSERT_TRUE(ui::activity::WaitThreadsEnded(std::chrono::seconds(5)));
}

}  // namespace
}  // namespace kvl::test
