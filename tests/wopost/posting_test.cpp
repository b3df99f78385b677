// Posting order parts: which orders and lines a run takes, the stock at the
// delivery date, the costs, the shortages, the folios and the close, the
// movement and stock it writes, and a failed write undoing the run.
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "wopost/wopost_fixture.h"

namespace kvl::test::posting_test {
namespace {

using wopost::Outcome;
using Strings = std::vector<std::string>;

// As the last order of a range this leaves it open above; with 0 as the first order, the dates
// alone choose.
constexpr ULONG kAll = std::numeric_limits<ULONG>::max();

// Checks the rules without a database: which orders a range covers, when a quantity is short, and
// how a cost is rounded.
TEST(WorkOrderPostingRules, RangeShortageAndAverageCost) {
  // Both ends are included, for orders and for dates: 5 and 9 are covered, 4 and 10 are not. A
  // delivery date of 0 marks an open order, which is not covered even when its number fits.
  const wopost::Range r{5, 9, kDay, kDay + 2};
  const struct {
    ULONG order;
    LONG delivered;
    bool covered;
  } orders[] = {{5, kDay, true},  {9, kDay + 2, true}, {4, kDay, false},     {10, kDay, false},
                {7, 0, false},    {7, kDay - 1, false}, {7, kDay + 3, false}};
  for (const auto& c : orders) EXPECT_EQ(wopost::Covers(r, c.order, c.delivered), c.covered) << c.order << " " << c.delivered;
  EXPECT_FALSE(wopost::Covers({0, kAll, 0, 0}, 3, kDay)) << "a last date of 0 covers nothing delivered";

  const struct {
    const char *quantity, *units, *value;
    bool shortage;
    const char *unit, *total;
  } costs[] = {{"5.000", "5.000", "50.00", false, "10.00", "50.00"},
               {"5.001", "5.000", "50.00", true, "10.00", "50.01"},
               {"2.000", "3.000", "100.00", false, "33.33", "66.66"},
               {"1.500", "3.000", "10.00", false, "3.33", "5.00"},
               {"0.000", "0.000", "0.00", false, "0.00", "0.00"},
               {"0.000", "0.000", "15.00", false, "0.00", "0.00"}};
  for (const auto& c : costs) {
    const wopost::Stock s{Number::Parse(c.units), Number::Parse(c.value)};
    // Short means strictly more than the stock: 5.000 of 5.000 is enough, 5.001 is not.
    EXPECT_EQ(wopost::Short(Number::Parse(c.quantity), s), c.shortage) << c.quantity;
    // The unit cost is rounded to cents first and the total is taken from it: 100.00 / 3.000 gives
    // 33.33, and 2.000 x 33.33 = 66.66, not 66.67. The total is then rounded too, so 1.500 x 3.33
    // = 4.995 becomes 5.00. With no units the cost is 0.00, even when 15.00 of value remains, so
    // nothing is divided by zero.
    const wopost::Cost cost = wopost::AverageCost(Number::Parse(c.quantity), s);
    EXPECT_EQ(cost.unit.ToString(2), c.unit) << c.quantity << " of " << c.units;
    EXPECT_EQ(cost.total.ToString(2), c.total) << c.quantity << " of " << c.units;
  }
}

class PostingTest : public WorkOrderPostingTest {};

// Each case a small world, a run, and what it left.
TEST_F(PostingTest, RunsAsATableOfCases) {
  // Each row holds a function that stores the world, the range to run, the counts the outcome must
  // report, and the text of the tables afterwards. The orders count takes in only orders that got
  // a movement; lines are the posted parts and shortLines those left for lack of stock.
  const struct {
    const char* what;
    std::function<void()> world;
    wopost::Range range;
    int orders, lines, shortLines;
    Strings parts, headers, lines_, stock;
    ULONG folio;
    std::vector<ULONG> closed;
  } cases[] = {
      {"the stock exactly, then one unit more in a later order",
       [this] {
         // Order 1 uses all 5.000 units, and its captured 1.00 and 5.00 give way to the average
         // 50.00 / 5.000 = 10.00 and 50.00. Order 2 then finds nothing left and keeps its captured
         // costs and stamp 0.
         Basics();
         Initial(10, 0, "5.000", "50.00");
         Order(1, kDay);
         Part({.order = 1, .quantity = "5.000", .unit = "1.00", .total = "5.00"});
         Order(2, kDay);
         Part({.order = 2, .quantity = "1.000"});
       },
       {0, kAll, kDay, kDay}, 1, 1, 1,
       {"1:10 5.000 10.00 50.00 20", "2:10 1.000 10.00 10.00 0"},
       {"0 80000 M/1 MANTENIMIENTO 0 1 Unidad 4"},
       {"1#1 10 5.000 10.00 50.00 0"},
       {"10 in 0.000/0.00 out 5.000/50.00"}, 0, {}},
      {"movements after the delivery date do not count; earlier ones by their nature",
       [this] {
         // Before the delivery there are 4.000 - 1.000 = 3.000 units worth 100.00 - 25.00 = 75.00,
         // so the unit cost is 25.00 and two cost 50.00. The entry of the day after would have
         // changed that average, and it is the sole source of article 11, whose line is therefore
         // short.
         Basics();
         Movement(100, 1, kDay - 1, {{10, "4.000", "100.00"}});
         Movement(101, 2, kDay - 1, {{10, "1.000", "25.00"}});
         Movement(102, 1, kDay + 1, {{10, "50.000", "50.00"}, {11, "3.000", "30.00"}});
         Order(1, kDay, "Remolque", 8);
         Part({.order = 1, .quantity = "2.000"});
         Part({.order = 1, .article = 11, .quantity = "1.000"});
       },
       {0, kAll, kDay, kDay}, 1, 1, 1,
       {"1:10 2.000 25.00 50.00 20", "1:11 1.000 10.00 10.00 0"},
       {"0 80000 M/1 MANTENIMIENTO 0 1 Remolque 8"},
       {"1#1 10 2.000 25.00 50.00 0"},
       {"10 in 0.000/0.00 out 2.000/50.00"}, 0, {}},
      {"a type without values keeps the captured costs; every warehouse's initial counts",
       [this] {
         // Warehouse 3 holds 2.000 initial units and receives 1.000, which just covers the 3.000
         // asked for, so both must be counted. The issue itself is still written against warehouse
         // 0. The value of 999.00 has no effect because the captured 7.50 and 22.50 are kept.
         Basics("Salida", false);
         Initial(10, 3, "2.000", "999.00");
         Movement(100, 1, kDay - 5, {{10, "1.000", "1.00", 3}});
         Order(1, kDay);
         Part({.order = 1, .quantity = "3.000", .unit = "7.50", .total = "22.50"});
       },
       {0, kAll, kDay, kDay}, 1, 1, 0,
       {"1:10 3.000 7.50 22.50 20"},
       {"0 80000 M/1 MANTENIMIENTO 0 1 Unidad 4"},
       {"1#1 10 3.000 7.50 22.50 0"},
       {"10 in 0.000/0.00 out 3.000/22.50"}, 0, {}},
      {"an entry type adds to the entered fields and to what later lines see",
       [this] {
         // One unit is in stock, so the second line's 2.000 are covered only because the first
         // line, posted as an entry, raised the stock to 2.000 units worth 20.00.
         Basics("Entrada", true);
         Initial(10, 0, "1.000", "10.00");
         Order(1, kDay);
         Part({.order = 1, .quantity = "1.000"});
         Part({.order = 1, .quantity = "2.000"});
       },
       {0, kAll, kDay, kDay}, 1, 2, 0,
       {"1:10 1.000 10.00 10.00 20", "1:10 2.000 10.00 20.00 20"},
       {"0 80000 M/1 MANTENIMIENTO 0 1 Unidad 4"},
       {"1#1 10 1.000 10.00 10.00 0", "1#2 10 2.000 10.00 20.00 0"},
       {"10 in 3.000/30.00 out 0.000/0.00"}, 0, {}},
      {"lines of one article in one order each see the stock less the earlier ones",
       [this] {
         Basics();
         Initial(10, 0, "3.000", "30.00");
         Order(1, kDay);
         Part({.order = 1, .quantity = "2.000"});
         Part({.order = 1, .quantity = "2.000"});
         Part({.order = 1, .quantity = "1.000"});
       },
       {0, kAll, kDay, kDay}, 1, 2, 1,
       {"1:10 2.000 10.00 20.00 20", "1:10 2.000 10.00 10.00 0", "1:10 1.000 10.00 10.00 20"},
       {"0 80000 M/1 MANTENIMIENTO 0 1 Unidad 4"},
       {"1#1 10 2.000 10.00 20.00 0", "1#2 10 1.000 10.00 10.00 0"},
       {"10 in 0.000/0.00 out 3.000/30.00"}, 0, {}},
      {"consecutive folios: n + 1 and n + 2, the counter at n + 2; a short order takes none",
       [this] {
         // The counter starts at 41: order 1 takes 42 and order 3 takes 43. Order 2 has a single
         // part, of an article without stock, so it gets no movement and uses up no folio, leaving
         // no gap.
         Basics("Salida", true, true, 41);
         Initial(10, 0, "2.000", "20.00");
         Order(1, kDay);
         Part({.order = 1});
         Order(2, kDay);
         Part({.order = 2, .article = 12});
         Order(3, kDay + 1);
         Part({.order = 3});
       },
       {0, kAll, kDay, kDay + 1}, 2, 2, 1,
       {"1:10 1.000 10.00 10.00 20", "2:12 1.000 10.00 10.00 0", "3:10 1.000 10.00 10.00 20"},
       {"42 80000 M/1 MANTENIMIENTO 0 1 Unidad 4", "43 80001 M/3 MANTENIMIENTO 0 1 Unidad 4"},
       {"1#1 10 1.000 10.00 10.00 0", "3#1 10 1.000 10.00 10.00 0"},
       {"10 in 0.000/0.00 out 2.000/20.00"}, 43, {}},
      {"delivered on the close is refused, the next day is posted",
       [this] {
         Basics();
         // Basics has already stored warehouse 0 with an early close, so that record goes before
         // the warehouse is stored again with its close on the delivery day. Order 1 is then
         // reported in closed and its line is not counted as short.
         Empty(Access::KVL05300);
         Warehouse(0, kDay);
         Initial(10, 0, "5.000", "50.00");
         Order(1, kDay);
         Part({.order = 1});
         Order(2, kDay + 1);
         Part({.order = 2});
       },
       {0, kAll, kDay, kDay + 1}, 1, 1, 0,
       {"1:10 1.000 10.00 10.00 0", "2:10 1.000 10.00 10.00 20"},
       {"0 80001 M/2 MANTENIMIENTO 0 1 Unidad 4"},
       {"2#1 10 1.000 10.00 10.00 0"},
       {"10 in 0.000/0.00 out 1.000/10.00"}, 0, {1}},
      {"open, out-of-range and posted lines stay; a cancelled delivered order is posted",
       [this] {
         // Order 1 is open and also below the range, order 4 is above it. Stamp 7 is not the
         // posting type's number, which shows that a line counts as posted with a stamp other than
         // 20 too: those lines keep stamp and costs, and order 3 gets no movement.
         Basics();
         Initial(10, 0, "9.000", "90.00");
         Order(1, 0);
         Part({.order = 1});
         Order(2, kDay, "Unidad", 4, 1);
         Part({.order = 2});
         Part({.order = 2, .quantity = "4.000", .unit = "1.00", .total = "4.00", .stamp = 7});
         Order(3, kDay);
         Part({.order = 3, .stamp = 7});
         Order(4, kDay);
         Part({.order = 4});
       },
       {2, 3, kDay, kDay}, 1, 1, 0,
       {"1:10 1.000 10.00 10.00 0", "2:10 1.000 10.00 10.00 20", "2:10 4.000 1.00 4.00 7",
        "3:10 1.000 10.00 10.00 7", "4:10 1.000 10.00 10.00 0"},
       {"0 80000 M/2 MANTENIMIENTO 0 1 Unidad 4"},
       {"2#1 10 1.000 10.00 10.00 0"},
       {"10 in 0.000/0.00 out 1.000/10.00"}, 0, {}},
      {"no units and quantity 0 costs 0",
       [this] {
         // Quantity 0 is not more than a stock of 0, so the line is posted, its captured unit cost
         // of 5.00 becomes 0.00, and article 10 gets a stock record with zeros.
         Basics();
         Order(1, kDay);
         Part({.order = 1, .quantity = "0.000", .unit = "5.00", .total = "0.00"});
       },
       {0, kAll, kDay, kDay}, 1, 1, 0,
       {"1:10 0.000 0.00 0.00 20"},
       {"0 80000 M/1 MANTENIMIENTO 0 1 Unidad 4"},
       {"1#1 10 0.000 0.00 0.00 0"},
       {"10 in 0.000/0.00 out 0.000/0.00"}, 0, {}},
  };
  // The cases share one fixture and its database, so the eight tables a world or a run writes to
  // are emptied before each world is stored.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    for (AccessRef t : {Access::KVL09000, Access::KVL05700, Access::KVL05300, Access::KVL05400, Access::KVL05800,
                        Access::KVL05810, Access::KVL09800, Access::KVL09900})
      Empty(t);
    c.world();
    const Outcome o = wopost::Post(c.range);
    EXPECT_TRUE(o.kept) << o.failure;
    EXPECT_FALSE(o.typeMissing);
    EXPECT_EQ(o.orders, c.orders);
    EXPECT_EQ(o.lines, c.lines);
    EXPECT_EQ(o.shortLines, c.shortLines);
    EXPECT_EQ(o.closed, c.closed);
    EXPECT_EQ(Parts(), c.parts);
    EXPECT_EQ(Headers(), c.headers);
    EXPECT_EQ(Lines(), c.lines_);
    EXPECT_EQ(Stock0(), c.stock);
    // Worlds without consecutive folios expect 0 here, as Basics starts the counter there and the
    // run must leave it alone.
    EXPECT_EQ(LastFolio(), c.folio);
  }
}

// A second run posts only what the first left, once stock came in.
TEST_F(PostingTest, ASecondRunPostsWhatTheFirstLeftShort) {
  Basics();
  Initial(10, 0, "1.000", "10.00");
  Order(1, kDay);
  Part({.order = 1});
  Part({.order = 1, .quantity = "2.000"});
  Outcome o = wopost::Post({0, kAll, kDay, kDay});
  EXPECT_EQ(o.lines, 1);
  EXPECT_EQ(o.shortLines, 1);
  // An entry on the delivery date itself counts. The stock is then 1.000 + 2.000 - 1.000 = 2.000
  // units worth 10.00 + 30.00 - 10.00 = 30.00, which makes the second line's unit cost 15.00.
  Movement(500, 1, kDay, {{10, "2.000", "30.00"}});
  o = wopost::Post({0, kAll, kDay, kDay});
  EXPECT_EQ(o.lines, 1);
  EXPECT_EQ(o.shortLines, 0);
  EXPECT_EQ(Parts(), (Strings{"1:10 1.000 10.00 10.00 20", "1:10 2.000 15.00 30.00 20"}));
  EXPECT_EQ(Lines(), (Strings{"1#1 10 1.000 10.00 10.00 0", "1#1 10 2.000 15.00 30.00 0"}));
  EXPECT_EQ(Headers().size(), 2u);
  o = wopost::Post({0, kAll, kDay, kDay});
  EXPECT_EQ(o.orders, 0);
  EXPECT_EQ(Headers().size(), 2u) << "an order with every line posted gets no movement";
}

// Costing the parts at the average cost moves an internal order's amount
// by what its parts changed, so its labour and parts still add up to it; an
// order of a supplier is billed its labour alone and keeps its amount.
TEST_F(PostingTest, TheCostedPartsMoveTheAmountOfAnInternalOrder) {
  const struct {
    const char* what;
    ULONG supplier;
    const char* amount;
  } cases[] = {{"internal: 300 labour + 50 parts", 0, "350.00"}, {"a supplier's order", 5, "300.00"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    for (AccessRef t : {Access::KVL09000, Access::KVL05700, Access::KVL05300, Access::KVL05400, Access::KVL05800,
                        Access::KVL05810, Access::KVL09800, Access::KVL09900})
      Empty(t);
    Basics();
    Initial(10, 0, "5.000", "50.00");
    // Closed at 300 of labour and parts captured at 0.
    Store(Access::KVL09800, [&c] {
      // Stored field by field because Order() sets neither the supplier nor the amount, the two
      // fields this test turns on.
      EMAN.KVL09801 = 1;
      EMAN.KVL09802 = static_cast<ULONG>(kDay - 10);
      EMAN.KVL09804 = static_cast<ULONG>(kDay);
      EMAN.KVL09805 = "Unidad";
      EMAN.KVL09806 = 4;
      EMAN.KVL09809 = c.supplier;
      EMAN.KVL09814 = Decimal<11, 2>("300");
    });
    // Captured at 0.00 and costed at 5.000 x 10.00 = 50.00, so the parts change by the full 50.00
    // and the internal order goes from 300.00 to 350.00.
    Part({.order = 1, .quantity = "5.000", .unit = "0.00", .total = "0.00"});
    const Outcome o = wopost::Post({0, kAll, kDay, kDay});
    ASSERT_TRUE(o.kept) << o.failure;
    EXPECT_EQ(Parts(), (Strings{"1:10 5.000 10.00 50.00 20"}));
    OpenTables open({&*Access::KVL09800});
    ASSERT_TRUE(Fetch(KVL09800::PKID_ORDEN, {1}));
    EXPECT_EQ(EMAN.KVL09814.ToString(), c.amount);
  }
}

TEST_F(PostingTest, ASettingsTypeNotOnFilePostsNothing) {
  Basics();
  // Replaces the settings Basics stored. Types 20, 1 and 2 are on file but 99 is not, so the run
  // stops although stock and order would allow the posting.
  Settings(99);
  Initial(10, 0, "5.000", "50.00");
  Order(1, kDay);
  Part({.order = 1});
  const Outcome o = wopost::Post({0, kAll, kDay, kDay});
  EXPECT_TRUE(o.typeMissing);
  EXPECT_FALSE(o.kept);
  EXPECT_EQ(Parts(), Strings{"1:10 1.000 10.00 10.00 0"});
  EXPECT_TRUE(Lines().empty());
}

// A write refused at any step undoes every order of the run.
TEST_F(PostingTest, AFailedWriteUndoesTheWholeRun) {
  const struct {
    const char* trigger;
    const char* message;
  } cases[] = {{"UPDATE ON KVL09900", "No se pudo actualizar la tabla de refacciones por orden ..."},
               {"INSERT ON KVL05810", "No se pudo actualizar la tabla de movimientos de almacén ..."},
               {"INSERT ON KVL05800", "No se pudo actualizar la tabla de movimientos de almacén ..."},
               {"INSERT ON KVL05400", "No se pudo actualizar la tabla de refacciones por orden ..."},
               {"UPDATE ON KVL05700", "No se pudo actualizar tabla de tipos de movimiento ..."}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.trigger);
    for (AccessRef t : {Access::KVL09000, Access::KVL05700, Access::KVL05300, Access::KVL05400, Access::KVL05800,
                        Access::KVL05810, Access::KVL09800, Access::KVL09900})
      Empty(t);
    // Consecutive folios are on so that the run has to update the posting type's record; without
    // them the trigger on KVL05700 would have nothing to refuse.
    Basics("Salida", true, true, 5);
    Initial(10, 0, "5.000", "50.00");
    Order(1, kDay);
    Part({.order = 1, .article = 10});
    Order(2, kDay);
    Part({.order = 2, .article = 11});
    // Gives article 11 its stock through a movement alone, so order 2 can be posted although no
    // stock record exists for it.
    Movement(90, 1, kDay - 1, {{11, "1.000", "10.00"}});
    // Article 11 has no stock record yet: its posting inserts one.
    Exec(std::string("CREATE TRIGGER refused BEFORE ") + c.trigger + " BEGIN SELECT RAISE(ABORT, 'forzado'); END");
    const Outcome o = wopost::Post({0, kAll, kDay, kDay});
    // Dropped before the next case, which stores into the same tables and creates a trigger of the
    // same name.
    Exec("DROP TRIGGER refused");
    EXPECT_FALSE(o.kept);
    EXPECT_EQ(o.failure, c.message);
    EXPECT_EQ(o.lines, 0);
    EXPECT_EQ(Parts(), (Strings{"1:10 1.000 10.00 10.00 0", "2:11 1.000 10.00 10.00 0"}));
    EXPECT_TRUE(Headers().empty());
    EXPECT_TRUE(Lines().empty());
    // Article 10 is back to nothing issued, and article 11 has no record at all.
    EXPECT_EQ(Stock0(), Strings{"10 in 0.000/0.00 out 0.000/0.00"});
    EXPECT_EQ(LastFolio(), 5u);
  }
}

// Parts the database fails to read would be left unposted by a run that
// says it is done: nothing is posted and the run says why.
TEST_F(PostingTest, PartsTheDatabaseCannotReadPostNothing) {
  Basics("Salida", true, true, 5);
  Initial(10, 0, "5.000", "50.00");
  Order(1, kDay);
  Part({.order = 1, .article = 10});
  const Strings parts = Parts();
  // Another program takes the parts' table away beneath the open one, and
  // puts it back after.
  ASSERT_EQ(Access::KVL09900->TryOpen(), Level::Benign);
  Exec("ALTER TABLE \"KVL09900\" RENAME TO \"KVL09900_away\"");
  const Outcome o = wopost::Post({0, kAll, kDay, kDay});
  // The table must have its name back before the checks below, since Parts() reads it.
  Exec("ALTER TABLE \"KVL09900_away\" RENAME TO \"KVL09900\"");
  EXPECT_FALSE(o.kept);
  // rfind with position 0 matches at the start only, so the failure has to begin with this text.
  EXPECT_EQ(o.failure.rfind(wopost::kOrdersNotRead, 0), 0u) << o.failure;
  EXPECT_GT(o.failure.size(), std::string(wopost::kOrdersNotRead).size()) << "the database's reason follows";
  EXPECT_EQ(o.lines, 0);
  EXPECT_EQ(Parts(), parts);
  EXPECT_TRUE(Headers().empty());
  EXPECT_TRUE(Lines().empty());
  EXPECT_EQ(Stock0(), Strings{"10 in 0.000/0.00 out 0.000/0.00"});
  EXPECT_EQ(LastFolio(), 5u);
}

}  // namespace
}  // namespace kvl::test
