// Text pasted into a form's entry that cannot be stored (a NUL character
// among the letters, as other programs' copies can carry) on the real
// widgets: the entry refuses it with a box naming its caption, keeps the
// focus, OK does not save it, and the corrected text is saved.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <atomic>
#include <string>

#include "common/catalogs/catalogs.h"
#include "qtwindows/qt_windows_fixture.h"
#include "runtime/core/text.h"
#include "runtime/ui/qt/server_impl.h"
#include "runtime/ui/thread.h"
#include "runtime/ui/window.h"
#include "support/reasons.h"
#include "tables/catalogs.h"

namespace kvl::test::pasted_text_test {
namespace {

namespace probe = ui::qt::probe;
namespace key = ui::key;
using ui::qt::testing::PressKeys;

const std::string kReasons = "Motivos de Baja";
const std::string kAddForm = "Agrega Motivo de Baja";
const std::string kRefusal = "El campo \"Descripción\" contiene un carácter nulo en la posición 5. Corríjalo para continuar.";

// Puts text on the clipboard and pastes it into the entry, replacing what it shows.
void PasteInto(ui::WindowId window, ui::ControlId entry, const QString& text) {
  ASSERT_TRUE(probe::BringToFront(window));
  QMetaObject::invokeMethod(
      qApp,
      [&] {
        QApplication::clipboard()->setText(text);
        ui::qt::ControlRec* c = ui::qt::QtServer::Current()->ControlOf(window, entry);
        auto* e = c ? qobject_cast<QLineEdit*>(c->widget.data()) : nullptr;
        ASSERT_NE(e, nullptr);
        e->setFocus();
        e->selectAll();
      },
      Qt::BlockingQueuedConnection);
  ASSERT_TRUE(PressKeys(key::Ctrl('V')));
}

class QtPastedTextTest : public QtWindowsTest {
 protected:
  // The box of the refusal, answered; the entry keeps the focus.
  static void ExpectRefused(ui::WindowId form, ui::ControlId entry) {
    const std::optional<probe::Box> box = WaitBox();
    ASSERT_TRUE(box);
    EXPECT_EQ(box->caption, "Texto no válido");
    EXPECT_EQ(box->text, kRefusal);
    ASSERT_TRUE(probe::AnswerBox(box->request, ui::button::Ok));
    ASSERT_TRUE(Settle());
    ASSERT_TRUE(probe::BringToFront(form));
    EXPECT_EQ(probe::Focused(form), entry);
  }
};

TEST_F(QtPastedTextTest, AFormEntryRefusesPastedTextWithANul) {
  StoreReason(1, "Venta");
  Drive([&] {
    ui::START(BrowseKVL00500);
    const ui::WindowId list = WaitWindow(kReasons);
    ASSERT_NE(list, 0u);
    ASSERT_TRUE(probe::Click(list, Named(list, "&Agrega")));
    const ui::WindowId form = WaitWindow(kAddForm);
    ASSERT_NE(form, 0u);
    const ui::ControlId description = Named(form, "Descripción:");

    QString pasted = QString::fromUtf8("Robo");
    pasted += QChar(0);
    pasted += QString::fromUtf8(" de unidad");
    ASSERT_NO_FATAL_FAILURE(PasteInto(form, description, pasted));
    ASSERT_TRUE(Settle());
    ASSERT_EQ(probe::Text(form, description).find('\0'), 4u) << "the entry holds what was pasted";
    ASSERT_TRUE(PressKeys(key::Tab));
    ASSERT_NO_FATAL_FAILURE(ExpectRefused(form, description));
    ASSERT_TRUE(probe::SavePng(form, ui::qt::testing::OutputPath("qt_pasted_text_refused.png")));

    // OK straight away: refused the same; the reserved row still blank.
    ASSERT_TRUE(probe::Click(form, Named(form, "&Acepta")));
    ASSERT_NO_FATAL_FAILURE(ExpectRefused(form, description));
    EXPECT_EQ(StoredReason(2), "");

    ASSERT_TRUE(probe::Type(form, description, "Robo de unidad"));
    ASSERT_TRUE(probe::Click(form, Named(form, "&Acepta")));
    ASSERT_TRUE(WaitClosed(kAddForm));
    ASSERT_TRUE(Settle());
    EXPECT_TRUE(probe::Boxes().empty());
    EXPECT_EQ(StoredReason(2), "Robo de unidad");
    ASSERT_TRUE(probe::Click(list, Named(list, "&Cierra")));
    EXPECT_TRUE(WaitClosed(kReasons));
  });
}

}  // namespace
}  // namespace kvl::test
