// The supplier list worked as a user works it: the key kind of the supplier
// settings, the picker, the form called by name, the chosen country's long
// description in the report's title, and the report of one line per link
// through the client report.
#include <gtest/gtest.h>

#include <algorithm>

#include "clientlist_fixture.h"
#include "common/catalog/catalog.h"
#include "common/parties/supplier_list.h"
#include "data/frame/globals.h"
#include "tables/supplier_settings.h"
#include "tables/suppliers.h"
#include "tables/warehouse_movements.h"
#include "runtime/abc/browse/browse.h"
#include "runtime/core/text.h"
#include "runtime/ui/thread.h"

namespace kvl::test::supplier_list_test {
namespace {

// Drives the supplier list through the headless server against three stored suppliers and checks
// what the window shows, prints and returns. The order of the first tab depends on the settings
// record, so tests that address rows by position rely on there being none or use a row that is the
// same in both orders. Doubles stand in for the supplier form and the country list, which the
// window reaches by procedure name.
const std::string kTitle = "Proveedores";

// Counts the texts equal to t as a whole; a longer text that merely contains t does not count, so
// a title cut at another length gives 0.
long Occurrences(const std::vector<std::string>& texts, const std::string& t) {
  return std::count(texts.begin(), texts.end(), t);
}

class SupplierListTest : public PartyListTest {
 protected:
  // Three suppliers with numbers and keys in opposite orders; the second has left.
  void SetUp() override {
    PartyListTest::SetUp();
    AddLinkType(1, "Teléfono oficina", "Teléfono");
    AddSupplier(301, "ZZ", "Aceites Finos");
    AddSupplier(302, "YY", "Balatas Rojas");
    AddSupplier(303, "XX", "Cables y Partes");
    Access::KVL00400->ClearBuffer();
    // Both parts of the key are set before the fetch, and the fetched row is the one TryUpdate
    // then rewrites.
    PRO.KVL00401 = 302;
    PRO.KVL00401A = "YY";
    ASSERT_EQ(Access::KVL00400->TryFetch(KVL00400::PKID_PROVEEDOR), Level::Benign);
    PRO.KVL00420 = 80000;  // deregistered
    ASSERT_EQ(Access::KVL00400->TryUpdate(), Level::Benign);
  }
  // The pointer returned leads into the snapshot member, which the next call replaces, so use it
  // before calling again. It is null when there is no snapshot or no such control.
  const ui::Control* Control(ui::ControlId id) {
    snapshot = server->Snapshot(kTitle);
    return snapshot ? ui::FindControl(*snapshot, id) : nullptr;
  }
  std::optional<ui::WindowModel> snapshot;
};

TEST_F(SupplierListTest, KeyKindChoosesTheFirstTabAndItsOrder) {
  struct Case {
    const char* kind;
    bool numeric;
    std::vector<std::string> names;  // in the order of the tab showing
  };
  const Case cases[] = {{"Numérica", true, {"Aceites Finos", "Balatas Rojas", "Cables y Partes"}},
                        {"Alfanumérica", false, {"Cables y Partes", "Balatas Rojas", "Aceites Finos"}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    Access::KVL06000->Open();
    // Settings left by the previous case are removed first, so the list finds one record with this
    // kind. Each turn goes back to the start, reads the first row and deletes it; the first case
    // finds nothing to delete.
    while (Count(Access::KVL06000) > 0) {
      ASSERT_EQ(Access::KVL06000->Set(), Level::Benign);
      ASSERT_EQ(Access::KVL06000->TryNext(), Level::Benign);
      ASSERT_EQ(Access::KVL06000->TryDelete(), Level::Benign);
    }
    AddRow(Access::KVL06000, [&] { CPRO.KVL06001 = c.kind; });
    Open(BrowseKVL00400, kTitle);
    // Only one of the first two tabs is visible: for "Numérica" it is the first and the sheet
    // selects 1, for "Alfanumérica" the second and it selects 2.
    EXPECT_EQ(Control(catalog::TabControlsOf(0).tab)->hidden, !c.numeric);
    EXPECT_EQ(Control(catalog::TabControlsOf(1).tab)->hidden, c.numeric);
    EXPECT_EQ(Control(catalog::kTabSheet)->selected, c.numeric ? 1 : 2);
    EXPECT_EQ(Column(kTitle, 3), c.names);
    const ui::Control* list = Control(catalog::kListControl);
    ASSERT_TRUE(list);
    // The number and the key share one place in the list: the column in use is 32 wide and the
    // other has width 0.
    EXPECT_EQ(list->columns[0].width, c.numeric ? 32 : 0);
    EXPECT_EQ(list->columns[1].width, c.numeric ? 0 : 32);
    const std::vector<std::string> texts = PrintReport(kTitle);
    // The title is the same for both kinds, even where the rows follow the alphanumeric key.
    EXPECT_EQ(Occurrences(texts, "Reporte de Proveedores en orden numérico"), 1);
    Close(kTitle);
  }
}

TEST_F(SupplierListTest, ReportPrintsTheLinksThroughTheClientReport) {
  // Two links of one type on one supplier show the grouping: the supplier's name prints once, the
  // link type twice and each address once. Balatas Rojas has no link and still prints once.
  AddSupplierLink(301, "ZZ", 1, 55, 56781234, "ventas@aceites.mx");
  AddSupplierLink(301, "ZZ", 1, 55, 56781235, "pedidos@aceites.mx");
  Open(BrowseKVL00400, kTitle);
  KVL_OK(server->PickTab(kTitle, "&2) Por Razón Social"));
  ASSERT_TRUE(server->Settle());
  const std::vector<std::string> texts = PrintReport(kTitle);
  EXPECT_EQ(Occurrences(texts, "Reporte de Proveedores en orden alfabético"), 1);
  EXPECT_EQ(Occurrences(texts, "Aceites Finos"), 1);
  EXPECT_EQ(Occurrences(texts, "Teléfono oficina"), 2);
  EXPECT_EQ(Occurrences(texts, "pedidos@aceites.mx"), 1);
  EXPECT_EQ(Occurrences(texts, "Balatas Rojas"), 1);
  EXPECT_EQ(Occurrences(texts, "Razón Social"), 1) << "the client report's headings";
  Close(kTitle);
}

TEST_F(SupplierListTest, LongCountryDescriptionKeepsTheTitleTo100Characters) {
  // At 110 characters the description is longer than the title has room for, and plain letters
  // keep one byte to a character, so substr cuts at a character.
  const std::string country(110, 'P');
  AddRow(Access::KVL06400, [&] {
    PPAIS.KVL06401 = 4;
    PPAIS.KVL06402 = country;
  });
  Access::KVL00400->ClearBuffer();
  PRO.KVL00401 = 301;
  PRO.KVL00401A = "ZZ";
  ASSERT_EQ(Access::KVL00400->TryFetch(KVL00400::PKID_PROVEEDOR), Level::Benign);
  // Only supplier 301 gets country 4, so the filtered list must hold that row alone.
  PRO.KVL00411 = 4;
  ASSERT_EQ(Access::KVL00400->TryUpdate(), Level::Benign);
  // Stands in for the country list that the button opens, and answers with country 4 without a
  // window to drive.
  PickerDouble countries("BrowseKVL06400", Access::KVL06400, KVL06400::PKID_PAIS);
  countries.Choose([] { PPAIS.KVL06401 = 4; });
  Open(BrowseKVL00400, kTitle);
  KVL_OK(server->PickTab(kTitle, "&5) Por País"));
  KVL_OK(server->Press(kTitle, "Selecciona País"));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(Column(kTitle, 3), std::vector<std::string>{"Aceites Finos"});
  const std::vector<std::string> texts = PrintReport(kTitle);
  // 32 characters of title and the first 68 of the description.
  const std::string title = "Reporte de Proveedores del país " + country.substr(0, 68);
  EXPECT_EQ(Occurrences(texts, title), 1);
  Close(kTitle);
}

TEST_F(SupplierListTest, DeregisteredSupplierIsDrawnLikeAnyOther) {
  Open(BrowseKVL00400, kTitle);
  // Row 2 is supplier 302, the one SetUp deregistered. It is the middle one both by number and by
  // key, so the order of the tab does not matter.
  const auto left = server->Row(kTitle, "?Browse:1", 2);
  ASSERT_TRUE(left);
  for (const ui::Cell& cell : left->cells) EXPECT_EQ(cell.textColour, ui::Rgb(0, 0, 160));
  Close(kTitle);
}

TEST_F(SupplierListTest, PickerReturnsTheChosenSupplierAndTheFormIsCalledByName) {
  // The double notes the supplier number in the buffer at the moment of the call, which shows that
  // the form is opened on the highlighted row.
  FormDouble form("UpdateKVL00400", [] { return std::to_string(PRO.KVL00401); });
  PickerRun run;
  StartPicker(run, BrowseKVL00400, [] { return text::Trimmed(PRO.KVL00402.View()); });
  ASSERT_TRUE(server->WaitWindow(kTitle));
  ASSERT_TRUE(server->Settle());
  KVL_OK(server->PickRow(kTitle, "?Browse:1", 2));
  KVL_OK(server->Press(kTitle, "&Modifica"));
  ASSERT_TRUE(server->Settle());
  ASSERT_EQ(form.Calls().size(), 1u);
  EXPECT_EQ(form.Calls()[0].request, Request::Change);
  EXPECT_EQ(form.Calls()[0].seen, "302");
  // No settings record: the alphanumeric key's order.
  EXPECT_EQ(Column(kTitle, 3), (std::vector<std::string>{"Cables y Partes", "Balatas Rojas", "Aceites Finos"}));
  // In key order XX comes first, so row 1 is supplier 303, not 301.
  KVL_OK(server->PickRow(kTitle, "?Browse:1", 1));
  KVL_OK(server->Press(kTitle, "&Selecciona"));
  ASSERT_TRUE(WaitResponse(run));
  EXPECT_EQ(run.response, Response::Completed);
  // The chosen name is written on the picker's thread, so it is read under the run's lock.
  std::lock_guard l(run.lock);
  EXPECT_EQ(run.chosen, "Cables y Partes");
}

}  // namespace
}  // namespace kvl::test
