// The warehouse report windows on the Qt server inside the frame: shown
// whole in the frame's room, no control over another. The pictures are
// written for a person to look at.
#include <gtest/gtest.h>

#include "qtwindows/qt_windows_fixture.h"

namespace kvl::test::warehouse_reports_tidy_test {
namespace {

TEST_F(QtWindowsTest, WarehouseReportWindowsShowEveryControlInItsOwnPlace) {
  ExpectWholeInFrame({{"ParametrosDiarioAlmacen", "Reporte Diario de Movimientos", "qt_warehouse_daily.png"},
                      {"ParametrosAuxiliarAlmacen", "Reporte Auxiliar de Almacén", "qt_warehouse_ledger.png"},
                      {"ParametrosFormasInventario", "Formas de Inventario", "qt_count_sheets.png"},
                      {"ParametrosInventarioTeorico", "Inventario Teórico", "qt_theoretical_inventory.png"},
                      {"ParametrosSugerenciaCompras", "Sugerencia de Compras", "qt_purchase_suggestion.png"}});
}

}  // namespace
}  // namespace kvl::test
