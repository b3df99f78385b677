// Dated lines of a record (a price or a wage from a date on): the line in
// force at a date is the record's line with the latest date not after it.
//
// The lines' key orders them by the record (its first component) and the
// date (its second):
//
//   if (catalog::LineInForce(*Access::KVL03830, KVL03830::PKID_TIPOFECHA, fuel, date))
//     price = PCOM.KVL03833;
//
// Namespace kvl::catalog.
#pragma once

#include <cstdint>
#include <functional>

#include "runtime/abc/files/file_manager.h"

namespace kvl::catalog {

// Reads the line of `owner` in force at `date` into the table's buffer of
// this thread; false, the buffer cleared, when the owner has no line dated on
// or before it (or the table cannot be opened).
bool LineInForce(FileManager& lines, const storage::KeyDesc& key, std::int64_t owner, std::int64_t date);

// The print entries of a record with lines: add() once per line of `owner`,
// in the key's order, with the line in the table's buffer; once with the
// buffer cleared when it has none. For a member's printRows.
void EachLineOrNone(FileManager& lines, const storage::KeyDesc& key, std::int64_t owner,
                    const std::function<void()>& add);

}  // namespace kvl::catalog
