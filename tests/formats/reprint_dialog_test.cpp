// "Impresión de Documentos" driven as a user drives it: the type chosen,
// the capture date's pending documents printed, each range message with the
// field it corrects, the calendar refused on a wrong range, amounts left out
// on request, and the types the restricted dialog offers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/ranges/document_range.h"
#include "formats/print_fixture.h"
#include "formats/reprint_dialog.h"
#include "runtime/core/datetime.h"
#include "runtime/core/picture.h"
#include "tables/documents.h"
#include "tables/sales.h"

namespace kvl::test::reprint_dialog_test {
namespace {

// The full and the restricted dialog share this title, so the same helpers find either one.
const std::string kWindow = "Impresión de Documentos";

// Fields are compared as text, so dates are written with the same picture the dialog shows them
// in.
std::string DateText(LONG date) { return Format(date, Picture::Of("@d06")); }

class ReprintDialogTest : public PrintTest {
 protected:
  // The fixture's own set-up must run first. The type added here is not a waybill one, which gives
  // the restricted dialog something to offer.
  void SetUp() override {
    PrintTest::SetUp();
    Add(Access::KVL02100, TDOC, [](KVL02100& r) {
      r.KVL02101 = "FA";
      r.KVL02102 = "Factura General";
      r.KVL02116 = "Remisión";
    });
  }
  // The dialog runs on its own thread, so the test waits for the window before touching it. A
  // failed ASSERT here leaves only this helper, not the test that called it.
  void Open(void (*dialog)() = ParametrosCartasPorte) {
    ui::START(dialog);
    ASSERT_TRUE(server->WaitWindow(kWindow));
  }
  void ChooseType(const std::string& description = "Carta Porte Nacional") {
    KVL_OK(server->PickEntry(kWindow, "Tipo de Documento:", description));
  }
  std::string Field(const std::string& prompt) { return Shown(kWindow, prompt); }
  // Presses the button of the full dialog. The restricted one labels its button "&Salir", so its
  // test closes the window by itself.
  void Close() {
    KVL_OK(server->Press(kWindow, "&Cierra"));
    ASSERT_TRUE(server->Settle());
  }
  // Finds the type list by exclusion: the first filled drop list that does not begin with
  // "Pendientes", which is how the status list begins. With no window or no such list the result
  // is empty and the comparison fails.
  std::vector<std::string> TypeEntries() {
    const std::optional<ui::WindowModel> shown = server->Snapshot(kWindow);
    if (!shown) return {};
    for (const ui::Control& c : shown->controls)
      if (c.kind == ui::ControlKind::DropList && !c.items.empty() && c.items.front() != "Pendientes")
        return c.items;
    return {};
  }
};

// Untouched, the dialog covers only the capture date and only pending documents. Folio 3 is dated
// a day later and folio 4 is already marked, so 1 and 2 are left.
TEST_F(ReprintDialogTest, PrintingUntouchedPrintsTheCaptureDatesPendingDocuments) {
  Document(1);
  Document(2);
  Document(3, [](KVL02800& r) { r.KVL02805 = kDate + 1; });
  Document(4, [](KVL02800& r) { r.KVL02828 = 1; });
  FakeFormat format("FormatoRemCartaPorte", true);
  Open();
  ChooseType();
  KVL_OK(server->Press(kWindow, "Imprimir"));
  EXPECT_EQ(Box().text, "Impresión Terminada ...");
  ASSERT_TRUE(server->Settle());
  // The fake format is asked what it received, because the message alone would not show that
  // folios 3 and 4 were kept out.
  EXPECT_EQ(format.folios, (std::vector<ULONG>{1, 2}));
  EXPECT_EQ(Printed(1), 1);
  EXPECT_EQ(Printed(2), 1);
  EXPECT_EQ(Printed(3), 0);
  // The window stays for another run, which finds nothing pending.
  ASSERT_TRUE(server->IsOpen(kWindow));
  KVL_OK(server->Press(kWindow, "Imprimir"));
  EXPECT_EQ(Box().text, "No hay registros para imprimir ...");
  Close();
  // The count is still 1: the second press found nothing pending and did not reach the format.
  EXPECT_EQ(format.runs, 1);
}

// The field typed last is the one corrected, and it takes the value of the other limit. With a
// final folio of 5, typing 9 as the first folio puts 5 back in the first folio.
TEST_F(ReprintDialogTest, EachWrongRangeIsSaidAndOneFieldCorrected) {
  struct Case {
    const char* first;  // prompt typed first, then the other
    const char* firstValue;
    const char* second;
    const char* secondValue;
    const char* message;
    const char* corrected;
    const char* value;  // the corrected field's value afterwards
  };
  // The cases keep only c_str() pointers, so these strings must stay alive and unchanged for as
  // long as the table is used.
  const std::string late = DateText(kDate + 5), early = DateText(kDate + 2), capture = DateText(kDate),
                    before = DateText(kDate - 3);
  const Case cases[] = {
      {"Folio Final:", "5", "Folio Inicial:", "9", "El rango de folios de documentos no procede . . .",
       "Folio Inicial:", "5"},
      {"Folio Inicial:", "9", "Folio Final:", "5", "El rango de folios de documentos no procede . . .",
       "Folio Final:", "9"},
      {"Fecha Final:", early.c_str(), "Fecha Inicial:", late.c_str(), "El rango de fechas no procede . . .",
       "Fecha Inicial:", early.c_str()},
      {"Fecha Inicial:", capture.c_str(), "Fecha Final:", before.c_str(), "El rango de fechas no procede . . .",
       "Fecha Final:", capture.c_str()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.second) + " accepted");
    // A new dialog for each case brings back the default limits. They matter in the third case: a
    // final date of kDate + 2 is right only because the first date still is the capture date.
    Open();
    KVL_OK(server->Type(kWindow, c.first, c.firstValue));
    ASSERT_TRUE(server->Settle());
    EXPECT_FALSE(server->PendingMessage()) << "a right range says nothing";
    KVL_OK(server->Type(kWindow, c.second, c.secondValue));
    const ui::ShownMessage box = Box();
    EXPECT_EQ(box.text, c.message);
    EXPECT_EQ(box.caption, "A V I S O");
    // The field is corrected after the message is answered, so value and focus are read only when
    // the dialog has settled.
    ASSERT_TRUE(server->Settle());
    EXPECT_EQ(Field(c.corrected), c.value);
    EXPECT_TRUE(server->HasFocus(kWindow, c.corrected));
    Close();
  }
}

// The order of typing matters. The final date is emptied before the first date goes to kDate + 9,
// which would otherwise pass the capture date held there and bring up the message.
TEST_F(ReprintDialogTest, NoUpperLimitNeverTriggersAMessage) {
  Open();
  const std::pair<const char*, std::string> typed[] = {{"Folio Inicial:", "7"},
                                                       {"Folio Final:", "0"},
                                                       {"Fecha Final:", ""},
                                                       {"Fecha Inicial:", DateText(kDate + 9)}};
  for (const auto& [prompt, value] : typed) {
    KVL_OK(server->Type(kWindow, prompt, value));
    ASSERT_TRUE(server->Settle());
    EXPECT_FALSE(server->PendingMessage()) << prompt;
  }
  Close();
}

// Enter accepts the value before it moves. With 3 as first folio, a final 9 lets the focus go on
// to the dates, while a final 1 brings the message and keeps the focus where it was.
TEST_F(ReprintDialogTest, EnterMovesOnFromARightValueOnly) {
  Open();
  KVL_OK(server->Type(kWindow, "Folio Inicial:", "3", ui::key::Enter));
  ASSERT_TRUE(server->Settle());
  EXPECT_TRUE(server->HasFocus(kWindow, "Folio Final:"));
  KVL_OK(server->Type(kWindow, "Folio Final:", "9", ui::key::Enter));
  ASSERT_TRUE(server->Settle());
  EXPECT_TRUE(server->HasFocus(kWindow, "Fecha Inicial:"));
  KVL_OK(server->Type(kWindow, "Folio Final:", "1", ui::key::Enter));
  EXPECT_EQ(Box().text, "El rango de folios de documentos no procede . . .");
  ASSERT_TRUE(server->Settle());
  EXPECT_TRUE(server->HasFocus(kWindow, "Folio Final:"));
  Close();
}

TEST_F(ReprintDialogTest, EnterFromADateMovesToItsCalendarAndNeverPrints) {
  // A pending document and a chosen type are in place so that a print set off by Enter would show
  // up in format.runs.
  Document(1);
  FakeFormat format("FormatoRemCartaPorte", true);
  Open();
  ChooseType();
  KVL_OK(server->Type(kWindow, "Fecha Final:", DateText(kDate), ui::key::Enter));
  ASSERT_TRUE(server->Settle());
  // The calendar button is found by its control name, since its label is just "...".
  EXPECT_TRUE(server->HasFocus(kWindow, "?CalendarioFinal")) << server->Focused(kWindow);
  KVL_OK(server->Type(kWindow, "Fecha Inicial:", DateText(kDate), ui::key::Enter));
  ASSERT_TRUE(server->Settle());
  EXPECT_TRUE(server->HasFocus(kWindow, "?CalendarioInicial")) << server->Focused(kWindow);
  // No default button: Enter alone runs nothing.
  EXPECT_FALSE(server->Key(kWindow, ui::key::Enter).ok);
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(format.runs, 0);
  Close();
}

TEST_F(ReprintDialogTest, TheFocusedFieldIsPaintedAndTheOneLeftRestored) {
  Open();
  // The control found points into the snapshot, so only its colour leaves the lambda. Colour{-2}
  // is the answer when the window or the control is not found.
  const auto back = [&](const char* prompt) {
    const std::optional<ui::WindowModel> shown = server->Snapshot(kWindow);
    const ui::Control* c = shown ? ui::LocateControl(*shown, prompt, nullptr) : nullptr;
    return c ? c->back : ui::Colour{-2};
  };
  KVL_OK(server->Enter(kWindow, "Folio Inicial:"));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(back("Folio Inicial:"), ui::Rgb(238, 242, 255));
  KVL_OK(server->Enter(kWindow, "Estatus de Documentos:"));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(back("Estatus de Documentos:"), ui::Rgb(238, 242, 255));
  // Leaving a field must take the paint off again, or each field visited would stay coloured.
  EXPECT_EQ(back("Folio Inicial:"), ui::None);
  Close();
}

TEST_F(ReprintDialogTest, PrintingWithAWrongDateRangeCorrectsTheFirstDateAndPrintsNothing) {
  Document(1);
  FakeFormat format("FormatoRemCartaPorte", true);
  Open();
  ChooseType();
  // The first date still is kDate, so a final date three days earlier is wrong at once and the
  // final date is set back to kDate.
  KVL_OK(server->Type(kWindow, "Fecha Final:", DateText(kDate - 3)));
  EXPECT_EQ(Box().text, "El rango de fechas no procede . . .");
  ASSERT_TRUE(server->Settle());
  // The field corrected; the range made wrong again through the first date.
  KVL_OK(server->Type(kWindow, "Fecha Inicial:", DateText(kDate + 1)));
  EXPECT_EQ(Box().text, "El rango de fechas no procede . . .");
  ASSERT_TRUE(server->Settle());
  // The value is kDate because the first correction left the final date there, and the second
  // copies that limit into the first date.
  EXPECT_EQ(Field("Fecha Inicial:"), DateText(kDate));
  EXPECT_EQ(format.runs, 0);
  Close();
}

TEST_F(ReprintDialogTest, TheCalendarOpensOnlyOnARightRange) {
  Open();
  KVL_OK(server->Type(kWindow, "Fecha Inicial:", DateText(kDate + 4)));
  EXPECT_EQ(Box().text, "El rango de fechas no procede . . .");  // the final date is the capture date
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(Field("Fecha Inicial:"), DateText(kDate));
  // An empty final date means no upper limit, so any first date is right and the calendar may
  // open.
  KVL_OK(server->Type(kWindow, "Fecha Final:", ""));
  ASSERT_TRUE(server->Settle());
  KVL_OK(server->Press(kWindow, "..."));
  ASSERT_TRUE(server->WaitDialog());
  EXPECT_EQ(server->PendingDialog(), "date");
  // CivilDate is filled as year, month, day, while Date below takes month, day, year; both stand
  // for 20 January 2020.
  KVL_OK(server->AnswerDate(ui::CivilDate{2020, 1, 20}));
  ASSERT_TRUE(server->Settle());
  // The date chosen lands in the first date, so the press on "..." reached that field's calendar.
  EXPECT_EQ(Field("Fecha Inicial:"), DateText(Date(1, 20, 2020)));
  Close();
}

TEST_F(ReprintDialogTest, OmittingAmountsPrintsNone) {
  struct Case {
    bool omit;
    const char* total;
  } cases[] = {{false, "1044.00"}, {true, "0.00"}};
  for (const Case& c : cases) {
    // The format answers that it printed, so the document of the first case ends up marked and
    // would not be pending for the second.
    Empty(Access::KVL02800);
    Document(1);
    std::string total;
    const ScopedFormat format("FormatoRemCartaPorte", [&](const formats::PrintQueue& q) {
      // Queue positions count from 1, so At(1) is the first row. The total is taken as text here,
      // while the queue is in the format's hands.
      total = q.rows.At(1).Document().QTOTAL.ToString();
      return formats::PrintOutcome{true};
    });
    Open();
    ChooseType();
    if (c.omit) KVL_OK(server->SetCheck(kWindow, "¿ Omite Importes ?", true));
    KVL_OK(server->Press(kWindow, "Imprimir"));
    // The closing message must be answered before the window can take the press that closes it.
    Box();
    Close();
    EXPECT_EQ(total, c.total) << c.omit;
  }
}

TEST_F(ReprintDialogTest, TheRestrictedDialogOffersNoWaybillTypesAndAlwaysAmounts) {
  Open();
  EXPECT_EQ(TypeEntries(), (std::vector<std::string>{"Carta Porte Nacional", "Factura General"}));
  Close();
  // Opens through the same helper, but the list must now lack the waybill type that the full
  // dialog has just offered.
  Open(ParametrosDoctos);
  EXPECT_EQ(TypeEntries(), (std::vector<std::string>{"Factura General"}));
  EXPECT_FALSE(server->State(kWindow, "¿ Omite Importes ?"));
  KVL_OK(server->Press(kWindow, "&Salir"));
  ASSERT_TRUE(server->Settle());
}

}  // namespace
}  // namespace kvl::test
