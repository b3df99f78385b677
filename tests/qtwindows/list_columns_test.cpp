// The values of a list with rows stand under their column's header, whole:
// the access log, whose columns are declared narrow for their pictures.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frame/admin_lists.h"
#include "qtwindows/qt_windows_fixture.h"
#include "runtime/core/datetime.h"
#include "runtime/core/picture.h"
#include "runtime/core/text.h"
#include "runtime/ui/thread.h"
#include "tests/frame/frame_fixture.h"
#include "tests/frame/program_started.h"
#include "tables/collaborators.h"
#include "tables/control.h"

namespace kvl::test::list_columns_test {
namespace {

namespace probe = ui::qt::probe;
using ui::qt::testing::OutputPath;

class QtListColumnsTest : public QtWindowsTest {
 protected:
  void SetUp() override {
    StartProgramOnce();
    QtWindowsTest::SetUp();
    GLO.USUANOMENTRO = "ANA";
    for (auto [id, login] : {std::pair<ULONG, const char*>{7, "ANA"}, {8, "MAXIMILIAN"}})
      StoreSettings(*Access::KVL01600, [id, login] {
        COL.KVL01601 = id;
        COL.KVL01602 = std::string("Colaborador ") + login;
        COL.KVL01603 = 1;
        COL.KVL01604 = login;
      });
  }
  static void Log(ULONG id, ULONG user, LONG date, LONG in, LONG out) {
    StoreSettings(*Access::KVL91300, [=] {
      BIT.KVL91301 = id;
      BIT.KVL91302 = user;
      BIT.KVL91303 = date;
      BIT.KVL91304 = in;
      BIT.KVL91305 = out;
    });
  }
};

// The columns of `at` in `image` painted with text: a dark red and green
// (black captions, the rows' blue text); {-1, -1} when none.
std::pair<int, int> Ink(const probe::Image& image, const ui::Rect& at) {
  int left = -1, right = -1;
  for (int x = at.x + 2; x < at.x + at.w - 2; ++x)
    for (int y = at.y + 2; y < at.y + at.h - 2; ++y) {
      const ui::Colour c = image.At(x, y);
      if (c == ui::None || ((c >> 16) & 0xFF) >= 100 || ((c >> 8) & 0xFF) >= 100) continue;
      if (left < 0) left = x;
      right = x;
      break;
    }
  return {left, right};
}

TEST_F(QtListColumnsTest, AccessLogValuesStandWholeUnderTheirHeaders) {
  const LONG day = Today();
  Log(1, 7, day - 2, Time(8, 0), Time(9, 30));
  Log(2, 8, day - 1, Time(10, 15), Time(18, 5));
  Log(3, 7, day, Time(23, 59), 0);
  const auto shown = [](LONG v, const char* picture) { return text::Trimmed(Format(v, Picture::Of(picture))); };
  // Shown columns: collaborator, date, entry, exit; what each row shows.
  const std::vector<std::vector<std::string>> expected = {
      {"ANA", "MAXIMILIAN", "ANA"},
      {shown(day - 2, "d06b"), shown(day - 1, "d06b"), shown(day, "d06b")},
      {shown(Time(8, 0), "t1"), shown(Time(10, 15), "t1"), shown(Time(23, 59), "t1")},
      {shown(Time(9, 30), "t1"), shown(Time(18, 5), "t1"), ""}};
  Drive([&] {
    ui::START(BrowseKVL91300);
    const ui::WindowId window = WaitWindow("Bitácora de Accesos");
    ASSERT_NE(window, 0u);
    const ui::ControlId list = Named(window, "?Browse:1");
    ASSERT_TRUE(Settle());
    ASSERT_TRUE(probe::SavePng(window, OutputPath("qt_access_log_rows.png")));
    const probe::Image grabbed = probe::Grab(window, list);
    for (int column = 1; column <= static_cast<int>(expected.size()); ++column) {
      SCOPED_TRACE("column " + std::to_string(column));
      const ui::Rect header = probe::HeaderRect(window, list, column);
      ASSERT_GT(header.w, 0) << "header not shown";
      EXPECT_LE(header.x + header.w, grabbed.width) << "header past the list's edge";
      const std::vector<std::string> texts = probe::ColumnTexts(window, list, column);
      ASSERT_EQ(texts.size(), expected[static_cast<size_t>(column - 1)].size());
      for (int row = 1; row <= static_cast<int>(texts.size()); ++row) {
        SCOPED_TRACE("row " + std::to_string(row));
        const std::string text = text::Trimmed(texts[static_cast<size_t>(row - 1)]);
        EXPECT_EQ(text, expected[static_cast<size_t>(column - 1)][static_cast<size_t>(row - 1)]);
        const ui::Rect cell = probe::CellRect(window, list, row, column);
        EXPECT_EQ(cell.x, header.x) << "the value does not start under its header";
        EXPECT_EQ(cell.w, header.w) << "the value is not as wide as its header";
        // Whole in its cell, with the cell's own margins.
        EXPECT_LE(probe::TextWidth(window, list, text) + 6, cell.w) << "'" << text << "' cut";
        // Seen under its caption: the text and the caption share columns of
        // pixels (the first row, selected, is painted otherwise).
        if (row == 1 || text.empty()) continue;
        const auto value = Ink(grabbed, cell), caption = Ink(grabbed, header);
        ASSERT_GE(caption.first, 0) << "no caption seen";
        ASSERT_GE(value.first, 0) << "no value seen";
        EXPECT_TRUE(value.first <= caption.second && value.second >= caption.first)
            << "'" << text << "' at " << value.first << "-" << value.second << ", its caption at " << caption.first
            << "-" << caption.second;
      }
    }
    // The ids stand hidden behind the shown columns.
    for (int column : {5, 6}) EXPECT_EQ(probe::HeaderRect(window, list, column).w, 0) << "column " << column;
  });
}

}  // namespace
}  // namespace kvl::test
