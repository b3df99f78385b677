// "Reporte de Existencias" as the user works it: a reversed range of
// articles refused with the final article cleared, a cut-off on or before
// the last close refused and moved past it (only when recomputing), an
// empty run told, and a run printed with its two headings.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "runtime/ui/registry.h"
#include "runtime/ui/thread.h"
#include "tests/whlist/whlist_fixture.h"
#include "warehouse/stock_report.h"

namespace kvl::test::stock_report_window_test {
namespace {

const std::string kWindow = "Reporte de Existencias";

class StockReportWindowTest : public WarehouseListTest {
 protected:
  void SetUp() override {
    WarehouseListTest::SetUp();
    Settings("Numérica", 0, 0);
    StoreArticle(10, "", "Filtro de aceite");
    StoreArticle(20, "", "Balata trasera");
    StoreStock(10, 0, {"3", "0", "0"}, {"30", "0", "0"});
  }
  void Open() {
    ui::START(ui::FindProcedure("ParametrosExistencia"));
    ASSERT_TRUE(server->WaitWindow(kWindow));
    ASSERT_TRUE(server->Settle());
  }
  void Run(const std::string& caption, const std::string& text) {
    KVL_OK(server->Press(kWindow, "&Reporte"));
    const ui::ShownMessage shown = Box();
    EXPECT_EQ(shown.text, text);
    EXPECT_EQ(shown.caption, caption);
    ASSERT_TRUE(server->Settle());
  }
  void Close() {
    KVL_OK(server->Press(kWindow, "&Cierra"));
    ASSERT_TRUE(server->Settle());
  }
};

TEST_F(StockReportWindowTest, RangeAndCloseRefusalsCorrectTheirField) {
  StoreWarehouse(0, 80000);
  Open();
  KVL_OK(server->Type(kWindow, "LOC:ARTINI", "20"));
  KVL_OK(server->Type(kWindow, "LOC:ARTFIN", "10"));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(Shown(kWindow, "LOC:ARTINITXT"), "Balata trasera");
  Run(" A V I S O ", "El rango de Articulos no procede . . . ");
  EXPECT_EQ(Shown(kWindow, "LOC:ARTFIN"), "0");
  EXPECT_EQ(Shown(kWindow, "LOC:ARTFINTXT"), "Final");

  KVL_OK(server->Type(kWindow, "LOC:ARTINI", "0"));
  KVL_OK(server->Type(kWindow, "LOC:FECHA", "09/01/2020"));  // 80000, the close
  Run(" A V I S O ", "La fecha de corte debe ser mayor a la fecha de ultimo cierre . . . ");
  EXPECT_EQ(Shown(kWindow, "LOC:FECHA"), "10/01/2020");
  // Without recomputing the close is not asked; an empty run is told.
  KVL_OK(server->Type(kWindow, "LOC:FECHA", "09/01/2020"));
  KVL_OK(server->SetCheck(kWindow, "¿ Recalcula Existencias ?", false));
  KVL_OK(server->Type(kWindow, "LOC:ARTINI", "20"));
  Run("A V I S O", "No hay registros para Imprimir.");
  EXPECT_TRUE(server->IsOpen(kWindow)) << "the window stays for another run";
  Close();
}

TEST_F(StockReportWindowTest, ARunPrintsItsHeadingsAndStays) {
  Open();
  KVL_OK(server->SetCheck(kWindow, "¿ Recalcula Existencias ?", false));
  const std::vector<std::string> texts = PrintReport(kWindow);
  const auto has = [&](const std::string& t) { return std::find(texts.begin(), texts.end(), t) != texts.end(); };
  EXPECT_TRUE(has("Reporte de Existencias en orden Numérico, (Detalle)"));
  EXPECT_TRUE(has("De la Refacción Inicial a la Refacción Final."));
  EXPECT_TRUE(has("Filtro de aceite"));
  EXPECT_FALSE(has("Balata trasera")) << "no stock, not asked for";
  EXPECT_TRUE(has("TOTAL DE GENERAL:"));
  EXPECT_TRUE(server->IsOpen(kWindow));
  Close();
}

}  // namespace
}  // namespace kvl::test
