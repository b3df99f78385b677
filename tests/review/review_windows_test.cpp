// The review batches' windows driven as a user drives them: the list with
// its grey posted batches, "&Cancela" for those alone and posted batches only
// viewed; the batch form's candidates and its completion, which posts and
// greys the lines; the summary's parameter checks.
#include <gtest/gtest.h>

#include <tuple>

#include "data/frame/globals.h"
#include "documents/review/review.h"
#include "review/review_fixture.h"
#include "runtime/core/text.h"
#include "runtime/ui/registry.h"
#include "tables/documents.h"
#include "tables/receivables.h"

namespace kvl::test::review_windows_test {
namespace {

// The window's title is also the name by which the test server finds it.
constexpr const char* kList = "Documentos a Revisión";
const LONG kReview = kDay + 10;

// Starts each test with batch 1 open and empty and batch 2 completed with document CP 2, so the
// list shows one row of each kind. The tests drive the windows through server and then check the
// tables. Document CP 1 is left as an unposted candidate.
class ReviewWindowsTest : public ReviewTest {
 protected:
  void SetUp() override {
    ReviewTest::SetUp();
    GLO.VENFECHA = kReview;
    MovementType(1, "Cargo");
    SummaryType("CP", 1);
    Client(10);
    Client(20);
    Store(Access::KVL01000, [] { CCAR.KVL01001 = "Numérica"; });
    for (ULONG f = 1; f <= 2; ++f) {
      Document({.type = "CP", .folio = f});
      WaybillData("CP", f, "Cliente", 20, 20);
    }
    Batch(1, kReview, 10, 15);
    Batch(2, kReview, 10, 15);
    // The line must exist before Complete, which posts the document and marks line and batch.
    EXPECT_EQ(review::AddLine(ReadBatch(2), "CP", 2), review::Added::Added);
    EXPECT_TRUE(review::Complete(2));
  }
  // A control that is not found also gives false, so an expected true proves both that the control
  // exists and that it is disabled.
  bool Disabled(const std::string& title, const std::string& control) {
    const auto s = server->State(title, control);
    return s && s->disabled;
  }
  // The style of the row's first cell: 1 for a normal row, 2 for a posted, grey one, and -1 when
  // the row is missing or has no cells, which matches neither.
  int RowStyle(const std::string& title, const std::string& list, int row) {
    const auto r = server->Row(title, list, row);
    return r && !r->cells.empty() ? r->cells[0].style : -1;
  }
};

TEST_F(ReviewWindowsTest, PostedBatchesAreGreyViewedOnlyAndUnpostedWithCancela) {
  ui::START(BrowseKVL02870);
  ASSERT_TRUE(server->WaitWindow(kList));
  ASSERT_EQ(server->RowCount(kList, "?Browse:1"), 2);
  EXPECT_EQ(Cell(kList, 1, 6), "Cliente 10");
  EXPECT_EQ(RowStyle(kList, "?Browse:1", 1), 1);
  EXPECT_EQ(RowStyle(kList, "?Browse:1", 2), 2);
  // The button follows the selected row, so each state is checked right after picking the row it
  // belongs to.
  ASSERT_TRUE(server->PickRow(kList, "?Browse:1", 1).ok);
  EXPECT_TRUE(Disabled(kList, "&Cancela"));
  ASSERT_TRUE(server->PickRow(kList, "?Browse:1", 2).ok);
  EXPECT_FALSE(Disabled(kList, "&Cancela"));
  // A posted batch opens for viewing only.
  ASSERT_TRUE(server->Press(kList, "&Modifica").ok);
  ASSERT_TRUE(server->WaitWindow("Consulta Documentos a Revisión"));
  // The same form serves for viewing, but its search for candidates is switched off.
  EXPECT_TRUE(Disabled("Consulta Documentos a Revisión", "&Documentos"));
  ASSERT_TRUE(server->CloseBox("Consulta Documentos a Revisión").ok);
  ASSERT_TRUE(server->WaitWindow(kList));
  ASSERT_TRUE(server->PickRow(kList, "?Browse:1", 2).ok);
  ASSERT_TRUE(server->Press(kList, "&Cancela").ok);
  // Unposting neither asks for confirmation nor reports an error here; a waiting box would also
  // block the steps that follow.
  EXPECT_FALSE(server->PendingMessage());
  // The row turns back to the normal style without the window being reopened.
  EXPECT_EQ(RowStyle(kList, "?Browse:1", 2), 1);
  ASSERT_TRUE(server->Press(kList, "&Cierra").ok);
  // The window runs on its own thread. Waiting for it to end comes before the direct table reads,
  // so they see its finished work.
  ASSERT_TRUE(ui::activity::WaitThreadsEnded(std::chrono::seconds(5)));
  EXPECT_EQ(ReadBatch(2).KVL02876, 0);
  EXPECT_EQ(LineMark(2, "CP", 2), 0u);
  EXPECT_EQ(PostedMark("CP", 2), 0u);
}

TEST_F(ReviewWindowsTest, TheFormFindsCandidatesAndItsCompletionPostsAndGreysTheLines) {
  // The line is stored before the form opens, so the form has to load it from the table.
  EXPECT_EQ(review::AddLine(ReadBatch(1), "CP", 1), review::Added::Added);
  ui::START(BrowseKVL02870);
  ASSERT_TRUE(server->WaitWindow(kList));
  ASSERT_TRUE(server->PickRow(kList, "?Browse:1", 1).ok);
  ASSERT_TRUE(server->Press(kList, "&Modifica").ok);
  const std::string form = "Modifica Documentos a Revisión";
  ASSERT_TRUE(server->WaitWindow(form));
  EXPECT_EQ(Shown(form, "CTE:KVL00102"), "Cliente 10");
  ASSERT_TRUE(server->Press(form, "&Documentos").ok);
  // Document 2 was posted in SetUp and drops out. Document 1 is still offered although it is
  // already a line of this batch: joining does not remove a candidate, posting does.
  ASSERT_EQ(server->RowCount(form, "?Candidatos"), 1);
  EXPECT_EQ(std::string(text::Clip(server->Cell(form, "?Candidatos", 1, 1).text)), "CP 1");
  ASSERT_EQ(server->RowCount(form, "?Lineas"), 1);
  EXPECT_EQ(RowStyle(form, "?Lineas", 1), 1);
  // Accepting the form runs the completion, so the batch's row is grey as soon as the list is
  // back.
  ASSERT_TRUE(server->Press(form, "&Acepta").ok);
  ASSERT_TRUE(server->WaitWindow(kList));
  EXPECT_EQ(RowStyle(kList, "?Browse:1", 1), 2);
  ASSERT_TRUE(server->Press(kList, "&Cierra").ok);
  ASSERT_TRUE(ui::activity::WaitThreadsEnded(std::chrono::seconds(5)));
  EXPECT_EQ(LineMark(1, "CP", 1), 1u);
  EXPECT_EQ(DueDate("CP", 1), kReview + 15);
  EXPECT_EQ(ReadBatch(1).KVL02876, 1);
}

// "&Reporte" (and its "&Reporte»" in the lines' menu) only while the batch
// has lines; "Encab." and "Pie" edit the summary's texts in windows of their
// own while the form stays open.
TEST_F(ReviewWindowsTest, TheFormPrintsOnlyWithLinesAndEditsTheSummaryTexts) {
  ui::START(BrowseKVL02870);
  ASSERT_TRUE(server->WaitWindow(kList));
  ASSERT_TRUE(server->PickRow(kList, "?Browse:1", 1).ok);
  ASSERT_TRUE(server->Press(kList, "&Modifica").ok);
  const std::string form = "Modifica Documentos a Revisión";
  ASSERT_TRUE(server->WaitWindow(form));
  // One copy of the form's controls is enough for the three tips, which do not depend on whether
  // there are lines.
  const auto snapshot = server->Snapshot(form);
  ASSERT_TRUE(snapshot);
  // Finds a control by its exact caption. The "(none)" fallback makes a missing button fail the
  // comparison with a readable value.
  const auto tipOf = [&snapshot](const std::string& caption) {
    for (const ui::Control& c : snapshot->controls)
      if (c.text == caption) return c.tip;
    return std::string("(none)");
  };
  EXPECT_EQ(tipOf("&Reporte"), "Imprime Reporte");
  EXPECT_EQ(tipOf("Encab."), "Modifica Encabezado de Página");
  EXPECT_EQ(tipOf("Pie"), "Modifica Pie de Página");
  // Reads the context menu of the lines. The items are copied before the popup is answered, so the
  // form is free again for the next press.
  const auto menu = [&] {
    EXPECT_TRUE(server->Key(form, ui::key::MouseRight, "?Lineas").ok);
    EXPECT_EQ(server->PendingDialog(), "popup");
    std::vector<std::string> items = server->PopupItems();
    EXPECT_TRUE(server->AnswerPopup("").ok);
    return items;
  };
  ASSERT_EQ(server->RowCount(form, "?Lineas"), 0);
  EXPECT_TRUE(Disabled(form, "&Reporte"));
  // Each item follows its button: nothing to change, delete or print yet.
  EXPECT_EQ(menu(), (std::vector<std::string>{"&Agrega", "~&Modifica", "~&Elimina", "-", "~&Reporte»"}));
  ASSERT_TRUE(server->Press(form, "&Documentos").ok);
  // Takes over all candidates at once; there is just one, document 1, so one line appears and the
  // report becomes available.
  ASSERT_TRUE(server->Press(form, ">>").ok);
  ASSERT_EQ(server->RowCount(form, "?Lineas"), 1);
  EXPECT_FALSE(Disabled(form, "&Reporte"));
  EXPECT_EQ(menu(), (std::vector<std::string>{"&Agrega", "&Modifica", "&Elimina", "-", "&Reporte»"}));
  // The two text windows are left through different buttons, so the caption to press travels with
  // each title.
  for (const auto& [button, title, close] : {std::tuple{"Encab.", "Encabezado de Concentrado", "&Cancela"},
                                             std::tuple{"Pie", "Pie de Concentrado", "&Cierra"}}) {
    SCOPED_TRACE(button);
    ASSERT_TRUE(server->Press(form, button).ok);
    ASSERT_TRUE(server->WaitWindow(title));
    EXPECT_FALSE(server->IsBlocked(form));  // a thread of its own
    ASSERT_TRUE(server->Press(title, close).ok);
  }
  // The line is unposted and can be removed, which takes the batch back to no lines and the report
  // back to disabled.
  ASSERT_TRUE(server->Press(form, "<<").ok);
  EXPECT_TRUE(Disabled(form, "&Reporte"));
  ASSERT_TRUE(server->Press(form, "&Cancela").ok);
  ASSERT_TRUE(server->WaitWindow(kList));
  ASSERT_TRUE(server->Press(kList, "&Cierra").ok);
  ASSERT_TRUE(ui::activity::WaitThreadsEnded(std::chrono::seconds(5)));
}

// Lines are written while the form is open, not on accepting: LineMark already finds document 3
// before the form closes. Cancelling the form at the end completes nothing.
TEST_F(ReviewWindowsTest, CandidatesJoinByDragOrButtonAndLeaveByTheBinOrAllUnposted) {
  for (ULONG f = 3; f <= 5; ++f) {
    Document({.type = "CP", .folio = f});
    WaybillData("CP", f, "Cliente", 20, 20);
  }
  ui::START(BrowseKVL02870);
  ASSERT_TRUE(server->WaitWindow(kList));
  ASSERT_TRUE(server->PickRow(kList, "?Browse:1", 1).ok);
  ASSERT_TRUE(server->Press(kList, "&Modifica").ok);
  const std::string form = "Modifica Documentos a Revisión";
  ASSERT_TRUE(server->WaitWindow(form));
  ASSERT_TRUE(server->Press(form, "&Documentos").ok);
  ASSERT_EQ(server->RowCount(form, "?Candidatos"), 4);  // folios 1, 3, 4, 5
  // Row 2 is folio 3, since posted folio 2 is not listed. The row stays in the candidates after
  // the drag, so the second drag offers the same document and is ignored.
  ASSERT_TRUE(server->DragRow(form, "?Candidatos", 2, "?Lineas").ok);
  ASSERT_TRUE(server->DragRow(form, "?Candidatos", 2, "?Lineas").ok);  // the same again: one line
  EXPECT_EQ(server->RowCount(form, "?Lineas"), 1);
  // Row 3 is folio 4, which the single-step button adds as the second line.
  ASSERT_TRUE(server->PickRow(form, "?Candidatos", 3).ok);
  ASSERT_TRUE(server->Press(form, ">").ok);
  EXPECT_EQ(server->RowCount(form, "?Lineas"), 2);
  // Adds the two that are missing, folios 1 and 5, and skips the two already there, giving 4
  // lines.
  ASSERT_TRUE(server->Press(form, ">>").ok);
  EXPECT_EQ(server->RowCount(form, "?Lineas"), 4);
  EXPECT_EQ(LineMark(1, "CP", 3), 0u);
  // Out by the bin: the line's own confirmed delete.
  ASSERT_TRUE(server->DragRow(form, "?Lineas", 1, "?Papelera").ok);
  // The delete waits for this answer, so the row count can drop only after it.
  const ui::ShownMessage question = Box("Yes");
  EXPECT_EQ(question.caption, "Confirmar Eliminación");
  EXPECT_EQ(server->RowCount(form, "?Lineas"), 3);
  EXPECT_EQ(LineMark(1, "CP", 1), 0xFFFFFFFFu);
  ASSERT_TRUE(server->Press(form, "<<").ok);
  EXPECT_EQ(server->RowCount(form, "?Lineas"), 0);
  ASSERT_TRUE(server->Press(form, "&Cancela").ok);
  ASSERT_TRUE(server->WaitWindow(kList));
  ASSERT_TRUE(server->Press(kList, "&Cierra").ok);
  ASSERT_TRUE(ui::activity::WaitThreadsEnded(std::chrono::seconds(5)));
  EXPECT_EQ(Count(Access::KVL02880), 1);  // the other batch's line
}

// First a range that runs backwards, 20 to 10, then a valid one that finds nothing. The window
// stays open after both messages so the user can correct the entries.
TEST_F(ReviewWindowsTest, TheSummaryWindowChecksTheClientRangeAndSaysWhenNothingPrints) {
  const std::string title = "Concentrado de Documentos";
  ui::START(ParametrosConcentrado);
  ASSERT_TRUE(server->WaitWindow(title));
  // With no client number typed, the name field shows a fixed word for the open end of the range;
  // a number replaces it with that client's name.
  EXPECT_EQ(Shown(title, "LOC:NOMBREINI"), "Inicial");
  ASSERT_TRUE(server->Type(title, "LOC:CLIENTEINI", "20").ok);
  EXPECT_EQ(Shown(title, "LOC:NOMBREINI"), "Cliente 20");
  ASSERT_TRUE(server->Type(title, "LOC:CLIENTEFIN", "10").ok);
  ASSERT_TRUE(server->Press(title, "Reporte").ok);
  const ui::ShownMessage m = Box();
  EXPECT_EQ(m.text, "El rango de clientes no procede . . . ");
  EXPECT_EQ(m.caption, " A V I S O ");
  // The refused value is cleared and the focus put on it. The empty field then means no upper
  // limit, so the second attempt passes the range check.
  EXPECT_EQ(Shown(title, "LOC:CLIENTEFIN"), "");
  EXPECT_TRUE(server->HasFocus(title, "LOC:CLIENTEFIN"));
  // An emptied last date takes no documents, which leads to the message that there is nothing to
  // print.
  ASSERT_TRUE(server->Type(title, "Fecha Final:", "").ok);
  ASSERT_TRUE(server->Press(title, "Reporte").ok);
  EXPECT_EQ(Box().text, "No hay registros para imprimir . . .");
  ASSERT_TRUE(server->Press(title, "&Cierra").ok);
  ASSERT_TRUE(ui::activity::WaitThreadsEnded(std::chrono::seconds(5)));
}

}  // namespace
}  // namespace kvl::test
