// The traffic accounting definitions on the Qt server: the window of the
// definitions and their lines, each tab of the definition form and its
// line and parameter-account forms, every control in its own place. The
// pictures are written for a person to look at.
#include <gtest/gtest.h>

#include "qtwindows/qt_windows_fixture.h"
#include "runtime/abc/error/request.h"
#include "runtime/ui/registry.h"
#include "runtime/ui/thread.h"
#include "support/store_row.h"
#include "tables/document_accounting.h"

namespace kvl::test::traffic_definitions_tidy_test {
namespace {

namespace probe = ui::qt::probe;
using ui::qt::testing::Eventually;
using ui::qt::testing::ExpectTidy;
using ui::qt::testing::OutputPath;

TEST_F(QtWindowsTest, TrafficDefinitionsShowEveryControlInItsOwnPlace) {
  StoreRow(Access::KVL08100, [] {
    ETCON.KVL08101 = 1005;
    ETCON.KVL08104 = "TR";
    ETCON.KVL08105 = "Contable";
    ETCON.KVL08106 = 0;
    ETCON.KVL08107 = "Mantenimiento de unidades y remolques";
  });
  StoreRow(Access::KVL08110, [] {
    DTCON.KVL08111 = 1005;
    DTCON.KVL08112 = 1;
    DTCON.KVL08113 = "Cargo";
    DTCON.KVL08114 = "Documento";
    DTCON.KVL08117 = "Mantenimiento";
    DTCON.KVL08118 = "Total";
    for (auto* level : {&DTCON.KVL081191, &DTCON.KVL081192, &DTCON.KVL081193, &DTCON.KVL081194, &DTCON.KVL081195})
      *level = "Cuenta";
    DTCON.KVL081201 = 1100;
    DTCON.KVL08122 = "Externo";
    DTCON.KVL08123 = "Crédito";
  });
  constexpr const char* kTitle = "Definición Contable";
  Drive([&] {
    ui::START([] { CallWithRequest(Request::Change, ui::FindProcedure("UpdateKVL22000")); });
    const ui::WindowId window = WaitWindow(kTitle);
    ASSERT_NE(window, 0u);
    Settle();
    ASSERT_TRUE(probe::SavePng(window, OutputPath("qt_traffic_definitions.png")));
    ASSERT_NO_FATAL_FAILURE(ExpectTidy(window));

    ASSERT_TRUE(probe::Click(window, Named(window, "&Modifica")));
    const ui::WindowId form = NewerThan(window);
    ASSERT_NE(form, 0u);
    int n = 0;
    for (const char* tab : {"&2) Cuentas por Parámetro", "&1) Definición Cotable"}) {
      SCOPED_TRACE(tab);
      ASSERT_TRUE(probe::Click(form, Named(form, tab)));
      Settle();
      ASSERT_TRUE(probe::SavePng(form, OutputPath("qt_form_UpdateKVL08100_" + std::to_string(++n) + ".png")));
      ASSERT_NO_FATAL_FAILURE(ExpectTidy(form));
    }
    ASSERT_TRUE(probe::Click(form, Named(form, "?ModificaPartida")));
    const ui::WindowId line = NewerThan(form);
    ASSERT_NE(line, 0u);
    Settle();
    ASSERT_TRUE(probe::SavePng(line, OutputPath("qt_form_UpdateKVL08110.png")));
    ASSERT_NO_FATAL_FAILURE(ExpectTidy(line));
    // Its opening rules set the payment form of a maintenance line back to
    // "Todas": closing asks.
    ASSERT_TRUE(probe::PressCloseBox(line));
    ASSERT_TRUE(Eventually([&] {
      for (const probe::Box& b : probe::Boxes()) probe::AnswerBox(b.request, ui::button::Yes);
      return probe::OpenWindows().back() == form;
    }));
    ASSERT_TRUE(probe::Click(form, Named(form, "&2) Cuentas por Parámetro")));
    Settle();
    ASSERT_TRUE(probe::Click(form, Named(form, "?AgregaParametro")));
    const ui::WindowId parameter = NewerThan(form);
    ASSERT_NE(parameter, 0u);
    Settle();
    // The supplier list a missing supplier opens is closed first.
    for (const probe::Box& b : probe::Boxes()) probe::AnswerBox(b.request, ui::button::Ok);
    ASSERT_TRUE(probe::SavePng(parameter, OutputPath("qt_form_UpdateKVL08120.png")));
    ASSERT_NO_FATAL_FAILURE(ExpectTidy(parameter));
    ASSERT_TRUE(probe::PressCloseBox(parameter));
    ASSERT_TRUE(Eventually([&] { return probe::OpenWindows().back() == form; }));
    ASSERT_TRUE(probe::PressCloseBox(form));
    Eventually([&] { return probe::OpenWindows().back() == window || !probe::Boxes().empty(); });
    for (const probe::Box& b : probe::Boxes()) probe::AnswerBox(b.request, ui::button::Yes);
    ASSERT_TRUE(Eventually([&] { return probe::OpenWindows().back() == window; }));
    ASSERT_TRUE(probe::Click(window, Named(window, "&Acepta")));
    ASSERT_TRUE(WaitClosed(kTitle));
  });
}

}  // namespace
}  // namespace kvl::test
