// The maintenance statistics' rows for each period, selection and kind:
// keys, descriptions, zeros, workshop days and labour, the titles and
// measure names; the calendar's months; suppliers with alphanumeric keys.
#include <gtest/gtest.h>

#include "mstats/mstats_fixture.h"

namespace kvl::test::build_test {
namespace {

using statistics::Statistics;

class MaintenanceBuildTest : public MaintenanceStatsTest {
 protected:
  void SetUp() override {
    MaintenanceStatsTest::SetUp();
    StorePartner(5, "Fletes Garza");
    StorePartner(6, "Sin Fierros");
    StoreUnitOf(1, "T-01", 5);
    StoreUnitOf(2, "T-02", 6);
    StoreUnitOf(3, "T-03", 0, Date(1, 1, 2011));  // written off, no orders
    StoreUnitOf(4, "T-04", 0, Date(1, 1, 2011));  // written off, one order in March
    StoreTrailerOf(1, "R-01", 5);                 // the same id as unit 1
    StoreSupplier(10, "", "Taller Uno");
    StoreCollaborator(1, "Ana");
    StoreCollaborator(2, "Beto");
    // Unit 1 in March: parts above the amount, then a same-day order.
    StoreMtto({.operation = Date(3, 5, 2012), .delivery = Date(3, 7, 2012), .equipment = 1, .amount = "1000.00",
               .parts = {"700.00", "500.00"}, .collaborator = 1});
    StoreMtto({.operation = Date(3, 20, 2012), .delivery = Date(3, 20, 2012), .equipment = 1, .amount = "500.00",
               .parts = {"100.00"}, .collaborator = 2});
    // Trailer 1, outside.
    StoreMtto({.operation = Date(3, 5, 2012), .delivery = Date(3, 6, 2012), .kind = "Remolque", .equipment = 1,
               .amount = "300.00", .supplier = 10, .collaborator = 1});
    // Still open: never counts.
    StoreMtto({.operation = Date(3, 10, 2012), .equipment = 2, .amount = "999.00", .parts = {"1.00"}});
    // Cancelled but delivered: counts.
    StoreMtto({.operation = Date(4, 2, 2012), .delivery = Date(4, 3, 2012), .equipment = 4, .amount = "50.00",
               .cancelled = 1});
    StoreMtto({.operation = Date(3, 15, 2011), .delivery = Date(3, 15, 2011), .equipment = 2, .amount = "80.00",
               .supplier = 10});
  }
};

TEST_F(MaintenanceBuildTest, PeriodSelectionAndKindGiveTheirRowsTitleAndMeasure) {
  struct Case {
    mstats::Selection s;
    const char* description;  // of the entity chosen
    std::vector<std::string> rows;
    const char* title;
    const char* measure;
  };
  const Case cases[] = {
      // Per unit: the unit in service keeps a row of zeros, written-off ones
      // only with counted orders; labour on the row's totals.
      {Of("Mensual", 3, 2012), "",
       {"1|T-01|1500.00|4|1300.00|200.00", "2|T-02|0.00|0|0.00|0.00"},
       "Mantenimiento de Marzo de 2012 por Unidad", "Unidad"},
      {Of("Mensual", 4, 2012), "",
       {"1|T-01|0.00|0|0.00|0.00", "2|T-02|0.00|0|0.00|0.00", "4|T-04|50.00|2|0.00|50.00"},
       "Mantenimiento de Abril de 2012 por Unidad", "Unidad"},
      // Per trailer: the unit of the same id is not the trailer's.
      {Of("Anual", 0, 2012, "Remolque"), "", {"1|R-01|300.00|2|0.00|300.00"},
       "Mantenimiento de 2012 por Remolque", "Remolque"},
      {Of("Mensual", 3, 2012, "Proveedor", 0, "Interno"), "", {},
       "Mantenimiento Interno de Marzo de 2012 por Proveedor", "Proveedor"},
      {Of("Mensual", 3, 2012, "Proveedor", 0, "Externo"), "", {"10|Taller Uno|300.00|2|0.00|300.00"},
       "Mantenimiento Externo de Marzo de 2012 por Proveedor", "Proveedor"},
      {Of("Mensual", 3, 2012, "Colaborador"), "",
       {"1|Ana|1300.00|5|1200.00|100.00", "2|Beto|500.00|1|100.00|400.00"},
       "Mantenimiento de Marzo de 2012 por Colaborador", "Colaborador"},
      // A partner gathers its unit's and its trailer's orders; one without
      // counted orders has no row.
      {Of("Mensual", 3, 2012, "Socio"), "", {"5|Fletes Garza|1800.00|6|1300.00|500.00"},
       "Mantenimiento de Marzo de 2012 por Socio", "Socio"},
      // Per year, whatever the parameter.
      {Of("Ninguno", 0, 2012), "", {"2011|2011|80.00|1|0.00|80.00", "2012|2012|1550.00|6|1300.00|250.00"},
       "Mantenimiento por Unidad", "Años"},
      {Of("Ninguno", 0, 0, "Colaborador", 2, "Externo"), "Beto", {}, "Mantenimiento Externo, Beto", "Años"},
      {Of("Ninguno", 0, 0, "Remolque", 1), "R-01", {"2012|2012|300.00|2|0.00|300.00"},
       "Mantenimiento, Remolque R-01", "Años"},
  };
  for (const Case& c : cases) {
    mstats::Selection s = c.s;
    s.p.description = c.description;
    SCOPED_TRACE(s.p.period + " " + s.p.month + " " + s.p.selection + " " + std::to_string(s.p.key) + " " + s.type);
    const Statistics out = Run(s);
    EXPECT_EQ(Lines(out), c.rows);
    EXPECT_EQ(std::string(text::Clip(out.ENCAB.View())), c.title);
    EXPECT_EQ(std::string(text::Clip(out.ENCAB2.View())), c.measure);
  }
}

TEST_F(MaintenanceBuildTest, OneEntityGetsARowForEveryDayOrMonthWithZerosBetween) {
  struct Case {
    mstats::Selection s;
    const char* description;
    std::size_t count;
    std::vector<std::pair<std::size_t, std::string>> rows;  // position, row
    const char* title;
    const char* measure;
  };
  const Case cases[] = {
      {Of("Mensual", 3, 2012, "Unidad", 1), "T-01", 31,
       {{1, "1|Jueves 01 de Marzo de 2012|0.00|0|0.00|0.00"},
        {5, "5|Lunes 05 de Marzo de 2012|1000.00|3|1200.00|0.00"},
        {20, "20|Martes 20 de Marzo de 2012|500.00|1|100.00|400.00"}},
       "Mantenimiento de Marzo de 2012, Unidad T-01", "Días"},
      {Of("Anual", 0, 2012, "Socio", 5, "Interno"), "Fletes Garza", 12,
       {{2, "2|Febrero|0.00|0|0.00|0.00"}, {3, "3|Marzo|1500.00|4|1300.00|200.00"}},
       "Mantenimiento Interno de 2012, Socio Fletes Garza", "Meses"},
      {Of("Anual", 0, 2012, "Proveedor", 10), "Taller Uno", 12, {{3, "3|Marzo|300.00|2|0.00|300.00"}},
       "Mantenimiento de 2012, Taller Uno", "Meses"},
      {Of("Mensual", 3, 2012, "Colaborador", 1, "Externo"), "Ana", 31,
       {{5, "5|Lunes 05 de Marzo de 2012|300.00|2|0.00|300.00"}, {20, "20|Martes 20 de Marzo de 2012|0.00|0|0.00|0.00"}},
       "Mantenimiento Externo de Marzo de 2012, Ana", "Días"},
  };
  for (const Case& c : cases) {
    mstats::Selection s = c.s;
    s.p.description = c.description;
    SCOPED_TRACE(s.p.selection + " " + std::to_string(s.p.key));
    const Statistics out = Run(s);
    const std::vector<std::string> lines = Lines(out);
    ASSERT_EQ(lines.size(), c.count);
    for (const auto& [at, row] : c.rows) EXPECT_EQ(lines[at - 1], row);
    EXPECT_EQ(std::string(text::Clip(out.ENCAB.View())), c.title);
    EXPECT_EQ(std::string(text::Clip(out.ENCAB2.View())), c.measure);
  }
}

TEST_F(MaintenanceBuildTest, FebruaryFollowsTheCalendarsLeapYears) {
  struct Case {
    ULONG year;
    std::size_t days;
  };
  // 2100 and 1900 are divisible by 4 but not leap years; 2000 is one.
  for (const Case& c : {Case{2012, 29}, Case{2011, 28}, Case{2100, 28}, Case{1900, 28}, Case{2000, 29}}) {
    SCOPED_TRACE(c.year);
    const Statistics out = Run(Of("Mensual", 2, c.year, "Unidad", 2));
    ASSERT_EQ(out.QVENTAS.Records(), c.days);
    EXPECT_EQ(out.QVENTAS.At(c.days).QFECHA, c.days);
  }
}

TEST_F(MaintenanceBuildTest, TheNounsInUseNameTheSelectionsAndTheTitle) {
  GLO.NOMBRES[1] = "Tractor";
  GLO.NOMBRES[2] = "Caja";
  GLO.NOMBRES[4] = "Permisionario";
  std::vector<std::string> names;
  for (const statistics::SelectionChoice& c : mstats::Selections()) names.push_back(c.name);
  EXPECT_EQ(names, (std::vector<std::string>{"Tractor", "Caja", "Proveedor", "Colaborador", "Permisionario"}));
  // Orders stored with the fixed word still count for the noun in use.
  mstats::Selection s = Of("Mensual", 3, 2012, "Tractor", 1);
  s.p.description = "T-01";
  const Statistics out = Run(s);
  EXPECT_EQ(std::string(text::Clip(out.ENCAB.View())), "Mantenimiento de Marzo de 2012, Tractor T-01");
  EXPECT_EQ(Lines(out)[19], "20|Martes 20 de Marzo de 2012|500.00|1|100.00|400.00");
  EXPECT_EQ(std::string(text::Clip(Run(Of("Mensual", 3, 2012, "Caja")).ENCAB2.View())), "Caja");
}

class AlphanumericSuppliersTest : public MaintenanceStatsTest {};

TEST_F(AlphanumericSuppliersTest, EachSupplierHasItsOwnRowAndItsKeyChoosesItsOrders) {
  SupplierKeys("Alfanumérica");
  StoreUnitOf(1, "T-01");
  StoreSupplier(0, "GASA", "Llantera A");
  StoreSupplier(0, "GASB", "Llantera B");
  const LONG day = Date(6, 3, 2012);
  StoreMtto({.operation = day, .delivery = day, .amount = "10.00", .supplierKey = "GASA"});
  StoreMtto({.operation = day, .delivery = day, .amount = "20.00", .supplierKey = "GASB"});
  StoreMtto({.operation = day, .delivery = day, .amount = "40.00", .supplierKey = "GASB"});
  StoreMtto({.operation = day, .delivery = day, .amount = "5.00"});  // in the workshop
  EXPECT_EQ(Lines(Run(Of("Mensual", 6, 2012, "Proveedor"))),
            (std::vector<std::string>{"1|Llantera A|10.00|1|0.00|10.00", "2|Llantera B|60.00|2|0.00|60.00"}));
  mstats::Selection one = Of("Mensual", 6, 2012, "Proveedor");
  one.p.alphaKey = "GASB";
  EXPECT_EQ(Lines(Run(one))[2], "3|Domingo 03 de Junio de 2012|60.00|2|0.00|60.00");
}

// A supplier's order stores its document's labour alone: the parts it took
// count in its amount, so the amount holds its parts and its labour as an
// order of the workshop does (whose stored amount holds both already).
TEST_F(MaintenanceStatsTest, ASuppliersOrderAddsItsPartsToItsLabour) {
  StoreUnitOf(1, "T-01");
  StoreUnitOf(2, "T-02");
  StoreUnitOf(3, "T-03");
  const LONG day = Date(6, 3, 2012);
  StoreMtto({.operation = day, .delivery = day, .equipment = 1, .amount = "300.00", .parts = {"3000.00", "610.00"},
             .supplier = 10});
  StoreMtto({.operation = day, .delivery = day, .equipment = 2, .amount = "1000.00", .parts = {"400.00"}});
  StoreMtto({.operation = day, .delivery = day, .equipment = 3, .amount = "20.00", .parts = {"50.00"},
             .supplierKey = "GASA"});
  StoreMtto({.operation = day, .delivery = day, .equipment = 3, .amount = "15.00", .supplier = 10});
  const struct {
    const char* type;
    std::vector<std::string> rows;
  } cases[] = {
      {"Todos",
       {"1|T-01|3910.00|1|3610.00|300.00", "2|T-02|1000.00|1|400.00|600.00", "3|T-03|85.00|2|50.00|35.00"}},
      {"Externo", {"1|T-01|3910.00|1|3610.00|300.00", "2|T-02|0.00|0|0.00|0.00", "3|T-03|85.00|2|50.00|35.00"}},
      {"Interno", {"1|T-01|0.00|0|0.00|0.00", "2|T-02|1000.00|1|400.00|600.00", "3|T-03|0.00|0|0.00|0.00"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    EXPECT_EQ(Lines(Run(Of("Mensual", 6, 2012, "Unidad", 0, c.type))), c.rows);
  }
}

}  // namespace
}  // namespace kvl::test
