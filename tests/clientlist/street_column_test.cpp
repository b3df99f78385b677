// The client list's "Calle y Número": street, exterior number in six places
// (blank when 0) and interior number, in the list, in its column filters
// under "Loc:CalleNo" and in a header sort (street, then the numbers).
#include <gtest/gtest.h>

#include "clientlist_fixture.h"
#include "common/parties/client_list.h"
#include "tables/clients.h"
#include "runtime/core/ini.h"

namespace kvl::test::street_column_test {
namespace {

const std::string kTitle = "Clientes";
constexpr int kStreetColumn = 7;  // of the row's cells
constexpr int kStreetShown = 6;   // among the columns shown (one key column is hidden)

class StreetColumnTest : public PartyListTest {
 protected:
  void SetUp() override {
    PartyListTest::SetUp();
    ini::Put("KvlCom.INI", "BrowseKVL00100", "XploreFormatString-?Browse:1", "");  // the declared layout
    struct Address {
      ULONG number;
      const char* name;
      const char* street;
      ULONG exterior;
      const char* interior;
    };
    const Address clients[] = {{101, "Aceros del Norte", "Av. Juárez", 120, "B"},
                               {102, "Bodegas Unidas", "Calle Hidalgo", 0, ""},
                               {103, "Cementos Regios", "Av. Juárez", 15, ""}};
    for (const Address& a : clients) {
      AddClient(a.number, "", a.name);
      Access::KVL00100->ClearBuffer();
      CTE.KVL00101 = a.number;
      CTE.KVL00101A = "";
      ASSERT_EQ(Access::KVL00100->TryFetch(KVL00100::PKCLAVE), Level::Benign);
      CTE.KVL00106 = a.street;
      CTE.KVL00126 = a.exterior;
      CTE.KVL00127 = a.interior;
      ASSERT_EQ(Access::KVL00100->TryUpdate(), Level::Benign);
    }
  }
  void UserFilter(const std::string& textIn) {
    KVL_OK(server->Key(kTitle, ui::key::Alt('M'), "?Browse:1"));
    KVL_OK(server->AnswerPopup("Filtro"));
    KVL_OK(server->AnswerPopup("Define Filtro Usuario"));
    KVL_OK(server->Type("Filtro del Usuario", "Filtro:", textIn));
    KVL_OK(server->Press("Filtro del Usuario", "&Acepta"));
  }
};

TEST_F(StreetColumnTest, StreetAndNumbersShowFilterAndSort) {
  Open(BrowseKVL00100, kTitle);
  EXPECT_EQ(Column(kTitle, kStreetColumn),
            (std::vector<std::string>{"Av. Juárez    120 B", "Calle Hidalgo", "Av. Juárez     15"}));
  struct Case {
    const char* filter;
    std::vector<std::string> names;
  };
  const Case cases[] = {
      {"Loc:CalleNo ~= '120 b'", {"Aceros del Norte"}},
      {"Loc:CalleNo ~= 'Juárez' AND NOT Loc:CalleNo ~= ' B'", {"Cementos Regios"}},
      {"Loc:CalleNo = 'calle hidalgo'", {"Bodegas Unidas"}},
      {"", {"Aceros del Norte", "Bodegas Unidas", "Cementos Regios"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.filter);
    UserFilter(c.filter);
    EXPECT_FALSE(server->PendingMessage());
    EXPECT_EQ(Column(kTitle, 3), c.names);
  }
  // by the street, one street by its numbers, then the other way round
  KVL_OK(server->ClickHeader(kTitle, "?Browse:1", kStreetShown));
  EXPECT_EQ(Column(kTitle, 3), (std::vector<std::string>{"Cementos Regios", "Aceros del Norte", "Bodegas Unidas"}));
  KVL_OK(server->ClickHeader(kTitle, "?Browse:1", kStreetShown));
  EXPECT_EQ(Column(kTitle, 3), (std::vector<std::string>{"Bodegas Unidas", "Aceros del Norte", "Cementos Regios"}));
  Close(kTitle);
}

}  // namespace
}  // namespace kvl::test
