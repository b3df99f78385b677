/*
 * Links button controls to action numbers and hands a press to the current target, which decides
 * what it handles. One table feeds both the declaration of the record buttons and their
 * registration, so their control ids agree. A form's target turns navigation into VCRREQUEST and
 * then ends the form, leaving the move to whoever reads that request.
 */
#include "runtime/abc/windows/toolbar.h"

#include "runtime/ui/declare.h"

namespace kvl {

namespace {

struct RecordButton {
  int action;
  const char* caption;
};
constexpr RecordButton kRecordButtonList[] = {
    {Toolbar::Top, "Primero"},        {Toolbar::PageUp, "Página Anterior"}, {Toolbar::Up, "Anterior"},
    {Toolbar::Down, "Siguiente"},     {Toolbar::PageDown, "Página Siguiente"},
    {Toolbar::Bottom, "Último"},      {Toolbar::History, "Historia"},
};

}  // namespace

void DeclareRecordButtons(ui::WindowModel& model) {
  for (const RecordButton& b : kRecordButtonList) {
    ui::Control item = ui::declare::Item(kRecordButtons + b.action, b.caption);
    item.tip = b.caption;
    model.toolbar.push_back(std::move(item));
  }
}

void ToolbarClass::AddRecordButtons() {
  for (const RecordButton& b : kRecordButtonList) AddButton(b.action, kRecordButtons + b.action);
}

// Forgets earlier buttons and the target, so buttons are added and SetTarget is called after this.
void ToolbarClass::Init(ui::Window& window) {
  window_ = &window;
  buttons_.clear();
  target_ = nullptr;
}

void ToolbarClass::AddButton(int action, ui::ControlId control) { buttons_[control] = action; }

void ToolbarClass::SetTarget(ToolbarTarget* target) {
  target_ = target;
  DisplayButtons();
}

void ToolbarClass::DisplayButtons() {
  if (!window_) return;
  for (const auto& [control, action] : buttons_) {
    const bool on = target_ && target_->Handles(action);
    // Disabled equal to the wanted enabled state means the button is the wrong way round; others
    // are not touched. With no target, every registered button ends up disabled.
    if (window_->Disabled(control) == on) window_->Set(control, ui::Prop::Disable, !on);
  }
}

int ToolbarClass::TakeEvent() {
  if (!window_ || window_->Event() != ui::EventKind::Accepted) return Level::Benign;
  auto it = buttons_.find(window_->Field());
  if (it == buttons_.end()) return Level::Benign;
  // The target is asked again at the press. Notify is returned even when it declines or there is
  // none, because the press was on one of the toolbar's buttons.
  if (target_ && target_->Handles(it->second)) target_->TakeToolbar(it->second);
  return Level::Notify;
}

void ToolbarUpdateClass::Init(WindowManager& form) { form_ = &form; }

bool ToolbarUpdateClass::Handles(int action) const {
  switch (action) {
    case Toolbar::Top: case Toolbar::Bottom: return false;  // a form moves by rows and pages
    case Toolbar::PageUp: case Toolbar::PageDown: case Toolbar::Up: case Toolbar::Down:
    case Toolbar::History: case Toolbar::Help:
      return true;
    default:
      return false;
  }
}

bool ToolbarUpdateClass::TakeToolbar(int action) {
  if (!form_ || !form_->Win) return false;
  LONG move = 0;
  switch (action) {
    case Toolbar::Up: move = VCR::Backward; break;
    case Toolbar::Down: move = VCR::Forward; break;
    case Toolbar::PageUp: move = VCR::PageUp; break;
    case Toolbar::PageDown: move = VCR::PageDown; break;
    // History does not end the form: it leaves VCRREQUEST alone and returns whether the key event
    // could be posted.
    case Toolbar::History: {
      ui::Event e;
      e.kind = ui::EventKind::AlertKey;
      e.key = ui::key::CtrlH;
      return ui::PostToWindow(form_->Win->Id(), e);
    }
    default:
      return false;
  }
  if (form_->Request == Request::View) {
    // nothing to save: leave the form and let the list move
    VCRREQUEST = move;
    form_->SetResponse(Response::Cancelled);
    form_->Win->Post(ui::EventKind::CloseWindow);
    return true;
  }
  // The move is stored before completion is posted, so it is already in place when the form
  // handles that event.
  VCRREQUEST = move;
  form_->PostCompleted();
  return true;
}

}  // namespace kvl
