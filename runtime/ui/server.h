// The interface between procedure threads and a window server (the renderer).
//
// Procedure threads send the server messages (open a window from its model,
// change a property, replace a list's rows, close, show a message box or a
// dialog). The server posts what the user does back to the event sink of the
// procedure thread that owns the window, as Event values. Nothing but plain
// values crosses: no widget, no renderer type.
//
// Contract for every server:
// - Send() is called from any procedure thread, concurrently; it must not
//   wait for a procedure thread (they may be waiting for the user) and must
//   keep the order of the messages of one thread.
// - The server never closes a window by itself: a click on the close box
//   posts CloseWindow and the window stays until a CloseWindow message comes.
// - Windows listed in `blocks` of an open or dialog message take no input
//   (they are shown disabled) until the window or dialog that blocks them
//   goes; the procedure side fills the list with the earlier windows of the
//   same thread, so other threads' windows keep working.
// - The server never changes the process's current folder.
// - Events that report a user's change of a control's value carry the new
//   value (hasValue): `text` for screen text (entry, text, combo, spin),
//   `value` for a check (0/1), an option (position of the chosen radio,
//   1-based; `text` its radioValue), a list row, a sheet's tab or a droplist
//   entry (1-based; `text` the entry).
// - What the user does, as events:
//   entry, text, combo: Accepted when a changed value is left or Enter;
//   check: Accepted; radio chosen: Accepted on the option;
//   droplist or combo entry chosen: Accepted (one event for one choice);
//   spin arrows: NewSelection with the text; leaving a changed spin: Accepted;
//   sheet: TabChanging (value = new tab), then NewSelection (value = new tab);
//   list: NewSelection (value = row) on a move; Accepted with key
//   key::MouseLeft2 on a double click, key::Enter on Enter; ScrollUp,
//   ScrollDown, PageUp, PageDown at the first or last row, ScrollTop and
//   ScrollBottom on Ctrl+Home and Ctrl+End, ScrollDrag on the thumb;
//   button: Accepted; menu or toolbar item: Accepted on the item's id (a
//   check item with value 0/1);
//   alerted key: AlertKey (control: the control with the focus, key);
//   Enter not alerted: Accepted on the default button when there is one;
//   Esc not alerted: CloseWindow; the close box: CloseWindow;
//   minimise, maximise, restore: Iconized, Maximized, Restored.
// - Hide on control 0 hides (and shows again) the whole window.
//
// Namespace kvl::ui.
#pragma once

#include <chrono>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "runtime/ui/model.h"

namespace kvl::ui {

enum class EventKind : int {
  None = 0,
  OpenWindow, CloseWindow, CloseDown,
  Accepted,      // button pressed, entry or check changed, menu item chosen;
                 // a left click on an image: key::MouseLeft, at.x/at.y its point in
                 // dialog units from the image's top left corner
  Selected,      // a control got the focus for input
  NewSelection,  // list row, spin, option or tab changed
  TabChanging,   // the sheet is about to change tab (value: new tab)
  Timer,
  AlertKey,      // key: one of the window's alert keys
  ScrollUp, ScrollDown, PageUp, PageDown, ScrollTop, ScrollBottom,
  ScrollDrag,    // value: thumb position 0..100
  GainFocus, LoseFocus,  // the window
  Sized, Moved,          // at: new position and size
  Drag, Drop,            // text: the drag id
  DialogAnswer,  // request: which dialog; value/text: its answer
  Completed,     // procedure side only: the form's fields were accepted
  Notify,        // procedure side only: a thread's notification (value: code,
                 // key: the sending thread, request: its parameter)
  Iconized, Maximized, Restored,  // the user minimised, maximised, restored the window
  Tray,          // a click on the window's tray icon; key: key::MouseLeft,
                 // MouseRight, MouseLeft2 or MouseRight2
  HeaderClick,   // a click on a list's column header; value: the column as
                 // shown, 1-based (hidden columns not counted)
  User = 0x400,  // events a procedure posts: User + n
};

struct Event {
  EventKind kind = EventKind::None;
  WindowId window = 0;
  ControlId control = 0;
  int key = 0;             // the key or mouse button behind the event
  bool hasValue = false;   // value and/or text hold the control's new value
  std::int64_t value = 0;
  std::string text;
  Rect at;
  RequestId request = 0;
};

// Where a server delivers events: the queue of one procedure thread.
// Post() never blocks for long and may be called from any thread.
class EventSink {
 public:
  virtual ~EventSink() = default;
  virtual void Post(Event event) = 0;
};
using SinkPtr = std::shared_ptr<EventSink>;

// Message box buttons: a set of bits; the answer is one of them.
namespace button {
inline constexpr int Ok = 1, Yes = 2, No = 4, Abort = 8, Retry = 16,
                     Ignore = 32, Cancel = 64, Help = 128;
}
enum class MessageIcon : int { None, Exclamation, Question, Hand, Asterisk };

// ---- messages from procedure threads to the server ----

struct OpenWindow {
  WindowId id = 0;
  SinkPtr sink;                   // the owning thread's queue
  WindowId parent = 0;            // the frame, for an MDI child
  std::vector<WindowId> blocks;
  WindowModel model;
};

struct CloseWindow {
  WindowId id = 0;
};

struct SetProperty {
  WindowId window = 0;
  ControlId control = 0;          // 0: the window
  Prop prop = Prop::Text;
  int index = 0;                  // status zone for StatusText
  PropValue value;
};

// Replaces every row of a list (the rows the procedure has loaded): the
// page itself, shared with the window that sent it, not a copy.
struct SetRows {
  WindowId window = 0;
  ControlId control = 0;
  ListRows rows;
};

// Moves the input focus to a control.
struct Focus {
  WindowId window = 0;
  ControlId control = 0;
};

// The procedure has taken the Accepted event that Enter gave an entry and
// waits for the user again; `focused`: it moved the focus itself meanwhile.
// A server that moves on from the entry only then (and holds what the user
// typed meanwhile) goes on now.
struct EnterTaken {
  WindowId window = 0;
  ControlId control = 0;
  bool focused = false;
};

// A modal box; answer: DialogAnswer with value = the button pressed.
// The text's lines are separated by '\n'.
struct MessageBox {
  RequestId request = 0;
  SinkPtr sink;
  WindowId owner = 0;             // 0: no window of its thread is open
  std::vector<WindowId> blocks;
  std::string text;
  std::string caption;
  MessageIcon icon = MessageIcon::None;
  int buttons = button::Ok;
  int defaultButton = button::Ok;
};

struct FileMask {
  std::string description;        // "JPEG"
  std::string patterns;           // "*.JPG;*.JPEG"
  friend bool operator==(const FileMask&, const FileMask&) = default;
};

enum class FileMode : int { Open, Save, Folder };

// A file or folder dialog; answer: DialogAnswer with value 1 and text =
// the chosen path, or value 0 and empty text when cancelled.
struct FileDialog {
  RequestId request = 0;
  SinkPtr sink;
  WindowId owner = 0;
  std::vector<WindowId> blocks;
  FileMode mode = FileMode::Open;
  std::string title;
  std::string file;               // proposed file or start folder
  std::vector<FileMask> masks;
  int mask = 1;                   // the mask selected first (1-based)
};

struct CivilDate {
  int year = 0, month = 0, day = 0;  // all 0: no date
  friend bool operator==(const CivilDate&, const CivilDate&) = default;
};

// The calendar; answer: DialogAnswer with value 1 and text "YYYY-MM-DD",
// or value 0 when cancelled.
struct DatePicker {
  RequestId request = 0;
  SinkPtr sink;
  WindowId owner = 0;
  std::vector<WindowId> blocks;
  std::string title;
  CivilDate date;
};

// The printer set-up dialog; answer: DialogAnswer with value 1 and text =
// the printer chosen, or value 0 when cancelled.
struct PrinterSetup {
  RequestId request = 0;
  SinkPtr sink;
  WindowId owner = 0;
  std::vector<WindowId> blocks;
  std::string title;
  std::string printer;            // the printer in use ("": the system's default)
};

// A right-click menu at the mouse; answer: DialogAnswer with value = the
// chosen item's position among the items that are not separators (1-based),
// 0 when dismissed. Items: text "-" is a separator; "~" in front disables an
// item, "+" in front shows it checked.
struct PopupMenu {
  RequestId request = 0;
  SinkPtr sink;
  WindowId owner = 0;
  std::vector<WindowId> blocks;
  std::vector<std::string> items;
};

// The window's icon in the notification area (system tray). A window with
// a tray icon gets Tray events for clicks on it.
enum class TrayOp : int { Add, Modify, Remove };
struct TrayIcon {
  WindowId window = 0;
  TrayOp op = TrayOp::Add;
  std::string icon;
  std::string tip;
};

// Whether the system may log off or shut down while this window is open
// (the server answers the system's question with it, refusing when any
// open window refuses); when the session does end, every allowing window
// gets CloseDown.
struct SessionEnd {
  WindowId window = 0;
  bool allow = false;
};

// The system's warning sound; no answer.
struct Beep {};

// Ends Exec() with a code (the last procedure thread has ended).
struct Quit {
  int code = 0;
};

// A procedure thread's window is on its way (opening, since the thread
// began the work that opens it: its start, or the user's event it took),
// or that work is over (not opening: the thread waits for the user again or
// has ended). A server on a desktop shows the wait cursor while an opening
// has lasted longer than kOpeningPatience.
struct Opening {
  int thread = 0;
  bool opening = false;
  std::chrono::steady_clock::time_point since;
};
inline constexpr std::chrono::milliseconds kOpeningPatience{200};

using Message = std::variant<OpenWindow, CloseWindow, SetProperty, SetRows,
                             Focus, EnterTaken, MessageBox, FileDialog, DatePicker, Quit,
                             PopupMenu, TrayIcon, SessionEnd, Beep, PrinterSetup,
                             Opening>;

class WindowServer {
 public:
  virtual ~WindowServer() = default;
  // From any procedure thread.
  virtual void Send(Message message) = 0;
  // Runs the server on the calling thread (the program's main thread for a
  // renderer that needs it) until a Quit message; returns its code.
  virtual int Exec() = 0;
};

// The server the procedure side talks to. Set once at start, before the
// first procedure starts; a test may replace it between runs.
void SetWindowServer(std::shared_ptr<WindowServer> server);
std::shared_ptr<WindowServer> GetWindowServer();

}  // namespace kvl::ui
