// The warehouse movement form on the Qt server, over a stored purchase entry
// with two lines: each control in its own place inside the window. The
// picture is written for a person to look at.
#include <gtest/gtest.h>

#include "qtwindows/qt_windows_fixture.h"
#include "runtime/abc/error/request.h"
#include "runtime/abc/files/fetch.h"
#include "runtime/abc/files/open_tables.h"
#include "runtime/ui/registry.h"
#include "runtime/ui/thread.h"
#include "support/store_row.h"
#include "tables/articles.h"
#include "tables/warehouse_movements.h"

namespace kvl::test::movement_tidy_test {
namespace {

namespace probe = ui::qt::probe;
using ui::qt::testing::ExpectTidy;
using ui::qt::testing::OutputPath;

// Stores a movement with the rows around it, then opens its form for change and checks the layout.
// The rows share their numbers: the two lines carry the movement's 123456 and the article's 10, so
// the form has a header and lines that belong together. The form runs on a started thread, which
// reads the movement before calling it, while the driving thread waits for the window, saves its
// picture and cancels it.
TEST_F(QtWindowsTest, MovementFormShowsEveryControlInItsOwnPlace) {
  StoreRow(Access::KVL05000, [] { CALM.KVL05001 = "Numérica"; });
  StoreRow(Access::KVL05700, [] {
    TMALM.KVL05701 = 1;
    TMALM.KVL05702 = "Compra a proveedores nacionales";
    TMALM.KVL05703 = "Entrada";
    TMALM.KVL05705 = 1;
    TMALM.KVL05706 = 1;
    TMALM.KVL05707 = 1;
    TMALM.KVL05710 = 1;
  });
  StoreRow(Access::KVL05100, [] {
    ART.KVL05101 = 10;
    ART.KVL05103 = "Filtro de aceite para motor diésel";
  });
  StoreRow(Access::KVL05800, [] {
    AMMOV.KVL05801 = 123456;
    AMMOV.KVL05802 = 1;
    AMMOV.KVL05804 = 80000;
    AMMOV.KVL05806 = "FAC";
    AMMOV.KVL05807 = 987654;
    AMMOV.KVL05808 = "Compra de filtros";
    AMMOV.KVL05810 = 1;
    AMMOV.KVL05811 = "Ninguno";
  });
  // Same movement, article and amounts twice; the line number 1 or 2 is what tells the two rows
  // apart.
  for (ULONG line : {1u, 2u})
    StoreRow(Access::KVL05810, [line] {
      ADMOV.KVL05811 = 123456;
      ADMOV.KVL05812 = line;
      ADMOV.KVL05813 = 10;
      ADMOV.KVL05814 = Number::Parse("1234.500");
      ADMOV.KVL05815 = Number::Parse("98765.43");
      ADMOV.KVL05816 = Number::Parse("121926923.23");
    });
  Drive([&] {
    ui::START([] {
      // Held until the lambda ends, so the table stays open through the fetch and the whole run of
      // the form.
      const OpenTables open({Access::KVL05800});
      // The row has to be in the buffer before the form is called to change it. If it is not found
      // no form opens, and the wait for the window gives 0.
      if (!Fetch(KVL05800::PKID_MOVIMIENTO, 123456)) return;
      GLOBALREQUEST = Request::Change;
      if (const ui::Procedure form = ui::FindProcedure("UpdateKVL05800")) form();
    });
    const ui::WindowId window = WaitWindow("Modifica Registro");
    ASSERT_NE(window, 0u);
    Settle();
    ASSERT_TRUE(probe::SavePng(window, OutputPath("qt_movement_form.png")));
    ASSERT_NO_FATAL_FAILURE(ExpectTidy(window));
    // Nothing was typed, so the form is expected to close without a question; no box is answered
    // here.
    ASSERT_TRUE(probe::Click(window, Named(window, "&Cancela")));
    ASSERT_TRUE(WaitClosed("Modifica Registro"));
  });
}

}  // namespace
}  // namespace kvl::test
