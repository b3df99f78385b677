// The filters the workshop's report dialogs share: the supplier, typed by
// number or by key as the supplier settings name them, with its name
// beside it ("( 0 = TODOS )" for any), and the equipment kind ("Todos",
// the unit noun, the trailer noun) with the equipment of that kind.
//
// Namespace kvl::maintenance.
#pragma once

#include <string>
#include <vector>

#include "common/ranges/document_range.h"
#include "runtime/core/types.h"
#include "runtime/ui/model.h"
#include "runtime/ui/window.h"

namespace kvl::maintenance {

class SupplierFilter {
 public:
  // Controls from first on: prompt, number entry, key entry, button, name.
  explicit SupplierFilter(ui::ControlId first);
  void AddControls(std::vector<ui::Control>& to) const;
  void Bind(ui::Window& w);
  // Shows the entry the installation types and hides the other.
  void Opened(ui::Window& w) const;
  // An entry or the button accepted (true: it was one of them).
  bool Accepted(ui::ControlId id, ui::Window& w);

  bool Numeric() const { return numeric_; }
  LONG Number() const { return numeric_ ? number_ : 0; }
  std::string Key() const { return numeric_ ? std::string() : key_; }
  bool Chosen() const { return Number() != 0 || !Key().empty(); }
  const std::string& Text() const { return text_; }

 private:
  void Take(ui::Window& w, bool button);
  ui::ControlId first_;
  bool numeric_;
  LONG number_ = 0;
  std::string key_, text_;
};

class EquipmentFilter {
 public:
  // The kind's prompt and drop list at kind and kind + 1, the equipment's
  // prompt, entry, button and economic number from equipment on. The kind
  // is held as its stored word ("Unidad", "Remolque", or "Todos") and shown
  // as the noun; it starts at units.
  EquipmentFilter(ui::ControlId kind, ui::ControlId equipment);
  void AddControls(std::vector<ui::Control>& to);
  void Bind(ui::Window& w);
  // The kind chosen (true: it was the kind's drop list).
  bool Accepted(ui::ControlId id, ui::Window& w);

  ranges::IdFilter& Equipment() { return equipment_; }
  const std::string& Kind() const { return kind_; }

 private:
  ui::ControlId kindId_, equipmentId_;
  std::string unit_, trailer_, kind_;
  ranges::IdFilter equipment_;
};

}  // namespace kvl::maintenance
