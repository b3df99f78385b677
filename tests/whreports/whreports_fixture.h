// The warehouse report tests: movement types, articles with units of
// measure and classifier values, stock records and movements stored as
// another station stores them, and the queues read back as text.
#pragma once

#include <string>
#include <vector>

#include "../whlist/whlist_fixture.h"
#include "tables/catalogs.h"
#include "warehouse/reports/reports.h"

namespace kvl::test {

inline constexpr ULONG kDay = 80010;  // 19/01/2020

class WarehouseReportTest : public WarehouseListTest {
 protected:
  static constexpr ULONG kIn = 1, kOut = 2, kNoType = 9;
  void SetUp() override {
    WarehouseListTest::SetUp();
    Settings("Numérica", 0, 0);
    StoreMovementType({.id = kIn, .name = "Compra", .nature = "Entrada"});
    StoreMovementType({.id = kOut, .name = "Consumo", .nature = "Salida"});
  }
  void Article(ULONG number, const char* description, ULONG unit = 0, const char* lastCost = "0") {
    StoreArticle(number, "", description, [unit, lastCost] {
      ART.KVL05106 = unit;
      ART.KVL05119 = Number::Parse(lastCost);
    });
  }
  void UnitOfMeasure(ULONG id, const char* description) {
    Store(Access::KVL00900, [&] {
      UDEM.KVL00901 = id;
      UDEM.KVL00902 = description;
    });
  }
  void Classify(ULONG article, ULONG type, ULONG value) {
    Store(Access::KVL05140, [&] {
      ACLA.KVL05141 = article;
      ACLA.KVL05142 = type;
      ACLA.KVL05143 = value;
    });
  }
  // Targets of a stock record: minimum, maximum, reorder point.
  void Targets(ULONG article, ULONG warehouse, const char* units, const char* value, const char* minimum,
               const char* maximum, const char* reorder) {
    Store(Access::KVL05400, [&] {
      EXIS.KVL05401 = article;
      EXIS.KVL05402 = warehouse;
      EXIS.KVL05411 = Number::Parse(units);
      EXIS.KVL05414 = Number::Parse(value);
      EXIS.KVL05403 = Number::Parse(minimum);
      EXIS.KVL05404 = Number::Parse(maximum);
      EXIS.KVL05421 = Number::Parse(reorder);
    });
  }
  // One line of a movement of its own.
  void Moved(ULONG movement, ULONG type, ULONG date, ULONG article, const char* quantity, const char* total,
             const char* kind = "Ninguno", ULONG equipment = 0, ULONG supplier = 0) {
    StoreMovement(movement, type, date, 1, kind, equipment, supplier);
    StoreLine(movement, 1, article, quantity, "0", total);
  }
  whreports::Selection Period(const std::string& order, ULONG start, ULONG end) {
    whreports::Selection s;
    s.order = order;
    s.start = static_cast<LONG>(start);
    s.end = static_cast<LONG>(end);
    return s;
  }
};

}  // namespace kvl::test
