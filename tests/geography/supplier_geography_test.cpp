// The supplier-address geography as a user works it from a supplier's
// address: the country, state and city pickers, the catalogs kept from inside
// them, their reports, and what the tables refuse.
#include <gtest/gtest.h>

#include "support/catalog_fixture.h"
#include "common/catalogs/supplier_geography.h"
#include "tables/control.h"
#include "tables/supplier_settings.h"
#include "tables/suppliers.h"
#include "tables/warehouse_movements.h"
#include "runtime/abc/browse/browse.h"

namespace kvl::test::supplier_geography_test {
namespace {

// Works the country, state and city pickers through their windows, then checks both what the lists
// show and what the tables hold. A test stores its rows, starts a picker, presses and types in its
// windows by title and caption, and reads the stored rows back. The record buffers PPAIS, PEST,
// PCIU and PRO link these steps: they are filled before an insert, read after a fetch, and give
// the row a picker chose. Titles and captions are the only handle on a window or control, so they
// must match the screen letter for letter.
const std::string kCountries = "Países", kStates = "Estados", kCities = "Ciudades";
// The country, state and city forms all use these two titles, so a title alone does not tell which
// form is open. The tests know it from the list whose button they pressed.
const std::string kInsertTitle = "Insertando un registro", kChangeTitle = "Editando un registro";

// Seeds rows without going through the forms, so a test can start from data a form would not
// accept. The helpers open and close the table themselves, and callers need not have it open.
class SupplierGeographyTest : public CatalogWindowsTest {
 protected:
  // Rows stored by "another station" (this thread's managers).
  template <class Fill>
  void Store(const AccessRef& table, Fill fill) {
    // The buffer is cleared before fill runs, so a field that fill leaves out does not keep a
    // value from the row stored before it. Clearing after fill would wipe the new row.
    FileManager& f = *table;
    f.Open();
    f.ClearBuffer();
    fill();
    // Every seeding helper ends on this same line, so the table's label and its error text are
    // what tell which insert was refused.
    ASSERT_EQ(f.TryInsert(), Level::Benign) << table.table().label << ": " << f.GetErrorText();
    f.Close();
  }
  void StoreCountry(ULONG id, const std::string& name, const std::string& abbreviation) {
    Store(Access::KVL06400, [&] {
      PPAIS.KVL06401 = id;
      PPAIS.KVL06402 = name;
      PPAIS.KVL06403 = abbreviation;
    });
  }
  void StoreState(ULONG id, const std::string& name, const std::string& abbreviation) {
    Store(Access::KVL06300, [&] {
      PEST.KVL06301 = id;
      PEST.KVL06302 = name;
      PEST.KVL06303 = abbreviation;
    });
  }
  // The state is stored as given, with no look-up: 0 means no state, and the report test relies on
  // storing state 9, which no row has.
  void StoreCity(ULONG id, const std::string& name, ULONG area, ULONG state, BYTE border) {
    Store(Access::KVL06200, [&] {
      PCIU.KVL06201 = id;
      PCIU.KVL06202 = name;
      PCIU.KVL06203 = area;
      PCIU.KVL06204 = state;
      PCIU.KVL06205 = border;
    });
  }
  // The supplier's number is stored twice, as a number and as text. City, state and country are
  // the references that later block a delete or follow a changed identifier; 0 leaves one unset.
  void StoreSupplier(ULONG number, const std::string& name, ULONG city, ULONG state, ULONG country) {
    Store(Access::KVL00400, [&] {
      PRO.KVL00401 = number;
      PRO.KVL00401A = std::to_string(number);
      PRO.KVL00402 = name;
      PRO.KVL00409 = city;
      PRO.KVL00410 = state;
      PRO.KVL00411 = country;
    });
  }
  // A stored row read back by its id: what get reads from the buffer, -1 when missing.
  template <class Get>
  long Read(const AccessRef& table, const storage::KeyDesc& key, Get get, std::function<void()> setKey) {
    FileManager& f = *table;
    f.Open();
    f.ClearBuffer();
    // The key goes in after the buffer is cleared and before the fetch, since the fetch looks for
    // whatever the key's fields hold at that moment.
    setKey();
    // get must run while the fetched row is still in the buffer. The -1 keeps a missing row apart
    // from a stored 0: a city without a state reads 0, a city that does not exist reads -1.
    const long value = f.TryFetch(key) == Level::Benign ? static_cast<long>(get()) : -1;
    f.Close();
    return value;
  }
  long CityState(ULONG city) {
    return Read(Access::KVL06200, KVL06200::PKID_CIUDAD, [] { return PCIU.KVL06204; }, [&] { PCIU.KVL06201 = city; });
  }
  long CityBorder(ULONG city) {
    return Read(Access::KVL06200, KVL06200::PKID_CIUDAD, [] { return PCIU.KVL06205; }, [&] { PCIU.KVL06201 = city; });
  }
  long SupplierState(ULONG number) {
    return Read(Access::KVL00400, KVL00400::AKNUM, [] { return PRO.KVL00410; }, [&] { PRO.KVL00401 = number; });
  }
  // Stores the option under number 5 and an access row that points back to it through the same 5.
  // Nothing here removes them, so the permission lasts for the rest of the test.
  void Grant(const std::string& option) {
    Store(Access::KVL91000, [&] {
      OPC.KVL91001 = 5;
      OPC.KVL91002 = "Catálogos";
      OPC.KVL91003 = option;
    });
    Store(Access::KVL91100, [&] {
      ACC.KVL91101 = 7;
      ACC.KVL91102 = 5;
      ACC.KVL91103 = 1;
    });
  }
  // The row of the list whose first column shows id (0 when none).
  int RowOf(const std::string& title, ULONG id) {
    // Compares the identifiers as the list prints them and turns the index into a row number
    // counted from 1, as PickRow takes it. With \"5\" and \"999\" listed, id 999 is found at index
    // 1 and gives row 2.
    const std::vector<std::string> ids = Column(title, 1);
    for (std::size_t i = 0; i < ids.size(); ++i)
      if (ids[i] == std::to_string(id)) return static_cast<int>(i) + 1;
    return 0;
  }
  // The text the form shows for a bound variable (a display beside an entry).
  std::string Display(const std::string& title, const std::string& use) {
    std::string shown = "<none>";
    if (const auto form = server->Snapshot(title))
      ui::ForEachControl(*form, [&](const ui::Control& c) {
        // An entry can be bound to the same variable, so only controls of kind String count. Clip
        // drops the padding, which lets callers compare with plain text.
        if (c.use == use && c.kind == ui::ControlKind::String) shown = std::string(text::Clip(c.value));
        return true;
      });
    return shown;
  }
};

// The pickers return nothing; the chosen row is what they leave in the table's record buffer.
// These three read its identifier, and share one signature so that a table of cases can hold any
// of them.
long ChosenCountry() { return static_cast<long>(PPAIS.KVL06401); }
long ChosenState() { return static_cast<long>(PEST.KVL06301); }
long ChosenCity() { return static_cast<long>(PCIU.KVL06201); }


// The supplier's address chosen country first, then state, then city, each
// catalog filled from inside its picker by a user who is no supervisor (the
// city picker, which asks its permission, by a supervisor).
TEST_F(SupplierGeographyTest, AddressChosenCountryThenStateThenCityKeepingTheCatalogsOnTheWay) {
  GLO.ENTROSUPER = 0;

  // The country: the empty picker offers its buttons, the choice disabled.
  PickerRun country;
  country.Start(BrowseKVL06400, ChosenCountry);
  ASSERT_TRUE(server->WaitWindow(kCountries));
  ASSERT_TRUE(server->Settle());
  for (const char* caption : {"&Insertar", "&Editar", "&Borrar", "Ele&gir", "&Reporte", "&Salir"}) {
    SCOPED_TRACE(caption);
    const auto state = server->State(kCountries, caption);
    ASSERT_TRUE(state);
    EXPECT_FALSE(state->hidden);
  }
  // With no rows there is nothing to choose or print, so both buttons are shown but disabled,
  // while inserting stays possible.
  EXPECT_TRUE(server->State(kCountries, "Ele&gir")->disabled);
  EXPECT_TRUE(server->State(kCountries, "&Reporte")->disabled);
  KVL_OK(server->Press(kCountries, "&Insertar"));
  ASSERT_TRUE(server->WaitWindow(kInsertTitle));
  // The identifier proposed is one above the highest stored: 1 for an empty table, 2 below where
  // state 1 exists, and 1000 in the later test that starts from city 999.
  EXPECT_EQ(Shown(kInsertTitle, "Identificador:"), "1");
  KVL_OK(server->Type(kInsertTitle, "Descripción:", "México"));
  KVL_OK(server->Type(kInsertTitle, "Abreviatura:", "MEX"));
  KVL_OK(server->Press(kInsertTitle, "&Acepta"));
  ASSERT_TRUE(server->WaitWindow(kCountries));
  ASSERT_TRUE(server->Settle());
  // A closed form is the sign that the save went through; a refused one leaves it open, as the
  // duplicate state further down shows.
  ASSERT_FALSE(server->IsOpen(kInsertTitle));
  ASSERT_EQ(server->RowCount(kCountries, "?Browse:1"), 1);
  EXPECT_EQ(Cell(kCountries, 1, 2), "México");
  EXPECT_EQ(server->Row(kCountries, "?Browse:1", 1)->cells.size(), 2u) << "the list shows no abbreviation";
  KVL_OK(server->Press(kCountries, "Ele&gir"));
  ASSERT_TRUE(country.Wait());
  EXPECT_EQ(country.response, Response::Completed);
  EXPECT_EQ(country.chosen, 1);
  // The first picker must be completely finished before more rows are stored and the next picker
  // starts, or the two would overlap.
  ASSERT_TRUE(ui::activity::WaitThreadsEnded(std::chrono::seconds(5)));

  // The state: one added, another chosen; a description used twice is refused.
  StoreState(1, "Sonora", "SON");
  PickerRun state;
  state.Start(BrowseKVL06300, ChosenState);
  ASSERT_TRUE(server->WaitWindow(kStates));
  EXPECT_EQ(server->Tab(kStates).text, "&1) Por Clave");
  KVL_OK(server->Press(kStates, "&Insertar"));
  ASSERT_TRUE(server->WaitWindow(kInsertTitle));
  EXPECT_EQ(Shown(kInsertTitle, "Identificador:"), "2");
  KVL_OK(server->Type(kInsertTitle, "Descripción:", "Sonora"));
  KVL_OK(server->Press(kInsertTitle, "&Acepta"));
  const ui::ShownMessage duplicate = Box();
  EXPECT_EQ(duplicate.caption, "Error de llave duplicada");
  // The message names the key that clashed. Identifier 2 is free, so it has to be the description
  // key, and the form stays open with its entries for the user to correct.
  EXPECT_NE(duplicate.text.find("Por Descripción"), std::string::npos) << duplicate.text;
  ASSERT_TRUE(server->Settle());
  ASSERT_TRUE(server->IsOpen(kInsertTitle));
  KVL_OK(server->Type(kInsertTitle, "Descripción:", "Chihuahua"));
  KVL_OK(server->Type(kInsertTitle, "Abreviatura:", "CHIH"));
  KVL_OK(server->Press(kInsertTitle, "&Acepta"));
  ASSERT_TRUE(server->WaitWindow(kStates));
  ASSERT_TRUE(server->Settle());
  // Sonora is 1 and Chihuahua is 2, so this is the order by identifier; by description the two
  // would be the other way round.
  EXPECT_EQ(Column(kStates, 2), (std::vector<std::string>{"Sonora", "Chihuahua"}));
  EXPECT_EQ(Column(kStates, 3), (std::vector<std::string>{"SON", "CHIH"}));
  KVL_OK(server->PickRow(kStates, "?Browse:1", 2));
  KVL_OK(server->Press(kStates, "Ele&gir"));
  ASSERT_TRUE(state.Wait());
  EXPECT_EQ(state.response, Response::Completed);
  EXPECT_EQ(state.chosen, 2);
  ASSERT_TRUE(ui::activity::WaitThreadsEnded(std::chrono::seconds(5)));

  // The city: added with a state typed that does not exist, which opens the
  // state picker from the form; a border city shows in purple.
  GLO.ENTROSUPER = 1;
  // City 1 is not on the border, which makes it the plain row that the purple one is compared with
  // below.
  StoreCity(1, "Hermosillo", 662, 1, 0);
  PickerRun city;
  city.Start(BrowseKVL06200, ChosenCity);
  ASSERT_TRUE(server->WaitWindow(kCities));
  for (const char* caption : {"&Agrega", "&Modifica", "&Elimina", "Ele&gir", "&Reporte", "&Salir"})
    EXPECT_TRUE(server->State(kCities, caption)) << caption;
  KVL_OK(server->Press(kCities, "&Agrega"));
  ASSERT_TRUE(server->WaitWindow(kInsertTitle));
  EXPECT_EQ(Shown(kInsertTitle, "Identificador:"), "2");
  KVL_OK(server->Type(kInsertTitle, "Descripción:", "Nogales"));
  KVL_OK(server->SetCheck(kInsertTitle, "¿ Es Frontera ?", true));
  // Only states 1 and 2 are stored, so leaving the entry with 9 finds nothing and the state picker
  // opens over the form without the look-up button being pressed.
  KVL_OK(server->Type(kInsertTitle, "Estado:", "9"));
  ASSERT_TRUE(server->WaitWindow(kStates));
  EXPECT_FALSE(server->State(kStates, "Ele&gir")->hidden);
  KVL_OK(server->PickRow(kStates, "?Browse:1", 1));
  KVL_OK(server->Press(kStates, "Ele&gir"));
  ASSERT_TRUE(server->WaitWindow(kInsertTitle));
  ASSERT_TRUE(server->Settle());
  ASSERT_FALSE(server->IsOpen(kStates));
  // The picker's choice replaces the 9 that was typed, and the description beside the entry is
  // refreshed from the same state row.
  EXPECT_EQ(Shown(kInsertTitle, "Estado:"), "1");
  EXPECT_EQ(Display(kInsertTitle, "PEST:KVL06302"), "Sonora");
  KVL_OK(server->Type(kInsertTitle, "Area:", "631"));
  KVL_OK(server->Press(kInsertTitle, "&Acepta"));
  ASSERT_TRUE(server->WaitWindow(kCities));
  ASSERT_TRUE(server->Settle());
  ASSERT_FALSE(server->IsOpen(kInsertTitle));
  ASSERT_EQ(server->RowCount(kCities, "?Browse:1"), 2);
  EXPECT_EQ(Column(kCities, 2), (std::vector<std::string>{"Hermosillo", "Nogales"}));
  EXPECT_EQ(Column(kCities, 3), (std::vector<std::string>{"(662)", "(631)"}));
  EXPECT_EQ(Column(kCities, 4), (std::vector<std::string>{"Sonora", "Sonora"}));
  const auto plain = server->Row(kCities, "?Browse:1", 1), border = server->Row(kCities, "?Browse:1", 2);
  ASSERT_TRUE(plain && border);
  // The colour is held by each cell, not by the row, so all four columns are checked. A selected
  // border row swaps its colours: purple becomes the background.
  for (std::size_t c = 0; c < 4; ++c) {
    EXPECT_EQ(plain->cells[c].textColour, BrowseColours::Text);
    EXPECT_EQ(border->cells[c].textColour, kBorderCityText);
    EXPECT_EQ(border->cells[c].selectedBackground, kBorderCityText);
  }
  // Being a border city changes the text colour only. Row 1 keeps the odd background and row 2 the
  // even one, and that even colour becomes the text when the border row is selected.
  EXPECT_EQ(plain->cells[1].background, BrowseColours::OddRow);
  EXPECT_EQ(border->cells[1].background, BrowseColours::EvenRow);
  EXPECT_EQ(border->cells[1].selectedText, BrowseColours::EvenRow);
  KVL_OK(server->PickRow(kCities, "?Browse:1", 2));
  KVL_OK(server->Press(kCities, "Ele&gir"));
  ASSERT_TRUE(city.Wait());
  EXPECT_EQ(city.response, Response::Completed);
  EXPECT_EQ(city.chosen, 2);
  ASSERT_TRUE(ui::activity::WaitThreadsEnded(std::chrono::seconds(5)));
  // Read from the table once the picker has ended, to show that the ticked box was stored as 1 and
  // that the state kept is the one picked, not the 9 typed before it.
  EXPECT_EQ(CityBorder(2), 1);
  EXPECT_EQ(CityState(2), 1);
}


// Only the city picker asks its permission ("Ciudades"): a user without it
// may still choose a city, but not add, change, delete or print one; the
// same user keeps countries and states freely.
TEST_F(SupplierGeographyTest, OnlyTheCityPickerRefusesAUserWithoutItsPermission) {
  StoreCountry(1, "México", "MEX");
  StoreState(1, "Sonora", "SON");
  StoreCity(1, "Nogales", 631, 1, 1);
  struct Case {
    const char* name;
    void (*list)();
    long (*chosen)();
    std::string title;
    std::vector<const char*> actions;  // insert, change, delete
    // supervisor and granted set up the user before the picker starts; refused is what is expected
    // of the four actions. Choosing a row is expected to work in every case.
    bool supervisor, granted, refused;
  };
  // The city picker words its three editing buttons differently from the other two. The order must
  // stay insert, change, delete, because the loop below acts on the position.
  const std::vector<const char*> edit = {"&Insertar", "&Editar", "&Borrar"},
                                 classic = {"&Agrega", "&Modifica", "&Elimina"};
  // The refused case has to come first: the permission granted for the second case stays stored,
  // and a user without supervisor rights would then pass in any later city case.
  const Case cases[] = {
      {"cities, user without the permission", BrowseKVL06200, ChosenCity, kCities, classic, false, false, true},
      {"cities, user with the permission", BrowseKVL06200, ChosenCity, kCities, classic, false, true, false},
      {"cities, supervisor", BrowseKVL06200, ChosenCity, kCities, classic, true, false, false},
      {"countries, user without permissions", BrowseKVL06400, ChosenCountry, kCountries, edit, false, false, false},
      {"states, user without permissions", BrowseKVL06300, ChosenState, kStates, edit, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GLO.ENTROSUPER = c.supervisor ? 1 : 0;
    if (c.granted) Grant("Ciudades");
    PickerRun run;
    run.Start(c.list, c.chosen);
    ASSERT_TRUE(server->WaitWindow(c.title));
    ASSERT_TRUE(server->Settle());
    std::vector<const char*> actions = c.actions;
    // The report button becomes position 3, which the switch below handles as its default.
    actions.push_back("&Reporte");
    for (std::size_t a = 0; a < actions.size(); ++a) {
      SCOPED_TRACE(actions[a]);
      KVL_OK(server->Press(c.title, actions[a]));
      ASSERT_TRUE(server->Settle());
      if (c.refused) {
        const auto box = server->PendingMessage();
        ASSERT_TRUE(box);
        EXPECT_EQ(box->text, "No Tiene Permiso para esta Opción !!!");
        EXPECT_EQ(box->caption, "AVISO");
        KVL_OK(server->Answer("OK"));
        ASSERT_TRUE(server->Settle());
        // The refusal leaves the user on the button just pressed, with the list still open, so the
        // next action can be tried straight away.
        EXPECT_TRUE(server->HasFocus(c.title, actions[a]));
        continue;
      }
      // Allowed: the action goes ahead and is left again at once.
      switch (a) {
        case 0:
        case 1: {
          const std::string& form = a == 0 ? kInsertTitle : kChangeTitle;
          ASSERT_TRUE(server->WaitWindow(form));
          // Each allowed action is abandoned, here by cancelling and for the delete by answering
          // No, because the following actions and the final choice all need row 1 to be still
          // there.
          KVL_OK(server->Press(form, "&Cancela"));
          break;
        }
        case 2:
          EXPECT_EQ(Box("No").caption, "Confirmar Eliminación");
          break;
        default: {
          // The city report asks its question in a window with another title than the country and
          // state reports, so the title depends on the list under test.
          const std::string question = c.list == BrowseKVL06200 ? "Preview" : "Preliminar";
          ASSERT_TRUE(server->WaitWindow(question));
          KVL_OK(server->Press(question, "&Cancel"));
        }
      }
      ASSERT_TRUE(server->WaitWindow(c.title));
      ASSERT_TRUE(server->Settle());
    }
    // Choosing is never refused.
    KVL_OK(server->PickRow(c.title, "?Browse:1", 1));
    KVL_OK(server->Press(c.title, "Ele&gir"));
    ASSERT_TRUE(run.Wait());
    EXPECT_EQ(run.response, Response::Completed);
    EXPECT_EQ(run.chosen, 1);
    ASSERT_TRUE(ui::activity::WaitThreadsEnded(std::chrono::seconds(5)));
    // Only one city was stored, so a count of 1 after each case shows that none of the buttons
    // pressed on the way added or removed a city.
    EXPECT_EQ(Count(Access::KVL06200), 1);
  }
}

// Each report prints what its list put in the queue: the country's
// abbreviation cut to two letters, the state's whole, the city with its
// state's abbreviation when it has one, cut at 30, and its border flag.
TEST_F(SupplierGeographyTest, ReportsPrintTheComposedRowsOfTheirList) {
  // Four letters, so that the cut to two is visible: ME is printed and MEXI is not.
  StoreCountry(1, "México", "MEXI");
  StoreCountry(2, "Estados Unidos Mexicanos del Norte de América", "EUM");
  StoreState(1, "Sonora", "SON");
  StoreState(2, "Yucatán", "");
  // Stored last but first by description, so the order by identifier and the alphabetical order
  // put it on different sides of Sonora.
  StoreState(3, "Baja California Sur", "BCS");
  StoreCity(1, "Nogales", 631, 1, 1);
  StoreCity(2, "Mérida", 999, 2, 0);
  StoreCity(3, "Santa Cruz", 0, 0, 0);
  // This name has 28 characters. With \", SON\" it would have 33, and the cut at 30 leaves only
  // the comma and a blank after the name, hence the expected text ending in \"Cn,\".
  StoreCity(4, "Heroica Ciudad de Cananea Cn", 645, 1, 0);
  StoreCity(5, "La Paz", 612, 9, 0);  // its state is gone

  {
    PickerRun run;
    run.Start(BrowseKVL06400, ChosenCountry);
    ASSERT_TRUE(server->WaitWindow(kCountries));
    const std::vector<std::string> page = PrintReport(kCountries);
    EXPECT_TRUE(Has(page, "Reporte de países en orden numérico"));
    EXPECT_TRUE(Has(page, "ME"));
    EXPECT_FALSE(Has(page, "MEXI"));
    EXPECT_TRUE(Has(page, "Estados Unidos Mexicanos del N"));
    EXPECT_FALSE(Has(page, "Estados Unidos Mexicanos del Norte de América"));
    CloseList(kCountries, "&Salir");
  }
  {
    PickerRun run;
    run.Start(BrowseKVL06300, ChosenState);
    ASSERT_TRUE(server->WaitWindow(kStates));
    // The tab is changed before printing because the report follows the order the list has at that
    // moment, and its heading says which one.
    KVL_OK(server->PickTab(kStates, "&2) Por Descripción"));
    ASSERT_TRUE(server->Settle());
    const std::vector<std::string> page = PrintReport(kStates);
    EXPECT_TRUE(Has(page, "Reporte de estados en orden alfabético"));
    const auto baja = std::find(page.begin(), page.end(), "Baja California Sur");
    const auto sonora = std::find(page.begin(), page.end(), "Sonora");
    ASSERT_TRUE(baja != page.end() && sonora != page.end());
    // Both iterators point into the same page, so the smaller one is the text printed earlier.
    EXPECT_LT(baja, sonora);
    EXPECT_TRUE(Has(page, "BCS"));
    CloseList(kStates, "&Salir");
  }
  PickerRun run;
  run.Start(BrowseKVL06200, ChosenCity);
  ASSERT_TRUE(server->WaitWindow(kCities));
  ASSERT_TRUE(server->Settle());
  // The list: a city without state or with a missing one shows no state,
  // and no area when it has none.
  EXPECT_EQ(Column(kCities, 4), (std::vector<std::string>{"Sonora", "Yucatán", "", "Sonora", ""}));
  EXPECT_EQ(Column(kCities, 3), (std::vector<std::string>{"(631)", "(999)", "", "(645)", "(612)"}));
  // The question window's title is passed because the city report does not use the one that the
  // two calls above rely on.
  const std::vector<std::string> page = PrintReport(kCities, "Preview");
  EXPECT_TRUE(Has(page, "Reporte de ciudades en orden numérico"));
  EXPECT_TRUE(Has(page, "¿Frontera?"));
  for (const char* printed : {"Nogales, SON", "Mérida", "Santa Cruz", "Heroica Ciudad de Cananea Cn,", "La Paz"})
    EXPECT_TRUE(Has(page, printed)) << printed;
  // Yucatán has no abbreviation, so the separator must be left out as well, not printed with
  // nothing after it.
  EXPECT_FALSE(Has(page, "Mérida, "));
  // Only Nogales has its border flag set, so the five cities give one SI and four NO.
  EXPECT_EQ(std::count(page.begin(), page.end(), "SI"), 1);
  EXPECT_EQ(std::count(page.begin(), page.end(), "NO"), 4);
  EXPECT_TRUE(Has(page, "631"));
  // Santa Cruz has area 0, which must be printed as a blank and not as a figure.
  EXPECT_FALSE(Has(page, "0"));
  CloseList(kCities, "&Salir");
}


// A row a supplier (or, for a state, a supplier city) refers to stays, with
// the message naming the referring file; a free one goes without a form.
TEST_F(SupplierGeographyTest, DeletingFromThePickerIsRefusedWhileSomethingRefersToTheRow) {
  StoreCountry(1, "México", "MEX");
  StoreCountry(2, "Guatemala", "GUA");
  StoreState(1, "Sonora", "SON");     // only a supplier city uses it
  StoreState(2, "Chihuahua", "CHI");  // only a supplier uses it
  StoreState(3, "Durango", "DGO");
  StoreCity(1, "Nogales", 631, 1, 1);
  StoreCity(2, "Agua Prieta", 633, 0, 1);
  // Each referenced row has a single kind of referrer: city 1 uses state 1, and this supplier uses
  // city 1, state 2 and country 1. The file named in a refusal is therefore never in doubt. State
  // 3, country 2 and city 2 are used by nothing.
  StoreSupplier(10, "Refacciones del Norte", 1, 2, 1);
  struct Case {
    const char* name;
    void (*list)();
    std::string title, deleteCaption;
    AccessRef table;
    ULONG id;
    const char* referrer;  // null: deleted
  };
  const Case cases[] = {
      {"country of a supplier", BrowseKVL06400, kCountries, "&Borrar", Access::KVL06400, 1, "KVL00400"},
      {"state of a supplier city only", BrowseKVL06300, kStates, "&Borrar", Access::KVL06300, 1, "KVL06200"},
      {"state of a supplier", BrowseKVL06300, kStates, "&Borrar", Access::KVL06300, 2, "KVL00400"},
      {"city of a supplier", BrowseKVL06200, kCities, "&Elimina", Access::KVL06200, 1, "KVL00400"},
      {"free country", BrowseKVL06400, kCountries, "&Borrar", Access::KVL06400, 2, nullptr},
      {"free state", BrowseKVL06300, kStates, "&Borrar", Access::KVL06300, 3, nullptr},
      {"free city", BrowseKVL06200, kCities, "&Elimina", Access::KVL06200, 2, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Counted anew for each case, since the earlier cases that delete a free row change the
    // totals.
    const std::int64_t before = Count(c.table);
    PickerRun run;
    // No row is chosen in this test, so the function that would report the choice returns a fixed
    // 0 and only the response is checked.
    run.Start(c.list, [] { return 0L; });
    ASSERT_TRUE(server->WaitWindow(c.title));
    ASSERT_TRUE(server->Settle());
    const int row = RowOf(c.title, c.id);
    ASSERT_GT(row, 0);
    KVL_OK(server->PickRow(c.title, "?Browse:1", row));
    KVL_OK(server->Press(c.title, c.deleteCaption));
    // The user is asked first and the references are checked only after Yes, so a refused delete
    // shows two messages and a free one shows one.
    const ui::ShownMessage confirm = Box("Yes");
    EXPECT_EQ(confirm.caption, "Confirmar Eliminación");
    if (c.referrer) {
      const ui::ShownMessage refused = Box();
      EXPECT_EQ(refused.caption, "Error de integridad referencial al eliminar un registro");
      EXPECT_NE(refused.text.find(c.referrer), std::string::npos) << refused.text;
    }
    ASSERT_TRUE(server->Settle());
    EXPECT_FALSE(server->IsOpen(kChangeTitle));
    EXPECT_EQ(Count(c.table), c.referrer ? before : before - 1);
    // The list must agree with the table: a refused row is still listed and a deleted one has gone
    // without the picker being reopened.
    EXPECT_EQ(RowOf(c.title, c.id) > 0, c.referrer != nullptr);
    CloseList(c.title, "&Salir");
    ASSERT_TRUE(run.Wait());
    // Leaving by the exit button counts as cancelled, even when a row was deleted during the
    // visit.
    EXPECT_EQ(run.response, Response::Cancelled);
  }
}

// The country form shows 30 characters of a longer description; changing
// another field keeps the description whole, typing a new one replaces it.
TEST_F(SupplierGeographyTest, CountryFormKeepsALongDescriptionItDoesNotChange) {
  const std::string name = "Estados Unidos Mexicanos del Norte de América";
  StoreCountry(1, name, "EUM");
  StoreCountry(2, "Guatemala", "GUA");
  auto stored = [this](ULONG id) {
    std::string text = "<none>";
    Read(Access::KVL06400, KVL06400::PKID_PAIS, [&] { text = std::string(text::Clip(PPAIS.KVL06402.View())) + "|" +
                                                              std::string(text::Clip(PPAIS.KVL06403.View()));
                                                       return 0; },
         [&] { PPAIS.KVL06401 = id; });
    return text;
  };
  PickerRun run;
  run.Start(BrowseKVL06400, ChosenCountry);
  ASSERT_TRUE(server->WaitWindow(kCountries));
  struct Case {
    int row;
    const char* description;  // typed; null: left as shown
    std::string kept;
  };
  // The row number is also the identifier, as countries 1 and 2 are listed in that order. Row 1
  // changes only the abbreviation and must keep all 45 characters of its name; row 2 gets a new
  // description too.
  const Case cases[] = {{1, nullptr, name + "|MX"}, {2, "Belice", "Belice|MX"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row);
    KVL_OK(server->PickRow(kCountries, "?Browse:1", c.row));
    KVL_OK(server->Press(kCountries, "&Editar"));
    ASSERT_TRUE(server->WaitWindow(kChangeTitle));
    if (c.row == 1) {
      // The first 30 characters contain no accented letter, so cutting the string by bytes gives
      // the same text as cutting it by characters.
      EXPECT_EQ(Shown(kChangeTitle, "Descripción:"), name.substr(0, 30));
    }
    if (c.description) KVL_OK(server->Type(kChangeTitle, "Descripción:", c.description));
    KVL_OK(server->Type(kChangeTitle, "Abreviatura:", "MX"));
    KVL_OK(server->Press(kChangeTitle, "&Acepta"));
    ASSERT_TRUE(server->WaitWindow(kCountries));
    ASSERT_TRUE(server->Settle());
    ASSERT_FALSE(server->IsOpen(kChangeTitle));
    EXPECT_EQ(stored(static_cast<ULONG>(c.row)), c.kept);
  }
  CloseList(kCountries, "&Salir");
}

// A state's new identifier reaches its supplier cities and its suppliers
// in the same save.
TEST_F(SupplierGeographyTest, ChangingAStateIdentifierCarriesItToCitiesAndSuppliers) {
  StoreState(5, "Sonora", "SON");
  StoreCity(1, "Nogales", 631, 5, 1);
  StoreCity(2, "Hermosillo", 662, 5, 0);
  StoreSupplier(10, "Refacciones del Norte", 1, 5, 0);
  PickerRun run;
  run.Start(BrowseKVL06300, ChosenState);
  ASSERT_TRUE(server->WaitWindow(kStates));
  KVL_OK(server->PickRow(kStates, "?Browse:1", 1));
  KVL_OK(server->Press(kStates, "&Editar"));
  ASSERT_TRUE(server->WaitWindow(kChangeTitle));
  EXPECT_EQ(Shown(kChangeTitle, "Descripción:"), "Sonora");
  // The identifier is the field that the cities and the supplier store, so changing it without
  // updating them would leave all three pointing at state 5, which no longer exists.
  KVL_OK(server->Type(kChangeTitle, "Identificador:", "7"));
  KVL_OK(server->Press(kChangeTitle, "&Acepta"));
  ASSERT_TRUE(server->WaitWindow(kStates));
  ASSERT_TRUE(server->Settle());
  ASSERT_FALSE(server->IsOpen(kChangeTitle));
  EXPECT_EQ(Column(kStates, 1), (std::vector<std::string>{"7"}));
  EXPECT_EQ(CityState(1), 7);
  EXPECT_EQ(CityState(2), 7);
  EXPECT_EQ(SupplierState(10), 7);
  KVL_OK(server->Press(kStates, "Ele&gir"));
  ASSERT_TRUE(run.Wait());
  // Choosing the row after the change must give the new identifier, which shows that the list
  // reloaded the row and does not hand back the old 5.
  EXPECT_EQ(run.chosen, 7);
}

// An identifier outside 1 .. 999 takes the focus back without a message and
// cannot be saved: a new city after 999 is proposed 1000, and a free
// identifier the user types instead is kept.
TEST_F(SupplierGeographyTest, NewCityAfter999NeedsAnIdentifierTypedByTheUser) {
  StoreCity(999, "Tijuana", 664, 0, 1);
  // Started directly because the choice is not examined here. The request is set inside the
  // started function, just before the call, so that the picker finds it when it begins.
  ui::START([] {
    GLOBALREQUEST = Request::Select;
    BrowseKVL06200();
  });
  ASSERT_TRUE(server->WaitWindow(kCities));
  KVL_OK(server->Press(kCities, "&Agrega"));
  ASSERT_TRUE(server->WaitWindow(kInsertTitle));
  EXPECT_EQ(Shown(kInsertTitle, "Identificador:"), "###") << "1000 does not fit the three digits";
  KVL_OK(server->Type(kInsertTitle, "Descripción:", "Tecate"));
  KVL_OK(server->Press(kInsertTitle, "&Acepta"));
  ASSERT_TRUE(server->Settle());
  // The refusal is silent: the form staying open with the focus on the identifier is all the user
  // gets, so these are the signs checked.
  EXPECT_FALSE(server->PendingMessage());
  ASSERT_TRUE(server->IsOpen(kInsertTitle));
  EXPECT_TRUE(server->HasFocus(kInsertTitle, "Identificador:"));
  KVL_OK(server->Type(kInsertTitle, "Identificador:", "5"));
  ASSERT_TRUE(server->Settle());
  EXPECT_FALSE(server->PendingMessage());
  KVL_OK(server->Press(kInsertTitle, "&Acepta"));
  ASSERT_TRUE(server->WaitWindow(kCities));
  ASSERT_TRUE(server->Settle());
  ASSERT_FALSE(server->IsOpen(kInsertTitle));
  EXPECT_EQ(Column(kCities, 1), (std::vector<std::string>{"5", "999"}));
  EXPECT_EQ(Column(kCities, 2), (std::vector<std::string>{"Tecate", "Tijuana"}));
  EXPECT_EQ(Count(Access::KVL06200), 2) << "nothing kept under 1000";
  CloseList(kCities, "&Salir");
}

// A state typed that does not exist, the picker cancelled: the focus stays
// on the state, and "&Acepta" asks again instead of saving.
TEST_F(SupplierGeographyTest, CityFormWithAMissingStateCannotBeSaved) {
  StoreState(1, "Sonora", "SON");
  ui::START([] {
    GLOBALREQUEST = Request::Select;
    BrowseKVL06200();
  });
  ASSERT_TRUE(server->WaitWindow(kCities));
  KVL_OK(server->Press(kCities, "&Agrega"));
  ASSERT_TRUE(server->WaitWindow(kInsertTitle));
  KVL_OK(server->Type(kInsertTitle, "Descripción:", "Caborca"));
  KVL_OK(server->Type(kInsertTitle, "Estado:", "4"));
  ASSERT_TRUE(server->WaitWindow(kStates));
  // Leaving the picker without choosing must not put a state in the form: the focus returns to the
  // entry and the description beside it stays blank.
  KVL_OK(server->Press(kStates, "&Salir"));
  ASSERT_TRUE(server->WaitWindow(kInsertTitle));
  ASSERT_TRUE(server->Settle());
  EXPECT_TRUE(server->HasFocus(kInsertTitle, "Estado:"));
  EXPECT_EQ(Display(kInsertTitle, "PEST:KVL06302"), "");
  // Saving repeats the look-up for the entry, and as 4 still does not exist the picker opens again
  // before anything is written.
  KVL_OK(server->Press(kInsertTitle, "&Acepta"));
  ASSERT_TRUE(server->WaitWindow(kStates));
  KVL_OK(server->Press(kStates, "&Salir"));
  ASSERT_TRUE(server->WaitWindow(kInsertTitle));
  ASSERT_TRUE(server->Settle());
  EXPECT_TRUE(server->HasFocus(kInsertTitle, "Estado:"));
  // State 0 is no state: nothing is looked up.
  KVL_OK(server->Type(kInsertTitle, "Estado:", "0"));
  ASSERT_TRUE(server->Settle());
  EXPECT_FALSE(server->IsOpen(kStates));
  // The look-up button chooses one from the picker.
  KVL_OK(server->Press(kInsertTitle, "..."));
  ASSERT_TRUE(server->WaitWindow(kStates));
  // Sonora is the only state and already the selected row, so it can be chosen without picking it
  // first.
  KVL_OK(server->Press(kStates, "Ele&gir"));
  ASSERT_TRUE(server->WaitWindow(kInsertTitle));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(Shown(kInsertTitle, "Estado:"), "1");
  EXPECT_EQ(Display(kInsertTitle, "PEST:KVL06302"), "Sonora");
  KVL_OK(server->Press(kInsertTitle, "&Acepta"));
  ASSERT_TRUE(server->WaitWindow(kCities));
  ASSERT_TRUE(server->Settle());
  ASSERT_FALSE(server->IsOpen(kInsertTitle));
  // The table had no cities, so the saved one has identifier 1. Its border box was not touched and
  // is stored as 0.
  EXPECT_EQ(CityState(1), 1);
  EXPECT_EQ(CityBorder(1), 0);
  CloseList(kCities, "&Salir");
}

// Opened for viewing, the city form changes nothing: entries read-only, the
// border check box and the state's look-up button disabled.
TEST_F(SupplierGeographyTest, CityFormOpenedForViewingChangesNothing) {
  StoreState(1, "Sonora", "SON");
  StoreCity(1, "Nogales", 631, 1, 1);
  // Written by the started thread and read by the test, hence atomic. It is compared only after
  // that thread has ended, and -1 is what remains if no response was ever stored.
  std::atomic<int> response{-1};
  ui::START([&response] {
    // The form works on the row already in the buffer, so the city is fetched first, and the table
    // stays open until the form returns.
    Access::KVL06200->Open();
    Access::KVL06200->ClearBuffer();
    PCIU.KVL06201 = 1;
    Access::KVL06200->TryFetch(KVL06200::PKID_CIUDAD);
    GLOBALREQUEST = Request::View;
    UpdateKVL06200();
    // Copied as soon as the form returns, before closing the table or any other call could change
    // the shared response.
    response = GLOBALRESPONSE;
    Access::KVL06200->Close();
  });
  const std::string view = "View Record";
  ASSERT_TRUE(server->WaitWindow(view));
  EXPECT_EQ(Shown(view, "Descripción:"), "Nogales");
  EXPECT_EQ(Display(view, "PEST:KVL06302"), "Sonora");
  EXPECT_TRUE(server->State(view, "Descripción:")->readOnly);
  EXPECT_TRUE(server->State(view, "Estado:")->readOnly);
  // The box is ticked yet disabled: the stored border flag is shown but cannot be altered.
  EXPECT_TRUE(server->State(view, "¿ Es Frontera ?")->checked);
  EXPECT_TRUE(server->State(view, "¿ Es Frontera ?")->disabled);
  EXPECT_TRUE(server->State(view, "...")->disabled);
  KVL_OK(server->Press(view, "&Acepta"));
  ASSERT_TRUE(ui::activity::WaitThreadsEnded(std::chrono::seconds(5)));
  // Accepting a form opened for viewing saves nothing, so it answers cancelled and not completed.
  EXPECT_EQ(response, Response::Cancelled);
  EXPECT_EQ(CityState(1), 1);
}

}  // namespace
}  // namespace kvl::test
