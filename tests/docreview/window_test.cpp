// "Revisión de Información" driven as a user drives it: the invoice options,
// a clean run that closes with its box, and a run whose findings print
// whole under the run's headings.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>

#include "common/ranges/document_range.h"
#include "docreview/docreview_fixture.h"
#include "runtime/ui/registry.h"
#include "runtime/ui/thread.h"

namespace kvl::test::window_test {
namespace {

constexpr const char* kTitle = "Revisión de Información";

class DocReviewWindowTest : public DocReviewTest {
 protected:
  void Open() {
    ui::START(ParametrosRevision);
    ASSERT_TRUE(server->WaitWindow(kTitle));
  }
  void ExpectClosed() {
    ASSERT_TRUE(ui::activity::WaitThreadsEnded(std::chrono::seconds(5)));
    EXPECT_FALSE(server->IsOpen(kTitle));
  }
  ui::ControlState State(const char* control) { return server->State(kTitle, control).value_or(ui::ControlState{}); }
};

TEST_F(DocReviewWindowTest, RebuildingIsOfferedOnlyWhileTheInvoicesAreChecked) {
  EXPECT_TRUE(ui::FindProcedure("ParametrosRevision"));
  Open();
  EXPECT_EQ(Shown(kTitle, "Fecha Inicial:"), "10/03/2026");
  EXPECT_EQ(Shown(kTitle, "Fecha Final:"), "10/03/2026");
  EXPECT_TRUE(State("¿ Reconstruye CFD ?").disabled);
  ASSERT_TRUE(server->SetCheck(kTitle, "¿ Verifica CFD ?", true).ok);
  EXPECT_FALSE(State("¿ Reconstruye CFD ?").disabled);
  ASSERT_TRUE(server->SetCheck(kTitle, "¿ Reconstruye CFD ?", true).ok);
  ASSERT_TRUE(server->SetCheck(kTitle, "¿ Verifica CFD ?", false).ok);
  EXPECT_TRUE(State("¿ Reconstruye CFD ?").disabled);
  EXPECT_FALSE(State("¿ Reconstruye CFD ?").checked);
  EXPECT_TRUE(server->IsOpen(kTitle));
  ASSERT_TRUE(server->Press(kTitle, "&Cierra").ok);
  ExpectClosed();
}

TEST_F(DocReviewWindowTest, ACleanRunSaysSoAndCloses) {
  Sound(1);
  Open();
  ASSERT_TRUE(server->PickEntry(kTitle, "LOC:TDOCTO", "Factura de Flete").ok);
  ASSERT_TRUE(server->Press(kTitle, "Acepta").ok);
  const ui::ShownMessage box = Box();
  EXPECT_EQ(box.text, "Revisión terminada . . . ");
  EXPECT_EQ(box.caption, "A V I S O");
  ExpectClosed();
}

TEST_F(DocReviewWindowTest, FindingsPrintWholeUnderTheRunsHeadings) {
  Sound(1);
  Document({.folio = 2, .total = "1120.00", .posted = 987654});
  Line({.folio = 2});
  Open();
  ASSERT_TRUE(server->PickEntry(kTitle, "LOC:TDOCTO", "Factura de Flete").ok);
  ASSERT_TRUE(server->Press(kTitle, "Acepta").ok);
  EXPECT_EQ(Box().text, "Existe inconsistencia en la información registrada . . . ");
  const std::vector<std::string> texts = PrintListReport(*server, printed, kTitle, "Preliminar", "");
  ExpectClosed();
  const auto has = [&texts](const std::string& t) { return std::find(texts.begin(), texts.end(), t) != texts.end(); };
  EXPECT_TRUE(has("Transportes Uno"));
  EXPECT_TRUE(has("Reporte de inconsistencias en la información registrada"));
  EXPECT_TRUE(has("( 10/03/2026 - 10/03/2026 ), Factura de Flete del Folio Inicial al Final"));
  for (const char* caption : {"Documento", "Actual", "Calculado"}) EXPECT_TRUE(has(caption)) << caption;
  EXPECT_TRUE(has("El documento FA       2 tiene totales incorrectos"));
  EXPECT_TRUE(has("El documento FA       2 no esta registrado tipo de movimiento 987654 en cuentas por cobrar"));
  EXPECT_TRUE(has("1,120.00") || has("1120.00"));
}

}  // namespace
}  // namespace kvl::test
