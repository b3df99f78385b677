// The waybill form on the real widgets, with a clerk's mouse and keys: a
// date the entry cannot hold, typed and left by a click on "&Acepta" or by
// Enter, is refused with a box that says what the entry takes; the form
// stays open with the focus back on the entry and stores nothing; a good
// date after it is taken and saved.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QWidget>
#include <string>

#include "documents/waybill/waybill_form.h"
#include "qtwindows/qt_windows_fixture.h"
#include "runtime/abc/error/request.h"
#include "runtime/core/datetime.h"
#include "runtime/core/picture.h"
#include "runtime/core/text.h"
#include "runtime/ui/qt/server_impl.h"
#include "runtime/ui/registry.h"
#include "runtime/ui/thread.h"
#include "support/store_row.h"
#include "tables/catalogs.h"
#include "tables/clients.h"
#include "tables/documents.h"

namespace kvl::test::refused_entry_test {
namespace {

namespace probe = ui::qt::probe;
namespace key = ui::key;
using ui::qt::testing::OutputPath;
using ui::qt::testing::PressKeys;
using ui::qt::testing::TypeKeys;

constexpr LONG kOperation = 80000;

// A mouse click in the middle of a control, through the toolkit's own
// path: the entry that had the focus loses it first, as under a real hand.
void ClickOn(ui::WindowId window, ui::ControlId control) {
  QMetaObject::invokeMethod(
      qApp,
      [&] {
        ui::qt::ControlRec* c = ui::qt::QtServer::Current()->ControlOf(window, control);
        QWidget* w = c ? c->widget.data() : nullptr;
        ASSERT_NE(w, nullptr);
        QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, w->rect().center());
      },
      Qt::BlockingQueuedConnection);
}

class RefusedEntryTest : public QtWindowsTest {
 protected:
  void SetUp() override {
    QtWindowsTest::SetUp();
    kept_ = waybill::Seams();
    waybill::Seams() = {};
    waybill::Seams().saveWithin = waybill::WiredSeams().saveWithin;
    waybill::Seams().permitted = [](std::string_view) { return true; };
    StoreRow(Access::KVL01000, [] { CCAR.KVL01001 = "Numérica"; });
    StoreRow(Access::KVL02100, [] {
      TDOC.KVL02101 = "CP";
      TDOC.KVL02102 = "Carta porte";
      TDOC.KVL02116 = "Factura";
      TDOC.KVL02103 = 10;
    });
    StoreRow(Access::KVL02800, [] {
      MDOC.KVL02801 = "CP";
      MDOC.KVL02802 = 1;
      MDOC.KVL02803 = 1;
      MDOC.KVL02805 = kOperation;
    });
    StoreRow(Access::KVL02830, [] {
      CPOR.KVL02831 = "CP";
      CPOR.KVL02832 = 1;
      CPOR.KVL02833 = 1;
    });
    StoreRow(Access::KVL00100, [] {
      CTE.KVL00101 = 1;
      CTE.KVL00102 = "Cliente 1";
    });
  }
  void TearDown() override {
    waybill::Seams() = kept_;
    QtWindowsTest::TearDown();
  }
  // The operation date as stored.
  static LONG StoredDate() {
    Access::KVL02800->ClearBuffer();
    MDOC.KVL02801 = "CP";
    MDOC.KVL02802 = 1;
    return Access::KVL02800->TryFetch(KVL02800::PKDOCUMENTO) == Level::Benign ? MDOC.KVL02805 : -1;
  }

  waybill::WaybillSeams kept_;
};

TEST_F(RefusedEntryTest, ABadDateLeftByAcceptaOrEnterIsRefusedAndTheFormStaysUnsaved) {
  ASSERT_EQ(Access::KVL02800->TryOpen(), Level::Benign);
  const std::string kept = text::Trimmed(Format(kOperation, "@d6b"));
  Drive([&] {
    ASSERT_EQ(Access::KVL02800->TryOpen(), Level::Benign);  // this thread's, to read what is stored
    const ui::WindowId frame = StartFrame();
    ASSERT_NE(frame, 0u);
    ui::START([] {
      Relate::KVL02800->Open();
      Access::KVL02800->ClearBuffer();
      MDOC.KVL02801 = "CP";
      MDOC.KVL02802 = 1;
      Access::KVL02800->TryFetch(KVL02800::PKDOCUMENTO);
      CallWithRequest(Request::Change, ui::FindProcedure("UpdateCartaPorte"));
      Relate::KVL02800->Close();
    });
    const ui::WindowId form = WaitWindow("Modifica Documento");
    ASSERT_NE(form, 0u);
    const ui::ControlId date = Named(form, "MDOC:KVL02805"), accept = Named(form, "?Acepta");
    ASSERT_EQ(text::Trimmed(probe::Text(form, date)), kept);
    const struct {
      const char* typed;
      bool byEnter;  // else by a click on "&Acepta"
    } cases[] = {{"31/02/2026", false}, {"00/00/0000", true}, {"99/99/9999", false}, {"-5/1/2026", true}};
    int shot = 0;
    for (const auto& c : cases) {
      SCOPED_TRACE(c.typed);
      ASSERT_TRUE(probe::BringToFront(form));
      ClickOn(form, date);  // a date entry selects its text when entered
      ASSERT_TRUE(TypeKeys(c.typed));
      if (c.byEnter) ASSERT_TRUE(PressKeys(key::Enter));
      else ClickOn(form, accept);
      const std::optional<probe::Box> box = WaitBox();
      ASSERT_TRUE(box);
      EXPECT_EQ(box->caption, "Valor no válido");
      EXPECT_EQ(box->text, "El valor \"" + std::string(c.typed) +
                               "\" no es válido para este campo.\nEscriba una fecha válida: dd/mm/aaaa.\n"
                               "Se conserva \"" + kept + "\".");
      if (++shot == 1) { ASSERT_TRUE(probe::SavePng(form, OutputPath("qt_refused_entry_form.png"))); }
      ASSERT_TRUE(probe::AnswerBox(box->request, ui::button::Ok));
      ASSERT_TRUE(Settle());
      EXPECT_TRUE(probe::Boxes().empty()) << "nothing went on past the refusal";
      EXPECT_EQ(probe::WindowTitled("Modifica Documento"), form) << "the form stays open";
      // As the desktop does once the box is gone: the frame, and the form in it.
      ASSERT_TRUE(probe::BringToFront(frame));
      ASSERT_TRUE(probe::BringToFront(form));
      ASSERT_TRUE(Settle());
      EXPECT_EQ(probe::Focused(form), date) << "the clerk goes on in the entry";
      EXPECT_EQ(text::Trimmed(probe::Text(form, date)), kept);
      EXPECT_EQ(StoredDate(), kOperation);
    }
    // A good date is taken, and "&Acepta" saves it.
    ClickOn(form, date);
    ASSERT_TRUE(TypeKeys("05/01/2026"));
    ClickOn(form, accept);
    ASSERT_TRUE(WaitClosed("Modifica Documento"));
    EXPECT_TRUE(probe::PressCloseBox(frame));
  });
  EXPECT_EQ(StoredDate(), DateFromYmd(Ymd{2026, 1, 5}));
}

}  // namespace
}  // namespace kvl::test
