// The trip movement list as a user works it: a settled movement opens only
// to be viewed, the supplier column the installation keys by, a new
// movement starting inside the tab's range, the report's title by tab with
// the range kept after printing, the joined columns of a movement without
// trip, and "IAVE".
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <string>
#include <vector>

#include "common/catalog/catalog.h"
#include "runtime/abc/error/request.h"
#include "runtime/abc/files/fetch.h"
#include "runtime/core/datetime.h"
#include "runtime/ui/thread.h"
#include "tables/traffic_catalogs.h"
#include "runtime/ui/registry.h"
#include "support/procedure_double.h"
#include "support/scoped_procedure.h"
#include "tests/movements/movements_fixture.h"
#include "traffic/movements/movements.h"
#include "traffic/trafico.h"

namespace kvl::test::movement_list_test {
namespace {

const std::string kList = "Movimientos de Viajes";

// The pickers of the tabs, each leaving the row of its id in its table's
// buffer and answering completed.
struct Pickers {
  Pickers(ULONG charge, ULONG unit, ULONG driver, ULONG supplier)
      : concepts("BrowseKVL03800", Choose(Access::KVL03800, KVL03800::PKID_CONCEPTO, charge)),
        units("BrowseKVL03210", Choose(Access::KVL03210, KVL03210::PKID_UNIDAD, unit)),
        drivers("BrowseKVL03600", Choose(Access::KVL03600, KVL03600::PKID_OPERADOR, driver)),
        suppliers("BrowseKVL00400", [supplier] {
          Access::KVL00400->TryOpen();
          Fetch(KVL00400::PKID_PROVEEDOR, {KeyValue(supplier), KeyValue("")});
          GLOBALRESPONSE = Response::Completed;
        }) {}
  static ui::Procedure Choose(AccessRef table, const storage::KeyDesc& key, ULONG id) {
    return [table, &key, id] {
      table->TryOpen();
      Fetch(table, key, {KeyValue(id)});
      GLOBALRESPONSE = Response::Completed;
    };
  }
  ScopedProcedure concepts, units, drivers, suppliers;
};

class MovementListTest : public MovementTest {
 protected:
  void SetUp() override {
    MovementTest::SetUp();
    StoreRoute(1, "Monterrey - Laredo", 200);
    StoreTrip({});
    StoreDriver(1, "Juan Pérez");
    StoreDriver(2, "Pedro López");
    StoreUnit(1, "T-101", 1);
    StoreUnit(2, "T-202", 2);
    StoreConcept({.id = 7, .name = "Casetas"});
    StoreConcept({.id = 8, .name = "Comidas"});
    StoreSupplier(5, "", "Autopistas del Norte");
  }
  void Open(BYTE request = 0) {
    ui::START([request] {
      GLOBALREQUEST = request;
      BrowseKVL03930();
    });
    ASSERT_TRUE(server->WaitWindow(kList));
    ASSERT_TRUE(server->Settle());
  }
  ui::ControlState State(const std::string& control) {
    return server->State(kList, control).value_or(ui::ControlState{});
  }
  // Whether a list column (1-based, hidden ones counted) shows.
  bool ColumnShown(std::size_t column) {
    const std::optional<ui::WindowModel> m = server->Snapshot(kList);
    const ui::Control* list = m ? ui::FindControl(m->controls, catalog::kListControl) : nullptr;
    if (!list || column > list->columns.size()) return false;
    const ui::Column& c = list->columns[column - 1];
    return !c.hidden && c.width > 0;
  }
  void Close() { CloseList(kList, "&Cierra"); }
};

// Change and delete of a settled movement say which settlement took it and
// open the form to view; an unsettled one opens for change.
TEST_F(MovementListTest, ASettledMovementOpensOnlyToBeViewed) {
  ProcedureDouble form("UpdateKVL03930");
  const struct {
    ULONG settlement;
    const char* button;
    const char* box;
    BYTE request;
  } cases[] = {{12, "&Modifica", "La nota ya esta incluida en la liquidación     12 ... ", Request::View},
               {12, "&Elimina", "La nota ya esta incluida en la liquidación     12 ... ", Request::View},
               {0, "&Modifica", "", Request::Change},
               {0, "&Elimina", "", Request::Delete}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.button) + " " + std::to_string(c.settlement));
    Empty(Access::KVL03930);
    StoreMovement({.charge = 7, .total = "10.00", .settlement = c.settlement});
    Open();
    KVL_OK(server->Press(kList, c.button));
    if (*c.box) {
      const ui::ShownMessage shown = Box();
      EXPECT_EQ(shown.text, c.box);
      EXPECT_EQ(shown.caption, "A V I S O");
    }
    ASSERT_TRUE(server->Settle());
    EXPECT_FALSE(server->PendingMessage());
    ASSERT_FALSE(form.Requests().empty());
    EXPECT_EQ(form.Requests().back(), c.request);
    Close();
  }
}

// Opened to view, the list offers no add, change or delete.
TEST_F(MovementListTest, OpenedToViewItNeverOpensTheForm) {
  ProcedureDouble form("UpdateKVL03930");
  StoreMovement({.charge = 7, .total = "10.00"});
  Open(Request::View);
  for (const char* b : {"&Agrega", "&Modifica", "&Elimina"}) {
    (void)server->Press(kList, b);
    ASSERT_TRUE(server->Settle());
  }
  EXPECT_TRUE(form.Requests().empty());
  Close();
}

TEST_F(MovementListTest, TheSupplierColumnFollowsTheInstallationsKeys) {
  const struct {
    const char* kind;
    bool number, key;
  } cases[] = {{"Numérica", true, false}, {"Alfanumérica", false, true}, {"", false, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    Empty(Access::KVL06000);
    if (*c.kind) StoreSupplierSettings(c.kind);
    Open();
    EXPECT_EQ(ColumnShown(4), c.number);
    EXPECT_EQ(ColumnShown(5), c.key);
    Close();
  }
}

// A new movement starts with the supplier, concept, unit or driver the tab
// is held to; on the other tabs with nothing of them.
TEST_F(MovementListTest, AnAddStartsInsideTheTabsRange) {
  std::atomic<ULONG> charge{0}, unit{0}, driver{0}, supplier{0};
  ScopedProcedure form("UpdateKVL03930", [&] {
    charge = MVIA.KVL03934;
    unit = MVIA.KVL03941;
    driver = MVIA.KVL03942;
    supplier = MVIA.KVL03935;
    GLOBALRESPONSE = Response::Cancelled;
  });
  const Pickers pickers(7, 2, 2, 5);
  const struct {
    const char* tab;
    const char* button;
    ULONG charge, unit, driver, supplier;
  } cases[] = {{"&1) Por Fecha", "", 0, 0, 0, 0},
               {"&3) Por Proveedor", "Selecciona Proveedor", 0, 0, 0, 5},
               {"&5) Por Concepto", "Selecciona Concepto", 7, 0, 0, 0},
               {"&6) Por Unidad", "Selecciona Unidad", 0, 2, 0, 0},
               {"&7) Por Operador", "Selecciona Operador", 0, 0, 2, 0}};
  Open();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tab);
    KVL_OK(server->PickTab(kList, c.tab));
    ASSERT_TRUE(server->Settle());
    if (*c.button) {
      KVL_OK(server->Press(kList, c.button));
      ASSERT_TRUE(server->Settle());
    }
    KVL_OK(server->Press(kList, "&Agrega"));
    ASSERT_TRUE(server->Settle());
    EXPECT_EQ(charge, c.charge);
    EXPECT_EQ(unit, c.unit);
    EXPECT_EQ(driver, c.driver);
    EXPECT_EQ(supplier, c.supplier);
  }
  Close();
}

// The report's title names the tab's order or the row the tab is held to,
// and after printing the tab still shows that row's movements.
TEST_F(MovementListTest, ReportTitlesByTabAndTheRangeKept) {
  ProcedureDouble report("ReporteKVL03930");
  GLO.NOMBRES[1] = "Tractor";
  GLO.NOMBRES[3] = "Chofer";
  StoreMovement({.charge = 7, .total = "10.00", .series = "A", .folio = 3, .supplier = 5, .driver = 1, .unit = 1});
  StoreMovement({.office = "", .trip = 0, .charge = 8, .total = "20.00", .driver = 2, .unit = 2});
  const Pickers pickers(7, 2, 1, 5);
  const struct {
    const char* tab;
    const char* button;
    const char* title;
    std::size_t rows;
  } cases[] = {
      {"&1) Por Fecha", "", "Reporte de Movimientos de Viajes ordenado por fecha de operación", 2},
      {"&2) Por Nota", "", "Reporte de Movimientos de Viajes ordenado por nota", 2},
      {"&3) Por Proveedor", "Selecciona Proveedor", "Reporte de Movimientos de Viajes del proveedor Autopistas del Norte", 1},
      {"&4) Por Informe", "", "Reporte de Movimientos de Viajes ordenado por viaje", 2},
      {"&5) Por Concepto", "Selecciona Concepto", "Reporte de Movimientos de Viajes del concepto Casetas", 1},
      {"&6) Por Tractor", "Selecciona Tractor", "Reporte de Movimientos de Viajes de la unidad T-202", 1},
      {"&7) Por Chofer", "Selecciona Chofer", "Reporte de Movimientos de Viajes del operador Juan Pérez", 1},
  };
  Open();
  EXPECT_EQ(Shown(kList, "&6) Por Tractor"), "&6) Por Tractor");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tab);
    KVL_OK(server->PickTab(kList, c.tab));
    ASSERT_TRUE(server->Settle());
    if (*c.button) {
      KVL_OK(server->Press(kList, c.button));
      ASSERT_TRUE(server->Settle());
    }
    KVL_OK(server->Press(kList, "&Reporte"));
    ASSERT_TRUE(server->Settle());
    EXPECT_EQ(report.Title(), c.title);
    EXPECT_EQ(report.Printed(0).size(), c.rows);
    EXPECT_EQ(server->RowCount(kList, "?Browse:1"), static_cast<int>(c.rows)) << "the range kept after printing";
  }
  Close();
}

// A movement with a trip and one without, as listed and in the print
// queue: office and series in four characters, numbers in six positions,
// blank when 0; names cut to their fields.
TEST_F(MovementListTest, ThePrintQueueRows) {
  ProcedureDouble report("ReporteKVL03930");
  StoreDriver(3, "Nombre de un operador mucho más largo que treinta");
  StoreMovement({.charge = 7, .total = "10.50", .date = 80001, .series = "MTY", .folio = 42, .supplier = 5});
  StoreMovement({.office = "", .trip = 0, .charge = 8, .total = "20.00", .date = 80002, .driver = 3});
  Open();
  // The movement without trip shows an empty "Informe" group and route.
  for (int column : {7, 8, 13}) {
    EXPECT_NE(Cell(kList, 1, column), "") << column;
    EXPECT_EQ(Cell(kList, 2, column), "") << column;
  }
  KVL_OK(server->Press(kList, "&Reporte"));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(report.Printed(0), (std::vector<std::string>{"MTY     42", "          "}));                   // QVIAJE
  EXPECT_EQ(report.Printed(1), (std::vector<std::string>{"Juan Pérez", "Nombre de un operador mucho má"}));  // OPERADOR
  EXPECT_EQ(report.Printed(5), (std::vector<std::string>{"MTY     42", "          "}));                   // QREFER
  EXPECT_EQ(report.Printed(7), (std::vector<std::string>{"10.50", "20.00"}));                            // QIMPORTE
  Close();
}

// The printed page: the columns under the configured nouns, names cut to
// their columns, and once after the last line the total and the count.
TEST_F(MovementListTest, TheReportPrintsTheRowsWithTheirTotalAndCount) {
  GLO.NOMBRES[1] = "Tractor";
  GLO.NOMBRES[3] = "Chofer";
  StoreDriver(3, "Nombre de un operador mucho más largo que treinta");
  StoreMovement({.charge = 7, .total = "10.50", .date = 80001, .series = "MTY", .folio = 42, .supplier = 5});
  StoreMovement({.office = "", .trip = 0, .charge = 8, .total = "20.00", .date = 80002, .driver = 3});
  Open();
  const std::vector<std::string> texts = PrintReport(kList);
  const auto has = [&texts](const std::string& t) { return std::count(texts.begin(), texts.end(), t); };
  for (const char* caption : {"Nota", "Proveedor", "Tractor", "Chofer", "F.Oper.", "Viaje", "Concepto", "Importe"})
    EXPECT_EQ(has(caption), 1) << caption;
  EXPECT_EQ(has("Reporte de Movimientos de Viajes ordenado por fecha de operación"), 1);
  EXPECT_EQ(has("Nombre de un operador mucho má"), 1);
  EXPECT_EQ(has("Autopistas del Norte"), 1);
  EXPECT_EQ(has("MTY     42"), 2) << "the note and the trip";
  EXPECT_EQ(has("10.50"), 1);
  EXPECT_EQ(has("30.50"), 1);
  EXPECT_EQ(has("Movimientos:"), 1);
  EXPECT_EQ(has("2"), 1);
  EXPECT_EQ(has("Kavrel"), 1);
  Close();
}

// The traffic frame's "Movimientos de Viajes" opens the list.
TEST_F(MovementListTest, TheTrafficFrameOpensTheList) {
  Store(Access::KVL03000, [] { CTRA.KVL03001 = Today(); });
  const std::string frame = "Transportes Uno" + std::string(11, ' ') + "TRAFICO";
  ui::START(Trafico);
  ASSERT_TRUE(server->WaitWindow(frame));
  ASSERT_TRUE(server->Settle());
  EXPECT_FALSE(server->State(frame, "Movimientos de Viajes")->disabled);
  KVL_OK(server->Menu(frame, "4. Movimientos|Movimientos de Viajes"));
  ASSERT_TRUE(server->WaitWindow(kList));
  KVL_OK(server->Press(kList, "&Cierra"));
  ASSERT_TRUE(server->Settle());
  KVL_OK(server->CloseBox(frame));
  ASSERT_TRUE(ui::activity::WaitThreadsEnded(std::chrono::seconds(10)));
}

// "IAVE" stays disabled while the import is not in the program; once it is,
// the button starts it on a thread of its own and the list stays usable.
TEST_F(MovementListTest, IaveStartsTheImportOnItsOwnThread) {
  {
    ScopedProcedure none("ImportaIAVE", {});
    Open();
    EXPECT_TRUE(State("IAVE").disabled);
    Close();
  }
  std::atomic<bool> started{false};
  ScopedProcedure import("ImportaIAVE", [&] { started = true; });
  Open();
  EXPECT_FALSE(State("IAVE").disabled);
  KVL_OK(server->Press(kList, "IAVE"));
  ASSERT_TRUE(server->Settle());
  EXPECT_TRUE(started);
  EXPECT_FALSE(server->IsBlocked(kList));
  Close();
}

}  // namespace
}  // namespace kvl::test
