// The tariff listing: the rows of the client and route ranges grouped by
// client or by route, a missing client named "NO DEFINIDO", the second
// heading of open and set bounds, a wrong route range refused.
#include <gtest/gtest.h>

#include "documents/sales_reports/tariff_listing.h"
#include "runtime/abc/files/open_tables.h"
#include "support/catalog_fixture.h"
#include "support/store_row.h"
#include "tables/clients.h"
#include "tables/drivers_routes.h"
#include "tables/receivables.h"

namespace kvl::test::tariff_listing_test {
namespace {

const std::string kWindow = "Relación de Tarifas";

class TariffListingTest : public CatalogWindowsTest {
 protected:
  void SetUp() override {
    CatalogWindowsTest::SetUp();
    // Clients go by number in these settings, and the clients stored below get no alphanumeric
    // key, so the selection by key ABC finds no rows.
    StoreRow(Access::KVL01000, [] { CCAR.KVL01001 = "Numérica"; });
    for (ULONG c : {10u, 20u})
      StoreRow(Access::KVL00100, [c] {
        CTE.KVL00101 = c;
        CTE.KVL00102 = ("Cliente " + std::to_string(c)).c_str();
      });
    for (ULONG r : {3u, 7u})
      StoreRow(Access::KVL03400, [r] {
        RUTA.KVL03401 = r;
        RUTA.KVL03402 = ("Ruta " + std::to_string(r)).c_str();
      });
    // Each tariff has its own trip amount, so an amount alone tells which tariff a row came from.
    // They are stored out of client order, so rows in the order of storage would fail the test.
    Tariff(20, 3, "150.00");
    Tariff(10, 7, "300.00");
    Tariff(10, 3, "100.00");
    Tariff(99, 7, "50.00");  // a client that no longer exists
  }
  static void Tariff(ULONG client, ULONG route, const char* trip) {
    StoreRow(Access::KVL00160, [=] {
      TCTE.KVL00161 = client;
      TCTE.KVL00162 = route;
      TCTE.KVL00163 = Number::Parse("12.50");
      TCTE.KVL00164 = Number::Parse(trip);
    });
  }
  // Fills the listing straight from the tables, without the window. The tables must be open before
  // the fill, and heading may be null when only the rows matter.
  static std::vector<std::string> Run(const salesreports::TariffSelection& s, std::string* heading = nullptr) {
    salesreports::TariffListing l;
    OpenTables t({Access::KVL00100, Access::KVL00160, Access::KVL03400});
    salesreports::FillTariffs(s, l);
    if (heading) *heading = std::string(text::Clip(l.ENCAB_2.View()));
    std::vector<std::string> rows;
    for (std::size_t i = 1; i <= l.QRELACION.Records(); ++i) {
      // Get makes row i the current one, and the arrow reads below take their values from it.
      l.QRELACION.Get(i);
      rows.push_back(std::string(text::Clip(l.QRELACION->QORDEN.View())) + " | " + l.QRELACION->QOCARGOS.ToString());
    }
    return rows;
  }
};

// The order inside a group is checked too: client 10 gives its route 7 tariff (300.00) before its
// route 3 one (100.00). With clients from 20 and route 3 alone, 10/3 falls out by client and 99/7
// by route, which leaves only the 150.00 of 20/3.
TEST_F(TariffListingTest, RowsGroupByClientOrRouteWithinTheRanges) {
  struct Case {
    const char* what;
    salesreports::TariffSelection s;
    std::vector<std::string> rows;
    const char* heading;
  } cases[] = {
      {"by client",
       {},
       {"(    10) Cliente 10 | 300.00", "(    10) Cliente 10 | 100.00", "(    20) Cliente 20 | 150.00",
        "(    99) NO DEFINIDO | 50.00"},
       "Del Cliente Inicial al Final, de la Ruta Inicial a la Final"},
      {"by route",
       {.order = "Ruta"},
       {"(3) Ruta 3 | 100.00", "(3) Ruta 3 | 150.00", "(7) Ruta 7 | 300.00", "(7) Ruta 7 | 50.00"},
       "Del Cliente Inicial al Final, de la Ruta Inicial a la Final"},
      {"clients 20 on, route 3",
       {.clientFrom = 20, .routeFrom = 3, .routeTo = 3},
       {"(    20) Cliente 20 | 150.00"},
       "Del Cliente    20 al Final, de la Ruta      3 a la      3"},
      {"key ABC", {.keyFrom = "ABC"}, {}, "Del Cliente ABC al Final, de la Ruta Inicial a la Final"},
  };
  for (const Case& c : cases) {
    std::string heading;
    EXPECT_EQ(Run(c.s, &heading), c.rows) << c.what;
    EXPECT_EQ(heading, c.heading) << c.what;
  }
}

TEST_F(TariffListingTest, AWrongRouteRangeIsRefusedAndItsEndCleared) {
  ui::START(ParametrosTarifas);
  ASSERT_TRUE(server->WaitWindow(kWindow));
  KVL_OK(server->Type(kWindow, "Ruta Inicial:", "7"));
  KVL_OK(server->Type(kWindow, "Ruta Final:", "3"));
  // The range 7 to 3 runs backwards, so this press gives the message instead of a report. Once the
  // end is cleared the same button prints.
  KVL_OK(server->Press(kWindow, "Reporte"));
  const ui::ShownMessage box = Box();
  EXPECT_EQ(box.text, "El rango de rutas no procede . . .");
  EXPECT_EQ(box.caption, "A V I S O");
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(Shown(kWindow, "Ruta Final:"), "0");
  (void)PrintListReport(*server, printed, kWindow, "Preliminar", "Reporte");
  const std::vector<std::string> lines = LastPrintedLines();
  int counts = 0;
  for (const std::string& l : lines)
    if (l.rfind("Total de Registros:", 0) == 0) ++counts;
  EXPECT_EQ(counts, 2) << ::testing::PrintToString(lines);
  KVL_OK(server->Press(kWindow, "&Cierra"));
  // The window runs on a thread of its own, which has to end before the fixture it uses is torn
  // down.
  ASSERT_TRUE(ui::activity::WaitThreadsEnded(std::chrono::seconds(10)));
}

}  // namespace
}  // namespace kvl::test
