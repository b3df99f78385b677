// Rows written through the file managers for the imports.
#include "utilities/imports/import_rows.h"

#include <limits>

#include "runtime/core/text.h"

namespace kvl::imports {

// Works on the single record buffer of a file manager: checks it, inserts or updates it, or
// borrows it to look up the highest number in use. Refused writes answer false with the manager's
// error text and leave it to the caller whether the pass goes on.
std::string CheckFailure(FileManager& file) {
  const auto& stored = file.Stored();
  for (const auto& check : stored.checks) {
    // A text the import leaves blank is the table's forms' to fill.
    const storage::FieldDesc& f = stored.fields[static_cast<std::size_t>(check.field)];
    if (storage::IsText(f.type) && text::Clip(f.getText(file.Buffer())).empty()) continue;
    if (file.TryValidateField(check.field + 1) == Level::Benign) continue;
    return std::string("valor no válido en «") + check.caption + "»";
  }
  return {};
}

bool InsertChecked(FileManager& file, std::string& why) {
  if (file.TryInsert() == Level::Benign) return true;
  why = file.GetErrorText();
  return false;
}

bool UpdateChecked(FileManager& file, std::string& why) {
  if (file.TryUpdate() == Level::Benign) return true;
  why = file.GetErrorText();
  return false;
}

std::string WithReason(std::string_view message, std::string_view why) {
  std::string out(message);
  if (!why.empty()) out += "|" + std::string(why);
  return out;
}

ULONG HighestNumber(FileManager& file, const storage::KeyDesc& key, ULONG& number) {
  const RecordCopy kept = file.SaveBuffer();
  ULONG highest = 0;
  file.ClearBuffer();
  // number lies in the file's buffer, so this sets the key position to search back from, and it
  // has to follow ClearBuffer.
  number = std::numeric_limits<ULONG>::max();
  if (file.SetAt(key) == Level::Benign && file.TryPrevious() == Level::Benign) highest = number;
  // highest is copied before this, since restoring the buffer overwrites number.
  file.RestoreBuffer(kept);
  return highest;
}

}  // namespace kvl::imports
