// The document journal generator on the Qt server: shown with a long type
// description, no control over another and all inside the window. The
// picture is written for a person to look at.
#include <gtest/gtest.h>

#include "qtwindows/qt_windows_fixture.h"
#include "runtime/ui/registry.h"
#include "runtime/ui/thread.h"
#include "support/store_row.h"
#include "tables/sales.h"

namespace kvl::test::document_journals_tidy_test {
namespace {

namespace probe = ui::qt::probe;
using ui::qt::testing::ExpectTidy;
using ui::qt::testing::OutputPath;

TEST_F(QtWindowsTest, DocumentJournalsShowEveryControlInItsOwnPlace) {
  StoreRow(Access::KVL02100, [] {
    TDOC.KVL02101 = "FA";
    TDOC.KVL02102 = "Factura de Flete Internacional";
  });
  constexpr const char* kTitle = "Generación de Pólizas";
  Drive([&] {
    const ui::Procedure procedure = ui::FindProcedure("GeneraPolizasDoctos");
    ASSERT_TRUE(procedure);
    ui::START(procedure);
    const ui::WindowId window = WaitWindow(kTitle);
    ASSERT_NE(window, 0u);
    Settle();
    ASSERT_TRUE(probe::SavePng(window, OutputPath("qt_document_journals.png")));
    ASSERT_NO_FATAL_FAILURE(ExpectTidy(window));
    ASSERT_TRUE(probe::Click(window, Named(window, "&Cierra")));
    ASSERT_TRUE(WaitClosed(kTitle));
  });
}

}  // namespace
}  // namespace kvl::test
