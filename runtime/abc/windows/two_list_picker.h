// TwoListPicker: two lists of a window and the gestures that move rows from
// the first (the candidates) into the second (the chosen) and out again.
//
//   - a candidate row dragged onto the chosen list, or the button that moves
//     the selected candidate: MoveOne(row);
//   - the button that moves every candidate: MoveAll();
//   - a chosen row dragged onto the bin picture, or the button that removes
//     the selected chosen row: RemoveOne(row);
//   - the button that removes every chosen row: RemoveAll().
//
// The picker holds no rows: its owner keeps both lists (a queue, a table)
// and does what each gesture asks, checks included. Declare() gives the
// lists their drag ids (the candidates drag `move`, which the chosen list
// takes; the chosen list drags `remove`, which the bin takes), so a drag
// ends nowhere else. A button of the selected row passes 0 while its list
// has no row selected.
//
// Namespace kvl.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "runtime/abc/windows/window_manager.h"

namespace kvl {

class TwoListPicker : public WindowComponent {
 public:
  struct Controls {
    ui::ControlId candidates = 0, chosen = 0, bin = 0;
    ui::ControlId moveOne = 0, moveAll = 0, removeOne = 0, removeAll = 0;
  };
  struct DragIds {
    std::string move, remove;
  };
  struct Actions {
    std::function<void(int row)> moveOne;
    std::function<void()> moveAll;
    std::function<void(int row)> removeOne;
    std::function<void()> removeAll;
  };

  // Sets the drag ids of the declared lists and bin (each must be in the
  // model; false when one is missing).
  static bool Declare(ui::WindowModel& model, const Controls& controls, const DragIds& ids);

  void Init(ui::Window& window, Controls controls, DragIds ids, Actions actions);
  // Level::Notify for the events it took: the drags and drops between its
  // controls and the presses of its four buttons.
  int TakeEvent() override;

 private:
  bool Dropped(ui::ControlId target, const std::string& id) const;

  ui::Window* window_ = nullptr;
  Controls controls_;
  DragIds ids_;
  Actions actions_;
  int dragged_ = 0;  // the row of the drag in progress
  ui::ControlId draggedFrom_ = 0;
};

}  // namespace kvl
