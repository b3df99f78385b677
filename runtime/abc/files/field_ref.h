#pragma once
// FieldRef: a field of a table as the thread's managers reach it: the table
// (an alias or the base) and the field's descriptor. A descriptor alone is a
// field of its own table:
//
//   FieldRef city = KVL01200::F::KVL01202;                    // CCIU:KVL01202
//   FieldRef other{Access::KVL90100, KVL00100::F::KVL00102};  // ACTE:KVL00102
//
// Namespace: kvl.

#include <string>

#include "runtime/abc/files/dictionary.h"
#include "runtime/storage/schema.h"

namespace kvl {

struct FieldRef {
  AccessRef table;
  storage::FieldName field;

  FieldRef(AccessRef t, storage::FieldName f) : table(t), field(f) {}
  FieldRef(storage::FieldId f) : table(*f.table), field(f) {}  // NOLINT: a field of its own table

  // "CTE:KVL00109": the name filters, queries and USE attributes know it by.
  std::string Use() const { return std::string(table.table().prefix) + ":" + field.label(); }
};

}  // namespace kvl
