// The system options list as the supervisor works it: add, change and
// delete through the form, the module tab and the report's titles, and the
// list as the options picker.
#include <atomic>

#include "frame/admin_lists.h"
#include "runtime/abc/error/request.h"
#include "tests/admin/admin_fixture.h"
#include "tables/control.h"

namespace kvl::test::options_test {
namespace {

const std::string kOptions = "Opciones del Sistema";

class OptionsTest : public AdminTest {
 protected:
  static void StoreOption(LONG id, const std::string& module, const std::string& description) {
    Access::KVL91000->Open();
    Access::KVL91000->ClearBuffer();
    OPC.KVL91001 = id;
    OPC.KVL91002 = module;
    OPC.KVL91003 = description;
    ASSERT_EQ(Access::KVL91000->TryInsert(), Level::Benign);
    Access::KVL91000->Close();
  }
  // "module|description", or "<none>".
  static std::string StoredOption(LONG id) {
    Access::KVL91000->Open();
    Access::KVL91000->ClearBuffer();
    OPC.KVL91001 = id;
    std::string s = Access::KVL91000->TryFetch(KVL91000::PKIDENTIFICADOR) == Level::Benign
                        ? std::string(text::Clip(OPC.KVL91002.View())) + "|" + std::string(text::Clip(OPC.KVL91003.View()))
                        : "<none>";
    Access::KVL91000->Close();
    return s;
  }
  static void StorePermission(ULONG user, LONG option) {
    Access::KVL91100->Open();
    Access::KVL91100->ClearBuffer();
    ACC.KVL91101 = user;
    ACC.KVL91102 = option;
    ACC.KVL91103 = 1;
    ASSERT_EQ(Access::KVL91100->TryInsert(), Level::Benign);
    Access::KVL91100->Close();
  }
  void Seed() {
    StoreOption(1, "Ventas", "Clientes");
    StoreOption(2, "Archivo", "Empresas");
    StoreOption(3, "Ventas", "Ventas");
    StoreOption(5, "Catálogos", "Motivos de Baja");
  }
};

TEST_F(OptionsTest, AddChangeAndDeleteThroughTheFormWithoutHoldingTheRow) {
  Seed();
  StorePermission(8, 1);
  ui::START(BrowseKVL91000);
  ASSERT_TRUE(server->WaitWindow(kOptions));
  // Tab 1 lists by description; nothing to select from the menu.
  EXPECT_EQ(Column(kOptions, 2), (std::vector<std::string>{"Clientes", "Empresas", "Motivos de Baja", "Ventas"}));
  EXPECT_TRUE(server->State(kOptions, "&Selecciona")->hidden);

  // Insert: the next id, read-only; the module proposed is "Archivo"; a
  // repeated description is taken.
  KVL_OK(server->Press(kOptions, "&Agrega"));
  const std::string add = "Agrega Opción del Sistema";
  ASSERT_TRUE(server->WaitWindow(add));
  EXPECT_EQ(text::TrimLeft(server->Text(add, "Identificador:").text), "6");
  EXPECT_TRUE(server->State(add, "Identificador:")->readOnly);
  EXPECT_EQ(text::Clip(server->Text(add, "Módulo:").text), "Archivo");
  KVL_OK(server->PickEntry(add, "Módulo:", "Utilerías"));
  KVL_OK(server->Type(add, "Descripción", "Clientes"));
  KVL_OK(server->Press(add, "&Acepta"));
  ASSERT_TRUE(server->WaitWindow(kOptions));
  ASSERT_FALSE(server->IsOpen(add));
  EXPECT_EQ(StoredOption(6), "Utilerías|Clientes");
  EXPECT_EQ(Column(kOptions, 2),
            (std::vector<std::string>{"Clientes", "Clientes", "Empresas", "Motivos de Baja", "Ventas"}));

  // Change a row another station holds: the form opens all the same.
  Access::KVL91000->Open();
  Access::KVL91000->ClearBuffer();
  OPC.KVL91001 = 2;
  ASSERT_EQ(Access::KVL91000->TryFetch(KVL91000::PKIDENTIFICADOR), Level::Benign);
  ASSERT_EQ(Access::KVL91000->Hold(0), Level::Benign);
  KVL_OK(server->PickRow(kOptions, "?Browse:1", 3));
  KVL_OK(server->Press(kOptions, "&Modifica"));
  const std::string change = "Modifica Opción del Sistema";
  ASSERT_TRUE(server->WaitWindow(change));
  EXPECT_FALSE(server->PendingMessage());
  Access::KVL91000->Release();
  Access::KVL91000->Close();
  EXPECT_EQ(text::Clip(server->Text(change, "Descripción").text), "Empresas");
  KVL_OK(server->Type(change, "Descripción", "Empresas y Sucursales"));
  KVL_OK(server->Press(change, "&Acepta"));
  ASSERT_TRUE(server->WaitWindow(kOptions));
  ASSERT_FALSE(server->IsOpen(change));
  EXPECT_EQ(StoredOption(2), "Archivo|Empresas y Sucursales");

  // Delete an option a permission row refers to: refused, it stays.
  KVL_OK(server->PickRow(kOptions, "?Browse:1", 1));
  ASSERT_EQ(Cell(kOptions, 1, 1), "1");
  KVL_OK(server->Press(kOptions, "&Elimina"));
  EXPECT_EQ(Box("Yes").caption, "Confirmar Eliminación");
  EXPECT_EQ(Box().caption, "Error de integridad referencial al eliminar un registro");
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(StoredOption(1), "Ventas|Clientes");

  // A free one goes.
  KVL_OK(server->PickRow(kOptions, "?Browse:1", 4));
  ASSERT_EQ(Cell(kOptions, 4, 2), "Motivos de Baja");
  KVL_OK(server->Press(kOptions, "&Elimina"));
  EXPECT_EQ(Box("Yes").caption, "Confirmar Eliminación");
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(StoredOption(5), "<none>");
  EXPECT_EQ(server->RowCount(kOptions, "?Browse:1"), 4);
  CloseList(kOptions);
}

// The report's title follows the tab; tab 3 shows and prints the chosen
// module's options only, and an empty module still lets the report answer.
TEST_F(OptionsTest, TheModuleTabAndTheReportTitles) {
  Seed();
  ui::START(BrowseKVL91000);
  ASSERT_TRUE(server->WaitWindow(kOptions));

  // Tab 1 with text typed: only descriptions holding it, any case.
  KVL_OK(server->Type(kOptions, "Descripción:", "ENTE"));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(Column(kOptions, 2), (std::vector<std::string>{"Clientes"}));
  std::vector<std::string> page = PrintReport(kOptions);
  EXPECT_TRUE(Has(page, "Reporte de opciones del sistema ordenado por Descripción"));
  EXPECT_TRUE(Has(page, "Clientes"));
  EXPECT_FALSE(Has(page, "Empresas"));

  KVL_OK(server->PickTab(kOptions, "&2) Por Identificador"));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(Column(kOptions, 1), (std::vector<std::string>{"1", "2", "3", "5"}));
  page = PrintReport(kOptions);
  EXPECT_TRUE(Has(page, "Reporte de opciones del sistema ordenado por Identificador"));

  // Tab 3 opens on "Archivo".
  KVL_OK(server->PickTab(kOptions, "&3) Por Módulo"));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(Column(kOptions, 2), (std::vector<std::string>{"Empresas"}));
  KVL_OK(server->PickEntry(kOptions, "Módulo:", "Ventas"));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(Column(kOptions, 2), (std::vector<std::string>{"Clientes", "Ventas"}));
  page = PrintReport(kOptions);
  EXPECT_TRUE(Has(page, "Reporte de opciones del sistema del Módulo Ventas"));
  EXPECT_TRUE(Has(page, "Clientes"));
  EXPECT_FALSE(Has(page, "Empresas"));
  EXPECT_FALSE(Has(page, "Motivos de Baja"));

  // A module with no options: an empty list, the report button still
  // enabled, and the report says there is nothing to print.
  KVL_OK(server->PickEntry(kOptions, "Módulo:", "Taxis"));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(server->RowCount(kOptions, "?Browse:1"), 0);
  EXPECT_FALSE(server->State(kOptions, "&Reporte")->disabled);
  KVL_OK(server->Press(kOptions, "&Reporte"));
  EXPECT_EQ(Box().text, "No hay registros para imprimir . . . ");
  ASSERT_TRUE(server->Settle());
  CloseList(kOptions);
}

// The picker: "&Selecciona" answers 1 with the option in the caller's
// buffer; "&Cierra" answers 2. A user who is not a supervisor is asked
// nothing and keeps every button.
TEST_F(OptionsTest, AsThePickerOfTheCallersThread) {
  Seed();
  GLO.ENTROSUPER = 0;
  std::atomic<int> response{-1};
  std::atomic<LONG> chosen{-1};
  const auto pick = [&] {
    ui::START([&] {
      Relate::KVL91000->Open();
      Access::KVL91000->ClearBuffer();
      OPC.KVL91001 = 99;
      response = CallWithRequest(Request::Select, BrowseKVL91000);
      chosen = OPC.KVL91001;
      Relate::KVL91000->Close();
    });
  };
  pick();
  ASSERT_TRUE(server->WaitWindow(kOptions));
  EXPECT_FALSE(server->PendingMessage());
  EXPECT_FALSE(server->State(kOptions, "&Selecciona")->hidden);
  EXPECT_FALSE(server->State(kOptions, "&Agrega")->disabled);
  KVL_OK(server->PickRow(kOptions, "?Browse:1", 2));  // "Empresas"
  KVL_OK(server->Press(kOptions, "&Selecciona"));
  ASSERT_TRUE(ui::activity::WaitThreadsEnded(std::chrono::seconds(5)));
  EXPECT_EQ(response, Response::Completed);
  EXPECT_EQ(chosen, 2);

  pick();
  ASSERT_TRUE(server->WaitWindow(kOptions));
  KVL_OK(server->Press(kOptions, "&Cierra"));
  ASSERT_TRUE(ui::activity::WaitThreadsEnded(std::chrono::seconds(5)));
  EXPECT_EQ(response, Response::Cancelled);
}

}  // namespace
}  // namespace kvl::test
