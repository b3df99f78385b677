// The stock report's queue: stored or recomputed at a cut-off, an article
// with records in several warehouses counted once, the articles left out or
// kept by their stock, the groups by unit of measure and by classifier (the
// undefined group first, the summary's total texts), the range of articles,
// the unit cost past seven digits, the headings and the order list.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/abc/files/open_tables.h"
#include "tables/catalogs.h"
#include "tests/whlist/whlist_fixture.h"
#include "warehouse/stock_report.h"

namespace kvl::test::stock_report_test {
namespace {

using namespace existencias;
constexpr ULONG kIn = 1, kOut = 2, kNoType = 9;

class StockReportTest : public WarehouseListTest {
 protected:
  void SetUp() override {
    WarehouseListTest::SetUp();
    StoreMovementType({.id = kIn, .name = "Compra", .nature = "Entrada"});
    StoreMovementType({.id = kOut, .name = "Consumo", .nature = "Salida"});
  }
  void Article(ULONG number, const char* description, ULONG unit = 0, const std::string& key = "") {
    StoreArticle(number, key, description, [unit] { ART.KVL05106 = unit; });
  }
  void Unit(ULONG id, const char* description) {
    Store(Access::KVL00900, [&] {
      UDEM.KVL00901 = id;
      UDEM.KVL00902 = description;
    });
  }
  void Classify(ULONG article, ULONG type, ULONG value) {
    Store(Access::KVL05140, [&] {
      ACLA.KVL05141 = article;
      ACLA.KVL05142 = type;
      ACLA.KVL05143 = value;
    });
  }
  Data Run(const Selection& s) {
    Data d;
    Fill(s, d);
    return d;
  }
  // "number units value cost | group text | total text" per entry.
  std::vector<std::string> Lines(Data& d) {
    std::vector<std::string> out;
    for (std::size_t i = 1; d.QEXISTENCIA.Get(i); ++i) {
      const Row& r = *d.QEXISTENCIA.operator->();
      out.push_back((r.QARTNUM ? std::to_string(r.QARTNUM) : r.QARTALFA) + " " + r.QUNIDADES.ToString() + " " +
                    r.QVALORES.ToString() + " " + r.QCOSTO.ToString() + " |" + r.QSTRNIVEL + "|" + r.QTOTNIVEL);
    }
    return out;
  }
};

// Stored: initial + entered - issued. Recomputed: the initial and the lines
// up to the cut-off (the stored accumulators ignored); a line after it, one
// without a header and one whose type is missing count nothing.
TEST_F(StockReportTest, StoredOrRecomputedAtTheCutOff) {
  Article(1, "Filtro");
  StoreStock(1, 0, {"10", "5", "12"}, {"100", "50", "120"});
  StoreHeader(1, kIn, 80005);
  StoreLine(1, 1, 1, "4", "10.00", "40.00");
  StoreHeader(2, kOut, 80006);
  StoreLine(2, 1, 1, "1", "10.00", "10.00");
  StoreLine(3, 1, 1, "50", "1.00", "50.00");
  StoreHeader(4, kNoType, 80001);
  StoreLine(4, 1, 1, "70", "1.00", "70.00");
  const struct {
    bool recompute;
    LONG cutOff;
    const char* line;
  } cases[] = {{false, 80005, "1 3.000 30.00 10.00 ||"},
               {true, 80005, "1 14.000 140.00 10.00 ||"},
               {true, 80004, "1 10.000 100.00 10.00 ||"},
               {true, 80006, "1 13.000 130.00 10.00 ||"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.recompute) + " at " + std::to_string(c.cutOff));
    Data d = Run({.cutOff = c.cutOff, .recompute = c.recompute});
    EXPECT_EQ(Lines(d), std::vector<std::string>{c.line});
  }
}

// Warehouse 0's record holds the article's entered and issued figures over
// every warehouse (the re-costing keeps them so); another warehouse's record
// repeats its own share and is not added again. An article with records
// only elsewhere sums them. Recomputed, each line counts once.
TEST_F(StockReportTest, SeveralWarehousesCountEachLineOnce) {
  Article(1, "Balata");
  StoreStock(1, 0, {"2", "3", "0"}, {"20", "30", "0"});
  StoreStock(1, 4, {"1", "3", "0"}, {"10", "30", "0"});
  StoreHeader(1, kIn, 80001, 4);
  StoreLine(1, 1, 1, "3", "10.00", "30.00");
  Article(2, "Banda");
  StoreStock(2, 4, {"4", "0", "1"}, {"40", "0", "10"});
  StoreStock(2, 5, {"1", "0", "0"}, {"10", "0", "0"});
  EXPECT_EQ(Lines(*std::make_unique<Data>(Run({.recompute = false}))),
            (std::vector<std::string>{"1 5.000 50.00 10.00 ||", "2 4.000 40.00 10.00 ||"}));
  Data d = Run({.cutOff = 80005, .recompute = true});
  EXPECT_EQ(Lines(d), (std::vector<std::string>{"1 5.000 50.00 10.00 ||", "2 5.000 50.00 10.00 ||"}));
}

// Nothing and nothing is left out unless asked for; units without value or
// value without units are listed, the cost 0 without units. The cost is
// rounded half away from zero and holds more than seven digits.
TEST_F(StockReportTest, ZeroStockCostRoundingAndWideCosts) {
  Article(1, "Sin existencia");
  StoreStock(1, 0, {"0", "0", "0"}, {"0", "0", "0"});
  Article(2, "Solo valor");
  StoreStock(2, 0, {"0", "0", "0"}, {"150", "0", "0"});
  Article(3, "Octavos");
  StoreStock(3, 0, {"8", "0", "0"}, {"1", "0", "0"});
  Article(4, "Caro");
  StoreStock(4, 0, {"0.001", "0", "0"}, {"99999999.99", "0", "0"});
  Article(5, "Sin registro");
  Data d = Run({.recompute = false});
  EXPECT_EQ(Lines(d), (std::vector<std::string>{"2 0.000 150.00 0.00 ||", "3 8.000 1.00 0.13 ||",
                                                "4 0.001 99999999.99 99999999990.00 ||"}));
  d = Run({.recompute = false, .zeros = true});
  EXPECT_EQ(Lines(d).size(), 5u);
  EXPECT_EQ(Lines(d).front(), "1 0.000 0.00 0.00 ||");
}

// Grouped by unit of measure: ids ascending, unit 0 first as undefined;
// a parameter keeps its unit alone. By a classifier: without a parameter the
// articles without a value go first as undefined; with one they are out.
TEST_F(StockReportTest, GroupsByUnitAndByClassifier) {
  Unit(2, "Pieza");
  Unit(5, "Litro");
  StoreType(1, "Marca");
  StoreValue(1, 1, "Acme");
  StoreValue(1, 3, "Bosch");
  Article(1, "Aceite", 5);
  Article(2, "Tornillo", 2);
  Article(3, "Varios", 0);
  Article(4, "Rondana", 2);
  for (ULONG a = 1; a <= 4; ++a) StoreStock(a, 0, {"1", "0", "0"}, {"10", "0", "0"});
  Classify(1, 1, 3);
  Classify(2, 1, 1);
  Classify(4, 1, 3);
  const struct {
    std::string order;
    ULONG parameter;
    std::string type;
    std::vector<std::string> lines;
  } cases[] = {
      {kUnits, 0, kDetail,
       {"3 1.000 10.00 10.00 | *** NO DEFINIDO|Total de  *** NO DEFINIDO", "2 1.000 10.00 10.00 |Pieza|Total de Pieza",
        "4 1.000 10.00 10.00 |Pieza|Total de Pieza", "1 1.000 10.00 10.00 |Litro|Total de Litro"}},
      {kUnits, 2, kSummary, {"2 1.000 10.00 10.00 |Pieza|Pieza", "4 1.000 10.00 10.00 |Pieza|Pieza"}},
      {"Marca", 0, kDetail,
       {"3 1.000 10.00 10.00 | *** NO DEFINIDO|Total de  *** NO DEFINIDO", "2 1.000 10.00 10.00 |Acme|Total de Acme",
        "1 1.000 10.00 10.00 |Bosch|Total de Bosch", "4 1.000 10.00 10.00 |Bosch|Total de Bosch"}},
      {"Marca", 3, kSummary, {"1 1.000 10.00 10.00 |Bosch|Bosch", "4 1.000 10.00 10.00 |Bosch|Bosch"}},
      {kAlphabetic, 0, kDetail,
       {"1 1.000 10.00 10.00 ||", "4 1.000 10.00 10.00 ||", "2 1.000 10.00 10.00 ||", "3 1.000 10.00 10.00 ||"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.order + " " + std::to_string(c.parameter) + " " + c.type);
    Data d = Run({.order = c.order, .parameter = c.parameter, .type = c.type, .recompute = false});
    EXPECT_EQ(Lines(d), c.lines);
  }
}

// The range by number or by key; a final 0 (blank) runs to the last.
TEST_F(StockReportTest, RangeOfArticlesByTheKeyInUse) {
  for (ULONG a : {5u, 10u, 20u}) {
    Article(a, ("Articulo " + std::to_string(a)).c_str(), 0, "K" + std::to_string(a));
    StoreStock(a, 0, {"1", "0", "0"}, {"1", "0", "0"}, "K" + std::to_string(a));
  }
  Data d = Run({.from = 6, .to = 20, .recompute = false});
  EXPECT_EQ(Lines(d).size(), 2u);
  d = Run({.from = 6, .to = 19, .recompute = false});
  EXPECT_EQ(Lines(d).size(), 1u);
  d = Run({.from = 6, .recompute = false});
  EXPECT_EQ(Lines(d).size(), 2u);
  d = Run({.from = 10, .to = 0, .recompute = false});
  EXPECT_EQ(Lines(d).size(), 2u);
  // An installation keyed by text: its articles carry number 0.
  for (const char* k : {"A-1", "B-1", "C-1"}) {
    Article(0, k, 0, k);
    StoreStock(0, 0, {"1", "0", "0"}, {"1", "0", "0"}, k);
  }
  d = Run({.numeric = false, .fromKey = "B", .toKey = "C-9", .recompute = false});
  EXPECT_EQ(Lines(d), (std::vector<std::string>{"B-1 1.000 1.00 1.00 ||", "C-1 1.000 1.00 1.00 ||"}));
  d = Run({.numeric = false, .toKey = "B-1", .recompute = false});
  EXPECT_EQ(Lines(d), (std::vector<std::string>{"A-1 1.000 1.00 1.00 ||", "B-1 1.000 1.00 1.00 ||"}));
}

TEST_F(StockReportTest, Headings) {
  const struct {
    Selection s;
    const char* one;
    const char* two;
  } cases[] = {
      {{.recompute = false}, "Reporte de Existencias en orden Numérico, (Detalle)",
       "De la Refacción Inicial a la Refacción Final."},
      {{.order = kAlphabetic, .from = 4, .to = 9, .cutOff = 80000, .zeros = true},
       "Reporte de Existencias en orden Alfabético, (Detalle)",
       "De la Refacción 4 a la Refacción 9, (al 09/01/2020), Refacciones sin existencia."},
      {{.order = "Marca", .type = kSummary, .numeric = false, .fromKey = "FILTRO-A", .recompute = false},
       "Reporte de Existencias Ordenado por Marca, (Resumen)", "De la Refacción FILTRO-A a la Refacción Final."},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Heading1(c.s), c.one);
    EXPECT_EQ(Heading2(c.s), c.two);
  }
}

// Every classifier type is offered, in description order, however long the
// list grows.
TEST_F(StockReportTest, OrderListKeepsEveryClassifierType) {
  for (ULONG t = 1; t <= 12; ++t) StoreType(t, "Tipo de clasificador numero " + std::to_string(100 - t));
  const std::vector<std::string> orders = Orders();
  ASSERT_EQ(orders.size(), 15u);
  EXPECT_EQ(orders[0], "Numérico");
  EXPECT_EQ(orders[2], "Unidad de Medida");
  EXPECT_EQ(orders[3], "Tipo de clasificador numero 88");
  EXPECT_EQ(orders[14], "Tipo de clasificador numero 99");
}

}  // namespace
}  // namespace kvl::test
