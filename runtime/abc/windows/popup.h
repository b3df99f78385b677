// PopupClass: a window's right-click menu. Items may mirror a button: they
// are left out while the button is hidden, shown disabled while it is
// disabled, and choosing them presses it.
//
// Namespace kvl.
#pragma once

#include <string>
#include <vector>

#include "runtime/ui/window.h"

namespace kvl {

class PopupClass {
 public:
  virtual ~PopupClass() = default;
  virtual void Init(ui::Window& window);
  virtual void Kill() { items_.clear(); }

  // Adds an item ("-" a separator) and returns its name: the given one, or
  // the text without "&", blanks and dots.
  std::string AddItem(const std::string& text, std::string name = "");
  // The item presses the button.
  void AddItemMirror(const std::string& name, ui::ControlId button);
  // The item posts an event to a control of the window.
  void AddItemEvent(const std::string& name, ui::EventKind event, ui::ControlId control);
  void SetItemEnable(const std::string& name, bool enabled);
  void SetItemCheck(const std::string& name, bool checked);
  bool GetItemEnabled(const std::string& name) const;
  void DeleteItem(const std::string& name);

  // Shows the menu; the chosen item's name, blank when dismissed. A
  // mirroring item presses its button, an event item posts its event.
  virtual std::string Ask();

 private:
  struct Item {
    std::string text, name;
    bool enabled = true, checked = false;
    ui::ControlId mirror = 0;
    ui::EventKind event = ui::EventKind::None;
    ui::ControlId target = 0;
  };
  Item* Find(const std::string& name);
  const Item* Find(const std::string& name) const;
  bool Shown(const Item& item) const;
  bool Enabled(const Item& item) const;

  ui::Window* window_ = nullptr;
  std::vector<Item> items_;
};

}  // namespace kvl
