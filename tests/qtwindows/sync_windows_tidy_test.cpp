// The synchronisation window and the settlement folio change on the Qt
// server: no control over another and all inside the window. The pictures
// are written for a person to look at.
#include <gtest/gtest.h>

#include "qtwindows/qt_windows_fixture.h"
#include "runtime/ui/registry.h"
#include "runtime/ui/thread.h"

namespace kvl::test::sync_windows_tidy_test {
namespace {

namespace probe = ui::qt::probe;
using ui::qt::testing::ExpectTidy;
using ui::qt::testing::OutputPath;

TEST_F(QtWindowsTest, SyncWindowsShowEveryControlInItsOwnPlace) {
  struct Case {
    const char* procedure;
    const char* title;
    const char* close;
  } cases[] = {{"SincronizaInformacion", "Sincronización de Información", "&Cierra"},
               {"CambiaLiquidaciones", "Cambia Folio de Liquidaciones", "Cierra"}};
  for (const Case& c : cases) {
    Drive([&] {
      const ui::Procedure procedure = ui::FindProcedure(c.procedure);
      ASSERT_TRUE(procedure);
      ui::START(procedure);
      const ui::WindowId window = WaitWindow(c.title);
      ASSERT_NE(window, 0u);
      Settle();
      ASSERT_TRUE(probe::SavePng(window, OutputPath(std::string("qt_") + c.procedure + ".png")));
      ASSERT_NO_FATAL_FAILURE(ExpectTidy(window));
      ASSERT_TRUE(probe::Click(window, Named(window, c.close)));
      ASSERT_TRUE(WaitClosed(c.title));
    });
  }
}

}  // namespace
}  // namespace kvl::test
