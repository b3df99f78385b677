// Warehouse movement types (KVL05700) and the report of movement types that
// the warehouse and the receivable movement type lists print through
// (ReporteKVL01700): each list fills the print queue with its types (id,
// name, nature) in the order of the report's print fields.
//
// The form's switches follow rules: a type carries units, values or both; a
// purchase entry is an entry with units, values and a supplier, never a
// return and never with cost calculation; cost calculation and returns need
// both units and values.
//
// Namespace kvl.
#pragma once

#include <optional>

#include "common/catalog/catalog.h"

namespace kvl {

const catalog::Member& TiposDeMovimientoDeAlmacen();
void BrowseKVL05700();
void UpdateKVL05700();

// The movement types' report: its print fields and columns.
const catalog::Member& ReporteDeTiposDeMovimiento();
void ReporteKVL01700();

// The switches of a movement type the rules read and set.
struct MovementSwitches {
  bool entry = true;  // the nature is "Entrada"
  bool purchase = false, units = false, values = false, cost = false, isReturn = false, supplier = false;
  friend bool operator==(const MovementSwitches&, const MovementSwitches&) = default;
};
// The switch the user has just set or cleared (its new value in the switches).
enum class MovementSwitch { Nature, Units, Values, Purchase, Return, Supplier };
struct SwitchesShown {
  MovementSwitches switches;
  bool purchaseOff = false, costOff = false, returnOff = false;  // disabled
  friend bool operator==(const SwitchesShown&, const SwitchesShown&) = default;
};
// The reaction to the switch changed (none: the window opening), then the
// rules that clear and disable what the type cannot have.
SwitchesShown ApplyMovementRules(MovementSwitches s, std::optional<MovementSwitch> changed);

}  // namespace kvl
