// The pre-trip fee rule: each trailer priced from the route's fees per trip.
#include <gtest/gtest.h>

#include <string>

#include "traffic/pretrip/pretrip.h"

namespace kvl::test::fees_test {
namespace {

using pretrip::Fees;
using pretrip::FeeSlot;

// Every slot starts with a waybill (folio 9, party "Cementos") and a commission of 1, so a test
// can tell a value that was cleared or repriced from one that was never set.
FeeSlot Slot(ULONG trailer, std::string type, const char* freight = "0") {
  FeeSlot s;
  s.trailer = trailer;
  s.type = std::move(type);
  s.serie = "CP";
  s.folio = 9;
  s.party = "Cementos";
  s.freight = Decimal<11, 2>(freight);
  s.commission = Decimal<11, 2>("1");
  return s;
}

TEST(PreTripFees, EachTrailerTakesTheRoutesLoadedOrEmptyFeePerTrip) {
  const pretrip::RouteFees route{Decimal<11, 2>("850.00"), Decimal<11, 2>("300.50")};
  struct Case {
    const char* name;
    FeeSlot first, second;
    const char* tripType;
    // What each slot ends with: type, commission, freight, waybill kept, goods enabled.
    const char *firstType, *firstCommission, *firstFreight;
    bool firstKeepsWaybill, firstGoods;
    const char *secondType, *secondCommission;
    const char* totalCommission;
  };
  // Totals add the two slots: one loaded and one empty give 850.00 + 300.50 = 1150.50, and two
  // empty give 601.00. Trailer number 0 means no trailer, so that slot ends with a blank type and
  // 0.00 even when it came in as "Cargado". "Por Documentar" keeps its text but is priced at
  // 300.50 and loses its waybill.
  const Case cases[] = {
      {"both loaded", Slot(10, "Cargado", "5000"), Slot(11, "Cargado"), "Cargado", "Cargado", "850.00", "5000.00",
       true, true, "Cargado", "850.00", "1700.00"},
      {"one empty", Slot(10, "Cargado"), Slot(11, "Vacio", "700"), "Cargado", "Cargado", "850.00", "0.00", true, true,
       "Vacio", "300.50", "1150.50"},
      {"blank types take the trip's", Slot(10, ""), Slot(11, ""), "Vacio", "Vacio", "300.50", "0.00", false, false,
       "Vacio", "300.50", "601.00"},
      {"no second trailer", Slot(10, "Cargado"), Slot(0, "Cargado"), "Cargado", "Cargado", "850.00", "0.00", true,
       true, "", "0.00", "850.00"},
      {"a documented trip type counts as empty", Slot(10, "Por Documentar"), Slot(0, ""), "Cargado",
       "Por Documentar", "300.50", "0.00", false, false, "", "0.00", "300.50"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fees f;
    f.first = c.first;
    f.second = c.second;
    // The unit's own 40 and 20 are non-zero on purpose; otherwise the zero checks at the end of
    // the loop would pass even if ApplyFees left them alone.
    f.freight = Decimal<11, 2>("40");
    f.commission = Decimal<11, 2>("20");
    pretrip::ApplyFees(f, true, c.tripType, route);
    EXPECT_EQ(f.first.type, c.firstType);
    EXPECT_EQ(f.first.commission.ToString(), c.firstCommission);
    EXPECT_EQ(f.first.freight.ToString(), c.firstFreight);
    // Folio and party must go or stay together: a loaded trailer still has folio 9 and its party,
    // any other has neither.
    EXPECT_EQ(f.first.folio != 0, c.firstKeepsWaybill);
    EXPECT_EQ(f.first.party.empty(), !c.firstKeepsWaybill);
    EXPECT_EQ(f.first.goodsEnabled, c.firstGoods);
    EXPECT_EQ(f.second.type, c.secondType);
    EXPECT_EQ(f.second.commission.ToString(), c.secondCommission);
    // A unit with trailers has no fee of its own.
    EXPECT_TRUE(f.freight.IsZero());
    EXPECT_TRUE(f.commission.IsZero());
    EXPECT_EQ(pretrip::CommissionTotal(f).ToString(), c.totalCommission);
  }
}

TEST(PreTripFees, AUnitWithoutTrailersKeepsItsOwnFeeAndZeroesTheSlots) {
  Fees f;
  // Both slots have no trailer but carry leftover freight and the helper's commission, which must
  // not leak into the totals below.
  f.first = Slot(0, "", "100");
  f.second = Slot(0, "", "200");
  f.freight = Decimal<11, 2>("4500.25");
  f.commission = Decimal<11, 2>("320.10");
  // The route's 850 and 300 are passed in to show that they don't replace the unit's own 320.10.
  pretrip::ApplyFees(f, false, "Cargado", {Decimal<11, 2>("850"), Decimal<11, 2>("300")});
  EXPECT_EQ(f.freight.ToString(), "4500.25");
  EXPECT_EQ(f.commission.ToString(), "320.10");
  EXPECT_TRUE(f.first.commission.IsZero() && f.first.freight.IsZero());
  EXPECT_TRUE(f.second.commission.IsZero() && f.second.freight.IsZero());
  EXPECT_EQ(f.feeKind, "Flete");
  EXPECT_EQ(pretrip::FreightTotal(f).ToString(), "4500.25");
  EXPECT_EQ(pretrip::CommissionTotal(f).ToString(), "320.10");
  // A fee kind chosen stays.
  f.feeKind = "Tonelada";
  // Runs on the same Fees again, so the kind set just above must survive a repeated call.
  pretrip::ApplyFees(f, false, "Cargado", {});
  EXPECT_EQ(f.feeKind, "Tonelada");
}

}  // namespace
}  // namespace kvl::test
