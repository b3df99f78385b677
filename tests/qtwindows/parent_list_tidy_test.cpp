// The parent movement list and its three detail lists on the Qt server
// inside the frame: no control over another (the small screen's fit is
// the registered windows' own test). The pictures are written for a person to look at.
#include <gtest/gtest.h>

#include <string>

#include "qtwindows/qt_windows_fixture.h"
#include "runtime/ui/registry.h"
#include "runtime/ui/thread.h"

namespace kvl::test::parent_list_tidy_test {
namespace {

namespace probe = ui::qt::probe;
using ui::qt::testing::ExpectTidy;
using ui::qt::testing::OutputPath;

TEST_F(QtWindowsTest, ParentMovementListsShowEveryControlInItsOwnPlace) {
  const struct {
    const char* procedure;
    const char* title;
    const char* picture;
  } windows[] = {
      {"BrowseKVL01800", "Captura Movimientos Padres", "qt_parent_movement_list.png"},
      {"BrowseKVL01840ByCMOV:fkId_Movimiento", "Browse the KVL01840 file by CMOV:fkId_Movimiento",
       "qt_parent_classifiers_list.png"},
      {"BrowseKVL01810BySEG:fkMovimiento", "Browse the KVL01810 file by SEG:fkMovimiento", "qt_parent_followup_list.png"},
      {"BrowseKVL01820ByMHCAR:fkId_Movimiento", "Browse the KVL01820 file by MHCAR:fkId_Movimiento",
       "qt_parent_children_list.png"}};
  for (const auto& w : windows) {
    SCOPED_TRACE(w.title);
    Drive([&] {
      const ui::WindowId frame = StartFrame();
      ASSERT_NE(frame, 0u);
      const ui::Procedure procedure = ui::FindProcedure(w.procedure);
      ASSERT_TRUE(procedure) << w.procedure;
      ui::START(procedure);
      const ui::WindowId window = WaitWindow(w.title);
      ASSERT_NE(window, 0u);
      Settle();
      ASSERT_TRUE(probe::SavePng(window, OutputPath(w.picture)));
      ASSERT_NO_FATAL_FAILURE(ExpectTidy(window));
      ASSERT_TRUE(probe::Click(window, Named(window, "&Cierra")));
      ASSERT_TRUE(WaitClosed(w.title));
      EXPECT_TRUE(probe::PressCloseBox(frame));
    });
  }
}

}  // namespace
}  // namespace kvl::test
