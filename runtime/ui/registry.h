// Procedures registered by name, for programs that start them from text
// (the scenario runner).
//
// Namespace kvl::ui.
#pragma once

#include <string>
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

}  // namespace kvl::ui
