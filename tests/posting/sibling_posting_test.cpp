// Posting to the sibling receivables system: the movement field by field,
// the sign by type number, the series shared by types of one initial, the
// payer, documents passed over, and a failure at each kind of write.
#include <gtest/gtest.h>

#include "posting/posting_fixture.h"
#include "tables/documents.h"
#include "tables/receivables.h"
#include "tables/sibling_systems.h"

namespace kvl::test::sibling_posting_test {
namespace {

// Posts stored documents straight through Sibling() and checks the result in three places: the
// movement in MOV1, the client's balance in the sibling table, and the mark on the own document.
// SetUp creates the sibling's tables before storing anything in them, then client 10 with a
// balance of 0 and a set of types that differ in initial, movement type number and waybill flag.
// No movement types are stored, because the number alone decides how the balance moves. Tests add
// their own documents, so each starts with no movements.
class SiblingPostingTest : public PostingTest {
 protected:
  void SetUp() override {
    PostingTest::SetUp();
    StoreSiblingTables();
    // FA and FB share the initial F and so the series. FA also has a dollar movement type, 2,
    // which a posting to the sibling must not use.
    Type("FA", 1, 2, 0, 1);
    Type("FB", 1, 0, 0, 1);
    // 50 and 49 are neighbours with opposite signs: the first lowers the balance, the second
    // raises it.
    Type("NC", 50);
    Type("ND", 49);
    Type("RM", 1);  // no waybill flag
    Type("SM", 0, 2);
    SiblingClient(10);
  }
  // The movement of the sibling system under the key into MOV1.
  static bool Movement(ULONG type, const char* series, ULONG folio) {
    // Success leaves the row in MOV1, which is where the tests read its fields.
    Access::SBB5000->ClearBuffer();
    MOV1.SBB5002 = type;
    MOV1.SBB5003 = series;
    MOV1.SBB5004 = folio;
    if (Access::SBB5000->SetAt(SBB5000::AKMPSF) != Level::Benign) return false;
    // SetAt only sets the position and TryNext reads whatever row comes next from there, which may
    // have another key. Comparing the three fields is what makes this an exact match.
    return Access::SBB5000->TryNext() == Level::Benign && MOV1.SBB5002 == type && MOV1.SBB5004 == folio &&
           MOV1.SBB5003.Clip() == series;
  }
};

TEST_F(SiblingPostingTest, TheMovementFieldByFieldForADollarDocument) {
  // The total is deliberately not subtotal plus tax, 1144.00, so the checks below show that the
  // posting starts from the total.
  Document({.folio = 7, .subtotal = "1000.00", .vat = "144.00", .total = "1054.00", .cost = "50.00",
            .commission = "20.00", .dollars = 1, .rate = "17.5"});
  const posting::Outcome o = Sibling("FA", 7, 7);
  ASSERT_TRUE(o.kept) << o.failure;
  EXPECT_EQ(o.posted, std::vector<ULONG>{7});
  // The peso movement type, never the dollar one.
  EXPECT_EQ(PostedMark("FA", 7), 1u);
  // The series is the first letter of the document type, F for FA.
  ASSERT_TRUE(Movement(1, "F", 7));
  EXPECT_EQ(MOV1.SBB5001, 10u);
  EXPECT_EQ(MOV1.SBB5005, 0u);
  EXPECT_EQ(MOV1.SBB5006, 0u);
  EXPECT_EQ(MOV1.SBB5007, kDay);
  EXPECT_EQ(MOV1.SBB5008, kDay + 30);
  // The first 20 characters of the document's longer text.
  EXPECT_EQ(MOV1.SBB5009.Clip(), "Flete de Monterrey a");
  // The total in pesos: 1054.00 at 17.5 is 18445.00, the same amount that reaches the balance.
  EXPECT_EQ(MOV1.SBB5010.ToString(), "18445.00");
  // Cost and commission are not converted; at 17.5 the cost would be 875.00.
  EXPECT_EQ(MOV1.SBB5011.ToString(), "50.00");
  EXPECT_EQ(MOV1.SBB5012.ToString(), "20.00");
  EXPECT_EQ(MOV1.SBB5013.ToString(), "18445.00");
  EXPECT_EQ(MOV1.SBB5014, 16u);
  EXPECT_EQ(MOV1.SBB5026.ToString(), "144.00");  // in the document's currency
  EXPECT_EQ(MOV1.SBB5032.ToString(), "0.000000");
  // City and state of the sibling's client 10, as SiblingClient derives them: 100 + 10 and 200 +
  // 10.
  EXPECT_EQ(MOV1.SBB5019, 110u);
  EXPECT_EQ(MOV1.SBB5020, 210u);
  EXPECT_EQ((std::vector<ULONG>{MOV1.SBB5021, MOV1.SBB5022, MOV1.SBB5027, MOV1.SBB5028}),
            (std::vector<ULONG>{1, 2, 3, 4}));
  EXPECT_EQ(SiblingBalance(10), "18445.00");
  // The own ledger is not touched.
  EXPECT_EQ(Count(Access::KVL01800), 0);
}

TEST_F(SiblingPostingTest, TheTypeNumberGivesTheSign) {
  const struct {
    const char* type;
    const char* balance;
  } cases[] = {{"NC", "-1160.00"}, {"ND", "1160.00"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    // Called to load client 10 into CTE1, its result unused; the reset and TryUpdate below act on
    // that row.
    SiblingBalance(10);
    // Each case must start from 0: after NC's -1160.00, an ND of 1160.00 would end at 0.00 and
    // hide its sign.
    CTE1.SBA0137 = 0;
    ASSERT_EQ(Access::SBA0100->TryUpdate(), Level::Benign);
    // Both documents have series N and folio 1, yet their movements do not collide, because the
    // movement type is part of the key.
    Document({.type = c.type, .folio = 1});
    ASSERT_EQ(Sibling(c.type, 1, 1).posted.size(), 1u);
    EXPECT_EQ(SiblingBalance(10), c.balance);
    // Nothing is fetched here: MOV1 still holds the movement the posting just wrote.
    EXPECT_EQ(MOV1.SBB5013.ToString(), c.balance);
  }
}

TEST_F(SiblingPostingTest, TheWaybillDataNamesThePayerOfAWaybillTypeOnly) {
  SiblingClient(20);
  SiblingClient(30);
  // A blank whoPays means the destination pays. The RM row has waybill data naming client 20, but
  // its type lacks the waybill flag, so the document's own client 10 pays.
  const struct {
    const char* type;
    const char* whoPays;
    ULONG payer;
  } cases[] = {{"FA", "Remitente", 20}, {"FA", "Destinatario", 30}, {"FA", "", 30},
               {"FA", "Cliente", 10},   {"RM", "Remitente", 10}};
  // Each case takes a new folio, since the FA documents share movement type and series and a
  // repeated folio would be passed over as taken.
  ULONG folio = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.type) + " " + c.whoPays);
    Document({.type = c.type, .folio = ++folio});
    WaybillData(c.type, folio, c.whoPays, 20, 30);
    ASSERT_EQ(Sibling(c.type, static_cast<LONG>(folio), static_cast<LONG>(folio)).posted.size(), 1u);
    ASSERT_TRUE(Movement(1, c.type[0] == 'F' ? "F" : "R", folio));
    EXPECT_EQ(MOV1.SBB5001, c.payer);
  }
}

TEST_F(SiblingPostingTest, DocumentsPassedOverAndAMovementKeyAlreadyTaken) {
  Document({.folio = 1, .client = 99});               // not a client of the sibling system
  Document({.folio = 2, .posted = 999});              // posted onto an earlier movement
  Document({.folio = 3, .cancelled = 1});
  Document({.type = "SM", .folio = 3});               // no peso movement type
  // From 0 to 0 is open at both ends, so each run meets all stored documents of its type and still
  // posts none.
  EXPECT_TRUE(Sibling("FA", 0, 0).posted.empty());
  EXPECT_TRUE(Sibling("SM", 0, 0).posted.empty());
  EXPECT_EQ(PostedMark("FA", 1), 0u);
  EXPECT_EQ(PostedMark("FA", 2), 999u);
  EXPECT_EQ(PostedMark("SM", 3), 0u);
  EXPECT_EQ(Count(Access::SBB5000), 0);
  // Two types of one initial share the series: the second document with a
  // folio the first took stays unposted, and the run says so.
  Document({.folio = 5});
  Document({.type = "FB", .folio = 5});
  ASSERT_EQ(Sibling("FA", 5, 5).posted.size(), 1u);
  const posting::Outcome o = Sibling("FB", 5, 5);
  // A taken key is no failure: the run is kept, posts nothing and reports the document in notices.
  ASSERT_TRUE(o.kept) << o.failure;
  EXPECT_TRUE(o.posted.empty());
  EXPECT_EQ(o.notices, std::vector<std::string>{std::string(posting::kSiblingTaken) + "FB 5 . . . "});
  EXPECT_EQ(PostedMark("FB", 5), 0u);
  // One document's amount only, so the refused one did not reach the balance either.
  EXPECT_EQ(SiblingBalance(10), "1160.00");
  EXPECT_EQ(Count(Access::SBB5000), 1);
}

TEST_F(SiblingPostingTest, AFailedWriteLeavesNoneOfTheRangePosted) {
  SiblingClient(11);
  // The sibling keeps clients and movements in separate databases, and the documents are in a
  // third, so undoing a run has to reach all three.
  const std::string clients = folder + "Vorn/Ordel/Kavrel.db", movements = folder + "Vorn/Pravin/Kavrel.db";
  // No case fails on folio 1, so there is always finished work to undo: the first two stop at
  // folio 2, the last at folio 3, after two whole documents.
  const struct {
    const char* what;
    std::string database;
    const char* trigger;
    const char* message;
  } cases[] = {
      {"client balance", clients, "BEFORE UPDATE ON SBA0100 WHEN NEW.SBA0101 = 11",
       "No se pudo actualizar saldo del cliente . . ."},
      {"movement", movements, "BEFORE INSERT ON SBB5000 WHEN NEW.SBB5004 = 2",
       "No se pudo actualizar tabla de movimientos de cuentas por cobrar . . . "},
      {"posted mark", "", "BEFORE UPDATE ON KVL02800 WHEN NEW.KVL02802 = 3",
       "No se pudo actualizar tabla de documentos . . . "},
  };
  Document({.folio = 1});
  Document({.folio = 2, .client = 11});
  Document({.folio = 3});
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Exec(std::string("CREATE TRIGGER refuse ") + c.trigger + " BEGIN SELECT RAISE(ABORT, 'forzado'); END",
         c.database);
    const posting::Outcome o = Sibling("FA", 1, 3);
    // Dropped right after the run, so the next case meets only its own trigger and can reuse the
    // name.
    Exec("DROP TRIGGER refuse", c.database);
    EXPECT_FALSE(o.kept);
    EXPECT_EQ(o.failure, c.message);
    for (ULONG f = 1; f <= 3; ++f) EXPECT_EQ(PostedMark("FA", f), 0u) << f;
    EXPECT_EQ(Count(Access::SBB5000), 0);
    EXPECT_EQ(SiblingBalance(10), "0.00");
    EXPECT_EQ(SiblingBalance(11), "0.00");
  }
  // The same range now posts whole, which shows that the failed runs left no movement behind to
  // occupy a key.
  EXPECT_EQ(Sibling("FA", 1, 3).posted, (std::vector<ULONG>{1, 2, 3}));
  // Folios 1 and 3 at 1160.00 each; folio 2 went to client 11.
  EXPECT_EQ(SiblingBalance(10), "2320.00");
}

}  // namespace
}  // namespace kvl::test
