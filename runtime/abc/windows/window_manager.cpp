/*
 * Runs one window procedure from request to response. Run calls Init, the Ask loop and Kill, and
 * leaves the answer in GLOBALRESPONSE. In the loop TakeEvent offers each event to the registered
 * components first, then to the operation for its kind. Completion takes several events: the OK
 * control posts Completed, TakeCompleted stores and checks the fields and posts CloseWindow, and
 * the close event keeps the response already set. The helpers at the end find blank required
 * fields, call other procedures with a request and show message boxes.
 */
#include "runtime/abc/windows/window_manager.h"

#include "runtime/core/picture.h"
#include "runtime/core/text.h"
#include "runtime/ui/registry.h"

namespace kvl {

WindowManager::WindowManager() = default;

WindowManager::~WindowManager() {
  // Inside a destructor the virtual call reaches this class's Kill, not an override. After a
  // normal Run both flags are already clear and nothing happens.
  if (Opened || registered_) Kill();
}

BYTE WindowManager::Run() {
  if (Init() == Level::Benign && !Dead) Ask();
  // Kill also runs after a failed Init, which may have registered the procedure name without
  // opening the window.
  Kill();
  if (Response == 0) Response = Response::Cancelled;
  GLOBALRESPONSE = Response;
  return Response;
}

int WindowManager::Init() {
  Request = GLOBALREQUEST;
  OriginalRequest = Request;
  // The request is consumed here, so a window this one opens later does not take it for its own.
  GLOBALREQUEST = 0;
  GLOBALRESPONSE = 0;
  Response = 0;
  if (!Win) {
    Dead = true;
    return Level::Fatal;
  }
  if (Errors && !ProcedureName.empty()) {
    Errors->SetProcedureName(ProcedureName);
    registered_ = true;
  }
  // New values must be in the bound variables, and the saved place in the window, before it opens.
  if (Request == Request::Insert) PrimeFields();
  if (INIMgr && !ProcedureName.empty()) INIMgr->Fetch(ProcedureName, *Win);
  Win->Open(Parent);
  Opened = true;
  SetAlerts();
  return Level::Benign;
}

int WindowManager::Kill() {
  // Components end while the window is still open, and its place is read before Close. Opened and
  // registered_ keep a second call from closing or clearing twice, but components get Kill on
  // every call.
  for (WindowComponent* c : components_) c->Kill();
  if (Opened) {
    if (INIMgr && !ProcedureName.empty()) INIMgr->Update(ProcedureName, *Win);
    Win->Close();
    Opened = false;
  }
  if (registered_) {
    Errors->ClearProcedureName();
    registered_ = false;
  }
  return Level::Benign;
}

void WindowManager::Ask() {
  if (Dead || !Win) return;
  while (Win->Accept()) {
    const int level = TakeEvent();
    if (level == Level::Fatal) return;
    if (level == Level::Notify) Win->Cycle();
  }
}

void WindowManager::Reset(bool force) {
  if (Win) Win->Display();
  for (WindowComponent* c : components_) c->Reset(force);
}

void WindowManager::Update() {
  // The window stores its values first, so components work with what is on the screen.
  if (Win) Win->Update();
  for (WindowComponent* c : components_) c->Update();
}

void WindowManager::PrimeFields() {}

void WindowManager::SetAlerts() {
  for (WindowComponent* c : components_) c->SetAlerts();
}

int WindowManager::TakeEvent() {
  // Components are asked in the order of AddItem; the first to answer Notify hides the event from
  // the later ones and from the window's own operations.
  for (WindowComponent* c : components_)
    if (c->TakeEvent() == Level::Notify) return Level::Notify;
  int level = Level::Benign;
  if (Field() == 0) {
    level = TakeWindowEvent();
    if (level != Level::Benign) return level;
  }
  switch (Event()) {
    case ui::EventKind::Accepted: level = TakeAccepted(); break;
    case ui::EventKind::Selected: level = TakeSelected(); break;
    case ui::EventKind::NewSelection: level = TakeNewSelection(); break;
    case ui::EventKind::Completed: level = TakeCompleted(); break;
    case ui::EventKind::CloseWindow:
    case ui::EventKind::CloseDown: level = TakeCloseEvent(); break;
    default: break;
  }
  if (level != Level::Benign) return level;
  // Reached only when the handler above answered Benign; a Notify or Fatal from it skips
  // TakeFieldEvent.
  if (Field() != 0) level = TakeFieldEvent();
  return level;
}

int WindowManager::TakeWindowEvent() {
  if (Event() == ui::EventKind::OpenWindow) {
    // Values are shown before the focus moves, and components hear Opened last, when both are in
    // place.
    Reset(true);
    if (FirstField) Win->Select(FirstField);
    for (WindowComponent* c : components_) c->Opened();
  }
  return Level::Benign;
}

int WindowManager::TakeFieldEvent() { return Level::Benign; }

int WindowManager::TakeAccepted() {
  const ui::ControlId field = Field();
  // The test against 0 matters because OkControl and CancelControl are 0 when the window has no
  // such control.
  if (field != 0 && field == OkControl) {
    if (Request == Request::View) {
      // a view has nothing to save: it only closes, cancelled
      SetResponse(Response::Cancelled);
      Win->Post(ui::EventKind::CloseWindow);
    } else {
      // The response is not set yet: TakeCompleted may still refuse, and the window then stays
      // open undecided.
      PostCompleted();
    }
    return Level::Benign;
  }
  if (field != 0 && field == CancelControl) {
    SetResponse(Response::Cancelled);
    Win->Post(ui::EventKind::CloseWindow);
    return Level::Benign;
  }
  // an accepted entry may change what other controls show
  if (const ui::Control* c = Win->Find(field); c && c->kind != ui::ControlKind::Button &&
                                              c->kind != ui::ControlKind::Item)
    Reset(false);
  return Level::Benign;
}

int WindowManager::TakeSelected() { return Level::Benign; }

int WindowManager::TakeNewSelection() { return Level::Benign; }

int WindowManager::TakeCompleted() {
  // Both checks below look at the outcome of this store, so it has to come first.
  Update();
  if (RefusesUntakenText()) return Level::Notify;
  if (ui::ControlId missing = IncompleteField(*Win)) {
    Win->Select(missing);
    return Level::Notify;
  }
  SetResponse(Response::Completed);
  Win->Post(ui::EventKind::CloseWindow);
  return Level::Benign;
}

int WindowManager::TakeCloseEvent() {
  // The close posted by TakeCompleted arrives here with Completed already set and must not turn
  // into a cancel.
  if (Response == 0) SetResponse(Response::Cancelled);
  return Level::Benign;
}

bool WindowManager::RefusesUntakenText() {
  const ui::ControlId untaken = Win ? Win->Untaken() : 0;
  if (untaken == 0) return false;
  Win->RefuseTyped(untaken, Win->Value(untaken));
  return true;
}

// Only the pointer is kept: the component stays the caller's and has to live until the last Kill.
void WindowManager::AddItem(WindowComponent& component) { components_.push_back(&component); }

void WindowManager::PostCompleted() {
  if (Win) Win->Post(ui::EventKind::Completed);
}

void WindowManager::SetResponse(BYTE response) { Response = response; }

// --- helpers -------------------------------------------------------------------

namespace {

bool IsBlank(const ui::Control& c) {
  if (text::Clip(c.value).empty()) return true;
  // A number, and a number under a layout (a telephone), is blank at zero.
  const Picture::Kind kind = c.picture.empty() ? Picture::Kind::Text : Picture::Of(c.picture).kind();
  if (kind == Picture::Kind::Number || kind == Picture::Kind::Pattern) {
    // "0.00" under a number picture is blank, while under a text picture it counts as filled. A
    // text that Deformat cannot read is not blank either.
    std::optional<Number> n = Deformat(c.value, c.picture);
    return n && n->IsZero();
  }
  return false;
}

bool TakesRequired(ui::ControlKind k) {
  return k == ui::ControlKind::Entry || k == ui::ControlKind::Text ||
         k == ui::ControlKind::Combo || k == ui::ControlKind::Spin ||
         k == ui::ControlKind::DropList;
}

// Required fields on every tab count: the user must fill them all.
ui::ControlId FindIncomplete(const std::vector<ui::Control>& tree) {
  for (const ui::Control& c : tree) {
    // Skipping a hidden or disabled container also skips the controls inside it.
    if (c.hidden || c.disabled) continue;
    if (c.required && TakesRequired(c.kind) && !c.readOnly && IsBlank(c)) return c.id;
    if (ui::ControlId inner = FindIncomplete(c.children)) return inner;
  }
  return 0;
}

}  // namespace

ui::ControlId IncompleteField(const ui::Window& window) {
  return FindIncomplete(window.Model().controls);
}

BYTE CallWithRequest(BYTE request, const std::function<void()>& procedure) {
  GLOBALREQUEST = request;
  procedure();
  return GLOBALRESPONSE;
}

bool OpenPicker(const std::string& procedure) {
  const ui::Procedure list = ui::FindProcedure(procedure);
  if (!list) return false;
  // The caller's own request and response are put aside, since the list's Run overwrites both.
  const BYTE request = GLOBALREQUEST, response = GLOBALRESPONSE;
  GLOBALREQUEST = Request::Select;
  GLOBALRESPONSE = 0;  // an earlier answer is not taken for this list's
  list();
  const bool chosen = GLOBALRESPONSE == Response::Completed;
  GLOBALREQUEST = request;
  GLOBALRESPONSE = response;
  return chosen;
}

int WindowMessageSink::Show(const std::string& title, const std::string& text, Icon icon,
                            int buttons, int defaultButton) {
  ui::MessageIcon shown = ui::MessageIcon::None;
  switch (icon) {
    case Icon::Exclamation: shown = ui::MessageIcon::Exclamation; break;
    case Icon::Question: shown = ui::MessageIcon::Question; break;
    case Icon::Hand: shown = ui::MessageIcon::Hand; break;
    case Icon::Asterisk: shown = ui::MessageIcon::Asterisk; break;
    case Icon::None: break;
  }
  return ui::MESSAGE(text, title, shown, buttons, defaultButton);
}

void UseWindowMessageSink() {
  // Static because SetMessageSink is given its address, which must stay valid after this function
  // returns.
  static WindowMessageSink sink;
  SetMessageSink(&sink);
}

}  // namespace kvl
