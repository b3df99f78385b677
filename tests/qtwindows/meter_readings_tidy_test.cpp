// The meter readings' windows on the Qt server: both lists with a reading
// of long names, both forms and the fuel consumption dialog, each control
// in its own place inside the window. The pictures are written for a
// person to look at.
#include <gtest/gtest.h>

#include <string>

#include "data/frame/globals.h"
#include "qtwindows/qt_windows_fixture.h"
#include "runtime/abc/error/request.h"
#include "runtime/ui/registry.h"
#include "runtime/ui/thread.h"
#include "support/store_row.h"
#include "tables/drivers_routes.h"
#include "tables/meters_and_tools.h"
#include "tables/units.h"

namespace kvl::test::meter_readings_tidy_test {
namespace {

namespace probe = ui::qt::probe;
using ui::qt::testing::Eventually;
using ui::qt::testing::ExpectTidy;
using ui::qt::testing::OutputPath;


// Stores one row in each of four tables, with runs of the letter W up to 100 long and large
// numbers, so that the windows are laid out over wide content. The test stores these rows first
// and then, inside one Drive, shows five windows one after another through the same helper. The
// helper starts a procedure under a given request, saves the picture, checks the layout and waits
// for the window to close before it returns.
void StoreLongRows() {
  StoreRow(Access::KVL03210, [] {
    UNI.KVL03211 = 1;
    UNI.KVL03212 = std::string(10, 'W');
  });
  StoreRow(Access::KVL03600, [] {
    TOPE.KVL03601 = 1;
    TOPE.KVL03402 = std::string(60, 'W');
  });
  StoreRow(Access::KVL09720, [] {
    DHRS.KVL09722 = "Unidad";
    DHRS.KVL09723 = 1;
    DHRS.KVL09724 = 1;
    DHRS.KVL09731 = 23;
    DHRS.KVL09732 = 59;
    DHRS.KVL09729 = 999999;
  });
  StoreRow(Access::KVL09700, [] {
    DKMS.KVL09702 = 1;
    DKMS.KVL09703 = 1;
    DKMS.KVL09706 = 999999999;
    DKMS.KVL09707 = 999999999;
    DKMS.KVL09709 = std::string(100, 'W');
  });
}

class QtMeterReadingsTest : public QtWindowsTest {
 protected:
  void ShowsTidily(const std::string& procedure, const std::string& title, BYTE request, const std::string& picture);
};

void QtMeterReadingsTest::ShowsTidily(const std::string& procedure, const std::string& title, BYTE request,
                                      const std::string& picture) {
  ui::START([procedure, request] {
    // Set on the started thread just before the call, so the procedure finds its request when it
    // begins: Insert for the two forms, 0 for the lists and the dialog.
    GLOBALREQUEST = request;
    // A name that is not registered calls nothing; no window opens, and the wait below then gives
    // 0 and fails.
    if (const ui::Procedure p = ui::FindProcedure(procedure)) p();
  });
  const ui::WindowId window = WaitWindow(title);
  ASSERT_NE(window, 0u);
  Settle();
  ASSERT_TRUE(probe::SavePng(window, OutputPath(picture)));
  ASSERT_NO_FATAL_FAILURE(ExpectTidy(window));
  ASSERT_TRUE(probe::PressCloseBox(window));
  // The close box either closes the window or brings up a question. Waiting for whichever comes
  // first keeps the loop below from looking for boxes too early.
  Eventually([&] { return probe::OpenWindows().empty() || !probe::Boxes().empty(); });
  for (const probe::Box& b : probe::Boxes()) probe::AnswerBox(b.request, ui::button::Yes);
  ASSERT_TRUE(WaitClosed(title));
}

TEST_F(QtMeterReadingsTest, ListsFormsAndDialogShowTidily) {
  StoreLongRows();
  Drive([&] {
    ShowsTidily("BrowseKVL09720", "Captura Horas", 0, "qt_list_BrowseKVL09720.png");
    ShowsTidily("UpdateKVL09720", "Agrega Horas", Request::Insert, "qt_form_UpdateKVL09720.png");
    ShowsTidily("BrowseKVL09700", "Captura Kilometrajes", 0, "qt_list_BrowseKVL09700.png");
    ShowsTidily("UpdateKVL09700", "Agrega Kilometraje", Request::Insert, "qt_form_UpdateKVL09700.png");
    ShowsTidily("ParametrosConsumos", "Consumos de Combustible", 0, "qt_dialog_ParametrosConsumos.png");
  });
}

}  // namespace
}  // namespace kvl::test
