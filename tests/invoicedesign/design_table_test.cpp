// The electronic-invoice design list and its row form, driven as a user
// drives them: the new row's values, the value control that follows the data
// source, the field checks, the two tabs and the reports' titles.
#include <gtest/gtest.h>

#include "common/cfd/design_table.h"
#include "runtime/ui/model.h"
#include "tests/smallcatalogs/small_catalogs.h"
#include "tables/einvoice_design.h"

namespace kvl::test::design_table_test {
namespace {

const std::string kList = "Diseño de Comprobante Fiscal Digital", kAdd = "Agrega Registro",
                  kChange = "Modifica Registro";

class DesignTableTest : public SmallCatalogTest {
 protected:
  void StoreRow(ULONG order, const std::string& source, const std::string& value, ULONG position,
                const std::string& use = "Requerido") {
    Store(Access::KVL02500, [&] {
      TCFD.KVL02501 = order;
      TCFD.KVL02502 = "Emisor";
      TCFD.KVL02503 = source;
      TCFD.KVL02505 = "a" + std::to_string(order);
      TCFD.KVL02506 = value;
      TCFD.KVL02507 = position;
      TCFD.KVL02508 = use;
    });
  }
  std::vector<std::string> Stored() {
    return Rows<std::string>(Access::KVL02500, KVL02500::PKID_CFD, [] {
      return std::to_string(TCFD.KVL02501) + " " + std::string(TCFD.KVL02503.Clip()) + " " +
             std::string(TCFD.KVL02505.Clip()) + " " + std::string(TCFD.KVL02506.Clip()) + " " +
             std::to_string(TCFD.KVL02507) + " " + std::string(TCFD.KVL02508.Clip());
    });
  }
  // The detail lines of the last report, under the captions and above the foot.
  std::vector<std::string> PrintedRows() {
    std::vector<std::string> rows;
    for (const std::string& l : PrintedAfter("Tipo de Uso")) {
      if (l.rfind("Kavrel", 0) == 0) break;
      rows.push_back(l);
    }
    return rows;
  }
  void Open() {
    ui::START(BrowseKVL02500);
    ASSERT_TRUE(server->WaitWindow(kList));
    ASSERT_TRUE(server->Settle());
  }
  void OpenForm(const std::string& button, const std::string& title) {
    KVL_OK(server->Press(kList, button));
    ASSERT_TRUE(server->WaitWindow(title));
    ASSERT_TRUE(server->Settle());
  }
  // The value controls as shown: which one is, and the names offered.
  struct ValueShown {
    bool entry = false, names = false;
    std::vector<std::string> items;
    std::string chosen;
  };
  ValueShown Value(const std::string& title) {
    ValueShown v;
    const auto entry = server->State(title, "TCFD:KVL02506");
    const auto names = server->State(title, "?Valores");
    EXPECT_TRUE(entry && names);
    if (!entry || !names) return v;
    // Shown means visible and enabled; the other one must be neither.
    v.entry = !entry->hidden && !entry->disabled;
    v.names = !names->hidden && !names->disabled;
    EXPECT_EQ(entry->hidden, entry->disabled);
    EXPECT_EQ(names->hidden, names->disabled);
    if (const auto model = server->Snapshot(title))
      ui::ForEachControl(*model, [&v](const ui::Control& c) {
        if (c.name == "?Valores") {
          v.items = c.items;
          v.chosen = c.value;
        }
        return true;
      });
    return v;
  }
};

// A new row proposes the next order, "Fijo" and "Requerido" with the entry
// shown; choosing a source offers its names and a name picked is the value,
// which stays as the source changes until another is picked or typed.
TEST_F(DesignTableTest, NewRowAndTheValueControlFollowingTheSource) {
  Open();
  OpenForm("&Agrega", kAdd);
  EXPECT_EQ(Shown(kAdd, "Orden:"), "1");
  KVL_OK(server->Press(kAdd, "&Cancela"));
  ASSERT_TRUE(server->WaitWindow(kList));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(Count(Access::KVL02500), 0);
  Finish(kList);

  StoreRow(4, "Fijo", "3.2", 0);
  Open();
  OpenForm("&Agrega", kAdd);
  EXPECT_EQ(Shown(kAdd, "Orden:"), "5");
  EXPECT_EQ(Shown(kAdd, "Origen de Datos:"), "Fijo");
  EXPECT_EQ(Shown(kAdd, "Tipo de Uso:"), "Requerido");
  ValueShown v = Value(kAdd);
  EXPECT_TRUE(v.entry);
  EXPECT_FALSE(v.names);
  EXPECT_FALSE(server->PickEntry(kAdd, "?Valores", "Razón Social").ok);  // not while hidden

  KVL_OK(server->PickEntry(kAdd, "Origen de Datos:", "Empresa"));
  ASSERT_TRUE(server->Settle());
  v = Value(kAdd);
  EXPECT_FALSE(v.entry);
  EXPECT_TRUE(v.names);
  ASSERT_EQ(v.items.size(), 22u);
  EXPECT_EQ(v.chosen, "");
  KVL_OK(server->PickEntry(kAdd, "?Valores", "Razón Social"));
  ASSERT_TRUE(server->Settle());
  // Back to "Fijo": the entry shows the name; back again, the name is chosen.
  KVL_OK(server->PickEntry(kAdd, "Origen de Datos:", "Fijo"));
  ASSERT_TRUE(server->Settle());
  v = Value(kAdd);
  EXPECT_TRUE(v.entry);
  EXPECT_FALSE(v.names);
  EXPECT_EQ(Shown(kAdd, "TCFD:KVL02506"), "Razón Social");
  KVL_OK(server->PickEntry(kAdd, "Origen de Datos:", "Empresa"));
  ASSERT_TRUE(server->Settle());
  v = Value(kAdd);
  EXPECT_TRUE(v.names);
  EXPECT_EQ(v.chosen, "Razón Social");
  // Another source without that name shows none chosen, and the value is kept.
  KVL_OK(server->PickEntry(kAdd, "Origen de Datos:", "Embarques"));
  ASSERT_TRUE(server->Settle());
  v = Value(kAdd);
  EXPECT_EQ(v.items.size(), 16u);
  EXPECT_EQ(v.chosen, "");
  KVL_OK(server->PickEntry(kAdd, "Origen de Datos:", "Empresa"));
  KVL_OK(server->Type(kAdd, "Atributo:", "nombre"));
  KVL_OK(server->Type(kAdd, "Orden en la Cadena Original:", "3"));
  KVL_OK(server->Press(kAdd, "&Acepta"));
  ASSERT_TRUE(server->WaitWindow(kList));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(Stored(), (std::vector<std::string>{"4 Fijo a4 3.2 0 Requerido", "5 Empresa nombre Razón Social 3 Requerido"}));

  // A typed value is the value of a fixed row.
  KVL_OK(server->PickRow(kList, "?Browse:1", 2));
  OpenForm("&Modifica", kChange);
  EXPECT_TRUE(Value(kChange).names);
  KVL_OK(server->PickEntry(kChange, "Origen de Datos:", "Fijo"));
  KVL_OK(server->Type(kChange, "TCFD:KVL02506", "Transportes Uno"));
  KVL_OK(server->Press(kChange, "&Acepta"));
  ASSERT_TRUE(server->WaitWindow(kList));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(Stored().at(1), "5 Fijo nombre Transportes Uno 3 Requerido");
  Finish(kList);
}

// A stored row opens with the names of its source, its value chosen.
TEST_F(DesignTableTest, AStoredRowOffersTheNamesOfItsSource) {
  StoreRow(1, "Embarques", "Flete", 0);
  StoreRow(2, "Detalle de Documentos", "Peso en Kgs.", 0);
  for (const auto& [mode, lines] : {std::pair{1, 24u}, {0, 6u}}) {
    SCOPED_TRACE(mode);
    GLO.SIS[3] = static_cast<BYTE>(mode);
    Open();
    OpenForm("&Modifica", kChange);
    ValueShown v = Value(kChange);
    EXPECT_FALSE(v.entry);
    EXPECT_TRUE(v.names);
    EXPECT_EQ(v.items.size(), 16u);
    EXPECT_EQ(v.chosen, "Flete");
    KVL_OK(server->PickEntry(kChange, "Origen de Datos:", "Detalle de Documentos"));
    ASSERT_TRUE(server->Settle());
    v = Value(kChange);
    EXPECT_EQ(v.items.size(), lines);
    KVL_OK(server->Press(kChange, "&Cancela"));
    Box("Yes");
    ASSERT_TRUE(server->WaitWindow(kList));
    Finish(kList);
  }
  EXPECT_EQ(Stored().at(0), "1 Embarques a1 Flete 0 Requerido");
}

// A source or use outside its list is refused by name with the list, and
// the form stays open until a listed one is chosen.
TEST_F(DesignTableTest, ValuesOutsideTheirListsAreRefused) {
  struct Case {
    std::string source, use;
    std::string field, list, pickControl, pick;
  };
  const std::string sources =
      "'Fijo','Empresa','Tipo de Documentos','Cliente que Paga','Remitente','Destinatario','Maestro de "
      "Documentos','Detalle de Documentos','Embarques'";
  const Case cases[] = {
      {"Otro", "Requerido", "Origen de Datos", sources, "Origen de Datos:", "Remitente"},
      {"", "Opcional", "Origen de Datos", sources, "Origen de Datos:", "Fijo"},
      {"Fijo", "Siempre", "Tipo de Uso", "'Requerido','Opcional'", "Tipo de Uso:", "Opcional"},
  };
  ULONG order = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source + "/" + c.use);
    StoreRow(++order, c.source, "x", 0, c.use);
    Open();
    KVL_OK(server->PickRow(kList, "?Browse:1", static_cast<int>(order)));
    OpenForm("&Modifica", kChange);
    KVL_OK(server->Press(kChange, "&Acepta"));
    const ui::ShownMessage refused = Box();
    EXPECT_EQ(refused.caption, "Error de Valores");
    EXPECT_EQ(refused.text, "El valor de " + c.field + " debe estar contenido en: " + c.list + ".");
    ASSERT_TRUE(server->Settle());
    EXPECT_TRUE(server->IsOpen(kChange));
    KVL_OK(server->PickEntry(kChange, c.pickControl, c.pick));
    KVL_OK(server->Press(kChange, "&Acepta"));
    ASSERT_TRUE(server->WaitWindow(kList));
    ASSERT_TRUE(server->Settle());
    EXPECT_FALSE(server->IsOpen(kChange));
    Finish(kList);
  }
  EXPECT_EQ(Stored(), (std::vector<std::string>{"1 Remitente a1 x 0 Requerido", "2 Fijo a2 x 0 Opcional",
                                                "3 Fijo a3 x 0 Opcional"}));
}

// The first tab lists every row by order, the second only the rows of the
// original string by their position; each report is titled by its tab and
// prints what its tab lists. The rows keep the list's plain colours.
TEST_F(DesignTableTest, TabsAndReportTitles) {
  StoreRow(1, "Fijo", "3.2", 0);
  StoreRow(2, "Empresa", "Razón Social", 2);
  StoreRow(3, "Empresa", "GLN", 1);
  StoreRow(4, "Fijo", "ingreso", 1, "Opcional");
  Open();
  EXPECT_EQ(Column(kList, 1), (std::vector<std::string>{"1", "2", "3", "4"}));
  EXPECT_EQ(Column(kList, 7), (std::vector<std::string>{"0", "2", "1", "1"}));
  const auto first = server->Row(kList, "?Browse:1", 1), second = server->Row(kList, "?Browse:1", 2);
  ASSERT_TRUE(first && second);
  EXPECT_EQ(first->cells.at(1).background, second->cells.at(1).background);

  EXPECT_TRUE(Has(PrintReport(kList), "Reporte de Diseño de Comprobante Fiscal Digital"));
  EXPECT_EQ(PrintedRows(), (std::vector<std::string>{"1 Emisor a1 Fijo 3.2 0 Requerido",
                                                     "2 Emisor a2 Empresa Razón Social 2 Requerido",
                                                     "3 Emisor a3 Empresa GLN 1 Requerido",
                                                     "4 Emisor a4 Fijo ingreso 1 Opcional"}));
  KVL_OK(server->PickTab(kList, "&2) Por Cadena Original"));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(Column(kList, 7), (std::vector<std::string>{"1", "1", "2"}));
  EXPECT_EQ(Column(kList, 6), (std::vector<std::string>{"GLN", "ingreso", "Razón Social"}));
  EXPECT_TRUE(Has(PrintReport(kList), "Reporte de Diseño de Cadena Original"));
  EXPECT_EQ(PrintedRows(), (std::vector<std::string>{"3 Emisor a3 Empresa GLN 1 Requerido",
                                                     "4 Emisor a4 Fijo ingreso 1 Opcional",
                                                     "2 Emisor a2 Empresa Razón Social 2 Requerido"}));
  Finish(kList);
}

// An order another row has is refused as a duplicate of "Por Secuencia";
// deleting removes the one row after the confirmation.
TEST_F(DesignTableTest, RepeatedOrderAndDeletion) {
  StoreRow(1, "Fijo", "3.2", 1);
  StoreRow(2, "Fijo", "ingreso", 2);
  Open();
  OpenForm("&Agrega", kAdd);
  KVL_OK(server->Type(kAdd, "Orden:", "2"));
  KVL_OK(server->Press(kAdd, "&Acepta"));
  const ui::ShownMessage duplicate = Box();
  EXPECT_EQ(duplicate.text, "Agregar este registro crearía un duplicado en la llave: Por Secuencia");
  ASSERT_TRUE(server->Settle());
  EXPECT_TRUE(server->IsOpen(kAdd));
  KVL_OK(server->Press(kAdd, "&Cancela"));
  Box("Yes");
  ASSERT_TRUE(server->WaitWindow(kList));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(Count(Access::KVL02500), 2);

  KVL_OK(server->PickRow(kList, "?Browse:1", 1));
  KVL_OK(server->Press(kList, "&Elimina"));
  const ui::ShownMessage confirm = Box("Yes");
  EXPECT_EQ(confirm.caption, "Confirmar Eliminación");
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(Stored(), (std::vector<std::string>{"2 Fijo a2 ingreso 2 Requerido"}));
  EXPECT_EQ(Column(kList, 1), (std::vector<std::string>{"2"}));
  Finish(kList);
}

}  // namespace
}  // namespace kvl::test
