// Procedures registered by name, for programs that start them from text
// (the scenario runner).
//
// Namespace kvl::ui.
#pragma once

#include <any>
#include <functional>
#include <string>
#include <utility>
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

// Procedures that take arguments, registered by name the same way, for
// callers in libraries that do not link the one holding them. A name found
// with another signature gives nothing.
void RegisterFunction(const std::string& name, std::any function);
std::any FindFunctionAny(const std::string& name);

template <typename Signature>
std::function<Signature> FindFunction(const std::string& name) {
  const std::any found = FindFunctionAny(name);
  if (const auto* f = std::any_cast<std::function<Signature>>(&found)) return *f;
  return {};
}

// `static FunctionRegistration<bool(int)> r("X", X);`
template <typename Signature>
struct FunctionRegistration {
  FunctionRegistration(const std::string& name, std::function<Signature> function) {
    RegisterFunction(name, std::any(std::move(function)));
  }
};

}  // namespace kvl::ui
