// The dialogs of the trip report statistics, the waybills without trip
// report and the equipment inventory on the Qt server: each control in its
// own place inside the window. The pictures are written for a person to
// look at.
#include <gtest/gtest.h>

#include <string>

#include "qtwindows/qt_windows_fixture.h"
#include "runtime/ui/thread.h"
#include "traffic/tripreports/equipment_inventory.h"
#include "traffic/tripreports/trip_statistics.h"
#include "traffic/tripreports/waybills_without_trip.h"

namespace kvl::test::trip_reports_tidy_test {
namespace {

namespace probe = ui::qt::probe;
using ui::qt::testing::ExpectTidy;
using ui::qt::testing::OutputPath;

TEST_F(QtWindowsTest, TripReportDialogsShowEveryControlInItsOwnPlace) {
  struct Dialog {
    void (*procedure)();
    const char* title;
    const char* picture;
  } dialogs[] = {{ParametrosEstadisticoInformes, "Estadístico de Informes", "statistics"},
                 {ParametrosCPSinSalida, "Documentos sin Informe", "waybills"},
                 {ParametrosInvEquipo, "Inventario de Equipo", "inventory"}};
  Drive([&] {
    for (const Dialog& d : dialogs) {
      SCOPED_TRACE(d.picture);
      ui::START(d.procedure);
      const ui::WindowId window = WaitWindow(d.title);
      ASSERT_NE(window, 0u);
      Settle();
      ASSERT_TRUE(probe::SavePng(window, OutputPath(std::string("qt_trip_reports_") + d.picture + ".png")));
      ASSERT_NO_FATAL_FAILURE(ExpectTidy(window));
      ASSERT_TRUE(probe::Click(window, Named(window, "&Cierra")));
      ASSERT_TRUE(WaitClosed(d.title));
    }
  });
}

}  // namespace
}  // namespace kvl::test
