// The count sheets and the purchase suggestion: stock summed over every
// warehouse, articles without a unit or classifier kept in group 0 (left
// out under a parameter), the targets by kind with the equal, above and
// negative cases, and both valuations (no failure without units).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/whreports/whreports_fixture.h"

namespace kvl::test::stock_lists_test {
namespace {

using namespace whreports;

// Turns the filled queue into text so that a single comparison covers a row's figures, its group
// caption and its total caption, as well as the order of the rows.
class StockListsTest : public WarehouseReportTest {
 protected:
  // Walks the queue by position from 1 until Get fails. A row reads "article units purchases cost
  // |group|total", for example "10 5.000 0.000 0.00 |Pieza|Total de Pieza"; with no grouping both
  // captions are empty and the row ends in "||".
  std::vector<std::string> Rows(StockData& d) {
    std::vector<std::string> out;
    for (std::size_t i = 1; d.QEXISTENCIA.Get(i); ++i) {
      const whreports::StockRow& r = *d.QEXISTENCIA.operator->();
      out.push_back(std::to_string(r.QARTNUM) + " " + r.QUNIDADES.ToString() + " " + r.QCOMPRAS.ToString() + " " +
                    r.QCOSTO.ToString() + " |" + r.QSTRNIVEL + "|" + r.QTOTNIVEL);
    }
    return out;
  }
};

TEST_F(StockListsTest, CountSheetsKeepArticlesWithoutAGroupFirst) {
  UnitOfMeasure(1, "Pieza");
  StoreType(4, "Marca");
  StoreValue(4, 2, "Fram");
  Article(10, "Filtro", 1);
  Article(20, "Balata", 0);
  Article(30, "Banda", 1);
  // The two warehouses give 3 + 2 = 5.000. The entered and issued units of this record, 1 and 1,
  // are not part of the figure.
  StoreStock(10, 0, {"3", "1", "1"}, {"30", "0", "0"});
  StoreStock(10, 1, {"2", "0", "0"}, {"20", "0", "0"});
  Classify(10, 4, 2);
  // An explicit row of value 0, while article 20 gets no row for this type, so both ways of having
  // no brand are covered.
  Classify(30, 4, 0);
  struct Case {
    std::string order;
    ULONG parameter;
    std::vector<std::string> rows;
  };
  // Parameter 0 keeps every group and another value keeps that group alone. "Marca" is the name of
  // the classifier type stored above, used as the order.
  const std::vector<Case> cases = {
      {kNumeric, 0, {"10 5.000 0.000 0.00 ||", "20 0.000 0.000 0.00 ||", "30 0.000 0.000 0.00 ||"}},
      {kUnits, 0,
       {"20 0.000 0.000 0.00 | *** NO DEFINIDO|Total de  *** NO DEFINIDO", "10 5.000 0.000 0.00 |Pieza|Total de Pieza",
        "30 0.000 0.000 0.00 |Pieza|Total de Pieza"}},
      {kUnits, 1, {"10 5.000 0.000 0.00 |Pieza|Total de Pieza", "30 0.000 0.000 0.00 |Pieza|Total de Pieza"}},
      // A row of value 0 and no row both stay in group 0.
      {"Marca", 0,
       {"20 0.000 0.000 0.00 | *** NO DEFINIDO|Total de  *** NO DEFINIDO",
        "30 0.000 0.000 0.00 | *** NO DEFINIDO|Total de  *** NO DEFINIDO", "10 5.000 0.000 0.00 |Fram|Total de Fram"}},
      {"Marca", 2, {"10 5.000 0.000 0.00 |Fram|Total de Fram"}},
  };
  for (const Case& c : cases) {
    Selection s;
    s.order = c.order;
    s.parameter = c.parameter;
    StockData d;
    sheets::Fill(s, d);
    EXPECT_EQ(Rows(d), c.rows) << c.order << " " << c.parameter;
  }
  Selection s;
  s.order = kNumeric;
  s.from = 10;
  StockData d;
  sheets::Fill(s, d);
  EXPECT_EQ(d.ENCAB2, "De la Refacción 10 a la Refacción Final.");
  // The same data is filled again, so the heading of the first run must be replaced. The text is
  // compared whole, including the closing period that appears with the bound of 10 and not without
  // it.
  s.from = 0;
  sheets::Fill(s, d);
  EXPECT_EQ(d.ENCAB2, "De la Refacción Inicial a la Refacción Final");
}

// The suggested purchase is the target less the units, and the cost is that purchase times the
// average (value / units) or the article's last cost, here 7.50.
TEST_F(StockListsTest, SuggestionByTargetAndValuation) {
  Article(10, "Igual al mínimo", 0, "7.50");
  Targets(10, 0, "10", "50", "10", "20", "15");
  Article(20, "Sobre el mínimo", 0, "7.50");
  // One thousandth above the minimum drops the article from that list, whereas article 10, exactly
  // at it, stays with a purchase of 0. To the maximum it buys 20 - 10.001 = 9.999, and 9.999 x
  // 7.50 = 74.9925 gives 74.99.
  Targets(20, 0, "10.001", "50", "10", "20", "15");
  Article(30, "Negativa", 0, "7.50");
  // With the minimums 6 + 4 = 10 the purchase is 10 - (-2) = 12. The average is -20 / -2 = 10,
  // hence 120.00, against 12 x 7.50 = 90.00 by last cost.
  Targets(30, 0, "-2", "-20", "6", "0", "0");
  Targets(30, 1, "0", "0", "4", "0", "0");  // targets add over warehouses
  Article(40, "Sin metas", 0, "7.50");
  // Units below zero are not enough to be listed: with its targets at 0 the article appears in
  // none of the cases.
  Targets(40, 0, "-5", "0", "0", "0", "0");
  Article(50, "Sin existencia", 0, "7.50");
  Targets(50, 0, "0", "15", "0", "0", "4");
  struct Case {
    const char* kind;
    const char* valuation;
    std::vector<std::string> rows;
  };
  const std::vector<Case> cases = {
      {suggestion::kToMinimum, suggestion::kAverageCost,
       {"10 10.000 0.000 0.00 ||", "30 -2.000 12.000 120.00 ||"}},
      {suggestion::kToMinimum, suggestion::kLastCost, {"10 10.000 0.000 0.00 ||", "30 -2.000 12.000 90.00 ||"}},
      {suggestion::kToMaximum, suggestion::kLastCost,
       {"10 10.000 10.000 75.00 ||", "20 10.001 9.999 74.99 ||"}},
      // Without units the average is unknown: no estimate, no failure.
      {suggestion::kToReorder, suggestion::kAverageCost,
       {"10 10.000 5.000 25.00 ||", "20 10.001 4.999 24.99 ||", "50 0.000 4.000 0.00 ||"}},
  };
  for (const Case& c : cases) {
    Selection s;
    s.order = kNumeric;
    StockData d;
    suggestion::Fill(s, c.kind, c.valuation, d);
    EXPECT_EQ(Rows(d), c.rows) << c.kind << " " << c.valuation;
    EXPECT_EQ(d.ENCAB, std::string("Sugerencia de Compras en orden Numérico, (") + c.valuation + ")");
  }
}

}  // namespace
}  // namespace kvl::test
