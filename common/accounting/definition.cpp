/*
 * Reads and writes the header of an accounting definition through the field labels in
 * DefinitionTables, so one body of code serves different tables. Both directions first put the
 * owner into a cleared header buffer and fetch by the header key. The seven values then move by
 * their position in the values array, and a label that is null or unknown is skipped. The table's
 * record buffer is shared state: each call overwrites it.
 */
#include "common/accounting/definition.h"

#include <charconv>

#include "runtime/core/text.h"

namespace kvl::accounting {

namespace {

// Field numbers count from 1, hence the minus one.
const storage::FieldDesc* FieldOf(const AccessRef& table, const char* label) {
  if (!label) return nullptr;
  const int n = table->FieldNumber(label);
  return n > 0 ? &table.table().fields[static_cast<std::size_t>(n - 1)] : nullptr;
}

void SetText(const storage::FieldDesc& f, void* rec, std::string_view v) {
  if (storage::IsText(f.type)) {
    f.setText(rec, v);
    return;
  }
  std::int64_t n = 0;
  // Text without leading digits leaves n at 0; "12a" gives 12.
  std::from_chars(v.data(), v.data() + v.size(), n);
  f.setInt(rec, n);
}

std::string Text(const storage::FieldDesc& f, const void* rec) {
  return storage::IsText(f.type) ? std::string(text::Clip(f.getText(rec))) : std::to_string(f.getInt(rec));
}

void SetOwner(const DefinitionTables& t, std::string_view owner) {
  FileManager& h = *t.header;
  h.ClearBuffer();
  // Dereferenced without a test: the owner label must name a field of the header table.
  SetText(*FieldOf(t.header, t.owner), h.Buffer(), owner);
}

}  // namespace

HeaderValues ReadHeader(const DefinitionTables& t, std::string_view owner) {
  return FindHeader(t, owner).value_or(HeaderValues{});
}

std::optional<HeaderValues> FindHeader(const DefinitionTables& t, std::string_view owner) {
  HeaderValues v;
  FileManager& h = *t.header;
  SetOwner(t, owner);
  if (h.TryFetch(*t.headerKey) != Level::Benign) return std::nullopt;
  const auto byte = [&](std::size_t i) -> BYTE {
    const storage::FieldDesc* f = FieldOf(t.header, t.values[i]);
    return f ? static_cast<BYTE>(f->getInt(h.Buffer())) : 0;
  };
  const auto text = [&](std::size_t i) -> std::string {
    const storage::FieldDesc* f = FieldOf(t.header, t.values[i]);
    return f ? Text(*f, h.Buffer()) : std::string();
  };
  // A value the table lacks comes back as 0 or empty text, which replaces the struct's default,
  // "Contable" included.
  v.perMovement = byte(0);
  v.perDay = byte(1);
  v.registerType = text(2);
  v.numbering = text(3);
  v.autoDescription = byte(4);
  v.description = text(5);
  v.cancelType = text(6);
  return v;
}

bool WriteHeader(const DefinitionTables& t, std::string_view owner, const HeaderValues& v, SaveFailure& failure) {
  FileManager& h = *t.header;
  SetOwner(t, owner);
  // Decides between updating and inserting. A found record keeps its other fields; otherwise the
  // buffer is rebuilt with only the owner in it.
  const bool stored = h.TryFetch(*t.headerKey) == Level::Benign;
  if (!stored) SetOwner(t, owner);
  const auto set = [&](std::size_t i, std::string_view value) {
    if (const storage::FieldDesc* f = FieldOf(t.header, t.values[i])) SetText(*f, h.Buffer(), value);
  };
  set(0, std::to_string(v.perMovement));
  set(1, std::to_string(v.perDay));
  set(2, v.registerType);
  set(3, v.numbering);
  set(4, std::to_string(v.autoDescription));
  set(5, v.description);
  set(6, v.cancelType);
  return SaveWrite(h, stored, failure);
}

}  // namespace kvl::accounting
