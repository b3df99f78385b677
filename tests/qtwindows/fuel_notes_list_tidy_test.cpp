// The fuel notes list on the Qt server, in the frame of a small screen,
// holding notes with long names: each control in its own place inside the
// window. The picture is written for a person to look at.
#include <gtest/gtest.h>

#include <string>

#include "qtwindows/qt_windows_fixture.h"
#include "runtime/core/decimal.h"
#include "runtime/ui/thread.h"
#include "support/store_row.h"
#include "tables/driver_catalogs.h"
#include "tables/suppliers.h"
#include "tables/trip_movements.h"
#include "traffic/fuel/fuel_notes_list.h"

namespace kvl::test::fuel_notes_list_tidy_test {
namespace {

namespace probe = ui::qt::probe;
using ui::qt::testing::ExpectTidy;
using ui::qt::testing::OutputPath;

TEST_F(QtWindowsTest, FuelNotesListShowsTidily) {
  GLO.SIS[3] = 1;
  StoreRow(Access::KVL00400, [] {
    PRO.KVL00401 = 5;
    PRO.KVL00402 = std::string(50, 'W');
  });
  StoreRow(Access::KVL03820, [] {
    TCOM.KVL03821 = 1;
    TCOM.KVL03822 = std::string(30, 'W');
  });
  for (ULONG i = 1; i <= 3; ++i)
    StoreRow(Access::KVL03940, [i] {
      CVIA.KVL03941 = "WWWW";
      CVIA.KVL03942 = 999999;
      CVIA.KVL03944 = 1;
      CVIA.KVL03945 = Number::Parse("99999.999");
      CVIA.KVL03946 = Number::Parse("99.99999");
      CVIA.KVL03959 = Number::Parse("9999999.99");
      CVIA.KVL03951 = 5;
      CVIA.KVL03953 = "WWWW";
      CVIA.KVL03954 = i;
      CVIA.KVL03955 = 80000 + i;
      CVIA.KVL03962 = "Contado";
    });
  Drive([&] {
    ui::START(BrowseKVL03940);
    const ui::WindowId list = WaitWindow("Captura Notas de Combustible");
    ASSERT_NE(list, 0u);
    Settle();
    ASSERT_TRUE(probe::SavePng(list, OutputPath("qt_list_BrowseKVL03940.png")));
    ASSERT_NO_FATAL_FAILURE(ExpectTidy(list));
    ASSERT_TRUE(probe::PressCloseBox(list));
    ASSERT_TRUE(WaitClosed("Captura Notas de Combustible"));
  });
}

}  // namespace
}  // namespace kvl::test
