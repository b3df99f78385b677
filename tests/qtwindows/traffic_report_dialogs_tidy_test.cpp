// The dialogs of income against expense, the trip report listing and the
// trip report state on the Qt server: each shown with no control over
// another and all inside the window. The pictures are written for a person
// to look at.
#include <gtest/gtest.h>

#include <string>

#include "data/frame/globals.h"
#include "qtwindows/qt_windows_fixture.h"
#include "runtime/ui/thread.h"
#include "traffic/reports/incomes.h"
#include "traffic/reports/trip_listing.h"
#include "traffic/reports/trip_state.h"
#include "traffic/journals/traffic_journals.h"
#include "traffic/settlements/note_posting.h"

namespace kvl::test::traffic_report_dialogs_tidy_test {
namespace {

namespace probe = ui::qt::probe;
using ui::qt::testing::ExpectTidy;
using ui::qt::testing::OutputPath;

struct DialogCase {
  const char* name;  // of the picture
  void (*dialog)();
  const char* title;
};

void PrintTo(const DialogCase& c, std::ostream* os) { *os << c.name; }

class QtTrafficReportDialogsTest : public QtWindowsTest, public ::testing::WithParamInterface<DialogCase> {};

TEST_P(QtTrafficReportDialogsTest, DialogShowsEveryControlInItsOwnPlace) {
  const DialogCase c = GetParam();
  GLO.NOMBRES[3] = "Operador";
  Drive([&] {
    ui::START(c.dialog);
    const ui::WindowId window = WaitWindow(c.title);
    ASSERT_NE(window, 0u) << c.title;
    Settle();
    ASSERT_TRUE(probe::SavePng(window, OutputPath(std::string("qt_traffic_report_") + c.name + ".png")));
    ASSERT_NO_FATAL_FAILURE(ExpectTidy(window));
    ASSERT_TRUE(probe::Click(window, Named(window, "&Cierra")));
    ASSERT_TRUE(WaitClosed(c.title));
  });
}

std::string CaseName(const ::testing::TestParamInfo<DialogCase>& info) { return info.param.name; }

INSTANTIATE_TEST_SUITE_P(
    Dialogs, QtTrafficReportDialogsTest,
    ::testing::Values(DialogCase{"incomes", ParametrosRelacionIngresos, "Comparativo de ingresos vs egresos"},
                      DialogCase{"listing", ParametrosInformes, "Listado de Informes"},
                      DialogCase{"state", ParametrosEstado, "Estado de los Informes"},
                      DialogCase{"note_posting", AfectaNotas, "Afectación de Notas"},
                      DialogCase{"traffic_journals", GeneraPolizasTrafico, "Genera Pólizas de Tráfico"}),
    CaseName);

}  // namespace
}  // namespace kvl::test
