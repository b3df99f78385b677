// "Estadístico de Mantenimiento" on the Qt server with the program's page
// pictures: the parameter panel and the amount chart of a month's orders
// per unit, each control in its own place. The picture is written for a
// person to look at.
#include <gtest/gtest.h>

#include "qtwindows/qt_windows_fixture.h"
#include "runtime/core/datetime.h"
#include "runtime/report/qt/page_render.h"
#include "runtime/ui/registry.h"
#include "runtime/ui/thread.h"
#include "support/store_row.h"
#include "tables/units.h"
#include "tables/work_orders.h"

namespace kvl::test::maintenance_statistics_tidy_test {
namespace {

namespace probe = ui::qt::probe;
using ui::qt::testing::ExpectTidy;
using ui::qt::testing::OutputPath;

constexpr const char* kTitle = "Estadístico de Mantenimiento";

TEST_F(QtWindowsTest, MaintenanceStatisticsShowTheChosenChartBelowThePanel) {
  report::qt::InstallReportOutputs();
  GLO.VENFECHA = Date(3, 15, 2010);
  for (ULONG u = 1; u <= 6; ++u) {
    StoreRow(Access::KVL03210, [u] {
      UNI.KVL03211 = u;
      UNI.KVL03212 = "ECO-" + std::to_string(u);
    });
    StoreRow(Access::KVL09800, [u] {
      EMAN.KVL09801 = u;
      EMAN.KVL09802 = static_cast<ULONG>(Date(3, static_cast<int>(u), 2010));
      EMAN.KVL09804 = static_cast<ULONG>(Date(3, static_cast<int>(2 * u), 2010));
      EMAN.KVL09805 = "Unidad";
      EMAN.KVL09806 = u;
      EMAN.KVL09814 = Number(static_cast<int>(1000 * u));
      EMAN.KVL09809 = u == 1 ? 10 : 0;  // a supplier's: its labour alone
    });
    // Parts on every order, more than the labour on the supplier's, so each
    // group shows its three bars side by side.
    StoreRow(Access::KVL09900, [u] {
      RMAN.KVL09901 = u;
      RMAN.KVL09902 = 1;
      RMAN.KVL09906 = Number(static_cast<int>(u == 1 ? 3610 : 300 * u));
    });
  }
  Drive([&] {
    ui::START(ui::FindProcedure("ParametrosEstaMtto"));
    const ui::WindowId window = WaitWindow(kTitle);
    ASSERT_NE(window, 0u);
    Settle();
    ASSERT_TRUE(probe::SavePng(window, OutputPath("qt_maintenance_statistics.png")));
    ASSERT_NO_FATAL_FAILURE(ExpectTidy(window));
    ASSERT_TRUE(probe::Click(window, Named(window, "Cierra")));
    ASSERT_TRUE(WaitClosed(kTitle));
  });
}

}  // namespace
}  // namespace kvl::test
