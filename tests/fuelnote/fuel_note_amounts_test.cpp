// The amounts of a fuel note follow from whichever value was typed: a table
// of notes, the value typed and what the note then holds.
#include <gtest/gtest.h>

#include <string>

#include "traffic/fuel/fuel_note.h"

namespace kvl::test::fuel_note_amounts_test {
namespace {

using namespace fuel;

// Checks the fuel note calculations by filling a cleared note, calling the function for the value
// typed and comparing the results as text. The first test is driven by a table: a Case holds six
// amounts before and after, and its Typed value picks the call. The other two check that the IEPS
// per litre agrees in both directions, and that the yield follows from two readings and the
// litres. No window or database is opened here; the tests work on a plain note record.
enum class Typed { Total, Litres, Price, Ieps, Rate, Vat, Current };

// Amounts are text so that the expected values fix the decimals as well: "5.000" litres and
// "20.00000" price would not match "5" and "20".
struct Case {
  const char* what;
  Typed typed;
  // The note before: total, litres, price, IEPS, VAT, net; the IEPS per
  // litre in force and the VAT percentage.
  const char *total, *litres, *price, *ieps, *vat, *net, *perLitre;
  // A whole percentage. With 16, a total of 1160.00 less 20.00 IEPS splits as 1140 / 1.16 = 982.76
  // net, and the remaining 157.24 is VAT.
  long rate;
  // After: total, litres, price, IEPS, VAT, net.
  const char *eTotal, *eLitres, *ePrice, *eIeps, *eVat, *eNet;
};

// Copies only the amounts before the call; the rate and the IEPS per litre are handed to the
// calculations separately.
KVL03940 NoteOf(const Case& c) {
  KVL03940 n{};
  n.KVL03959 = Number::Parse(c.total);
  n.KVL03945 = Number::Parse(c.litres);
  n.KVL03946 = Number::Parse(c.price);
  n.KVL03965 = Number::Parse(c.ieps);
  n.KVL03958 = Number::Parse(c.vat);
  n.KVL03947 = Number::Parse(c.net);
  return n;
}

TEST(FuelNoteAmounts, EachTypedValueGivesTheOthers) {
  // The last case divides 999999999.99 by 0.001, a price its field cannot hold, so the earlier
  // 7.00000 must survive.
  const Case cases[] = {
      {"IEPS typed: the split leaves it out", Typed::Ieps, "116.00", "0.000", "0.00000", "10.00", "0", "0", "0", 16,
       "116.00", "0.000", "0.00000", "10.00", "14.62", "91.38"},
      {"VAT rate typed: no IEPS deducted", Typed::Rate, "116.00", "0.000", "0.00000", "10.00", "14.62", "91.38", "0",
       16, "116.00", "0.000", "0.00000", "10.00", "16.00", "100.00"},
      {"total without litres gives the litres", Typed::Total, "100.00", "0.000", "20.00000", "0", "0", "0", "0", 16,
       "100.00", "5.000", "20.00000", "0.00", "13.79", "86.21"},
      {"total with litres gives the price and the IEPS", Typed::Total, "1160.00", "40.000", "0.00000", "0", "0", "0",
       "0.50", 16, "1160.00", "40.000", "29.00000", "20.00", "157.24", "982.76"},
      {"total without litres nor price: 0, not a division", Typed::Total, "100.00", "0.000", "0.00000", "0", "0", "0",
       "0", 0, "100.00", "0.000", "0.00000", "0.00", "0.00", "100.00"},
      {"litres with a total give the price", Typed::Litres, "500.00", "25.000", "0.00000", "0", "0", "0", "0", 0,
       "500.00", "25.000", "20.00000", "0.00", "0.00", "500.00"},
      {"litres without a total give it", Typed::Litres, "0.00", "40.000", "21.50000", "0", "0", "0", "0.25", 16,
       "860.00", "40.000", "21.50000", "10.00", "117.24", "732.76"},
      {"litres 0 with a total: price 0", Typed::Litres, "500.00", "0.000", "20.00000", "0", "0", "0", "0", 0,
       "500.00", "0.000", "0.00000", "0.00", "0.00", "500.00"},
      {"price typed: taxes stay", Typed::Price, "0.00", "40.000", "21.50000", "3.00", "2.00", "1.00", "0", 16,
       "860.00", "40.000", "21.50000", "3.00", "2.00", "1.00"},
      {"VAT typed is replaced", Typed::Vat, "116.00", "0.000", "0.00000", "0", "99.00", "100.00", "0", 16, "116.00",
       "0.000", "0.00000", "0.00", "16.00", "100.00"},
      {"a price too wide for its field leaves it", Typed::Total, "999999999.99", "0.001", "7.00000", "0", "0", "0",
       "0", 0, "999999999.99", "0.001", "7.00000", "0.00", "0.00", "999999999.99"},
  };
  for (const Case& c : cases) {
    // Adds the case's text to a failure, since all cases share the checks below.
    SCOPED_TRACE(c.what);
    KVL03940 n = NoteOf(c);
    const PerLitre perLitre(c.perLitre);
    // PriceTaken and VatTaken get no rate. The first must give the total, 40 x 21.50 = 860.00, and
    // leave the split alone; the second must put 116.00 - 100.00 = 16.00 in place of the typed
    // 99.00.
    switch (c.typed) {
      case Typed::Total: TotalTaken(n, perLitre, c.rate); break;
      case Typed::Litres: LitresTaken(n, perLitre, c.rate); break;
      case Typed::Price: PriceTaken(n); break;
      case Typed::Ieps: IepsTaken(n, c.rate); break;
      case Typed::Rate: RateTaken(n, c.rate); break;
      case Typed::Vat: VatTaken(n); break;
      case Typed::Current: break;
    }
    // All six amounts are compared, including those expected to stay, so an unwanted change shows
    // too.
    EXPECT_EQ(n.KVL03959.ToString(), c.eTotal);
    EXPECT_EQ(n.KVL03945.ToString(), c.eLitres);
    EXPECT_EQ(n.KVL03946.ToString(), c.ePrice);
    EXPECT_EQ(n.KVL03965.ToString(), c.eIeps);
    EXPECT_EQ(n.KVL03958.ToString(), c.eVat);
    EXPECT_EQ(n.KVL03947.ToString(), c.eNet);
  }
}

// The IEPS per litre taken back from an amount is the one that amount comes
// from: one scale both ways.
TEST(FuelNoteAmounts, TheIepsPerLitreRoundTrips) {
  KVL03940 n{};
  n.KVL03945 = Number::Parse("40.000");
  n.KVL03965 = Number::Parse("20.00");
  const PerLitre back = IepsTaken(n, 16);
  EXPECT_EQ(back.ToString(), "0.50");
  // Cleared so that the 20.00 checked below has to come from TotalTaken: 40 litres x 0.50.
  n.KVL03965 = 0;
  n.KVL03959 = Number::Parse("1000.00");
  TotalTaken(n, back, 16);
  EXPECT_EQ(n.KVL03965.ToString(), "20.00");
  // The IEPS is still 20.00 here, so the call meets a non-zero amount over zero litres.
  n.KVL03945 = 0;
  EXPECT_EQ(IepsTaken(n, 16).ToString(), "0.00") << "no litres: 0, not a division";
}

TEST(FuelNoteAmounts, TheYieldIsTheKilometresPerLitre) {
  struct Yield {
    const char *previous, *current, *litres, *expected;
  };
  // The distance is current less previous: (1333 - 1000) / 30 = 11.1000. Zero litres must give
  // 0.0000 instead of a division.
  for (const Yield& y : {Yield{"1000", "1500", "50.000", "10.0000"}, Yield{"1200", "1500", "50.000", "6.0000"},
                         Yield{"1000", "1333", "30.000", "11.1000"}, Yield{"1000", "1500", "0.000", "0.0000"}}) {
    KVL03940 n{};
    n.KVL03948 = Number::Parse(y.previous);
    n.KVL03949 = Number::Parse(y.current);
    n.KVL03945 = Number::Parse(y.litres);
    YieldTaken(n);
    EXPECT_EQ(n.KVL03950.ToString(), y.expected) << y.previous << " " << y.current << " " << y.litres;
  }
}

}  // namespace
}  // namespace kvl::test
