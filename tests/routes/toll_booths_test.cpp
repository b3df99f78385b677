// The toll booths as a user meets them: the list's title, tabs and columns,
// the report titles of every tab and what the landscape report prints in
// full, no permission asked as a picker, repeated keys and descriptions
// stored, deletes refused while a route or a trip movement names the booth;
// the form's supplier by number or by key, the typed key checked.
#include <gtest/gtest.h>

#include "tests/routes/routes_fixture.h"
#include "tables/trip_movements.h"

namespace kvl::test::toll_booths_test {
namespace {

const std::string kBooths = "Casetas de Cobro", kAdd = "Agrega Caseta de Cobro", kChange = "Modifica Caseta de Cobro";

class TollBoothsTest : public RoutesTest {
 protected:
  void SetUp() override {
    RoutesTest::SetUp();
    StoreVat(2, "IVA General", 16);
    StoreCity(5, "Monterrey");
    StoreState(19, "Nuevo León");
    StoreSupplier(30, "", "Caminos y Puentes");
  }
  // A booth of the VAT type, city, state and supplier above (or none).
  void StorePlacedBooth(ULONG id, const std::string& key, const std::string& name, bool placed) {
    StoreBooth(id, key, name, false, {"5", "6", "7", "8", "9"});
    if (!placed) return;
    FileManager& f = *Access::KVL43400;
    f.Open();
    f.ClearBuffer();
    CCOB.KVL43401 = id;
    ASSERT_EQ(f.TryFetch(KVL43400::PKID_CASETA), Level::Benign);
    CCOB.KVL43418 = 2;
    CCOB.KVL43419 = 5;
    CCOB.KVL43420 = 19;
    CCOB.KVL43421 = 30;
    ASSERT_EQ(f.TryUpdate(), Level::Benign);
    f.Close();
  }
};

// Title, tabs and columns; each tab's report title; a chosen-row tab holds
// the list to the row chosen and names it in the title (the VAT type by its
// percentage).
TEST_F(TollBoothsTest, ListTabsAndTheReportTitleOfEachTab) {
  StorePlacedBooth(1, "B1", "Caseta La Silla", true);
  StorePlacedBooth(2, "A2", "Caseta Allende", false);
  ui::START(BrowseKVL43400);
  ASSERT_TRUE(server->WaitWindow(kBooths));
  ASSERT_TRUE(server->Settle());
  for (const char* tab : {"&1) Por Identificador", "&2) Por Clave", "&3) Por Descripción", "&4) Por Tipo de I.V.A.",
                          "&5) Por Ciudad", "&6) Por Estado", "&7) Por Proveedor"})
    EXPECT_TRUE(server->State(kBooths, tab)) << tab;
  EXPECT_FALSE(server->State(kBooths, "Querys:"));
  EXPECT_EQ(Column(kBooths, 3), (std::vector<std::string>{"Caseta La Silla", "Caseta Allende"}));
  EXPECT_EQ(Cell(kBooths, 1, 22), "Caminos y Puentes");
  EXPECT_EQ(Cell(kBooths, 1, 19), "IVA General");

  struct Case {
    std::string tab, button, picker, title;
    std::vector<std::string> shown;
  };
  const Case cases[] = {
      {"&1) Por Identificador", "", "", "Reporte de Casetas de Cobro en orden numérico",
       {"Caseta La Silla", "Caseta Allende"}},
      {"&2) Por Clave", "", "", "Reporte de Casetas de Cobro ordenado por clave", {"Caseta Allende", "Caseta La Silla"}},
      {"&3) Por Descripción", "", "", "Reporte de Casetas de Cobro en orden alfabético",
       {"Caseta Allende", "Caseta La Silla"}},
      {"&4) Por Tipo de I.V.A.", "Selecciona Tipo de I.V.A.", "Tipos de IVA",
       "Reporte de Casetas de Cobro del tipo de I.V.A. 16%", {"Caseta La Silla"}},
      {"&5) Por Ciudad", "Selecciona Ciudad", "Ciudades", "Reporte de Casetas de Cobro de la ciudad Monterrey",
       {"Caseta La Silla"}},
      {"&6) Por Estado", "Selecciona Estado", "Estados", "Reporte de Casetas de Cobro del estado Nuevo León",
       {"Caseta La Silla"}},
      {"&7) Por Proveedor", "Selecciona Proveedor", "Proveedores",
       "Reporte de Casetas de Cobro del proveedor Caminos y Puentes", {"Caseta La Silla"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tab);
    KVL_OK(server->PickTab(kBooths, c.tab));
    ASSERT_TRUE(server->Settle());
    if (!c.button.empty()) {
      KVL_OK(server->Press(kBooths, c.button));
      ASSERT_TRUE(server->WaitWindow(c.picker));
      KVL_OK(server->PickRow(c.picker, "?Browse:1", 1));
      KVL_OK(server->Press(c.picker, "&Selecciona"));
      ASSERT_TRUE(server->WaitWindow(kBooths));
      ASSERT_TRUE(server->Settle());
    }
    EXPECT_EQ(Column(kBooths, 3), c.shown);
    EXPECT_TRUE(Has(PrintReport(kBooths), c.title));
  }
  Finish(kBooths);
}

// The landscape report prints the whole description, length and truck fees
// (as wide as the booth holds them), blank zeros, the VAT percentage, and
// no car or bus fee.
TEST_F(TollBoothsTest, ReportPrintsWhatTheBoothHoldsOnALandscapePage) {
  const std::string longName = "Caseta de Cobro Libramiento Noreste de Monterrey Km 45 Sur A";  // 60 characters
  ASSERT_EQ(longName.size(), 60u);
  StorePlacedBooth(1, "B1", longName, true);
  {
    FileManager& f = *Access::KVL43400;
    f.Open();
    f.ClearBuffer();
    CCOB.KVL43401 = 1;
    ASSERT_EQ(f.TryFetch(KVL43400::PKID_CASETA), Level::Benign);
    CCOB.KVL43403 = Number::Parse("123456.789");
    CCOB.KVL43409 = Number::Parse("123456789.12");
    CCOB.KVL43410 = 0;
    ASSERT_EQ(f.TryUpdate(), Level::Benign);
    f.Close();
  }
  ui::START(BrowseKVL43400);
  ASSERT_TRUE(server->WaitWindow(kBooths));
  PrintReport(kBooths);
  {
    std::lock_guard l(printed.lock);
    ASSERT_FALSE(printed.jobs.empty());
    ASSERT_FALSE(printed.jobs.back().empty());
    EXPECT_EQ(printed.jobs.back().front().GetOrientation(), report::Orientation::Landscape);
  }
  const std::vector<std::string> lines = PrintedAfter("9 Ejes");
  ASSERT_FALSE(lines.empty());
  // Trucks of 2 to 9 axles, the 3 axles' 0 blank; cars and buses (1000 each) never.
  EXPECT_EQ(lines.front(), "1 B1 " + longName + " 123,456.789 16% NO 123,456,789.12 1,000.00 5.00 6.00 7.00 8.00 9.00");
  Finish(kBooths);
}

// No permission is asked, even of a picker opened by a user who is no
// supervisor; repeated keys and descriptions are stored; a booth a route
// or a trip movement names is not deleted.
TEST_F(TollBoothsTest, NoPermissionRepeatsStoredAndDeletesRefusedWhileNamed) {
  GLO.ENTROSUPER = 0;
  StorePlacedBooth(1, "B1", "Caseta Uno", false);
  StorePlacedBooth(2, "B1", "Caseta Uno", false);
  StorePlacedBooth(3, "B3", "Caseta Tres", false);
  LinkBooth(4, 1);
  Store(Access::KVL03930, [] { MVIA.KVL03947 = 2; }, true);
  PickerRun picker;
  picker.Start(BrowseKVL43400, [] { return static_cast<long>(CCOB.KVL43401); });
  ASSERT_TRUE(server->WaitWindow(kBooths));
  KVL_OK(server->Press(kBooths, "&Agrega"));
  ASSERT_TRUE(server->WaitWindow(kAdd));
  KVL_OK(server->Type(kAdd, "Clave:", "B3"));
  KVL_OK(server->Type(kAdd, "Descripción:", "Caseta Tres"));
  KVL_OK(server->Press(kAdd, "&Acepta"));
  ASSERT_TRUE(server->WaitWindow(kBooths));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(Column(kBooths, 2), (std::vector<std::string>{"B1", "B1", "B3", "B3"}));

  struct Case {
    int row;
    std::string refusedBy;  // blank: deleted
  };
  for (const Case& c : {Case{1, "KVL03430"}, Case{2, "KVL03930"}, Case{3, ""}}) {
    SCOPED_TRACE(c.row);
    KVL_OK(server->PickRow(kBooths, "?Browse:1", c.row));
    KVL_OK(server->Press(kBooths, "&Elimina"));
    Box("Yes");
    if (!c.refusedBy.empty()) {
      const ui::ShownMessage refused = Box();
      EXPECT_EQ(refused.caption, "Error de integridad referencial al eliminar un registro");
      EXPECT_NE(refused.text.find(c.refusedBy), std::string::npos) << refused.text;
    }
    ASSERT_TRUE(server->Settle());
  }
  EXPECT_EQ(Column(kBooths, 1), (std::vector<std::string>{"1", "2", "4"}));
  KVL_OK(server->PickRow(kBooths, "?Browse:1", 3));
  KVL_OK(server->Press(kBooths, "&Selecciona"));
  ASSERT_TRUE(picker.Wait());
  EXPECT_EQ(picker.response, Response::Completed);
  EXPECT_EQ(picker.chosen, 4);
}

// The supplier by the part of its key the installation uses: by number the
// key is hidden; by key the number is, and a typed key that no supplier has
// opens the suppliers' list (cancelled, the form stays open); either way
// the booth keeps both parts of the supplier.
// The fees stand in a grid under the captions "2 Ejes" to "9 Ejes", a row
// per kind of vehicle filling its columns from the first on; each entry
// stores its own fee.
TEST_F(TollBoothsTest, TheFeesStandInAGridByVehicleAndAxles) {
  SupplierKeys("Numérica");
  ui::START(BrowseKVL43400);
  ASSERT_TRUE(server->WaitWindow(kBooths));
  KVL_OK(server->Press(kBooths, "&Agrega"));
  ASSERT_TRUE(server->WaitWindow(kAdd));
  ASSERT_TRUE(server->Settle());
  std::vector<std::string> grid{"", "2 Ejes", "3 Ejes", "4 Ejes", "5 Ejes", "6 Ejes", "7 Ejes", "8 Ejes", "9 Ejes",
                                "Autos:", "[CCOB:KVL43405]", "Autobuses:", "[CCOB:KVL43406]", "[CCOB:KVL43407]",
                                "[CCOB:KVL43408]", "Camiones:"};
  for (int field = 43409; field <= 43416; ++field) grid.push_back("[CCOB:KVL" + std::to_string(field) + "]");
  EXPECT_TRUE(ShowsInOrder(kAdd, grid)) << testing::PrintToString(Layout(kAdd));
  KVL_OK(server->Type(kAdd, "Descripción:", "Caseta Nueva"));
  KVL_OK(server->Type(kAdd, "Autos:", "11"));
  KVL_OK(server->Type(kAdd, "Autobuses:", "22"));
  KVL_OK(server->Type(kAdd, "CCOB:KVL43408", "44"));
  KVL_OK(server->Type(kAdd, "Camiones:", "55"));
  KVL_OK(server->Type(kAdd, "CCOB:KVL43416", "99"));
  ASSERT_TRUE(server->Settle());
  KVL_OK(server->Press(kAdd, "&Acepta"));
  ASSERT_TRUE(server->WaitWindow(kBooths));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(Rows<std::string>(Access::KVL43400, KVL43400::PKID_CASETA,
                              [] {
                                return CCOB.KVL43405.ToString() + " " + CCOB.KVL43406.ToString() + " " +
                                       CCOB.KVL43408.ToString() + " " + CCOB.KVL43409.ToString() + " " +
                                       CCOB.KVL43416.ToString();
                              }),
            (std::vector<std::string>{"11.00 22.00 44.00 55.00 99.00"}));
  Finish(kBooths);
}

TEST_F(TollBoothsTest, SupplierByNumberOrByKeyIsLookedUp) {
  StoreSupplier(31, "PUE", "Puentes del Norte");
  struct Case {
    std::string kind, typed, entry;
    bool hidesKey;
  };
  const Case cases[] = {{"Numérica", "31", "Proveedor:", true}, {"Alfanumérica", "PUE", "Proveedor:", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    Empty(Access::KVL43400);
    SupplierKeys(c.kind);
    ui::START(BrowseKVL43400);
    ASSERT_TRUE(server->WaitWindow(kBooths));
    KVL_OK(server->Press(kBooths, "&Agrega"));
    ASSERT_TRUE(server->WaitWindow(kAdd));
    const auto form = server->Snapshot(kAdd);
    ASSERT_TRUE(form);
    bool numberShown = false, keyShown = false;
    ui::ForEachControl(*form, [&](const ui::Control& k) {
      if (k.use == "CCOB:KVL43421") numberShown = !k.hidden;
      if (k.use == "CCOB:KVL43421A") keyShown = !k.hidden;
      return true;
    });
    EXPECT_EQ(numberShown, c.hidesKey);
    EXPECT_EQ(keyShown, !c.hidesKey);
    KVL_OK(server->Type(kAdd, "Descripción:", "Caseta Nueva"));
    if (!c.hidesKey) {
      // A key no supplier has: the suppliers' list; cancelled, not saved.
      KVL_OK(server->Type(kAdd, c.entry, "ZZZ"));
      ASSERT_TRUE(server->WaitWindow("Proveedores"));
      KVL_OK(server->Press("Proveedores", "&Cierra"));
      ASSERT_TRUE(server->WaitWindow(kAdd));
      KVL_OK(server->Press(kAdd, "&Acepta"));
      ASSERT_TRUE(server->WaitWindow("Proveedores"));
      KVL_OK(server->Press("Proveedores", "&Cierra"));
      ASSERT_TRUE(server->WaitWindow(kAdd));
      ASSERT_TRUE(server->Settle());
      EXPECT_TRUE(server->IsOpen(kAdd));
      // Nothing saved (but the row the form reserves for its id).
      EXPECT_EQ(Rows<std::string>(Access::KVL43400, KVL43400::PKID_CASETA,
                                  [] { return std::string(CCOB.KVL43402.Clip()) + std::string(CCOB.KVL43421A.Clip()); }),
                (std::vector<std::string>(static_cast<std::size_t>(Count(Access::KVL43400)), "")));
    }
    KVL_OK(server->Type(kAdd, c.entry, c.typed));
    ASSERT_TRUE(server->Settle());
    KVL_OK(server->Press(kAdd, "&Acepta"));
    ASSERT_TRUE(server->WaitWindow(kBooths));
    ASSERT_TRUE(server->Settle());
    EXPECT_EQ(Rows<std::string>(Access::KVL43400, KVL43400::PKID_CASETA,
                                [] { return std::to_string(CCOB.KVL43421) + "/" + std::string(CCOB.KVL43421A.Clip()); }),
              (std::vector<std::string>{"31/PUE"}));
    Finish(kBooths);
  }
}

}  // namespace
}  // namespace kvl::test
