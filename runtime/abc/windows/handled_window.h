// A window whose accepted controls run the handlers declared beside its
// controls; any other control goes to the window manager.
//
//   HandledWindow wm;
//   wm.accepted = {{kFileButton, [&wm] { wm.ChooseFile(); }}};
//
// Namespace kvl.
#pragma once

#include <functional>
#include <utility>
#include <vector>

#include "runtime/abc/error/error_class.h"
#include "runtime/abc/windows/window_manager.h"
#include "runtime/ui/window.h"

namespace kvl {

struct HandledWindow : WindowManager {
  std::vector<std::pair<ui::ControlId, std::function<void()>>> accepted;

  int TakeAccepted() override {
    for (const auto& [control, handler] : accepted)
      if (control == Field()) {
        handler();
        return Level::Notify;
      }
    return WindowManager::TakeAccepted();
  }
};

}  // namespace kvl
