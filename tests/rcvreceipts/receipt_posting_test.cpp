// The posting of an income receipt: its lines become child movements and
// lower the parent and client balances, a repost takes the previous
// children out first, a removal gives everything back, and a failure at any
// write leaves all as it was.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ledger/ledger_fixture.h"
#include "receivables/receipts/receipts.h"
#include "tables/collections.h"

namespace kvl::test::receipt_posting_test {
namespace {

constexpr ULONG kReceipt = 7;
constexpr ULONG kPayment = 5, kCredit = 6;

struct Line {
  ULONG folio;
  const char* payment;
  const char* credit;
};

class ReceiptPostingTest : public LedgerTest {
 protected:
  void SetUp() override {
    LedgerTest::SetUp();
    for (AccessRef t : {Access::KVL01900, Access::KVL01910}) ASSERT_EQ(t->TryOpen(), Level::Benign);
    Type({.id = 1, .nature = "Cargo"});
    Type({.id = kPayment, .nature = "Crédito", .parent = 0, .monetary = 1, .consecutive = 1, .last = 3});
    Type({.id = kCredit, .nature = "Crédito", .parent = 0, .consecutive = 1, .last = 7});
    Exec("UPDATE KVL01700 SET KVL01705 = 1 WHERE KVL01701 = 5");  // the payment type carries VAT
    Client(10, true, "1960");
    Client(11, true, "900");
    KVL01800 first = ParentRow(1, 1, "1160", "1160");
    first.KVL01815 = Decimal<11, 2>("160");
    first.KVL01806 = 1030;
    StoreParent(first);
    StoreParent(ParentRow(1, 2, "500", "500"));
    KVL01800 third = ParentRow(1, 3, "0", "300");  // no amount in pesos: no VAT share
    third.KVL01815 = Decimal<11, 2>("40");
    third.KVL01806 = 1005;  // paid late
    StoreParent(third);
    StoreParent(ParentRow(1, 4, "900", "900", 11));  // another client's
    Store(Access::KVL01900, [] {
      MING.KVL01901 = kReceipt;
      MING.KVL01904 = 1010;
      MING.KVL01906 = 10;
      MING.KVL01907 = kPayment;
      MING.KVL01908 = kCredit;
      MING.KVL01909 = "Depósito 15";
      MING.KVL01910 = Decimal<11, 2>("1000");
    });
  }

  static void Lines(const std::vector<Line>& lines) {
    for (const Line& l : lines)
      Store(Access::KVL01910, [&] {
        DING.KVL01911 = kReceipt;
        DING.KVL01912 = 1;
        DING.KVL01913 = "A";
        DING.KVL01914 = l.folio;
        DING.KVL01917 = Decimal<11, 2>(l.payment);
        DING.KVL01918 = Decimal<11, 2>(l.credit);
      });
  }
  // The children as "parent folio/type/folio/total/VAT/subtotal/opportunity".
  static std::vector<std::string> Posted() {
    std::vector<std::string> rows;
    for (const KVL01820& c : Children()) {
      EXPECT_EQ(c.KVL01840, kReceipt);
      EXPECT_EQ(c.KVL01827, 1010);
      EXPECT_EQ(std::string(c.KVL01828.Clip()), "Depósito 15");
      rows.push_back(std::to_string(c.KVL01824) + "/" + std::to_string(c.KVL01825) + "/" +
                     std::to_string(c.KVL01826) + "/" + c.KVL01829.ToString() + "/" + c.KVL01830.ToString() + "/" +
                     c.KVL01835.ToString() + "/" + std::to_string(c.KVL01831));
    }
    return rows;
  }
  static std::vector<std::string> State() {
    std::vector<std::string> s{Balance(10), Balance(11)};
    for (ULONG folio : {1, 2, 3, 4}) s.push_back(ParentBalance(1, folio));
    for (const std::string& c : Posted()) s.push_back(c);
    s.push_back(std::to_string(LastFolio(kPayment)) + "," + std::to_string(LastFolio(kCredit)));
    s.push_back(std::to_string(Access::KVL01910->Records()) + " lines");
    return s;
  }
};

// The receipt's lines as "folio/parent date/balance".
std::vector<std::string> Offered() {
  std::vector<std::string> rows;
  Access::KVL01910->Set();
  while (Access::KVL01910->TryNext() == Level::Benign)
    rows.push_back(std::to_string(DING.KVL01914) + "/" + std::to_string(DING.KVL01915) + "/" +
                   DING.KVL01916.ToString());
  return rows;
}

TEST_F(ReceiptPostingTest, TheSearchOffersEachOpenMovementOnce) {
  // Stored amounts are in cents.
  Exec("UPDATE KVL01800 SET KVL01813 = 0 WHERE KVL01804 = 2");
  Exec("UPDATE KVL01800 SET KVL01805 = 1011 WHERE KVL01804 = 3");  // dated after the receipt
  Fetch(KVL01900::PKID_INGRESO, kReceipt);
  const KVL01900 receipt = MING;
  EXPECT_EQ(receipts::AddOpenMovements(receipt), std::nullopt);
  EXPECT_EQ(Offered(), (std::vector<std::string>{"1/1000/1160.00"}));
  // Searched again after movement 2 got a balance: only that one is added.
  Exec("UPDATE KVL01800 SET KVL01813 = 7500 WHERE KVL01804 = 2");
  EXPECT_EQ(receipts::AddOpenMovements(receipt), std::nullopt);
  EXPECT_EQ(Offered(), (std::vector<std::string>{"1/1000/1160.00", "2/1000/75.00"}));
  EXPECT_EQ(receipts::Applied(kReceipt).ToString(), "0.00");
  Exec("UPDATE KVL01910 SET KVL01917 = 6000, KVL01918 = 1500");
  EXPECT_EQ(receipts::Applied(kReceipt).ToString(), "120.00");
}

TEST_F(ReceiptPostingTest, ASearchThatFailsAddsNothing) {
  Exec("CREATE TRIGGER refused BEFORE INSERT ON KVL01910 WHEN NEW.KVL01914 = 3 "
       "BEGIN SELECT RAISE(ABORT, 'forzado'); END");
  Fetch(KVL01900::PKID_INGRESO, kReceipt);
  EXPECT_EQ(receipts::AddOpenMovements(MING), std::string(receipts::kLinesNotSaved));
  EXPECT_TRUE(Offered().empty());
}

TEST_F(ReceiptPostingTest, LinesBecomeChildrenAndLowerTheBalances) {
  Lines({{1, "580", "100"}, {2, "0", "0"}, {3, "0", "30"}, {4, "50", "0"}, {9, "10", "0"}});
  EXPECT_EQ(receipts::Post(kReceipt), std::nullopt);
  // Line 2 had no amount and is gone; line 4 is another client's and line 9
  // names no movement: neither is posted.
  EXPECT_EQ(Posted(), (std::vector<std::string>{"1/5/4/580.00/80.00/500.00/20", "1/6/8/100.00/0.00/100.00/0",
                                                "3/5/5/0.00/0.00/0.00/-5", "3/6/9/30.00/0.00/30.00/0"}));
  EXPECT_EQ(ParentBalance(1, 1), "480.00");
  EXPECT_EQ(DaysToPayment(1, 1), 10);
  EXPECT_EQ(ParentBalance(1, 2), "500.00");
  EXPECT_EQ(ParentBalance(1, 3), "270.00");
  EXPECT_EQ(ParentBalance(1, 4), "900.00");
  EXPECT_EQ(Balance(10), "1250.00");
  EXPECT_EQ(Balance(11), "900.00");
  EXPECT_EQ(LastFolio(kPayment), 5u);
  EXPECT_EQ(LastFolio(kCredit), 9u);
  EXPECT_EQ(Access::KVL01910->Records(), 4);
  EXPECT_EQ(Unexplained(10).ToString(), "0.00");
}

TEST_F(ReceiptPostingTest, ARepostTakesThePreviousChildrenOutFirst) {
  Lines({{1, "580", "100"}, {2, "200", "0"}});
  ASSERT_EQ(receipts::Post(kReceipt), std::nullopt);
  // Posted again unchanged: the same effects, not twice.
  ASSERT_EQ(receipts::Post(kReceipt), std::nullopt);
  EXPECT_EQ(Children().size(), 3u);
  EXPECT_EQ(ParentBalance(1, 1), "480.00");
  EXPECT_EQ(ParentBalance(1, 2), "300.00");
  EXPECT_EQ(Balance(10), "1080.00");
  // A line changed: the new amounts replace the old ones.
  Exec("UPDATE KVL01910 SET KVL01917 = 60000, KVL01918 = 0 WHERE KVL01914 = 1");
  ASSERT_EQ(receipts::Post(kReceipt), std::nullopt);
  EXPECT_EQ(Children().size(), 2u);
  EXPECT_EQ(ParentBalance(1, 1), "560.00");
  EXPECT_EQ(ParentBalance(1, 2), "300.00");
  EXPECT_EQ(Balance(10), "1160.00");
  EXPECT_EQ(Unexplained(10).ToString(), "0.00");
}

TEST_F(ReceiptPostingTest, ARemovalGivesEverythingBack) {
  Lines({{1, "580", "100"}, {3, "0", "30"}});
  ASSERT_EQ(receipts::Post(kReceipt), std::nullopt);
  EXPECT_EQ(receipts::Remove(kReceipt), std::nullopt);
  EXPECT_TRUE(Children().empty());
  EXPECT_EQ(ParentBalance(1, 1), "1160.00");
  EXPECT_EQ(ParentBalance(1, 3), "300.00");
  EXPECT_EQ(Balance(10), "1960.00");
  EXPECT_EQ(Access::KVL01910->Records(), 0);
  EXPECT_FALSE(Fetch(KVL01900::PKID_INGRESO, kReceipt));
}

TEST_F(ReceiptPostingTest, AFailedWriteLeavesAllAsItWas) {
  const struct Case {
    const char* what;
    const char* trigger;
    std::string message;
    bool remove = false;
  } cases[] = {
      {"parent", "UPDATE ON KVL01800", "No se pudo actualizar tabla de Movimientos . . . "},
      {"child taken out", "DELETE ON KVL01820", "No se pudo actualizar la tabla de movimientos hijos ..."},
      {"child added", "INSERT ON KVL01820 WHEN NEW.KVL01825 = 6",
       "No se pudo actualizar la tabla de movimientos hijos ..."},
      {"client", "UPDATE ON KVL00120", "No se pudo actualizar tabla de Clientes . . . "},
      {"counter", "UPDATE ON KVL01700", "No se pudo actualizar tabla de tipos de movimiento . . . "},
      {"empty line", "DELETE ON KVL01910", receipts::kLinesNotSaved},
      {"removal: receipt", "DELETE ON KVL01900", receipts::kLinesNotSaved, true},
      {"removal: child", "DELETE ON KVL01820", "No se pudo actualizar la tabla de movimientos hijos ...", true},
      {"removal: client", "UPDATE ON KVL00120", "No se pudo actualizar tabla de Clientes . . . ", true},
  };
  Lines({{1, "580", "100"}, {2, "300", "0"}});
  ASSERT_EQ(receipts::Post(kReceipt), std::nullopt);
  Lines({{3, "0", "0"}});  // a line emptied since, deleted by the next posting
  Exec("UPDATE KVL01910 SET KVL01918 = 5000 WHERE KVL01914 = 2");
  const std::vector<std::string> before = State();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Exec(std::string("CREATE TRIGGER refused BEFORE ") + c.trigger + " BEGIN SELECT RAISE(ABORT, 'forzado'); END");
    EXPECT_EQ(c.remove ? receipts::Remove(kReceipt) : receipts::Post(kReceipt), c.message);
    Exec("DROP TRIGGER refused");
    EXPECT_EQ(State(), before);
    EXPECT_TRUE(Fetch(KVL01900::PKID_INGRESO, kReceipt));
  }
}

// Lines the database fails to read would take the receipt's payments out of
// the balances and not put them back: the posting changes nothing and says
// why.
TEST_F(ReceiptPostingTest, LinesTheDatabaseCannotReadChangeNoBalance) {
  Lines({{1, "580", "100"}, {3, "0", "30"}});
  ASSERT_EQ(receipts::Post(kReceipt), std::nullopt);
  const std::vector<std::string> before = State();
  // Another program takes the lines' table away beneath the open one, and
  // puts it back after.
  Exec("ALTER TABLE \"KVL01910\" RENAME TO \"KVL01910_away\"");
  const std::optional<std::string> failure = receipts::Post(kReceipt);
  Exec("ALTER TABLE \"KVL01910_away\" RENAME TO \"KVL01910\"");
  ASSERT_TRUE(failure);
  EXPECT_EQ(failure->rfind(receipts::kNotRead, 0), 0u) << *failure;
  EXPECT_GT(failure->size(), std::string(receipts::kNotRead).size()) << "the database's reason follows";
  EXPECT_EQ(State(), before);
  EXPECT_EQ(ParentBalance(1, 1), "480.00");
  EXPECT_EQ(Balance(10), "1250.00");
}

}  // namespace
}  // namespace kvl::test
