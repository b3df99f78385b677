// The fuel statistics' rows for each period and selection: keys,
// descriptions, zeros, the kilometre and yield rules, the notes' kind, the
// titles and grouping labels.
#include <gtest/gtest.h>

#include "fuelstats/fuelstats_fixture.h"
#include "runtime/core/datetime.h"

namespace kvl::test::build_test {
namespace {

using statistics::Statistics;

// Checks the fuel statistics end to end: notes go into the tables, a Selection is built over them,
// and the rows and titles are compared as text. A test stores its notes first, then Run reads the
// tables and Lines flattens the result. With one entity chosen the rows are days or months, with
// none they are entities, and without a period they are years. The catalogue stored in SetUp is
// shared, so one more unit or driver in service there would add a zero row to several tests.
class FuelBuildTest : public FuelStatsTest {
 protected:
  // The catalogue holds contrasts: unit 1 belongs to partner 5 and unit 2 to nobody, partner 6 has
  // no unit, and unit 3 and driver 8 left on 1 January 2009. The base SetUp must run before
  // anything is stored.
  void SetUp() override {
    FuelStatsTest::SetUp();
    StorePartner(5, "Fletes Garza");
    StorePartner(6, "Sin Fierros");
    StoreUnit(1, "T-01", 5);
    StoreUnit(2, "T-02");
    StoreUnit(3, "T-03", 0, Date(1, 1, 2009));  // out of service
    StoreDriver(7, "Juan Pérez");
    StoreDriver(8, "Ana Ruiz", Date(1, 1, 2009));  // left
    StoreDriver(9, "Beto Luna");
    StoreSupplier(10, "", "Gasolinera Uno");
    StoreSupplier(11, "", "Gasolinera Dos");
  }
};

// No note is stored, so the rows come from the calendar alone. 2100 divides by 100 but not by 400
// and its February has 28 days; 2000 divides by 400 and has 29.
TEST_F(FuelBuildTest, AMonthForOneUnitHasARowPerDayDescribedByItsWeekday) {
  struct Case {
    int month;
    ULONG year;
    std::size_t days;
    const char* first;
    const char* last;
  };
  const Case cases[] = {
      {2, 2100, 28, "Lunes 01 de Febrero de 2100", "Domingo 28 de Febrero de 2100"},  // not a leap year
      {2, 2024, 29, "Jueves 01 de Febrero de 2024", "Jueves 29 de Febrero de 2024"},
      {2, 2000, 29, "Martes 01 de Febrero de 2000", "Martes 29 de Febrero de 2000"},
      {4, 2009, 30, "Miércoles 01 de Abril de 2009", "Jueves 30 de Abril de 2009"},
      {1, 2009, 31, "Jueves 01 de Enero de 2009", "Sábado 31 de Enero de 2009"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.month) + "/" + std::to_string(c.year));
    const Statistics s = Run(Monthly(c.month, c.year, "Unidad", 2));
    ASSERT_EQ(s.QVENTAS.Records(), c.days);
    EXPECT_EQ(s.QVENTAS.At(1).QFECHA, 1u);
    EXPECT_EQ(std::string(text::Clip(s.QVENTAS.At(1).QDESCRIP.View())), c.first);
    EXPECT_EQ(s.QVENTAS.At(c.days).QFECHA, c.days);
    EXPECT_EQ(std::string(text::Clip(s.QVENTAS.At(c.days).QDESCRIP.View())), c.last);
    EXPECT_EQ(std::string(text::Clip(s.ENCAB2.View())), "Días");
  }
}

// Day 5 adds 10.125 + 10.125 = 20.250 litres; rounding each note to two places first would give
// 20.26. The yield divides the day's sums, 502 / 20.250 = 24.7901.
TEST_F(FuelBuildTest, DaysSumTheirNotesKeepingThreePlacesOfLitres) {
  const LONG day5 = Date(1, 5, 2009);
  StoreNote({.date = day5, .unit = 1, .amount = "100.10", .litres = "10.125", .previous = "1000", .current = "1000"});
  StoreNote({.date = day5, .unit = 1, .amount = "200.20", .litres = "10.125", .previous = "1000", .current = "1500"});
  StoreNote({.date = day5, .unit = 2, .amount = "999.00", .litres = "5"});       // another unit
  // From 10 to 19 is 9 + 1 = 10 kilometres, and zero litres must not lead to a division.
  StoreNote({.date = Date(1, 6, 2009), .unit = 1, .amount = "50.00", .litres = "0", .previous = "10", .current = "19"});
  StoreNote({.date = Date(2, 1, 2009), .unit = 1, .amount = "7.00", .litres = "1"});  // next month
  const std::vector<std::string> rows = Lines(Run(Monthly(1, 2009, "Unidad", 1)));
  ASSERT_EQ(rows.size(), 31u);
  // Equal readings count one kilometre, 1000 to 1500 count 501.
  EXPECT_EQ(rows[4], "5|Lunes 05 de Enero de 2009|300.30|502|20.250|24.7901");
  EXPECT_EQ(rows[5], "6|Martes 06 de Enero de 2009|50.00|10|0.000|0.0000");  // no litres: yield 0
  EXPECT_EQ(rows[0], "1|Jueves 01 de Enero de 2009|0.00|0|0.000|0.0000");
}

// January's yield comes from the month's sums: 10 + 5 = 15 kilometres over 3.5 litres is 4.2857,
// where averaging the two notes' yields, 5 and 3.3333, would give 4.1667. The notes of 31 December
// and 1 January test the year's edge.
TEST_F(FuelBuildTest, AYearForOneDriverHasTwelveMonthsEachTheSumOfItsDays) {
  StoreNote({.date = Date(1, 3, 2009), .driver = 7, .amount = "10.00", .litres = "2", .previous = "0", .current = "9"});
  StoreNote({.date = Date(1, 30, 2009), .driver = 7, .amount = "5.50", .litres = "1.5", .previous = "0", .current = "4"});
  StoreNote({.date = Date(12, 31, 2009), .driver = 7, .amount = "1.00", .litres = "1"});
  StoreNote({.date = Date(12, 31, 2009), .driver = 9, .amount = "80.00", .litres = "1"});  // another driver
  StoreNote({.date = Date(1, 1, 2010), .driver = 7, .amount = "3.00", .litres = "1"});     // next year
  fuelstats::Selection s;
  s.p.period = "Anual";
  s.p.year = 2009;
  s.p.selection = "Operador";
  s.p.key = 7;
  s.p.description = "Juan Pérez";
  const Statistics out = Run(s);
  const std::vector<std::string> rows = Lines(out);
  ASSERT_EQ(rows.size(), 12u);
  // Searching from position 3 passes the bar after the key, at position 1 in "1|" and 2 in "12|",
  // and finds the one after the month's name. Starting at 0 would compare the key alone.
  for (int m = 1; m <= 12; ++m) EXPECT_EQ(rows[m - 1].substr(0, rows[m - 1].find('|', 3) + 1),
                                          std::to_string(m) + "|" + statistics::kMonths[m - 1] + "|");
  EXPECT_EQ(rows[0], "1|Enero|15.50|15|3.500|4.2857");
  EXPECT_EQ(rows[1], "2|Febrero|0.00|0|0.000|0.0000");
  EXPECT_EQ(rows[11], "12|Diciembre|1.00|1|1.000|1.0000");
  EXPECT_EQ(std::string(text::Clip(out.ENCAB.View())), "Consumo de Combustible de 2009, Juan Pérez");
  EXPECT_EQ(std::string(text::Clip(out.ENCAB2.View())), "Meses");
}

// The April note is outside the month, so unit 2 and driver 7 have no fuel but keep a zero row,
// being in service. Suppliers and partners get no zero rows: supplier 11 and partner 6 are
// missing, as is driver 8, who left.
TEST_F(FuelBuildTest, EntitiesWithoutFuelAreListedOnlyWhileTheyAreInService) {
  const LONG day = Date(3, 10, 2009);
  // From 100 to 199 counts 100 kilometres, and 100 / 20 litres yields 5.0000 in all four
  // groupings. The note holds no partner; partner 5 is reached through unit 1.
  StoreNote({.date = day, .unit = 1, .driver = 9, .supplier = 10, .amount = "100.00", .litres = "20",
             .previous = "100", .current = "199"});
  StoreNote({.date = Date(4, 1, 2009), .unit = 2, .driver = 7, .supplier = 11, .amount = "9.00", .litres = "1"});
  struct Case {
    const char* selection;
    const char* label;
    std::vector<std::string> rows;
  };
  const Case cases[] = {
      // T-02 has no fuel in March but is in service; T-03 is out of service.
      {"Unidad", "Unidades", {"1|T-01|100.00|100|20.000|5.0000", "2|T-02|0.00|0|0.000|0.0000"}},
      {"Operador", "Operadores", {"7|Juan Pérez|0.00|0|0.000|0.0000", "9|Beto Luna|100.00|100|20.000|5.0000"}},
      {"Proveedor", "Proveedor", {"10|Gasolinera Uno|100.00|100|20.000|5.0000"}},
      {"Socio", "Socios", {"5|Fletes Garza|100.00|100|20.000|5.0000"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.selection);
    const Statistics s = Run(Monthly(3, 2009, c.selection));
    EXPECT_EQ(Lines(s), c.rows);
    EXPECT_EQ(std::string(text::Clip(s.ENCAB2.View())), c.label);
    EXPECT_EQ(std::string(text::Clip(s.ENCAB.View())),
              std::string("Consumo de Combustible de Marzo de 2009 por ") + c.selection);
  }
}

// 2009 has no notes and gets no row, unlike the empty days and months of a chosen entity. Readings
// are left at 0, so kilometres equal the number of notes: 2 / 3.003 litres = 0.6660 for 2008.
TEST_F(FuelBuildTest, AllYearsGiveARowPerYearWithNotesOfTheKindChosen) {
  StoreNote({.date = Date(5, 1, 2008), .unit = 1, .supplier = 10, .amount = "10.00", .litres = "1.001"});
  StoreNote({.date = Date(6, 1, 2008), .unit = 2, .supplier = 11, .amount = "20.00", .litres = "2.002", .internal = 1});
  StoreNote({.date = Date(5, 1, 2010), .unit = 1, .supplier = 10, .amount = "30.00", .litres = "3"});
  // Counted by supplier or over all units, this note brings 2010 to 30 + 40 = 70.00; by partner it
  // drops out and 30.00 remains.
  StoreNote({.date = Date(5, 2, 2010), .unit = 99, .supplier = 10, .amount = "40.00", .litres = "4"});  // no such unit
  struct Case {
    const char* type;
    const char* selection;
    ULONG key;
    const char* title;
    std::vector<std::string> rows;
  };
  // "Socio" with key 0 keeps the 20.00 of unit 2, which exists but has no partner; key 5 leaves
  // only unit 1's notes. The titles end in "por" and the selection even where a key is given,
  // because no description is set.
  const Case cases[] = {
      {"Todos", "Proveedor", 0, "Consumo de Combustible por Proveedor",
       {"2008|2008|30.00|2|3.003|0.6660", "2010|2010|70.00|2|7.000|0.2857"}},
      {"Externo", "Unidad", 0, "Consumo de Combustible Externo por Unidad",
       {"2008|2008|10.00|1|1.001|0.9990", "2010|2010|70.00|2|7.000|0.2857"}},
      {"Interno", "Unidad", 0, "Consumo de Combustible Interno por Unidad", {"2008|2008|20.00|1|2.002|0.4995"}},
      {"Todos", "Unidad", 1, "Consumo de Combustible por Unidad",
       {"2008|2008|10.00|1|1.001|0.9990", "2010|2010|30.00|1|3.000|0.3333"}},
      // A note whose unit does not exist belongs to no partner.
      {"Todos", "Socio", 0, "Consumo de Combustible por Socio",
       {"2008|2008|30.00|2|3.003|0.6660", "2010|2010|30.00|1|3.000|0.3333"}},
      {"Todos", "Socio", 5, "Consumo de Combustible por Socio",
       {"2008|2008|10.00|1|1.001|0.9990", "2010|2010|30.00|1|3.000|0.3333"}},
      {"Todos", "Proveedor", 11, "Consumo de Combustible por Proveedor", {"2008|2008|20.00|1|2.002|0.4995"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.type) + " " + c.selection + " " + std::to_string(c.key));
    fuelstats::Selection s;
    s.type = c.type;
    s.p.period = "Ninguno";
    s.p.selection = c.selection;
    s.p.key = c.key;
    const Statistics out = Run(s);
    EXPECT_EQ(Lines(out), c.rows);
    EXPECT_EQ(std::string(text::Clip(out.ENCAB.View())), c.title);
    EXPECT_EQ(std::string(text::Clip(out.ENCAB2.View())), "Años");
  }
}

// Both notes share the day and the entities, so only their kind separates them: a lost filter
// would show 13.00 instead of 3.00. Each selection is checked with a row per entity and then with
// a row per day.
TEST_F(FuelBuildTest, InternalNotesNeverCountAsExternal) {
  const LONG day = Date(3, 2, 2009);
  StoreNote({.date = day, .unit = 1, .driver = 7, .supplier = 10, .amount = "10.00", .litres = "1", .internal = 1});
  StoreNote({.date = day, .unit = 1, .driver = 7, .supplier = 10, .amount = "3.00", .litres = "1"});
  for (const char* selection : {"Unidad", "Operador", "Proveedor", "Socio"}) {
    SCOPED_TRACE(selection);
    fuelstats::Selection s = Monthly(3, 2009, selection);
    s.type = "Externo";
    const Statistics perEntity = Run(s);
    Number amount;
    for (std::size_t i = 1; i <= perEntity.QVENTAS.Records(); ++i) amount = amount + perEntity.QVENTAS.At(i).QIMPORTE;
    EXPECT_EQ(amount, Number(3));
    // The key must be the one the notes carry, with partner 5 reached through unit 1. Once it is
    // set, the rows turn from entities into days, and row 2 is 2 March.
    s.p.key = std::string(selection) == "Proveedor" ? 10 : std::string(selection) == "Operador" ? 7
                                                           : std::string(selection) == "Socio"  ? 5
                                                                                                 : 1;
    const Statistics perDay = Run(s);
    EXPECT_EQ(perDay.QVENTAS.At(2).QIMPORTE.ToString(), "3.00");
  }
}

// Both suppliers have number 0 and differ only in their alphanumeric key. Grouped by number they
// would merge into one row of 30.00; here they get 12 and 13, clear of the stored numbers 10 and
// 11.
TEST_F(FuelBuildTest, SuppliersWithoutANumberEachGetAKeyOfTheirOwn) {
  StoreSupplier(0, "GASA", "Gasera A");
  StoreSupplier(0, "GASB", "Gasera B");
  const LONG day = Date(3, 2, 2009);
  StoreNote({.date = day, .supplierKey = "GASA", .amount = "10.00", .litres = "1"});
  StoreNote({.date = day, .supplierKey = "GASB", .amount = "20.00", .litres = "1"});
  StoreNote({.date = day, .supplier = 10, .amount = "5.00", .litres = "1"});
  EXPECT_EQ(Lines(Run(Monthly(3, 2009, "Proveedor"))),
            (std::vector<std::string>{"10|Gasolinera Uno|5.00|1|1.000|1.0000", "12|Gasera A|10.00|1|1.000|1.0000",
                                      "13|Gasera B|20.00|1|1.000|1.0000"}));
  // One alphanumeric supplier given: its notes day by day.
  fuelstats::Selection s = Monthly(3, 2009, "Proveedor");
  // The numeric key stays 0, so the alphanumeric one alone selects a single supplier and gives a
  // row per day. GASA's 10.00 of the same day must stay out.
  s.p.alphaKey = "GASB";
  s.p.description = "Gasera B";
  const Statistics one = Run(s);
  EXPECT_EQ(one.QVENTAS.At(2).QIMPORTE.ToString(), "20.00");
  EXPECT_EQ(std::string(text::Clip(one.ENCAB.View())), "Consumo de Combustible de Marzo de 2009, Gasera B");
}

TEST_F(FuelBuildTest, EveryPeriodAndSelectionGroupsTheSameNotes) {
  // Unit 1 (partner 5), driver 7, supplier 10 on 2 March; unit 2, driver 9,
  // supplier 11 on 31 March; unit 1 again in July, none in other years.
  StoreNote({.date = Date(3, 2, 2009), .unit = 1, .driver = 7, .supplier = 10, .amount = "10.00", .litres = "1"});
  StoreNote({.date = Date(3, 31, 2009), .unit = 2, .driver = 9, .supplier = 11, .amount = "20.00", .litres = "2"});
  StoreNote({.date = Date(7, 4, 2009), .unit = 1, .driver = 7, .supplier = 10, .amount = "40.00", .litres = "4"});
  struct Case {
    const char* period;
    const char* selection;
    ULONG key;
    std::size_t rows;
    std::vector<std::string> notZero;  // the rows with an amount, as "key|description|amount"
  };
  // "Anual" without a key lists partners, so the 20.00 of unit 2, which has none, is left out;
  // "Ninguno" sums by year and reaches 10 + 20 + 40 = 70.00.
  const Case cases[] = {
      {"Mensual", "Unidad", 1, 31, {"2|Lunes 02 de Marzo de 2009|10.00"}},
      {"Mensual", "Operador", 9, 31, {"31|Martes 31 de Marzo de 2009|20.00"}},
      {"Mensual", "Proveedor", 10, 31, {"2|Lunes 02 de Marzo de 2009|10.00"}},
      {"Mensual", "Socio", 5, 31, {"2|Lunes 02 de Marzo de 2009|10.00"}},
      {"Anual", "Unidad", 1, 12, {"3|Marzo|10.00", "7|Julio|40.00"}},
      {"Anual", "Proveedor", 11, 12, {"3|Marzo|20.00"}},
      {"Anual", "Unidad", 0, 2, {"1|T-01|50.00", "2|T-02|20.00"}},
      {"Anual", "Operador", 0, 2, {"7|Juan Pérez|50.00", "9|Beto Luna|20.00"}},
      {"Anual", "Proveedor", 0, 2, {"10|Gasolinera Uno|50.00", "11|Gasolinera Dos|20.00"}},
      {"Anual", "Socio", 0, 1, {"5|Fletes Garza|50.00"}},
      {"Ninguno", "Operador", 7, 1, {"2009|2009|50.00"}},
      {"Ninguno", "Socio", 0, 1, {"2009|2009|70.00"}},  // every note whose unit exists
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.period) + " " + c.selection + " " + std::to_string(c.key));
    // March 2009 is set for every case and only the period is replaced, so "Anual" must ignore the
    // month: unit 1 needs its July note to reach 10 + 40 = 50.00.
    fuelstats::Selection s = Monthly(3, 2009, c.selection, c.key);
    s.p.period = c.period;
    const Statistics out = Run(s);
    EXPECT_EQ(out.QVENTAS.Records(), c.rows);
    std::vector<std::string> notZero;
    for (std::size_t i = 1; i <= out.QVENTAS.Records(); ++i) {
      const statistics::Row& r = out.QVENTAS.At(i);
      // Zero rows are covered by the count above.
      if (r.QIMPORTE.IsZero()) continue;
      notZero.push_back(std::to_string(r.QFECHA) + "|" + std::string(text::Clip(r.QDESCRIP.View())) + "|" +
                        r.QIMPORTE.ToString());
    }
    EXPECT_EQ(notZero, c.notZero);
  }
}

// The description decides the form: empty gives "por" and the selection, otherwise it follows a
// comma, with "Unidad" before a unit's number and nothing before a partner's name.
TEST_F(FuelBuildTest, TitlesNameThePeriodAndTheEntity) {
  struct Case {
    const char* period;
    const char* selection;
    const char* description;
    const char* title;
  };
  const Case cases[] = {
      {"Mensual", "Unidad", "", "Consumo de Combustible de Enero de 2010 por Unidad"},
      {"Mensual", "Unidad", "T-01", "Consumo de Combustible de Enero de 2010, Unidad T-01"},
      {"Anual", "Socio", "Fletes Garza", "Consumo de Combustible de 2010, Fletes Garza"},
      {"Ninguno", "Operador", "", "Consumo de Combustible por Operador"},
  };
  for (const Case& c : cases) {
    statistics::Parameters p;
    p.period = c.period;
    // Month and year are filled in for every case, so the yearly title must drop the month and
    // "Ninguno" must drop both.
    p.month = "Enero";
    p.year = 2010;
    p.selection = c.selection;
    p.description = c.description;
    EXPECT_EQ(statistics::Title("Consumo de Combustible", p), c.title);
  }
}

}  // namespace
}  // namespace kvl::test
