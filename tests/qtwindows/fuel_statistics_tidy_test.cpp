// "Estadístico de Combustible" on the Qt server with the program's page
// pictures: the parameter panel, the chart of a month's notes per unit and
// the list, each control in its own place. The picture is written for a
// person to look at.
#include <gtest/gtest.h>

#include "qtwindows/qt_windows_fixture.h"
#include "runtime/core/datetime.h"
#include "runtime/report/qt/page_render.h"
#include "runtime/ui/thread.h"
#include "support/store_row.h"
#include "tables/trip_movements.h"
#include "tables/units.h"
#include "traffic/fuel/fuel_statistics.h"

namespace kvl::test::fuel_statistics_tidy_test {
namespace {

namespace probe = ui::qt::probe;
using ui::qt::testing::ExpectTidy;
using ui::qt::testing::OutputPath;

TEST_F(QtWindowsTest, FuelStatisticsShowTheChartBetweenThePanelAndTheList) {
  report::qt::InstallReportOutputs();
  GLO.VENFECHA = Date(3, 15, 2010);
  for (ULONG u = 1; u <= 6; ++u) {
    StoreRow(Access::KVL03210, [u] {
      UNI.KVL03211 = u;
      UNI.KVL03212 = "ECO-" + std::to_string(u);
    });
    StoreRow(Access::KVL03940, [u] {
      CVIA.KVL03955 = static_cast<ULONG>(Date(3, static_cast<int>(u), 2010));
      CVIA.KVL03956 = u;
      CVIA.KVL03954 = u;
      CVIA.KVL03947 = Number(static_cast<int>(100 * u));
      CVIA.KVL03945 = Number(static_cast<int>(30 * u));
      CVIA.KVL03948 = 1000;
      CVIA.KVL03949 = Number(static_cast<int>(1000 + 40 * u));
      CVIA.KVL03962 = "Contado";
    });
  }
  Drive([&] {
    ui::START(ParametrosEstaCombustible);
    const ui::WindowId window = WaitWindow(fuelstats::kTitle);
    ASSERT_NE(window, 0u);
    Settle();
    ASSERT_TRUE(probe::SavePng(window, OutputPath("qt_fuel_statistics.png")));
    ASSERT_NO_FATAL_FAILURE(ExpectTidy(window));
    ASSERT_TRUE(probe::Click(window, Named(window, "Cierra")));
    ASSERT_TRUE(WaitClosed(fuelstats::kTitle));
  });
}

}  // namespace
}  // namespace kvl::test
