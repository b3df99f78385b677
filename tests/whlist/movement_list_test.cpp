// "Captura Movimientos": the stock and close guards ahead of the movement
// form, what the list hands the form, the row colours by the posted flag,
// the equipment tabs over every stored kind word, and the report's title by
// tab, its signed costs and total, with the tab's row kept after printing.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "runtime/abc/error/request.h"
#include "runtime/ui/registry.h"
#include "runtime/ui/thread.h"
#include "tables/warehouse_movements.h"
#include "support/procedure_double.h"
#include "tests/whlist/whlist_fixture.h"
#include "warehouse/movements/list.h"

namespace kvl::test::movement_list_test {
namespace {

const std::string kList = "Captura Movimientos";
constexpr ULONG kIn = 1, kOut = 2;

class MovementListTest : public WarehouseListTest {
 protected:
  void SetUp() override {
    WarehouseListTest::SetUp();
    StoreMovementType({.id = kIn, .name = "Compra", .nature = "Entrada"});
    StoreMovementType({.id = kOut, .name = "Consumo", .nature = "Salida"});
  }
  void Open() {
    ui::START([] {
      GLOBALREQUEST = 0;
      ui::FindProcedure("BrowseKVL05800")();
    });
    ASSERT_TRUE(server->WaitWindow(kList));
    ASSERT_TRUE(server->Settle());
  }
  ui::Colour TextColour(int row) {
    const auto r = server->Row(kList, "?Browse:1", row);
    return r && !r->cells.empty() ? r->cells.front().textColour : ui::None;
  }
  void Close() { CloseList(kList, "&Cierra"); }
  std::string RefusalOf(ULONG movement, BYTE request) {
    Load(movement);
    return whlist::Refusal(request);
  }
};

// Movement 1 enters 5 units worth 100.00 of article 7 in warehouse 0; the
// cases add what else the article has and ask for movement 1 to change or go.
TEST_F(MovementListTest, StockGuardCountsEveryOtherMovementOfTheWarehouse) {
  const struct {
    const char* what;
    BYTE posted;
    bool record;
    ULONG exitWarehouse;
    const char* exitQuantity;
    const char* exitTotal;
    BYTE request;
    bool refused;
  } cases[] = {
      {"never posted, stock would go negative", 0, true, 0, "5", "100.00", Request::Change, false},
      {"no stock record in the warehouse", 1, false, 0, "5", "100.00", Request::Delete, false},
      {"a later exit of the 5 units here", 1, true, 0, "5", "100.00", Request::Delete, true},
      {"the same exit, asked as a change", 1, true, 0, "5", "100.00", Request::Change, true},
      {"the exit in another warehouse", 1, true, 1, "5", "100.00", Request::Delete, false},
      {"value below 0 with the units at 0", 1, true, 0, "0", "50.00", Request::Delete, true},
      {"the rest exactly at 0 passes", 1, true, 0, "0", "0.00", Request::Delete, false},
      {"an insert is not checked against stock", 1, true, 0, "5", "100.00", Request::Insert, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    for (AccessRef t : {Access::KVL05800, Access::KVL05810, Access::KVL05400}) Empty(t);
    StoreMovement(1, kIn, 80001, c.posted);
    StoreLine(1, 1, 7, "5", "20.00", "100.00");
    StoreHeader(2, kOut, 79000, c.exitWarehouse);  // earlier in date: dates play no part
    StoreLine(2, 1, 7, c.exitQuantity, "0", c.exitTotal);
    StoreLine(3, 1, 7, "-100", "0", "-100.00");  // a line without a header counts nothing
    if (c.record) StoreStock(7, 0, {"0", "0", "0"}, {"0", "0", "0"});
    EXPECT_EQ(RefusalOf(1, c.request),
              c.refused ? "No es posible alterar el Registro, verifique movimientos posteriores ..." : "");
  }
}

// The last close in warehouse 0 on 80000: an insert by the capture date, a
// change by the movement's own date; a delete is never held by it, and
// without warehouse 0 nothing is.
TEST_F(MovementListTest, CloseGuardByCaptureDateAndMovementDate) {
  const struct {
    bool warehouse;
    LONG capture;
    ULONG date;
    BYTE request;
    bool refused;
  } cases[] = {{true, 80000, 80005, Request::Insert, true},  {true, 80001, 80005, Request::Insert, false},
               {true, 80009, 80000, Request::Change, true},  {true, 79000, 80001, Request::Change, false},
               {true, 80009, 80000, Request::Delete, false}, {true, 80009, 80000, Request::View, false},
               {false, 70000, 70000, Request::Insert, false}, {false, 70000, 70000, Request::Change, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.request) + " at " + std::to_string(c.capture) + " of " + std::to_string(c.date));
    Empty(Access::KVL05300);
    Empty(Access::KVL05800);
    if (c.warehouse) StoreWarehouse(0, 80000);
    StoreWarehouse(3, 90000);  // another warehouse's close plays no part
    StoreMovement(1, kIn, c.date, 0);
    GLO.KVLFECHA = c.capture;
    EXPECT_EQ(RefusalOf(1, c.request),
              c.refused ? "La fecha de captura debe ser mayor a la fecha de ultimo cierre ..." : "");
  }
}

// Through the window: a refusal is boxed and opens nothing; what passes,
// and a view of any movement, reaches the form with its request. Posted rows are dark blue, others red.
TEST_F(MovementListTest, GuardsBeforeTheFormAndRowColours) {
  StoreWarehouse(0, 80000);
  StoreMovement(1, kIn, 80000, 1);
  StoreLine(1, 1, 7, "5", "20.00", "100.00");
  StoreMovement(2, kIn, 80003, 0);
  StoreStock(7, 0, {"0", "0", "0"}, {"0", "0", "0"});
  StoreMovement(3, kOut, 80004, 1);
  StoreLine(3, 1, 7, "5", "20.00", "100.00");
  ProcedureDouble form("UpdateKVL05800");
  Open();
  EXPECT_EQ(TextColour(1), ui::Rgb(0, 0, 160));
  EXPECT_EQ(TextColour(2), ui::Rgb(255, 0, 0));
  EXPECT_EQ(TextColour(3), ui::Rgb(0, 0, 160));

  const struct {
    int row;
    const char* button;
    const char* box;
    std::vector<BYTE> requests;
  } cases[] = {{1, "Con&sulta", "", {Request::View}},
               {1, "&Elimina", "No es posible alterar el Registro, verifique movimientos posteriores ...", {}},
               {1, "&Modifica", "No es posible alterar el Registro, verifique movimientos posteriores ...", {}},
               {2, "&Modifica", "", {Request::Change}},
               {3, "&Elimina", "", {Request::Delete}},
               {2, "&Agrega", "", {Request::Insert}}};
  std::vector<BYTE> expected;
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.button) + " on row " + std::to_string(c.row));
    KVL_OK(server->PickRow(kList, "?Browse:1", c.row));
    KVL_OK(server->Press(kList, c.button));
    if (*c.box) {
      const ui::ShownMessage shown = Box();
      EXPECT_EQ(shown.text, c.box);
      EXPECT_EQ(shown.caption, "A V I S O");
    }
    ASSERT_TRUE(server->Settle());
    expected.insert(expected.end(), c.requests.begin(), c.requests.end());
    EXPECT_EQ(form.Requests(), expected);
  }
  // The capture date on the close refuses an insert.
  GLO.KVLFECHA = 80000;
  Close();
  Open();
  KVL_OK(server->Press(kList, "&Agrega"));
  EXPECT_EQ(Box().text, "La fecha de captura debe ser mayor a la fecha de ultimo cierre ...");
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(form.Requests(), expected);
  Close();
}

// The title by tab; costs signed by nature; equipment recognised by every
// word a stored kind may read (the nouns in use, the fixed words); the tab's
// unit kept after printing.
TEST_F(MovementListTest, ReportTitlesSignedCostsAndEquipment) {
  GLO.NOMBRES[1] = "Tractor";
  StoreUnit(1, "T-101");
  StoreTrailer(1, "R-1");
  StoreSupplier(4, "", "Refaccionaria Norte");
  StoreMovement(1, kIn, 80003, 1, "Unidades", 1, 4);
  StoreLine(1, 1, 7, "2", "10.00", "20.00");
  StoreLine(1, 2, 8, "1", "5.50", "5.50");
  StoreMovement(2, kOut, 80001, 1, "Remolque", 1);
  StoreLine(2, 1, 7, "1", "10.00", "10.00");
  StoreMovement(3, kOut, 80002, 0, "Tractor", 1);
  StoreLine(3, 1, 8, "3", "1000.00", "3000.00");
  StoreMovement(4, kIn, 80004, 0, "Ninguno", 1);
  ProcedureDouble report("ReporteKVL05800");
  Open();
  const auto print = [&] {
    KVL_OK(server->Press(kList, "&Reporte"));
    ASSERT_TRUE(server->Settle());
  };
  print();
  EXPECT_EQ(report.Title(), "Reporte de Movimientos de Almacén en orden numérico");
  EXPECT_EQ(report.Printed(10), (std::vector<std::string>{"25.50", "-10.00", "-3000.00", "0.00"}));
  EXPECT_EQ(report.Printed(8), (std::vector<std::string>{"Unidad", "Remolque", "Unidad", ""}));
  EXPECT_EQ(report.Printed(9), (std::vector<std::string>{"T-101", "R-1", "T-101", ""}));
  EXPECT_EQ(report.Printed(7), (std::vector<std::string>{"FAC     10", "FAC     20", "FAC     30", "FAC     40"}));
  EXPECT_EQ(report.Printed(6)[0], "Refaccionaria Norte");

  KVL_OK(server->PickTab(kList, "&2) Por Fecha"));
  ASSERT_TRUE(server->Settle());
  print();
  EXPECT_EQ(report.Title(), "Reporte de Movimientos de Almacén ordenado por fecha");
  EXPECT_EQ(report.Printed(0), (std::vector<std::string>{"2", "3", "1", "4"}));

  // The unit tab holds to the highlighted movement's unit: the noun and the
  // fixed plural both name units; a trailer or "Ninguno" of that id does not.
  KVL_OK(server->PickRow(kList, "?Browse:1", 3));  // movement 1
  KVL_OK(server->PickTab(kList, "&5) Por Tractor"));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(Column(kList, 1), (std::vector<std::string>{"1", "3"}));
  print();
  EXPECT_EQ(report.Title(), "Reporte de Movimientos de Almacén de la unidad T-101");
  EXPECT_EQ(report.Printed(0), (std::vector<std::string>{"1", "3"}));
  EXPECT_EQ(Column(kList, 1), (std::vector<std::string>{"1", "3"})) << "the tab's unit is back after printing";

  KVL_OK(server->PickTab(kList, "&3) Por Tipo de Movimiento"));
  ASSERT_TRUE(server->Settle());
  Close();
}

// The supplier's number or key, as the installation keys its suppliers: the
// list shows that column alone, the page prints it.
TEST_F(MovementListTest, SupplierColumnByTheKeyKind) {
  const struct {
    const char* kind;
    bool numeric;
  } cases[] = {{"Numérica", true}, {"Alfanumérica", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    for (AccessRef t : {Access::KVL06000, Access::KVL00400, Access::KVL05800}) Empty(t);
    Store(Access::KVL06000, [&] { CPRO.KVL06001 = c.kind; });
    StoreSupplier(c.numeric ? 345 : 0, c.numeric ? "" : "PRV-9", "Refaccionaria Norte");
    Store(Access::KVL05800, [&] {
      AMMOV.KVL05801 = 1;
      AMMOV.KVL05802 = kIn;
      AMMOV.KVL05804 = 80003;
      AMMOV.KVL05805 = c.numeric ? 345 : 0;
      AMMOV.KVL05805A = c.numeric ? "" : "PRV-9";
      AMMOV.KVL05811 = "Ninguno";
    });
    Open();
    const std::optional<ui::WindowModel> shown = server->Snapshot(kList);
    ASSERT_TRUE(shown);
    const ui::Control* list = ui::FindControl(*shown, catalog::kListControl);
    ASSERT_TRUE(list);
    EXPECT_EQ(list->columns[5].width, c.numeric ? 38 : 0);
    EXPECT_EQ(list->columns[6].width, c.numeric ? 0 : 38);
    EXPECT_EQ(Cell(kList, 1, 8), "Refaccionaria Norte");
    const std::vector<std::string> page = PrintReport(kList);
    EXPECT_NE(std::find(page.begin(), page.end(), c.numeric ? "345" : "PRV-9"), page.end());
    Close();
  }
}

// The page: signed costs, the count and the netted total.
TEST_F(MovementListTest, PrintedTotalNetsEntriesAgainstExits) {
  StoreMovement(1, kIn, 80003, 1);
  StoreLine(1, 1, 7, "2", "600.00", "1200.00");
  StoreMovement(2, kOut, 80004, 1);
  StoreLine(2, 1, 7, "1", "450.25", "450.25");
  Open();
  const std::vector<std::string> texts = PrintReport(kList);
  const auto has = [&](const std::string& t) { return std::find(texts.begin(), texts.end(), t) != texts.end(); };
  EXPECT_TRUE(has("Reporte de Movimientos de Almacén en orden numérico"));
  EXPECT_TRUE(has("1,200.00"));
  EXPECT_TRUE(has("-450.25"));
  EXPECT_TRUE(has("TOTAL DE MOVIMIENTOS:"));
  EXPECT_TRUE(has("749.75"));
  Close();
}

}  // namespace
}  // namespace kvl::test
