// The warehouse movements list and the stock report's window on the Qt
// server inside the frame: shown whole in the frame's room, no control over
// another. The pictures are written for a person to look at.
#include <gtest/gtest.h>

#include "qtwindows/qt_windows_fixture.h"
#include "runtime/ui/registry.h"
#include "runtime/ui/thread.h"

namespace kvl::test {
namespace {

namespace probe = ui::qt::probe;
using ui::qt::testing::ExpectFitsFrame;
using ui::qt::testing::ExpectTidy;
using ui::qt::testing::OutputPath;

TEST_F(QtWindowsTest, WarehouseListsShowEveryControlInItsOwnPlace) {
  const struct {
    const char* procedure;
    const char* title;
    const char* picture;
  } windows[] = {{"BrowseKVL05800", "Captura Movimientos", "qt_warehouse_movements.png"},
                 {"ParametrosExistencia", "Reporte de Existencias", "qt_stock_report.png"}};
  for (const auto& w : windows) {
    SCOPED_TRACE(w.title);
    Drive([&] {
      const ui::WindowId frame = StartFrame();
      ASSERT_NE(frame, 0u);
      const ui::Procedure procedure = ui::FindProcedure(w.procedure);
      ASSERT_TRUE(procedure) << w.procedure;
      ui::START(procedure);
      const ui::WindowId window = WaitWindow(w.title);
      ASSERT_NE(window, 0u);
      Settle();
      ASSERT_TRUE(probe::SavePng(window, OutputPath(w.picture)));
      ASSERT_NO_FATAL_FAILURE(ExpectTidy(window));
      ASSERT_NO_FATAL_FAILURE(ExpectFitsFrame(window));
      EXPECT_TRUE(probe::PressCloseBox(window));
      ASSERT_TRUE(WaitClosed(w.title));
      EXPECT_TRUE(probe::PressCloseBox(frame));
    });
  }
}

}  // namespace
}  // namespace kvl::test
