// The theoretical inventory: warehouse 0's initial units and the lines up
// to the cut-off (on it included), an article without a warehouse-0 record
// given the stock of its lines, lines without a type left out, the physical
// count kept or reset, and the articles a parameter leaves out untouched.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include "support/outside_sql.h"
#include "tests/whreports/whreports_fixture.h"

namespace kvl::test::theoretical_test {
namespace {

using namespace whreports;

class TheoreticalTest : public WarehouseReportTest {
 protected:
  void SetUp() override {
    WarehouseReportTest::SetUp();
    UnitOfMeasure(1, "Pieza");
    Article(10, "Filtro", 1);
    Article(20, "Balata", 1);
    Article(30, "Banda", 0);
    StoreStock(10, 0, {"5", "0", "0"}, {"0", "0", "0"});
    Counted(10, "9");
    Moved(1, kIn, kDay, 10, "3", "0");       // on the cut-off
    Moved(2, kOut, kDay - 1, 10, "1", "0");
    Moved(3, kIn, kDay + 1, 10, "100", "0");  // after it
    Moved(4, kIn, kDay - 2, 20, "2", "0");    // no warehouse-0 record
    StoreStock(30, 0, {"4", "0", "0"}, {"0", "0", "0"});
    Moved(5, kNoType, kDay, 30, "1", "0");
  }
  void Counted(ULONG article, const char* physical) {
    FileManager& f = *Access::KVL05400;
    f.Open();
    ASSERT_TRUE(Fetch(KVL05400::PKARTICULO_ALMACEN, article, std::string(), ULONG{0}));
    EXIS.KVL05419 = Number::Parse(physical);
    ASSERT_EQ(f.TryUpdate(), Level::Benign);
    f.Close();
  }
  // "cut-off theoretical physical", or "none".
  std::string Figures(ULONG article) {
    FileManager& f = *Access::KVL05400;
    f.Open();
    std::string s = "none";
    if (Fetch(KVL05400::PKARTICULO_ALMACEN, article, std::string(), ULONG{0}))
      s = std::to_string(EXIS.KVL05417) + " " + EXIS.KVL05418.ToString() + " " + EXIS.KVL05419.ToString();
    f.Close();
    return s;
  }
};

TEST_F(TheoreticalTest, WritesTheStockAtTheCutOff) {
  Selection s;
  s.order = kNoneFeminine;
  ASSERT_TRUE(theoretical::Run(s, kDay, false));
  EXPECT_EQ(Figures(10), std::to_string(kDay) + " 7.000 9.000") << "the count survives";
  EXPECT_EQ(Figures(20), std::to_string(kDay) + " 2.000 0.000") << "the lines' stock, not 0";
  EXPECT_EQ(Figures(30), std::to_string(kDay) + " 4.000 0.000");
  EXPECT_EQ(StockOf(10, 0), "5.000/0.000/0.000 | 0.00/0.00/0.00") << "nothing else changes";
  ASSERT_TRUE(theoretical::Run(s, kDay + 1, true));
  EXPECT_EQ(Figures(10), std::to_string(kDay + 1) + " 107.000 0.000");
}

TEST_F(TheoreticalTest, AParameterLeavesOtherArticlesAsTheyWere) {
  Selection s;
  s.order = kUnits;
  s.parameter = 1;
  s.from = 20;
  ASSERT_TRUE(theoretical::Run(s, kDay, true));
  EXPECT_EQ(Figures(10), "0 0.000 9.000") << "before the range";
  EXPECT_EQ(Figures(20), std::to_string(kDay) + " 2.000 0.000");
  EXPECT_EQ(Figures(30), "0 0.000 0.000") << "another unit";
}

// Lines the database fails to read would be figures short of them, written
// as the articles' theoretical stock: nothing is written, and the run says
// why (on the run's own thread, whose box the test answers).
TEST_F(TheoreticalTest, LinesTheDatabaseCannotReadWriteNothing) {
  const std::string before10 = Figures(10), before20 = Figures(20);
  std::atomic<int> step{0}, done{-1};
  ui::START([&] {
    // The line reader's tables, open on the run's thread before they are
    // taken away.
    for (AccessRef t : {Access::KVL05810, Access::KVL05830}) t->TryOpen();
    step = 1;
    while (step != 2) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    Selection s;
    s.order = kNoneFeminine;
    done = theoretical::Run(s, kDay, false) ? 1 : 0;
    for (AccessRef t : {Access::KVL05810, Access::KVL05830}) t->Close();
  });
  while (step != 1) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  ExecOutside(folder + "Kavrel.db", "ALTER TABLE \"KVL05810\" RENAME TO \"KVL05810_away\"");
  step = 2;
  const ui::ShownMessage told = Box();
  for (int i = 0; i < 2000 && done < 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  ExecOutside(folder + "Kavrel.db", "ALTER TABLE \"KVL05810_away\" RENAME TO \"KVL05810\"");
  EXPECT_EQ(told.text.rfind(theoretical::kStockNotRead, 0), 0u) << told.text;
  EXPECT_EQ(done, 0);
  EXPECT_EQ(Figures(10), before10);
  EXPECT_EQ(Figures(20), before20);
}

}  // namespace
}  // namespace kvl::test
