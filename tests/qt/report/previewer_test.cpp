// The previewer on the Qt server: a letter page at 100 % is taller than the
// screen, and the window scrolls down to the page's foot.
#include <gtest/gtest.h>

#include <atomic>

#include "qt/qt_fixture.h"
#include "runtime/report/qt/page_render.h"
#include "runtime/report/texts.h"
#include "runtime/report/windows.h"

namespace kvl::report::previewer_test {
namespace {

namespace probe = ui::qt::probe;
using ui::qt::testing::Eventually;

using QtPreviewer = ui::qt::testing::QtServerTest;

TEST_F(QtPreviewer, PageAtFullSizeScrollsToItsFoot) {
  qt::InstallReportOutputs();
  const Pages pages{Page(PageSize{}, Orientation::Portrait)};
  const ReportTexts texts = ReportTexts::Defaults(kAskPreviewText, kAskPreviewTitle);
  std::atomic<ui::WindowId> shown{0};
  RunAll({[&] {
            int copies = 1;
            PRINTPREVIEW(pages, texts, copies, 100);
          },
          [&] {
            ASSERT_TRUE(Eventually([&] { return (shown = probe::WindowTitled(texts.prvwTitle)) != 0; }));
            const ui::ControlId page = probe::ControlNamed(shown, "?Page");
            ASSERT_NE(page, 0u);
            ASSERT_TRUE(Eventually([&] { return probe::ControlRect(shown, page).h > 0; }));
            // Eleven inches of page: more than the window shows.
            EXPECT_GT(probe::ScrollRange(shown).h, 0);
            const ui::Rect seen = probe::ScrollToEnd(shown);
            const ui::Rect picture = probe::ControlRect(shown, page);
            ASSERT_GT(seen.h, 0);
            EXPECT_LE(picture.y + picture.h, seen.y + seen.h) << "the page's foot stays out of sight";
            EXPECT_TRUE(probe::Click(shown, probe::ControlNamed(shown, texts.prvwClose)));
          }});
  SetPagePictureWriter(nullptr);
  SetPrinterFactory(nullptr);
  SetPdfFactory(nullptr);
}

}  // namespace
}  // namespace kvl::report
