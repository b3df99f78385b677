// The tyre register list: its nine tabs with their locators and ranges, the
// report's title by tab and the range kept after printing, written-off
// tyres in grey, and the printed page (the cost at the tyre's own width,
// the invoice, the count).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/abc/error/request.h"
#include "support/procedure_double.h"
#include "tests/tyres/tyres_fixture.h"
#include "tyres/tyres.h"

namespace kvl::test::tyre_list_test {
namespace {

const std::string kList = "Llantas";

class TyreListTest : public TyresTest {
 protected:
  void SetUp() override {
    TyresTest::SetUp();
    for (const auto& [table, first, second] :
         {std::tuple{Access::KVL04200, "Bridgestone", "Michelin"}, std::tuple{Access::KVL04300, "R250", "XZE"},
          std::tuple{Access::KVL04400, "11R22.5", "295/80"}, std::tuple{Access::KVL04500, "Liso", "Tracción"}}) {
      StoreCatalog(table, 1, first);
      StoreCatalog(table, 2, second);
    }
    StoreSupplier(5, "", "Llantera Cinco");
    StoreSupplier(6, "ABC", "Llantas ABC");
    Store(Access::KVL00500, [] {
      MOT.KVL00501 = 2;
      MOT.KVL00502 = "Desgaste";
    });
    StoreTyre({.id = 1, .serial = "A-120", .economic = "E-1", .brand = 1, .model = 1, .size = 1, .tread = 1,
               .supplier = 5});
    StoreTyre({.id = 2, .serial = "X12", .economic = "E-2", .brand = 2, .model = 2, .size = 2, .tread = 2,
               .captured = Date(8, 1, 2026), .writtenOff = Date(9, 1, 2026), .reason = 2, .supplier = 6,
               .supplierKey = "ABC"});
    // Supplier 6 under another key: the supplier tab holds it too.
    StoreTyre({.id = 3, .serial = "B-7", .economic = "E-3", .supplier = 6});
  }
  void Open() {
    ui::START(BrowseKVL04100);
    ASSERT_TRUE(server->WaitWindow(kList));
    ASSERT_TRUE(server->Settle());
  }
};

// Each tab lists its rows (a range tab the row picked with its button),
// titles its report and still lists the same rows after printing.
TEST_F(TyreListTest, EachTabListsAndTitlesItsRows) {
  ProcedureDouble report("ReporteKVL04100");
  Open();
  struct Case {
    const char* tab;
    const char* button;  // blank: no range
    const char* picker;
    int row;             // picked in the picker
    const char* locator;
    std::vector<std::string> ids;
    const char* title;
  };
  const Case cases[] = {
      {"&1) Por Identificador", "", "", 0, "", {"1", "2", "3"}, "Reporte de Llantas en orden numérico"},
      {"&2) Por Número de Serie", "", "", 0, "12", {"1", "2"}, "Reporte de Llantas ordenado por Número de Serie"},
      {"&3) Por Número Económico", "", "", 0, "", {"1", "2", "3"}, "Reporte de Llantas ordenado por Número Económico"},
      {"&4) Por Marca", "Selecciona Marca", "Marcas", 2, "", {"2"}, "Reporte de Llantas de la Marca Michelin"},
      {"&5) Por Modelo", "Selecciona Modelo", "Modelos de Llantas", 1, "", {"1"}, "Reporte de Llantas del Modelo R250"},
      {"&6) Por Medida", "Selecciona Medida", "Medidas de Llantas", 2, "", {"2"}, "Reporte de Llantas de la Medida 295/80"},
      {"&7) Por Tipo de Piso", "Selecciona Tipo de Piso", "Tipos de Piso", 1, "", {"1"},
       "Reporte de Llantas del Tipo de Piso Liso"},
      {"&8) Por Proveedor", "Selecciona Proveedor", "Proveedores", 2, "", {"3", "2"},
       "Reporte de Llantas del Proveedor Llantas ABC"},
      {"&9) Por Motivo de Baja", "Selecciona Motivo de Baja", "Motivos de Baja", 1, "", {"2"},
       "Reporte de Llantas del Motivo de Baja Desgaste"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tab);
    KVL_OK(server->PickTab(kList, c.tab));
    ASSERT_TRUE(server->Settle());
    if (*c.locator) KVL_OK(server->Type(kList, "Número de Serie:", c.locator));
    if (*c.button) {
      KVL_OK(server->Press(kList, c.button));
      ASSERT_TRUE(server->WaitWindow(c.picker));
      ASSERT_TRUE(server->Settle());
      KVL_OK(server->PickRow(c.picker, "?Browse:1", c.row));
      KVL_OK(server->Press(c.picker, "&Selecciona"));
      ASSERT_TRUE(server->WaitWindow(kList));
    }
    ASSERT_TRUE(server->Settle());
    EXPECT_EQ(Column(kList, 1), c.ids);
    KVL_OK(server->Press(kList, "&Reporte"));
    ASSERT_TRUE(server->Settle());
    EXPECT_EQ(report.Title(), c.title);
    EXPECT_EQ(report.Printed(0), c.ids);
    EXPECT_EQ(Column(kList, 1), c.ids) << "the list keeps its range after printing";
    if (*c.locator) KVL_OK(server->Type(kList, "Número de Serie:", ""));
  }
  Finish(kList);
}

// Written-off tyres are drawn grey, the others dark blue; the page prints
// the cost whole, the invoice's series before its folio and the count.
TEST_F(TyreListTest, WrittenOffRowsAreGreyAndThePagePrintsEveryTyre) {
  Empty(Access::KVL04100);
  StoreTyre({.id = 1, .serial = "A-120", .economic = "E-1", .supplier = 5, .cost = "1234567.89", .series = "A",
             .folio = 15, .minDepth = 3, .minPressure = 110});
  StoreTyre({.id = 2, .serial = "X12", .economic = "E-2", .writtenOff = Date(9, 1, 2026), .reason = 2});
  Open();
  const auto blue = server->Row(kList, "?Browse:1", 1), grey = server->Row(kList, "?Browse:1", 2);
  ASSERT_TRUE(blue && grey);
  EXPECT_EQ(blue->cells[1].textColour, ui::Rgb(0, 0, 160));
  EXPECT_EQ(grey->cells[1].textColour, ui::Rgb(192, 192, 192));
  const std::vector<std::string> lines = PrintReport(kList);
  EXPECT_TRUE(Has(lines, "1,234,567.89")) << "a cost wider than the old queue field is printed whole";
  EXPECT_TRUE(Has(lines, "A    15"));
  EXPECT_TRUE(Has(lines, "Llantera Cinco"));
  EXPECT_TRUE(Has(lines, "3mm.")) << "the minimum depth with its unit";
  EXPECT_TRUE(Has(lines, "110lbs."));
  EXPECT_TRUE(Has(lines, "TOTAL DE LLANTAS:"));
  Finish(kList);
}

// As a picker the list answers the tyre chosen with every field in its
// buffer, and 2 when closed without a choice.
TEST_F(TyreListTest, AsAPickerItAnswersTheChosenTyre) {
  for (const bool choose : {true, false}) {
    PickerRun picker;
    // The id, and the capture date, which no column shows.
    picker.Start(BrowseKVL04100, [] { return static_cast<long>(LLAN.KVL04101) * 100000 + static_cast<long>(LLAN.KVL04111); });
    ASSERT_TRUE(server->WaitWindow(kList));
    ASSERT_TRUE(server->Settle());
    if (choose) {
      KVL_OK(server->PickRow(kList, "?Browse:1", 2));
      KVL_OK(server->Press(kList, "&Selecciona"));
    } else {
      KVL_OK(server->Press(kList, "&Cierra"));
    }
    ASSERT_TRUE(picker.Wait());
    EXPECT_EQ(picker.response, choose ? Response::Completed : Response::Cancelled);
    if (choose) { EXPECT_EQ(picker.chosen, 2L * 100000 + Date(8, 1, 2026)); }
    ASSERT_TRUE(ui::activity::WaitThreadsEnded(std::chrono::seconds(10)));
  }
}

}  // namespace
}  // namespace kvl::test
