// A ledger written by every writer of receivable movements (the movement
// forms' effects, exchange differences both ways, receipts, payments on
// account, advances) reviews clean: the review counts each movement as its
// writer moved the balances.
#include <gtest/gtest.h>

#include "rcvpurge/maintenance_fixture.h"
#include "receivables/applications/advances.h"
#include "receivables/applications/payments_on_account.h"
#include "receivables/receipts/receipts.h"
#include "runtime/abc/files/relation_manager.h"

namespace kvl::test::writers_test {
namespace {

Number N(const char* text) { return Number::Parse(text); }

class WritersTest : public MaintenanceTest {
 protected:
  void SetUp() override {
    MaintenanceTest::SetUp();
    // Exchange differences on: the loss a credit, the gain a charge; the
    // advance a credit parent applied by a charge, credited by a credit.
    Exec("UPDATE KVL01000 SET KVL01013 = 1, KVL01014 = 3, KVL01015 = 4, KVL01016 = 6, KVL01017 = 1, "
         "KVL01018 = 1, KVL01019 = 21, KVL01020 = 20");
    Type({.id = 1, .nature = "Cargo"});
    Type({.id = 2, .nature = "Cargo", .dollars = 1});
    Type({.id = 3, .nature = "Crédito"});
    Type({.id = 4, .nature = "Cargo", .parent = 0});
    Type({.id = 5, .nature = "Crédito", .parent = 0, .monetary = 1, .consecutive = 1, .last = 0});
    Type({.id = 6, .nature = "Crédito", .parent = 0});
    Type({.id = 20, .nature = "Cargo", .parent = 0});
    Type({.id = 21, .nature = "Crédito", .parent = 0});
    Type({.id = 22, .nature = "Crédito", .parent = 0});
    Client(10, true, "0");
  }

  // A parent saved as the parent form saves it.
  static void NewParent(ULONG type, ULONG folio, const char* total, const char* rate = "0") {
    KVL01800 p = ParentRow(type, folio, total, "0", 10, rate);
    p.KVL01806 = 1030;
    if (!N(rate).IsZero()) p.KVL01810 = N(total) / N(rate);
    p.KVL01813 = ledger::Signed(N(total), Fetch(KVL01700::PKID_TIPOMOVIMIENTO, type) ? TMCAR.KVL01703.View() : "");
    ASSERT_EQ(Save([&] {
                StoreParent(p);
                return ledger::NewParentEffects(p, 1000);
              }),
              std::nullopt);
  }
  // A child saved as the child form saves it.
  static void NewChild(ULONG parentType, ULONG parentFolio, ULONG type, ULONG folio, const char* total,
                       const char* rate = "0") {
    KVL01820 c = ChildRow(type, folio, total, rate);
    c.KVL01822 = parentType;
    c.KVL01824 = parentFolio;
    ASSERT_EQ(Save([&] {
                Store(Access::KVL01820, [&] { MHCAR = c; });
                return ledger::NewChildEffects(c, {true, 21, 20}, 1000);
              }),
              std::nullopt);
  }
  // The stored child of type and folio into MHCAR, for a change.
  static bool FindChild(ULONG type, ULONG folio) {
    Access::KVL01820->Set();
    while (Access::KVL01820->TryNext() == Level::Benign)
      if (MHCAR.KVL01825 == type && MHCAR.KVL01826 == folio) return true;
    return false;
  }
};

TEST_F(WritersTest, ALedgerWrittenByEveryWriterReviewsClean) {
  NewParent(1, 1, "1000");
  NewParent(1, 2, "500");
  NewParent(1, 3, "200");
  NewParent(2, 1, "1100", "10");
  NewParent(3, 1, "300");

  NewChild(1, 1, 5, 1, "400");
  NewChild(2, 1, 5, 2, "550", "11");  // paid at a higher rate: a gain
  NewChild(2, 1, 5, 3, "90", "9");    // at a lower one: a loss
  NewChild(1, 3, 5, 4, "50");

  // A payment raised on its form, another deleted.
  ASSERT_TRUE(FindChild(5, 1));
  ASSERT_EQ(Save([] {
              MHCAR.KVL01829 = Decimal<11, 2>("450");
              if (Access::KVL01820->TryUpdate() != Level::Benign) return std::optional<std::string>("update");
              return ledger::ChangedChildEffects(MHCAR, N("-400"), N("-450"), 1000);
            }),
            std::nullopt);
  NewChild(1, 2, 5, 5, "100");
  ASSERT_TRUE(FindChild(5, 5));
  ASSERT_EQ(Save([] {
              const KVL01820 child = MHCAR;
              if (Access::KVL01820->TryDelete() != Level::Benign) return std::optional<std::string>("delete");
              return ledger::DeletedChildEffects(child, N("-100"));
            }),
            std::nullopt);

  // A parent's total changed, another deleted with its children.
  ASSERT_EQ(Save([] {
              FetchForUpdate(KVL01800::PKMPASEFO, 1, "A", 2);
              MPCAR.KVL01808 = Decimal<11, 2>("600");
              if (Access::KVL01800->TryUpdate() != Level::Benign) return std::optional<std::string>("update");
              return ledger::ChangedParentEffects(MPCAR, N("500"), N("600"));
            }),
            std::nullopt);
  Relate::KVL01800->Open();
  ASSERT_EQ(Save([] {
              if (auto f = ledger::DeletedParentEffects(1, "A", 3)) return f;
              Fetch(KVL01800::PKMPASEFO, 1, "A", 3);
              if (Relate::KVL01800->Delete(false) != Level::Benign) return std::optional<std::string>("delete");
              return std::optional<std::string>();
            }),
            std::nullopt);
  Relate::KVL01800->Close();

  // An income receipt with a payment and a credit note.
  Store(Access::KVL01900, [] {
    MING.KVL01901 = 7;
    MING.KVL01904 = 1010;
    MING.KVL01906 = 10;
    MING.KVL01907 = 5;
    MING.KVL01908 = 22;
    MING.KVL01909 = "Depósito";
    MING.KVL01910 = Decimal<11, 2>("150");
  });
  Store(Access::KVL01910, [] {
    DING.KVL01911 = 7;
    DING.KVL01912 = 1;
    DING.KVL01913 = "A";
    DING.KVL01914 = 2;
    DING.KVL01917 = Decimal<11, 2>("100");
    DING.KVL01918 = Decimal<11, 2>("50");
  });
  ASSERT_EQ(receipts::Post(7), std::nullopt);

  // A payment on account, in pesos and on the dollar document at a new rate.
  for (const auto& [dollars, rate, amount] :
       std::vector<std::tuple<bool, const char*, const char*>>{{false, "0", "100"}, {true, "12", "10"}}) {
    const applications::Payment p{.client = 10, .type = 5, .dollars = dollars, .rate = N(rate),
                                  .amount = N(amount), .description = "Pago", .date = 1040};
    std::vector<KVL01850> rows = applications::OpenDocuments(p);
    ASSERT_FALSE(rows.empty());
    rows[0].KVL01858 = Decimal<11, 2>(amount);
    ASSERT_EQ(applications::Apply(rows, p), std::nullopt);
  }

  // The advance applied to a pesos document and to the dollar one.
  advances::Application a{.client = 10, .series = "A", .folio = 1, .rate = N("11"), .date = 1050};
  a.lines = {{.type = 1, .series = "A", .folio = 1, .amount = N("60")},
             {.type = 2, .series = "A", .folio = 1, .rate = N("10"), .amount = N("5")}};
  ASSERT_EQ(advances::Apply(a), std::nullopt);

  const maintenance::ReviewRun run = maintenance::Review({}, false);
  for (const maintenance::Finding& f : run.findings)
    ADD_FAILURE() << f.text << " " << f.stored.ToString() << " / " << f.computed.ToString();
  int gains = 0, losses = 0;
  for (const KVL01820& c : Children()) {
    gains += c.KVL01825 == 20;
    losses += c.KVL01825 == 21;
  }
  EXPECT_GE(gains, 2) << "exchange gains written";
  EXPECT_GE(losses, 1) << "exchange losses written";
  EXPECT_GT(Children().size(), 10u);
  EXPECT_NE(Balance(10), "0.00");
}

}  // namespace
}  // namespace kvl::test
