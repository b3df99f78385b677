// "Estadístico de Ventas" on the Qt server with the program's page pictures:
// the parameter panel over the sales chart of a month of trips, each
// control in its own place. The picture is written for a person to look at.
#include <gtest/gtest.h>

#include "documents/sales_statistics/sales_statistics.h"
#include "qtwindows/qt_windows_fixture.h"
#include "runtime/core/datetime.h"
#include "runtime/report/qt/page_render.h"
#include "runtime/ui/thread.h"
#include "support/store_row.h"
#include "tables/trips.h"

namespace kvl::test::sales_statistics_tidy_test {
namespace {

namespace probe = ui::qt::probe;
using ui::qt::testing::ExpectTidy;
using ui::qt::testing::OutputPath;

TEST_F(QtWindowsTest, SalesStatisticsShowTheChartUnderThePanel) {
  report::qt::InstallReportOutputs();
  GLO.VENFECHA = Date(3, 15, 2010);
  for (ULONG t = 1; t <= 20; ++t) {
    StoreRow(Access::KVL03910, [t] {
      TVIA.KVL03911 = "MTY";
      TVIA.KVL03912 = t;
      TVIA.KVL03915 = Date(3, static_cast<int>(t), 2010);
      TVIA.KVL03922 = Number(static_cast<int>(500 + 40 * t));
    });
    StoreRow(Access::KVL03920, [t] {
      DVIA.KVL03921 = "MTY";
      DVIA.KVL03922 = t;
      DVIA.KVL03923 = "CP";
      DVIA.KVL03924 = t;
      DVIA.KVL03926 = "Cargado";
      DVIA.KVL03927 = Number(static_cast<int>(500 + 40 * t));
      DVIA.KVL03928 = Number(static_cast<int>(100 + 10 * (t % 4)));
    });
  }
  Drive([&] {
    ui::START(ParametrosEstaVentas);
    const ui::WindowId window = WaitWindow(salesstats::kTitle);
    ASSERT_NE(window, 0u);
    Settle();
    ASSERT_TRUE(probe::SavePng(window, OutputPath("qt_sales_statistics.png")));
    ASSERT_NO_FATAL_FAILURE(ExpectTidy(window));
    ASSERT_TRUE(probe::Click(window, Named(window, "Cierra")));
    ASSERT_TRUE(WaitClosed(salesstats::kTitle));
  });
}

}  // namespace
}  // namespace kvl::test
