#include "runtime/ui/registry.h"

#include <map>
#include <mutex>

#include "runtime/core/text.h"

namespace kvl::ui {

namespace {
struct Registered {
  std::mutex mutex;
  std::map<std::string, std::pair<std::string, Procedure>> byFolded;
  std::map<std::string, std::any> functions;
  std::vector<ExpectedCall> expected;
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

void RegisterFunction(const std::string& name, std::any function) {
  Registered& r = TheRegistered();
  std::lock_guard lock(r.mutex);
  r.functions[text::Fold(name)] = std::move(function);
}

std::any FindFunctionAny(const std::string& name) {
  Registered& r = TheRegistered();
  std::lock_guard lock(r.mutex);
  auto it = r.functions.find(text::Fold(name));
  return it == r.functions.end() ? std::any() : it->second;
}

void RegisterExpectedCall(ExpectedCall call) {
  Registered& r = TheRegistered();
  std::lock_guard lock(r.mutex);
  r.expected.push_back(std::move(call));
}

std::vector<ExpectedCall> ExpectedCalls() {
  Registered& r = TheRegistered();
  std::lock_guard lock(r.mutex);
  return r.expected;
}

std::vector<std::string> UnresolvedCalls() {
  std::vector<std::string> unresolved;
  for (const ExpectedCall& call : ExpectedCalls()) {
    const std::any found = FindFunctionAny(call.name);
    if (!found.has_value())
      unresolved.push_back(call.name + ": nothing registered");
    else if (found.type() != *call.signature)
      unresolved.push_back(call.name + ": registered as " + found.type().name() + ", called as " +
                           call.signature->name());
  }
  return unresolved;
}

}  // namespace kvl::ui
