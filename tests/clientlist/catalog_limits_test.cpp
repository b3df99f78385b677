// The catalog list past the limits the first catalogs stayed within: ten
// tabs, step and entry locators beside the incremental, "contains" and
// prefix ones, chosen-row tabs (one of them the tenth) whose row is named in
// the report's title and put back after the report, and a totals band with
// the count and an exact sum.
#include <gtest/gtest.h>

#include <algorithm>

#include "clientlist_fixture.h"
#include "common/catalog/catalog.h"
#include "common/catalog/fields.h"
#include "tables/catalogs.h"
#include "tables/clients.h"
#include "runtime/core/text.h"
#include "runtime/ui/thread.h"

namespace kvl::test::catalog_limits_test {
namespace {

using namespace catalog;

const std::string kTitle = "Clientes por todo";

// What the list thread's city buffer held after each event of the window.
std::mutex cityLock;
std::string cityInBuffer;

void ReporteLimits();

const Member& Limits() {
  static const Member m = [] {
    Member c(Access::KVL00100, Relate::KVL00100);
    c.title = kTitle;
    c.listProcedure = "BrowseLimits";
    c.reportProcedure = "ReporteLimits";
    c.reportFn = ReporteLimits;
    c.asksPermission = false;
    c.columns = {{"Número", 30, ui::Align::Right, "n_6", {Access::KVL00100, KVL00100::F::KVL00101}},
                 {"Razón Social", 160, ui::Align::Left, "s50", {Access::KVL00100, KVL00100::F::KVL00102}}};
    auto chosen = [](const char* button, const char* picker, AccessRef table, storage::FieldId id, storage::FieldId name,
                     storage::FieldName field, const char* title) {
      return Chosen(button, picker, {table, name}, field, {table, id}, title);
    };
    c.tabs = {
        {"&1) Por Razón Social", &KVL00100::AKNOMBRE, "Razón Social:", "s50", LocatorKind::Contains},
        {"&2) Por Cliente", &KVL00100::AKNUM, "Identificador:", "n_6b", LocatorKind::Incremental},
        {"&3) Por Inicial", &KVL00100::AKNOMBRE, "Inicial:", "s50", LocatorKind::Step},
        {"&4) Por Número", &KVL00100::AKNUM, "Número:", "n_6b", LocatorKind::Entry},
        {"&5) Por Prefijo", &KVL00100::AKNOMBRE, "Empieza:", "s50", LocatorKind::Prefix},
        {"&6) Por Estado", &KVL00100::FKESTADO, "", "", LocatorKind::Incremental, {},
         chosen("Selecciona Estado", "BrowseKVL01300", Access::KVL01300, KVL01300::F::KVL01301, KVL01300::F::KVL01302, KVL00100::F::KVL00110,
                " del estado ")},
        {"&7) Por País", &KVL00100::FKID_PAIS, "", "", LocatorKind::Incremental, {},
         chosen("Selecciona País", "BrowseKVL01400", Access::KVL01400, KVL01400::F::KVL01401, KVL01400::F::KVL01402, KVL00100::F::KVL00111,
                " del país ")},
        {"&8) Por Motivo", &KVL00100::FKMBAJA, "", "", LocatorKind::Incremental, {},
         chosen("Selecciona Motivo", "BrowseKVL00500", Access::KVL00500, KVL00500::F::KVL00501, KVL00500::F::KVL00502, KVL00100::F::KVL00121,
                " del motivo ")},
        {"&9) Por Nombre", &KVL00100::AKNOMBRE, "Nombre:", "s50", LocatorKind::Entry},
        {"&0) Por Ciudad", &KVL00100::FKCIUDAD, "", "", LocatorKind::Incremental, {},
         chosen("Selecciona Ciudad", "BrowseKVL01200", Access::KVL01200, KVL01200::F::KVL01201, KVL01200::F::KVL01202, KVL00100::F::KVL00109,
                " de la ciudad ")}};
    c.reportTitle = "Clientes";
    // A balance per client far past what a double holds to the cent.
    c.print = {{"QNUMERO", {Access::KVL00100, KVL00100::F::KVL00101}},
               {"QNOMBRE", {Access::KVL00100, KVL00100::F::KVL00102}},
               {"QSALDO", {Access::KVL00100, KVL00100::F::KVL00101}, 0, [] {
                  return report::Value(Number::FromScaled(Int128(CTE.KVL00101) * 10000000000000001LL, 2));
                }}};
    // Each entry reads the cities' buffer for its own ends (as a report that
    // looks up descriptions does).
    c.printRows = [](const std::function<void()>& add) {
      Access::KVL01200->ClearBuffer();
      add();
    };
    c.reportColumns = {{"Número", 0, 600, "n_6", "QNUMERO", report::HAlign::Right},
                       {"Razón Social", 700, 3000, "s50", "QNOMBRE"},
                       {"Saldo", 3800, 2500, "n27.2", "QSALDO", report::HAlign::Right}};
    c.totals = ReportTotals{"Clientes:", 0, 1200, 800, "N7", {{"", 3800, 2500, "n27.2", "QSALDO", report::HAlign::Right}}};
    c.afterEvent = [](ListWindow&, const ui::Event&) {
      std::lock_guard l(cityLock);
      cityInBuffer = std::string(text::Clip(CCIU.KVL01202.View()));
    };
    return c;
  }();
  return m;
}

void BrowseLimits() { BrowseCatalog(Limits()); }
void ReporteLimits() { ReportCatalog(Limits()); }

class CatalogLimitsTest : public PartyListTest {
 protected:
  void SetUp() override {
    PartyListTest::SetUp();
    AddCity(7, "Monterrey", 81);
    AddCity(8, "Saltillo", 844);
    AddClient(101, "", "Aceros del Norte", 7);
    AddClient(102, "", "Bodegas Unidas", 8);
    AddClient(103, "", "Cementos Regios", 7);
  }
  std::string Highlighted() {
    const int row = server->State(kTitle, "?Browse:1")->selected;
    return row < 1 ? std::string() : std::string(text::Clip(server->Cell(kTitle, "?Browse:1", row, 2).text));
  }
  std::string Text(ui::ControlId id) {
    const std::optional<ui::WindowModel> shown = server->Snapshot(kTitle);
    const ui::Control* c = shown ? ui::FindControl(*shown, id) : nullptr;
    return c ? c->text : "(none)";
  }
};

TEST_F(CatalogLimitsTest, TenTabsWithEveryKindOfLocator) {
  Open(BrowseLimits, kTitle);
  // Each step: the tab, what is typed (on the list, or into an entry and
  // accepted), and the names then shown with the one highlighted.
  struct Case {
    const char* tab;
    const char* entry;  // null: keys typed on the list
    const char* typed;
    std::vector<std::string> names;
    std::string highlighted;
  };
  const std::vector<std::string> all = {"Aceros del Norte", "Bodegas Unidas", "Cementos Regios"};
  const Case cases[] = {
      {"&1) Por Razón Social", "Razón Social:", "OS", {"Aceros del Norte", "Cementos Regios"}, "Aceros del Norte"},
      {"&1) Por Razón Social", "Razón Social:", "", all, "Aceros del Norte"},
      {"&2) Por Cliente", nullptr, "102", all, "Bodegas Unidas"},
      {"&3) Por Inicial", nullptr, "C", all, "Cementos Regios"},
      {"&3) Por Inicial", nullptr, "B", all, "Bodegas Unidas"},  // one key: it replaces the one before
      {"&3) Por Inicial", "Inicial:", "Bod", all, "Bodegas Unidas"},
      {"&4) Por Número", nullptr, "103", all, "Aceros del Norte"},  // keys on the list move nothing
      {"&4) Por Número", "Número:", "103", all, "Cementos Regios"},
      {"&5) Por Prefijo", "Empieza:", "bo", {"Bodegas Unidas"}, "Bodegas Unidas"},
      {"&5) Por Prefijo", "Empieza:", "os", {}, ""},  // only at the start
      {"&9) Por Nombre", "Nombre:", "CEM", all, "Cementos Regios"},
      {"&9) Por Nombre", nullptr, "B", all, "Cementos Regios"},  // keys on the list move nothing
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.tab) + " " + c.typed);
    KVL_OK(server->PickTab(kTitle, c.tab));
    ASSERT_TRUE(server->Settle());
    if (c.entry) {
      KVL_OK(server->Type(kTitle, c.entry, c.typed));
    } else {
      KVL_OK(server->Enter(kTitle, "?Browse:1"));
      for (const char* k = c.typed; *k; ++k) KVL_OK(server->Key(kTitle, *k, "?Browse:1"));
    }
    ASSERT_TRUE(server->Settle());
    EXPECT_EQ(Column(kTitle, 2), c.names);
    EXPECT_EQ(Highlighted(), c.highlighted);
  }
  Close(kTitle);
}

TEST_F(CatalogLimitsTest, TheTenthTabHoldsTheChosenCityNamesItAndKeepsItOverTheReport) {
  PickerDouble cities("BrowseKVL01200", Access::KVL01200, KVL01200::PKID_CIUDAD);
  cities.Choose([] { CCIU.KVL01201 = 7; });
  Open(BrowseLimits, kTitle);
  KVL_OK(server->PickTab(kTitle, "&0) Por Ciudad"));
  ASSERT_TRUE(server->Settle());
  EXPECT_TRUE(Column(kTitle, 2).empty());  // no city chosen yet
  KVL_OK(server->Press(kTitle, "Selecciona Ciudad"));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(cities.Requests(), std::vector<BYTE>{Request::Select});
  EXPECT_EQ(Text(TabControlsOf(9).shown), "Monterrey");
  EXPECT_EQ(Column(kTitle, 2), (std::vector<std::string>{"Aceros del Norte", "Cementos Regios"}));

  const std::vector<std::string> texts = PrintReport(kTitle);
  EXPECT_EQ(std::count(texts.begin(), texts.end(), "Clientes de la ciudad Monterrey"), 1);
  // Totals: the entries counted and their balances summed to the cent.
  const auto count = std::find(texts.begin(), texts.end(), "Clientes:");
  ASSERT_NE(count, texts.end());
  ASSERT_NE(count + 1, texts.end());
  EXPECT_EQ(*(count + 1), "2");
  EXPECT_NE(std::find(texts.begin(), texts.end(), "20,400,000,000,000,002.04"), texts.end());
  // After the report the chosen city is back in its buffer and still holds the list.
  ASSERT_TRUE(server->Settle());
  {
    std::lock_guard l(cityLock);
    EXPECT_EQ(cityInBuffer, "Monterrey");
  }
  EXPECT_EQ(Column(kTitle, 2), (std::vector<std::string>{"Aceros del Norte", "Cementos Regios"}));
  EXPECT_EQ(Text(TabControlsOf(9).shown), "Monterrey");
  // A cancelled picker keeps the choice.
  cities.Close();
  KVL_OK(server->Press(kTitle, "Selecciona Ciudad"));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(Column(kTitle, 2), (std::vector<std::string>{"Aceros del Norte", "Cementos Regios"}));
  Close(kTitle);
}

}  // namespace
}  // namespace kvl::test
