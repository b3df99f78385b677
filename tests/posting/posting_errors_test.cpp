// An amount beyond its field stops a posting at its document: nothing of the
// run stays posted, and the box names the document and says so.
#include <gtest/gtest.h>

#include "posting/posting_fixture.h"
#include "runtime/ui/thread.h"
#include "tables/documents.h"
#include "tables/receivables.h"
#include "tables/sibling_systems.h"

namespace kvl::test::posting_errors_test {
namespace {

constexpr const char* kOverflow = "valor excede DECIMAL(11,2)";
constexpr const char* kStoppedAtTwo =
    "No se pudo afectar el documento FA A-2:\nvalor excede DECIMAL(11,2)\nNo se afectó ningún documento . . . ";

class PostingErrorsTest : public PostingTest {
 protected:
  void SetUp() override {
    PostingTest::SetUp();
    MovementType(1, "Cargo");
    MovementType(2, "Cargo", 1, 1);
    Type("FA", 1, 2, 0, 0, "Facturas");
    Client(10);
    Client(11, "", true, "999999999.00");
    GLO.VENFECHA = kDay;
    Document({.folio = 1});
    Document({.folio = 3});
    // Folio 2 carries a fiscal series, as a sealed document does.
    ASSERT_EQ(Access::KVL02860->TryOpen(), Level::Benign);
    Store(Access::KVL02860, [] {
      FEDOC.KVL02861 = "FA";
      FEDOC.KVL02862 = 2;
      FEDOC.KVL02873 = "A";
    });
  }
  static void ForgetSecond() {
    Access::KVL02800->ClearBuffer();
    MDOC.KVL02801 = "FA";
    MDOC.KVL02802 = 2;
    if (Access::KVL02800->TryFetch(KVL02800::PKDOCUMENTO) == Level::Benign) {
      ASSERT_EQ(Access::KVL02800->TryDelete(), Level::Benign);
    }
  }
  // Dollars that overflow the movement's total in pesos once converted.
  static void DollarsBeyondTheField() {
    Document({.folio = 2, .total = "999999999.99", .dollars = 1, .rate = "17.5"});
  }
  // Pesos that overflow the paying client's balance.
  static void BalanceBeyondTheField() { Document({.folio = 2, .client = 11}); }

  void ExpectNothingPosted() {
    for (ULONG f = 1; f <= 3; ++f) EXPECT_EQ(PostedMark("FA", f), 0u) << f;
    EXPECT_EQ(Count(Access::KVL01800), 0);
    EXPECT_EQ(Balance(10), "0.00");
    EXPECT_EQ(Balance(11), "999999999.00");
    EXPECT_EQ(LastFolio(1), 0u);
    EXPECT_EQ(LastFolio(2), 0u);
  }
};

// Thrown by an assignment or answered by a checked one, the overflow undoes
// the documents before it and names its own.
TEST_F(PostingErrorsTest, AnOverflowStopsTheRunAtItsDocumentAndUndoesItAll) {
  const struct {
    const char* what;
    void (*document)();
    const char* failure;
  } cases[] = {
      {"the converted total thrown", DollarsBeyondTheField, kOverflow},
      {"the client's balance refused", BalanceBeyondTheField, "No se pudo actualizar saldo del cliente . . ."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ForgetSecond();
    c.document();
    const posting::Outcome o = Own("FA", 1, 3);
    EXPECT_FALSE(o.kept);
    EXPECT_EQ(o.stoppedAt, 2u);
    EXPECT_EQ(o.failure, c.failure);
    EXPECT_TRUE(o.posted.empty());
    ExpectNothingPosted();
  }
  // Mended, the same range posts whole.
  ForgetSecond();
  Document({.folio = 2});
  const posting::Outcome o = Own("FA", 1, 3);
  ASSERT_TRUE(o.kept) << o.failure;
  EXPECT_EQ(o.posted, (std::vector<ULONG>{1, 2, 3}));
}

TEST_F(PostingErrorsTest, TheSiblingSystemsBalanceBeyondItsFieldStopsItsRunToo) {
  StoreSiblingTables();
  SiblingClient(10);
  Document({.folio = 2, .total = "999999999.99", .dollars = 1, .rate = "200"});
  const posting::Outcome o = Sibling("FA", 1, 3);
  EXPECT_FALSE(o.kept);
  EXPECT_EQ(o.stoppedAt, 2u);
  EXPECT_EQ(o.failure, "No se pudo actualizar saldo del cliente . . .");
  EXPECT_EQ(SiblingBalance(10), "0.00");
  for (ULONG f = 1; f <= 3; ++f) EXPECT_EQ(PostedMark("FA", f), 0u) << f;
}

// The posting dialog: one box names the document and what stayed posted;
// the dialog adds no second one, and the thread goes on to close it.
TEST_F(PostingErrorsTest, ThePostingDialogShowsTheBoxNamingTheDocument) {
  DollarsBeyondTheField();
  constexpr const char* kTitle = "Afectación de Documentos";
  ui::START(ParametrosAfectacion);
  ASSERT_TRUE(server->WaitWindow(kTitle));
  ASSERT_TRUE(server->PickEntry(kTitle, "LOC:TDOCTO", "Facturas").ok);
  ASSERT_TRUE(server->Press(kTitle, "Afecta").ok);
  const ui::ShownMessage box = Box();
  EXPECT_EQ(box.caption, "A V I S O");
  EXPECT_EQ(box.text, kStoppedAtTwo);
  ASSERT_TRUE(ui::activity::WaitThreadsEnded(std::chrono::seconds(5)));
  EXPECT_EQ(server->Messages().size(), 1u);
  EXPECT_FALSE(server->IsOpen(kTitle));
  ExpectNothingPosted();
}

}  // namespace
}  // namespace kvl::test
