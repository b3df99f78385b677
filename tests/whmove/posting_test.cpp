// The movement's save: stock effect replaced, last purchases, folio counter,
// re-costing and posted flag in the one transaction of the save; the close
// date and the stock of exits checked inside it; a failure at any write
// leaving movement and stock as they were.
#include <gtest/gtest.h>

#include "posting_fixture.h"

namespace kvl::test::posting_test {
namespace {

class PostingTest : public PostingFixture {
 protected:
  void Types() {
    StoreMovementType({.id = 1, .name = "Compra", .nature = "Entrada", .purchase = 1, .supplier = 1,
                       .consecutive = 1, .last = 41, .order = 1});
    StoreMovementType({.id = 2, .name = "Consumo", .nature = "Salida", .cost = 1, .order = 2});
    StoreMovementType({.id = 3, .name = "Ajuste", .nature = "Entrada", .order = 1});
    StoreMovementType({.id = 4, .name = "Sin naturaleza", .nature = "", .order = 1});
  }
  void Close(ULONG date) {
    Store(Access::KVL05300, [date] {
      ALM.KVL05301 = 0;
      ALM.KVL05302 = "General";
      ALM.KVL05303 = date;
    });
  }
};

// A purchase entry: stock record inserted, the last purchase moved only when
// not later than the movement, folio counter raised, flag set, and a later
// costed exit of the article re-costed at the new average.
TEST_F(PostingTest, APurchaseEntryPostsEverythingInItsSave) {
  Types();
  Article(5, 0);
  Article(6, 200);
  Article(7, 100);
  StoreHeader(50, 2, 101);
  StoreLine(50, 1, 5, "4", "0", "0");
  SaveFailure failure;
  ULONG number = 0;
  ASSERT_TRUE(Insert({.type = 1, .date = 100, .folio = 42, .supplier = 9},
                     {{5, "10", "12", "120"}, {6, "1", "5", "5"}, {7, "2", "3", "6"}}, failure, &number))
      << failure.text;
  EXPECT_EQ(Flag(number), "1 folio 42");
  EXPECT_EQ(LastFolio(1), 42u);
  EXPECT_EQ(LineOf(number, 1), "10.000 12.00 120.00");
  EXPECT_EQ(LastPurchase(5), "100 12.00 9/");
  EXPECT_EQ(LastPurchase(6), "200 7.00 3/");  // bought later already
  EXPECT_EQ(LastPurchase(7), "100 3.00 9/");  // the same day: moved
  EXPECT_EQ(LineOf(50, 1), "4.000 12.00 48.00");
  EXPECT_EQ(StockOf(5, 0), "0.000/10.000/4.000 | 0.00/120.00/48.00");
  EXPECT_EQ(StockOf(6, 0), "0.000/1.000/0.000 | 0.00/5.00/0.00");
}

// A change replaces the stored effect by the new one and re-costs what
// follows; an article taken off the movement leaves the stock and is
// re-costed; a delete takes the effect out and re-costs the rest; a movement
// never posted is posted whole by its change.
TEST_F(PostingTest, ChangesAndDeletesReplaceTheStoredEffect) {
  Types();
  SaveFailure failure;
  ULONG entry = 0, exit = 0;
  ASSERT_TRUE(Insert({.type = 3, .date = 100}, {{8, "10", "12", "120"}, {9, "5", "2", "10"}}, failure, &entry));
  ASSERT_TRUE(Insert({.type = 2, .date = 101}, {{8, "4", "0", "0"}}, failure, &exit)) << failure.text;
  EXPECT_EQ(LineOf(exit, 1), "4.000 12.00 48.00");

  const LineIn six{8, "6", "15", "90"}, gone{9, nullptr, nullptr, nullptr};
  ASSERT_TRUE(Change(entry, {&six, &gone}, {}, failure)) << failure.text;
  EXPECT_EQ(LineOf(entry, 1), "6.000 15.00 90.00");
  EXPECT_EQ(LineOf(entry, 2), "none");
  EXPECT_EQ(LineOf(exit, 1), "4.000 15.00 60.00");
  EXPECT_EQ(StockOf(8, 0), "0.000/6.000/4.000 | 0.00/90.00/60.00");
  EXPECT_EQ(StockOf(9, 0), "0.000/0.000/0.000 | 0.00/0.00/0.00");
  EXPECT_EQ(LastFolio(1), 41u);

  ASSERT_TRUE(movement::DeleteMovement(entry, failure)) << failure.text;
  EXPECT_EQ(Flag(entry), "none");
  EXPECT_EQ(LineOf(entry, 1), "none");
  EXPECT_EQ(LineOf(exit, 1), "4.000 0.00 0.00");  // nothing left to average
  EXPECT_EQ(StockOf(8, 0), "0.000/0.000/4.000 | 0.00/0.00/0.00");

  // Never posted: its change posts every line and sets the flag.
  StoreHeader(60, 3, 100, 0, 0);
  StoreLine(60, 1, 10, "5", "2", "10");
  ASSERT_TRUE(Change(60, {}, {}, failure)) << failure.text;
  EXPECT_EQ(Flag(60), "1 folio 0");
  EXPECT_EQ(StockOf(10, 0), "0.000/5.000/0.000 | 0.00/10.00/0.00");
}

// Refused inside the save: a date on or before the last close, and exits
// beyond the stock the other movements leave, all lines of an article
// together. A blank nature issues.
TEST_F(PostingTest, TheSaveRefusesClosedDatesAndShortStock) {
  Types();
  SaveFailure failure;
  ULONG number = 0;
  // Without warehouse 0 there is no close.
  EXPECT_TRUE(Insert({.type = 3, .date = 50}, {{11, "3", "10", "30"}}, failure));
  // An exit dated before the entry finds nothing.
  EXPECT_FALSE(Insert({.type = 2, .date = 49}, {{11, "1", "0", "0"}}, failure));
  EXPECT_EQ(failure.text, "Existencia Actual      0.000, no hay suficiente existencia ...");
  Close(100);
  struct Case {
    const char* name;
    HeaderIn header;
    std::vector<LineIn> lines;
    const char* refusal;  // nullptr: saved
  };
  const Case cases[] = {
      {"dated on the close", {.type = 3, .date = 100}, {{12, "1", "1", "1"}}, movement::kClosed},
      {"dated before it", {.type = 3, .date = 20}, {{12, "1", "1", "1"}}, movement::kClosed},
      {"two exits of the last units together",
       {.type = 2, .date = 101},
       {{11, "2", "0", "0"}, {11, "2", "0", "0"}},
       "Existencia Actual      3.000, no hay suficiente existencia ..."},
      {"the last units", {.type = 2, .date = 101}, {{11, "3", "0", "0"}}, nullptr},
      {"a blank nature is not checked and issues", {.type = 4, .date = 101}, {{12, "2", "1", "2"}}, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int before = Count(Access::KVL05800);
    const bool saved = Insert(c.header, c.lines, failure, &number);
    EXPECT_EQ(saved, c.refusal == nullptr);
    if (c.refusal) {
      EXPECT_EQ(failure.text, c.refusal);
      EXPECT_EQ(Count(Access::KVL05800), before);
    }
  }
  EXPECT_EQ(StockOf(11, 0), "0.000/3.000/3.000 | 0.00/30.00/30.00");
  EXPECT_EQ(StockOf(12, 0), "0.000/0.000/2.000 | 0.00/0.00/2.00");
  // A change of a movement to a closed date is refused too.
  EXPECT_FALSE(Change(number, {}, {}, failure, 90));
  EXPECT_EQ(failure.text, movement::kClosed);
}

// A write refused at any step leaves movement, stock, article and counter
// as they were.
TEST_F(PostingTest, AFailureAtAnyWriteLeavesEverythingAsItWas) {
  struct Case {
    const char* trigger;
    bool change;  // a change of the posted movement, else a new one
  };
  const Case cases[] = {
      {"INSERT ON KVL05800", false},                           // the header
      {"INSERT ON KVL05810", false},                           // a line
      {"INSERT ON KVL05400", false},                           // a new stock record
      {"UPDATE ON KVL05400", false},                           // a stock record
      {"UPDATE ON KVL05100", false},                           // the last purchase
      {"UPDATE ON KVL05700", false},                           // the folio counter
      {"UPDATE ON KVL05810 WHEN OLD.KVL05811 = 50", false},    // the re-costing of another line
      {"UPDATE ON KVL05800", true},                            // the header and its flag
      {"UPDATE ON KVL05810", true},                            // a changed line
      {"UPDATE ON KVL05400", true},                            // the stored effect taken out
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.trigger) + (c.change ? " (change)" : ""));
    for (AccessRef t : {Access::KVL05700, Access::KVL05800, Access::KVL05810, Access::KVL05400, Access::KVL05100})
      Empty(t);
    Types();
    Article(5, 0);
    StoreStock(5, 0, {"1", "0", "0"}, {"10", "0", "0"});
    StoreHeader(40, 3, 90);
    StoreLine(40, 1, 5, "2", "10", "20");
    StoreHeader(50, 2, 101);
    StoreLine(50, 1, 5, "1", "0", "0");
    const std::vector<LineIn> lines = {{5, "3", "12", "36"}, {6, "1", "5", "5"}};
    // Movement 40 as posted: its effect in the record.
    if (c.change) Exec("UPDATE KVL05400 SET KVL05412 = 2, KVL05415 = 20 WHERE KVL05401 = 5");
    const std::string stock = StockOf(5, 0), line40 = LineOf(40, 1), line50 = LineOf(50, 1);
    Exec(std::string("CREATE TRIGGER refused BEFORE ") + c.trigger + " BEGIN SELECT RAISE(ABORT, 'forzado'); END");
    SaveFailure failure;
    bool saved;
    if (c.change) {
      const LineIn changed{5, "4", "10", "40"};
      saved = Change(40, {&changed}, {}, failure);
    } else {
      saved = Insert({.type = 1, .date = 100, .folio = 42, .supplier = 9}, lines, failure);
    }
    Exec("DROP TRIGGER refused");
    EXPECT_FALSE(saved);
    EXPECT_TRUE(failure);
    EXPECT_EQ(Count(Access::KVL05800), 2);
    EXPECT_EQ(Count(Access::KVL05810), 2);
    EXPECT_EQ(LineOf(40, 1), line40);
    EXPECT_EQ(LineOf(50, 1), line50);
    EXPECT_EQ(StockOf(5, 0), stock);
    EXPECT_EQ(StockOf(6, 0), "none");
    EXPECT_EQ(LastPurchase(5), "0 7.00 3/");
    EXPECT_EQ(LastFolio(1), 41u);
  }
}

// A deletion whose movement type the database fails to read would take the
// movement for one never posted, and delete it with its lines, its effect
// left in the stock: nothing is deleted, and the failure is shown with the
// database's reason.
TEST_F(PostingTest, ADeletionThatCannotReadItsTypeDeletesNothing) {
  Types();
  SaveFailure failure;
  ULONG entry = 0;
  ASSERT_TRUE(Insert({.type = 3, .date = 100}, {{8, "10", "12", "120"}}, failure, &entry)) << failure.text;
  const std::string stock = StockOf(8, 0), line = LineOf(entry, 1);
  ASSERT_EQ(stock, "0.000/10.000/0.000 | 0.00/120.00/0.00");
  // Another program takes the types' table away beneath the open one, and
  // puts it back after.
  ASSERT_EQ(Access::KVL05710->TryOpen(), Level::Benign);
  Exec("ALTER TABLE \"KVL05700\" RENAME TO \"KVL05700_away\"");
  const bool deleted = movement::DeleteMovement(entry, failure);
  Exec("ALTER TABLE \"KVL05700_away\" RENAME TO \"KVL05700\"");
  EXPECT_FALSE(deleted);
  // Shown by the file layer, with the reason (nothing was shown before).
  EXPECT_FALSE(failure.reported);
  ASSERT_NE(failure.file, nullptr);
  EXPECT_EQ(failure.error.text.rfind("no se pudo leer un registro", 0), 0u) << failure.error.text;
  EXPECT_EQ(Flag(entry), "1 folio 0");
  EXPECT_EQ(LineOf(entry, 1), line);
  EXPECT_EQ(StockOf(8, 0), stock);
}

}  // namespace
}  // namespace kvl::test
