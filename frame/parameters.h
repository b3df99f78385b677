// The system parameters form: the settings records of every module, and the
// account structure file it keeps beside them.
//
// Namespace: kvl.
#pragma once

#include <array>
#include <string>

#include "common/accounting/account_structure.h"
#include "runtime/core/types.h"

namespace kvl {

// "Parámetros del Sistema": creates the sales settings record when missing,
// runs the form until it is closed; OK saves every settings record in one
// transaction.
void UpdateKVL02000();
// The older, reduced edition of the same form: general data and taxis only,
// over the same records.
void UpdateKVL12000();


}  // namespace kvl
