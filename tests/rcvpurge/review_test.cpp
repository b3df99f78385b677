// The review of the receivables ledger: each finding with its balances, the
// repair of wrong balances (a terms row added when missing), a failed repair
// that stops the run and says what stayed wrong, and a payment saved by
// another station while its client is being repaired.
#include <gtest/gtest.h>

#include "rcvpurge/maintenance_fixture.h"

namespace kvl::test::review_test {
namespace {

using maintenance::ClientBounds;
using maintenance::Finding;
using maintenance::Review;
using maintenance::ReviewRun;

class ReviewTest : public MaintenanceTest {
 protected:
  void SetUp() override {
    MaintenanceTest::SetUp();
    Type({.id = 1, .nature = "Cargo"});
    Type({.id = 2, .nature = "Crédito"});
    Type({.id = 5, .nature = "Crédito", .parent = 0, .monetary = 1});
    Type({.id = 7, .nature = "Cargo", .parent = 0});
    Type({.id = 8, .nature = "cargo", .parent = 0});
  }
  static std::vector<std::string> Texts(const std::vector<Finding>& findings) {
    std::vector<std::string> out;
    for (const Finding& f : findings)
      out.push_back(std::to_string(f.client) + "|" + f.text + "|" + Decimal<11, 2>(f.stored).ToString() + "|" +
                    Decimal<11, 2>(f.computed).ToString());
    return out;
  }
};

// Client 10's ledger as each case leaves it, reviewed without correction.
TEST_F(ReviewTest, EachFindingIsListedWithItsStoredAndComputedBalances) {
  struct Case {
    const char* what;
    std::function<void()> ledger;
    std::vector<std::string> findings;
  } cases[] = {
      {"no movements and no terms", [] { Client(10, false); }, {}},
      {"a stored balance and no movements",
       [] { Client(10, true, "150"); },
       {"10|El Saldo del Cliente no checa con sus Movimientos|150.00|0.00"}},
      {"a ledger that agrees",
       [] {
         Client(10, true, "100");
         Parent(1, 1, "1000", "400");
         Child(1, 1, 5, 3, "600");
         Parent(2, 1, "300", "-300");
       },
       {}},
      {"a parent whose type is missing counts for nothing",
       [] {
         Client(10, true, "0");
         Parent(9, 1, "500", "500");
         Child(9, 1, 9, 3, "100");
       },
       {"10|El Tipo de Movimiento 9 del movimiento 9A   1 no esta regist|0.00|0.00"}},
      {"a child whose type is missing counts as a credit",
       [] {
         Client(10, true, "1000");
         Parent(1, 1, "1000", "1000");
         Child(1, 1, 9, 3, "100");
       },
       {"10|El Tipo de Movimiento 9 del movimiento 1A   1 no esta regist|0.00|0.00",
        "10|El Saldo del Movimiento 1A   1 no checa con sus hijos|1000.00|900.00",
        "10|El Saldo del Cliente no checa con sus Movimientos|1000.00|900.00"}},
      {"another client's child still counts",
       [] {
         Client(10, true, "400");
         Parent(1, 1, "1000", "400");
         Child(1, 1, 5, 3, "600", 20);
       },
       {"10|El cliente del movimiento hijo 53 no corresponde al del movi|0.00|0.00"}},
      {"a child of the client under another alphanumeric key is told of",
       [] {
         Client(10, true, "400");
         Parent(1, 1, "1000", "400");
         Child(1, 1, 5, 3, "600", 10, "X");
       },
       {"10|El cliente del movimiento hijo 53 no corresponde al del movi|0.00|0.00"}},
      {"a client's key in other letters is the same client throughout",
       [] {
         Store(Access::KVL00100, [] {
           CTE.KVL00101 = 10;
           CTE.KVL00101A = "ñu";
           CTE.KVL00102 = "Cliente ñu";
         });
         Store(Access::KVL00120, [] {
           VCTE.KVL00121 = 10;
           VCTE.KVL00121A = "ÑU";
           VCTE.KVL00124 = Decimal<11, 2>("400");
         });
         Parent(1, 1, "1000", "400", 1000, 1030, 10, "Ñu");
         Child(1, 1, 5, 3, "600", 10, "ñU");
       },
       {}},
      {"a nature in other letter case is a credit",
       [] {
         Client(10, true, "1100");
         Parent(1, 1, "1000", "1100");
         Child(1, 1, 8, 3, "100");
       },
       {"10|El Saldo del Movimiento 1A   1 no checa con sus hijos|1100.00|900.00",
        "10|El Saldo del Cliente no checa con sus Movimientos|1100.00|900.00"}},
      {"cents count to the cent",
       [] {
         Client(10, true, "1000.05");
         Parent(1, 1, "1000.10", "1000.05");
         Child(1, 1, 5, 3, "0.03");
       },
       {"10|El Saldo del Movimiento 1A   1 no checa con sus hijos|1000.05|1000.07",
        "10|El Saldo del Cliente no checa con sus Movimientos|1000.05|1000.07"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    c.ledger();
    const ReviewRun run = Review({}, false);
    EXPECT_EQ(Texts(run.findings), c.findings);
    EXPECT_FALSE(run.failure);
    EXPECT_EQ(run.clientsRepaired + run.parentsRepaired, 0u);
  }
}

// Correction rewrites each wrong balance, adds the terms of a client that
// has none, lists only what it cannot repair, and the ledger then reviews
// clean. The range stops after its last client.
TEST_F(ReviewTest, CorrectionRewritesWrongBalancesAndAddsMissingTerms) {
  Client(10, true, "999");
  Parent(1, 1, "1000", "1000");
  Child(1, 1, 5, 3, "250");
  Parent(9, 2, "80", "80");  // its type is missing: left out of the client
  Client(20, false);
  Parent(1, 4, "300", "300", 1000, 1030, 20);
  Client(30, false);  // no movements: no terms added
  Client(40, true, "5");  // past the range

  const ReviewRun run = Review({.fromNumber = 10, .toNumber = 30}, true);

  EXPECT_EQ(Texts(run.findings),
            (std::vector<std::string>{"10|El Tipo de Movimiento 9 del movimiento 9A   2 no esta regist|0.00|0.00"}));
  EXPECT_FALSE(run.failure);
  EXPECT_EQ(run.parentsRepaired, 1u);
  EXPECT_EQ(run.clientsRepaired, 2u);
  EXPECT_EQ(ParentBalance(1, 1), "750.00");
  EXPECT_EQ(Balance(10), "750.00");
  EXPECT_EQ(Balance(20), "300.00");
  EXPECT_EQ(Balance(30), "none");
  EXPECT_EQ(Balance(40), "5.00");
  ASSERT_TRUE(Fetch(KVL00120::PKID_CLIENTE, 20, ""));
  EXPECT_EQ(VCTE.KVL00122, 0u);
  EXPECT_EQ(VCTE.KVL00126, 0u);
  const ReviewRun again = Review({.fromNumber = 10, .toNumber = 30}, false);
  EXPECT_EQ(again.findings.size(), 1u) << "only the missing type stays";
}

// A repair that fails is undone for its client alone: earlier clients stay
// repaired, no later client is read, and the run says which stayed wrong.
TEST_F(ReviewTest, AFailedRepairStopsTheRunAndSaysWhatWasNotRepaired) {
  struct Case {
    const char* trigger;
    const char* message;
  } cases[] = {
      {"UPDATE ON KVL00120 WHEN NEW.KVL00121 = 20", "No se pudo actualizar archivo de clientes . . ."},
      {"UPDATE ON KVL01800 WHEN NEW.KVL01801 = 20", "No se pudo actualizar de movimientos"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.trigger);
    TearDown();
    SetUp();
    for (ULONG client : {10u, 20u, 30u}) {
      Client(client, true, "1");
      Parent(1, client, "100", "90", 1000, 1030, client);
    }
    Exec(std::string("CREATE TRIGGER refused BEFORE ") + c.trigger + " BEGIN SELECT RAISE(ABORT, 'forzado'); END");
    const ReviewRun run = Review({}, true);
    EXPECT_EQ(run.failure, std::string(c.message));
    EXPECT_EQ(run.unrepaired, "20");
    EXPECT_EQ(maintenance::ReviewFailure(run),
              std::string(c.message) +
                  "|Los saldos del cliente 20 no se corrigieron, ni se revisaron los clientes que le siguen; los "
                  "clientes anteriores quedaron corregidos.");
    EXPECT_EQ(ParentBalance(1, 10), "100.00");
    EXPECT_EQ(Balance(10), "100.00");
    EXPECT_EQ(ParentBalance(1, 20), "90.00");
    EXPECT_EQ(Balance(20), "1.00");
    EXPECT_EQ(ParentBalance(1, 30), "90.00");
    EXPECT_EQ(Balance(30), "1.00");
  }
}

// Children the database fails to read would make a right balance look
// wrong, and a correction write it wrong: the run stops, changes nothing
// and says why.
TEST_F(ReviewTest, MovementsTheDatabaseCannotReadChangeNoBalance) {
  Client(10, true, "750");
  Parent(1, 1, "1000", "750");
  Child(1, 1, 5, 3, "250");
  Client(20, true, "100");
  Parent(1, 2, "100", "100", 1000, 1030, 20);
  // Another program takes the children's table away beneath the open one,
  // and puts it back after.
  ASSERT_EQ(Access::KVL01820->TryOpen(), Level::Benign);
  Exec("ALTER TABLE \"KVL01820\" RENAME TO \"KVL01820_away\"");
  const ReviewRun run = Review({}, true);
  Exec("ALTER TABLE \"KVL01820_away\" RENAME TO \"KVL01820\"");
  ASSERT_TRUE(run.failure);
  EXPECT_EQ(run.failure->rfind(maintenance::kLedgerNotRead, 0), 0u) << *run.failure;
  EXPECT_GT(run.failure->size(), std::string(maintenance::kLedgerNotRead).size()) << "the database's reason follows";
  EXPECT_EQ(run.unrepaired, "10");
  EXPECT_EQ(run.parentsRepaired + run.clientsRepaired, 0u);
  EXPECT_EQ(ParentBalance(1, 1), "750.00");
  EXPECT_EQ(Balance(10), "750.00");
  EXPECT_EQ(Balance(20), "100.00");
}

// Many clients, read a few at a time: each client's findings in its own
// order and the clients in theirs, progress told once a client in order,
// and a failed repair far into the run stops it there.
TEST_F(ReviewTest, ManyClientsAreReviewedInOrderAndStopAtAFailedRepair) {
  constexpr ULONG kClients = 40;
  for (ULONG client = 1; client <= kClients; ++client) {
    Client(client, true, "90");
    Parent(9, client, "5", "5", 1000, 1030, client);  // its type is missing
    Parent(1, 100 + client, "100", "80", 1000, 1030, client);
  }
  std::vector<std::size_t> told;
  const ReviewRun run = Review({}, false, [&](std::size_t done, std::size_t total) {
    EXPECT_EQ(total, kClients);
    told.push_back(done);
  });
  std::vector<std::string> expected;
  std::vector<std::size_t> order;
  for (ULONG client = 1; client <= kClients; ++client) {
    const std::string c = std::to_string(client);
    // Finding texts are cut at 60 characters.
    const auto line = [&](const std::string& text, const char* amounts) { return c + "|" + text.substr(0, 60) + amounts; };
    expected.push_back(line("El Tipo de Movimiento 9 del movimiento 9A   " + c + " no esta registrado", "|0.00|0.00"));
    expected.push_back(line("El Saldo del Movimiento 1A   " + std::to_string(100 + client) + " no checa con sus hijos",
                            "|80.00|100.00"));
    expected.push_back(line("El Saldo del Cliente no checa con sus Movimientos", "|90.00|100.00"));
    order.push_back(client);
  }
  EXPECT_EQ(Texts(run.findings), expected);
  EXPECT_EQ(told, order);

  Exec("CREATE TRIGGER refused BEFORE UPDATE ON KVL00120 WHEN NEW.KVL00121 = 35 BEGIN SELECT RAISE(ABORT, 'forzado'); "
       "END");
  const ReviewRun fixed = Review({}, true);
  EXPECT_EQ(fixed.failure, "No se pudo actualizar archivo de clientes . . .");
  EXPECT_EQ(fixed.unrepaired, "35");
  EXPECT_EQ(fixed.clientsRepaired, 34u);
  EXPECT_EQ(Balance(34), "100.00");
  EXPECT_EQ(ParentBalance(1, 134), "100.00");
  EXPECT_EQ(Balance(35), "90.00");
  EXPECT_EQ(ParentBalance(1, 135), "80.00");
  EXPECT_EQ(Balance(36), "90.00");
}

// Another station saves a payment to the client between the review's read
// and its repair: the repair reads the movements again, so the payment
// lowers both the parent and the client, and nothing is lost.
TEST_F(ReviewTest, APaymentSavedWhileItsClientIsRepairedCountsInBothBalances) {
  Client(10, true, "900");
  Parent(1, 1, "1000", "1000");
  Client(20, true, "0");
  bool paid = false;
  const ReviewRun run = Review({}, true, [&](std::size_t, std::size_t) {
    if (paid) return;
    paid = true;
    SaveChildElsewhere(ChildRow(5, 4, "300"));
  });
  ASSERT_TRUE(paid);
  EXPECT_FALSE(run.failure);
  EXPECT_EQ(Children().size(), 1u);
  EXPECT_EQ(ParentBalance(1, 1), "700.00");
  EXPECT_EQ(Balance(10), "700.00");
  EXPECT_TRUE(Review({}, false).findings.empty());
}

}  // namespace
}  // namespace kvl::test
