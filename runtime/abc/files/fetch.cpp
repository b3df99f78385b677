#include "runtime/abc/files/fetch.h"

#include <limits>
#include <stdexcept>

#include "runtime/abc/error/error_class.h"
#include "runtime/abc/files/file_manager.h"

namespace kvl {

bool KeyValue::Store(const storage::FieldDesc& field, void* record) const {
  if (const auto* text = std::get_if<std::string_view>(&value_)) {
    if (!storage::IsText(field.type)) return false;
    field.setText(record, *text);
    return true;
  }
  if (storage::IsText(field.type)) return false;
  Number n = std::holds_alternative<Number>(value_) ? std::get<Number>(value_) : Number(std::get<std::int64_t>(value_));
  Int128 scaled = 0;
  const int places = field.type == storage::FieldType::Decimal ? field.places : 0;
  const int digits = field.type == storage::FieldType::Decimal ? field.digits : 19;
  if (!n.ToScaled(places, digits, scaled)) return false;
  if (scaled < std::numeric_limits<std::int64_t>::min() || scaled > std::numeric_limits<std::int64_t>::max()) return false;
  return field.setInt(record, static_cast<std::int64_t>(scaled));
}

namespace {

// The buffer cleared, the key's components set from values, and read.
bool FetchWith(AccessRef table, const storage::KeyDesc& key, std::initializer_list<KeyValue> values, bool forUpdate) {
  if (values.size() != key.parts.size())
    throw std::logic_error(std::string("Fetch: the key ") + key.name + " has " + std::to_string(key.parts.size()) +
                           " components, " + std::to_string(values.size()) + " given");
  FileManager* file = table.get();
  if (file == nullptr || file->UseFile() != Level::Benign) return false;
  file->ClearBuffer();
  const storage::TableDesc& stored = file->Stored();
  auto part = key.parts.begin();
  for (const KeyValue& v : values) {
    // A value that cannot be the component's (too large, a text for a
    // number) names no row.
    if (!v.Store(stored.fields[static_cast<std::size_t>(part->field)], file->Buffer())) return false;
    ++part;
  }
  return (forUpdate ? file->TryFetchForUpdate(key) : file->TryFetch(key)) == Level::Benign;
}

}  // namespace

bool Fetch(AccessRef table, const storage::KeyDesc& key, std::initializer_list<KeyValue> values) {
  return FetchWith(table, key, values, false);
}

bool FetchForUpdate(AccessRef table, const storage::KeyDesc& key, std::initializer_list<KeyValue> values) {
  return FetchWith(table, key, values, true);
}

}  // namespace kvl
