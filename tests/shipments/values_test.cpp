// What a shipment computes without a window: the commission rule, the
// shortage with its charge and discount, a trailer's capacity text, the
// row's style and the locked-shipment notices.
#include <gtest/gtest.h>

#include "shipments_fixture.h"
#include "traffic/shipments/shipment_trip.h"
#include "traffic/shipments/shipments.h"

namespace kvl::test::values_test {
namespace {

using shipments::CommissionOf;

// A nonzero route fee wins outright: 350.00 stands although 10% of 1000.00 would be 100.00. With a
// zero fee the percentage applies, so 7.5% of 1234.57 is 92.59275 and becomes 92.59, and a
// negative freight gives a negative commission.
TEST(ShipmentValues, CommissionIsTheRoutesLoadedFeeElseThePercentageOfTheFreight) {
  struct Case {
    const char *routeFee, *percent, *amount, *commission;
  } cases[] = {
      {"350.00", "10", "1000.00", "350.00"},  // the route's fee, whatever the freight
      {"0", "10", "1000.00", "100.00"},
      {"0", "7.5", "1234.57", "92.59"},  // rounded to cents
      {"0", "0", "1000.00", "0.00"},
      {"0", "10", "-500.00", "-50.00"},  // a freight taken back
  };
  for (const Case& c : cases)
    EXPECT_EQ(CommissionOf(Number::Parse(c.routeFee), Number::Parse(c.percent), Number::Parse(c.amount)).ToString(),
              c.commission)
        << c.routeFee << " " << c.percent << " " << c.amount;
}

// Each shortage is arrival less load, negative when product is missing, and each pair is judged
// separately: a zero arrival means none recorded, not a total loss. The corrected shortage alone
// is charged: -20 at 10.5 gives -210.00, and at the 0.05 fee a discount of -1.00. With 5.5 the
// discount is 0.275, rounded to 0.28.
TEST(ShipmentValues, ShortagesAreZeroWithoutArrivalAndChargeOnlyTheCorrectedOne) {
  struct Case {
    const char *natural, *arrival, *corrected, *correctedArrival;
    const char *naturalShortage, *correctedShortage, *amount, *discount;
  } cases[] = {
      {"20000", "0", "19900", "0", "0.000", "0.000", "0.00", "0.00"},
      {"20000", "19950", "19900", "19880", "-50.000", "-20.000", "-210.00", "-1.00"},
      {"20000", "20010", "19900", "19905.5", "10.000", "5.500", "57.75", "0.28"},
      {"20000", "19950", "19900", "0", "-50.000", "0.000", "0.00", "0.00"},  // corrected arrival missing
  };
  const Number price = Number::Parse("10.5"), fee = Number::Parse("0.05");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.correctedArrival);
    // The function reads the shared EMB record, so it is cleared to keep one case's values out of
    // the next; only the price is passed in.
    EMB = {};
    EMB.KVL03969 = Number::Parse(c.natural);
    EMB.KVL03973 = Number::Parse(c.arrival);
    EMB.KVL03971 = Number::Parse(c.corrected);
    EMB.KVL03975 = Number::Parse(c.correctedArrival);
    EMB.KVL03976 = fee;
    const shipments::Shortage s = shipments::ShortageOfShipment(price);
    EXPECT_EQ(s.natural.ToString(), c.naturalShortage);
    EXPECT_EQ(s.corrected.ToString(), c.correctedShortage);
    EXPECT_EQ(s.amount.ToString(), c.amount);
    EXPECT_EQ(s.discount.ToString(), c.discount);
  }
}

// Commas inside the number are dropped and decimals cut, not rounded: "Lts, 1,200.5" gives 1200.
// The dot of "Cap." does not start a number, and the 3 of "m3" comes too late to count. Text
// without digits gives no value instead of zero.
TEST(ShipmentValues, ACapacityTextReadsItsFirstNumber) {
  struct Case {
    const char* text;
    std::optional<long> capacity;
  } cases[] = {
      {"31500", 31500},       {"31,500 Lts", 31500}, {"Cap. 30.5 m3", 30},
      {"  20000 litros", 20000}, {"Lts, 1,200.5", 1200},    {"sin dato", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(shipments::CapacityOf(c.text), c.capacity) << c.text;
}

// The two functions rank differently: with invoice 12 and settlement 8 the style is the invoice's
// 2, but the notice names the settlement. A credit note alone changes the style to 4 without
// locking, so its notice is empty.
TEST(ShipmentValues, TheInvoiceColoursTheRowAndTheSettlementNamesTheLock) {
  struct Case {
    ULONG invoice, settlement;
    const char* creditNote;
    int style;
    const char* notice;
  } cases[] = {
      {0, 0, "", 1, ""},
      {0, 0, "NC", 4, ""},
      {12, 0, "NC", 2, "El Embarque está incluido en el documento FAC    12 ... "},
      {0, 8, "", 3, "El Embarque está incluido en la liquidación      8 ... "},
      {12, 8, "", 2, "El Embarque está incluido en la liquidación      8 ... "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.invoice) + "/" + std::to_string(c.settlement));
    EXPECT_EQ(shipments::ShipmentStyle(c.invoice, c.settlement, c.creditNote), c.style);
    EXPECT_EQ(shipments::LockedNotice("FAC ", c.invoice, c.settlement), c.notice);
  }
}

}  // namespace
}  // namespace kvl::test
