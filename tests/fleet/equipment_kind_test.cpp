// The kind a stored equipment text names, under the default nouns and under
// configured ones: rows written with the older fixed words or an earlier
// noun keep their kind.
#include "common/fleet/equipment_kind.h"

#include <gtest/gtest.h>

#include <string>

#include "data/frame/globals.h"

namespace kvl::test::equipment_kind_test {
namespace {

using fleet::EquipmentKind;

TEST(EquipmentKindTest, StoredTextsUnderDefaultAndConfiguredNouns) {
  struct Case {
    const char* unitNoun;
    const char* trailerNoun;
    const char* stored;
    EquipmentKind kind;
  };
  const Case cases[] = {
      {"", "", "Unidad", EquipmentKind::Unit},
      {"", "", "Unidades  ", EquipmentKind::Unit},
      {"", "", "REMOLQUE", EquipmentKind::Trailer},
      {"", "", "Remolques", EquipmentKind::Trailer},
      {"", "", "", EquipmentKind::None},
      {"", "", "Ninguno", EquipmentKind::None},
      {"Tractor", "Caja", "Tractor", EquipmentKind::Unit},
      {"Tractor", "Caja", "Tractores", EquipmentKind::Unit},
      {"Tractor", "Caja", "Unidad", EquipmentKind::Unit},
      {"Tractor", "Caja", "Cajas", EquipmentKind::Trailer},
      {"Tractor", "Caja", "Remolque", EquipmentKind::Trailer},
      {"Tractor", "Caja", "Camión", EquipmentKind::None},
  };
  for (const Case& c : cases) {
    GLO.NOMBRES[1] = c.unitNoun;
    GLO.NOMBRES[2] = c.trailerNoun;
    EXPECT_EQ(fleet::KindOfEquipment(c.stored), c.kind) << c.unitNoun << "/" << c.trailerNoun << ": " << c.stored;
  }
  GLO.NOMBRES[1] = "";
  GLO.NOMBRES[2] = "";
}

}  // namespace
}  // namespace kvl::test
