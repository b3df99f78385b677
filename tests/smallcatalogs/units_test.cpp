// Units of measure over the table and over its second buffer: the same
// list, form and report; the first unit numbered 1 with factor 1; a unit an
// article, price or tool names is kept, and its changed number carried.
#include <gtest/gtest.h>

#include "common/catalogs/catalogs.h"
#include "runtime/abc/browse/browse.h"
#include "tests/smallcatalogs/small_catalogs.h"
#include "tables/catalogs.h"

namespace kvl::test::units_test {
namespace {

const std::string kUnits = "Unidades de Medida";

class UnitsTest : public SmallCatalogTest {
 protected:
  void StoreUnit(ULONG id, const std::string& name) {
    Store(Access::KVL00900, [&] {
      UDEM.KVL00901 = id;
      UDEM.KVL00902 = name;
      UDEM.KVL00903 = Number::Parse("1");
    });
  }
  std::vector<std::string> Units() {
    return Rows<std::string>(Access::KVL00900, KVL00900::PKID_UDEM, [] {
      return std::to_string(UDEM.KVL00901) + " " + std::string(text::Clip(UDEM.KVL00902.View())) + " " +
             UDEM.KVL00903.ToString();
    });
  }
};

struct Over {
  std::string name;
  void (*list)();
  AccessRef table;
  std::function<long()> chosen;  // the unit left in the list's buffer
};
const Over kOver[] = {
    {"KVL00900", BrowseKVL00900, Access::KVL00900, [] { return static_cast<long>(UDEM.KVL00901); }},
    {"KVL00910", BrowseKVL00910, Access::KVL00910, [] { return static_cast<long>(AUDEM.KVL00901); }},
};

// Either list: its tabs and report titles, the first unit numbered 1 with
// factor 1, a repeated description refused, the report of the filtered
// description order printing only the rows shown.
TEST_F(UnitsTest, EitherListNumbersPrintsAndRefusesARepeatedDescription) {
  for (const Over& o : kOver) {
    SCOPED_TRACE(o.name);
    Empty(Access::KVL00900);
    ui::START(o.list);
    ASSERT_TRUE(server->WaitWindow(kUnits));
    ASSERT_TRUE(server->Settle());
    EXPECT_EQ(server->Tab(kUnits).text, "&1) Por Identificador");
    ASSERT_TRUE(server->State(kUnits, "&Reporte"));
    EXPECT_TRUE(server->State(kUnits, "&Reporte")->disabled);
    EXPECT_TRUE(server->State(kUnits, "&Selecciona")->hidden);
    for (const char* name : {"Pieza", "Litro", "Kilogramo"}) {
      KVL_OK(server->Press(kUnits, "&Agrega"));
      ASSERT_TRUE(server->WaitWindow("Agrega Unidad de Medida"));
      KVL_OK(server->Type("Agrega Unidad de Medida", "Descripción:", name));
      KVL_OK(server->Press("Agrega Unidad de Medida", "&Acepta"));
      ASSERT_TRUE(server->WaitWindow(kUnits));
      ASSERT_TRUE(server->Settle());
    }
    EXPECT_EQ(Units(), (std::vector<std::string>{"1 Pieza 1.000", "2 Litro 1.000", "3 Kilogramo 1.000"}));
    EXPECT_TRUE(Has(PrintReport(kUnits), "Reporte de Unidades de Medida en orden numérico"));

    KVL_OK(server->Press(kUnits, "&Agrega"));
    ASSERT_TRUE(server->WaitWindow("Agrega Unidad de Medida"));
    KVL_OK(server->Type("Agrega Unidad de Medida", "Descripción:", "LITRO"));
    KVL_OK(server->Press("Agrega Unidad de Medida", "&Acepta"));
    EXPECT_EQ(Box().text, "Agregar este registro crearía un duplicado en la llave: Por Descripción");
    ASSERT_TRUE(server->Settle());
    KVL_OK(server->Press("Agrega Unidad de Medida", "&Cancela"));
    Box("Yes");
    ASSERT_TRUE(server->WaitWindow(kUnits));

    KVL_OK(server->PickTab(kUnits, "&2) Por Descripción"));
    KVL_OK(server->Type(kUnits, "Descripción:", "l"));
    ASSERT_TRUE(server->Settle());
    const std::vector<std::string> printed = PrintReport(kUnits);
    EXPECT_TRUE(Has(printed, "Reporte de Unidades de Medida en orden alfabético"));
    const std::vector<std::string> lines = PrintedAfter("Descripción");
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 2),
              (std::vector<std::string>{"3 Kilogramo", "2 Litro"}));
    EXPECT_EQ(lines[2].rfind("Kavrel", 0), 0u) << "the page's foot follows: " << lines[2];
    Finish(kUnits);
  }
}

// As pickers both answer the unit chosen in their own buffer, and no user
// needs an option for them.
TEST_F(UnitsTest, EitherPickerAnswersInItsOwnBufferWithoutAskingAnOption) {
  StoreUnit(1, "Pieza");
  StoreUnit(2, "Litro");
  GLO.ENTROSUPER = 0;
  for (const Over& o : kOver) {
    SCOPED_TRACE(o.name);
    PickerRun picker;
    picker.Start(o.list, o.chosen);
    ASSERT_TRUE(server->WaitWindow(kUnits));
    ASSERT_TRUE(server->Settle());
    KVL_OK(server->Press(kUnits, "&Agrega"));
    ASSERT_TRUE(server->WaitWindow("Agrega Unidad de Medida"));
    KVL_OK(server->Press("Agrega Unidad de Medida", "&Cancela"));
    ASSERT_TRUE(server->WaitWindow(kUnits));
    KVL_OK(server->PickRow(kUnits, "?Browse:1", 2));
    KVL_OK(server->Press(kUnits, "&Selecciona"));
    ASSERT_TRUE(picker.Wait());
    EXPECT_EQ(picker.response, Response::Completed);
    EXPECT_EQ(picker.chosen, 2);
    ASSERT_TRUE(ui::activity::WaitThreadsEnded(std::chrono::seconds(10)));
  }
}

// Through either buffer a unit that an article, an article price or a tool
// names is not deleted, and its changed number moves them all.
TEST_F(UnitsTest, EitherListKeepsAUnitInUseAndCarriesItsChangedNumber) {
  const storage::TableDesc& units = Access::KVL00900.table();
  for (const Over& o : kOver) {
    SCOPED_TRACE(o.name);
    Empty(Access::KVL00900);
    StoreUnit(1, "Pieza");
    StoreDependants(units, 1);
    ui::START(o.list);
    ASSERT_TRUE(server->WaitWindow(kUnits));
    ASSERT_TRUE(server->Settle());
    KVL_OK(server->Press(kUnits, "&Elimina"));
    Box("Yes");
    EXPECT_EQ(Box().caption, "Error de integridad referencial al eliminar un registro");
    ASSERT_TRUE(server->Settle());
    EXPECT_EQ(Units(), (std::vector<std::string>{"1 Pieza 1.000"}));
    KVL_OK(server->Press(kUnits, "&Modifica"));
    ASSERT_TRUE(server->WaitWindow("Modifica Unidad de Medida"));
    KVL_OK(server->Type("Modifica Unidad de Medida", "Identificador:", "6"));
    KVL_OK(server->Press("Modifica Unidad de Medida", "&Acepta"));
    ASSERT_TRUE(server->WaitWindow(kUnits));
    ASSERT_TRUE(server->Settle());
    EXPECT_EQ(DependantIds(units), DependantIdsAll(units, 6));
    Finish(kUnits);
  }
}

}  // namespace
}  // namespace kvl::test
