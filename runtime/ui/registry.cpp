#include "runtime/ui/registry.h"

#include <map>
#include <mutex>

#include "runtime/core/text.h"

namespace kvl::ui {

namespace {
struct Registered {
  std::mutex mutex;
  std::map<std::string, std::pair<std::string, Procedure>> byFolded;
  std::map<std::pair<std::string, std::type_index>, std::any> entries;
};
Registered& TheRegistered() {
  static Registered r;
  return r;
}
}  // namespace

void RegisterProcedure(const std::string& name, Procedure procedure) {
  Registered& r = TheRegistered();
  std::lock_guard lock(r.mutex);
  r.byFolded[text::Fold(name)] = {name, std::move(procedure)};
}

Procedure FindProcedure(const std::string& name) {
  Registered& r = TheRegistered();
  std::lock_guard lock(r.mutex);
  auto it = r.byFolded.find(text::Fold(name));
  return it == r.byFolded.end() ? Procedure() : it->second.second;
}

std::vector<std::string> ProcedureNames() {
  Registered& r = TheRegistered();
  std::lock_guard lock(r.mutex);
  std::vector<std::string> names;
  for (const auto& [k, v] : r.byFolded) names.push_back(v.first);
  return names;
}

void RegisterEntryAny(const std::string& name, std::type_index signature, std::any entry) {
  Registered& r = TheRegistered();
  std::lock_guard lock(r.mutex);
  r.entries.insert_or_assign(std::make_pair(text::Fold(name), signature), std::move(entry));
}

std::any FindEntryAny(const std::string& name, std::type_index signature) {
  Registered& r = TheRegistered();
  std::lock_guard lock(r.mutex);
  auto it = r.entries.find(std::make_pair(text::Fold(name), signature));
  return it == r.entries.end() ? std::any() : it->second;
}

}  // namespace kvl::ui
