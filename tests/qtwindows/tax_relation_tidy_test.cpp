// The window "Relación de Impuestos" on the Qt server: each control in its
// own place inside the window. The picture is written for a person to look
// at.
#include <gtest/gtest.h>

#include "qtwindows/qt_windows_fixture.h"
#include "runtime/ui/thread.h"
#include "traffic/settlements/tax_relation.h"

namespace kvl::test::tax_relation_tidy_test {
namespace {

namespace probe = ui::qt::probe;
using ui::qt::testing::ExpectTidy;
using ui::qt::testing::OutputPath;

TEST_F(QtWindowsTest, TaxRelationShowsEveryControlInItsOwnPlace) {
  Drive([&] {
    ui::START(ParametrosImpuestos);
    const ui::WindowId window = WaitWindow("Relación de Impuestos");
    ASSERT_NE(window, 0u);
    Settle();
    ASSERT_TRUE(probe::SavePng(window, OutputPath("qt_tax_relation.png")));
    ASSERT_NO_FATAL_FAILURE(ExpectTidy(window));
    ASSERT_TRUE(probe::Click(window, Named(window, "&Cierra")));
    ASSERT_TRUE(WaitClosed("Relación de Impuestos"));
  });
}

}  // namespace
}  // namespace kvl::test
