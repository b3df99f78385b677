// The window "Generación de Liquidaciones" on the Qt server: each control in
// its own place inside the window. The picture is written for a person to
// look at.
#include <gtest/gtest.h>

#include "qtwindows/qt_windows_fixture.h"
#include "data/frame/globals.h"
#include "runtime/ui/thread.h"
#include "traffic/settlements/settlement_batch.h"

namespace kvl::test::settlement_batch_tidy_test {
namespace {

namespace probe = ui::qt::probe;
using ui::qt::testing::ExpectTidy;
using ui::qt::testing::OutputPath;

TEST_F(QtWindowsTest, SettlementBatchShowsEveryControlInItsOwnPlace) {
  GLO.KVLFECHA = 80040;  // both dates shown
  Drive([&] {
    ui::START(GeneraLiquidaciones);
    const ui::WindowId window = WaitWindow("Generación de Liquidaciones");
    ASSERT_NE(window, 0u);
    Settle();
    ASSERT_TRUE(probe::SavePng(window, OutputPath("qt_settlement_batch.png")));
    ASSERT_NO_FATAL_FAILURE(ExpectTidy(window));
    ASSERT_TRUE(probe::Click(window, Named(window, "&Cierra")));
    ASSERT_TRUE(WaitClosed("Generación de Liquidaciones"));
  });
}

}  // namespace
}  // namespace kvl::test
