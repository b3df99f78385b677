// Fuel types with their dated prices and paperwork types as a user keeps
// them: titles, the fuel price in force at a date, price lines edited and
// saved with the fuel type in one transaction (a repeated date undoes all of
// it), a changed id carried into what names it, the reports (a fuel named on
// its first line only, a paperwork type's notes in a block under it), the
// look-ups of the unit-type and paperwork-type forms, and which list holds
// the row before its form opens.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

#include "common/catalogs/collaborators.h"
#include "common/fleet/fleet_catalogs.h"
#include "runtime/abc/browse/browse.h"
#include "runtime/core/datetime.h"
#include "tests/smallcatalogs/small_catalogs.h"
#include "tables/collaborators.h"
#include "tables/driver_catalogs.h"
#include "tables/traffic_catalogs.h"
#include "tables/trip_movements.h"

namespace kvl::test::fuel_paperwork_test {
namespace {

const std::string kFuels = "Tipos de Combustible", kAddFuel = "Agrega Tipo de Combustible",
                  kChangeFuel = "Modifica Tipo de Combustible";
const std::string kPaperwork = "Tipos de Trámites", kAddPaperwork = "Agrega Tipo de Trámite",
                  kChangePaperwork = "Modifica Tipo de Trámite";
const std::string kDuplicate = "Agregar este registro crearía un duplicado en la llave: ";

class FuelPaperworkTest : public SmallCatalogTest {
 protected:
  void SetUp() override {
    SmallCatalogTest::SetUp();
    GLO.NOMBRES[1] = "Unidad";
    GLO.NOMBRES[2] = "Remolque";
    GLO.NOMBRES[3] = "Operador";
    GLO.NOMBRES[4] = "Socio";
  }
  void StoreFuel(ULONG id, const std::string& name) {
    Store(Access::KVL03820, [&] {
      TCOM.KVL03821 = id;
      TCOM.KVL03822 = name;
    });
  }
  void StorePrice(ULONG fuel, LONG from, const std::string& price, const std::string& ieps = "0") {
    Store(Access::KVL03830, [&] {
      PCOM.KVL03831 = fuel;
      PCOM.KVL03832 = from;
      PCOM.KVL03833 = Number::Parse(price);
      PCOM.KVL03834 = Number::Parse(ieps);
    });
  }
  void StoreCollaborator(ULONG id, const std::string& name) {
    Store(Access::KVL01600, [&] {
      COL.KVL01601 = id;
      COL.KVL01602 = name;
    });
  }
  void StorePaperwork(ULONG id, const std::string& name, ULONG collaborator = 0, BYTE notice = 0,
                      const std::string& notes = "") {
    Store(Access::KVL03120, [&] {
      TTRA.KVL03121 = id;
      TTRA.KVL03122 = name;
      TTRA.KVL03123 = "General";
      TTRA.KVL03125 = 365;
      TTRA.KVL03126 = notice;
      TTRA.KVL03127 = 10;
      TTRA.KVL03128 = collaborator;
      TTRA.KVL03129 = Number::Parse("350.5");
      TTRA.KVL03124 = notes;
    });
  }
  // The price lines stored: "fuel day/month/year price ieps", in key order.
  std::vector<std::string> Prices() {
    return Rows<std::string>(Access::KVL03830, KVL03830::PKID_TIPOFECHA, [] {
      return std::to_string(PCOM.KVL03831) + " " + FormatDate(PCOM.KVL03832) + " " + PCOM.KVL03833.ToString() + " " +
             PCOM.KVL03834.ToString();
    });
  }
  static std::string FormatDate(LONG d) {
    return std::to_string(Day(d)) + "/" + std::to_string(Month(d)) + "/" + std::to_string(Year(d));
  }
  // A price line added in the open fuel form.
  void AddPrice(const std::string& form, const std::string& date, const std::string& price, const std::string& ieps) {
    KVL_OK(server->Press(form, "&Agrega"));
    KVL_OK(server->Type(form, "?EdFecha", date));
    KVL_OK(server->Type(form, "?EdPrecio", price));
    KVL_OK(server->Type(form, "?EdIEPS", ieps));
    KVL_OK(server->Key(form, ui::key::Enter, "?EdIEPS"));
    ASSERT_TRUE(server->Settle());
  }
  std::vector<std::string> PriceCells(const std::string& form, int column) {
    std::vector<std::string> out;
    for (int r = 1; r <= server->RowCount(form, "?Precios"); ++r)
      out.emplace_back(text::Clip(text::TrimLeft(server->Cell(form, "?Precios", r, column).text)));
    return out;
  }
  void Cancel(const std::string& form, const std::string& list) {
    KVL_OK(server->Press(form, "&Cancela"));
    if (server->PendingMessage()) Box("Yes");
    ASSERT_TRUE(server->WaitWindow(list));
    ASSERT_TRUE(server->Settle());
  }
};

// The price in force at a date is the fuel's line with the latest date not
// after it, whatever order the lines were stored in.
TEST_F(FuelPaperworkTest, FuelPriceInForceAtADate) {
  StorePrice(1, Date(3, 1, 2024), "23.45678", "1.50");
  StorePrice(1, Date(1, 1, 2024), "22.10000", "1.25");
  StorePrice(1, Date(7, 1, 2024), "24.00000", "1.75");
  StorePrice(2, Date(1, 1, 2020), "11.00000");
  struct Case {
    const char* what;
    ULONG fuel;
    LONG date;
    std::optional<std::string> price;
    std::string ieps, from;
  };
  const Case cases[] = {
      {"before the first line", 1, Date(12, 31, 2023), std::nullopt, "", ""},
      {"on the first line's date", 1, Date(1, 1, 2024), "22.10000", "1.25", "1/1/2024"},
      {"between two lines", 1, Date(2, 29, 2024), "22.10000", "1.25", "1/1/2024"},
      {"on a later line's date, stored before the earlier", 1, Date(3, 1, 2024), "23.45678", "1.50", "1/3/2024"},
      {"the day before a line", 1, Date(6, 30, 2024), "23.45678", "1.50", "1/3/2024"},
      {"after the last line", 1, Date(1, 1, 2030), "24.00000", "1.75", "1/7/2024"},
      {"another fuel's lines are not this one's", 2, Date(1, 1, 2030), "11.00000", "0.00", "1/1/2020"},
      {"a fuel without lines", 3, Date(1, 1, 2030), std::nullopt, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::optional<FuelPrice> found = FuelPriceAt(c.fuel, c.date);
    ASSERT_EQ(found.has_value(), c.price.has_value());
    if (!found) continue;
    EXPECT_EQ(found->price.ToString(), *c.price);
    EXPECT_EQ(found->ieps.ToString(), c.ieps);
    EXPECT_EQ(FormatDate(found->from), c.from);
  }
}

// Each list: its title and tabs, its form's titles, the report titles of
// both tabs, a repeated description in other capitals refused naming the key.
TEST_F(FuelPaperworkTest, EachListTitlesFormsReportsAndDuplicates) {
  StoreFuel(1, "Diesel");
  StoreFuel(2, "Magna");
  StorePaperwork(1, "Verificación");
  StorePaperwork(2, "Tenencia");
  struct Case {
    void (*list)();
    std::string title, add, change, report, repeated, report2;
  };
  const Case cases[] = {
      {BrowseKVL03820, kFuels, kAddFuel, kChangeFuel, "Reporte de tipos de combustible", "DIESEL", "&Reporte"},
      {BrowseKVL03120, kPaperwork, kAddPaperwork, kChangePaperwork, "Reporte de Tipos de Trámites", "verificación",
       "Reporte"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    ui::START(c.list);
    ASSERT_TRUE(server->WaitWindow(c.title));
    ASSERT_TRUE(server->Settle());
    EXPECT_EQ(server->Tab(c.title).text, "&1) Por Identificador");
    EXPECT_TRUE(server->State(c.title, "&2) Por Descripción"));
    EXPECT_TRUE(server->State(c.title, c.report2)) << "the report button's caption";
    const auto select = server->State(c.title, "&Selecciona");
    ASSERT_TRUE(select);
    EXPECT_TRUE(select->hidden) << "from the menu no row is chosen";
    EXPECT_TRUE(Has(PrintReport(c.title), c.report + " en orden numérico"));
    KVL_OK(server->PickTab(c.title, "&2) Por Descripción"));
    ASSERT_TRUE(server->Settle());
    EXPECT_TRUE(Has(PrintReport(c.title), c.report + " en orden alfabético"));
    KVL_OK(server->PickTab(c.title, "&1) Por Identificador"));
    ASSERT_TRUE(server->Settle());

    KVL_OK(server->PickRow(c.title, "?Browse:1", 1));
    KVL_OK(server->Press(c.title, "&Modifica"));
    ASSERT_TRUE(server->WaitWindow(c.change));
    Cancel(c.change, c.title);

    KVL_OK(server->Press(c.title, "&Agrega"));
    ASSERT_TRUE(server->WaitWindow(c.add));
    EXPECT_EQ(Shown(c.add, "Identificador:"), "3");
    KVL_OK(server->Type(c.add, "Descripción:", c.repeated));
    KVL_OK(server->Press(c.add, "&Acepta"));
    EXPECT_EQ(Box().text, kDuplicate + "Por Descripción");
    ASSERT_TRUE(server->Settle());
    EXPECT_TRUE(server->IsOpen(c.add));
    // An id typed over the proposed one that another row has.
    KVL_OK(server->Type(c.add, "Descripción:", "Otra"));
    KVL_OK(server->Type(c.add, "Identificador:", "2"));
    KVL_OK(server->Press(c.add, "&Acepta"));
    EXPECT_EQ(Box().text, kDuplicate + "Por Identificador");
    ASSERT_TRUE(server->Settle());
    EXPECT_TRUE(server->IsOpen(c.add));
    Cancel(c.add, c.title);
    EXPECT_EQ(server->RowCount(c.title, "?Browse:1"), 2);
    Finish(c.title);
  }
}

// A fuel type added with its prices: a line needs its date and its price (a
// beep keeps the editor), its IEPS may be 0; five decimals are kept; the
// lines are saved with the fuel type and listed by date when it is opened.
TEST_F(FuelPaperworkTest, FuelFormSavesItsPriceLinesWithTheFuelType) {
  ui::START(BrowseKVL03820);
  ASSERT_TRUE(server->WaitWindow(kFuels));
  KVL_OK(server->Press(kFuels, "&Agrega"));
  ASSERT_TRUE(server->WaitWindow(kAddFuel));
  EXPECT_EQ(Shown(kAddFuel, "Identificador:"), "1");
  KVL_OK(server->Type(kAddFuel, "Descripción:", "Diesel"));

  // A line without its price, then one without its date: a beep each, the
  // line kept in edit until the value is typed.
  struct Line {
    const char* what;
    std::string date, price, ieps, editor, value;  // the editor left empty and what it takes
  };
  const Line lines[] = {{"no price", "01/03/2024", "0", "0", "?EdPrecio", "23.45678"},
                        {"no date", "", "22.1", "1.25", "?EdFecha", "01/01/2024"}};
  int taken = 0;
  for (const Line& l : lines) {
    SCOPED_TRACE(l.what);
    const int beeps = server->Beeps();
    KVL_OK(server->Press(kAddFuel, "&Agrega"));
    KVL_OK(server->Type(kAddFuel, "?EdFecha", l.date));
    KVL_OK(server->Type(kAddFuel, "?EdPrecio", l.price));
    KVL_OK(server->Type(kAddFuel, "?EdIEPS", l.ieps));
    KVL_OK(server->Key(kAddFuel, ui::key::Enter, "?EdIEPS"));
    ASSERT_TRUE(server->Settle());
    EXPECT_GT(server->Beeps(), beeps);
    EXPECT_EQ(server->RowCount(kAddFuel, "?Precios"), taken);
    KVL_OK(server->Type(kAddFuel, l.editor, l.value));
    KVL_OK(server->Key(kAddFuel, ui::key::Enter, "?EdIEPS"));
    ASSERT_TRUE(server->Settle());
    EXPECT_EQ(server->RowCount(kAddFuel, "?Precios"), ++taken);
  }
  ASSERT_EQ(server->RowCount(kAddFuel, "?Precios"), 2);
  EXPECT_EQ(PriceCells(kAddFuel, 3)[0], "23.45678");
  const std::size_t opened = server->Opened().size();
  KVL_OK(server->Press(kAddFuel, "&Acepta"));
  ASSERT_TRUE(server->WaitWindow(kFuels));
  ASSERT_TRUE(server->Settle());
  ASSERT_FALSE(server->IsOpen(kAddFuel));
  EXPECT_EQ(SmallWindowsSince(*server, opened), (std::vector<std::string>{"Grabando..."}));
  EXPECT_EQ(Prices(), (std::vector<std::string>{"1 1/1/2024 22.10000 1.25", "1 1/3/2024 23.45678 0.00"}));

  KVL_OK(server->Press(kFuels, "&Modifica"));
  ASSERT_TRUE(server->WaitWindow(kChangeFuel));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(PriceCells(kChangeFuel, 2), (std::vector<std::string>{"01/01/2024", "01/03/2024"}));
  EXPECT_EQ(PriceCells(kChangeFuel, 3), (std::vector<std::string>{"22.10000", "23.45678"}));
  // Nothing changed: the form closes without asking.
  KVL_OK(server->Press(kChangeFuel, "&Cancela"));
  ASSERT_TRUE(server->WaitWindow(kFuels));
  ASSERT_TRUE(server->Settle());
  EXPECT_FALSE(server->PendingMessage());

  // Only a price line changed: the cancel asks, and nothing is written.
  KVL_OK(server->Press(kFuels, "&Modifica"));
  ASSERT_TRUE(server->WaitWindow(kChangeFuel));
  KVL_OK(server->PickRow(kChangeFuel, "?Precios", 2));
  KVL_OK(server->Press(kChangeFuel, "&Modifica"));
  KVL_OK(server->Type(kChangeFuel, "?EdPrecio", "30"));
  KVL_OK(server->Key(kChangeFuel, ui::key::Enter, "?EdIEPS"));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(PriceCells(kChangeFuel, 3)[1], "30.00000");
  KVL_OK(server->Press(kChangeFuel, "&Cancela"));
  ASSERT_TRUE(server->PendingMessage()) << "the cancel confirmation";
  Box("Yes");
  ASSERT_TRUE(server->WaitWindow(kFuels));
  EXPECT_EQ(Prices(), (std::vector<std::string>{"1 1/1/2024 22.10000 1.25", "1 1/3/2024 23.45678 0.00"}));
  Finish(kFuels);
}

// A changed fuel id moves every unit type, unit, fuel note and price line
// of the fuel in the same save; a price date repeated in that save undoes
// all of it, the header included, and keeps the form open.
TEST_F(FuelPaperworkTest, FuelIdChangeIsCarriedAndARepeatedPriceDateUndoesTheWholeSave) {
  const storage::TableDesc& fuels = Access::KVL03820.table();
  StoreFuel(2, "Diesel");
  StoreDependants(fuels, 2);
  Empty(Access::KVL03830);
  StorePrice(2, Date(1, 1, 2024), "22.1");
  StorePrice(2, Date(3, 1, 2024), "23.4");
  const std::vector<std::string> before = DependantIds(fuels);
  ASSERT_EQ(before, (std::vector<std::string>{"KVL03200=2", "KVL03210=2", "KVL03940=2", "KVL03830=2", "KVL03830=2"}));

  ui::START(BrowseKVL03820);
  ASSERT_TRUE(server->WaitWindow(kFuels));
  KVL_OK(server->Press(kFuels, "&Modifica"));
  ASSERT_TRUE(server->WaitWindow(kChangeFuel));
  KVL_OK(server->Type(kChangeFuel, "Identificador:", "7"));
  KVL_OK(server->Type(kChangeFuel, "Descripción:", "Diesel UBA"));
  AddPrice(kChangeFuel, "01/06/2024", "24", "0");
  AddPrice(kChangeFuel, "01/03/2024", "25", "0");  // the date of a stored line
  KVL_OK(server->Press(kChangeFuel, "&Acepta"));
  EXPECT_EQ(Box().text, kDuplicate + "Por Tipo y Fecha");
  ASSERT_TRUE(server->Settle());
  EXPECT_TRUE(server->IsOpen(kChangeFuel));
  EXPECT_EQ(DependantIds(fuels), before);
  EXPECT_EQ(Prices(), (std::vector<std::string>{"2 1/1/2024 22.10000 0.00", "2 1/3/2024 23.40000 0.00"}));
  EXPECT_EQ(Rows<std::string>(Access::KVL03820, KVL03820::PKID_COMBUSTIBLE,
                              [] { return std::to_string(TCOM.KVL03821) + " " + std::string(text::Clip(TCOM.KVL03822.View())); }),
            std::vector<std::string>{"2 Diesel"});

  // The repeated line taken out, the same save goes through.
  KVL_OK(server->PickRow(kChangeFuel, "?Precios", 4));
  KVL_OK(server->Press(kChangeFuel, "&Elimina"));
  Box("Yes");
  ASSERT_TRUE(server->Settle());
  KVL_OK(server->Press(kChangeFuel, "&Acepta"));
  ASSERT_TRUE(server->WaitWindow(kFuels));
  ASSERT_TRUE(server->Settle());
  ASSERT_FALSE(server->IsOpen(kChangeFuel));
  EXPECT_EQ(DependantIds(fuels), (std::vector<std::string>{"KVL03200=7", "KVL03210=7", "KVL03940=7", "KVL03830=7",
                                                           "KVL03830=7", "KVL03830=7"}));
  EXPECT_EQ(Column(kFuels, 2), std::vector<std::string>{"Diesel UBA"});
  Finish(kFuels);
}

// Deleting a fuel type takes its price lines; one a fuel note names stays
// whole, its lines included.
TEST_F(FuelPaperworkTest, DeletingAFuelTakesItsPricesUnlessSomethingNamesIt) {
  StoreFuel(1, "Diesel");
  StoreFuel(2, "Magna");
  StorePrice(1, Date(1, 1, 2024), "22.1");
  StorePrice(2, Date(1, 1, 2024), "21.3");
  StorePrice(2, Date(2, 1, 2024), "21.5");
  Store(
      Access::KVL03940, [] { CVIA.KVL03944 = 1; }, true);
  ui::START(BrowseKVL03820);
  ASSERT_TRUE(server->WaitWindow(kFuels));
  for (const int row : {1, 2}) {
    KVL_OK(server->PickRow(kFuels, "?Browse:1", row));
    KVL_OK(server->Press(kFuels, "&Elimina"));
    EXPECT_EQ(Box("Yes").caption, "Confirmar Eliminación");
    if (row == 1) {
      const ui::ShownMessage refused = Box();
      EXPECT_EQ(refused.caption, "Error de integridad referencial al eliminar un registro");
      EXPECT_NE(refused.text.find("KVL03940"), std::string::npos) << refused.text;
    }
    ASSERT_TRUE(server->Settle());
  }
  EXPECT_EQ(Column(kFuels, 2), std::vector<std::string>{"Diesel"});
  EXPECT_EQ(Prices(), std::vector<std::string>{"1 1/1/2024 22.10000 0.00"});
  Finish(kFuels);
}

// The report names each fuel type on its first line only, its lines by date
// and the price rounded to two decimals; a fuel type without lines prints
// once. Under a description filter only the fuel types shown print.
TEST_F(FuelPaperworkTest, FuelReportPrintsEachFuelWithItsPricesByDate) {
  StoreFuel(1, "Diesel");
  StoreFuel(2, "Magna");
  StoreFuel(3, "Premium");
  StorePrice(1, Date(1, 1, 2024), "22.45678");
  StorePrice(1, Date(6, 1, 2023), "20.995");
  StorePrice(1, Date(1, 1, 2023), "20.12345");
  StorePrice(3, Date(2, 1, 2024), "25.5");
  ui::START(BrowseKVL03820);
  ASSERT_TRUE(server->WaitWindow(kFuels));
  PrintReport(kFuels);
  const std::vector<std::string> lines = PrintedAfter("Precio");
  ASSERT_GE(lines.size(), 5u);
  EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 5),
            (std::vector<std::string>{"1 Diesel 01/01/2023 20.12", "01/06/2023 21.00", "01/01/2024 22.46", "2 Magna",
                                      "3 Premium 01/02/2024 25.50"}));

  KVL_OK(server->PickTab(kFuels, "&2) Por Descripción"));
  KVL_OK(server->Type(kFuels, "Descripción:", "EMI"));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(Column(kFuels, 2), std::vector<std::string>{"Premium"});
  const std::vector<std::string> page = PrintReport(kFuels);
  EXPECT_TRUE(Has(page, "Reporte de tipos de combustible en orden alfabético"));
  EXPECT_FALSE(Has(page, "Diesel"));
  EXPECT_FALSE(Has(page, "Magna"));
  Finish(kFuels);
}

// The unit-type form looks the fuel type up: an id no fuel type has opens
// the fuel-type list as a picker, and the row chosen there fills the entry.
TEST_F(FuelPaperworkTest, UnitTypeFormPicksAMissingFuelTypeFromTheFuelList) {
  StoreFuel(1, "Diesel");
  StoreFuel(2, "Magna");
  const std::string list = "Tipos de Unidades", add = "Agrega Tipo de Unidad";
  ui::START(BrowseKVL03200);
  ASSERT_TRUE(server->WaitWindow(list));
  KVL_OK(server->Press(list, "&Agrega"));
  ASSERT_TRUE(server->WaitWindow(add));
  KVL_OK(server->Type(add, "Descripción:", "Torton"));
  KVL_OK(server->Type(add, "Tipo de Combustible:", "9"));
  ASSERT_TRUE(server->WaitWindow(kFuels));
  ASSERT_TRUE(server->Settle());
  const auto select = server->State(kFuels, "&Selecciona");
  ASSERT_TRUE(select);
  EXPECT_FALSE(select->hidden);
  KVL_OK(server->PickRow(kFuels, "?Browse:1", 2));
  KVL_OK(server->Press(kFuels, "&Selecciona"));
  ASSERT_TRUE(server->WaitWindow(add));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(Shown(add, "Tipo de Combustible:"), "2");
  EXPECT_EQ(Shown(add, "TCOM:KVL03822"), "Magna");
  Cancel(add, list);
  Finish(list);
}

// A new paperwork type proposes "General" among exactly the four
// applications; its collaborator is looked up (0 is none, an unknown id
// opens the collaborator list, whose cancelling keeps the typed id and the
// focus); what the form holds is stored as typed.
TEST_F(FuelPaperworkTest, PaperworkFormApplicationsCollaboratorAndSave) {
  StoreCollaborator(3, "Ana María López Hernández");
  ui::START(BrowseKVL03120);
  ASSERT_TRUE(server->WaitWindow(kPaperwork));
  KVL_OK(server->Press(kPaperwork, "&Agrega"));
  ASSERT_TRUE(server->WaitWindow(kAddPaperwork));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(Shown(kAddPaperwork, "Aplicación:"), "General");
  std::vector<std::string> choices;
  ui::ForEachControl(*server->Snapshot(kAddPaperwork), [&](const ui::Control& c) {
    if (c.use == "TTRA:KVL03123") choices = c.items;
    return true;
  });
  EXPECT_EQ(choices, (std::vector<std::string>{"General", "Operadores", "Unidades", "Remolques"}));

  KVL_OK(server->Type(kAddPaperwork, "Descripción:", "Verificación"));
  KVL_OK(server->PickEntry(kAddPaperwork, "Aplicación:", "Unidades"));
  KVL_OK(server->Type(kAddPaperwork, "Periodicidad:", "180"));
  KVL_OK(server->SetCheck(kAddPaperwork, "¿ Muestra Aviso ?", true));
  KVL_OK(server->Type(kAddPaperwork, "Días de Anticipación:", "15"));
  KVL_OK(server->Type(kAddPaperwork, "Colaborador:", "9"));
  ASSERT_TRUE(server->WaitWindow(kCollaboratorsTitle));
  KVL_OK(server->Press(kCollaboratorsTitle, "&Cierra"));
  ASSERT_TRUE(server->WaitWindow(kAddPaperwork));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(Shown(kAddPaperwork, "Colaborador:"), "9");
  EXPECT_TRUE(server->HasFocus(kAddPaperwork, "Colaborador:"));
  KVL_OK(server->Type(kAddPaperwork, "Colaborador:", "3"));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(Shown(kAddPaperwork, "COL:KVL01602"), "Ana María López Hernández");
  KVL_OK(server->Type(kAddPaperwork, "Costo del Trámite:", "1250.5"));
  KVL_OK(server->Type(kAddPaperwork, "Observaciones:", "Llevar factura"));
  KVL_OK(server->Press(kAddPaperwork, "&Acepta"));
  ASSERT_TRUE(server->WaitWindow(kPaperwork));
  ASSERT_TRUE(server->Settle());
  ASSERT_FALSE(server->IsOpen(kAddPaperwork));

  // A second one without a collaborator.
  KVL_OK(server->Press(kPaperwork, "&Agrega"));
  ASSERT_TRUE(server->WaitWindow(kAddPaperwork));
  KVL_OK(server->Type(kAddPaperwork, "Descripción:", "Tenencia"));
  KVL_OK(server->Press(kAddPaperwork, "&Acepta"));
  ASSERT_TRUE(server->WaitWindow(kPaperwork));
  ASSERT_TRUE(server->Settle());
  ASSERT_FALSE(server->IsOpen(kAddPaperwork));

  const auto stored = Rows<std::string>(Access::KVL03120, KVL03120::PKID_TTRAMITE, [] {
    return std::to_string(TTRA.KVL03121) + "|" + std::string(text::Clip(TTRA.KVL03122.View())) + "|" +
           std::string(text::Clip(TTRA.KVL03123.View())) + "|" + std::to_string(TTRA.KVL03125) + "|" +
           std::to_string(TTRA.KVL03126) + "|" + std::to_string(TTRA.KVL03127) + "|" + std::to_string(TTRA.KVL03128) +
           "|" + TTRA.KVL03129.ToString() + "|" + std::string(text::Clip(TTRA.KVL03124.View()));
  });
  EXPECT_EQ(stored, (std::vector<std::string>{"1|Verificación|Unidades|180|1|15|3|1250.50|Llevar factura",
                                              "2|Tenencia|General|0|0|0|0|0.00|"}));
  EXPECT_EQ(Column(kPaperwork, 4), (std::vector<std::string>{"Ana María López Hernández", ""}));
  Finish(kPaperwork);
}

// The report: the notice as "SI" or "NO", the collaborator's name cut to 20
// characters, and each type's notes, up to their first 5,000 characters, in
// lines under the description.
TEST_F(FuelPaperworkTest, PaperworkReportPrintsNoticeCutNameAndNotesBlock) {
  std::string notes;
  for (int i = 0; i < 1000; ++i) {
    char word[8];
    std::snprintf(word, sizeof word, "w%04d ", i);
    notes += word;  // 6 characters a word: the 5,000th character ends inside w0833
  }
  StoreCollaborator(3, "Ana María López Hernández");
  StorePaperwork(1, "Verificación", 3, 1, notes);
  StorePaperwork(2, "Tenencia", 0, 0, "");
  ui::START(BrowseKVL03120);
  ASSERT_TRUE(server->WaitWindow(kPaperwork));
  PrintReport(kPaperwork);
  const std::vector<std::string> lines = PrintedAfter("Costo");
  const auto second = std::find_if(lines.begin(), lines.end(),
                                   [](const std::string& l) { return l.rfind("2 Tenencia", 0) == 0; });
  ASSERT_NE(second, lines.end());
  ASSERT_GT(second - lines.begin(), 10) << "the notes take many lines";
  EXPECT_EQ(lines.front(), "1 Verificación General 365 SI 10 3 Ana María López Hern 350.50");
  EXPECT_EQ(*second, "2 Tenencia General 365 NO 10 0 350.50");
  // The notes: every line between the two types.
  std::string printedNotes;
  for (auto l = lines.begin() + 1; l != second; ++l) printedNotes += *l + " ";
  EXPECT_EQ(printedNotes.rfind("w0000 w0001", 0), 0u);
  EXPECT_NE(printedNotes.find("w0832 w0 "), std::string::npos);
  EXPECT_EQ(printedNotes.find("w0833"), std::string::npos);
  Finish(kPaperwork);
}

// The paperwork description tab moves the list without filtering it.
TEST_F(FuelPaperworkTest, PaperworkDescriptionLocatorMovesAndKeepsEveryRow) {
  StorePaperwork(1, "Cambio de Placas");
  StorePaperwork(2, "Alta");
  StorePaperwork(3, "Baja");
  ui::START(BrowseKVL03120);
  ASSERT_TRUE(server->WaitWindow(kPaperwork));
  KVL_OK(server->PickTab(kPaperwork, "&2) Por Descripción"));
  KVL_OK(server->Type(kPaperwork, "Descripción:", "Ba"));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(Column(kPaperwork, 2), (std::vector<std::string>{"Alta", "Baja", "Cambio de Placas"}));
  const auto list = server->State(kPaperwork, "?Browse:1");
  ASSERT_TRUE(list);
  EXPECT_EQ(list->selected, 2) << "the first description at or after the text: Baja";
  Finish(kPaperwork);
}

// A changed paperwork id reaches every paperwork line of units, trailers and
// drivers; a type any line names is not deleted.
TEST_F(FuelPaperworkTest, PaperworkIdChangeIsCarriedAndANamedTypeStays) {
  const storage::TableDesc& types = Access::KVL03120.table();
  StorePaperwork(1, "Verificación");
  StoreDependants(types, 1);
  ui::START(BrowseKVL03120);
  ASSERT_TRUE(server->WaitWindow(kPaperwork));
  KVL_OK(server->Press(kPaperwork, "&Elimina"));
  EXPECT_EQ(Box("Yes").caption, "Confirmar Eliminación");
  EXPECT_EQ(Box().caption, "Error de integridad referencial al eliminar un registro");
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(server->RowCount(kPaperwork, "?Browse:1"), 1);

  KVL_OK(server->Press(kPaperwork, "&Modifica"));
  ASSERT_TRUE(server->WaitWindow(kChangePaperwork));
  KVL_OK(server->Type(kChangePaperwork, "Identificador:", "7"));
  KVL_OK(server->Press(kChangePaperwork, "&Acepta"));
  ASSERT_TRUE(server->WaitWindow(kPaperwork));
  ASSERT_TRUE(server->Settle());
  ASSERT_FALSE(server->IsOpen(kChangePaperwork));
  EXPECT_EQ(DependantIds(types), DependantIdsAll(types, 7));
  Finish(kPaperwork);
}

// The fuel list holds the row before its form opens, so a row another
// station holds is refused; the paperwork list opens its form at once.
TEST_F(FuelPaperworkTest, OnlyTheFuelListHoldsTheRowBeforeChanging) {
  StoreFuel(1, "Diesel");
  StorePaperwork(1, "Verificación");
  struct Case {
    void (*list)();
    std::string title, change;
    AccessRef table;
    const storage::KeyDesc* key;
    std::function<void()> id;
    bool holds;
  };
  const Case cases[] = {
      {BrowseKVL03820, kFuels, kChangeFuel, Access::KVL03820, &KVL03820::PKID_COMBUSTIBLE,
       [] { TCOM.KVL03821 = 1; }, true},
      {BrowseKVL03120, kPaperwork, kChangePaperwork, Access::KVL03120, &KVL03120::PKID_TTRAMITE,
       [] { TTRA.KVL03121 = 1; }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    ui::START(c.list);
    ASSERT_TRUE(server->WaitWindow(c.title));
    FileManager& f = *c.table;
    f.Open();
    f.ClearBuffer();
    c.id();
    ASSERT_EQ(f.TryFetch(*c.key), Level::Benign);
    ASSERT_EQ(f.Hold(0), Level::Benign);
    KVL_OK(server->PickRow(c.title, "?Browse:1", 1));
    KVL_OK(server->Press(c.title, "&Modifica"));
    if (c.holds) {
      EXPECT_EQ(Box().text, "El Registro está ocupado por otro usuario ...");
      ASSERT_TRUE(server->Settle());
      EXPECT_FALSE(server->IsOpen(c.change));
    } else {
      ASSERT_TRUE(server->WaitWindow(c.change));
      EXPECT_FALSE(server->PendingMessage());
      KVL_OK(server->Press(c.change, "&Cancela"));
      ASSERT_TRUE(server->WaitWindow(c.title));
    }
    f.Release();
    f.Close();
    Finish(c.title);
  }
}

}  // namespace
}  // namespace kvl::test
