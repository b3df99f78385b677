// The tyre report windows on the Qt server inside the frame: shown whole in
// the frame's room, no control over another. The pictures are written for a
// person to look at.
#include <gtest/gtest.h>

#include "qtwindows/qt_windows_fixture.h"

namespace kvl::test::tyre_reports_tidy_test {
namespace {

TEST_F(QtWindowsTest, TyreReportWindowsShowEveryControlInItsOwnPlace) {
  ExpectWholeInFrame({{"InventarioLlantas", "Inventario de Llantas", "qt_tyre_inventory.png"},
                      {"ParametrosLlantasMontadas", "Llantas Montadas", "qt_mounted_tyres.png"},
                      {"ParametrosHistorico", "Histórico de Movimientos", "qt_tyre_history.png"},
                      {"EstadisticoLlantas", "Estadístico de Llantas", "qt_tyre_statistics.png"}});
}

}  // namespace
}  // namespace kvl::test
