/*
 * Lays controls out from a snapshot of the declared places, not from where they stand now, so
 * rounding does not build up over repeated resizes. Init takes the snapshot, nested controls
 * included; Resize scales it by each control's strategy and writes only the places that differ.
 * TakeEvent runs Resize when the window itself is sized. Before Init both leave the window alone.
 */
#include "runtime/abc/windows/resize.h"

#include <algorithm>
#include <functional>

namespace kvl {

namespace {

bool Grows(ui::ControlKind k) {
  switch (k) {
    case ui::ControlKind::List: case ui::ControlKind::Sheet: case ui::ControlKind::Tab:
    case ui::ControlKind::Group: case ui::ControlKind::Text: case ui::ControlKind::Box:
    case ui::ControlKind::Image: case ui::ControlKind::Region: case ui::ControlKind::Option:
      return true;
    default:
      return false;
  }
}

// The product is widened so it cannot overflow an int, and the division drops the fraction: 25
// scaled from 300 to 450 gives 37. A zero or negative declared size leaves the value as it is.
int Scale(int v, int to, int from) { return from > 0 ? static_cast<int>(static_cast<long long>(v) * to / from) : v; }

}  // namespace

void WindowResizeClass::Init(ui::Window& window, ResizeStrategy strategy, bool setMinSize) {
  window_ = &window;
  strategy_ = strategy;
  min_size_ = setMinSize;
  declared_ = window.Model().at;
  original_.clear();
  std::function<void(const std::vector<ui::Control>&)> walk = [&](const std::vector<ui::Control>& t) {
    for (const ui::Control& c : t) {
      original_[c.id] = c.at;
      walk(c.children);
    }
  };
  walk(window.Model().controls);
}

void WindowResizeClass::SetStrategy(ui::ControlId control, ResizeStrategy strategy) {
  strategies_[control] = strategy;
}

ResizeStrategy WindowResizeClass::StrategyOf(const ui::Control& c) const {
  if (auto it = strategies_.find(c.id); it != strategies_.end()) return it->second;
  // Only the window's general strategy is weakened here. A Spread set for one control with
  // SetStrategy is returned above, so even a button can be made to stretch.
  if (strategy_ == ResizeStrategy::Spread && !Grows(c.kind)) return ResizeStrategy::MoveOnly;
  return strategy_;
}

ui::Rect WindowResizeClass::Resize(int width, int height) {
  if (!window_) return {};
  if (min_size_) {
    width = std::max(width, declared_.w);
    height = std::max(height, declared_.h);
  }
  for (const auto& [id, from] : original_) {
    const ui::Control* c = window_->Find(id);
    // One of a size with no place stands where the layout flows it; given
    // a place it would leave its row.
    if (!c || c->flows) continue;
    ui::Rect to = from;
    const ResizeStrategy s = StrategyOf(*c);
    // Fixed matches neither branch, so such a control is put back at its declared place and size.
    if (s == ResizeStrategy::Spread || s == ResizeStrategy::MoveOnly) {
      to.x = Scale(from.x, width, declared_.w);
      to.y = Scale(from.y, height, declared_.h);
    }
    if (s == ResizeStrategy::Spread || s == ResizeStrategy::SizeOnly) {
      to.w = Scale(from.w, width, declared_.w);
      to.h = Scale(from.h, height, declared_.h);
    }
    if (!(to == c->at)) window_->Set(id, ui::Prop::At, to);
  }
  ui::Rect now = window_->Model().at;
  if (now.w != width || now.h != height) {
    now.w = width;
    now.h = height;
    window_->Set(0, ui::Prop::At, now);
  }
  return now;
}

int WindowResizeClass::TakeEvent() {
  if (window_ && window_->Event() == ui::EventKind::Sized && window_->Field() == 0)
    Resize(window_->Current().at.w, window_->Current().at.h);
  return Level::Benign;
}

}  // namespace kvl
