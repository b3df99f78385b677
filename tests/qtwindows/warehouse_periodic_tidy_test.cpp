// The warehouse closing, review and physical count windows on the Qt server
// inside the frame: shown whole in the frame's room, no control over
// another. The pictures are written for a person to look at.
#include <gtest/gtest.h>

#include "qtwindows/qt_windows_fixture.h"

namespace kvl::test::warehouse_periodic_tidy_test {
namespace {

TEST_F(QtWindowsTest, WarehousePeriodicWindowsShowEveryControlInItsOwnPlace) {
  ExpectWholeInFrame({{"ParametrosCierreAlmacen", "Cierre de Almacén", "qt_warehouse_closing.png"},
                      {"ParametrosRevisionAlmacen", "Revisión de Almacén", "qt_warehouse_review.png"},
                      {"BrowseKVL05420", "Captura Inventario Físico", "qt_physical_count.png"}});
}

}  // namespace
}  // namespace kvl::test
