// The cash cut without its window: what it gathers, the pending rents, the
// closing in one transaction (stamps, lines, absences, ledger) and the
// checks made again inside it, and stations at once: two cutting one date,
// two cutting two dates, one saving a remittance while the cut is open.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "support/outside_sql.h"
#include "taxiday/day_fixture.h"
#include "taxis/cash_cut.h"

namespace kvl::test::cut_test {
namespace {

// The tables held open around gathering, closing and consulting a cut. The units and their taxi
// data belong here as well as the cash tables, because a driver's rent can come from his unit. A
// table newly used by the cut has to be added to this list. `&*` turns an access reference into
// the plain pointer OpenTables takes.
std::vector<FileManager*> CutTables() {
  return {&*Access::KVL20900, &*Access::KVL21900, &*Access::KVL20910, &*Access::KVL20800, &*Access::KVL21800,
          &*Access::KVL20830, &*Access::KVL20400, &*Access::KVL20600, &*Access::KVL03600, &*Access::KVL20850,
          &*Access::KVL20000, &*Access::KVL20100, &*Access::KVL03220, &*Access::KVL20810, &*Access::KVL20700,
          &*Access::KVL20720, &*Access::KVL03210};
}

// Gather and Close are separate steps, so a test can change the stored rows between them as
// another station would. Drivers 1 and 2 and concept 1 exist in each test; a test that uses
// another driver number either stores him or means him to be unknown.
class CutTest : public DayTest {
 protected:
  void SetUp() override {
    DayTest::SetUp();
    StoreDriver(1, "Juan Pérez");
    StoreDriver(2, "Pedro López");
    StoreConcept(1, "Papelería");
  }
  // The tables are closed again on return and the result is held by value, so nothing keeps the
  // day in step with the database afterwards. CloseCut has to make its checks anew for that
  // reason.
  taxis::CutDay Gather(ULONG date = kTuesday) {
    OpenTables open(CutTables());
    return taxis::BUSCADATOS(date);
  }
  // Fills the cut's row buffer and then closes. CloseCut works on `day` by reference and may
  // shrink it to what was really taken in, so read it again afterwards. After a successful closing
  // TMCOR still holds the stored row, which tests read directly for the totals.
  bool Close(taxis::CutDay& day, const char* counted, std::string* why = nullptr) {
    OpenTables open(CutTables());
    Access::KVL20900->ClearBuffer();
    TMCOR.KVL20901 = day.date;
    TMCOR.KVL20902 = 7;
    TMCOR.KVL20906 = N(counted);
    SaveFailure failure;
    const bool closed = taxis::CloseCut(day, failure);
    if (why) *why = failure.text;
    // A caller who passes no `why` expects success, so the refusal is reported here with its text
    // and the database's error. With `why`, judging the refusal is left to the caller.
    if (!closed && !why) ADD_FAILURE() << failure.text << " " << failure.error.text;
    return closed;
  }
  // Runs SQL straight against the database file, past the table layer, to bring about failures the
  // program itself would not cause.
  void ExecOwn(const std::string& sql) { ExecOutside(folder + "Kavrel.db", sql); }
};

// Remittances 1, 2 and 4 are uncut and bring 500 + 300 + 0 = 800. Expense 1 brings 150, so the cut
// should hold 800 - 150 = 650, and a count of 600 differs by -50. Driver 2 paid his rent on a
// remittance of the day before, which does not settle Tuesday's, so one rent stays pending.
TEST_F(CutTest, GathersEveryUncutRemittanceAndExpenseWhateverItsDate) {
  StoreDriverTaxi({.driver = 1, .days = "0010000"});
  StoreDriverTaxi({.driver = 2, .days = "0010000"});
  StoreRemittance({.number = 1, .driver = 1, .rent = "150", .paid = "500"});
  StoreRemittance({.number = 2, .driver = 2, .date = static_cast<ULONG>(kTuesday - 1), .rent = "150", .paid = "300"});
  // Already carries the date of a cut a week earlier. Taken in again, it would raise the payments
  // from 800 to 1700.
  StoreRemittance({.number = 3, .driver = 2, .paid = "900", .closed = static_cast<ULONG>(kTuesday - 7)});
  // No driver 9 is stored. His remittance must still be gathered, under the substitute name, or
  // its money would be missing from the cut.
  StoreRemittance({.number = 4, .driver = 9, .paid = "0"});
  StoreExpense(1, 1, "150", "0", "150");
  StoreExpense(2, 1, "80", "0", "80", kTuesday - 7);
  // The credit hangs from remittance 1 through KVL20811, and its description comes from the
  // movement type it names.
  Store(Access::KVL20810, [] {
    DCREM.KVL20811 = 1;
    DCREM.KVL20812 = kBonusType;
    DCREM.KVL20814 = N("25");
    DCREM.KVL20816 = 20;
    DCREM.KVL20817 = "buen conductor";
  });
  const taxis::CutDay day = Gather();
  ASSERT_EQ(day.refusal, "");
  // ASSERT rather than EXPECT, since the lines below index into the queue and would read past its
  // end if it were shorter.
  ASSERT_EQ(day.QREMISIONES.size(), 3u);
  EXPECT_EQ(day.QREMISIONES[0].QOPERADOR, "Juan Pérez");
  EXPECT_EQ(day.QREMISIONES[2].QOPERADOR, "NO DEFINIDO");
  EXPECT_EQ(day.paymentsTotal, N("800"));
  EXPECT_EQ(day.expensesTotal, N("150"));
  ASSERT_EQ(day.QGASTOS.size(), 1u);
  EXPECT_EQ(day.QGASTOS[0].QNOTA, "A       57");
  EXPECT_EQ(day.QGASTOS[0].QCONCEPTO, "Papelería");
  ASSERT_EQ(day.QCREDITOS.size(), 1u);
  EXPECT_EQ(day.QCREDITOS[0].QDESCRIP, "Bonificación");
  EXPECT_EQ(day.QCREDITOS[0].QAUTORIZO, "20");
  EXPECT_EQ(day.QCREDITOS[0].QMOTIVO, "buen conductor");
  EXPECT_EQ(taxis::Calculated(day), N("650"));
  EXPECT_EQ(taxis::Difference(day, N("600")), N("-50"));
  EXPECT_EQ(day.rents.size(), 1u) << "driver 2 paid no rent that day";
}

// Remittances the database fails to read would be a cut short of their
// payments: nothing is gathered, and the cut is refused with the reason.
TEST_F(CutTest, RemittancesTheDatabaseCannotReadRefuseTheCut) {
  StoreDriverTaxi({.driver = 1, .days = "0010000"});
  StoreRemittance({.number = 1, .driver = 1, .rent = "150", .paid = "500"});
  StoreExpense(1, 1, "150", "0", "150");
  // Opened before the rename, so that the failure comes while reading rows and not while opening
  // the table. Gather is not used here because it would open the tables itself, after the rename.
  OpenTables open(CutTables());
  // Another program takes the remittances' table away beneath the open
  // one, and puts it back after.
  ExecOwn("ALTER TABLE \"KVL20800\" RENAME TO \"KVL20800_away\"");
  const taxis::CutDay day = taxis::BUSCADATOS(kTuesday);
  // Put back before the checks, so a failed expectation does not leave the table away, and so the
  // second gathering below can succeed on the same open tables.
  ExecOwn("ALTER TABLE \"KVL20800_away\" RENAME TO \"KVL20800\"");
  // `rfind(text, 0) == 0` asks whether the refusal starts with the text. The size check after it
  // makes sure that something follows.
  EXPECT_EQ(day.refusal.rfind(taxis::kCutNotRead, 0), 0u) << day.refusal;
  EXPECT_GT(day.refusal.size(), std::string(taxis::kCutNotRead).size()) << "the database's reason follows";
  EXPECT_TRUE(day.QREMISIONES.empty() && day.QGASTOS.empty() && day.rents.empty());
  EXPECT_EQ(day.paymentsTotal, N("0"));
  EXPECT_EQ(day.expensesTotal, N("0"));
  const taxis::CutDay read = taxis::BUSCADATOS(kTuesday);
  EXPECT_EQ(read.refusal, "");
  EXPECT_EQ(read.paymentsTotal, N("500"));
}

// The rent charged is the driver's own if he has one, else his unit's, else the 150 of the
// settings. The debt is the ledger's balance of 120 plus that rent: 120 + 150 = 270, 120 + 170 =
// 290, 120 + 200 = 320. `faltas` is the stored absences plus one for this day, so 2 becomes 3.
TEST_F(CutTest, PendingRents) {
  struct Case {
    const char* what;
    bool taxiData;
    const char* days;
    const char* own;
    const char* unitRent;  // "" none
    // The date he was dropped, 0 if he was not. Dropped on the cut date he still owes that day;
    // dropped the day before he does not.
    LONG dropped;
    const char* paidRent;  // "" no remittance that day
    ULONG absences;
    // When false, the three expectations after it are not looked at.
    bool pending;
    const char* rent;
    ULONG faltas;
    const char* debt;
  };
  const std::vector<Case> cases = {
      {"his rent day, nothing paid", true, "0010000", "0", "", 0, "", 2, true, "150.00", 3, "270.00"},
      {"paid with rent 0 still owes", true, "0010000", "0", "", 0, "0", 0, true, "150.00", 1, "270.00"},
      {"paid rent", true, "0010000", "0", "", 0, "150", 0, false, "", 0, ""},
      {"not his rent day", true, "0100000", "0", "", 0, "", 0, false, "", 0, ""},
      {"the unit's rent", true, "0010000", "0", "170", 0, "", 0, true, "170.00", 1, "290.00"},
      {"his own rent", true, "0010000", "200", "170", 0, "", 0, true, "200.00", 1, "320.00"},
      {"no taxi data: a freight driver owes no rent", false, "", "0", "", 0, "", 0, false, "", 0, ""},
      {"no taxi data, his unit rented", false, "", "0", "170", 0, "", 0, false, "", 0, ""},
      {"dropped on the cut date", true, "0010000", "0", "", kTuesday, "", 0, true, "150.00", 1, "270.00"},
      {"dropped the day before", true, "0010000", "0", "", kTuesday - 1, "", 0, false, "", 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The cases reuse the same driver, unit and row numbers, so the rows of the case before must
    // go first.
    for (const AccessRef& t : {Access::KVL20400, Access::KVL20800, Access::KVL20100, Access::KVL03210,
                               Access::KVL03600, Access::KVL20600})
      Empty(t);
    StoreDriver(1, "Juan Pérez", c.dropped);
    StoreLedger(1, 1, kRentType, "100", "50", "30");  // balance 120
    StoreUnit({.id = 10, .number = "T-10", .driver = 1});
    if (*c.unitRent) StoreUnitRent(10, c.unitRent);
    if (c.taxiData) StoreDriverTaxi({.driver = 1, .days = c.days, .rent = c.own, .absences = c.absences});
    // A paid rent of "0" does store a remittance, which tells "handed in a remittance without
    // rent" apart from "handed in nothing". Both still owe the day.
    if (*c.paidRent) StoreRemittance({.number = 1, .driver = 1, .rent = c.paidRent});
    const taxis::CutDay day = Gather();
    ASSERT_EQ(day.rents.size(), c.pending ? 1u : 0u);
    if (!c.pending) continue;
    // Compares the whole line at once: date, driver, rent, absences and debt. With a single line,
    // the pending total equals its rent.
    EXPECT_EQ(day.rents[0], (taxis::CutRent{static_cast<ULONG>(kTuesday), 1, N(c.rent), c.faltas, N(c.debt)}));
    EXPECT_EQ(day.pendingTotal, N(c.rent));
  }
}

TEST_F(CutTest, ADateCutAlreadyOrNotARentDayIsRefused) {
  StoreCut(kTuesday);
  EXPECT_EQ(Gather().refusal, "El corte del día 14/12/2027 ya esta registrado ...");
  // The third character is Tuesday, the 0 here. A week after kTuesday is a Tuesday too, and it has
  // no cut yet, so the rent day alone decides this refusal.
  StoreTaxiSettings("1101111");
  EXPECT_EQ(Gather(kTuesday + 7).refusal, "El corte del día 21/12/2027 no procede ...");
  Empty(Access::KVL20000);
  EXPECT_EQ(Gather(kTuesday + 7).refusal, "El corte del día 21/12/2027 no procede ...") << "no settings";
  // A date that failed its checks is not saved either.
  StoreTaxiSettings();
  // The date is still free when gathered and is cut by another station before the closing. The
  // closing must find that out by itself, and must write no pending line.
  taxis::CutDay day = Gather(kTuesday + 7);
  StoreCut(kTuesday + 7);
  std::string why;
  EXPECT_FALSE(Close(day, "0", &why));
  EXPECT_EQ(why, "El corte del día 21/12/2027 ya esta registrado ...");
  EXPECT_EQ(Count(Access::KVL20910), 0);
}

// Driver 1 has a rent row of 100/50/30, and his 150 is added to its charges, giving 200. Driver 2
// has none, so a new row starts with 150 as its initial amount. Payments of 300 less expenses of
// 150 leave 150; counting 100 gives a difference of -50, which does not keep the cut from being
// saved. Two rents of 150 make the pending total of 300.
TEST_F(CutTest, TheClosingStampsChargesAndCountsAbsencesTogether) {
  StoreDriverTaxi({.driver = 1, .days = "0010000", .absences = 2});
  StoreDriverTaxi({.driver = 2, .days = "0010000"});
  StoreLedger(1, 1, kRentType, "100", "50", "30");
  StoreRemittance({.number = 1, .driver = 2, .date = static_cast<ULONG>(kTuesday - 1), .paid = "300"});
  StoreExpense(1, 1, "150", "0", "150");
  StoreDriver(3, "Luis Solís");  // a freight driver: no taxi data
  taxis::CutDay day = Gather();
  ASSERT_EQ(day.rents.size(), 2u) << "driver 3 without taxi data owes nothing";
  ASSERT_TRUE(Close(day, "100"));
  EXPECT_EQ(RemittanceCut(1), static_cast<ULONG>(kTuesday));
  EXPECT_EQ(ExpenseCut(1), static_cast<ULONG>(kTuesday));
  EXPECT_EQ(Absences(1), 3);
  EXPECT_EQ(Absences(2), 1);
  EXPECT_EQ(Absences(3), -1) << "no taxi data made for him";
  EXPECT_EQ(Ledger(3), (std::vector<std::string>{}));
  EXPECT_EQ(Ledger(1), (std::vector<std::string>{"1:100.00/200.00/30.00"}));
  EXPECT_EQ(Ledger(2), (std::vector<std::string>{"1:150.00/0.00/0.00"}));
  EXPECT_EQ(LedgerNote(2), "Renta pendiente al corte del día 14/12/2027");
  EXPECT_EQ(Count(Access::KVL20910), 2);
  // These read the buffer as the closing left it, so nothing that loads or clears a row of
  // KVL20900 may be put between the closing and here.
  EXPECT_EQ(Number(TMCOR.KVL20904), N("300"));
  EXPECT_EQ(Number(TMCOR.KVL20905), N("150"));
  EXPECT_EQ(Number(TMCOR.KVL20907), N("-50"));
  EXPECT_EQ(Number(TMCOR.KVL20908), N("300"));
  // Consulted afterwards, the cut shows what it took in.
  OpenTables open(CutTables());
  // Rebuilt from the database by the cut's date, not from `day`. The equal rents show that the
  // stored lines keep rent, absences and debt as they were charged.
  const taxis::CutDay stored = taxis::Stored(kTuesday);
  EXPECT_EQ(stored.QREMISIONES.size(), 1u);
  EXPECT_EQ(stored.QGASTOS.size(), 1u);
  EXPECT_EQ(stored.rents, day.rents);
  // The stamp, not the date, takes a remittance out of later gatherings.
  EXPECT_EQ(taxis::BUSCADATOS(kTuesday + 7).QREMISIONES.size(), 0u) << "taken by no later cut";
}

// The closing writes several tables, and each case makes one of those writes fail. Whichever it
// is, the remittance must stay unstamped, the absences unchanged, and the cut, its lines and the
// ledger empty.
TEST_F(CutTest, AFailedWriteOfTheClosingLeavesNothingAndSaysWhy) {
  StoreDriverTaxi({.driver = 1, .days = "0010000"});
  StoreRemittance({.number = 1, .driver = 2, .paid = "300"});
  { OpenTables created(CutTables()); }
  struct Case {
    const char* what;
    const char* trigger;
    const char* text;
  };
  for (const Case& c : {Case{"a ledger row", "INSERT ON KVL20600", "No se pudo actualizar tabla de adeudos ..."},
                        Case{"a pending line", "INSERT ON KVL20910",
                         "No se pudo actualizar tabla de operadores sin renta ..."},
                        Case{"the cut row", "INSERT ON KVL20900", ""},
                        Case{"an absence", "UPDATE ON KVL20400", ""}}) {
    SCOPED_TRACE(c.what);
    // In SQLite, RAISE(ABORT) undoes the failing statement but leaves the transaction open, so
    // rows written before it vanish only if the closing rolls back. That is what the counts below
    // check.
    ExecOwn(std::string("CREATE TRIGGER refused BEFORE ") + c.trigger + " BEGIN SELECT RAISE(ABORT, 'forzado'); END");
    // Gathered anew in each case, because a closing may have altered the day it was given.
    taxis::CutDay day = Gather();
    std::string why;
    EXPECT_FALSE(Close(day, "0", &why));
    if (*c.text) { EXPECT_EQ(why, c.text); }
    EXPECT_EQ(Count(Access::KVL20900), 0);
    EXPECT_EQ(Count(Access::KVL20910), 0);
    EXPECT_EQ(RemittanceCut(1), 0u);
    EXPECT_EQ(Absences(1), 0);
    EXPECT_EQ(Count(Access::KVL20600), 0);
    // The next case creates a trigger of the same name, and this one would also go on refusing
    // writes. The checks above are EXPECTs, so this line is reached even when one of them fails.
    ExecOwn("DROP TRIGGER refused");
  }
  // With no trigger left, the same rows close. The refusals above therefore came from the
  // triggers, and the failed attempts left nothing in the way.
  taxis::CutDay day = Gather();
  EXPECT_TRUE(Close(day, "0"));
}

// Adds nothing to CutTest; it gives the tests of several stations a suite name of their own, which
// a gtest filter can pick out.
class TaxiDayCutStations : public CutTest {};

// Another station saves a remittance paying the rent while the cut is open.
TEST_F(TaxiDayCutStations, ARemittanceSavedWhileTheCutIsOpenIsLeftForTheNextCut) {
  StoreDriverTaxi({.driver = 1, .days = "0010000"});
  StoreDriverTaxi({.driver = 2, .days = "0010000"});
  taxis::CutDay day = Gather();
  ASSERT_EQ(day.rents.size(), 2u);
  // Stored after the gathering, so `day` does not know it. The closing looks at the rents again:
  // driver 1 has now paid and drops out, which leaves one pending rent of 150. His remittance is
  // not stamped, since its money is not in this cut's totals.
  StoreRemittance({.number = 7, .driver = 1, .rent = "150", .paid = "150"});
  ASSERT_TRUE(Close(day, "0"));
  ASSERT_EQ(day.rents.size(), 1u);
  EXPECT_EQ(day.rents[0].driver, 2u);
  EXPECT_EQ(Ledger(1), std::vector<std::string>{});
  EXPECT_EQ(Absences(1), 0);
  EXPECT_EQ(RemittanceCut(7), 0u) << "saved after the gathering: left for the next cut";
  EXPECT_EQ(Number(TMCOR.KVL20908), N("150"));
}


// Both stations gather before either closes, so each believes the date is free. One closing must
// win and the other be refused, without a second charge or a second set of lines. The race is run
// three times because one round may happen to pass.
TEST_F(TaxiDayCutStations, TwoCutsOfOneDateSaveOnce) {
  for (int round = 1; round <= 3; ++round) {
    SCOPED_TRACE(round);
    for (const AccessRef& t : {Access::KVL20900, Access::KVL20910, Access::KVL20600, Access::KVL20800, Access::KVL20400})
      Empty(t);
    StoreDriverTaxi({.driver = 1, .days = "0010000"});
    StoreDriverTaxi({.driver = 2, .days = "0010000"});
    StoreRemittance({.number = 1, .driver = 2, .paid = "300"});
    // `ready` holds both threads until each has gathered, `done` tells the test that they are
    // finished, and `saved` counts the closings that succeeded. They are atomic because both
    // threads change them.
    std::atomic<int> ready{0}, done{0}, saved{0};
    for (int s = 0; s < 2; ++s)
      ui::START([&] {
        {
          OpenTables open(CutTables());
          taxis::CutDay day = taxis::BUSCADATOS(kTuesday);
          Access::KVL20900->ClearBuffer();
          TMCOR.KVL20901 = kTuesday;
          TMCOR.KVL20902 = 7;
          // Counted only after gathering and filling the row. Counted earlier, one station could
          // close before the other had read, and the two would not compete.
          ++ready;
          while (ready < 2) std::this_thread::yield();
          SaveFailure failure;
          if (taxis::CloseCut(day, failure)) ++saved;
        }
        // Outside the inner block, so the thread's tables are closed before the test sees it as
        // done and goes on to read or empty them.
        ++done;
      });
    // Waits up to 3000 times 10 ms, about thirty seconds, for both threads. They use this round's
    // locals by reference, so the round must not end before them.
    for (int i = 0; i < 3000 && done < 2; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_EQ(done, 2);
    EXPECT_EQ(saved, 1);
    EXPECT_EQ(Count(Access::KVL20900), 1);
    // Both drivers owe the rent: driver 2's remittance pays 300 but states no rent. Two lines, not
    // four, show that a single cut wrote them.
    EXPECT_EQ(Count(Access::KVL20910), 2);
    EXPECT_EQ(Ledger(1), (std::vector<std::string>{"1:150.00/0.00/0.00"}));
    EXPECT_EQ(RemittanceCut(1), static_cast<ULONG>(kTuesday));
  }
}

// Two stations cut two dates at once, both having gathered the same uncut
// remittance and expense: each is taken in by one cut alone, and each cut's
// totals and difference are those of what it stamped.
TEST_F(TaxiDayCutStations, TwoCutsOfTwoDatesCountAnUncutRemittanceOnce) {
  const ULONG dates[2] = {static_cast<ULONG>(kTuesday), static_cast<ULONG>(kTuesday + 1)};
  for (int round = 1; round <= 5; ++round) {
    SCOPED_TRACE(round);
    // The drivers' taxi data is emptied and not stored again, so no rents are pending and the
    // round is about the remittance, its credit and the expense.
    for (const AccessRef& t : {Access::KVL20900, Access::KVL20910, Access::KVL20600, Access::KVL20800,
                               Access::KVL20830, Access::KVL20400, Access::KVL20810})
      Empty(t);
    StoreRemittance({.number = 1, .driver = 2, .date = static_cast<ULONG>(kTuesday - 1), .paid = "150"});
    Store(Access::KVL20810, [] {
      DCREM.KVL20811 = 1;
      DCREM.KVL20812 = kBonusType;
      DCREM.KVL20814 = N("25");
    });
    StoreExpense(1, 1, "40", "0", "40");
    std::atomic<int> ready{0}, done{0}, saved{0};
    // Each thread writes the slot of its own number, so the two need no lock. `s` is captured by
    // value because the loop goes on changing it while the threads start.
    taxis::CutDay closed[2];
    for (int s = 0; s < 2; ++s)
      ui::START([&, s] {
        {
          OpenTables open(CutTables());
          taxis::CutDay day = taxis::BUSCADATOS(dates[s]);
          Access::KVL20900->ClearBuffer();
          TMCOR.KVL20901 = dates[s];
          TMCOR.KVL20902 = 7;
          TMCOR.KVL20906 = N("200");
          ++ready;
          while (ready < 2) std::this_thread::yield();
          SaveFailure failure;
          if (taxis::CloseCut(day, failure)) {
            closed[s] = day;
            ++saved;
          }
        }
        ++done;
      });
    for (int i = 0; i < 3000 && done < 2; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_EQ(done, 2);
    // The dates differ, so neither closing may refuse the other: both save, and one may take in
    // nothing.
    ASSERT_EQ(saved, 2);
    const ULONG taker = RemittanceCut(1);
    ASSERT_TRUE(taker == dates[0] || taker == dates[1]) << taker;
    OpenTables open(CutTables());
    Number payments, expenses;
    for (int s = 0; s < 2; ++s) {
      SCOPED_TRACE(s);
      ASSERT_TRUE(Fetch(KVL20900::PKFCORTE, dates[s]));
      const bool tookIt = dates[s] == taker;
      // Judged apart from the remittance by the expense's own stamp, so the test does not demand
      // that one cut take both.
      const bool tookExpense = dates[s] == ExpenseCut(1);
      EXPECT_EQ(Number(TMCOR.KVL20904).ToString(2), tookIt ? "150.00" : "0.00");
      EXPECT_EQ(Number(TMCOR.KVL20905).ToString(2), tookExpense ? "40.00" : "0.00");
      // Counted less what should be there. A cut that took both has 200 - (150 - 40) = 90, and one
      // that took nothing has 200 - 0 = 200. A difference worked out before the closing dropped
      // rows would not match the stored totals.
      EXPECT_EQ(Number(TMCOR.KVL20907).ToString(2),
                (Number(TMCOR.KVL20906) - (Number(TMCOR.KVL20904) - Number(TMCOR.KVL20905))).ToString(2))
          << "the difference of the stored totals";
      // Summed over the two cuts: 150 and 40 in the end, where a remittance counted twice would
      // give 300.
      payments = payments + Number(TMCOR.KVL20904);
      expenses = expenses + Number(TMCOR.KVL20905);
      // What the station holds after the closing (its ticket) is what it stamped.
      EXPECT_EQ(closed[s].paymentsTotal.ToString(2), Number(TMCOR.KVL20904).ToString(2));
      EXPECT_EQ(closed[s].QREMISIONES.size(), tookIt ? 1u : 0u);
      EXPECT_EQ(closed[s].QCREDITOS.size(), tookIt ? 1u : 0u) << "the credits of the remittances it stamped";
      EXPECT_EQ(closed[s].expensesTotal.ToString(2), Number(TMCOR.KVL20905).ToString(2));
      EXPECT_EQ(closed[s].QGASTOS.size(), tookExpense ? 1u : 0u);
      // Adds up the rows that carry this date, which checks the stored totals against the stamps
      // themselves.
      const taxis::CutDay stored = taxis::Stored(dates[s]);
      EXPECT_EQ(stored.paymentsTotal.ToString(2), Number(TMCOR.KVL20904).ToString(2)) << "the cut's total is what carries its date";
      EXPECT_EQ(stored.expensesTotal.ToString(2), Number(TMCOR.KVL20905).ToString(2));
    }
    EXPECT_EQ(payments.ToString(2), "150.00") << "the cuts' payments add up to the remittances";
    EXPECT_EQ(expenses.ToString(2), "40.00");
  }
}

}  // namespace
}  // namespace kvl::test
