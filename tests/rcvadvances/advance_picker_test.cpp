// The advance picker as the application opens it: only the handed client's
// advances with a balance; the one chosen left in MPCAR.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "receivables/movements/movements.h"
#include "support/catalog_fixture.h"
#include "tables/catalogs.h"
#include "tables/clients.h"
#include "tables/collaborators.h"
#include "tables/receivables.h"

namespace kvl::test::advance_picker_test {
namespace {

// Window title, also the handle by which the test server finds the picker.
constexpr const char* kPicker = "Seleciona Anticipo";

// Stores a small ledger, runs the picker as the application does and keeps its outcome in picker,
// so that a test can drive the window and then compare.
class AdvancePickerTest : public CatalogWindowsTest {
 protected:
  void SetUp() override {
    CatalogWindowsTest::SetUp();
    for (AccessRef t : {Access::KVL01000, Access::KVL00100, Access::KVL01700, Access::KVL01800, Access::KVL01600,
                        Access::KVL01610, Access::KVL01200, Access::KVL01300})
      ASSERT_EQ(t->TryOpen(), Level::Benign) << t.table().label;
    Store(Access::KVL01000, [] {
      CCAR.KVL01001 = "Numérica";
      // The type number that marks an advance; it agrees with the "Anticipo" type stored below and
      // with the advanceType handed over in Open.
      CCAR.KVL01014 = 5;
    });
    for (ULONG number : {10u, 30u})
      Store(Access::KVL00100, [&] {
        CTE.KVL00101 = number;
        CTE.KVL00102 = ("Cliente " + std::to_string(number)).c_str();
      });
    Store(Access::KVL01700, [] {
      TMCAR.KVL01701 = 1;
      TMCAR.KVL01702 = "Factura";
    });
    Store(Access::KVL01700, [] {
      TMCAR.KVL01701 = 5;
      TMCAR.KVL01702 = "Anticipo";
    });
    // An advance carries a negative balance. For client 10 and type 5 that leaves folios 1 and 6;
    // each of the other three rows breaks one condition.
    Movement(10, 5, 1, "1000", "-1000");
    Movement(10, 5, 2, "800", "0");      // used up
    Movement(30, 5, 3, "500", "-500");   // another client's
    Movement(10, 1, 4, "600", "600");    // not an advance
    Movement(10, 5, 6, "300", "-300");
  }
  static void Movement(ULONG client, ULONG type, ULONG folio, const char* total, const char* balance) {
    Store(Access::KVL01800, [&] {
      MPCAR.KVL01801 = client;
      MPCAR.KVL01802 = type;
      MPCAR.KVL01803 = "A";
      MPCAR.KVL01804 = folio;
      MPCAR.KVL01808 = Decimal<11, 2>(total);
      MPCAR.KVL01813 = Decimal<11, 2>(balance);
    });
  }
  // The client and the request are set before the picker runs, because it takes them from shared
  // state. The choice and the response are copied out as soon as it returns, while MPCAR and
  // GLOBALRESPONSE still hold them.
  void Open() {
    ui::START([this] {
      HandPickerClient({.number = 10, .key = "", .advanceType = 5});
      GLOBALREQUEST = Request::Select;
      SelectKVL01800Anticipos();
      picker.chosen = static_cast<long>(MPCAR.KVL01804);
      picker.response = GLOBALRESPONSE;
    });
    ASSERT_TRUE(server->WaitWindow(kPicker));
    ASSERT_TRUE(server->Settle());
  }
  // A control that is not found reads as "", the same as an empty one, so compare against text
  // that is not empty.
  std::string Shown(const std::string& control) {
    const auto s = server->State(kPicker, control);
    return s ? s->value : "";
  }

  PickerRun picker;
};

TEST_F(AdvancePickerTest, ListsTheClientsAdvancesWithABalanceAndLeavesTheChosenOne) {
  Open();
  // Column 7 holds the folio and column 5 the name of the type.
  EXPECT_EQ(Column(kPicker, 7), (std::vector<std::string>{"1", "6"}));
  EXPECT_EQ(Column(kPicker, 5), (std::vector<std::string>{"Anticipo", "Anticipo"}));
  KVL_OK(server->PickRow(kPicker, "?Browse:1", 1));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(Shown("?TipoMovimiento"), "Anticipo");
  EXPECT_EQ(Shown("?Cliente"), "Cliente 10");
  // Shown positive although the balance stored for folio 1 is -1000.
  EXPECT_EQ(Shown("?Importe"), "$1,000.00");
  KVL_OK(server->Press(kPicker, "&Selecciona"));
  // The outcome is filled in by the procedure started in Open, so it may be read only after this
  // wait succeeds.
  ASSERT_TRUE(picker.Wait());
  EXPECT_EQ(picker.response, Response::Completed);
  EXPECT_EQ(picker.chosen, 1);
}

}  // namespace
}  // namespace kvl::test
