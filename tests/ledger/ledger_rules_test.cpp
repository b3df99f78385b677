// The receivables ledger: a movement's amounts, the exchange difference of a
// dollar payment, and what each writer moves, as tables of cases.
#include <gtest/gtest.h>

#include "ledger/ledger_fixture.h"

namespace kvl::test::ledger_rules_test {
namespace {

// Amounts are written as text and parsed, so no binary floating-point rounding enters a case.
Number N(const char* text) { return Number::Parse(text); }

TEST(LedgerAmounts, TheFormsAmountsFollowTheTypeAndKeepATypedVat) {
  // The last five texts are the expected results. With VAT, 100 at 16% gives 16 and a total of
  // 116, and a 4% retention lowers that to 112. A VAT amount already given is kept: 200 with 16
  // typed gives 216, while an amount of zero is worked out again as 32 and gives 232. In dollars,
  // 100 at rate 10 gives 1000 pesos, 160 of VAT and 1160 in all, which is 116 dollars.
  struct Case {
    const char* what;
    ledger::Amounts in;
    const char* pesos;
    const char* vat;
    const char* retention;
    const char* total;
    const char* dollarTotal;
  } cases[] = {
      {"pesos with VAT: no dollars, no division", {.vat = true, .rate = N("17"), .pesos = N("100"), .vatPercent = 16},
       "100", "16.00", "0", "116.00", "0"},
      {"VAT kept after the subtotal changed",
       {.vat = true, .pesos = N("200"), .vatPercent = 16, .vatAmount = N("16")}, "200", "16", "0", "216", "0"},
      {"VAT cleared is computed again", {.vat = true, .pesos = N("200"), .vatPercent = 16}, "200", "32.00", "0",
       "232.00", "0"},
      {"VAT and retention not applied",
       {.pesos = N("100"), .vatPercent = 16, .vatAmount = N("5"), .retentionPercent = 4, .retentionAmount = N("4")},
       "100", "0", "0", "100", "0"},
      {"retention lowers the total",
       {.vat = true, .retention = true, .pesos = N("100"), .vatPercent = 16, .retentionPercent = 4}, "100", "16.00",
       "4.00", "112.00", "0"},
      {"dollars at rate 10",
       {.dollars = true, .vat = true, .rate = N("10"), .dollarSubtotal = N("100"), .vatPercent = 16}, "1000.00",
       "160.00", "0", "1160.00", "116.00"},
      {"dollars at rate 0: no division", {.dollars = true, .vat = true, .dollarSubtotal = N("100"), .vatPercent = 16},
       "0.00", "0.00", "0", "0.00", "0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Compute works on the object itself, so each case is copied first.
    ledger::Amounts a = c.in;
    a.Compute();
    EXPECT_EQ(a.pesos, N(c.pesos));
    EXPECT_EQ(a.vatAmount, N(c.vat));
    EXPECT_EQ(a.retentionAmount, N(c.retention));
    EXPECT_EQ(a.total, N(c.total));
    EXPECT_EQ(a.dollarTotal, N(c.dollarTotal));
  }
  // A cost is kept only by a type with the cost switch.
  ledger::Amounts kept{.cost = true, .costAmount = N("50")}, dropped{.costAmount = N("50")};
  kept.Compute();
  dropped.Compute();
  EXPECT_EQ(kept.costAmount, N("50"));
  EXPECT_TRUE(dropped.costAmount.IsZero());
}

TEST(LedgerExchange, APaymentAtAnotherRateIsConvertedToTheParentsRate) {
  // A payment of 1100 pesos at rate 11 is 100 dollars, worth 1000 at the parent's rate of 10: a
  // gain of 100. At rate 9 it is 122.22 dollars, worth 1222.22: a loss of 122.22. When either rate
  // is 0 the payment passes through unchanged, with no difference.
  struct Case {
    const char* booked;
    const char* paid;
    const char* difference;
    const char* converted;
    bool loss;
  } cases[] = {
      {"10", "11", "100.00", "-1000.00", false}, {"10", "10", "0", "-1100", false},
      {"10", "9", "122.22", "-1222.22", true},   {"10", "0", "0", "-1100", false},
      {"0", "11", "0", "-1100", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.booked) + " / " + c.paid);
    const ledger::Exchange e = ledger::ExchangeDifference(N("-1100"), N(c.booked), N(c.paid));
    // The difference is positive both ways; only `loss` tells a loss from a gain.
    EXPECT_EQ(e.difference, N(c.difference));
    EXPECT_EQ(e.converted, N(c.converted));
    EXPECT_EQ(e.loss, c.loss);
  }
}

class LedgerRulesTest : public LedgerTest {};

// A new parent: the client's date by nature, the balance by its signed
// total, the counter to the greater of itself and the folio.
TEST_F(LedgerRulesTest, ANewParentMovesTheClientByItsSignedTotalAndRaisesItsCounter) {
  // The counter starts at 9. Folio 12 raises it to 12, folio 7 leaves it at 9, and folios 20 and
  // 15 leave it too because those types keep no counter. Trailing blanks in the nature are
  // ignored, but its case is not: "Cargo  " is a charge and "cargo" is not.
  struct Case {
    const char* what;
    const char* nature;
    BYTE consecutive;
    ULONG folio;
    bool terms;
    const char* balance;
    bool charge;
    ULONG last;
  } cases[] = {
      {"a charge", "Cargo", 1, 12, true, "100.00", true, 12},
      {"a charge below the counter", "Cargo  ", 1, 7, true, "100.00", true, 9},
      {"a credit", "Crédito", 1, 9, true, "-100.00", false, 9},
      {"a blank nature counts negative", "", 0, 20, true, "-100.00", false, 9},
      {"a misspelt nature counts negative", "cargo", 1, 3, true, "-100.00", false, 9},
      {"a client without terms", "Cargo", 0, 15, false, "none", true, 9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The framework has already called SetUp for the first pass and will call TearDown after the
    // last, so tearing down before setting up keeps the calls in pairs.
    TearDown();  // each case on fresh tables
    SetUp();
    Type({.id = 1, .nature = c.nature, .consecutive = c.consecutive, .last = 9});
    Client(10, c.terms);
    KVL01800 parent = ParentRow(1, c.folio, "100", "0");
    // The signed balance must be in the row before it is stored, because Unexplained adds up
    // stored balances. A total of 100 becomes -100 for a credit.
    parent.KVL01813 = ledger::Signed(Number(parent.KVL01808), c.nature);
    const Number before = Unexplained();
    EXPECT_EQ(Save([&] {
                StoreParent(parent);
                return ledger::NewParentEffects(parent, 2000);
              }),
              std::nullopt);
    EXPECT_EQ(Balance(), c.balance);
    // Without terms there is no client balance to follow the parent: the parent's 100 alone would
    // make this 0 - 100, so the check is left out for that case.
    if (c.terms) { EXPECT_EQ(Unexplained(), before); }
    // The date stored is the 2000 handed to the effects, not the movement's own date of 1000.
    EXPECT_EQ(Dates(), (c.charge ? std::pair<LONG, LONG>{2000, 0} : std::pair<LONG, LONG>{0, 2000}));
    EXPECT_EQ(LastFolio(1), c.last);
  }
}

// The balances and the difference are compared as text, so they carry two decimals.
// `differenceType` and `description` are read only when `difference` is set.
struct ChildCase {
  const char* what;
  BYTE settingOn, parentDollars, monetary;
  const char* rate;
  const char* parentBalance;
  const char* clientBalance;
  const char* difference;  // nullptr: none inserted
  ULONG differenceType;
  const char* description;
  LONG days;
};

// A new child: the exchange difference first (a record that moves nothing),
// then parent and client by the converted amount, days to payment, counter.
TEST_F(LedgerRulesTest, ANewChildMovesItsParentAndClientByItsConvertedAmount) {
  // Parent and client both start at 1100 and the payment is 1100. At rate 11 it counts as 1000 and
  // leaves 100; at rate 9 it counts as 1222.22 and leaves -122.22. In the other cases the full
  // 1100 is applied and leaves 0. Days are 1010 - 1000 = 10, except for a credit that is not
  // monetary, which leaves them at 0.
  const ChildCase cases[] = {
      {"gain", 1, 1, 1, "11", "100.00", "100.00", "100.00", 21, "Utilidad Cambiaria", 10},
      {"at the parent's rate", 1, 1, 1, "10", "0.00", "0.00", nullptr, 0, "", 10},
      {"loss", 1, 1, 1, "9", "-122.22", "-122.22", "122.22", 20, "Perdida Cambiaria", 10},
      {"setting off", 0, 1, 1, "11", "0.00", "0.00", nullptr, 0, "", 10},
      {"not a monetary credit", 1, 1, 0, "11", "0.00", "0.00", nullptr, 0, "", 0},
      {"pesos parent", 1, 0, 1, "11", "0.00", "0.00", nullptr, 0, "", 10},
  };
  for (const ChildCase& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();  // each case on fresh tables
    SetUp();
    Type({.id = 1, .nature = "Cargo", .dollars = c.parentDollars});
    Type({.id = 5, .nature = "Crédito", .parent = 0, .monetary = c.monetary, .consecutive = 1, .last = 3});
    Type({.id = 20, .nature = "Crédito", .parent = 0});
    Type({.id = 21, .nature = "Cargo", .parent = 0});
    Client(10, true, "1100");
    // Only a dollar parent is given a rate; the pesos parent gets 0, so it has no rate to compare
    // the payment's with.
    StoreParent(ParentRow(1, 1, "1100", "1100", 10, c.parentDollars ? "10" : "0"));
    const KVL01820 child = ChildRow(5, 4, "1100", c.rate);
    // Type 20 takes the losses and type 21 the gains, as the expected difference types show.
    const ledger::ExchangeSettings settings{c.settingOn != 0, 20, 21};
    const Number before = Unexplained();
    EXPECT_EQ(Save([&] {
                // The child is stored first and the effects add the difference row themselves, so
                // the table ends with one or two rows.
                Store(Access::KVL01820, [&] { MHCAR = child; });
                return ledger::NewChildEffects(child, settings, 2000);
              }),
              std::nullopt);
    EXPECT_EQ(ParentBalance(), c.parentBalance);
    EXPECT_EQ(Balance(), c.clientBalance);
    EXPECT_EQ(Unexplained(), before);
    EXPECT_EQ(DaysToPayment(), c.days);
    EXPECT_EQ(LastFolio(5), 4u) << "the child's own counter with its own folio";
    EXPECT_EQ(Dates(), (std::pair<LONG, LONG>{0, 2000}));
    const std::vector<KVL01820> rows = Children();
    // This has to stop the test on failure, since the lines below read the second row.
    ASSERT_EQ(rows.size(), c.difference ? 2u : 1u);
    if (c.difference) {
      // The difference is recognised by not being of type 5, so the check does not depend on which
      // row was written first.
      const KVL01820& d = rows[0].KVL01825 == 5 ? rows[1] : rows[0];
      EXPECT_EQ(d.KVL01825, c.differenceType);
      EXPECT_EQ(std::string(d.KVL01828.Clip()), c.description);
      EXPECT_EQ(d.KVL01829.ToString(), c.difference);
      EXPECT_EQ(d.KVL01835.ToString(), c.difference);
      // The difference row has folio 0 and takes the date given to the effects, 2000, not the
      // payment's 1010. Its type's counter stays at 0.
      EXPECT_EQ(d.KVL01826, 0u);
      EXPECT_EQ(d.KVL01827, 2000);
      EXPECT_EQ(d.KVL01838.ToString(), "0.00");
      EXPECT_EQ(LastFolio(c.differenceType), 0u);
    }
  }
}

// Every other writer moves parent and client by the same delta, so the
// client's balance minus its parents' balances stays as it was.
TEST_F(LedgerRulesTest, EveryWriterMovesParentAndClientAlike) {
  // Parent and client start at 500 and 1000. Raising a payment from 500 to 600 moves both by -600
  // + 500 = -100, to 400 and 900, and deleting one of 300 gives 300 back. The counter starts at 3:
  // a changed child with folio 8 raises it to 8, one with folio 2 does not, and a deleted child
  // leaves it alone. An amount for a folio that does not exist moves neither side and is no
  // failure.
  struct Case {
    const char* what;
    std::function<std::optional<std::string>()> write;
    const char* parentBalance;
    const char* clientBalance;
    ULONG counter;
  } cases[] = {
      {"a payment raised from 500 to 600",
       [] { return ledger::ChangedChildEffects(ChildRow(5, 8, "600"), N("-500"), N("-600"), 2000); }, "400.00",
       "900.00", 8},
      {"a payment lowered to 450",
       [] { return ledger::ChangedChildEffects(ChildRow(5, 2, "450"), N("-500"), N("-450"), 2000); }, "550.00",
       "1050.00", 3},
      {"a payment of 300 deleted", [] { return ledger::DeletedChildEffects(ChildRow(5, 8, "300"), N("-300")); },
       "800.00", "1300.00", 3},
      {"the parent's total raised",
       [] { return ledger::ChangedParentEffects(ParentRow(1, 1, "1200", "0"), N("1000"), N("1200")); }, "700.00",
       "1200.00", 3},
      {"an applied amount", [] { return ledger::MoveByApplied(1, "A", 1, N("-250")); }, "250.00", "750.00", 3},
      {"an amount applied to no parent", [] { return ledger::MoveByApplied(1, "A", 99, N("-250")); }, "500.00",
       "1000.00", 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();  // each case on fresh tables
    SetUp();
    Type({.id = 1, .nature = "Cargo"});
    Type({.id = 5, .nature = "Crédito", .parent = 0, .consecutive = 1, .last = 3});
    Client(10, true, "1000");
    StoreParent(ParentRow(1, 1, "1000", "500"));
    // The second parent makes up the rest of the client's 1000, so the sum starts out explained in
    // full. It also gives parent and client different balances, so a mix-up between them shows.
    StoreParent(ParentRow(1, 2, "500", "500"));
    const Number before = Unexplained();
    EXPECT_EQ(Save(c.write), std::nullopt);
    EXPECT_EQ(ParentBalance(), c.parentBalance);
    EXPECT_EQ(Balance(), c.clientBalance);
    EXPECT_EQ(Unexplained(), before);
    EXPECT_EQ(LastFolio(5), c.counter);
  }
}

// A deleted parent takes its balance as re-read out of the client's.
TEST_F(LedgerRulesTest, ADeletedParentLowersTheClientByItsStoredBalance) {
  Type({.id = 1, .nature = "Cargo"});
  Client(10, true, "1000");
  StoreParent(ParentRow(1, 1, "1000", "400"));
  StoreParent(ParentRow(1, 2, "600", "600"));
  const Number before = Unexplained();
  EXPECT_EQ(Save([] {
              // The effects come before the delete because they read the balance from the stored
              // parent. Returning the failure at once makes Save roll back.
              if (auto f = ledger::DeletedParentEffects(1, "A", 1)) return f;
              // Called to bring the parent back into the buffer, so that TryDelete acts on that
              // record.
              ledger::ParentExists(1, "A", 1);
              EXPECT_EQ(Access::KVL01800->TryDelete(), Level::Benign);
              return std::optional<std::string>();
            }),
            std::nullopt);
  // 1000 less the stored balance of 400 leaves 600, which is what the other parent still owes.
  // Taking off the total of 1000 instead would leave 0.
  EXPECT_EQ(Balance(), "600.00");
  EXPECT_EQ(ParentBalance(), "none");
  EXPECT_EQ(Unexplained(), before);
}

// A write refused anywhere leaves neither the movement nor any effect, and
// answers the message of its table.
TEST_F(LedgerRulesTest, AFailureAtEachWriteLeavesNeitherMovementNorEffect) {
  // `trigger` completes the SQL after BEFORE and picks the one write to refuse. The texts are
  // compared whole, so the trailing blank in each message counts.
  struct Case {
    const char* what;
    bool child;
    const char* trigger;
    const char* message;
  } cases[] = {
      {"parent: client's date", false, "UPDATE ON KVL00100", "No se pudo actualizar tabla de clientes . . . "},
      {"parent: client balance", false, "UPDATE ON KVL00120", "No se pudo actualizar tabla de clientes . . . "},
      {"parent: counter", false, "UPDATE ON KVL01700", "No se pudo actualizar tabla de tipos de movimiento . . . "},
      {"child: client's date", true, "UPDATE ON KVL00100", "No se pudo actualizar tabla de clientes . . . "},
      {"child: exchange difference", true, "INSERT ON KVL01820 WHEN NEW.KVL01825 = 21",
       "No se pudo actualizar tabla de movimientos hijos . . . "},
      {"child: parent balance", true, "UPDATE ON KVL01800", "No se pudo actualizar tabla de movimientos padres . . . "},
      {"child: client balance", true, "UPDATE ON KVL00120", "No se pudo actualizar tabla de clientes . . . "},
      {"child: counter", true, "UPDATE ON KVL01700", "No se pudo actualizar tabla de tipos de movimiento . . . "},
  };
  // The rows are stored once for all the cases, not afresh for each. Every case must leave them as
  // it found them, so anything left by one failure would also show in the next.
  Type({.id = 1, .nature = "Cargo", .dollars = 1, .consecutive = 1, .last = 1});
  Type({.id = 5, .nature = "Crédito", .parent = 0, .monetary = 1, .consecutive = 1, .last = 3});
  Type({.id = 21, .nature = "Cargo", .parent = 0});
  Client(10, true, "1100");
  StoreParent(ParentRow(1, 1, "1100", "1100", 10, "10"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The refusal comes from the database itself at a single table, so the writes before it have
    // really been made and must be undone.
    Exec(std::string("CREATE TRIGGER refused BEFORE ") + c.trigger + " BEGIN SELECT RAISE(ABORT, 'forzado'); END");
    const std::optional<std::string> failure = Save([&] {
      if (c.child) {
        // A payment at 11 on a parent booked at 10 is a gain, so a row of type 21 is written. That
        // is what the trigger limited to type 21 refuses, while it lets the child itself, of type
        // 5, go in.
        const KVL01820 child = ChildRow(5, 4, "1100", "11");
        Store(Access::KVL01820, [&] { MHCAR = child; });
        return ledger::NewChildEffects(child, {true, 20, 21}, 2000);
      }
      // Folio 5 is above the type's counter of 1, so the counter has to be written and its trigger
      // fires. The child's folio 4 over a counter of 3 does the same.
      const KVL01800 parent = ParentRow(1, 5, "300", "300");
      StoreParent(parent);
      return ledger::NewParentEffects(parent, 2000);
    });
    EXPECT_EQ(failure, c.message);
    EXPECT_EQ(ParentBalance(1, 5), "none");
    // No rows at all means that both the child and its exchange difference are gone.
    EXPECT_TRUE(Children().empty());
    EXPECT_EQ(ParentBalance(), "1100.00");
    EXPECT_EQ(Balance(), "1100.00");
    EXPECT_EQ(Dates(), (std::pair<LONG, LONG>{0, 0}));
    EXPECT_EQ(LastFolio(1), 1u);
    EXPECT_EQ(LastFolio(5), 3u);
    // The trigger must go before the next case, which creates its own under the same name and must
    // meet only that one refusal.
    Exec("DROP TRIGGER refused");
  }
}

}  // namespace
}  // namespace kvl::test
