// What the child movement forms share: the movement types by name for their
// drop lists and a type's switches.
#pragma once

#include <string>
#include <vector>

#include "runtime/abc/windows/file_drop.h"
#include "runtime/core/types.h"

namespace kvl::child_movements {

// The movement types of one kind (parent types or the others), by name:
// name, number.
std::vector<FileDropClass::Row> TypesOf(BYTE parents);

// A movement type's nature and switches (all off when it is not stored).
struct TypeData {
  std::string nature;
  bool dollars = false, vat = false, retention = false, cost = false, monetary = false, consecutive = false;
  ULONG last = 0;
};
TypeData TypeOf(ULONG type);

// The entry of a drop list of TypesOf(parents) that shows type (none: 0).
std::int64_t EntryOf(BYTE parents, ULONG type);

}  // namespace kvl::child_movements
