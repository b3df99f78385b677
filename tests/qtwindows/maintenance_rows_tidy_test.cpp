// The plan association and last-services register windows on the Qt server
// inside the frame: shown whole in the frame's room, no control over
// another. The pictures are written for a person to look at.
#include <gtest/gtest.h>

#include "qtwindows/qt_windows_fixture.h"

namespace kvl::test::maintenance_rows_tidy_test {
namespace {

TEST_F(QtWindowsTest, PlanAssociationAndRegisterShowEveryControlInItsOwnPlace) {
  ExpectWholeInFrame({{"AsociacionPlanes", "Asociación de Planes", "qt_plan_association.png"},
                      {"UltimosMantenimientos", "Registro de Ultimos Mantenimientos", "qt_last_services.png"}});
}

}  // namespace
}  // namespace kvl::test
