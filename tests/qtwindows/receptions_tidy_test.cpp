// The unit reception windows on the Qt server: the list, the form of a new
// reception with a plan's lines, and the quick unit entry, each control in
// its own place inside the window. The pictures are written for a person
// to look at.
#include <gtest/gtest.h>

#include <chrono>

#include "qtwindows/qt_windows_fixture.h"
#include "runtime/abc/error/request.h"
#include "runtime/ui/registry.h"
#include "runtime/ui/thread.h"
#include "support/store_row.h"
#include "tables/maintenance_plans.h"

namespace kvl::test::receptions_tidy_test {
namespace {

namespace probe = ui::qt::probe;
using ui::qt::testing::ExpectTidy;
using ui::qt::testing::OutputPath;

using QtReceptionsTest = QtWindowsTest;

TEST_F(QtReceptionsTest, TheReceptionWindowsShowEveryControlInItsOwnPlace) {
  StoreRow(Access::KVL09100, [] {
    TMTO.KVL09101 = 10;
    TMTO.KVL09102 = "Cambio de aceite y filtros del motor diésel";
  });
  StoreRow(Access::KVL09410, [] {
    TPMTO.KVL09422 = 1;
    TPMTO.KVL09423 = 10;
  });
  StoreRow(Access::KVL09000, [] { MCTRL.KVL09007 = 1; });
  Drive([&] {
    ui::START(ui::FindProcedure("BrowseKVL09920"));
    const ui::WindowId list = WaitWindow("Recepción de Unidades");
    ASSERT_NE(list, 0u);
    Settle();
    ASSERT_TRUE(probe::SavePng(list, OutputPath("qt_receptions.png")));
    ASSERT_NO_FATAL_FAILURE(ExpectTidy(list));
    ASSERT_TRUE(probe::Click(list, Named(list, "&Agrega")));
    const ui::WindowId form = WaitWindow("Agrega Recepción");
    ASSERT_NE(form, 0u);
    Settle();
    ASSERT_TRUE(probe::SavePng(form, OutputPath("qt_reception_form.png")));
    ASSERT_NO_FATAL_FAILURE(ExpectTidy(form));
    ASSERT_TRUE(probe::Click(form, Named(form, "&Cancela")));
    ui::activity::WaitIdle(std::chrono::seconds(5));
    for (const probe::Box& b : probe::Boxes()) probe::AnswerBox(b.request, ui::button::Yes);
    ASSERT_TRUE(WaitClosed("Agrega Recepción"));
    ASSERT_TRUE(probe::Click(list, Named(list, "&Cierra")));
    ASSERT_TRUE(WaitClosed("Recepción de Unidades"));

    ui::START(ui::FindProcedure("AgregaArchivo"));
    const ui::WindowId quick = WaitWindow("Agrega Registro");
    ASSERT_NE(quick, 0u);
    Settle();
    ASSERT_TRUE(probe::SavePng(quick, OutputPath("qt_quick_entry.png")));
    ASSERT_NO_FATAL_FAILURE(ExpectTidy(quick));
    ASSERT_TRUE(probe::Click(quick, Named(quick, "&Cancela")));
    ASSERT_TRUE(WaitClosed("Agrega Registro"));
  });
}

}  // namespace
}  // namespace kvl::test
