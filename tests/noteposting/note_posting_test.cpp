// Posting notes to payables: each kind's movement, payment and balance, the
// notes passed over, a second run, and a failed write at each step undoing
// the whole run.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "noteposting/note_posting_fixture.h"
#include "runtime/abc/files/transaction.h"
#include "runtime/core/text.h"
#include "runtime/ui/thread.h"

namespace kvl::test::note_posting_test {
namespace {

using noteposting::Outcome;

TEST(NotePostingParts, DescriptionsAmountsAndTheSignRule) {
  // The folio is set right in six places after the prefix: 12 gets four blanks before it, and
  // 123456 fills the width.
  EXPECT_EQ(noteposting::Description("COMBUSTIBLE L-", 12), "COMBUSTIBLE L-    12");
  EXPECT_EQ(noteposting::Description("MTTO M-", 123456), "MTTO M-123456");
  // A note counts as 10 % only when its VAT is exactly a tenth of its base: 10.00 on 100.00 does,
  // 10.01 on 99.99 does not. A note of zeros does, since 0.00 is a tenth of 0.00.
  const struct {
    const char *total, *vat, *base;
    bool ten;
  } notes[] = {{"110.00", "10.00", "100.00", true}, {"110.00", "10.01", "99.99", false},
               {"116.00", "16.00", "100.00", false}, {"0.00", "0.00", "0.00", true}};
  for (const auto& c : notes) {
    const noteposting::Amounts a = noteposting::NoteAmounts(Number::Parse(c.total), Number::Parse(c.vat),
                                                             Number::Parse(c.base));
    EXPECT_EQ(a.tenPercent, c.ten) << c.total << " " << c.vat;
  }
  // Work orders go by the supplier's percentage, so an order at 0 % is not counted as 10 %, unlike
  // the note of zeros above. For 33.33 at 16 % the VAT is 5.3328 and the total 38.6628, which the
  // checks round to 5.33 and 38.66.
  const struct {
    const char *cost, *percentage, *total, *vat;
    bool ten;
  } orders[] = {{"100.00", "16.00", "116.00", "16.00", false},
                {"100.00", "10.00", "110.00", "10.00", true},
                {"33.33", "16.00", "38.66", "5.33", false},
                {"100.00", "0.00", "100.00", "0.00", false}};
  for (const auto& c : orders) {
    const noteposting::Amounts a = noteposting::WorkOrderAmounts(Number::Parse(c.cost), Number::Parse(c.percentage));
    EXPECT_EQ(Round(a.total, 2).ToString(2), c.total) << c.cost << " " << c.percentage;
    EXPECT_EQ(Round(a.vat, 2).ToString(2), c.vat) << c.cost << " " << c.percentage;
    EXPECT_EQ(a.tenPercent, c.ten);
  }
  // The threshold is 501: 500 still raises the balance.
  EXPECT_EQ(noteposting::BalanceChange(500, Number(5)), Number(5));
  EXPECT_EQ(noteposting::BalanceChange(501, Number(5)), Number(-5));
}

// Each kind, paid in cash or on credit, at 10 % or another rate, under a type
// below 501 or at it: the movement, the payment and the supplier.
TEST_F(NotePostingTest, EachKindsMovementPaymentAndBalance) {
  // Each store function runs inside the loop below, once the tables have been emptied, not while
  // this table is built. An empty application means that no payment may be written.
  const struct {
    const char* what;
    std::function<void()> store;
    std::string movement, application, supplier;
  } cases[] = {
      {"fuel on credit at 16 %", [this] { StoreFuel({}); },
       "5 100 A1 80010>80040 [COMBUSTIBLE L-    10] 116.00 16.00 saldo 116.00 10% 0.00/0.00 otra 100.00/16.00", "",
       "116.00 +80010 -0"},
      {"fuel in cash at 10 %",
       [this] { StoreFuel({.total = "110.00", .vat = "10.00", .payment = "Contado"}); },
       "5 100 A1 80010>80040 [COMBUSTIBLE L-    10] 110.00 10.00 saldo 0.00 10% 100.00/10.00 otra 0.00/0.00",
       "5 100 A1 pago 600 1 80010 [COMBUSTIBLE L-    10] 110.00 0.00 110.00 100.00/10.00 0.00/0.00",
       "0.00 +80010 -80010"},
      {"fuel whose VAT is not a tenth by a cent",
       [this] { StoreFuel({.total = "110.00", .vat = "10.01"}); },
       "5 100 A1 80010>80040 [COMBUSTIBLE L-    10] 110.00 10.01 saldo 110.00 10% 0.00/0.00 otra 99.99/10.01", "",
       "110.00 +80010 -0"},
      {"fuel in cash with no payment type",
       [this] {
         // With payment type 0 in the settings a "Contado" note is posted as if on credit: no
         // payment row, and the full 116.00 stays open.
         Settings(kFuelType, 0);
         StoreFuel({.payment = "Contado"});
       },
       "5 100 A1 80010>80040 [COMBUSTIBLE L-    10] 116.00 16.00 saldo 116.00 10% 0.00/0.00 otra 100.00/16.00", "",
       "116.00 +80010 -0"},
      {"fuel under type 500",
       [this] {
         // 500 is the last type that raises the balance, so the supplier goes to 116.00 and the
         // date lands on the plus side.
         Settings(500, kFuelPayment);
         StoreFuel({});
       },
       "5 500 A1 80010>80040 [COMBUSTIBLE L-    10] 116.00 16.00 saldo 116.00 10% 0.00/0.00 otra 100.00/16.00", "",
       "116.00 +80010 -0"},
      {"fuel under type 501",
       [this] {
         // From 501 on the same note lowers the balance to -116.00 and dates the minus side. The
         // movement's own open balance stays 116.00, since the sign rule touches the supplier
         // alone.
         Settings(501, kFuelPayment);
         StoreFuel({});
       },
       "5 501 A1 80010>80040 [COMBUSTIBLE L-    10] 116.00 16.00 saldo 116.00 10% 0.00/0.00 otra 100.00/16.00", "",
       "-116.00 +0 -80010"},
      {"expense on credit",
       [this] {
         // The charge type 700 is set but must go unused, because the concept says credit.
         StoreConcept(1, "Crédito", 300, 700);
         StoreMove({});
       },
       "5 300 G1 80010>80040 [GASTOS L-    10] 116.00 16.00 saldo 116.00 10% 0.00/0.00 otra 100.00/16.00", "",
       "116.00 +80010 -0"},
      {"expense in cash at 10 %",
       [this] {
         // Type 300 adds 110.00 and the payment under 700 takes it off again, so the supplier ends
         // at 0.00 with both dates set and the movement has nothing left open.
         StoreConcept(1, "Contado", 300, 700);
         StoreMove({.total = "110.00", .vat = "10.00", .base = "100.00"});
       },
       "5 300 G1 80010>80040 [GASTOS L-    10] 110.00 10.00 saldo 0.00 10% 100.00/10.00 otra 0.00/0.00",
       "5 300 G1 pago 700 1 80010 [GASTOS L-    10] 110.00 0.00 110.00 100.00/10.00 0.00/0.00",
       "0.00 +80010 -80010"},
      {"expense in cash with no charge type",
       [this] {
         StoreConcept(1, "Contado", 300, 0);
         StoreMove({});
       },
       "5 300 G1 80010>80040 [GASTOS L-    10] 116.00 16.00 saldo 116.00 10% 0.00/0.00 otra 100.00/16.00", "",
       "116.00 +80010 -0"},
      {"expense under type 501 paid under 800",
       [this] {
         // Both types are at or above 501, so movement and payment each lower the balance: -116.00
         // and -116.00 make -232.00, and the plus side never gets a date.
         StoreConcept(1, "Contado", 501, 800);
         StoreMove({});
       },
       "5 501 G1 80010>80040 [GASTOS L-    10] 116.00 16.00 saldo 0.00 10% 0.00/0.00 otra 100.00/16.00",
       "5 501 G1 pago 800 1 80010 [GASTOS L-    10] 116.00 0.00 116.00 0.00/0.00 100.00/16.00",
       "-232.00 +0 -80010"},
      {"work order on credit at 16 %", [this] { StoreOrder({}); },
       "5 200 M1 80010>80040 [MTTO L-     1] 116.00 16.00 saldo 116.00 10% 0.00/0.00 otra 100.00/16.00", "",
       "116.00 +80010 -0"},
      {"work order paid at once at 10 %",
       [this] {
         // The loop has already stored supplier 5, so it must go before another record with the
         // same key is stored. Folio 7 differs from the order's id of 1 to show that the folio is
         // what reaches the description and the payment number.
         Empty(Access::SBD0100);
         StoreSupplier({.vat = "10.00", .orderPayment = 650});
         StoreOrder({.folio = 7});
       },
       "5 200 M7 80010>80040 [MTTO L-     7] 110.00 10.00 saldo 0.00 10% 100.00/10.00 otra 0.00/0.00",
       "5 200 M7 pago 650 7 80010 [MTTO M-     7] 110.00 0.00 110.00 100.00/10.00 0.00/0.00",
       "0.00 +80010 -80010"},
      {"work order under type 501, its due date its own",
       [this] {
         // Five credit days would give 80015; the expected 80099 shows that the order's own due
         // date is used.
         Empty(Access::SBD0100);
         StoreSupplier({.creditDays = 5, .orderType = 501});
         StoreOrder({.due = 80099});
       },
       "5 501 M1 80010>80099 [MTTO L-     1] 116.00 16.00 saldo 116.00 10% 0.00/0.00 otra 100.00/16.00", "",
       "-116.00 +0 -80010"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The cases reuse supplier 5 and folio 1, so rows left by one would clash with the next or add
    // a second mark. The settlement table is not emptied: folio 10 from SetUp serves the whole
    // loop.
    for (AccessRef t : {Access::KVL03940, Access::KVL03930, Access::KVL03800, Access::KVL09800, Access::SBD0100,
                        Access::SBD0900, Access::SBD0910})
      Empty(t);
    // Some cases change the settings, so the usual types are put back before each one. The default
    // supplier also goes in before the case's own store function, which may replace it.
    Settings(kFuelType, kFuelPayment);
    StoreSupplier({});
    c.store();
    const Outcome o = PostAll();
    ASSERT_TRUE(o.kept) << o.failure;
    // One note is stored, so the three counts together must be 1, whichever kind it is.
    EXPECT_EQ(o.fuel + o.expenses + o.workOrders, 1);
    EXPECT_EQ(Movements(), std::vector<std::string>{c.movement});
    EXPECT_EQ(Applications(), c.application.empty() ? std::vector<std::string>{}
                                                    : std::vector<std::string>{c.application});
    EXPECT_EQ(Supplier(), c.supplier);
    const std::vector<std::string> marks = Marks();
    ASSERT_EQ(marks.size(), 1u);
    // The last two characters tell a posted mark from an unposted one: "comb A1=100" ends in "00",
    // "comb A1=0" in "=0".
    EXPECT_NE(marks[0].substr(marks[0].size() - 2), "=0") << marks[0];
  }
}

// Only what a settlement holds (a folio of a stored settlement), not posted,
// not internal, with its supplier, concept and types; the rest stays
// unposted for a later run, and a second run posts nothing.
TEST_F(NotePostingTest, NotesThatDoNotQualifyStayUnpostedAndASecondRunPostsNothing) {
  // A supplier known by a letter key with number 0, and one whose work orders have no movement
  // type.
  StoreSupplier({.number = 0, .key = "ABC"});
  StoreSupplier({.number = 6, .orderType = 0});
  StoreConcept(1, "Crédito", 300, 0);
  // Concept 2 has no movement type, and concept 3, which a movement below names, is never stored;
  // both movements must be passed over.
  StoreConcept(2, "Crédito", 0, 0);
  // Of the seven fuel notes the first two qualify. The others have no settlement, a settlement 99
  // not yet stored, a mark already set, the internal flag, and a supplier that is not on file.
  StoreFuel({.folio = 1});
  StoreFuel({.supplier = 0, .key = "ABC", .folio = 2});
  StoreFuel({.folio = 3, .settlement = 0});
  StoreFuel({.folio = 4, .settlement = 99});
  StoreFuel({.folio = 5, .posted = 100});
  StoreFuel({.folio = 6, .internal = 1});
  StoreFuel({.supplier = 9, .folio = 7});
  // Folio 1 alone qualifies. The others fail on a concept without a type, a missing concept, no
  // settlement and an unknown supplier.
  StoreMove({.folio = 1});
  StoreMove({.folio = 2, .charge = 2});
  StoreMove({.folio = 3, .charge = 3});
  StoreMove({.folio = 4, .settlement = 0});
  StoreMove({.supplier = 9, .folio = 5});
  // Orders 1 and 8 qualify. The rest are undelivered, cancelled, without a supplier, with a
  // supplier lacking an order type, with an unknown supplier, and already posted.
  StoreOrder({.id = 1});
  StoreOrder({.id = 2, .delivered = 0});
  StoreOrder({.id = 3, .cancelled = 1});
  StoreOrder({.id = 4, .supplier = 0});
  StoreOrder({.id = 5, .supplier = 6});
  StoreOrder({.id = 6, .supplier = 9});
  StoreOrder({.id = 7, .posted = 200});
  StoreOrder({.id = 8, .supplier = 0, .key = "ABC"});
  // The marks of A5 and order 7 were stored by the test, not set by the run, which is why the
  // counts below are 2, 1 and 2 although seven marks are not 0.
  const std::vector<std::string> posted = {"comb A1=100", "comb A2=100", "comb A3=0",   "comb A4=0",   "comb A5=100",
                                           "comb A6=0",   "comb A7=0",   "gasto G1=300", "gasto G2=0",  "gasto G3=0",
                                           "gasto G4=0",  "gasto G5=0",  "orden 1=200",  "orden 2=0",   "orden 3=0",
                                           "orden 4=0",   "orden 5=0",   "orden 6=0",    "orden 7=200", "orden 8=200"};
  const Outcome first = PostAll();
  ASSERT_TRUE(first.kept) << first.failure;
  EXPECT_EQ(first.fuel, 2);
  EXPECT_EQ(first.expenses, 1);
  EXPECT_EQ(first.workOrders, 2);
  EXPECT_EQ(Sorted(Marks()), Sorted(posted));
  EXPECT_EQ(Count(Access::SBD0900), 5);
  // Supplier 5 gets one note of each kind, 3 times 116.00; supplier ABC gets fuel note 2 and order
  // 8, 2 times 116.00.
  EXPECT_EQ(Supplier(), "348.00 +80010 -0");
  EXPECT_EQ(Supplier(0, "ABC"), "232.00 +80010 -0");

  const Outcome second = PostAll();
  ASSERT_TRUE(second.kept) << second.failure;
  // A run with nothing to post is still kept: zero counts are a normal end, not a failure.
  EXPECT_EQ(second.fuel + second.expenses + second.workOrders, 0);
  EXPECT_EQ(Count(Access::SBD0900), 5);
  EXPECT_EQ(Supplier(), "348.00 +80010 -0");

  // Settled later, the note is posted by the next run.
  StoreSettlement(99);
  const Outcome third = PostAll();
  // Fuel note 4 is the one that names settlement 99. Being passed over left no trace on it, so it
  // posts now and the movements go from five to six.
  EXPECT_EQ(third.fuel, 1);
  EXPECT_EQ(Count(Access::SBD0900), 6);
}

// Only the kinds chosen; fuel notes need the settings' movement type.
TEST_F(NotePostingTest, OnlyTheKindsChosenArePosted) {
  StoreConcept(1, "Crédito", 300, 0);
  StoreFuel({});
  StoreMove({});
  StoreOrder({});
  // The members left out keep their defaults, and the marks show that the fuel and expense notes
  // were not touched.
  const Outcome orders = noteposting::Post({.workOrders = true});
  EXPECT_EQ(Sorted(Marks()), Sorted({"comb A1=0", "gasto G1=0", "orden 1=200"}));
  EXPECT_EQ(orders.workOrders, 1);
  // The fuel note would qualify, but type 0 leaves nothing to post it under, so the run is kept
  // with a count of 0.
  Settings(0, kFuelPayment);
  const Outcome none = noteposting::Post({.fuel = true});
  ASSERT_TRUE(none.kept);
  EXPECT_EQ(none.fuel, 0);
  // The one movement is the work order's from the first run.
  EXPECT_EQ(Count(Access::SBD0900), 1);
}

// A write refused at any step undoes the run: no movement, payment, balance
// or mark of any note stays, and the failure names the note.
TEST_F(NotePostingTest, AFailedWriteAtEachStepLeavesNothingPosted) {
  Settings(kFuelType, kFuelPayment);
  StoreConcept(1, "Contado", 300, 700);
  // Two fuel notes, so that a trigger on folio 2 can fail after folio 1 has been written. That
  // tells undoing the whole run from undoing just the failing note.
  StoreFuel({.folio = 1, .payment = "Contado"});
  StoreFuel({.folio = 2, .payment = "Contado"});
  StoreMove({.folio = 3});
  StoreOrder({.id = 4, .folio = 4});
  // The balance case depends on the notes chosen. The cash notes bring the supplier back to 0.00,
  // so a trigger on a balance above 0 first fires at the work order, which is on credit. This also
  // holds the run to writing the balance once a note, after movement and payment are both counted.
  const struct {
    const char* what;
    bool payables;
    const char* trigger;
    const char* failure;
    const char* note;
  } cases[] = {
      {"the movement", true, "BEFORE INSERT ON SBD0900 WHEN NEW.SBD0904 = 2", noteposting::kMovementNotSaved,
       "la nota de combustible A-2"},
      {"the payment", true, "BEFORE INSERT ON SBD0910 WHEN NEW.SBD0914 = 2", noteposting::kPaymentNotSaved,
       "la nota de combustible A-2"},
      {"the balance", true, "BEFORE UPDATE ON SBD0100 WHEN NEW.SBD0139 > 0", noteposting::kBalanceNotSaved,
       "la orden de trabajo 4"},
      {"a fuel mark", false, "BEFORE UPDATE ON KVL03940 WHEN NEW.KVL03954 = 2", noteposting::kNoteNotSaved,
       "la nota de combustible A-2"},
      {"an expense mark", false, "BEFORE UPDATE ON KVL03930", noteposting::kNoteNotSaved, "la nota de gastos G-3"},
      {"a work order's mark", false, "BEFORE UPDATE ON KVL09800", noteposting::kNoteNotSaved,
       "la orden de trabajo 4"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // RAISE(ABORT) makes the one statement fail and leaves the transaction open, so undoing the
    // earlier writes is up to the run itself.
    const std::string sql = std::string("CREATE TRIGGER refused ") + c.trigger +
                            " BEGIN SELECT RAISE(ABORT, 'forzado'); END";
    c.payables ? ExecPayables(sql) : ExecOwn(sql);
    const Outcome o = PostAll();
    // Dropped before the checks, so the next case can create a trigger of the same name and the
    // last run meets none.
    c.payables ? ExecPayables("DROP TRIGGER refused") : ExecOwn("DROP TRIGGER refused");
    EXPECT_FALSE(o.kept);
    // The constant is compared without its trailing blanks and as a beginning only, since the
    // failure text may go on with more detail.
    const std::string expected(text::Clip(c.failure));
    EXPECT_EQ(o.failure.substr(0, expected.size()), expected) << o.failure;
    EXPECT_EQ(o.note, c.note);
    // The counts go back to 0 too, even where some notes had been written before the failure.
    EXPECT_EQ(o.fuel + o.expenses + o.workOrders, 0);
    EXPECT_EQ(Sorted(Marks()), Sorted({"comb A1=0", "comb A2=0", "gasto G3=0", "orden 4=0"}));
    EXPECT_EQ(Count(Access::SBD0900), 0);
    EXPECT_EQ(Count(Access::SBD0910), 0);
    EXPECT_EQ(Supplier(), "0.00 +0 -0");
  }
  // Mended, the run posts all four.
  const Outcome o = PostAll();
  ASSERT_TRUE(o.kept) << o.failure;
  EXPECT_EQ(o.fuel + o.expenses + o.workOrders, 4);
}

// The payables movement keeps one letter of the series: two notes that
// share it, and their folio, give one key; the second stops the run, named.
TEST_F(NotePostingTest, AMovementKeyAlreadyTakenStopsTheRunAndNamesTheNote) {
  // The two notes have different keys in the fuel table, but for payables both become supplier 5,
  // type 100, series A, folio 5.
  StoreFuel({.series = "A", .folio = 5});
  StoreFuel({.series = "AB", .folio = 5});
  const Outcome o = PostAll();
  EXPECT_FALSE(o.kept);
  // The note is named with its full series, AB, and not with the one letter the movement keeps.
  EXPECT_EQ(o.note, "la nota de combustible AB-5");
  EXPECT_EQ(o.failure.rfind(text::Clip(noteposting::kMovementNotSaved), 0), 0u) << o.failure;
  // The movement of the note posted first is undone along with the refused one.
  EXPECT_EQ(Count(Access::SBD0900), 0);
  EXPECT_EQ(Sorted(Marks()), Sorted({"comb A5=0", "comb AB5=0"}));
}

// A balance beyond its field stops the run as a refused write does.
TEST_F(NotePostingTest, ABalanceBeyondItsFieldUndoesTheRun) {
  Empty(Access::SBD0100);
  // 999999999.00 plus 999.00 is 1000000998.00, more than the balance field takes.
  StoreSupplier({.balance = "999999999.00"});
  StoreFuel({.total = "999.00", .vat = "0.00"});
  const Outcome o = PostAll();
  EXPECT_FALSE(o.kept);
  EXPECT_EQ(o.note, "la nota de combustible A-1");
  EXPECT_EQ(Count(Access::SBD0900), 0);
  EXPECT_EQ(Supplier(), "999999999.00 +0 -0");
  EXPECT_EQ(Marks(), std::vector<std::string>{"comb A1=0"});
}

// While another station holds the tables past the time-out the run does not
// begin and writes nothing.
TEST_F(NotePostingTest, ARunThatCannotBeginWritesNothing) {
  StoreFuel({});
  // The other thread sets holding once its row is in, and the test sets release to let it go; they
  // are atomic because two threads share them.
  std::atomic<bool> holding{false}, release{false};
  ui::START([&] {
    Access::SBD0900->Open();
    {
      // The row inserted here is never committed, which keeps the payables table taken until the
      // rollback.
      Transaction t({Access::SBD0900}, 1, false);
      Access::SBD0900->ClearBuffer();
      PPRO.SBD0901 = 99;
      Access::SBD0900->TryInsert();
      // Set after the insert, so that the run cannot start before there is something in its way.
      holding = true;
      while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(5));
      t.Rollback();
    }
    Access::SBD0900->Close();
  });
  // Waits at most 500 times 5 ms, about 2.5 seconds, so a thread that never gets its hold fails
  // the test instead of hanging it.
  for (int i = 0; i < 500 && !holding; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  ASSERT_TRUE(holding);
  const Outcome o = PostAll();
  // Released before the checks, so the other thread can finish whatever they find.
  release = true;
  EXPECT_FALSE(o.kept);
  EXPECT_EQ(o.failure, noteposting::kNotBegun);
  EXPECT_EQ(Marks(), std::vector<std::string>{"comb A1=0"});
  // The thread uses this test's local flags by reference, and its row goes away only with its
  // rollback, so both the end of the test and the count of 0 have to wait for it.
  ASSERT_TRUE(ui::activity::WaitThreadsEnded(std::chrono::seconds(5)));
  EXPECT_EQ(Count(Access::SBD0900), 0);
}

}  // namespace
}  // namespace kvl::test
