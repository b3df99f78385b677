#pragma once
// Names bound for expressions built at run time (filters, sort orders): a
// name such as "PRO:KVL00423" stands for a field of a record buffer. Each
// thread has its own names, as it has its own buffers.
//
// Namespace: kvl.

#include <string>
#include <string_view>

#include "runtime/storage/schema.h"

namespace kvl {

struct BoundField {
  const storage::FieldDesc* field = nullptr;
  void* record = nullptr;
  explicit operator bool() const { return field != nullptr; }
};

// Binds name (matched without regard to case) on the calling thread; a later
// bind of the same name replaces it.
void BindName(std::string_view name, const storage::FieldDesc& field, void* record);
void UnbindName(std::string_view name);
// The bound field, or an empty BoundField.
BoundField FindBoundName(std::string_view name);

}  // namespace kvl
