// "Afectación de Documentos" driven as a user drives it: the range checks
// with the field each one corrects, the calendar, a run that posts and one
// that is undone, and the sibling system chosen by the company.
#include <gtest/gtest.h>

#include "common/ranges/document_range.h"
#include "data/frame/globals.h"
#include "posting/posting_fixture.h"
#include "runtime/ui/registry.h"
#include "runtime/ui/thread.h"
#include "tables/documents.h"
#include "tables/receivables.h"

namespace kvl::test::posting_dialog_test {
namespace {

// Starts ParametrosAfectacion on a thread of its own and works it from the test thread through
// server: typed values, picked entries and pressed buttons go in, and message boxes, field texts
// and focus come back. The fixture stores the rows before the window opens, and a test that lets a
// run go through waits for the threads to end before it reads marks and balances back from the
// tables. The first and last tests need no window: they call the range functions and the registry
// directly.
constexpr const char* kTitle = "Afectación de Documentos";

TEST(DocumentRange, WrongRangesAndTheirCorrections) {
  using ranges::DocumentRange;
  using ranges::End;
  // Each pair serves both as folios and as dates. From 5 to 3 is wrong, 5 to 5 is a range of one
  // value, and 5 to 0 passes because an upper end of 0 sets no limit.
  const struct {
    LONG from, to;
    bool wrong;
  } cases[] = {{5, 3, true}, {5, 5, false}, {5, 0, false}, {0, 0, false}, {3, 5, false}};
  for (const auto& c : cases) {
    DocumentRange r{"FA", c.from, c.to, c.from, c.to};
    EXPECT_EQ(ranges::FoliosWrong(r), c.wrong) << c.from << " " << c.to;
    EXPECT_EQ(ranges::DatesWrong(r), c.wrong) << c.from << " " << c.to;
  }
  // Both ranges are crossed, 9 to 4 and 20 to 10. The End names the side that gives way: From
  // brings folioFrom down to 4, To brings dateTo up to 20, so each range ends up holding one
  // value.
  DocumentRange r{"FA", 9, 4, 20, 10};
  ranges::CorrectFolios(r, End::From);
  ranges::CorrectDates(r, End::To);
  EXPECT_EQ(r.folioFrom, 4);
  EXPECT_EQ(r.folioTo, 4);
  EXPECT_EQ(r.dateFrom, 20);
  EXPECT_EQ(r.dateTo, 20);
}

class PostingDialogTest : public PostingTest {
 protected:
  void SetUp() override {
    PostingTest::SetUp();
    // Must be set before Open: the dialog fills both of its date fields from the capture date.
    GLO.VENFECHA = kDay;
    MovementType(1, "Cargo");
    // Tests pick the type by its description, "Facturas", while the stored documents carry the
    // code "FA". The 1 is the movement type stored above, and it is also the mark a posted
    // document gets.
    Type("FA", 1, 0, 0, 0, "Facturas");
    Type("CP", 1, 0, 0, 1, "Cartas Porte");
    Client(10);
    for (ULONG f = 1; f <= 3; ++f) Document({.folio = f});
    // Dated one day past the capture date, so a run on the dialog's initial dates has a document
    // to leave out.
    Document({.folio = 4, .date = kDay + 1});
  }
  void Open() {
    ui::START(ParametrosAfectacion);
    // The window is made on the started thread, so nothing may be typed or pressed until it is
    // there.
    ASSERT_TRUE(server->WaitWindow(kTitle));
  }
  std::string Box() { return AnswerBoxText(); }
  std::string AnswerBoxText() {
    // The qualified name is needed: this class's own Box() hides the base one and calls this
    // method, so a plain Box() would recurse without end.
    const ui::ShownMessage m = PostingTest::Box();
    EXPECT_EQ(m.caption, "A V I S O");
    return m.text;
  }
};

TEST_F(PostingDialogTest, EachWrongRangeCorrectsTheFieldLeftAndFocusesIt) {
  Open();
  EXPECT_EQ(Shown(kTitle, "Fecha Inicial:"), "10/03/2026");
  EXPECT_EQ(Shown(kTitle, "Fecha Final:"), "10/03/2026");
  // The rows run in order on one open window, each starting from the range the last one left. Row
  // one types 5 as last folio and 9 as first; 9 is beyond 5, so the first becomes 5. Row two then
  // needs 2 as first folio to get a sound 2 to 5, and its last folio of 1 is corrected to 2. A row
  // moved or inserted must still start from a sound range.
  const struct {
    const char* first;   // typed first, leaving a sound range
    const char* value;
    const char* field;   // typed next, making the range wrong
    const char* wrong;
    const char* message;
    const char* corrected;
  } cases[] = {
      {"Folio Final:", "5", "Folio Inicial:", "9", "El rango de folios de documentos no procede . . .", "5"},
      {"Folio Inicial:", "2", "Folio Final:", "1", "El rango de folios de documentos no procede . . .", "2"},
      {"Fecha Final:", "12/03/2026", "Fecha Inicial:", "20/03/2026", "El rango de fechas no procede . . .",
       "12/03/2026"},
      {"Fecha Inicial:", "02/03/2026", "Fecha Final:", "01/03/2026", "El rango de fechas no procede . . .",
       "02/03/2026"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.field);
    ASSERT_TRUE(server->Type(kTitle, c.first, c.value).ok);
    // Shows that the first value raised no box, so the one read next belongs to the second value.
    EXPECT_FALSE(server->PendingMessage());
    ASSERT_TRUE(server->Type(kTitle, c.field, c.wrong).ok);
    EXPECT_EQ(Box(), c.message);
    EXPECT_EQ(Shown(kTitle, c.field), c.corrected);
    EXPECT_TRUE(server->HasFocus(kTitle, c.field)) << server->Focused(kTitle);
  }
  // A last folio or date of 0 is no upper bound and passes.
  ASSERT_TRUE(server->Type(kTitle, "Folio Final:", "0").ok);
  // Clearing the field gives a date of 0. The initial date is 02/03/2026 by now, so the check
  // passes only because 0 counts as open.
  ASSERT_TRUE(server->Type(kTitle, "Fecha Final:", "").ok);
  EXPECT_FALSE(server->PendingMessage());
  // The calendar opens on a sound range and its date replaces the field.
  ASSERT_TRUE(server->Press(kTitle, "?CalendarioInicial").ok);
  ASSERT_TRUE(server->WaitDialog());
  ASSERT_TRUE(server->AnswerDate(ui::CivilDate{2026, 3, 4}).ok);
  // The dialog's thread stores the chosen date, so the field is read only once the window has
  // settled.
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(Shown(kTitle, "Fecha Inicial:"), "04/03/2026");
  ASSERT_TRUE(server->Press(kTitle, "&Cierra").ok);
  ASSERT_TRUE(ui::activity::WaitThreadsEnded(std::chrono::seconds(5)));
  // Corrected ranges and a closed window post nothing; only Afecta starts a run.
  EXPECT_EQ(PostedMark("FA", 1), 0u);
}

TEST_F(PostingDialogTest, AfectaPostsTheCaptureDatesDocumentsOfTheChosenType) {
  Open();
  ASSERT_TRUE(server->PickEntry(kTitle, "LOC:TDOCTO", "Facturas").ok);
  ASSERT_TRUE(server->Press(kTitle, "Afecta").ok);
  EXPECT_EQ(Box(), "Afectación Terminada . . . ");
  // The run belongs to the dialog's thread; its end means that the writes are done and the window
  // has had its chance to close.
  ASSERT_TRUE(ui::activity::WaitThreadsEnded(std::chrono::seconds(5)));
  EXPECT_FALSE(server->IsOpen(kTitle));
  for (ULONG f = 1; f <= 3; ++f) EXPECT_EQ(PostedMark("FA", f), 1u) << f;
  EXPECT_EQ(PostedMark("FA", 4), 0u);  // dated after the capture date
  // Three documents of 1160.00 on a balance that started at 0; the fourth would have made it
  // 4640.00.
  EXPECT_EQ(Balance(10), "3480.00");
}

TEST_F(PostingDialogTest, EnterPressesAfecta) {
  Open();
  ASSERT_TRUE(server->PickEntry(kTitle, "LOC:TDOCTO", "Facturas").ok);
  // The key goes to the window with no button pressed first; the closing box and the mark on folio
  // 1 show that it started a whole run.
  ASSERT_TRUE(server->Key(kTitle, ui::key::Enter).ok);
  EXPECT_EQ(Box(), "Afectación Terminada . . . ");
  ASSERT_TRUE(ui::activity::WaitThreadsEnded(std::chrono::seconds(5)));
  EXPECT_FALSE(server->IsOpen(kTitle));
  EXPECT_EQ(PostedMark("FA", 1), 1u);
}

TEST_F(PostingDialogTest, AfectaOnAWrongRangeCorrectsTheFirstValuesAndPostsNothing) {
  Open();
  ASSERT_TRUE(server->PickEntry(kTitle, "LOC:TDOCTO", "Facturas").ok);
  // Both ranges made wrong through the calendar's date, which no leaving checks.
  ASSERT_TRUE(server->Press(kTitle, "?CalendarioFinal").ok);
  ASSERT_TRUE(server->WaitDialog());
  // Leaves 10/03/2026 to 01/03/2026, and no box appears yet.
  ASSERT_TRUE(server->AnswerDate(ui::CivilDate{2026, 3, 1}).ok);
  ASSERT_TRUE(server->Settle());
  ASSERT_TRUE(server->Press(kTitle, "?CalendarioInicial").ok);
  EXPECT_EQ(Box(), "El rango de fechas no procede . . .");  // the calendar stays shut
  EXPECT_EQ(Shown(kTitle, "Fecha Inicial:"), "01/03/2026");
  // This calendar does open, since the correction left a sound range, 01/03/2026 to 01/03/2026.
  ASSERT_TRUE(server->Press(kTitle, "?CalendarioFinal").ok);
  ASSERT_TRUE(server->WaitDialog());
  // Crosses the range again, 01/03/2026 to 01/02/2026, this time for Afecta to find. It lowers the
  // initial date to 01/02/2026 and starts no run.
  ASSERT_TRUE(server->AnswerDate(ui::CivilDate{2026, 2, 1}).ok);
  ASSERT_TRUE(server->Settle());
  ASSERT_TRUE(server->Press(kTitle, "Afecta").ok);
  EXPECT_EQ(Box(), "El rango de fechas no procede . . .");
  EXPECT_EQ(Shown(kTitle, "Fecha Inicial:"), "01/02/2026");
  EXPECT_TRUE(server->HasFocus(kTitle, "Fecha Inicial:"));
  EXPECT_TRUE(server->IsOpen(kTitle));
  EXPECT_EQ(PostedMark("FA", 1), 0u);
  // A refused range leaves the window open, unlike a run that finishes or fails, so the test has
  // to close it.
  ASSERT_TRUE(server->Press(kTitle, "&Cierra").ok);
  ASSERT_TRUE(ui::activity::WaitThreadsEnded(std::chrono::seconds(5)));
}

TEST_F(PostingDialogTest, AnUndoneRunSaysNothingWasPosted) {
  // Refuses the update of folio 3 only. Folios 1 and 2 come before it in the run, so their marks
  // of 0 at the end show that finished work was undone.
  Exec("CREATE TRIGGER refuse BEFORE UPDATE ON KVL02800 WHEN NEW.KVL02802 = 3 BEGIN SELECT RAISE(ABORT, 'x'); END");
  Open();
  ASSERT_TRUE(server->PickEntry(kTitle, "LOC:TDOCTO", "Facturas").ok);
  ASSERT_TRUE(server->Press(kTitle, "Afecta").ok);
  // One box names the document that stopped the run and says what stayed posted.
  EXPECT_EQ(Box(), "No se pudo afectar el documento FA 3:\nNo se pudo actualizar tabla de documentos . . . \n" +
                       std::string(posting::kNothingPosted));
  ASSERT_TRUE(ui::activity::WaitThreadsEnded(std::chrono::seconds(5)));
  // The box from the failed run is the only one; no "Afectación Terminada" follows it.
  EXPECT_EQ(server->Messages().size(), 1u);
  EXPECT_FALSE(server->IsOpen(kTitle));
  for (ULONG f = 1; f <= 3; ++f) EXPECT_EQ(PostedMark("FA", f), 0u) << f;
  EXPECT_EQ(Balance(10), "0.00");
}

TEST_F(PostingDialogTest, ACompanyOnTheSiblingSystemPostsThere) {
  StoreSiblingTables();
  // Client 10 now exists in both systems, so the two balances tell which one the run wrote to.
  SiblingClient(10);
  // Makes the dialog post to the sibling system; it has to be set before the window opens.
  GLO.CARVORN = 1;
  Open();
  ASSERT_TRUE(server->PickEntry(kTitle, "LOC:TDOCTO", "Facturas").ok);
  ASSERT_TRUE(server->Press(kTitle, "Afecta").ok);
  EXPECT_EQ(Box(), "Afectación Terminada . . . ");
  ASSERT_TRUE(ui::activity::WaitThreadsEnded(std::chrono::seconds(5)));
  // The documents stay in this system's table and are marked there, even though their movements go
  // to the sibling.
  for (ULONG f = 1; f <= 3; ++f) EXPECT_EQ(PostedMark("FA", f), 1u) << f;
  EXPECT_EQ(SiblingBalance(10), "3480.00");
  EXPECT_EQ(Balance(10), "0.00");
  EXPECT_EQ(Count(Access::KVL01800), 0);
}

TEST(PostingRegistry, BothPostingsAreFoundByNameWithTheirArguments) {
  using Signature = bool(std::string_view, LONG, LONG, LONG, LONG);
  EXPECT_TRUE(ui::FindFunction<Signature>("AfectaDoctos"));
  EXPECT_TRUE(ui::FindFunction<Signature>("afectacartera"));
  // The signature is part of the lookup: the name exists with five arguments, so asking for it as
  // void() finds nothing.
  EXPECT_FALSE(ui::FindFunction<void()>("AfectaDoctos"));
  EXPECT_TRUE(ui::FindProcedure("ParametrosAfectacion"));
}

}  // namespace
}  // namespace kvl::test
