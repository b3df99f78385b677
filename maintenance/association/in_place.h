// What the association and register windows share: a cell editor whose
// leaving its window rules, and the lock of the window's choice while its
// lists hold rows.
//
// Namespace kvl::maintenance.
#pragma once

#include <functional>
#include <initializer_list>
#include <vector>

#include "runtime/abc/browse/eip.h"
#include "runtime/ui/window.h"

namespace kvl::maintenance {

// `leave` false keeps the cursor in the cell; `back` naming another editor
// sends the cursor there (a value the row still lacks), whether the cell is
// left or entered: a cell passed with Tab, its value unchanged, reports no
// leaving.
class RuledEditor : public EditEntryClass {
 public:
  using EditEntryClass::EditEntryClass;
  std::function<bool(ui::Window&)> leave;
  std::function<ui::ControlId()> back;
  bool Leave(ui::Window& w) override { return !leave || leave(w); }
  bool TakeEvent(ui::Window& w, const ui::Event& e) override {
    if (e.control != Control || !back) return false;
    if (e.kind != ui::EventKind::Accepted && e.kind != ui::EventKind::Selected) return false;
    if (e.kind == ui::EventKind::Accepted) Store(w);
    const ui::ControlId to = back();
    if (to == 0) return false;
    w.Select(to);
    return true;
  }
};

// While rows are listed the choice (plan or equipment) is disabled, the
// closing buttons and the report enabled, and the window keeps Esc to
// itself; with none the reverse.
inline void LockWhileRows(ui::Window& w, bool rows, std::initializer_list<ui::ControlId> choice,
                          std::initializer_list<ui::ControlId> closing) {
  for (ui::ControlId id : choice) rows ? w.Disable(id) : w.Enable(id);
  for (ui::ControlId id : closing) rows ? w.Enable(id) : w.Disable(id);
  std::vector<int> alerts = w.Model().alerts;
  std::erase(alerts, ui::key::Esc);
  if (rows) alerts.push_back(ui::key::Esc);
  w.Set(0, ui::Prop::Alerts, alerts);
}

inline constexpr const char* kNoRows = "No hay registros para imprimir . . . ";

}  // namespace kvl::maintenance
