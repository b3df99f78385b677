// The early-service check: each measure at, under and over its tolerance,
// a measure without period or last value, an overdue task; on the tables,
// a task that does not validate, one never serviced, and a trailer order
// read from the trailers' register and hours. Who may authorise.
#include <gtest/gtest.h>

#include <string>

#include "maintenance/work_orders/early_service.h"
#include "runtime/abc/files/open_tables.h"
#include "tests/woform/woform_fixture.h"

namespace kvl::test::early_service_test {
namespace {

using workorders::EarlyTerm;

TEST(EarlyServiceTerms, RemainingAgainstTolerance) {
  const struct {
    const char* name;
    EarlyTerm term;
    std::int64_t remaining;
    bool early;
  } cases[] = {
      // period 30 days, tolerance 5, last service day 1000
      {"20 days after: 10 remain", {1000, 30, 5, 1020}, 10, true},
      {"26 days after: 4 remain", {1000, 30, 5, 1026}, 4, false},
      {"25 days after: at the tolerance", {1000, 30, 5, 1025}, 5, false},
      {"tolerance 0, one remains", {1000, 30, 0, 1029}, 1, true},
      {"tolerance 0, due today", {1000, 30, 0, 1030}, 0, false},
      {"overdue by 70: not early", {1000, 30, 5, 1100}, -70, false},
      {"overdue beyond an unsigned wrap", {4000000000u, 10, 5, 4294967295u}, -294967285, false},
      {"no period", {1000, 0, 5, 900}, 0, false},
      {"no last value", {0, 30, 5, 0}, 0, false},
      {"kilometres: 5000 period, 500 tolerance, 4000 run", {100000, 5000, 500, 104000}, 1000, true},
      {"kilometres at 4500 run", {100000, 5000, 500, 104500}, 500, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(workorders::Remaining(c.term), c.remaining);
    EXPECT_EQ(workorders::TooEarly({c.term, EarlyTerm{}, EarlyTerm{}}), c.early);
    // The same term among the others in any place.
    EXPECT_EQ(workorders::TooEarly({EarlyTerm{}, EarlyTerm{}, c.term}), c.early);
  }
  // Any one measure early is enough, the others overdue or not.
  EXPECT_TRUE(workorders::TooEarly({EarlyTerm{1000, 30, 5, 1100}, EarlyTerm{100, 1000, 0, 200}, EarlyTerm{}}));
}

class EarlyServiceTest : public WorkOrderFormTest {
 protected:
  bool Needs(ULONG task, bool trailer, ULONG equipment, ULONG date, ULONG km) {
    return workorders::NeedsConsent(task, trailer, equipment, date, km);
  }
};

TEST_F(EarlyServiceTest, TheCheckReadsTheRegisterAndHoursOfTheOrdersKind) {
  StoreFullTask({.id = 10, .validates = 1, .days = 30, .kilometres = 5000, .hours = 100, .toleranceDays = 5,
                 .toleranceKm = 500, .toleranceHours = 10});
  StoreFullTask({.id = 11, .name = "Sin validar", .validates = 0, .days = 30, .toleranceDays = 5});
  StoreFullUnit(1, "T-1", 0, 1000);
  StoreFullTrailer(1, "R-1", 50);
  // Unit 1: serviced on day 80000 at 100000 km and 950 hours.
  StoreLastService(true, 10, 1, 80000, 100000, 950);
  StoreLastService(true, 11, 1, 80000, 0, 0);
  // Trailer 1: serviced on day 80000 at 45 hours (its 50 hours leave 95).
  StoreLastService(false, 10, 1, 80000, 0, 45);
  const struct {
    const char* name;
    ULONG task;
    bool trailer;
    ULONG equipment, date, km;
    bool needs;
  } cases[] = {
      {"unit: days, km and hours all due", 10, false, 1, 80030, 105000, false},
      {"unit: 10 days remain", 10, false, 1, 80020, 105000, true},
      {"unit: 1000 km remain", 10, false, 1, 80030, 104000, true},
      {"a task that does not validate", 11, false, 1, 80001, 0, false},
      {"never serviced on that unit", 10, false, 2, 80001, 0, false},
      {"a task that does not exist", 99, false, 1, 80001, 0, false},
      // trailer: 45 + 100 - 50 = 95 hours remain; 0 km is no term
      {"trailer: its own hours and register", 10, true, 1, 80030, 0, true},
  };
  // The unit's hours: 1040 make 10 remain, at the tolerance.
  Exec("UPDATE KVL03210 SET KVL03239 = 1040");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Needs(c.task, c.trailer, c.equipment, c.date, c.km), c.needs);
  }
  Exec("UPDATE KVL03210 SET KVL03239 = 1000");
  EXPECT_TRUE(Needs(10, false, 1, 80030, 105000)) << "50 hours remain over 10";
  // The trailer serviced later than the unit: the unit's row does not count.
  Exec("UPDATE KVL09120 SET KVL09115 = 0");
  EXPECT_FALSE(Needs(10, true, 1, 80030, 0));
}

TEST_F(EarlyServiceTest, WhoMayAuthorise) {
  StoreUser(1, "Juan Supervisor", "JSUP", "clave1", 1);
  StoreUser(2, "Pedro Taller", "PTAL", "clave2", 0);
  StoreUser(3, "Luis Mecanico", "LMEC", "clave3", 0);
  const struct {
    const char* name;
    const char* login;
    const char* typed;
    ULONG supervisor;
    ULONG expected;
  } cases[] = {{"a supervisor", "JSUP", "clave1", 2, 1},
               {"the maintenance supervisor", "PTAL", "clave2", 2, 2},
               {"a plain collaborator", "LMEC", "clave3", 2, 0},
               {"a wrong password", "JSUP", "clave2", 2, 0},
               {"the maintenance supervisor's wrong password", "PTAL", "clave1", 2, 0},
               {"an unknown login", "NADIE", "clave1", 2, 0},
               {"no login", "", "", 0, 0},
               {"no maintenance supervisor set", "PTAL", "clave2", 0, 0}};
  OpenTables open({&*Access::KVL01600});
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(workorders::Authoriser(c.login, c.typed, c.supervisor).value_or(0), c.expected);
  }
}

}  // namespace
}  // namespace kvl::test
