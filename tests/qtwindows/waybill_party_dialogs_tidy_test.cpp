// The waybill's party dialogs on the Qt server: every control in its own
// place and inside the dialog, with the values a party brings. The pictures
// are written for a person to look at.
#include <gtest/gtest.h>

#include <string>

#include "documents/waybill/form_values.h"
#include "documents/waybill/party_dialogs.h"
#include "qtwindows/qt_windows_fixture.h"
#include "runtime/ui/thread.h"

namespace kvl::test {
namespace {

namespace probe = ui::qt::probe;
using ui::qt::testing::ExpectTidy;
using ui::qt::testing::OutputPath;

// One row per dialog: the body of the test is shared, so a further dialog with the same signature
// needs only another row in the list below.
struct DialogCase {
  const char* name;  // of the picture
  void (*open)(waybill::ModVariables&);
  const char* title;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// DialogCase; without it a failing case prints as raw bytes.
void PrintTo(const DialogCase& c, std::ostream* os) { *os << c.name; }

class QtPartyDialogsTidyTest : public QtWindowsTest, public ::testing::WithParamInterface<DialogCase> {};

TEST_P(QtPartyDialogsTidyTest, DialogShowsEveryControlInItsOwnPlace) {
  const DialogCase c = GetParam();
  Drive([&] {
    // The case is captured by value, and mod is a local of the started procedure, so it lasts
    // until the dialog returns.
    ui::START([c] {
      waybill::ModVariables mod;
      // The plain, D and C fields get the same values, so one body serves all five dialogs.
      mod.RAZON = mod.DRAZON = mod.CNOMBRE = "Transportes y Materiales del Noreste, S.A. de C.V.";
      mod.DIRECCION1 = mod.DDIRECCION1 = mod.CDIRECCION1 = "Av. Constitución Poniente";
      mod.NUMEXTERIOR = mod.DNUMEXTERIOR = mod.CNUMEXTERIOR = 1250;
      mod.RECOGER = mod.ENTREGAR = "MISMO";
      mod.TELEFONO1 = mod.DTELEFONO1 = mod.CTELEFONO = 83451234;
      c.open(mod);
    });
    const ui::WindowId window = WaitWindow(c.title);
    ASSERT_NE(window, 0u) << c.title;
    Settle();
    // Saved before the layout check, so a failed check still leaves its picture, for example
    // qt_waybill_capture_shipper.png.
    ASSERT_TRUE(probe::SavePng(window, OutputPath(std::string("qt_waybill_") + c.name + ".png")));
    // A fatal failure inside ExpectTidy returns only from that function; the wrapper ends this
    // body too.
    ASSERT_NO_FATAL_FAILURE(ExpectTidy(window));
    ASSERT_TRUE(probe::Click(window, Named(window, "&Cancela")));
    ASSERT_TRUE(WaitClosed(c.title));
  });
}

// The name becomes the test's suffix, so it must be unique here and hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    WaybillParties, QtPartyDialogsTidyTest,
    ::testing::Values(DialogCase{"capture_shipper", waybill::CapturaRemitente, "Captura Remitente"},
                      DialogCase{"capture_consignee", waybill::CapturaDestinatario, "Captura Destinatario"},
                      DialogCase{"change_shipper", waybill::ModificaRemitente, "Modifica Remitente"},
                      DialogCase{"change_consignee", waybill::ModificaDestinatario, "Modifica Destinatario"},
                      DialogCase{"capture_client", waybill::CapturaCliente, "Captura Cliente"}),
    [](const ::testing::TestParamInfo<DialogCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kvl::test
