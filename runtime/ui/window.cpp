/*
 * Runs the procedure side of windows: the model of the controls is changed here first and mirrored
 * to the window server by messages, while the user's actions come back as events on the owning
 * thread's queue. Open registers the window, sends the model and posts a first event. Each Accept
 * then finishes the previous event with its default action, waits for the next, and carries the
 * user's value into the model and on through a binding into the program's variable. Close undoes
 * the registration. Dialogs send a numbered request and wait on the same queue for its answer. The
 * window list is thread-local, so a window has to be opened, accepted and closed on one thread.
 */
#include "runtime/ui/window.h"

#include <algorithm>
#include <exception>
#include <atomic>
#include <cstdio>
#include <mutex>
#include <utility>

#include "runtime/core/text.h"

namespace kvl::ui {

namespace {

// Open windows of the calling thread, oldest first; the last is the top one, which receives events
// addressed to no window. The pointers are not owned: Open adds them and Close takes them out.
thread_local std::vector<Window*> thread_windows;

// The application frame while it is open: the windows procedures open then
// are its children.
std::atomic<WindowId> open_frame{0};

std::vector<WindowId> OpenWindowIds() {
  std::vector<WindowId> ids;
  for (Window* w : thread_windows) ids.push_back(w->Id());
  return ids;
}

bool IsEntryLike(ControlKind k) {
  return k == ControlKind::Entry || k == ControlKind::Text || k == ControlKind::Combo ||
         k == ControlKind::Spin || k == ControlKind::String;
}

// Kinds whose text the user types, read back under their picture.
bool TakesTyping(ControlKind k) {
  return k == ControlKind::Entry || k == ControlKind::Combo || k == ControlKind::Spin;
}

// A number picture that writes no sign holds no negative value.
bool NegativeWithoutSign(const Control& c) {
  if (c.picture.empty()) return false;
  const Picture& p = Picture::Of(c.picture);
  if (p.kind() != Picture::Kind::Number || p.TakesNegative()) return false;
  // With -5 typed under such a picture the text reads as a number below zero and the result is
  // true. Text that is no number at all gives false here and is left to the other tests.
  const std::optional<Number> n = Deformat(c.value, p);
  return n && n->Sign() < 0;
}

// A typed text that its entry's picture cannot read (too many digits, an
// exponent, no number at all); a text picture reads any.
bool Unreadable(const Control& c) {
  if (c.picture.empty()) return false;
  const Picture& p = Picture::Of(c.picture);
  return p.kind() != Picture::Kind::Text && !Deformat(c.value, p);
}

bool ShowsCheck(const Control& c) {
  return c.kind == ControlKind::Check || (c.kind == ControlKind::Item && c.checkItem);
}

const std::vector<ListRow> no_rows;

}  // namespace

// Both functions capture the variable by reference, so it has to outlive the binding. The store
// accepts whatever text it is given.
Binding Bind(std::string& variable) {
  return {[&variable](const std::string& pic) {
            return pic.empty() ? variable : Format(variable, pic);
          },
          [&variable](const std::string& text, const std::string&) {
            // the blanks a text picture pads with are not part of the value
            variable = std::string(text::Clip(text));
            return true;
          }};
}

Binding Bind(bool& variable) {
  return {[&variable](const std::string&) { return std::string(variable ? "1" : "0"); },
          [&variable](const std::string& text, const std::string&) {
            std::string_view t = text::Clip(text);
            // Blank text and exactly "0" are false, anything else is true; Display reads check
            // controls by the same rule.
            variable = !t.empty() && t != "0";
            return true;
          }};
}

// --- Window -------------------------------------------------------------------

Window::Window(WindowModel model) : model_(std::move(model)), id_(NewWindowId()) { WindowOnItsWay(); }

// This is how a window closes when an error unwinds the procedure that owns it.
Window::~Window() { Close(); }

void Window::Send(Message m) {
  if (auto server = GetWindowServer()) server->Send(std::move(m));
}

void Window::Open(WindowId parent) {
  if (open_) return;
  // An error caught inside the procedure may have left a title behind; it would otherwise name the
  // wrong window in the box of a later error.
  ForgetUnwoundWindow();
  if (model_.kind == WindowKind::Frame)
    open_frame = id_;
  else if (model_.kind == WindowKind::Window && open_frame != 0)
    model_.kind = WindowKind::MdiChild;
  queue_ = ThreadQueue();
  thread_ = THREAD();
  // Taken before this window joins the list, so it holds the windows below it and not the window
  // itself.
  blocked_ = OpenWindowIds();
  // Only an MDI child is registered with a frame, the given parent or else the open frame.
  // CloseChildWindows and CloseDownWindows find it by that entry.
  RegisterWindow(id_, thread_, queue_,
                 model_.kind == WindowKind::MdiChild ? (parent != 0 ? parent : open_frame.load()) : 0);
  thread_windows.push_back(this);
  open_ = true;
  closing_ = false;
  has_current_ = false;
  cycle_ = false;
  // The timer counts hundredths of a second, so 150 gives a period of 1500 ms.
  if (timer_ > 0) next_tick_ = SteadyClock::now() + std::chrono::milliseconds(timer_ * 10);
  OpenWindow m;
  m.id = id_;
  m.sink = queue_;
  m.parent = parent;
  m.blocks = blocked_;
  m.model = model_;
  Send(std::move(m));
  // Gives the event loop an opening event to handle before the user has done anything.
  Post(EventKind::OpenWindow);
}

void Window::Close() {
  if (!open_) return;
  // Cleared first, so a second call, such as the destructor's after an explicit Close, returns at
  // once.
  open_ = false;
  if (std::uncaught_exceptions() > 0) NoteUnwoundWindow(model_.title);
  WindowId frame = id_;
  // Clears the recorded frame only if it is this window. A failed exchange overwrites its first
  // argument, hence the local copy of the id.
  open_frame.compare_exchange_strong(frame, 0);
  // A frame closed by its procedure takes its children with it.
  if (model_.kind == WindowKind::Frame) CloseDownWindows(id_);
  // Whatever made the window close, a thread waiting in CloseChildWindows gets its yes.
  if (close_ask_ != 0) AnswerCloseAsk(true);
  Send(CloseWindow{id_});
  // Unregistering comes before the discard: PostToWindow then no longer finds the window. The
  // other way round, an event posted between the two steps would stay in the queue.
  UnregisterWindow(id_);
  queue_->Discard(id_);
  std::erase(thread_windows, this);
}

bool Window::Accepts(const ui::Event& e) const {
  if (e.window == id_) return true;
  // An event without a window goes to the top window alone. Dialog answers are left in the queue
  // for the wait that knows their request number.
  return e.window == 0 && e.kind != EventKind::DialogAnswer && TopWindow() == this;
}

// Takes an event while the timers of the windows held up by the wait keep running. Accept passes
// its own window as `taker`, since its timer turns into a Timer event there; dialogs pass null, so
// every window of the thread with a timer and a tick function takes part.
std::optional<ui::Event> Window::WaitEvent(EventQueue& queue,
                                          const std::function<bool(const ui::Event&)>& want,
                                          std::optional<SteadyClock::time_point> deadline,
                                          const Window* taker) {
  for (;;) {
    // The earliest tick of the windows this wait holds up.
    Window* ticking = nullptr;
    for (Window* w : thread_windows)
      if (w != taker && w->tick_ && w->timer_ > 0 && (!ticking || w->next_tick_ < ticking->next_tick_))
        ticking = w;
    std::optional<SteadyClock::time_point> until = deadline;
    // The wait ends at the earlier of the two times: with a deadline in 250 ms and a tick due in
    // 100 ms it lasts 100 ms at most.
    if (ticking && (!until || ticking->next_tick_ < *until)) until = ticking->next_tick_;
    std::optional<ui::Event> e = queue.Take(want, until);
    // Nothing taken and a tick not due means the caller's own deadline passed. If both fall on the
    // same instant the tick runs first, and the next round finds the deadline passed.
    if (e || !ticking || until != ticking->next_tick_) return e;
    // Moved on before the callback runs, so that a dialog opened inside it does not find the same
    // tick still due.
    ticking->next_tick_ = SteadyClock::now() + std::chrono::milliseconds(ticking->timer_ * 10);
    // A copy, because the callback may replace the window's tick function or close the window
    // while it runs.
    std::function<void()> tick = ticking->tick_;
    tick();
  }
}

// The answer goes to the asking thread's queue rather than to a window, and carries the request
// number CloseChildWindows waits for. Clearing both fields keeps one request from being answered
// twice; callers test that one is pending.
void Window::AnswerCloseAsk(bool closed) {
  ui::Event e;
  e.kind = EventKind::DialogAnswer;
  e.request = close_ask_;
  e.hasValue = true;
  e.value = closed ? 1 : 0;
  PostToThread(close_asker_, std::move(e));
  close_ask_ = 0;
  close_asker_ = 0;
}

// Runs when the program comes back to Accept, after it has handled the event, and is left out when
// cycle_ is set.
void Window::DefaultAction() {
  switch (current_.kind) {
    case EventKind::CloseWindow:
      // A frame closes once its children have; one that stays keeps it open.
      if (model_.kind == WindowKind::Frame && !CloseChildWindows(id_)) break;
      // Only a mark: Accept does the closing once this returns.
      closing_ = true;
      break;
    case EventKind::CloseDown:
      // Unlike CloseWindow this asks nobody: the children get the same event and the frame closes
      // without waiting for them.
      if (model_.kind == WindowKind::Frame) CloseDownWindows(id_);
      closing_ = true;
      break;
    case EventKind::Accepted:
      // The button only posts CloseWindow, so the program gets to handle that event as well before
      // the window goes.
      if (const Control* c = Find(current_.control);
          c && c->kind == ControlKind::Button &&
          (c->std == StdAction::Close || c->std == StdAction::Cancel))
        Post(EventKind::CloseWindow);
      break;
    default:
      break;
  }
}

// One turn of the event loop: settles the event handed out last, then returns true with the next
// one as current. False means the window was not open or has just closed, which ends the program's
// loop.
bool Window::Accept() {
  if (!open_) return false;
  // Whether the program moved the focus while handling the event is known only now, and has to be
  // told before the default action can change anything.
  if (has_current_) TellEnterTaken(current_, focused_);
  if (has_current_ && !cycle_) DefaultAction();
  cycle_ = false;
  has_current_ = false;
  if (closing_) {
    closing_ = false;
    Close();
    return false;
  }
  for (;;) {
    std::optional<SteadyClock::time_point> deadline;
    if (timer_ > 0) deadline = next_tick_;
    const auto accepts = [this](const ui::Event& ev) { return Accepts(ev); };
    std::optional<ui::Event> e;
    if (close_ask_ != 0) {
      // Asked to close, handled that and still open with nothing more to
      // do: the window stays, and the one that asked is told so.
      e = queue_->Take(accepts, SteadyClock::now());
      // A deadline of now makes Take look at the queue without waiting, so events already there
      // are still handled before the answer is no.
      if (!e) AnswerCloseAsk(false);
    }
    if (!e) e = WaitEvent(*queue_, accepts, deadline, this);
    // Only the timer can bring an empty result: without one there is no deadline and the wait has
    // no limit.
    if (!e) {
      // the next tick a whole period after this one, however late it came
      next_tick_ = SteadyClock::now() + std::chrono::milliseconds(timer_ * 10);
      current_ = ui::Event{};
      current_.kind = EventKind::Timer;
      current_.window = id_;
      has_current_ = true;
      return true;
    }
    e->window = id_;
    if (e->kind == EventKind::CloseWindow && e->request != 0) {
      // A newer request takes the place of a pending one, whose asker is told no so that it stops
      // waiting.
      if (close_ask_ != 0) AnswerCloseAsk(false);
      close_ask_ = e->request;
      close_asker_ = e->key;
    }
    if ((e->kind == EventKind::Sized || e->kind == EventKind::Moved) && e->control == 0)
      model_.at = e->at;  // where the user put the window
    if (e->kind == EventKind::Maximized || e->kind == EventKind::Restored)
      model_.maximized = e->kind == EventKind::Maximized;
    if (!ApplyUserValue(*e)) {
      // A typed text the entry did not take: the user goes on in the entry.
      TellEnterTaken(*e, true);
      continue;
    }
    current_ = std::move(*e);
    // Starts false for each event handed out; Select sets it while the program handles the event.
    focused_ = false;
    has_current_ = true;
    return true;
  }
}

// Tells the server how Enter in an entry was settled. A refused text is told at once with the
// focus staying; an accepted one is told when the next Accept begins.
void Window::TellEnterTaken(const ui::Event& e, bool focused) {
  if (e.kind != EventKind::Accepted || e.key != key::Enter || e.control == 0) return;
  const Control* c = Find(e.control);
  if (c && c->kind == ControlKind::Entry) Send(EnterTaken{id_, e.control, focused});
}

// Puts the user's value into the model and, once the input is complete, into the bound variable.
// False means a typed text was refused: the user has been told, and Accept does not hand the event
// to the program.
bool Window::ApplyUserValue(const ui::Event& e) {
  if (!e.hasValue || e.control == 0) return true;
  Control* c = index_.Find(model_, e.control);
  if (!c) return true;
  const std::string shown = c->value;  // before the user's text
  switch (c->kind) {
    case ControlKind::Entry:
    case ControlKind::Text:
    case ControlKind::Spin:
      c->value = c->upper ? text::Upper(e.text) : e.text;
      break;
    case ControlKind::Combo:
      ApplyProperty(*c, Prop::Value, c->upper ? text::Upper(e.text) : e.text);
      break;
    case ControlKind::Check:
    case ControlKind::Item:
      c->checked = e.value != 0;
      break;
    case ControlKind::Option:
      ApplyProperty(*c, Prop::Selected, e.value);
      break;
    case ControlKind::DropList:
    case ControlKind::List:
    case ControlKind::Sheet:
      ApplyProperty(*c, Prop::Selected, e.value);
      break;
    default:
      break;
  }
  // Other events that carry a value change the model alone; the variable waits for the completed
  // input.
  if (e.kind != EventKind::Accepted && e.kind != EventKind::NewSelection) return true;
  const bool typed = e.kind == EventKind::Accepted && TakesTyping(c->kind);
  if (!typed) {
    // A value picked rather than typed is not refused here, so the event goes on even if the store
    // turned it down.
    Update(c->id);
    return true;
  }
  // An entry without a variable (a cell edited in place, whose owner takes
  // the text later) is refused under its picture alone, and shows again
  // what it showed before.
  const bool bound = std::any_of(bindings_.begin(), bindings_.end(), [&](const auto& b) { return b.first == c->id; });
  // Update stands last so that -5 under a picture without a sign never reaches the variable. For
  // an unbound entry Update finds nothing to store and returns true, leaving the picture tests to
  // decide.
  if (!NegativeWithoutSign(*c) && (bound || !Unreadable(*c)) && Update(c->id)) return true;
  if (!bound) Set(c->id, Prop::Value, shown);
  RefuseTyped(c->id, e.text);
  return false;
}

// The entry shows its variable again, a box tells what was not taken, what
// the picture takes and what stays, and the user goes on in the entry. What
// the user did past the entry before the box (a button pressed, a key the
// form answers) was meant for the refused text: it is dropped, so a form is
// never saved with the kept value in its place.
void Window::RefuseTyped(ControlId control, const std::string& typed) {
  // Comes first: Value below then reads the text that stays, not the one refused.
  Display(control);
  const std::string kept = text::Trimmed(Value(control));
  const Control* c = Find(control);
  const std::string hint = c && !c->picture.empty() ? TypingHint(Picture::Of(c->picture)) : std::string();
  MESSAGE("El valor \"" + text::Trimmed(typed) + "\" no es válido para este campo.|" +
              (hint.empty() ? std::string() : hint + "|") +
              (kept.empty() ? std::string("El campo queda vacío.") : "Se conserva \"" + kept + "\"."),
          "Valor no válido", MessageIcon::Exclamation);
  Select(control);
  const auto pastTheEntry = [this](const ui::Event& e) {
    return Accepts(e) && ((e.kind == EventKind::Accepted && !e.hasValue) || e.kind == EventKind::AlertKey);
  };
  // A deadline of now keeps Take from waiting, so the loop ends when nothing matches. An Accepted
  // event that carries a value is not matched and stays queued.
  if (queue_)
    while (queue_->Take(pastTheEntry, SteadyClock::now())) {
    }
}

// A control has one binding. A second call replaces it in its old place, which matters because
// Display and Update go through the bindings in order.
void Window::Use(ControlId control, Binding binding) {
  for (auto& [id, b] : bindings_) {
    if (id == control) {
      b = std::move(binding);
      return;
    }
  }
  bindings_.emplace_back(control, std::move(binding));
}

// Carries variables to controls, all bound ones for control 0. Only what differs from the model is
// set, so repeated calls send nothing new.
void Window::Display(ControlId control) {
  for (auto& [id, b] : bindings_) {
    if (control != 0 && id != control) continue;
    std::erase(untaken_, id);
    const Control* c = Find(id);
    if (!c) continue;
    const std::string shown = b.show(c->picture);
    if (ShowsCheck(*c)) {
      const std::string_view t = text::Clip(shown);
      const bool on = !t.empty() && t != "0";
      if (on != c->checked) Set(id, Prop::Checked, on);
    } else if (c->kind == ControlKind::Option) {
      const int pos = RadioPosition(*c, shown);
      if (pos != c->selected || c->value != shown) Set(id, Prop::Selected, pos);
    } else if (c->kind == ControlKind::DropList) {
      // A value its entries do not hold (not loaded yet) is kept as the
      // value: the entries chosen later show it.
      if (text::CompareClipped(c->value, shown) != 0) Set(id, Prop::Value, shown);
    } else if (c->kind == ControlKind::Progress) {
      std::optional<Number> n = Deformat(shown, "");
      // Text that does not read as a number shows as no progress.
      const std::int64_t v = n ? n->ToInteger<std::int64_t>() : 0;
      if (v != c->progress) Set(id, Prop::Progress, v);
    } else if (c->kind != ControlKind::List) {
      if (shown != c->value) Set(id, Prop::Value, shown);
    }
  }
}

// Carries controls to variables, the reverse of Display. The result is false if any store refused,
// yet the remaining bindings are still stored; with no matching binding it is true.
bool Window::Update(ControlId control) {
  bool all = true;
  for (auto& [id, b] : bindings_) {
    if (control != 0 && id != control) continue;
    std::erase(untaken_, id);
    const Control* c = Find(id);
    if (!c) continue;
    if (ShowsCheck(*c)) {
      // The store stands left of && so that it runs even after an earlier one failed.
      all = b.store(c->checked ? "1" : "0", "") && all;
    } else if (c->kind == ControlKind::Option || c->kind == ControlKind::DropList ||
               (IsEntryLike(c->kind) && c->kind != ControlKind::String)) {
      // If 12345 shows as "###" and the store refuses that, the text still equals what the binding
      // shows, so the control is not noted as untaken.
      if (b.store(c->value, c->picture)) continue;
      all = false;
      // A value shown as its variable's (a value too wide for its picture
      // shows "#") stays as it was; any other text was never taken.
      if (TakesTyping(c->kind) && !c->readOnly && !c->disabled && !c->hidden &&
          text::Trimmed(c->value) != text::Trimmed(b.show(c->picture)))
        untaken_.push_back(id);
    }
  }
  return all;
}

// Changes the model first, then the server. Control 0 is the window itself, and a property it does
// not take is not sent.
void Window::Set(ControlId control, Prop prop, PropValue value, int index) {
  if (control == 0) {
    if (!ApplyProperty(model_, control, prop, value, index)) return;
  } else {
    Control* c = index_.Find(model_, control);
    if (!c) return;
    ApplyProperty(*c, prop, value);
  }
  // The value is moved only after the model has taken it. Before Open nothing is sent, as Open
  // passes on the whole model.
  if (open_) Send(SetProperty{id_, control, prop, index, std::move(value)});
}

const Control* Window::Find(ControlId control) const { return index_.Find(model_, control); }

// This and the readers below answer from the model without asking the server; an unknown control
// gives empty text, false or 0.
std::string Window::Text(ControlId control) const {
  if (control == 0) return model_.title;
  const Control* c = Find(control);
  return c ? c->text : std::string();
}

std::string Window::Value(ControlId control) const {
  const Control* c = Find(control);
  return c ? c->value : std::string();
}

bool Window::Checked(ControlId control) const {
  const Control* c = Find(control);
  return c && c->checked;
}

int Window::Selected(ControlId control) const {
  const Control* c = Find(control);
  return c ? c->selected : 0;
}

bool Window::Hidden(ControlId control) const {
  const Control* c = Find(control);
  return c && c->hidden;
}

bool Window::Disabled(ControlId control) const {
  const Control* c = Find(control);
  return c && c->disabled;
}

void Window::Select(ControlId control) {
  // Lets TellEnterTaken report that the program placed the focus itself.
  focused_ = true;
  if (open_) Send(Focus{id_, control});
}

void Window::SetStatus(int zone, const std::string& text) {
  Set(0, Prop::StatusText, text, zone);
}

std::string Window::Status(int zone) const {
  // Zones count from 1: with three of them, 1 to 3 read entries 0 to 2 and any other number gives
  // an empty text.
  if (zone < 1 || zone > static_cast<int>(model_.status.size())) return {};
  return model_.status[zone - 1].text;
}

void Window::SetRows(ControlId list, std::vector<ListRow> rows) {
  Control* c = index_.Find(model_, list);
  if (!c) return;
  // The page shown until now is kept: once the server has let go of it too,
  // the next page but one is written over its room.
  ListRows shown = std::exchange(c->rows, ListRows(std::move(rows)));
  auto spare = std::find_if(spare_pages_.begin(), spare_pages_.end(), [list](const auto& s) { return s.first == list; });
  if (spare == spare_pages_.end()) spare = spare_pages_.insert(spare_pages_.end(), {list, ListRows()});
  // One spare page is kept per list. When page C replaces B, B becomes the spare and A, the spare
  // until then, is let go.
  spare->second = std::move(shown);
  if (open_) Send(ui::SetRows{id_, list, c->rows});
  // Keeps the selection on an existing row: 12 becomes 10 when ten rows arrive, and 0 when none
  // do.
  if (c->selected > static_cast<int>(c->rows.size()))
    c->selected = static_cast<int>(c->rows.size());
}

// Gives the caller the room of the page last replaced, to fill and pass to SetRows; a list without
// such a page gets an empty vector.
std::vector<ListRow> Window::SpareRows(ControlId list) {
  for (auto& [id, page] : spare_pages_)
    if (id == list) return page.TakeBack();
  return {};
}

const std::vector<ListRow>& Window::Rows(ControlId list) const {
  const Control* c = Find(list);
  return c ? c->rows.All() : no_rows;
}

// Zero or less stops the timer; any other value starts a full period from now.
void Window::SetTimer(int hundredths) {
  timer_ = std::max(0, hundredths);
  if (timer_ > 0) next_tick_ = SteadyClock::now() + std::chrono::milliseconds(timer_ * 10);
}

void Window::Alert(int key) {
  if (std::find(model_.alerts.begin(), model_.alerts.end(), key) != model_.alerts.end())
    return;
  // The list is copied and set whole, so that Set brings the model and the server to the same
  // keys.
  std::vector<int> keys = model_.alerts;
  keys.push_back(key);
  Set(0, Prop::Alerts, std::move(keys));
}

// Goes to the queue of the thread that opened the window, or to the calling thread's if it was
// never opened.
void Window::Post(EventKind kind, ControlId control) {
  ui::Event e;
  e.kind = kind;
  e.window = id_;
  e.control = control;
  (queue_ ? queue_ : ThreadQueue())->Post(std::move(e));
}

ControlId Window::FindByName(const std::string& name) const {
  ControlId found = 0;
  ForEachControl(model_, [&](const Control& c) {
    if (c.name == name) found = c.id;
    return found == 0;
  });
  return found;
}

ControlId Window::FindByUse(const std::string& use) const {
  ControlId found = 0;
  ForEachControl(model_, [&](const Control& c) {
    // An empty `use` finds nothing; otherwise it would match controls that have none.
    if (!use.empty() && text::CompareFolded(c.use, use) == 0) found = c.id;
    return found == 0;
  });
  return found;
}

// --- thread's windows, boxes and dialogs ---------------------------------------

int RunProgram(std::shared_ptr<WindowServer> server, Procedure first) {
  // Has to come before START, because the first procedure's windows send to the server as they
  // open.
  SetWindowServer(server);
  // every thread is one of the program's: the last one to end stops the server
  static std::once_flag once;
  // OnThreadEnded adds to a list, so a second RunProgram would otherwise send Quit twice.
  std::call_once(once, [] {
    activity::OnThreadEnded([](int running) {
      if (running == 0)
        if (auto s = GetWindowServer()) s->Send(Quit{0});
    });
  });
  START(std::move(first));
  const int code = server->Exec();
  // Threads may still be cleaning up when Exec returns; they get up to ten seconds to end and are
  // then joined.
  activity::WaitThreadsEnded(std::chrono::seconds(10));
  return code;
}

const std::vector<Window*>& ThreadWindows() { return thread_windows; }

Window* TopWindow() { return thread_windows.empty() ? nullptr : thread_windows.back(); }

namespace {

// The child windows of `frame` on other threads than the calling one
// (frame 0: every window of other threads), in the order they opened.
std::vector<OpenWindowInfo> OthersOf(WindowId frame) {
  std::vector<OpenWindowInfo> out;
  // The calling thread's windows are left out: while it waits for answers it cannot run their
  // event loops.
  const int self = THREAD();
  for (const OpenWindowInfo& w : OpenWindowsNow())
    if (w.thread != self && (frame == 0 || w.frame == frame)) out.push_back(w);
  return out;
}

bool StillOpen(WindowId window) {
  for (const OpenWindowInfo& w : OpenWindowsNow())
    if (w.window == window) return true;
  return false;
}

}  // namespace

// Asks one window at a time until none is left, or until one stays, which gives false. The list is
// read anew each round, since windows open and close on their own threads meanwhile.
bool CloseChildWindows(WindowId frame) {
  auto queue = ThreadQueue();
  for (;;) {
    std::vector<OpenWindowInfo> children = OthersOf(frame);
    if (children.empty()) return true;
    // The newest window takes its thread's input: it is asked first.
    const WindowId asked = children.back().window;
    ui::Event close;
    close.kind = EventKind::CloseWindow;
    close.request = NewRequestId();
    close.key = THREAD();
    const RequestId request = close.request;
    // The window may have closed since the list was read; the next round reads it again.
    if (!PostToWindow(asked, std::move(close))) continue;
    for (;;) {
      // Waiting in slices of 250 ms lets a window that vanished be noticed. The request number
      // keeps an answer to an earlier question from being taken for this one.
      std::optional<ui::Event> answer = Window::WaitEvent(
          *queue,
          [request](const ui::Event& e) {
            return e.kind == EventKind::DialogAnswer && e.request == request;
          },
          SteadyClock::now() + std::chrono::milliseconds(250), nullptr);
      if (answer) {
        // One window that stays settles the matter, so the older ones are not asked.
        if (answer->value == 0) return false;
        break;
      }
      // A window that went without answering (its thread ended) counts as closed.
      if (!StillOpen(asked)) break;
    }
  }
}

void CloseDownWindows(WindowId frame) {
  for (const OpenWindowInfo& w : OthersOf(frame)) {
    ui::Event e;
    e.kind = EventKind::CloseDown;
    // Without a request number no answer comes back, and a window closed in the meantime needs
    // nothing.
    PostToWindow(w.window, std::move(e));
  }
}

// From here to CHOICE the calls act on the window on top at that moment, so one opened while an
// event is handled takes them over until it closes. With no window they do nothing or give false,
// 0 or None.
bool ACCEPT() {
  Window* w = TopWindow();
  return w && w->Accept();
}

EventKind EVENT() { return TopWindow() ? TopWindow()->Event() : EventKind::None; }
ControlId FIELD() { return TopWindow() ? TopWindow()->Field() : 0; }
int KEYCODE() { return TopWindow() ? TopWindow()->Keycode() : 0; }

void CYCLE() {
  if (Window* w = TopWindow()) w->Cycle();
}

void DISPLAY(ControlId control) {
  if (Window* w = TopWindow()) w->Display(control);
}

bool UPDATE(ControlId control) {
  Window* w = TopWindow();
  return w && w->Update(control);
}

void SELECT(ControlId control) {
  if (Window* w = TopWindow()) w->Select(control);
}

int CHOICE(ControlId control) { return TopWindow() ? TopWindow()->Selected(control) : 0; }

namespace {

// Sends a dialog and waits on this thread for its answer.
ui::Event AskServer(Message m, RequestId request) {
  // Not tested for null: each dialog function returns early when there is no server.
  auto server = GetWindowServer();
  auto queue = ThreadQueue();
  server->Send(std::move(m));
  std::optional<ui::Event> answer = Window::WaitEvent(
      *queue,
      [request](const ui::Event& e) {
        return e.kind == EventKind::DialogAnswer && e.request == request;
      },
      std::nullopt, nullptr);
  // No deadline was given, so the wait ends only with an event and the optional is filled.
  return *answer;
}

template <typename D>
void Address(D& d) {
  // The request number pairs the answer with its dialog, and the sink is the queue AskServer then
  // waits on, so both have to be set before the dialog is sent.
  d.request = NewRequestId();
  d.sink = ThreadQueue();
  d.owner = TopWindow() ? TopWindow()->Id() : 0;
  d.blocks = OpenWindowIds();
}

}  // namespace

int MESSAGE(const std::string& text, const std::string& caption, MessageIcon icon,
            int buttons, int defaultButton) {
  if (buttons == 0) buttons = button::Ok;
  // A default that is unset or not among the buttons becomes the lowest button bit: for buttons 6,
  // 6 & -6 gives 2.
  if (defaultButton == 0 || (defaultButton & buttons) == 0)
    defaultButton = buttons & -buttons;  // the first button
  if (!GetWindowServer()) return defaultButton;
  MessageBox box;
  Address(box);
  box.text = text;
  std::replace(box.text.begin(), box.text.end(), '|', '\n');
  box.caption = caption;
  box.icon = icon;
  box.buttons = buttons;
  box.defaultButton = defaultButton;
  // Read beforehand, because the box is moved away in the same call that needs the number.
  const RequestId request = box.request;
  ui::Event answer = AskServer(std::move(box), request);
  return answer.value != 0 ? static_cast<int>(answer.value) : defaultButton;
}

void BEEP() {
  if (auto server = GetWindowServer()) server->Send(Beep{});
}

std::vector<FileMask> ParseMasks(const std::string& masks) {
  std::vector<FileMask> out;
  std::vector<std::string> parts;
  std::string part;
  for (char ch : masks) {
    if (ch == '|') {
      parts.push_back(part);
      part.clear();
    } else {
      part += ch;
    }
  }
  if (!masks.empty()) parts.push_back(part);
  // Parts are taken in pairs and a last one without a partner is dropped: "A|*.a|B" gives one
  // mask.
  for (std::size_t i = 0; i + 1 < parts.size(); i += 2) out.push_back({parts[i], parts[i + 1]});
  return out;
}

bool FILEDIALOG(const std::string& title, std::string& file, const std::string& masks,
                int flags) {
  if (!GetWindowServer()) return false;
  FileDialog d;
  Address(d);
  // Directory is tested first and wins when Save is set too.
  d.mode = (flags & file::Directory) ? FileMode::Folder
           : (flags & file::Save)    ? FileMode::Save
                                     : FileMode::Open;
  d.title = title;
  d.file = file;
  d.masks = ParseMasks(masks);
  const RequestId request = d.request;
  ui::Event answer = AskServer(std::move(d), request);
  // An answer of 0 leaves the caller's file name as it was.
  if (answer.value == 0) return false;
  file = answer.text;
  return true;
}

bool PRINTERSETUP(const std::string& title, std::string& printer) {
  if (!GetWindowServer()) return false;
  PrinterSetup d;
  Address(d);
  d.title = title;
  d.printer = printer;
  const RequestId request = d.request;
  ui::Event answer = AskServer(std::move(d), request);
  if (answer.value == 0) return false;
  printer = answer.text;
  return true;
}

int POPUP(const std::string& menu) {
  if (!GetWindowServer() || menu.empty()) return 0;
  PopupMenu p;
  Address(p);
  std::string item;
  for (char ch : menu) {
    if (ch == '|') {
      p.items.push_back(item);
      item.clear();
    } else {
      item += ch;
    }
  }
  // The last item has no bar after it and is added here: "One|Two" gives two items.
  p.items.push_back(item);
  const RequestId request = p.request;
  return static_cast<int>(AskServer(std::move(p), request).value);
}

std::optional<CivilDate> PickDate(const std::string& title, CivilDate initial) {
  if (!GetWindowServer()) return std::nullopt;
  DatePicker d;
  Address(d);
  d.title = title;
  d.date = initial;
  const RequestId request = d.request;
  ui::Event answer = AskServer(std::move(d), request);
  if (answer.value == 0) return std::nullopt;
  CivilDate out;
  // The answer's text is year, month and day joined by hyphens; unless all three numbers are read,
  // no date is returned.
  if (std::sscanf(answer.text.c_str(), "%d-%d-%d", &out.year, &out.month, &out.day) != 3)
    return std::nullopt;
  return out;
}

}  // namespace kvl::ui
