// Reading a whole table for a report: in the order of a key, a page at a
// time under one read lock, only the fields asked for, and, when given, a
// field held between two values by the statement itself, so rows out of the
// range are never read.
//
// Namespace kvl.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "runtime/abc/files/file_manager.h"
#include "runtime/core/types.h"
#include "runtime/storage/schema.h"

namespace kvl {

struct ScanRange {
  storage::FieldName field;
  std::variant<std::int64_t, std::string> low, high;  // both included
};

// A range of day numbers, 0 at either end meaning no bound there; nothing
// when neither end bounds.
std::optional<ScanRange> DateRange(storage::FieldName field, LONG from, LONG to);

// Each range holds a field between two values. each() is called with every row in the table's buffer, reading nothing
// else and showing nothing (other tables are read after the scan).
void ScanRows(FileManager& file, const storage::KeyDesc& key, const std::vector<storage::FieldName>& fields,
              const std::vector<ScanRange>& ranges, const std::function<void()>& each);
inline void ScanRows(FileManager& file, const storage::KeyDesc& key, const std::vector<storage::FieldName>& fields,
                     const std::optional<ScanRange>& range, const std::function<void()>& each) {
  ScanRows(file, key, fields, range ? std::vector<ScanRange>{*range} : std::vector<ScanRange>{}, each);
}

// The largest value of a ULONG field, for a range open at the top.
inline constexpr std::int64_t kNoTop = 4294967295;

}  // namespace kvl
