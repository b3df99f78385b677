#pragma once
// Reading a few fields of wide records through a file manager.
//
// Namespace: kvl.

#include <initializer_list>
#include <span>
#include <vector>

#include "runtime/abc/files/file_manager.h"

namespace kvl {

// While it lives, the reads of the open table fetch only the fields given
// and the fields of its keys, every other field reading blank
// (storage::TableAccess::readFields): for a walk that uses a few fields of
// wide records. Only reads belong inside it: a record read so is not
// written back. Scopes nest; each gives back the fields read before it.
class ReadFieldsOnly {
 public:
  ReadFieldsOnly(FileManager& file, std::initializer_list<storage::FieldId> fields);
  ReadFieldsOnly(FileManager& file, std::span<const storage::FieldId> fields);
  ~ReadFieldsOnly();
  ReadFieldsOnly(const ReadFieldsOnly&) = delete;
  ReadFieldsOnly& operator=(const ReadFieldsOnly&) = delete;

 private:
  storage::Table& table_;
  std::vector<int> before_;
};

}  // namespace kvl
