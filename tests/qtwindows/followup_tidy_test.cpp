// The collection follow-up window, its form and the follow-up entry form on
// the Qt server inside the frame: shown whole in the frame's room, no
// control over another. The pictures are written for a person to look at.
#include <gtest/gtest.h>

#include <string>

#include "qtwindows/qt_windows_fixture.h"
#include "runtime/abc/error/request.h"
#include "runtime/ui/registry.h"
#include "runtime/ui/thread.h"
#include "support/store_row.h"
#include "tables/collections.h"
#include "tables/receivables.h"

namespace kvl::test::followup_tidy_test {
namespace {

namespace probe = ui::qt::probe;
using ui::qt::testing::ExpectFitsFrame;
using ui::qt::testing::ExpectTidy;
using ui::qt::testing::OutputPath;

TEST_F(QtWindowsTest, FollowupWindowsShowEveryControlInItsOwnPlace) {
  const struct {
    const char* procedure;
    BYTE request;
    const char* title;
    const char* picture;
  } windows[] = {{"BrowseKVL01850", 0, "Seguimiento de Cobranza", "qt_followup_list.png"},
                 {"UpdateKVL01850", Request::Change, "Modifica Registro", "qt_followup_form.png"},
                 {"UpdateKVL01810", Request::Insert, "Agrega Registro", "qt_followup_entry_form.png"}};
  for (const auto& w : windows) {
    SCOPED_TRACE(w.title);
    Drive([&] {
      const ui::WindowId frame = StartFrame();
      ASSERT_NE(frame, 0u);
      const ui::Procedure procedure = ui::FindProcedure(w.procedure);
      ASSERT_TRUE(procedure) << w.procedure;
      const BYTE request = w.request;
      ui::START([procedure, request] {
        if (request == 0) procedure();
        else CallWithRequest(request, procedure);
      });
      const ui::WindowId window = WaitWindow(w.title);
      ASSERT_NE(window, 0u);
      Settle();
      ASSERT_TRUE(probe::SavePng(window, OutputPath(w.picture)));
      ASSERT_NO_FATAL_FAILURE(ExpectTidy(window));
      ASSERT_NO_FATAL_FAILURE(ExpectFitsFrame(window));
      ASSERT_TRUE(probe::Click(window, Named(window, request == 0 ? "&Cierra" : "&Cancela")));
      ASSERT_TRUE(WaitClosed(w.title));
      EXPECT_TRUE(probe::PressCloseBox(frame));
    });
  }
}

}  // namespace
}  // namespace kvl::test
