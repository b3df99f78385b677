// A window whose accepted controls run the handlers declared beside its
// controls; any other control goes to the window manager. A handler runs
// before the window manager's own handling, which it replaces (the event ends
// there, as Level::Notify, or with the level a handler given by Ends
// returns: Level::Fatal closes the window).
//
//   HandledWindow wm;
//   m.controls = {wm.Accepted(d::Button(kFileButton, "&Archivo"), [&wm] { wm.ChooseFile(); }), ...};
//   wm.accepted = {{kFileButton, [&wm] { wm.ChooseFile(); }}};  // or a list of its own
//
// Namespace kvl.
#pragma once

#include <functional>
#include <utility>
#include <vector>

#include "runtime/abc/error/error_class.h"
#include "runtime/abc/windows/window_manager.h"
#include "runtime/ui/model.h"
#include "runtime/ui/window.h"

namespace kvl {

struct HandledWindow : WindowManager {
  std::vector<std::pair<ui::ControlId, std::function<void()>>> accepted;

  // The control, with what happens when it is accepted.
  ui::Control Accepted(ui::Control control, std::function<void()> handler) {
    accepted.emplace_back(control.id, std::move(handler));
    return control;
  }
  // The control, with a handler whose level ends the event.
  ui::Control Ends(ui::Control control, std::function<int()> handler) {
    ending.emplace_back(control.id, std::move(handler));
    return control;
  }

  int TakeAccepted() override {
    for (const auto& [control, handler] : ending)
      if (control == Field()) return handler();
    for (const auto& [control, handler] : accepted)
      if (control == Field()) {
        handler();
        return Level::Notify;
      }
    return WindowManager::TakeAccepted();
  }

 private:
  std::vector<std::pair<ui::ControlId, std::function<int()>>> ending;
};

}  // namespace kvl
