// The access-permission list through its column layer: the right-click menu
// is the layer's without "&Reporte", the computed "SI"/"NO" column sorts and
// filters, a header sort shows every row whatever the tab, a saved query of
// the list holds with a column filter, and the layout is kept in the sales
// library's INI file.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/catalog_fixture.h"
#include "frame/access_permissions.h"
#include "tables/collaborators.h"
#include "tables/control.h"
#include "runtime/abc/xplore/queries.h"
#include "runtime/core/ini.h"

namespace kvl::test::column_layer_test {
namespace {

const std::string kTitle = "Permisos de Accesos", kList = "?Browse:1";
const std::string kIni = "KvlVen.INI", kSection = "BrowseKVL91100";

class PermissionLayerTest : public CatalogWindowsTest {
 protected:
  void SetUp() override {
    CatalogWindowsTest::SetUp();
    xplore::SetQueryStore(folder + "KvlQuerys.INI");
    // No layout of an earlier run.
    ini::Put(kIni, kSection, "XploreFormatString-?Browse:1", "");
    for (const auto& [id, name] : {std::pair<ULONG, const char*>{7, "ANA"}, {8, "LUIS"}}) {
      Access::KVL01600->Open();
      Access::KVL01600->ClearBuffer();
      COL.KVL01601 = id;
      COL.KVL01602 = std::string("Colaborador ") + name;
      COL.KVL01603 = 1;
      COL.KVL01604 = name;
      ASSERT_EQ(Access::KVL01600->TryInsert(), Level::Benign);
      Access::KVL01600->Close();
    }
    struct Option {
      LONG id;
      const char *module, *description;
    };
    for (const Option& o : {Option{1, "Catálogos", "Clientes"}, {2, "Ventas", "Ventas"}, {3, "Catálogos", "Ciudades"}}) {
      Access::KVL91000->Open();
      Access::KVL91000->ClearBuffer();
      OPC.KVL91001 = o.id;
      OPC.KVL91002 = o.module;
      OPC.KVL91003 = o.description;
      ASSERT_EQ(Access::KVL91000->TryInsert(), Level::Benign);
      Access::KVL91000->Close();
    }
    struct Row {
      ULONG collaborator;
      LONG option;
      BYTE allowed;
    };
    Access::KVL91100->Open();
    for (const Row& r : {Row{7, 1, 1}, {7, 2, 0}, {8, 1, 0}, {8, 3, 1}}) {
      Access::KVL91100->ClearBuffer();
      ACC.KVL91101 = r.collaborator;
      ACC.KVL91102 = r.option;
      ACC.KVL91103 = r.allowed;
      ASSERT_EQ(Access::KVL91100->TryInsert(), Level::Benign);
    }
    Access::KVL91100->Close();
  }

  void TearDown() override {
    ini::Put(kIni, kSection, "XploreFormatString-?Browse:1", "");  // other tests see the declared layout
    CatalogWindowsTest::TearDown();
  }

  void Open() {
    ui::START(BrowseKVL91100);
    ASSERT_TRUE(server->WaitWindow(kTitle));
  }
  // Short name, description and "SI"/"NO" of the rows shown.
  std::vector<std::string> Rows() {
    std::vector<std::string> out;
    for (int r = 1; r <= server->RowCount(kTitle, kList); ++r)
      out.push_back(Cell(kTitle, r, 2) + "|" + Cell(kTitle, r, 5) + "|" + Cell(kTitle, r, 7));
    return out;
  }
  void Menu(const std::string& item, const std::string& sub = "") {
    KVL_OK(server->Key(kTitle, ui::key::MouseRight, kList));
    KVL_OK(server->AnswerPopup(item));
    if (!sub.empty()) KVL_OK(server->AnswerPopup(sub));
  }
};

TEST_F(PermissionLayerTest, TheLayersMenuHasNoReportAndTheComputedColumnSortsAndFilters) {
  Open();
  EXPECT_EQ(Rows(), (std::vector<std::string>{"ANA|Clientes|SI", "ANA|Ventas|NO", "LUIS|Clientes|NO",
                                              "LUIS|Ciudades|SI"}));
  KVL_OK(server->Key(kTitle, ui::key::MouseRight, kList));
  const std::vector<std::string> items = server->PopupItems();
  EXPECT_NE(std::find(items.begin(), items.end(), "Ordenar por"), items.end());
  EXPECT_EQ(std::find(items.begin(), items.end(), "&Reporte"), items.end());
  KVL_OK(server->AnswerPopup(""));

  // "¿Accesa?" is the fourth column shown: "NO" first, then the tab's order
  KVL_OK(server->ClickHeader(kTitle, kList, 4));
  EXPECT_EQ(Rows(), (std::vector<std::string>{"ANA|Ventas|NO", "LUIS|Clientes|NO", "ANA|Clientes|SI",
                                              "LUIS|Ciudades|SI"}));
  KVL_OK(server->ClickHeader(kTitle, kList, 4));
  EXPECT_EQ(Rows().front(), "ANA|Clientes|SI");

  // a filter on the computed text, and a saved query of the list with it
  Menu("Filtro", "Define Filtro Usuario");
  KVL_OK(server->Type("Filtro del Usuario", "Filtro:", "Loc:SINO = 'si'"));
  KVL_OK(server->Press("Filtro del Usuario", "&Acepta"));
  EXPECT_EQ(Rows(), (std::vector<std::string>{"ANA|Clientes|SI", "LUIS|Ciudades|SI"}));
  CloseList(kTitle, "&Cierra");
  ASSERT_GT(xplore::Queries().Save("BROWSEKVL91100", 0, "Luis", "ACC:KVL91101 = 8"), 0);
  Open();
  KVL_OK(server->PickEntry(kTitle, "Querys:", "Luis"));
  EXPECT_EQ(Rows(), (std::vector<std::string>{"LUIS|Clientes|NO", "LUIS|Ciudades|SI"}));
  Menu("Filtro", "Define Filtro Usuario");
  KVL_OK(server->Type("Filtro del Usuario", "Filtro:", "Loc:SINO = 'NO'"));
  KVL_OK(server->Press("Filtro del Usuario", "&Acepta"));
  EXPECT_EQ(Rows(), (std::vector<std::string>{"LUIS|Clientes|NO"}));
  CloseList(kTitle, "&Cierra");
}

TEST_F(PermissionLayerTest, AHeaderSortShowsEveryRowWhateverTheTab) {
  Open();
  KVL_OK(server->PickRow(kTitle, kList, 3));  // LUIS
  KVL_OK(server->PickTab(kTitle, "&2) Por Colaborador"));
  EXPECT_EQ(Rows(), (std::vector<std::string>{"LUIS|Clientes|NO", "LUIS|Ciudades|SI"}));
  // every collaborator's rows, by the column and then the tab's order
  KVL_OK(server->ClickHeader(kTitle, kList, 4));
  EXPECT_EQ(Rows(), (std::vector<std::string>{"ANA|Ventas|NO", "LUIS|Clientes|NO", "ANA|Clientes|SI",
                                              "LUIS|Ciudades|SI"}));
  // another tab keeps the sort and its mark; ties follow the new tab (the option)
  KVL_OK(server->PickTab(kTitle, "&3) Por Opción"));
  EXPECT_EQ(Rows(), (std::vector<std::string>{"LUIS|Clientes|NO", "ANA|Ventas|NO", "ANA|Clientes|SI",
                                              "LUIS|Ciudades|SI"}));
  const std::optional<ui::WindowModel> shown = server->Snapshot(kTitle);
  ASSERT_TRUE(shown);
  EXPECT_EQ(ui::FindControl(*shown, catalog::kListControl)->columns[6].header, "¿Accesa? <");
  CloseList(kTitle, "&Cierra");
}

TEST_F(PermissionLayerTest, TheLayoutIsKeptInTheSalesLibrarysIniFile) {
  Open();
  KVL_OK(server->ClickHeader(kTitle, kList, 4));
  KVL_OK(server->Key(kTitle, ui::key::MouseRight, kList));
  KVL_OK(server->AnswerPopup(server->PopupItems().front()));  // "Columna: …"
  KVL_OK(server->AnswerPopup("Descripción"));
  Menu("Ocultar Columna");
  CloseList(kTitle, "&Cierra");
  EXPECT_EQ(ini::GetLong(kIni, kSection, "XplorePrevCol-?Browse:1"), 7);  // the computed column
  EXPECT_EQ(ini::GetLong(kIni, kSection, "XploreAscDesc-?Browse:1"), 0);
  EXPECT_NE(ini::Get(kIni, kSection, "XploreFormatString-?Browse:1").find("5,166,L,-1,-1,1"), std::string::npos);
  Open();
  EXPECT_EQ(Rows().front(), "ANA|Clientes|SI");  // the tab's order again
  const std::optional<ui::WindowModel> shown = server->Snapshot(kTitle);
  ASSERT_TRUE(shown);
  EXPECT_TRUE(ui::FindControl(*shown, catalog::kListControl)->columns[4].hidden);
  CloseList(kTitle, "&Cierra");
}

}  // namespace
}  // namespace kvl::test
