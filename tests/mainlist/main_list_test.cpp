// A catalog list with the column layer and saved queries, worked as a user
// works it: a small list of cities joined to their state, with a tab that
// shows the cities of one state.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <memory>

#include "../data/data_fixture.h"
#include "common/catalog/catalog.h"
#include "tables/catalogs.h"
#include "runtime/abc/error/request.h"
#include "runtime/abc/xplore/queries.h"
#include "runtime/core/ini.h"
#include "runtime/core/text.h"
#include "runtime/ui/headless.h"
#include "runtime/ui/thread.h"
#include "support/outcome.h"

namespace kvl::test::main_list_test {
namespace {

using catalog::FieldRef;
using catalog::LocatorKind;
using catalog::Member;

const std::string kTitle = "Ciudades por Estado";
const std::string kWizard = "Asistente de Consultas";
const std::string kList = "?Browse:1";
const std::string kProcedure = "BrowseDemoCiudades";

constexpr const char* kDefinitions =
    "CCIU:Descripción¦0¦CCIU:KVL01202¦@s30¦30¦1¦1¦¦¦«"
    "CCIU:Area¦0¦CCIU:KVL01203¦@n3¦4¦2¦1¦¦¦«"
    "CEST:Nombre del Estado¦0¦CEST:KVL01302¦@s30¦30¦1¦1¦¦¦«";

// The state the third tab shows (the picker's choice in a real list).
std::atomic<int> g_state{1};
std::unique_ptr<Member> g_member;

// The demo member: the cities list as a main list.
std::unique_ptr<Member> DemoMember(const std::string& iniFile, const std::string& definitions) {
  auto c = std::make_unique<Member>(Access::KVL01200, Relate::KVL01200);
  c->title = kTitle;
  c->listProcedure = kProcedure;
  c->asksPermission = false;
  const FieldRef id{Access::KVL01200, KVL01200::F::KVL01201}, description{Access::KVL01200, KVL01200::F::KVL01202},
      area{Access::KVL01200, KVL01200::F::KVL01203}, abbreviation{Access::KVL01300, KVL01300::F::KVL01303};
  c->joins = {{Access::KVL01300, &KVL01300::PKID_ESTADO, {{KVL01200::F::KVL01204, KVL01300::F::KVL01301}}}};
  c->columns = {{"Iden.", 31, ui::Align::Right, "n4", id},
                {"Descripción", 150, ui::Align::Left, "s30", description},
                {"Estado", 45, ui::Align::Left, "s6", abbreviation},
                {"Area", 22, ui::Align::Right, "n3", area}};
  const int stateField = Access::KVL01200->Stored().findField(KVL01200::F::KVL01204);
  c->tabs = {{"&1) Por Identificador", &KVL01200::PKID_CIUDAD, "Identificador:", "n4b", LocatorKind::Incremental},
             {"&2) Por Descripción", &KVL01200::AKDESCRIP, "Descripción:", "s30", LocatorKind::Contains},
             {"&3) Por Estado", &KVL01200::FKID_ESTADO, "", "", LocatorKind::Incremental,
              [stateField](ViewManager& v, const catalog::ListWindow&) {
                v.AddRange(stateField, [] { return SqlValue{std::int64_t{g_state.load()}}; });
              }}};
  c->mainList = catalog::MainList{"BROWSEDEMOCIUD", definitions, iniFile};
  return c;
}

void BrowseDemo() { catalog::BrowseCatalog(*g_member); }

class MainListTest : public DataTest {
 protected:
  void SetUp() override {
    DataTest::SetUp();
    errors.SetSink(&boxes);
    server = std::make_shared<ui::HeadlessServer>();
    ui::SetWindowServer(server);
    savedGlobals = GLO;
    GLO.ENTROSUPER = 1;
    g_state = 1;
    ini = folder + "KvlCom.INI";
    std::filesystem::remove(ini);
    xplore::SetQueryStore(folder + "KvlQuerys.INI");
    g_member = DemoMember(ini, kDefinitions);
    const std::pair<ULONG, const char*> states[] = {{1, "Guanajuato"}, {2, "Jalisco"}};
    const char* abbreviations[] = {"GTO", "JAL"};
    Access::KVL01300->Open();
    for (const auto& [sid, name] : states) {
      Access::KVL01300->ClearBuffer();
      CEST.KVL01301 = sid;
      CEST.KVL01302 = name;
      CEST.KVL01303 = abbreviations[sid - 1];
      ASSERT_EQ(Access::KVL01300->TryInsert(), Level::Benign);
    }
    Access::KVL01300->Close();
    struct City {
      ULONG id;
      const char* name;
      ULONG state, area;
    };
    const City cities[] = {{1, "León", 1, 477},        {2, "Guadalajara", 2, 33}, {3, "Celaya", 1, 461},
                           {4, "Zapopan", 2, 33},      {5, "Irapuato", 1, 462},   {6, "Tlaquepaque", 2, 33},
                           {7, "San Pedro Tlaq.", 2, 0}};
    Access::KVL01200->Open();
    for (const City& k : cities) {
      Access::KVL01200->ClearBuffer();
      CCIU.KVL01201 = k.id;
      CCIU.KVL01202 = k.name;
      CCIU.KVL01203 = k.area;
      CCIU.KVL01204 = k.state;
      ASSERT_EQ(Access::KVL01200->TryInsert(), Level::Benign);
    }
    Access::KVL01200->Close();
  }
  void TearDown() override {
    EXPECT_TRUE(server->Shutdown()) << "procedure threads still running";
    ui::SetWindowServer(nullptr);
    GLO = savedGlobals;
    g_member.reset();
    DataTest::TearDown();
  }

  void Open() {
    ui::START(BrowseDemo);
    ASSERT_TRUE(server->WaitWindow(kTitle));
  }
  void Close() {
    KVL_OK(server->Press(kTitle, "&Cierra"));
    ASSERT_TRUE(ui::activity::WaitThreadsEnded(std::chrono::seconds(5)));
  }
  // The texts of a column (display position) of the rows shown.
  std::vector<std::string> Column(int position) {
    std::vector<std::string> out;
    for (int r = 1; r <= server->RowCount(kTitle, kList); ++r)
      out.emplace_back(text::Clip(text::TrimLeft(server->Cell(kTitle, kList, r, position).text)));
    return out;
  }
  std::vector<std::string> Names() { return Column(2); }
  std::vector<std::string> Entries() {
    const std::optional<ui::WindowModel> m = server->Snapshot(kTitle);
    return ui::FindControl(*m, ui::ControlId{catalog::MainListLayers::kQuery})->items;
  }
  int Entry() { return server->State(kTitle, "Querys:")->selected; }
  bool Enabled(const char* button) { return !server->State(kTitle, button)->disabled; }
  // One condition in the query editor.
  void Condition(const char* field, const char* op, const char* value) {
    KVL_OK(server->PickEntry(kWizard, "Campo:", field));
    KVL_OK(server->PickEntry(kWizard, "Condición:", op));
    KVL_OK(server->Type(kWizard, "Valor:", value));
    KVL_OK(server->Choose(kWizard, "Y"));
    KVL_OK(server->Press(kWizard, "Agregar Condición"));
  }
  // The column the right-click menu works on (its first item chooses it).
  void ChooseColumn(const std::string& header) {
    KVL_OK(server->Key(kTitle, ui::key::Alt('M'), kList));
    const std::vector<std::string> items = server->PopupItems();
    ASSERT_FALSE(items.empty());
    KVL_OK(server->AnswerPopup(items.front()));
    KVL_OK(server->AnswerPopup(header));
  }
  void Menu(const std::string& item, const std::string& sub = "") {
    KVL_OK(server->Key(kTitle, ui::key::Alt('M'), kList));
    KVL_OK(server->AnswerPopup(item));
    if (!sub.empty()) KVL_OK(server->AnswerPopup(sub));
  }
  std::int64_t Cities() {
    Access::KVL01200->Open();
    const std::int64_t n = Count(Access::KVL01200);
    Access::KVL01200->Close();
    return n;
  }

  WindowMessageSink boxes;
  std::shared_ptr<ui::HeadlessServer> server;
  Globals savedGlobals;
  std::string ini;
};

const std::vector<std::string> kAll = {"León",    "Guadalajara", "Celaya",         "Zapopan",
                                       "Irapuato", "Tlaquepaque", "San Pedro Tlaq."};

TEST_F(MainListTest, SavedQueryIsSavedAppliedEditedAndDeleted) {
  Open();
  EXPECT_EQ(Entries(), (std::vector<std::string>{"Todos los Registros", "Crear Query..."}));
  EXPECT_EQ(Entry(), 1);
  EXPECT_FALSE(Enabled("?QueryEdit"));
  EXPECT_FALSE(Enabled("?QueryDelete"));
  EXPECT_EQ(Names(), kAll);

  // A new query over a field the list does not show (the state's name, joined): saved.
  KVL_OK(server->PickEntry(kTitle, "Querys:", "Crear Query..."));
  ASSERT_TRUE(server->IsOpen(kWizard));
  Condition("Nombre del Estado", "Es Igual a", "Jalisco");
  KVL_OK(server->Type(kWizard, "Descripción:", "jalisco"));
  KVL_OK(server->Press(kWizard, "Guardar"));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(Entries(), (std::vector<std::string>{"Todos los Registros", "Crear Query...", "jalisco"}));
  EXPECT_EQ(Entry(), 3);
  EXPECT_TRUE(Enabled("?QueryEdit"));
  EXPECT_TRUE(Enabled("?QueryDelete"));
  EXPECT_EQ(Names(), (std::vector<std::string>{"Guadalajara", "Zapopan", "Tlaquepaque", "San Pedro Tlaq."}));

  // The query, the contains locator and a column filter hold together.
  KVL_OK(server->PickTab(kTitle, "&2) Por Descripción"));
  KVL_OK(server->Type(kTitle, "Descripción:", "Tlaq"));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(Names(), (std::vector<std::string>{"San Pedro Tlaq.", "Tlaquepaque"}));
  KVL_OK(server->PickRow(kTitle, kList, 1));
  ChooseColumn("Area");
  Menu("Filtro", "Agregar Filtro por =");  // area 0
  EXPECT_EQ(Names(), (std::vector<std::string>{"San Pedro Tlaq."}));
  // Another entry: the column filter and the locator stay, the query goes.
  KVL_OK(server->PickEntry(kTitle, "Querys:", "Todos los Registros"));
  EXPECT_EQ(Names(), (std::vector<std::string>{"San Pedro Tlaq."}));
  Menu("Filtro", "Filtro Nulo");
  KVL_OK(server->PickTab(kTitle, "&1) Por Identificador"));
  EXPECT_EQ(Names(), kAll);

  // A second query whose description differs only in case sorts beside the first.
  KVL_OK(server->PickEntry(kTitle, "Querys:", "Crear Query..."));
  Condition("Area", "Es Mayor que", "400");
  KVL_OK(server->Type(kWizard, "Descripción:", "JALISCO lada"));
  KVL_OK(server->Press(kWizard, "Guardar"));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(Entries(), (std::vector<std::string>{"Todos los Registros", "Crear Query...", "jalisco", "JALISCO lada"}));
  EXPECT_EQ(Entry(), 4);
  EXPECT_EQ(Names(), (std::vector<std::string>{"León", "Celaya", "Irapuato"}));

  // Edited and applied without saving: entry 2 shows, the edited filter is in force.
  KVL_OK(server->Press(kTitle, "?QueryEdit"));
  ASSERT_TRUE(server->IsOpen(kWizard));
  Condition("Area", "Es Menor que", "470");
  KVL_OK(server->Press(kWizard, "Aplicar"));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(Entry(), 2);
  EXPECT_FALSE(Enabled("?QueryEdit"));
  EXPECT_EQ(Names(), (std::vector<std::string>{"Celaya", "Irapuato"}));

  // Ctrl+Enter and Delete on the drop list act on the query, never on a city.
  KVL_OK(server->PickEntry(kTitle, "Querys:", "jalisco"));
  KVL_OK(server->Key(kTitle, ui::key::CtrlEnter, "Querys:"));
  ASSERT_TRUE(server->IsOpen(kWizard));
  KVL_OK(server->Press(kWizard, "Cancelar"));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(Entry(), 3);
  EXPECT_EQ(Names(), (std::vector<std::string>{"Guadalajara", "Zapopan", "Tlaquepaque", "San Pedro Tlaq."}));
  KVL_OK(server->Key(kTitle, ui::key::Delete, "Querys:"));
  ASSERT_TRUE(server->Settle());
  EXPECT_FALSE(server->PendingMessage()) << "the delete of a city was asked";
  EXPECT_EQ(Entries(), (std::vector<std::string>{"Todos los Registros", "Crear Query...", "JALISCO lada"}));
  EXPECT_EQ(Entry(), 1);
  EXPECT_EQ(Names(), kAll);
  EXPECT_EQ(Cities(), 7);
  Close();

  // The store keeps the one left, filed under the list's class name.
  const std::vector<xplore::SavedQuery> kept = xplore::Queries().List("BROWSEDEMOCIUD");
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_EQ(kept[0].description, "JALISCO lada");
  // A query saved elsewhere shows when the list next opens.
  ASSERT_GT(xplore::Queries().Save("BROWSEDEMOCIUD", 0, "Alfa", "CCIU:KVL01203 = 461"), 0);
  Open();
  EXPECT_EQ(Entries(), (std::vector<std::string>{"Todos los Registros", "Crear Query...", "Alfa", "JALISCO lada"}));
  KVL_OK(server->PickEntry(kTitle, "Querys:", "Alfa"));
  EXPECT_EQ(Names(), (std::vector<std::string>{"Celaya"}));
  Close();

  // A saved query over a field the list does not offer: said, and no query in force.
  ASSERT_GT(xplore::Queries().Save("BROWSEDEMOCIUD", 0, "Beta", "CCIU:KVL01201 = 3"), 0);
  Open();
  KVL_OK(server->PickEntry(kTitle, "Querys:", "Beta"));
  ASSERT_TRUE(server->WaitDialog());
  ASSERT_TRUE(server->PendingMessage());
  EXPECT_EQ(server->PendingMessage()->text, catalog::kQueryRefused);
  KVL_OK(server->Answer("OK"));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(Entry(), 1);
  EXPECT_FALSE(Enabled("?QueryEdit"));
  EXPECT_EQ(Names(), kAll);
  Close();
}

TEST_F(MainListTest, HeaderSortKeepsTheTabsRangeAndTheLayoutSurvives) {
  Open();
  // The right-click menu is the column layer's, with the list's report last.
  KVL_OK(server->Key(kTitle, ui::key::MouseRight, kList));
  const std::vector<std::string> items = server->PopupItems();
  ASSERT_FALSE(items.empty());
  EXPECT_NE(std::find(items.begin(), items.end(), "Ordenar por"), items.end());
  EXPECT_EQ(items.back(), "&Reporte");
  KVL_OK(server->AnswerPopup(""));

  KVL_OK(server->PickTab(kTitle, "&3) Por Estado"));
  EXPECT_EQ(Names(), (std::vector<std::string>{"León", "Celaya", "Irapuato"}));
  // By description, then the other way round: still the cities of the state.
  KVL_OK(server->ClickHeader(kTitle, kList, 2));
  EXPECT_EQ(Names(), (std::vector<std::string>{"Celaya", "Irapuato", "León"}));
  KVL_OK(server->ClickHeader(kTitle, kList, 2));
  EXPECT_EQ(Names(), (std::vector<std::string>{"León", "Irapuato", "Celaya"}));
  // Another state held: the sort and the range follow it.
  g_state = 2;
  KVL_OK(server->ClickHeader(kTitle, kList, 4));
  EXPECT_EQ(Column(4), (std::vector<std::string>{"0", "33", "33", "33"}));
  // Another tab ends the sort: every city in that tab's order.
  KVL_OK(server->PickTab(kTitle, "&2) Por Descripción"));
  EXPECT_EQ(Names(), (std::vector<std::string>{"Celaya", "Guadalajara", "Irapuato", "León", "San Pedro Tlaq.",
                                               "Tlaquepaque", "Zapopan"}));
  // A column moved, a header sort left active at closing.
  ChooseColumn("Area");
  Menu("Propiedades", "Mover Izquierda");
  KVL_OK(server->ClickHeader(kTitle, kList, 2));  // Descripción, now second
  KVL_OK(server->ClickHeader(kTitle, kList, 2));
  EXPECT_EQ(Column(2), (std::vector<std::string>{"Zapopan", "Tlaquepaque", "San Pedro Tlaq.", "León", "Irapuato",
                                                 "Guadalajara", "Celaya"}));
  Close();
  EXPECT_EQ(ini::GetLong(ini, kProcedure, "XplorePrevCol-?Browse:1"), 2);
  EXPECT_EQ(ini::GetLong(ini, kProcedure, "XploreAscDesc-?Browse:1"), 1);

  // Reopened: the layout is back, the list in the order of its first tab.
  Open();
  const std::optional<ui::WindowModel> shown = server->Snapshot(kTitle);
  std::vector<std::string> headers;
  for (const ui::Column& c : ui::FindControl(*shown, ui::ControlId{20})->columns) headers.push_back(c.header);
  EXPECT_EQ(headers, (std::vector<std::string>{"Iden.", "Descripción", "Area", "Estado"}));
  EXPECT_EQ(Column(2), kAll);
  EXPECT_EQ(Column(3), (std::vector<std::string>{"477", "33", "461", "33", "462", "33", "0"}));
  Close();
  // Closed with no header sort: none is stored.
  EXPECT_EQ(ini::GetLong(ini, kProcedure, "XplorePrevCol-?Browse:1"), 0);
  EXPECT_EQ(ini::GetLong(ini, kProcedure, "XploreAscDesc-?Browse:1"), 0);
}

TEST_F(MainListTest, FieldsTheEditorCannotTakeShowTheBoxAndTheListWorks) {
  g_member = DemoMember(ini, "CCIU:Descripción¦0¦CCIU:KVL01202¦@s30¦30¦1¦1¦¦¦«CCIU:Mal¦0¦CCIU:KVL01203¦@n3¦4¦7¦1¦¦¦«");
  ui::START(BrowseDemo);
  ASSERT_TRUE(server->WaitDialog());
  ASSERT_TRUE(server->PendingMessage());
  EXPECT_EQ(server->PendingMessage()->caption, "Query Wizard Error# 2");
  EXPECT_EQ(server->PendingMessage()->text, "An error has prevented the Query Wizard from initializing.");
  KVL_OK(server->Answer("OK"));
  ASSERT_TRUE(server->WaitWindow(kTitle));
  EXPECT_EQ(Entries(), (std::vector<std::string>{"Todos los Registros", "Crear Query..."}));
  EXPECT_EQ(Names(), kAll);
  // The field it took is offered; the list filters by it.
  KVL_OK(server->PickEntry(kTitle, "Querys:", "Crear Query..."));
  ASSERT_TRUE(server->IsOpen(kWizard));
  Condition("Descripción", "Contiene", "la");
  KVL_OK(server->Press(kWizard, "Aplicar"));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(Names(), (std::vector<std::string>{"Guadalajara", "Celaya", "Tlaquepaque", "San Pedro Tlaq."}));
  Close();
}

}  // namespace
}  // namespace kvl::test
