// The day's rules without windows: weekdays, rent and savings due and their
// amounts, the previous balance, the proposed lines, the posting to the
// ledger, the line forms' final balance and nature, and who may authorise
// a credit; the colours of a licence or policy by its expiry.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/catalog/expiry_rows.h"
#include "taxiday/day_fixture.h"
#include "taxis/credit_lines.h"
#include "taxis/rent_rules.h"

namespace kvl::test::rules_test {
namespace {

using taxis::Line;
using taxis::Paper;

// Calls the rule functions directly, with rows stored beforehand and the tables opened by each
// test through Tables(). Most tests are tables of cases: a loop empties what the previous case
// left, stores the new rows, calls one rule and compares amounts or ledger texts. The tests follow
// the work of a day, from what is due, through balances and proposed lines, to the posting. The
// fixture gives them driver 1 with unit 10, and they lean on its base settings, with a general
// rent of 150, unless they store their own.
class DayRules : public DayTest {
 protected:
  void SetUp() override {
    DayTest::SetUp();
    StoreDriver(1, "Juan Pérez");
    StoreUnit({.id = 10, .number = "T-10", .driver = 1});
  }
  // Tables the rules read, opened for the test's scope.
  std::vector<FileManager*> Tables() {
    return {&*Access::KVL20000, &*Access::KVL20400, &*Access::KVL20100, &*Access::KVL21800, &*Access::KVL20600,
            &*Access::KVL20700, &*Access::KVL20850, &*Access::KVL20910, &*Access::KVL21900};
  }
};

TEST(Weekday, IsTheDayNumberModuloSevenFromSunday) {
  EXPECT_EQ(taxis::Weekday(0), 0) << "28/12/1800 was a Sunday";
  EXPECT_EQ(taxis::Weekday(4), 4) << "1/1/1801 was a Thursday";
  // The remainder in C++ keeps the sign, so a plain -1 % 7 would be -1; days before the base date
  // have to wrap to 6, Saturday.
  EXPECT_EQ(taxis::Weekday(-1), 6);
  EXPECT_EQ(taxis::Weekday(kTuesday), 2);
  EXPECT_EQ(taxis::WeekdayName(3), "Miércoles");
  EXPECT_EQ(taxis::WeekdayName(6), "Sábado");
}

// Each case: the driver's taxi data, his unit's rent, remittances of the
// day already stored, and the rent proposed on Tuesday.
TEST_F(DayRules, RentDueAndItsAmount) {
  // The days text has one digit per weekday from Sunday, so the third is Tuesday: 0010000 is a
  // rent day here and 0101111 is not. An own rent of 0 means that the driver has none.
  struct Case {
    const char* what;
    bool taxiData;
    const char* days;
    const char* own;
    const char* unit;  // "" no taxi data for the unit
    std::vector<StoredPaper> earlier;
    bool due;
    const char* amount;
  };
  // The rent is the first amount that is not zero among the driver's own, the unit's and the
  // general one: 180 wins over 250, and 250 over 150. A rent already paid leaves due true with
  // amount 0, which differs from a day without rent, where due is false.
  const std::vector<Case> cases = {
      {"no taxi data", false, "", "0", "", {}, false, "0"},
      {"not his rent day", true, "0101111", "0", "", {}, false, "0"},
      {"general rent", true, "0010000", "0", "", {}, true, "150.00"},
      {"unit's rent over the general", true, "0010000", "0", "250", {}, true, "250.00"},
      {"unit without own rent", true, "0010000", "0", "0", {}, true, "150.00"},
      {"driver's own rent over the unit's", true, "0010000", "180", "250", {}, true, "180.00"},
      {"paid by a remittance of the day", true, "0010000", "0", "", {{.number = 5, .driver = 1, .rent = "150"}}, true,
       "0"},
      {"paid by any remittance of the day, not just the first",
       true,
       "0010000",
       "0",
       "",
       {{.number = 5, .driver = 1, .rent = "0"}, {.number = 6, .driver = 1, .rent = "150"}},
       true,
       "0"},
      {"a remittance of another day does not count",
       true,
       "0010000",
       "0",
       "",
       {{.number = 5, .driver = 1, .date = static_cast<ULONG>(kTuesday - 1), .rent = "150"}},
       true,
       "150.00"},
      {"another driver's remittance does not count", true, "0010000", "0", "", {{.number = 5, .driver = 2, .rent = "150"}},
       true, "150.00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The cases share one database, so the rows of the previous case must go, or an earlier
    // remittance would count as payment in the next one.
    Empty(Access::KVL20400);
    Empty(Access::KVL20100);
    Empty(Access::KVL20800);
    if (c.taxiData) StoreDriverTaxi({.driver = 1, .days = c.days, .rent = c.own});
    if (*c.unit) StoreUnitRent(10, c.unit);
    for (const StoredPaper& p : c.earlier) StoreRemittance(p);
    OpenTables open(Tables());
    const taxis::Due due = taxis::RentDue(taxis::ReadSettings(), 1, 10, kTuesday);
    EXPECT_EQ(due.due, c.due);
    EXPECT_EQ(due.amount, N(c.amount));
  }
}

TEST_F(DayRules, SavingsDueOnTheSettingsDaysForADriverWithTheSwitch) {
  // Two settings must agree: the switch of the driver and the savings days of the general
  // settings. The contribution of the driver, when not 0, replaces the general 20.
  struct Case {
    const char* what;
    bool savings;
    const char* own;
    const char* savingsDays;
    bool paid;
    bool due;
    const char* amount;
  };
  const std::vector<Case> cases = {
      {"switch off", false, "0", "0011000", false, false, "0"},
      {"not a savings day", true, "0", "0001000", false, false, "0"},
      {"general contribution", true, "0", "0011000", false, true, "20.00"},
      {"own contribution", true, "35", "0011000", false, true, "35.00"},
      {"paid that day", true, "35", "0011000", true, true, "0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Empty(Access::KVL20400);
    Empty(Access::KVL20800);
    StoreTaxiSettings("1111111", "150", c.savingsDays);
    StoreDriverTaxi({.driver = 1, .days = "0010000", .savings = c.savings, .ownSavings = c.own});
    // Stored with savings and no rent given, so it is the contribution that counts as paid here.
    if (c.paid) StoreRemittance({.number = 5, .driver = 1, .savings = "35"});
    OpenTables open(Tables());
    const taxis::Due due = taxis::SavingsDue(taxis::ReadSettings(), 1, kTuesday);
    EXPECT_EQ(due.due, c.due);
    EXPECT_EQ(due.amount, N(c.amount));
  }
  // Tickets do not test the day's payment.
  OpenTables open(Tables());
  // Uses what the last case left: own contribution 35 and a remittance that paid it. With the
  // final argument false the payment is not looked for, so the result is 35 and not 0.
  EXPECT_EQ(taxis::SavingsDue(taxis::ReadSettings(), 1, kTuesday, false).amount, N("35"));
}

TEST_F(DayRules, PreviousBalanceIsTheLastRowOfTheTypeWithABalance) {
  StoreLedger(1, 1, kRentType, "100", "50", "30");  // 120
  StoreLedger(2, 1, kRentType, "40");               // 40
  StoreLedger(3, 1, kRentType, "10", "0", "10");    // 0
  StoreLedger(4, 1, kSavingsType, "500");
  StoreLedger(5, 2, kRentType, "999");
  OpenTables open(Tables());
  // A balance is initial plus charges minus credits. Row 3 comes to 10 - 10 = 0 and is skipped, so
  // row 2 answers with 40; row 1 is not added to it.
  EXPECT_EQ(taxis::PreviousBalance(1, kRentType), N("40"));
  EXPECT_EQ(taxis::PreviousBalance(1, kSavingsType), N("500"));
  EXPECT_EQ(taxis::PreviousBalance(1, kFineType), N("0"));
  // The account balance sums the rows of the type: 120 + 40 + 0 = 160. The 999 belongs to driver 2
  // and stays out.
  EXPECT_EQ(taxis::AccountBalance(1, kRentType), N("160"));
}

TEST_F(DayRules, ProposalsGiveOpenDebtsThenRentThenSavings) {
  StoreTaxiSettings("1111111", "150", "0011000", "20");
  StoreDriverTaxi({.driver = 1, .days = "0010000", .savings = true});
  StoreLedger(1, 1, kFineType, "300");
  StoreLedger(2, 1, kBonusType, "80");
  StoreLedger(3, 1, kRentType, "50");
  StoreLedger(4, 1, kSavingsType, "400");
  StoreLedger(5, 1, 99, "70");              // a type that does not exist
  StoreLedger(6, 1, kFineType, "10", "0", "10");  // no balance
  StoreLedger(7, 1, kFineType, "25");       // a second row of a type already proposed
  OpenTables open(Tables());
  // The fine comes first as an open debt, without an amount. The rent debt of 50 gets no line of
  // its own but goes into the rent line: 50 + 150 = 200 initial, 50 final. Savings grow with the
  // payment, 400 + 20 = 420. Row 7 adds nothing to the fine, which stays at the 300 of row 1.
  const taxis::Proposal remittance = taxis::Propose(Paper::Remittance, 1, 10, kTuesday);
  EXPECT_EQ(remittance.charges, (std::vector<Line>{
                                    {.type = kFineType, .initial = N("300"), .final_ = N("300")},
                                    {.type = kRentType, .initial = N("200"), .amount = N("150"), .final_ = N("50")},
                                    {.type = kSavingsType, .initial = N("400"), .amount = N("20"), .final_ = N("420")},
                                }));
  EXPECT_EQ(remittance.credits, (std::vector<Line>{{.type = kBonusType, .initial = N("80"), .final_ = N("80")}}));
  EXPECT_EQ(remittance.rent, N("150"));
  EXPECT_EQ(remittance.savings, N("20"));
  // A ticket's savings line holds the contribution in its initial balance.
  const taxis::Proposal ticket = taxis::Propose(Paper::Ticket, 1, 10, kTuesday);
  // Where the remittance goes from 400 to 420, the ticket starts at 400 + 20 = 420 and comes back
  // to 400.
  EXPECT_EQ(ticket.charges.back(),
            (Line{.type = kSavingsType, .initial = N("420"), .amount = N("20"), .final_ = N("400")}));
  // Totals add up the amounts, not the balances: 0 + 150 + 20 = 170 charged, less 30 credited,
  // gives 140 paid.
  const taxis::Totals totals = taxis::Total(remittance.charges, {{.type = kBonusType, .amount = N("30")}});
  EXPECT_EQ(totals, (taxis::Totals{N("170"), N("30"), N("140")}));
}

TEST_F(DayRules, ATicketTakesTheRentTheCutFoundUnpaid) {
  StoreDriverTaxi({.driver = 1, .days = "0000000"});  // not his rent day at all
  StoreCutLine(kTuesday, 1, "170", 2, "240");
  OpenTables open(Tables());
  const taxis::Proposal p = taxis::Propose(Paper::Ticket, 1, 10, kTuesday);
  EXPECT_EQ(p.rent, N("170"));
  // The ledger is empty here, so the initial 240 comes from the cut line. It already includes the
  // rent and is not raised again: 240 - 170 = 70.
  EXPECT_EQ(p.charges, (std::vector<Line>{{.type = kRentType, .initial = N("240"), .amount = N("170"), .final_ = N("70")}}));
  // Without a cut line a ticket proposes the rent even when a remittance paid it.
  Empty(Access::KVL20400);
  StoreDriverTaxi({.driver = 1, .days = "0010000"});
  StoreRemittance({.number = 5, .driver = 1, .rent = "150"});
  // The cut line is dated kTuesday, so a week later the rent comes from the ordinary rule: the
  // rent day of the driver and the general 150.
  EXPECT_EQ(taxis::Propose(Paper::Ticket, 1, 10, kTuesday + 7).rent, N("150"));
  // Remittance 5 has the date of this Tuesday and paid its rent, so a second remittance proposes
  // 0.
  EXPECT_EQ(taxis::Propose(Paper::Remittance, 1, 10, kTuesday).rent, N("0"));
}

// The posting of one new paper with charge lines over the stored ledger.
TEST_F(DayRules, PostingByType) {
  // The after texts have the form type:initial/charges/credits, in the order of the ledger rows.
  struct Case {
    const char* what;
    Paper paper;
    std::vector<StoredPaper> ledger;  // number = row id, driver unused: type in unit
    const char* rent;
    const char* savings;
    Line line;
    bool cutLine;
    std::vector<std::string> after;
  };
  // Borrows StoredPaper as a ledger row: rent carries the initial balance and savings the charges.
  const auto row = [](ULONG id, ULONG type, const char* initial, const char* charges = "0") {
    return StoredPaper{.number = id, .rent = initial, .savings = charges, .unit = type};
  };
  // Where an account exists, its new balance should equal the final balance of the line. Rent: 100
  // + 200 - 150 = 150. Savings of a remittance: 400 + 20 = 420; of a ticket: 400 + 150 - 150 =
  // 400. Fine: 300 - 100 = 200. Without an account the final balance becomes the initial of a new
  // row, and a final balance of 0 opens none. With two rows of a type, the first takes the
  // posting. Rent already charged by the cut is credited alone: 240 - 170 = 70.
  const std::vector<Case> cases = {
      {"rent on an account: charged the rent, credited the payment", Paper::Remittance, {row(1, kRentType, "100")},
       "200", "0", {.type = kRentType, .initial = N("300"), .amount = N("150"), .final_ = N("150")}, false,
       {"1:100.00/200.00/150.00"}},
      {"rent without an account: a row of the final balance", Paper::Remittance, {}, "200", "0",
       {.type = kRentType, .initial = N("200"), .amount = N("150"), .final_ = N("50")}, false, {"1:50.00/0.00/0.00"}},
      {"savings of a remittance: charged only", Paper::Remittance, {row(1, kSavingsType, "400")}, "0", "20",
       {.type = kSavingsType, .initial = N("400"), .amount = N("20"), .final_ = N("420")}, false,
       {"2:400.00/20.00/0.00"}},
      {"savings of a ticket: charged and credited", Paper::Ticket, {row(1, kSavingsType, "400")}, "0", "150",
       {.type = kSavingsType, .initial = N("550"), .amount = N("150"), .final_ = N("400")}, false,
       {"2:400.00/150.00/150.00"}},
      {"another charge type: credited", Paper::Remittance, {row(1, kFineType, "300")}, "0", "0",
       {.type = kFineType, .initial = N("300"), .amount = N("100"), .final_ = N("200")}, false,
       {"3:300.00/0.00/100.00"}},
      {"a line of amount and final balance 0 changes nothing", Paper::Remittance, {row(1, kFineType, "300")}, "0",
       "0", {.type = kFineType}, false, {"3:300.00/0.00/0.00"}},
      {"no account and final balance 0: no row", Paper::Remittance, {}, "0", "0",
       {.type = kFineType, .initial = N("100"), .amount = N("100")}, false, {}},
      {"two rows of a type: the account is posted once", Paper::Remittance,
       {row(1, kFineType, "300"), row(2, kFineType, "50")}, "0", "0",
       {.type = kFineType, .initial = N("300"), .amount = N("100"), .final_ = N("200")}, false,
       {"3:300.00/0.00/100.00", "3:50.00/0.00/0.00"}},
      {"a ticket settling the cut's rent is not charged again", Paper::Ticket, {row(1, kRentType, "240")}, "170", "0",
       {.type = kRentType, .initial = N("240"), .amount = N("170"), .final_ = N("70")}, true,
       {"1:240.00/0.00/170.00"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Empty(Access::KVL20600);
    // A cut line left over would turn the rent of a later ticket into one already charged.
    Empty(Access::KVL20910);
    for (const StoredPaper& r : c.ledger) StoreLedger(r.number, 1, r.unit, r.rent, r.savings);
    if (c.cutLine) StoreCutLine(kTuesday, 1, "170", 1, "240");
    OpenTables open(Tables());
    // The rent charged comes from the header and the credit from the line: in the first case 200
    // is charged and 150 credited.
    taxis::Header h{.number = 12, .date = static_cast<ULONG>(kTuesday), .collaborator = 7, .driver = 1,
                    .rent = N(c.rent), .savings = N(c.savings)};
    SaveFailure failure;
    ASSERT_TRUE(taxis::Post(c.paper, h, {c.line}, failure)) << failure.text;
    EXPECT_EQ(Ledger(1), c.after);
  }
}

TEST_F(DayRules, ANewRowNamesThePaperAndARentClearsTheAbsences) {
  StoreDriverTaxi({.driver = 1, .days = "0010000", .absences = 3});
  OpenTables open(Tables());
  SaveFailure failure;
  taxis::Header h{.number = 12, .date = static_cast<ULONG>(kTuesday), .collaborator = 7, .driver = 1};
  // No fine account exists, so the final balance of 5 opens a new row, and that row carries the
  // note.
  ASSERT_TRUE(taxis::Post(Paper::Ticket, h, {{.type = kFineType, .final_ = N("5")}}, failure));
  EXPECT_EQ(LedgerNote(1), "saldo del ticket     12");
  EXPECT_EQ(Absences(1), 3) << "no rent: the absences stay";
  h.rent = N("150");
  // Removes the row of the fine, so that the note read next belongs to the rent.
  Empty(Access::KVL20600);
  ASSERT_TRUE(taxis::Post(Paper::Remittance, h, {{.type = kRentType, .initial = N("150"), .amount = N("100"),
                                                   .final_ = N("50")}},
                          failure));
  EXPECT_EQ(LedgerNote(1), "saldo de la remisión     12");
  // The line paid 100 of a rent of 150, so a part payment is enough to clear the absences.
  EXPECT_EQ(Absences(1), 0);
}

TEST_F(DayRules, LineFormsFinalBalanceAndNature) {
  // The last argument, 0, makes type 5 one that carries no balance: its final balance is 0
  // whatever was owed or paid.
  StoreMovementType(5, "Sin saldo", "Cargo", 0);
  StoreMovementType(6, "Sin naturaleza", "");
  struct Case {
    Paper paper;
    ULONG type;
    const char* final_;
  };
  OpenTables open(Tables());
  // Each case starts from 500 with an amount of 200. A debt goes down to 300. Savings go up to 700
  // on a remittance but down to 300 on a ticket, whose initial balance already holds the
  // contribution.
  for (const Case& c : {Case{Paper::Remittance, kFineType, "300"}, Case{Paper::Remittance, kSavingsType, "700"},
                        Case{Paper::Remittance, 5, "0"}, Case{Paper::Ticket, kSavingsType, "300"},
                        Case{Paper::Ticket, 5, "0"}}) {
    SCOPED_TRACE(std::to_string(c.type));
    EXPECT_EQ(taxis::ChargeFinalBalance(c.paper, c.type, N("500"), N("200")), N(c.final_));
  }
  // The first argument is true for a charge line and false for a credit line. A type of the
  // opposite nature is refused in both directions.
  EXPECT_EQ(taxis::NatureRefusal(true, kBonusType), "Verifique la naturaleza del tipo de movimiento ...");
  EXPECT_EQ(taxis::NatureRefusal(false, kFineType), "Verifique la naturaleza del tipo de movimiento ...");
  EXPECT_EQ(taxis::NatureRefusal(true, kFineType), "");
  EXPECT_EQ(taxis::NatureRefusal(false, kBonusType), "");
  EXPECT_EQ(taxis::NatureRefusal(true, 6), "") << "a blank nature passes";
  EXPECT_EQ(taxis::NatureRefusal(false, 6), "");
}

TEST_F(DayRules, ASupervisorOrTheMaintenanceSupervisorAuthorises) {
  StoreUser(20, "Sara Jefa", "SARA", "clave1", 1);
  StoreUser(21, "Mario Taller", "MARIO", "clave2", 0);
  StoreUser(22, "Pablo Caja", "PABLO", "clave3", 0);
  // User 21 lacks the supervisor mark that user 20 has, and may authorise because the maintenance
  // settings name him.
  MaintenanceSupervisor(21);
  struct Case {
    const char* login;
    const char* password;
    ULONG authoriser;
  };
  // Authoriser 0 stands for nobody. User 22 gives the right password and is still turned down, so
  // a valid login alone does not authorise; a password that belongs to another user does not help
  // an unknown login either.
  for (const Case& c : {Case{"SARA", "clave1", 20}, Case{"MARIO", "clave2", 21}, Case{"PABLO", "clave3", 0},
                        Case{"SARA", "otra", 0}, Case{"NADIE", "clave1", 0}, Case{"", "", 0}}) {
    SCOPED_TRACE(c.login);
    const taxis::Authorisation a = taxis::CheckAuthoriser(c.login, c.password);
    EXPECT_EQ(a.authorised, c.authoriser != 0);
    EXPECT_EQ(a.authoriser, c.authoriser);
  }
  EXPECT_EQ(taxis::CheckAuthoriser("SARA", "clave1").name, "Sara Jefa");
  // Takes away the settings that named user 21, so the same login and password that passed in the
  // loop now fail.
  Empty(Access::KVL09000);
  EXPECT_FALSE(taxis::CheckAuthoriser("MARIO", "clave2").authorised) << "no maintenance settings: supervisors only";
}

}  // namespace
}  // namespace kvl::test

namespace kvl::test::rules_test {
namespace {

// The form colours a licence or policy by its expiry against the paper's
// date: red once passed, purple within the notice days, else the default.
TEST(PaperExpiryColours, PassedWithinNoticeOrNeither) {
  // An arbitrary day number; the cases use offsets from it, so its value does not matter.
  const LONG date = 80000;
  const ui::Colour red = ui::Rgb(255, 0, 0), purple = ui::Rgb(128, 0, 128);
  // Purple covers expiry dates from the paper's date up to, but not including, date + notice. With
  // notice 30, date + 29 is purple and date + 30 is not. With notice 0 that range is empty, so a
  // document expiring on the day itself keeps the default colour. An expiry of 0 means no date and
  // must not turn red, although it is lower than the paper's date.
  struct Case {
    LONG expiry;
    int notice;
    ui::Colour colour;
  } const cases[] = {
      {0, 30, ui::None},         {date - 1, 30, red},         {date - 1, 0, red},
      {date, 30, purple},        {date + 29, 30, purple},     {date + 30, 30, ui::None},
      {date, 0, ui::None},       {date + 1, 1, ui::None},
  };
  // The message prints the expiry as an offset from the date, which identifies the failing case
  // without a trace.
  for (const Case& c : cases)
    EXPECT_EQ(catalog::ExpiryColour(c.expiry, date, c.notice), c.colour)
        << "expiry " << c.expiry - date << " days from the date, notice " << c.notice;
}

}  // namespace
}  // namespace kvl::test
