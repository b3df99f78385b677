// Per-thread bound names.
#include "runtime/abc/files/bound_names.h"

#include <unordered_map>

#include "runtime/core/text.h"

namespace kvl {

namespace {

// Keeps one map per thread from case-folded names to a field and its record buffer, both held as
// raw pointers, so the two must stay alive until the name is unbound or bound again.
std::unordered_map<std::string, BoundField>& Names() {
  thread_local std::unordered_map<std::string, BoundField> names;
  return names;
}

}  // namespace

void BindName(std::string_view name, const storage::FieldDesc& field, void* record) {
  Names()[text::Fold(name)] = BoundField{&field, record};
}

void UnbindName(std::string_view name) { Names().erase(text::Fold(name)); }

BoundField FindBoundName(std::string_view name) {
  auto it = Names().find(text::Fold(name));
  return it == Names().end() ? BoundField{} : it->second;
}

}  // namespace kvl
