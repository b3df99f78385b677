// The article computations and services: the stock summary over every
// warehouse, the stock-level checks, the key answers of ValidaArticulo and
// the description of BuscaArticulo, and the settings' counter.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../parties/parties_fixture.h"
#include "articles_fixture.h"
#include "runtime/abc/files/transaction.h"
#include "tables/articles.h"
#include "tables/stock.h"
#include "tables/warehouse_movements.h"

namespace kvl::test::article_services_test {
namespace {

using D3 = Decimal<11, 3>;
using D2 = Decimal<11, 2>;

class ArticleServicesTest : public ArticlesTest {
 protected:
  // The stock record of an article in a warehouse: units then values,
  // initial, entered and issued; minimum, maximum and reorder point.
  void StoreStock(ULONG article, const std::string& key, ULONG warehouse, const char* units[3],
                  const char* values[3], const char* levels[3] = nullptr) {
    Store(Access::KVL05400, [&] {
      EXIS.KVL05401 = article;
      EXIS.KVL05401A = key;
      EXIS.KVL05402 = warehouse;
      EXIS.KVL05411 = D3(units[0]);
      EXIS.KVL05412 = D3(units[1]);
      EXIS.KVL05413 = D3(units[2]);
      EXIS.KVL05414 = D2(values[0]);
      EXIS.KVL05415 = D2(values[1]);
      EXIS.KVL05416 = D2(values[2]);
      if (levels) {
        EXIS.KVL05403 = D3(levels[0]);
        EXIS.KVL05404 = D3(levels[1]);
        EXIS.KVL05421 = D3(levels[2]);
      }
    });
  }
};

// Final = initial + entered - issued for units and values; the average cost
// is the final value over the final units to 2 places, 0 without units.
TEST_F(ArticleServicesTest, StockSummaryAndAverageCost) {
  struct Warehouse {
    const char* units[3];
    const char* values[3];
  };
  struct Case {
    const char* name;
    std::vector<Warehouse> warehouses;
    const char *finalUnits, *finalValue, *cost;
  };
  const Case cases[] = {
      {"no stock records", {}, "0.000", "0.00", "0.00"},
      {"one warehouse", {{{"10", "5", "3"}, {"100", "50", "30"}}}, "12.000", "120.00", "10.00"},
      {"two warehouses summed", {{{"10", "5", "3"}, {"100", "50", "30"}}, {{"1.5", "0", "0.5"}, {"20", "0", "5"}}},
       "13.000", "135.00", "10.38"},
      {"rounded half away from zero", {{{"3", "0", "0"}, {"20", "0", "0"}}}, "3.000", "20.00", "6.67"},
      {"a third", {{{"3", "0", "0"}, {"10", "0", "0"}}}, "3.000", "10.00", "3.33"},
      {"no units left, value left", {{{"4", "0", "4"}, {"50", "0", "40"}}}, "0.000", "10.00", "0.00"},
      {"more issued than held", {{{"1", "0", "3"}, {"10", "0", "40"}}}, "-2.000", "-30.00", "15.00"},
  };
  ULONG article = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StoreArticle(article, "", std::string("Articulo ") + c.name);
    ULONG warehouse = 0;
    for (const Warehouse& w : c.warehouses) {
      const char* units[3] = {w.units[0], w.units[1], w.units[2]};
      const char* values[3] = {w.values[0], w.values[1], w.values[2]};
      StoreStock(article, "", warehouse++, units, values);
    }
    // Another article's stock is not counted.
    const char* other[3] = {"99", "99", "0"};
    StoreStock(article + 1000, "", 0, other, other);
    Access::KVL05400->Open();
    ART.KVL05101 = article;
    ART.KVL05101A = "";
    const StockSummary s = ReadStockSummary();
    Access::KVL05400->Close();
    EXPECT_EQ(s.finalUnits.ToString(), c.finalUnits);
    EXPECT_EQ(s.finalValue.ToString(), c.finalValue);
    EXPECT_EQ(s.averageCost.ToString(), c.cost);
    ++article;
  }
}

// A maximum under the minimum, a reorder point outside the two; the limits
// themselves pass and a 0 maximum or reorder point is never checked.
TEST_F(ArticleServicesTest, StockLevelChecks) {
  struct Case {
    const char *minimum, *maximum, *reorder;
    bool maximumRefused, reorderRefused;
  };
  const Case cases[] = {
      {"5", "10", "7", false, false},  {"5", "5", "5", false, false},   {"5", "10", "10", false, false},
      {"5", "4", "0", true, false},    {"5", "0", "0", false, false},   {"5", "10", "4.999", false, true},
      {"5", "10", "10.001", false, true}, {"0", "0", "1", false, true}, {"0", "0", "0", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.minimum) + " " + c.maximum + " " + c.reorder);
    const StockLevels l{D3(c.minimum), D3(c.maximum), D3(c.reorder)};
    EXPECT_EQ(!MaximumRefusal(l).empty(), c.maximumRefused);
    EXPECT_EQ(!ReorderRefusal(l).empty(), c.reorderRefused);
  }
  EXPECT_EQ(MaximumRefusal({D3("5"), D3("4"), D3("0")}),
            "La Existencia Máxima debe ser mayor a la Existencia Mínima ...");
  EXPECT_EQ(ReorderRefusal({D3("5"), D3("10"), D3("11")}),
            "El punto de reorden debe estar entre      5.000 y     10.000 ...");
}

// The key text of a found article without the list; the list for a missing
// one, whose pick answers its number, or its key when it has no number;
// blanks when the list is left.
TEST_F(ArticleServicesTest, ValidaArticuloAnswers) {
  StoreArticle(12, "", "Filtro de aceite");
  StoreArticle(0, "BAL-01", "Balata delantera");
  StoreArticle(30, "", "Banda");
  PickerDouble list("BrowseKVL05100", Access::KVL05100, KVL05100::PKID_ARTICULO);
  struct Case {
    const char* name;
    double number;
    const char* key;
    std::function<void()> pick;  // nullptr: the list is left
    const char* answer;
    int listed;  // times the list opened
  };
  const Case cases[] = {
      {"found by number", 12, "", nullptr, "12", 0},
      {"found by key", 0, "BAL-01", nullptr, "BAL-01", 0},
      {"missing number, picked by number", 13, "", [] { ART.KVL05101 = 30; }, "30", 1},
      {"missing key, picked", 0, "XYZ", [] { ART.KVL05101A = "BAL-01"; }, "BAL-01", 1},
      {"a picked article without number", 99, "", [] { ART.KVL05101A = "BAL-01"; }, "BAL-01", 1},
      {"no key at all opens the list", 0, "", [] { ART.KVL05101 = 12; }, "12", 1},
      {"list left", 13, "", nullptr, "", 1},
  };
  Access::KVL05100->Open();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int before = list.Calls();
    list.Choose(c.pick);
    const std::string answer = ValidaArticulo(c.number, c.key);
    EXPECT_EQ(answer.size(), 15u);
    EXPECT_EQ(std::string(text::Clip(answer)), c.answer);
    EXPECT_EQ(answer.substr(0, std::string(c.answer).size()), c.answer) << "left-aligned";
    EXPECT_EQ(list.Calls() - before, c.listed);
  }
  // The article found or picked stays in the buffer.
  ValidaArticulo(12, "");
  EXPECT_EQ(ART.KVL05103.Clip(), "Filtro de aceite");
  EXPECT_EQ(list.Requests().back(), Request::Select);

  const std::string full(50, 'X');
  StoreArticle(40, "", full);
  Access::KVL05100->Open();
  EXPECT_EQ(BuscaArticulo(40, ""), full);
  EXPECT_EQ(BuscaArticulo(41, ""), std::string(50, ' '));
  EXPECT_EQ(BuscaArticulo(0, "BAL-01").substr(0, 16), "Balata delantera");
  Access::KVL05100->Close();
  Access::KVL05100->Close();
}

// Inside a transaction: a kept proposal moves past a number another station
// took; the counter is raised by a greater number only, never lowered, and
// only where numbers are proposed.
TEST_F(ArticleServicesTest, NumberAndCounter) {
  struct Case {
    const char* name;
    const char* kind;
    BYTE proposes;
    ULONG last, proposed, typed;
    ULONG saved, counter;
  };
  const Case cases[] = {
      {"proposal kept", "Numérica", 1, 41, 42, 42, 42, 42},
      {"proposal taken meanwhile", "Numérica", 1, 45, 42, 42, 46, 46},
      {"lower number typed", "Numérica", 1, 41, 42, 30, 30, 41},
      {"greater number typed", "Numérica", 1, 41, 42, 90, 90, 90},
      {"no proposal", "Numérica", 0, 41, 0, 95, 95, 41},
      {"alphanumeric keys", "Alfanumérica", 1, 41, 0, 0, 0, 41},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FileManager& settings = *Access::KVL05000;
    settings.Open();
    while (settings.Set() == Level::Benign && settings.TryNext() == Level::Benign) settings.TryDelete();
    settings.Close();
    Settings(c.kind, c.proposes, c.last);
    settings.Open();
    {
      Transaction t({&settings});
      ASSERT_TRUE(t.Begun());
      ART.KVL05101 = c.typed;
      ASSERT_TRUE(NumberNewArticle(c.proposed));
      EXPECT_EQ(ART.KVL05101, c.saved);
      SaveFailure failure;
      ASSERT_TRUE(RaiseArticleCounter(failure));
      t.Commit();
    }
    settings.Close();
    EXPECT_EQ(LastNumber(), c.counter);
  }
}

}  // namespace
}  // namespace kvl::test
