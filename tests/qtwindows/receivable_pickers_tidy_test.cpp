// The receivables' movement-type and collaborator pickers on the Qt server
// inside the frame, opened with request 4 over a few rows: shown whole in
// the frame's room, no control over another. The pictures are written for a
// person to look at.
#include <gtest/gtest.h>

#include <string>

#include "qtwindows/qt_windows_fixture.h"
#include "runtime/abc/error/request.h"
#include "runtime/abc/windows/window_manager.h"
#include "runtime/ui/registry.h"
#include "runtime/ui/thread.h"
#include "support/store_row.h"
#include "tables/collaborators.h"
#include "tables/receivables.h"

namespace kvl::test::receivable_pickers_tidy_test {
namespace {

namespace probe = ui::qt::probe;
using ui::qt::testing::ExpectFitsFrame;
using ui::qt::testing::ExpectTidy;
using ui::qt::testing::OutputPath;

// Stores three movement types and three collaborators, then opens the two pickers in turn, each in
// a Drive and a frame of its own. The picker is called through CallWithRequest on the started
// thread, so it runs for selection and not as a plain list. After the picture come two separate
// checks, one of the controls within the window and one of the window within the frame, and then
// the picker is closed before the frame.
TEST_F(QtWindowsTest, ReceivablePickersShowEveryControlInItsOwnPlace) {
  const char* names[] = {"Factura", "Nota de crédito por devolución", "Abono"};
  for (ULONG id = 1; id <= 3; ++id) {
    StoreRow(Access::KVL01700, [&] {
      TMCAR.KVL01701 = id;
      // Ids start at 1 and the array at 0, so id 2 takes names[1], the long credit note. The
      // loop's upper bound must stay equal to the number of names.
      TMCAR.KVL01702 = names[id - 1];
      // The first row differs from the others on purpose of variety: id 1 gets "Cargo" and 1, ids
      // 2 and 3 get "Crédito" and 0.
      TMCAR.KVL01703 = id == 1 ? "Cargo" : "Crédito";
      TMCAR.KVL01704 = id == 1 ? 1 : 0;
    });
    StoreRow(Access::KVL01600, [&] {
      COL.KVL01601 = id;
      COL.KVL01602 = std::string("Colaborador de Cobranza ") + std::to_string(id);
      COL.KVL01603 = id;
      COL.KVL01604 = "COB" + std::to_string(id);
      COL.KVL01605 = "C:\\Fotos\\Colaboradores\\cobranza" + std::to_string(id) + ".jpg";
      COL.KVL01608 = id == 1 ? 1 : 0;
    });
  }
  const struct {
    const char* picker;
    const char* title;
    const char* picture;
  } pickers[] = {{"BrowseKVL01710", "Tipos de Movimientos", "qt_receivable_type_picker.png"},
                 {"BrowseKVL01600", "Selecciona KVL01600", "qt_receivable_collaborator_picker.png"}};
  for (const auto& p : pickers) {
    SCOPED_TRACE(p.title);
    // A failed ASSERT leaves this lambda only; Drive then closes what is open, and the loop still
    // goes on to the other picker.
    Drive([&] {
      const ui::WindowId frame = StartFrame();
      ASSERT_NE(frame, 0u);
      const ui::Procedure picker = ui::FindProcedure(p.picker);
      ASSERT_TRUE(picker) << p.picker;
      ui::START([picker] { CallWithRequest(Request::Select, picker); });
      const ui::WindowId window = WaitWindow(p.title);
      ASSERT_NE(window, 0u);
      Settle();
      ASSERT_TRUE(probe::SavePng(window, OutputPath(p.picture)));
      ASSERT_NO_FATAL_FAILURE(ExpectTidy(window));
      // Needs the frame opened above, since the window is measured against the room inside it.
      ASSERT_NO_FATAL_FAILURE(ExpectFitsFrame(window));
      ASSERT_TRUE(probe::Click(window, Named(window, "&Cierra")));
      ASSERT_TRUE(WaitClosed(p.title));
      EXPECT_TRUE(probe::PressCloseBox(frame));
    });
  }
}

}  // namespace
}  // namespace kvl::test
