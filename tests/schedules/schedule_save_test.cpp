// The schedule's checks and save without a window: order checks, movements
// numbered from the first office and updated in place, document dates, the
// trip report updated or created by the trip rule, this waybill's trip lines
// (freight in pesos, fee), the trip form's two waybills, a failure forced
// mid-save, and two stations saving at once.
#include <gtest/gtest.h>

#include <set>
#include <thread>

#include "schedule_fixture.h"
#include "tables/documents.h"
#include "tables/driver_catalogs.h"
#include "tables/drivers_routes.h"
#include "tables/trip_movements.h"
#include "tables/trips.h"

namespace kvl::test::schedule_save_test {
namespace {

using schedules::OrderField;
using schedules::Schedule;

// Exercises the order checks and the saves against real tables. A test stores waybills, trips and
// movements, calls SaveWaybill or SaveBoth, and compares the rows, counters and trip stamps read
// back. Expected numbers follow from the two offices stored in SetUp: new movements start at 11
// and new trips at 21, both from office A. Tests that need other conditions empty a table or add
// rows before saving.
class ScheduleSaveTest : public ScheduleTest {
 protected:
  void SetUp() override {
    ScheduleTest::SetUp();
    // This user comes back in the rows a save creates: KVL43924 of a movement and KVL03917 of a
    // trip.
    GLO.USUACLAENTRO = 7;
    OfficeWith("A", 20, 10);  // the first office stored
    // B's counters lie far from A's, so a number drawn from the wrong office would show at once,
    // as 501 instead of 11.
    OfficeWith("B", 90, 500);
    // The fallback percentage for the driver's fee, used when neither route nor driver gives one:
    // a freight of 500.00 yields 50.00.
    Settings("10");
  }
};

// Neighbouring values are compared, [1] with [2] and [2] with [3], and a fault needs the earlier
// one to be strictly greater: 102 before 101 fails, 101 before 101 passes, and so does 102 before
// an empty 0. Times count only when both dates are equal. Two empty dates are equal too, so 900
// before 800 without dates is still a fault.
TEST_F(ScheduleSaveTest, OrderChecksNameTheFieldInTheirOrder) {
  using F = OrderField;
  struct Case {
    const char* what;
    void (*set)(Schedule&);
    std::optional<F> field;
    // Passed to FirstOrderFault to say whether the trip group is checked; the same reversed trip
    // dates 105 and 104 are a fault with it and pass without it.
    bool trip = true;
  } cases[] = {
      {"all empty", [](Schedule&) {}, std::nullopt},
      {"arrival after entry", [](Schedule& s) { s.FCARGA[1] = 102, s.FCARGA[2] = 101; }, F::LoadArrivalDate},
      {"entry empty passes", [](Schedule& s) { s.FCARGA[1] = 102; }, std::nullopt},
      {"equal dates pass", [](Schedule& s) { s.FCARGA[1] = 101, s.FCARGA[2] = 101; }, std::nullopt},
      {"entry after exit", [](Schedule& s) { s.FCARGA[2] = 103, s.FCARGA[3] = 101; }, F::LoadEntryDate},
      {"arrival time after entry time", [](Schedule& s) { s.FCARGA[1] = s.FCARGA[2] = 101, s.HCARGA[1] = 900,
                                                          s.HCARGA[2] = 800; }, F::LoadArrivalTime},
      {"times on different days", [](Schedule& s) { s.FCARGA[1] = 100, s.FCARGA[2] = 101, s.HCARGA[1] = 900,
                                                    s.HCARGA[2] = 800; }, std::nullopt},
      {"entry time after exit time", [](Schedule& s) { s.HCARGA[2] = 900, s.HCARGA[3] = 800; }, F::LoadEntryTime},
      {"the first failure wins", [](Schedule& s) { s.FCARGA[2] = 103, s.FCARGA[3] = 101, s.FCARGA[1] = 104; },
       F::LoadArrivalDate},
      {"departure after arrival", [](Schedule& s) { s.FVIAJE[1] = 105, s.FVIAJE[2] = 104; }, F::TripDepartureDate},
      {"no trip group, no trip check", [](Schedule& s) { s.FVIAJE[1] = 105, s.FVIAJE[2] = 104; }, std::nullopt,
       false},
      {"departure time after arrival", [](Schedule& s) { s.FVIAJE[1] = s.FVIAJE[2] = 104, s.HVIAJE[1] = 5,
                                                         s.HVIAJE[2] = 4; }, F::TripDepartureTime},
      {"trip before unloading", [](Schedule& s) { s.FVIAJE[1] = 105, s.FVIAJE[2] = 104, s.FDESCARGA[1] = 9,
                                                  s.FDESCARGA[2] = 8; }, F::TripDepartureDate},
      {"unloading arrival", [](Schedule& s) { s.FDESCARGA[1] = 9, s.FDESCARGA[2] = 8; }, F::UnloadArrivalDate},
      {"unloading entry", [](Schedule& s) { s.FDESCARGA[2] = 9, s.FDESCARGA[3] = 8; }, F::UnloadEntryDate},
      {"unloading arrival time", [](Schedule& s) { s.HDESCARGA[1] = 9, s.HDESCARGA[2] = 8; }, F::UnloadArrivalTime},
      {"unloading entry time", [](Schedule& s) { s.HDESCARGA[2] = 9, s.HDESCARGA[3] = 8; }, F::UnloadEntryTime},
      {"appointment, end and delivery untested", [](Schedule& s) { s.FCARGA[4] = 200, s.FCARGA[5] = 1,
                                                                   s.FDESCARGA[4] = 1, s.FCARGA[1] = 100; },
       std::nullopt},
  };
  for (const Case& c : cases) {
    // A new schedule for each case, since the setters fill only the fields they test and would
    // otherwise inherit values from the case before.
    Schedule s;
    c.set(s);
    EXPECT_EQ(schedules::FirstOrderFault(s, c.trip), c.field) << c.what;
  }
}

TEST_F(ScheduleSaveTest, NewMovementsAreNumberedFromTheFirstOfficeAndStoredOnesUpdated) {
  Driver({.id = 5, .name = "Juan"});
  Waybill({.folio = 1, .unit = 4, .driver = 5});
  Waybill({.folio = 2, .unit = 4, .driver = 5});
  // Waybill 2 already has a loading movement, from office ZZ and without driver or unit, so its
  // save has to update this row and insert only the unloading one.
  Movement(77, "CP", 2, "Carga", 1, "nota previa");
  Schedule s;
  // Index 0 is unused; 1 to 3 are arrival, entry and exit. Every value differs, so a date stored
  // in the wrong field is caught below.
  s.FCARGA = {0, 80001, 80002, 80003, 80000, 80004};
  s.HCARGA = {0, 100, 200, 300, 50, 400};
  s.RCARGA = {"", "R1", "R2", "R3", "R4", "R5", "ENVIO12345"};
  s.OCARGA = "12";
  s.FDESCARGA = {0, 80005, 80006, 80007, 80008};
  s.RDESCARGA = {"", "D1", "D2"};
  s.RECHAZO = 1;
  // The line break, quotes and accents must come back unchanged from the table.
  s.MRECHAZO = "Llegó dañado,\ncon \"golpes\"";
  s.CANTIDAD = Decimal<11, 3>("12.5");
  s.PESO = Decimal<11, 3>("1000.25");
  s.LENTREGA = "Andén 3";

  ASSERT_TRUE(SaveWaybill("CP", 1, s).saved);
  ASSERT_TRUE(SaveWaybill("CP", 2, s).saved);
  // Waybill 1 takes 11 and 12, waybill 2 only 13. Row 77 keeps its number, its office and its zero
  // driver and unit, because an update leaves those fields as they were.
  EXPECT_EQ(MovementKeys(), (std::vector<std::string>{"11 A CP 1 Carga 5 4", "12 A CP 1 Descarga 5 4",
                                                      "13 A CP 2 Descarga 5 4", "77 ZZ CP 2 Carga 0 0"}));
  // Three inserts move the counter from 10 to 13; the update of row 77 uses no number.
  EXPECT_EQ(MovementCounter("A"), 13u);
  EXPECT_EQ(MovementCounter("B"), 500u) << "the first office alone numbers";

  // In number order m[0] and m[1] are waybill 1's loading and unloading, and m[3] is the older row
  // 77.
  const std::vector<KVL43920> m = Movements();
  const KVL43920& load = m[0];
  EXPECT_EQ(load.KVL43923, ULONG(kSales));
  EXPECT_EQ(load.KVL43924, 7u);
  EXPECT_EQ(std::vector<ULONG>({load.KVL43930, load.KVL43931, load.KVL43932, load.KVL43934, load.KVL43953,
                                load.KVL43955, load.KVL43956}),
            std::vector<ULONG>({80001, 100, 80002, 80003, 80000, 80004, 400}));
  EXPECT_EQ(load.KVL43941.View(), "ENVIO123") << "the shipment folio in eight characters";
  EXPECT_EQ(load.KVL43942, 12u);
  EXPECT_EQ(load.KVL43946.View(), "R5");
  EXPECT_EQ(load.KVL43947, 0) << "no unloading value on a loading movement";
  const KVL43920& unload = m[1];
  EXPECT_EQ(unload.KVL43930, 80005u);
  EXPECT_EQ(unload.KVL43953, 80008u);
  EXPECT_EQ(unload.KVL43947, 1);
  EXPECT_EQ(unload.KVL43949.View(), "Llegó dañado,\ncon \"golpes\"");
  EXPECT_EQ(Number(unload.KVL43951).ToString(3), "1000.250");
  EXPECT_EQ(unload.KVL43952.View(), "Andén 3");
  // OCARGA belongs to loading, so its 12 must not reach the unloading movement, just as RECHAZO
  // stays off the loading one.
  EXPECT_EQ(unload.KVL43942, 0u);
  const KVL43920& kept = m[3];
  EXPECT_EQ(kept.KVL43930, 80001u) << "the stored loading movement takes the values";
  EXPECT_EQ(kept.KVL43936.View(), "R1");
  EXPECT_EQ(kept.KVL43937.View(), "nota previa") << "fields the schedule does not give stay";
  EXPECT_EQ(Number(kept.KVL43938).ToString(2), "50.00");

  const KVL02800 d = Document("CP", 1);
  // The document takes the arrival dates, FCARGA[1] and FDESCARGA[1], not the entry or exit dates.
  EXPECT_EQ(d.KVL02845, 80001);
  EXPECT_EQ(d.KVL02846, 80005);
  // Trip 21 is the one to look for, as A's trip counter stands at 20.
  EXPECT_FALSE(StoredTrip("A", 21)) << "no trip value, no trip";
}

TEST_F(ScheduleSaveTest, AnEmptyScheduleInsertsBothMovementsAndWritesNoDates) {
  Waybill({.folio = 3});
  {
    FileManager& f = *Access::KVL02800;
    f.Open();
    MDOC.KVL02801 = "CP";
    MDOC.KVL02802 = 3;
    ASSERT_EQ(f.TryFetch(KVL02800::PKDOCUMENTO), Level::Benign);
    // A nonzero date is stored first, so a save that wrote the schedule's empty date would be seen
    // turning 111 into 0.
    MDOC.KVL02845 = 111;
    ASSERT_EQ(f.TryUpdate(), Level::Benign);
    f.Close();
  }
  const schedules::SaveResult r = SaveWaybill("CP", 3, Schedule{});
  ASSERT_TRUE(r.saved) << r.failure;
  EXPECT_EQ(MovementKeys(), (std::vector<std::string>{"11 A CP 3 Carga 0 0", "12 A CP 3 Descarga 0 0"}));
  EXPECT_EQ(Document("CP", 3).KVL02845, 111) << "no arrival date, the document untouched";
  EXPECT_FALSE(r.tripCreated);
  // Stamp gives office, space and trip, so " 0" is a waybill tied to no trip.
  EXPECT_EQ(Stamp("CP", 3), " 0");
}

TEST_F(ScheduleSaveTest, AStoredTripIsUpdatedAndThisWaybillsLinesRewrittenInPlace) {
  Waybill({.folio = 4, .subtotal = "1000", .driver = 0, .one = 11, .two = 12, .stampOffice = "B", .stampTrip = 5});
  Trip("B", 5, 4);
  {
    FileManager& f = *Access::KVL03910;
    f.Open();
    TVIA.KVL03911 = "B";
    TVIA.KVL03912 = 5;
    ASSERT_EQ(f.TryFetch(KVL03910::PKVIAJE), Level::Benign);
    // The flag starts at 0 while the schedule carries TERMINADO 1, so a save that copied it would
    // change this field.
    TVIA.KVL03927 = 0;
    ASSERT_EQ(f.TryUpdate(), Level::Benign);
    f.Close();
  }
  // Freight and commission are deliberately stale. The save replaces them with 1000.00 and 100.00
  // but keeps the loaded 7.5.
  Line("B", 5, {.type = "CP", .folio = 4, .trailer = 11, .freight = "1", .commission = "1", .loaded = "7.5"});
  Line("B", 5, {.type = "CP", .folio = 9, .trailer = 30, .freight = "300", .loaded = "2"});  // another waybill
  // Lines are matched by their order, not by trailer: this second line of waybill 4 becomes
  // trailer 12 with its loaded 1 kept, and the third, trailer 98, is removed because the waybill
  // has two trailers.
  Line("B", 5, {.type = "CP", .folio = 4, .trailer = 99, .loaded = "1"});  // a line more than its trailers
  Line("B", 5, {.type = "CP", .folio = 4, .trailer = 98, .loaded = "1"});
  Schedule s;
  s.FVIAJE = {0, 80010, 80011};
  s.HVIAJE = {0, 500, 600};
  s.KVIAJE = {0, 1000, 1400};
  s.TERMINADO = 1;
  const schedules::SaveResult r = SaveWaybill("CP", 4, s, "B", 5);
  ASSERT_TRUE(r.saved) << r.failure;
  EXPECT_FALSE(r.tripCreated);
  const std::optional<KVL03910> t = StoredTrip("B", 5);
  ASSERT_TRUE(t);
  EXPECT_EQ(std::vector<ULONG>({ULONG(t->KVL03915), ULONG(t->KVL03916), t->KVL03920, t->KVL03921, t->KVL03929,
                                t->KVL03930}),
            std::vector<ULONG>({80010, 80011, 1000, 1400, 500, 600}));
  EXPECT_EQ(t->KVL03927, 0) << "the terminated flag is not written back";
  EXPECT_EQ(Lines("B", 5), (std::vector<std::string>{"CP 4 11 Cargado 1000.00 100.00 7.500",
                                                     "CP 9 30 Cargado 300.00 0.00 2.000",
                                                     "CP 4 12 Cargado 0.00 0.00 1.000"}))
      << "rewritten in place (the loaded quantity kept), the surplus line removed, the other waybill's untouched";
}

TEST_F(ScheduleSaveTest, AFreeWaybillWithTripValuesGetsATripByTheTripRule) {
  // Driver percentage and route fee are both zero, which leaves the settings' 10 % to give the
  // fee.
  Driver({.id = 5, .name = "Juan", .single = "0"});
  Route({.id = 3, .name = "Ruta", .loadedSingle = "0"});
  Waybill({.folio = 5, .subtotal = "500", .route = 3, .unit = 4, .driver = 5});
  Trip("A", 21);  // the counter's next number is taken
  // With 22 taken as well, trying just one number past the counter's 21 would not be enough; the
  // highest stored trip is 22, so the new one is 23.
  Trip("A", 22);
  Schedule s;
  // One trip value is enough to have a trip created.
  s.FVIAJE[1] = 80020;
  const schedules::SaveResult r = SaveWaybill("CP", 5, s);
  ASSERT_TRUE(r.saved) << r.failure;
  EXPECT_TRUE(r.tripCreated);
  EXPECT_EQ(r.office, "A");
  EXPECT_EQ(r.trip, 23u) << "a taken number replaced by the office's highest + 1";
  const std::optional<KVL03910> t = StoredTrip("A", 23);
  ASSERT_TRUE(t);
  EXPECT_EQ(text::Clip(t->KVL03913.View()), "Cargado");
  EXPECT_EQ(t->KVL03914, kTraffic);
  EXPECT_EQ(t->KVL03915, 80020);
  EXPECT_EQ(t->KVL03917, 7u);
  EXPECT_EQ(std::vector<ULONG>({t->KVL03918, t->KVL03919, t->KVL03925}), std::vector<ULONG>({4, 3, 5}));
  // The counter follows the number really used, 23, not the 21 it would have given.
  EXPECT_EQ(Counter("A"), 23u);
  EXPECT_EQ(Stamp("CP", 5), "A 23");
  EXPECT_EQ(Lines("A", 23), (std::vector<std::string>{"CP 5 0 Cargado 500.00 50.00 0.000"}))
      << "one line without trailers; the settings' percentage for a driver without one";
}

TEST_F(ScheduleSaveTest, WithoutAnOfficeNothingIsSaved) {
  Empty(Access::KVL03810);
  Waybill({.folio = 6});
  Schedule s;
  // A trip value asks for a trip too, yet the failure reported is the movements' one, so the
  // movements are dealt with before the trip.
  s.KVIAJE[2] = 10;
  const schedules::SaveResult r = SaveWaybill("CP", 6, s);
  EXPECT_FALSE(r.saved) << "no office numbers the movements";
  EXPECT_EQ(r.failure, "No se pudo actualizar tabla de Movimientos Locales ...");
  EXPECT_TRUE(Movements().empty());
}

TEST_F(ScheduleSaveTest, LineFreightAndFeeFollowTheTrailers) {
  // The whole freight goes on the first line and later lines carry zero. A rate other than zero
  // converts it to pesos: 100 at 17.5 gives 1750.00. The fee is the route's if set (800),
  // otherwise the driver's percentage (10 % of 1000 is 100), otherwise the settings' (10 % of
  // 333.33 is 33.33).
  struct Case {
    const char* what;
    ULONG one, two;
    const char* link;
    const char* subtotal;
    const char* rate;
    const char* driverPercent;
    const char* routeFee;
    std::vector<std::string> lines;
  } cases[] = {
      {"double trailer, driver 10 %", 11, 12, "", "1000", "0", "10", "0",
       {"CP 1 11 Cargado 1000.00 100.00 0.000", "CP 1 12 Cargado 0.00 0.00 0.000"}},
      {"route fee wins", 11, 12, "", "1000", "0", "10", "800",
       {"CP 1 11 Cargado 1000.00 800.00 0.000", "CP 1 12 Cargado 0.00 0.00 0.000"}},
      {"second trailer alone", 0, 12, "", "1000", "0", "10", "0", {"CP 1 12 Cargado 1000.00 100.00 0.000"}},
      {"with the link trailer", 11, 0, "13", "1000", "0", "10", "0",
       {"CP 1 11 Cargado 1000.00 100.00 0.000", "CP 1 13 Enlace 0.00 0.00 0.000"}},
      {"dollars in pesos", 11, 0, "", "100", "17.5", "10", "0", {"CP 1 11 Cargado 1750.00 175.00 0.000"}},
      {"settings' percentage", 0, 0, "", "333.33", "0", "0", "0", {"CP 1 0 Cargado 333.33 33.33 0.000"}},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const char* office = n % 2 ? "A" : "B";
    // Each round has a trip of its own, B 100, then A 101, and so on, because trips and their
    // lines are not emptied between cases. The office is chosen before n is raised.
    const ULONG trip = ULONG(100 + n++);
    // These tables are emptied so that the same folio, driver and route can be stored again with
    // the next case's values.
    Empty(Access::KVL02800);
    Empty(Access::KVL02830);
    Empty(Access::KVL03600);
    Empty(Access::KVL03400);
    Empty(Access::KVL43920);
    Driver({.id = 5, .name = "Juan", .single = c.driverPercent});
    Route({.id = 3, .name = "Ruta", .loadedSingle = c.routeFee});
    Trip(office, trip);
    Waybill({.folio = 1, .subtotal = c.subtotal, .rate = c.rate, .route = 3, .driver = 5, .one = c.one,
             .two = c.two, .link = c.link, .stampOffice = office, .stampTrip = trip});
    // The schedule is empty, yet the lines are still written: the waybill's existing trip is
    // enough for that.
    const schedules::SaveResult r = SaveWaybill("CP", 1, Schedule{}, office, trip);
    ASSERT_TRUE(r.saved) << r.failure;
    EXPECT_EQ(Lines(office, trip), c.lines);
  }
}

TEST_F(ScheduleSaveTest, TheTripFormsTwoWaybillsEachGetTheirMovements) {
  Waybill({.folio = 1, .unit = 4, .driver = 5});
  // Unit 8 and driver 9 differ from the first waybill's, which shows whose values the second's
  // movements receive.
  Waybill({.folio = 2, .unit = 8, .driver = 9});
  Waybill({.folio = 3, .unit = 8, .driver = 9});
  Movement(60, "CP", 3, "Descarga", 1);
  Schedule s;
  s.FDESCARGA[1] = 80030;
  ASSERT_TRUE(SaveBoth("CP", 1, "CP", 2, s).saved);
  EXPECT_EQ(MovementKeys(),
            (std::vector<std::string>{"11 A CP 1 Carga 5 4", "12 A CP 1 Descarga 5 4", "13 A CP 2 Carga 5 4",
                                      "14 A CP 2 Descarga 5 4", "60 ZZ CP 3 Descarga 0 0"}))
      << "the second waybill's movements take the first's driver and unit";
  EXPECT_EQ(Document("CP", 2).KVL02846, 80030);
  EXPECT_EQ(MovementCounter("A"), 14u);

  // Without a first waybill: driver and unit 0; a stored movement of the second overwritten.
  ASSERT_TRUE(SaveBoth("CP", 0, "CP", 3, s).saved);
  EXPECT_EQ(MovementKeys().back(), "60 ZZ CP 3 Descarga 0 0");
  // Only the missing loading movement is inserted, as 15; the stored unloading row 60 is updated
  // in place.
  EXPECT_EQ(MovementKeys()[4], "15 A CP 3 Carga 0 0");
  EXPECT_EQ(Movements().back().KVL43930, 80030u);
  // Without a second: the first alone.
  const std::size_t before = Movements().size();
  ASSERT_TRUE(SaveBoth("CP", 1, "CP", 0, s).saved);
  // Waybill 1 already has both movements, so this save updates them and the count stays the same.
  EXPECT_EQ(Movements().size(), before);
  EXPECT_TRUE(StoredTrip("A", 21) == std::nullopt) << "the trip form's dialogs write no trip";
}

// A write that fails anywhere in the save leaves every table as it was.
TEST_F(ScheduleSaveTest, AFailureMidSaveLeavesNothingWritten) {
  struct Case {
    const char* what;
    // Completes a CREATE TRIGGER statement. The WHEN conditions single out one step where a save
    // updates the same table twice: offices for the movement and trip counters, documents for the
    // dates and the stamp.
    const char* trigger;
    const char* notice;
  } cases[] = {
      {"the unloading movement", "INSERT ON KVL43920 WHEN NEW.KVL43929 = 'Descarga'",
       "No se pudo actualizar tabla de Movimientos Locales ..."},
      {"the movement counter", "UPDATE ON KVL03810 WHEN NEW.KVL03816 <> OLD.KVL03816",
       "No se pudo actualizar tabla de oficinas . . . "},
      {"the document dates", "UPDATE ON KVL02800 WHEN NEW.KVL02845 <> OLD.KVL02845",
       "No se pudo actualizar tabla de documentos . . . "},
      {"the trip insert", "INSERT ON KVL03910", "No se pudo actualizar tabla de viajes ..."},
      {"the trip counter", "UPDATE ON KVL03810 WHEN NEW.KVL03813 <> OLD.KVL03813",
       "No se pudo actualizar tabla de oficinas ..."},
      {"a trip line", "INSERT ON KVL03920", "No se pudo actualizar tabla de viajes ..."},
      {"the stamp", "UPDATE ON KVL02800 WHEN NEW.KVL02834 <> OLD.KVL02834",
       "No se pudo actualizar tabla de documentos . . . "},
  };
  Waybill({.folio = 1, .subtotal = "100", .one = 11});
  Schedule s;
  // The loading date makes the save write the document dates and the trip date makes it create a
  // trip with its line and stamp. Without both, some triggers would never fire.
  s.FCARGA[1] = 80001;
  s.FVIAJE[1] = 80002;
  { Open created; }  // every table stored before the triggers
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // In SQLite, ABORT undoes just the refused statement and leaves the transaction open, so the
    // earlier writes disappear only if the save itself rolls back.
    Exec(std::string("CREATE TRIGGER refused BEFORE ") + c.trigger + " BEGIN SELECT RAISE(ABORT, 'forzado'); END");
    const schedules::SaveResult r = SaveWaybill("CP", 1, s);
    EXPECT_FALSE(r.saved);
    EXPECT_EQ(r.failure, c.notice);
    EXPECT_TRUE(Movements().empty());
    // Both counters must be back at their SetUp values; otherwise a failed save would leave a gap
    // in the numbering.
    EXPECT_EQ(MovementCounter("A"), 10u);
    EXPECT_EQ(Counter("A"), 20u);
    EXPECT_FALSE(StoredTrip("A", 21));
    EXPECT_EQ(Count(Access::KVL03920), 0);
    EXPECT_EQ(Stamp("CP", 1), " 0");
    EXPECT_EQ(Document("CP", 1).KVL02845, 0);
    // Dropped before the next round, which creates a trigger of the same name and must fail at its
    // own step only.
    Exec("DROP TRIGGER refused");
  }
  // The same schedule saves once nothing refuses it, and trip 21 shows that the failed attempts
  // used up no number.
  ASSERT_TRUE(SaveWaybill("CP", 1, s).saved);
  EXPECT_EQ(Stamp("CP", 1), "A 21");
}

// Two stations, each with its own connections, save schedules of different
// waybills at once: every movement its own number, the counter at the highest.
TEST_F(ScheduleSaveTest, TwoStationsSavingAtOnceTakeDistinctNumbers) {
  constexpr int kEach = 8;
  for (ULONG f = 1; f <= 2 * kEach; ++f) Waybill({.folio = f});
  // Atomic because both threads add to it; the outcome is tested on the main thread after the
  // joins.
  std::atomic<int> failures{0};
  auto station = [&](int st) {
    // Run on the station's own thread before its first save, and paired with DictionaryKill on
    // that thread, so that each station works with separate connections.
    DictionaryInit();
    for (int n = 0; n < kEach; ++n) {
      // The folios do not overlap: station 0 saves 1 to 8 and station 1 saves 9 to 16. They
      // compete for A's counter, not for a waybill.
      const schedules::SaveResult r = SaveWaybill("CP", ULONG(1 + st * kEach + n), Schedule{});
      if (!r.saved) ++failures;
    }
    DictionaryKill();
  };
  std::thread one(station, 0), two(station, 1);
  one.join();
  two.join();
  EXPECT_EQ(failures, 0);
  // A set drops duplicates, so 32 entries mean that no number was given twice: 16 waybills with
  // two movements each. With 11 as the lowest and 42 as the highest, there is no gap either.
  std::set<ULONG> numbers;
  for (const KVL43920& m : Movements()) numbers.insert(m.KVL43922);
  EXPECT_EQ(numbers.size(), 4u * kEach);
  EXPECT_EQ(*numbers.begin(), 11u);
  EXPECT_EQ(*numbers.rbegin(), 10u + 4 * kEach);
  EXPECT_EQ(MovementCounter("A"), 10u + 4 * kEach);
}

}  // namespace
}  // namespace kvl::test
