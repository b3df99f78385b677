// The waybill form and its enquiry copy on the Qt server, in the frame of a
// small screen, opened on a
// stored document of a certified type paid by a captured client so that
// every tab shows (five in the form, four in the enquiry): each tab with each
// control in its own place inside the window. The pictures are written for
// a person to look at.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "data/frame/globals.h"
#include "tables/clients.h"
#include "tables/documents.h"
#include "tables/receivables.h"
#include "tables/sales.h"
#include "qtwindows/qt_windows_fixture.h"
#include "support/store_row.h"
#include "runtime/abc/error/request.h"
#include "runtime/abc/windows/window_manager.h"
#include "runtime/ui/registry.h"
#include "runtime/ui/thread.h"

namespace kvl::test::waybill_tidy_test {
namespace {

namespace probe = ui::qt::probe;
using ui::qt::testing::Eventually;
using ui::qt::testing::ExpectReachable;
using ui::qt::testing::ExpectTidy;
using ui::qt::testing::OutputPath;

// How one of the two forms is opened and what it shows.
struct WaybillWindow {
  const char* procedure;
  BYTE request;
  const char* title;
  std::vector<const char*> tabs;
};

// In the frame of a small screen the form stands whole, with no scroll bar:
// under the sheet, as wide as it, the goods list, then on one row the lines'
// count, the charges and the totals; "&Acepta" and "&Cancela" side by side;
// all of them in view as the form opens. On the first tab the type code,
// the types to choose from and the folio on one row.
void ExpectLaidOut(ui::WindowId form) {
  const auto at = [form](const char* what) {
    const ui::Rect r = probe::ControlRect(form, Named(form, what));
    EXPECT_GT(r.w, 0) << what << " not shown";
    return r;
  };
  const auto right = [](const ui::Rect& r) { return r.x + r.w; };
  const auto bottom = [](const ui::Rect& r) { return r.y + r.h; };
  const ui::Rect sheet = at("&1) Datos Generales"), goods = at("?VISTADETALLE"), charges = at("?CHILDLIST");
  const ui::Rect total = at("MDOC:KVL02825"), accept = at("?Acepta"), cancel = at("&Cancela");
  const ui::Rect count = at("LOC:RENTOTAL"), freight = at("MDOC:KVL02821");
  constexpr int kSlack = 4;
  EXPECT_GE(goods.y, sheet.y + 20);
  EXPECT_GE(goods.w, right(total) - goods.x - kSlack) << "the goods list spans the window";
  // The count and the freight, the charges, the totals: left to right below
  // the goods, level at the top.
  for (const ui::Rect& r : {count, charges, total}) EXPECT_GE(r.y, bottom(goods));
  EXPECT_LT(count.x, goods.x + goods.w / 8) << "the lines' count stands at the goods' left";
  EXPECT_GT(freight.y, count.y) << "the freight below the count";
  EXPECT_GT(charges.x, right(at("LOC:RENGLONES")));
  EXPECT_GT(total.x, right(charges)) << "beside the charges";
  EXPECT_LE(count.y, bottom(charges));
  EXPECT_GE(total.y, charges.y - kSlack);
  EXPECT_LE(total.y, bottom(charges) + 2 * total.h);
  for (const char* shown : {"?VISTADETALLE", "?CHILDLIST", "LOC:RENTOTAL", "MDOC:KVL02821", "LOC:TCONCEPTO",
                            "LOC:IRETENCION", "MDOC:KVL02824", "MDOC:KVL02825", "?Acepta", "&Cancela"})
    EXPECT_TRUE(probe::InView(form, Named(form, shown))) << shown << " is out of view";
  EXPECT_NEAR(accept.y, cancel.y, kSlack) << "the form's buttons on one row";
  EXPECT_GT(cancel.x, right(accept));
  const ui::Rect code = at("MDOC:KVL02801"), types = at("LOC:TIPODOCTO"), folio = at("MDOC:KVL02802");
  for (const ui::Rect& r : {types, folio}) EXPECT_NEAR(r.y + r.h / 2, code.y + code.h / 2, kSlack);
  EXPECT_GT(types.x, right(code));
  EXPECT_GT(folio.x, right(types));
}

class WaybillTidyTest : public QtWindowsTest {
 protected:
  void ShowsEachTabTidily(const WaybillWindow& w);
};

void WaybillTidyTest::ShowsEachTabTidily(const WaybillWindow& w) {
  StoreRow(Access::KVL01000, [] { CCAR.KVL01001 = "Numérica"; });
  StoreRow(Access::KVL02100, [] {
    TDOC.KVL02101 = "CFD";
    TDOC.KVL02102 = "Carta porte";
    TDOC.KVL02116 = "Factura";
    TDOC.KVL02121 = "cfd.cer";
    TDOC.KVL02103 = 10;
  });
  StoreRow(Access::KVL02800, [] {
    MDOC.KVL02801 = "CFD";
    MDOC.KVL02802 = 1;
    MDOC.KVL02803 = 3;
  });
  StoreRow(Access::KVL02830, [] {
    CPOR.KVL02831 = "CFD";
    CPOR.KVL02832 = 1;
    CPOR.KVL02833 = 1;
    CPOR.KVL02847 = "Cliente";
  });
  // The shipper and the paying client the waybill names, in the catalog.
  for (const ULONG client : {1u, 3u})
    StoreRow(Access::KVL00100, [client] {
      CTE.KVL00101 = client;
      CTE.KVL00102 = "Cliente " + std::to_string(client);
    });
  Drive([&] {
    // In the frame of the smallest screen the program is made for.
    const ui::WindowId frame = StartFrame();
    ASSERT_NE(frame, 0u);
    ui::START([&w] {
      Relate::KVL02800->Open();
      Access::KVL02800->ClearBuffer();
      MDOC.KVL02801 = "CFD";
      MDOC.KVL02802 = 1;
      Access::KVL02800->TryFetch(KVL02800::PKDOCUMENTO);
      CallWithRequest(w.request, ui::FindProcedure(w.procedure));
      Relate::KVL02800->Close();
    });
    const ui::WindowId form = WaitWindow(w.title);
    ASSERT_NE(form, 0u);
    int n = 0;
    for (const char* tab : w.tabs) {
      SCOPED_TRACE(tab);
      ASSERT_TRUE(probe::Click(form, Named(form, tab)));
      Settle();
      ASSERT_TRUE(probe::SavePng(form, OutputPath(std::string("qt_form_") + w.procedure + "_" + std::to_string(++n) +
                                                  ".png")));
      ASSERT_NO_FATAL_FAILURE(ExpectTidy(form));
      ExpectReachable(form);
      // Whole in the frame on every tab, no scroll bar.
      const ui::Rect scroll = probe::ScrollRange(form);
      EXPECT_TRUE(scroll.w == 0 && scroll.h == 0) << "the form scrolls " << scroll.w << "x" << scroll.h;
      if (n == 1) ExpectLaidOut(form);
    }
    ASSERT_TRUE(probe::PressCloseBox(form));
    Eventually([&] { return probe::OpenWindows().back() == frame || !probe::Boxes().empty(); });
    for (const probe::Box& b : probe::Boxes()) probe::AnswerBox(b.request, ui::button::Yes);
    ASSERT_TRUE(WaitClosed(w.title));
    EXPECT_TRUE(probe::PressCloseBox(frame));
  });
}

TEST_F(WaybillTidyTest, WaybillFormShowsEachTabTidily) {
  ShowsEachTabTidily({"UpdateCartaPorte", Request::Change, "Modifica Documento",
                      {"&1) Datos Generales", "&2) Datos Adicionales y Descuentos", "&3) Clasificadores y Parámetros",
                       "&4) Comprobante Fiscal Digital", "&5) Datos de Cliente"}});
}

TEST_F(WaybillTidyTest, WaybillEnquiryShowsEachTabTidily) {
  ShowsEachTabTidily({"ConsultaCartaPorteForm", Request::View, "Consulta Documentos",
                      {"&1) Datos Generales", "&2) Datos Adicionales y Descuentos", "&3) Clasificadores",
                       "&4) Datos de Cliente"}});
}


// A stored waybill opened from its list, for change from "Captura
// Documentos" and for view from "Consulta Documentos": the type drop list
// shows the document's own type, whichever of the stored types it is.
TEST_F(WaybillTidyTest, TheTypeDropListShowsTheDocumentsType) {
  const std::vector<std::string> types = {"CP", "F", "R"};
  StoreRow(Access::KVL01000, [] { CCAR.KVL01001 = "Numérica"; });
  StoreRow(Access::KVL00100, [] {
    CTE.KVL00101 = 1;
    CTE.KVL00102 = "Cliente 1";
  });
  for (const std::string& code : types) {
    StoreRow(Access::KVL02100, [&code] {
      TDOC.KVL02101 = code;
      TDOC.KVL02102 = "Tipo " + code;
      TDOC.KVL02103 = 10;
    });
    StoreRow(Access::KVL02800, [&code] {
      MDOC.KVL02801 = code;
      MDOC.KVL02802 = 1;
      MDOC.KVL02803 = 1;
    });
    StoreRow(Access::KVL02830, [&code] {
      CPOR.KVL02831 = code;
      CPOR.KVL02832 = 1;
      CPOR.KVL02833 = 1;
    });
  }
  const struct {
    const char* list;
    const char* title;
    const char* button;  // pressed on the row (none: a double click changes it)
  } lists[] = {{"BrowseCartaPorte", "Captura Documentos", nullptr},
               {"ConsultaCartaPorte", "Consulta Documentos", "&Consulta"}};
  for (const auto& l : lists)
    for (std::size_t row = 1; row <= types.size(); ++row) {
      SCOPED_TRACE(std::string(l.title) + " " + types[row - 1]);
      Drive([&] {
        ui::START(ui::FindProcedure(l.list));
        const ui::WindowId list = WaitWindow(l.title);
        ASSERT_NE(list, 0u);
        const ui::ControlId rows = Named(list, "?Browse:1");
        if (l.button) {
          ASSERT_TRUE(probe::ClickRow(list, rows, static_cast<int>(row)));
          ASSERT_TRUE(Settle());
          ASSERT_TRUE(probe::Click(list, Named(list, l.button)));
        } else {
          ASSERT_TRUE(probe::ClickRow(list, rows, static_cast<int>(row), probe::Clicks::Double));
        }
        const ui::WindowId form = NewerThan(list);
        ASSERT_NE(form, 0u);
        ASSERT_TRUE(Settle());
        EXPECT_EQ(probe::Text(form, Named(form, "MDOC:KVL02801")), types[row - 1]);
        EXPECT_EQ(probe::Text(form, Named(form, "LOC:TIPODOCTO")), types[row - 1]);
      });
    }
}

}  // namespace
}  // namespace kvl::test
