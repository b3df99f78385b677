// The ledger's figures: the opening of every stock record plus the lines
// before the period, the period's entries and exits, lines after the period
// or without a type left out, every line of an article carrying its opening
// and closing, the zero articles listed only when asked, and the grand
// totals over every article of the range.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/whreports/whreports_fixture.h"

namespace kvl::test::ledger_test {
namespace {

using namespace whreports;

class LedgerTest : public WarehouseReportTest {
 protected:
  void SetUp() override {
    WarehouseReportTest::SetUp();
    Article(10, "Filtro");
    Article(20, "Balata");
    Article(30, "Banda");
    Article(40, "Foco");
    StoreStock(10, 0, {"10", "99", "1"}, {"100", "990", "10"});  // entered and issued do not count
    StoreStock(10, 1, {"5", "0", "0"}, {"50", "0", "0"});
    Moved(1, kIn, kDay - 5, 10, "4", "40");
    Moved(2, kOut, kDay - 4, 10, "3", "30");
    Moved(3, kOut, kDay, 10, "2", "20");
    Moved(4, kIn, kDay + 9, 10, "9", "90");     // after the period
    Moved(5, kNoType, kDay, 10, "1", "1");      // its type is missing
    Moved(6, kNoType, kDay - 9, 10, "1", "1");  // the same before
    StoreStock(20, 0, {"3", "0", "0"}, {"30", "0", "0"});
    Moved(7, kIn, kDay + 1, 40, "5", "50");
  }
  // "article movement opening in out closing (units) / (values)".
  std::vector<std::string> Lines(const std::string& type, bool zeros) {
    Selection s = Period(kNone, kDay, kDay + 1);
    s.type = type;
    data = ledger::Data{};
    ledger::Fill(s, zeros, data);
    std::vector<std::string> out;
    for (std::size_t i = 1; data.QDIARIO.Get(i); ++i) {
      const ledger::Row& r = *data.QDIARIO.operator->();
      out.push_back(r.QREFACCION + " " + std::to_string(r.QEQUIPO) + " " + r.QUSALINI.ToString() + " " +
                    r.QUENTRADAS.ToString() + " " + r.QUSALIDAS.ToString() + " " + r.QUSALFIN.ToString() + " / " +
                    r.QVSALINI.ToString() + " " + r.QVENTRADAS.ToString() + " " + r.QVSALIDAS.ToString() + " " +
                    r.QVSALFIN.ToString());
    }
    return out;
  }
  ledger::Data data;
};

TEST_F(LedgerTest, FiguresByReportTypeAndZeros) {
  struct Case {
    std::string type;
    bool zeros;
    std::vector<std::string> lines;
  };
  const std::vector<Case> cases = {
      {ledger::kSummary, false,
       {"10 0 16.000 0.000 2.000 14.000 / 160.00 0.00 20.00 140.00",
        "20 0 3.000 0.000 0.000 3.000 / 30.00 0.00 0.00 30.00",
        "40 0 0.000 5.000 0.000 5.000 / 0.00 50.00 0.00 50.00"}},
      {ledger::kSummary, true,
       {"10 0 16.000 0.000 2.000 14.000 / 160.00 0.00 20.00 140.00",
        "20 0 3.000 0.000 0.000 3.000 / 30.00 0.00 0.00 30.00",
        "30 0 0.000 0.000 0.000 0.000 / 0.00 0.00 0.00 0.00",
        "40 0 0.000 5.000 0.000 5.000 / 0.00 50.00 0.00 50.00"}},
      // Each line of the period carries the article's opening and closing;
      // an article without one is listed by its own record.
      {kDetail, false,
       {"10 3 16.000 0.000 2.000 14.000 / 160.00 0.00 20.00 140.00",
        "20 0 3.000 0.000 0.000 3.000 / 30.00 0.00 0.00 30.00",
        "40 7 0.000 5.000 0.000 5.000 / 0.00 50.00 0.00 50.00"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Lines(c.type, c.zeros), c.lines) << c.type << " " << c.zeros;
    EXPECT_EQ(data.USALINI.ToString(), "19.000");
    EXPECT_EQ(data.USALFIN.ToString(), "22.000");
    EXPECT_EQ(data.VSALINI.ToString(), "190.00");
    EXPECT_EQ(data.VSALFIN.ToString(), "220.00");
  }
  EXPECT_EQ(data.ENCAB2, "De la Refacción Inicial a la Refacción Final ( 19/01/2020 - 20/01/2020 ).");
}

TEST_F(LedgerTest, SeveralLinesOfAnArticleShareItsBalances) {
  Moved(8, kIn, kDay + 1, 10, "6", "66");
  const std::vector<std::string> lines = Lines(kDetail, false);
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0], "10 3 16.000 0.000 2.000 20.000 / 160.00 0.00 20.00 206.00");
  EXPECT_EQ(lines[1], "10 8 16.000 6.000 0.000 20.000 / 160.00 66.00 0.00 206.00");
}

TEST_F(LedgerTest, GroupsByUnitOfMeasureLeaveOutArticlesWithoutOne) {
  UnitOfMeasure(1, "Pieza");
  Article(50, "Manguera", 1);
  Moved(9, kIn, kDay, 50, "1", "12");
  Selection s = Period(kUnits, kDay, kDay + 1);
  s.type = ledger::kSummary;
  ledger::Fill(s, true, data);
  ASSERT_EQ(data.QDIARIO.Records(), 1u);
  ASSERT_TRUE(data.QDIARIO.Get(1));
  EXPECT_EQ(data.QDIARIO->QSTRNIVEL, "Pieza");
  EXPECT_EQ(data.USALFIN.ToString(), "1.000") << "the totals cover the articles the filter keeps";
}

}  // namespace
}  // namespace kvl::test
