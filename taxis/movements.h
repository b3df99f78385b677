// The driver debt ledger kept by hand: one account per driver and movement
// type, the rule the remittances post by.
//
// Namespace kvl::taxis.
#pragma once

#include <string>

#include "runtime/core/types.h"

namespace kvl::taxis {

// Another stored row (not `id`) is the driver's account of the type.
bool AccountTaken(ULONG driver, ULONG type, ULONG id);
// Why a row of the driver and type cannot be stored ("" when it can): no
// driver or no type, or a second account.
std::string AccountRefusal(ULONG driver, ULONG type, ULONG id);

}  // namespace kvl::taxis
