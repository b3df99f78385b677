// Sales concepts as a user meets them: the list's tabs and the VAT-type tab
// held to the type picked with its button, the report of each tab with its
// switches read as "Sí"/"No", the form's VAT look-up (0 accepted, a missing
// type opens the picker, a cancelled picker keeps the form on the field)
// and the list as a picker answering the concept with its VAT type.
#include <gtest/gtest.h>

#include <algorithm>

#include "sales_catalogs_fixture.h"
#include "tables/catalogs.h"
#include "tables/sales.h"

namespace kvl::test::sales_concepts_test {
namespace {

const std::string kTitle = "Conceptos de Venta", kAdd = "Agrega Concepto de Venta";

class SalesConceptsTest : public SalesCatalogsTest {
 protected:
  void SetUp() override {
    SalesCatalogsTest::SetUp();
    StoreVat(1, "General", 16);
    StoreVat(2, "Frontera", 8);
  }
  void StoreConcept(ULONG id, const std::string& description, ULONG vat, BYTE retention, BYTE prints) {
    Store(Access::KVL02200, [&] {
      VCON.KVL02201 = id;
      VCON.KVL02202 = description;
      VCON.KVL02203 = vat;
      VCON.KVL02204 = retention;
      VCON.KVL02205 = prints;
    });
  }
  void Open() {
    ui::START(BrowseKVL02200);
    ASSERT_TRUE(server->WaitWindow(kTitle));
    ASSERT_TRUE(server->Settle());
  }
  // The report's line of a concept, its cells as printed.
  static bool HasLine(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
  }
};

TEST_F(SalesConceptsTest, TabsReportsAndTheVatTabHeldToThePickedType) {
  StoreConcept(1, "Flete", 1, 1, 0);
  StoreConcept(2, "Maniobras", 2, 0, 2);
  StoreConcept(3, "Autopistas", 1, 255, 1);
  StoreConcept(4, "Seguro", 0, 0, 0);
  PickerDouble vat("BrowseKVL00600", Access::KVL00600, KVL00600::PKID_IVA);
  Open();
  EXPECT_EQ(Column(kTitle, 2), (std::vector<std::string>{"Flete", "Maniobras", "Autopistas", "Seguro"}));
  EXPECT_EQ(Column(kTitle, 3), (std::vector<std::string>{"16%", "8%", "16%", "0%"}));
  // The report has no access key, on the button and in the right-click menu.
  EXPECT_EQ(server->State(kTitle, "Reporte")->text, "Reporte");
  const std::vector<std::string> menu = PopupOf(*server, kTitle);
  EXPECT_TRUE(Has(menu, "Reporte")) << testing::PrintToString(menu);

  struct Case {
    std::string tab, title;
    std::vector<std::string> descriptions;
  };
  const Case cases[] = {
      {"&1) Por Identificador", "Reporte de conceptos de venta en orden numérico",
       {"Flete", "Maniobras", "Autopistas", "Seguro"}},
      {"&2) Por Descripción", "Reporte de conceptos de venta en orden alfabético",
       {"Autopistas", "Flete", "Maniobras", "Seguro"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tab);
    KVL_OK(server->PickTab(kTitle, c.tab));
    ASSERT_TRUE(server->Settle());
    EXPECT_EQ(Column(kTitle, 2), c.descriptions);
    const std::vector<std::string> texts = PrintReport(kTitle);
    EXPECT_TRUE(Has(texts, c.title));
  }
  // Tab 2 locates the description as it is typed, whatever its case: every
  // concept stays listed.
  KVL_OK(server->PickTab(kTitle, "&2) Por Descripción"));
  KVL_OK(server->Type(kTitle, "Descripción:", "man"));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(Column(kTitle, 2), (std::vector<std::string>{"Autopistas", "Flete", "Maniobras", "Seguro"}));
  EXPECT_EQ(server->State(kTitle, "?Browse:1")->selected, 3) << "on Maniobras";

  // Any switch value but 0 prints "Sí".
  const std::vector<std::string> lines = PrintedAfter("Ds.");
  EXPECT_TRUE(HasLine(lines, "3 Autopistas 16% Sí Sí")) << ::testing::PrintToString(lines);
  EXPECT_TRUE(HasLine(lines, "1 Flete 16% Sí No"));
  EXPECT_TRUE(HasLine(lines, "2 Maniobras 8% No Sí"));
  EXPECT_TRUE(HasLine(lines, "4 Seguro 0% No No"));

  // The VAT tab holds nothing until a type is picked; the picked type's
  // concepts only, its percentage beside the button, no order in the title.
  KVL_OK(server->PickTab(kTitle, "&3) Por Tipo de IVA"));
  ASSERT_TRUE(server->Settle());
  vat.Choose([] { IVA.KVL00601 = 1; });
  KVL_OK(server->Press(kTitle, "Selecciona Tipo de IVA"));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(vat.Requests(), std::vector<BYTE>{Request::Select});
  EXPECT_EQ(Column(kTitle, 2), (std::vector<std::string>{"Flete", "Autopistas"}));
  EXPECT_EQ(TextOf(kTitle, catalog::TabControlsOf(2).shown), "16%");
  const std::vector<std::string> texts = PrintReport(kTitle);
  EXPECT_TRUE(Has(texts, "Reporte de conceptos de venta"));
  EXPECT_FALSE(Has(texts, "Reporte de conceptos de venta en orden numérico"));
  const std::vector<std::string> held = PrintedAfter("Ds.");
  EXPECT_TRUE(HasLine(held, "1 Flete 16% Sí No"));
  EXPECT_FALSE(HasLine(held, "2 Maniobras 8% No Sí"));
  // After the report the list still holds the picked type.
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(Column(kTitle, 2), (std::vector<std::string>{"Flete", "Autopistas"}));
  vat.Choose([] { IVA.KVL00601 = 2; });
  KVL_OK(server->Press(kTitle, "Selecciona Tipo de IVA"));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(Column(kTitle, 2), (std::vector<std::string>{"Maniobras"}));
  Finish(kTitle);
}

TEST_F(SalesConceptsTest, FormVatLookUpAcceptsNoTypeAndPicksAMissingOne) {
  PickerDouble vat("BrowseKVL00600", Access::KVL00600, KVL00600::PKID_IVA);
  Open();
  // A concept without a VAT type is saved.
  KVL_OK(server->Press(kTitle, "&Agrega"));
  ASSERT_TRUE(server->WaitWindow(kAdd));
  KVL_OK(server->Type(kAdd, "Descripción:", "Seguro"));
  KVL_OK(server->Type(kAdd, "I.V.A.:", "0"));
  KVL_OK(server->SetCheck(kAdd, "¿ Retención ?", true));
  KVL_OK(server->Press(kAdd, "&Acepta"));
  ASSERT_TRUE(server->WaitWindow(kTitle));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(vat.Calls(), 0);

  // A missing type: the picker opens; cancelled, the form stays on the field.
  KVL_OK(server->Press(kTitle, "&Agrega"));
  ASSERT_TRUE(server->WaitWindow(kAdd));
  KVL_OK(server->Type(kAdd, "Descripción:", "Flete"));
  KVL_OK(server->Type(kAdd, "I.V.A.:", "9"));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(vat.Calls(), 1);
  EXPECT_TRUE(server->IsOpen(kAdd));
  EXPECT_TRUE(server->HasFocus(kAdd, "I.V.A.:"));
  // OK asks again; chosen, its number goes into the field and the form saves.
  vat.Choose([] { IVA.KVL00601 = 2; });
  KVL_OK(server->Press(kAdd, "&Acepta"));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(vat.Calls(), 2);
  if (server->IsOpen(kAdd)) KVL_OK(server->Press(kAdd, "&Acepta"));
  ASSERT_TRUE(server->WaitWindow(kTitle));
  ASSERT_TRUE(server->Settle());
  Finish(kTitle);
  const auto stored = Rows<std::string>(Access::KVL02200, KVL02200::PKID_CONCEPTO, [] {
    return std::to_string(VCON.KVL02201) + " " + std::string(text::Clip(VCON.KVL02202.View())) + " " +
           std::to_string(VCON.KVL02203) + " " + std::to_string(VCON.KVL02204);
  });
  EXPECT_EQ(stored, (std::vector<std::string>{"1 Seguro 0 1", "2 Flete 2 0"}));
}

TEST_F(SalesConceptsTest, AsAPickerItAnswersTheConceptWithItsVatType) {
  StoreConcept(1, "Flete", 1, 0, 0);
  StoreConcept(2, "Maniobras", 2, 0, 0);
  PickerRun pick;
  std::atomic<long> vatPercent{-1};
  pick.Start(BrowseKVL02200, [&vatPercent] {
    vatPercent = IVA.KVL00603;
    return static_cast<long>(VCON.KVL02201);
  });
  ASSERT_TRUE(server->WaitWindow(kTitle));
  ASSERT_TRUE(server->Settle());
  KVL_OK(server->PickRow(kTitle, "?Browse:1", 2));
  KVL_OK(server->Press(kTitle, "&Selecciona"));
  ASSERT_TRUE(pick.Wait());
  EXPECT_EQ(pick.response, Response::Completed);
  EXPECT_EQ(pick.chosen, 2);
  EXPECT_EQ(vatPercent, 8);
}

}  // namespace
}  // namespace kvl::test
