// The taxi office's day on the Qt server: the remittance, ticket and cash
// cut lists and the driver history whole in a small screen's frame, and the
// remittance, ticket and cut forms, the line forms and the authorisation
// window opened as their callers open them, each control in its own place.
// The pictures are written for a person to look at.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "data/frame/globals.h"
#include "qtwindows/qt_windows_fixture.h"
#include "runtime/abc/error/request.h"
#include "runtime/abc/files/open_tables.h"
#include "runtime/ui/thread.h"
#include "support/store_row.h"
#include "tables/taxi_receipts.h"
#include "tables/taxis.h"
#include "taxis/credit_lines.h"
#include "taxis/paper_form.h"

namespace kvl {
void UpdateKVL20900();
void UpdateKVL20910();
}  // namespace kvl

namespace kvl::test::taxi_day_tidy_test {
namespace {

namespace probe = ui::qt::probe;
using ui::qt::testing::ExpectTidy;
using ui::qt::testing::OutputPath;

class QtTaxiDayTest : public QtWindowsTest {
 protected:
  void SetUp() override {
    QtWindowsTest::SetUp();
    GLO.KVLFECHA = 80003;
    StoreRow(Access::KVL20000, [] {
      TCTRL.KVL20001 = TCTRL.KVL20002 = TCTRL.KVL20003 = TCTRL.KVL20004 = TCTRL.KVL20005 = TCTRL.KVL20006 =
          TCTRL.KVL20007 = 1;
      TCTRL.KVL20008 = Number(150);
    });
  }
  // Opens a window on a thread of its own, checks it tidy, and closes it
  // with its close box, answering yes.
  void ExpectTidyWindow(const std::function<void()>& open, const std::string& title, const std::string& picture) {
    Drive([&] {
      const BYTE request = GLOBALREQUEST;
      ui::START([open] { open(); });
      const ui::WindowId window = WaitWindow(title);
      ASSERT_NE(window, 0u) << title;
      Settle();
      ASSERT_TRUE(probe::SavePng(window, OutputPath(picture)));
      ASSERT_NO_FATAL_FAILURE(ExpectTidy(window));
      ASSERT_TRUE(probe::PressCloseBox(window));
      // A question about leaving unsaved is answered yes.
      EXPECT_TRUE(ui::qt::testing::Eventually([&] {
        for (const probe::Box& b : probe::Boxes()) probe::AnswerBox(b.request, ui::button::Yes);
        const std::vector<ui::WindowId> open = probe::OpenWindows();
        return open.empty() || open.back() != window;
      }));
      EXPECT_TRUE(WaitClosed(title));
      GLOBALREQUEST = request;
    });
  }
};

TEST_F(QtTaxiDayTest, ListsAndHistoryStandWholeInTheFrame) {
  ExpectWholeInFrame({{"BrowseKVL20800", "Captura Remisiones", "qt_taxi_remittances.png", "&Cierra"},
                      {"BrowseKVL20850", "Captura Tickets", "qt_taxi_tickets.png", "&Cierra"},
                      {"BrowseKVL20900", "Cortes de Caja", "qt_taxi_cuts.png", "&Cierra"},
                      {"HistorialOperadores", "Historial de Operadores", "qt_taxi_history.png", "&Cierra"}});
}

TEST_F(QtTaxiDayTest, FormsShowEveryControlInItsOwnPlace) {
  const auto inserting = [](void (*form)()) {
    return [form] {
      GLOBALREQUEST = Request::Insert;
      form();
    };
  };
  ExpectTidyWindow(inserting(UpdateKVL20800), "Agrega Remisión", "qt_taxi_remittance_form.png");
  ExpectTidyWindow(inserting(UpdateKVL20850), "Agrega Ticket", "qt_taxi_ticket_form.png");
  ExpectTidyWindow(inserting(UpdateKVL20900), "Agrega Corte de Caja", "qt_taxi_cut_form.png");
  ExpectTidyWindow(inserting(UpdateKVL20910), "Agrega Renta Pendiente", "qt_taxi_cut_line.png");
  ExpectTidyWindow(
      [] {
        const OpenTables open({&*Access::KVL20710});
        taxis::Line line;
        taxis::EditPaperLine(taxis::Paper::Remittance, true, Request::Insert, 1, line, nullptr);
      },
      "Agrega Cargos de Remisiones", "qt_taxi_charge_line.png");
  ExpectTidyWindow(
      [] {
        const OpenTables open({&*Access::KVL20700});
        taxis::Line line;
        const taxis::Authorisation granted{true, 1, "Supervisor", "autorizado"};
        taxis::EditPaperLine(taxis::Paper::Ticket, false, Request::Insert, 1, line, &granted);
      },
      "Agrega Créditos de Tickets", "qt_taxi_credit_line.png");
  ExpectTidyWindow([] { taxis::AutorizaCredito("observaciones"); }, "Autoriza Créditos", "qt_taxi_authorise.png");
}

}  // namespace
}  // namespace kvl::test
