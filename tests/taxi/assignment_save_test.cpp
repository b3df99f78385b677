// The assignment's save without its window: what it writes on the unit and
// its taxi data, all of it or none, and two stations handing out one unit
// or one driver at the same moment.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include "runtime/abc/files/open_tables.h"
#include "support/outside_sql.h"
#include "taxi/taxi_fixture.h"
#include "taxis/assignments.h"
#include "taxis/unit_assignment_document.h"

namespace kvl::test::assignment_save_test {
namespace {

// Calls the assignment document's save directly, with the record buffer filled as the form would
// leave it, and then reads back the unit's driver, the taxi data and the number of assignments.
// Save() is the way in for tests on one thread: it opens the tables, loads the row when there is
// one and hands over refusals or failures. TaxiStations skips that helper and saves from two
// threads released together. SetUp gives every test drivers 1 and 2 and units 10 and 11, none of
// them assigned.
class AssignmentSaveTest : public TaxiTest {
 protected:
  void SetUp() override {
    TaxiTest::SetUp();
    StoreDriver(1, "Juan Pérez");
    StoreDriver(2, "Pedro López");
    StoreUnit({.id = 10, .number = "T-10"});
    StoreUnit({.id = 11, .number = "T-11"});
  }
  // Saves an assignment as the form leaves it in the buffer (id 0: a new one).
  bool Save(const StoredAssignment& a, std::string* refusal = nullptr) {
    // Lives until the function returns, so the tables stay open for the fetch and the whole save.
    OpenTables open({&*Access::KVL20500, &*Access::KVL03210, &*Access::KVL20100, &*Access::KVL21500,
                     &*Access::KVL03220, &*Access::KVL03600});
    FileManager& rows = *Access::KVL20500;
    std::int64_t position = 0;
    bool inserting = true;
    // Clears what an earlier call left in the shared record, its id included, so that a new
    // assignment starts empty.
    rows.ClearBuffer();
    // An existing row is fetched for two reasons: the save needs its position, and the fields not
    // set below keep their stored values. A new one goes in with position 0 and inserting true.
    if (a.id != 0) {
      TAUNI.KVL20501 = a.id;
      EXPECT_EQ(rows.TryFetch(KVL20500::PKID_ASIGNACION), Level::Benign);
      position = rows.Position();
      inserting = false;
    }
    // These come after the fetch, which would otherwise overwrite them with the stored values. For
    // a return, this is where the delivered date and reason enter the record.
    TAUNI.KVL20505 = a.driver;
    TAUNI.KVL20506 = a.unit;
    TAUNI.KVL20504 = a.assigned;
    TAUNI.KVL20511 = a.delivered;
    TAUNI.KVL20512 = a.reason;
    taxis::UnitAssignmentDocument save;
    SaveFailure failure;
    const bool saved = save.Save(position, inserting, failure);
    // A refusal by the document's own checks comes first; only when there is none does the text of
    // the failed write stand in.
    if (refusal) *refusal = save.Refusal().empty() ? failure.text : save.Refusal();
    // A caller that passes a string expects a possible refusal and checks it itself. Without one,
    // an unsaved assignment fails the test, with the details of the failure.
    if (!saved && !refusal)
      ADD_FAILURE() << "not saved: " << save.Refusal() << failure.text << " message " << failure.message << " file "
                    << (failure.file ? failure.file->Stored().label : "-") << " op " << static_cast<int>(failure.op) << " " << failure.error.text << " reported " << failure.reported;
    return saved;
  }
  void ExecOwn(const std::string& sql) { ExecOutside(folder + "Kavrel.db", sql); }
};

TEST_F(AssignmentSaveTest, AnOpenAssignmentNamesTheDriverOnTheUnitAndAReturnDatesIt) {
  ASSERT_TRUE(Save({.driver = 1, .unit = 10, .assigned = 80000}));
  EXPECT_EQ(UnitDriver(10), 1u);
  // No taxi data was stored for unit 10, so the save had to create this row. The last two parts
  // are the assigned and delivered dates, and 0 means not returned.
  EXPECT_EQ(TaxiData(10), "0.00:0:0:80000:0") << "made with rent, taximeter and frequency 0";
  // Returned: only the dates change, the unit keeps its driver.
  ASSERT_TRUE(Save({.id = 1, .driver = 1, .unit = 10, .assigned = 80000, .delivered = 80005, .reason = 1}));
  EXPECT_EQ(UnitDriver(10), 1u);
  EXPECT_EQ(TaxiData(10), "0.00:0:0:80000:80005");
  EXPECT_EQ(Count(Access::KVL20500), 1);
}

TEST_F(AssignmentSaveTest, AReturnWritesNothingOnceTheUnitNamesAnotherDriver) {
  // Unit 10 already exists from SetUp without a driver, so the table is emptied before it is
  // stored again with driver 2.
  Empty(Access::KVL03210);
  StoreUnit({.id = 10, .number = "T-10", .driver = 2});
  StoreTaxiData(10, 80002, 0);
  StoreAssignment({.id = 1, .driver = 1, .unit = 10, .assigned = 80000});
  ASSERT_TRUE(Save({.id = 1, .driver = 1, .unit = 10, .assigned = 80000, .delivered = 80001, .reason = 1}));
  EXPECT_EQ(UnitDriver(10), 2u);
  // The assignment being returned is driver 1's, but the unit names driver 2. Both dates therefore
  // stay as stored, 80002 and 0, and the 80001 of the return does not reach them.
  EXPECT_EQ(TaxiData(10), "0.00:0:0:80002:0");
}

TEST_F(AssignmentSaveTest, AFailureAfterTheRowLeavesNeitherTheRowNorTheUnitChanged) {
  { OpenTables created({&*Access::KVL20500, &*Access::KVL20100, &*Access::KVL03210}); }
  struct Case {
    const char* what;
    const char* trigger;
  };
  for (const Case& c : {Case{"the unit's driver", "UPDATE ON KVL03210"}, Case{"its taxi data", "INSERT ON KVL20100"}}) {
    SCOPED_TRACE(c.what);
    // SQLite can only put a trigger on a table that exists, which is why the three tables are
    // opened once at the top of the test.
    ExecOwn(std::string("CREATE TRIGGER refused BEFORE ") + c.trigger + " BEGIN SELECT RAISE(ABORT, 'forzado'); END");
    std::string refusal;
    EXPECT_FALSE(Save({.driver = 1, .unit = 10, .assigned = 80000}, &refusal));
    EXPECT_EQ(refusal, "No se pudo actualizar tabla de Unidades ...");
    // The assignment row is gone too, although the write that failed was to another table. Here
    // the save has to undo its own earlier work.
    EXPECT_EQ(Count(Access::KVL20500), 0);
    EXPECT_EQ(UnitDriver(10), 0u);
    EXPECT_EQ(TaxiData(10), "");
    ExecOwn("DROP TRIGGER refused");
  }
  // With the triggers dropped the same assignment is saved, so the refusals came from them and no
  // leftover row stands in the way.
  EXPECT_TRUE(Save({.driver = 1, .unit = 10, .assigned = 80000}));
}

TEST_F(AssignmentSaveTest, TheSaveChecksWhatIsStoredLeavingItsOwnRowOut) {
  ASSERT_TRUE(Save({.driver = 1, .unit = 10, .assigned = 80000}));
  std::string refusal;
  // Another unit for a driver who holds one; the held unit for another driver.
  EXPECT_FALSE(Save({.driver = 1, .unit = 11, .assigned = 80001}, &refusal));
  EXPECT_EQ(refusal, "El Operador tiene asignado Unidad 10 ...");
  EXPECT_FALSE(Save({.driver = 2, .unit = 10, .assigned = 80001}, &refusal));
  EXPECT_EQ(refusal, "La unidad esta asignada al operador 1 ...");
  EXPECT_EQ(Count(Access::KVL20500), 1);
  // Its own row changed (notes, the same hand-over) passes.
  EXPECT_TRUE(Save({.id = 1, .driver = 1, .unit = 10, .assigned = 80000}));
  // Once returned the unit is free; its driver from the day after.
  ASSERT_TRUE(Save({.id = 1, .driver = 1, .unit = 10, .assigned = 80000, .delivered = 80003, .reason = 1}));
  // The two rules differ by a day. Returned on 80003, unit 10 can go to driver 2 on 80003, but
  // driver 1 can take unit 11 only from 80004.
  EXPECT_FALSE(Save({.driver = 1, .unit = 11, .assigned = 80003}, &refusal)) << "returned on that day";
  EXPECT_TRUE(Save({.driver = 2, .unit = 10, .assigned = 80003}, &refusal)) << refusal;
  EXPECT_TRUE(Save({.driver = 1, .unit = 11, .assigned = 80004}, &refusal)) << refusal;
  EXPECT_EQ(UnitDriver(10), 2u);
  EXPECT_EQ(UnitDriver(11), 1u);
}

// Counts shared by both station threads, hence atomic. Refused means the document's checks said
// no, failed means the save broke off for another reason.
struct Outcome {
  std::atomic<int> done{0}, saved{0}, refused{0}, failed{0};
};

class TaxiStations : public AssignmentSaveTest {
 protected:
  // A station on a thread of its own saves a new assignment at the moment
  // the other does.
  void Station(ULONG driver, ULONG unit, std::atomic<int>& ready, Outcome& outcome) {
    // Driver and unit are copied because Station() returns while the thread may still be starting.
    // The counters are references, so the caller must keep them alive until both threads are done.
    ui::START([driver, unit, &ready, &outcome] {
      {
        // The inner block closes before done is raised, so this object is already destroyed when
        // the test sees the station as finished.
        OpenTables open({&*Access::KVL20500, &*Access::KVL21500, &*Access::KVL03210, &*Access::KVL03220,
                         &*Access::KVL20100, &*Access::KVL03600});
        Access::KVL20500->ClearBuffer();
        TAUNI.KVL20505 = driver;
        TAUNI.KVL20506 = unit;
        TAUNI.KVL20504 = 80000;
        // Each station raises this once its record is filled and then spins until both have.
        // Opening the tables thus takes no part in the race, and the two saves start as close
        // together as possible.
        ++ready;
        while (ready < 2) std::this_thread::yield();
        taxis::UnitAssignmentDocument save;
        SaveFailure failure;
        if (save.Save(0, true, failure))
          ++outcome.saved;
        else
          ++(save.Refusal().empty() ? outcome.failed : outcome.refused);
      }
      ++outcome.done;
    });
  }
  void Wait(const Outcome& outcome) {
    // Waits at most 3000 times 10 milliseconds, about 30 seconds, so a station that hangs fails
    // the test and does not block it forever.
    for (int i = 0; i < 3000 && outcome.done < 2; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_EQ(outcome.done, 2);
  }
};

TEST_F(TaxiStations, OneUnitOrOneDriverHandedOutAtOnceOnlyOneSucceeds) {
  struct Case {
    const char* what;
    ULONG driverA, unitA, driverB, unitB;
  };
  // In the first case drivers 1 and 2 both want unit 10; in the second driver 1 is given units 10
  // and 11. Each station's request would be accepted if it came alone.
  for (const Case& c : {Case{"one unit", 1, 10, 2, 10}, Case{"one driver", 1, 10, 1, 11}}) {
    for (int round = 1; round <= 4; ++round) {
      SCOPED_TRACE(std::string(c.what) + " " + std::to_string(round));
      // The winner of the last round would make both stations be refused, so assignments and taxi
      // data are emptied. The units are stored anew because one of them now names a driver.
      for (const AccessRef& t : {Access::KVL20500, Access::KVL20100}) Empty(t);
      Empty(Access::KVL03210);
      StoreUnit({.id = 10, .number = "T-10"});
      StoreUnit({.id = 11, .number = "T-11"});
      // Must be new in each round: a counter already at 2 would let the first station go without
      // waiting for the other.
      std::atomic<int> ready{0};
      Outcome outcome;
      Station(c.driverA, c.unitA, ready, outcome);
      Station(c.driverB, c.unitB, ready, outcome);
      // A fatal assertion inside Wait() only leaves Wait(). This wrapper ends the test as well, so
      // the counts below are not read from an unfinished round.
      ASSERT_NO_FATAL_FAILURE(Wait(outcome));
      EXPECT_EQ(outcome.saved, 1);
      EXPECT_EQ(outcome.refused, 1);
      // The loser has to be turned away by the check on stored assignments; a save that broke off,
      // for instance on a locked database, would count as failed.
      EXPECT_EQ(outcome.failed, 0);
      EXPECT_EQ(Count(Access::KVL20500), 1);
    }
  }
}

}  // namespace
}  // namespace kvl::test
