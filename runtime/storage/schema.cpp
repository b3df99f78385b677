// Table descriptors: look-ups and the registry of all tables.
#include "runtime/storage/schema.h"

#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "runtime/core/text.h"

namespace kvl::storage {

namespace {

// "MOT:KVL00501" -> "KVL00501" when the prefix is the table's.
std::string_view withoutPrefix(const TableDesc& t, std::string_view name) {
  auto c = name.find(':');
  if (c == std::string_view::npos) return name;
  // Another table's prefix gives an empty name, which both look-ups take as not found: with prefix
  // MOT, "MOT:KVL00501" gives "KVL00501" and "XYZ:KVL00501" gives nothing.
  if (text::CompareFolded(name.substr(0, c), t.prefix) != 0) return {};
  return name.substr(c + 1);
}

}  // namespace

int TableDesc::findField(std::string_view label) const {
  std::string_view n = withoutPrefix(*this, label);
  if (n.empty()) return -1;
  for (std::size_t i = 0; i < fields.size(); ++i)
    if (text::CompareFolded(fields[i].label, n) == 0) return static_cast<int>(i);
  return -1;
}

// A descriptor of this table or its base gives its index without a scan. One of an unrelated table
// falls back to its label, so it can still match a field of the same label here.
int TableDesc::findField(const FieldName& field) const {
  if (auto id = field.id(); id && id->of(*this)) return id->index;
  return findField(std::string_view(field.label()));
}

// Keys are matched by address, not by name, so the caller must pass the very KeyDesc the relation
// points at. An alias is searched through its own relations, not its base's.
const RelationDesc* FindRelation(const TableDesc& parent, const KeyDesc& dependantKey) {
  for (const RelationDesc& r : parent.relations)
    if (r.dependantKey == &dependantKey) return &r;
  return nullptr;
}

const KeyDesc* TableDesc::findKey(std::string_view name) const {
  std::string_view n = withoutPrefix(*this, name);
  if (n.empty()) return nullptr;
  for (const KeyDesc& k : keys)
    if (text::CompareFolded(k.name, n) == 0) return &k;
  return nullptr;
}

namespace {
// Both containers hold borrowed pointers to the same descriptors, which must therefore outlive the
// registry.
struct RegistryData {
  std::mutex mutex;
  std::vector<const TableDesc*> tables;
  std::unordered_map<std::string, const TableDesc*> byLabel;  // by folded label: find without a scan
};
RegistryData& data() {
  static RegistryData* d = new RegistryData;  // never destroyed: used until the process ends
  return *d;
}
}  // namespace

void Registry::add(const TableDesc& t) {
  RegistryData& d = data();
  std::lock_guard lock(d.mutex);
  // A label already known, in whatever letter case, returns before the push, so the list and the
  // map stay in step.
  if (!d.byLabel.try_emplace(text::Fold(t.label), &t).second) return;
  d.tables.push_back(&t);
}

const TableDesc* Registry::find(std::string_view label) const {
  RegistryData& d = data();
  // Folded before the lock is taken, to keep the locked part to the look-up.
  const std::string folded = text::Fold(label);
  std::lock_guard lock(d.mutex);
  const auto at = d.byLabel.find(folded);
  return at == d.byLabel.end() ? nullptr : at->second;
}

std::span<const TableDesc* const> Registry::all() const {
  RegistryData& d = data();
  std::lock_guard lock(d.mutex);
  return std::span<const TableDesc* const>(d.tables.data(), d.tables.size());
}

Registry& registry() {
  static Registry r;
  return r;
}

void ClearRecord(const TableDesc& t, void* rec) {
  // An alias is cleared through its base's fields. A decimal needs no case of its own, as zero
  // scaled is still zero.
  for (const FieldDesc& f : t.stored().fields) {
    if (IsText(f.type))
      f.setText(rec, {});
    else
      f.setInt(rec, 0);
  }
}

}  // namespace kvl::storage
