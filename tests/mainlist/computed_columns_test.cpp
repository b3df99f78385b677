// A main list with a computed column (the city and its state's abbreviation,
// from the joined row): the column layer filters and sorts by it and a saved
// query may name it where the editor offers it; a member may leave "&Reporte"
// out of the layer's menu or have no right-click menu at all.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>

#include "../data/data_fixture.h"
#include "common/catalog/catalog.h"
#include "tables/catalogs.h"
#include "runtime/abc/xplore/queries.h"
#include "runtime/core/text.h"
#include "runtime/ui/headless.h"
#include "runtime/ui/thread.h"
#include "support/outcome.h"

namespace kvl::test::computed_columns_test {
namespace {

using catalog::FieldRef;
using catalog::LocatorKind;
using catalog::Member;

const std::string kTitle = "Ciudades y Estados";
const std::string kList = "?Browse:1";

// The query editor offers the computed column too.
constexpr const char* kDefinitions =
    "CCIU:Descripción¦0¦CCIU:KVL01202¦@s30¦30¦1¦1¦¦¦«"
    "Loc:Ciudad y Estado¦0¦Loc:CiudadEstado¦@s40¦40¦1¦1¦¦¦«";

// Global because BrowseComputed, the procedure started on its own thread, takes no arguments. It
// must outlive that thread.
std::unique_ptr<Member> g_computed;

// "León, GTO": the city and the abbreviation of its joined state.
std::string CityAndState() {
  // Reads the record buffers, not a row passed in, so the text is right just while CCIU and CEST
  // hold the same joined row.
  return std::string(text::Clip(CCIU.KVL01202.View())) + ", " + std::string(text::Clip(CEST.KVL01303.View()));
}

// Builds the member afresh for each opening, since the two flags differ by case. Column positions
// here are the ones the tests pass to Column and ClickHeader: 1 the id, 2 the computed text, 3 the
// state.
std::unique_ptr<Member> ComputedMember(const std::string& iniFile, bool reportInMenu, bool menu) {
  auto c = std::make_unique<Member>(Access::KVL01200, Relate::KVL01200);
  c->title = kTitle;
  c->listProcedure = "BrowseDemoCalculadas";
  c->asksPermission = false;
  const FieldRef id{Access::KVL01200, KVL01200::F::KVL01201}, description{Access::KVL01200, KVL01200::F::KVL01202},
      abbreviation{Access::KVL01300, KVL01300::F::KVL01303};
  // Matches the city's KVL01204 to the state's key KVL01301. Both computed columns need it, as
  // they read the abbreviation from CEST.
  c->joins = {{Access::KVL01300, &KVL01300::PKID_ESTADO, {{KVL01200::F::KVL01204, KVL01300::F::KVL01301}}}};
  // The second column has two sides: its source field, the description, serves for sorting, while
  // CityAndState gives the text shown. Filters and saved queries reach that text by the name
  // "Loc:CiudadEstado", which must be spelled as in kDefinitions.
  c->columns = {{"Iden.", 31, ui::Align::Right, "n4", id},
                {"Ciudad, Estado", 150, ui::Align::Left, "s40", description, CityAndState, "", "Loc:CiudadEstado"},
                // computed from a joined table: the view cannot sort by it
                {"Estado", 40, ui::Align::Left, "s5", abbreviation,
                 [] { return std::string(text::Clip(CEST.KVL01303.View())); }, "", "Loc:Estado"}};
  c->tabs = {{"&1) Por Identificador", &KVL01200::PKID_CIUDAD, "Identificador:", "n4b", LocatorKind::Incremental},
             {"&2) Por Descripción", &KVL01200::AKDESCRIP, "Descripción:", "s30", LocatorKind::Contains}};
  // The first name files the saved queries, so a test must save under "BROWSEDEMOCALC" for the
  // list to find them.
  c->mainList = catalog::MainList{"BROWSEDEMOCALC", kDefinitions, iniFile};
  c->mainList->reportInMenu = reportInMenu;
  c->mainList->rightClickMenu = menu;
  return c;
}

void BrowseComputed() { catalog::BrowseCatalog(*g_computed); }

// Puts a headless window server and four cities in two states behind the list. A test calls Open,
// works the window through the helpers, and calls Close before opening again.
class ComputedMainListTest : public DataTest {
 protected:
  void SetUp() override {
    DataTest::SetUp();
    errors.SetSink(&boxes);
    server = std::make_shared<ui::HeadlessServer>();
    ui::SetWindowServer(server);
    savedGlobals = GLO;
    GLO.ENTROSUPER = 1;
    // Keeps saved queries in the test's own folder.
    xplore::SetQueryStore(folder + "KvlQuerys.INI");
    const char* states[][2] = {{"Guanajuato", "GTO"}, {"Jalisco", "JAL"}};
    Access::KVL01300->Open();
    for (ULONG s = 1; s <= 2; ++s) {
      Access::KVL01300->ClearBuffer();
      CEST.KVL01301 = s;
      CEST.KVL01302 = states[s - 1][0];
      CEST.KVL01303 = states[s - 1][1];
      ASSERT_EQ(Access::KVL01300->TryInsert(), Level::Benign);
    }
    Access::KVL01300->Close();
    // Ids follow this order from 1: León 1, Zapopan 2, Celaya 3, Arandas 4. The second value is
    // the state's id, so 1 and 3 are GTO, 2 and 4 JAL.
    const std::pair<const char*, ULONG> cities[] = {{"León", 1}, {"Zapopan", 2}, {"Celaya", 1}, {"Arandas", 2}};
    Access::KVL01200->Open();
    ULONG id = 0;
    for (const auto& [name, state] : cities) {
      Access::KVL01200->ClearBuffer();
      CCIU.KVL01201 = ++id;
      CCIU.KVL01202 = name;
      CCIU.KVL01204 = state;
      ASSERT_EQ(Access::KVL01200->TryInsert(), Level::Benign);
    }
    Access::KVL01200->Close();
  }
  void TearDown() override {
    // Comes first because a list still running would use the member, the globals and the server
    // released below.
    EXPECT_TRUE(server->Shutdown()) << "procedure threads still running";
    ui::SetWindowServer(nullptr);
    GLO = savedGlobals;
    g_computed.reset();
    DataTest::TearDown();
  }

  void Open(bool reportInMenu = true, bool menu = true) {
    // Replaces the member of the previous opening, so no list may still be running on it.
    g_computed = ComputedMember(folder + "KvlCom.INI", reportInMenu, menu);
    ui::START(BrowseComputed);
    ASSERT_TRUE(server->WaitWindow(kTitle));
  }
  void Close() {
    KVL_OK(server->Press(kTitle, "&Cierra"));
    // Waits for the procedure's thread to end, not just for the window to go, which makes the next
    // Open or the teardown free to drop the member.
    ASSERT_TRUE(ui::activity::WaitThreadsEnded(std::chrono::seconds(5)));
  }
  // Rows and positions count from 1. Leading blanks are trimmed so that a right-aligned id
  // compares as "1".
  std::vector<std::string> Column(int position) {
    std::vector<std::string> out;
    for (int r = 1; r <= server->RowCount(kTitle, kList); ++r)
      out.emplace_back(text::Clip(text::TrimLeft(server->Cell(kTitle, kList, r, position).text)));
    return out;
  }
  void Menu(const std::string& item, const std::string& sub = "") {
    KVL_OK(server->Key(kTitle, ui::key::Alt('M'), kList));
    KVL_OK(server->AnswerPopup(item));
    if (!sub.empty()) KVL_OK(server->AnswerPopup(sub));
  }
  void UserFilter(const std::string& textIn) {
    Menu("Filtro", "Define Filtro Usuario");
    KVL_OK(server->Type("Filtro del Usuario", "Filtro:", textIn));
    KVL_OK(server->Press("Filtro del Usuario", "&Acepta"));
  }

  WindowMessageSink boxes;
  std::shared_ptr<ui::HeadlessServer> server;
  Globals savedGlobals;
};

TEST_F(ComputedMainListTest, ComputedColumnsFilterSortAndServeSavedQueries) {
  // Saved before the list opens, so that it is among the entries. The match ignores case: ', jal'
  // finds "Zapopan, JAL".
  ASSERT_GT(xplore::Queries().Save("BROWSEDEMOCALC", 0, "De Jalisco", "Loc:CiudadEstado ~= ', jal'"), 0);
  Open();
  EXPECT_EQ(Column(2), (std::vector<std::string>{"León, GTO", "Zapopan, JAL", "Celaya, GTO", "Arandas, JAL"}));
  // by its source field, then the other way round
  KVL_OK(server->ClickHeader(kTitle, kList, 2));
  EXPECT_EQ(Column(2), (std::vector<std::string>{"Arandas, JAL", "Celaya, GTO", "León, GTO", "Zapopan, JAL"}));
  KVL_OK(server->ClickHeader(kTitle, kList, 2));
  EXPECT_EQ(Column(2), (std::vector<std::string>{"Zapopan, JAL", "León, GTO", "Celaya, GTO", "Arandas, JAL"}));
  // a cell of the joined table does not sort the view
  KVL_OK(server->ClickHeader(kTitle, kList, 3));
  EXPECT_EQ(Column(2), (std::vector<std::string>{"Zapopan, JAL", "León, GTO", "Celaya, GTO", "Arandas, JAL"}));

  // a filter on the computed value, from the row and of the user's own
  KVL_OK(server->PickRow(kTitle, kList, 2));
  // The menu's first item chooses the column the filter will use. Row 2 is León at this point, so
  // filtering by its Estado means GTO and leaves cities 1 and 3.
  KVL_OK(server->Key(kTitle, ui::key::Alt('M'), kList));
  KVL_OK(server->AnswerPopup(server->PopupItems().front()));
  KVL_OK(server->AnswerPopup("Estado"));
  Menu("Filtro", "Agregar Filtro por =");
  EXPECT_EQ(Column(1), (std::vector<std::string>{"1", "3"}));
  // The text 'ya, g' runs across the city, the comma and the state, so neither stored field alone
  // could match it. It finds "Celaya, GTO", and the OR adds city 2.
  UserFilter("Loc:CiudadEstado ~= 'ya, g' OR CCIU:KVL01201 = 2");
  EXPECT_EQ(Column(1), (std::vector<std::string>{"2", "3"}));
  // Clears the user's filter first, otherwise the saved query would not be tested by itself.
  Menu("Filtro", "Filtro Nulo");
  // a saved query naming the computed column the editor offers
  KVL_OK(server->PickEntry(kTitle, "Querys:", "De Jalisco"));
  EXPECT_FALSE(server->PendingMessage());
  EXPECT_EQ(Column(1), (std::vector<std::string>{"2", "4"}));
  Close();
}

TEST_F(ComputedMainListTest, TheMemberSaysWhatTheRightClickMenuHolds) {
  struct Case {
    bool reportInMenu, menu;
    const char* last;  // the menu's last item; null: no menu
  };
  // The report is the last item when present; without it "Filtro" ends the menu.
  const Case cases[] = {{true, true, "&Reporte"}, {false, true, "Filtro"}, {false, false, nullptr}};
  for (const Case& c : cases) {
    // Labels a failure with both flags as digits: "11", "01" or "00".
    SCOPED_TRACE(std::to_string(c.reportInMenu) + std::to_string(c.menu));
    Open(c.reportInMenu, c.menu);
    for (int key : {ui::key::MouseRight, ui::key::Alt('M')}) {
      KVL_OK(server->Key(kTitle, key, kList));
      // Lets the window finish handling the key, so an empty dialog below means no menu came, not
      // that it was yet to come.
      ASSERT_TRUE(server->Settle());
      if (!c.last) {
        EXPECT_EQ(server->PendingDialog(), "");
        continue;
      }
      const std::vector<std::string> items = server->PopupItems();
      ASSERT_FALSE(items.empty());
      EXPECT_EQ(items.back(), c.last);
      // Counting, besides looking at the last item, also catches an entry added twice or left
      // elsewhere in the menu.
      EXPECT_EQ(std::count(items.begin(), items.end(), "&Reporte"), c.reportInMenu ? 1 : 0);
      // Dismisses the menu without a choice, so the next key or Close does not meet an open popup.
      KVL_OK(server->AnswerPopup(""));
    }
    Close();
  }
}

}  // namespace
}  // namespace kvl::test
