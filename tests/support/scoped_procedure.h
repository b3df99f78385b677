// A procedure registered under a name for a test's scope: the name's former
// procedure (or none) comes back when the scope ends.
#pragma once

#include <string>
#include <utility>

#include "runtime/ui/registry.h"

namespace kvl::test {

class ScopedProcedure {
 public:
  ScopedProcedure(std::string name, ui::Procedure procedure)
      : name_(std::move(name)), saved_(ui::FindProcedure(name_)) {
    ui::RegisterProcedure(name_, std::move(procedure));
  }
  ~ScopedProcedure() { ui::RegisterProcedure(name_, saved_); }
  ScopedProcedure(const ScopedProcedure&) = delete;
  ScopedProcedure& operator=(const ScopedProcedure&) = delete;

 private:
  std::string name_;
  ui::Procedure saved_;
};

}  // namespace kvl::test
