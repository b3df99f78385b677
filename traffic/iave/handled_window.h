// The toll-tag windows' base: each accepted control runs the handler
// declared beside the controls; any other goes to the window manager.
//
// Namespace kvl::iave.
#pragma once

#include <functional>
#include <utility>
#include <vector>

#include "runtime/abc/error/error_class.h"
#include "runtime/abc/windows/window_manager.h"
#include "runtime/ui/window.h"

namespace kvl::iave {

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

}  // namespace kvl::iave
