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
//
// Alone, the reads fetch the fields given and only what they need to keep
// their place (the key they walk by): for a walk that names no other field
// of the records it reads and never places the table by another key from
// them (a position taken by another key is refused; one set from the
// buffer's blanks would be wrong).
class ReadFieldsOnly {
 public:
  enum Form { WithKeys, Alone };
  ReadFieldsOnly(FileManager& file, std::initializer_list<storage::FieldId> fields, Form form = WithKeys);
  ReadFieldsOnly(FileManager& file, std::span<const storage::FieldId> fields, Form form = WithKeys);
  ~ReadFieldsOnly();
  ReadFieldsOnly(const ReadFieldsOnly&) = delete;
  ReadFieldsOnly& operator=(const ReadFieldsOnly&) = delete;

 private:
  storage::Table& table_;
  std::vector<int> before_;
  bool beforeAlone_;
};

}  // namespace kvl
