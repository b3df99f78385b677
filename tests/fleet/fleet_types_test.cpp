// The unit-type and trailer-type catalogs as a user keeps them: titles and
// tips named after the configurable nouns while the permission option stays
// fixed, the picker's refusals, the fuel type beside a unit type, and the
// rows that refer to a type.
#include <gtest/gtest.h>

#include "classifiers/catalog_fixture.h"
#include "common/fleet/fleet_catalogs.h"
#include "tables/control.h"
#include "tables/driver_catalogs.h"
#include "tables/drivers_routes.h"
#include "tables/taxis.h"
#include "tables/traffic_catalogs.h"
#include "tables/units.h"
#include "runtime/ui/registry.h"

namespace kvl::test::fleet_types_test {
namespace {

// Keeps the unit-type, trailer-type and related catalogs through their windows and checks titles,
// permissions, forms, reports and references. The helpers write rows straight into the tables, the
// tests then drive the lists through the UI server, and results are read from the screen or back
// from the tables. The nouns in GLO.NOMBRES name the windows, so they are set before a list starts
// and set again for each test, because one test overwrites them. Where a picker has run, the tests
// wait for its thread to end before they open the next list.
class FleetTypesTest : public ClassifierWindowsTest {
 protected:
  void SetUp() override {
    ClassifierWindowsTest::SetUp();
    GLO.NOMBRES[1] = "Unidad";
    GLO.NOMBRES[2] = "Remolque";
    GLO.NOMBRES[3] = "Operador";
    GLO.NOMBRES[4] = "Socio";
  }
  // A fuel of 0 stands for a type without a fuel type. The scaled value -125 with two decimals is
  // -1.25, a negative amount that the list test expects to see with its sign.
  void StoreUnitType(ULONG id, const std::string& description, ULONG fuel = 0) {
    Store(Access::KVL03200, [&] {
      TUNI.KVL03201 = id;
      TUNI.KVL03202 = description;
      TUNI.KVL03203 = fuel;
      TUNI.KVL03204 = 3;
      TUNI.KVL03205 = 10;
      TUNI.KVL03207 = Decimal<5, 2>::FromScaled(-125);
    });
  }
  void StoreTrailerType(ULONG id, const std::string& description) {
    Store(Access::KVL03300, [&] {
      TREM.KVL03301 = id;
      TREM.KVL03302 = description;
    });
  }
  void StoreFuel(ULONG id, const std::string& description) {
    Store(Access::KVL03820, [&] {
      TCOM.KVL03821 = id;
      TCOM.KVL03822 = description;
    });
  }
  // A row of another table whose field holds value (its other fields filled).
  void StoreReferring(const AccessRef& table, const char* field, ULONG value) {
    FileManager& f = *table;
    f.Open();
    f.ClearBuffer();
    // The record is filled before the reference is set; the other way round the filler would
    // overwrite the value.
    FillRecord(f.Desc(), f.Buffer());
    // Field numbers count from 1 and the vector from 0, hence the subtraction.
    f.Stored().fields[static_cast<std::size_t>(f.FieldNumber(field) - 1)].setInt(f.Buffer(), value);
    EXPECT_EQ(f.TryInsert(), Level::Benign);
    f.Close();
  }
  // How many rows of the table hold value in field.
  int Referring(const AccessRef& table, const char* field, ULONG value) {
    FileManager& f = *table;
    f.Open();
    int n = 0;
    const auto& desc = f.Stored().fields[static_cast<std::size_t>(f.FieldNumber(field) - 1)];
    for (f.Set(); f.TryNext() == Level::Benign;)
      if (desc.getInt(f.Buffer()) == static_cast<std::int64_t>(value)) ++n;
    f.Close();
    return n;
  }
  // The tip of the control bound to use ("TUNI:KVL03201").
  std::string TipOf(const std::string& title, const std::string& use) {
    const auto model = server->Snapshot(title);
    std::string tip = "<none>";
    if (model)
      ui::ForEachControl(*model, [&](const ui::Control& c) {
        if (c.use == use) tip = c.tip;
        return true;
      });
    return tip;
  }
};

// One noun in one catalog: slot is its place in GLO.NOMBRES, the strings are what the windows must
// then show, and reportTab is the tab the report is printed from.
struct Noun {
  const char* what;
  void (*list)();
  int slot;
  const char* noun;
  std::string title, add, idTip, report;
  const char* option;  // the permission option, whatever the noun
  int reportTab;
  const char* idUse;
};

// Each catalog appears with its installed noun and with changed ones, while its option stays the
// same: "Tractor" gives "Tipos de Tractores", yet the right is still "Tipos de Unidades". The
// plural adds "s" to "Socio" and "es" to "Arrendador". Trailers print from tab 2, so their report
// is in alphabetical order and the others in numeric order.
const Noun kNouns[] = {
    {"unit noun as installed", BrowseKVL03200, 1, "Unidad", "Tipos de Unidades", "Agrega Tipo de Unidad",
     "Identificador del Tipo de Unidad", "Reporte de Tipos de Unidad en orden numérico", "Tipos de Unidades", 1, "TUNI:KVL03201"},
    {"unit noun changed", BrowseKVL03200, 1, "Tractor", "Tipos de Tractores", "Agrega Tipo de Tractor",
     "Identificador del Tipo de Tractor", "Reporte de Tipos de Tractor en orden numérico", "Tipos de Unidades", 1, "TUNI:KVL03201"},
    {"trailer noun as installed", BrowseKVL03300, 2, "Remolque", "Tipos de Remolques", "Agrega Tipo de Remolque",
     "Identificador de Tipo de Remolque", "Reporte de Tipos de Remolque en orden alfabético", "Tipos de Remolques", 2, "TREM:KVL03301"},
    {"trailer noun changed", BrowseKVL03300, 2, "Contenedor", "Tipos de Contenedores", "Agrega Tipo de Contenedor",
     "Identificador de Tipo de Contenedor", "Reporte de Tipos de Contenedor en orden alfabético",
     "Tipos de Remolques", 2, "TREM:KVL03301"},
    {"partner noun as installed", BrowseKVL03100, 4, "Socio", "Socios", "Agrega Socio", "Identificador de Socio",
     "Reporte de Socio en orden numérico", "Socios", 1, "SOC:KVL03101"},
    {"partner noun changed", BrowseKVL03100, 4, "Dueño", "Dueños", "Agrega Dueño", "Identificador de Dueño",
     "Reporte de Dueño en orden numérico", "Socios", 1, "SOC:KVL03101"},
    {"partner noun ending in a consonant", BrowseKVL03100, 4, "Arrendador", "Arrendadores", "Agrega Arrendador",
     "Identificador de Arrendador", "Reporte de Arrendador en orden numérico", "Socios", 1, "SOC:KVL03101"},
};

TEST_F(FleetTypesTest, TitlesFollowTheNounsAndThePermissionOptionStaysFixed) {
  // Each of the three catalogs gets a row so that its report has something to print.
  StoreUnitType(1, "Tracto");
  StoreTrailerType(1, "Caja Seca");
  Store(Access::KVL03100, [] {
    SOC.KVL03101 = 1;
    SOC.KVL03102 = "Juan Pérez";
  });
  for (const Noun& n : kNouns) {
    SCOPED_TRACE(n.what);
    GLO.NOMBRES[n.slot] = n.noun;
    // A supervisor opens the list from the menu first, so the titles are checked apart from any
    // permission.
    GLO.ENTROSUPER = 1;
    ui::START(n.list);
    ASSERT_TRUE(server->WaitWindow(n.title));
    ASSERT_TRUE(server->Settle());
    KVL_OK(server->Press(n.title, "&Agrega"));
    ASSERT_TRUE(server->WaitWindow(n.add));
    EXPECT_EQ(TipOf(n.add, n.idUse), n.idTip);
    KVL_OK(server->Press(n.add, "&Cancela"));
    // Cancelling may or may not ask for confirmation, so the answer is given only when a message
    // is waiting.
    if (server->PendingMessage()) KVL_OK(server->Answer("Yes"));
    ASSERT_TRUE(server->WaitWindow(n.title));
    ASSERT_TRUE(server->Settle());
    // The tab decides both the order of the report and the wording of its title, so it is picked
    // before printing.
    if (n.reportTab == 2) KVL_OK(server->PickTab(n.title, "&2) Por Descripción"));
    EXPECT_TRUE(Has(PrintReport(n.title, "Preliminar"), n.report));
    Close(n.title);
    ASSERT_TRUE(ui::activity::WaitThreadsEnded(std::chrono::seconds(5)));

    // A user who is not a supervisor, granted the option under its fixed
    // name, works the picker whatever the noun.
    GLO.ENTROSUPER = 0;
    // The tables are emptied first so that the fixed option is the one right the user holds.
    Empty({Access::KVL91000, Access::KVL91100});
    Grant(n.option);
    PickerRun granted;
    // The picker is closed without a choice in this test, so the value it would report does not
    // matter.
    granted.Start(n.list, [] { return 0L; });
    ASSERT_TRUE(server->WaitWindow(n.title));
    ASSERT_TRUE(server->Settle());
    KVL_OK(server->Press(n.title, "&Agrega"));
    ASSERT_TRUE(server->WaitWindow(n.add)) << "not refused";
    KVL_OK(server->Press(n.add, "&Cancela"));
    if (server->PendingMessage()) KVL_OK(server->Answer("Yes"));
    ASSERT_TRUE(server->WaitWindow(n.title));
    Close(n.title);
    ASSERT_TRUE(granted.Wait());
    // The grant is taken back because the next noun may use the same option, and a right left over
    // would hide a failure.
    Empty({Access::KVL91000, Access::KVL91100});
  }
}

// In the picker a user without the option is refused the four actions but
// chooses a row; the list from the menu refuses nothing.
TEST_F(FleetTypesTest, PickerRefusesTheActionsButChoosesARow) {
  StoreUnitType(1, "Tracto");
  StoreUnitType(2, "Torton");
  StoreTrailerType(1, "Caja Seca");
  StoreTrailerType(2, "Plataforma");
  // Two rows in each catalog, with the row number equal to the identifier, so that picking row 2
  // must return 2 and cannot be confused with the first row.
  for (ULONG id : {1u, 2u}) {
    const std::string n = std::to_string(id);
    Store(Access::KVL03500, [&] {
      ASEG.KVL03501 = id;
      ASEG.KVL03502 = "Aseguradora " + n;
    });
    Store(Access::KVL03100, [&] {
      SOC.KVL03101 = id;
      SOC.KVL03102 = "Socio " + n;
    });
    Store(Access::KVL20200, [&] {
      TTAX.KVL20201 = id;
      TTAX.KVL20202 = "T-" + n;
    });
    Store(Access::KVL20300, [&] {
      TFRE.KVL20301 = id;
      TFRE.KVL20302 = "F-" + n;
    });
    Store(Access::KVL20700, [&] {
      TTMOV.KVL20701 = id;
      TTMOV.KVL20702 = "Renta " + n;
      TTMOV.KVL20703 = "Cargo";
    });
    StoreFuel(id, "Combustible " + n);
    Store(Access::KVL03120, [&] {
      TTRA.KVL03121 = id;
      TTRA.KVL03122 = "Trámite " + n;
    });
  }
  // With the supervisor flag off and nothing granted, each of the pickers below has to refuse.
  GLO.ENTROSUPER = 0;
  struct Case {
    void (*list)();
    std::string title, change;
    // Reads the chosen identifier from the record buffer of that catalog; the lambdas capture
    // nothing, so they convert to a plain function pointer.
    long (*chosen)();
    // The button caption is matched with its "&"; the procedures list has it without one and so
    // overrides this default.
    std::string report = "&Reporte";
  };
  const Case cases[] = {
      {BrowseKVL03200, "Tipos de Unidades", "Modifica Tipo de Unidad", [] { return static_cast<long>(TUNI.KVL03201); }},
      {BrowseKVL03300, "Tipos de Remolques", "Modifica Tipo de Remolque",
       [] { return static_cast<long>(TREM.KVL03301); }},
      {BrowseKVL03500, "Aseguradoras", "Modifica Aseguradora", [] { return static_cast<long>(ASEG.KVL03501); }},
      {BrowseKVL03100, "Socios", "Modifica Socio", [] { return static_cast<long>(SOC.KVL03101); }},
      {BrowseKVL20200, "Taximetros", "Modifica Taximetro", [] { return static_cast<long>(TTAX.KVL20201); }},
      {BrowseKVL20300, "Frecuencias", "Modifica Frecuencia", [] { return static_cast<long>(TFRE.KVL20301); }},
      {BrowseKVL20700, "Tipos de Movimientos", "Modifica Tipo de Movimiento",
       [] { return static_cast<long>(TTMOV.KVL20701); }},
      {BrowseKVL03820, "Tipos de Combustible", "Modifica Tipo de Combustible",
       [] { return static_cast<long>(TCOM.KVL03821); }},
      {BrowseKVL03120, "Tipos de Trámites", "Modifica Tipo de Trámite", [] { return static_cast<long>(TTRA.KVL03121); },
       "Reporte"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    PickerRun run;
    run.Start(c.list, c.chosen);
    ASSERT_TRUE(server->WaitWindow(c.title));
    ASSERT_TRUE(server->Settle());
    // Each refused press brings its own box, which is taken before the next button is pressed.
    for (const std::string& action : {std::string("&Agrega"), std::string("&Modifica"), std::string("&Elimina"), c.report}) {
      SCOPED_TRACE(action);
      KVL_OK(server->Press(c.title, action));
      const ui::ShownMessage box = Box();
      EXPECT_EQ(box.text, "Verifique sus Permisos de Accesos...");
      EXPECT_EQ(box.caption, "AVISO");
      ASSERT_TRUE(server->Settle());
    }
    // Choosing still works after four refusals: the missing right blocks changes, not the
    // selection.
    KVL_OK(server->PickRow(c.title, "?Browse:1", 2));
    KVL_OK(server->Press(c.title, "&Selecciona"));
    ASSERT_TRUE(run.Wait());
    EXPECT_EQ(run.response, Response::Completed);
    EXPECT_EQ(run.chosen, 2);
    ASSERT_TRUE(ui::activity::WaitThreadsEnded(std::chrono::seconds(5)));

    // From the menu the same user changes freely.
    ui::START(c.list);
    ASSERT_TRUE(server->WaitWindow(c.title));
    ASSERT_TRUE(server->Settle());
    KVL_OK(server->Press(c.title, "&Modifica"));
    ASSERT_TRUE(server->WaitWindow(c.change));
    EXPECT_FALSE(server->PendingMessage());
    KVL_OK(server->Press(c.change, "&Cancela"));
    if (server->PendingMessage()) KVL_OK(server->Answer("Yes"));
    ASSERT_TRUE(server->WaitWindow(c.title));
    Close(c.title);
    ASSERT_TRUE(ui::activity::WaitThreadsEnded(std::chrono::seconds(5)));
  }
}

TEST_F(FleetTypesTest, AUnitTypeWithItsFuelTypeAddedListedAndPrinted) {
  // The fuel type has identifier 2 while the unit type stored next has none, so the list must cope
  // with both an empty reference and a filled one.
  StoreFuel(2, "Diesel");
  StoreUnitType(1, "Tracto");  // no fuel type
  const std::string list = "Tipos de Unidades", add = "Agrega Tipo de Unidad";
  ui::START(BrowseKVL03200);
  ASSERT_TRUE(server->WaitWindow(list));
  ASSERT_TRUE(server->Settle());
  // Column 3 shows the description of the fuel type and stays blank for a reference of 0.
  EXPECT_EQ(Cell(list, "?Browse:1", 1, 3), "");
  EXPECT_EQ(Cell(list, "?Browse:1", 1, 7), "-1.25");

  KVL_OK(server->Press(list, "&Agrega"));
  ASSERT_TRUE(server->WaitWindow(add));
  // The form proposes the next identifier: with 1 stored it offers 2, the one the row is read back
  // by further down.
  EXPECT_EQ(Shown(add, "Identificador:"), "2");
  // The description is required: OK stops on it.
  KVL_OK(server->Press(add, "&Acepta"));
  ASSERT_TRUE(server->Settle());
  EXPECT_TRUE(server->IsOpen(add));
  EXPECT_TRUE(server->HasFocus(add, "Descripción:"));
  KVL_OK(server->Type(add, "Descripción:", "torton"));
  KVL_OK(server->Type(add, "Tipo de Combustible:", "2"));
  ASSERT_TRUE(server->Settle());
  // The description is looked up as soon as the identifier is entered, before the form is
  // accepted.
  EXPECT_EQ(Shown(add, "TCOM:KVL03822"), "Diesel");
  KVL_OK(server->Type(add, "Factor de CPAC:", "2.5"));
  KVL_OK(server->Type(add, "Llantas:", "18"));
  KVL_OK(server->Press(add, "&Acepta"));
  ASSERT_TRUE(server->WaitWindow(list));
  ASSERT_TRUE(server->Settle());
  ASSERT_FALSE(server->IsOpen(add));
  // The callback sets the key in the record buffer and the row is then read by the primary key, so
  // the values checked below come from the table and not from the form.
  ASSERT_TRUE(Read(Access::KVL03200, KVL03200::PKID_TUNIDAD, [] { TUNI.KVL03201 = 2; }));
  EXPECT_EQ(text::Clip(TUNI.KVL03202.View()), "torton") << "stored as typed";
  EXPECT_EQ(TUNI.KVL03203, 2u);
  EXPECT_EQ(TUNI.KVL03205, 18);
  // The typed "2.5" is kept with two decimals and reads back as "2.50".
  EXPECT_EQ(TUNI.KVL03207.ToString(), "2.50");
  EXPECT_EQ(Column(list, "?Browse:1", 3), (std::vector<std::string>{"", "Diesel"}));

  // On the description tab the filter holds what the report prints.
  KVL_OK(server->PickTab(list, "&2) Por Descripción"));
  // "torton" contains "rto" and "Tracto" does not, which ends in "cto". The capitals show that the
  // search ignores case.
  KVL_OK(server->Type(list, "Descripción:", "RTO"));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(Column(list, "?Browse:1", 2), std::vector<std::string>{"torton"});
  const std::vector<std::string> page = PrintReport(list, "Preliminar");
  EXPECT_TRUE(Has(page, "Reporte de Tipos de Unidad en orden alfabético"));
  EXPECT_TRUE(Has(page, "Diesel"));
  EXPECT_TRUE(Has(page, "2.50"));
  // The other type is still in the table, so its absence from the page shows that the report
  // follows the filter.
  EXPECT_FALSE(Has(page, "Tracto"));
  Close(list);
}

// A repeated description in other capitals is refused; a type something
// holds cannot be deleted; a changed id is carried into what holds it.
TEST_F(FleetTypesTest, DuplicatesReferencesAndAChangedId) {
  // Here referring is the table that holds the reference, field its column for the type, and file
  // the name expected in the refusal.
  struct Case {
    const char* what;
    void (*list)();
    std::string title, add, change;
    AccessRef referring;
    const char* field;
    const char* file;
  };
  const Case cases[] = {
      {"unit type of a unit", BrowseKVL03200, "Tipos de Unidades", "Agrega Tipo de Unidad", "Modifica Tipo de Unidad",
       Access::KVL03210, "KVL03213", "KVL03210"},
      {"unit type of a route toll", BrowseKVL03200, "Tipos de Unidades", "Agrega Tipo de Unidad",
       "Modifica Tipo de Unidad", Access::KVL03410, "KVL03412", "KVL03410"},
      {"trailer type of a trailer", BrowseKVL03300, "Tipos de Remolques", "Agrega Tipo de Remolque",
       "Modifica Tipo de Remolque", Access::KVL03310, "KVL03314", "KVL03310"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Both catalogs and the three referring tables are emptied, because each case stores
    // identifier 1 again and a reference left from an earlier case would spoil the refusal and the
    // counts.
    Empty({Access::KVL03200, Access::KVL03300, Access::KVL03210, Access::KVL03410, Access::KVL03310});
    // Both catalogs get the same description, so the steps below serve either list without a
    // branch.
    StoreUnitType(1, "Tracto");
    StoreTrailerType(1, "Tracto");
    StoreReferring(c.referring, c.field, 1);
    ui::START(c.list);
    ASSERT_TRUE(server->WaitWindow(c.title));
    ASSERT_TRUE(server->Settle());

    KVL_OK(server->Press(c.title, "&Agrega"));
    ASSERT_TRUE(server->WaitWindow(c.add));
    KVL_OK(server->Type(c.add, "Descripción:", "TRACTO"));
    KVL_OK(server->Press(c.add, "&Acepta"));
    EXPECT_EQ(Box().text, "Agregar este registro crearía un duplicado en la llave: Por Descripción");
    ASSERT_TRUE(server->Settle());
    EXPECT_TRUE(server->IsOpen(c.add));
    KVL_OK(server->Press(c.add, "&Cancela"));
    if (server->PendingMessage()) KVL_OK(server->Answer("Yes"));
    ASSERT_TRUE(server->WaitWindow(c.title));
    ASSERT_TRUE(server->Settle());
    // Still one row: the refused insert left nothing behind.
    EXPECT_EQ(server->RowCount(c.title, "?Browse:1"), 1);

    // Two boxes follow in turn: the confirmation, answered with "Yes", and then the refusal, which
    // names the referring table.
    KVL_OK(server->Press(c.title, "&Elimina"));
    EXPECT_EQ(Box("Yes").caption, "Confirmar Eliminación");
    const ui::ShownMessage refused = Box();
    EXPECT_EQ(refused.caption, "Error de integridad referencial al eliminar un registro");
    EXPECT_NE(refused.text.find(c.file), std::string::npos) << refused.text;
    ASSERT_TRUE(server->Settle());
    EXPECT_EQ(server->RowCount(c.title, "?Browse:1"), 1);

    KVL_OK(server->Press(c.title, "&Modifica"));
    ASSERT_TRUE(server->WaitWindow(c.change));
    // The type is known as 1 in the referring row, so giving it identifier 7 leaves that reference
    // pointing nowhere unless the change is carried over.
    KVL_OK(server->Type(c.change, "Identificador:", "7"));
    KVL_OK(server->Press(c.change, "&Acepta"));
    ASSERT_TRUE(server->WaitWindow(c.title));
    ASSERT_TRUE(server->Settle());
    Close(c.title);
    // The list has to be finished before the helpers below open the referring table themselves.
    ASSERT_TRUE(ui::activity::WaitThreadsEnded(std::chrono::seconds(5)));
    // One row with 7 and none with 1 shows that the existing reference was moved, neither left as
    // it was nor copied into a second row.
    EXPECT_EQ(Referring(c.referring, c.field, 7), 1);
    EXPECT_EQ(Referring(c.referring, c.field, 1), 0);
  }
}

}  // namespace
}  // namespace kvl::test
