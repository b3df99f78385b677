// The warehouse movements list and the stock report's window on the Qt
// server inside the frame: shown whole in the frame's room, no control over
// another. The pictures are written for a person to look at.
#include <gtest/gtest.h>

#include "qtwindows/qt_windows_fixture.h"

namespace kvl::test::warehouse_lists_tidy_test {
namespace {

TEST_F(QtWindowsTest, WarehouseListsShowEveryControlInItsOwnPlace) {
  ExpectWholeInFrame({{"BrowseKVL05800", "Captura Movimientos", "qt_warehouse_movements.png"},
                      {"ParametrosExistencia", "Reporte de Existencias", "qt_stock_report.png"}});
}

}  // namespace
}  // namespace kvl::test
