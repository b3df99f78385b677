// The settlement's inclusion routines over one driver's rows: what each one
// stamps and frees (exactly its own rows), the trip references, the trips'
// own commissions, the lists and detail amounts read back, the loan
// instalments, and a failure forced halfway that leaves every table as it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "settlements/settlement_fixture.h"

namespace kvl::test::inclusion_test {
namespace {

using settlements::SettlementDetail;

class InclusionTest : public SettlementTest {
 protected:
  // Rows of every kind around one settlement (10) of driver 1 in the period
  // 80001..80031; the comments say why each is taken or left.
  void StoreDriversRows() {
    StoreTrip({.number = 1, .freight = "1000.00", .commission = "50.00"});      // taken
    StoreMovement({.office = "MTY", .trip = 1, .folio = 1});                    // with its trip
    StoreMovement({.office = "MTY", .trip = 1, .folio = 2, .charge = 99});      // its concept is gone
    StoreMovement({.office = "MTY", .trip = 1, .folio = 3, .settlement = 20});  // another settlement's
    StoreFuel({.office = "MTY", .trip = 1, .folio = 1, .total = "200.00"});
    StoreAdvance({.office = "MTY", .trip = 1, .folio = 1, .total = "300.00"});
    StoreTrip({.number = 2, .arrival = 0});                       // not arrived
    StoreMovement({.office = "MTY", .trip = 2, .folio = 4});      // nor its rows
    StoreTrip({.number = 3, .departure = 80000});                 // departed before the period
    StoreTrip({.number = 4, .cancelled = 1});                     // cancelled
    StoreTrip({.number = 5, .terminated = 0});                    // not terminated
    StoreTrip({.number = 6, .settlement = 20});                   // another settlement's
    StoreTrip({.office = "LRD", .number = 7, .settlement = 10});  // already this one's
    StoreTrip({.number = 8, .driver = 2});                        // another driver's
    StoreMovement({.folio = 10, .date = 80001});                  // first day, no trip
    StoreMovement({.folio = 11, .date = 80032});                  // after the period
    StoreMovement({.folio = 12, .date = 80031, .settlement = 20});
    StoreMovement({.folio = 13, .driver = 2});
    StoreFuel({.folio = 10, .date = 80031, .total = "100.00"});  // last day
    StoreFuel({.folio = 11, .date = 80000});
    StoreAdvance({.folio = 10, .date = 80015, .total = "100.00"});
    StoreAdvance({.folio = 11, .settlement = 20});
  }
};

TEST_F(InclusionTest, PendingRowsOfTheDriverInThePeriodAreStampedAndListed) {
  StoreDriversRows();
  StoreLine("MTY", 1, "Cargado", "CP", 5);   // no such document: type and folio
  StoreLine("MTY", 1, "Vacio", "CP", 6);     // not loaded
  StoreLine("MTY", 1, "Cargado", "CP", 0);   // no folio
  StoreLine("MTY", 1, "Cargado", "FAC", 7);  // the document's own piece
  StoreDocument("FAC", 7, 1, std::string(27, '.') + "ABCDEFGHIJ" + "KLM");
  const RoutineRun r = Run({.fuelAffects = 1}, settlements::IncluyePendientes);
  ASSERT_TRUE(r.ok);
  EXPECT_TRUE(r.boxes.empty());
  EXPECT_EQ(Sorted(Stamps()),
            Sorted({"viaje LRD7=10", "viaje MTY1=10", "viaje MTY2=0", "viaje MTY3=0", "viaje MTY4=0", "viaje MTY5=0",
                    "viaje MTY6=20", "viaje MTY8=0",  "mov A1=10",    "mov A2=0",     "mov A3=20",    "mov A4=0",
                    "mov A10=10",    "mov A11=0",     "mov A12=20",   "mov A13=0",    "comb 1=10",    "comb 10=10",
                    "comb 11=0",     "ant 1=10",      "ant 10=10",    "ant 11=20"}));
  // A fuel note lowering the commission base takes the trip's own commission.
  EXPECT_EQ(TripAsStored("MTY", 1), "[CP     5 / ABCDEFGHIJ] 0.00");
  EXPECT_EQ(TripAsStored("LRD", 7), "[] 0.00");
  EXPECT_EQ(Sorted(Listed(r.detail)),
            Sorted({"mov A1 100.00 ded 0.00", "mov A10 100.00 ded 0.00", "comb 1 200.00 ded 200.00",
                    "comb 10 100.00 ded 100.00", "ant 1 300.00 T-101", "ant 10 100.00 T-101"}));
  EXPECT_EQ(r.amounts, "400.00 200.00 0.00 300.00");
}

// Fuel notes the database fails to read would be left out of the
// settlement while the rest of the driver's work is stamped into it: nothing
// is stamped and the routine says why.
TEST_F(InclusionTest, WorkTheDatabaseCannotReadIsNeitherIncludedNorStamped) {
  StoreDriversRows();
  const std::vector<std::string> before = Sorted(Stamps());
  // The routine's thread opens the fuel notes; then another program takes
  // their table away while the routine reads, and puts it back after.
  std::atomic<int> step{0};
  std::thread other([&] {
    while (step != 1) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    FuelNotesAway(true);
    step = 2;
  });
  const RoutineRun r = Run({}, [&](SettlementDetail& detail) {
    const bool opened = Access::KVL03940->TryOpen() == Level::Benign;
    step = 1;
    while (step != 2) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    const bool ok = opened && settlements::IncluyePendientes(detail);
    Access::KVL03940->Close();
    return ok;
  });
  other.join();
  FuelNotesAway(false);
  EXPECT_FALSE(r.ok);
  ASSERT_EQ(r.boxes.size(), 1u);
  EXPECT_EQ(r.boxes.front().rfind(settlements::kWorkNotRead, 0), 0u) << r.boxes.front();
  EXPECT_NE(r.boxes.front().find(settlements::kNothingChanged), std::string::npos) << r.boxes.front();
  EXPECT_TRUE(r.detail.movements.empty() && r.detail.fuel.empty() && r.detail.advances.empty());
  EXPECT_EQ(Sorted(Stamps()), before);
}

TEST_F(InclusionTest, ATripKeepsItsOwnCommissionWhenNothingLowersTheBase) {
  StoreTrip({.number = 1, .commission = "50.00"});
  StoreMovement({.office = "MTY", .trip = 1, .folio = 1});  // the concept does not touch the commission
  StoreFuel({.office = "MTY", .trip = 1, .folio = 1});      // fuel does not either (the settings)
  ASSERT_TRUE(Run({}, settlements::IncluyePendientes).ok);
  EXPECT_EQ(TripAsStored("MTY", 1), "[] 50.00");
}

TEST_F(InclusionTest, TheReferenceKeepsItsFirstFiftyCharacters) {
  StoreTrip({.number = 1});
  for (ULONG folio = 1; folio <= 5; ++folio) StoreLine("MTY", 1, "Cargado", "CP", folio);
  const std::string reference = settlements::TripReference("MTY", 1);
  EXPECT_EQ(reference, std::string("CP     1 / CP     2 / CP     3 / CP     4 / CP     5").substr(0, 50));
  EXPECT_EQ(settlements::TripReference("MTY", 2), "");
}

TEST_F(InclusionTest, ReleasingFreesExactlyTheSettlementsOwnRows) {
  StoreTrip({.number = 1, .settlement = 10});
  StoreTrip({.number = 2, .settlement = 20});
  StoreMovement({.folio = 1, .settlement = 10});
  StoreMovement({.folio = 2, .settlement = 20});
  StoreFuel({.folio = 1, .settlement = 10});
  StoreAdvance({.folio = 1, .settlement = 10});
  StoreAdvance({.folio = 2, .settlement = 20});
  SettlementDetail before;
  before.advances.resize(1);
  const RoutineRun r = Run({}, settlements::LiberaLiquidacion, {}, before);
  ASSERT_TRUE(r.ok);
  EXPECT_EQ(Sorted(Stamps()),
            Sorted({"viaje MTY1=0", "viaje MTY2=20", "mov A1=0", "mov A2=20", "comb 1=0", "ant 1=0", "ant 2=20"}));
  EXPECT_TRUE(Listed(r.detail).empty());
  EXPECT_EQ(r.amounts, "0.00 0.00 0.00 0.00");
}

// The detail amounts by the concept's nature, payment form and receipt
// flag, fuel by payment and internal flag, and the deductions of rows
// whose trip keeps its own commission.
TEST_F(InclusionTest, ReloadingGivesTheAmountsAndDeductionsOfTheStampedRows) {
  Empty(Access::KVL03800);
  StoreConcept({.id = 1, .type = "Cargo", .voucher = 1});
  StoreConcept({.id = 2, .type = "Cargo", .voucher = 0});
  StoreConcept({.id = 3, .type = "Crédito"});
  StoreConcept({.id = 4, .type = "Cargo", .payment = "Crédito"});
  StoreConcept({.id = 5, .type = "Cargo", .payment = "Crédito", .affects = 1, .beforeTaxes = 1});
  StoreConcept({.id = 6, .type = "Cargo", .payment = "Crédito", .affects = 1, .beforeTaxes = 0});
  StoreTrip({.number = 1, .settlement = 10, .commission = "50.00"});
  const struct {
    ULONG charge;
    const char* total;
    const char* office;
    ULONG trip;
  } moves[] = {{1, "10.00", "", 0}, {2, "20.00", "", 0}, {3, "30.00", "", 0},    {4, "40.00", "", 0},
               {5, "50.00", "", 0}, {6, "60.00", "", 0}, {5, "70.00", "MTY", 1}, {99, "80.00", "", 0}};
  ULONG folio = 0;
  for (const auto& m : moves)
    StoreMovement({.office = m.office,
                   .trip = m.trip,
                   .folio = ++folio,
                   .total = m.total,
                   .settlement = 10,
                   .charge = m.charge,
                   .subtotal = "1.00"});
  StoreFuel({.folio = 1, .total = "100.00", .settlement = 10, .subtotal = "80.00"});
  StoreFuel({.folio = 2, .total = "200.00", .settlement = 10, .payment = "Crédito"});
  StoreFuel({.folio = 3, .total = "400.00", .settlement = 10, .internal = 1});
  StoreFuel({.office = "MTY", .trip = 1, .folio = 4, .total = "800.00", .settlement = 10, .payment = "Crédito"});
  StoreAdvance({.folio = 1, .total = "5.00", .settlement = 10});
  StoreAdvance({.folio = 2, .total = "7.00", .settlement = 20});
  const std::vector<std::string> before = Stamps();
  const RoutineRun r = Run({.fuelAffects = 1}, settlements::CargaDetalle);
  ASSERT_TRUE(r.ok);
  EXPECT_EQ(
      Sorted(Listed(r.detail)),
      Sorted({"mov A1 10.00 ded 0.00", "mov A2 20.00 ded 0.00", "mov A3 30.00 ded 0.00", "mov A4 40.00 ded 0.00",
              "mov A5 50.00 ded 50.00", "mov A6 60.00 ded 1.00", "mov A7 70.00 ded 0.00", "comb 1 100.00 ded 80.00",
              "comb 2 200.00 ded 200.00", "comb 3 400.00 ded 400.00", "comb 4 800.00 ded 0.00", "ant 1 5.00 T-101"}));
  // Credits 30 + 5; charges with a receipt 10, without one 20; cash fuel 100.
  EXPECT_EQ(r.amounts, "35.00 10.00 20.00 100.00");
  EXPECT_EQ(Stamps(), before) << "a reload writes nothing";
}

TEST_F(InclusionTest, ReloadingASettlementWithoutRowsEmptiesTheLists) {
  SettlementDetail before;
  before.movements.resize(2);
  const RoutineRun r = Run({}, settlements::CargaDetalle, {}, before);
  ASSERT_TRUE(r.ok);
  EXPECT_TRUE(Listed(r.detail).empty());
  EXPECT_EQ(r.amounts, "0.00 0.00 0.00 0.00");
}

TEST_F(InclusionTest, PendingLoansAreAskedAndAppliedOnceEach) {
  StoreLoan(1, "1000.00", "200.00", "850.00");       // instalment: the balance of 150.00
  StoreLoan(2, "1000.00", "0");                      // no instalment: never pending
  StoreLoan(3, "1000.00", "100.00", "0", 1, 80032);  // dated after the period
  StoreLoan(4, "500.00", "100.00", "500.00");        // paid off
  StoreLoan(5, "900.00", "300.00");
  // Declined: nothing written, asked again at the next reload.
  RoutineRun r = Run({}, settlements::CargaDetalle, {"No"});
  ASSERT_TRUE(r.ok);
  EXPECT_EQ(r.boxes, std::vector<std::string>{"¿ Desea aplicar los préstamos pendientes ?"});
  EXPECT_EQ(Count(Access::KVL03930), 0);
  r = Run({}, settlements::CargaDetalle, {"Yes"});
  ASSERT_TRUE(r.ok);
  EXPECT_EQ(r.boxes, std::vector<std::string>{"¿ Desea aplicar los préstamos pendientes ?"});
  EXPECT_EQ(Sorted(Listed(r.detail)), Sorted({"mov P1 150.00 ded 0.00", "mov P5 300.00 ded 0.00"}));
  EXPECT_EQ(Rows<std::string>(Access::KVL03930, KVL03930::AKNOTA,
                              [] {
                                return std::string(MVIA.KVL03936.Clip()) + std::to_string(MVIA.KVL03937) + " " +
                                       MVIA.KVL03938.ToString() + "/" + MVIA.KVL03944.ToString() + " op " +
                                       std::to_string(MVIA.KVL03940) + " cap " + std::to_string(MVIA.KVL03933) +
                                       " liq " + std::to_string(MVIA.KVL03945) + " [" +
                                       std::string(MVIA.KVL03939.Clip()) + "]";
                              }),
            (std::vector<std::string>{"P1 150.00/150.00 op 80031 cap 80040 liq 10 [REF1 Préstamo]",
                                      "P5 300.00/300.00 op 80031 cap 80040 liq 10 [REF5 Préstamo]"}));
  // Applied: not offered again for this end.
  r = Run({}, settlements::CargaDetalle);
  EXPECT_TRUE(r.boxes.empty());
  EXPECT_EQ(Count(Access::KVL03930), 2);
  // An instalment counts for the end it is dated on: with the end moved and
  // the instalments left on the old one, the loans are pending again.
  r = Run({.to = 80030}, settlements::IncluyePendientes, {"No"});
  EXPECT_EQ(r.boxes, std::vector<std::string>{"¿ Desea aplicar los préstamos pendientes ?"});
  EXPECT_EQ(Count(Access::KVL03930), 2);
}

TEST_F(InclusionTest, MarkingTripsGivesTheFolioToTheirFreeRowsOnly) {
  StoreTrip({.number = 1, .settlement = 10});
  StoreTrip({.number = 2});
  StoreMovement({.office = "MTY", .trip = 1, .folio = 1});
  StoreMovement({.office = "MTY", .trip = 1, .folio = 2, .settlement = 20});
  StoreMovement({.office = "MTY", .trip = 2, .folio = 3});
  StoreFuel({.office = "MTY", .trip = 1, .folio = 1});
  StoreAdvance({.office = "MTY", .trip = 1, .folio = 1});
  StoreAdvance({.folio = 2, .settlement = 10});  // without trip
  RoutineRun r = Run({}, settlements::MarcaViajes);
  ASSERT_TRUE(r.ok);
  EXPECT_EQ(Sorted(Stamps()), Sorted({"viaje MTY1=10", "viaje MTY2=0", "mov A1=10", "mov A2=20", "mov A3=0",
                                      "comb 1=10", "ant 1=10", "ant 2=10"}));
  EXPECT_EQ(Listed(r.detail).size(), 4u);

  // The trip's rows freed; no trip frees nothing (not the rows without trip).
  r = Run({}, [](SettlementDetail& d) { return settlements::LiberaViaje(d, "", 0); });
  ASSERT_TRUE(r.ok);
  EXPECT_EQ(Sorted(Stamps()), Sorted({"viaje MTY1=10", "viaje MTY2=0", "mov A1=10", "mov A2=20", "mov A3=0",
                                      "comb 1=10", "ant 1=10", "ant 2=10"}));
  r = Run({}, [](SettlementDetail& d) { return settlements::LiberaViaje(d, "MTY", 1); });
  ASSERT_TRUE(r.ok);
  EXPECT_EQ(Sorted(Stamps()), Sorted({"viaje MTY1=10", "viaje MTY2=0", "mov A1=0", "mov A2=20", "mov A3=0", "comb 1=0",
                                      "ant 1=0", "ant 2=10"}));
  EXPECT_EQ(Listed(r.detail), std::vector<std::string>{"ant 2 100.00 T-101"});
}

// A write refused halfway: everything the routine wrote is undone and the
// failure is told; the form's lists stay as they were.
TEST_F(InclusionTest, AFailureMidInclusionOrMidReleaseLeavesTheTablesAsTheyWere) {
  if (onServer()) GTEST_SKIP() << "the refusing trigger is SQLite's";
  StoreDriversRows();
  StoreLoan(1, "1000.00", "200.00");
  const std::vector<std::string> before = Sorted(Stamps());
  SettlementDetail held;
  held.fuel.resize(1);
  Exec(
      "CREATE TRIGGER refused BEFORE UPDATE ON KVL03940 WHEN NEW.KVL03960 = 10 "
      "BEGIN SELECT RAISE(ABORT, 'forzado'); END");
  RoutineRun r = Run({}, settlements::IncluyePendientes, {"Yes"}, held);
  EXPECT_FALSE(r.ok);
  ASSERT_EQ(r.boxes.size(), 2u);
  EXPECT_EQ(r.boxes[1],
            "No se pudo actualizar tabla de notas de combustible ... \n" + std::string(settlements::kNothingChanged));
  EXPECT_EQ(Sorted(Stamps()), before);
  EXPECT_EQ(Count(Access::KVL03930), 8) << "the loan's instalment is undone too";
  EXPECT_EQ(TripAsStored("MTY", 1), "[] 50.00");
  EXPECT_EQ(r.detail.fuel.size(), 1u);
  Exec("DROP TRIGGER refused");

  ASSERT_TRUE(Run({}, settlements::IncluyePendientes, {"No"}).ok);
  const std::vector<std::string> stamped = Sorted(Stamps());
  Exec(
      "CREATE TRIGGER refused BEFORE UPDATE ON KVL03950 WHEN NEW.KVL03960 = 0 "
      "BEGIN SELECT RAISE(ABORT, 'forzado'); END");
  r = Run({}, settlements::LiberaLiquidacion, {}, held);
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.boxes, std::vector<std::string>{"No se pudo actualizar tabla de anticipos ... \n" +
                                              std::string(settlements::kNothingChanged)});
  EXPECT_EQ(Sorted(Stamps()), stamped);
  EXPECT_EQ(r.detail.fuel.size(), 1u);
}

// A row changed between the read of the driver's rows and its own stamp
// (here by a trigger on the stamp of the row before it) is read again and
// judged as it now stands: listed with its new amount, left to the
// settlement that took it meanwhile, passed over once deleted.
TEST_F(InclusionTest, ARowChangedAfterTheReadIsJudgedAsItNowStands) {
  if (onServer()) GTEST_SKIP() << "the changing trigger is SQLite's";
  struct Case {
    const char* change;
    std::vector<std::string> stamps;
    std::vector<std::string> listed;
  };
  const Case cases[] = {
      {"UPDATE KVL03950 SET KVL03958 = 25000, _chg = _chg + 1 WHERE KVL03951 = 11",
       {"ant 10=10", "ant 11=10"},
       {"ant 10 100.00 T-101", "ant 11 250.00 T-101"}},
      {"UPDATE KVL03950 SET KVL03960 = 20, _chg = _chg + 1 WHERE KVL03951 = 11",
       {"ant 10=10", "ant 11=20"},
       {"ant 10 100.00 T-101"}},
      {"DELETE FROM KVL03950 WHERE KVL03951 = 11", {"ant 10=10"}, {"ant 10 100.00 T-101"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.change);
    Empty(Access::KVL03950);
    StoreAdvance({.folio = 10});
    StoreAdvance({.folio = 11});
    Exec(std::string("CREATE TRIGGER changed AFTER UPDATE ON KVL03950 WHEN NEW.KVL03951 = 10 BEGIN ") + c.change +
         "; END");
    const RoutineRun r = Run({}, settlements::IncluyePendientes);
    Exec("DROP TRIGGER changed");
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(Sorted(Stamps()), Sorted(c.stamps));
    EXPECT_EQ(Sorted(Listed(r.detail)), Sorted(c.listed));
  }
}

}  // namespace
}  // namespace kvl::test
