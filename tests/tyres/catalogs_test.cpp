// The four tyre catalogs as a user keeps them: rows added through the form,
// a description repeated in other letters refused, the report titled by
// the tab, an id change carried to the tyres and a row a tyre names kept.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "runtime/abc/error/request.h"
#include "tests/tyres/tyres_fixture.h"
#include "tyres/tyres.h"

namespace kvl::test::catalogs_test {
namespace {

struct CatalogCase {
  const char* label;
  void (*list)();
  AccessRef table;
  const char* title;
  const char* insertTitle;
  const char* changeTitle;
  const char* reportStem;
  std::function<void(Tyre&, ULONG)> names;  // the tyre's field naming the row
  std::function<ULONG()> named;             // that field of the stored tyre
};

const std::vector<CatalogCase>& Cases() {
  static const std::vector<CatalogCase> cases = {
      {"KVL04200", BrowseKVL04200, Access::KVL04200, "Marcas", "Agrega Marca", "Modifica Marca",
       "Reporte de marcas de llantas", [](Tyre& t, ULONG id) { t.brand = id; }, [] { return LLAN.KVL04105; }},
      {"KVL04300", BrowseKVL04300, Access::KVL04300, "Modelos de Llantas", "Agrega Modelo de Llanta",
       "Modifica Modelo de Llanta", "Reporte de modelos de llantas", [](Tyre& t, ULONG id) { t.model = id; },
       [] { return LLAN.KVL04106; }},
      {"KVL04400", BrowseKVL04400, Access::KVL04400, "Medidas de Llantas", "Agrega Medida de Llanta",
       "Modifica Medida de Llanta", "Reporte de medidas de llantas", [](Tyre& t, ULONG id) { t.size = id; },
       [] { return LLAN.KVL04107; }},
      {"KVL04500", BrowseKVL04500, Access::KVL04500, "Tipos de Piso", "Agrega Tipo de Piso",
       "Modifica Tipo de Piso", "Reporte de tipos de piso", [](Tyre& t, ULONG id) { t.tread = id; },
       [] { return LLAN.KVL04108; }},
  };
  return cases;
}

class TyreCatalogsTest : public TyresTest {
 protected:
  std::vector<std::string> Descriptions(AccessRef table) {
    const storage::TableDesc& t = table.table();
    return Rows<std::string>(table, t.stored().keys[0], [&] {
      return std::to_string(t.stored().fields[0].getInt(table->Buffer())) + " " +
             std::string(text::Clip(t.stored().fields[1].getText(table->Buffer())));
    });
  }
};

// Each list numbers the rows its form adds, refuses a description that only
// differs in case, prints "en orden numérico" on the first tab and only the
// rows the description locator keeps "en orden alfabético" on the second.
TEST_F(TyreCatalogsTest, EachCatalogAddsRefusesARepeatAndPrintsByTab) {
  for (const CatalogCase& c : Cases()) {
    SCOPED_TRACE(c.label);
    ui::START(c.list);
    ASSERT_TRUE(server->WaitWindow(c.title));
    ASSERT_TRUE(server->Settle());
    EXPECT_TRUE(server->State(c.title, "&Reporte")->disabled) << "an empty list prints nothing";
    for (const char* name : {"Radial", "Convencional", "Mixta"}) {
      KVL_OK(server->Press(c.title, "&Agrega"));
      ASSERT_TRUE(server->WaitWindow(c.insertTitle));
      KVL_OK(server->Type(c.insertTitle, "Descripción:", name));
      KVL_OK(server->Press(c.insertTitle, "&Acepta"));
      ASSERT_TRUE(server->WaitWindow(c.title));
      ASSERT_TRUE(server->Settle());
    }
    EXPECT_EQ(Descriptions(c.table), (std::vector<std::string>{"1 Radial", "2 Convencional", "3 Mixta"}));

    KVL_OK(server->Press(c.title, "&Agrega"));
    ASSERT_TRUE(server->WaitWindow(c.insertTitle));
    KVL_OK(server->Type(c.insertTitle, "Descripción:", "RADIAL"));
    KVL_OK(server->Press(c.insertTitle, "&Acepta"));
    EXPECT_EQ(Box().text, "Agregar este registro crearía un duplicado en la llave: Por Descripción");
    ASSERT_TRUE(server->Settle());
    EXPECT_TRUE(server->IsOpen(c.insertTitle)) << "the form stays open with the values typed";
    KVL_OK(server->Press(c.insertTitle, "&Cancela"));
    Box("Yes");
    ASSERT_TRUE(server->WaitWindow(c.title));
    ASSERT_TRUE(server->Settle());

    EXPECT_TRUE(Has(PrintReport(c.title), std::string(c.reportStem) + " en orden numérico"));
    KVL_OK(server->PickTab(c.title, "&2) Por Descripción"));
    KVL_OK(server->Type(c.title, "Descripción:", "ia"));
    ASSERT_TRUE(server->Settle());
    EXPECT_TRUE(Has(PrintReport(c.title), std::string(c.reportStem) + " en orden alfabético"));
    const std::vector<std::string> lines = PrintedAfter("Descripción");
    ASSERT_GE(lines.size(), 1u);
    EXPECT_EQ(lines[0], "1 Radial") << "only the rows whose description holds the text";
    EXPECT_EQ(lines.size() > 1 ? lines[1].rfind("Kavrel", 0) : 0u, 0u) << "Mixta and Convencional are left out";
    Finish(c.title);
  }
}

// A row a tyre names is not deleted, its changed id moves the tyre, and a
// row no tyre names is deleted after the confirmation; a change opens the
// form without asking anything first.
TEST_F(TyreCatalogsTest, EachCatalogCarriesItsIdToTheTyresAndKeepsARowInUse) {
  for (const CatalogCase& c : Cases()) {
    SCOPED_TRACE(c.label);
    Empty(Access::KVL04100);
    StoreCatalog(c.table, 3, "Radial");
    StoreCatalog(c.table, 4, "Sin uso");
    Tyre t{.id = 1, .serial = "S-1"};
    c.names(t, 3);
    StoreTyre(t);
    ui::START(c.list);
    ASSERT_TRUE(server->WaitWindow(c.title));
    ASSERT_TRUE(server->Settle());
    KVL_OK(server->Press(c.title, "&Elimina"));
    Box("Yes");
    EXPECT_EQ(Box().caption, "Error de integridad referencial al eliminar un registro");
    ASSERT_TRUE(server->Settle());
    KVL_OK(server->Press(c.title, "&Modifica"));
    ASSERT_TRUE(server->WaitWindow(c.changeTitle));
    KVL_OK(server->Type(c.changeTitle, "Identificador:", "12"));
    KVL_OK(server->Press(c.changeTitle, "&Acepta"));
    ASSERT_TRUE(server->WaitWindow(c.title));
    ASSERT_TRUE(server->Settle());
    ASSERT_TRUE(ReadTyre(1));
    EXPECT_EQ(c.named(), 12u);
    KVL_OK(server->PickRow(c.title, "?Browse:1", 1));
    EXPECT_EQ(Cell(c.title, 1, 1), "4");
    KVL_OK(server->Press(c.title, "&Elimina"));
    Box("Yes");
    ASSERT_TRUE(server->Settle());
    EXPECT_EQ(Descriptions(c.table), (std::vector<std::string>{"12 Radial"}));
    Finish(c.title);
  }
}

// As a picker each list answers the row chosen in its buffer, and 2 when
// closed without a choice.
TEST_F(TyreCatalogsTest, EachPickerAnswersTheChosenRow) {
  for (const CatalogCase& c : Cases()) {
    SCOPED_TRACE(c.label);
    StoreCatalog(c.table, 5, "Radial");
    StoreCatalog(c.table, 8, "Mixta");
    const storage::FieldDesc& id = c.table.table().stored().fields[0];
    for (const bool choose : {true, false}) {
      PickerRun picker;
      picker.Start(c.list, [&] { return static_cast<long>(id.getInt(c.table->Buffer())); });
      ASSERT_TRUE(server->WaitWindow(c.title));
      ASSERT_TRUE(server->Settle());
      if (choose) {
        KVL_OK(server->PickRow(c.title, "?Browse:1", 2));
        KVL_OK(server->Press(c.title, "&Selecciona"));
      } else {
        KVL_OK(server->Press(c.title, "&Cierra"));
      }
      ASSERT_TRUE(picker.Wait());
      EXPECT_EQ(picker.response, choose ? Response::Completed : Response::Cancelled);
      if (choose) { EXPECT_EQ(picker.chosen, 8); }
      ASSERT_TRUE(ui::activity::WaitThreadsEnded(std::chrono::seconds(10)));
    }
  }
}

}  // namespace
}  // namespace kvl::test
