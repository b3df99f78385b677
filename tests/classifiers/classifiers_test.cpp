// The client classifiers as a user keeps them: types with their values side
// by side, the value and type pickers, the report of types with values, and
// deletions the referential rules refuse.
#include <gtest/gtest.h>

#include "catalog_fixture.h"
#include "common/parties/classifiers.h"
#include "tables/catalogs.h"
#include "tables/clients.h"

namespace kvl::test::classifiers_test {
namespace {

const std::string kList = "Clasificadores";
const std::string kTypes = "?Browse:1", kValues = "?Browse:2";

class ClassifiersTest : public ClassifierWindowsTest {
 protected:
  void StoreType(ULONG id, const std::string& description, const std::string& kind = "General") {
    Store(Access::KVL01100, [&] {
      TCLA.KVL01101 = id;
      TCLA.KVL01102 = description;
      TCLA.KVL01104 = kind;
    });
  }
  void StoreValue(ULONG type, ULONG number, const std::string& description) {
    Store(Access::KVL01110, [&] {
      MCLA.KVL01111 = type;
      MCLA.KVL01112 = number;
      MCLA.KVL01113 = description;
    });
  }
  // The description of a stored value, "<none>" when missing.
  std::string StoredValue(ULONG type, ULONG number) {
    const bool found = Read(Access::KVL01110, KVL01110::PKMCLASIFICADOR, [&] {
      MCLA.KVL01111 = type;
      MCLA.KVL01112 = number;
    });
    return found ? std::string(text::Clip(MCLA.KVL01113.View())) : "<none>";
  }
  // Adds a value to the type selected in the list through its own button.
  void AddValue(const std::string& description, const std::string& proposed) {
    KVL_OK(server->Press(kList, "?Insert:2"));
    ASSERT_TRUE(server->WaitWindow("Agrega Clasificadores"));
    EXPECT_EQ(Shown("Agrega Clasificadores", "Identificador:"), proposed);
    KVL_OK(server->Type("Agrega Clasificadores", "Descripción:", description));
    KVL_OK(server->Press("Agrega Clasificadores", "&Acepta"));
  }
};

TEST_F(ClassifiersTest, ATypeWithTwoValuesEachTypeNumberingItsOwn) {
  ui::START(BrowseKVL01100);
  ASSERT_TRUE(server->WaitWindow(kList));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(server->RowCount(kList, kValues), 0);
  EXPECT_TRUE(server->State(kList, "&Reporte")->disabled);

  // A new type: proposed id, "General" in the kind list, the required box.
  const std::string addType = "Agrega Tipo de Clasificador";
  KVL_OK(server->Press(kList, "&Agrega"));
  ASSERT_TRUE(server->WaitWindow(addType));
  EXPECT_EQ(Shown(addType, "Identificador:"), "1");
  EXPECT_EQ(Shown(addType, "Tipo de Clasificador:"), "General");
  KVL_OK(server->Type(addType, "Descripción:", "Zona"));
  KVL_OK(server->SetCheck(addType, "¿ Es requerido ?", true));
  KVL_OK(server->PickEntry(addType, "Tipo de Clasificador:", "Ventas"));
  KVL_OK(server->Press(addType, "&Acepta"));
  ASSERT_TRUE(server->WaitWindow(kList));
  ASSERT_TRUE(server->Settle());
  ASSERT_FALSE(server->IsOpen(addType));
  ASSERT_TRUE(Read(Access::KVL01100, KVL01100::PKID_TIPOCLASIFICADOR, [] { TCLA.KVL01101 = 1; }));
  EXPECT_EQ(TCLA.KVL01103, 1);
  EXPECT_EQ(text::Clip(TCLA.KVL01104.View()), "Ventas");
  // The list carries the switch and the kind unseen.
  EXPECT_EQ(Column(kList, kTypes, 2), std::vector<std::string>{"Zona"});
  const auto model = server->Snapshot(kList);
  ASSERT_TRUE(model);
  const ui::Control* types = ui::FindControl(model->controls, catalog::kListControl);
  ASSERT_TRUE(types);
  EXPECT_TRUE(types->columns.at(2).hidden);
  EXPECT_TRUE(types->columns.at(3).hidden);

  // Two values of the type: numbered 1 and 2, the type's name in the form.
  KVL_OK(server->Press(kList, "?Insert:2"));
  ASSERT_TRUE(server->WaitWindow("Agrega Clasificadores"));
  EXPECT_EQ(Shown("Agrega Clasificadores", "TCLA:KVL01102"), "Zona");
  EXPECT_TRUE(server->State("Agrega Clasificadores", "MCLA:KVL01111")->hidden) << "the type is not typed";
  ASSERT_TRUE(server->Settle());
  EXPECT_TRUE(server->HasFocus("Agrega Clasificadores", "Identificador:"));
  KVL_OK(server->Press("Agrega Clasificadores", "&Cancela"));
  ASSERT_TRUE(server->WaitWindow(kList));
  AddValue("Norte", "1");
  ASSERT_TRUE(server->WaitWindow(kList));
  AddValue("Sur", "2");
  ASSERT_TRUE(server->WaitWindow(kList));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(Column(kList, kValues, 3), (std::vector<std::string>{"Norte", "Sur"}));
  EXPECT_EQ(StoredValue(1, 2), "Sur");
  // A value changed stays selected.
  KVL_OK(server->PickRow(kList, kValues, 2));
  KVL_OK(server->Press(kList, "?Change:2"));
  ASSERT_TRUE(server->WaitWindow("Modifica Clasificadores"));
  KVL_OK(server->Type("Modifica Clasificadores", "Descripción:", "Sureste"));
  KVL_OK(server->Press("Modifica Clasificadores", "&Acepta"));
  ASSERT_TRUE(server->WaitWindow(kList));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(StoredValue(1, 2), "Sureste");
  EXPECT_EQ(server->State(kList, kValues)->selected, 2);

  // A second type numbers its values from 1 and may repeat another type's name.
  StoreType(2, "Giro");
  StoreType(3, "Region");
  KVL_OK(server->PickTab(kList, "&1) Por Tipo de Clasificador"));
  KVL_OK(server->Press(kList, "&Reporte"));  // any action reads the list again
  ASSERT_TRUE(server->WaitWindow("Preview"));
  KVL_OK(server->Press("Preview", "&Cancel"));
  ASSERT_TRUE(server->Settle());
  ASSERT_EQ(server->RowCount(kList, kTypes), 3);
  KVL_OK(server->PickRow(kList, kTypes, 2));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(server->RowCount(kList, kValues), 0) << "a type without values";
  AddValue("Norte", "1");
  ASSERT_TRUE(server->WaitWindow(kList));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(StoredValue(2, 1), "Norte");

  // The same name twice in one type: refused naming the key, the form stays.
  KVL_OK(server->Press(kList, "?Insert:2"));
  ASSERT_TRUE(server->WaitWindow("Agrega Clasificadores"));
  KVL_OK(server->Type("Agrega Clasificadores", "Descripción:", "Norte"));
  KVL_OK(server->Press("Agrega Clasificadores", "&Acepta"));
  const ui::ShownMessage duplicate = Box();
  EXPECT_EQ(duplicate.caption, "Error de llave duplicada");
  EXPECT_EQ(duplicate.text, "Agregar este registro crearía un duplicado en la llave: Por Descripción");
  ASSERT_TRUE(server->Settle());
  EXPECT_TRUE(server->IsOpen("Agrega Clasificadores"));
  KVL_OK(server->Press("Agrega Clasificadores", "&Cancela"));
  if (server->PendingMessage()) KVL_OK(server->Answer("Yes"));
  ASSERT_TRUE(server->WaitWindow(kList));
  ASSERT_TRUE(server->Settle());

  // Moving the selection replaces the values shown.
  KVL_OK(server->PickRow(kList, kTypes, 1));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(Column(kList, kValues, 3), (std::vector<std::string>{"Norte", "Sureste"}));
  KVL_OK(server->PickRow(kList, kTypes, 3));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(server->RowCount(kList, kValues), 0);
  KVL_OK(server->PickRow(kList, kTypes, 2));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(Column(kList, kValues, 3), std::vector<std::string>{"Norte"});
  Close(kList);
}

TEST_F(ClassifiersTest, ReportListsEachTypeWithItsValuesInTheListsOrderAndFilter) {
  StoreType(1, "Zona");
  StoreType(2, "Giro");
  StoreType(3, "Region");
  StoreValue(1, 1, "Norte");
  StoreValue(1, 2, "Sur");
  StoreValue(2, 1, "Comercio");
  ui::START(BrowseKVL01100);
  ASSERT_TRUE(server->WaitWindow(kList));

  std::vector<std::string> page = PrintReport(kList, "Preview");
  EXPECT_TRUE(Has(page, "Reporte de clasificadores en orden numérico"));
  const auto at = [&](const std::string& t) { return std::find(page.begin(), page.end(), t) - page.begin(); };
  for (const char* t : {"Zona", "Norte", "Sur", "Giro", "Comercio", "Region"}) EXPECT_TRUE(Has(page, t)) << t;
  EXPECT_LT(at("Zona"), at("Norte"));
  EXPECT_LT(at("Norte"), at("Sur"));
  EXPECT_LT(at("Sur"), at("Giro"));
  EXPECT_LT(at("Giro"), at("Comercio"));
  EXPECT_LT(at("Comercio"), at("Region"));
  // The type line stands left of its values; a type without values prints
  // its line alone (its value number blank).
  const std::vector<report::Page> pages = LastPages();
  ASSERT_FALSE(pages.empty());
  const report::TextItem* zona = Drawn(pages[0], "Zona");
  const report::TextItem* norte = Drawn(pages[0], "Norte");
  ASSERT_TRUE(zona && norte);
  EXPECT_LT(zona->box.x, norte->box.x);
  EXPECT_LT(zona->box.y, norte->box.y);
  EXPECT_EQ(zona->font.weight, 700);
  EXPECT_TRUE(zona->font.italic);
  EXPECT_FALSE(norte->font.italic);
  // The type without values: its line, then an empty value line before the
  // page footer.
  const report::TextItem* region = Drawn(pages[0], "Region");
  const report::TextItem* comercio = Drawn(pages[0], "Comercio");
  ASSERT_TRUE(region && comercio);
  EXPECT_LT(comercio->box.y, region->box.y);
  EXPECT_FALSE(Has(page, "0")) << "a missing value number prints blank";

  // Second tab with a filter: only the types it lets through, by description.
  KVL_OK(server->PickTab(kList, "&2) Por Descripción"));
  KVL_OK(server->Type(kList, "Descripción:", "gi"));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(Column(kList, kTypes, 2), (std::vector<std::string>{"Giro", "Region"}));
  page = PrintReport(kList, "Preview");
  EXPECT_TRUE(Has(page, "Reporte de clasificadores en orden alfabético"));
  EXPECT_TRUE(Has(page, "Comercio"));
  EXPECT_FALSE(Has(page, "Zona"));
  EXPECT_FALSE(Has(page, "Norte"));
  Close(kList);
}

TEST_F(ClassifiersTest, DeletionsRefusedWhileSomethingDependsOnThem) {
  StoreType(1, "Zona");
  StoreValue(1, 1, "Norte");
  StoreValue(1, 2, "Sur");
  StoreType(2, "Giro");
  StoreValue(2, 1, "Comercio");
  // A client carries the value Norte.
  Store(Access::KVL00140, [] {
    CCLA.KVL00141 = 10;
    CCLA.KVL00142 = 1;
    CCLA.KVL00143 = 1;
  });
  ui::START(BrowseKVL01100);
  ASSERT_TRUE(server->WaitWindow(kList));
  ASSERT_TRUE(server->Settle());

  struct Case {
    const char* what;
    int type;               // row of the types list
    int value;              // row of the values list; 0: the type is deleted
    const char* dependant;  // the file named in the refusal; null: deleted
  };
  const Case cases[] = {
      {"a type with values", 2, 0, "KVL01110"},
      {"a type a client carries", 1, 0, "KVL00140"},
      {"a value a client carries", 1, 1, "KVL00140"},
      {"a free value", 1, 2, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    KVL_OK(server->PickRow(kList, kTypes, c.type));
    ASSERT_TRUE(server->Settle());
    if (c.value) KVL_OK(server->PickRow(kList, kValues, c.value));
    KVL_OK(server->Press(kList, c.value ? "?Delete:2" : "&Elimina"));
    EXPECT_EQ(Box("Yes").caption, "Confirmar Eliminación");
    if (c.dependant) {
      const ui::ShownMessage refused = Box();
      EXPECT_EQ(refused.caption, "Error de integridad referencial al eliminar un registro");
      EXPECT_NE(refused.text.find(c.dependant), std::string::npos) << refused.text;
    }
    ASSERT_TRUE(server->Settle());
  }
  EXPECT_EQ(StoredValue(1, 1), "Norte");
  EXPECT_EQ(StoredValue(1, 2), "<none>");
  EXPECT_TRUE(Read(Access::KVL01100, KVL01100::PKID_TIPOCLASIFICADOR, [] { TCLA.KVL01101 = 2; }));
  EXPECT_EQ(Column(kList, kValues, 3), std::vector<std::string>{"Norte"});

  // A changed type id reaches its values and the client's row.
  KVL_OK(server->Press(kList, "&Modifica"));
  ASSERT_TRUE(server->WaitWindow("Modifica Tipo de Clasificador"));
  KVL_OK(server->Type("Modifica Tipo de Clasificador", "Identificador:", "5"));
  KVL_OK(server->Press("Modifica Tipo de Clasificador", "&Acepta"));
  ASSERT_TRUE(server->WaitWindow(kList));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(StoredValue(5, 1), "Norte");
  EXPECT_TRUE(Read(Access::KVL00140, KVL00140::PKCLASIFICADOR, [] {
    CCLA.KVL00141 = 10;
    CCLA.KVL00142 = 5;
  }));
  EXPECT_EQ(Column(kList, kValues, 3), std::vector<std::string>{"Norte"});
  Close(kList);
}

TEST_F(ClassifiersTest, PickersReturnAValueOrAType) {
  StoreType(1, "Zona", "Cobranza");
  StoreType(2, "Giro");
  StoreValue(2, 1, "Comercio");
  StoreValue(2, 2, "Industria");
  GLO.ENTROSUPER = 0;  // a user without the permission "Clasificadores"

  // The value picker: select answers a value with its type; the type buttons
  // and the value buttons are refused to this user.
  {
    PickerRun run;
    // The value chosen as type * 1000 + number.
    run.Start(BrowseKVL01100, [] { return static_cast<long>(MCLA.KVL01111 * 1000 + MCLA.KVL01112); });
    ASSERT_TRUE(server->WaitWindow(kList));
    ASSERT_TRUE(server->Settle());
    EXPECT_FALSE(server->State(kList, "&Selecciona")->hidden);
    EXPECT_TRUE(server->State(kList, "&Selecciona")->disabled) << "type 1 has no values";
    EXPECT_TRUE(server->State(kList, "?Change:2")->disabled) << "no value to change";
    auto refused = [&](const char* action) {
      SCOPED_TRACE(action);
      KVL_OK(server->Press(kList, action));
      const ui::ShownMessage box = Box();
      EXPECT_EQ(box.text, "Verifique sus Permisos de Accesos...");
      EXPECT_EQ(box.caption, "AVISO");
      ASSERT_TRUE(server->Settle());
    };
    for (const char* action : {"&Agrega", "?Insert:2", "&Reporte"}) refused(action);
    // A double click on a type chooses nothing.
    KVL_OK(server->ActivateRow(kList, kTypes, 2));
    ASSERT_TRUE(server->Settle());
    EXPECT_EQ(run.response, -1);
    EXPECT_FALSE(server->State(kList, "&Selecciona")->disabled);
    // Type 2 has values to change, and the change is refused to this user.
    refused("?Change:2");
    KVL_OK(server->PickRow(kList, kValues, 2));
    KVL_OK(server->Press(kList, "&Selecciona"));
    ASSERT_TRUE(run.Wait());
    EXPECT_EQ(run.response, Response::Completed);
    EXPECT_EQ(run.chosen, 2002);
    ASSERT_TRUE(ui::activity::WaitThreadsEnded(std::chrono::seconds(5)));
  }

  // The type picker shows the kind, asks nothing and answers a type.
  PickerRun run;
  run.Start(BrowseKVL01100A, [] { return static_cast<long>(TCLA.KVL01101); });
  ASSERT_TRUE(server->WaitWindow(kList));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(Column(kList, kTypes, 3), (std::vector<std::string>{"Cobranza", "General"}));
  KVL_OK(server->Press(kList, "&Agrega"));
  ASSERT_TRUE(server->WaitWindow("Agrega Tipo de Clasificador"));
  KVL_OK(server->Press("Agrega Tipo de Clasificador", "&Cancela"));
  ASSERT_TRUE(server->WaitWindow(kList));
  ASSERT_TRUE(server->Settle());
  KVL_OK(server->PickRow(kList, kTypes, 2));
  KVL_OK(server->Press(kList, "&Selecciona"));
  ASSERT_TRUE(run.Wait());
  EXPECT_EQ(run.response, Response::Completed);
  EXPECT_EQ(run.chosen, 2);
  ASSERT_TRUE(ui::activity::WaitThreadsEnded(std::chrono::seconds(5)));
}

}  // namespace
}  // namespace kvl::test
