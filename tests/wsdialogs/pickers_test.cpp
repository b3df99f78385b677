// The pickers of the workshop and article documents driven as a user does:
// the work orders that may be documented in every tab, header order and
// saved query, the order chosen in the buffers; the consignees of the
// document's client only; the source document taken into the caller's
// document.
#include "documents/workshop/pickers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "runtime/abc/xplore/queries.h"
#include "runtime/ui/registry.h"
#include "support/catalog_fixture.h"
#include "support/outcome.h"
#include "support/page_plans.h"
#include "support/scoped_procedure.h"
#include "tables/catalogs.h"
#include "tables/clients.h"
#include "tables/collaborators.h"
#include "tables/documents.h"
#include "tables/drivers_routes.h"
#include "tables/receivables.h"
#include "tables/sales.h"
#include "tables/suppliers.h"
#include "tables/units.h"
#include "tables/work_orders.h"
#include "documents/workshop/dialogs.h"

namespace kvl::test::pickers_test {
namespace {

constexpr const char* kOrders = "Ordenes de Mantenimiento";
constexpr const char* kList = "?Browse:1";

struct Order {
  ULONG id;
  ULONG delivered;
  const char* kind;
  ULONG equipment;
  BYTE cancelled = 0;
  const char* series = "";
  ULONG folio = 0;
};

class WorkshopPickers : public CatalogWindowsTest {
 protected:
  void SetUp() override {
    CatalogWindowsTest::SetUp();
    GLO.NOMBRES[1] = "Unidad";
    GLO.NOMBRES[2] = "Remolque";
    xplore::SetQueryStore(folder + "KvlQuerys.INI");
  }
  template <class Fill>
  void Store(AccessRef table, Fill fill) {
    FileManager& f = *table;
    ASSERT_EQ(f.Open(), Level::Benign);
    f.ClearBuffer();
    fill();
    ASSERT_EQ(f.TryInsert(), Level::Benign);
    f.Close();
  }
  // A unit and a trailer sharing id 5, a collaborator and a supplier; the
  // orders given, all of them for that collaborator and supplier.
  void Seed(const std::vector<Order>& orders) {
    Store(Access::KVL03210, [] {
      UNI.KVL03211 = 5;
      UNI.KVL03212 = "ECO-5";
    });
    Store(Access::KVL03310, [] {
      REM.KVL03311 = 5;
      REM.KVL03312 = "CAJA-5";
    });
    Store(Access::KVL01600, [] {
      COL.KVL01601 = 3;
      COL.KVL01602 = "Mecánico Tres";
    });
    Store(Access::KVL00400, [] {
      PRO.KVL00401 = 7;
      PRO.KVL00402 = "Refaccionaria Siete";
    });
    for (const Order& o : orders)
      Store(Access::KVL09800, [&o] {
        EMAN.KVL09801 = o.id;
        EMAN.KVL09802 = 80000 + o.id;
        EMAN.KVL09804 = o.delivered;
        EMAN.KVL09805 = o.kind;
        EMAN.KVL09806 = o.equipment;
        EMAN.KVL09807 = 100 * o.id;
        EMAN.KVL09808 = 3;
        EMAN.KVL09809 = 7;
        EMAN.KVL09819 = o.cancelled;
        EMAN.KVL09823 = o.series;
        EMAN.KVL09824 = o.folio;
      });
  }
  std::vector<std::string> Ids() { return Column(kOrders, 1); }

  PickerRun run;
};

const std::vector<Order> kOrdersSeeded = {
    {1, 0, "Unidad", 5},                     // open
    {2, 81000, "Unidad", 5, 1},              // delivered, cancelled
    {3, 81000, "Unidad", 5, 0, "FAC", 10},   // documented
    {4, 81000, "Unidad", 5},                 // eligible
    {5, 81000, "Unidad", 5, 0, "FAC", 0},    // series without folio: eligible
    {6, 81000, "Tractor", 5},                // a noun no longer in use
    {7, 81000, "Remolque", 5}};              // the trailer sharing the unit's id

// Only delivered, uncancelled, undocumented orders, in every tab; the
// equipment tabs keep to their kind (the trailer's order not under the
// unit that shares its id, a kind of neither noun in neither); a header sort
// and a saved query keep the rule.
TEST_F(WorkshopPickers, OnlyOrdersThatMayBeDocumentedInEveryTab) {
  Seed(kOrdersSeeded);
  run.Start(workshop::SelectKVL09800, [] { return static_cast<long>(EMAN.KVL09801); });
  ASSERT_TRUE(server->WaitWindow(kOrders));
  ASSERT_TRUE(server->Settle());
  const std::vector<std::string> all = {"4", "5", "6", "7"};
  EXPECT_EQ(Ids(), all);
  struct Case {
    const char* tab;
    std::vector<std::string> ids;
  };
  const Case cases[] = {{"&2) Por Fecha de Operación", all},
                        {"&3) Por Colaborador", all},
                        {"&4) Por Unidad", {"4", "5"}},
                        {"&5) Por Remolque", {"7"}},
                        {"&6) Por Proveedor", all},
                        {"&1) Por Identificador", all}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tab);
    KVL_OK(server->PickTab(kOrders, c.tab));
    ASSERT_TRUE(server->Settle());
    std::vector<std::string> ids = Ids();
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(ids, c.ids);
  }
  // By operation date, both ways: the same orders.
  KVL_OK(server->ClickHeader(kOrders, kList, 2));
  EXPECT_EQ(Ids(), all);
  KVL_OK(server->ClickHeader(kOrders, kList, 2));
  EXPECT_EQ(Ids(), (std::vector<std::string>{"7", "6", "5", "4"}));
  CloseList(kOrders, "&Cierra");
  EXPECT_EQ(run.response, Response::Cancelled);

  // A query of the work-order list, here too, with the rule kept.
  ASSERT_GT(xplore::Queries().Save("BROWSEKVL09800", 0, "Kilometraje alto", "EMAN:KVL09807 >= 300"), 0);
  run.response = -1;
  run.Start(workshop::SelectKVL09800, [] { return static_cast<long>(EMAN.KVL09801); });
  ASSERT_TRUE(server->WaitWindow(kOrders));
  KVL_OK(server->PickEntry(kOrders, "Query:", "KILOMETRAJE ALTO"));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(Ids(), (std::vector<std::string>{"4", "5", "6", "7"}));
  // Deleted here, deleted for the work-order list.
  KVL_OK(server->Key(kOrders, ui::key::Delete, "Query:"));
  ASSERT_TRUE(server->Settle());
  if (server->PendingMessage()) KVL_OK(server->Answer("Yes"));
  ASSERT_TRUE(server->Settle());
  EXPECT_TRUE(xplore::Queries().List("BROWSEKVL09800").empty());
  CloseList(kOrders, "&Cierra");
}

// The columns in their order; no action but choosing; the chosen order and
// both equipment rows of its id in the buffers, response 1.
TEST_F(WorkshopPickers, ChosenOrderIsInTheBuffers) {
  Seed(kOrdersSeeded);
  run.Start(workshop::SelectKVL09800, [] { return static_cast<long>(EMAN.KVL09801); });
  ASSERT_TRUE(server->WaitWindow(kOrders));
  ASSERT_TRUE(server->Settle());
  const std::optional<ui::WindowModel> shown = server->Snapshot(kOrders);
  ASSERT_TRUE(shown);
  std::vector<std::string> headers;
  for (const ui::Column& c : ui::FindControl(*shown, catalog::kListControl)->columns) headers.push_back(c.header);
  headers.resize(15);
  EXPECT_EQ(headers, (std::vector<std::string>{"Iden.", "F.Operación", "F.Promesa", "F.Entrega", "T. Equipo", "Equipo",
                                               "Número económico", "Número económico", "Kilometraje",
                                               "Horas Servicio", "Colaborador", "Colaborador", "Proveedor",
                                               "Proveedor", "¿ Orden Cancelada ?"}));
  for (const char* absent : {"&Agrega", "&Modifica", "&Elimina", "&Reporte"}) {
    const auto s = server->State(kOrders, absent);
    EXPECT_TRUE(!s || s->hidden || s->disabled) << absent;
  }
  const auto select = server->State(kOrders, "&Selecciona");
  ASSERT_TRUE(select);
  EXPECT_FALSE(select->hidden);
  KVL_OK(server->ActivateRow(kOrders, kList, 4));
  ASSERT_TRUE(run.Wait());
  EXPECT_EQ(run.response, Response::Completed);
  EXPECT_EQ(run.chosen, 7);

  // What the workshop form takes from the buffers: the order's kind,
  // equipment and kilometres, and the unit's or trailer's number.
  std::atomic<bool> done{false};
  std::string taken;
  ui::START([&] {
    GLOBALREQUEST = Request::Select;
    workshop::SelectKVL09800();
    taken = std::to_string(GLOBALRESPONSE) + " " + std::to_string(EMAN.KVL09801) + " " +
            std::string(EMAN.KVL09805.Clip()) + " " + std::to_string(EMAN.KVL09806) + " " +
            std::to_string(EMAN.KVL09807) + " " + std::string(UNI.KVL03212.Clip()) + " " +
            std::string(REM.KVL03312.Clip()) + " " + std::string(COL.KVL01602.Clip()) + " " +
            std::string(PRO.KVL00402.Clip()) + " " + std::to_string(GLOBALREQUEST);
    done = true;
  });
  ASSERT_TRUE(server->WaitWindow(kOrders));
  ASSERT_TRUE(server->Settle());
  KVL_OK(server->PickRow(kOrders, kList, 1));
  KVL_OK(server->Press(kOrders, "&Selecciona"));
  for (int i = 0; i < 500 && !done; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  ASSERT_TRUE(done);
  EXPECT_EQ(taken, "1 4 Unidad 5 400 ECO-5 CAJA-5 Mecánico Tres Refaccionaria Siete 0");
}

// No order to document: an empty list that can only be closed.
TEST_F(WorkshopPickers, NothingEligibleGivesAnEmptyList) {
  Seed({{1, 0, "Unidad", 5}, {2, 81000, "Unidad", 5, 1}});
  run.Start(workshop::SelectKVL09800, [] { return static_cast<long>(EMAN.KVL09801); });
  ASSERT_TRUE(server->WaitWindow(kOrders));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(server->RowCount(kOrders, kList), 0);
  CloseList(kOrders, "&Cierra");
  EXPECT_EQ(run.response, Response::Cancelled);
}

// Every tab reads its page through the key of the orders to document: the
// statement searches that key and never walks the orders, so the opening
// takes the same time however many orders the workshop has closed.
TEST_F(WorkshopPickers, EveryTabReadsTheOrdersToDocumentThroughTheirKey) {
  Seed(kOrdersSeeded);
  std::vector<PagePlan> plans;
  std::atomic<bool> done{false};
  ui::START([&] {
    GLOBALREQUEST = Request::Select;
    workshop::SelectKVL09800();
    plans = PagePlansOf("KVL09800");
    done = true;
  });
  ASSERT_TRUE(server->WaitWindow(kOrders));
  ASSERT_TRUE(server->Settle());
  for (const char* tab : {"&2) Por Fecha de Operación", "&3) Por Colaborador", "&4) Por Unidad", "&5) Por Remolque",
                          "&6) Por Proveedor"}) {
    KVL_OK(server->PickTab(kOrders, tab));
    ASSERT_TRUE(server->Settle());
  }
  CloseList(kOrders, "&Cierra");
  for (int i = 0; i < 500 && !done; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  ASSERT_TRUE(done);
  // A statement for each order the tabs read (the unit and trailer tabs share theirs).
  ASSERT_GE(plans.size(), 5u);
  for (const PagePlan& plan : plans) {
    EXPECT_TRUE(PlanSays(plan, "SEARCH m USING INDEX KVL09800__AKPORDOCUMENTAR (KVL09824=? AND KVL09819=? AND KVL09804>?)"))
        << PlanText(plan);
    EXPECT_FALSE(PlanSays(plan, "SCAN m")) << PlanText(plan);
  }
}

// --- Consignees of the document's client ------------------------------------------

constexpr const char* kConsignees = "Consignatarios";

struct Consignee {
  ULONG client;
  const char* key;
  ULONG number;
  const char* name;
  ULONG city, state;
};

// Only the consignees of the client lent by the form, in every tab (a blank
// key only those with a blank key); chosen, response 1 with the row.
TEST_F(WorkshopPickers, ConsigneesOfTheDocumentsClientOnly) {
  const Consignee rows[] = {{10, "", 1, "Planta Norte", 1, 19},  {10, "", 2, "Planta Sur", 2, 19},
                            {10, "X", 3, "Otra llave", 1, 19},   {20, "", 1, "Otro cliente", 1, 19},
                            {10, "", 4, "Sin ciudad", 99, 98}};
  Store(Access::KVL01200, [] {
    CCIU.KVL01201 = 1;
    CCIU.KVL01202 = "Monterrey";
  });
  Store(Access::KVL01200, [] {
    CCIU.KVL01201 = 2;
    CCIU.KVL01202 = "Saltillo";
  });
  Store(Access::KVL01300, [] {
    CEST.KVL01301 = 19;
    CEST.KVL01302 = "Nuevo León";
  });
  for (const Consignee& c : rows)
    Store(Access::KVL02300, [&c] {
      CNSG.KVL02301 = c.client;
      CNSG.KVL02301A = c.key;
      CNSG.KVL02302 = c.number;
      CNSG.KVL02303 = c.name;
      CNSG.KVL02308 = c.city;
      CNSG.KVL02309 = c.state;
    });
  waybill::ModVariables mod;
  mod.CLIENTE = 10;
  std::atomic<int> response{-1};
  std::atomic<long> chosen{0};
  ui::START([&] {
    workshop::LendValues loan(mod);
    GLOBALREQUEST = Request::Select;
    workshop::BrowseKVL02300A();
    chosen = CNSG.KVL02302;
    response = GLOBALRESPONSE;
  });
  ASSERT_TRUE(server->WaitWindow(kConsignees));
  ASSERT_TRUE(server->Settle());
  const auto names = [this] { return Column(kConsignees, 5); };
  EXPECT_EQ(names(), (std::vector<std::string>{"Planta Norte", "Planta Sur", "Sin ciudad"}));
  EXPECT_EQ(Cell(kConsignees, 3, 11), "");  // a city without a catalog row: no name
  // Tab 2 first holds to the highlighted consignee's city.
  KVL_OK(server->PickTab(kConsignees, "&2) Por Ciudad"));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(names(), (std::vector<std::string>{"Planta Norte"}));
  KVL_OK(server->PickTab(kConsignees, "&3) Por Estado"));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(names(), (std::vector<std::string>{"Planta Norte", "Planta Sur"}));
  KVL_OK(server->PickTab(kConsignees, "&1) Por Consignatario"));
  ASSERT_TRUE(server->Settle());
  EXPECT_FALSE(server->State(kConsignees, "Reporte").has_value() && !server->State(kConsignees, "Reporte")->hidden);
  KVL_OK(server->ActivateRow(kConsignees, kList, 2));
  for (int i = 0; i < 500 && response < 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_EQ(response, Response::Completed);
  EXPECT_EQ(chosen, 2);
}

// --- Source document ------------------------------------------------------------------

constexpr const char* kDocuments = "Selecciona Documento";

// The window starts on the client of the caller's document and lists only
// its documents; the one chosen becomes the caller's source document, the
// rest of the caller's document untouched; closed, nothing changes.
TEST_F(WorkshopPickers, SourceDocumentOfTheClientGoesIntoTheCallersDocument) {
  Store(Access::KVL01000, [] { CCAR.KVL01001 = "Numérica"; });
  for (const auto& [number, name] : {std::pair<ULONG, const char*>{10, "Aceros del Norte"}, {20, "Cementos"}})
    Store(Access::KVL00100, [number, name] {
      CTE.KVL00101 = number;
      CTE.KVL00102 = name;
    });
  const struct {
    const char* type;
    ULONG folio, client;
  } documents[] = {{"FAC", 1, 10}, {"FAC", 2, 20}, {"NCR", 3, 10}, {"TAL", 4, 10}};
  for (const auto& d : documents)
    Store(Access::KVL02800, [&d] {
      MDOC.KVL02801 = d.type;
      MDOC.KVL02802 = d.folio;
      MDOC.KVL02803 = d.client;
    });
  for (const bool choose : {true, false}) {
    SCOPED_TRACE(choose ? "chosen" : "closed");
    std::atomic<bool> done{false};
    KVL02800 after{};
    ui::START([&] {
      MDOC = KVL02800{};
      MDOC.KVL02801 = "TAL";
      MDOC.KVL02802 = 4;
      MDOC.KVL02803 = 10;
      MDOC.KVL02807 = "OLD";
      MDOC.KVL02808 = 9;
      workshop::SeleccionaDocumento();
      after = MDOC;
      done = true;
    });
    ASSERT_TRUE(server->WaitWindow(kDocuments));
    ASSERT_TRUE(server->Settle());
    EXPECT_EQ(Shown(kDocuments, "LOC:CTETXT"), "Aceros del Norte");
    std::vector<std::string> listed;
    for (int r = 1; r <= server->RowCount(kDocuments, kList); ++r)
      listed.push_back(Cell(kDocuments, r, 1) + Cell(kDocuments, r, 2));
    EXPECT_EQ(listed, (std::vector<std::string>{"FAC1", "NCR3", "TAL4"}));
    // Another client typed: its documents.
    KVL_OK(server->Type(kDocuments, "LOC:NCLIENTE", "20"));
    ASSERT_TRUE(server->Settle());
    EXPECT_EQ(Shown(kDocuments, "LOC:CTETXT"), "Cementos");
    EXPECT_EQ(server->RowCount(kDocuments, kList), 1);
    if (choose)
      KVL_OK(server->ActivateRow(kDocuments, kList, 1));
    else
      KVL_OK(server->CloseBox(kDocuments));
    for (int i = 0; i < 500 && !done; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_TRUE(done);
    EXPECT_EQ(after.KVL02801.Clip(), "TAL");
    EXPECT_EQ(after.KVL02802, 4u);
    EXPECT_EQ(after.KVL02807.Clip(), choose ? "FAC" : "OLD");
    EXPECT_EQ(after.KVL02808, choose ? 2u : 9u);
  }
}

}  // namespace
}  // namespace kvl::test

namespace kvl::test::pickers_test {
namespace {

// The client look-up of the source-document window: 0 or a blank key looks
// nothing up; a client that does not exist opens the client list (nothing
// chosen: no client, no documents); by key where the installation keys
// clients so, the number entry hidden.
TEST_F(WorkshopPickers, SourceDocumentClientLookUp) {
  for (const char* kind : {"Numérica", "Alfanumérica"}) {
    SCOPED_TRACE(kind);
    const bool numeric = std::string(kind) == "Numérica";
    Access::KVL01000->Open();
    Access::KVL01000->Set();
    const bool found = Access::KVL01000->TryNext() == Level::Benign;
    if (!found) Access::KVL01000->ClearBuffer();
    CCAR.KVL01001 = kind;
    ASSERT_EQ(found ? Access::KVL01000->TryUpdate() : Access::KVL01000->TryInsert(), Level::Benign);
    Access::KVL01000->Close();
    if (!found) {
      Store(Access::KVL00100, [] {
        CTE.KVL00101 = 0;
        CTE.KVL00101A = "VID";
        CTE.KVL00102 = "Vidrios del Bajío";
      });
      Store(Access::KVL02800, [] {
        MDOC.KVL02801 = "FAC";
        MDOC.KVL02802 = 8;
        MDOC.KVL02803A = "VID";
      });
    }
    std::atomic<int> listed{0};
    ScopedProcedure clients("BrowseKVL00100", [&listed] {
      ++listed;
      GLOBALRESPONSE = Response::Cancelled;
    });
    std::atomic<bool> done{false};
    ui::START([&] {
      MDOC = KVL02800{};
      workshop::SeleccionaDocumento();
      done = true;
    });
    ASSERT_TRUE(server->WaitWindow(kDocuments));
    ASSERT_TRUE(server->Settle());
    EXPECT_EQ(server->State(kDocuments, "LOC:NCLIENTE")->hidden, !numeric);
    EXPECT_EQ(server->State(kDocuments, "LOC:ACLIENTE")->hidden, numeric);
    EXPECT_EQ(server->RowCount(kDocuments, kList), 0);
    const char* entry = numeric ? "LOC:NCLIENTE" : "LOC:ACLIENTE";
    KVL_OK(server->Type(kDocuments, entry, numeric ? "0" : ""));
    ASSERT_TRUE(server->Settle());
    EXPECT_EQ(listed, 0);
    EXPECT_EQ(Shown(kDocuments, "LOC:CTETXT"), "");
    KVL_OK(server->Type(kDocuments, entry, numeric ? "55" : "NOHAY"));
    ASSERT_TRUE(server->Settle());
    EXPECT_EQ(listed, 1);
    EXPECT_EQ(Shown(kDocuments, "LOC:CTETXT"), "");
    EXPECT_EQ(server->RowCount(kDocuments, kList), 0);
    if (!numeric) {
      KVL_OK(server->Type(kDocuments, entry, "VID"));
      ASSERT_TRUE(server->Settle());
      EXPECT_EQ(Shown(kDocuments, "LOC:CTETXT"), "Vidrios del Bajío");
      EXPECT_EQ(server->RowCount(kDocuments, kList), 1);
    }
    KVL_OK(server->CloseBox(kDocuments));
    for (int i = 0; i < 500 && !done; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_TRUE(done);
  }
}

}  // namespace
}  // namespace kvl::test
