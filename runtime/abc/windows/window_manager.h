// The window manager: the life cycle of one window procedure (open, event
// loop, accepted controls, completion, close) as virtual operations the
// procedures override, and the request/response protocol between procedures
// of one thread (GLOBALREQUEST, GLOBALRESPONSE, VCRREQUEST).
//
//   struct ThisWindow : WindowManager {
//     int TakeAccepted() override { ...; return WindowManager::TakeAccepted(); }
//   } thisWindow;
//   thisWindow.Win = &window; thisWindow.ProcedureName = "UpdateKVL01600";
//   GLOBALRESPONSE = thisWindow.Run();
//
// Operations answer a level (runtime/abc/error): Level::Benign goes on,
// Level::Notify ends the handling of the current event (the window's default
// action does not run), Level::Fatal ends the event loop.
//
// Namespace kvl.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "runtime/abc/error/error_class.h"
#include "runtime/abc/error/request.h"
#include "runtime/abc/windows/ini_class.h"
#include "runtime/ui/window.h"

namespace kvl {

// Requests a form passes back in VCRREQUEST: move to another row of the
// list that opened it, and keep editing.
namespace VCR {
inline constexpr LONG PageDown = 3007;
inline constexpr LONG PageUp = 3008;
inline constexpr LONG Forward = 3009;   // the next row
inline constexpr LONG Backward = 3010;  // the previous row
}  // namespace VCR

// Something that lives with a window and sees its events: list managers,
// toolbars, resizers, drop lists.
class WindowComponent {
 public:
  virtual ~WindowComponent() = default;
  // Level::Notify when it took the event (nothing else handles it).
  virtual int TakeEvent() { return Level::Benign; }
  virtual void Reset(bool force) {}
  // Once the window has opened, shown its values and put the focus on
  // its first field.
  virtual void Opened() {}
  virtual void SetAlerts() {}
  virtual void Update() {}
  virtual void Kill() {}
};

class WindowManager {
 public:
  WindowManager();
  virtual ~WindowManager();
  WindowManager(const WindowManager&) = delete;
  WindowManager& operator=(const WindowManager&) = delete;

  // Set by the procedure before Run.
  ui::Window* Win = nullptr;
  ErrorClass* Errors = nullptr;     // receives the procedure name
  std::string ProcedureName;
  ui::ControlId OkControl = 0;      // completes the window
  ui::ControlId CancelControl = 0;  // closes it, cancelled
  ui::ControlId FirstField = 0;     // takes the focus when it opens
  ui::WindowId Parent = 0;          // the frame, for an MDI child
  INIClass* INIMgr = nullptr;       // keeps the window's place under ProcedureName

  // The request this window runs under, read from GLOBALREQUEST at Init.
  BYTE Request = 0;
  BYTE OriginalRequest = 0;
  // Response::Completed or Response::Cancelled once decided (0 before).
  BYTE Response = 0;
  bool Opened = false;
  bool Dead = false;  // Init failed: Run does not ask

  // Init; Ask when it answered Level::Benign; Kill. Leaves the response in
  // GLOBALRESPONSE and answers it.
  virtual BYTE Run();
  // Takes the request, registers the procedure name, puts the window where
  // it was last (INIMgr), opens it and sets the alerts. Level::Benign when
  // the window is open.
  virtual int Init();
  // Saves the window's place (INIMgr), closes it, clears the procedure
  // name. Level::Benign.
  virtual int Kill();
  // The event loop.
  virtual void Ask();
  // Shows the bound variables again.
  virtual void Reset(bool force = false);
  // Stores the screen values in the bound variables.
  virtual void Update();
  // Values a new record starts with (insert request); empty here.
  virtual void PrimeFields();
  virtual void SetAlerts();

  // Dispatches the current event to the operations below.
  virtual int TakeEvent();
  virtual int TakeWindowEvent();  // events of the window itself
  virtual int TakeFieldEvent();   // every event of a control, after the others
  virtual int TakeAccepted();
  virtual int TakeSelected();
  virtual int TakeNewSelection();
  // The OK control: stores the fields; a required field left blank takes
  // the focus and the window stays; otherwise completed and closed.
  virtual int TakeCompleted();
  // CloseWindow and CloseDown: a window closed without an answer is cancelled.
  virtual int TakeCloseEvent();

  // After Update, before a completion: an entry that holds a text its
  // variable did not take is refused as a typed text is (a box, the focus
  // back on it); true when there was one, and the completion waits.
  bool RefusesUntakenText();

  void AddItem(WindowComponent& component);
  // Posts the Completed event to the window.
  void PostCompleted();
  void SetResponse(BYTE response);

  // The current event of the window.
  ui::EventKind Event() const { return Win ? Win->Event() : ui::EventKind::None; }
  ui::ControlId Field() const { return Win ? Win->Field() : 0; }

 protected:
  std::vector<WindowComponent*> components_;
  bool registered_ = false;
};

// The first required entry (entry, text, combo, spin, droplist) that is
// visible, enabled and blank (a number picture counts zero as blank), or 0.
ui::ControlId IncompleteField(const ui::Window& window);

// Calls a procedure on this thread with a request and answers its response:
// GLOBALREQUEST is set before the call, GLOBALRESPONSE read after it.
BYTE CallWithRequest(BYTE request, const std::function<void()>& procedure);

// Opens the list registered under `procedure` on this thread as a picker
// (request 4); true when a row was chosen (the list leaves it in its table's
// buffer). A list not in the program, or one that gives no answer, counts as
// cancelled. GLOBALREQUEST and GLOBALRESPONSE are as they were before, on
// every path.
bool OpenPicker(const std::string& procedure);

// A message sink that shows the runtime's boxes (the error manager's) as
// modal boxes of the calling procedure's thread.
class WindowMessageSink : public MessageSink {
 public:
  int Show(const std::string& title, const std::string& text, Icon icon, int buttons,
           int defaultButton) override;
};
// Installs one as the process-wide sink.
void UseWindowMessageSink();

}  // namespace kvl
