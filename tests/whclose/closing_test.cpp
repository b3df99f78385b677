// The warehouse closing: the consistency check's findings (nothing written),
// the fold of the movements up to the date into the stock records, the
// dates refused, and a failure at any write leaving everything as it was.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "whclose_fixture.h"

namespace kvl::test::closing_test {
namespace {

using stockcheck::ClosingRun;

class ClosingTest : public PeriodicTest {
 protected:
  void SetUp() override {
    PeriodicTest::SetUp();
    StoreMovementType({.id = 1, .name = "Compra", .nature = "Entrada"});
    StoreMovementType({.id = 2, .name = "Consumo", .nature = "Salida  "});
  }
};

TEST_F(ClosingTest, InconsistenciesAreListedInArticleOrderAndNothingIsWritten) {
  StoreArticle(0, "ABC", "Balatas");
  for (ULONG a : {1u, 2u, 4u, 5u, 6u}) StoreArticle(a, "", "Refacción " + std::to_string(a));
  // ABC: the record says 3 in, its lines 1.
  StoreStock(0, 0, {"0", "3", "0"}, {"0", "30", "0"}, "ABC");
  StoreHeader(10, 1, 100);
  StoreLine(10, 1, 0, "1", "10", "10", "ABC");
  // 1: a line of a movement that has no header, left out of the sums.
  StoreStock(1, 0, {"0", "0", "0"}, {"0", "0", "0"});
  StoreLine(50, 1, 1, "2", "1", "2");
  // 2: a line of a movement whose type does not exist.
  StoreStock(2, 0, {"0", "0", "0"}, {"0", "0", "0"});
  StoreHeader(60, 9, 100);
  StoreLine(60, 1, 2, "2", "1", "2");
  StoreHeader(11, 2, 100);
  // 4: negative and not matching: both findings.
  StoreStock(4, 0, {"0", "3", "5"}, {"0", "30", "50"});
  StoreLine(11, 2, 4, "4", "10", "40");
  // 5: lines but no stock record; 6: neither.
  StoreLine(10, 3, 5, "4", "1", "4");
  // Another warehouse's record is never read.
  StoreStock(6, 1, {"0", "9", "0"}, {"0", "9", "0"});
  const auto before = Everything();

  const ClosingRun run = stockcheck::Close(200);
  EXPECT_FALSE(run.refused);
  EXPECT_FALSE(run.closed);
  EXPECT_FALSE(run.failure);
  EXPECT_EQ(Texts(run.findings),
            (std::vector<std::string>{
                "Las entradas y salidas de la refacción ABC no coinciden con los Movimientos [3.00 1.00]",
                "El Movimiento 50 de la refacción 1 no tiene ecabezado [0.00 0.00]",
                "El tipo de Movimiento 9 de la refacción 2 no existe [0.00 0.00]",
                "La refacción 4 tiene existencias negativas [-2.00 0.00]",
                "Las entradas y salidas de la refacción 4 no coinciden con los Movimientos [-2.00 -4.00]",
                "Las entradas y salidas de la refacción 5 no coinciden con los Movimientos [0.00 4.00]"}));
  EXPECT_EQ(Everything(), before);
  EXPECT_EQ(Warehouse(), "none");
}

TEST_F(ClosingTest, NegativeValueAloneIsReportedWithTheUnitStock) {
  StoreArticle(3, "", "Filtro");
  StoreStock(3, 0, {"5", "0", "0"}, {"0", "0", "1"});
  StoreHeader(11, 2, 100);
  StoreLine(11, 1, 3, "0", "0", "1");
  const ClosingRun run = stockcheck::Close(200);
  EXPECT_EQ(Texts(run.findings), (std::vector<std::string>{"La refacción 3 tiene existencias negativas [5.00 0.00]"}));
}

TEST_F(ClosingTest, MovementsUpToTheDateAreFoldedAndLaterOnesKept) {
  StoreArticle(1, "", "Aceite");
  StoreArticle(0, "FIL-1", "Filtro");
  // Article 1: 10 brought forward; in 5 on day 100, out 3 on the closing
  // day itself, in 2 the day after.
  StoreStock(1, 0, {"10", "7", "3"}, {"100", "70", "30"});
  StoreHeader(1, 1, 100);
  StoreLine(1, 1, 1, "5", "10", "50");
  StoreHeader(2, 2, 105);
  StoreLine(2, 1, 1, "3", "10", "30");
  StoreLine(2, 2, 0, "1", "4", "4", "FIL-1");
  StoreHeader(3, 1, 106);
  StoreLine(3, 1, 1, "2", "10", "20");
  StoreStock(0, 0, {"2", "0", "1"}, {"8", "0", "4"}, "FIL-1");
  // An article outside the catalogue issued on day 100: its record is made,
  // negative.
  StoreHeader(4, 2, 100);
  StoreLine(4, 1, 99, "1", "10", "10");
  // A movement of a type that does not exist, of such an article: its line
  // is not folded, and it stays with it.
  StoreHeader(5, 9, 101);
  StoreLine(5, 1, 98, "1", "1", "1");
  // A movement without lines goes.
  StoreHeader(7, 1, 104);
  const std::string held = StockHeld(1), heldKey = StockHeld(0, "FIL-1");

  const ClosingRun run = stockcheck::Close(105);
  ASSERT_TRUE(run.closed) << run.failure.value_or("") << (run.findings.empty() ? "" : run.findings[0].text);
  EXPECT_EQ(run.folded, 4u);
  EXPECT_EQ(StockOf(1, 0), "12.000/2.000/0.000 | 120.00/20.00/0.00");
  EXPECT_EQ(StockHeld(1), held);
  EXPECT_EQ(StockOf(0, 0, "FIL-1"), "1.000/0.000/0.000 | 4.00/0.00/0.00");
  EXPECT_EQ(StockHeld(0, "FIL-1"), heldKey);
  EXPECT_EQ(StockOf(99, 0), "-1.000/0.000/0.000 | -10.00/0.00/0.00");
  EXPECT_EQ(Rows(Access::KVL05800).size(), 2u);
  for (ULONG gone : {1u, 2u, 4u}) EXPECT_EQ(LineOf(gone, 1), "none") << gone;
  EXPECT_EQ(LineOf(2, 2), "none");
  EXPECT_EQ(LineOf(3, 1), "2.000 10.00 20.00");
  EXPECT_EQ(LineOf(5, 1), "1.000 1.00 1.00");
  EXPECT_EQ(Warehouse(), "Almacén General 105");

  // The same date again is refused; the day after folds the last movement.
  const auto closed = Everything();
  const ClosingRun again = stockcheck::Close(105);
  EXPECT_EQ(again.refused.value_or(""), "La fecha de cierre debe ser mayor a la fecha de ultimo cierre ...");
  EXPECT_EQ(Everything(), closed);
  const ClosingRun next = stockcheck::Close(106);
  ASSERT_TRUE(next.closed) << next.failure.value_or("");
  EXPECT_EQ(StockOf(1, 0), "14.000/0.000/0.000 | 140.00/0.00/0.00");
  EXPECT_EQ(LineOf(3, 1), "none");
  EXPECT_EQ(Warehouse(), "Almacén General 106");
}

TEST_F(ClosingTest, DatesNotAfterTheLastCloseAndNoDateAreRefused) {
  struct Case {
    const char* name;
    std::optional<ULONG> close;
    ULONG date;
    const char* refusal;
  };
  for (const Case& c : {Case{"no date, never closed", std::nullopt, 0, stockcheck::kNoDate},
                        Case{"no date after a close", 100, 0,
                         "La fecha de cierre debe ser mayor a la fecha de ultimo cierre ..."},
                        Case{"the last closing date", 100, 100,
                         "La fecha de cierre debe ser mayor a la fecha de ultimo cierre ..."},
                        Case{"before it", 100, 99,
                         "La fecha de cierre debe ser mayor a la fecha de ultimo cierre ..."}}) {
    SCOPED_TRACE(c.name);
    Empty(Access::KVL05300);
    if (c.close) StoreWarehouse(*c.close);
    StoreArticle(1, "", "Aceite");
    StoreHeader(1, 1, 0);
    StoreLine(1, 1, 1, "1", "1", "1");
    StoreStock(1, 0, {"0", "1", "0"}, {"0", "1", "0"});
    const auto before = Everything();
    const ClosingRun run = stockcheck::Close(c.date);
    EXPECT_EQ(run.refused.value_or(""), c.refusal);
    EXPECT_EQ(Everything(), before);
    Empty(Access::KVL05100);
    Empty(Access::KVL05400);
    Empty(Access::KVL05800);
    Empty(Access::KVL05810);
  }
}

// Lines of a folded movement as the fold finds them after the check: one
// added is kept with its header, one changed stops the closing unwritten.
TEST_F(ClosingTest, TheFoldDeletesOnlyTheLinesAsTheCheckReadThem) {
  StoreArticle(1, "", "Aceite");
  StoreStock(1, 0, {"0", "5", "0"}, {"0", "50", "0"});
  StoreHeader(1, 1, 100);
  StoreLine(1, 1, 1, "2", "10", "20");
  StoreLine(1, 2, 1, "3", "10", "30");
  StoreHeader(2, 1, 101);
  StoreWarehouse(90);
  for (bool change : {true, false}) {
    SCOPED_TRACE(change ? "a folded line changed" : "a line added");
    const auto before = Everything();
    bool done = false;
    const ClosingRun run = stockcheck::Close(101, [&](std::size_t, std::size_t) {
      if (std::exchange(done, true)) return;
      if (!change) {
        StoreLine(1, 3, 1, "1", "10", "10");
        return;
      }
      ASSERT_TRUE(FetchForUpdate(KVL05810::PKDETALLE, ULONG{1}, ULONG{2}));
      ADMOV.KVL05814 = Number(4);
      ASSERT_EQ(Access::KVL05810->TryUpdate(), Level::Benign);
    });
    if (change) {
      EXPECT_FALSE(run.closed);
      EXPECT_EQ(run.failure.value_or(""), std::string(stockcheck::kChangedMeanwhile) + "|" + stockcheck::kNotClosed);
      EXPECT_EQ(Everything(), before);
      continue;
    }
    ASSERT_TRUE(run.closed) << run.failure.value_or("");
    EXPECT_EQ(run.folded, 2u);
    EXPECT_EQ(LineOf(1, 1), "none");
    EXPECT_EQ(LineOf(1, 2), "none");
    EXPECT_EQ(LineOf(1, 3), "1.000 10.00 10.00");
    EXPECT_EQ(Rows(Access::KVL05800).size(), 1u);
    EXPECT_EQ(StockOf(1, 0), "5.000/0.000/0.000 | 50.00/0.00/0.00");
  }
}

TEST_F(ClosingTest, AFailedWriteAnywhereInTheFoldLeavesEverything) {
  StoreArticle(1, "", "Aceite");
  StoreStock(1, 0, {"0", "5", "2"}, {"0", "50", "20"});
  StoreHeader(1, 1, 100);
  StoreLine(1, 1, 1, "5", "10", "50");
  StoreHeader(2, 2, 101);
  StoreLine(2, 1, 1, "2", "10", "20");
  StoreWarehouse(90);
  for (const char* trigger : {"DELETE ON KVL05810 WHEN OLD.KVL05811 = 2", "UPDATE ON KVL05400",
                              "DELETE ON KVL05800 WHEN OLD.KVL05801 = 2", "UPDATE ON KVL05300"}) {
    SCOPED_TRACE(trigger);
    const auto before = Everything();
    Exec(std::string("CREATE TRIGGER refused BEFORE ") + trigger + " BEGIN SELECT RAISE(ABORT, 'forzado'); END");
    const ClosingRun run = stockcheck::Close(101);
    Exec("DROP TRIGGER refused");
    EXPECT_FALSE(run.closed);
    ASSERT_TRUE(run.failure);
    EXPECT_NE(run.failure->find(stockcheck::kNotClosed), std::string::npos) << *run.failure;
    EXPECT_EQ(Everything(), before);
  }
  // Without the trigger the same closing goes through.
  EXPECT_TRUE(stockcheck::Close(101).closed);
  EXPECT_EQ(Warehouse(), "Almacén General 101");
}

// Lines the database fails to read would be stock folded short of them,
// and closed: nothing is closed and the run says why.
TEST_F(ClosingTest, LinesTheDatabaseCannotReadCloseNothing) {
  StoreArticle(1, "", "Aceite");
  StoreStock(1, 0, {"0", "5", "2"}, {"0", "50", "20"});
  StoreHeader(1, 1, 100);
  StoreLine(1, 1, 1, "5", "10", "50");
  StoreHeader(2, 2, 101);
  StoreLine(2, 1, 1, "2", "10", "20");
  StoreWarehouse(90);
  const auto before = Everything();
  // Another program takes the lines' table away beneath the open one, and
  // puts it back after.
  for (AccessRef t : {Access::KVL05810, Access::KVL05830}) ASSERT_EQ(t->TryOpen(), Level::Benign);
  Exec("ALTER TABLE \"KVL05810\" RENAME TO \"KVL05810_away\"");
  const ClosingRun run = stockcheck::Close(101);
  Exec("ALTER TABLE \"KVL05810_away\" RENAME TO \"KVL05810\"");
  EXPECT_FALSE(run.closed);
  EXPECT_EQ(run.folded, 0u);
  EXPECT_TRUE(run.findings.empty()) << "rows not read are no inconsistency";
  const std::string failure = run.failure.value_or("");
  EXPECT_EQ(failure.rfind(stockcheck::kStockNotRead, 0), 0u) << failure;
  EXPECT_TRUE(failure.ends_with(std::string_view(stockcheck::kNotClosed).substr(std::string_view(stockcheck::kNotClosed).find('|'))))
      << failure;
  EXPECT_EQ(Everything(), before);
}

}  // namespace
}  // namespace kvl::test
