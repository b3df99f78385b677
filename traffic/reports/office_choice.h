// The office drop list of the traffic report dialogs: the offices by name
// (KVL03810, key AKNOMBRE), the first one chosen when the window opens; the
// chosen office's code follows the name shown.
//
// Namespace kvl::traffic.
#pragma once

#include <string>
#include <vector>

#include "runtime/ui/model.h"
#include "runtime/ui/window.h"

namespace kvl::traffic {

struct OfficeChoice {
  std::vector<std::string> names, codes;
  std::string name;  // the one shown

  // Reads the offices (the table open or not) and chooses the first.
  void Load();
  // The prompt "Oficina:" and the drop list (tooltip "Nombre de la Oficina");
  // with showCode, the code beside it: ids from first on.
  std::vector<ui::Control> Controls(ui::ControlId first, bool showCode);
  void Bind(ui::Window& w);
  // The drop list accepted: the code shown again; true when it was it.
  bool Accepted(ui::ControlId id, ui::Window& w);
  std::string Code() const;

 private:
  ui::ControlId first_ = 0;
  bool showCode_ = false;
  std::string code_;
};

}  // namespace kvl::traffic
