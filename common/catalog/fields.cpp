// Fields of a catalog's tables reached by label.
#include "common/catalog/fields.h"

#include <stdexcept>

#include "runtime/abc/browse/field_binding.h"
#include "runtime/core/picture.h"
#include "runtime/core/text.h"

namespace kvl::catalog {

// Resolves a field reference against its table's stored layout, for descriptions, numbers, print
// values and form bindings. FieldOf throws on an unknown label, so its callers always get a real
// field.
const storage::FieldDesc& FieldOf(const FieldRef& ref) {
  const storage::TableDesc& stored = ref.table.table().stored();
  const int i = stored.findField(ref.field);
  if (i < 0) throw std::logic_error(std::string("no field ") + ref.field.label() + " in " + stored.label);
  return stored.fields[static_cast<std::size_t>(i)];
}

int FieldNumber(const FieldRef& ref) { return ref.table.table().stored().findField(ref.field) + 1; }

report::Value FieldValue(const storage::FieldDesc& field, const void* record, std::size_t width) {
  if (storage::IsText(field.type)) {
    std::string_view t = text::Clip(field.getText(record));
    // Trailing blanks are gone before the cut, so they do not count towards the width.
    if (width > 0) t = text::Truncate(t, width);
    return report::Value(std::string(t));
  }
  // The stored integer is scaled by the field's places: 12345 with 2 places is 123.45.
  return report::Value(Number::FromScaled(field.getInt(record), field.places));
}

ui::Binding BindField(const FieldRef& ref) {
  return BindTableField(ref.table, ref.field);
}

}  // namespace kvl::catalog
