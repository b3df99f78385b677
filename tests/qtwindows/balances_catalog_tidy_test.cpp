// The windows "Reporte de Saldos" and "Catálogo de Clientes" on the Qt server
// inside the frame: shown whole in the frame's room, no control over another.
// The pictures are written for a person to look at.
#include <gtest/gtest.h>

#include "qtwindows/qt_windows_fixture.h"

namespace kvl::test::balances_catalog_tidy_test {
namespace {

TEST_F(QtWindowsTest, BalancesAndClientCatalogShowEveryControlInItsOwnPlace) {
  ExpectWholeInFrame({{"Saldos", "Reporte de Saldos", "qt_balances.png", "&Cierra"},
                      {"CatalogoClientes", "Catálogo de Clientes", "qt_client_catalog.png", "&Cierra"}});
}

}  // namespace
}  // namespace kvl::test
