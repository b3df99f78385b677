// Procedures registered by name, for programs that start them from text
// (the scenario runner).
//
// Namespace kvl::ui.
#pragma once

#include <any>
#include <functional>
#include <string>
#include <typeindex>
#include <vector>

#include "runtime/ui/thread.h"

namespace kvl::ui {

void RegisterProcedure(const std::string& name, Procedure procedure);
// Nothing (an empty function) when no procedure has that name.
Procedure FindProcedure(const std::string& name);
std::vector<std::string> ProcedureNames();

// Registers at static initialisation: `static ProcedureRegistration r("X", X);`
struct ProcedureRegistration {
  ProcedureRegistration(const std::string& name, Procedure procedure) {
    RegisterProcedure(name, std::move(procedure));
  }
};

// Procedures with arguments, registered by name and signature for callers
// that reach them by their exported name (matched without regard to case).
void RegisterEntryAny(const std::string& name, std::type_index signature, std::any entry);
std::any FindEntryAny(const std::string& name, std::type_index signature);

template <class Sig>
void RegisterEntry(const std::string& name, std::function<Sig> entry) {
  RegisterEntryAny(name, typeid(Sig), std::move(entry));
}
// Empty when nothing of that name and signature is registered.
template <class Sig>
std::function<Sig> FindEntry(const std::string& name) {
  std::any a = FindEntryAny(name, typeid(Sig));
  return a.has_value() ? std::any_cast<std::function<Sig>>(a) : std::function<Sig>();
}

template <class Sig>
struct EntryRegistration {
  EntryRegistration(const std::string& name, std::function<Sig> entry) { RegisterEntry<Sig>(name, std::move(entry)); }
};

}  // namespace kvl::ui
