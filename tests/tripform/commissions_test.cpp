// Freight and driver commissions of the trip's waybill slots: the rules as
// tables of cases, then the slots priced from stored waybills (single,
// double, shared waybill, dollar freight, percentages off).
#include <gtest/gtest.h>

#include "traffic/trip_slots.h"
#include "trip_fixture.h"
#include "tables/documents.h"
#include "tables/driver_catalogs.h"
#include "tables/drivers_routes.h"
#include "tables/traffic_aliases.h"
#include "tables/traffic_catalogs.h"
#include "tables/trips.h"

namespace kvl::test::commissions_test {
namespace {

using traffic::CommissionRates;

// Amounts are given as text so that they reach Number as written, without passing through a binary
// floating point value.
Number N(const char* s) { return Number::Parse(s); }

// Four pairs, each with its single value before its full one: the route's empty trip, the route's
// loaded trip, the driver and the general setting. The arguments all have one type, so a swapped
// pair compiles and just changes the result.
CommissionRates Rates(const char* eS, const char* eF, const char* lS, const char* lF, const char* dS, const char* dF,
                      const char* gS, const char* gF, bool off = false) {
  CommissionRates r;
  r.emptySingle = N(eS);
  r.emptyFull = N(eF);
  r.loadedSingle = N(lS);
  r.loadedFull = N(lF);
  r.driverSingle = N(dS);
  r.driverFull = N(dF);
  r.generalSingle = N(gS);
  r.generalFull = N(gF);
  r.percentagesOff = off;
  return r;
}

// A rate of 0 means that nothing is converted, so 1000.00 stays 1000.00 and does not become 0.
// Otherwise the product is rounded to cents at the end: 0.05 × 0.5 = 0.025 gives 0.03.
TEST(TripFreight, SubtotalTimesTheRateRoundedOnce) {
  struct Case {
    const char* subtotal;
    const char* rate;
    const char* freight;
  } cases[] = {
      {"1000.00", "0", "1000.00"},           // pesos
      {"1000.00", "19.5", "19500.00"},       // dollars
      {"10.01", "17.123456", "171.41"},      // 171.40728… half away from zero
      {"0.05", "0.5", "0.03"},               // 0.025 rounds up
      {"-100.00", "2", "-200.00"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(traffic::WaybillFreight(N(c.subtotal), N(c.rate)).ToString(), c.freight) << c.subtotal << " x " << c.rate;
}

// Up to and including 10 the value is multiplied by 100 and by the quantity: 8 × 100 × 3 = 2400
// and 10 × 100 × 1.5 = 1500. From 10.01 on it is the commission itself, and the quantity has no
// effect.
TEST(TripCommission, RouteValuesUpToTenAreRatesPerGoods) {
  struct Case {
    const char* value;
    const char* quantity;
    const char* candidate;
  } cases[] = {{"8", "3", "2400"}, {"10", "1.5", "1500"}, {"10.01", "3", "10.01"}, {"350", "3", "350"}, {"0", "5", "0"}};
  // Both sides go through RoundMoney so that "2400" and a result with more decimals compare equal.
  for (const Case& c : cases)
    EXPECT_EQ(traffic::RoundMoney(traffic::RouteCandidate(N(c.value), N(c.quantity))),
              traffic::RoundMoney(N(c.candidate)))
        << c.value;
}

// Trailer slots: the first non-zero pair, full before single, full only on a
// double trip, percentages off when fuel or a concept affects commission.
TEST(TripCommission, TrailerSlotTakesTheFirstPairThatIsNotZero) {
  // The pairs are tried in the order driver, route, general. Driver and general values are
  // percentages of the freight: 1000 at 15 gives 150.00 on a double. Route values are amounts or
  // rates per goods: full rate 5 with quantity 2 gives 5 × 100 × 2 = 1000.00. On a double a full
  // value of 0 falls back to the single one of the same pair before the next pair is tried.
  struct Case {
    const char* what;
    const char* type;
    const char* freight;
    const char* quantity;
    bool isDouble;
    CommissionRates rates;
    const char* commission;
  } cases[] = {
      {"driver single", "Cargado", "1000", "0", false, Rates("0", "0", "500", "700", "10", "15", "1", "2"), "100.00"},
      {"driver full on a double", "Cargado", "1000", "0", true, Rates("0", "0", "500", "700", "10", "15", "1", "2"), "150.00"},
      {"driver single on a double without full", "Cargado", "1000", "0", true, Rates("0", "0", "500", "700", "10", "0", "1", "2"), "100.00"},
      {"route when the driver has none", "Cargado", "1000", "0", false, Rates("0", "0", "500", "700", "0", "0", "1", "2"), "500.00"},
      {"route full on a double", "Cargado", "1000", "0", true, Rates("0", "0", "500", "700", "0", "0", "1", "2"), "700.00"},
      {"route rate per goods", "Cargado", "1000", "3", false, Rates("0", "0", "8", "0", "0", "0", "0", "0"), "2400.00"},
      {"route full rate per goods", "Cargado", "1000", "2", true, Rates("0", "0", "8", "5", "0", "0", "0", "0"), "1000.00"},
      {"general when route and driver have none", "Cargado", "1000", "0", false, Rates("0", "0", "0", "0", "0", "0", "2.5", "4"), "25.00"},
      {"general full on a double", "Cargado", "1000", "0", true, Rates("0", "0", "0", "0", "0", "0", "2.5", "4"), "40.00"},
      {"percentages off: route", "Cargado", "1000", "0", false, Rates("0", "0", "500", "0", "10", "15", "1", "2", true), "500.00"},
      {"percentages off, no route: nothing", "Cargado", "1000", "0", false, Rates("0", "0", "0", "0", "10", "15", "1", "2", true), "0.00"},
      {"empty slot: route's empty single", "Vacio", "1000", "0", false, Rates("300", "450", "500", "700", "10", "15", "1", "2"), "300.00"},
      {"empty slot on a double: empty full", "Vacio", "0", "0", true, Rates("300", "450", "500", "700", "10", "15", "1", "2"), "450.00"},
      {"empty slot on a double without full", "Vacio", "0", "0", true, Rates("300", "0", "500", "700", "10", "15", "1", "2"), "300.00"},
      {"a shared waybill's second slot: freight 0", "Cargado", "0", "0", true, Rates("0", "0", "500", "700", "10", "15", "1", "2"), "700.00"},
      {"rounded once", "Cargado", "333.33", "0", false, Rates("0", "0", "0", "0", "12.5", "0", "0", "0"), "41.67"},
  };
  // What counts as zero is the result, not the percentage: with freight 0 the driver's 15 % yields
  // nothing, so the route's 700 is taken. With the percentages off, driver and general are both
  // passed over, and a route without values leaves 0.00. An empty slot looks at the route's empty
  // pair and ignores the freight.
  for (const Case& c : cases)
    EXPECT_EQ(traffic::TrailerCommission(c.type, N(c.freight), N(c.quantity), c.isDouble, c.rates).ToString(),
              c.commission)
        << c.what;
}

// The order is again driver, route, general, but with the single values. The first case carries a
// driver full value of 50 and the switch set to off, and still gives 10 % of 1000 = 100.00. A type
// other than "Cargado", here also "Por Documentar", takes the route's empty single value.
TEST(TripCommission, SingleSlotIgnoresFullValuesAndThePercentagesSwitch) {
  struct Case {
    const char* what;
    const char* type;
    const char* freight;
    const char* quantity;
    CommissionRates rates;
    const char* commission;
  } cases[] = {
      {"driver", "Cargado", "1000", "0", Rates("0", "0", "500", "900", "10", "50", "1", "2", true), "100.00"},
      {"route rate", "Cargado", "1000", "3", Rates("0", "0", "8", "0", "0", "0", "1", "0"), "2400.00"},
      {"route amount", "Cargado", "1000", "3", Rates("0", "0", "350", "0", "0", "0", "1", "0"), "350.00"},
      {"general", "Cargado", "1000", "0", Rates("0", "0", "0", "900", "0", "0", "1.5", "9"), "15.00"},
      {"nothing", "Cargado", "1000", "0", Rates("0", "0", "0", "0", "0", "0", "0", "0"), "0.00"},
      {"empty trip", "Vacio", "1000", "0", Rates("120", "0", "500", "0", "10", "0", "1", "0"), "120.00"},
      {"trip still to document", "Por Documentar", "1000", "0", Rates("120", "0", "500", "0", "10", "0", "1", "0"), "120.00"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(traffic::SingleCommission(c.type, N(c.freight), N(c.quantity), c.rates).ToString(), c.commission)
        << c.what;
}

// --- Slots priced from stored waybills -------------------------------------------

class TripSlotsTest : public TripTest {
 protected:
  // Trip 50 of office OF1 is the trip whose slots are filled. A waybill needs route 3, unit 4 and
  // driver 5 to match it, and the three texts are what a refusal quotes.
  void SetUp() override {
    TripTest::SetUp();
    // The tables are opened here because the slot functions read stored records. The ASSERT names
    // the table that did not open.
    for (AccessRef t : {Access::KVL02800, Access::KVL02830, Access::KVL02840, Access::KVL02910, Access::KVL03920,
                        Access::KVL03990, Access::KVL03910, Access::KVL13910, Access::KVL03310})
      ASSERT_EQ(t->TryOpen(), Level::Benign) << t.table().label;
    trip.office = "OF1";
    trip.trip = 50;
    trip.route = 3;
    trip.unit = 4;
    trip.driver = 5;
    trip.routeText = "Monterrey";
    trip.unitText = "ECO-4";
    trip.driverText = "Juan";
    trip.tripType = "Cargado";
  }
  // Stands in for the trailer catalog: each number is found as itself and its text is "T" and the
  // number, so trailer 33 reads "T33" without any trailer being stored.
  traffic::TrailerLookUp LookUp() {
    return {[](ULONG id) { return id; }, [](ULONG id) { return "T" + std::to_string(id); }};
  }
  // Sets the trailers and their types and leaves series, folio and amounts as they were, so a test
  // that needs a clean start resets slots first.
  void TwoTrailers() {
    slots.trailers = true;
    slots.uno.REM = 11;
    slots.dos.REM = 12;
    slots.uno.TIPO = slots.dos.TIPO = "Cargado";
  }
  traffic::TripSlots slots;
  traffic::TripOfSlots trip;
};

TEST_F(TripSlotsTest, WaybillsArePricedBySlot) {
  // Folio 1 is in pesos with goods, folio 2 in dollars without goods, and folio 3 names two
  // trailers and a link trailer. All three match the trip's route, unit and driver, so none is
  // refused.
  Waybill({.folio = 1, .subtotal = "1000.00", .route = 3, .unit = 4, .driver = 5, .one = 21, .client = "Cliente Uno",
           .quantity = "3"});
  Waybill({.folio = 2, .subtotal = "1000.00", .rate = "19.5", .route = 3, .unit = 4, .driver = 5, .one = 22});
  Waybill({.folio = 3, .subtotal = "500.00", .route = 3, .unit = 4, .driver = 5, .one = 31, .two = 32, .link = "33"});
  const CommissionRates rates = Rates("100", "150", "8", "0", "0", "0", "0", "0");

  // Single slot: the route's rate × 100 × the goods of line 1.
  slots.single.SERIE = "CP";
  slots.single.FOLIO = 1;
  // TakeWaybill returns a notice when it refuses, so false here means that the waybill was
  // accepted and its data is in the slot.
  ASSERT_FALSE(traffic::TakeWaybill(slots, traffic::Slot::Single, trip, rates, LookUp()));
  EXPECT_EQ(slots.single.FLETE.ToString(), "1000.00");
  // The loaded rate 8 is not above 10, so it counts per goods: 8 × 100 × 3. The empty values 100
  // and 150 play no part in a loaded trip.
  EXPECT_EQ(slots.single.COMISION.ToString(), "2400.00");
  EXPECT_EQ(slots.single.TXTCLIENTE.Clip(), "Cliente Uno");

  // First trailer of a double trip, dollar waybill: its trailer comes from
  // the waybill; no goods, so the route rate gives 0.
  traffic::TripSlots d;
  // d is never changed, so assigning it clears what the step before left in the slots.
  slots = d;
  TwoTrailers();
  slots.uno.SERIE = "CP";
  slots.uno.FOLIO = 2;
  ASSERT_FALSE(traffic::TakeWaybill(slots, traffic::Slot::First, trip, Rates("0", "0", "0", "600", "0", "0", "0", "0"),
                                    LookUp()));
  EXPECT_EQ(slots.uno.FLE.ToString(), "19500.00");
  // The slot held trailer 11; the waybill's own trailer 22 replaces it.
  EXPECT_EQ(slots.uno.REM, 22u);
  EXPECT_EQ(slots.uno.COM.ToString(), "600.00") << "route full: both slots have trailers";

  // A waybill naming two trailers fills the free second slot: freight 0
  // there, both loaded, the link trailer from its text.
  slots = d;
  // TwoTrailers is not used here, because the second slot has to start without a trailer for the
  // waybill to fill it.
  slots.trailers = true;
  slots.uno.REM = 11;
  slots.uno.TIPO = "Cargado";
  slots.uno.SERIE = "CP";
  slots.uno.FOLIO = 3;
  // The two slots of one waybill take different pairs. In the first, the driver has no full value,
  // so the single 10 % of 500.00 gives 50.00. In the second, 10 % of 0 is nothing, so the route's
  // full 300 applies.
  const CommissionRates shared = Rates("0", "0", "200", "300", "10", "0", "0", "0");
  ASSERT_FALSE(traffic::TakeWaybill(slots, traffic::Slot::First, trip, shared, LookUp()));
  EXPECT_EQ(slots.uno.REM, 31u);
  EXPECT_EQ(slots.dos.REM, 32u);
  EXPECT_EQ(slots.REMENLACE, 33u);
  EXPECT_EQ(slots.dos.FOLIO, 3u);
  EXPECT_EQ(slots.dos.TIPO.Clip(), "Cargado");
  EXPECT_EQ(slots.TXTREMENLACE.Clip(), "T33");
  EXPECT_EQ(slots.uno.FLE.ToString(), "500.00");
  EXPECT_EQ(slots.dos.FLE.ToString(), "0.00");
  EXPECT_EQ(slots.uno.COM.ToString(), "50.00") << "driver's 10 % of 500";
  EXPECT_EQ(slots.dos.COM.ToString(), "300.00") << "freight 0: the route's full value";
  // The waybill's freight is carried by the first slot alone, so the total is 500.00 and not twice
  // that, while the commissions of both slots add up: 50.00 + 300.00.
  EXPECT_EQ(traffic::FreightTotal(slots).ToString(), "500.00");
  EXPECT_EQ(traffic::CommissionTotal(slots).ToString(), "350.00");
}

TEST_F(TripSlotsTest, WaybillRefusalsLeaveTheFolioAtZero) {
  // A waybill can be taken in two ways, and each has its case. Folio 8 is held by a line of trip
  // 60 and carries no stamp of its own; folio 9 is stamped with trip 70 and no line holds it.
  Trip("OF1", 60);
  Line("OF1", 60, {.type = "CP", .folio = 8});
  Trip("OF2", 70);
  // Each case differs from the trip in one thing, so the notice shows which check refused. The
  // waybills already taken match in route, unit and driver, or an earlier check would answer for
  // them.
  struct Case {
    const char* what;
    WaybillRow waybill;
    std::string notice;
  } cases[] = {
      {"not stored", {.folio = 0}, "La Carta Porte no esta registrada . . . "},
      {"another route", {.folio = 2, .route = 9, .unit = 4, .driver = 5}, "La Carta Porte no corresponde a la ruta Monterrey . . . "},
      {"another unit", {.folio = 3, .route = 3, .unit = 9, .driver = 5}, "La Carta Porte no corresponde a la unidad ECO-4 . . . "},
      {"another driver", {.folio = 4, .route = 3, .unit = 4, .driver = 9}, "La Carta Porte no corresponde al operador Juan . . . "},
      {"a line of another trip holds it", {.folio = 8, .route = 3, .unit = 4, .driver = 5},
       "La Carta Porte esta asignada al viaje OF1    60 . . . "},
      {"stamped by another trip", {.folio = 9, .route = 3, .unit = 4, .driver = 5, .stampOffice = "OF2", .stampTrip = 70},
       "La Carta Porte esta asignada al viaje OF2    70 . . . "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Folio 0 marks the case without a stored waybill; the slot then asks for folio 77, which this
    // test does not store.
    if (c.waybill.folio != 0) Waybill(c.waybill);
    // A fresh set of slots in each round keeps one case's result from passing for the next one's.
    slots = {};
    slots.single.SERIE = "CP";
    slots.single.FOLIO = c.waybill.folio != 0 ? c.waybill.folio : 77;
    const auto notice = traffic::TakeWaybill(slots, traffic::Slot::Single, trip, {}, LookUp());
    // ASSERT, since the notice is read through the optional on the next line.
    ASSERT_TRUE(notice);
    EXPECT_EQ(*notice, c.notice);
    // A refused folio does not stay in the slot, so the slot cannot be taken for one that holds a
    // waybill.
    EXPECT_EQ(slots.single.FOLIO, 0u);
  }
  // No waybill data: route, unit and driver are not compared; in the first
  // trailer slot it leaves no trailer. Held by this very trip: accepted.
  Waybill({.folio = 20, .subtotal = "10", .data = false});
  Line("OF1", 50, {.type = "CP", .folio = 21});
  // The line and the stamp both name OF1 and trip 50, the trip being filled. The same marks that
  // refuse folios 8 and 9 are no obstacle when they point back to this trip.
  Waybill({.folio = 21, .subtotal = "10", .route = 3, .unit = 4, .driver = 5, .stampOffice = "OF1", .stampTrip = 50});
  TwoTrailers();
  slots.uno.SERIE = "CP";
  slots.uno.FOLIO = 20;
  EXPECT_FALSE(traffic::TakeWaybill(slots, traffic::Slot::First, trip, {}, LookUp()));
  // TwoTrailers had put trailer 11 here; accepting a waybill without data clears it.
  EXPECT_EQ(slots.uno.REM, 0u);
  slots.single.SERIE = "CP";
  slots.single.FOLIO = 21;
  EXPECT_FALSE(traffic::TakeWaybill(slots, traffic::Slot::Single, trip, {}, LookUp()));
  // An accepted waybill keeps its folio, unlike the refused ones above.
  EXPECT_EQ(slots.single.FOLIO, 21u);
}

// Settings or concepts that let fuel or a settlement concept affect the
// commission switch the percentages off.
TEST_F(TripSlotsTest, PercentagesGoOffWithFuelOrAConcept) {
  // This table is not among those opened in SetUp, and PercentagesOff depends on its concepts, so
  // it is opened first.
  ASSERT_EQ(Access::KVL03800->TryOpen(), Level::Benign);
  // Starts with all fields zero, so the first check sees neither source: no setting and no
  // concept.
  KVL03000 settings{};
  EXPECT_FALSE(traffic::PercentagesOff(settings));
  settings.KVL03031 = 1;
  EXPECT_TRUE(traffic::PercentagesOff(settings));
  // Put back to 0 so that the last check can be answered by the concepts alone.
  settings.KVL03031 = 0;
  Store(Access::KVL03800, [] { CLIQ.KVL03801 = 1; CLIQ.KVL03802 = "Diesel"; });
  // Of the two concepts just this one has KVL03811 set; one such concept is enough to switch the
  // percentages off.
  Store(Access::KVL03800, [] { CLIQ.KVL03801 = 2; CLIQ.KVL03802 = "Casetas"; CLIQ.KVL03811 = 1; });
  ASSERT_EQ(Access::KVL03800->TryOpen(), Level::Benign);
  EXPECT_TRUE(traffic::PercentagesOff(settings));
}

// A trailer slot switched to empty loses its waybill and takes the route's
// empty commission; a loaded trip needs one loaded trailer.
TEST_F(TripSlotsTest, TrailerTypesFollowTheRules) {
  TwoTrailers();
  slots.uno.SERIE = "CP";
  slots.uno.FOLIO = 5;
  slots.uno.FLE = 800;
  slots.dos.TIPO = "Vacio";
  const CommissionRates rates = Rates("100", "150", "500", "0", "0", "0", "0", "0");
  // Sets both slots from the route's values: the empty slot gets 100 and the loaded one 500. Here
  // the empty slot takes the single value although both slots have trailers; the full value comes
  // later, from TrailerCommissions.
  traffic::SetRouteFees(slots, "Cargado", rates);
  EXPECT_EQ(slots.dos.COM.ToString(), "100.00");
  EXPECT_EQ(slots.uno.COM.ToString(), "500.00");
  // The new type is put in the slot before the call, which judges the slots as they now stand.
  // Both are empty, which a "Cargado" trip does not allow and a "Vacio" trip does.
  slots.uno.TIPO = "Vacio";
  const auto refused = traffic::TrailerTypeChanged(slots, traffic::Slot::First, "Cargado");
  ASSERT_TRUE(refused);
  EXPECT_EQ(*refused, "Por lo menos un remolque deber ir cargado ...");
  // The folio survives the refusal, so a caller that puts the type back still has the waybill.
  EXPECT_EQ(slots.uno.FOLIO, 5u) << "nothing changes on the refusal";
  EXPECT_FALSE(traffic::TrailerTypeChanged(slots, traffic::Slot::First, "Vacio"));
  // Once accepted, the change drops the waybill: folio 5 and the freight of 800 go to zero and
  // docOn is off.
  EXPECT_EQ(slots.uno.FOLIO, 0u);
  EXPECT_EQ(slots.uno.FLE.ToString(), "0.00");
  EXPECT_FALSE(slots.uno.docOn);
  // The commission is worked out again after the type change: the 500.00 set for the loaded slot
  // gives way to the route's empty value, 150 because both slots have trailers.
  traffic::TrailerCommissions(slots, rates);
  EXPECT_EQ(slots.uno.COM.ToString(), "150.00") << "empty full on a double";
}

}  // namespace
}  // namespace kvl::test
