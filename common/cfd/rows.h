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
// caller set in the table's buffer, in the key's order (parts 0: every row),
// read in one statement (every row: a page at a time). The buffer holds the
// last of them afterwards (cleared when none).
template <class Rec>
std::vector<Rec> RowsAt(FileManager& table, const storage::KeyDesc& key, std::size_t parts) {
  std::vector<Rec> rows;
  const auto take = [&] {
    rows.push_back(*static_cast<const Rec*>(table.Buffer()));
    return true;
  };
  constexpr int kPage = 256;
  if (parts == 0) {
    if (table.Set(&key) == Level::Benign)
      while (table.File().nextPage(kPage, take) == kPage) {
      }
  } else if (table.SetAt(key) == Level::Benign) {
    table.File().readEqual(key, static_cast<int>(parts), take);
  }
  if (rows.empty()) table.ClearBuffer();
  return rows;
}

}  // namespace kvl::cfd
