// The purchase forecast: which services fall due (plans and last services,
// units by days and kilometres, trailers by days), the status filter by
// the open work orders, the parts summed per supplier and article against
// the stock of every warehouse, the printed page and the dialog's messages.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "maintenance/forecast/forecast.h"
#include "report/report_fixture.h"
#include "runtime/abc/files/open_tables.h"
#include "runtime/core/text.h"
#include "runtime/report/page.h"
#include "tables/drivers_routes.h"
#include "tables/stock.h"
#include "tables/suppliers.h"
#include "tables/units.h"
#include "tables/work_orders.h"
#include "tests/maintenance/maintenance_fixture.h"

namespace kvl::test::forecast_test {
namespace {

constexpr LONG kToday = 80'000;
// The dialog's title is how the tests address its window.
const std::string kDialog = "Pronóstico de Compras";

class ForecastTest : public MaintenanceTest {
 protected:
  // The nouns matter to the results here and not just to the titles: plans and work orders store
  // the noun as their kind, so "Tractor" and "Caja" must match what the tests store. The tables
  // are opened last, and if one of them fails the test body does not run.
  void SetUp() override {
    MaintenanceTest::SetUp();
    GLO.NOMBRES[1] = "Tractor";
    GLO.NOMBRES[2] = "Caja";
    GLO.KVLFECHA = kToday;
    for (AccessRef t : kTables) ASSERT_EQ(t->TryOpen(), Level::Benign);
  }
  // The tables are closed before the base fixture takes down what they stand on.
  void TearDown() override {
    for (AccessRef t : kTables) t->Close();
    MaintenanceTest::TearDown();
  }
  // These tables stay open from SetUp to TearDown, as most tests call the forecast's functions
  // directly and not through its dialog.
  static constexpr AccessRef kTables[] = {
      Access::KVL03210, Access::KVL03310, Access::KVL05100, Access::KVL05400, Access::KVL00400, Access::KVL09130,
      Access::KVL09410, Access::KVL09420, Access::KVL09110, Access::KVL09120, Access::KVL09800, Access::KVL09910};

  // The reading is the unit's present kilometres, from which those of the last service are
  // subtracted. A write-off date of 0 means that the unit is in use.
  void Unit(ULONG id, const std::string& number, ULONG reading = 0, LONG writtenOff = 0) {
    Store(Access::KVL03210, [&] {
      UNI.KVL03211 = id;
      UNI.KVL03212 = number;
      UNI.KVL03238 = reading;
      UNI.KVL03232 = writtenOff;
    });
  }
  void Trailer(ULONG id, const std::string& number, LONG writtenOff = 0) {
    Store(Access::KVL03310, [&] {
      REM.KVL03311 = id;
      REM.KVL03312 = number;
      REM.KVL03324 = writtenOff;
    });
  }
  // A task with its periods and notices, days then kilometres.
  void Task(ULONG id, ULONG days, ULONG noticeDays, ULONG kilometres = 0, ULONG noticeKilometres = 0) {
    // A notice of 0 switches its criterion off when the task's own last service is judged, however
    // long the period has been over. Both pairs at 0 give a task that can fall due only through a
    // plan.
    Store(Access::KVL09100, [&] {
      TMTO.KVL09101 = id;
      TMTO.KVL09102 = "Tarea " + std::to_string(id);
      TMTO.KVL09105 = days;
      TMTO.KVL09112 = noticeDays;
      TMTO.KVL09106 = kilometres;
      TMTO.KVL09113 = noticeKilometres;
    });
  }
  // The last service of a task on a unit (trailer false) or trailer.
  void Service(bool unit, ULONG task, ULONG equipment, ULONG date, ULONG kilometres = 0, ULONG hours = 0) {
    // Units and trailers keep their last services in two tables with fields of the same names, and
    // the flag chooses which one is filled. A date or kilometres of 0 mean that none were
    // recorded.
    Store(unit ? Access::KVL09110 : Access::KVL09120, [&] {
      if (unit) {
        TMUNI.KVL09111 = task;
        TMUNI.KVL09112 = equipment;
        TMUNI.KVL09113 = date;
        TMUNI.KVL09114 = kilometres;
        TMUNI.KVL09115 = hours;
      } else {
        TMREM.KVL09111 = task;
        TMREM.KVL09112 = equipment;
        TMREM.KVL09113 = date;
        TMREM.KVL09114 = kilometres;
        TMREM.KVL09115 = hours;
      }
    });
  }
  // The kind is the noun for units or trailers. The periods belong to the plan itself and are
  // independent of those of its tasks, and each task is tied to the plan by a row of its own.
  void Plan(ULONG id, const std::string& kind, ULONG days, ULONG kilometres, const std::vector<ULONG>& tasks) {
    Store(Access::KVL09400, [&] {
      PMTO.KVL09401 = id;
      PMTO.KVL09402 = "Plan " + std::to_string(id);
      PMTO.KVL09403 = kind;
      PMTO.KVL09405 = days;
      PMTO.KVL09406 = kilometres;
    });
    for (const ULONG t : tasks)
      Store(Access::KVL09410, [&] {
        TPMTO.KVL09422 = id;
        TPMTO.KVL09423 = t;
      });
  }
  // The row does not say whether the equipment is a unit or a trailer. With a unit 1 and a trailer
  // 1 on file, the kind of the plan decides which of them is meant.
  void Associate(ULONG plan, ULONG equipment, ULONG date, ULONG kilometres = 0) {
    Store(Access::KVL09420, [&] {
      PMEPO.KVL09421 = plan;
      PMEPO.KVL09422 = equipment;
      PMEPO.KVL09423 = date;
      PMEPO.KVL09424 = kilometres;
    });
  }
  // An order is open while its delivery date is 0. Its tasks are separate rows, and like a plan it
  // needs kind and number together to name one unit or trailer.
  void Order(ULONG id, const std::string& kind, ULONG equipment, ULONG delivered, const std::vector<ULONG>& tasks) {
    Store(Access::KVL09800, [&] {
      EMAN.KVL09801 = id;
      EMAN.KVL09805 = kind;
      EMAN.KVL09806 = equipment;
      EMAN.KVL09804 = delivered;
    });
    for (const ULONG t : tasks)
      Store(Access::KVL09910, [&] {
        TMAN.KVL09911 = id;
        TMAN.KVL09912 = t;
      });
  }
  // Suppliers and articles are identified either by a number or by a text key. The tests that use
  // a key leave the number at 0.
  void Supplier(ULONG number, const std::string& key, const std::string& name) {
    Store(Access::KVL00400, [&] {
      PRO.KVL00401 = number;
      PRO.KVL00401A = key;
      PRO.KVL00402 = name;
    });
  }
  void Article(ULONG number, const std::string& key, const std::string& name, const char* cost, ULONG supplier,
               const std::string& supplierKey = "") {
    Store(Access::KVL05100, [&] {
      ART.KVL05101 = number;
      ART.KVL05101A = key;
      ART.KVL05103 = name;
      ART.KVL05119 = Decimal<11, 2>(cost);
      ART.KVL05120 = supplier;
      ART.KVL05120A = supplierKey;
    });
  }
  // What a warehouse holds is the initial amount plus what came in less what went out: "2", "3"
  // and "1" make 4. The amounts are given as text so that they become exact decimals.
  void Stock(ULONG number, const std::string& key, ULONG warehouse, const char* initial, const char* in,
             const char* out) {
    Store(Access::KVL05400, [&] {
      EXIS.KVL05401 = number;
      EXIS.KVL05401A = key;
      EXIS.KVL05402 = warehouse;
      EXIS.KVL05411 = Decimal<11, 3>(initial);
      EXIS.KVL05412 = Decimal<11, 3>(in);
      EXIS.KVL05413 = Decimal<11, 3>(out);
    });
  }
  // The quantity is what one service of the task uses on one unit or trailer.
  void PartOf(ULONG task, ULONG number, const std::string& key, const char* quantity) {
    Store(Access::KVL09130, [&] {
      TREF.KVL09131 = task;
      TREF.KVL09132 = number;
      TREF.KVL09132A = key;
      TREF.KVL09133 = Decimal<11, 3>(quantity);
    });
  }
  // Clears what decides whether a task is due. Articles, suppliers, stock and parts are left
  // alone. A test that stores the same identifiers again in each case has to call this first.
  void EmptyAll() {
    for (AccessRef t : {Access::KVL03210, Access::KVL03310, Access::KVL09100, Access::KVL09400, Access::KVL09410,
                        Access::KVL09420, Access::KVL09110, Access::KVL09120, Access::KVL09800, Access::KVL09910})
      Empty(t);
  }
  // The due tasks of a run, "task kind equipment".
  std::vector<std::string> DueOf(const forecast::Selection& s) {
    // Each call fills fresh data, so runs do not mix, and the order is the one FindDue leaves. The
    // kind in the result is the fixed word "Unidad" or "Remolque", not the noun in use.
    forecast::Data d;
    forecast::FindDue(s, d);
    std::vector<std::string> due;
    for (const auto& t : d.QTAREAS) due.push_back(std::to_string(t.task) + " " + t.kind + " " + std::to_string(t.equipment));
    return due;
  }
  // Takes both kinds of equipment and leaves the other filters at their defaults, so a test
  // changes only the one it is about.
  static forecast::Selection All(LONG days = 0, LONG kilometres = 0) {
    forecast::Selection s;
    s.kind = "Todos";
    s.days = days;
    s.kilometres = kilometres;
    return s;
  }
};

TEST(ForecastDue, SincePeriodAndAnticipation) {
  // A task is due when the time since the last service plus the anticipation is greater than the
  // period: 25 + 5 against 30 is not, 26 + 5 is. A negative anticipation puts it off, so 35 - 5 is
  // not yet due. A period of 0 is never due. The time since can be negative, so it must not be
  // compared as unsigned, or -10 would turn into a huge number.
  const struct {
    std::int64_t since;
    ULONG period;
    LONG anticipation;
    bool due;
  } cases[] = {{30, 30, 0, false}, {31, 30, 0, true},   {25, 30, 5, false},  {26, 30, 5, true},
               {35, 30, -5, false}, {36, 30, -5, true}, {5000, 0, 100, false}, {0, 100, 101, true},
               {0, 100, 100, false}, {-10, 5, 0, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.since) + " " + std::to_string(c.period) + " " + std::to_string(c.anticipation));
    EXPECT_EQ(forecast::Due(c.since, c.period, c.anticipation), c.due);
  }
  // A last value of 0 means there was none, so the distance is 0 and not the whole 1000. A last
  // value above the present one gives a negative distance.
  EXPECT_EQ(forecast::Since(1000, 0), 0);
  EXPECT_EQ(forecast::Since(1000, 1200), -200);
}

// A task's last service on one unit or trailer, judged alone.
TEST_F(ForecastTest, LastServicesFallDueByTheirPeriodsAndNotices) {
  // Each case has one task and one unit or trailer and no plan, so the result can only come from
  // the task's own periods.
  const struct {
    const char* what;
    bool unit;
    ULONG days, noticeDays, kilometres, noticeKilometres;
    LONG ago;  // days since the last service; -1: no date
    // Unit kilometres are judged by reading less last service: 15001 - 10000 is 5001 and passes
    // the period of 5000, while 15000 only reaches it. With a date but no last kilometres the
    // distance counts as 0, whatever the reading, so only an anticipation above 5000 makes the
    // task due.
    ULONG lastKilometres, reading;
    LONG anticipationDays, anticipationKilometres;
    // With neither date nor kilometres nothing is due, even with an anticipation far beyond both
    // periods. A unit can do with kilometres alone, but a trailer needs a date: kilometres on its
    // last service do not stand in for it, and an anticipation of 90000 kilometres does not move
    // it.
    bool due;
  } cases[] = {
      {"31 days of 30", true, 30, 5, 0, 0, 31, 0, 0, 0, 0, true},
      {"30 days of 30", true, 30, 5, 0, 0, 30, 0, 0, 0, 0, false},
      {"26 days, 5 ahead", true, 30, 5, 0, 0, 26, 0, 0, 5, 0, true},
      {"25 days, 5 ahead", true, 30, 5, 0, 0, 25, 0, 0, 5, 0, false},
      {"36 days, 5 behind", true, 30, 5, 0, 0, 36, 0, 0, -5, 0, true},
      {"35 days, 5 behind", true, 30, 5, 0, 0, 35, 0, 0, -5, 0, false},
      {"no notice in days", true, 30, 0, 0, 0, 90, 0, 0, 0, 0, false},
      {"neither date nor kilometres", true, 30, 5, 5000, 100, -1, 0, 90000, 1000, 90000, false},
      {"kilometres passed", true, 0, 0, 5000, 100, 10, 10000, 15001, 0, 0, true},
      {"kilometres reached", true, 0, 0, 5000, 100, 10, 10000, 15000, 0, 0, false},
      {"no notice in kilometres", true, 0, 0, 5000, 0, 10, 10000, 90000, 0, 0, false},
      {"date, no kilometres, anticipation over the period", true, 0, 0, 5000, 100, 10, 0, 90000, 0, 5001, true},
      {"date, no kilometres, anticipation under the period", true, 0, 0, 5000, 100, 10, 0, 90000, 0, 4999, false},
      {"kilometres only, no date", true, 0, 0, 5000, 100, -1, 10000, 15001, 0, 0, true},
      {"trailer by days", false, 30, 5, 0, 0, 31, 0, 0, 0, 0, true},
      {"trailer never by kilometres", false, 0, 0, 5000, 100, 10, 10000, 0, 0, 90000, false},
      {"trailer without a date", false, 30, 5, 0, 0, -1, 10000, 0, 90, 0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The same task 4 and equipment 9 are stored again in each case, so the previous ones have to
    // go first.
    EmptyAll();
    Task(4, c.days, c.noticeDays, c.kilometres, c.noticeKilometres);
    if (c.unit)
      Unit(9, "T-09", c.reading);
    else
      Trailer(9, "C-09");
    // 31 days ago becomes the day 79969, and a negative count becomes the date 0, that is, no
    // date.
    Service(c.unit, 4, 9, c.ago < 0 ? 0 : static_cast<ULONG>(kToday - c.ago), c.lastKilometres);
    const std::vector<std::string> due = DueOf(All(c.anticipationDays, c.anticipationKilometres));
    EXPECT_EQ(due, c.due ? std::vector<std::string>{std::string("4 ") + (c.unit ? "Unidad" : "Remolque") + " 9"}
                         : std::vector<std::string>{});
  }
}

// Plans fall due by their own periods with the dialog's anticipation; their
// tasks in the range are listed once per equipment, however many tests
// hold; written-off equipment and a plan of the other kind are passed over.
TEST_F(ForecastTest, PlansListTheirTasksOncePerEquipment) {
  // With no period and no notice these tasks never fall due by themselves, so wherever they appear
  // a plan has brought them in. Task 6 below has its own period and can arrive both ways.
  for (ULONG t : {1, 2, 3, 5}) Task(t, 0, 0);
  Task(6, 30, 5);
  // Unit 1 passes both limits of this plan, with 61 days of 60 and 52000 - 41000 = 11000
  // kilometres of 10000. Its tasks must still come out once each.
  Plan(1, "Tractor", 60, 10000, {1, 2, 6});
  Plan(2, "Caja", 90, 0, {3});
  Plan(3, "Tractor", 365, 0, {5});
  Unit(1, "T-01", 52000);
  Unit(2, "T-02", 20000);
  Unit(3, "T-03", 90000, kToday - 10);  // written off
  Trailer(1, "C-01");
  Associate(1, 1, kToday - 61, 41000);  // due by days and by kilometres
  Service(true, 6, 1, kToday - 40);     // task 6 due by its own service too
  Associate(3, 1, kToday - 10);         // not due
  Associate(1, 2, kToday - 10, 15000);  // not due (5000 of 10000 km)
  Associate(1, 3, kToday - 400, 1);     // written off
  Associate(2, 1, kToday - 91);         // trailer 1's plan; the unit 1 association of a trailer plan
  Associate(2, 2, 0, 0);                // neither date nor kilometres
  // The units come before the trailers. Task 6 is due through the plan and through its own service
  // 40 days ago, yet it is listed once.
  EXPECT_EQ(DueOf(All()), (std::vector<std::string>{"1 Unidad 1", "2 Unidad 1", "6 Unidad 1", "3 Remolque 1"}));

  forecast::Selection s = All();
  // Both ends of the range belong to it, and it applies to the tasks within a plan: of plan 1 only
  // task 2 is left.
  s.taskFrom = 2;
  s.taskTo = 3;
  EXPECT_EQ(DueOf(s), (std::vector<std::string>{"2 Unidad 1", "3 Remolque 1"}));
  // A final task of 0 means no upper limit. The initial task is still 2, so task 6 comes back and
  // task 1 stays out.
  s.taskTo = 0;
  s.kind = "Tractor";
  EXPECT_EQ(DueOf(s), (std::vector<std::string>{"2 Unidad 1", "6 Unidad 1"}));
  // Starts from a new selection, because the task range would otherwise carry over. The kind is
  // chosen by the noun.
  s = All(0, 0);
  s.kind = "Caja";
  EXPECT_EQ(DueOf(s), (std::vector<std::string>{"3 Remolque 1"}));
  s.kind = "Tractor";
  s.equipment = 2;
  EXPECT_TRUE(DueOf(s).empty());
  // The anticipation applies to the plan: 10 + 51 = 61 passes 60, though the kilometres are still
  // short. Task 6 comes with the plan even though unit 2 has no last service of it.
  s.days = 51;  // 10 days since, a 60-day period
  EXPECT_EQ(DueOf(s), (std::vector<std::string>{"1 Unidad 2", "2 Unidad 2", "6 Unidad 2"}));
}

// A task counts as programmed when an open order of that very equipment
// and kind names it; the kind compared whole, a unit noun of 15 characters
// included.
TEST_F(ForecastTest, TheStatusFilterFollowsTheOpenOrders) {
  const std::string noun = "Tractocamiones1";  // 15 characters
  ASSERT_EQ(noun.size(), 15u);
  // The noun is changed before the orders are stored, since they carry it as their kind. A
  // comparison that cuts the text short would no longer match order 1.
  GLO.NOMBRES[1] = noun;
  // Each service below is 40 days old against a period of 30, so all five are due before the
  // status is looked at.
  for (ULONG t : {1, 2, 3, 4}) Task(t, 30, 5);
  Unit(1, "T-01");
  Unit(2, "T-02");
  Trailer(1, "C-01");
  for (ULONG t : {1, 2, 3}) Service(true, t, 1, kToday - 40);
  Service(true, 4, 2, kToday - 40);
  Service(false, 1, 1, kToday - 40);
  Order(1, noun, 1, 0, {1});            // open: task 1 of unit 1 is programmed
  Order(2, noun, 1, kToday - 1, {2});   // delivered: no longer open
  Order(3, "Caja", 1, 0, {3});          // the trailer of the same id
  // Task 1 is not due on unit 2, where only task 4 is, so this order programs nothing. An order
  // matched by task alone, without its equipment, would go wrong here.
  Order(4, noun, 2, 0, {1});            // another unit
  // "Programadas" and "Pendientes" split the rows of "Todas" between them. Task 1 of trailer 1
  // stays pending although unit 1 has an open order with the same task and number.
  const struct {
    const char* status;
    std::vector<std::string> due;
  } cases[] = {
      {"Todas", {"1 Unidad 1", "2 Unidad 1", "3 Unidad 1", "4 Unidad 2", "1 Remolque 1"}},
      {"Programadas", {"1 Unidad 1"}},
      {"Pendientes", {"2 Unidad 1", "3 Unidad 1", "4 Unidad 2", "1 Remolque 1"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.status);
    forecast::Selection s = All();
    s.status = c.status;
    EXPECT_EQ(DueOf(s), c.due);
  }
}

// The parts of the due tasks summed per supplier and article, once per due
// equipment; the stock over every warehouse; a supplier filter; a supplier
// not on file printed as not defined.
TEST_F(ForecastTest, PartsAreSummedPerSupplierAndArticle) {
  // Three suppliers are on file, two by number and one by key, and a fourth is only named by an
  // article. This covers both ways of finding a supplier and the case where none is found.
  Supplier(7, "", "Refaccionaria Norte");
  Supplier(3, "", "Aceites del Bajío");
  Article(10, "", "Filtro de aceite", "120.50", 7);
  Article(11, "", "Aceite 15W40", "85.00", 3);
  Article(12, "", "Balata", "300.00", 9);  // supplier 9 is not on file
  Supplier(0, "NOR", "Norte");
  Article(0, "BUJ", "Bujía", "10.00", 0, "NOR");
  // Warehouses 0 and 4 hold 4 and 1 of article 10, which makes 5. Article 11 ends at -3, and a
  // negative stock is kept as it is rather than raised to 0.
  Stock(10, "", 0, "2", "3", "1");
  Stock(10, "", 4, "1", "0", "0");
  Stock(11, "", 0, "0", "0", "3");
  Task(1, 30, 5);
  Task(2, 30, 5);
  PartOf(1, 10, "", "1");
  PartOf(1, 11, "", "12.5");
  // A part whose article does not exist gives no row and does not stop the others.
  PartOf(1, 99, "", "4");  // no such article
  PartOf(2, 12, "", "2");
  PartOf(2, 10, "", "2");
  PartOf(2, 0, "BUJ", "4");
  Unit(1, "T-01");
  Unit(2, "T-02");
  Unit(3, "T-03");
  // Task 1 is due on three units and task 2 on unit 1 only. Article 10 therefore needs 3 x 1 + 1 x
  // 2 = 5, and article 11 needs 3 x 12.5 = 37.5.
  for (ULONG u : {1, 2, 3}) Service(true, 1, u, kToday - 31);
  Service(true, 2, 1, kToday - 31);
  forecast::Data d;
  forecast::Fill(All(), d);
  std::vector<std::string> rows;
  // Each row is put into one text so that a difference shows the whole row. The figures are
  // quantity, stock, difference, cost and total.
  for (const forecast::Row& r : d.QIMPRIME.Rows())
    rows.push_back(r.QPROVEE + " " + r.QNOMBRE + " " + std::to_string(r.QNREFACCION) + " " + r.QDESCRIP + " " +
                   r.QCANTIDAD.ToString() + " " + r.QEXIST.ToString() + " " + r.QDIFER.ToString() + " " +
                   r.QCOSTO.ToString() + " " + r.QTOTAL.ToString());
  // The difference is stock less quantity, so a shortage is negative: -3 - 37.5 = -40.5. The total
  // is the full quantity times the cost, 37.5 x 85 = 3187.50, whatever is in stock. Rows go by
  // supplier number, with the supplier known by key, whose number is 0, in front.
  EXPECT_EQ(rows, (std::vector<std::string>{
                      "NOR Norte 0 Bujía 4.000 0.000 -4.000 10.00 40.00",
                      "3 Aceites del Bajío 11 Aceite 15W40 37.500 -3.000 -40.500 85.00 3187.50",
                      "7 Refaccionaria Norte 10 Filtro de aceite 5.000 5.000 0.000 120.50 602.50",
                      "9 NO DEFINIDO 12 Balata 2.000 0.000 -2.000 300.00 600.00"}));

  forecast::Selection s = All();
  s.supplierNumber = 7;
  // The same data is filled again on purpose: a single record shows that the four rows of the
  // first run are gone.
  forecast::Fill(s, d);
  ASSERT_EQ(d.QIMPRIME.Records(), 1u);
  EXPECT_EQ(d.QIMPRIME.Rows().front().QNREFACCION, 10);
  EXPECT_EQ(d.QIMPRIME.Rows().front().QCANTIDAD.ToString(), "5.000");
  s.supplierNumber = 8;
  forecast::Fill(s, d);
  EXPECT_EQ(d.QIMPRIME.Records(), 0u);
  // A number of 0 leaves the choice to the key. With the key empty as well, as in the first run,
  // all suppliers are taken.
  s.supplierNumber = 0;
  s.supplierKey = "NOR";
  forecast::Fill(s, d);
  ASSERT_EQ(d.QIMPRIME.Records(), 1u);
  EXPECT_EQ(d.QIMPRIME.Rows().front().QAREFACCION, "BUJ");
}

// Brings the pages down to lines with single spaces, no blanks at either end and no empty lines.
// The tests can then compare whole lines without depending on the column widths.
std::vector<std::string> Lines(const report::Pages& pages) {
  std::vector<std::string> out;
  for (const report::Page& p : pages) {
    const std::string page = report::ReadingText(p);
    std::size_t from = 0;
    // The limit includes the size of the text so that a last line without a line break is taken
    // too. When no break is left, the end becomes the size, and the next start lies beyond it and
    // ends the loop.
    while (from <= page.size()) {
      const std::size_t end = std::min(page.find('\n', from), page.size());
      std::string line;
      // A space is kept only after some other character, which drops leading ones and repeats. One
      // space can remain at the end, and the clip below removes it.
      for (char c : page.substr(from, end - from))
        if (c != ' ' || (!line.empty() && line.back() != ' ')) line += c;
      line = std::string(text::Clip(line));
      from = end + 1;
      if (!line.empty()) out.push_back(line);
    }
  }
  return out;
}

// Builds a row with its derived columns worked out from the given ones, so the printed figures
// agree with each other. A supplier with number 0 shows its key in their place.
forecast::Row PrintRow(LONG supplier, const char* key, const char* name, LONG article, const char* description,
                       const char* quantity, const char* stock, const char* cost) {
  forecast::Row r;
  r.QNPROVEE = supplier;
  r.QAPROVEE = key;
  r.QPROVEE = supplier != 0 ? std::to_string(supplier) : key;
  r.QNOMBRE = name;
  r.QNREFACCION = article;
  r.QDESCRIP = description;
  r.QCANTIDAD = Decimal<14, 3>(quantity);
  r.QEXIST = Decimal<14, 3>(stock);
  r.QCOSTO = Decimal<11, 2>(cost);
  r.QDIFER = Number(r.QEXIST) - Number(r.QCANTIDAD);
  // Three decimals of quantity times two of cost can give five, so the product is rounded to cents
  // before it is stored.
  r.QTOTAL = Round(Number(r.QCANTIDAD) * Number(r.QCOSTO), 2);
  return r;
}

// Each supplier heads its articles and closes with its total; the grand
// total ends the report; the three heading lines print under the company.
TEST_F(ForecastTest, ThePageGroupsBySupplierWithTotals) {
  forecast::Selection s = All(15);
  s.status = "Pendientes";
  // Only the initial task is set. The final one is still open, which the heading words as "Tarea
  // Final".
  s.taskFrom = 3;
  s.supplierNumber = 7;
  s.supplierName = "Refaccionaria Norte";
  s.equipment = 4;
  s.equipmentText = "T-04";
  forecast::Data d;
  forecast::FillHeading(s, d);
  EXPECT_EQ(d.ENCAB[0], "Pronóstico de Compras de Refacciones ordenado por proveedor, (Pendientes)");
  EXPECT_EQ(d.ENCAB[1], "( Días de Anticipación:   15 ), de la Tarea   3 a la Tarea Final");
  EXPECT_EQ(d.ENCAB[2], "Del proveedor Refaccionaria Norte, de T-04");
  // The name stays in the selection, yet with number 0 the supplier disappears from the heading
  // and the line begins with "De".
  s.supplierNumber = 0;
  forecast::FillHeading(s, d);
  EXPECT_EQ(d.ENCAB[2], "De T-04");

  // Two articles of one supplier and then one of another make the report change group once within
  // the page and close the last group at its end.
  d.QIMPRIME.Add(PrintRow(3, "", "Aceites del Bajío", 11, "Aceite 15W40", "37.5", "-3", "85"));
  d.QIMPRIME.Add(PrintRow(3, "", "Aceites del Bajío", 13, "Anticongelante", "2", "10", "50"));
  d.QIMPRIME.Add(PrintRow(0, "NOR", "Norte", 10, "Filtro de aceite", "5", "5", "120.5"));
  ScriptedUi ui;
  ui.answers = {1};
  RecordingPrinter printer;
  forecast::Print(d, ui, printer);
  const std::vector<std::string> lines = Lines(ui.previewed);
  // Gives the position of a line that must match as a whole. A missing line is reported by its
  // text and counts as lying behind all others.
  const auto at = [&](const std::string& t) {
    const auto found = std::find(lines.begin(), lines.end(), t);
    EXPECT_NE(found, lines.end()) << t;
    return found - lines.begin();
  };
  EXPECT_LT(at("Transportes Uno"), at(d.ENCAB[0]));
  // The heading is written out here rather than taken from d.ENCAB[1], because Lines has reduced
  // the padding before the 15 and the 3 to single spaces.
  EXPECT_LT(at("( Días de Anticipación: 15 ), de la Tarea 3 a la Tarea Final"), at("Refacción Descripción Cantidad Existencia Diferencia Costo Total"));
  EXPECT_LT(at("3 Aceites del Bajío"), at("11 Aceite 15W40 37.500 -3.000 -40.500 85.00 3,187.50"));
  EXPECT_LT(at("11 Aceite 15W40 37.500 -3.000 -40.500 85.00 3,187.50"),
            at("13 Anticongelante 2.000 10.000 8.000 50.00 100.00"));
  // The supplier's total is 37.5 x 85 + 2 x 50 = 3,287.50. With the 602.50 of the second supplier
  // the grand total comes to 3,890.00.
  EXPECT_LT(at("13 Anticongelante 2.000 10.000 8.000 50.00 100.00"), at("Total del proveedor Aceites del Bajío 3,287.50"));
  EXPECT_LT(at("Total del proveedor Aceites del Bajío 3,287.50"), at("NOR Norte"));
  EXPECT_LT(at("NOR Norte"), at("10 Filtro de aceite 5.000 5.000 0.000 120.50 602.50"));
  EXPECT_LT(at("10 Filtro de aceite 5.000 5.000 0.000 120.50 602.50"), at("Total del proveedor Norte 602.50"));
  EXPECT_LT(at("Total del proveedor Norte 602.50"), at("TOTAL GENERAL: 3,890.00"));
}

// The dialog refuses a final task below the initial one and says when
// nothing falls due; a run with rows goes to the previewer and the dialog
// stays.
TEST_F(ForecastTest, TheDialogChecksTheRangeAndPrints) {
  // Both tasks are on file, but only task 5 has a service behind it, 31 days old against a period
  // of 30. The one part tied to it is all that the final report can contain.
  Task(3, 30, 5);
  Task(5, 30, 5);
  Unit(1, "T-01");
  Service(true, 5, 1, kToday - 31);
  Article(10, "", "Filtro de aceite", "120.50", 7);
  Supplier(7, "", "Refaccionaria Norte");
  PartOf(5, 10, "", "1");
  ui::START(ParametrosPronostico);
  ASSERT_TRUE(server->WaitWindow(kDialog));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(Shown(kDialog, "LOC:TXTTAREAINI"), "Inicial");
  EXPECT_EQ(Shown(kDialog, "LOC:TXTPROVEEDOR"), "( 0 = TODOS )");
  EXPECT_EQ(Shown(kDialog, "LOC:TEQUIPO"), "Tractor");
  // A task not on file opens the task list; leaving it keeps no task.
  KVL_OK(server->Type(kDialog, "LOC:TAREAINI", "9"));
  ASSERT_TRUE(server->WaitWindow("Tareas de Mantenimiento"));
  ASSERT_TRUE(server->Settle());
  KVL_OK(server->Press("Tareas de Mantenimiento", "&Cierra"));
  ASSERT_TRUE(server->WaitWindow(kDialog));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(Shown(kDialog, "LOC:TAREAINI"), "0");
  EXPECT_EQ(Shown(kDialog, "LOC:TXTTAREAINI"), "Inicial");
  // Both numbers exist, so no task list opens over the dialog. Only their order is wrong, 5 to 3,
  // and that is noticed when the report is asked for.
  KVL_OK(server->Type(kDialog, "LOC:TAREAINI", "5"));
  KVL_OK(server->Type(kDialog, "LOC:TAREAFIN", "3"));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(Shown(kDialog, "LOC:TXTTAREAINI"), "Tarea 5");
  KVL_OK(server->Press(kDialog, "&Reporte"));
  const ui::ShownMessage range = Box();
  EXPECT_EQ(range.text, "Rango de tareas de mantenimiento no procede ...");
  EXPECT_EQ(range.caption, "A V I S O ");
  ASSERT_TRUE(server->Settle());

  // A range of one task is accepted. The initial 5 is still in its field, as the refused report
  // left the dialog's entries alone.
  KVL_OK(server->Type(kDialog, "LOC:TAREAFIN", "5"));
  // No work order is stored, so no due task counts as programmed and the run ends without rows.
  KVL_OK(server->PickEntry(kDialog, "LOC:ESTATUS", "Programadas"));
  ASSERT_TRUE(server->Settle());
  KVL_OK(server->Press(kDialog, "&Reporte"));
  const ui::ShownMessage nothing = Box();
  EXPECT_EQ(nothing.text, "No hay registros para imprimir ,,,");
  ASSERT_TRUE(server->Settle());

  // Without the status filter task 5 is due again and its part brings in the supplier.
  KVL_OK(server->PickEntry(kDialog, "LOC:ESTATUS", "Todas"));
  ASSERT_TRUE(server->Settle());
  const std::vector<std::string> texts = PrintListReport(*server, printed, kDialog, "Preliminar", "&Reporte");
  EXPECT_NE(std::find(texts.begin(), texts.end(), "Refaccionaria Norte"), texts.end());
  EXPECT_NE(std::find(texts.begin(), texts.end(), "TOTAL GENERAL:"), texts.end());
  // The dialog has to be there again after the preview, and only then does the test end it.
  ASSERT_TRUE(server->WaitWindow(kDialog));
  Finish(kDialog);
}

}  // namespace
}  // namespace kvl::test
