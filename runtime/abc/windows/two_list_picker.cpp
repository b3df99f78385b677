/*
 * Turns drags, drops and button presses into the owner's four callbacks. A Drag event leaves its
 * row and source list in the object, and the next Drop uses them up. Declare and Init must be
 * given the same drag ids, since events are matched by that text as well as by control.
 */
#include "runtime/abc/windows/two_list_picker.h"

namespace kvl {

bool TwoListPicker::Declare(ui::WindowModel& model, const Controls& controls, const DragIds& ids) {
  ui::Control* candidates = ui::FindControl(model, controls.candidates);
  ui::Control* chosen = ui::FindControl(model, controls.chosen);
  ui::Control* bin = ui::FindControl(model, controls.bin);
  // All three controls are looked up before anything is written, so a false result leaves the
  // model unchanged.
  if (!candidates || !chosen || !bin) return false;
  candidates->dragId = ids.move;
  chosen->dropIds = {ids.move};
  chosen->dragId = ids.remove;
  bin->dropIds = {ids.remove};
  return true;
}

void TwoListPicker::Init(ui::Window& window, Controls controls, DragIds ids, Actions actions) {
  window_ = &window;
  controls_ = controls;
  ids_ = std::move(ids);
  actions_ = std::move(actions);
}

// Reads window_ unchecked; TakeEvent has already returned when it is null.
bool TwoListPicker::Dropped(ui::ControlId target, const std::string& id) const {
  const ui::Event& e = window_->Current();
  return e.kind == ui::EventKind::Drop && e.control == target && e.text == id;
}

int TwoListPicker::TakeEvent() {
  if (!window_) return Level::Benign;
  const ui::Event& e = window_->Current();
  const auto run = [](const auto& action, auto... args) {
    // A callback that was not supplied is skipped, yet the event still counts as taken.
    if (action) action(args...);
    return Level::Notify;
  };
  switch (e.kind) {
    case ui::EventKind::Drag:
      if ((e.control == controls_.candidates && e.text == ids_.move) ||
          (e.control == controls_.chosen && e.text == ids_.remove)) {
        dragged_ = static_cast<int>(e.value);
        draggedFrom_ = e.control;
        return Level::Notify;
      }
      return Level::Benign;
    case ui::EventKind::Drop: {
      // The drop of the drag just taken; a drop of another row (a drag the
      // list was not told of) goes by the row the event carries.
      const int row = e.value > 0 ? static_cast<int>(e.value) : dragged_;
      // The source is copied because the stored drag is cleared before any callback runs; a
      // refused drop therefore leaves no row behind for a later one. After a drag of row 4, a drop
      // carrying 0 uses row 4 and one carrying 7 uses row 7.
      const ui::ControlId from = draggedFrom_;
      dragged_ = 0;
      draggedFrom_ = 0;
      // A source of 0 means no drag was recorded, and then the target and id alone decide.
      if (Dropped(controls_.chosen, ids_.move) && (from == 0 || from == controls_.candidates))
        return run(actions_.moveOne, row);
      if (Dropped(controls_.bin, ids_.remove) && (from == 0 || from == controls_.chosen))
        return run(actions_.removeOne, row);
      return Level::Benign;
    }
    case ui::EventKind::Accepted: {
      const ui::ControlId c = e.control;
      // Buttons that were not supplied have id 0, so an event without a control would otherwise
      // match one of them.
      if (c == 0) return Level::Benign;
      if (c == controls_.moveOne) return run(actions_.moveOne, window_->Selected(controls_.candidates));
      if (c == controls_.moveAll) return run(actions_.moveAll);
      if (c == controls_.removeOne) return run(actions_.removeOne, window_->Selected(controls_.chosen));
      if (c == controls_.removeAll) return run(actions_.removeAll);
      return Level::Benign;
    }
    default:
      return Level::Benign;
  }
}

}  // namespace kvl
