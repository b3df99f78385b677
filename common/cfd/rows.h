// Reading the rows of a table that share the first components of a key, for
// the electronic invoice's walks: the rows are copied out in the key's order,
// so a walk never depends on the table's position while values are read.
//
// Namespace kvl::cfd.
#pragma once

#include <cstddef>
#include <vector>

#include "runtime/abc/files/file_manager.h"
#include "runtime/core/text.h"

namespace kvl::cfd {

// True when rec and the key values in `at` agree in the first `parts`
// components of key (texts compared as the key compares them).
bool SameKeyStart(const storage::KeyDesc& key, std::size_t parts, const void* at, const void* rec);

// The rows of the table whose first `parts` key components equal those the
// caller set in the table's buffer, in the key's order (parts 0: every row).
// The buffer holds the last row read afterwards (cleared when none).
template <class Rec>
std::vector<Rec> RowsAt(FileManager& table, const storage::KeyDesc& key, std::size_t parts) {
  std::vector<Rec> rows;
  const Rec at = *static_cast<const Rec*>(table.Buffer());
  const int set = parts == 0 ? table.Set(&key) : table.SetAt(key);
  if (set == Level::Benign)
    while (table.TryNext() == Level::Benign && SameKeyStart(key, parts, &at, table.Buffer()))
      rows.push_back(*static_cast<const Rec*>(table.Buffer()));
  if (rows.empty()) table.ClearBuffer();
  return rows;
}

}  // namespace kvl::cfd
