// The purchase forecast's dialog on the Qt server: every control in its
// own place and inside the window, with the equipment open and closed. The
// picture is written for a person to look at.
#include <gtest/gtest.h>

#include <string>

#include "data/frame/globals.h"
#include "qtwindows/qt_windows_fixture.h"
#include "runtime/ui/registry.h"
#include "runtime/ui/thread.h"

namespace kvl::test::purchase_forecast_tidy_test {
namespace {

namespace probe = ui::qt::probe;
using ui::qt::testing::ExpectTidy;
using ui::qt::testing::OutputPath;

using QtPurchaseForecastTest = QtWindowsTest;

TEST_F(QtPurchaseForecastTest, DialogShowsEveryControlInItsOwnPlace) {
  GLO.NOMBRES[1] = "Tractocamiones1";
  GLO.NOMBRES[2] = "Remolque";
  const std::string title = "Pronóstico de Compras";
  Drive([&] {
    ui::START(ui::FindProcedure("ParametrosPronostico"));
    const ui::WindowId window = WaitWindow(title);
    ASSERT_NE(window, 0u);
    Settle();
    ASSERT_TRUE(probe::SavePng(window, OutputPath("qt_purchase_forecast.png")));
    ASSERT_NO_FATAL_FAILURE(ExpectTidy(window));
    ASSERT_TRUE(probe::Click(window, Named(window, "&Cierra")));
    ASSERT_TRUE(WaitClosed(title));
  });
}

}  // namespace
}  // namespace kvl::test
