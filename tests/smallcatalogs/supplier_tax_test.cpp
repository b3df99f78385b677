// Suppliers' tax classes: the two type lists with their own captions and
// reports, the valid operations of a third party type opened from its row,
// the pair form that needs both types, and the rules of the relations.
#include <gtest/gtest.h>

#include "common/catalogs/catalogs.h"
#include "runtime/abc/browse/browse.h"
#include "tests/smallcatalogs/small_catalogs.h"
#include "tables/suppliers.h"

namespace kvl::test::supplier_tax_test {
namespace {

const std::string kThirdParties = "Tipos de Terceros", kOperations = "Tipos de Operaciones",
                  kPairs = "Tipos de Operaciones Válidas";

class SupplierTaxTest : public SmallCatalogTest {
 protected:
  void StoreThirdParty(ULONG id, const std::string& name) {
    Store(Access::KVL00800, [&] {
      TTER.KVL00801 = id;
      TTER.KVL00802 = name;
    });
  }
  void StoreOperation(ULONG id, const std::string& name) {
    Store(Access::KVL00810, [&] {
      TOPR.KVL00811 = id;
      TOPR.KVL00812 = name;
    });
  }
  void StorePair(ULONG thirdParty, ULONG operation) {
    Store(Access::KVL00820, [&] {
      TOPTE.KVL00821 = thirdParty;
      TOPTE.KVL00822 = operation;
    });
  }
  std::vector<std::string> Pairs() {
    return Rows<std::string>(Access::KVL00820, KVL00820::PKTERCEROSOPERACION,
                             [] { return std::to_string(TOPTE.KVL00821) + "-" + std::to_string(TOPTE.KVL00822); });
  }
  // Opens the pairs of the third party type on row of the list.
  void OpenPairs(int row) {
    KVL_OK(server->PickRow(kThirdParties, "?Browse:1", row));
    KVL_OK(server->Press(kThirdParties, "&Operaciones"));
    ASSERT_TRUE(server->WaitWindow(kPairs));
    ASSERT_TRUE(server->Settle());
  }
};

// Both lists: their buttons, report titles, a repeated description refused
// and no option asked of a user who is no supervisor, also as a picker.
TEST_F(SupplierTaxTest, BothListsButtonsReportsDuplicatesAndNoPermission) {
  StoreThirdParty(1, "Proveedor Nacional");
  StoreThirdParty(2, "Extranjero");
  StoreOperation(1, "Proveedor Nacional");
  StoreOperation(2, "Extranjero");
  GLO.ENTROSUPER = 0;
  struct Case {
    void (*list)();
    std::string title;
    std::vector<std::string> buttons;  // insert, change, delete, select, close
    std::string entity, report;
  };
  const Case cases[] = {
      {BrowseKVL00800, kThirdParties, {"&Agrega", "&Modifica", "&Elimina", "&Selecciona", "&Cierra"},
       "Tipo de Tercero", "Reporte de tipos de terceros"},
      {BrowseKVL00810, kOperations, {"&Insertar", "&Editar", "&Borrar", "Ele&gir", "&Salir"}, "Tipo de Operación",
       "Reporte de tipos de operaciones"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    PickerRun picker;
    picker.Start(c.list, [] { return 0L; });
    ASSERT_TRUE(server->WaitWindow(c.title));
    ASSERT_TRUE(server->Settle());
    for (const std::string& b : c.buttons) EXPECT_TRUE(server->State(c.title, b)) << b;
    EXPECT_EQ(server->State(c.title, "&Operaciones").has_value(), c.list == BrowseKVL00800);
    EXPECT_TRUE(Has(PrintReport(c.title, "Preview"), c.report + " en orden numérico"));
    KVL_OK(server->PickTab(c.title, "&2) Por Descripción"));
    KVL_OK(server->Type(c.title, "Descripción:", "nacion"));
    ASSERT_TRUE(server->Settle());
    EXPECT_EQ(Column(c.title, 2), (std::vector<std::string>{"Proveedor Nacional"}));
    EXPECT_TRUE(Has(PrintReport(c.title, "Preview"), c.report + " en orden alfabético"));

    const std::string add = "Agrega " + c.entity;
    KVL_OK(server->Press(c.title, c.buttons[0]));
    ASSERT_TRUE(server->WaitWindow(add));
    KVL_OK(server->Type(add, "Identificador:", "3"));
    KVL_OK(server->Type(add, "Descripción:", "EXTRANJERO"));
    KVL_OK(server->Press(add, "&Acepta"));
    EXPECT_EQ(Box().text, "Agregar este registro crearía un duplicado en la llave: Por Descripción");
    ASSERT_TRUE(server->Settle());
    KVL_OK(server->Press(add, "&Cancela"));
    Box("Yes");
    ASSERT_TRUE(server->WaitWindow(c.title));
    KVL_OK(server->Press(c.title, c.buttons[4]));
    ASSERT_TRUE(picker.Wait());
    EXPECT_EQ(picker.response, Response::Cancelled);
    ASSERT_TRUE(ui::activity::WaitThreadsEnded(std::chrono::seconds(10)));
  }
}

// "&Operaciones" lists the pairs of the type on the row, named above them;
// a pair added there starts with that type even after a pair of another
// type was added; a pair needs both types and occurs once.
TEST_F(SupplierTaxTest, ThePairsOfTheTypeOnTheRowAndThePairForm) {
  ui::START(BrowseKVL00800);
  ASSERT_TRUE(server->WaitWindow(kThirdParties));
  ASSERT_TRUE(server->Settle());
  ASSERT_TRUE(server->State(kThirdParties, "&Operaciones"));
  EXPECT_TRUE(server->State(kThirdParties, "&Operaciones")->disabled);
  Finish(kThirdParties);

  StoreThirdParty(3, "Proveedor Nacional");
  StoreThirdParty(4, "Extranjero");
  StoreOperation(3, "Servicios Profesionales");
  StoreOperation(6, "Arrendamiento");
  StoreOperation(85, "Otros");
  StorePair(4, 85);
  StorePair(3, 6);
  ui::START(BrowseKVL00800);
  ASSERT_TRUE(server->WaitWindow(kThirdParties));
  ASSERT_TRUE(server->Settle());
  EXPECT_FALSE(server->State(kThirdParties, "&Operaciones")->disabled);
  OpenPairs(1);
  EXPECT_EQ(Shown(kPairs, "?Tercero"), "Proveedor Nacional");
  EXPECT_EQ(Column(kPairs, 1), (std::vector<std::string>{"06"}));
  EXPECT_EQ(Column(kPairs, 2), (std::vector<std::string>{"Arrendamiento"}));
  EXPECT_FALSE(server->State(kPairs, "&Reporte").has_value());

  const std::string add = "Agrega Operaciones";
  // A pair moved to the other type: the type looked up is no longer the
  // window's, and the next pair starts with the window's again.
  KVL_OK(server->Press(kPairs, "&Agrega"));
  ASSERT_TRUE(server->WaitWindow(add));
  EXPECT_EQ(Shown(add, "Tipo de Tercero:"), "03");
  KVL_OK(server->Type(add, "Tipo de Tercero:", "4"));
  KVL_OK(server->Type(add, "Tipo de Operación:", "3"));
  KVL_OK(server->Press(add, "&Acepta"));
  ASSERT_TRUE(server->WaitWindow(kPairs));
  ASSERT_TRUE(server->Settle());
  EXPECT_FALSE(server->IsOpen(add));
  EXPECT_EQ(Pairs(), (std::vector<std::string>{"3-6", "4-3", "4-85"}));
  EXPECT_EQ(Column(kPairs, 1), (std::vector<std::string>{"06"}));

  KVL_OK(server->Press(kPairs, "&Agrega"));
  ASSERT_TRUE(server->WaitWindow(add));
  EXPECT_EQ(Shown(add, "Tipo de Tercero:"), "03");
  // No operation type: its picker opens, and closed it leaves the form.
  KVL_OK(server->Press(add, "&Acepta"));
  ASSERT_TRUE(server->WaitWindow(kOperations));
  KVL_OK(server->Press(kOperations, "&Salir"));
  ASSERT_TRUE(server->WaitWindow(add));
  ASSERT_TRUE(server->Settle());
  EXPECT_TRUE(server->IsOpen(add));
  // A pair stored already is refused.
  KVL_OK(server->Type(add, "Tipo de Operación:", "6"));
  KVL_OK(server->Press(add, "&Acepta"));
  EXPECT_EQ(Box().text, "Agregar este registro crearía un duplicado en la llave: Por Tipo de Terceros y Operación");
  ASSERT_TRUE(server->Settle());
  // No third party type: refused the same way.
  KVL_OK(server->Type(add, "Tipo de Operación:", "85"));
  KVL_OK(server->Type(add, "Tipo de Tercero:", "0"));
  ASSERT_TRUE(server->WaitWindow(kThirdParties));
  KVL_OK(server->Press(kThirdParties, "&Cierra"));
  ASSERT_TRUE(server->WaitWindow(add));
  KVL_OK(server->Press(add, "&Acepta"));
  ASSERT_TRUE(server->Settle());
  if (server->IsOpen(kThirdParties)) {
    KVL_OK(server->Press(kThirdParties, "&Cierra"));
    ASSERT_TRUE(server->Settle());
  }
  EXPECT_TRUE(server->IsOpen(add));
  KVL_OK(server->Type(add, "Tipo de Tercero:", "3"));
  KVL_OK(server->Press(add, "&Acepta"));
  ASSERT_TRUE(server->WaitWindow(kPairs));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(Column(kPairs, 1), (std::vector<std::string>{"06", "85"}));
  EXPECT_EQ(Pairs(), (std::vector<std::string>{"3-6", "3-85", "4-3", "4-85"}));
  KVL_OK(server->Press(kPairs, "&Cierra"));
  ASSERT_TRUE(server->WaitWindow(kThirdParties));
  Finish(kThirdParties);
}

// A changed id moves the pairs and the suppliers; a third party type goes
// with its pairs unless a supplier holds it; an operation type stays while
// a pair or a supplier names it.
TEST_F(SupplierTaxTest, RelationsOfBothTypes) {
  struct Case {
    void (*list)();
    std::string title, change, deleteButton, changeButton;
    AccessRef table;
  };
  const Case cases[] = {
      {BrowseKVL00800, kThirdParties, "Modifica Tipo de Tercero", "&Elimina", "&Modifica", Access::KVL00800},
      {BrowseKVL00810, kOperations, "Modifica Tipo de Operación", "&Borrar", "&Editar", Access::KVL00810},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    Empty(c.table);
    if (c.list == BrowseKVL00800)
      StoreThirdParty(1, "Nacional");
    else
      StoreOperation(1, "Otros");
    StoreDependants(c.table.table(), 1);
    ui::START(c.list);
    ASSERT_TRUE(server->WaitWindow(c.title));
    ASSERT_TRUE(server->Settle());
    KVL_OK(server->Press(c.title, c.deleteButton));
    Box("Yes");
    const ui::ShownMessage refused = Box();
    EXPECT_EQ(refused.caption, "Error de integridad referencial al eliminar un registro");
    EXPECT_NE(refused.text.find("KVL00400"), std::string::npos) << refused.text;
    ASSERT_TRUE(server->Settle());
    KVL_OK(server->Press(c.title, c.changeButton));
    ASSERT_TRUE(server->WaitWindow(c.change));
    KVL_OK(server->Type(c.change, "Identificador:", "7"));
    KVL_OK(server->Press(c.change, "&Acepta"));
    ASSERT_TRUE(server->WaitWindow(c.title));
    ASSERT_TRUE(server->Settle());
    EXPECT_EQ(DependantIds(c.table.table()), DependantIdsAll(c.table.table(), 7));
    // Without the supplier: the third party type goes with its pair, the
    // operation type stays for its pair.
    Empty(Access::KVL00400);
    KVL_OK(server->Press(c.title, c.deleteButton));
    Box("Yes");
    if (c.list == BrowseKVL00800) {
      ASSERT_TRUE(server->Settle());
      EXPECT_EQ(Count(Access::KVL00800), 0);
      EXPECT_EQ(Count(Access::KVL00820), 0);
    } else {
      const ui::ShownMessage kept = Box();
      EXPECT_NE(kept.text.find("KVL00820"), std::string::npos) << kept.text;
      ASSERT_TRUE(server->Settle());
      EXPECT_EQ(Count(Access::KVL00810), 1);
    }
    Finish(c.title, c.list == BrowseKVL00800 ? "&Cierra" : "&Salir");
  }
}

}  // namespace
}  // namespace kvl::test
