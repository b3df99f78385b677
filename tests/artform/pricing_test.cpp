// The amounts of an article document: one line in both discount modes, the
// prices converted when the rate in force changes, the general VAT against
// the lines' own, and a concept's VAT.
#include "documents/article_sales/pricing.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../data/data_fixture.h"
#include "tables/catalogs.h"
#include "tables/documents.h"
#include "tables/sales.h"

namespace kvl::test::pricing_test {
namespace {

using artsales::DiscountMode;

// Amounts come in as text, so a price such as 0.33333 is an exact decimal and not a binary
// fraction. The computed amounts start at zero, and the default currency "NO" means pesos.
KVL02900 Line(const char* price, const char* quantity, const char* discount, ULONG vat, const char* ieps,
              const char* currency = "NO") {
  KVL02900 l{};
  l.KVL02909 = currency;
  l.KVL02910 = Decimal<13, 5>(price);
  l.KVL02911 = Decimal<11, 3>(quantity);
  l.KVL02912 = Decimal<5, 2>(discount);
  l.KVL02913 = vat;
  l.KVL02914 = Decimal<5, 2>(ieps);
  return l;
}

// A percentage left out is 0 and takes nothing off. The dollar mark KVL02811 and its rate KVL02812
// also stay zero, so this is a peso document until a test sets them.
KVL02800 Header(const char* d1 = "0", const char* d2 = "0", const char* d3 = "0") {
  KVL02800 h{};
  h.KVL02813 = Decimal<5, 2>(d1);
  h.KVL02814 = Decimal<5, 2>(d2);
  h.KVL02815 = Decimal<5, 2>(d3);
  return h;
}

// Fixes the scale at two decimals, so that a five-decimal price and a two-decimal total are
// compared with the same kind of string.
std::string Text(const Number& n) { return n.ToString(2); }

// subtotal is the amount after the line's own discount, while discount holds the header's part
// alone. In each case total is subtotal less discount, plus ieps and vat.
struct LineCase {
  const char* what;
  DiscountMode mode;
  KVL02900 line;
  KVL02800 doc;
  const char *subtotal, *discount, *ieps, *vat, *total;
};

TEST(ArticlePricing, ALineInBothDiscountModes) {
  // In percentage mode 100 less the header's 10 % is 90; IEPS at 8 % adds 7.20, and VAT is 16 % of
  // 97.20, so 15.55, for a total of 112.75. In amount mode the line discount comes off the unit
  // price before multiplying: (100 - 15) x 2 = 170.
  const DiscountMode pct = DiscountMode::Percentage, amount = DiscountMode::Amount;
  const LineCase cases[] = {
      {"plain", pct, Line("100", "2", "0", 16, "0"), Header(), "200.00", "0.00", "0.00", "32.00", "232.00"},
      {"line percentage", pct, Line("100", "2", "10", 16, "0"), Header(), "180.00", "0.00", "0.00", "28.80", "208.80"},
      {"cascaded header percentages: 1 - 0.9 x 0.95 = 14.5 %", pct, Line("100", "1", "0", 0, "0"), Header("10", "5"),
       "100.00", "14.50", "0.00", "0.00", "85.50"},
      {"IEPS on the net, VAT on net and IEPS", pct, Line("100", "1", "0", 16, "8"), Header("10"), "100.00", "10.00",
       "7.20", "15.55", "112.75"},
      {"a third of a cent rounds", pct, Line("0.33333", "3", "0", 16, "0"), Header(), "1.00", "0.00", "0.00", "0.16",
       "1.16"},
      {"100 % line discount", pct, Line("100", "5", "100", 16, "0"), Header(), "0.00", "0.00", "0.00", "0.00", "0.00"},
      {"quantity 0", pct, Line("100", "0", "10", 16, "8"), Header("10"), "0.00", "0.00", "0.00", "0.00", "0.00"},
      {"amount per unit off the price", amount, Line("100", "2", "15", 16, "0"), Header(), "170.00", "0.00", "0.00",
       "27.20", "197.20"},
      {"amount mode ignores the header percentages", amount, Line("100", "1", "0", 0, "10"), Header("50"), "100.00",
       "0.00", "10.00", "0.00", "110.00"},
  };
  for (const LineCase& c : cases) {
    SCOPED_TRACE(c.what);
    // RENGLON writes its results into the line it receives, so it works on a copy of the constant
    // case.
    KVL02900 line = c.line;
    artsales::RENGLON(line, c.mode, c.doc);
    EXPECT_EQ(Text(line.KVL02918), c.subtotal);
    EXPECT_EQ(Text(line.KVL02919), c.discount);
    EXPECT_EQ(Text(line.KVL02920), c.ieps);
    EXPECT_EQ(Text(line.KVL02921), c.vat);
    EXPECT_EQ(Text(line.KVL02922), c.total);
  }
}

// previous is the rate that turns dollars into pesos, and rate the one that turns pesos into
// dollars. dollarDocument decides the direction, and the line's currency whether there is anything
// to convert.
struct ConversionCase {
  const char* what;
  bool dollarDocument;
  const char* currency;
  const char *price, *previous, *rate;
  const char *priceAfter, *currencyAfter;
};

TEST(ArticlePricing, PricesFollowTheRateInForce) {
  // With the previous rate 20.5, 10 dollars become 205.00 pesos; with the new rate 20.5, 205 pesos
  // become 10.00 dollars. When the needed rate is 0 the price and its currency mark both stay,
  // since changing the mark alone would change what the price is worth.
  const ConversionCase cases[] = {
      {"a dollar line into pesos at the previous rate", false, "SI", "10", "20.5", "0", "205.00", "NO"},
      {"a peso line of a peso document rounded", false, "NO", "10.12345", "20", "0", "10.12", "NO"},
      {"a peso line into dollars at the new rate", true, "NO", "205", "0", "20.5", "10.00", "SI"},
      {"a dollar line keeps its price, rounded", true, "SI", "10.12645", "18", "20", "10.13", "SI"},
      {"never multiplied by no rate", false, "SI", "10", "0", "0", "10.00000", "SI"},
      {"never divided by no rate", true, "NO", "205", "20", "0", "205.00000", "NO"},
  };
  for (const ConversionCase& c : cases) {
    SCOPED_TRACE(c.what);
    KVL02900 line = Line(c.price, "1", "0", 0, "0", c.currency);
    artsales::ConvertLine(line, c.dollarDocument, Number::Parse(c.previous), Number::Parse(c.rate));
    // The expected text chooses the scale: a point third from the end, as in "205.00", asks for
    // two decimals, otherwise five as in "10.00000". An expected price therefore needs at least
    // three characters.
    EXPECT_EQ(Number(line.KVL02910).ToString(c.priceAfter[std::string(c.priceAfter).size() - 3] == '.' ? 2 : 5),
              c.priceAfter);
    EXPECT_EQ(std::string(line.KVL02909.Clip()), c.currencyAfter);
  }
}

// The expected vat and total leave out the extra concept that the test adds to each document; its
// share is subtracted in the checks.
struct TotalsCase {
  const char* what;
  DiscountMode mode;
  BYTE generalVat;
  std::vector<KVL02900> lines;
  const char* typedDiscount;
  const char *subtotal, *discount, *ieps, *vat, *total;
};

TEST(ArticlePricing, TheGeneralVatAppliesOnlyWhileNoLineCarriesItsOwn) {
  // General VAT is worked out on the document: (200 - 20) x 16 % = 28.80, or with IEPS (200 + 10)
  // x 16 % = 33.60. Once one line has its own VAT, the lines' VAT is summed instead: 32.00 from
  // the first line and nothing from the second, so 210 - 20 + 32 = 222.00.
  const DiscountMode pct = DiscountMode::Percentage, amount = DiscountMode::Amount;
  const TotalsCase cases[] = {
      {"general VAT on the net", amount, 16, {Line("100", "2", "0", 0, "0")}, "20", "200.00", "20.00", "0.00",
       "28.80", "208.80"},
      {"general VAT on net and IEPS", pct, 16, {Line("100", "1", "0", 0, "10"), Line("50", "2", "0", 0, "0")}, "0",
       "200.00", "0.00", "10.00", "33.60", "243.60"},
      {"a line's own VAT: the typed discount no longer lowers it", amount, 16,
       {Line("100", "2", "0", 16, "0"), Line("10", "1", "0", 0, "0")}, "20", "210.00", "20.00", "0.00", "32.00",
       "222.00"},
      {"no VAT at all", pct, 0, {Line("100", "1", "0", 0, "0")}, "0", "100.00", "0.00", "0.00", "0.00", "100.00"},
  };
  for (const TotalsCase& c : cases) {
    SCOPED_TRACE(c.what);
    KVL02800 doc = Header();
    doc.KVL02832 = c.generalVat;
    // In amount mode KVL02822 is input as well as output: the typed 20 must survive the pricing
    // and lower the total.
    doc.KVL02822 = Decimal<11, 2>(c.typedDiscount);
    // A commission is planted here so that the zero check at the end shows that pricing clears it.
    doc.KVL02827 = Decimal<11, 2>("5");
    std::vector<KVL02900> lines = c.lines;
    // One concept of 50 with a VAT of 8. The 50 comes back as the return value, the 8 joins the
    // document's VAT, and the total rises by 58.
    KVL02820 charge{};
    charge.KVL02824 = Decimal<11, 2>("50");
    charge.KVL02825 = Decimal<11, 2>("8");
    Decimal<11, 6> rate;
    const auto others = artsales::PriceDocument(doc, lines, {charge}, c.mode, rate);
    // The result is empty when pricing fails, so this has to stop the test before the value is
    // read.
    ASSERT_TRUE(others);
    EXPECT_EQ(Text(*others), "50.00");
    EXPECT_EQ(Text(doc.KVL02821), c.subtotal);
    EXPECT_EQ(Text(doc.KVL02822), c.discount);
    EXPECT_EQ(Text(doc.KVL02823), c.ieps);
    EXPECT_EQ(Text(Number(doc.KVL02824) - Number(8)), c.vat) << "the concept's VAT on top";
    EXPECT_EQ(Text(Number(doc.KVL02825) - Number(58)), c.total) << "the concept and its VAT on top";
    EXPECT_TRUE(doc.KVL02827.IsZero()) << "no commission kept";
  }
}

// The rate in force changes only by a recomputation: ticking dollars at 20
// converts the peso line once; recomputing again at the same rate leaves it.
TEST(ArticlePricing, ARateChangeConvertsOnceAndTheRateInForceFollows) {
  KVL02800 doc = Header();
  std::vector<KVL02900> lines = {Line("400", "1", "0", 0, "0"), Line("5", "1", "0", 0, "0", "SI")};
  // The caller keeps the rate in force between calls and must pass the same variable each time,
  // because the next conversion starts from it.
  Decimal<11, 6> inForce;
  doc.KVL02811 = 1;
  doc.KVL02812 = Decimal<11, 6>("20");
  ASSERT_TRUE(artsales::PriceDocument(doc, lines, {}, DiscountMode::Percentage, inForce));
  // 400 pesos at 20 become 20.00 dollars, and the line's currency mark changes with the price.
  // That mark keeps the second call from dividing again, which would give 1.00.
  EXPECT_EQ(Text(lines[0].KVL02910), "20.00");
  EXPECT_EQ(Text(lines[1].KVL02910), "5.00");
  EXPECT_EQ(Number(inForce), Number(20));
  ASSERT_TRUE(artsales::PriceDocument(doc, lines, {}, DiscountMode::Percentage, inForce));
  EXPECT_EQ(Text(lines[0].KVL02910), "20.00");
  EXPECT_EQ(Text(doc.KVL02825), "25.00");
  // Back to pesos: every dollar line at 20.
  doc.KVL02811 = 0;
  // The header no longer holds a rate, so the way back depends on the 20 remembered in inForce: 20
  // x 20 = 400 and 5 x 20 = 100, together 500.
  doc.KVL02812 = 0;
  ASSERT_TRUE(artsales::PriceDocument(doc, lines, {}, DiscountMode::Percentage, inForce));
  EXPECT_EQ(Text(lines[0].KVL02910), "400.00");
  EXPECT_EQ(Text(lines[1].KVL02910), "100.00");
  EXPECT_EQ(std::string(lines[1].KVL02909.Clip()), "NO");
  EXPECT_EQ(Text(doc.KVL02825), "500.00");
}

// Pricing is all or nothing. The product here is close to 10 to the 16th, far beyond a Decimal<11,
// 2>, and neither the header nor the lines may keep part of a failed calculation.
TEST(ArticlePricing, AnAmountTooLargeLeavesEverythingAsItWas) {
  KVL02800 doc = Header();
  // A total of 1 serves as a marker: a zero or any other amount afterwards would show that the
  // header had been touched.
  doc.KVL02825 = Decimal<11, 2>("1");
  std::vector<KVL02900> lines = {Line("99999999", "99999999", "0", 0, "0")};
  Decimal<11, 6> inForce;
  EXPECT_FALSE(artsales::PriceDocument(doc, lines, {}, DiscountMode::Percentage, inForce));
  EXPECT_EQ(Text(doc.KVL02825), "1.00");
  EXPECT_TRUE(lines[0].KVL02918.IsZero());
}

// Two linked catalogues: a concept names its VAT type in KVL02203, and that type holds the rate.
// Concept 3 reaches 16 % through type 1, while concept 4 ends at a type that is not stored.
class ConceptVatTest : public DataTest {
 protected:
  void SetUp() override {
    DataTest::SetUp();
    for (AccessRef t : {Access::KVL00600, Access::KVL02200}) ASSERT_EQ(t->TryOpen(), Level::Benign);
    Store(Access::KVL00600, [] {
      IVA.KVL00601 = 1;
      IVA.KVL00603 = 16;
    });
    Store(Access::KVL02200, [] {
      VCON.KVL02201 = 3;
      VCON.KVL02202 = "Flete";
      VCON.KVL02203 = 1;
    });
    Store(Access::KVL02200, [] {
      VCON.KVL02201 = 4;
      VCON.KVL02202 = "Maniobras";
      VCON.KVL02203 = 9;  // no such VAT type
    });
  }
};

// A VAT of zero counts as not yet computed. Any other value is kept, even if it does not match the
// amount: the 5.00 on 200 stays, although 16 % would be 32.00.
TEST_F(ConceptVatTest, AConceptsVatIsComputedOnlyWhileItIsZero) {
  struct Case {
    const char* what;
    ULONG id;
    const char *amount, *vat, *vatAfter;
  };
  // 16 % of 100.25 is 16.04. If the concept or its VAT type cannot be found there is no rate, and
  // the VAT stays at zero.
  for (const Case& c : {Case{"from its VAT type", 3, "100.25", "0", "16.04"},
                        Case{"a VAT set is kept", 3, "200", "5", "5.00"},
                        Case{"its VAT type missing", 4, "100", "0", "0.00"},
                        Case{"the concept missing", 8, "100", "0", "0.00"}}) {
    SCOPED_TRACE(c.what);
    KVL02820 row{};
    row.KVL02823 = c.id;
    row.KVL02824 = Decimal<11, 2>(c.amount);
    row.KVL02825 = Decimal<11, 2>(c.vat);
    artsales::ConceptVat(row);
    EXPECT_EQ(Text(row.KVL02825), c.vatAfter);
  }
}

}  // namespace
}  // namespace kvl::test
