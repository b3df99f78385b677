// The small dialogs of the document forms on the Qt server: each shown with
// no control over another and all inside the window ("Parámetros del
// Documento" in waybill and workshop mode). The pictures are written for a
// person to look at.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "data/frame/globals.h"
#include "documents/waybill/side_dialogs.h"
#include "qtwindows/qt_windows_fixture.h"
#include "runtime/ui/thread.h"

namespace kvl::test {
namespace {

namespace probe = ui::qt::probe;
using ui::qt::testing::ExpectTidy;
using ui::qt::testing::OutputPath;

struct DialogCase {
  const char* name;  // of the picture
  void (*dialog)(waybill::ModVariables&);
  const char* title;
  BYTE waybillMode = 1;
};

void PrintTo(const DialogCase& c, std::ostream* os) { *os << c.name; }

class QtWaybillDialogsTidyTest : public QtWindowsTest, public ::testing::WithParamInterface<DialogCase> {};

TEST_P(QtWaybillDialogsTidyTest, DialogShowsEveryControlInItsOwnPlace) {
  const DialogCase c = GetParam();
  GLO.SIS[3] = c.waybillMode;
  waybill::ModVariables mod;
  mod.TRAMO = "Guadalajara - Manzanillo";
  mod.CANCELA = 1;
  mod.MCANCELA = "Error de captura";
  mod.RENGLONES = "Primera línea\nSegunda línea";
  Drive([&] {
    ui::START([&mod, &c] { c.dialog(mod); });
    const ui::WindowId window = WaitWindow(c.title);
    ASSERT_NE(window, 0u) << c.title;
    Settle();
    ASSERT_TRUE(probe::SavePng(window, OutputPath(std::string("qt_waybill_") + c.name + ".png")));
    ASSERT_NO_FATAL_FAILURE(ExpectTidy(window));
    ASSERT_TRUE(probe::Click(window, Named(window, "&Cancela")));
    ASSERT_TRUE(WaitClosed(c.title));
  });
}

INSTANTIATE_TEST_SUITE_P(
    Dialogs, QtWaybillDialogsTidyTest,
    ::testing::Values(DialogCase{"taxes", waybill::MImpuestos, "Impuestos"},
                      DialogCase{"parameters", waybill::MParametros, "Parámetros del Documento"},
                      DialogCase{"parameters_workshop", waybill::MParametros, "Parámetros del Documento", 0},
                      DialogCase{"reports", waybill::MInformes, "Informes"},
                      DialogCase{"lines", waybill::DetalleRenglones, "Detalle de Documento"}),
    [](const ::testing::TestParamInfo<DialogCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kvl::test
