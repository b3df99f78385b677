// The social-security branch form: a branch and its dated rates edited in
// place, written together on "&Acepta", nothing written on cancel.
#include <atomic>

#include "frame/social_security.h"
#include "runtime/core/datetime.h"
#include "runtime/core/picture.h"
#include "runtime/core/text.h"
#include "tests/seeding/company_fixture.h"
#include "tables/payroll.h"

namespace kvl::social_security_test {
namespace {

const std::string kAddTitle = "Agrega Ramos del IMSS";
const std::string kChangeTitle = "Modifica Ramos del IMSS";
// The order fixes the text of an expected row: branch identifier, from, to, surplus, percentage,
// cap, joined with "|".
const std::vector<const char*> kRateFields = {"KVL07511", "KVL07512", "KVL07513", "KVL07514", "KVL07515",
                                              "KVL07516"};

// The date as the cell editors take it; the tables hold the day number instead, which is why
// expected rows use Date(...) directly.
std::string Typed(LONG date) { return Format(date, Picture::Of("@d6")); }

// The test thread drives the window while the form runs on the thread that Open starts. Stored
// rows and `response` are checked once WaitThreadsEnded has returned, because until then the form
// may still be writing.
class BranchFormTest : public test::CompanyTest {
 protected:
  // Opens the form on a thread of its own as the parameters form's branch
  // list does: the branch positioned (or primed) in RIMS, the request set.
  // With times > 1 the form opens again on the same thread once closed.
  void Open(BYTE request, ULONG id = 0, int times = 1) {
    // Reset before the thread starts, so the answer of an earlier form, such as the one AddBranch
    // ran, cannot pass for this one's.
    response = -1;
    // The arguments are captured by value because Open returns while the form is still up. `this`
    // is captured too, so a test has to wait for the threads to end before the fixture goes away.
    ui::START([this, request, id, times] {
      Relate::KVL07500->Open();
      for (int i = 0; i < times; ++i) {
        if (request == Request::Insert) {
          Access::KVL07500->PrimeRecord();
        } else {
          // The buffer is cleared before the identifier is set; the other way round, the fetch
          // would lose its key.
          Access::KVL07500->ClearBuffer();
          RIMS.KVL07501 = id;
          Access::KVL07500->Fetch(KVL07500::PKID_RAMO);
        }
        // With several rounds the last answer replaces the earlier ones.
        response = CallWithRequest(request, UpdateKVL07500);
      }
      Relate::KVL07500->Close();
    });
  }
  // One rate typed into the cell editors and taken with Enter.
  void TypeRate(const std::string& title, const std::string& from, const std::string& to, const std::string& surplus,
                const std::string& percent, const std::string& cap) {
    KVL_OK(server->Type(title, "?EdDesde", from));
    // An empty end date is accepted and stored as 0, a rate without an end.
    KVL_OK(server->Type(title, "?EdHasta", to));
    KVL_OK(server->Type(title, "?EdExcedente", surplus));
    KVL_OK(server->Type(title, "?EdPorcentaje", percent));
    KVL_OK(server->Type(title, "?EdTope", cap));
    // Enter takes the whole row into the form's list; the table is not written until "&Acepta".
    KVL_OK(server->Key(title, ui::key::Enter, "?EdTope"));
  }
  // A branch with two rates, stored through the form.
  void AddBranch() {
    Open(Request::Insert);
    ASSERT_TRUE(server->WaitWindow(kAddTitle));
    KVL_OK(server->Type(kAddTitle, "Ramo del IMSS:", "Riesgos de Trabajo"));
    KVL_OK(server->SetCheck(kAddTitle, "¿ Considera Incapacidades ?", true));
    KVL_OK(server->PickEntry(kAddTitle, "Tipo de Cuota:", "Patrón"));
    KVL_OK(server->Press(kAddTitle, "&Agrega"));
    TypeRate(kAddTitle, Typed(Date(1, 1, 2011)), Typed(Date(12, 31, 2011)), "0", "0.5", "25");
    KVL_OK(server->Press(kAddTitle, "&Agrega"));
    TypeRate(kAddTitle, Typed(Date(1, 1, 2012)), "", "3", "1.25", "15");
    ASSERT_EQ(server->RowCount(kAddTitle, "?List"), 2);
    KVL_OK(server->Press(kAddTitle, "&Acepta"));
    // The form has to be gone before the caller opens another or reads the tables.
    ASSERT_TRUE(ui::activity::WaitThreadsEnded(std::chrono::seconds(10)));
  }
  std::atomic<int> response{-1};  // the form's, on its thread

  // The leading 1 is the branch's identifier, so this fits rates of the first branch stored.
  // Rate(1, 1, 2012, "0|3|1.250000|15") gives "1|", the day number of 1 January 2012, then
  // "|0|3|1.250000|15".
  std::string Rate(int month, int day, int year, const std::string& rest) const {
    return "1|" + std::to_string(Date(month, day, year)) + "|" + rest;
  }
};

TEST_F(BranchFormTest, ABranchWithTwoRatesIsStoredTogether) {
  AddBranch();
  EXPECT_EQ(response, Response::Completed);
  EXPECT_EQ(Rows(*Access::KVL07500, {"KVL07501", "KVL07502", "KVL07503", "KVL07504", "KVL07505"}),
            std::vector<std::string>{"1|Riesgos de Trabajo|0|1|Patrón"});
  // Both rates carry identifier 1 although it was never typed: the form links them to the new
  // branch. The percentage typed as "0.5" reads back as 0.500000.
  EXPECT_EQ(Rows(*Access::KVL07510, kRateFields),
            (std::vector<std::string>{Rate(1, 1, 2011, std::to_string(Date(12, 31, 2011)) + "|0|0.500000|25"),
                                      Rate(1, 1, 2012, "0|3|1.250000|15")}));
}

TEST_F(BranchFormTest, ARateIsChangedAndAnotherDeletedOnAccept) {
  AddBranch();
  Open(Request::Change, 1);
  ASSERT_TRUE(server->WaitWindow(kChangeTitle));
  ASSERT_EQ(server->RowCount(kChangeTitle, "?List"), 2);
  // Clip leaves the leading blanks, so the picture's padding is checked along with the digits.
  EXPECT_EQ(text::Clip(server->Cell(kChangeTitle, "?List", 1, 5).text), "  0.500000%");
  // Every cell in the list's colours, the selected row with them swapped.
  const std::optional<ui::ListRow> row = server->Row(kChangeTitle, "?List", 2);
  ASSERT_TRUE(row);
  for (const ui::Cell& cell : row->cells) {
    EXPECT_EQ(cell.textColour, ui::Rgb(0, 0, 160));
    EXPECT_EQ(cell.background, ui::Rgb(238, 242, 255));
    EXPECT_EQ(cell.selectedText, ui::Rgb(238, 242, 255));
    EXPECT_EQ(cell.selectedBackground, ui::Rgb(0, 0, 160));
  }
  // The identifier links the rates: it is not offered for change.
  EXPECT_TRUE(server->State(kChangeTitle, "Identificador:")->readOnly);
  KVL_OK(server->PickRow(kChangeTitle, "?List", 1));
  KVL_OK(server->Press(kChangeTitle, "&Modifica"));
  KVL_OK(server->Type(kChangeTitle, "?EdPorcentaje", "0.75"));
  // Enter takes the row from the percentage cell as well; the cap need not be visited and keeps
  // its 25.
  KVL_OK(server->Key(kChangeTitle, ui::key::Enter, "?EdPorcentaje"));
  KVL_OK(server->PickRow(kChangeTitle, "?List", 2));
  KVL_OK(server->Press(kChangeTitle, "&Elimina"));
  ASSERT_TRUE(server->PendingMessage());
  EXPECT_EQ(server->PendingMessage()->caption, "CONFIRMACION");
  KVL_OK(server->Answer(ui::button::Yes));
  // Nothing is written before "&Acepta".
  EXPECT_EQ(Count(*Access::KVL07510), 2);
  KVL_OK(server->Press(kChangeTitle, "&Acepta"));
  ASSERT_TRUE(ui::activity::WaitThreadsEnded(std::chrono::seconds(10)));
  // One row is left: the first rate with 0.750000 in place of 0.500000, its other fields
  // untouched, and the second rate gone.
  EXPECT_EQ(Rows(*Access::KVL07510, kRateFields),
            std::vector<std::string>{Rate(1, 1, 2011, std::to_string(Date(12, 31, 2011)) + "|0|0.750000|25")});
}

TEST_F(BranchFormTest, ACellWhoseRuleIsBrokenKeepsTheFocus) {
  Open(Request::Insert);
  ASSERT_TRUE(server->WaitWindow(kAddTitle));
  KVL_OK(server->Press(kAddTitle, "&Agrega"));
  // (cell, value, whether the focus may leave it)
  const struct {
    const char* cell;
    std::string value;
    bool leaves;
  } cases[] = {
      {"?EdDesde", "", false},     {"?EdDesde", Typed(Date(1, 1, 2011)), true},
      {"?EdHasta", "", true},      {"?EdExcedente", "0", true},
      {"?EdPorcentaje", "0", false}, {"?EdPorcentaje", "2", true},
      {"?EdTope", "0", false},
  };
  // The order matters: each broken cell but the last is repaired before the next is entered, and
  // "?EdTope" is left at 0 so that the Enter below meets a broken rule.
  for (const auto& c : cases) {
    KVL_OK(server->Enter(kAddTitle, c.cell));
    KVL_OK(server->Type(kAddTitle, c.cell, c.value));
    // Type ends by trying to leave the cell, so focus still on it means the rule held it there.
    EXPECT_EQ(server->HasFocus(kAddTitle, c.cell), !c.leaves) << c.cell << " '" << c.value << "'";
  }
  // A row with a broken rule is not taken.
  KVL_OK(server->Key(kAddTitle, ui::key::Enter, "?EdTope"));
  EXPECT_EQ(server->RowCount(kAddTitle, "?List"), 0);
  EXPECT_TRUE(server->HasFocus(kAddTitle, "?EdTope"));
  // Repairing the one broken cell is enough: the values typed before the refusal are still in the
  // row.
  KVL_OK(server->Type(kAddTitle, "?EdTope", "25"));
  KVL_OK(server->Key(kAddTitle, ui::key::Enter, "?EdTope"));
  EXPECT_EQ(server->RowCount(kAddTitle, "?List"), 1);
  KVL_OK(server->Press(kAddTitle, "&Cancela"));
  KVL_OK(server->Answer(ui::button::Yes));
  ASSERT_TRUE(ui::activity::WaitThreadsEnded(std::chrono::seconds(10)));
}

// Both a branch field and a rate are filled in, so the two counts of 0 show that neither table was
// touched.
TEST_F(BranchFormTest, CancellingKeepsNothing) {
  Open(Request::Insert);
  ASSERT_TRUE(server->WaitWindow(kAddTitle));
  KVL_OK(server->Type(kAddTitle, "Ramo del IMSS:", "Provisional"));
  KVL_OK(server->PickEntry(kAddTitle, "Tipo de Cuota:", "Trabajador"));
  KVL_OK(server->Press(kAddTitle, "&Agrega"));
  TypeRate(kAddTitle, Typed(Date(1, 1, 2011)), "", "0", "1", "25");
  KVL_OK(server->Press(kAddTitle, "&Cancela"));
  ASSERT_TRUE(server->PendingMessage());
  EXPECT_EQ(server->PendingMessage()->caption, "Se perderán los cambios!");
  EXPECT_EQ(server->PendingMessage()->text, "¿Esta seguro de cancelar?");
  // "No" keeps the form open; "Yes" closes it.
  KVL_OK(server->Answer(ui::button::No));
  EXPECT_TRUE(server->IsOpen(kAddTitle));
  KVL_OK(server->Press(kAddTitle, "&Cancela"));
  KVL_OK(server->Answer(ui::button::Yes));
  ASSERT_TRUE(ui::activity::WaitThreadsEnded(std::chrono::seconds(10)));
  EXPECT_EQ(Count(*Access::KVL07500), 0);
  EXPECT_EQ(Count(*Access::KVL07510), 0);
  EXPECT_EQ(response, Response::Cancelled);
}

// The branch's own fields stay as they were and one rate is removed from the list, so the question
// can come from the rates alone. The final count of 2 shows that the confirmed deletion had not
// reached the table.
TEST_F(BranchFormTest, ChangedRatesAloneAskBeforeCancelling) {
  AddBranch();
  Open(Request::Change, 1);
  ASSERT_TRUE(server->WaitWindow(kChangeTitle));
  KVL_OK(server->PickRow(kChangeTitle, "?List", 1));
  KVL_OK(server->Press(kChangeTitle, "&Elimina"));
  KVL_OK(server->Answer(ui::button::Yes));
  KVL_OK(server->Press(kChangeTitle, "&Cancela"));
  ASSERT_TRUE(server->PendingMessage());
  KVL_OK(server->Answer(ui::button::Yes));
  ASSERT_TRUE(ui::activity::WaitThreadsEnded(std::chrono::seconds(10)));
  EXPECT_EQ(Count(*Access::KVL07510), 2);
}

TEST_F(BranchFormTest, CtrlHBringsBackTheLastBranchSaved) {
  // Two rounds on one thread: the second form is a fresh insert that follows the first one's save.
  Open(Request::Insert, 0, 2);
  ASSERT_TRUE(server->WaitWindow(kAddTitle));
  KVL_OK(server->Type(kAddTitle, "Ramo del IMSS:", "Guarderías"));
  KVL_OK(server->PickEntry(kAddTitle, "Tipo de Cuota:", "Patrón"));
  KVL_OK(server->Press(kAddTitle, "&Acepta"));
  // Both forms have the same title. Settling first keeps the wait below from finding the first
  // window before it has closed.
  ASSERT_TRUE(server->Settle());
  ASSERT_TRUE(server->WaitWindow(kAddTitle));
  // The new form opens blank, so the text found after Ctrl+H was brought back by the key and not
  // left over.
  EXPECT_EQ(text::Clip(server->Text(kAddTitle, "Ramo del IMSS:").text), "");
  // The key is sent to each field in turn, an entry field and a pick list.
  for (const char* field : {"Ramo del IMSS:", "Tipo de Cuota:"}) KVL_OK(server->Key(kAddTitle, ui::key::CtrlH, field));
  EXPECT_EQ(text::Clip(server->Text(kAddTitle, "Ramo del IMSS:").text), "Guarderías");
  EXPECT_EQ(server->State(kAddTitle, "Tipo de Cuota:")->selected, 1);
  KVL_OK(server->Press(kAddTitle, "&Acepta"));
  ASSERT_TRUE(ui::activity::WaitThreadsEnded(std::chrono::seconds(10)));
  // The recalled values are saved as a second branch with identifier 2; the first is not
  // overwritten.
  EXPECT_EQ(Rows(*Access::KVL07500, {"KVL07501", "KVL07502", "KVL07505"}),
            (std::vector<std::string>{"1|Guarderías|Patrón", "2|Guarderías|Patrón"}));
}

// A delete request puts up a confirmation instead of the form's window, hence WaitDialog.
// Answering Yes removes the branch and both of its rates.
TEST_F(BranchFormTest, DeletingABranchDeletesItsRates) {
  AddBranch();
  Open(Request::Delete, 1);
  ASSERT_TRUE(server->WaitDialog());
  KVL_OK(server->Answer(ui::button::Yes));
  ASSERT_TRUE(ui::activity::WaitThreadsEnded(std::chrono::seconds(10)));
  EXPECT_EQ(Count(*Access::KVL07500), 0);
  EXPECT_EQ(Count(*Access::KVL07510), 0);
}

TEST_F(BranchFormTest, ViewShowsTheRatesAndOffersNoChange) {
  AddBranch();
  Open(Request::View, 1);
  ASSERT_TRUE(server->WaitWindow("View Record"));
  EXPECT_EQ(server->RowCount("View Record", "?List"), 2);
  // Entry fields are shown read-only, while the pick list and the rate buttons are disabled, so
  // the two groups are checked by different flags.
  for (const char* c : {"Identificador:", "Ramo del IMSS:"})
    EXPECT_TRUE(server->State("View Record", c)->readOnly) << c;
  for (const char* c : {"Tipo de Cuota:", "&Agrega", "&Modifica", "&Elimina"})
    EXPECT_TRUE(server->State("View Record", c)->disabled) << c;
  KVL_OK(server->Press("View Record", "&Acepta"));
  ASSERT_TRUE(ui::activity::WaitThreadsEnded(std::chrono::seconds(10)));
  // "&Acepta" on a view answers Cancelled, since nothing was changed. Open had reset `response`,
  // so this is not the Completed left by AddBranch.
  EXPECT_EQ(response, Response::Cancelled);
}

}  // namespace
}  // namespace kvl
