// The tool crib's windows on the Qt server with rows of the longest values:
// the tools, classifications, loans and returns lists, the tool form, the
// loan form, the return capture and the loan line's form, each control in
// its own place inside the window. The pictures are written for a person
// to look at.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "data/frame/globals.h"
#include "qtwindows/qt_windows_fixture.h"
#include "runtime/abc/error/request.h"
#include "runtime/abc/files/fetch.h"
#include "runtime/abc/files/open_tables.h"
#include "runtime/ui/registry.h"
#include "runtime/ui/thread.h"
#include "support/store_row.h"
#include "tables/collaborators.h"
#include "tables/meters_and_tools.h"
#include "tables/tools_and_taxi_expenses.h"

namespace kvl::test::tool_crib_tidy_test {
namespace {

void StoreLongRows() {
  StoreRow(Access::KVL01600, [] {
    COL.KVL01601 = 1;
    COL.KVL01602 = std::string(30, 'W');
  });
  StoreRow(Access::KVL09510, [] {
    CHER.KVL09511 = 1;
    CHER.KVL09512 = std::string(30, 'W');
  });
  StoreRow(Access::KVL09500, [] {
    HER.KVL09501 = 999999999;
    HER.KVL09502 = std::string(10, 'W');
    HER.KVL09503 = std::string(50, 'W');
    HER.KVL09504 = std::string(20, 'W');
    HER.KVL09505 = std::string(40, 'W');
    HER.KVL09507 = 1;
    HER.KVL09509 = std::string(100, 'W');
    HER.KVL09510 = 999999999;
  });
  StoreRow(Access::KVL09600, [] {
    MPHER.KVL09601 = 999999999;
    MPHER.KVL09602 = MPHER.KVL09603 = 80000;
    MPHER.KVL09605 = 1;
    MPHER.KVL09607 = std::string(300, 'W');
  });
  StoreRow(Access::KVL09610, [] {
    DPHER.KVL09611 = 999999999;
    DPHER.KVL09612 = 999999999;
    DPHER.KVL09613 = 80000;
  });
}

class QtToolCribTest : public QtWindowsTest {
 protected:
  // The procedure run with the request, `position` first putting its row in
  // the buffers.
  static void Shows(const std::string& procedure, const std::string& title, BYTE request, const std::string& picture,
                    std::function<void()> position = {}) {
    ShowsTidily(
        [procedure, request, position] {
          OpenTables open({&*Access::KVL09500, &*Access::KVL09600, &*Access::KVL09610});
          if (position) position();
          GLOBALREQUEST = request;
          if (const ui::Procedure p = ui::FindProcedure(procedure)) p();
        },
        title, picture);
  }
};

TEST_F(QtToolCribTest, ListsAndFormsShowTidily) {
  StoreLongRows();
  const auto loan = [] { Fetch(KVL09600::PKID_PRESTAMO, {999999999}); };
  Drive([&] {
    Shows("BrowseKVL09500", "Herramientas", 0, "qt_list_BrowseKVL09500.png");
    Shows("BrowseKVL09510", "Clasificaciones", 0, "qt_list_BrowseKVL09510.png");
    Shows("BrowseKVL09600", "Préstamos de Herramientas", 0, "qt_list_BrowseKVL09600.png");
    Shows("DevolucionPrestamos", "Devolución de Préstamos", 0, "qt_list_DevolucionPrestamos.png");
    Shows("UpdateKVL09500", "Modifica Herramienta", Request::Change, "qt_form_UpdateKVL09500.png",
                [] { Fetch(KVL09500::PKID_HERRAMIENTA, {999999999}); });
    Shows("UpdateKVL09600", "Modifica Préstamo", Request::Change, "qt_form_UpdateKVL09600.png", loan);
    Shows("CapturaDevolucion", "Devolución de Préstamos", Request::Change, "qt_form_CapturaDevolucion.png", loan);
    Shows("UpdateKVL09610", "Modifica", Request::Change, "qt_form_UpdateKVL09610.png",
                [] { Fetch(KVL09610::PKPRESTAMO, {999999999, 999999999}); });
  });
}

}  // namespace
}  // namespace kvl::test
