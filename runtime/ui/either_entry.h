// Two entries that hold one value in two forms (a key by number or by
// letters): the window shows the one in use.
//
// Namespace kvl::ui.
#pragma once

#include <vector>

#include "runtime/ui/window.h"

namespace kvl::ui {

// Shows `shown`; hides and disables `hidden`, which is then never required.
// The entry shown is required when `required`, and enabled when `enable`
// (otherwise left as it is).
inline void ShowEitherEntry(Window& window, ControlId shown, ControlId hidden, bool required, bool enable) {
  window.Unhide(shown);
  window.Set(shown, Prop::Required, required);
  if (enable) window.Enable(shown);
  window.Hide(hidden);
  window.Disable(hidden);
  window.Set(hidden, Prop::Required, false);
}

// The same, with what goes with the hidden entry (its search button, its
// description) hidden and disabled too.
inline void ShowEitherEntry(Window& window, ControlId shown, ControlId hidden, bool required, bool enable,
                            const std::vector<ControlId>& hiddenWith) {
  ShowEitherEntry(window, shown, hidden, required, enable);
  for (ControlId c : hiddenWith) {
    window.Hide(c);
    window.Disable(c);
  }
}

}  // namespace kvl::ui
