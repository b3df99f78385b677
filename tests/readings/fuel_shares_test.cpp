// Fuel consumption shares: each driver's part of a unit's fuel cost by
// kilometres, whatever the driver range leaves out; units without notes or
// readings, deleted drivers and readings that run backwards; the rounding
// to cents; and the dialog's range messages and corrections.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "maintenance/readings/fuel_shares.h"
#include "maintenance/readings/readings.h"
#include "runtime/abc/files/open_tables.h"
#include "support/procedure_double.h"
#include "tests/readings/readings_fixture.h"

namespace kvl::test::fuel_shares_test {
namespace {

using readings::Amount;
using readings::ShareSelection;

const std::string kDialog = "Consumos de Combustible";

class FuelSharesTest : public ReadingsTest {
 protected:
  // The rows are chosen so that the shares come out even. Unit 1 has 400 km and 1000.00 of fuel,
  // unit 2 has 50 km and no note, unit 3 has a note and no reading, and unit 4 has 200 km and
  // 400.00. Changing one reading moves the share of every driver of that unit.
  void SetUp() override {
    ReadingsTest::SetUp();
    StoreDriver(1, "Ana Soto");
    StoreDriver(2, "Beto Gil");
    StoreUnitHours(1, "T-101");
    StoreUnitHours(2, "T-202");
    StoreUnitHours(3, "T-303");
    StoreUnitHours(4, "T-404");
    StoreKm({.unit = 1, .driver = 1, .date = 80001, .previous = 0, .current = 300, .work = 200, .personal = 100});
    StoreKm({.unit = 1, .driver = 2, .date = 80002, .previous = 300, .current = 400, .work = 100});
    StoreKm({.unit = 2, .driver = 1, .date = 80003, .previous = 0, .current = 50, .work = 50});
    // A driver deleted since: the kilometres count for the unit.
    StoreKm({.unit = 4, .driver = 9, .date = 80001, .previous = 0, .current = 100, .work = 100});
    // Half of unit 4's 200 km; the other half belongs to driver 9, who is not stored and gets no
    // row. Were his distance dropped, this driver would be charged the full 400.00 instead of
    // 200.00.
    StoreKm({.unit = 4, .driver = 2, .date = 80002, .previous = 100, .current = 200, .work = 60, .personal = 40});
    // Imported backwards: counts no distance.
    StoreKm({.unit = 4, .driver = 2, .date = 80002, .previous = 500, .current = 450});
    StoreFuelNote(1, 80001, "600.00");
    StoreFuelNote(1, 80002, "400.00");
    // Fuel without distance: no driver can carry it, so T-303 appears in none of the expected
    // rows.
    StoreFuelNote(3, 80001, "500.00");
    StoreFuelNote(4, 80002, "400.00");
  }
  // One line per row: driver, name, unit, then personal, work and total kilometres, then the three
  // costs in the same order. Amounts are compared as text, so the two decimals count too.
  static std::vector<std::string> Texts(const std::vector<readings::ShareRow>& rows) {
    std::vector<std::string> out;
    for (const readings::ShareRow& r : rows)
      out.push_back(std::to_string(r.QIOPERADOR) + " " + r.QNOPERADOR + " " + r.QEOPERADOR + " " +
                    std::to_string(r.QKPOPERADOR) + " " + std::to_string(r.QKTOPERADOR) + " " +
                    std::to_string(r.QKMOPERADOR) + " " + r.QTPOPERADOR.ToString() + " " + r.QTTOPERADOR.ToString() +
                    " " + r.QTOTAL.ToString());
    return out;
  }
};

TEST_F(FuelSharesTest, EachDriverSharesHisUnitsWholeFuelByKilometres) {
  // Traced for T-101: 1000.00 over 400 km gives 250.00 for 100 personal km and 500.00 for 200 work
  // km, 750.00 together. Rows run by driver, then by unit.
  const std::string ana1 = "1 Ana Soto T-101 100 200 300 250.00 500.00 750.00",
                    ana2 = "1 Ana Soto T-202 0 50 50 0.00 0.00 0.00",
                    beto1 = "2 Beto Gil T-101 0 100 100 0.00 250.00 250.00",
                    beto4 = "2 Beto Gil T-404 40 60 100 80.00 120.00 200.00";
  // A driver range hides rows but not distance: with driver 2 alone, T-101 still costs him 250.00,
  // not 1000.00. A date range does narrow both sides: on day 80002 T-101 has his 100 km and the
  // 400.00 note, so he carries it whole, and on T-404 driver 9's reading falls away, giving 160.00
  // and 240.00.
  const struct {
    const char* what;
    ShareSelection selection;
    std::vector<std::string> rows;
  } cases[] = {
      {"every reading and note", {}, {ana1, ana2, beto1, beto4}},
      {"a range leaving the first driver out", {.driverFrom = 2, .driverTo = 2}, {beto1, beto4}},
      {"from a driver up", {.driverFrom = 2}, {beto1, beto4}},
      {"up to a driver", {.driverTo = 1}, {ana1, ana2}},
      {"one day", {.dateFrom = 80002, .dateTo = 80002},
       {"2 Beto Gil T-101 0 100 100 0.00 400.00 400.00", "2 Beto Gil T-404 40 60 100 160.00 240.00 400.00"}},
      {"no readings in the period", {.dateFrom = 80010}, {}},
  };
  // FuelShares is called directly here, without the dialog, so the test holds the tables open
  // itself for as long as the cases run.
  OpenTables tables({Access::KVL09700, Access::KVL03940, Access::KVL03210, Access::KVL03600});
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Texts(readings::FuelShares(c.selection)), c.rows);
  }
}

TEST(FuelShareRounding, OnceToCentsHalfAwayFromZero) {
  // 0.05 over two is 0.025, which must give 0.03; rounding halves to even would give 0.02. A unit
  // distance of 0 yields 0.00 instead of a division, and the largest amount must come back with
  // its cents intact.
  const struct {
    const char* fuel;
    std::uint64_t km;
    std::int64_t unitKm;
    const char* share;
  } cases[] = {{"100.00", 1, 3, "33.33"},  {"200.00", 1, 3, "66.67"},       {"0.05", 1, 2, "0.03"},
               {"1000.00", 300, 400, "750.00"}, {"123.45", 7, 0, "0.00"}, {"99999999999.99", 1, 1, "99999999999.99"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.fuel) + " " + std::to_string(c.km) + "/" + std::to_string(c.unitKm));
    EXPECT_EQ(readings::ShareOf(Number::Parse(c.fuel), c.km, c.unitKm).ToString(), c.share);
  }
}

// Derives from the shares fixture to run the dialog over the same readings and notes, so its
// expected amounts follow from the cases above.
class ConsumptionDialogTest : public FuelSharesTest {
 protected:
  void Open() {
    ui::START([] { ParametrosConsumos(); });
    ASSERT_TRUE(server->WaitWindow(kDialog));
    ASSERT_TRUE(server->Settle());
  }
  // Settling after each entry lets the dialog finish its lookups and range checks before the next
  // step reads the screen.
  void Type(const std::string& control, const std::string& value) {
    KVL_OK(server->Type(kDialog, control, value));
    ASSERT_TRUE(server->Settle());
  }
  void Close() {
    KVL_OK(server->Press(kDialog, "&Cierra"));
    ASSERT_TRUE(server->Settle());
  }
};

// A reversed driver range is refused and the start takes the end's driver;
// a reversed date range is refused as the date is left; a sound range
// prints, and one without readings says so; the window stays for more.
TEST_F(ConsumptionDialogTest, RangesAreCorrectedAndEachRunStartsAfresh) {
  // Takes the report's place under its name and records what it is asked to print, which lets the
  // test tell a refused run from one that printed.
  ProcedureDouble report("ReporteConsumos");
  // The driver noun is configurable; it has to be set before the dialog opens and comes back in
  // the range message and in the report's title.
  GLO.NOMBRES[3] = "Chofer";
  Open();
  EXPECT_EQ(Shown(kDialog, "LOC:TXTOPERAINI"), "Inicial");
  EXPECT_EQ(Shown(kDialog, "LOC:TXTOPERAFIN"), "Final");
  Type("LOC:OPERAINI", "2");
  Type("LOC:OPERAFIN", "1");
  EXPECT_EQ(Shown(kDialog, "LOC:TXTOPERAINI"), "Beto Gil");
  KVL_OK(server->Press(kDialog, "&Reporte"));
  const ui::ShownMessage drivers = Box();
  EXPECT_EQ(drivers.text, "El rango de Chofer no procede . . .");
  EXPECT_EQ(drivers.caption, "A V I S O");
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(Shown(kDialog, "LOC:OPERAINI"), "1");
  EXPECT_EQ(Shown(kDialog, "LOC:TXTOPERAINI"), "Ana Soto");
  EXPECT_TRUE(report.Requests().empty());

  // The end is moved first, to 80003, so that the start typed next makes a sound range and raises
  // no message.
  Type("Fecha Final:", Format(80003, "@d06"));
  Type("Fecha Inicial:", Format(80002, "@d06"));
  EXPECT_FALSE(server->PendingMessage());
  Type("Fecha Final:", Format(80001, "@d06"));
  EXPECT_EQ(Box().text, "El rango de fechas no procede . . .");
  ASSERT_TRUE(server->Settle());
  // The refused end, 80001, is replaced by the start, which leaves the single day 80002 for the
  // runs that follow.
  EXPECT_EQ(Shown(kDialog, "Fecha Final:"), Format(80002, "@d06"));

  KVL_OK(server->Press(kDialog, "&Reporte"));
  ASSERT_TRUE(server->Settle());
  EXPECT_TRUE(report.Requests().empty());
  // Driver 1's readings are of days 80001 and 80003, so the one-day range misses both.
  EXPECT_EQ(Box().text, "No hay registros para imprimir ... ") << "driver 1 drove nothing that day";

  // For a moment the range reads 2 to 1, which is allowed: the driver range is checked when the
  // report is asked for.
  Type("LOC:OPERAINI", "2");
  Type("LOC:OPERAFIN", "2");
  KVL_OK(server->Press(kDialog, "&Reporte"));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(report.Title(), "Reporte de Consumos de Combustible por Chofer");
  EXPECT_EQ(report.Printed(2), (std::vector<std::string>{"T-101", "T-404"}));
  // The totals of the "one day" case above: the whole 400.00 on each unit.
  EXPECT_EQ(report.Printed(8), (std::vector<std::string>{"400.00", "400.00"}));
  KVL_OK(server->Press(kDialog, "&Reporte"));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(report.Printed(2).size(), 2u) << "a second run does not add to the first";
  Close();
}

}  // namespace
}  // namespace kvl::test
