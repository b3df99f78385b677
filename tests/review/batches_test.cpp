// Review batches without a window: the candidates of a batch, its lines,
// completing it (re-dating and posting, lines and batch marked) and
// unposting it so that it posts again.
#include <gtest/gtest.h>

#include "data/frame/globals.h"
#include "review/review_fixture.h"
#include "runtime/abc/files/transaction.h"
#include "runtime/core/text.h"
#include "tables/collections.h"
#include "tables/documents.h"
#include "tables/receivables.h"
#include "tables/sibling_systems.h"

namespace kvl::test::batches_test {
namespace {

// Ten days after kDay, the date Waybill documents carry when a test sets none, so a default
// waybill falls inside a batch dated kReview.
const LONG kReview = kDay + 10;

// Each test stores its own documents and batches, then calls the review functions directly and
// reads the tables back. The helpers work on the shared record buffers (SEG, CMOV, MHCAR), so a
// value needed later has to be copied out before the next table access replaces it.
class BatchesTest : public ReviewTest {
 protected:
  void SetUp() override {
    ReviewTest::SetUp();
    MovementType(1, "Cargo");
    MovementType(2, "Crédito");
    MovementType(5, "Cargo");  // a dollar movement type
    // Completion does not post with this type here; Applied uses it to hang a payment on a posted
    // movement.
    MovementType(9, "Crédito", 0);  // applied movements
    SummaryType("CP", 1);
    // Clients 20 and 30 are the sender and the recipient that Waybill writes into its waybill
    // data, so the payer text alone decides which of the three clients a document is charged to.
    Client(10);
    Client(20);
    Client(30);
  }
  // A waybill of client 10 paid by whom the text says.
  static void Waybill(ULONG folio, const char* whoPays = "Cliente", const char* type = "CP", Doc d = {}) {
    // The type and folio arguments overwrite whatever d holds, which keeps the document and its
    // waybill data under one key.
    d.type = type;
    d.folio = folio;
    Document(d);
    WaybillData(type, folio, whoPays, 20, 30);
  }
  static std::vector<ULONG> Folios(const std::vector<review::Candidate>& found) {
    std::vector<ULONG> out;
    for (const auto& c : found) out.push_back(c.folio);
    return out;
  }
  // Adds a line that must be new. A document expected to be in the batch already has to call
  // AddLine itself and compare with Added::Present.
  static void Add(ULONG batch, const char* type, ULONG folio) {
    EXPECT_EQ(review::AddLine(ReadBatch(batch), type, folio), review::Added::Added) << folio;
  }
  // A follow-up row hanging on the movement with this type, series and folio. Several may hang on
  // one movement, told apart by id.
  static void FollowUp(ULONG id, ULONG type, const char* series, ULONG folio) {
    Store(Access::KVL01810, [&] {
      SEG.KVL01811 = id;
      SEG.KVL01812 = type;
      SEG.KVL01813 = series;
      SEG.KVL01814 = folio;
    });
  }
  static void Classifier(ULONG type, const char* series, ULONG folio, ULONG classifier) {
    Store(Access::KVL01840, [&] {
      CMOV.KVL01841 = type;
      CMOV.KVL01842 = series;
      CMOV.KVL01843 = folio;
      CMOV.KVL01844 = classifier;
    });
  }
  // A movement of type 9 of client 10 applied to the parent named by type, series and folio. Its
  // presence is what makes Unpost leave that parent alone.
  static void Applied(ULONG type, const char* series, ULONG folio) {
    Store(Access::KVL01820, [&] {
      MHCAR.KVL01821 = 10;
      MHCAR.KVL01822 = type;
      MHCAR.KVL01823 = series;
      MHCAR.KVL01824 = folio;
      MHCAR.KVL01825 = 9;
      MHCAR.KVL01826 = 1;
    });
  }
};

// Each excluded folio fails one condition: 2 is dated a day late, 3 is posted, 4 cancelled, 5 of
// an unflagged type, 6 of a type with no movement type, 7 without waybill data. Folio 12 shows
// that the review date itself still counts.
TEST_F(BatchesTest, CandidatesAreTheClientsUnpostedSummarisedWaybillsUpToTheReviewDate) {
  SummaryType("FA", 1, 0, 0);  // not summarised
  SummaryType("SM", 0, 0, 1);  // no movement type
  SummaryType("DL", 0, 5, 1);  // a movement type in dollars only
  Waybill(1);
  Waybill(2, "Cliente", "CP", {.date = kReview + 1});
  Waybill(3, "Cliente", "CP", {.posted = 1});
  Waybill(4, "Cliente", "CP", {.cancelled = 1});
  Waybill(5, "Cliente", "FA");
  Waybill(6, "Cliente", "SM");
  Document({.type = "CP", .folio = 7});  // no waybill data
  Waybill(8, "Destinatario");  // paid by client 30
  Waybill(9, "Remitente");     // paid by client 20
  Waybill(10, "Otro");         // taken without comparing
  Waybill(11, "Cliente", "DL");
  Waybill(12, "Cliente", "CP", {.date = kReview});
  Batch(1, kReview, 10, 15);
  Batch(2, kReview, 30, 15);
  Batch(3, kReview, 20, 15);
  // Folio 11 comes last because the order is by type first and folio second, so DL follows the CP
  // documents. Folio 10 appears for all three clients, as the payer text "Otro" is not compared
  // with the batch's client.
  EXPECT_EQ(Folios(review::Candidates(ReadBatch(1))), (std::vector<ULONG>{1, 10, 12, 11}));
  EXPECT_EQ(Folios(review::Candidates(ReadBatch(2))), (std::vector<ULONG>{8, 10}));
  EXPECT_EQ(Folios(review::Candidates(ReadBatch(3))), (std::vector<ULONG>{9, 10}));
}

// More documents than one read of the table gives: every open one up to
// the review date comes once, in key order.
TEST_F(BatchesTest, ARunOfManyReadsGivesEveryCandidateOnceInKeyOrder) {
  constexpr ULONG kDocuments = 1203;
  {
    // Both tables the loop writes to are named here, and the commit comes before the candidates
    // are read.
    Transaction t({Access::KVL02800, Access::KVL02830}, 1);
    ASSERT_TRUE(t.Begun());
    for (ULONG f = 1; f <= kDocuments; ++f)
      Waybill(f, "Cliente", "CP",
              {.date = static_cast<LONG>(kReview - 5 + f % 9), .posted = f % 7 == 0 ? 1u : 0u});
    ASSERT_EQ(t.Commit(), Level::Benign);
  }
  Batch(1, kReview, 10, 15);
  std::vector<ULONG> expected;
  // The same rule in plain arithmetic. Remainders 0 to 5 of f by 9 give dates up to kReview and 6
  // to 8 give later ones: folio 5 falls on kReview and is taken, folio 6 falls a day after and is
  // not, and folio 7 is left out as posted.
  for (ULONG f = 1; f <= kDocuments; ++f)
    if (f % 7 != 0 && kReview - 5 + static_cast<LONG>(f % 9) <= kReview) expected.push_back(f);
  EXPECT_EQ(Folios(review::Candidates(ReadBatch(1))), expected);
}

// Client number 0 means the text key identifies the client. The document stores "abc" and the
// batch asks for "ABC", and they still match.
TEST_F(BatchesTest, AClientKeyComparesWithoutRegardToCase) {
  Client(0, "abc");
  Document({.type = "CP", .folio = 1, .client = 0, .key = "abc"});
  WaybillData("CP", 1, "Cliente", 20, 30);
  Batch(1, kReview, 0, 0, 0, "ABC");
  EXPECT_EQ(Folios(review::Candidates(ReadBatch(1))), (std::vector<ULONG>{1}));
}

// The due date is the review date plus the batch's own credit days, so one document can stand in
// two batches with different dates: kReview + 15 in the first and kReview + 30 in the second.
TEST_F(BatchesTest, ALineStandsOnceInABatchAndFallsDueAfterTheCreditDays) {
  Waybill(1);
  Batch(1, kReview, 10, 15);
  Batch(2, kReview, 10, 30);
  Add(1, "CP", 1);
  EXPECT_EQ(review::AddLine(ReadBatch(1), "CP", 1), review::Added::Present);
  Add(2, "CP", 1);
  LONG due = 0;
  // Zero means stored but not posted. A line that is not there would give 0xFFFFFFFF and leave due
  // untouched.
  EXPECT_EQ(LineMark(1, "CP", 1, &due), 0u);
  EXPECT_EQ(due, kReview + 15);
  EXPECT_EQ(LineMark(2, "CP", 1, &due), 0u);
  EXPECT_EQ(due, kReview + 30);
  // One line per batch: the repeated AddLine above stored nothing.
  EXPECT_EQ(Count(Access::KVL02880), 2);
}

// The receivable carries the new due date, kReview + 15, so the document is re-dated before it is
// posted from.
TEST_F(BatchesTest, CompletionReDatesAndPostsEachDocumentAndMarksTheBatch) {
  Waybill(1);
  Waybill(2);
  Batch(1, kReview, 10, 15);
  Add(1, "CP", 1);
  Add(1, "CP", 2);
  EXPECT_TRUE(review::Complete(1));
  for (const ULONG folio : {1u, 2u}) {
    SCOPED_TRACE(folio);
    EXPECT_EQ(DueDate("CP", folio), kReview + 15);
    EXPECT_EQ(LineMark(1, "CP", folio), 1u);
    // Parent leaves the movement it finds in MPCAR, which the next line reads; hence the fatal
    // check.
    ASSERT_TRUE(Parent(1, "CP", folio));
    EXPECT_EQ(MPCAR.KVL01806, kReview + 15);
  }
  EXPECT_EQ(ReadBatch(1).KVL02876, 1);
  // Two default waybills of 1160.00 each.
  EXPECT_EQ(Balance(10), "2320.00");
}

// A type that posts in dollars only can join a batch, but completing the
// batch neither re-dates nor posts its documents: the batch stays open.
TEST_F(BatchesTest, ADollarOnlyTypeIsNeitherReDatedNorPostedAndKeepsTheBatchOpen) {
  // Movement type 0 for pesos and 5 for dollars: enough to be a candidate, not enough to be posted
  // by a completion.
  SummaryType("DL", 0, 5, 1);
  Waybill(1);
  Waybill(2, "Cliente", "DL", {.dollars = 1, .rate = "20.000000"});
  Batch(1, kReview, 10, 15);
  Add(1, "CP", 1);
  Add(1, "DL", 2);
  // Taken before completion, since the point is that this date does not move.
  const LONG before = DueDate("DL", 2);
  EXPECT_FALSE(review::Complete(1));
  EXPECT_EQ(DueDate("CP", 1), kReview + 15);
  EXPECT_EQ(LineMark(1, "CP", 1), 1u);
  EXPECT_EQ(DueDate("DL", 2), before);
  EXPECT_EQ(PostedMark("DL", 2), 0u);
  EXPECT_FALSE(Parent(5, "DL", 2));
  EXPECT_EQ(LineMark(1, "DL", 2), 0u);
  EXPECT_EQ(ReadBatch(1).KVL02876, 0);
  // The CP waybill's 1160.00 alone; the dollar document added nothing.
  EXPECT_EQ(Balance(10), "1160.00");
}

TEST_F(BatchesTest, ABatchStaysOpenUntilEveryDocumentIsPosted) {
  SummaryType("IM", 1, 0, 1, 1);  // demands printing
  Waybill(1, "Cliente", "IM", {.printed = 0});
  Waybill(2);
  Batch(1, kReview, 10, 15);
  Add(1, "IM", 1);
  Add(1, "CP", 2);
  // One document that cannot be posted makes Complete return false, yet the other one is posted
  // and its line marked. A partial result is kept, not rolled back.
  EXPECT_FALSE(review::Complete(1));
  EXPECT_EQ(DueDate("IM", 1), kReview + 15);  // re-dated, not posted
  EXPECT_EQ(PostedMark("IM", 1), 0u);
  EXPECT_EQ(LineMark(1, "IM", 1), 0u);
  EXPECT_EQ(LineMark(1, "CP", 2), 1u);
  EXPECT_EQ(ReadBatch(1).KVL02876, 0);
  // Printed later, the next completion posts it and closes the batch.
  Access::KVL02800->ClearBuffer();
  MDOC.KVL02801 = "IM";
  MDOC.KVL02802 = 1;
  ASSERT_EQ(Access::KVL02800->TryFetch(KVL02800::PKDOCUMENTO), Level::Benign);
  // Set after the fetch, because the fetch fills MDOC from the stored row and would overwrite it.
  // The update then writes that row back with this one field changed.
  MDOC.KVL02828 = 1;
  ASSERT_EQ(Access::KVL02800->TryUpdate(), Level::Benign);
  // The second run meets one line already posted and one that can now be posted, and closes the
  // batch once both are marked.
  EXPECT_TRUE(review::Complete(1));
  EXPECT_EQ(LineMark(1, "IM", 1), 1u);
  EXPECT_EQ(ReadBatch(1).KVL02876, 1);
}

// Posted elsewhere after it joined the batch: the document takes the
// line's due date, its receivable keeps the one it was posted with.
TEST_F(BatchesTest, ADocumentPostedElsewhereIsReDatedButItsReceivableKeepsItsDueDate) {
  Waybill(1);
  Batch(1, kReview, 10, 15);
  Add(1, "CP", 1);
  // Posts the document directly, outside the batch, so its line is still unmarked when Complete
  // reaches it.
  ASSERT_TRUE(Own("CP", 1, 1).kept);
  ASSERT_TRUE(Parent(1, "CP", 1));
  const LONG postedWith = MPCAR.KVL01806;
  // Guards the test itself: were the two dates equal, the later check could not tell a kept due
  // date from a changed one.
  ASSERT_NE(postedWith, kReview + 15);
  const std::string balance = Balance(10);
  EXPECT_TRUE(review::Complete(1));
  EXPECT_EQ(DueDate("CP", 1), kReview + 15);
  ASSERT_TRUE(Parent(1, "CP", 1));
  EXPECT_EQ(MPCAR.KVL01806, postedWith);
  // An unchanged balance shows that the document was not posted a second time.
  EXPECT_EQ(Balance(10), balance);
  EXPECT_EQ(LineMark(1, "CP", 1), 1u);
  EXPECT_EQ(ReadBatch(1).KVL02876, 1);
}

TEST_F(BatchesTest, RemovingUnpostedLinesLeavesThePostedOnes) {
  Waybill(1);
  Waybill(2, "Cliente", "CP", {.printed = 1});
  SummaryType("IM", 1, 0, 1, 1);
  Waybill(3, "Cliente", "IM", {.printed = 0});
  Batch(1, kReview, 10, 15);
  Add(1, "CP", 1);
  Add(1, "IM", 3);
  // The result is not checked, as the unprinted IM document keeps the batch open. The run leaves
  // one posted and one unposted line for the removal.
  review::Complete(1);
  // Returns the number of lines removed, so a second call with nothing left to remove gives 0.
  EXPECT_EQ(review::RemoveUnposted(1), 1);
  EXPECT_EQ(LineMark(1, "CP", 1), 1u);
  EXPECT_EQ(LineMark(1, "IM", 3), 0xFFFFFFFFu);
  EXPECT_EQ(review::RemoveUnposted(1), 0);
}

// CP posts a charge and NC, with movement type 2, a credit: 1500.00 - 200.00 = 1300.00. Unposting
// has to reverse both signs to come back to 0.00.
TEST_F(BatchesTest, UnpostingTakesBackWhatPostingAddedSoTheBatchPostsAgain) {
  SummaryType("NC", 2);
  Waybill(1, "Cliente", "CP", {.total = "1500.00"});
  Waybill(2, "Cliente", "NC", {.total = "200.00"});
  Batch(1, kReview, 10, 15);
  Add(1, "CP", 1);
  Add(1, "NC", 2);
  ASSERT_TRUE(review::Complete(1));
  EXPECT_EQ(Balance(10), "1300.00");
  // Two follow-ups and a classifier on the CP movement: Unpost has to delete these dependants
  // together with it.
  FollowUp(1, 1, "CP", 1);
  FollowUp(2, 1, "CP", 1);
  Classifier(1, "CP", 1, 7);
  ASSERT_TRUE(review::Unpost(1));
  EXPECT_EQ(Balance(10), "0.00");
  EXPECT_FALSE(Parent(1, "CP", 1));
  EXPECT_FALSE(Parent(2, "NC", 2));
  EXPECT_EQ(Count(Access::KVL01810), 0);
  EXPECT_EQ(Count(Access::KVL01840), 0);
  EXPECT_EQ(PostedMark("CP", 1), 0u);
  EXPECT_EQ(PostedMark("NC", 2), 0u);
  EXPECT_EQ(LineMark(1, "CP", 1), 0u);
  EXPECT_EQ(ReadBatch(1).KVL02876, 0);
  // Works only if the marks on documents, lines and batch were all cleared; a document still
  // marked would be taken as posted and its movement would not return.
  ASSERT_TRUE(review::Complete(1));
  EXPECT_TRUE(Parent(1, "CP", 1));
  EXPECT_EQ(LineMark(1, "CP", 1), 1u);
  EXPECT_EQ(ReadBatch(1).KVL02876, 1);
  EXPECT_EQ(Balance(10), "1300.00");
}

TEST_F(BatchesTest, AnAppliedPaymentKeepsItsLinePostedAndAMissingParentOnlyClearsTheMark) {
  Waybill(1);
  Waybill(2);
  Batch(1, kReview, 10, 15);
  Add(1, "CP", 1);
  Add(1, "CP", 2);
  ASSERT_TRUE(review::Complete(1));
  Applied(1, "CP", 1);
  // Parent loads the movement into the buffer, and TryDelete then removes that record. The balance
  // is left as it was, out of step with the missing movement.
  ASSERT_TRUE(Parent(1, "CP", 2));  // deleted elsewhere
  ASSERT_EQ(Access::KVL01800->TryDelete(), Level::Benign);
  // Read after the deletion, so it shows that Unpost takes nothing off for a movement it cannot
  // find, nor for the one with a payment.
  const std::string balance = Balance(10);
  ASSERT_TRUE(review::Unpost(1));
  EXPECT_EQ(LineMark(1, "CP", 1), 1u);
  EXPECT_TRUE(Parent(1, "CP", 1));
  EXPECT_EQ(PostedMark("CP", 1), 1u);
  EXPECT_EQ(LineMark(1, "CP", 2), 0u);
  EXPECT_EQ(Balance(10), balance);
  // The batch is open again although one of its lines is still posted.
  EXPECT_EQ(ReadBatch(1).KVL02876, 0);
}

// Posting and unposting both get by without a balance record. "none" differs from "0.00": neither
// step may create one.
TEST_F(BatchesTest, AClientWithoutSalesTermsGetsNoInventedBalance) {
  Client(40, "", false);
  Document({.type = "CP", .folio = 1, .client = 40});
  WaybillData("CP", 1, "Cliente", 20, 30);
  Batch(1, kReview, 40, 0);
  Add(1, "CP", 1);
  ASSERT_TRUE(review::Complete(1));
  ASSERT_TRUE(review::Unpost(1));
  EXPECT_EQ(Balance(40), "none");
  EXPECT_FALSE(Parent(1, "CP", 1));
}

TEST_F(BatchesTest, AFailedWriteUndoesTheWholeUnpostingAndIsReported) {
  Waybill(1);
  Batch(1, kReview, 10, 15);
  Add(1, "CP", 1);
  ASSERT_TRUE(review::Complete(1));
  // The trigger below fires per deleted row, so without this classifier row nothing would be
  // refused and the unposting would succeed.
  Classifier(1, "CP", 1, 7);
  Exec("CREATE TRIGGER refuse BEFORE DELETE ON KVL01840 BEGIN SELECT RAISE(ABORT, 'x'); END");
  const std::string balance = Balance(10);
  // The error box waits for an answer, so Unpost runs on a thread of its own while this one
  // answers the single box expected.
  const std::vector<std::string> boxes = OnThread([] { EXPECT_FALSE(review::Unpost(1)); }, 1);
  EXPECT_EQ(boxes, (std::vector<std::string>{"No se pudo actualizar tabla de movimientos de cuentas por cobrar . . ."}));
  EXPECT_EQ(Balance(10), balance);
  EXPECT_TRUE(Parent(1, "CP", 1));
  EXPECT_EQ(PostedMark("CP", 1), 1u);
  EXPECT_EQ(LineMark(1, "CP", 1), 1u);
  // Undone or not, the batch is open again; completing it marks it again.
  EXPECT_EQ(ReadBatch(1).KVL02876, 0);
  Exec("DROP TRIGGER refuse");
  // The document is still posted, so this only closes the batch; the unchanged balance below
  // proves there is no second posting.
  EXPECT_TRUE(review::Complete(1));
  EXPECT_EQ(ReadBatch(1).KVL02876, 1);
  EXPECT_EQ(Balance(10), balance);
}

// Completing posts each document on its own: one whose amount overflows its
// field stays unposted and is named, with how many the batch did post.
TEST_F(BatchesTest, AnOverflowingDocumentIsNamedAndTheOthersStayPosted) {
  Waybill(1);
  // In pesos this is 999999999.99 x 17.5, about 17,500 million, while DECIMAL(11,2) ends at
  // 999,999,999.99.
  Waybill(2, "Cliente", "CP", {.total = "999999999.99", .dollars = 1, .rate = "17.5"});
  Waybill(3);
  Batch(1, kReview, 10, 15);
  for (ULONG f = 1; f <= 3; ++f) Add(1, "CP", f);
  const std::vector<std::string> boxes = OnThread([] { EXPECT_FALSE(review::Complete(1)); }, 1);
  EXPECT_EQ(boxes, (std::vector<std::string>{"No se pudo afectar:\nel documento CP 2: valor excede DECIMAL(11,2)\n"
                                             "Quedaron afectados 2 documentos del concentrado . . . "}));
  EXPECT_EQ(LineMark(1, "CP", 1), 1u);
  EXPECT_EQ(LineMark(1, "CP", 2), 0u);
  // Document 3 comes after the failing one, so the run goes on past the error.
  EXPECT_EQ(LineMark(1, "CP", 3), 1u);
  EXPECT_EQ(PostedMark("CP", 2), 0u);
  EXPECT_FALSE(Parent(1, "CP", 2));
  EXPECT_EQ(Balance(10), "2320.00");
  EXPECT_EQ(ReadBatch(1).KVL02876, 0);
}

// A company on the sibling system: its batch posted there is unposted by
// clearing the marks only; the sibling's movement and balance stay.
TEST_F(BatchesTest, ACompanyOnTheSiblingSystemUnpostsTheMarksAndLeavesTheSiblingAsItIs) {
  StoreSiblingTables();
  SiblingClient(10);
  // Switches the company to the sibling system. It has to be set before Complete, which then
  // writes the movement to SBB5000.
  GLO.CARVORN = 1;
  Waybill(1);
  Batch(1, kReview, 10, 15);
  Add(1, "CP", 1);
  ASSERT_TRUE(review::Complete(1));
  ASSERT_EQ(LineMark(1, "CP", 1), 1u);
  const std::string sibling = SiblingBalance(10);
  const int siblingMovements = Count(Access::SBB5000);
  ASSERT_EQ(siblingMovements, 1);
  ASSERT_TRUE(review::Unpost(1));
  EXPECT_EQ(LineMark(1, "CP", 1), 0u);
  EXPECT_EQ(ReadBatch(1).KVL02876, 0);
  EXPECT_EQ(SiblingBalance(10), sibling);
  EXPECT_EQ(Count(Access::SBB5000), siblingMovements);
  // Unlike in the company's own receivables, the document keeps its posted mark here. That mark is
  // what stops the next completion from sending a second movement to the sibling.
  EXPECT_EQ(PostedMark("CP", 1), 1u);
  // Completing again finds the document posted and marks line and batch.
  EXPECT_TRUE(review::Complete(1));
  EXPECT_EQ(LineMark(1, "CP", 1), 1u);
  EXPECT_EQ(ReadBatch(1).KVL02876, 1);
  EXPECT_EQ(Count(Access::SBB5000), siblingMovements);
}

}  // namespace
}  // namespace kvl::test
