// The focused control painted, the one left restored.
#include "runtime/abc/browse/focus_highlight.h"

namespace kvl {

namespace {

bool Paintable(ui::ControlKind kind) {
  switch (kind) {
    case ui::ControlKind::Entry:
    case ui::ControlKind::Text:
    case ui::ControlKind::Combo:
    case ui::ControlKind::Spin:
    case ui::ControlKind::DropList:
    case ui::ControlKind::List:
      return true;
    default:
      return false;
  }
}

}  // namespace

FocusHighlightClass::FocusHighlightClass(WindowManager& window, ui::Colour colour) : wm_(window), colour_(colour) {
  wm_.AddItem(*this);
}

int FocusHighlightClass::TakeEvent() {
  ui::Window* w = wm_.Win;
  // A repeated selection of the painted control stops here, so its highlight is not taken for its
  // own colour.
  if (!w || w->Event() != ui::EventKind::Selected || w->Field() == 0 || w->Field() == current_) return Level::Benign;
  const ui::Control* c = w->Find(w->Field());
  if (!c || !Paintable(c->kind)) return Level::Benign;
  // The old control is restored before saved_ is overwritten with the new one's colour. A current_
  // of 0 means nothing is painted yet.
  if (current_) w->Set(current_, ui::Prop::Back, std::int64_t{saved_});
  current_ = c->id;
  saved_ = c->back;
  // colour_ goes on only after saved_ has been read from the control.
  w->Set(current_, ui::Prop::Back, std::int64_t{colour_});
  return Level::Benign;
}

}  // namespace kvl
