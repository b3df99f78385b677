// What the statistics members read alike: every record of a table a page at
// a time, and the suppliers or clients with the row key each gets.
//
// Namespace kvl::statistics.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "runtime/abc/files/file_manager.h"
#include "runtime/core/types.h"

namespace kvl::statistics {

// Every record of a table in a key's order, a page at a time, each seen in
// the table's buffer. Nothing when the table cannot be used.
void ForEachRecord(FileManager& file, const storage::KeyDesc& key, const std::function<void()>& each);

// A supplier or client as a statistics row names it.
struct Party {
  ULONG key = 0;     // its row's key
  ULONG number = 0;  // as stored
  std::string alpha, name;
  bool active = true;  // a client without a drop date
};
using Supplier = Party;
// The suppliers in key order. A supplier without a number (an alphanumeric
// installation's) gets a row key of its own after the highest number, so no
// two suppliers share a row.
std::vector<Party> Suppliers();
// The clients in key order, keyed alike.
std::vector<Party> Clients();

}  // namespace kvl::statistics
