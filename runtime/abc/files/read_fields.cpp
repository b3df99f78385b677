/*
 * Swaps the field list held by the storage table for a narrower one and puts the former list and
 * mode back at destruction, so nested scopes must end in reverse order.
 */
#include "runtime/abc/files/read_fields.h"

#include <stdexcept>
#include <string>

#include "runtime/storage/table_access.h"

namespace kvl {

ReadFieldsOnly::ReadFieldsOnly(FileManager& file, std::initializer_list<storage::FieldId> fields, Form form)
    : ReadFieldsOnly(file, std::span<const storage::FieldId>(fields.begin(), fields.size()), form) {}

ReadFieldsOnly::ReadFieldsOnly(FileManager& file, std::span<const storage::FieldId> fields, Form form)
    : table_(file.File()),
      before_(storage::TableAccess::fieldsRead(table_)),
      beforeAlone_(storage::TableAccess::fieldsAlone(table_)) {
  std::vector<int> read;
  for (const storage::FieldId& f : fields) {
    // Throwing here leaves the table's list untouched, since it is replaced only after every field
    // has passed; the destructor would not run to restore it.
    if (!f.of(file.Stored()))
      throw std::logic_error(std::string("ReadFieldsOnly: the field ") + f.label() + " is not of " +
                             file.Stored().label);
    read.push_back(f.index);
  }
  storage::TableAccess::readFields(table_, std::move(read), form == Alone);
}

ReadFieldsOnly::~ReadFieldsOnly() { storage::TableAccess::readFields(table_, before_, beforeAlone_); }

}  // namespace kvl
