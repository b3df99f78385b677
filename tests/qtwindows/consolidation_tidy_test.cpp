// "Consolidación de Documentos" on the Qt server inside the frame: shown
// whole in the frame's room with no control over another and every control
// inside the window, with its candidates listed and one of them dragged onto
// the consolidation list by the mouse. The picture is written for a person
// to look at.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <utility>

#include "data/frame/globals.h"
#include "tables/clients.h"
#include "tables/documents.h"
#include "tables/receivables.h"
#include "tables/sales.h"
#include "qtwindows/qt_windows_fixture.h"
#include "runtime/core/datetime.h"
#include "runtime/ui/registry.h"
#include "runtime/ui/thread.h"
#include "runtime/ui/window.h"

namespace kvl::test::consolidation_tidy_test {
namespace {

namespace probe = ui::qt::probe;
using ui::qt::testing::Eventually;
using ui::qt::testing::ExpectFitsFrame;
using ui::qt::testing::ExpectTidy;
using ui::qt::testing::OutputPath;

// A client's name as long as its field holds, in capitals.
constexpr const char* kClientName = "TRANSPORTES Y MATERIALES DEL NORESTE, S.A. DE C.V.";

// The rows are stored and their tables closed before a window opens. The source client and type
// are typed first, then "Documentos" is pressed, then the client and type of the consolidated
// document are given, and only then is a row dragged.
TEST_F(QtWindowsTest, ConsolidationWindowIsTidyAndTakesADraggedSource) {
  // The loop after the last row closes these same six tables, so a table added here belongs in
  // that list too.
  for (AccessRef t : {Access::KVL02800, Access::KVL02830, Access::KVL02100, Access::KVL00100, Access::KVL02000,
                      Access::KVL01000})
    ASSERT_EQ(t->TryOpen(), Level::Benign);
  Store(Access::KVL01000, [] { CCAR.KVL01001 = "Numérica"; });
  // The month comes first: this is 10 May 2026. The same day goes into CVTA.KVL02001 and into both
  // documents, so the two agree.
  const LONG day = Date(5, 10, 2026);
  Store(Access::KVL02000, [&] { CVTA.KVL02001 = day; });
  Store(Access::KVL02100, [] {
    TDOC.KVL02101 = "RE";
    TDOC.KVL02102 = "Remisiones";
    TDOC.KVL02116 = "Remisión";
  });
  // "RE" is the type of the source documents, "FA" the type typed for the document that
  // consolidates them.
  Store(Access::KVL02100, [] {
    TDOC.KVL02101 = "FA";
    TDOC.KVL02102 = "Facturas";
    TDOC.KVL02116 = "Factura";
  });
  Store(Access::KVL00100, [] {
    CTE.KVL00101 = 20;
    CTE.KVL00102 = kClientName;
  });
  // Two folios, so that dragging row 2 shows that the row picked is the one that arrives. Each
  // KVL02800 row gets a KVL02830 row with the same type and folio.
  for (ULONG folio : {1u, 2u}) {
    Store(Access::KVL02800, [&] {
      MDOC.KVL02801 = "RE";
      MDOC.KVL02802 = folio;
      MDOC.KVL02803 = 20;
      MDOC.KVL02805 = day;
      MDOC.KVL02825 = Decimal<11, 2>("1160.00");
    });
    Store(Access::KVL02830, [&] {
      CPOR.KVL02831 = "RE";
      CPOR.KVL02832 = folio;
    });
  }
  for (AccessRef t : {Access::KVL02800, Access::KVL02830, Access::KVL02100, Access::KVL00100, Access::KVL02000,
                      Access::KVL01000})
    t->Close();
  GLO.NOMBRES[1] = "Unidad";
  GLO.NOMBRES[3] = "Operador";
  Drive([&] {
    // The frame's thread writes the id and this one reads it, hence the atomic. Zero means the
    // frame is not open yet.
    std::atomic<ui::WindowId> frameId{0};
    ui::START([&frameId] {
      ui::Window frame(ui::qt::testing::DemoFrame());
      frame.Open();
      frameId = frame.Id();
      // The empty loop keeps the frame alive; the frame object goes away once Accept returns
      // false.
      while (frame.Accept()) {
      }
    });
    // The consolidation window is started only once the frame has its id, since it is to be shown
    // inside it.
    ASSERT_TRUE(Eventually([&] { return frameId != 0; }));
    ui::START(ui::FindProcedure("ConsolidaDoctos"));
    const ui::WindowId window = WaitWindow("Consolidación de Documentos");
    ASSERT_NE(window, 0u);
    ASSERT_TRUE(probe::Type(window, Named(window, "LOC:CLIENTEN"), "20"));
    ASSERT_TRUE(probe::Type(window, Named(window, "LOC:TIPOORIGEN"), "RE"));
    ASSERT_TRUE(probe::Click(window, Named(window, "Documentos")));
    ASSERT_TRUE(probe::Type(window, Named(window, "LOC:CLIENTE"), "20"));
    ASSERT_TRUE(probe::Type(window, Named(window, "LOC:TIPODOCTO"), "FA"));
    Settle();
    // Both looked-up client names are shown whole, the consolidated
    // document's as far as its 40 characters go.
    const std::string whole = kClientName;
    // The name has 50 characters. LOC:NOMBREORIGEN must show them all, LOC:NOMBRE the first 40,
    // which end in "NORESTE, S.". ValueCut then checks that the text also fits in its control.
    for (const auto& [name, text] : {std::pair{"LOC:NOMBREORIGEN", whole}, std::pair{"LOC:NOMBRE", whole.substr(0, 40)}}) {
      SCOPED_TRACE(name);
      const ui::ControlId shown = Named(window, name);
      ASSERT_TRUE(Eventually([&] { return probe::Text(window, shown) == text; })) << probe::Text(window, shown);
      EXPECT_FALSE(probe::ValueCut(window, shown));
    }
    const ui::ControlId candidates = Named(window, "?Candidatos"), chosen = Named(window, "?Consolidados");
    // Both candidates must be listed before the drag, or there might be no row 2 to pick up.
    ASSERT_TRUE(Eventually([&] { return probe::ColumnTexts(window, candidates, 1).size() == 2; }));
    ASSERT_TRUE(probe::DragRow(window, candidates, 2, window, chosen));
    ASSERT_TRUE(Eventually([&] { return probe::ColumnTexts(window, chosen, 1).size() == 1; }));
    EXPECT_EQ(probe::ColumnTexts(window, chosen, 1).front(), "RE       2");
    // A candidate dropped on ?Papelera must be refused, so DragRow has to return false here.
    EXPECT_FALSE(probe::DragRow(window, candidates, 1, window, Named(window, "?Papelera")));
    Settle();
    // The picture is saved ahead of the layout checks, so it is there to look at when one of them
    // fails.
    ASSERT_TRUE(probe::SavePng(window, OutputPath("qt_consolidation.png")));
    ASSERT_NO_FATAL_FAILURE(ExpectTidy(window));
    ASSERT_NO_FATAL_FAILURE(ExpectFitsFrame(window));
    ASSERT_TRUE(probe::Click(window, Named(window, "Cierra")));
    ASSERT_TRUE(WaitClosed("Consolidación de Documentos"));
    // The frame is closed last, after the window inside it has gone.
    EXPECT_TRUE(probe::PressCloseBox(frameId));
  });
}

}  // namespace
}  // namespace kvl::test
