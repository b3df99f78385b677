/*
 * Works out the money of an article sale in exact decimals. PriceDocument converts the line prices
 * when the rate has changed, has RENGLON price each line, adds up the rounded line amounts and
 * hands them to PutTotals with the concepts. It works on copies and stores them back at the end,
 * so a caller sees a complete result or none.
 */
#include "documents/article_sales/pricing.h"

#include <utility>

#include "documents/workshop/lines.h"
#include "runtime/abc/files/fetch.h"
#include "runtime/core/text.h"
#include "tables/catalogs.h"
#include "tables/sales.h"

namespace kvl::artsales {

namespace {

const Number kHundred = 100;

bool InDollars(const KVL02900& line) { return text::Clip(line.KVL02909.View()) == "SI"; }
bool InPesos(const KVL02900& line) { return text::Clip(line.KVL02909.View()) == "NO"; }

}  // namespace

// Price 100, quantity 3 and 10% give a subtotal of 270.00; document discounts of 10, 5 and 0 keep
// 0.855 of it, so the discount is 39.15 and the net 230.85. IEPS at 8% is 18.47, VAT at 16% on
// 249.32 is 39.89, the total 289.21. Each amount is rounded before the next uses it, so the total
// is the exact sum of the stored parts.
void RENGLON(KVL02900& line, DiscountMode mode, const KVL02800& doc) {
  const Number price = line.KVL02910, quantity = line.KVL02911, d = line.KVL02912;
  Number subtotal, discount;
  if (mode == DiscountMode::Percentage) {
    subtotal = Round(price * (Number(1) - d / kHundred) * quantity, 2);
    const Number kept = (Number(1) - Number(doc.KVL02813) / kHundred) * (Number(1) - Number(doc.KVL02814) / kHundred) *
                        (Number(1) - Number(doc.KVL02815) / kHundred);
    discount = Round(subtotal * (Number(1) - kept), 2);
  } else {
    // Here the discount is money per unit, and the line's share of the document discount stays 0;
    // PriceDocument starts from the header's instead.
    subtotal = Round((price - d) * quantity, 2);
  }
  const Number net = subtotal - discount;
  const Number ieps = Round(net * Number(line.KVL02914) / kHundred, 2);
  const Number vat = Round((net + ieps) * Number(line.KVL02913) / kHundred, 2);
  line.KVL02918 = subtotal;
  line.KVL02919 = discount;
  line.KVL02920 = ieps;
  line.KVL02921 = vat;
  line.KVL02922 = net + ieps + vat;
}

void ConvertLine(KVL02900& line, bool dollarDocument, const Number& previousRate, const Number& newRate) {
  const Number price = line.KVL02910;
  if (!dollarDocument) {
    if (InPesos(line)) {
      line.KVL02910 = Round(price, 2);
    } else if (!previousRate.IsZero()) {
      // A dollar price of 10.00 at a previous rate of 18.50 becomes 185.00 with the mark "NO", so
      // a second pass does not convert it again.
      line.KVL02910 = Round(price * previousRate, 2);
      line.KVL02909 = "NO";
    }
  } else {
    if (InDollars(line)) {
      line.KVL02910 = Round(price, 2);
    } else if (!newRate.IsZero()) {
      line.KVL02910 = Round(price / newRate, 2);
      line.KVL02909 = "SI";
    }
  }
}

ULONG GeneralVatInForce(const std::vector<KVL02900>& lines, ULONG generalVat) {
  for (const KVL02900& line : lines)
    if (line.KVL02913 != 0) return 0;
  return generalVat;
}

void ConceptVat(KVL02820& row) {
  if (!row.KVL02825.IsZero()) return;
  if (Fetch(KVL02200::PKID_CONCEPTO, row.KVL02823) && Fetch(KVL00600::PKID_IVA, VCON.KVL02203))
    row.KVL02825 = Round(Number(row.KVL02824) * Number(IVA.KVL00603) / kHundred, 2);
}

std::optional<Decimal<11, 2>> PriceDocument(KVL02800& doc, std::vector<KVL02900>& lines,
                                            const std::vector<KVL02820>& concepts, DiscountMode mode,
                                            Decimal<11, 6>& rateInForce) try {
  KVL02800 out = doc;
  std::vector<KVL02900> computed = lines;
  const Number previous = rateInForce, rate = doc.KVL02812;
  const bool convert = previous != rate;
  const Number general = GeneralVatInForce(lines, doc.KVL02832);
  Number subtotal, ieps, vat;
  Number discount = mode == DiscountMode::Amount ? Number(doc.KVL02822) : Number();
  for (KVL02900& line : computed) {
    if (convert) ConvertLine(line, doc.KVL02811 != 0, previous, rate);
    RENGLON(line, mode, doc);
    subtotal = subtotal + Number(line.KVL02918);
    discount = discount + Number(line.KVL02919);
    ieps = ieps + Number(line.KVL02920);
    vat = vat + Number(line.KVL02921);
  }
  if (!general.IsZero()) vat = Round((subtotal - discount + ieps) * general / kHundred, 2);
  const Decimal<11, 2> sum = workshop::PutTotals(out, subtotal, discount, ieps, vat, concepts);
  // Reached when every amount fitted; a DecimalError above leaves the three arguments untouched.
  // Storing the rate stops the next call from converting the same prices again.
  doc = out;
  lines = std::move(computed);
  rateInForce = doc.KVL02812;
  return sum;
} catch (const DecimalError&) {
  return std::nullopt;
}

}  // namespace kvl::artsales
