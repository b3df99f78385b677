// The save of a remittance or provisional ticket without its window: the
// header, its lines and the posting stored together or not at all, the
// day's checks made again inside the save, and two stations charging one
// driver's rent of one date.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "support/outside_sql.h"
#include "taxiday/day_fixture.h"
#include "taxis/rent_rules.h"
#include "taxis/rent_paper_document.h"

namespace kvl::test::paper_save_test {
namespace {

using taxis::Line;
using taxis::Paper;

// Drives RentPaperDocument directly against a real database and then reads back the header, lines,
// ledger and absences. Most tests go through the Save helper of PaperSaveTest, which opens the
// tables listed here, fills the header buffer and hands over the charge and credit lines. Failures
// are forced with database triggers or by storing rows that another station could have written.
// The last fixture runs two saves on separate threads, released together, to see that one of them
// is refused.
std::vector<FileManager*> PaperTables() {
  return {&*Access::KVL20800, &*Access::KVL20820, &*Access::KVL20810, &*Access::KVL20850, &*Access::KVL20870,
          &*Access::KVL20860, &*Access::KVL20600, &*Access::KVL20400, &*Access::KVL21800, &*Access::KVL21900,
          &*Access::KVL20000, &*Access::KVL03600, &*Access::KVL20910, &*Access::KVL20100, &*Access::KVL20700};
}

class PaperSaveTest : public DayTest {
 protected:
  void SetUp() override {
    DayTest::SetUp();
    StoreDriver(1, "Juan Pérez");
    // The third digit makes Tuesday the rent day, counting from Sunday. The 2 absences are there
    // so that a posting which clears them can be told from one that did not happen.
    StoreDriverTaxi({.driver = 1, .days = "0010000", .absences = 2});
  }
  // Saves a new paper (number 0) or the stored one of that number with
  // the lines; the refusal or failure text in *why.
  bool Save(Paper paper, ULONG number, const char* rent, const std::vector<Line>& charges,
            const std::vector<Line>& credits, std::string* why = nullptr, ULONG date = 0) {
    OpenTables open(PaperTables());
    FileManager& header = paper == Paper::Remittance ? *Access::KVL20800 : *Access::KVL20850;
    std::int64_t position = 0;
    // Clears what an earlier save left in the row buffer, so that a new header does not inherit
    // it.
    header.ClearBuffer();
    taxis::Header h;
    if (number != 0) {
      EXPECT_TRUE(Fetch(paper == Paper::Remittance ? KVL20800::PKID_REMISION : KVL20850::PKID_REMISION, number));
      // The position tells the save which case it has: 0 is a new paper, another value is the
      // stored row to change.
      position = header.Position();
      // Reads the stored header first, so that fields not set below keep their stored values in a
      // change.
      h = taxis::ReadHeader(paper);
    }
    h.date = date ? date : static_cast<ULONG>(kTuesday);
    h.collaborator = 7;
    h.driver = 1;
    h.rent = N(rent);
    taxis::WriteHeader(paper, h);
    taxis::RentPaperDocument save(paper);
    SaveFailure failure;
    const bool saved = save.Save(position, charges, credits, failure);
    if (why) *why = failure.text;
    // A caller that expects a refusal passes why; without it an unsaved paper fails the test here,
    // with the reason.
    if (!saved && !why) ADD_FAILURE() << "not saved: " << failure.text << " " << failure.error.text;
    return saved;
  }
  void ExecOwn(const std::string& sql) { ExecOutside(folder + "Kavrel.db", sql); }
  // The initial 200 is an old balance of 50 plus the rent of 150; paying 150 leaves 50.
  const Line rentLine{.type = kRentType, .initial = N("200"), .amount = N("150"), .final_ = N("50")};
  const Line fineLine{.type = kFineType, .initial = N("300"), .amount = N("100"), .final_ = N("200")};
  const Line bonusLine{.type = kBonusType, .initial = N("80"), .amount = N("30"), .final_ = N("80"),
                       .authoriser = 20, .notes = "autorizado"};
};

TEST_F(PaperSaveTest, ANewRemittanceStoresHeaderLinesAndPostingTogether) {
  StoreLedger(1, 1, kRentType, "50");
  StoreLedger(2, 1, kFineType, "300");
  ASSERT_TRUE(Save(Paper::Remittance, 0, "150", {rentLine, fineLine}, {bonusLine}));
  OpenTables open(PaperTables());
  ASSERT_TRUE(Fetch(KVL20800::PKID_REMISION, 1)) << "numbered by the save";
  const taxis::Header h = taxis::ReadHeader(Paper::Remittance);
  // The save works out the totals from the lines: 150 + 100 = 250 charged, 30 credited, 250 - 30 =
  // 220 paid.
  EXPECT_EQ(h.charges, N("250"));
  EXPECT_EQ(h.credits, N("30"));
  EXPECT_EQ(h.paid, N("220"));
  EXPECT_EQ(taxis::StoredLines(Paper::Remittance, true, 1), (std::vector<Line>{rentLine, fineLine}));
  EXPECT_EQ(taxis::StoredLines(Paper::Remittance, false, 1), (std::vector<Line>{bonusLine}));
  // Each text is type:initial/charges/credits. The rent row gets the rent as a charge and the
  // payment as a credit, 50 + 150 - 150 = 50; the fine gets the payment alone, 300 - 100 = 200.
  // Both match the final balances of their lines.
  EXPECT_EQ(Ledger(1), (std::vector<std::string>{"1:50.00/150.00/150.00", "3:300.00/0.00/100.00"}))
      << "credit lines are not posted";
  EXPECT_EQ(Absences(1), 0);
}

TEST_F(PaperSaveTest, AChangeReplacesTheLinesAndPostsNothing) {
  ASSERT_TRUE(Save(Paper::Remittance, 0, "150", {rentLine, fineLine}, {}));
  const std::vector<std::string> posted = Ledger(1);
  // Drops the fine and adds a bonus, so a second posting or a reversal would show in the ledger
  // compared below.
  ASSERT_TRUE(Save(Paper::Remittance, 1, "150", {rentLine}, {bonusLine}));
  OpenTables open(PaperTables());
  EXPECT_EQ(taxis::StoredLines(Paper::Remittance, true, 1), (std::vector<Line>{rentLine}));
  EXPECT_EQ(taxis::StoredLines(Paper::Remittance, false, 1), (std::vector<Line>{bonusLine}));
  EXPECT_EQ(Count(Access::KVL20800), 1);
  EXPECT_EQ(Ledger(1), posted);
}

TEST_F(PaperSaveTest, AFailedWriteAnywhereLeavesNothingAndSaysWhy) {
  // With an account for the fine but none for the rent, one save both updates a ledger row and
  // inserts a new one, and so reaches each of the ledger triggers below.
  StoreLedger(1, 1, kFineType, "300");
  { OpenTables created(PaperTables()); }
  struct Case {
    const char* what;
    const char* trigger;
    const char* text;
  };
  for (const Case& c : {Case{"a line", "INSERT ON KVL20820", ""},
                        Case{"the ledger row", "UPDATE ON KVL20600", "No se pudo actualizar tabla de adeudos ..."},
                        Case{"a new ledger row", "INSERT ON KVL20600", "No se pudo actualizar tabla de adeudos ..."},
                        Case{"the absences", "UPDATE ON KVL20400", "No se pudo actualizar tabla de operadores ..."}}) {
    SCOPED_TRACE(c.what);
    // ABORT undoes the failing statement but leaves the transaction open in SQLite, so taking back
    // the rows written earlier is up to the save itself. The trigger needs its table to exist,
    // hence the opening of the tables before the loop.
    ExecOwn(std::string("CREATE TRIGGER refused BEFORE ") + c.trigger + " BEGIN SELECT RAISE(ABORT, 'forzado'); END");
    std::string why;
    EXPECT_FALSE(Save(Paper::Remittance, 0, "150", {rentLine, fineLine}, {}, &why));
    if (*c.text) { EXPECT_EQ(why, c.text); }
    EXPECT_EQ(Count(Access::KVL20800), 0);
    EXPECT_EQ(Count(Access::KVL20820), 0);
    EXPECT_EQ(Ledger(1), (std::vector<std::string>{"3:300.00/0.00/0.00"}));
    EXPECT_EQ(Absences(1), 2);
    // The next case creates a trigger of the same name, so this one has to go first.
    ExecOwn("DROP TRIGGER refused");
  }
  // The same save passes once no trigger is left, which shows that the triggers caused the
  // failures above.
  EXPECT_TRUE(Save(Paper::Remittance, 0, "150", {rentLine, fineLine}, {}));
}

TEST_F(PaperSaveTest, TheDayIsCheckedAgainInsideTheSave) {
  std::string why;
  // Another station paid the rent meanwhile.
  StoreRemittance({.number = 40, .driver = 1, .rent = "150"});
  EXPECT_FALSE(Save(Paper::Remittance, 0, "150", {rentLine}, {}, &why));
  EXPECT_EQ(why, "La renta del día 14/12/2027 ya fue cobrada en la remisión 40 ...");
  EXPECT_TRUE(Save(Paper::Remittance, 0, "0", {fineLine}, {}, &why)) << "without rent it passes";
  // The day was cut meanwhile; a ticket only once it is.
  EXPECT_FALSE(Save(Paper::Ticket, 0, "0", {fineLine}, {}, &why));
  EXPECT_EQ(why, "No ha realizado el corte del día 14/12/2027 ...");
  StoreCut(kTuesday);
  EXPECT_FALSE(Save(Paper::Remittance, 0, "0", {fineLine}, {}, &why));
  EXPECT_EQ(why, "Ya realizó el corte del día 14/12/2027 ...");
  // The ticket passes with rent 150 although remittance 40 already holds the rent of that day:
  // that refusal is not applied to tickets.
  EXPECT_TRUE(Save(Paper::Ticket, 0, "150", {rentLine}, {}, &why)) << why;
  // Not a rent day of the settings.
  StoreTaxiSettings("1101111");
  // Removes the cut stored above, so that the refusal which follows can come from the settings.
  Empty(Access::KVL20900);
  EXPECT_FALSE(Save(Paper::Remittance, 0, "0", {fineLine}, {}, &why));
  EXPECT_EQ(why, "No puede registrar remisiones en Martes ...");
  // Remittance 40 and the one saved without rent; the refused saves added nothing.
  EXPECT_EQ(Count(Access::KVL20800), 2);
}

TEST_F(PaperSaveTest, AChangeIsRefusedOnceTheStoredRowIsPrintedOrTakenIn) {
  std::string why;
  StoreRemittance({.number = 41, .driver = 1, .printed = 1});
  // This row is both printed and in a cut. The message expected for it names the cut, which fixes
  // the order of the two checks.
  StoreRemittance({.number = 42, .driver = 1, .closed = static_cast<ULONG>(kTuesday), .printed = 1});
  // For a ticket, closed holds the number of a remittance, while for the remittance above it holds
  // a date.
  StoreTicket({.number = 43, .driver = 1, .closed = 125});
  EXPECT_FALSE(Save(Paper::Remittance, 41, "0", {}, {}, &why));
  EXPECT_EQ(why, "La remisión ya esta impresa ...");
  EXPECT_FALSE(Save(Paper::Remittance, 42, "0", {}, {}, &why));
  EXPECT_EQ(why, "La remisión ya esta incluida en el corte del día 14/12/2027 ...");
  // A ticket needs a cut of its day, so the cut is stored first and the refusal seen is the one
  // about the stored row.
  StoreCut(kTuesday);
  EXPECT_FALSE(Save(Paper::Ticket, 43, "0", {}, {}, &why));
  EXPECT_EQ(why, "El ticket ya esta incluido en la remisión 125 ...");
}

TEST_F(PaperSaveTest, InsertRefusalsOfEachWeekday) {
  StoreTaxiSettings("0000000");
  OpenTables open(PaperTables());
  const char* const names[] = {"Domingo", "Lunes", "Martes", "Miércoles", "Jueves", "Viernes", "Sábado"};
  for (int w = 0; w < 7; ++w) {
    // Runs from Sunday to Saturday of one week, in step with the names: w = 0 is kTuesday - 2 and
    // w = 2 is kTuesday.
    const ULONG date = static_cast<ULONG>(kTuesday - 2 + w);
    EXPECT_EQ(taxis::InsertRefusal(Paper::Remittance, date),
              std::string("No puede registrar remisiones en ") + names[w] + " ...");
    // Stored between the two checks because a cut closes the day to remittances but is what a
    // ticket requires before its weekday is looked at.
    StoreCut(date);
    EXPECT_EQ(taxis::InsertRefusal(Paper::Ticket, date), std::string("No puede registrar Tickets en ") + names[w] + " ...");
  }
  Empty(Access::KVL20000);
  // The loop left a cut on Tuesday, which would refuse the remittance for another reason.
  Empty(Access::KVL20900);
  EXPECT_EQ(taxis::InsertRefusal(Paper::Remittance, kTuesday), "No puede registrar remisiones en Martes ...")
      << "without settings no day is a rent day";
  StoreTaxiSettings();
  EXPECT_EQ(taxis::InsertRefusal(Paper::Remittance, kTuesday), "");
}

// The ticket's rent of a day the cut found unpaid, its remittance of the
// next day, and the next day's rent: the cut charges the rent once, the
// ticket credits the payment, and the next day still owes its own rent.
TEST_F(PaperSaveTest, ARentPaidByTicketAfterTheCutBelongsToTheCutDay) {
  StoreLedger(1, 1, kRentType, "240");  // the cut's charge already in
  StoreCut(kTuesday);
  StoreCutLine(kTuesday, 1, "150", 3, "240");
  ASSERT_TRUE(Save(Paper::Ticket, 0, "150",
                   {{.type = kRentType, .initial = N("240"), .amount = N("150"), .final_ = N("90")}}, {}));
  // The ticket adds no charge, since the 240 already contains the rent: 240 - 150 = 90, the final
  // balance of the line.
  EXPECT_EQ(Ledger(1), (std::vector<std::string>{"1:240.00/0.00/150.00"}));
  // The capture-date change makes it remittance 50 of the next Tuesday.
  StoreRemittance({.number = 50, .driver = 1, .date = static_cast<ULONG>(kTuesday + 7), .rent = "150"});
  {
    OpenTables open(PaperTables());
    FileManager& t = *Access::KVL20850;
    ASSERT_TRUE(Fetch(KVL20850::PKID_REMISION, 1));
    // Links the ticket to remittance 50. Through this link and the cut line, the rent of 150 in
    // that remittance is known to settle the earlier Tuesday.
    PMREM.KVL20815 = 50;
    ASSERT_EQ(t.TryUpdate(), Level::Benign);
    // Returns the number of the paper that paid the rent, or 0 for none. Remittance 50 has that
    // date and a rent, yet does not count while the cut line exists.
    EXPECT_EQ(taxis::RentPaidBy(1, kTuesday + 7), 0u);
    EXPECT_EQ(taxis::RentDue(taxis::ReadSettings(), 1, 0, kTuesday + 7).amount, N("150"));
  }
  // A ticket not settling a cut's rent is that day's rent paid in advance.
  Empty(Access::KVL20910);
  OpenTables open(PaperTables());
  EXPECT_EQ(taxis::RentPaidBy(1, kTuesday + 7), 50u);
}

// Counters written by both threads, hence atomic. A save that fails without a refusal raises done
// but neither of the other two, so it cannot pass for the expected refusal.
struct Outcome {
  std::atomic<int> done{0}, saved{0}, refused{0};
};

class TaxiDayStations : public PaperSaveTest {
 protected:
  // A station on a thread of its own saves a new remittance with the rent.
  void Station(std::atomic<int>& ready, Outcome& outcome) {
    // The lambda keeps references to ready and outcome, so the caller must wait for both stations
    // before these go out of scope.
    ui::START([this, &ready, &outcome] {
      {
        OpenTables open(PaperTables());
        Access::KVL20800->ClearBuffer();
        taxis::WriteHeader(Paper::Remittance, {.date = static_cast<ULONG>(kTuesday), .collaborator = 7, .driver = 1,
                                               .rent = N("150")});
        // Each station spins here until the other has its tables open and header filled, which
        // makes the two saves start close together.
        ++ready;
        while (ready < 2) std::this_thread::yield();
        taxis::RentPaperDocument save(Paper::Remittance);
        SaveFailure failure;
        if (save.Save(0, {rentLine}, {}, failure))
          ++outcome.saved;
        else if (!save.Refusal().empty())
          ++outcome.refused;
      }
      // Counted after the inner block, so the tables of this station are closed before the main
      // thread goes on to empty them for the next round.
      ++outcome.done;
    });
  }
  void Wait(const Outcome& outcome) {
    // Waits up to 3000 x 10 ms, about 30 seconds, so a deadlock fails the test and does not hang
    // it.
    for (int i = 0; i < 3000 && outcome.done < 2; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_EQ(outcome.done, 2);
  }
};

TEST_F(TaxiDayStations, OneDriversRentOfOneDateIsChargedOnce) {
  for (int round = 1; round <= 4; ++round) {
    SCOPED_TRACE(round);
    // A remittance left from the previous round would make both stations be refused.
    for (const AccessRef& t : {Access::KVL20800, Access::KVL20820, Access::KVL20600}) Empty(t);
    std::atomic<int> ready{0};
    Outcome outcome;
    Station(ready, outcome);
    Station(ready, outcome);
    // A fatal assertion inside Wait returns from Wait alone; this wrapper stops the test as well.
    ASSERT_NO_FATAL_FAILURE(Wait(outcome));
    EXPECT_EQ(outcome.saved, 1);
    EXPECT_EQ(outcome.refused, 1);
    EXPECT_EQ(Count(Access::KVL20800), 1);
    // One row opened with the final balance of 50. A second posting would have changed it or added
    // another.
    EXPECT_EQ(Ledger(1), (std::vector<std::string>{"1:50.00/0.00/0.00"}));
  }
}

}  // namespace
}  // namespace kvl::test
