// The operation date of a new receivable movement captured in a form: the
// receivables capture date, today while the program has none (a company
// whose settings record was made without one). A movement dated 0 is never
// stored.
//
// Namespace kvl::receivables.
#pragma once

#include "runtime/core/types.h"

namespace kvl::receivables {

inline constexpr const char* kUndatedMovement =
    "El movimiento no tiene fecha de operación y no se puede guardar.|Fije la fecha de captura de Cuentas por Cobrar.";

// GLO.CARFECHA, or today when it is 0.
LONG NewMovementDate();

// A date of 0 is told (kUndatedMovement) and refused: true then.
bool RefusesUndated(LONG date);

}  // namespace kvl::receivables
