// The workshop document form and its consultation copy on the Qt server, in
// the frame of a small screen, opened on a stored document of a certified
// type so that every tab shows: each tab with each control in its own place
// inside the window. The pictures are written for a person to look at.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/frame/globals.h"
#include "qtwindows/qt_windows_fixture.h"
#include "runtime/abc/error/request.h"
#include "runtime/abc/windows/window_manager.h"
#include "runtime/ui/registry.h"
#include "runtime/ui/thread.h"
#include "support/store_row.h"
#include "tables/clients.h"
#include "tables/documents.h"
#include "tables/receivables.h"
#include "tables/sales.h"

namespace kvl::test::workshop_form_tidy_test {
namespace {

namespace probe = ui::qt::probe;
using ui::qt::testing::Eventually;
using ui::qt::testing::ExpectReachable;
using ui::qt::testing::ExpectTidy;
using ui::qt::testing::OutputPath;

struct WorkshopWindow {
  const char* procedure;
  BYTE request;
  const char* title;
};

class WorkshopFormTidyTest : public QtWindowsTest {
 protected:
  void ShowsEachTabTidily(const WorkshopWindow& w);
};

void WorkshopFormTidyTest::ShowsEachTabTidily(const WorkshopWindow& w) {
  StoreRow(Access::KVL01000, [] { CCAR.KVL01001 = "Numérica"; });
  StoreRow(Access::KVL02100, [] {
    TDOC.KVL02101 = "FT";
    TDOC.KVL02102 = "Factura de taller";
    TDOC.KVL02121 = "taller.cer";
    TDOC.KVL02103 = 20;
  });
  StoreRow(Access::KVL02800, [] {
    MDOC.KVL02801 = "FT";
    MDOC.KVL02802 = 1;
    MDOC.KVL02803 = 3;
  });
  StoreRow(Access::KVL00100, [] {
    CTE.KVL00101 = 3;
    CTE.KVL00102 = "Cliente 3";
  });
  Drive([&] {
    const ui::WindowId frame = StartFrame();
    ASSERT_NE(frame, 0u);
    ui::START([&w] {
      Relate::KVL02800->Open();
      Access::KVL02800->ClearBuffer();
      MDOC.KVL02801 = "FT";
      MDOC.KVL02802 = 1;
      Access::KVL02800->TryFetch(KVL02800::PKDOCUMENTO);
      CallWithRequest(w.request, ui::FindProcedure(w.procedure));
      Relate::KVL02800->Close();
    });
    const ui::WindowId form = WaitWindow(w.title);
    ASSERT_NE(form, 0u);
    int n = 0;
    for (const char* tab : {"&1) Datos Generales", "&2) Clasificadores y Descuentos", "&3) Observaciones y Parámetros",
                            "&4) Comprobante Fiscal Digital"}) {
      SCOPED_TRACE(tab);
      ASSERT_TRUE(probe::Click(form, Named(form, tab)));
      Settle();
      ASSERT_TRUE(probe::SavePng(form, OutputPath(std::string("qt_form_") + w.procedure + "_" + std::to_string(++n) +
                                                  ".png")));
      ASSERT_NO_FATAL_FAILURE(ExpectTidy(form));
      ExpectReachable(form);
    }
    // The item list spans the window under the sheet; the concepts below it
    // with the totals and the form's buttons beside them.
    const auto at = [form](const char* what) { return probe::ControlRect(form, Named(form, what)); };
    const ui::Rect items = at("?Partidas"), concepts = at("?CHILDLIST"), total = at("MDOC:KVL02825");
    EXPECT_GE(concepts.y, items.y + items.h);
    EXPECT_GT(total.x, concepts.x + concepts.w);
    ASSERT_TRUE(probe::PressCloseBox(form));
    Eventually([&] { return probe::OpenWindows().back() == frame || !probe::Boxes().empty(); });
    for (const probe::Box& b : probe::Boxes()) probe::AnswerBox(b.request, ui::button::Yes);
    ASSERT_TRUE(WaitClosed(w.title));
    EXPECT_TRUE(probe::PressCloseBox(frame));
  });
}

TEST_F(WorkshopFormTidyTest, WorkshopFormShowsEachTabTidily) {
  ShowsEachTabTidily({"UpdateTaller", Request::Change, "Modifica Documento"});
}

TEST_F(WorkshopFormTidyTest, ConsultationShowsEachTabTidily) {
  ShowsEachTabTidily({"ConsultaTallerForm", Request::View, "Consulta Documentos"});
}

}  // namespace
}  // namespace kvl::test
