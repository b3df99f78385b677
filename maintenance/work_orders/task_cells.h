// The cells of an order's task lines edited in place that the order form
// and the closing form share: the task, looked up (a missing one picked)
// and checked for early service, and the mechanic, looked up among the
// collaborators.
//
// Namespace kvl::workorders.
#pragma once

#include <functional>

#include "runtime/abc/browse/eip.h"
#include "runtime/core/types.h"

namespace kvl::workorders {

// The order in EMAN has an outside supplier.
bool HasSupplier();
// The order in EMAN is a trailer's: any kind but the unit's.
bool TrailerOrder();

// The task of a line (TMAN): 0 beeps and keeps the cell; a missing task
// opens the tasks' list. A task that needs consent for an early service
// opens the authorisation unless the line holds a consent for that very
// task; refused, the task, the authoriser and the note are cleared (and
// what `refused` clears besides) and the cell kept. Then `defaults` gives
// the line its values from the task read (in TMTO) where it has none, shown
// in the other cells at once, and `check` may refuse the line (the cell kept).
class TaskCell : public EditEntryLUClass {
 public:
  TaskCell(ui::ControlId control, int field, std::function<void()> defaults, std::function<bool()> check = {},
           std::function<void()> refused = {});
  void Show(ui::Window& w, ui::CellPlace at) override;
  bool Take(ui::Window& w) override;
  bool Leave(ui::Window& w) override { return Take(w); }

 private:
  bool Consented();
  std::function<bool(bool)> find_;
  std::function<void()> defaults_;
  std::function<bool()> check_;
  std::function<void()> refused_;
  ULONG consentedTask_ = 0;
};

// The mechanic of a line, looked up in the collaborators' alias.
class MechanicCell : public EditEntryLUClass {
 public:
  MechanicCell(ui::ControlId control, int field);
  bool Take(ui::Window& w) override;
  bool Leave(ui::Window& w) override { return Take(w); }

 private:
  std::function<bool(bool)> find_;
};

}  // namespace kvl::workorders
