// The start-up notices on the Qt server: a click on a column's header sorts
// by the column clicked, also with hidden columns before it, and the window
// reopens in that sort.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>

#include "data/frame/globals.h"
#include "frame/expiry.h"
#include "tables/drivers_routes.h"
#include "tables/traffic_catalogs.h"
#include "qtwindows/qt_windows_fixture.h"
#include "runtime/core/datetime.h"
#include "runtime/core/text.h"
#include "runtime/ui/thread.h"

namespace kvl::test::expiry_list_test {
namespace {

namespace probe = ui::qt::probe;
using ui::qt::testing::OutputPath;

const std::string kTitle = "Consulta Vencimientos";
const LONG R = Date(6, 15, 2026);

class QtExpiryTest : public QtWindowsTest {
 protected:
  void SetUp() override {
    QtWindowsTest::SetUp();
    GLO.VENFECHA = R;
    GLO.KVLFECHA = R;
    GLO.NOMBRES[1] = "Unidad";
    GLO.NOMBRES[2] = "Remolque";
    GLO.NOMBRES[3] = "Operador";
    ExpiryTables tables;
    // Insurance due in three days, two drivers' licences in three and five.
    Access::KVL03000->ClearBuffer();
    CTRA.KVL03015 = 1;
    CTRA.KVL03016 = 15;
    CTRA.KVL03017 = 15;
    CTRA.KVL03021 = static_cast<ULONG>(R + 3);
    ASSERT_EQ(Access::KVL03000->TryInsert(), Level::Benign);
    for (const auto& [name, due] : {std::pair{"ADAN", R + 3}, std::pair{"BETO", R + 5}}) {
      Access::KVL03600->ClearBuffer();
      TOPE.KVL03402 = name;
      TOPE.KVL03621 = due;
      ASSERT_EQ(Access::KVL03600->TryInsert(), Level::Benign);
    }
  }
  static std::vector<std::string> Descriptions(ui::WindowId w, ui::ControlId list) {
    std::vector<std::string> out;
    for (const std::string& s : probe::ColumnTexts(w, list, 9)) out.emplace_back(text::Clip(text::TrimLeft(s)));
    return out;
  }
};

TEST_F(QtExpiryTest, AHeaderClickPastHiddenColumnsSortsThatColumnAndIsKept) {
  const std::vector<std::string> descending = {"Póliza Global", "Operador BETO", "Operador ADAN"};
  Drive([&] {
    std::atomic<bool> done = false;
    ui::START([&] {
      ValidaVencimientos();
      done = true;
    });
    ui::WindowId w = WaitWindow(kTitle);
    ASSERT_NE(w, 0u);
    const ui::ControlId list = Named(w, "?List1");
    // "Descripción" is the sixth column shown: three before it are hidden.
    ASSERT_TRUE(probe::ClickHeader(w, list, 6));
    ASSERT_TRUE(Settle());
    EXPECT_EQ(Descriptions(w, list), (std::vector<std::string>{"Operador ADAN", "Operador BETO", "Póliza Global"}));
    ASSERT_TRUE(probe::ClickHeader(w, list, 6));
    ASSERT_TRUE(Settle());
    EXPECT_EQ(Descriptions(w, list), descending);
    ASSERT_TRUE(probe::SavePng(w, OutputPath("qt_expiry_notices.png")));
    ASSERT_TRUE(probe::Click(w, Named(w, "&Cierra")));
    // The layout is written as the procedure ends, after its window has gone.
    ASSERT_TRUE(ui::qt::testing::Eventually([&] { return done.load(); }));

    ui::START(ValidaVencimientos);
    w = WaitWindow(kTitle);
    ASSERT_NE(w, 0u);
    EXPECT_EQ(Descriptions(w, Named(w, "?List1")), descending);
    ASSERT_TRUE(probe::Click(w, Named(w, "&Cierra")));
    ASSERT_TRUE(WaitClosed(kTitle));
  });
}

}  // namespace
}  // namespace kvl::test
