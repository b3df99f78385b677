// The products list and form with the product-type file beside the table:
// what a new product is offered, the type written only after a completed
// insert or change (never on cancel, view or delete), the identifier carried
// to the shipments, and a product with shipments kept.
#include <gtest/gtest.h>

#include <filesystem>

#include "shipments_fixture.h"
#include "traffic/shipments/products.h"

namespace kvl::test::products_test {
namespace {

const std::string kProducts = "Productos";
const std::string kAddProduct = "Agrega Producto";
const std::string kChangeProduct = "Modifica Producto";

class ProductsTest : public ShipmentsTest {
 protected:
  std::string TypeOf(const char* product) { return ini::Get(TypesFile(), "Tipo", product, "<ninguno>"); }
  void OpenList() {
    ui::START(BrowseKVL03110);
    ASSERT_TRUE(server->WaitWindow(kProducts));
    ASSERT_TRUE(server->Settle());
  }
  void Shipment(ULONG number, const char* product) {
    StoreRow(Access::KVL03960, [=] {
      EMB.KVL03961 = number;
      EMB.KVL03965 = 100;
      EMB.KVL03967 = product;
      EMB.KVL03983 = 1;
    });
  }
  std::vector<std::string> ShipmentProducts() {
    std::vector<std::string> products;
    for (const KVL03960& s : All<KVL03960>(Access::KVL03960)) products.emplace_back(text::Clip(s.KVL03967.View()));
    return products;
  }
};

// A new product is offered fee kind 1, litres both ways, factor 1 and type
// "Refinados"; only the completed save writes its type, a cancelled form
// and a viewed one write nothing.
TEST_F(ProductsTest, ANewProductsTypeIsWrittenOnlyWhenItsSaveCompletes) {
  OpenList();
  KVL_OK(server->Press(kProducts, "&Agrega"));
  ASSERT_TRUE(server->WaitWindow(kAddProduct));
  EXPECT_EQ(Shown(kAddProduct, "PROD:KVL03115"), "Cuota 1");
  EXPECT_EQ(Shown(kAddProduct, "PROD:KVL03116"), "Litros");
  EXPECT_EQ(Shown(kAddProduct, "PROD:KVL03117"), "Litros");
  EXPECT_EQ(Shown(kAddProduct, "LOC:TIPOPROD"), "Refinados");
  KVL_OK(server->Type(kAddProduct, "Identificador:", "DSL"));
  KVL_OK(server->Type(kAddProduct, "Descripción:", "Diesel"));
  KVL_OK(server->Press(kAddProduct, "&Cancela"));
  Box("Yes");
  ASSERT_TRUE(server->WaitWindow(kProducts));
  ASSERT_TRUE(server->Settle());
  EXPECT_FALSE(std::filesystem::exists(TypesFile()));

  KVL_OK(server->Press(kProducts, "&Agrega"));
  ASSERT_TRUE(server->WaitWindow(kAddProduct));
  KVL_OK(server->Type(kAddProduct, "Identificador:", "DSL"));
  KVL_OK(server->Type(kAddProduct, "Descripción:", "Diesel"));
  KVL_OK(server->Press(kAddProduct, "&Acepta"));
  ASSERT_TRUE(server->WaitWindow(kProducts));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(TypeOf("DSL"), "Refinados");
  EXPECT_EQ(TypeOf("GAS"), "<ninguno>");

  // A stored product without a line shows a blank type; saved blank, the
  // line holds an empty value.
  KVL_OK(server->PickRow(kProducts, "?Browse:1", 2));
  KVL_OK(server->Press(kProducts, "&Modifica"));
  ASSERT_TRUE(server->WaitWindow(kChangeProduct));
  EXPECT_EQ(Shown(kChangeProduct, "LOC:TIPOPROD"), "");
  KVL_OK(server->Press(kChangeProduct, "&Acepta"));
  ASSERT_TRUE(server->WaitWindow(kProducts));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(TypeOf("GAS"), "");
  Finish(kProducts);
}

// A changed identifier moves the product's shipments and writes the type
// under the new identifier, the old line staying; a product with shipments
// is not deleted, one without is, and its line stays.
TEST_F(ProductsTest, AChangedIdentifierMovesItsShipmentsAndAProductWithShipmentsIsKept) {
  ini::Put(TypesFile(), "Tipo", "GAS", "Refinados");
  Product("TUR", "Turbosina", "Cuota 2", "12");
  Shipment(1, "GAS");
  Shipment(2, "GAS");
  OpenList();
  KVL_OK(server->PickRow(kProducts, "?Browse:1", 1));
  KVL_OK(server->Press(kProducts, "&Modifica"));
  ASSERT_TRUE(server->WaitWindow(kChangeProduct));
  EXPECT_EQ(Shown(kChangeProduct, "LOC:TIPOPROD"), "Refinados");
  KVL_OK(server->Type(kChangeProduct, "Identificador:", "MAGNA"));
  KVL_OK(server->Type(kChangeProduct, "LOC:TIPOPROD", "Gasolinas"));
  KVL_OK(server->Press(kChangeProduct, "&Acepta"));
  ASSERT_TRUE(server->WaitWindow(kProducts));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(ShipmentProducts(), (std::vector<std::string>{"MAGNA", "MAGNA"}));
  EXPECT_EQ(TypeOf("MAGNA"), "Gasolinas");
  EXPECT_EQ(TypeOf("GAS"), "Refinados");

  KVL_OK(server->PickRow(kProducts, "?Browse:1", 1));
  KVL_OK(server->Press(kProducts, "&Elimina"));
  Box("Yes");
  EXPECT_EQ(Box().caption, "Error de integridad referencial al eliminar un registro");
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(All<KVL03110>(Access::KVL03110).size(), 2u);

  ini::Put(TypesFile(), "Tipo", "TUR", "Turbosinas");
  KVL_OK(server->PickRow(kProducts, "?Browse:1", 2));
  KVL_OK(server->Press(kProducts, "&Elimina"));
  Box("Yes");
  ASSERT_TRUE(server->Settle());
  ASSERT_EQ(All<KVL03110>(Access::KVL03110).size(), 1u);
  EXPECT_EQ(TypeOf("TUR"), "Turbosinas");
  Finish(kProducts);
}

// Without the company record the product is saved and the type is not,
// which the user is told.
TEST_F(ProductsTest, AMissingCompanyRecordIsReportedAndTheProductKept) {
  GLO.NOMBRE = "Otra Empresa";
  OpenList();
  KVL_OK(server->Press(kProducts, "&Agrega"));
  ASSERT_TRUE(server->WaitWindow(kAddProduct));
  KVL_OK(server->Type(kAddProduct, "Identificador:", "DSL"));
  KVL_OK(server->Type(kAddProduct, "Descripción:", "Diesel"));
  KVL_OK(server->Press(kAddProduct, "&Acepta"));
  EXPECT_EQ(Box().text, kProductTypeNotStored);
  ASSERT_TRUE(server->WaitWindow(kProducts));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(All<KVL03110>(Access::KVL03110).size(), 2u);
  EXPECT_FALSE(std::filesystem::exists(TypesFile()));
  Finish(kProducts);
}

// The second tab lists the products whose description holds the text
// anywhere, and its report prints only those, titled alphabetically.
TEST_F(ProductsTest, TheNameTabFiltersAnywhereAndItsReportPrintsWhatItShows) {
  Product("TUR", "Turbosina", "Cuota 2", "12");
  Product("DSL", "Diesel Marino", "Cuota 1", "9");
  OpenList();
  KVL_OK(server->PickTab(kProducts, "&2) Por Nombre"));
  KVL_OK(server->Type(kProducts, "Nombre:", "ina"));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(Column(kProducts, 2), (std::vector<std::string>{"Gasolina", "Turbosina"}));
  KVL_OK(server->Type(kProducts, "Nombre:", "sina"));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(Column(kProducts, 2), (std::vector<std::string>{"Turbosina"}));
  const std::vector<std::string> lines = PrintReport(kProducts);
  EXPECT_TRUE(Has(lines, "Reporte de productos en orden alfabético"));
  EXPECT_FALSE(Has(lines, "Gasolina"));
  Finish(kProducts);
}

}  // namespace
}  // namespace kvl::test
