// WindowResizeClass: lays a window's controls out again when the user
// resizes it, and keeps the window from getting smaller than declared.
//
// Spread (the strategy the windows use): every control keeps its place in
// proportion to the window's size; lists, sheets, groups, texts, boxes,
// images and regions also grow and shrink with it, other controls keep
// their size.
//
// Namespace kvl.
#pragma once

#include <map>

#include "runtime/abc/windows/window_manager.h"

namespace kvl {

enum class ResizeStrategy { Spread, Fixed, MoveOnly, SizeOnly };

class WindowResizeClass : public WindowComponent {
 public:
  // Takes the controls' declared places as the layout at the declared size.
  virtual void Init(ui::Window& window, ResizeStrategy strategy = ResizeStrategy::Spread,
                    bool setMinSize = true);
  // A control laid out its own way.
  void SetStrategy(ui::ControlId control, ResizeStrategy strategy);
  // Lays the controls out for a window of this size (clamped to the
  // minimum); the size used.
  virtual ui::Rect Resize(int width, int height);
  int TakeEvent() override;

 private:
  ResizeStrategy StrategyOf(const ui::Control& c) const;

  ui::Window* window_ = nullptr;
  ResizeStrategy strategy_ = ResizeStrategy::Spread;
  bool min_size_ = true;
  ui::Rect declared_;
  std::map<ui::ControlId, ui::Rect> original_;
  std::map<ui::ControlId, ResizeStrategy> strategies_;
};

}  // namespace kvl
