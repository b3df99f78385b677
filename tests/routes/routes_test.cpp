// Routes as a user meets them: the list (tabs, no saved queries, report
// titles of every tab, the permission as a picker), the form with its four
// tabs of lines saved with the route in one transaction, the refusals of
// its cells and of its save, "Consulta", and deleting a route.
#include <gtest/gtest.h>

#include "runtime/core/text.h"
#include "tests/routes/routes_fixture.h"
#include "tables/clients.h"
#include "tables/drivers_routes.h"
#include "tables/freight_agreements.h"
#include "tables/traffic_catalogs.h"

namespace kvl::test::routes_test {
namespace {

const std::string kRoutes = "Rutas", kAdd = "Agrega Ruta", kChange = "Modifica Ruta";

class RoutesFormTest : public RoutesTest {
 protected:
  void SetUp() override {
    RoutesTest::SetUp();
    StoreCity(1, "Monterrey");
    StoreCity(2, "Laredo");
    StoreUnitType(3, "Tractocamión");
    StorePackaging(4, "Cajas");
    StoreClient(50, "", "Cementos del Norte");
    StoreClient(0, "ACME", "Acme de México");
    StoreBooth(6, "C6", "Caseta Seis", false, {"1", "2", "3", "4", "5"});
    StoreBooth(7, "C7", "Caseta Siete", true, {"10", "20", "30", "40", "50"});
  }
  // Types a line into a list of the form: a new line, its cells by editor,
  // Enter on the last one.
  void AddLine(const std::string& title, const std::string& list,
               const std::vector<std::pair<std::string, std::string>>& cells) {
    KVL_OK(server->Press(title, list + ":Agrega"));
    for (const auto& [editor, value] : cells) KVL_OK(server->Type(title, editor, value));
    KVL_OK(server->Key(title, ui::key::Enter, cells.back().first));
    ASSERT_TRUE(server->Settle());
  }
  std::string Line(const std::string& title, const std::string& list, int row, int column) {
    return ListCell(*server, title, row, column, list);
  }
  std::vector<std::string> StoredRoutes() {
    return Rows<std::string>(Access::KVL03400, KVL03400::PKID_RUTA, [] {
      return std::to_string(RUTA.KVL03401) + " " + std::string(RUTA.KVL03401A.Clip()) + " " +
             std::string(RUTA.KVL03402.Clip());
    });
  }
  std::vector<std::string> StoredTolls() {
    return Rows<std::string>(Access::KVL03410, KVL03410::PKPEAJES, [] {
      return std::to_string(PRUT.KVL03411) + ":" + std::to_string(PRUT.KVL03412) + ":" +
             std::to_string(PRUT.KVL03413) + ":" + PRUT.KVL03414.ToString();
    });
  }
  std::vector<std::string> StoredClientFees() {
    return Rows<std::string>(Access::KVL00160, KVL00160::FKID_RUTA, [] {
      return std::to_string(TCTE.KVL00162) + ":" + std::to_string(TCTE.KVL00161) + "/" +
             std::string(TCTE.KVL00161A.Clip()) + ":" + TCTE.KVL00164.ToString() + ":" + TCTE.KVL00166.ToString();
    });
  }
};

// A new route with lines on all four tabs, saved together; the client
// column follows the installation's key kind; the second look at the
// route's form shows the lines with their descriptions, and "Consulta" the
// stored booths and sums.
TEST_F(RoutesFormTest, ANewRouteWithLinesOnAllFourTabsSavedTogether) {
  struct Case {
    std::string kind, client;
    std::string stored;  // the client fee as stored
  };
  const Case cases[] = {{"Numérica", "50", "1:50/:1500.00:2500.00"},
                        {"Alfanumérica", "ACME", "1:0/ACME:1500.00:2500.00"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    for (const AccessRef& t : {Access::KVL03400, Access::KVL03410, Access::KVL03420, Access::KVL00160,
                               Access::KVL03430})
      Empty(t);
    ClientKeys(c.kind);
    ui::START(BrowseKVL03400);
    ASSERT_TRUE(server->WaitWindow(kRoutes));
    KVL_OK(server->Press(kRoutes, "&Agrega"));
    ASSERT_TRUE(server->WaitWindow(kAdd));
    KVL_OK(server->Type(kAdd, "Clave:", "MTY"));
    KVL_OK(server->Type(kAdd, "Descripción:", "Monterrey - Laredo"));
    KVL_OK(server->Type(kAdd, "Origen:", "1"));
    KVL_OK(server->Type(kAdd, "Destino:", "2"));
    ASSERT_TRUE(server->Settle());
    AddLine(kAdd, "?Peajes", {{"?EdTipoUnidad", "3"}, {"?EdEjes", "5"}, {"?EdPeaje", "850.50"}});
    KVL_OK(server->PickTab(kAdd, "&2) Cuotas por Embalaje"));
    AddLine(kAdd, "?Embalajes", {{"?EdEmbalaje", "4"}, {"?EdCuota", "0"}});
    KVL_OK(server->PickTab(kAdd, "&3) Cuotas por Cliente"));
    AddLine(kAdd, "?Clientes",
            {{"?EdCliente", c.client}, {"?EdTonSencillo", "10"}, {"?EdViajeSencillo", "1500"},
             {"?EdTonFull", "12"}, {"?EdViajeFull", "2500"}});
    KVL_OK(server->PickTab(kAdd, "&4) Casetas de Cobro"));
    AddLine(kAdd, "?Casetas", {{"?EdCaseta", "7"}});
    AddLine(kAdd, "?Casetas", {{"?EdCaseta", "6"}});
    AddLine(kAdd, "?Casetas", {{"?EdCaseta", "7"}});  // a booth may stand twice
    EXPECT_EQ(server->RowCount(kAdd, "?Casetas"), 3);
    EXPECT_EQ(Line(kAdd, "?Casetas", 2, 4), "Caseta Seis");
    EXPECT_EQ(Line(kAdd, "?Clientes", 1, 4), c.kind == "Numérica" ? "Cementos del Norte" : "Acme de México");
    // Not saved yet: the query shows nothing of the route.
    KVL_OK(server->Press(kAdd, "Consulta"));
    ASSERT_TRUE(server->WaitWindow("Consulta Casetas de Cobro"));
    ASSERT_TRUE(server->Settle());
    EXPECT_EQ(server->RowCount("Consulta Casetas de Cobro", "?Casetas"), 0);
    KVL_OK(server->Press("Consulta Casetas de Cobro", "&Cierra"));
    ASSERT_TRUE(server->WaitWindow(kAdd));
    KVL_OK(server->Press(kAdd, "&Acepta"));
    ASSERT_TRUE(server->WaitWindow(kRoutes));
    ASSERT_TRUE(server->Settle());
    ASSERT_FALSE(server->IsOpen(kAdd));

    EXPECT_EQ(StoredRoutes(), (std::vector<std::string>{"1 MTY Monterrey - Laredo"}));
    EXPECT_EQ(StoredTolls(), (std::vector<std::string>{"1:3:5:850.50"}));
    EXPECT_EQ(Rows<std::string>(Access::KVL03420, KVL03420::PKRUTAEMBALAJE,
                                [] { return std::to_string(CEMB.KVL03421) + ":" + std::to_string(CEMB.KVL03422); }),
              (std::vector<std::string>{"1:4"}));
    EXPECT_EQ(StoredClientFees(), (std::vector<std::string>{c.stored}));
    EXPECT_EQ(BoothLinks(), (std::vector<std::string>{"1:7", "1:6", "1:7"}));
    EXPECT_EQ(Cell(kRoutes, 1, 9), "Monterrey");
    EXPECT_EQ(Cell(kRoutes, 1, 10), "Laredo");

    // Opened again: the lines as stored, and the query over them.
    KVL_OK(server->Press(kRoutes, "&Modifica"));
    ASSERT_TRUE(server->WaitWindow(kChange));
    ASSERT_TRUE(server->Settle());
    EXPECT_EQ(Line(kChange, "?Peajes", 1, 3), "Tractocamión");
    EXPECT_EQ(Line(kChange, "?Embalajes", 1, 3), "Cajas");
    EXPECT_EQ(Line(kChange, "?Casetas", 1, 3), "C7");
    KVL_OK(server->PickTab(kChange, "&4) Casetas de Cobro"));
    KVL_OK(server->Press(kChange, "Consulta"));
    const std::string query = "Consulta Casetas de Cobro";
    ASSERT_TRUE(server->WaitWindow(query));
    ASSERT_TRUE(server->Settle());
    EXPECT_EQ(ListColumn(*server, query, 3, "?Casetas"),
              (std::vector<std::string>{"Caseta Siete", "Caseta Seis", "Caseta Siete"}));
    EXPECT_EQ(Shown(query, "Efectivo:5"), "1.00");
    EXPECT_EQ(Shown(query, "IAVE:5"), "20.00");
    EXPECT_EQ(Shown(query, "TOTAL:9"), "105.00");
    KVL_OK(server->Press(query, "&Cierra"));
    ASSERT_TRUE(server->WaitWindow(kChange));
    KVL_OK(server->Press(kChange, "&Cancela"));
    ASSERT_TRUE(server->WaitWindow(kRoutes));
    Finish(kRoutes);
  }
}

// The trip fees and commissions stand in a grid, a row per fee and a column
// for a single and for a double trailer, the fees per litre in the group
// "Cuotas PEMEX"; each entry stores its own field. While tabs 2, 3 and 4
// are written a small window says so, each with its own text, and none
// stays open.
TEST_F(RoutesFormTest, TheFeeGridAndTheSavingWindowsOfTheTabs) {
  ClientKeys("Numérica");
  ui::START(BrowseKVL03400);
  ASSERT_TRUE(server->WaitWindow(kRoutes));
  KVL_OK(server->Press(kRoutes, "&Agrega"));
  ASSERT_TRUE(server->WaitWindow(kAdd));
  ASSERT_TRUE(server->Settle());
  EXPECT_TRUE(ShowsInOrder(kAdd, {"", "Sencillo:", "FULL:", "Cuota por viaje:", "[RUTA:KVL03409]", "[RUTA:KVL03414]",
                                  "Comisión Viaje      Cargado:", "[RUTA:KVL03411]", "[RUTA:KVL03416]", "Vacío:",
                                  "[RUTA:KVL03410]", "[RUTA:KVL03415]", "Group:Cuotas PEMEX", "Tarifa 1:",
                                  "[RUTA:KVL03412]", "Tarifa 2:", "[RUTA:KVL03413]"}))
      << testing::PrintToString(Layout(kAdd));
  const std::vector<std::string> shown = Layout(kAdd);
  EXPECT_EQ(std::count(shown.begin(), shown.end(), "Vacío:"), 1) << "one prompt per row";
  KVL_OK(server->Type(kAdd, "Clave:", "MTY"));
  KVL_OK(server->Type(kAdd, "Descripción:", "Monterrey - Laredo"));
  KVL_OK(server->Type(kAdd, "Cuota por viaje:", "100"));
  KVL_OK(server->Type(kAdd, "RUTA:KVL03414", "200"));
  KVL_OK(server->Type(kAdd, "Vacío:", "30"));
  KVL_OK(server->Type(kAdd, "RUTA:KVL03415", "40"));
  KVL_OK(server->Type(kAdd, "Tarifa 2:", "0.12345678"));
  ASSERT_TRUE(server->Settle());
  AddLine(kAdd, "?Peajes", {{"?EdTipoUnidad", "3"}, {"?EdEjes", "5"}, {"?EdPeaje", "850.50"}});
  KVL_OK(server->PickTab(kAdd, "&2) Cuotas por Embalaje"));
  AddLine(kAdd, "?Embalajes", {{"?EdEmbalaje", "4"}, {"?EdCuota", "7"}});
  KVL_OK(server->PickTab(kAdd, "&3) Cuotas por Cliente"));
  AddLine(kAdd, "?Clientes", {{"?EdCliente", "50"}, {"?EdViajeFull", "2500"}});
  KVL_OK(server->PickTab(kAdd, "&4) Casetas de Cobro"));
  AddLine(kAdd, "?Casetas", {{"?EdCaseta", "6"}});
  const std::size_t before = server->Opened().size();
  KVL_OK(server->Press(kAdd, "&Acepta"));
  ASSERT_TRUE(server->WaitWindow(kRoutes));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(SmallWindowsSince(*server, before), (std::vector<std::string>{"Grabando ...", "Grabando...", "Grabando ..."}));
  for (const std::string& title : server->Titles()) EXPECT_FALSE(title.empty()) << "a small window stayed open";
  FileManager& routes = *Access::KVL03400;
  routes.Open();
  routes.ClearBuffer();
  RUTA.KVL03401 = 1;
  ASSERT_EQ(routes.TryFetch(KVL03400::PKID_RUTA), Level::Benign);
  EXPECT_EQ(RUTA.KVL03409.ToString() + " " + RUTA.KVL03414.ToString() + " " + RUTA.KVL03410.ToString() + " " +
                RUTA.KVL03415.ToString() + " " + RUTA.KVL03413.ToString(),
            "100.00 200.00 30.00 40.00 0.12345678");
  routes.Close();
  Finish(kRoutes);
}

// A toll line repeating another's unit type and axles refuses the whole
// save: neither the new route nor any of its lines is stored, and the form
// stays open.
TEST_F(RoutesFormTest, ADuplicateTollLineRollsTheWholeRouteBack) {
  ui::START(BrowseKVL03400);
  ASSERT_TRUE(server->WaitWindow(kRoutes));
  KVL_OK(server->Press(kRoutes, "&Agrega"));
  ASSERT_TRUE(server->WaitWindow(kAdd));
  KVL_OK(server->Type(kAdd, "Descripción:", "Monterrey - Laredo"));
  KVL_OK(server->PickTab(kAdd, "&4) Casetas de Cobro"));
  AddLine(kAdd, "?Casetas", {{"?EdCaseta", "6"}});
  KVL_OK(server->PickTab(kAdd, "&1) Peajes"));
  AddLine(kAdd, "?Peajes", {{"?EdTipoUnidad", "3"}, {"?EdEjes", "5"}, {"?EdPeaje", "100"}});
  AddLine(kAdd, "?Peajes", {{"?EdTipoUnidad", "3"}, {"?EdEjes", "5"}, {"?EdPeaje", "200"}});
  ASSERT_EQ(server->RowCount(kAdd, "?Peajes"), 2);
  KVL_OK(server->Press(kAdd, "&Acepta"));
  const ui::ShownMessage duplicate = Box();
  EXPECT_EQ(duplicate.caption, "Error de llave duplicada");
  EXPECT_EQ(duplicate.text, "Agregar este registro crearía un duplicado en la llave: Por Peaje");
  ASSERT_TRUE(server->Settle());
  EXPECT_TRUE(server->IsOpen(kAdd));
  for (const std::string& r : StoredRoutes()) EXPECT_EQ(r.find("Monterrey"), std::string::npos) << r;
  EXPECT_TRUE(StoredTolls().empty());
  EXPECT_TRUE(BoothLinks().empty());

  // Without the repeated line the same form saves it all.
  KVL_OK(server->PickRow(kAdd, "?Peajes", 2));
  KVL_OK(server->Press(kAdd, "?Peajes:Elimina"));
  const ui::ShownMessage confirm = Box("Yes");
  EXPECT_EQ(confirm.caption, "CONFIRMACION");
  EXPECT_EQ(confirm.text, "¿ Esta seguro que desea eliminar el registro seleccionado ?");
  KVL_OK(server->Press(kAdd, "&Acepta"));
  ASSERT_TRUE(server->WaitWindow(kRoutes));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(StoredRoutes(), (std::vector<std::string>{"1  Monterrey - Laredo"}));
  EXPECT_EQ(StoredTolls(), (std::vector<std::string>{"1:3:5:100.00"}));
  EXPECT_EQ(BoothLinks(), (std::vector<std::string>{"1:6"}));
  Finish(kRoutes);
}

// The cells: a toll line needs a unit type, axles and a toll (a beep, the
// line not taken); a unit type that does not exist opens the unit types'
// list, and cancelling it keeps the line in edit; a fee of 0 is taken; a
// booth line goes without asking.
TEST_F(RoutesFormTest, CellsRefuseWhatTheLineCannotHold) {
  StoreRoute(1, "MTY", "Monterrey - Laredo");
  LinkBooth(1, 6);
  LinkBooth(1, 7);
  ui::START(BrowseKVL03400);
  ASSERT_TRUE(server->WaitWindow(kRoutes));
  KVL_OK(server->Press(kRoutes, "&Modifica"));
  ASSERT_TRUE(server->WaitWindow(kChange));
  struct Case {
    std::string type, axles, toll;
  };
  for (const Case& c : {Case{"0", "5", "100"}, Case{"3", "0", "100"}, Case{"3", "5", "0"}}) {
    SCOPED_TRACE(c.type + " " + c.axles + " " + c.toll);
    const int beeps = server->Beeps();
    KVL_OK(server->Press(kChange, "?Peajes:Agrega"));
    KVL_OK(server->Type(kChange, "?EdTipoUnidad", c.type));
    KVL_OK(server->Type(kChange, "?EdEjes", c.axles));
    KVL_OK(server->Type(kChange, "?EdPeaje", c.toll));
    KVL_OK(server->Key(kChange, ui::key::Enter, "?EdPeaje"));
    ASSERT_TRUE(server->Settle());
    EXPECT_GT(server->Beeps(), beeps);
    EXPECT_EQ(server->RowCount(kChange, "?Peajes"), 0);
    KVL_OK(server->Key(kChange, ui::key::Esc, "?EdPeaje"));
    ASSERT_TRUE(server->Settle());
  }
  // A unit type no one has: its list opens; cancelled, the line stays in edit.
  KVL_OK(server->Press(kChange, "?Peajes:Agrega"));
  KVL_OK(server->Type(kChange, "?EdTipoUnidad", "99"));
  KVL_OK(server->Type(kChange, "?EdEjes", "5"));
  KVL_OK(server->Type(kChange, "?EdPeaje", "10"));
  KVL_OK(server->Key(kChange, ui::key::Enter, "?EdPeaje"));
  ASSERT_TRUE(server->WaitWindow("Tipos de Unidades"));
  KVL_OK(server->Press("Tipos de Unidades", "&Cierra"));
  ASSERT_TRUE(server->WaitWindow(kChange));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(server->RowCount(kChange, "?Peajes"), 0);
  // Chosen from the list instead, the line is taken with the type chosen.
  KVL_OK(server->Key(kChange, ui::key::Enter, "?EdPeaje"));
  ASSERT_TRUE(server->WaitWindow("Tipos de Unidades"));
  KVL_OK(server->PickRow("Tipos de Unidades", "?Browse:1", 1));
  KVL_OK(server->Press("Tipos de Unidades", "&Selecciona"));
  ASSERT_TRUE(server->WaitWindow(kChange));
  ASSERT_TRUE(server->Settle());
  ASSERT_EQ(server->RowCount(kChange, "?Peajes"), 1);
  EXPECT_EQ(Line(kChange, "?Peajes", 1, 2), "3");

  KVL_OK(server->PickTab(kChange, "&2) Cuotas por Embalaje"));
  AddLine(kChange, "?Embalajes", {{"?EdEmbalaje", "4"}, {"?EdCuota", "0"}});
  EXPECT_EQ(server->RowCount(kChange, "?Embalajes"), 1);
  KVL_OK(server->PickTab(kChange, "&4) Casetas de Cobro"));
  KVL_OK(server->PickRow(kChange, "?Casetas", 1));
  KVL_OK(server->Press(kChange, "?Casetas:Elimina"));
  ASSERT_TRUE(server->Settle());
  EXPECT_FALSE(server->PendingMessage());
  EXPECT_EQ(server->RowCount(kChange, "?Casetas"), 1);
  KVL_OK(server->Press(kChange, "&Acepta"));
  ASSERT_TRUE(server->WaitWindow(kRoutes));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(StoredTolls(), (std::vector<std::string>{"1:3:5:10.00"}));
  EXPECT_EQ(BoothLinks(), (std::vector<std::string>{"1:7"}));
  Finish(kRoutes);
}

// Saving a route whose stored description is longer than the form's
// entry shows keeps it whole; changing only lines asks before closing; a
// description another route has is refused.
TEST_F(RoutesFormTest, TheDescriptionIsNeverCutAndRepeatsAreRefused) {
  const std::string longName = "Monterrey - Nuevo Laredo por la carretera libre y Anáhuac N";
  StoreRoute(1, "MTY", longName);
  StoreRoute(2, "SAL", "Saltillo");
  ui::START(BrowseKVL03400);
  ASSERT_TRUE(server->WaitWindow(kRoutes));
  KVL_OK(server->Press(kRoutes, "&Modifica"));
  ASSERT_TRUE(server->WaitWindow(kChange));
  KVL_OK(server->Type(kChange, "Kilometros:", "230"));
  KVL_OK(server->Press(kChange, "&Acepta"));
  ASSERT_TRUE(server->WaitWindow(kRoutes));
  ASSERT_TRUE(server->Settle());
  ASSERT_FALSE(server->IsOpen(kChange));
  EXPECT_EQ(StoredRoutes().front(), "1 MTY " + longName);

  KVL_OK(server->Press(kRoutes, "&Modifica"));
  ASSERT_TRUE(server->WaitWindow(kChange));
  KVL_OK(server->PickTab(kChange, "&4) Casetas de Cobro"));
  AddLine(kChange, "?Casetas", {{"?EdCaseta", "6"}});
  KVL_OK(server->Press(kChange, "&Cancela"));
  EXPECT_EQ(Box("No").caption, "Se perderán los cambios!");
  ASSERT_TRUE(server->Settle());
  EXPECT_TRUE(server->IsOpen(kChange));
  KVL_OK(server->Type(kChange, "Descripción:", "SALTILLO"));
  KVL_OK(server->Press(kChange, "&Acepta"));
  const ui::ShownMessage duplicate = Box();
  EXPECT_EQ(duplicate.text, "Agregar este registro crearía un duplicado en la llave: Por Descripción");
  ASSERT_TRUE(server->Settle());
  EXPECT_TRUE(server->IsOpen(kChange));
  EXPECT_TRUE(BoothLinks().empty());
  KVL_OK(server->Press(kChange, "&Cancela"));
  Box("Yes");
  ASSERT_TRUE(server->WaitWindow(kRoutes));
  Finish(kRoutes);
}

// Deleting a route takes its booth lines; fees per packaging or a client's
// freight agreement keep it.
TEST_F(RoutesFormTest, DeletingARouteTakesItsBoothsUnlessFeesOrAgreementsNameIt) {
  StoreRoute(1, "A", "Ruta A");
  StoreRoute(2, "B", "Ruta B");
  StoreRoute(3, "C", "Ruta C");
  LinkBooth(1, 6);
  LinkBooth(2, 6);
  LinkBooth(3, 7);
  Store(Access::KVL03420, [] {
    CEMB.KVL03421 = 2;
    CEMB.KVL03422 = 4;
  });
  Store(Access::KVL02700, [] { MCCTE.KVL02704 = 3; }, true);
  ui::START(BrowseKVL03400);
  ASSERT_TRUE(server->WaitWindow(kRoutes));
  struct Case {
    int row;
    std::string refusedBy;
  };
  for (const Case& c : {Case{3, "KVL02700"}, Case{2, "KVL03420"}, Case{1, ""}}) {
    SCOPED_TRACE(c.row);
    KVL_OK(server->PickRow(kRoutes, "?Browse:1", c.row));
    KVL_OK(server->Press(kRoutes, "&Elimina"));
    Box("Yes");
    if (!c.refusedBy.empty()) {
      const ui::ShownMessage refused = Box();
      EXPECT_EQ(refused.caption, "Error de integridad referencial al eliminar un registro");
      EXPECT_NE(refused.text.find(c.refusedBy), std::string::npos) << refused.text;
    }
    ASSERT_TRUE(server->Settle());
  }
  EXPECT_EQ(Column(kRoutes, 3), (std::vector<std::string>{"Ruta B", "Ruta C"}));
  EXPECT_EQ(BoothLinks(), (std::vector<std::string>{"2:6", "3:7"}));
  Finish(kRoutes);
}

// The list: its tabs and no saved queries; the report title of every tab,
// the city tabs holding the list to the city chosen; the report lists the
// rows shown and counts them.
TEST_F(RoutesFormTest, ListTabsNoQueriesAndTheReportOfEachTab) {
  StoreRoute(1, "B", "Monterrey - Laredo", 1, 2);
  StoreRoute(2, "A", "Laredo - Monterrey", 2, 1);
  ui::START(BrowseKVL03400);
  ASSERT_TRUE(server->WaitWindow(kRoutes));
  ASSERT_TRUE(server->Settle());
  EXPECT_FALSE(server->State(kRoutes, "Querys:"));
  EXPECT_FALSE(server->State(kRoutes, "?QueryDrop"));
  struct Case {
    std::string tab, button, title;
    std::vector<std::string> shown;
  };
  const Case cases[] = {
      {"&1) Por Identificador", "", "Reporte de rutas en orden numérico", {"Monterrey - Laredo", "Laredo - Monterrey"}},
      {"&2) Por Clave", "", "Reporte de rutas ordenado por clave", {"Laredo - Monterrey", "Monterrey - Laredo"}},
      {"&3) Por Descripción", "", "Reporte de rutas en orden alfabético", {"Laredo - Monterrey", "Monterrey - Laredo"}},
      {"&4) Por Origen", "Selecciona Origen", "Reporte de rutas del origen Monterrey", {"Monterrey - Laredo"}},
      {"&5) Por Destino", "Selecciona Destino", "Reporte de rutas al destino Monterrey", {"Laredo - Monterrey"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tab);
    KVL_OK(server->PickTab(kRoutes, c.tab));
    ASSERT_TRUE(server->Settle());
    if (!c.button.empty()) {
      KVL_OK(server->Press(kRoutes, c.button));
      ASSERT_TRUE(server->WaitWindow("Ciudades"));
      KVL_OK(server->PickRow("Ciudades", "?Browse:1", 1));
      KVL_OK(server->Press("Ciudades", "&Selecciona"));
      ASSERT_TRUE(server->WaitWindow(kRoutes));
      ASSERT_TRUE(server->Settle());
    }
    EXPECT_EQ(Column(kRoutes, 3), c.shown);
    const std::vector<std::string> printed = PrintReport(kRoutes);
    EXPECT_TRUE(Has(printed, c.title));
    EXPECT_EQ(Column(kRoutes, 3), c.shown) << "the tab keeps its city after the report";
  }
  const std::vector<std::string> lines = LastPrintedLines();
  EXPECT_NE(std::find_if(lines.begin(), lines.end(),
                         [](const std::string& l) { return l.find("TOTAL DE RUTAS") != std::string::npos &&
                                                           l.find('1') != std::string::npos; }),
            lines.end());
  Finish(kRoutes);
}

// The locators: the id positions the list, key and description keep the
// rows holding the text in any case.
TEST_F(RoutesFormTest, LocatorsOfTheFirstThreeTabs) {
  StoreRoute(1, "MTY1", "Monterrey - Laredo");
  StoreRoute(2, "SAL", "Saltillo - Monterrey");
  StoreRoute(3, "MTY2", "Monterrey - Reynosa");
  ui::START(BrowseKVL03400);
  ASSERT_TRUE(server->WaitWindow(kRoutes));
  ASSERT_TRUE(server->Settle());
  KVL_OK(server->Type(kRoutes, "Identificador:", "2"));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(Cell(kRoutes, server->State(kRoutes, "?Browse:1")->selected, 1), "2");
  struct Case {
    std::string tab, prompt, typed;
    std::vector<std::string> shown;
  };
  const Case cases[] = {{"&2) Por Clave", "Clave:", "mty", {"1", "3"}},
                        {"&3) Por Descripción", "Descripción:", "MONTERREY -", {"1", "3"}},
                        {"&3) Por Descripción", "Descripción:", "rey", {"1", "3", "2"}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    KVL_OK(server->PickTab(kRoutes, c.tab));
    KVL_OK(server->Type(kRoutes, c.prompt, c.typed));
    ASSERT_TRUE(server->Settle());
    EXPECT_EQ(Column(kRoutes, 1), c.shown);
    KVL_OK(server->Type(kRoutes, c.prompt, ""));
  }
  Finish(kRoutes);
}

// The report prints what the route holds: fees per litre of 1,000 or more
// and commissions of 100,000 or more whole, zeros blank, the round trip
// marked.
TEST_F(RoutesFormTest, TheReportPrintsWideFeesWhole) {
  StoreRoute(1, "MTY", "Monterrey - Laredo");
  {
    FileManager& f = *Access::KVL03400;
    f.Open();
    f.ClearBuffer();
    RUTA.KVL03401 = 1;
    ASSERT_EQ(f.TryFetch(KVL03400::PKID_RUTA), Level::Benign);
    RUTA.KVL03405 = 1;
    RUTA.KVL03406 = 230;
    RUTA.KVL03412 = Number::Parse("12345.12345678");
    RUTA.KVL03411 = Number::Parse("123456789.25");
    ASSERT_EQ(f.TryUpdate(), Level::Benign);
    f.Close();
  }
  ui::START(BrowseKVL03400);
  ASSERT_TRUE(server->WaitWindow(kRoutes));
  PrintReport(kRoutes);
  const std::vector<std::string> lines = PrintedAfter("Vacío");
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.front(), "1 MTY Monterrey - Laredo X 230 12,345.12345678 123,456,789.25");
  // The fees per litre and the commissions under their group headings.
  EXPECT_TRUE(Has(LastPrintedLines(), "Cuota por Litro Comisión"));
  Finish(kRoutes);
}

// As a picker a user who is no supervisor needs "Rutas" (or the whole
// catalogs' group); from the menu nothing is asked.
TEST_F(RoutesFormTest, APickerAsksForRoutes) {
  GLO.ENTROSUPER = 0;
  for (const bool granted : {false, true}) {
    SCOPED_TRACE(granted);
    if (granted) Grant("Rutas");
    PickerRun picker;
    picker.Start(BrowseKVL03400, [] { return 0L; });
    ASSERT_TRUE(server->WaitWindow(kRoutes));
    KVL_OK(server->Press(kRoutes, "&Agrega"));
    if (granted) {
      ASSERT_TRUE(server->WaitWindow(kAdd));
      KVL_OK(server->Press(kAdd, "&Cancela"));
      ASSERT_TRUE(server->WaitWindow(kRoutes));
    } else {
      const ui::ShownMessage refused = Box();
      EXPECT_EQ(refused.text, "Verifique sus Permisos de Accesos...");
      EXPECT_EQ(refused.caption, "AVISO");
    }
    KVL_OK(server->Press(kRoutes, "&Cierra"));
    ASSERT_TRUE(picker.Wait());
  }
}

// Viewed, the route's entries, line buttons and "Consulta" are disabled.
TEST_F(RoutesFormTest, AViewedRouteOffersNoChange) {
  StoreRoute(1, "MTY", "Monterrey - Laredo");
  LinkBooth(1, 6);
  ui::START([] {
    Access::KVL03400->Open();
    Access::KVL03400->ClearBuffer();
    RUTA.KVL03401 = 1;
    Access::KVL03400->TryFetch(KVL03400::PKID_RUTA);
    CallWithRequest(Request::View, UpdateKVL03400);
    Access::KVL03400->Close();
  });
  ASSERT_TRUE(server->WaitWindow("View Record"));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(server->RowCount("View Record", "?Casetas"), 1);
  for (const char* control : {"Consulta", "?Peajes:Agrega", "?Embalajes:Modifica", "?Clientes:Elimina",
                              "?Casetas:Agrega"}) {
    SCOPED_TRACE(control);
    ASSERT_TRUE(server->State("View Record", control));
    EXPECT_TRUE(server->State("View Record", control)->disabled);
  }
  KVL_OK(server->Press("View Record", "&Cancela"));
  ASSERT_TRUE(ui::activity::WaitThreadsEnded(std::chrono::seconds(10)));
}

}  // namespace
}  // namespace kvl::test
