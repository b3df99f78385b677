// A window of a procedure: its declared model, the bindings of controls to
// variables, and the blocking event loop.
//
//   ui::Window window(model);
//   window.Use(kName, ui::Bind(COL.KVL01602));
//   window.Open();
//   while (window.Accept()) {
//     switch (window.Event()) { ... }
//   }
//
// A window opened while earlier windows of the same thread are open is modal
// to them: they take no input until it closes. Events of other windows of
// the thread wait in the thread's queue meanwhile.
//
// Namespace kvl::ui.
#pragma once

#include <concepts>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "runtime/core/decimal.h"
#include "runtime/core/picture.h"
#include "runtime/core/str.h"
#include "runtime/ui/thread.h"

namespace kvl::ui {

// How a control shows a variable and stores what the user typed.
struct Binding {
  // The variable as text under the control's picture.
  std::function<std::string(const std::string& picture)> show;
  // Stores typed text read under the picture; false (variable unchanged)
  // when the text is not a value of the picture.
  std::function<bool(const std::string& text, const std::string& picture)> store;
};

// A std::string keeps what was typed without trailing blanks.
Binding Bind(std::string& variable);
Binding Bind(bool& variable);
template <std::size_t N>
Binding Bind(Str<N>& variable) {
  return {[&variable](const std::string& pic) {
            return pic.empty() ? std::string(variable.View()) : Format(variable.View(), pic);
          },
          [&variable](const std::string& text, const std::string&) {
            variable = text;
            return true;
          }};
}
template <std::integral T>
  requires(!std::same_as<T, bool>)
Binding Bind(T& variable) {
  return {[&variable](const std::string& pic) {
            return pic.empty() ? std::to_string(variable) : Format(variable, pic);
          },
          [&variable](const std::string& text, const std::string& pic) {
            std::optional<Number> n = Deformat(text, pic);
            if (!n) return false;
            try {
              variable = n->template ToInteger<T>();
            } catch (const DecimalError&) {
              return false;
            }
            return true;
          }};
}
template <int D, int P>
Binding Bind(Decimal<D, P>& variable) {
  return {[&variable](const std::string& pic) {
            return pic.empty() ? variable.ToString() : Format(variable, pic);
          },
          [&variable](const std::string& text, const std::string& pic) {
            std::optional<Number> n = Deformat(text, pic);
            return n && variable.Assign(*n) == DecimalStatus::Ok;
          }};
}

class Window {
 public:
  explicit Window(WindowModel model);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // The model: the declaration before Open, what the window shows after.
  const WindowModel& Model() const { return model_; }
  // (Controls may be added or removed there: those found are found again.)
  WindowModel& Declaration() {
    index_.Forget();
    return model_;
  }
  WindowId Id() const { return id_; }
  bool IsOpen() const { return open_; }
  int Thread() const { return thread_; }

  // Shows the window (an MDI child of `parent` when given) and queues its
  // OpenWindow event.
  void Open(WindowId parent = 0);
  void Close();

  // The event loop: waits for the next event of this window and returns
  // true, or false once the window has closed. The default action of the
  // previous event (closing on CloseWindow or CloseDown, a close button's
  // close) runs first unless Cycle() was called for it.
  bool Accept();
  void Cycle() { cycle_ = true; }
  const ui::Event& Current() const { return current_; }
  EventKind Event() const { return current_.kind; }
  ControlId Field() const { return current_.control; }
  int Keycode() const { return current_.key; }

  // Bindings: Display shows the variables (one control or all: 0), Update
  // stores the screen values back into them. Accepted and NewSelection
  // events store their control's variable before the procedure sees them.
  // A typed text that is no value of the entry's picture (too wide for it,
  // not a number or a date, a negative number under a picture that writes
  // no sign), bound to a variable or not, is refused: the procedure never
  // sees its Accepted event, the entry shows its variable (or, unbound,
  // what it showed) again, a box says so with what the picture takes, the
  // focus goes back to the entry, and a button pressed or a form key given
  // past the entry before the box is dropped with the text.
  // After Update, Untaken() names the first entry that holds a text its
  // variable did not take (0: none), which RefuseTyped refuses as if it
  // were typed then; a form completes only without one.
  void Use(ControlId control, Binding binding);
  void Display(ControlId control = 0);
  bool Update(ControlId control = 0);
  ControlId Untaken() const { return untaken_.empty() ? 0 : untaken_.front(); }
  void RefuseTyped(ControlId control, const std::string& typed);

  // Properties (kept here and sent to the server while the window is open).
  void Set(ControlId control, Prop prop, PropValue value, int index = 0);
  std::string Text(ControlId control) const;
  std::string Value(ControlId control) const;
  bool Checked(ControlId control) const;
  int Selected(ControlId control) const;  // list row, tab, droplist entry
  bool Hidden(ControlId control) const;
  bool Disabled(ControlId control) const;
  void Hide(ControlId control) { Set(control, Prop::Hide, true); }
  void Unhide(ControlId control) { Set(control, Prop::Hide, false); }
  void Enable(ControlId control) { Set(control, Prop::Disable, false); }
  void Disable(ControlId control) { Set(control, Prop::Disable, true); }
  void Select(ControlId control);  // moves the focus
  void SetTitle(const std::string& title) { Set(0, Prop::Text, title); }
  std::string Title() const { return model_.title; }
  void SetStatus(int zone, const std::string& text);
  std::string Status(int zone) const;
  void SetRows(ControlId list, std::vector<ListRow> rows);
  const std::vector<ListRow>& Rows(ControlId list) const;
  // The rows of the page the list showed before the one it shows, for its
  // next page to be written over once the server has let go of that page;
  // none when it still holds it (or something else does).
  std::vector<ListRow> SpareRows(ControlId list);
  // Window timer, in hundredths of a second (0: off).
  void SetTimer(int hundredths);
  int Timer() const { return timer_; }
  // While a later window or a box of this thread holds the thread, the
  // window's timer calls `tick` in place of its Timer events (a clock in a
  // status bar keeps going behind a modal box).
  void KeepTicking(std::function<void()> tick) { tick_ = std::move(tick); }
  // The thread's wait for an event that `want` accepts, until `deadline`;
  // meanwhile the timers of the thread's other windows that keep ticking
  // run. `taker`: the window that waits (null: a box or dialog).
  static std::optional<ui::Event> WaitEvent(EventQueue& queue,
                                            const std::function<bool(const ui::Event&)>& want,
                                            std::optional<SteadyClock::time_point> deadline,
                                            const Window* taker);
  void Alert(int key);
  // Queues an event for this window.
  void Post(EventKind kind, ControlId control = 0);

  const Control* Find(ControlId control) const;
  ControlId FindByName(const std::string& name) const;  // "?Acepta"
  ControlId FindByUse(const std::string& use) const;

 private:
  // Takes the value of a user's event into the model and its variable;
  // false when a typed text is no value of the entry's picture (refused).
  bool ApplyUserValue(const ui::Event& e);
  // Tells the server that the procedure has answered Enter in an entry
  // (event e), so that the user's typing goes on where it left the focus.
  void TellEnterTaken(const ui::Event& e, bool focused);
  void DefaultAction();
  void Send(Message m);
  bool Accepts(const ui::Event& e) const;
  void AnswerCloseAsk(bool closed);

  WindowModel model_;
  ControlIndex index_;  // model_'s controls by id
  WindowId id_;
  int thread_ = 0;
  bool open_ = false;
  bool closing_ = false;
  bool cycle_ = false;
  bool has_current_ = false;
  ui::Event current_;
  bool focused_ = false;  // the procedure moved the focus since it took current_
  std::vector<std::pair<ControlId, Binding>> bindings_;
  std::vector<ControlId> untaken_;  // entries whose text Update left untaken
  std::vector<std::pair<ControlId, ListRows>> spare_pages_;  // each list's page before the one shown
  int timer_ = 0;
  SteadyClock::time_point next_tick_;
  std::function<void()> tick_;
  std::shared_ptr<EventQueue> queue_;
  std::vector<WindowId> blocked_;
  // Another window asked this one to close (CloseChildWindows) and waits
  // for the answer: the request and the asking thread.
  RequestId close_ask_ = 0;
  int close_asker_ = 0;
};

// The child windows of a frame, asked on the frame's thread when the frame
// takes its close event: each closes as if the user closed it (a changed
// form asks first), the newest first and one at a time. True once none is
// left; false as soon as one stays open, and then the frame stays too.
bool CloseChildWindows(WindowId frame);
// Closes down, without asking, every window still open on other threads
// (frame 0), or every child window of `frame`.
void CloseDownWindows(WindowId frame);

// Runs a program's procedures on a window server: installs the server,
// starts `first` on a thread of its own and runs the server on the calling
// thread until the last procedure thread has ended. Returns the server's
// exit code (0).
int RunProgram(std::shared_ptr<WindowServer> server, Procedure first);

// The windows open on the calling thread, earliest first.
const std::vector<Window*>& ThreadWindows();
// The calling thread's window in front (nullptr when none is open).
Window* TopWindow();

// The same operations on the calling thread's window in front, under the
// names the procedures use. Without an open window ACCEPT answers false and
// the others do nothing (EVENT: None, FIELD and KEYCODE: 0).
bool ACCEPT();
EventKind EVENT();
ControlId FIELD();
int KEYCODE();
void CYCLE();
void DISPLAY(ControlId control = 0);
bool UPDATE(ControlId control = 0);
void SELECT(ControlId control);
// The selected row of a list (or tab of a sheet, entry of a drop list).
int CHOICE(ControlId control);

// A modal message box of the calling thread: other threads' windows keep
// working. "|" in the text breaks the line. Returns the button pressed.
int MESSAGE(const std::string& text, const std::string& caption = "",
            MessageIcon icon = MessageIcon::None, int buttons = button::Ok,
            int defaultButton = 0);

// Sounds the system's warning beep.
void BEEP();

// File dialog flags.
namespace file {
inline constexpr int Save = 1, KeepDir = 2, NoError = 4, Multi = 8,
                     LongName = 16, Directory = 32;
}
// Masks written "Description|*.A;*.B|Description|*.C".
std::vector<FileMask> ParseMasks(const std::string& masks);
// Asks for a file (or a folder with file::Directory). On a choice, `file`
// takes the path and the answer is true; cancelled: false, `file` unchanged.
bool FILEDIALOG(const std::string& title, std::string& file,
                const std::string& masks = "", int flags = 0);
// The printer set-up dialog, starting on `printer` ("" the system's default);
// true with the printer chosen, false when cancelled.
bool PRINTERSETUP(const std::string& title, std::string& printer);
// A right-click menu: items separated by "|" ("-" a separator, "~" in
// front disables, "+" checks). Returns the chosen item's number counting
// the items that are not separators, 0 when dismissed.
int POPUP(const std::string& menu);
// The calendar: the date chosen, or nothing when cancelled.
std::optional<CivilDate> PickDate(const std::string& title, CivilDate initial);

}  // namespace kvl::ui
