// Weighted-average re-costing of one article: the order of its lines,
// costed and plain types, natures, lines without header or type, a zero
// divisor, other warehouses; one transaction, a savepoint inside another.
#include <gtest/gtest.h>

#include <functional>

#include "../support/outside_sql.h"
#include "runtime/abc/files/open_tables.h"
#include "runtime/abc/files/transaction.h"
#include "warehouse/movements/recosting.h"
#include "whmove_fixture.h"

namespace kvl::test::recosting_test {
namespace {

class RecostingTest : public WarehouseTest {
 public:
  // For the cases' seeding.
  using WarehouseTest::StoreHeader;
  using WarehouseTest::StoreLine;
  using WarehouseTest::StoreStock;

 protected:
  void Types() {
    StoreMovementType({.id = 1, .name = "Compra", .nature = "Entrada", .order = 1});
    StoreMovementType({.id = 2, .name = "Consumo", .nature = "Salida", .cost = 1, .order = 2});
    StoreMovementType({.id = 3, .name = "Devolución", .nature = "Entrada", .cost = 1, .order = 1});
    StoreMovementType({.id = 4, .name = "Sin naturaleza", .nature = "", .cost = 0, .order = 1});
    StoreMovementType({.id = 5, .name = "Consumo primero", .nature = "Salida", .cost = 1, .order = 1});
    StoreMovementType({.id = 6, .name = "Ajuste tarde", .nature = "Entrada", .order = 9});
    StoreMovementType({.id = 7, .name = "Minúsculas", .nature = "entrada", .order = 1});
  }
  void Exec(const std::string& sql) { ExecOutside(folder + "Kavrel.db", sql); }
};

struct Expected {
  ULONG movement, line;
  const char* costs;  // "quantity unit total"
};

TEST_F(RecostingTest, LinesAreCostedAtTheRunningAverageInDateTypeAndMovementOrder) {
  Types();
  struct Case {
    const char* name;
    ULONG article;
    std::function<void(RecostingTest&, ULONG)> seed;  // movements numbered from article * 10
    std::vector<Expected> lines;
    const char* stock0;
  };
  const Case cases[] = {
      {"a costed exit after a plain entry, from the initial", 1,
       [](RecostingTest& t, ULONG a) {
         t.StoreStock(a, 0, {"10", "99", "99"}, {"100", "999", "999"});
         t.StoreHeader(a * 10, 1, 1);
         t.StoreLine(a * 10, 1, a, "10", "12", "120");
         t.StoreHeader(a * 10 + 1, 2, 2);
         t.StoreLine(a * 10 + 1, 1, a, "5", "0", "0");
       },
       {{10, 1, "10.000 12.00 120.00"}, {11, 1, "5.000 11.00 55.00"}},
       "10.000/10.000/5.000 | 100.00/120.00/55.00"},
      {"same date: the lower type order first, whatever the movement numbers", 2,
       [](RecostingTest& t, ULONG a) {
         t.StoreHeader(a * 10, 2, 5);  // exit, order 2
         t.StoreLine(a * 10, 1, a, "2", "0", "0");
         t.StoreHeader(a * 10 + 1, 1, 5);  // entry, order 1
         t.StoreLine(a * 10 + 1, 1, a, "4", "10", "40");
       },
       {{20, 1, "2.000 10.00 20.00"}},
       "0.000/4.000/2.000 | 0.00/40.00/20.00"},
      {"same date and order: the lower movement first; no units yet costs 0", 3,
       [](RecostingTest& t, ULONG a) {
         t.StoreHeader(a * 10, 5, 5);  // exit, order 1
         t.StoreLine(a * 10, 1, a, "2", "7", "14");
         t.StoreHeader(a * 10 + 1, 1, 5);  // entry, order 1
         t.StoreLine(a * 10 + 1, 1, a, "4", "10", "40");
       },
       {{30, 1, "2.000 0.00 0.00"}},
       "0.000/4.000/2.000 | 0.00/40.00/0.00"},
      {"an earlier date first, whatever the orders", 4,
       [](RecostingTest& t, ULONG a) {
         t.StoreHeader(a * 10, 5, 6);  // exit, order 1, day 6
         t.StoreLine(a * 10, 1, a, "1", "0", "0");
         t.StoreHeader(a * 10 + 1, 6, 5);  // entry, order 9, day 5
         t.StoreLine(a * 10 + 1, 1, a, "3", "5", "15");
       },
       {{40, 1, "1.000 5.00 5.00"}},
       "0.000/3.000/1.000 | 0.00/15.00/5.00"},
      {"a costed entry comes in at the average and keeps it", 5,
       [](RecostingTest& t, ULONG a) {
         t.StoreStock(a, 0, {"4", "0", "0"}, {"40", "0", "0"});
         t.StoreHeader(a * 10, 3, 1);
         t.StoreLine(a * 10, 1, a, "6", "99", "594");
         t.StoreHeader(a * 10 + 1, 2, 2);
         t.StoreLine(a * 10 + 1, 1, a, "5", "0", "0");
       },
       {{50, 1, "6.000 10.00 60.00"}, {51, 1, "5.000 10.00 50.00"}},
       "4.000/6.000/5.000 | 40.00/60.00/50.00"},
      {"a blank or lower-case nature is an exit", 6,
       [](RecostingTest& t, ULONG a) {
         t.StoreStock(a, 0, {"10", "0", "0"}, {"100", "0", "0"});
         t.StoreHeader(a * 10, 4, 1);
         t.StoreLine(a * 10, 1, a, "2", "10", "20");
         t.StoreHeader(a * 10 + 1, 7, 1);
         t.StoreLine(a * 10 + 1, 1, a, "3", "10", "30");
         t.StoreHeader(a * 10 + 2, 2, 2);
         t.StoreLine(a * 10 + 2, 1, a, "1", "0", "0");
       },
       {{62, 1, "1.000 10.00 10.00"}},
       "10.000/0.000/6.000 | 100.00/0.00/60.00"},
      {"lines without header or type neither count nor are costed", 7,
       [](RecostingTest& t, ULONG a) {
         t.StoreStock(a, 0, {"2", "0", "0"}, {"20", "0", "0"});
         t.StoreLine(a * 10, 1, a, "50", "1", "50");  // no header
         t.StoreHeader(a * 10 + 1, 77, 1);             // no such type
         t.StoreLine(a * 10 + 1, 1, a, "50", "1", "50");
         t.StoreHeader(a * 10 + 2, 2, 2);
         t.StoreLine(a * 10 + 2, 1, a, "1", "0", "0");
       },
       {{70, 1, "50.000 1.00 50.00"}, {71, 1, "50.000 1.00 50.00"}, {72, 1, "1.000 10.00 10.00"}},
       "2.000/0.000/1.000 | 20.00/0.00/10.00"},
      {"other warehouses' lines count in warehouse 0, their initial does not", 8,
       [](RecostingTest& t, ULONG a) {
         t.StoreStock(a, 3, {"100", "0", "0"}, {"1", "0", "0"});
         t.StoreHeader(a * 10, 1, 1, 3);
         t.StoreLine(a * 10, 1, a, "4", "3", "12");
         t.StoreHeader(a * 10 + 1, 2, 2, 0);
         t.StoreLine(a * 10 + 1, 1, a, "1", "0", "0");
       },
       {{81, 1, "1.000 3.00 3.00"}},
       "0.000/4.000/1.000 | 0.00/12.00/3.00"},
      {"negative running units divide as they are; halves round away from zero", 9,
       [](RecostingTest& t, ULONG a) {
         t.StoreStock(a, 0, {"-8", "0", "0"}, {"-1", "0", "0"});  // average 0.125
         t.StoreHeader(a * 10, 2, 1);
         t.StoreLine(a * 10, 1, a, "3", "0", "0");
         t.StoreHeader(a * 10 + 1, 1, 2);
         t.StoreLine(a * 10 + 1, 1, a, "20", "1", "20");
         t.StoreHeader(a * 10 + 2, 2, 3);  // (-1 - 0.39 + 20) / (-8 - 3 + 20)
         t.StoreLine(a * 10 + 2, 1, a, "3", "0", "0");
       },
       {{90, 1, "3.000 0.13 0.39"}, {92, 1, "3.000 2.07 6.21"}},
       "-8.000/20.000/6.000 | -1.00/20.00/6.60"},
      {"several lines of one movement go in line order", 10,
       [](RecostingTest& t, ULONG a) {
         t.StoreStock(a, 0, {"3", "0", "0"}, {"10", "0", "0"});
         t.StoreHeader(a * 10, 5, 1);
         t.StoreLine(a * 10, 1, a, "2", "0", "0");
         t.StoreLine(a * 10, 2, a, "1", "0", "0");
       },
       // 10 / 3 = 3.33 for two units; (10 - 6.66) / 1 = 3.34 for the last
       // (the other way round it would be 3.33 and 3.34 for two).
       {{100, 1, "2.000 3.33 6.66"}, {100, 2, "1.000 3.34 3.34"}},
       "3.000/0.000/3.000 | 10.00/0.00/10.00"},
      {"an article without lines: a record of zeros", 11, [](RecostingTest&, ULONG) {}, {},
       "0.000/0.000/0.000 | 0.00/0.00/0.00"},
  };
  for (const Case& c : cases) c.seed(*this, c.article);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SaveFailure failure;
    ASSERT_TRUE(Recost({c.article, ""}, failure));
    for (const Expected& e : c.lines) EXPECT_EQ(LineOf(e.movement, e.line), e.costs) << e.movement;
    EXPECT_EQ(StockOf(c.article, 0), c.stock0);
    // With unchanged data a second pass writes the same.
    ASSERT_TRUE(Recost({c.article, ""}, failure));
    EXPECT_EQ(StockOf(c.article, 0), c.stock0);
  }
}

// A write refused midway undoes the whole pass; inside another transaction
// the pass is a savepoint: its failure leaves the outer writes, and the
// outer rollback takes the pass too.
TEST_F(RecostingTest, APassStandsOrFallsWholeAndNestsAsASavepoint) {
  Types();
  StoreStock(1, 0, {"10", "0", "0"}, {"100", "0", "0"});
  StoreHeader(10, 2, 1);
  StoreLine(10, 1, 1, "2", "0", "0");
  StoreHeader(11, 2, 2);
  StoreLine(11, 1, 1, "3", "0", "0");
  const char* before = "10.000/0.000/0.000 | 100.00/0.00/0.00";
  for (const char* trigger : {"UPDATE ON KVL05810 WHEN NEW.KVL05812 = 1 AND NEW.KVL05811 = 11",
                              "UPDATE ON KVL05400"}) {
    SCOPED_TRACE(trigger);
    Exec(std::string("CREATE TRIGGER refused BEFORE ") + trigger + " BEGIN SELECT RAISE(ABORT, 'forzado'); END");
    SaveFailure failure;
    EXPECT_FALSE(Recost({1, ""}, failure));
    EXPECT_EQ(failure.caption, "A V I S O");
    Exec("DROP TRIGGER refused");
    EXPECT_EQ(LineOf(10, 1), "2.000 0.00 0.00");
    EXPECT_EQ(StockOf(1, 0), before);
  }
  // Nested: the outer write stays when the pass fails.
  Exec("CREATE TRIGGER refused BEFORE UPDATE ON KVL05810 BEGIN SELECT RAISE(ABORT, 'forzado'); END");
  {
    OpenTables open({&*Access::KVL05400, &*Access::KVL05830});
    Transaction outer({Access::KVL05400, Access::KVL05830});
    ASSERT_TRUE(outer.Begun());
    SaveFailure failure;
    ASSERT_TRUE(stock::AddEffect({2, ""}, 0, "Entrada", Number(1), Number(5), failure));
    EXPECT_FALSE(Recost({1, ""}, failure));
    outer.Commit();
  }
  Exec("DROP TRIGGER refused");
  EXPECT_EQ(StockOf(2, 0), "0.000/1.000/0.000 | 0.00/5.00/0.00");
  EXPECT_EQ(StockOf(1, 0), before);
  // Nested and rolled back by the outer transaction.
  {
    OpenTables open({&*Access::KVL05400, &*Access::KVL05830});
    Transaction outer({Access::KVL05400, Access::KVL05830});
    ASSERT_TRUE(outer.Begun());
    SaveFailure failure;
    EXPECT_TRUE(Recost({1, ""}, failure));
    outer.Rollback();
  }
  EXPECT_EQ(StockOf(1, 0), before);
  SaveFailure failure;
  EXPECT_TRUE(Recost({1, ""}, failure));
  EXPECT_EQ(LineOf(11, 1), "3.000 10.00 30.00");
  EXPECT_EQ(StockOf(1, 0), "10.000/0.000/5.000 | 100.00/0.00/50.00");
}

}  // namespace
}  // namespace kvl::test
