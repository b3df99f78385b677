// The daily movements' queue: the lines of the period by each order kind
// (suppliers, units, trailers, units of measure dropping unit 0, classifier
// values dropping value 0 but keeping articles without one), the sign by the
// type's nature with a negative value under the exits, a missing type as an
// undefined exit, the sort by report type, the movement-type choice, and the
// two heading lines.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/core/datetime.h"
#include "tests/whreports/whreports_fixture.h"

namespace kvl::test::daily_test {
namespace {

using namespace whreports;

class DailyTest : public WarehouseReportTest {
 protected:
  void SetUp() override {
    WarehouseReportTest::SetUp();
    UnitOfMeasure(1, "Pieza");
    StoreUnit(5, "T-05");
    StoreTrailer(7, "R-07");
    StoreSupplier(3, "", "Refacciones del Norte");
    StoreType(4, "Marca");
    StoreValue(4, 2, "Fram");
    Article(10, "Filtro", 1);
    Article(20, "Balata", 0);
    Article(30, "Banda", 1);
    Classify(10, 4, 2);
    Classify(20, 4, 0);
    Moved(1, kIn, kDay, 10, "4", "40", "Ninguno", 0, 3);
    StoreMovement(2, kOut, kDay + 1, 1, "Unidad", 5);
    StoreLine(2, 1, 10, "1", "10", "10");
    StoreLine(2, 2, 20, "2", "15", "30");
    Moved(3, kOut, kDay, 20, "1", "5", "Remolques", 7);
    Moved(4, kNoType, kDay, 10, "1", "3");
    Moved(5, kIn, kDay + 5, 10, "9", "90");  // after the period
    Moved(6, kIn, kDay, 20, "1", "-8");      // an entry of negative value
    StoreLine(99, 1, 10, "7", "0", "70");    // its header is missing
  }
  // "movement article quantity entry exit type | group text | total".
  std::vector<std::string> Lines(const Selection& s, const std::string& type = kAll) {
    daily::Data d;
    daily::Fill(s, type, d);
    last = d;
    std::vector<std::string> out;
    for (std::size_t i = 1; d.QDIARIO.Get(i); ++i) {
      const daily::Row& r = *d.QDIARIO.operator->();
      out.push_back(std::to_string(r.QEQUIPO) + " " + std::to_string(r.QARTICNUM) + " " + r.QCANT.ToString() + " " +
                    r.QCOSTOTOT.ToString() + " " + r.QCOSTOTOTSAL.ToString() + " " + r.QDESCCONC + " |" +
                    r.QSTRNIVEL + "|" + r.QTOTNIVEL);
    }
    return out;
  }
  daily::Data last;
};

TEST_F(DailyTest, EachOrderKindKeepsItsLinesAndGroups) {
  struct Case {
    std::string order;
    ULONG parameter;
    std::vector<std::string> lines;
  };
  const std::vector<Case> cases = {
      {kNone, 0,
       {"4 10 -1.000 0.00 3.00 NO DEFINIDO ||", "1 10 4.000 40.00 0.00 Compra ||", "6 20 1.000 0.00 8.00 Compra ||",
        "3 20 -1.000 0.00 5.00 Consumo ||", "2 10 -1.000 0.00 10.00 Consumo ||", "2 20 -2.000 0.00 30.00 Consumo ||"}},
      {kSupplier, 0, {"1 10 4.000 40.00 0.00 Compra |Refacciones del Norte|Total de Refacciones del Norte"}},
      {kSupplier, 8, {}},
      {"Unidad", 0, {"2 10 -1.000 0.00 10.00 Consumo |T-05|Total de T-05", "2 20 -2.000 0.00 30.00 Consumo |T-05|Total de T-05"}},
      {"Unidad", 6, {}},
      {"Remolque", 7, {"3 20 -1.000 0.00 5.00 Consumo |R-07|Total de R-07"}},
      {kUnits, 0,
       {"4 10 -1.000 0.00 3.00 NO DEFINIDO |Pieza|Total de Pieza", "1 10 4.000 40.00 0.00 Compra |Pieza|Total de Pieza",
        "2 10 -1.000 0.00 10.00 Consumo |Pieza|Total de Pieza"}},
      // Article 20's value 0 drops it; article 30 has no row and no line.
      {"Marca", 0,
       {"4 10 -1.000 0.00 3.00 NO DEFINIDO |Fram|Total de Fram", "1 10 4.000 40.00 0.00 Compra |Fram|Total de Fram",
        "2 10 -1.000 0.00 10.00 Consumo |Fram|Total de Fram"}},
  };
  for (const Case& c : cases) {
    Selection s = Period(c.order, kDay, kDay + 1);
    s.parameter = c.parameter;
    EXPECT_EQ(Lines(s), c.lines) << c.order << " " << c.parameter;
  }
}

TEST_F(DailyTest, ArticlesWithoutAClassifierRowStayUndefinedAndAParameterLeavesThemOut) {
  Moved(7, kIn, kDay, 30, "2", "20");
  Selection s = Period("Marca", kDay, kDay);
  std::vector<std::string> lines = Lines(s);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], "7 30 2.000 20.00 0.00 Compra | *** NO DEFINIDO|Total de  *** NO DEFINIDO") << "group 0 first";
  s.parameter = 2;
  for (const std::string& l : Lines(s)) EXPECT_NE(l.substr(0, 4), "7 30");
}

TEST_F(DailyTest, SortFollowsTheReportTypeAndTheTypeChoiceNarrowsTheTitle) {
  Selection s = Period(kNone, kDay, kDay + 1);
  s.type = daily::kByType;
  const std::vector<std::string> byType = Lines(s);
  ASSERT_EQ(byType.size(), 6u);
  EXPECT_EQ(byType[0].substr(0, 4), "4 10") << "blank nature first";
  EXPECT_EQ(byType[1].substr(0, 4), "1 10");
  EXPECT_EQ(byType[2].substr(0, 4), "6 20");
  EXPECT_EQ(byType[3].substr(0, 4), "3 20") << "the exits after every entry, by date";
  EXPECT_EQ(last.QDIARIO.Records(), 6u);
  daily::Data d;
  daily::Fill(s, "Consumo", d);
  EXPECT_EQ(d.QDIARIO.Records(), 3u);
  EXPECT_EQ(d.ENCAB, "Reporte Diario de Consumo Ordenado por Ninguno, (Resumen por Concepto)");
  daily::Fill(s, "No existe", d);
  EXPECT_EQ(d.QDIARIO.Records(), 6u) << "an unknown type selects all";
  EXPECT_EQ(d.ENCAB, "Reporte Diario de Movimientos Ordenado por Ninguno, (Resumen por Concepto)");
  // A first row's date texts.
  ASSERT_TRUE(d.QDIARIO.Get(1));
  EXPECT_EQ(d.QDIARIO->QDESCFECHA, "Dom 19 de Enero de 2020");
  EXPECT_EQ(d.QDIARIO->QTOTFECHA, "Total de Dom 19 de Enero de 2020");
}

TEST_F(DailyTest, ThePeriodIncludesBothEndsAndAnOpenEndSelectsNothing) {
  EXPECT_EQ(Lines(Period(kNone, kDay + 5, kDay + 5)).size(), 1u);
  EXPECT_TRUE(Lines(Period(kNone, kDay, 0)).empty());
  // From day 0 every dated line counts, the one without a header still not.
  const std::vector<std::string> all = Lines(Period(kNone, 0, kDay + 5));
  EXPECT_EQ(all.size(), 7u);
  for (const std::string& l : all) EXPECT_NE(l.substr(0, 3), "99 ");
}

TEST_F(DailyTest, ChoiceListsKeepEveryTypePastAnyLength) {
  for (ULONG t = 10; t < 40; ++t) {
    StoreType(t, "Clasificador numero " + std::to_string(t));
    StoreMovementType({.id = t, .name = ("Tipo de movimiento " + std::to_string(t)).c_str(), .nature = "Salida"});
  }
  const std::vector<std::string> orders = daily::Orders();
  ASSERT_EQ(orders.size(), 5u + 31u);
  EXPECT_EQ(orders.back(), "Marca");
  EXPECT_EQ(orders[orders.size() - 2], "Clasificador numero 39");
  const std::vector<std::string> types = daily::Concepts();
  ASSERT_EQ(types.size(), 1u + 32u);
  EXPECT_EQ(types.back(), "Tipo de movimiento 39");
  // A description past 20 characters still names its type.
  EXPECT_EQ(daily::ConceptId("Tipo de movimiento 39"), 39u);
}

TEST(WarehouseHeadings, RangeLinesAndTitles) {
  struct Case {
    bool numeric;
    ULONG from, to;
    const char *fromKey, *toKey;
    const char* expected;
  };
  const Case cases[] = {
      {true, 0, 120, "", "", "De la Refacción Inicial a la Refacción 120 ( 01/03/2010 - 31/03/2010 ). "},
      {true, 5, 0, "", "", "De la Refacción 5 a la Refacción Final ( 01/03/2010 - 31/03/2010 ). "},
      {false, 0, 0, "FIL-01", "", "De la Refacción FIL-01 a la Refacción Final ( 01/03/2010 - 31/03/2010 ). "},
      {false, 0, 0, "", "ZZ", "De la Refacción Inicial a la Refacción ZZ ( 01/03/2010 - 31/03/2010 ). "},
  };
  for (const Case& c : cases) {
    Selection s;
    s.numeric = c.numeric;
    s.from = c.from;
    s.to = c.to;
    s.fromKey = c.fromKey;
    s.toKey = c.toKey;
    s.start = Date(3, 1, 2010);
    s.end = Date(3, 31, 2010);
    EXPECT_EQ(Heading2(s, " ). "), c.expected);
  }
  EXPECT_EQ(Heading1("Reporte Auxiliar de Movimientos", kUnits, kDetail),
            "Reporte Auxiliar de Movimientos Ordenado por Unidad de Medida, (Detalle)");
  EXPECT_EQ(Heading1("Formas de Inventario", kNumeric, kDetail), "Formas de Inventario en orden Numérico, (Detalle)");
}

}  // namespace
}  // namespace kvl::test
