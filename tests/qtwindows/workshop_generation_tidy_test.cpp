// "Generación de Documentos" on the Qt server inside the frame: shown whole
// in the frame's room with no control over another, with its pending work
// orders loaded and one of them dragged onto the documents list by the
// mouse. The picture is written for a person to look at.
#include <gtest/gtest.h>

#include <atomic>
#include <string>

#include "data/frame/globals.h"
#include "tables/clients.h"
#include "tables/receivables.h"
#include "tables/sales.h"
#include "tables/units.h"
#include "tables/work_orders.h"
#include "qtwindows/qt_windows_fixture.h"
#include "runtime/core/datetime.h"
#include "runtime/ui/registry.h"
#include "runtime/ui/thread.h"
#include "runtime/ui/window.h"

namespace kvl::test::workshop_generation_tidy_test {
namespace {

namespace probe = ui::qt::probe;
using ui::qt::testing::Eventually;
using ui::qt::testing::ExpectFitsFrame;
using ui::qt::testing::ExpectTidy;
using ui::qt::testing::OutputPath;

// Fifty characters, longer than the forty that the name entry is later expected to show.
constexpr const char* kClientName = "TRANSPORTES Y MATERIALES DEL NORESTE, S.A. DE C.V.";

TEST_F(QtWindowsTest, WorkshopGenerationWindowIsTidyAndTakesADraggedOrder) {
  const auto tables = {Access::KVL09800, Access::KVL09910, Access::KVL03210, Access::KVL02100, Access::KVL00100,
                       Access::KVL02000, Access::KVL01000};
  // Opened by hand for the rows stored below and closed again before the window's procedure
  // starts. A table that fails to open ends the test here, before any row is written.
  for (AccessRef t : tables) ASSERT_EQ(t->TryOpen(), Level::Benign);
  Store(Access::KVL01000, [] { CCAR.KVL01001 = "Numérica"; });
  const LONG day = Date(6, 10, 2026);
  Store(Access::KVL02000, [&] { CVTA.KVL02001 = day; });
  // The keys of this row and the next, "MT" and 20, are what the test later types into the window.
  Store(Access::KVL02100, [] {
    TDOC.KVL02101 = "MT";
    TDOC.KVL02102 = "Mantenimiento";
    TDOC.KVL02116 = "Factura";
    TDOC.KVL02105 = 999998;
  });
  Store(Access::KVL00100, [] {
    CTE.KVL00101 = 20;
    CTE.KVL00102 = kClientName;
  });
  Store(Access::KVL03210, [] {
    UNI.KVL03211 = 5;
    UNI.KVL03212 = "ECO-123456";
    UNI.KVL03219 = 123456;
  });
  // Orders 100001 and 100002, each with one task line tied to it by the order number. Both name
  // unit 5, stored above, and carry the same wide amount in the order and in its line.
  for (ULONG id : {1u, 2u}) {
    Store(Access::KVL09800, [&] {
      EMAN.KVL09801 = 100000 + id;
      EMAN.KVL09802 = static_cast<ULONG>(day);
      EMAN.KVL09804 = static_cast<ULONG>(day);
      EMAN.KVL09805 = "Unidad";
      EMAN.KVL09806 = 5;
      EMAN.KVL09814 = Decimal<11, 2>("99999999.99");
    });
    Store(Access::KVL09910, [&] {
      TMAN.KVL09911 = 100000 + id;
      TMAN.KVL09912 = 1;
      TMAN.KVL09918 = Decimal<11, 2>("99999999.99");
    });
  }
  for (AccessRef t : tables) t->Close();
  GLO.NOMBRES[1] = "Unidad";
  GLO.NOMBRES[2] = "Remolque";
  GLO.NOMBRES[4] = "Socio";
  Drive([&] {
    // Written by the frame's own thread and read by the test's, hence atomic; 0 means the frame is
    // not open yet.
    std::atomic<ui::WindowId> frameId{0};
    ui::START([&frameId] {
      ui::Window frame(ui::qt::testing::DemoFrame());
      frame.Open();
      frameId = frame.Id();
      // The empty loop keeps the frame open until its close box is pressed at the end of the test.
      while (frame.Accept()) {
      }
    });
    // The window has to open inside the frame, so its procedure starts only once the frame has an
    // id.
    ASSERT_TRUE(Eventually([&] { return frameId != 0; }));
    ui::START(ui::FindProcedure("ConsolidaMtto"));
    const ui::WindowId window = WaitWindow("Generación de Documentos");
    ASSERT_NE(window, 0u);
    ASSERT_TRUE(probe::Click(window, Named(window, "?CargaMantenimientos")));
    ASSERT_TRUE(probe::Type(window, Named(window, "LOC:CLAVEFACNUM"), "20"));
    ASSERT_TRUE(probe::Type(window, Named(window, "LOC:SERIEFAC"), "MT"));
    Settle();
    const ui::ControlId name = Named(window, "LOC:NOMBREFAC");
    // The first forty characters end at "NORESTE, S.", so the comparison expects the name cut
    // there.
    const std::string shown = std::string(kClientName).substr(0, 40);
    ASSERT_TRUE(Eventually([&] { return probe::Text(window, name) == shown; })) << probe::Text(window, name);
    EXPECT_FALSE(probe::ValueCut(window, name));
    EXPECT_FALSE(probe::ValueCut(window, Named(window, "LOC:FOLIOFAC")));
    const ui::ControlId pending = Named(window, "?Pendientes"), chosen = Named(window, "?Documentos");
    // Both stored orders must be listed before the drag, which takes row 2.
    ASSERT_TRUE(Eventually([&] { return probe::ColumnTexts(window, pending, 2).size() == 2; }));
    ASSERT_TRUE(probe::DragRow(window, pending, 2, window, chosen));
    ASSERT_TRUE(Eventually([&] { return probe::ColumnTexts(window, chosen, 2).size() == 1; }));
    // The list of pending orders gives nothing to this target, so the drag must fail. Row 1 is
    // there even if the order dragged before has left the list.
    EXPECT_FALSE(probe::DragRow(window, pending, 1, window, Named(window, "?Papelera")));
    Settle();
    // Saved before the layout checks, so that a failed check still leaves a picture to look at.
    ASSERT_TRUE(probe::SavePng(window, OutputPath("qt_workshop_generation.png")));
    ASSERT_NO_FATAL_FAILURE(ExpectTidy(window));
    ASSERT_NO_FATAL_FAILURE(ExpectFitsFrame(window));
    ASSERT_TRUE(probe::Click(window, Named(window, "&Cierra")));
    ASSERT_TRUE(WaitClosed("Generación de Documentos"));
    EXPECT_TRUE(probe::PressCloseBox(frameId));
  });
}

}  // namespace
}  // namespace kvl::test
