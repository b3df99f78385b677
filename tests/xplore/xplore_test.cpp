// The column layer on a real list: header sort on a tab held to a city keeps
// the city, column filters together with a saved query, the layout kept in
// the INI file across openings, export and the graph of a column.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <sstream>

#include "runtime/abc/files/dictionary.h"
#include "runtime/abc/windows/window_manager.h"
#include "runtime/abc/xplore/query_editor.h"
#include "runtime/abc/xplore/xplore.h"
#include "runtime/core/ini.h"
#include "runtime/storage/storage.h"
#include "runtime/ui/declare.h"
#include "support/pg_server.h"
#include "tests/xplore/test_globals.h"
#include "ui/headless_fixture.h"
#include "xplore_test_managers.h"
#include "xplore_test_schema.h"

namespace kvl::xplore_schema::xplore_test {
namespace {

namespace d = ui::declare;
namespace fs = std::filesystem;
using xplore::CompareOp;

struct Client {
  unsigned id;
  const char* name;
  unsigned city;
  long long cents;
};
const Client kClients[] = {
    {1, "Zapata Hnos", 2, 50000},  {2, "Alfa Fletes", 1, 1000},     {3, "Beta Carga", 2, -2500},
    {4, "Gama Rutas", 3, 99999},   {5, "Delta Express", 2, 1000},   {6, "Omega Logística", 1, 0},
    {7, "Épsilon Sur", 2, 75000},  {8, "O'Brien; --", 3, 1000},     {9, "Kappa Norte", 9, 1234},  // city 9: none
};
const char* kCities[] = {"León", "Monterrey", "Saltillo"};

std::atomic<unsigned> CityRange{2};
std::string g_ini;  // the library's INI file of the test

// What the list's previewer was given, and whether the user prints.
struct Printed {
  std::mutex mutex;
  std::vector<std::string> lines;
  bool print = true;
};
Printed& ThePrinted() {
  static Printed p;
  return p;
}

void Bind() {
  static std::once_flag once;
  std::call_once(once, [] {
    kvl::BindRecord(desc::XPL00100, []() -> void* { return &XCL; });
    kvl::BindRecord(desc::XPL00200, []() -> void* { return &XCI; });
  });
}

constexpr const char* kDefinitions =
    "XCL:Nombre¦0¦XCL:XPL00102¦@s30¦30¦1¦1¦¦¦«XCL:Saldo¦0¦XCL:XPL00104¦@n-12.2¦4¦2¦1¦¦¦«";

enum : ui::ControlId { kSheet = 10, kTabName = 11, kTabCity = 12, kList = 30, kQuery = 31, kEdit = 32, kDelete = 33,
                       kClose = 45 };

// "Clientes": tabs by name and by city (held to CityRange), columns Id,
// Nombre, Ciudad (joined), Saldo; the column layer and the query drop list.
void BrowseClientes() {
  ui::WindowModel m;
  m.title = "Clientes";
  m.controls = {d::Sheet(kSheet, {d::Tab(kTabName, "&1) Por Nombre"), d::Tab(kTabCity, "&2) Por Ciudad")}),
                d::At(d::List(kList, {d::Col("Id", 30, "", ui::Align::Right), d::Col("Nombre", 120),
                                      d::Col("Ciudad", 80), d::Col("Saldo", 60, "", ui::Align::Right)}),
                      0, 20, 300, 200),
                d::Prompt(34, "Querys:"), d::DropList(kQuery, "", {}), d::Button(kEdit, "Modifica"),
                d::Button(kDelete, "Elimina"), d::Button(kClose, "&Cierra", false, ui::StdAction::Close)};
  ui::Window window(m);
  Relate::XPL00100->Open();
  Relate::XPL00200->Open();
  ViewManager view(*Access::XPL00100);
  view.AddJoin(*Access::XPL00200, XPL00200::PKID, {{2, 0}});

  struct ListWindow : WindowManager {
    xplore::XploreBrowse* list = nullptr;
    xplore::QueryDropList queries;
    int TakeAccepted() override {
      if (queries.TakeAccepted(Field())) return Level::Benign;
      return WindowManager::TakeAccepted();
    }
    int TakeNewSelection() override {
      queries.TakeNewSelection(Field());
      return WindowManager::TakeNewSelection();
    }
    int TakeFieldEvent() override {
      if (queries.TakeFieldEvent(Field(), Event(), WindowManager::Win->Keycode())) return Level::Benign;
      return WindowManager::TakeFieldEvent();
    }
    int Init() override {
      const int level = WindowManager::Init();
      queries.Init(kDefinitions, ProcedureName);
      return level;
    }
    void Ask() override {
      list->Xplore.GetBBSize();
      WindowManager::Ask();
    }
    int Kill() override {
      xplore::XploreClass& x = list->Xplore;
      x.PutIniX(x.ColumnSortActive() ? x.SortField() : 0, x.Descending() ? 1 : 0);
      return WindowManager::Kill();
    }
  } wm;
  wm.Win = &window;
  wm.ProcedureName = "BrowseClientes";
  wm.CancelControl = kClose;

  xplore::XploreBrowse list(view, wm, kList);
  wm.list = &list;
  list.LinesInPage = 20;
  list.Xplore.Init(list, g_ini, "BrowseClientes");
  list.Xplore.AddField(*Access::XPL00100, 0, "n_5");
  list.Xplore.AddField(*Access::XPL00100, 1);
  list.Xplore.AddField(*Access::XPL00200, 1);
  list.Xplore.AddField(*Access::XPL00100, 3, "n-12.2");
  list.Xplore.MyPreviewer = [](const std::vector<std::string>& lines) {
    Printed& p = ThePrinted();
    std::lock_guard lock(p.mutex);
    p.lines = lines;
    return p.print;
  };
  StepStringClass byName, byCity;
  list.AddSortOrder(XPL00100::AKNOMBRE, &byName);
  list.AddSortOrder(XPL00100::FKCIUDAD, &byCity);
  list.Sort(2).ranges = [](ViewManager& v) {
    v.AddRange(2, [] { return SqlValue{static_cast<std::int64_t>(CityRange.load())}; });
  };
  list.Sheet = kSheet;
  list.AddTab(kTabName, 1);
  list.AddTab(kTabCity, 2);

  wm.queries.Win = &window;
  wm.queries.DropList = kQuery;
  wm.queries.EditButton = kEdit;
  wm.queries.DeleteButton = kDelete;
  wm.queries.ResetList = [&] {
    wm.queries.ApplyFilter(view, list.Xplore.FilterFields());
    list.ResetFromStart();
  };
  wm.Run();
  Relate::XPL00200->Close();
  Relate::XPL00100->Close();
}

class XploreTest : public ui::HeadlessFixture {
 protected:
  static constexpr const char* kTitle = "Clientes";

  void SetUp() override {
    Bind();
    HeadlessFixture::SetUp();
    kvl::UseWindowMessageSink();
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // A folder of each run's own: this thread's storage keeps its databases open.
    static int run = 0;
    folder_ = (fs::path(kvl::test::testOutput()) / "xplore" / (std::string(info->name()) + "-" + std::to_string(++run))).string();
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    // On the test server (the "pg." run) the folder's tables live in a fresh
    // schema of their own.
    if (test::onServer()) { ASSERT_NO_FATAL_FAILURE(test::putOnServer(folder_)); }
    GLO.COM[1] = folder_ + "/XPL00100.Kdt";
    GLO.COM[2] = folder_ + "/XPL00200.Kdt";
    g_ini = folder_ + "/KvlCom.INI";
    xplore::SetQueryStore(folder_ + "/KvlQuerys.INI");
    CityRange = 2;
    XPL00100 c;
    XPL00200 city;
    storage::Table t(desc::XPL00100, &c), ct(desc::XPL00200, &city);
    ASSERT_TRUE(t.open(GLO.COM[1].Get()));
    ASSERT_TRUE(ct.open(GLO.COM[2].Get()));
    for (unsigned i = 0; i < 3; ++i) {
      city.XPL00201 = i + 1;
      city.XPL00202 = kCities[i];
      ASSERT_TRUE(ct.add());
    }
    for (const Client& k : kClients) {
      c.XPL00101 = k.id;
      c.XPL00102 = k.name;
      c.XPL00103 = k.city;
      c.XPL00104.SetScaled(k.cents);
      ASSERT_TRUE(t.add());
    }
  }

  void Open() {
    ui::START([] { BrowseClientes(); });
    ASSERT_TRUE(server->WaitWindow(kTitle));
  }
  void Close() {
    KVL_OK(server->Press(kTitle, "&Cierra"));
    ASSERT_TRUE(ui::activity::WaitThreadsEnded(std::chrono::seconds(5)));
  }
  // The cells of one column (display position) of every row shown.
  std::vector<std::string> Column(int position) {
    std::vector<std::string> out;
    const int n = server->RowCount(kTitle, "");
    for (int r = 1; r <= n; ++r) out.emplace_back(text::Clip(text::TrimLeft(server->Cell(kTitle, "", r, position).text)));
    return out;
  }
  std::vector<std::string> Headers() {
    std::vector<std::string> out;
    const std::optional<ui::WindowModel> shown = server->Snapshot(kTitle);
    for (const ui::Column& c : ui::FindControl(*shown, ui::ControlId{kList})->columns)
      out.push_back(c.header + (c.hidden ? " (oculta)" : ""));
    return out;
  }
  // A choice of the right-click menu, and of the menu it opens.
  void Menu(const std::string& item, const std::string& sub = "") {
    KVL_OK(server->Key(kTitle, ui::key::Alt('M'), ""));
    KVL_OK(server->AnswerPopup(item));
    if (!sub.empty()) KVL_OK(server->AnswerPopup(sub));
  }
  // The column the menu works on.
  void ChooseColumn(const std::string& header) {
    KVL_OK(server->Key(kTitle, ui::key::Alt('M'), ""));
    const std::vector<std::string> items = server->PopupItems();
    ASSERT_FALSE(items.empty());
    KVL_OK(server->AnswerPopup(items.front()));
    KVL_OK(server->AnswerPopup(header));
  }

  std::string folder_;
};


TEST_F(XploreTest, HeaderSortOnTheCityTabKeepsTheCity) {
  Open();
  // (the keys order by code point: "É" after "Z")
  EXPECT_EQ(Column(2), (std::vector<std::string>{"Alfa Fletes", "Beta Carga", "Delta Express", "Gama Rutas",
                                                 "Kappa Norte", "O'Brien; --", "Omega Logística", "Zapata Hnos",
                                                 "Épsilon Sur"}));
  KVL_OK(server->PickTab(kTitle, "&2) Por Ciudad"));
  EXPECT_EQ(Column(2), (std::vector<std::string>{"Beta Carga", "Delta Express", "Zapata Hnos", "Épsilon Sur"}));

  // by balance: the rows of Monterrey only, lowest first, then the other way
  Menu("Ordenar por", "Saldo");
  EXPECT_EQ(Column(4), (std::vector<std::string>{"-25.00", "10.00", "500.00", "750.00"}));
  EXPECT_EQ(Headers()[3], "Saldo <");
  Menu("Ordenar por", "Saldo");
  EXPECT_EQ(Column(4), (std::vector<std::string>{"750.00", "500.00", "10.00", "-25.00"}));
  EXPECT_EQ(Headers()[3], "Saldo >");
  EXPECT_EQ(Column(3), (std::vector<std::string>(4, "Monterrey")));
  // a joined table's column cannot order the view
  KVL_OK(server->Key(kTitle, ui::key::Alt('M'), ""));
  KVL_OK(server->AnswerPopup("Ordenar por"));
  EXPECT_FALSE(server->AnswerPopup("Ciudad").ok);
  KVL_OK(server->AnswerPopup(""));

  // another tab: every client in name order, no column sort
  KVL_OK(server->PickTab(kTitle, "&1) Por Nombre"));
  EXPECT_EQ(server->RowCount(kTitle, ""), 9);
  EXPECT_EQ(Column(2).front(), "Alfa Fletes");
  EXPECT_EQ(Headers()[3], "Saldo");
  Close();
}

TEST_F(XploreTest, AClickOnAColumnHeaderSortsByItKeepingTheTabsRange) {
  Open();
  KVL_OK(server->PickTab(kTitle, "&2) Por Ciudad"));
  KVL_OK(server->ClickHeader(kTitle, "", 4));  // "Saldo"
  EXPECT_EQ(Column(4), (std::vector<std::string>{"-25.00", "10.00", "500.00", "750.00"}));
  EXPECT_EQ(Headers()[3], "Saldo <");
  KVL_OK(server->ClickHeader(kTitle, "", 4));
  EXPECT_EQ(Column(4), (std::vector<std::string>{"750.00", "500.00", "10.00", "-25.00"}));
  EXPECT_EQ(Column(3), (std::vector<std::string>(4, "Monterrey")));
  // the joined city column cannot order the view: nothing changes
  KVL_OK(server->ClickHeader(kTitle, "", 3));
  EXPECT_EQ(Column(4), (std::vector<std::string>{"750.00", "500.00", "10.00", "-25.00"}));
  EXPECT_FALSE(server->ClickHeader(kTitle, "", 9).ok);
  Close();
}

TEST_F(XploreTest, ColumnFiltersAndASavedQueryHoldTogether) {
  ASSERT_GT(xplore::Queries().Save("BROWSECLIENTES", 0, "Saldo positivo", "XCL:XPL00104 > 0"), 0);
  Open();
  // "=" on the highlighted row's city (a joined table's field)
  KVL_OK(server->PickRow(kTitle, "", 2));  // Beta Carga, Monterrey
  ChooseColumn("Ciudad");
  Menu("Filtro", "Agregar Filtro por =");
  EXPECT_EQ(Column(2), (std::vector<std::string>{"Beta Carga", "Delta Express", "Zapata Hnos", "Épsilon Sur"}));
  // the saved query as well: both hold
  KVL_OK(server->PickEntry(kTitle, "Querys:", "Saldo positivo"));
  EXPECT_EQ(Column(2), (std::vector<std::string>{"Delta Express", "Zapata Hnos", "Épsilon Sur"}));
  // "+Agregar = a Filtro" on the balance of Delta (10.00)
  KVL_OK(server->PickRow(kTitle, "", 1));
  ChooseColumn("Saldo");
  Menu("Filtro", " +Agregar = a Filtro");
  EXPECT_EQ(Column(2), (std::vector<std::string>{"Delta Express"}));
  // no column filter: the query alone
  Menu("Filtro", "Filtro Nulo");
  EXPECT_EQ(Column(2), (std::vector<std::string>{"Alfa Fletes", "Delta Express", "Gama Rutas", "Kappa Norte",
                                                 "O'Brien; --", "Zapata Hnos", "Épsilon Sur"}));
  // a name with a quote, a semicolon and a comment filters literally
  KVL_OK(server->PickRow(kTitle, "", 5));
  ChooseColumn("Nombre");
  Menu("Filtro", "Agregar Filtro por ~=");
  EXPECT_EQ(Column(2), (std::vector<std::string>{"O'Brien; --"}));
  // < and > on the balance of the highlighted row, query off
  KVL_OK(server->PickEntry(kTitle, "Querys:", "(Ninguna)"));
  Menu("Filtro", "Filtro Nulo");
  KVL_OK(server->PickRow(kTitle, "", 2));  // Beta Carga, -25.00
  ChooseColumn("Saldo");
  Menu("Filtro", "Agregar Filtro por >");
  EXPECT_EQ(server->RowCount(kTitle, ""), 8);
  // the filter replaces the one before: below the first row's 10.00
  Menu("Filtro", "Agregar Filtro por <");
  EXPECT_EQ(Column(2), (std::vector<std::string>{"Beta Carga", "Omega Logística"}));
  // a filter of the user's own that is not valid: a box, the filter stays
  Menu("Filtro", "Define Filtro Usuario");
  KVL_OK(server->Type("Filtro del Usuario", "Filtro:", "XCL:XPL00104 > 0; DROP TABLE XPL00100"));
  KVL_OK(server->Press("Filtro del Usuario", "&Acepta"));
  ASSERT_TRUE(server->PendingMessage());
  EXPECT_NE(server->PendingMessage()->text.find("Carácter no válido"), std::string::npos);
  KVL_OK(server->Answer("OK"));
  EXPECT_EQ(server->RowCount(kTitle, ""), 2);
  Menu("Filtro", "Define Filtro Usuario");
  KVL_OK(server->Type("Filtro del Usuario", "Filtro:", "XCL:XPL00102 ~= 'a' AND XCI:XPL00202 = 'León'"));
  KVL_OK(server->Press("Filtro del Usuario", "&Acepta"));
  EXPECT_EQ(Column(2), (std::vector<std::string>{"Alfa Fletes", "Omega Logística"}));
  Close();
  // the table is whole
  XPL00100 c;
  storage::Table t(desc::XPL00100, &c);
  ASSERT_TRUE(t.open(GLO.COM[1].Get()));
  EXPECT_EQ(t.records(), 9);
}

TEST_F(XploreTest, LayoutSurvivesReopeningAndTheListStartsInTabOrder) {
  Open();
  EXPECT_EQ(Headers(), (std::vector<std::string>{"Id", "Nombre", "Ciudad", "Saldo"}));
  ChooseColumn("Saldo");
  Menu("Propiedades", "Mover Izquierda");
  Menu("Propiedades", "Mover Izquierda");
  Menu("Propiedades", "Justificar Centro");
  Menu("Propiedades", "Color");
  KVL_OK(server->Type("Color de Saldo", "Texto (R,G,B):", "200,0,0"));
  KVL_OK(server->Press("Color de Saldo", "&Acepta"));
  ChooseColumn("Id");
  Menu("Ocultar Columna");
  EXPECT_EQ(Headers(), (std::vector<std::string>{"Id (oculta)", "Saldo", "Nombre", "Ciudad"}));
  EXPECT_EQ(server->Cell(kTitle, "", 1, 3).text, "Alfa Fletes");
  EXPECT_EQ(server->Row(kTitle, "", 1)->cells[1].textColour, ui::Rgb(200, 0, 0));
  Menu("Ordenar por", "Nombre");
  Menu("Ordenar por", "Nombre");  // descending
  EXPECT_EQ(server->Cell(kTitle, "", 1, 3).text, "Épsilon Sur");
  Close();

  const std::string section = "BrowseClientes";
  EXPECT_EQ(ini::GetLong(g_ini, section, "XplorePrevCol-?Browse:1"), 2);
  EXPECT_EQ(ini::GetLong(g_ini, section, "XploreAscDesc-?Browse:1"), 1);
  EXPECT_EQ(ini::Get(g_ini, section, "XploreFormatString-?Browse:1"),
            "1,30,R,-1,-1,1;4,60,C,13107200,-1,0;2,120,L,-1,-1,0;3,80,L,-1,-1,0");
  EXPECT_EQ(ini::GetLong(g_ini, section, "XploreWidth-?Browse:1"), 300);

  Open();
  EXPECT_EQ(Headers(), (std::vector<std::string>{"Id (oculta)", "Saldo", "Nombre", "Ciudad"}));
  EXPECT_EQ(server->Cell(kTitle, "", 1, 3).text, "Alfa Fletes");  // tab order, not the last sort
  EXPECT_EQ(server->Row(kTitle, "", 1)->cells[1].textColour, ui::Rgb(200, 0, 0));
  // back to the declared layout
  KVL_OK(server->Key(kTitle, ui::key::Alt(ui::key::F(12)), ""));
  EXPECT_EQ(Headers(), (std::vector<std::string>{"Id", "Nombre", "Ciudad", "Saldo"}));
  Close();
  EXPECT_EQ(ini::GetLong(g_ini, section, "XplorePrevCol-?Browse:1"), 0);
}

// A colour given to a column in the declared order colours its cells only.
TEST_F(XploreTest, AColumnColouredInTheDeclaredOrderColoursItsCellsOnly) {
  Open();
  ChooseColumn("Saldo");
  Menu("Propiedades", "Color");
  KVL_OK(server->Type("Color de Saldo", "Texto (R,G,B):", "0,120,0"));
  KVL_OK(server->Press("Color de Saldo", "&Acepta"));
  EXPECT_EQ(Headers(), (std::vector<std::string>{"Id", "Nombre", "Ciudad", "Saldo"}));
  const std::optional<ui::ListRow> row = server->Row(kTitle, "", 1);
  ASSERT_TRUE(row);
  ASSERT_EQ(row->cells.size(), 4u);
  EXPECT_EQ(row->cells[3].textColour, ui::Rgb(0, 120, 0));
  EXPECT_NE(row->cells[2].textColour, ui::Rgb(0, 120, 0));
  EXPECT_EQ(row->cells[1].text, "Alfa Fletes");
  Close();
}

// Each change of the layout shows the page held in the new columns, the
// highlighted row still highlighted and every cell under its own header.
TEST_F(XploreTest, ALayoutChangeKeepsThePageAndTheHighlightedRow) {
  Open();
  KVL_OK(server->PickRow(kTitle, "", 4));  // Gama Rutas
  struct Step {
    const char* column;
    const char* item;
    const char* sub;
    std::vector<std::string> headers;
    int nameAt;  // the position the names show at
  };
  const Step steps[] = {
      {"Saldo", "Propiedades", "Mover Izquierda", {"Id", "Nombre", "Saldo", "Ciudad"}, 2},
      {"Nombre", "Ocultar Columna", "", {"Id", "Nombre (oculta)", "Saldo", "Ciudad"}, 2},
      {"Saldo", "Propiedades", "Mover Izquierda", {"Id", "Saldo", "Nombre (oculta)", "Ciudad"}, 3},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(std::string(s.item) + " " + s.sub + " on " + s.column);
    ChooseColumn(s.column);
    Menu(s.item, s.sub);
    EXPECT_EQ(Headers(), s.headers);
    EXPECT_EQ(server->RowCount(kTitle, ""), 9);
    const std::optional<ui::WindowModel> shown = server->Snapshot(kTitle);
    EXPECT_EQ(ui::FindControl(*shown, ui::ControlId{kList})->selected, 4);
    EXPECT_EQ(Column(s.nameAt)[3], "Gama Rutas");
    const int balanceAt = static_cast<int>(
        std::find(s.headers.begin(), s.headers.end(), "Saldo") - s.headers.begin()) + 1;
    EXPECT_EQ(Column(balanceAt)[3], "999.99");
  }
  Close();
}

TEST_F(XploreTest, StoredLayoutOfAnotherDeclarationIsNotUsed) {
  const std::string section = "BrowseClientes";
  ini::Put(g_ini, section, "XploreOrigFormatString-?Browse:1", "1,30,R,-1,-1,0;2,120,L,-1,-1,0");
  ini::Put(g_ini, section, "XploreFormatString-?Browse:1", "2,120,L,-1,-1,0;1,30,R,-1,-1,0");
  Open();
  EXPECT_EQ(Headers(), (std::vector<std::string>{"Id", "Nombre", "Ciudad", "Saldo"}));
  Close();
}

TEST_F(XploreTest, TheViewTakesFiltersOnItsOwnFieldsAndChecksJoinedOnesPerRow) {
  Relate::XPL00100->Open();
  Relate::XPL00200->Open();
  {
    ViewManager view(*Access::XPL00100);
    view.AddJoin(*Access::XPL00200, XPL00200::PKID, {{2, 0}});
    const std::vector<xplore::FilterField> fields = {
        xplore::TableField(*Access::XPL00100, 2, "Nombre"), xplore::TableField(*Access::XPL00100, 4, "Saldo", "@n-12.2"),
        xplore::TableField(*Access::XPL00200, 2, "Ciudad")};
    struct Case {
      const char* text;
      bool exact;
      std::vector<std::string> names;
    };
    const Case cases[] = {
        {"XCL:XPL00104 > 0 AND XCL:XPL00102 ~= 'a'", true,
         {"Alfa Fletes", "Delta Express", "Gama Rutas", "Kappa Norte", "Zapata Hnos"}},
        {"XCL:XPL00104 = '10.00' AND XCI:XPL00202 = 'saltillo'", false, {"O'Brien; --"}},
        {"XCI:XPL00202 = ''", false, {"Kappa Norte"}},  // no city row: blank
        {"XCL:XPL00102 = 'o''brien; --'", true, {"O'Brien; --"}},
    };
    for (const Case& c : cases) {
      SCOPED_TRACE(c.text);
      const xplore::Filter f = xplore::Filter::Parse(c.text, fields);
      ASSERT_TRUE(f.ok()) << f.error();
      EXPECT_EQ(f.Sql(&view).exact, c.exact);
      ASSERT_TRUE(xplore::SetViewFilter(view, "Xplore", f));
      view.SetOrder(XPL00100::AKNOMBRE);
      std::vector<std::string> names;
      view.Read(100, false, nullptr, false, [&](const ViewMark&) {
        names.emplace_back(XCL.XPL00102.Clip());
        return true;
      });
      EXPECT_EQ(names, c.names);
    }
    // a blank filter takes the name away
    ASSERT_TRUE(xplore::SetViewFilter(view, "Xplore", xplore::Filter::Parse("", fields)));
    EXPECT_FALSE(view.HasFilter("Xplore"));
  }
  Relate::XPL00200->Close();
  Relate::XPL00100->Close();
}

// A view over the cities holding each city's clients: a condition made of
// the clients' fields alone keeps the cities with one client passing all of
// it (in the database, as EXISTS); mixed with the city's own fields each
// part keeps its place; one the database cannot take is refused.
TEST_F(XploreTest, AConditionOnTheRowsARowHoldsKeepsTheRowsHoldingOneThatPasses) {
  Relate::XPL00100->Open();
  Relate::XPL00200->Open();
  {
    ViewManager view(*Access::XPL00200);
    view.SetOrder(XPL00200::PKID);
    EXPECT_EQ(view.AddHeldRows({{&*Access::XPL00100, &XPL00100::FKCIUDAD, {{0, 2}}}}), 0);
    const std::vector<xplore::FilterField> fields = {
        xplore::TableField(*Access::XPL00200, 1, "Id"), xplore::TableField(*Access::XPL00200, 2, "Ciudad"),
        xplore::TableField(*Access::XPL00100, 1, "Cliente"), xplore::TableField(*Access::XPL00100, 2, "Nombre"),
        xplore::TableField(*Access::XPL00100, 4, "Saldo", "@n-12.2")};
    const struct {
      const char* text;
      std::vector<std::string> cities;
    } cases[] = {
        {"XCL:XPL00104 > 900", {"Saltillo"}},
        {"XCL:XPL00104 < 0", {"Monterrey"}},
        {"XCL:XPL00104 = '10.00'", {"León", "Monterrey", "Saltillo"}},
        {"XCL:XPL00104 = '10.00' AND XCL:XPL00102 ^= 'alfa'", {"León"}},
        {"XCL:XPL00104 = 0 AND XCL:XPL00102 ^= 'alfa'", {}},  // two clients of León, neither both
        {"XCI:XPL00202 = 'león' OR XCL:XPL00102 ~= 'BRIEN'", {"León", "Saltillo"}},
        {"NOT XCL:XPL00104 >= 0", {"Monterrey"}},
        {"XCI:XPL00201 > 1 AND XCL:XPL00104 = '10.00'", {"Monterrey", "Saltillo"}},
        {"XCL:XPL00102 = 'o''brien; --'", {"Saltillo"}},
    };
    for (const auto& c : cases) {
      SCOPED_TRACE(c.text);
      const xplore::Filter f = xplore::Filter::Parse(c.text, fields);
      ASSERT_TRUE(f.ok()) << f.error();
      const xplore::FilterSql sql = f.Sql(&view);
      EXPECT_TRUE(sql.exact);
      EXPECT_TRUE(sql.held);
      EXPECT_NE(sql.condition.sql.find("EXISTS"), std::string::npos);
      ASSERT_TRUE(xplore::SetViewFilter(view, "6 Query", f));
      std::vector<std::string> cities;
      view.Read(100, false, nullptr, false, [&](const ViewMark&) {
        cities.emplace_back(XCI.XPL00202.Clip());
        return true;
      });
      EXPECT_EQ(cities, c.cities);
    }
    // A number searched as its picture shows it is the evaluator's, which
    // cannot see a city's clients.
    const xplore::Filter digits = xplore::Filter::Parse("XCL:XPL00101 ~= '1'", fields);
    ASSERT_TRUE(digits.ok());
    EXPECT_FALSE(xplore::SetViewFilter(view, "6 Query", digits));
    EXPECT_FALSE(view.HasFilter("6 Query"));
  }
  Relate::XPL00200->Close();
  Relate::XPL00100->Close();
}

// A locator's mark on the second part of a key keeps the first part of the
// row in place and takes the typed text for the second.
TEST_F(XploreTest, ALocatorOnAKeysSecondPartKeepsTheFirstOfTheRowInPlace) {
  Relate::XPL00100->Open();
  {
    ViewManager view(*Access::XPL00100);
    view.SetOrder(XPL00100::FKCIUDAD);
    const auto firstFrom = [&](const ViewMark& mark) {
      std::string name;
      view.Read(1, false, &mark, true, [&](const ViewMark&) {
        name = std::string(XCL.XPL00102.Clip());
        return false;
      });
      return name;
    };
    XCL.XPL00103 = 2;  // a client of Monterrey in place
    ViewMark mark;
    ASSERT_TRUE(view.TypedMark(1, "d", mark));
    EXPECT_EQ(mark.values.size(), 2u);
    EXPECT_EQ(firstFrom(mark), "Delta Express");
    XCL.XPL00103 = 1;
    ASSERT_TRUE(view.TypedMark(1, "b", mark));
    EXPECT_EQ(firstFrom(mark), "Omega Logística") << "the first of León from B";
    ASSERT_TRUE(view.TypedMark(0, "3", mark));
    EXPECT_EQ(mark.values.size(), 1u);
    EXPECT_EQ(firstFrom(mark), "Gama Rutas");
    EXPECT_FALSE(view.TypedMark(2, "x", mark)) << "the key has two parts";
  }
  Relate::XPL00100->Close();
}

// A saved query is written for the view's columns once and its values bound
// at every read; a change of the query or of what its columns are (joined
// fields in the statement or not) writes it again, a new order or range
// does not. After each change the view reads the rows a view set up afresh
// the same way reads.
TEST_F(XploreTest, AQueryIsWrittenAgainOnlyWhenItOrTheColumnsItNamesChange) {
  Relate::XPL00100->Open();
  Relate::XPL00200->Open();
  {
    const std::vector<xplore::FilterField> fields = {
        xplore::TableField(*Access::XPL00100, 1, "Id"), xplore::TableField(*Access::XPL00100, 2, "Nombre"),
        xplore::TableField(*Access::XPL00100, 4, "Saldo", "@n-12.2"), xplore::TableField(*Access::XPL00200, 2, "Ciudad")};
    // The query as the view takes it, each writing counted.
    class Counted : public CompiledFilter {
     public:
      Counted(FilterPtr inner, int& writes) : inner_(std::move(inner)), writes_(writes) {}
      bool ToSql(const ViewColumns& columns, SqlCondition& out) const override {
        ++writes_;
        return inner_->ToSql(columns, out);
      }
      bool SameForSameColumns() const override { return inner_->SameForSameColumns(); }

     private:
      FilterPtr inner_;
      int& writes_;
    };
    struct State {
      std::string query;
      const storage::KeyDesc* key = &XPL00100::AKNOMBRE;
      unsigned city = 0;  // the range on the city (0: none)
      bool joined = true;
    };
    auto setUp = [&](ViewManager& v, const State& s) {
      v.AddJoin(*Access::XPL00200, XPL00200::PKID, {{2, 0}});
      v.JoinedFiltersInStatement(s.joined);
      v.SetOrder(*s.key);
      if (s.city) v.AddRange(2, [city = s.city] { return SqlValue{std::int64_t{city}}; });
      v.SetFilter("query", xplore::ToViewFilter(xplore::Filter::Parse(s.query, fields)));
    };
    auto ids = [](ViewManager& v) {
      std::string out;
      EXPECT_GE(v.Read(100, false, nullptr, false, [&](const ViewMark&) {
        out += std::to_string(XCL.XPL00101) + ",";
        return true;
      }), 0);
      return out;
    };
    struct Step {
      const char* what;
      std::function<void(State&)> change;
      bool written;
    };
    const char* kByName = "XCL:XPL00104 > 0 AND XCL:XPL00102 ~= 'a'";
    const char* kByCity = "XCI:XPL00202 = 'saltillo' OR XCL:XPL00101 < 3";
    const Step steps[] = {
        {"the query", [&](State& s) { s.query = kByName; }, true},
        {"nothing", [](State&) {}, false},
        {"the order", [](State& s) { s.key = &XPL00100::FKCIUDAD; }, false},
        {"a range", [](State& s) { s.city = 2; }, false},
        {"another query", [&](State& s) { s.query = kByCity; }, true},
        {"no range", [](State& s) { s.city = 0; }, false},
        {"joined fields out of the statement", [](State& s) { s.joined = false; }, true},
        {"joined fields in it again", [](State& s) { s.joined = true; }, true},
        {"another range", [](State& s) { s.city = 3; }, false},
    };
    State state;
    ViewManager view(*Access::XPL00100);
    view.AddJoin(*Access::XPL00200, XPL00200::PKID, {{2, 0}});
    view.JoinedFiltersInStatement();
    view.SetOrder(*state.key);
    int writes = 0;
    for (const Step& step : steps) {
      SCOPED_TRACE(step.what);
      const State before = state;
      step.change(state);
      if (state.query != before.query)
        view.SetFilter("query", std::make_shared<Counted>(
                                    xplore::ToViewFilter(xplore::Filter::Parse(state.query, fields)), writes));
      if (state.key != before.key) view.SetOrder(*state.key);
      if (state.city != before.city) {
        view.ClearRanges();
        if (state.city) view.AddRange(2, [city = state.city] { return SqlValue{std::int64_t{city}}; });
      }
      if (state.joined != before.joined) view.JoinedFiltersInStatement(state.joined);
      const int writtenBefore = writes;
      const std::string got = ids(view);
      EXPECT_EQ(writes - writtenBefore, step.written ? 1 : 0);
      EXPECT_EQ(ids(view), got);  // read again as it stands: not written again
      EXPECT_EQ(writes - writtenBefore, step.written ? 1 : 0);
      ViewManager fresh(*Access::XPL00100);
      setUp(fresh, state);
      EXPECT_EQ(got, ids(fresh));
    }
  }
  Relate::XPL00200->Close();
  Relate::XPL00100->Close();
}

// The list's columns stand as the layer lays them out only while every part
// of every column is the same: a header with or without its sort mark (up
// or down), a width, an alignment, a hidden column, a picture, a group.
TEST_F(XploreTest, ColumnsShowAsLaidOutOnlyWhileEveryPartIsTheSame) {
  ASSERT_EQ(Relate::XPL00100->Open(), Level::Benign);
  {
    ui::WindowModel m;
    m.title = "Columnas";
    m.controls = {d::List(kList, {d::Col("Id", 30, "", ui::Align::Right), d::Col("Nombre", 120),
                                  d::Col("Saldo", 60, "", ui::Align::Right)})};
    ui::Window window(m);
    ViewManager view(*Access::XPL00100);
    WindowManager wm;
    wm.Win = &window;
    xplore::XploreBrowse list(view, wm, kList);
    list.LinesInPage = 5;
    xplore::XploreClass& x = list.Xplore;
    x.Init(list, g_ini, "BrowseColumnas");
    x.AddField(*Access::XPL00100, 0, "n_5");
    x.AddField(*Access::XPL00100, 1, "s20");
    x.AddField(*Access::XPL00100, 3, "n-9.2");
    list.AddSortOrder(XPL00100::PKID);
    list.ResetSort(true);
    const std::pair<const char*, std::function<void(ui::Column&)>> changes[] = {
        {"header", [](ui::Column& c) { c.header += " "; }},
        {"header cut", [](ui::Column& c) { c.header.pop_back(); }},
        {"width", [](ui::Column& c) { ++c.width; }},
        {"align", [](ui::Column& c) { c.align = c.align == ui::Align::Left ? ui::Align::Right : ui::Align::Left; }},
        {"caption align", [](ui::Column& c) { c.headerAlign = ui::Align::Centre; }},
        {"hidden", [](ui::Column& c) { c.hidden = !c.hidden; }},
        {"picture", [](ui::Column& c) { c.picture += "b"; }},
        {"group", [](ui::Column& c) { c.group = "Grupo"; }},
        {"resizable", [](ui::Column& c) { c.resizable = !c.resizable; }},
    };
    const auto check = [&](const char* state) {
      SCOPED_TRACE(state);
      const std::vector<ui::Column> shown = x.ShownColumns();
      EXPECT_EQ(shown.size(), 3u);
      EXPECT_TRUE(x.ShowsColumns(shown));
      for (std::size_t k = 0; k < shown.size(); ++k)
        for (const auto& [what, change] : changes) {
          std::vector<ui::Column> other = shown;
          change(other[k]);
          EXPECT_FALSE(x.ShowsColumns(other)) << what << " of column " << k + 1;
        }
      EXPECT_FALSE(x.ShowsColumns(std::vector<ui::Column>(shown.begin(), shown.end() - 1)));
      return shown;
    };
    const std::vector<ui::Column> plain = check("as declared");
    x.HeaderClick(3);
    const std::vector<ui::Column> up = check("sorted up");
    EXPECT_EQ(up[2].header, "Saldo <");
    EXPECT_FALSE(x.ShowsColumns(plain));
    x.HeaderClick(3);
    const std::vector<ui::Column> down = check("sorted down");
    EXPECT_EQ(down[2].header, "Saldo >");
    EXPECT_FALSE(x.ShowsColumns(up));
    x.ClearSort();
    x.SetWidth(2, 77);
    x.HideColumn(1);
    x.MoveColLeft(3);
    check("laid out anew");
    EXPECT_FALSE(x.ShowsColumns(plain));
  }
  Relate::XPL00100->Close();
}

TEST(LayoutTextTest, OnlyACompleteLayoutOfTheListIsRead) {
  const std::vector<xplore::ColumnLayout> l = {{2, 40, ui::Align::Right, ui::Rgb(1, 2, 3), ui::None, false},
                                               {1, 0, ui::Align::Left, ui::None, ui::None, true}};
  EXPECT_EQ(xplore::ParseLayout(xplore::FormatLayout(l), 2), l);
  for (const char* bad : {"", "1,40,L,-1,-1,0", "1,40,L,-1,-1,0;1,40,L,-1,-1,0", "1,40,L,-1,-1,0;3,40,L,-1,-1,0",
                          "1,40,X,-1,-1,0;2,40,L,-1,-1,0", "1,-5,L,-1,-1,0;2,40,L,-1,-1,0",
                          "1,40,L,-1,-1,2;2,40,L,-1,-1,0", "1,40,L;2,40,L,-1,-1,0", "1,40,L,99999999,-1,0;2,4,L,-1,-1,0"})
    EXPECT_FALSE(xplore::ParseLayout(bad, 2)) << bad;
}

TEST_F(XploreTest, ExportGraphAndPrintOfTheListAsShown) {
  Open();
  KVL_OK(server->PickTab(kTitle, "&2) Por Ciudad"));
  ChooseColumn("Ciudad");
  Menu("Ocultar Columna");
  const std::string txt = folder_ + "/clientes.txt", htm = folder_ + "/clientes.htm";
  Menu("Salida", "Exportar a ASCII (.txt)");
  KVL_OK(server->AnswerFile(txt));
  Menu("Salida", "Exportar a HTML (.htm)");
  KVL_OK(server->AnswerFile(htm));
  auto read = [](const std::string& f) {
    std::ifstream in(f, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  };
  EXPECT_EQ(read(txt),
            "Id Nombre        Saldo\r\n"
            " 3 Beta Carga    -25.00\r\n"
            " 5 Delta Express  10.00\r\n"
            " 1 Zapata Hnos   500.00\r\n"
            " 7 Épsilon Sur   750.00\r\n");
  const std::string html = read(htm);
  EXPECT_NE(html.find("<tr><th>Id</th><th>Nombre</th><th>Saldo</th></tr>"), std::string::npos);
  EXPECT_NE(html.find("<tr><td align=\"right\">3</td><td>Beta Carga</td><td align=\"right\">-25.00</td></tr>"),
            std::string::npos);
  EXPECT_EQ(html.find("Monterrey"), std::string::npos);

  // the graph counts the rows of each value in view
  KVL_OK(server->PickTab(kTitle, "&1) Por Nombre"));
  ChooseColumn("Saldo");
  Menu("Salida", "Graficar por Saldo");
  ASSERT_TRUE(server->IsOpen("Gráfica por Saldo"));
  EXPECT_EQ(server->RowCount("Gráfica por Saldo", ""), 7);
  bool tens = false;
  for (int r = 1; r <= 7; ++r)
    if (server->Cell("Gráfica por Saldo", "", r, 1).text == "10.00") {
      tens = true;
      EXPECT_EQ(server->Cell("Gráfica por Saldo", "", r, 2).text, "3");
    }
  EXPECT_TRUE(tens);
  KVL_OK(server->Press("Gráfica por Saldo", "&Cierra"));

  // printing the page: the rows shown, in the columns shown
  Menu("Salida", "Imprimir Página");
  {
    Printed& p = ThePrinted();
    std::lock_guard lock(p.mutex);
    ASSERT_EQ(p.lines.size(), 10u);  // the header and nine rows
    EXPECT_EQ(p.lines[0], "Id Nombre          Saldo");
    EXPECT_EQ(p.lines[1], " 2 Alfa Fletes      10.00");
  }
  Close();
}

}  // namespace
}  // namespace kvl::xplore_schema
