// Warehouse movement types: the switch rules as a table of cases and as the
// form shows them, the list drawing entries apart, and the movement types'
// report printing name, nature and id.
#include <gtest/gtest.h>

#include "common/catalogs/movement_types.h"
#include "runtime/abc/browse/browse.h"
#include "tests/smallcatalogs/small_catalogs.h"
#include "tables/articles.h"

namespace kvl::test::movement_types_test {
namespace {

const std::string kTypes = "Tipos de Movimientos", kAdd = "Agrega Tipo de Movimiento";

// The switches written as letters: E entry, P purchase, U units, V values,
// C cost, R return, S supplier; and the disabled ones as p, c, r.
MovementSwitches Switches(const std::string& on) {
  MovementSwitches s;
  s.entry = on.find('E') != std::string::npos;
  s.purchase = on.find('P') != std::string::npos;
  s.units = on.find('U') != std::string::npos;
  s.values = on.find('V') != std::string::npos;
  s.cost = on.find('C') != std::string::npos;
  s.isReturn = on.find('R') != std::string::npos;
  s.supplier = on.find('S') != std::string::npos;
  return s;
}
std::string Letters(const SwitchesShown& shown) {
  const MovementSwitches& s = shown.switches;
  std::string out;
  for (const auto& [on, letter] : {std::pair{s.entry, 'E'}, {s.purchase, 'P'}, {s.units, 'U'}, {s.values, 'V'},
                                   {s.cost, 'C'}, {s.isReturn, 'R'}, {s.supplier, 'S'}})
    if (on) out += letter;
  out += ' ';
  for (const auto& [off, letter] : {std::pair{shown.purchaseOff, 'p'}, {shown.costOff, 'c'}, {shown.returnOff, 'r'}})
    if (off) out += letter;
  return out;
}

// The reaction to the switch changed (its new value already in the
// switches), then the rules.
TEST(MovementRules, ReactionsThenRules) {
  struct Case {
    std::string before;
    std::optional<MovementSwitch> changed;
    std::string after;
  };
  using S = MovementSwitch;
  const Case cases[] = {
      {"EUV", std::nullopt, "EUV "},           // a new type: all enabled
      {"EUVC", std::nullopt, "EUVC "},
      {"UVP", S::Nature, "UV p"},              // an issue is never a purchase
      {"EUV", S::Nature, "EUV "},              // back to an entry: enabled, still clear
      {"EV", S::Units, "EV cr"},               // units cleared with values kept
      {"EPVCS", S::Units, "EVS cr"},           // units cleared: no purchase, no cost
      {"E", S::Units, "EV cr"},                // units cleared without values: values set
      {"E", S::Values, "EU cr"},               // and the other way
      {"EPUS", S::Values, "EUS cr"},
      {"EPR", S::Purchase, "EPUVS c"},         // a purchase: units, values, supplier, no return, no cost
      {"EPUVC", S::Purchase, "EPUVS c"},
      {"EPUVSR", S::Return, "EUVRS "},         // a return is no purchase
      {"EPUV", S::Supplier, "EUV "},           // no supplier, no purchase
      {"EUVCR", S::Supplier, "EUVCR "},
      {"EUCR", std::nullopt, "EU cr"},         // without values neither cost nor return stays
      {"EVCR", std::nullopt, "EV cr"},
      {"UVCR", S::Nature, "UVCR p"},           // an issue keeps cost and return
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.before);
    EXPECT_EQ(Letters(ApplyMovementRules(Switches(c.before), c.changed)), c.after);
  }
}

class MovementTypesTest : public SmallCatalogTest {
 protected:
  void StoreType(ULONG id, const std::string& name, const std::string& nature, ULONG order) {
    Store(Access::KVL05700, [&] {
      TMALM.KVL05701 = id;
      TMALM.KVL05702 = name;
      TMALM.KVL05703 = nature;
      TMALM.KVL05706 = 1;
      TMALM.KVL05707 = 1;
      TMALM.KVL05713 = order;
    });
  }
  bool Checked(const std::string& box) {
    const auto s = server->State(kAdd, box);
    return s && s->checked;
  }
  bool Disabled(const std::string& box) {
    const auto s = server->State(kAdd, box);
    return s && s->disabled;
  }
};

// The form: a new type is an entry with units and values; the switches
// react as the user sets them; what is saved is what the form shows.
TEST_F(MovementTypesTest, TheFormsSwitchesFollowTheRules) {
  ui::START(BrowseKVL05700);
  ASSERT_TRUE(server->WaitWindow(kTypes));
  ASSERT_TRUE(server->Settle());
  KVL_OK(server->Press(kTypes, "&Agrega"));
  ASSERT_TRUE(server->WaitWindow(kAdd));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(Shown(kAdd, "Tipo de Movimiento:"), "Entrada");
  EXPECT_TRUE(Checked("¿ Contiene Unidades ?"));
  EXPECT_TRUE(Checked("¿ Contiene Valores ?"));
  EXPECT_FALSE(Checked("¿ Es Entrada por Compra ?"));
  EXPECT_FALSE(Disabled("¿ Es Entrada por Compra ?"));

  // A purchase: supplier set, cost off and disabled.
  KVL_OK(server->SetCheck(kAdd, "¿ Desea Cálculo del Costo ?", true));
  KVL_OK(server->SetCheck(kAdd, "¿ Es Entrada por Compra ?", true));
  ASSERT_TRUE(server->Settle());
  EXPECT_TRUE(Checked("¿ Ent / Sal por Proveedor ?"));
  EXPECT_FALSE(Checked("¿ Desea Cálculo del Costo ?"));
  EXPECT_TRUE(Disabled("¿ Desea Cálculo del Costo ?"));
  // An issue: no purchase, and the switch disabled; back to an entry it is
  // enabled and still clear.
  KVL_OK(server->PickEntry(kAdd, "Tipo de Movimiento:", "Salida"));
  ASSERT_TRUE(server->Settle());
  EXPECT_FALSE(Checked("¿ Es Entrada por Compra ?"));
  EXPECT_TRUE(Disabled("¿ Es Entrada por Compra ?"));
  EXPECT_FALSE(Disabled("¿ Desea Cálculo del Costo ?"));
  KVL_OK(server->PickEntry(kAdd, "Tipo de Movimiento:", "Entrada"));
  ASSERT_TRUE(server->Settle());
  EXPECT_FALSE(Checked("¿ Es Entrada por Compra ?"));
  EXPECT_FALSE(Disabled("¿ Es Entrada por Compra ?"));
  // Values cleared: no cost nor return.
  KVL_OK(server->SetCheck(kAdd, "¿ Es una Devolución ?", true));
  KVL_OK(server->SetCheck(kAdd, "¿ Contiene Valores ?", false));
  ASSERT_TRUE(server->Settle());
  EXPECT_FALSE(Checked("¿ Es una Devolución ?"));
  EXPECT_TRUE(Disabled("¿ Es una Devolución ?"));
  EXPECT_TRUE(Checked("¿ Contiene Unidades ?"));
  // Units cleared too: values come back.
  KVL_OK(server->SetCheck(kAdd, "¿ Contiene Unidades ?", false));
  ASSERT_TRUE(server->Settle());
  EXPECT_TRUE(Checked("¿ Contiene Valores ?"));

  KVL_OK(server->Type(kAdd, "Identificador:", "20"));
  KVL_OK(server->Type(kAdd, "Descripción:", "Ajuste"));
  KVL_OK(server->Press(kAdd, "&Acepta"));
  ASSERT_TRUE(server->WaitWindow(kTypes));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(Rows<std::string>(Access::KVL05700, KVL05700::PKID_TMALMACEN,
                              [] {
                                return std::to_string(TMALM.KVL05701) + " " +
                                       std::string(text::Clip(TMALM.KVL05703.View())) + " " +
                                       std::to_string(TMALM.KVL05705) + std::to_string(TMALM.KVL05706) +
                                       std::to_string(TMALM.KVL05707) + std::to_string(TMALM.KVL05708) +
                                       std::to_string(TMALM.KVL05709) + std::to_string(TMALM.KVL05710);
                              }),
            (std::vector<std::string>{"20 Entrada 001001"}));
  Finish(kTypes);
}

// The list draws entries in bold, prints through the movement types'
// report (name, nature, id) with its own title, and a repeated number is
// refused.
TEST_F(MovementTypesTest, ListStylesReportAndDuplicateNumber) {
  StoreType(1, "Compra", "Entrada", 1);
  StoreType(2, "Consumo", "Salida", 2);
  ui::START(BrowseKVL05700);
  ASSERT_TRUE(server->WaitWindow(kTypes));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(Column(kTypes, 3), (std::vector<std::string>{"Entrada", "Salida"}));
  const auto first = server->Row(kTypes, "?Browse:1", 1), second = server->Row(kTypes, "?Browse:1", 2);
  ASSERT_TRUE(first && second);
  EXPECT_EQ(first->cells.at(1).style, 2);
  EXPECT_EQ(second->cells.at(1).style, 1);

  EXPECT_TRUE(Has(PrintReport(kTypes, "PRELIMINAR"), "Reporte de tipos de movimientos de almacén en orden numérico"));
  const std::vector<std::string> lines = PrintedAfter("Iden.");
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 2),
            (std::vector<std::string>{"Compra Entrada 1", "Consumo Salida 2"}));
  KVL_OK(server->PickTab(kTypes, "&2) Por Descripción"));
  KVL_OK(server->Type(kTypes, "Descripción:", "sumo"));
  ASSERT_TRUE(server->Settle());
  EXPECT_TRUE(Has(PrintReport(kTypes, "PRELIMINAR"), "Reporte de tipos de movimientos de almacén en orden alfabético"));
  EXPECT_EQ(PrintedAfter("Iden.").at(0), "Consumo Salida 2");
  KVL_OK(server->Type(kTypes, "Descripción:", ""));
  ASSERT_TRUE(server->Settle());

  KVL_OK(server->Press(kTypes, "&Agrega"));
  ASSERT_TRUE(server->WaitWindow(kAdd));
  KVL_OK(server->Type(kAdd, "Identificador:", "2"));
  KVL_OK(server->Type(kAdd, "Descripción:", "Traspaso"));
  KVL_OK(server->Press(kAdd, "&Acepta"));
  const ui::ShownMessage duplicate = Box();
  EXPECT_EQ(duplicate.caption, "Error de llave duplicada");
  EXPECT_EQ(duplicate.text, "Agregar este registro crearía un duplicado en la llave: Por Identificador");
  ASSERT_TRUE(server->Settle());
  KVL_OK(server->Press(kAdd, "&Cancela"));
  Box("Yes");
  ASSERT_TRUE(server->WaitWindow(kTypes));
  Finish(kTypes);
}

}  // namespace
}  // namespace kvl::test
