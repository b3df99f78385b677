// The work order forms that work on the order their list hands them, on the
// Qt server: each control in its own place inside the window. The pictures
// are written for a person to look at.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>

#include "qtwindows/qt_windows_fixture.h"
#include "runtime/abc/error/request.h"
#include "runtime/abc/files/fetch.h"
#include "runtime/abc/files/open_tables.h"
#include "runtime/ui/registry.h"
#include "runtime/ui/thread.h"
#include "support/store_row.h"
#include "tables/articles.h"
#include "tables/maintenance_plans.h"
#include "tables/warehouse_movements.h"
#include "tables/work_orders.h"

namespace kvl::test::work_order_forms_tidy_test {
namespace {

namespace probe = ui::qt::probe;
using ui::qt::testing::ExpectTidy;
using ui::qt::testing::OutputPath;

constexpr ULONG kOrder = 123456;

// The form opened by name on the stored order, as its list opens it.
void StartOnOrder(const char* procedure, BYTE request) {
  ui::START([procedure, request] {
    const OpenTables open({Access::KVL09800});
    if (!Fetch(KVL09800::PKID_ORDEN, kOrder)) return;
    GLOBALREQUEST = request;
    if (const ui::Procedure form = ui::FindProcedure(procedure)) form();
  });
}

// "&Cancela", yes to what the form asks before it leaves what it summed.
void CancelAnswering(ui::WindowId window) {
  ASSERT_TRUE(probe::Click(window, Named(window, "&Cancela")));
  ui::activity::WaitIdle(std::chrono::seconds(5));
  for (const probe::Box& b : probe::Boxes()) probe::AnswerBox(b.request, ui::button::Yes);
}

// A task, an article and the unit order with one task line and one part
// line; `order` and `task` add to the order's and the task line's values.
void StoreOrderWithLines(const std::function<void()>& order, const std::function<void()>& task) {
  StoreRow(Access::KVL09100, [] {
    TMTO.KVL09101 = 10;
    TMTO.KVL09102 = "Cambio de aceite y filtros del motor diésel";
  });
  StoreRow(Access::KVL05100, [] {
    ART.KVL05101 = 7;
    ART.KVL05103 = "Filtro de aceite para motor diésel";
  });
  StoreRow(Access::KVL09800, [&] {
    EMAN.KVL09801 = kOrder;
    EMAN.KVL09802 = 80000;
    EMAN.KVL09803 = 80010;
    EMAN.KVL09805 = "Unidad";
    EMAN.KVL09806 = 4;
    EMAN.KVL09807 = 123456;
    if (order) order();
  });
  StoreRow(Access::KVL09910, [&] {
    TMAN.KVL09911 = kOrder;
    TMAN.KVL09912 = 10;
    TMAN.KVL09916 = Number::Parse("98765.43");
    if (task) task();
  });
  StoreRow(Access::KVL09900, [] {
    RMAN.KVL09901 = kOrder;
    RMAN.KVL09902 = 10;
    RMAN.KVL09903 = 7;
    RMAN.KVL09904 = Number::Parse("1234.500");
    RMAN.KVL09905 = Number::Parse("98765.43");
    RMAN.KVL09906 = Number::Parse("121926923.23");
  });
}

TEST_F(QtWindowsTest, AssignmentFormShowsEveryControlInItsOwnPlace) {
  GLO.NOMBRES[1] = "Unidad";
  StoreRow(Access::KVL05000, [] { CALM.KVL05001 = "Numérica"; });
  StoreRow(Access::KVL05100, [] {
    ART.KVL05101 = 10;
    ART.KVL05103 = "Filtro de aceite para motor diésel";
  });
  StoreRow(Access::KVL09800, [] {
    EMAN.KVL09801 = kOrder;
    EMAN.KVL09802 = 80000;
    EMAN.KVL09805 = "Unidad";
    EMAN.KVL09806 = 4;
  });
  for (ULONG stamp : {20u, 0u})
    StoreRow(Access::KVL09900, [stamp] {
      RMAN.KVL09901 = kOrder;
      RMAN.KVL09903 = 10;
      RMAN.KVL09904 = Number::Parse("1234.500");
      RMAN.KVL09905 = Number::Parse("98765.43");
      RMAN.KVL09906 = Number::Parse("121926923.23");
      RMAN.KVL09907 = stamp;
    });
  Drive([&] {
    StartOnOrder("UpdateAsignaRecursos", Request::Change);
    const ui::WindowId window = WaitWindow("Asignación de Recursos");
    ASSERT_NE(window, 0u);
    Settle();
    ASSERT_TRUE(probe::SavePng(window, OutputPath("qt_assignment_form.png")));
    ASSERT_NO_FATAL_FAILURE(ExpectTidy(window));
    ASSERT_TRUE(probe::Click(window, Named(window, "&Cancela")));
    ASSERT_TRUE(WaitClosed("Asignación de Recursos"));
  });
}

// The closing form over an order with a task still pending and a part line.
TEST_F(QtWindowsTest, ClosingFormShowsEveryControlInItsOwnPlace) {
  GLO.NOMBRES[1] = "Unidad";
  StoreOrderWithLines({}, {});
  const char* title = "Cierre de Orden de Mantenimento";
  Drive([&] {
    StartOnOrder("UpdateCierreOrdenes", Request::Change);
    const ui::WindowId window = WaitWindow(title);
    ASSERT_NE(window, 0u);
    Settle();
    ASSERT_TRUE(probe::SavePng(window, OutputPath("qt_closing_form.png")));
    ASSERT_NO_FATAL_FAILURE(ExpectTidy(window));
    // The amounts the form sums on opening differ from the stored order's,
    // so cancelling asks before it leaves them.
    ASSERT_NO_FATAL_FAILURE(CancelAnswering(window));
    ASSERT_TRUE(WaitClosed(title));
  });
}

// The order form over an order with a task line and a part line, changed
// and viewed (the delivery tab and the sale column shown).
TEST_F(QtWindowsTest, OrderFormShowsEveryControlInItsOwnPlace) {
  GLO.NOMBRES[1] = "Unidad";
  GLO.NOMBRES[2] = "Remolque";
  GLO.NOMBRES[3] = "Operador";
  StoreOrderWithLines([] { EMAN.KVL09821 = 4321; },
                      [] {
                        TMAN.KVL09914 = 80010;
                        TMAN.KVL09918 = Number::Parse("98765.43");
                      });
  const struct {
    BYTE request;
    const char* title;
    const char* picture;
  } cases[] = {{Request::Change, "Modifica Orden de Mantenimento", "qt_order_form.png"},
               {Request::View, "Consulta Orden de Mantenimento", "qt_order_form_view.png"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.title);
    Drive([&] {
      StartOnOrder("UpdateKVL09800", c.request);
      const ui::WindowId window = WaitWindow(c.title);
      ASSERT_NE(window, 0u);
      Settle();
      if (c.request == Request::View) { ASSERT_TRUE(probe::Click(window, Named(window, "&2) Datos de Entrega"))); }
      Settle();
      ASSERT_TRUE(probe::SavePng(window, OutputPath(c.picture)));
      ASSERT_NO_FATAL_FAILURE(ExpectTidy(window));
      ASSERT_NO_FATAL_FAILURE(CancelAnswering(window));
      ASSERT_TRUE(WaitClosed(c.title));
    });
  }
}

}  // namespace
}  // namespace kvl::test
