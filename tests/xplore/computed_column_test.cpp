// Computed columns of the column layer: a column whose cell is built from the
// row's buffers sorts by the order it names (every part turned round when
// descending), filters through its own value on every row read, and shows in
// export and the graph as the list shows it; one without an order does not sort.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>

#include "runtime/abc/files/dictionary.h"
#include "runtime/abc/windows/window_manager.h"
#include "runtime/abc/xplore/xplore.h"
#include "runtime/core/picture.h"
#include "runtime/storage/storage.h"
#include "runtime/ui/declare.h"
#include "tests/xplore/test_globals.h"
#include "ui/headless_fixture.h"
#include "xplore_test_managers.h"
#include "xplore_test_schema.h"

namespace kvl::xplore_schema::computed_column_test {
namespace {

namespace d = ui::declare;
namespace fs = std::filesystem;

struct Client {
  unsigned id;
  const char* name;
  unsigned city;
  long long cents;
};
// Two clients of one name in two cities: the computed column orders by city first.
const Client kClients[] = {{1, "Beta", 2, 500}, {2, "Alfa", 1, -100}, {3, "Alfa", 2, 0},
                           {4, "Gama", 1, 2500}, {5, "Delta", 3, -100}};

std::string g_computedIni;

void BindComputed() {
  static std::once_flag once;
  std::call_once(once, [] {
    kvl::BindRecord(desc::XPL00100, []() -> void* { return &XCL; });
    kvl::BindRecord(desc::XPL00200, []() -> void* { return &XCI; });
  });
}

enum : ui::ControlId { kSheet = 10, kTabName = 11, kTabId = 12, kList = 30, kClose = 45 };

// The city and the name of the row: "2 Alfa".
std::string CityAndName() { return std::to_string(XCL.XPL00103) + " " + std::string(XCL.XPL00102.Clip()); }
// A balance's sign as a word: computed, with no order of the view's.
std::string Sign() {
  const auto cents = XCL.XPL00104.Scaled();
  return cents < 0 ? "DEUDOR" : cents == 0 ? "CERO" : "ACREEDOR";
}

void BrowseComputed() {
  ui::WindowModel m;
  m.title = "Calculadas";
  m.controls = {d::Sheet(kSheet, {d::Tab(kTabName, "&1) Por Nombre"), d::Tab(kTabId, "&2) Por Id")}),
                d::At(d::List(kList, {d::Col("Id", 30, "", ui::Align::Right), d::Col("Ciudad y Nombre", 120),
                                      d::Col("Signo", 60)}),
                      0, 20, 300, 200),
                d::Button(kClose, "&Cierra", false, ui::StdAction::Close)};
  ui::Window window(m);
  Relate::XPL00100->Open();
  {
    ViewManager view(*Access::XPL00100);
    WindowManager wm;
    wm.Win = &window;
    wm.ProcedureName = "BrowseCalculadas";
    wm.CancelControl = kClose;
    xplore::XploreBrowse list(view, wm, kList);
    list.LinesInPage = 20;
    list.Xplore.Init(list, g_computedIni, "BrowseCalculadas");
    list.Xplore.AddField(*Access::XPL00100, 0, "n_5");
    xplore::FilterField byCity;
    byCity.name = "Loc:CiudadNombre";
    list.Xplore.AddColumn(CityAndName, byCity, "XPL00103, XPL00102");
    list.Xplore.AddColumn(Sign, xplore::FilterField{});
    StepStringClass byName;
    list.AddSortOrder(XPL00100::AKNOMBRE, &byName);
    list.AddSortOrder(XPL00100::PKID);
    list.Sheet = kSheet;
    list.AddTab(kTabName, 1);
    list.AddTab(kTabId, 2);
    wm.Run();
  }
  Relate::XPL00100->Close();
}

class ComputedColumnTest : public ui::HeadlessFixture {
 protected:
  static constexpr const char* kTitle = "Calculadas";

  void SetUp() override {
    BindComputed();
    HeadlessFixture::SetUp();
    kvl::UseWindowMessageSink();
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    static int run = 0;
    folder_ = (fs::path(KAVREL_TEST_OUTPUT) / "xplore-computed" / (std::string(info->name()) + "-" + std::to_string(++run)))
                  .string();
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    GLO.COM[1] = folder_ + "/XPL00100.Kdt";
    GLO.COM[2] = folder_ + "/XPL00200.Kdt";
    g_computedIni = folder_ + "/KvlCom.INI";
    XPL00100 c;
    storage::Table t(desc::XPL00100, &c);
    ASSERT_TRUE(t.open(GLO.COM[1].Get()));
    for (const Client& k : kClients) {
      c.XPL00101 = k.id;
      c.XPL00102 = k.name;
      c.XPL00103 = k.city;
      c.XPL00104.SetScaled(k.cents);
      ASSERT_TRUE(t.add());
    }
    ui::START([] { BrowseComputed(); });
    ASSERT_TRUE(server->WaitWindow(kTitle));
  }
  void TearDown() override {
    if (server->IsOpen(kTitle)) {
      KVL_OK(server->Press(kTitle, "&Cierra"));
      EXPECT_TRUE(ui::activity::WaitThreadsEnded(std::chrono::seconds(5)));
    }
    HeadlessFixture::TearDown();
  }
  std::vector<std::string> Column(int position) {
    std::vector<std::string> out;
    const int n = server->RowCount(kTitle, "");
    for (int r = 1; r <= n; ++r) out.emplace_back(text::Clip(text::TrimLeft(server->Cell(kTitle, "", r, position).text)));
    return out;
  }
  void Menu(const std::string& item, const std::string& sub = "") {
    KVL_OK(server->Key(kTitle, ui::key::Alt('M'), ""));
    KVL_OK(server->AnswerPopup(item));
    if (!sub.empty()) KVL_OK(server->AnswerPopup(sub));
  }
  void ChooseColumn(const std::string& header) {
    KVL_OK(server->Key(kTitle, ui::key::Alt('M'), ""));
    const std::vector<std::string> items = server->PopupItems();
    ASSERT_FALSE(items.empty());
    KVL_OK(server->AnswerPopup(items.front()));
    KVL_OK(server->AnswerPopup(header));
  }
  void UserFilter(const std::string& textIn) {
    Menu("Filtro", "Define Filtro Usuario");
    KVL_OK(server->Type("Filtro del Usuario", "Filtro:", textIn));
    KVL_OK(server->Press("Filtro del Usuario", "&Acepta"));
  }

  std::string folder_;
};

TEST_F(ComputedColumnTest, SortsByEveryPartOfItsOrderBothWays) {
  EXPECT_EQ(Column(1), (std::vector<std::string>{"2", "3", "1", "5", "4"}));  // by name, then id
  KVL_OK(server->ClickHeader(kTitle, "", 2));
  EXPECT_EQ(Column(2), (std::vector<std::string>{"1 Alfa", "1 Gama", "2 Alfa", "2 Beta", "3 Delta"}));
  KVL_OK(server->ClickHeader(kTitle, "", 2));
  // descending in the city and in the name: not only the first part turned
  EXPECT_EQ(Column(2), (std::vector<std::string>{"3 Delta", "2 Beta", "2 Alfa", "1 Gama", "1 Alfa"}));
  // a column without an order does not sort: the order stays
  KVL_OK(server->ClickHeader(kTitle, "", 3));
  EXPECT_EQ(Column(2), (std::vector<std::string>{"3 Delta", "2 Beta", "2 Alfa", "1 Gama", "1 Alfa"}));
  KVL_OK(server->Key(kTitle, ui::key::Alt('M'), ""));
  KVL_OK(server->AnswerPopup("Ordenar por"));
  EXPECT_FALSE(server->AnswerPopup("Signo").ok);
  KVL_OK(server->AnswerPopup(""));
}

TEST_F(ComputedColumnTest, FiltersOnComputedValuesHoldWithTableFilters) {
  struct Case {
    const char* how;  // a menu filter on the highlighted row, or the user's own text
    int row;
    const char* column;
    std::vector<std::string> ids;
  };
  const Case cases[] = {
      {"Agregar Filtro por =", 1, "Signo", {"2", "5"}},               // Alfa of city 1: DEUDOR
      {"Agregar Filtro por ~=", 1, "Ciudad y Nombre", {"2"}},         // "1 Alfa"
      {"Agregar Filtro por >", 5, "Ciudad y Nombre", {"3", "1", "5"}},  // after "1 Gama"
      {"Loc:Column3 = 'cero' OR Loc:CiudadNombre ~= 'gama'", 0, "", {"3", "4"}},
      {"Loc:Column3 <> 'DEUDOR' AND XCL:XPL00101 < 4", 0, "", {"3", "1"}},
      {"Loc:CiudadNombre = '9 Nadie'", 0, "", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    Menu("Filtro", "Filtro Nulo");
    if (c.row == 0) {
      UserFilter(c.how);
    } else {
      KVL_OK(server->PickRow(kTitle, "", c.row));
      ChooseColumn(c.column);
      Menu("Filtro", c.how);
    }
    EXPECT_FALSE(server->PendingMessage());
    EXPECT_EQ(Column(1), c.ids);
  }
  // the filter stays under a header sort of the computed column
  Menu("Filtro", "Filtro Nulo");
  UserFilter("Loc:Column3 = 'DEUDOR'");
  KVL_OK(server->ClickHeader(kTitle, "", 2));
  EXPECT_EQ(Column(2), (std::vector<std::string>{"1 Alfa", "3 Delta"}));
}

TEST_F(ComputedColumnTest, ExportAndGraphShowTheComputedText) {
  const std::string txt = folder_ + "/calculadas.txt";
  Menu("Salida", "Exportar a ASCII (.txt)");
  KVL_OK(server->AnswerFile(txt));
  std::ifstream in(txt, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  EXPECT_EQ(ss.str(),
            "Id Ciudad y Nombre Signo\r\n"
            " 2 1 Alfa          DEUDOR\r\n"
            " 3 2 Alfa          CERO\r\n"
            " 1 2 Beta          ACREEDOR\r\n"
            " 5 3 Delta         DEUDOR\r\n"
            " 4 1 Gama          ACREEDOR\r\n");
  ChooseColumn("Signo");
  Menu("Salida", "Graficar por Signo");
  const std::string graph = "Gráfica por Signo";
  ASSERT_TRUE(server->IsOpen(graph));
  std::vector<std::string> shown;
  for (int r = 1; r <= server->RowCount(graph, ""); ++r)
    shown.push_back(server->Cell(graph, "", r, 1).text + "=" + server->Cell(graph, "", r, 2).text);
  EXPECT_EQ(shown, (std::vector<std::string>{"ACREEDOR=2", "CERO=1", "DEUDOR=2"}));
  KVL_OK(server->Press(graph, "&Cierra"));
  // the list shows its page again after reading every row
  EXPECT_EQ(Column(2).front(), "1 Alfa");
}

}  // namespace
}  // namespace kvl::xplore_schema
