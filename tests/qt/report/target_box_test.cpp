// The box that asks where a report goes, on the Qt server: its choices and
// nothing else, no empty line above them.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "qt/qt_fixture.h"
#include "runtime/report/windows.h"
#include "runtime/ui/thread.h"

namespace kvl::ui::qt::testing::target_box_test {
namespace {

TEST_F(QtServerTest, ReportTargetBoxShowsOnlyItsChoices) {
  Run([] {
    std::optional<std::size_t> chosen;
    ui::START([&chosen] { chosen = report::WindowReportUi().SelectTarget({"Pantalla", "Impresora"}); });
    WindowId box = 0;
    ASSERT_TRUE(Eventually([&] { return (box = probe::WindowTitled(report::WindowReportUi::kTargetTitle)) != 0; }));
    ASSERT_TRUE(ui::activity::WaitIdle(std::chrono::seconds(5)));
    const Rect area = probe::ControlRect(box, 0);
    for (ControlId id : probe::ShownControls(box)) {
      EXPECT_FALSE(probe::Text(box, id).empty()) << "control " << id << " shows nothing";
      EXPECT_LT(probe::ControlRect(box, id).y - area.y, 30) << "room left above control " << id;
    }
    ASSERT_TRUE(probe::Click(box, probe::ControlNamed(box, "Impresora")));
    ASSERT_TRUE(ui::activity::WaitThreadsEnded(std::chrono::seconds(5)));
    EXPECT_EQ(chosen, std::optional<std::size_t>(1));
  });
}

}  // namespace
}  // namespace kvl::ui::qt::testing
