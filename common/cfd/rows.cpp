/*
 * Tells whether two records agree in the leading fields of a key.
 */
#include "common/cfd/rows.h"

namespace kvl::cfd {

bool SameKeyStart(const storage::KeyDesc& key, std::size_t parts, const void* at, const void* rec) {
  const storage::TableDesc& table = *key.table;
  // With zero parts nothing is compared and any two records match; a count beyond the key's parts
  // stops at the last one.
  for (std::size_t i = 0; i < parts && i < key.parts.size(); ++i) {
    const storage::FieldDesc& f = table.fields[static_cast<std::size_t>(key.parts[i].field)];
    if (storage::IsText(f.type)) {
      const bool same = key.caseSensitive ? text::CompareClipped(f.getText(at), f.getText(rec)) == 0
                                          : text::CompareFolded(f.getText(at), f.getText(rec)) == 0;
      if (!same) return false;
    } else if (f.getInt(at) != f.getInt(rec)) {
      return false;
    }
  }
  return true;
}

}  // namespace kvl::cfd
