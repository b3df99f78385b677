// What fills an article document's lines: a line suggested from its
// article and price list, the concept rows a type brings (never one
// already there) and the classifier values of the client.
#include "documents/article_sales/lines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../data/data_fixture.h"
#include "tables/articles.h"
#include "tables/catalogs.h"
#include "tables/clients.h"
#include "tables/documents.h"
#include "tables/sales.h"

namespace kvl::test::lines_test {
namespace {

// A small price catalogue for the tests: one article, number 11, with a price on lists 1 and 2.
// The records are linked by number, so changing a number here changes which VAT, IEPS or unit a
// suggested line receives.
class ArticleLines : public DataTest {
 protected:
  void SetUp() override {
    DataTest::SetUp();
    // The tables have to be open before the first Store below writes to them. A failure here is
    // fatal, so GoogleTest skips the test body, and the label tells which table did not open.
    for (AccessRef t : {Access::KVL00140, Access::KVL00600, Access::KVL00610, Access::KVL00700, Access::KVL00900,
                        Access::KVL02110, Access::KVL05100, Access::KVL05110})
      ASSERT_EQ(t->TryOpen(), Level::Benign) << t.table().label;
    Store(Access::KVL00600, [] {
      IVA.KVL00601 = 1;
      IVA.KVL00603 = 16;
    });
    Store(Access::KVL00610, [] {
      IEPS.KVL00611 = 2;
      IEPS.KVL00612 = "Lubricantes";
      IEPS.KVL00613 = Decimal<7, 2>("8");
    });
    Store(Access::KVL00900, [] {
      UDEM.KVL00901 = 1;
      UDEM.KVL00902 = "PZA";
    });
    Store(Access::KVL00900, [] {
      UDEM.KVL00901 = 2;
      UDEM.KVL00902 = "CAJA";
    });
    for (ULONG list : {1u, 2u})
      Store(Access::KVL00700, [list] {
        LTA.KVL00701 = list;
        LTA.KVL00702 = std::string("Lista ") + std::to_string(list);
      });
    // KVL05108 leads to IEPS record 2 and its 8.00. The two fields set to 1 lead to VAT record 1,
    // with its 16, and to unit 1, PZA.
    Store(Access::KVL05100, [] {
      ART.KVL05101 = 11;
      ART.KVL05103 = "Aceite";
      ART.KVL05106 = 1;
      ART.KVL05107 = 1;
      ART.KVL05108 = 2;
    });
    // On list 1 by the box, in dollars; on list 2 in pesos.
    Store(Access::KVL05110, [] {
      PART.KVL05111 = 11;
      PART.KVL05112 = 1;
      PART.KVL05113 = Decimal<13, 5>("12.5");
      PART.KVL05115 = 2;
      PART.KVL05116 = "SI";
      PART.KVL05118 = Decimal<5, 2>("4");
    });
    // Unit (KVL05115) and commission (KVL05118) stay unset, so a line on list 2 falls back to the
    // article's own unit, PZA, and to a commission of 0.00.
    Store(Access::KVL05110, [] {
      PART.KVL05111 = 11;
      PART.KVL05112 = 2;
      PART.KVL05113 = Decimal<13, 5>("240");
      PART.KVL05116 = "NO";
    });
  }
};

// lineList and linePrice are what the line holds beforehand and proposed is the list in the
// defaults; the fields after them are the expected result. An empty currency stands for a line
// expected with "NO".
struct SuggestCase {
  const char* what;
  ULONG lineList;
  const char* linePrice;
  ULONG proposed;
  ULONG list;
  const char *unit, *currency, *price, *commission;
};

TEST_F(ArticleLines, ALineIsSuggestedFromItsArticleAndList) {
  const SuggestCase cases[] = {
      {"the proposed list: its price, currency, unit and commission", 0, "0", 1, 1, "CAJA", "SI", "12.50000", "4.00"},
      {"a line with a price keeps its list", 2, "5", 1, 2, "PZA", "NO", "240.00000", "0.00"},
      {"a line without a price takes the proposed list", 2, "0", 1, 1, "CAJA", "SI", "12.50000", "4.00"},
      {"no price of the article on the list: a free price", 0, "0", 3, 3, "PZA", "", "0.00000", "0.00"},
  };
  // List 3 exists but holds no price for article 11. That sets the free-price case apart from list
  // 9 further down, which is not in the catalogue at all.
  Store(Access::KVL00700, [] {
    LTA.KVL00701 = 3;
    LTA.KVL00702 = "Lista 3";
  });
  for (const SuggestCase& c : cases) {
    SCOPED_TRACE(c.what);
    KVL02900 line{};
    line.KVL02904 = 11;
    line.KVL02908 = c.lineList;
    line.KVL02910 = Decimal<13, 5>(c.linePrice);
    // Starting from 9 shows that the suggestion overwrites the commission: 4.00 from list 1, and
    // 0.00 where no commission is found.
    line.KVL02915 = Decimal<5, 2>("9");
    artsales::LineDefaults defaults;
    defaults.list = c.proposed;
    defaults.warehouse = 4;
    artsales::SUGIERERENGLON(line, defaults);
    EXPECT_EQ(std::string(line.KVL02905.Clip()), "Aceite");
    EXPECT_EQ(line.KVL02913, 16u);
    EXPECT_EQ(Number(line.KVL02914).ToString(2), "8.00");
    // A free price belongs to no list, so the line's list goes back to 0 when list 3 was proposed.
    EXPECT_EQ(line.KVL02908, c.list == 3 ? 0u : c.list);
    EXPECT_EQ(std::string(line.KVL02906.Clip()), c.unit);
    EXPECT_EQ(std::string(line.KVL02909.Clip()), *c.currency ? c.currency : "NO");
    EXPECT_EQ(Number(line.KVL02910).ToString(5), c.price);
    EXPECT_EQ(Number(line.KVL02915).ToString(2), c.commission);
    EXPECT_EQ(line.KVL02916, 4u);
  }
  // A list that does not exist leaves price, currency and commission.
  KVL02900 line{};
  line.KVL02904 = 11;
  line.KVL02909 = "NO";
  // The price matters: a line with a price keeps its own list, so it is list 9 that gets looked up
  // and not the proposed one.
  line.KVL02910 = Decimal<13, 5>("77");
  line.KVL02908 = 9;
  artsales::SUGIERERENGLON(line, {});
  EXPECT_EQ(line.KVL02908, 9u);
  EXPECT_EQ(Number(line.KVL02910).ToString(2), "77.00");
  // A free-text line is left as typed.
  KVL02900 free{};
  // The article number KVL02904 stays 0, so there is no article whose description could replace
  // the typed text.
  free.KVL02905 = "Mano de obra";
  artsales::SUGIERERENGLON(free, {});
  EXPECT_EQ(std::string(free.KVL02905.Clip()), "Mano de obra");
}

TEST_F(ArticleLines, ATypeAddsOnlyTheConceptsNotThereAlready) {
  for (ULONG concept_ : {3u, 4u, 5u})
    Store(Access::KVL02110, [concept_] {
      CDOC.KVL02111 = "VB";
      CDOC.KVL02112 = concept_;
    });
  // Given rows with an amount come first in their own order, 4 then 7. The type's concepts 3, 4
  // and 5 follow, less the 4 already present, which gives 4, 7, 3, 5.
  std::vector<KVL02820> rows(3);
  rows[0].KVL02823 = 4;
  rows[0].KVL02824 = Decimal<11, 2>("50");  // kept, and not added again
  rows[1].KVL02823 = 9;                      // without amount: dropped
  rows[2].KVL02823 = 7;
  rows[2].KVL02824 = Decimal<11, 2>("10");
  const std::vector<KVL02820> out = artsales::TypeConcepts(rows, "VB", 12);
  std::vector<ULONG> ids;
  for (const KVL02820& r : out) ids.push_back(r.KVL02823);
  EXPECT_EQ(ids, (std::vector<ULONG>{4, 7, 3, 5}));
  // Index 2 is the first added row, concept 3. Added rows must carry the type and the number
  // handed to the call, here "VB" and 12.
  EXPECT_EQ(std::string(out[2].KVL02821.Clip()), "VB");
  EXPECT_EQ(out[2].KVL02822, 12u);
}

TEST_F(ArticleLines, TheClientsClassifiersInKeyOrder) {
  struct Value {
    ULONG client, type, value;
  };
  // Client 5's types are stored as 3 and then 1, so a result in storing order would fail. The
  // record of client 6 must not turn up.
  for (const Value& v : {Value{5, 3, 1}, Value{5, 1, 7}, Value{6, 1, 2}})
    Store(Access::KVL00140, [&v] {
      CCLA.KVL00141 = v.client;
      CCLA.KVL00142 = v.type;
      CCLA.KVL00143 = v.value;
    });
  const std::vector<KVL02810> rows = artsales::ClientClassifiers(5, "", "VA", 8);
  // Fatal on purpose: with fewer than two rows the indexes below would read past the end.
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].KVL02813, 1u);
  EXPECT_EQ(rows[0].KVL02814, 7u);
  EXPECT_EQ(rows[1].KVL02813, 3u);
  EXPECT_EQ(std::string(rows[1].KVL02811.Clip()), "VA");
  EXPECT_TRUE(artsales::ClientClassifiers(8, "", "VA", 8).empty()) << "a client without classifiers";
}

}  // namespace
}  // namespace kvl::test
