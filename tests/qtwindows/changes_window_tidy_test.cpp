// The changes-and-deletions window on the Qt server inside the frame: its
// three lists, their captions and buttons, each in its own place. The
// picture is written for a person to look at.
#include <gtest/gtest.h>

#include <tuple>

#include "qtwindows/qt_windows_fixture.h"
#include "runtime/ui/registry.h"
#include "runtime/ui/thread.h"
#include "support/store_row.h"
#include "tables/clients.h"
#include "tables/receivables.h"

namespace kvl::test::changes_window_tidy_test {
namespace {

namespace probe = ui::qt::probe;
using ui::qt::testing::ExpectTidy;
using ui::qt::testing::OutputPath;

TEST_F(QtWindowsTest, ChangesWindowShowsItsThreeListsEachInItsOwnPlace) {
  const std::string title = "Cambios y Bajas a Movimientos";
  // A client with a charge paid once, for the names shown under the lists.
  StoreRow(Access::KVL00100, [] {
    CTE.KVL00101 = 1;
    CTE.KVL00102 = "ACEROS DEL NORTE SA DE CV";
  });
  for (const auto& [id, name, nature] : {std::tuple{1u, "FACTURA DE FLETE", "Cargo"}, {2u, "PAGO", "Crédito"}})
    StoreRow(Access::KVL01700, [&] {
      TMCAR.KVL01701 = id;
      TMCAR.KVL01702 = name;
      TMCAR.KVL01703 = nature;
    });
  StoreRow(Access::KVL01800, [] {
    MPCAR.KVL01801 = 1;
    MPCAR.KVL01802 = 1;
    MPCAR.KVL01803 = "A";
    MPCAR.KVL01804 = 123456;
    MPCAR.KVL01807 = "FLETE MTY-SLT";
    MPCAR.KVL01808 = Decimal<11, 2>("1234567.89");
    MPCAR.KVL01813 = Decimal<11, 2>("1234567.89");
  });
  StoreRow(Access::KVL01820, [] {
    MHCAR.KVL01821 = 1;
    MHCAR.KVL01822 = 1;
    MHCAR.KVL01823 = "A";
    MHCAR.KVL01824 = 123456;
    MHCAR.KVL01825 = 2;
    MHCAR.KVL01826 = 99;
    MHCAR.KVL01828 = "DEPOSITO";
    MHCAR.KVL01829 = Decimal<11, 2>("1000");
  });
  Drive([&] {
    const ui::WindowId frame = StartFrame();
    ASSERT_NE(frame, 0u);
    const ui::Procedure procedure = ui::FindProcedure("CambiosyBajas");
    ASSERT_TRUE(procedure);
    ui::START(procedure);
    const ui::WindowId window = WaitWindow(title);
    ASSERT_NE(window, 0u);
    Settle();
    ASSERT_TRUE(probe::SavePng(window, OutputPath("qt_changes_window.png")));
    ASSERT_NO_FATAL_FAILURE(ExpectTidy(window));
    ASSERT_TRUE(probe::Click(window, Named(window, "&Cierra")));
    ASSERT_TRUE(WaitClosed(title));
    EXPECT_TRUE(probe::PressCloseBox(frame));
  });
}

}  // namespace
}  // namespace kvl::test
