// Access permissions as the supervisor keeps them: rows added, changed and
// deleted through the list and its form (the collaborator and the option
// chosen in stand-ins of their pickers), the three tabs and the report, and
// what the permission check answers from the rows written.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

#include "support/catalog_fixture.h"
#include "common/services/permission.h"
#include "frame/access_permissions.h"
#include "tables/collaborators.h"
#include "tables/control.h"
#include "runtime/ui/registry.h"

namespace kvl::test::access_permissions_test {
namespace {

const std::string kList = "Permisos de Accesos", kAdd = "Agrega Registro", kChange = "Modifica Registro";

// A picker stand-in registered under the real picker's name: it leaves the
// row of `choice` in the table's buffer and answers completed, or answers
// cancelled when choice is 0. It runs on the caller's thread, as a picker does.
struct PickerDouble {
  const char* name;
  AccessRef table;
  const storage::KeyDesc* key;
  const char* idField;
  std::atomic<long> choice{0};
  std::atomic<int> calls{0};
  std::atomic<int> lastRequest{-1};
  ui::Procedure saved{};

  void Install() {
    saved = ui::FindProcedure(name);
    ui::RegisterProcedure(name, [this] {
      ++calls;
      lastRequest = GLOBALREQUEST;
      GLOBALREQUEST = 0;
      GLOBALRESPONSE = Response::Cancelled;
      if (choice == 0) return;
      FileManager& t = *table;
      t.Open();
      t.ClearBuffer();
      t.Stored().fields[static_cast<std::size_t>(t.Stored().findField(idField))].setInt(t.Buffer(), choice);
      if (t.TryFetch(*key) == Level::Benign) GLOBALRESPONSE = Response::Completed;
      t.Close();
    });
  }
  void Remove() { ui::RegisterProcedure(name, saved); }
};

class AccessPermissionsTest : public CatalogWindowsTest {
 protected:
  void SetUp() override {
    CatalogWindowsTest::SetUp();
    collaborators.Install();
    options.Install();
    StoreCollaborator(7, "ANA");
    StoreCollaborator(8, "LUIS");
    StoreCollaborator(9, "EVA");
    StoreOption(1, "Catálogos", "Catálogos");
    StoreOption(2, "Catálogos", "Clientes");
    StoreOption(3, "Ventas", "Cancelación de Documentos");
    StoreOption(4, "Ventas", "Ventas");
    StoreOption(5, "Catálogos", "Ciudades");
  }
  void TearDown() override {
    options.Remove();
    collaborators.Remove();
    CatalogWindowsTest::TearDown();
  }

  static void StoreCollaborator(ULONG id, const char* shortName) {
    Access::KVL01600->Open();
    Access::KVL01600->ClearBuffer();
    COL.KVL01601 = id;
    COL.KVL01602 = std::string("Colaborador ") + shortName;
    COL.KVL01603 = 1;
    COL.KVL01604 = shortName;
    ASSERT_EQ(Access::KVL01600->TryInsert(), Level::Benign);
    Access::KVL01600->Close();
  }
  static void StoreOption(LONG id, const char* module, const char* description) {
    Access::KVL91000->Open();
    Access::KVL91000->ClearBuffer();
    OPC.KVL91001 = id;
    OPC.KVL91002 = module;
    OPC.KVL91003 = description;
    ASSERT_EQ(Access::KVL91000->TryInsert(), Level::Benign);
    Access::KVL91000->Close();
  }
  // The stored switch of a pair; -1 when the pair has no row.
  static int Stored(ULONG collaborator, LONG option) {
    Access::KVL91100->Open();
    Access::KVL91100->ClearBuffer();
    ACC.KVL91101 = collaborator;
    ACC.KVL91102 = option;
    const int got = Access::KVL91100->TryFetch(KVL91100::PKUNICA) == Level::Benign ? ACC.KVL91103 : -1;
    Access::KVL91100->Close();
    return got;
  }

  // The value a form shows in the control bound to `use`.
  std::string ValueOf(const std::string& title, const std::string& use) {
    std::string value = "<none>";
    if (const auto form = server->Snapshot(title))
      ui::ForEachControl(*form, [&](const ui::Control& c) {
        if (c.use == use) value = std::string(text::Clip(text::TrimLeft(c.value)));
        return true;
      });
    return value;
  }

  // A row added through the form with both ids typed.
  void AddRow(ULONG collaborator, LONG option, bool allowed) {
    KVL_OK(server->Press(kList, "&Agrega"));
    ASSERT_TRUE(server->WaitWindow(kAdd));
    KVL_OK(server->Type(kAdd, "Colaborador:", std::to_string(collaborator)));
    KVL_OK(server->Type(kAdd, "Opciòn:", std::to_string(option)));
    if (allowed) KVL_OK(server->SetCheck(kAdd, "¿ Accesa ?", true));
    KVL_OK(server->Press(kAdd, "&Acepta"));
    ASSERT_TRUE(server->WaitWindow(kList));
    ASSERT_TRUE(server->Settle());
    ASSERT_FALSE(server->IsOpen(kAdd));
  }
  // The visible row texts: short name, module, description, "SI"/"NO".
  std::vector<std::string> Rows() {
    std::vector<std::string> out;
    for (int r = 1; r <= server->RowCount(kList, "?Browse:1"); ++r)
      out.push_back(Cell(kList, r, 2) + "|" + Cell(kList, r, 5) + "|" + Cell(kList, r, 7));
    return out;
  }

  PickerDouble collaborators{"BrowseKVL01610", Access::KVL01610, &KVL01610::PKID_COLABORADOR, "KVL01601"};
  PickerDouble options{"BrowseKVL91000", Access::KVL91000, &KVL91000::PKIDENTIFICADOR, "KVL91001"};
};

TEST_F(AccessPermissionsTest, RowsAddedChangedAndDeletedThroughTheForm) {
  // Started by its name, as the menu item does.
  const ui::Procedure list = ui::FindProcedure("BrowseKVL91100");
  ASSERT_TRUE(list);
  ui::START(list);
  ASSERT_TRUE(server->WaitWindow(kList));
  EXPECT_EQ(server->RowCount(kList, "?Browse:1"), 0);
  // Administration list: the report button stays enabled, the empty list says so.
  EXPECT_FALSE(server->State(kList, "&Reporte")->disabled);
  KVL_OK(server->Press(kList, "&Reporte"));
  const ui::ShownMessage none = Box();
  EXPECT_EQ(none.text, "No hay registros para imprimir . . . ");

  // Both ids typed: the names are shown beside them, a new row starts denied.
  KVL_OK(server->Press(kList, "&Agrega"));
  ASSERT_TRUE(server->WaitWindow(kAdd));
  EXPECT_FALSE(server->State(kAdd, "¿ Accesa ?")->checked);
  KVL_OK(server->Type(kAdd, "Colaborador:", "8"));
  KVL_OK(server->Type(kAdd, "Opciòn:", "2"));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(ValueOf(kAdd, "ACOL:KVL01604"), "LUIS");
  EXPECT_EQ(ValueOf(kAdd, "OPC:KVL91003"), "Clientes");
  EXPECT_EQ(collaborators.calls, 0);
  KVL_OK(server->SetCheck(kAdd, "¿ Accesa ?", true));
  KVL_OK(server->Press(kAdd, "&Acepta"));
  ASSERT_TRUE(server->WaitWindow(kList));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(Stored(8, 2), 1);
  EXPECT_EQ(Rows(), (std::vector<std::string>{"LUIS|Clientes|SI"}));

  // The look-up button opens the picker with request 4; the chosen row's id replaces the typed one.
  KVL_OK(server->Press(kList, "&Agrega"));
  ASSERT_TRUE(server->WaitWindow(kAdd));
  collaborators.choice = 9;
  KVL_OK(server->Press(kAdd, "..."));  // the collaborator's, the first
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(collaborators.calls, 1);
  EXPECT_EQ(collaborators.lastRequest, Request::Select);
  EXPECT_EQ(text::TrimLeft(server->Text(kAdd, "Colaborador:").text), "9");
  EXPECT_EQ(ValueOf(kAdd, "ACOL:KVL01604"), "EVA");
  // OK with the option still at 0: its picker opens; cancelled, nothing is saved.
  options.choice = 0;
  KVL_OK(server->Press(kAdd, "&Acepta"));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(options.calls, 1);
  EXPECT_TRUE(server->IsOpen(kAdd));
  EXPECT_TRUE(server->HasFocus(kAdd, "Opciòn:"));
  EXPECT_EQ(Stored(9, 0), -1);
  // A typed option that does not exist opens the picker too: cancelled, the
  // focus stays; chosen, its id replaces the typed one.
  KVL_OK(server->Type(kAdd, "Opciòn:", "77"));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(options.calls, 2);
  EXPECT_TRUE(server->HasFocus(kAdd, "Opciòn:"));
  options.choice = 4;
  KVL_OK(server->Type(kAdd, "Opciòn:", "66"));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(options.calls, 3);
  EXPECT_EQ(text::TrimLeft(server->Text(kAdd, "Opciòn:").text), "4");
  EXPECT_EQ(ValueOf(kAdd, "OPC:KVL91003"), "Ventas");
  KVL_OK(server->Press(kAdd, "&Acepta"));
  ASSERT_TRUE(server->WaitWindow(kList));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(Stored(9, 4), 0);
  EXPECT_EQ(Stored(9, 66), -1);

  // The same pair again: refused by the unique key, the form stays open.
  KVL_OK(server->Press(kList, "&Agrega"));
  ASSERT_TRUE(server->WaitWindow(kAdd));
  KVL_OK(server->Type(kAdd, "Colaborador:", "8"));
  KVL_OK(server->Type(kAdd, "Opciòn:", "2"));
  KVL_OK(server->Press(kAdd, "&Acepta"));
  const ui::ShownMessage duplicate = Box();
  EXPECT_EQ(duplicate.caption, "Error de llave duplicada");
  EXPECT_NE(duplicate.text.find("Por Colaborador e Identificador"), std::string::npos) << duplicate.text;
  ASSERT_TRUE(server->Settle());
  EXPECT_TRUE(server->IsOpen(kAdd));
  KVL_OK(server->Press(kAdd, "&Cancela"));
  if (server->WaitDialog(std::chrono::milliseconds(500))) Box("Yes");
  ASSERT_TRUE(server->WaitWindow(kList));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(server->RowCount(kList, "?Browse:1"), 2);

  // Change: the switch cleared is stored as 0.
  KVL_OK(server->PickRow(kList, "?Browse:1", 1));
  KVL_OK(server->Press(kList, "&Modifica"));
  ASSERT_TRUE(server->WaitWindow(kChange));
  EXPECT_TRUE(server->State(kChange, "¿ Accesa ?")->checked);
  KVL_OK(server->SetCheck(kChange, "¿ Accesa ?", false));
  KVL_OK(server->Press(kChange, "&Acepta"));
  ASSERT_TRUE(server->WaitWindow(kList));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(Stored(8, 2), 0);
  EXPECT_EQ(Rows(), (std::vector<std::string>{"LUIS|Clientes|NO", "EVA|Ventas|NO"}));

  // Delete: confirmed once, the one row goes.
  KVL_OK(server->PickRow(kList, "?Browse:1", 2));
  KVL_OK(server->Press(kList, "&Elimina"));
  EXPECT_EQ(Box("Yes").caption, "Confirmar Eliminación");
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(Stored(9, 4), -1);
  EXPECT_EQ(Stored(8, 2), 0);
  EXPECT_EQ(Rows(), (std::vector<std::string>{"LUIS|Clientes|NO"}));
  CloseList(kList, "&Cierra");
}

TEST_F(AccessPermissionsTest, TabsHoldTheListToACollaboratorOrAnOptionAndTitleTheReport) {
  ui::START(BrowseKVL91100);
  ASSERT_TRUE(server->WaitWindow(kList));
  AddRow(7, 1, true);
  AddRow(7, 3, false);
  AddRow(8, 2, true);
  AddRow(8, 3, true);
  AddRow(9, 2, false);

  // Tab 1: every row of every collaborator, none named on the report's rows.
  std::vector<std::string> page = PrintReport(kList);
  EXPECT_TRUE(Has(page, "Reporte de Permisos de Accesos ordenado por Identificador"));
  EXPECT_TRUE(Has(page, "Cancelación de Documentos"));
  EXPECT_TRUE(Has(page, "Catálogos"));
  EXPECT_FALSE(Has(page, "ANA"));
  EXPECT_FALSE(Has(page, "LUIS"));

  // Tab 2 takes the collaborator of the highlighted row.
  KVL_OK(server->PickRow(kList, "?Browse:1", 3));  // LUIS, Clientes
  KVL_OK(server->PickTab(kList, "&2) Por Colaborador"));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(Rows(), (std::vector<std::string>{"LUIS|Clientes|SI", "LUIS|Cancelación de Documentos|SI"}));

  // The tab's button: the chosen collaborator's rows, his name beside it and in the title.
  collaborators.choice = 7;
  KVL_OK(server->Press(kList, "Selecciona Colaborador"));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(collaborators.lastRequest, Request::Select);
  EXPECT_EQ(Rows(), (std::vector<std::string>{"ANA|Catálogos|SI", "ANA|Cancelación de Documentos|NO"}));
  page = PrintReport(kList);
  EXPECT_TRUE(Has(page, "Reporte de Permisos de Accesos del Colaborador ANA"));
  EXPECT_TRUE(Has(page, "Catálogos"));
  EXPECT_FALSE(Has(page, "Clientes"));
  // After the report the list still shows his rows; a cancelled pick keeps them.
  EXPECT_EQ(server->RowCount(kList, "?Browse:1"), 2);
  collaborators.choice = 0;
  KVL_OK(server->Press(kList, "Selecciona Colaborador"));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(Rows(), (std::vector<std::string>{"ANA|Catálogos|SI", "ANA|Cancelación de Documentos|NO"}));

  // Tab 3: the option of the highlighted row, then the one chosen.
  KVL_OK(server->PickRow(kList, "?Browse:1", 2));  // ANA, Cancelación de Documentos
  KVL_OK(server->PickTab(kList, "&3) Por Opción"));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(Rows(), (std::vector<std::string>{"ANA|Cancelación de Documentos|NO",
                                              "LUIS|Cancelación de Documentos|SI"}));
  options.choice = 2;
  KVL_OK(server->Press(kList, "Selecciona Opción"));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(Rows(), (std::vector<std::string>{"LUIS|Clientes|SI", "EVA|Clientes|NO"}));
  page = PrintReport(kList);
  EXPECT_TRUE(Has(page, "Reporte de Permisos de Accesos de la opción Clientes"));
  EXPECT_TRUE(Has(page, "SI"));
  EXPECT_TRUE(Has(page, "NO"));
  CloseList(kList, "&Cierra");
}

// The rows the form writes are what the permission check reads.
TEST_F(AccessPermissionsTest, RowsWrittenDecideThePermissionCheck) {
  ui::START(BrowseKVL91100);
  ASSERT_TRUE(server->WaitWindow(kList));
  AddRow(7, 1, true);   // ANA: every catalog ...
  AddRow(7, 2, false);  // ... but clients
  AddRow(8, 4, true);   // LUIS: the sales actions
  AddRow(9, 5, true);   // EVA: cities only
  CloseList(kList, "&Cierra");

  struct Case {
    const char* option;
    const char* group;
    const char* user;
    BYTE expected;
  };
  const Case cases[] = {
      {"Ciudades", "Catálogos", "7", 1},                   // by the group's row
      {"Clientes", "Catálogos", "7", 0},                   // the option's own row wins
      {"Cancelación de Documentos", "Ventas", "7", 0},     // no row for either
      {"Cancelación de Documentos", "Ventas", "8", 1},     // by the group's row
      {"Clientes", "Catálogos", "8", 0},                   // another group's row counts not
      {"Ciudades", "Catálogos", "9", 1},                   // the option's own row
      {"Clientes", "Catálogos", "9", 0},                   // and nothing else
      {"Ciudades   ", "Catálogos", "9", 1},                // trailing blanks ignored
      {"ciudades", "Catálogos", "9", 0},                   // case as it is
      {"Ciudades", "Catálogos", "10", 0},                  // a user without rows
  };
  // Answered alike whether the caller has the access tables open or not
  // (a list asks without opening them).
  for (bool callerOpens : {true, false}) {
    if (callerOpens) {
      Access::KVL91100->Open();
      Access::KVL91000->Open();
    }
    for (const Case& c : cases)
      EXPECT_EQ(ObtienePermiso(c.option, c.group, c.user), c.expected)
          << c.option << " / " << c.group << " for " << c.user << (callerOpens ? "" : " (tables not open)");
    if (callerOpens) {
      Access::KVL91000->Close();
      Access::KVL91100->Close();
    }
  }
}

}  // namespace
}  // namespace kvl::test
