// FocusHighlightClass: paints the control that has the focus in a colour of
// its own and gives the control left its colour back.
//
// Namespace: kvl.
#pragma once

#include "runtime/abc/windows/window_manager.h"

namespace kvl {

class FocusHighlightClass : public WindowComponent {
 public:
  // Registers with the window manager; the colour of the focused control.
  FocusHighlightClass(WindowManager& window, ui::Colour colour);

  int TakeEvent() override;
  void Kill() override { current_ = 0; }

  ui::ControlId Current() const { return current_; }

 private:
  WindowManager& wm_;
  ui::Colour colour_;
  ui::ControlId current_ = 0;
  ui::Colour saved_ = ui::None;
};

}  // namespace kvl
