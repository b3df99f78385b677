// Consignees: the form proposes the client's next number and the number is
// taken again when the record is stored (another station may have stored
// the one proposed), its city entry takes four digits; the list follows the
// client key kind, holds its tabs to the picked client, city or state and
// prints a header per consignee with its address lines; the destination-city
// picker leaves the origin city's buffer alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>

#include "sales_catalogs_fixture.h"
#include "tables/catalogs.h"
#include "tables/clients.h"
#include "tables/receivables.h"
#include "tables/sales.h"

namespace kvl::test::consignees_test {
namespace {

const std::string kTitle = "Consignatarios", kAdd = "Agrega Consignatario", kChange = "Modifica Consignatario";
const std::string kCities = "Selecciona Ciudades";

class ConsigneesTest : public SalesCatalogsTest {
 protected:
  void SetUp() override {
    SalesCatalogsTest::SetUp();
    StoreClient(10, "", "Aceros del Norte");
    StoreClient(20, "", "Cementos Regios");
    StoreClient(0, "VID", "Vidrios del Bajío");
  }
  void OpenAdd() {
    OpenForm(UpdateKVL02300, Request::Insert, Access::KVL02300);
    ASSERT_TRUE(server->WaitWindow(kAdd));
    ASSERT_TRUE(server->Settle());
  }
  void Accept(const std::string& title) {
    KVL_OK(server->Press(title, "&Acepta"));
    ASSERT_TRUE(ui::activity::WaitThreadsEnded(std::chrono::seconds(10)));
  }
};

// The proposal is the highest number of the chosen client's consignees
// plus one; other clients' (also one keyed alike by number) do not count.
TEST_F(ConsigneesTest, ChoosingTheClientProposesItsNextNumber) {
  StoreConsignee({.client = 20, .number = 1, .name = "Planta Uno"});
  StoreConsignee({.client = 20, .number = 2, .name = "Planta Dos"});
  StoreConsignee({.client = 20, .number = 5, .name = "Planta Cinco"});
  StoreConsignee({.client = 0, .key = "VID", .number = 9, .name = "Bodega"});
  StoreConsignee({.client = 10, .key = "X", .number = 7, .name = "Otra llave"});
  struct Case {
    std::string client, proposed;
  };
  const Case cases[] = {{"Aceros del Norte", "1"}, {"Cementos Regios", "6"}, {"Vidrios del Bajío", "10"}};
  OpenAdd();
  EXPECT_EQ(server->State(kAdd, "Cliente:")->selected, 0);  // empty on a new consignee
  for (const Case& c : cases) {
    SCOPED_TRACE(c.client);
    KVL_OK(server->PickEntry(kAdd, "Cliente:", c.client));
    ASSERT_TRUE(server->Settle());
    EXPECT_EQ(Shown(kAdd, "Consignatario:"), c.proposed);
  }
  KVL_OK(server->Type(kAdd, "Razón Social:", "Patio Norte"));
  Accept(kAdd);
  EXPECT_EQ(Consignees(), (std::vector<std::string>{"0/VID/9", "0/VID/10", "10/X/7", "20//1", "20//2", "20//5"}));
}

// Two stations add a consignee for one client at once: both are proposed
// number 1; the one saved second is numbered 2 as it is stored, with no
// refusal.
TEST_F(ConsigneesTest, TwoStationsAddingForOneClientGetDifferentNumbers) {
  OpenAdd();
  KVL_OK(server->PickEntry(kAdd, "Cliente:", "Cementos Regios"));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(Shown(kAdd, "Consignatario:"), "1");
  KVL_OK(server->Type(kAdd, "Razón Social:", "Planta de esta estación"));
  StoreConsignee({.client = 20, .number = 1, .name = "Planta de la otra estación"});
  Accept(kAdd);
  EXPECT_TRUE(server->Messages().empty());
  EXPECT_EQ(Consignees(), (std::vector<std::string>{"20//1", "20//2"}));
  const auto names = Rows<std::string>(Access::KVL02300, KVL02300::PKID_CONSIGNA,
                                       [] { return std::string(text::Clip(CNSG.KVL02303.View())); });
  EXPECT_EQ(names, (std::vector<std::string>{"Planta de la otra estación", "Planta de esta estación"}));

  // Two forms on two threads, both proposed the same number.
  std::atomic<int> saved{0};
  for (int i = 0; i < 2; ++i)
    ui::START([&saved, i] {
      FileManager& f = *Access::KVL02300;
      f.Open();
      f.PrimeRecord();
      CNSG.KVL02301 = 10;
      CNSG.KVL02302 = 1;
      CNSG.KVL02303 = i == 0 ? "Primera" : "Segunda";
      if (f.Insert() == Level::Benign) ++saved;
      f.Close();
    });
  ASSERT_TRUE(ui::activity::WaitThreadsEnded(std::chrono::seconds(20)));
  EXPECT_EQ(saved, 2);
  EXPECT_EQ(Consignees(), (std::vector<std::string>{"10//1", "10//2", "20//1", "20//2"}));
}

// The city entry takes four digits and looks the city up; a missing city
// opens the city list, and a cancelled list keeps the form on the field.
TEST_F(ConsigneesTest, CityOfFourDigitsAndAMissingCityPicked) {
  StoreCity(1234, "Saltillo");
  StoreCity(12, "Monterrey");
  StoreState(19, "Nuevo León", "NL");
  PickerDouble cities("BrowseKVL01200", Access::KVL01200, KVL01200::PKID_CIUDAD);
  OpenAdd();
  KVL_OK(server->PickEntry(kAdd, "Cliente:", "Aceros del Norte"));
  KVL_OK(server->Type(kAdd, "Razón Social:", "Patio"));
  KVL_OK(server->Type(kAdd, "Ciudad:", "1234"));
  KVL_OK(server->Type(kAdd, "Estado:", "19"));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(cities.Calls(), 0);
  EXPECT_EQ(TextOf(kAdd, catalog::FormEntry(8) + 2), "Saltillo");
  EXPECT_EQ(TextOf(kAdd, catalog::FormEntry(9) + 2), "Nuevo León");
  KVL_OK(server->Type(kAdd, "Ciudad:", "777"));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(cities.Calls(), 1);
  EXPECT_TRUE(server->IsOpen(kAdd));
  EXPECT_TRUE(server->HasFocus(kAdd, "Ciudad:"));
  // Chosen, the city goes into the field.
  cities.Choose([] { CCIU.KVL01201 = 1234; });
  KVL_OK(server->Press(kAdd, "&Acepta"));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(cities.Calls(), 2);
  if (server->IsOpen(kAdd)) Accept(kAdd);
  ASSERT_TRUE(ui::activity::WaitThreadsEnded(std::chrono::seconds(10)));
  const auto stored = Rows<std::string>(Access::KVL02300, KVL02300::PKID_CONSIGNA, [] {
    return std::to_string(CNSG.KVL02308) + "/" + std::to_string(CNSG.KVL02309);
  });
  EXPECT_EQ(stored, std::vector<std::string>{"1234/19"});
}

// Opened to change, the drop list shows the consignee's client; choosing
// another client proposes no number.
TEST_F(ConsigneesTest, ChangingShowsTheClientAndProposesNothing) {
  StoreConsignee({.client = 20, .number = 4, .name = "Planta"});
  StoreConsignee({.client = 10, .number = 8, .name = "Patio"});
  OpenForm(UpdateKVL02300, Request::Change, Access::KVL02300,
           [] {
             CNSG.KVL02301 = 20;
             CNSG.KVL02302 = 4;
           },
           &KVL02300::PKID_CONSIGNA);
  ASSERT_TRUE(server->WaitWindow(kChange));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(server->State(kChange, "Cliente:")->selected, 2);  // clients by name: Cementos Regios second
  KVL_OK(server->PickEntry(kChange, "Cliente:", "Aceros del Norte"));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(Shown(kChange, "Consignatario:"), "4");
  Accept(kChange);
  EXPECT_EQ(Consignees(), (std::vector<std::string>{"10//4", "10//8"}));
}

// The list: the client key kind picks the client column; the client tab
// holds the picked client's consignees; the report prints one header per
// consignee (two sharing a number included) and its address lines that are
// not blank, the city with the state's abbreviation.
TEST_F(ConsigneesTest, ListKeyKindClientTabAndReport) {
  Store(Access::KVL01000, [] { CCAR.KVL01001 = "Numérica"; });
  StoreCity(12, "Monterrey");
  StoreCity(30, "Torreón");
  StoreState(19, "Nuevo León", "NL");
  StoreState(5, "Coahuila", "");
  StoreConsignee({.client = 10, .number = 1, .name = "Patio", .street = "Av. Colón 100"});
  StoreConsignee({.client = 20, .number = 1, .name = "Planta", .street = "Calle 5", .between = "Juárez y Hidalgo",
                  .neighbourhood = "Centro", .city = 12, .state = 19});
  StoreConsignee({.client = 20, .number = 2, .name = "Bodega", .street = "Km 3", .city = 30, .state = 5});
  PickerDouble clients("BrowseKVL00100", Access::KVL00100, KVL00100::PKCLAVE);
  ui::START(BrowseKVL02300);
  ASSERT_TRUE(server->WaitWindow(kTitle));
  ASSERT_TRUE(server->Settle());
  const std::optional<ui::WindowModel> shown = server->Snapshot(kTitle);
  ASSERT_TRUE(shown);
  const ui::Control* list = ui::FindControl(*shown, catalog::kListControl);
  ASSERT_TRUE(list);
  // The report has no access key, on the button and in the right-click menu.
  EXPECT_EQ(server->State(kTitle, "Reporte")->text, "Reporte");
  const std::vector<std::string> menu = PopupOf(*server, kTitle);
  EXPECT_TRUE(Has(menu, "Reporte")) << testing::PrintToString(menu);
  EXPECT_FALSE(list->columns[0].hidden);
  EXPECT_TRUE(list->columns[1].hidden);
  EXPECT_EQ(Column(kTitle, 5), (std::vector<std::string>{"Patio", "Planta", "Bodega"}));

  const std::vector<std::string> all = PrintReport(kTitle);
  EXPECT_TRUE(Has(all, "Reporte de consignatarios en orden numérico"));
  const std::vector<std::string> lines = PrintedAfter("Fax");
  const std::vector<std::string> expected = {"1 Patio",         "Av. Colón 100", "1 Planta", "Calle 5",
                                             "Juárez y Hidalgo", "Centro",        "Monterrey, NL",
                                             "2 Bodega",        "Km 3",          "Torreón"};
  ASSERT_GE(lines.size(), expected.size()) << ::testing::PrintToString(lines);
  EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(expected.size())),
            expected);

  KVL_OK(server->PickTab(kTitle, "&2) Por Cliente"));
  ASSERT_TRUE(server->Settle());
  clients.Choose([] { CTE.KVL00101 = 20; });
  KVL_OK(server->Press(kTitle, "Selecciona Cliente"));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(Column(kTitle, 5), (std::vector<std::string>{"Planta", "Bodega"}));
  EXPECT_EQ(TextOf(kTitle, catalog::TabControlsOf(1).shown), "Cementos Regios");
  EXPECT_TRUE(Has(PrintReport(kTitle), "Reporte de consignatarios del cliente Cementos Regios"));
  Finish(kTitle);
}

// The destination picker answers through the second buffer: the origin
// city in the first stays; its name tab holds the cities containing the
// text typed, in any case; its rows are tinted the other way round.
TEST_F(ConsigneesTest, DestinationPickerLeavesTheOriginBuffer) {
  StoreCity(12, "Monterrey");
  StoreCity(30, "Torreón");
  StoreCity(40, "San Pedro Garza García");
  std::atomic<int> response{-1};
  std::atomic<long> origin{-1}, chosen{-1};
  ui::START([&] {
    CCIU.KVL01201 = 12;
    CCIU.KVL01202 = "Monterrey";
    GLOBALREQUEST = Request::Select;
    BrowseKVL01210();
    origin = CCIU.KVL01201;
    chosen = ACCIU.KVL01201;
    response = GLOBALRESPONSE;
  });
  ASSERT_TRUE(server->WaitWindow(kCities));
  ASSERT_TRUE(server->Settle());
  const std::optional<ui::ListRow> first = server->Row(kCities, "?Browse:1", 1);
  ASSERT_TRUE(first && !first->cells.empty());
  EXPECT_EQ(first->cells[0].background, BrowseColours::EvenRow);
  KVL_OK(server->PickTab(kCities, "&2) Por Descripción"));
  KVL_OK(server->Type(kCities, "Descripción:", "RRE"));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(Column(kCities, 2), (std::vector<std::string>{"Monterrey", "Torreón"}));
  KVL_OK(server->Type(kCities, "Descripción:", ""));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(Column(kCities, 2).size(), 3u);
  KVL_OK(server->Type(kCities, "Descripción:", "torr"));
  ASSERT_TRUE(server->Settle());
  KVL_OK(server->Press(kCities, "&Selecciona"));
  ASSERT_TRUE(ui::activity::WaitThreadsEnded(std::chrono::seconds(10)));
  EXPECT_EQ(response, Response::Completed);
  EXPECT_EQ(chosen, 30);
  EXPECT_EQ(origin, 12);
}

}  // namespace
}  // namespace kvl::test
