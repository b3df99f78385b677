// Procedures registered by name, for programs that start them from text
// (the scenario runner).
//
// Namespace kvl::ui.
#pragma once

#include <any>
#include <functional>
#include <string>
#include <typeinfo>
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

// Every call by name the program makes, with the signature its caller
// expects (a CallByName each), so that one test resolves them all: a
// signature that drifts from the registration makes a step vanish without a
// word otherwise.
struct ExpectedCall {
  std::string name;
  const std::type_info* signature;  // of the std::function the caller finds
};
void RegisterExpectedCall(ExpectedCall call);
std::vector<ExpectedCall> ExpectedCalls();
// The expected calls that would find nothing: no procedure of that name
// ("X: nothing registered"), or one of another signature ("X: registered
// as ..., called as ...").
std::vector<std::string> UnresolvedCalls();

// A call of a procedure of a library the caller does not link, declared
// once at namespace scope with the signature the caller expects:
//
//   const ui::CallByName<void()> workshopForm("UpdateTaller");
//   if (const auto form = workshopForm.Find()) form();
template <typename Signature>
class CallByName {
 public:
  explicit CallByName(std::string name) : name_(std::move(name)) {
    RegisterExpectedCall({name_, &typeid(std::function<Signature>)});
  }
  // Nothing (an empty function) when no procedure of that name and
  // signature is registered.
  std::function<Signature> Find() const { return FindFunction<Signature>(name_); }
  const std::string& Name() const { return name_; }

 private:
  std::string name_;
};

}  // namespace kvl::ui
