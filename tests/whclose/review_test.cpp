// The review: the same check over a range of articles, writing nothing
// without repair; with it the entered and issued figures of each mismatched
// record become its lines' sums, all repairs in one transaction.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "whclose_fixture.h"

namespace kvl::test::review_test {
namespace {

using stockcheck::ArticleRange;
using stockcheck::ReviewRun;

// The article in nine places, as the review names it; texts cut at 80.
std::string Mismatch(const char* padded) {
  return std::string(text::Truncate(std::string("Las entradas y salidas de la refacción ") + padded +
                                        " no coinciden con los Movimientos",
                                    80));
}

class ReviewTest : public PeriodicTest {
 protected:
  void SetUp() override {
    PeriodicTest::SetUp();
    Settings("Numérica", 0, 0);
    StoreMovementType({.id = 1, .name = "Compra", .nature = "Entrada"});
    StoreMovementType({.id = 2, .name = "Consumo", .nature = "Salida"});
    for (ULONG a = 1; a <= 4; ++a) StoreArticle(a, "", "Refacción " + std::to_string(a));
    StoreHeader(1, 1, 100);
    StoreHeader(2, 2, 100);
    // 1: the record says 3 in, its line 2.
    StoreStock(1, 0, {"0", "3", "0"}, {"0", "30", "0"});
    StoreLine(1, 1, 1, "2", "10", "20");
    // 2: negative, agreeing with its line.
    StoreStock(2, 0, {"0", "0", "1"}, {"0", "0", "10"});
    StoreLine(2, 1, 2, "1", "10", "10");
    // 3: a line without header besides one that counts.
    StoreStock(3, 0, {"0", "0", "0"}, {"0", "0", "0"});
    StoreLine(50, 1, 3, "9", "1", "9");
    StoreLine(1, 2, 3, "1", "5", "5");
    // 4: lines and no record.
    StoreLine(1, 3, 4, "4", "2", "8");
  }
  const std::vector<std::string> everyFinding{
      Mismatch("        1") + " [3.00 2.00]",
      "La refacción         2 tiene existencias negativas [-1.00 0.00]",
      "El Movimiento 50 de la refacción         3 no tiene ecabezado [0.00 0.00]",
      Mismatch("        3") + " [0.00 1.00]",
      Mismatch("        4") + " [0.00 4.00]"};
};

TEST_F(ReviewTest, WithoutRepairNothingIsWritten) {
  const auto before = Everything();
  const ReviewRun run = stockcheck::Review({}, false);
  EXPECT_FALSE(run.failure);
  EXPECT_EQ(Texts(run.findings), everyFinding);
  EXPECT_EQ(run.repaired, 0u);
  EXPECT_EQ(Everything(), before);
}

TEST_F(ReviewTest, RepairWritesTheLineSumsAndASecondRunFindsOnlyWhatRepairCannotMend) {
  const ReviewRun run = stockcheck::Review({}, true);
  EXPECT_FALSE(run.failure);
  EXPECT_EQ(Texts(run.findings), everyFinding);
  EXPECT_EQ(run.repaired, 3u);
  EXPECT_EQ(StockOf(1, 0), "0.000/2.000/0.000 | 0.00/20.00/0.00");
  EXPECT_EQ(StockOf(2, 0), "0.000/0.000/1.000 | 0.00/0.00/10.00");
  EXPECT_EQ(StockOf(3, 0), "0.000/1.000/0.000 | 0.00/5.00/0.00");
  EXPECT_EQ(StockOf(4, 0), "0.000/4.000/0.000 | 0.00/8.00/0.00");
  const ReviewRun second = stockcheck::Review({}, false);
  EXPECT_EQ(Texts(second.findings),
            (std::vector<std::string>{"La refacción         2 tiene existencias negativas [-1.00 0.00]",
                                      "El Movimiento 50 de la refacción         3 no tiene ecabezado [0.00 0.00]"}));
}

// Lines the database fails to read would make right records look wrong, and
// a repair rewrite them wrong: nothing is repaired and the run says why.
TEST_F(ReviewTest, LinesTheDatabaseCannotReadRepairNothing) {
  const auto before = Everything();
  // Another program takes the lines' table away beneath the open one, and
  // puts it back after.
  for (AccessRef t : {Access::KVL05810, Access::KVL05830}) ASSERT_EQ(t->TryOpen(), Level::Benign);
  Exec("ALTER TABLE \"KVL05810\" RENAME TO \"KVL05810_away\"");
  const ReviewRun run = stockcheck::Review({}, true);
  Exec("ALTER TABLE \"KVL05810_away\" RENAME TO \"KVL05810\"");
  const std::string failure = run.failure.value_or("");
  EXPECT_EQ(failure.rfind(stockcheck::kStockNotRead, 0), 0u) << failure;
  EXPECT_TRUE(failure.ends_with("|No se corrigió ninguna existencia . . .")) << failure;
  EXPECT_GT(failure.find('|'), std::string(stockcheck::kStockNotRead).size()) << "the database's reason comes first";
  EXPECT_EQ(run.repaired, 0u);
  EXPECT_EQ(Everything(), before);
}

TEST_F(ReviewTest, TheRangeBoundsTheArticlesAndNamesTheHeading) {
  struct Case {
    const char* name;
    ArticleRange range;
    std::vector<std::string> findings;
    const char* heading;
  };
  const std::vector<Case> cases{
      {"one article", {.from = 2, .to = 2}, {everyFinding[1]}, " De la refaccion         2 a la         2"},
      {"open last end", {.from = 4}, {everyFinding[4]}, " De la refaccion         4 a la Final"},
      {"open first end", {.to = 1}, {everyFinding[0]}, " De la refaccion Inicial a la         1"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Texts(stockcheck::Review(c.range, false).findings), c.findings);
    EXPECT_EQ(stockcheck::RangeHeading(c.range.FromText(), c.range.ToText()), c.heading);
  }
  const ArticleRange keys{.numeric = false, .fromKey = "ABC"};
  EXPECT_EQ(stockcheck::RangeHeading(keys.FromText(), keys.ToText()), " De la refaccion ABC a la Final");
  EXPECT_TRUE((ArticleRange{.from = 3, .to = 2}.Wrong()));
  EXPECT_FALSE((ArticleRange{.from = 3, .to = 0}.Wrong()));
  EXPECT_TRUE((ArticleRange{.numeric = false, .fromKey = "b", .toKey = "A"}.Wrong()));
}

TEST_F(ReviewTest, AFailedRepairUndoesEveryRepairOfTheRun) {
  Exec("CREATE TRIGGER refused BEFORE INSERT ON KVL05400 BEGIN SELECT RAISE(ABORT, 'forzado'); END");
  const auto before = Everything();
  const ReviewRun run = stockcheck::Review({}, true);
  Exec("DROP TRIGGER refused");
  EXPECT_EQ(run.failure.value_or(""), stockcheck::kNotRepaired);
  EXPECT_EQ(run.repaired, 0u);
  // The findings up to the article whose repair failed.
  EXPECT_EQ(Texts(run.findings), everyFinding);
  EXPECT_EQ(Everything(), before);
}

}  // namespace
}  // namespace kvl::test
