// The application of a payment on account: the documents listed, the
// proposals, the children and balances written in one transaction.
#include <gtest/gtest.h>

#include "../ledger/ledger_fixture.h"
#include "receivables/applications/payments_on_account.h"
#include "tables/catalogs.h"
#include "tables/receivables.h"

namespace kvl::test::payments_on_account_test {
namespace {

using applications::Payment;

// Drives the functions of the applications namespace without a window. A test stores documents,
// lists them with OpenDocuments, fills in amounts and hands the rows to Apply; the balances,
// children and folio counters are then read back.
class PaymentsOnAccountTest : public LedgerTest {
 protected:
  void SetUp() override {
    LedgerTest::SetUp();
    for (AccessRef t : {Access::KVL01000, Access::KVL00600}) ASSERT_EQ(t->TryOpen(), Level::Benign);
    Store(Access::KVL00600, [] {
      // The settings point at this key through KVL01011, and GeneralVat returns the 16 percent
      // stored with it. The two numbers must stay equal.
      IVA.KVL00601 = 3;
      IVA.KVL00602 = "General";
      IVA.KVL00603 = 16;
    });
    Settings(true);
    Client(10, true, "0");
    Type({.id = 1});                                              // pesos parent
    Type({.id = 2, .dollars = 1});                                // dollar parent
    // Numbers its children from a last folio of 7, so the first one written is 8.
    Type({.id = 5, .nature = "Crédito", .parent = 0, .monetary = 1, .consecutive = 1, .last = 7});
    Type({.id = 6, .nature = "Crédito", .parent = 0, .dollars = 1, .monetary = 1});
    // The charge written for an exchange gain; the credit below is written for a loss.
    Type({.id = 20, .nature = "Cargo", .parent = 0});
    Type({.id = 21, .nature = "Crédito", .parent = 0});
  }

  // Replaces the settings record instead of adding one, so that a later call does not leave two.
  // The argument switches the exchange difference.
  static void Settings(bool exchange) {
    Access::KVL01000->Set();
    if (Access::KVL01000->TryNext() == Level::Benign) {
      ASSERT_EQ(Access::KVL01000->TryDelete(), Level::Benign);
    }
    Store(Access::KVL01000, [exchange] {
      CCAR.KVL01001 = "Numérica";
      CCAR.KVL01011 = 3;
      CCAR.KVL01018 = exchange ? 1 : 0;
      // Loss type first, gain type second; the descriptions "Perdida Cambiaria" and "Utilidad
      // Cambiaria" come with them.
      CCAR.KVL01019 = 21;
      CCAR.KVL01020 = 20;
    });
  }

  // A parent stored with its client's balance raised by it.
  static void Document(ULONG type, ULONG folio, const char* balance, LONG date = 1000, const char* rate = "0",
                       const char* dollars = "0", ULONG client = 10) {
    KVL01800 p = ParentRow(type, folio, balance, balance, client, rate);
    p.KVL01805 = date;
    // Due 30 after its date: a document of 1000 falls due at 1030, before the payments dated 1040.
    p.KVL01806 = date + 30;
    p.KVL01810 = Decimal<11, 2>(dollars);
    StoreParent(p);
    // A client without a terms record has no balance to raise, so the document is stored and this
    // step is skipped.
    if (Fetch(KVL00120::PKID_CLIENTE, client, "")) {
      VCTE.KVL00124 = Number(VCTE.KVL00124) + Number(p.KVL01813);
      Access::KVL00120->TryUpdate();
    }
  }

  // A payment of client 10 dated 1040, which also limits the documents listed. The VAT is read
  // from the stored settings, so SetUp must have run; amount and rate are in the payment's own
  // currency and its pesos per dollar.
  static Payment Pay(ULONG type, const char* amount, const char* rate = "0", bool dollars = false) {
    return {.client = 10, .key = "", .type = type, .dollars = dollars, .rate = Number::Parse(rate),
            .amount = Number::Parse(amount), .description = "Pago", .date = 1040,
            .vatPercent = applications::GeneralVat()};
  }

  // Amounts go to the rows by position, so they must follow the order in which OpenDocuments lists
  // the open documents. Surplus amounts are dropped, and rows beyond them keep what the listing
  // gave.
  static std::vector<KVL01850> Listed(const Payment& p, const std::vector<const char*>& amounts) {
    std::vector<KVL01850> rows = applications::OpenDocuments(p);
    for (std::size_t i = 0; i < rows.size() && i < amounts.size(); ++i) rows[i].KVL01858 = Decimal<11, 2>(amounts[i]);
    return rows;
  }
};

TEST_F(PaymentsOnAccountTest, ListsTheClientsOpenDocumentsInTheirCurrency) {
  // Listed are documents of the client with a balance above 0 and a date up to 1040. Folios 2 and
  // 3 fail on the balance, 5 on the date and 6 on the client.
  Document(1, 1, "500");
  Document(1, 2, "0");
  Document(1, 3, "-20");
  Document(1, 4, "80", 1040);  // on the process date
  Document(1, 5, "90", 1041);  // after it
  Document(1, 6, "70", 1000, "0", "0", 11);
  Document(2, 7, "2000", 1000, "20", "100");
  Document(2, 8, "300", 1000, "0", "15");  // no rate: nothing in dollars
  Document(1, 9, "0.01");                   // the smallest balance still open
  Document(2, 10, "100", 1000, "3", "33.33");  // in dollars rounded to cents
  // A payment in pesos lists documents of both currencies with balances in pesos. One in dollars
  // lists the dollar documents alone, their balance divided by the booked rate: 2000 / 20 = 100,
  // and 100 / 3 = 33.33. Folio 8 has no rate and stays listed with 0.00 instead of dividing by
  // zero.
  struct Case {
    bool dollars;
    std::vector<std::pair<ULONG, std::string>> listed;
  };
  for (const Case& c :
       {Case{false, {{1, "500.00"}, {4, "80.00"}, {7, "2000.00"}, {8, "300.00"}, {9, "0.01"}, {10, "100.00"}}},
        Case{true, {{7, "100.00"}, {8, "0.00"}, {10, "33.33"}}}}) {
    SCOPED_TRACE(c.dollars);
    std::vector<std::pair<ULONG, std::string>> got;
    for (const KVL01850& r : applications::OpenDocuments(Pay(c.dollars ? 6 : 5, "10", "20", c.dollars)))
      got.emplace_back(r.KVL01854, r.KVL01861.ToString());
    EXPECT_EQ(got, c.listed);
  }
  EXPECT_EQ(applications::GeneralVat(), Number(16));
}

TEST_F(PaymentsOnAccountTest, ListsByAnAlphanumericKeyAsTheKeyCompares) {
  for (const char* key : {"AB1", "AB2"}) {
    // The third character decides the folio, so AB1 is folio 1 and AB2 folio 2. The client number
    // is 0 because these clients are known by their key.
    KVL01800 p = ParentRow(1, key[2] == '1' ? 1 : 2, "100", "100", 0);
    p.KVL01801A = key;
    StoreParent(p);
  }
  Payment p = Pay(5, "10");
  p.client = 0;
  // Lower case on purpose: the search must find AB1 as the key compares, without regard to case,
  // and still leave AB2 out.
  p.key = "ab1";
  const std::vector<KVL01850> rows = applications::OpenDocuments(p);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].KVL01854, 1u);
  EXPECT_EQ(rows[0].KVL01851A.Clip(), "AB1");
}

TEST_F(PaymentsOnAccountTest, ProposesTheSmallerOfBalanceAndRemainder) {
  KVL01850 row{};
  // An amount already in the row does not count: with 900 remaining the proposal is the full
  // balance of 500, not 300.
  row.KVL01858 = Decimal<11, 2>("300");
  row.KVL01861 = Decimal<11, 2>("500");
  struct Case {
    const char* remainder;
    const char* proposed;
  };
  // A remainder of 0 or below proposes 0, so an overspent payment never suggests a negative
  // amount.
  for (const Case& c : {Case{"900", "500.00"}, {"120.50", "120.50"}, {"0", "0.00"}, {"-10", "0.00"}}) {
    const std::string proposed = Decimal<11, 2>(applications::Proposal(row, Number::Parse(c.remainder))).ToString();
    EXPECT_EQ(proposed, c.proposed) << c.remainder;
  }
}

TEST_F(PaymentsOnAccountTest, ExchangeDifferenceByCurrencyOfThePayment) {
  // In dollars the difference is applied x (paid - booked): 100 x (21 - 20) = 100 gained, 100 x
  // (19.5 - 20) = 50 lost. Pesos are first turned into dollars at the paid rate: 2100 / 21 = 100,
  // then 100 x 1 = 100. The amount carries no sign; gain tells the direction. Without one of the
  // two rates there is no difference.
  struct Case {
    const char* applied;
    bool dollars;
    const char* paid;
    const char* booked;
    const char* difference;
    bool gain;
  };
  for (const Case& c : {Case{"100", true, "21", "20", "100.00", true},
                        {"100", true, "19.5", "20", "50.00", false},
                        {"2100", false, "21", "20", "100.00", true},
                        {"1900", false, "19", "20", "100.00", false},
                        {"100", true, "0", "20", "0.00", false},
                        {"100", false, "20", "0", "0.00", false}}) {
    const applications::Difference d =
        applications::ExchangeOf(Number::Parse(c.applied), c.dollars, Number::Parse(c.paid), Number::Parse(c.booked));
    const std::string difference = Decimal<11, 2>(d.amount).ToString();
    EXPECT_EQ(difference, c.difference) << c.applied << " " << c.paid;
    // With no difference the direction has no meaning, so it is compared for amounts other than 0.
    if (!d.amount.IsZero()) {
      EXPECT_EQ(d.gain, c.gain) << c.applied << " " << c.paid;
    }
  }
}

TEST_F(PaymentsOnAccountTest, PesosPaymentNumbersChildrenAndLowersEveryBalance) {
  Document(1, 1, "500");
  Document(1, 2, "400");
  const Payment p = Pay(5, "900");
  // 900 on a 500 document is taken: that parent goes below 0.
  EXPECT_EQ(applications::Apply(Listed(p, {"900", "0"}), p), std::nullopt);
  EXPECT_EQ(ParentBalance(1, 1), "-400.00");
  EXPECT_EQ(ParentBalance(1, 2), "400.00");
  // The client falls by the whole payment, 500 + 400 - 900 = 0, even where one document goes below
  // 0.
  EXPECT_EQ(Balance(), "0.00");
  // Days from the document's date to the payment: 1040 - 1000.
  EXPECT_EQ(DaysToPayment(1, 1), 40);
  EXPECT_EQ(Unexplained(), Number());

  // Folio 1 now stands at -400 and is no longer listed, so the amounts 200 and 300 below fall on
  // folios 2 and 3.
  Document(1, 3, "300");
  const Payment q = Pay(5, "500");
  EXPECT_EQ(applications::Apply(Listed(q, {"200", "300"}), q), std::nullopt);
  EXPECT_EQ(ParentBalance(1, 2), "200.00");
  EXPECT_EQ(ParentBalance(1, 3), "0.00");
  EXPECT_EQ(Unexplained(), Number());
  std::vector<ULONG> folios;
  for (const KVL01820& c : Children()) folios.push_back(c.KVL01826);
  // Three children for four rows handed in: the row with 0 in the first payment wrote none and
  // used no folio.
  EXPECT_EQ(folios, (std::vector<ULONG>{8, 9, 10}));
  EXPECT_EQ(LastFolio(5), 10u);
  const KVL01820 last = Children().back();
  EXPECT_EQ(last.KVL01829.ToString(), "300.00");
  // Due date less payment date, so a late payment gives a negative number, here -10.
  EXPECT_EQ(last.KVL01831, 1030 - 1040);
  EXPECT_EQ(last.KVL01828.Clip(), "Pago");
}

TEST_F(PaymentsOnAccountTest, DollarDocumentsPaidAtAnotherRate) {
  struct Case {
    const char* what;
    ULONG type;
    bool dollars;
    const char* amount;
    const char* rate;
    std::vector<std::string> children;  // type, description, total
    const char* balance;
  };
  // Each case settles 50 of 100 dollars booked at 20, so the document falls by 1000 whatever was
  // paid. At 21 the credit of 1050 is offset by a charge of 50; at 19 the credit of 950 is
  // completed by another of 50.
  const std::vector<Case> cases{
      {"dollars at the document's rate", 6, true, "50", "20", {"6 Pago 1000.00"}, "1000.00"},
      {"dollars above it", 6, true, "50", "21", {"6 Pago 1050.00", "20 Utilidad Cambiaria 50.00"}, "1000.00"},
      {"pesos below it", 5, false, "950", "19", {"5 Pago 950.00", "21 Perdida Cambiaria 50.00"}, "1000.00"},
  };
  // Raised before use, so the documents run from folio 11 and no case meets the folio of another.
  ULONG folio = 10;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Document(2, ++folio, "2000", 1000, "20", "100");
    const Payment p = Pay(c.type, c.amount, c.rate, c.dollars);
    // Children of earlier cases stay stored, so the ones of this case begin at this index.
    const std::size_t before = Children().size();
    EXPECT_EQ(applications::Apply(Listed(p, {c.amount}), p), std::nullopt);
    std::vector<std::string> written;
    const std::vector<KVL01820> all = Children();
    for (std::size_t i = before; i < all.size(); ++i)
      written.push_back(std::to_string(all[i].KVL01825) + " " + std::string(all[i].KVL01828.Clip()) + " " +
                        all[i].KVL01829.ToString());
    EXPECT_EQ(written, c.children);
    EXPECT_EQ(ParentBalance(2, folio), c.balance);
    EXPECT_EQ(Unexplained(), Number());
    // Settle the document so that the next case lists its own alone.
    Fetch(KVL01800::PKMPASEFO, 2, "A", folio);
    Access::KVL01800->TryDelete();
    // The client's balance goes back to 0 together with the document, so the next case starts
    // level.
    Fetch(KVL00120::PKID_CLIENTE, 10, "");
    VCTE.KVL00124 = Decimal<11, 2>("0");
    Access::KVL00120->TryUpdate();
  }
}

TEST_F(PaymentsOnAccountTest, DollarChildCarriesVatInPesos) {
  // 116 dollars at 20 are 2320 pesos. With 16 percent VAT included, 2320 / 1.16 gives a subtotal
  // of 2000 and a VAT of 320; the subtotal in dollars is 100.
  Document(2, 1, "2320", 1000, "20", "116");
  Type({.id = 7, .nature = "Crédito", .parent = 0, .dollars = 1, .monetary = 1});
  Fetch(KVL01700::PKID_TIPOMOVIMIENTO, 7);
  // Makes children of this type carry VAT. It is set on the stored record, which is why the type
  // is fetched again after it was created.
  TMCAR.KVL01705 = 1;
  Access::KVL01700->TryUpdate();
  const Payment p = Pay(7, "116", "20", true);
  EXPECT_EQ(applications::Apply(Listed(p, {"116"}), p), std::nullopt);
  const KVL01820 c = Children().at(0);
  EXPECT_EQ(c.KVL01829.ToString(), "2320.00");
  EXPECT_EQ(c.KVL01830.ToString(), "320.00");
  EXPECT_EQ(c.KVL01835.ToString(), "2000.00");
  EXPECT_EQ(c.KVL01836.ToString(), "100.00");
  EXPECT_EQ(c.KVL01838.ToString(), "116.00");
  EXPECT_EQ(ParentBalance(2, 1), "0.00");
}

TEST_F(PaymentsOnAccountTest, ClientWithoutTermsKeepsNoBalance) {
  Client(12, false);
  Document(1, 1, "500", 1000, "0", "0", 12);
  Payment p = Pay(5, "500");
  // Set before Listed is called, since the listing goes by the client of the payment.
  p.client = 12;
  EXPECT_EQ(applications::Apply(Listed(p, {"500"}), p), std::nullopt);
  EXPECT_EQ(ParentBalance(1, 1), "0.00");
  EXPECT_EQ(Children().size(), 1u);
  // Applying must neither fail for lack of a terms record nor create one.
  EXPECT_EQ(Balance(12), "none");
}

TEST_F(PaymentsOnAccountTest, FailureAtTheLastDocumentLeavesNothing) {
  Document(1, 1, "500");
  Document(1, 2, "400");
  Document(1, 3, "300");
  const Payment p = Pay(5, "1200");
  const std::vector<KVL01820> none;
  struct Case {
    const char* trigger;
    const char* message;
  };
  // Each trigger lets the first two documents through and refuses a write for the third. The
  // client case counts the children already written in the open transaction, so it fires with
  // three of them present.
  for (const Case& c :
       {Case{"INSERT ON KVL01820 WHEN NEW.KVL01824 = 3", "No se pudo actualizar la tabla de movimientos hijos ..."},
        {"UPDATE ON KVL01800 WHEN NEW.KVL01804 = 3", "No se pudo actualizar tabla de movimientos padres . . . "},
        {"UPDATE ON KVL00120 WHEN (SELECT COUNT(*) FROM KVL01820) = 3",
         "No se pudo actualizar tabla de Clientes . . . "}}) {
    SCOPED_TRACE(c.trigger);
    Exec(std::string("CREATE TRIGGER refused BEFORE ") + c.trigger + " BEGIN SELECT RAISE(ABORT, 'forzado'); END");
    EXPECT_EQ(applications::Apply(Listed(p, {"500", "400", "300"}), p), std::optional<std::string>(c.message));
    EXPECT_EQ(Children().size(), 0u);
    EXPECT_EQ(ParentBalance(1, 1), "500.00");
    EXPECT_EQ(ParentBalance(1, 3), "300.00");
    EXPECT_EQ(Balance(), "1200.00");
    // The folio counter belongs to the same transaction, so it is back at 7 and no numbers are
    // lost.
    EXPECT_EQ(LastFolio(5), 7u);
    // Dropped so that the next case can create a trigger of the same name and meets its own
    // failure alone.
    Exec("DROP TRIGGER refused");
  }
}

}  // namespace
}  // namespace kvl::test
