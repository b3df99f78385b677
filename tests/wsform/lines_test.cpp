// The amounts of a workshop document's lines and totals in both discount
// modes, the document VAT rule, and the lines a task or a work order
// proposes.
#include "documents/workshop/lines.h"

#include <gtest/gtest.h>

#include <vector>

#include "wsform_fixture.h"

namespace kvl::test::lines_test {
namespace {

using workshop::DiscountMode;

// Fields not named here stay zero, so a test sees a nonzero result only where the calculation
// wrote one. The discount is a bare number whose meaning depends on the mode: 10 is ten percent in
// percentage mode and 10.00 off the unit price in amount mode.
KVL02900 Line(const char* price, const char* quantity, const char* discount, ULONG vat) {
  KVL02900 line{};
  line.KVL02910 = Decimal<13, 5>(price);
  line.KVL02911 = Decimal<11, 3>(quantity);
  line.KVL02912 = Decimal<5, 2>(discount);
  line.KVL02913 = vat;
  return line;
}

// The three percentages cascade, while amountDiscount is the typed sum that amount mode uses
// instead. It defaults to zero for the tests that work by percentage.
KVL02800 Header(const char* d1, const char* d2, const char* d3, BYTE vat, const char* amountDiscount = "0") {
  KVL02800 doc{};
  doc.KVL02813 = Decimal<5, 2>(d1);
  doc.KVL02814 = Decimal<5, 2>(d2);
  doc.KVL02815 = Decimal<5, 2>(d3);
  doc.KVL02832 = vat;
  doc.KVL02822 = Decimal<11, 2>(amountDiscount);
  return doc;
}

TEST(WorkshopLines, TheDiscountModeIsTheAmountOnlyForImporte) {
  // The padded text shows that trailing blanks do not matter, as a fixed-width field would deliver
  // them. Empty text falls back to the percentage mode.
  EXPECT_EQ(workshop::DiscountModeOf("Importe   "), DiscountMode::Amount);
  EXPECT_EQ(workshop::DiscountModeOf("Porcentaje"), DiscountMode::Percentage);
  EXPECT_EQ(workshop::DiscountModeOf(""), DiscountMode::Percentage);
}

// Inputs first, then the four amounts expected back. They are texts, so the comparison covers the
// two decimals as well as the value.
struct LineCase {
  const char* what;
  DiscountMode mode;
  const char *price, *quantity, *discount;
  ULONG vat;
  const char *d1, *d2, *d3;
  const char *subtotal, *lineDiscount, *lineVat, *total;
};

TEST(WorkshopLines, OneLineInBothModes) {
  // First case: 100 x 2 less 10 % is 180.00, the header's 10 % takes 18.00, VAT is 16 % of the
  // remaining 162.00 = 25.92, total 187.92. The second has the same numbers, but amount mode
  // ignores the header percentage, so VAT is 28.80 on the full 180.00. The cents case rounds
  // 0.99999 to 1.00, and the fractional one 4.1625 to 4.16.
  const LineCase cases[] = {
      {"percentage, one header discount", DiscountMode::Percentage, "100", "2", "10", 16, "10", "0", "0", "180.00",
       "18.00", "25.92", "187.92"},
      {"amount per unit", DiscountMode::Amount, "100", "2", "10", 16, "10", "0", "0", "180.00", "0.00", "28.80",
       "208.80"},
      {"three cascaded percentages: 1 - .9*.8*.5 = .64", DiscountMode::Percentage, "100", "1", "0", 0, "10", "20",
       "50", "100.00", "64.00", "0.00", "36.00"},
      {"exact cents, half away from zero", DiscountMode::Percentage, "0.33333", "3", "0", 16, "0", "0", "0", "1.00",
       "0.00", "0.16", "1.16"},
      {"fractional quantity", DiscountMode::Amount, "12.5", "0.333", "0", 16, "0", "0", "0", "4.16", "0.00", "0.67",
       "4.83"},
  };
  for (const LineCase& c : cases) {
    SCOPED_TRACE(c.what);
    KVL02900 line = Line(c.price, c.quantity, c.discount, c.vat);
    // The header's VAT is 0 here, so the tax found in the line can come only from the line's own
    // percentage.
    workshop::CalculateLine(line, c.mode, Header(c.d1, c.d2, c.d3, 0));
    EXPECT_EQ(line.KVL02918.ToString(), c.subtotal);
    EXPECT_EQ(line.KVL02919.ToString(), c.lineDiscount);
    EXPECT_EQ(line.KVL02921.ToString(), c.lineVat);
    EXPECT_EQ(line.KVL02922.ToString(), c.total);
  }
}

// typedDiscount goes into the header before the call and discount is what the same field must hold
// afterwards.
struct TotalsCase {
  const char* what;
  DiscountMode mode;
  BYTE documentVat;
  const char* typedDiscount;
  std::vector<KVL02900> lines;
  const char *subtotal, *discount, *vat, *total;
};

TEST(WorkshopLines, TheDocumentVatAppliesOnlyWhileNoLineCarriesItsOwn) {
  // In the mixed case 16 % applies to the line of 100 alone, giving 16.00. In amount mode without
  // line VAT the typed 20 comes off first: 160.00 x 16 % = 25.60. With line VAT the tax stays at
  // 28.80 on 180.00, and the total is 180 - 20 + 28.80 = 188.80.
  const TotalsCase cases[] = {
      {"free lines alone: the document percentage on the whole net", DiscountMode::Percentage, 16, "0",
       {Line("100", "1", "0", 0), Line("50", "1", "0", 0)}, "150.00", "0.00", "24.00", "174.00"},
      {"one line with 16, one with 0: only the first is taxed", DiscountMode::Percentage, 16, "0",
       {Line("100", "1", "0", 16), Line("50", "1", "0", 0)}, "150.00", "0.00", "16.00", "166.00"},
      {"amount mode: the typed discount kept, VAT on the net", DiscountMode::Amount, 16, "20",
       {Line("100", "2", "10", 0)}, "180.00", "20.00", "25.60", "185.60"},
      {"amount mode with line VAT: the typed discount lowers the total only", DiscountMode::Amount, 16, "20",
       {Line("100", "2", "10", 16)}, "180.00", "20.00", "28.80", "188.80"},
      {"no lines", DiscountMode::Percentage, 16, "0", {}, "0.00", "0.00", "0.00", "0.00"},
  };
  for (const TotalsCase& c : cases) {
    SCOPED_TRACE(c.what);
    KVL02800 doc = Header("0", "0", "0", c.documentVat, c.typedDiscount);
    doc.KVL02827 = Decimal<11, 2>("5");  // any commission is cleared
    // A copy, because the case is const and CalculateTotals writes the computed amounts back into
    // the lines.
    std::vector<KVL02900> lines = c.lines;
    workshop::CalculateTotals(doc, lines, {}, c.mode);
    EXPECT_EQ(doc.KVL02821.ToString(), c.subtotal);
    EXPECT_EQ(doc.KVL02822.ToString(), c.discount);
    EXPECT_EQ(doc.KVL02824.ToString(), c.vat);
    EXPECT_EQ(doc.KVL02825.ToString(), c.total);
    EXPECT_TRUE(doc.KVL02827.IsZero());
    EXPECT_TRUE(doc.KVL02823.IsZero());
  }
}

TEST(WorkshopLines, ConceptAmountsAndTheirVatAddToTheTotal) {
  // The line nets 180.00 - 18.00 = 162.00 with 25.92 of VAT. The freight's VAT of 8.00 raises the
  // document's VAT to 33.92.
  KVL02800 doc = Header("10", "0", "0", 16);
  std::vector<KVL02900> lines{Line("100", "2", "10", 16)};
  KVL02820 freight{}, other{};
  freight.KVL02824 = Decimal<11, 2>("50");
  freight.KVL02825 = Decimal<11, 2>("8");
  other.KVL02824 = Decimal<11, 2>("10.5");
  const auto concepts = workshop::CalculateTotals(doc, lines, {freight, other}, DiscountMode::Percentage);
  // The result is tested before it is dereferenced, since a failed calculation yields none. Its
  // value is the concepts without their VAT: 50 + 10.50.
  ASSERT_TRUE(concepts);
  EXPECT_EQ(concepts->ToString(), "60.50");
  EXPECT_EQ(doc.KVL02824.ToString(), "33.92");
  EXPECT_EQ(doc.KVL02825.ToString(), "256.42");  // 187.92 + 50 + 8 + 10.50
  EXPECT_EQ(lines[0].KVL02922.ToString(), "187.92") << "the line is stored back";
}

TEST(WorkshopLines, AnAmountBeyondItsFieldLeavesTheDocumentAsItWas) {
  KVL02800 doc = Header("0", "0", "0", 16);
  std::vector<KVL02900> lines{Line("100", "1", "0", 0)};
  // The first calculation succeeds with 100.00 + 16.00 = 116.00, which gives the failed one below
  // a nonzero state to preserve.
  ASSERT_TRUE(workshop::CalculateTotals(doc, lines, {}, DiscountMode::Percentage));
  // Price and quantity each fit their own field with eight integer digits, but their product is
  // near 10^16 and overflows the subtotal. The bad line comes second, so the failure must also
  // hold back what the good first line contributed.
  lines.push_back(Line("99999999", "99999999", "0", 0));
  const KVL02800 before = doc;
  EXPECT_FALSE(workshop::CalculateTotals(doc, lines, {}, DiscountMode::Percentage));
  EXPECT_EQ(doc.KVL02825.ToString(), before.KVL02825.ToString());
  EXPECT_EQ(doc.KVL02825.ToString(), "116.00");
  EXPECT_TRUE(lines[1].KVL02918.IsZero()) << "no line half computed";
}

struct TaskCase {
  const char* what;
  const char* typedPrice;
  const char* price;
};

TEST(WorkshopLines, ATaskProposesItsSalePriceUnlessOneWasTyped) {
  KVL09100 task{};
  task.KVL09101 = 4;
  // Longer than the line's description, which keeps the first 50 characters and ends in the middle
  // of ACEITE.
  task.KVL09102 = "AFINACION MAYOR CON CAMBIO DE BUJIAS, FILTROS, ACEITE Y REVISION DE FRENOS";
  task.KVL09110 = Decimal<11, 2>("850.00");
  const TaskCase cases[] = {
      {"price 0 takes the task's", "0", "850.00000"},
      {"a typed price is kept", "700", "700.00000"},
  };
  for (const TaskCase& c : cases) {
    SCOPED_TRACE(c.what);
    KVL02900 line = Line(c.typedPrice, "1", "0", 0);
    // Set to the opposite of the expected NO, so that the check proves the proposal overwrote it.
    // The line's VAT starts at 0 for the same reason.
    line.KVL02909 = "SI";
    workshop::ProposeFromTask(line, task, Header("0", "0", "0", 16));
    EXPECT_EQ(line.KVL02910.ToString(), c.price);
    EXPECT_EQ(line.KVL02913, 16u) << "the document's VAT percentage";
    EXPECT_EQ(std::string(line.KVL02909.View()), "NO");
    EXPECT_EQ(std::string(line.KVL02905.View()), "AFINACION MAYOR CON CAMBIO DE BUJIAS, FILTROS, ACE");
  }
}

class WorkshopOrderLines : public WorkshopTest {};

// The price comes from the order's task row, 420.50, and not from the catalog's 500. The row of
// task 2 is dropped for want of a catalog entry, and the row of order 71 belongs elsewhere.
TEST_F(WorkshopOrderLines, OneLinePerTaskStillInTheCatalogAtItsRealCost) {
  AddTask(1, "CAMBIO DE ACEITE", "500");
  AddTask(3, "ALINEACION", "300");
  AddOrder(70, 100);
  AddOrderTask(70, 1, "420.50");
  AddOrderTask(70, 2, "99");  // task 2 left the catalog
  AddOrderTask(70, 3, "0");
  AddOrderTask(71, 1, "1");   // another order's
  KVL02800 doc = Header("0", "0", "0", 16);
  // The type and folio of the document must reach the proposed lines, which are tied to their
  // header by them.
  doc.KVL02801 = "TA";
  doc.KVL02802 = 9;
  const auto lines = workshop::OrderLines(70, doc);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].KVL02904, 1u);
  EXPECT_EQ(std::string(lines[0].KVL02905.View()), "CAMBIO DE ACEITE");
  EXPECT_EQ(lines[0].KVL02910.ToString(), "420.50000");
  EXPECT_EQ(lines[0].KVL02911.ToString(), "1.000");
  EXPECT_EQ(lines[0].KVL02913, 16u);
  EXPECT_EQ(std::string(lines[0].KVL02901.View()), "TA");
  EXPECT_EQ(lines[0].KVL02902, 9u);
  EXPECT_EQ(lines[1].KVL02904, 3u);
  // A real cost of 0 stays 0 and does not fall back to the catalog's 300, unlike ProposeFromTask,
  // where a zero price takes the task's.
  EXPECT_TRUE(lines[1].KVL02910.IsZero());
}

}  // namespace
}  // namespace kvl::test
