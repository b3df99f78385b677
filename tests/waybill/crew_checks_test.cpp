// The unit and driver checks of a waybill: refusals at their date
// boundaries, the open work order of the trip, overdue maintenance by plan
// or by task, and what an accepted unit brings into the form.
#include "documents/waybill/unit_checks.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "waybill_fixture.h"
#include "tables/documents.h"
#include "tables/drivers_routes.h"
#include "tables/maintenance_plans.h"
#include "tables/traffic_catalogs.h"
#include "tables/units.h"
#include "tables/work_orders.h"

namespace kvl::test::crew_checks_test {
namespace {

using waybill::CrewCheckSettings;
using waybill::DriverVerdict;
using waybill::UnitVerdict;

// The dates differ on purpose: deregistration and policy go by the traffic
// date, maintenance days by the settings' capture date, the driver by the
// sales date.
constexpr LONG kTraffic = 80000, kMaintenance = 81000, kSales = 82000, kDeparture = 80500;
// The refusal tests write this unit's text by hand as "ECO-7", which AddUnit builds from the id,
// so a change here must reach those strings too.
constexpr ULONG kUnit = 7;

// Each Add helper writes one catalogue row through the table's global buffer. The tests then call
// the checks, which find their data in the tables and their dates and switches in settings.
class CrewChecks : public WaybillTest {
 protected:
  // The table-driven tests also call this directly between cases, on the same object. Whatever a
  // case may change in settings has to be set again here, or it would leak into the next case.
  void SetUp() override {
    WaybillTest::SetUp();
    for (AccessRef t : {Access::KVL03200, Access::KVL03210, Access::KVL03310, Access::KVL03600, Access::KVL09100,
                        Access::KVL09110, Access::KVL09400, Access::KVL09410, Access::KVL09800})
      ASSERT_EQ(t->TryOpen(), Level::Benign) << t.table().label;
    settings.trafficDate = kTraffic;
    settings.maintenanceDate = kMaintenance;
    settings.salesDate = kSales;
    settings.checkPolicy = true;
    settings.checkLicences = true;
    settings.departure = kDeparture;
  }

  // A unit with its driver, trailers and type; fill sets the rest.
  static void AddUnit(ULONG id, const std::function<void()>& fill = {}) {
    // The buffer is global and keeps the fields of the row before, so it is emptied first. Dates
    // that fill leaves out then stay 0, which the checks read as "no date".
    Access::KVL03210->ClearBuffer();
    UNI.KVL03211 = id;
    UNI.KVL03212 = "ECO-" + std::to_string(id);
    UNI.KVL03213 = 1;
    // Driver 3, first trailer 21, link trailer 23 and second trailer 22; the link trailer has its
    // own number so that a mix-up with the second one shows.
    UNI.KVL03220 = 3;
    UNI.KVL03235 = 21;
    UNI.KVL03236 = 23;
    UNI.KVL03237 = 22;
    UNI.KVL03238 = 150000;
    // Runs after the defaults and before the insert, so a case can override any field above.
    if (fill) fill();
    // A fatal assertion in a helper leaves only the helper. The test goes on without the row, so
    // its later failures may come from here.
    ASSERT_EQ(Access::KVL03210->TryInsert(), Level::Benign);
  }
  // All three dates accept 0 for "none"; state and federal are the days the licences expire.
  static void AddDriver(ULONG id, LONG deregistered, LONG state, LONG federal) {
    Access::KVL03600->ClearBuffer();
    TOPE.KVL03601 = id;
    TOPE.KVL03402 = "OPERADOR " + std::to_string(id);
    TOPE.KVL03630 = deregistered;
    TOPE.KVL03621 = state;
    TOPE.KVL03624 = federal;
    ASSERT_EQ(Access::KVL03600->TryInsert(), Level::Benign);
  }
  static void AddTrailer(ULONG id, const char* name) {
    Access::KVL03310->ClearBuffer();
    REM.KVL03311 = id;
    REM.KVL03312 = name;
    ASSERT_EQ(Access::KVL03310->TryInsert(), Level::Benign);
  }
  // The factor comes as text so that the decimal is exact, with no rounding through a
  // floating-point value.
  static void AddUnitType(ULONG id, const char* factor) {
    Access::KVL03200->ClearBuffer();
    TUNI.KVL03201 = id;
    TUNI.KVL03202 = "Tipo " + std::to_string(id);
    TUNI.KVL03207 = Decimal<5, 2>(factor);
    ASSERT_EQ(Access::KVL03200->TryInsert(), Level::Benign);
  }
  // A delivery of 0 leaves the order open. The operation date is the one compared with the trip's
  // departure.
  static void AddWorkOrder(ULONG id, ULONG equipment, const char* kind, ULONG operation, ULONG delivery) {
    Access::KVL09800->ClearBuffer();
    EMAN.KVL09801 = id;
    EMAN.KVL09802 = operation;
    EMAN.KVL09804 = delivery;
    EMAN.KVL09805 = kind;
    EMAN.KVL09806 = equipment;
    ASSERT_EQ(Access::KVL09800->TryInsert(), Level::Benign);
  }
  // A task with its periods, notices and "shows notices" switch.
  static void AddTask(ULONG id, ULONG days, ULONG km, BYTE shows, ULONG noticeDays, ULONG noticeKm) {
    Access::KVL09100->ClearBuffer();
    TMTO.KVL09101 = id;
    TMTO.KVL09102 = "Tarea " + std::to_string(id);
    // The periods set the limit, while the notice values only switch the days or kilometres test
    // on; 0 switches it off.
    TMTO.KVL09105 = days;
    TMTO.KVL09106 = km;
    TMTO.KVL09111 = shows;
    TMTO.KVL09112 = noticeDays;
    TMTO.KVL09113 = noticeKm;
    ASSERT_EQ(Access::KVL09100->TryInsert(), Level::Benign);
  }
  // The last service of a task on a unit. Date 0 leaves the days uncounted, and 0 in both date and
  // kilometres means never served.
  static void AddService(ULONG task, ULONG unit, ULONG date, ULONG km) {
    Access::KVL09110->ClearBuffer();
    TMUNI.KVL09111 = task;
    TMUNI.KVL09112 = unit;
    TMUNI.KVL09113 = date;
    TMUNI.KVL09114 = km;
    ASSERT_EQ(Access::KVL09110->TryInsert(), Level::Benign);
  }
  // Writes two rows, the plan and the one that ties it to a task. Both take the plan's id, so each
  // call makes a plan with a single task.
  static void AddPlan(ULONG id, const char* equipment, ULONG days, ULONG km, BYTE shows, ULONG noticeDays,
                      ULONG noticeKm, ULONG task) {
    Access::KVL09400->ClearBuffer();
    PMTO.KVL09401 = id;
    PMTO.KVL09402 = "Plan " + std::to_string(id);
    PMTO.KVL09403 = equipment;
    PMTO.KVL09405 = days;
    PMTO.KVL09406 = km;
    PMTO.KVL09407 = shows;
    PMTO.KVL09408 = noticeDays;
    PMTO.KVL09409 = noticeKm;
    ASSERT_EQ(Access::KVL09400->TryInsert(), Level::Benign);
    Access::KVL09410->ClearBuffer();
    TPMTO.KVL09411 = id;
    TPMTO.KVL09422 = id;
    TPMTO.KVL09423 = task;
    ASSERT_EQ(Access::KVL09410->TryInsert(), Level::Benign);
  }

  CrewCheckSettings settings;
};

// arrange runs after SetUp and gets the settings by reference, so a case can change switches and
// dates as well as rows.
struct UnitCase {
  const char* what;
  std::function<void(CrewCheckSettings&)> arrange;
  UnitVerdict expected;
};

// The limits include the day itself: with traffic date 80000, a deregistration or policy date of
// 80000 refuses and 80001 passes. The cases with two faults fix the order of the checks:
// deregistration, policy, work order.
TEST_F(CrewChecks, UnitRefusalsAtTheirDateBoundaries) {
  using S = CrewCheckSettings;
  const std::vector<UnitCase> cases = {
      {"nothing against the unit", [](S&) { AddUnit(kUnit); }, UnitVerdict::Accepted},
      {"deregistered on the traffic date", [](S&) { AddUnit(kUnit, [] { UNI.KVL03232 = kTraffic; }); },
       UnitVerdict::Deregistered},
      {"deregistered the day after", [](S&) { AddUnit(kUnit, [] { UNI.KVL03232 = kTraffic + 1; }); },
       UnitVerdict::Accepted},
      {"policy expiring on the traffic date", [](S&) { AddUnit(kUnit, [] { UNI.KVL03229 = kTraffic; }); },
       UnitVerdict::PolicyExpired},
      {"policy expiring the day after", [](S&) { AddUnit(kUnit, [] { UNI.KVL03229 = kTraffic + 1; }); },
       UnitVerdict::Accepted},
      {"expired policy, policies not checked",
       [](S& s) {
         s.checkPolicy = false;
         AddUnit(kUnit, [] { UNI.KVL03229 = kTraffic - 10; });
       },
       UnitVerdict::Accepted},
      {"deregistered and expired: the deregistration",
       [](S&) {
         AddUnit(kUnit, [] {
           UNI.KVL03232 = kTraffic;
           UNI.KVL03229 = kTraffic;
         });
       },
       UnitVerdict::Deregistered},
      {"open order dated on the departure",
       [](S&) {
         // An open order counts up to and including the departure: 80500 refuses here, while 80501
         // in the next case does not.
         AddUnit(kUnit);
         AddWorkOrder(1, kUnit, "Unidad", kDeparture, 0);
       },
       UnitVerdict::OpenWorkOrder},
      {"open order dated after the departure",
       [](S&) {
         AddUnit(kUnit);
         AddWorkOrder(1, kUnit, "Unidad", kDeparture + 1, 0);
       },
       UnitVerdict::Accepted},
      {"order delivered",
       [](S&) {
         // Dated before the departure, so only the delivery date keeps it from refusing.
         AddUnit(kUnit);
         AddWorkOrder(1, kUnit, "Unidad", kDeparture - 5, kDeparture - 1);
       },
       UnitVerdict::Accepted},
      {"open order of a trailer with the unit's id",
       [](S&) {
         // Orders of units and trailers share one equipment field, so the same id 7 may mean
         // either; the kind has to tell them apart.
         AddUnit(kUnit);
         AddWorkOrder(1, kUnit, "Remolque", kDeparture - 5, 0);
       },
       UnitVerdict::Accepted},
      {"open order of another unit",
       [](S&) {
         AddUnit(kUnit);
         AddWorkOrder(1, kUnit + 1, "Unidad", kDeparture - 5, 0);
       },
       UnitVerdict::Accepted},
      {"open order without a trip",
       [](S& s) {
         // Order date and departure are both 0, so a plain "not after the departure" comparison
         // would refuse. Without a departure the orders must not be looked at.
         s.departure = 0;
         AddUnit(kUnit);
         AddWorkOrder(1, kUnit, "Unidad", 0, 0);
       },
       UnitVerdict::Accepted},
      {"open order behind delivered ones",
       [](S&) {
         // The search has to go on past the delivered order 1 to reach the open order 2.
         AddUnit(kUnit);
         AddWorkOrder(1, kUnit, "Unidad", kDeparture - 9, kDeparture - 8);
         AddWorkOrder(2, kUnit, "Unidad", kDeparture - 3, 0);
       },
       UnitVerdict::OpenWorkOrder},
      {"an order of the plural \"Unidades\" written before is a unit's",
       [](S&) {
         AddUnit(kUnit);
         AddWorkOrder(1, kUnit, "Unidades", kDeparture, 0);
       },
       UnitVerdict::OpenWorkOrder},
      {"an order of the unit noun in use, trailing blanks ignored",
       [](S&) {
         // NOMBRES[1] holds the noun in use for units and NOMBRES[2] the one for trailers. They
         // are global, so the loop below puts them back after each case.
         GLO.NOMBRES[1] = "Tractor";
         AddUnit(kUnit);
         AddWorkOrder(1, kUnit, "Tractor   ", kDeparture, 0);
       },
       UnitVerdict::OpenWorkOrder},
      {"an order of the fixed word under another noun",
       [](S&) {
         // The fixed word still counts after the noun has changed, so orders stored under it keep
         // refusing.
         GLO.NOMBRES[1] = "Tractor";
         AddUnit(kUnit);
         AddWorkOrder(1, kUnit, "Unidad", kDeparture, 0);
       },
       UnitVerdict::OpenWorkOrder},
      {"an order of the trailer noun is no unit's",
       [](S&) {
         GLO.NOMBRES[2] = "Caja";
         AddUnit(kUnit);
         AddWorkOrder(1, kUnit, "Caja", kDeparture, 0);
       },
       UnitVerdict::Accepted},
      {"expired policy before an open order",
       [](S&) {
         AddUnit(kUnit, [] { UNI.KVL03229 = kTraffic; });
         AddWorkOrder(1, kUnit, "Unidad", kDeparture, 0);
       },
       UnitVerdict::PolicyExpired},
  };
  // Copied into strings of their own before any case assigns new nouns.
  const std::string unitNoun(GLO.NOMBRES[1].View()), trailerNoun(GLO.NOMBRES[2].View());
  for (const UnitCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Every case inserts unit 7 again and expects only its own rows, so the fixture is rebuilt
    // each time. The calls stay paired with the SetUp before the test body and the TearDown after
    // it.
    TearDown();
    SetUp();
    c.arrange(settings);
    // EXPECT and not ASSERT: a fatal failure would return before the nouns are restored.
    EXPECT_EQ(waybill::CheckUnit(kUnit, settings), c.expected);
    GLO.NOMBRES[1] = unitNoun;  // a case's nouns end with it
    GLO.NOMBRES[2] = trailerNoun;
  }
}

// Only the rows vary here, so arrange takes no settings; due chooses between MaintenanceDue and
// Accepted.
struct MaintenanceCase {
  const char* what;
  std::function<void()> arrange;
  bool due;
};

// A limit is passed only when the elapsed days or kilometres exceed the period. A plan that
// applies to units and shows notices replaces the test of the task it covers; otherwise the task's
// own periods decide.
TEST_F(CrewChecks, MaintenanceByPlanElseByTask) {
  // The unit reads 150000 km; days count from the settings' capture date.
  const std::vector<MaintenanceCase> cases = {
      {"30 days of a 30-day period",
       [] {
         // 81000 - 80970 = 30, not more than 30. The 5 notice days do not bring the limit forward
         // to 25.
         AddTask(1, 30, 0, 1, 5, 0);
         AddService(1, kUnit, kMaintenance - 30, 0);
       },
       false},
      // Served after the traffic date: counted from it, nothing would have
      // elapsed.
      {"31 days of a 30-day period",
       [] {
         AddTask(1, 30, 0, 1, 5, 0);
         AddService(1, kUnit, kMaintenance - 31, 0);
       },
       true},
      {"31 days, no notice days: days never refuse",
       [] {
         AddTask(1, 30, 0, 1, 0, 0);
         AddService(1, kUnit, kMaintenance - 31, 0);
       },
       false},
      {"31 days, the task shows no notices",
       [] {
         AddTask(1, 30, 0, 0, 5, 0);
         AddService(1, kUnit, kMaintenance - 31, 0);
       },
       false},
      {"served after the capture date",
       [] {
         // The service lies 400 days ahead. Dates are stored unsigned, so a plain unsigned
         // subtraction would wrap to a huge count and refuse.
         AddTask(1, 30, 0, 1, 5, 0);
         AddService(1, kUnit, kMaintenance + 400, 0);
       },
       false},
      {"date 0, kilometres one past the period",
       [] {
         // 150000 - 144999 = 5001, one more than the 5000 allowed.
         AddTask(1, 30, 5000, 1, 5, 100);
         AddService(1, kUnit, 0, 144999);
       },
       true},
      {"date 0, kilometres exactly the period; days not counted",
       [] {
         // 150000 - 145000 = 5000 is still within the period. The 1-day period would refuse at
         // once if date 0 were counted as a real day.
         AddTask(1, 1, 5000, 1, 5, 100);
         AddService(1, kUnit, 0, 145000);
       },
       false},
      {"kilometres past, no notice kilometres",
       [] {
         // 50000 km since the service, ten times the period, yet notice kilometres of 0 keep the
         // test off.
         AddTask(1, 0, 5000, 1, 5, 0);
         AddService(1, kUnit, 0, 100000);
       },
       false},
      {"reading above the unit's",
       [] {
         // The difference is -10000 km; as with future dates, it must not wrap into a large
         // distance.
         AddTask(1, 0, 5000, 1, 0, 100);
         AddService(1, kUnit, 0, 160000);
       },
       false},
      {"never served",
       [] {
         // Periods of 1 would be long past if the zeros were taken as a real date and reading.
         AddTask(1, 1, 1, 1, 1, 1);
         AddService(1, kUnit, 0, 0);
       },
       false},
      {"the task's row is missing",
       [] { AddService(9, kUnit, kMaintenance - 999, 0); },
       false},
      {"another unit's service",
       [] {
         AddTask(1, 30, 0, 1, 5, 0);
         AddService(1, kUnit + 1, kMaintenance - 99, 0);
       },
       false},
      {"a plan that passes covers a task that is due",
       [] {
         // 60 days exceed the task's 30 but not the plan's 90, and the plan decides.
         AddTask(1, 30, 0, 1, 5, 0);
         AddService(1, kUnit, kMaintenance - 60, 0);
         AddPlan(1, "Unidad", 90, 0, 1, 5, 0, 1);
       },
       false},
      {"the plan's period ran out",
       [] {
         // The reverse: 91 days are within the task's 300 but past the plan's 90.
         AddTask(1, 300, 0, 1, 5, 0);
         AddService(1, kUnit, kMaintenance - 91, 0);
         AddPlan(1, "Unidad", 90, 0, 1, 5, 0, 1);
       },
       true},
      {"the plan's kilometres ran out",
       [] {
         // The task's zeros keep it from refusing by itself, so the verdict comes from the plan:
         // 150000 - 139999 = 10001 against 10000.
         AddTask(1, 0, 0, 0, 0, 0);
         AddService(1, kUnit, 0, 139999);
         AddPlan(1, "Unidad", 0, 10000, 1, 0, 500, 1);
       },
       true},
      {"a plan's notice days switch its test on only",
       [] {
         // 91 days are past the plan's 90, but with 0 notice days the plan does not test days at
         // all.
         AddTask(1, 0, 0, 0, 0, 0);
         AddService(1, kUnit, kMaintenance - 91, 0);
         AddPlan(1, "Unidad", 90, 0, 1, 0, 0, 1);
       },
       false},
      {"a plan for trailers does not cover",
       [] {
         // The plan's 90 days would let 60 pass; since it is for trailers, the task's 30 apply and
         // refuse.
         AddTask(1, 30, 0, 1, 5, 0);
         AddService(1, kUnit, kMaintenance - 60, 0);
         AddPlan(1, "Remolque", 90, 0, 1, 5, 0, 1);
       },
       true},
      {"a plan that shows no notices does not cover",
       [] {
         AddTask(1, 30, 0, 1, 5, 0);
         AddService(1, kUnit, kMaintenance - 60, 0);
         AddPlan(1, "Unidad", 90, 0, 0, 5, 0, 1);
       },
       true},
      {"a second task is due",
       [] {
         // Task 1 passes with 5 of 30 days, so the check must go on to task 2, where 11 exceed 10.
         AddTask(1, 30, 0, 1, 5, 0);
         AddTask(2, 10, 0, 1, 5, 0);
         AddService(1, kUnit, kMaintenance - 5, 0);
         AddService(2, kUnit, kMaintenance - 11, 0);
       },
       true},
  };
  for (const MaintenanceCase& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    // The unit carries no deregistration or policy date and no case adds a work order, so
    // maintenance alone can refuse it.
    AddUnit(kUnit);
    c.arrange();
    EXPECT_EQ(waybill::CheckUnit(kUnit, settings),
              c.due ? UnitVerdict::MaintenanceDue : UnitVerdict::Accepted);
  }
}

struct DriverCase {
  const char* what;
  LONG deregistered, state, federal;
  DriverVerdict expected;
};

// As with units, the date itself already refuses: 82000 does, 82001 does not. Deregistration comes
// before the state licence, and that before the federal one.
TEST_F(CrewChecks, DriverRefusalsAtTheSalesDate) {
  const std::vector<DriverCase> cases = {
      {"no dates", 0, 0, 0, DriverVerdict::Accepted},
      {"deregistered on the sales date", kSales, 0, 0, DriverVerdict::Deregistered},
      {"deregistered the day after", kSales + 1, 0, 0, DriverVerdict::Accepted},
      {"state licence expiring on the date", 0, kSales, 0, DriverVerdict::StateLicence},
      {"state licence valid the day after", 0, kSales + 1, 0, DriverVerdict::Accepted},
      {"federal licence expiring on the date", 0, 0, kSales, DriverVerdict::FederalLicence},
      {"both licences expired: the state one", 0, kSales, kSales - 100, DriverVerdict::StateLicence},
      {"deregistered with expired licences", kSales - 1, kSales - 1, kSales - 1, DriverVerdict::Deregistered},
      {"expired by the sales date, not by the traffic date", 0, 0, kTraffic + 1, DriverVerdict::FederalLicence},
  };
  // Each case gets a driver id of its own, so the rows can pile up without rebuilding the fixture.
  ULONG id = 1;
  for (const DriverCase& c : cases) {
    SCOPED_TRACE(c.what);
    AddDriver(id, c.deregistered, c.state, c.federal);
    EXPECT_EQ(waybill::CheckDriver(id, kSales), c.expected);
    ++id;
  }
  // No case reaches id 99, so this driver has no row.
  EXPECT_EQ(waybill::CheckDriver(99, kSales), DriverVerdict::Unknown);
}

TEST_F(CrewChecks, TheDriverStepRefusesOnlyWhenLicencesAreChecked) {
  // Deregistered on the sales date, so the same row is passed over in the first call and refused
  // in the second.
  AddDriver(3, kSales, 0, 0);
  waybill::UnitVariables crew;
  crew.UNIDAD = kUnit;
  crew.TXTUNIDAD = "ECO-7";
  crew.OPERADOR = 3;
  crew.TXTOPERADOR = "OPERADOR 3";
  ScriptedDialogue dialogue;

  // The switch covers more than licences: with it off, even a deregistered driver stays in the
  // form.
  settings.checkLicences = false;
  EXPECT_FALSE(waybill::DriverStep(crew, settings, dialogue.Get()));
  EXPECT_EQ(crew.OPERADOR, 3u);
  EXPECT_TRUE(dialogue.told.empty());

  settings.checkLicences = true;
  EXPECT_TRUE(waybill::DriverStep(crew, settings, dialogue.Get()));
  EXPECT_EQ(dialogue.told, std::vector<std::string>{"Verifique la fecha de baja del operador . . . "});
  // A refusal empties the driver's id and text together and leaves the unit chosen.
  EXPECT_EQ(crew.OPERADOR, 0u);
  EXPECT_TRUE(crew.TXTOPERADOR.Blank());
  EXPECT_EQ(crew.UNIDAD, kUnit);
  EXPECT_EQ(std::string(crew.TXTUNIDAD.Clip()), "ECO-7");
}

// The class has the same name as the function it tests, so Run has to call that one as
// waybill::UnitStep.
class UnitStep : public CrewChecks {
 protected:
  // The refusal test calls this between cases on the same object, so the form's variables are
  // emptied here and do not rely on their initial values.
  void SetUp() override {
    CrewChecks::SetUp();
    AddUnitType(1, "2.50");
    AddDriver(3, 0, 0, 0);
    AddTrailer(21, "CAJA-21");
    AddTrailer(22, "CAJA-22");
    AddTrailer(23, "DOLLY-23");
    AddVatType(1, 16);
    AddConcept(3, "CPAC", 1);
    crew = {};
    mod = {};
    loc = {};
    doc = KVL02800{};
    goods.clear();
    charges.clear();
    dialogue = ScriptedDialogue{};
    // Values left from an earlier choice. No row has these ids, so a test can tell a kept value
    // from one brought in by the unit.
    crew.REMUNO = 91;
    crew.OPERADOR = 92;
    crew.TXTOPERADOR = "ANTES";
  }
  // Call it after the rows and variables are arranged. It puts the unit in the form as just
  // chosen, and the step then changes the fixture's members in place, where the tests read them.
  waybill::UnitStepOutcome Run() {
    crew.UNIDAD = kUnit;
    crew.TXTUNIDAD = "ECO-7";
    return waybill::UnitStep(crew, settings, mod, loc, doc, goods, charges, dialogue.Get());
  }
  waybill::UnitVariables crew;
  waybill::ModVariables mod;
  waybill::FreightVariables loc;
  KVL02800 doc{};
  std::vector<KVL02910> goods;
  std::vector<KVL02820> charges;
  ScriptedDialogue dialogue;
};

// The unit's own driver is 3 and its first trailer 21; finding 92 and 91 afterwards shows that a
// refused unit brings nothing in.
TEST_F(UnitStep, ARefusalEmptiesTheUnitAndKeepsDriverAndTrailers) {
  struct Case {
    const char* what;
    std::function<void()> arrange;
    std::vector<std::string> told;
  };
  const std::vector<Case> cases = {
      {"deregistered", [] { AddUnit(kUnit, [] { UNI.KVL03232 = kTraffic; }); },
       {"Verifique la fecha de baja de la unidad . . . "}},
      {"policy", [] { AddUnit(kUnit, [] { UNI.KVL03229 = kTraffic; }); },
       {"Verifique vencimiento de poliza de seguro de la unidad . . . "}},
      {"open order, silently",
       [] {
         // This refusal gives no message, so the outcome and the emptied unit are its only signs.
         AddUnit(kUnit);
         AddWorkOrder(1, kUnit, "Unidad", kDeparture, 0);
       },
       {}},
      {"maintenance",
       [] {
         AddUnit(kUnit);
         AddTask(1, 30, 0, 1, 5, 0);
         AddService(1, kUnit, kMaintenance - 31, 0);
       },
       {"Verifique los mantenimientos que le corresponden a la unidad . . . "}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    c.arrange();
    const auto outcome = Run();
    EXPECT_TRUE(outcome.refused);
    EXPECT_EQ(dialogue.told, c.told);
    EXPECT_EQ(crew.UNIDAD, 0u);
    EXPECT_TRUE(crew.TXTUNIDAD.Blank());
    EXPECT_EQ(crew.OPERADOR, 92u);
    EXPECT_EQ(std::string(crew.TXTOPERADOR.Clip()), "ANTES");
    EXPECT_EQ(crew.REMUNO, 91u);
    EXPECT_TRUE(dialogue.asked.empty());
  }
}

// The unit type's factor 2.50 times the 100 in RKMS gives a charge of 250.00, and 16 % of that is
// the tax of 40.00.
TEST_F(UnitStep, AnAcceptedUnitBringsItsDriverTrailersAndCpacFactor) {
  AddUnit(kUnit);
  loc.ACPAC = 1;
  loc.CCPAC = 3;
  loc.TXTCPAC = "CPAC";
  loc.RKMS = 100;
  doc.KVL02832 = 16;
  // The charge to be recomputed: its concept 3 is the one in CCPAC.
  charges.push_back(KVL02820{});
  charges.back().KVL02823 = 3;
  const auto outcome = Run();
  EXPECT_FALSE(outcome.refused);
  EXPECT_TRUE(outcome.chargesRecomputed);
  EXPECT_EQ(crew.UNIDAD, kUnit);
  EXPECT_EQ(crew.OPERADOR, 3u);
  EXPECT_EQ(std::string(crew.TXTOPERADOR.Clip()), "OPERADOR 3");
  // The second trailer is the unit's second, not its link trailer.
  EXPECT_EQ(crew.REMUNO, 21u);
  EXPECT_EQ(crew.REMDOS, 22u);
  EXPECT_EQ(std::string(crew.TXTREMUNO.Clip()), "CAJA-21");
  EXPECT_EQ(std::string(crew.TXTREMDOS.Clip()), "CAJA-22");
  EXPECT_EQ(Text(loc.FCPAC), "2.50");
  // No answer was scripted; the dialogue then answers yes, and the charges are recomputed.
  ASSERT_EQ(dialogue.asked.size(), 1u);
  EXPECT_EQ(Text(charges[0].KVL02824), "250.00");
  EXPECT_EQ(Text(charges[0].KVL02825), "40.00");
  EXPECT_TRUE(dialogue.told.empty());
}

// Missing data overwrites what the form held: driver 92 and trailer 91 become 0 and their texts
// blank.
TEST_F(UnitStep, AUnitWithoutTypeOrTrailersGivesZerosAndBlanks) {
  AddUnit(kUnit, [] {
    UNI.KVL03213 = 5;  // no such type
    UNI.KVL03220 = 0;
    UNI.KVL03235 = 0;
    UNI.KVL03237 = 0;
  });
  // A factor left from an earlier unit; it has to fall to 0.00 when the type has no row.
  loc.FCPAC = Decimal<11, 2>("9.00");
  loc.ACPAC = 1;
  loc.CCPAC = 3;
  loc.RKMS = 100;
  const auto outcome = Run();
  EXPECT_FALSE(outcome.refused);
  EXPECT_FALSE(outcome.chargesRecomputed);
  EXPECT_EQ(Text(loc.FCPAC), "0.00");
  EXPECT_EQ(crew.OPERADOR, 0u);
  EXPECT_TRUE(crew.TXTOPERADOR.Blank());
  EXPECT_EQ(crew.REMUNO, 0u);
  EXPECT_TRUE(crew.TXTREMUNO.Blank());
  EXPECT_TRUE(dialogue.asked.empty());
}

// No unit row is added. The step neither refuses nor fills anything, so the chosen unit stays with
// the earlier driver and trailer.
TEST_F(UnitStep, AUnitThatCannotBeReadChangesNothing) {
  const auto outcome = Run();
  EXPECT_FALSE(outcome.refused);
  EXPECT_EQ(crew.UNIDAD, kUnit);
  EXPECT_EQ(crew.OPERADOR, 92u);
  EXPECT_EQ(crew.REMUNO, 91u);
  EXPECT_TRUE(dialogue.told.empty());
}

}  // namespace
}  // namespace kvl::test
