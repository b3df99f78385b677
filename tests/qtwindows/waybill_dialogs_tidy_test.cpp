// The small dialogs of the document forms and the waybill's party dialogs
// on the Qt server: each shown with no control over another and all inside
// the window ("Parámetros del Documento" in waybill and workshop mode), with
// the values a document or a party brings. The pictures are written for a
// person to look at.
#include <gtest/gtest.h>

#include <string>

#include "data/frame/globals.h"
#include "documents/waybill/form_values.h"
#include "documents/waybill/party_dialogs.h"
#include "documents/waybill/side_dialogs.h"
#include "qtwindows/qt_windows_fixture.h"
#include "runtime/ui/thread.h"

namespace kvl::test::waybill_dialogs_tidy_test {
namespace {

namespace probe = ui::qt::probe;
using ui::qt::testing::ExpectTidy;
using ui::qt::testing::OutputPath;

// What a document being edited brings to its side dialogs.
void DocumentValues(waybill::ModVariables& mod) {
  mod.TRAMO = "Guadalajara - Manzanillo";
  mod.CANCELA = 1;
  mod.MCANCELA = "Error de captura";
  mod.RENGLONES = "Primera línea\nSegunda línea";
}

// What a party brings to the party dialogs: the longest name and street.
void PartyValues(waybill::ModVariables& mod) {
  mod.RAZON = mod.DRAZON = mod.CNOMBRE = "Transportes y Materiales del Noreste, S.A. de C.V.";
  mod.DIRECCION1 = mod.DDIRECCION1 = mod.CDIRECCION1 = "Av. Constitución Poniente";
  mod.NUMEXTERIOR = mod.DNUMEXTERIOR = mod.CNUMEXTERIOR = 1250;
  mod.RECOGER = mod.ENTREGAR = "MISMO";
  mod.TELEFONO1 = mod.DTELEFONO1 = mod.CTELEFONO = 83451234;
}

struct DialogCase {
  const char* name;  // of the picture
  void (*dialog)(waybill::ModVariables&);
  const char* title;
  void (*values)(waybill::ModVariables&);
  BYTE waybillMode = 1;
};

void PrintTo(const DialogCase& c, std::ostream* os) { *os << c.name; }

class QtWaybillDialogsTidyTest : public QtWindowsTest, public ::testing::WithParamInterface<DialogCase> {};

TEST_P(QtWaybillDialogsTidyTest, DialogShowsEveryControlInItsOwnPlace) {
  const DialogCase c = GetParam();
  GLO.SIS[3] = c.waybillMode;
  Drive([&] {
    ui::START([c] {
      waybill::ModVariables mod;
      c.values(mod);
      c.dialog(mod);
    });
    const ui::WindowId window = WaitWindow(c.title);
    ASSERT_NE(window, 0u) << c.title;
    Settle();
    ASSERT_TRUE(probe::SavePng(window, OutputPath(std::string("qt_waybill_") + c.name + ".png")));
    ASSERT_NO_FATAL_FAILURE(ExpectTidy(window));
    ASSERT_TRUE(probe::Click(window, Named(window, "&Cancela")));
    ASSERT_TRUE(WaitClosed(c.title));
  });
}

std::string CaseName(const ::testing::TestParamInfo<DialogCase>& info) { return info.param.name; }

INSTANTIATE_TEST_SUITE_P(
    Dialogs, QtWaybillDialogsTidyTest,
    ::testing::Values(DialogCase{"taxes", waybill::MImpuestos, "Impuestos", DocumentValues},
                      DialogCase{"parameters", waybill::MParametros, "Parámetros del Documento", DocumentValues},
                      DialogCase{"parameters_workshop", waybill::MParametros, "Parámetros del Documento",
                                 DocumentValues, 0},
                      DialogCase{"reports", waybill::MInformes, "Informes", DocumentValues},
                      DialogCase{"lines", waybill::DetalleRenglones, "Detalle de Documento", DocumentValues}),
    CaseName);

INSTANTIATE_TEST_SUITE_P(
    WaybillParties, QtWaybillDialogsTidyTest,
    ::testing::Values(DialogCase{"capture_shipper", waybill::CapturaRemitente, "Captura Remitente", PartyValues},
                      DialogCase{"capture_consignee", waybill::CapturaDestinatario, "Captura Destinatario",
                                 PartyValues},
                      DialogCase{"change_shipper", waybill::ModificaRemitente, "Modifica Remitente", PartyValues},
                      DialogCase{"change_consignee", waybill::ModificaDestinatario, "Modifica Destinatario",
                                 PartyValues},
                      DialogCase{"capture_client", waybill::CapturaCliente, "Captura Cliente", PartyValues}),
    CaseName);

}  // namespace
}  // namespace kvl::test
