// Local movements as a user keeps them: the form proposes the chosen
// office's counter + 1, a saved insert raises the counter only upward, a
// number another office took is refused with the form still open, a folio
// must have waybill data and brings its driver and unit once; the list
// colours rows by the exit time, holds tab 4 to the unit chosen and prints
// what it shows with its title and total line.
#include <gtest/gtest.h>

#include "documents/local_movements/local_movements.h"
#include "movement_fixture.h"
#include "runtime/abc/error/request.h"
#include "runtime/core/datetime.h"
#include "support/outcome.h"
#include "tables/drivers_routes.h"
#include "tables/sales.h"
#include "tables/trip_movements.h"
#include "tables/units.h"

namespace kvl::test::local_movement_windows_test {
namespace {

const std::string kList = "Movimientos Locales";
const std::string kNew = "Agrega Movimiento Local";

class LocalMovementWindowsTest : public MovementTest {
 protected:
  void SetUp() override {
    MovementTest::SetUp();
    StoreCollaborator(7, "Ana Ruiz");
    GLO.VENFECHA = 80010;
  }
  void StoreDriver(ULONG id, const char* name) {
    Store(Access::KVL03600, [&] {
      TOPE.KVL03601 = id;
      TOPE.KVL03402 = name;
    });
  }
  void StoreUnit(ULONG id, const char* economic) {
    Store(Access::KVL03210, [&] {
      UNI.KVL03211 = id;
      UNI.KVL03212 = economic;
    });
  }
  void StoreType(const char* id, BYTE tripReports) {
    Store(Access::KVL02100, [&] {
      TDOC.KVL02101 = id;
      TDOC.KVL02102 = std::string("Tipo ") + id;
      TDOC.KVL02120 = tripReports;
    });
  }
  // The text printed after the caption (the total beside it).
  static std::string PrintedAfter(const std::vector<std::string>& printed, const std::string& caption) {
    for (std::size_t i = 0; i + 1 < printed.size(); ++i)
      if (printed[i] == caption) return std::string(text::Clip(text::TrimLeft(printed[i + 1])));
    return "(none)";
  }
  int RowStyle(int row) {
    const auto r = server->Row(kList, "?Browse:1", row);
    return r && !r->cells.empty() ? r->cells[0].style : -1;
  }
  void OpenNew() {
    KVL_OK(server->Press(kList, "&Agrega"));
    ASSERT_TRUE(server->WaitWindow(kNew));
    ASSERT_TRUE(server->Settle());
  }
  void Accept() {
    KVL_OK(server->Press(kNew, "&Acepta"));
    ASSERT_TRUE(server->WaitWindow(kList));
    ASSERT_TRUE(server->Settle());
    EXPECT_FALSE(server->IsOpen(kNew));
  }
};

TEST_F(LocalMovementWindowsTest, ANewMovementIsNumberedFromItsOfficeAndRaisesTheCounterOnlyUpward) {
  Office("CEN", 40);
  Office("NOR", 9);
  Movement({.office = "CEN", .number = 10});
  ui::START(BrowseKVL43920);
  ASSERT_TRUE(server->WaitWindow(kList));
  OpenNew();
  // The first office by id, its counter + 1, the capture date and "Carga".
  EXPECT_EQ(Shown(kNew, "Movimiento:"), "CEN");
  EXPECT_EQ(Shown(kNew, "MPAT:KVL43922"), "41");
  EXPECT_EQ(Shown(kNew, "Tipo de Movimiento:"), "Carga");
  EXPECT_EQ(Shown(kNew, "Colaborador:"), "7");
  // Another office proposes its own counter + 1, over a number typed.
  KVL_OK(server->Type(kNew, "MPAT:KVL43922", "300"));
  KVL_OK(server->PickEntry(kNew, "Movimiento:", "NOR"));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(Shown(kNew, "MPAT:KVL43922"), "10");
  // 10 is CEN's: refused by the key, the form stays open with the number editable.
  KVL_OK(server->Press(kNew, "&Acepta"));
  const ui::ShownMessage refused = Box();
  EXPECT_EQ(refused.text, "Agregar este registro crearía un duplicado en la llave: Por Movimiento");
  EXPECT_EQ(refused.caption, "Error de llave duplicada");
  ASSERT_TRUE(server->Settle());
  ASSERT_TRUE(server->IsOpen(kNew));
  EXPECT_EQ(Counter("NOR"), 9u);
  KVL_OK(server->Type(kNew, "MPAT:KVL43922", "57"));
  Accept();
  EXPECT_EQ(Counter("NOR"), 57u);
  EXPECT_EQ(Counter("CEN"), 40u);
  // A lower number leaves the counter where it is.
  OpenNew();
  KVL_OK(server->PickEntry(kNew, "Movimiento:", "NOR"));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(Shown(kNew, "MPAT:KVL43922"), "58");
  KVL_OK(server->Type(kNew, "MPAT:KVL43922", "12"));
  Accept();
  EXPECT_EQ(Counter("NOR"), 57u);
  EXPECT_EQ(Movements(), (std::vector<std::string>{"CEN 10  0 0 0 Carga", "NOR 12  0 0 0 Carga",
                                                   "NOR 57  0 0 0 Carga"}));
  // A change cannot touch office or number.
  ASSERT_TRUE(server->PickRow(kList, "?Browse:1", 3).ok);
  KVL_OK(server->Press(kList, "&Modifica"));
  ASSERT_TRUE(server->WaitWindow("Modifica Movimiento Local"));
  EXPECT_TRUE(server->State("Modifica Movimiento Local", "MPAT:KVL43922")->disabled);
  EXPECT_TRUE(server->State("Modifica Movimiento Local", "Movimiento:")->disabled);
  KVL_OK(server->Press("Modifica Movimiento Local", "&Cancela"));
  ASSERT_TRUE(server->WaitWindow(kList));
  Finish(kList);
}

TEST_F(LocalMovementWindowsTest, AFolioMustHaveWaybillDataAndBringsItsDriverAndUnitOnce) {
  Office("CEN", 0);
  StoreType("CP", 1);
  StoreType("FA", 0);
  StoreDriver(5, "Juan Pérez");
  StoreDriver(6, "Pedro Gómez");
  StoreUnit(8, "ECO-8");
  WaybillData("CP", 100, 5, 8);
  ui::START(BrowseKVL43920);
  ASSERT_TRUE(server->WaitWindow(kList));
  OpenNew();
  KVL_OK(server->PickEntry(kNew, "Documento:", "CP"));
  KVL_OK(server->Type(kNew, "MPAT:KVL43926", "999"));
  const ui::ShownMessage missing = Box();
  EXPECT_EQ(missing.text, "El documento no esta registrado ...");
  EXPECT_EQ(missing.caption, "A V I S O");
  ASSERT_TRUE(server->Settle());
  KVL_OK(server->Type(kNew, "MPAT:KVL43926", "100"));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(Shown(kNew, "Operador:"), "5");
  EXPECT_EQ(Shown(kNew, "Unidad:"), "8");
  EXPECT_EQ(Shown(kNew, "UNI:KVL03212"), "ECO-8");
  // A driver changed afterwards stays: saving does not bring them again.
  KVL_OK(server->Type(kNew, "Operador:", "6"));
  ASSERT_TRUE(server->Settle());
  // The exit date from its calendar.
  KVL_OK(server->Press(kNew, "?CalendarioSalida"));
  KVL_OK(server->AnswerDate(ui::CivilDate{2026, 12, 17}));
  ASSERT_TRUE(server->Settle());
  Accept();
  EXPECT_EQ(Rows<ULONG>(Access::KVL43920, KVL43920::PKMOVIMIENTO, [] { return MPAT.KVL43934; }),
            (std::vector<ULONG>{static_cast<ULONG>(Date(12, 17, 2026))}));
  // Folio 0: a movement without a document.
  OpenNew();
  KVL_OK(server->PickEntry(kNew, "Documento:", "CP"));
  KVL_OK(server->Type(kNew, "MPAT:KVL43926", "0"));
  ASSERT_TRUE(server->Settle());
  Accept();
  EXPECT_EQ(Movements(), (std::vector<std::string>{"CEN 1 CP 100 6 8 Carga", "CEN 2  0 0 0 Carga"}));
  EXPECT_EQ(Counter("CEN"), 2u);
  Finish(kList);
}

TEST_F(LocalMovementWindowsTest, RowsFollowTheExitTimeAndTheReportPrintsTheUnitsTab) {
  Office("CEN", 3);
  StoreUnit(8, "ECO-8");
  StoreUnit(9, "ECO-9");
  StoreDriver(5, "Juan Pérez");
  Movement({.office = "CEN", .number = 1, .unit = 8, .driver = 5, .collaborator = 7});
  Movement({.office = "CEN", .number = 2, .unit = 8, .driver = 99, .exitTime = 360001});
  Movement({.office = "CEN", .number = 3, .unit = 9, .kind = "Descarga"});
  ui::START(BrowseKVL43920);
  ASSERT_TRUE(server->WaitWindow(kList));
  ASSERT_EQ(server->RowCount(kList, "?Browse:1"), 3);
  // Dark blue until the unit leaves, grey after; a driver that does not exist shows blank.
  EXPECT_EQ(RowStyle(1), 1);
  EXPECT_EQ(RowStyle(2), 2);
  EXPECT_EQ(RowStyle(3), 1);
  EXPECT_EQ(Column(kList, 8), (std::vector<std::string>{"Juan Pérez", "", ""}));
  // The report's right-click entry has its own text.
  const std::vector<std::string> menu = PopupOf(*server, kList);
  EXPECT_TRUE(Has(menu, "&Reporte»")) << testing::PrintToString(menu);
  {
    const std::vector<std::string> printed = PrintReport(kList);
    EXPECT_TRUE(Has(printed, "Relación de Movimientos Locales ordenado por Movimiento"));
    EXPECT_EQ(PrintedAfter(printed, "TOTAL DE MOVIMIENTOS:"), "3");
  }
  KVL_OK(server->PickTab(kList, "&4) Por Unidad"));
  ASSERT_TRUE(server->Settle());
  KVL_OK(server->Press(kList, "Selecciona Unidad"));
  ASSERT_TRUE(server->WaitWindow("Unidades"));
  ASSERT_TRUE(server->Settle());
  ASSERT_TRUE(server->PickRow("Unidades", "?Browse:1", 1).ok);
  KVL_OK(server->Press("Unidades", "&Selecciona"));
  ASSERT_TRUE(server->WaitWindow(kList));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(Column(kList, 2), (std::vector<std::string>{"1", "2"}));
  {
    const std::vector<std::string> printed = PrintReport(kList);
    EXPECT_TRUE(Has(printed, "Relación de Movimientos Locales de Unidad ECO-8"));
    EXPECT_EQ(PrintedAfter(printed, "TOTAL DE MOVIMIENTOS:"), "2");
  }
  // After the report the tab still shows the unit's movements.
  EXPECT_EQ(Column(kList, 2), (std::vector<std::string>{"1", "2"}));
  Finish(kList);
}

}  // namespace
}  // namespace kvl::test
