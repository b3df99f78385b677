// The document type form on the Qt server: an electronic type saved while
// the invoice design is empty is saved, and a real message box says what the
// design lacks.
#include <gtest/gtest.h>

#include <QImage>
#include <QString>

#include <atomic>

#include "documents/doctypes/doctype_form.h"
#include "tables/einvoice_design.h"
#include "tables/sales.h"
#include "qtwindows/qt_windows_fixture.h"
#include "runtime/abc/error/request.h"
#include "runtime/core/text.h"
#include "runtime/ui/thread.h"

namespace kvl::test::doctype_design_warning_test {
namespace {

namespace probe = ui::qt::probe;
using ui::qt::testing::SaveForLooking;

using QtDocumentTypeTest = QtWindowsTest;

// The type is inserted straight into its table, then opened for change on a procedure thread while
// this one plays the user. The saved row is read again at the end.
TEST_F(QtDocumentTypeTest, SavingAnElectronicTypeWithAnEmptyDesignWarnsAndSaves) {
  // KVL02500 is opened, but this test stores no row in it.
  for (AccessRef t : {Access::KVL02100, Access::KVL02500}) ASSERT_EQ(t->TryOpen(), Level::Benign);
  Access::KVL02100->ClearBuffer();
  TDOC.KVL02101 = "CP";
  TDOC.KVL02102 = "Carta Porte";
  TDOC.KVL02116 = "Factura";
  TDOC.KVL02121 = "sello.cer";
  ASSERT_EQ(Access::KVL02100->TryInsert(), Level::Benign);
  std::atomic<int> response{-1};
  constexpr const char* kChange = "Modifica Tipo de Documento";
  Drive([&] {
    // The form works on the record its caller has ready, so this thread opens the table, sets the
    // key and fetches the row before calling it. The form's answer comes back through the atomic.
    ui::START([&response] {
      Access::KVL02100->Open();
      TDOC.KVL02101 = "CP";
      Access::KVL02100->TryFetch(KVL02100::PKID_TIPODOCTO);
      response = CallWithRequest(Request::Change, UpdateKVL02100);
      Access::KVL02100->Close();
    });
    const ui::WindowId form = WaitWindow(kChange);
    ASSERT_NE(form, 0u);
    // Nothing is typed before accepting: the warning must come for the row just as it was stored.
    ASSERT_TRUE(probe::Click(form, Named(form, "&Acepta")));
    const std::optional<probe::Box> warning = WaitBox();
    // The box is read through the optional below, so the test stops here if none appeared.
    ASSERT_TRUE(warning);
    EXPECT_EQ(warning->caption, "A V I S O");
    EXPECT_NE(warning->text.find("El diseño del comprobante está vacío."), std::string::npos) << warning->text;
    EXPECT_NE(warning->text.find("no se podrán sellar"), std::string::npos) << warning->text;
    SaveForLooking(probe::BoxOnScreen(warning->request), "qt_doctype_design_warning.png");
    // The box is answered with OK before waiting for the form, which is expected to close by
    // itself afterwards.
    ASSERT_TRUE(probe::AnswerBox(warning->request, ui::button::Ok));
    ASSERT_TRUE(WaitClosed(kChange));
  });
  // Completed tells that the warning did not turn the save into a cancel.
  EXPECT_EQ(response, Response::Completed);
  EXPECT_EQ(Access::KVL02100->TryOpen(), Level::Benign);
  // The key is set and the row fetched anew, so the value compared comes from the table and not
  // from what the buffer last held. Clip drops the trailing blanks before the comparison.
  TDOC.KVL02101 = "CP";
  ASSERT_EQ(Access::KVL02100->TryFetch(KVL02100::PKID_TIPODOCTO), Level::Benign);
  EXPECT_EQ(TDOC.KVL02121.Clip(), "sello.cer");
}

}  // namespace
}  // namespace kvl::test
