// The workshop reports' parameter windows on the Qt server: every control
// in its own place and inside the window. The pictures are written for a
// person to look at.
#include <gtest/gtest.h>

#include <string>

#include "data/frame/globals.h"
#include "qtwindows/qt_windows_fixture.h"
#include "runtime/ui/registry.h"
#include "runtime/ui/thread.h"

namespace kvl::test::workshop_reports_tidy_test {
namespace {

namespace probe = ui::qt::probe;
using ui::qt::testing::ExpectTidy;
using ui::qt::testing::OutputPath;

using QtWorkshopReportsTest = QtWindowsTest;

TEST_F(QtWorkshopReportsTest, ParameterWindowsShowEveryControlInItsOwnPlace) {
  GLO.NOMBRES[1] = "Tractocamiones1";
  GLO.NOMBRES[2] = "Remolque";
  struct Case {
    const char* procedure;
    const char* title;
    const char* picture;
  };
  for (const Case& c : {Case{"ParametrosOrdenes", "Relación de Ordenes", "qt_order_listing.png"},
                        Case{"ParametrosTareas", "Relación de Tareas de Mantenimiento", "qt_tasks_report.png"},
                        Case{"ParametrosAuxRefacciones", "Auxiliar de Refacciones", "qt_parts_ledger.png"}}) {
    Drive([&] {
      ui::START(ui::FindProcedure(c.procedure));
      const ui::WindowId window = WaitWindow(c.title);
      ASSERT_NE(window, 0u) << c.procedure;
      Settle();
      ASSERT_TRUE(probe::SavePng(window, OutputPath(c.picture)));
      ASSERT_NO_FATAL_FAILURE(ExpectTidy(window));
      ASSERT_TRUE(probe::Click(window, Named(window, "&Cierra")));
      ASSERT_TRUE(WaitClosed(c.title));
    });
  }
}

}  // namespace
}  // namespace kvl::test
