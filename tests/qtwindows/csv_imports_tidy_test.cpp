// The two CSV import windows on the Qt server: every control in its own
// place inside the window, with the configured nouns in the catalog
// import's captions. The pictures are written for a person to look at.
#include <gtest/gtest.h>

#include "data/frame/globals.h"
#include "qtwindows/qt_windows_fixture.h"
#include "runtime/ui/registry.h"
#include "runtime/ui/thread.h"

namespace kvl::test::csv_imports_tidy_test {
namespace {

namespace probe = ui::qt::probe;
using ui::qt::testing::ExpectTidy;
using ui::qt::testing::OutputPath;

TEST_F(QtWindowsTest, CsvImportWindowsShowEveryControlInItsOwnPlace) {
  GLO.NOMBRES[1] = "Tractocamión";
  GLO.NOMBRES[3] = "Conductor";
  const struct {
    const char* procedure;
    const char* title;
    const char* picture;
    const char* close;
  } windows[] = {
      {"ImportaRutas", "Importación de Catálogos", "qt_catalog_import.png", "&Cierra"},
      {"ImportaMovimiento", "Importación de Cuentas por Cobrar", "qt_receivables_import.png", "Cierra"},
  };
  for (const auto& w : windows)
    Drive([&] {
      const ui::Procedure procedure = ui::FindProcedure(w.procedure);
      ASSERT_TRUE(procedure);
      ui::START(procedure);
      const ui::WindowId window = WaitWindow(w.title);
      ASSERT_NE(window, 0u);
      Settle();
      ASSERT_TRUE(probe::SavePng(window, OutputPath(w.picture)));
      ASSERT_NO_FATAL_FAILURE(ExpectTidy(window));
      ASSERT_TRUE(probe::Click(window, Named(window, w.close)));
      ASSERT_TRUE(WaitClosed(w.title));
    });
}

}  // namespace
}  // namespace kvl::test
