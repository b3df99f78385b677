// A frame window whose menu bar is a MenuTable: choosing an item closes the
// frame ("&Salir", as its close box does), asks for the printer, or starts
// the item's procedure (on a thread of its own or on the frame's thread).
//
// Namespace kvl.
#pragma once

#include "runtime/abc/windows/window_manager.h"
#include "runtime/ui/menu_table.h"

namespace kvl {

class MenuFrame : public WindowManager {
 public:
  explicit MenuFrame(const ui::MenuTable& menu) : menu_(menu) {}

  int TakeAccepted() override;

 protected:
  // The printer set-up item.
  virtual void PrintSetup() {}
  const ui::MenuTable& Menu() const { return menu_; }

 private:
  const ui::MenuTable& menu_;
};

}  // namespace kvl
