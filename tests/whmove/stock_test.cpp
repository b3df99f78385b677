// The warehouse effect shared by every writer of the stock tables: a line's
// effect by nature, the stock of an article at a date over the movement
// lines, a movement written with its lines, and a type's folio.
#include <gtest/gtest.h>

#include "runtime/abc/files/open_tables.h"
#include "runtime/abc/files/transaction.h"
#include "whmove_fixture.h"

namespace kvl::test::stock_test {
namespace {

using stock::Article;

class StockTest : public WarehouseTest {};

// Exactly "Entrada" once trailing blanks are cut adds to the entered fields;
// anything else, blank included, to the issued ones. Taking out subtracts
// the same, and a missing record is inserted holding the effect alone.
TEST_F(StockTest, EffectGoesByNatureAndMissingRecordsAreInserted) {
  struct Case {
    const char* nature;
    bool add;
    const char* expected;
  };
  const Case cases[] = {
      {"Entrada", true, "1.000/7.000/3.000 | 10.00/60.00/30.00"},
      {"Entrada   ", true, "1.000/7.000/3.000 | 10.00/60.00/30.00"},
      {"Salida", true, "1.000/2.000/8.000 | 10.00/10.00/80.00"},
      {"", true, "1.000/2.000/8.000 | 10.00/10.00/80.00"},
      {"entrada", true, "1.000/2.000/8.000 | 10.00/10.00/80.00"},
      {" Entrada", true, "1.000/2.000/8.000 | 10.00/10.00/80.00"},
      {"Entrada", false, "1.000/-3.000/3.000 | 10.00/-40.00/30.00"},
      {"Salida", false, "1.000/2.000/-2.000 | 10.00/10.00/-20.00"},
  };
  ULONG article = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.nature) + (c.add ? " added" : " taken out"));
    StoreStock(article, 0, {"1", "2", "3"}, {"10", "10", "30"});
    SaveFailure failure;
    const Number quantity = Number::Parse("2.5"), total = Number::Parse("25");
    {
      OpenTables open({&*Access::KVL05400});
      Transaction t({Access::KVL05400});
      ASSERT_TRUE(t.Begun());
      for (int twice = 0; twice < 2; ++twice) {
        const bool ok = c.add ? stock::AddEffect({article, ""}, 0, c.nature, quantity, total, failure)
                              : stock::TakeOutEffect({article, ""}, 0, c.nature, quantity, total, failure);
        ASSERT_TRUE(ok);
      }
      t.Commit();
    }
    EXPECT_EQ(StockOf(article, 0), c.expected);
    ++article;
  }
  // A record missing in another warehouse: inserted with the effect alone.
  SaveFailure failure;
  ASSERT_TRUE(stock::TakeOutEffect({7, "X-1"}, 3, "Salida", Number(4), Number(40), failure));
  EXPECT_EQ(StockOf(7, 3, "X-1"), "0.000/0.000/-4.000 | 0.00/0.00/-40.00");
  EXPECT_EQ(StockOf(7, 0, "X-1"), "none");
}

// Initial of the warehouse's record + entries - exits over the lines the
// query counts: by date, warehouse, movement left out and type order; lines
// without header or type count nothing, nor another article's lines.
TEST_F(StockTest, StockAtCountsTheLinesTheQueryNames) {
  StoreMovementType({.id = 1, .name = "Compra", .nature = "Entrada", .order = 1});
  StoreMovementType({.id = 2, .name = "Consumo", .nature = "Salida", .order = 2});
  StoreMovementType({.id = 3, .name = "Ajuste", .nature = "Entrada", .order = 3});
  StoreStock(5, 0, {"10", "99", "99"}, {"100", "999", "999"});
  StoreStock(5, 2, {"1", "0", "0"}, {"8", "0", "0"});
  StoreHeader(1, 1, 100);      // +4 / 40 on day 100
  StoreLine(1, 1, 5, "4", "10", "40");
  StoreLine(1, 2, 6, "50", "1", "50");  // another article
  StoreHeader(2, 2, 101);      // -3 / 30 on day 101
  StoreLine(2, 1, 5, "3", "10", "30");
  StoreHeader(3, 3, 100);      // +2 / 30 on day 100, order 3
  StoreLine(3, 1, 5, "2", "15", "30");
  StoreHeader(4, 1, 100, 2);   // warehouse 2
  StoreLine(4, 1, 5, "7", "1", "7");
  StoreLine(9, 1, 5, "100", "1", "100");  // no header
  StoreHeader(5, 77, 100);     // no such type
  StoreLine(5, 1, 5, "100", "1", "100");
  StoreLine(1, 3, 5, "1", "1", "1", "B");  // same number, another key

  struct Case {
    const char* name;
    stock::StockQuery query;
    const char *units, *value;
  };
  const Case cases[] = {
      {"every date", {.article = {5, ""}}, "13", "140"},
      {"up to day 100", {.article = {5, ""}, .date = 100}, "16", "170"},
      {"before any line", {.article = {5, ""}, .date = 99}, "10", "100"},
      {"leaving movement 1 out", {.article = {5, ""}, .leaveOut = 1}, "9", "100"},
      {"types up to order 2", {.article = {5, ""}, .upToOrder = 2}, "11", "110"},
      {"warehouse 2", {.article = {5, ""}, .warehouse = 2}, "8", "15"},
      {"every warehouse", {.article = {5, ""}, .everyWarehouse = true}, "20", "147"},
      {"the other key", {.article = {5, "B"}}, "1", "1"},
      {"an article without lines", {.article = {8, ""}}, "0", "0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const stock::Held h = stock::StockAt(c.query);
    EXPECT_EQ(h.units, Number::Parse(c.units));
    EXPECT_EQ(h.value, Number::Parse(c.value));
  }
  // One counter over every query, twice over: nothing of a query stays for the next.
  stock::StockCounter counter;
  for (int pass = 0; pass < 2; ++pass)
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string("one counter: ") + c.name);
      const stock::Held h = counter.At(c.query);
      EXPECT_EQ(h.units, Number::Parse(c.units));
      EXPECT_EQ(h.value, Number::Parse(c.value));
    }
  EXPECT_EQ(stock::OnRecord({5, ""}, 2).units, Number(1));
}

// A movement written inside the caller's transaction: header numbered,
// lines numbered from 1 under it; the caller's rollback takes all of it.
TEST_F(StockTest, MovementAndEffectStandOrFallWithTheCallersTransaction) {
  StoreMovementType({.id = 1, .name = "Consumo", .nature = "Salida"});
  StoreHeader(4, 1, 90);
  const std::vector<stock::Line> lines = {{{5, ""}, Number(2), Number(10), Number(20)},
                                          {{6, "K"}, Number::Parse("1.5"), Number(4), Number(6)}};
  for (bool commit : {false, true}) {
    SCOPED_TRACE(commit ? "committed" : "rolled back");
    OpenTables open({&*Access::KVL05800, &*Access::KVL05810, &*Access::KVL05400});
    Transaction t({Access::KVL05800, Access::KVL05810, Access::KVL05400});
    ASSERT_TRUE(t.Begun());
    Access::KVL05800->ClearBuffer();
    AMMOV.KVL05802 = 1;
    AMMOV.KVL05804 = 100;
    SaveFailure failure;
    ASSERT_TRUE(stock::InsertMovement(lines, failure));
    EXPECT_EQ(AMMOV.KVL05801, 5u);
    ASSERT_TRUE(stock::ApplyLines(lines, 0, "Salida", 1, failure));
    if (commit) t.Commit();
    else t.Rollback();
  }
  EXPECT_EQ(Count(Access::KVL05800), 2);
  EXPECT_EQ(LineOf(5, 1), "2.000 10.00 20.00");
  EXPECT_EQ(LineOf(5, 2), "1.500 4.00 6.00");
  EXPECT_EQ(StockOf(5, 0), "0.000/0.000/2.000 | 0.00/0.00/20.00");
  EXPECT_EQ(StockOf(6, 0, "K"), "0.000/0.000/1.500 | 0.00/0.00/6.00");
}

// "Ultimo Folio" read again and only raised; a proposed folio another
// movement of the type holds becomes counter + 1; types without consecutive
// folios keep the proposal and their counter.
TEST_F(StockTest, FolioIsTakenFromTheCounterAndOnlyRaisesIt) {
  StoreMovementType({.id = 1, .name = "Compra", .consecutive = 1, .last = 41});
  StoreMovementType({.id = 2, .name = "Libre", .consecutive = 0, .last = 41});
  StoreHeader(1, 1, 100, 0, 1, 30);
  struct Case {
    ULONG type, proposed, folio, counter;
    bool replaced;
  };
  const Case cases[] = {
      {1, 0, 42, 42, false},   // none proposed: counter + 1
      {1, 45, 45, 45, false},  // above the counter: raises it
      {1, 40, 40, 45, false},  // below, free: kept, counter stays
      {1, 30, 46, 46, true},   // below, held by movement 1: the next one
      {2, 30, 30, 41, false},  // no consecutive folios
      {2, 0, 0, 41, false},
      {9, 12, 12, 0, false},   // no such type
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.type) + "/" + std::to_string(c.proposed));
    SaveFailure failure;
    bool replaced = false;
    Access::KVL05800->ClearBuffer();
    const std::optional<ULONG> folio = stock::TakeFolio(c.type, c.proposed, failure, &replaced);
    ASSERT_TRUE(folio.has_value());
    EXPECT_EQ(*folio, c.folio);
    EXPECT_EQ(replaced, c.replaced);
    EXPECT_EQ(LastFolio(c.type), c.counter);
  }
}

}  // namespace
}  // namespace kvl::test
