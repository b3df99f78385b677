// The receivable journal generator and the receivables settings form on the
// Qt server: each shown with no control over another and all inside the
// window. The pictures are written for a person to look at.
#include <gtest/gtest.h>

#include <string>

#include "qtwindows/qt_windows_fixture.h"
#include "runtime/ui/registry.h"
#include "runtime/ui/thread.h"
#include "support/store_row.h"
#include "tables/receivables.h"

namespace kvl::test::receivable_journals_tidy_test {
namespace {

namespace probe = ui::qt::probe;
using ui::qt::testing::ExpectTidy;
using ui::qt::testing::OutputPath;

TEST_F(QtWindowsTest, ReceivableJournalsAndSettingsShowEveryControlInItsOwnPlace) {
  StoreRow(Access::KVL01700, [] {
    TMCAR.KVL01701 = 1;
    TMCAR.KVL01702 = "Nota de crédito por devolución";
    TMCAR.KVL01703 = "Crédito";
  });
  const struct {
    const char* procedure;
    const char* title;
    const char* close;
    const char* picture;
  } windows[] = {{"GeneraPolizas", "Generación de Pólizas", "&Cierra", "qt_receivable_journals.png"},
                 {"UpdateKVL01000", "Parámetros del Sistema", "&Cancela", "qt_receivable_settings.png"}};
  for (const auto& w : windows) {
    SCOPED_TRACE(w.title);
    Drive([&] {
      const ui::Procedure procedure = ui::FindProcedure(w.procedure);
      ASSERT_TRUE(procedure) << w.procedure;
      ui::START(procedure);
      const ui::WindowId window = WaitWindow(w.title);
      ASSERT_NE(window, 0u) << w.title;
      Settle();
      ASSERT_TRUE(probe::SavePng(window, OutputPath(w.picture)));
      ASSERT_NO_FATAL_FAILURE(ExpectTidy(window));
      ASSERT_TRUE(probe::Click(window, Named(window, w.close)));
      ASSERT_TRUE(WaitClosed(w.title));
    });
  }
}

}  // namespace
}  // namespace kvl::test
