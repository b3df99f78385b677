// ToolbarClass: toolbar buttons with standard actions (insert, change,
// navigation, history …) handed to the window part that is their target;
// ToolbarUpdateClass is the target of a form: the navigation buttons save
// the form and ask the list that opened it for another row (VCRREQUEST).
//
// Namespace kvl.
#pragma once

#include <map>
#include <vector>

#include "runtime/abc/windows/window_manager.h"

namespace kvl {

namespace Toolbar {
inline constexpr int Insert = 1, Change = 2, Delete = 3, Select = 4, Top = 5, Bottom = 6,
                     PageUp = 7, PageDown = 8, Up = 9, Down = 10, Locate = 11, History = 12,
                     Help = 13;
}  // namespace Toolbar

class ToolbarTarget {
 public:
  virtual ~ToolbarTarget() = default;
  virtual bool Handles(int action) const = 0;
  // Does the action; false when it did nothing.
  virtual bool TakeToolbar(int action) = 0;
};

// The record buttons of a window's own toolbar: first, page up, previous,
// next, page down, last and history, each the control kRecordButtons +
// its action. Declared into the model before the window is made, then
// added to the window's ToolbarClass with AddRecordButtons.
inline constexpr ui::ControlId kRecordButtons = 9000;
void DeclareRecordButtons(ui::WindowModel& model);

class ToolbarClass : public WindowComponent {
 public:
  virtual void Init(ui::Window& window);
  void AddButton(int action, ui::ControlId control);
  // The buttons DeclareRecordButtons declared.
  void AddRecordButtons();
  // The target that gets the actions; the buttons it does not handle are
  // disabled.
  void SetTarget(ToolbarTarget* target);
  ToolbarTarget* Target() const { return target_; }
  void DisplayButtons();
  int TakeEvent() override;

 private:
  ui::Window* window_ = nullptr;
  std::map<ui::ControlId, int> buttons_;
  ToolbarTarget* target_ = nullptr;
};

class ToolbarUpdateClass : public ToolbarTarget {
 public:
  // The form's window manager; History is passed to the form as its
  // Ctrl+H alert key.
  void Init(WindowManager& form);
  bool Handles(int action) const override;
  bool TakeToolbar(int action) override;

 private:
  WindowManager* form_ = nullptr;
};

}  // namespace kvl
