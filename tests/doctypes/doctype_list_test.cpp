// The document type list and its report of check boxes.
#include "documents/doctypes/doctype_list.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "tables/sales.h"
#include "support/catalog_fixture.h"

namespace kvl::test::doctype_list_test {
namespace {

constexpr const char* kTitle = "Tipos de Documentos";

class DocumentTypeListTest : public CatalogWindowsTest {
 protected:
  void SetUp() override {
    CatalogWindowsTest::SetUp();
    ASSERT_EQ(Access::KVL02100->TryOpen(), Level::Benign);
  }
  void Store(const char* code, const char* description, const char* format, const std::function<void()>& fill) {
    Access::KVL02100->ClearBuffer();
    TDOC.KVL02101 = code;
    TDOC.KVL02102 = description;
    TDOC.KVL02116 = format;
    TDOC.KVL02103 = 20;
    fill();
    ASSERT_EQ(Access::KVL02100->TryInsert(), Level::Benign);
  }
  bool Disabled(const std::string& control) {
    const auto s = server->State(kTitle, control);
    return s && s->disabled;
  }
};

TEST_F(DocumentTypeListTest, AnEmptyListPrintsNothing) {
  ui::START(BrowseKVL02100);
  ASSERT_TRUE(server->WaitWindow(kTitle));
  EXPECT_TRUE(Disabled("Reporte"));
  EXPECT_FALSE(Disabled("&Agrega"));
  CloseList(kTitle, "&Cierra");
}

TEST_F(DocumentTypeListTest, TheReportPrintsEachSwitchAsACheckBox) {
  Store("FAC", "Factura", "Nota de Crédito", [] {
    TDOC.KVL02114 = 1;
    TDOC.KVL02118 = 1;
    TDOC.KVL02152 = 7;
  });
  Store("REM", "Remisión", "Remisión", [] {});
  ui::START(BrowseKVL02100);
  ASSERT_TRUE(server->WaitWindow(kTitle));
  EXPECT_EQ(text::Clip(Cell(kTitle, 1, 5)), "Nota de Crédito") << "whole in the list";
  const std::vector<std::string> printed = PrintReport(kTitle, "Preliminar");
  const auto has = [&](const std::string& t) { return std::find(printed.begin(), printed.end(), t) != printed.end(); };
  EXPECT_TRUE(has("Reporte de tipos de documentos en orden numérico"));
  EXPECT_TRUE(has("Nota de Cr")) << "the format cut to 10 characters";
  EXPECT_FALSE(has("Nota de Crédito"));
  EXPECT_TRUE(has("7"));
  for (const char* heading : {"Iden.", "Formato", "Ren", "CCP", "CCD", "I.S.", "R.V.", "D.I."}) EXPECT_TRUE(has(heading)) << heading;
  EXPECT_EQ(std::count(printed.begin(), printed.end(), "X"), 2) << "one tick per switch set";
  CloseList(kTitle, "&Cierra");
}

}  // namespace
}  // namespace kvl::test
