/*
 * Walks one owner's lines in key order, to leave the latest one not after a date in the buffer or
 * to call back on each line.
 */
#include "common/catalog/dated_lines.h"

#include <optional>

namespace kvl::catalog {

bool LineInForce(FileManager& lines, const storage::KeyDesc& key, std::int64_t owner, std::int64_t date) {
  if (key.parts.size() < 2 || lines.Open() != Level::Benign) {
    lines.ClearBuffer();
    return false;
  }
  const auto& fields = lines.Stored().fields;
  const storage::FieldDesc& ownerField = fields[static_cast<std::size_t>(key.parts[0].field)];
  const storage::FieldDesc& dateField = fields[static_cast<std::size_t>(key.parts[1].field)];
  std::optional<RecordCopy> found;
  lines.ClearBuffer();
  ownerField.setInt(lines.Buffer(), owner);
  // With lines dated 10, 20 and 30 and date 25, the copy of 10 gives way to 20, and 30 ends the
  // loop.
  if (lines.SetAt(key) == Level::Benign)
    while (lines.TryNext() == Level::Benign && ownerField.getInt(lines.Buffer()) == owner &&
           dateField.getInt(lines.Buffer()) <= date)
      found = lines.SaveBuffer();
  // The loop may have read past the wanted line, so its copy goes back into the buffer.
  if (found)
    lines.RestoreBuffer(*found);
  else
    lines.ClearBuffer();
  lines.Close();
  return found.has_value();
}

// Opens nothing itself, unlike LineInForce.
void EachLineOrNone(FileManager& lines, const storage::KeyDesc& key, std::int64_t owner,
                    const std::function<void()>& add) {
  const storage::FieldDesc& ownerField = lines.Stored().fields[static_cast<std::size_t>(key.parts[0].field)];
  bool any = false;
  lines.ClearBuffer();
  ownerField.setInt(lines.Buffer(), owner);
  if (lines.SetAt(key) == Level::Benign)
    while (lines.TryNext() == Level::Benign && ownerField.getInt(lines.Buffer()) == owner) {
      any = true;
      add();
    }
  // Without lines, add runs once on a blank buffer, the owner cleared too.
  if (!any) {
    lines.ClearBuffer();
    add();
  }
}

}  // namespace kvl::catalog
