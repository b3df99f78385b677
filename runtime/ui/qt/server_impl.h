// Inside the Qt window server: the records of the open windows and dialogs,
// kept and touched on the GUI thread only.
#pragma once

#include <QEventLoop>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QWidget>
#include <chrono>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <vector>

#include "runtime/ui/model.h"
#include "runtime/ui/qt/gui_thread.h"
#include "runtime/ui/server.h"

class QAction;
class QButtonGroup;
class QMainWindow;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QLabel;
class QSessionManager;
class QSystemTrayIcon;
class QTimer;

namespace kvl::ui::qt {

class CaptionTabWidget;

// The frame's size in pixels when its model gives none (its first opening):
// it fits a screen of 1366 by 768, and every window of the program fits in
// it.
inline constexpr int kFrameWidth = 1024, kFrameHeight = 720;

// The key (key::Tab or Shift+Tab) an entry is being left by, kept on the
// entry while its focus goes: its acceptance tells it.
inline constexpr const char* kLeftByProp = "kvlLeftBy";

// An event of a kind, for a control, with the key behind it.
inline Event MakeEvent(EventKind kind, ControlId control = 0, int key = 0) {
  Event e;
  e.kind = kind;
  e.control = control;
  e.key = key;
  return e;
}

struct ControlRec {
  ControlId id = 0;
  ControlKind kind = ControlKind::String;
  ControlId parent = 0;            // the container; 0: the window
  std::vector<ControlId> children;
  QPointer<QWidget> widget;
  QPointer<QAction> action;        // menu item, toolbar button
  QPointer<QMenu> menu;
  QPointer<QWidget> host;          // the menu bar or toolbar of an action
  QButtonGroup* radios = nullptr;  // option
  bool hidden = false, disabled = false;
  int tabIndex = -1;               // tab: its place in the sheet
  std::string radioValue;          // radio
  std::string shown;               // screen text last shown or reported
  bool upper = false;
  std::string picture;             // entry, spin, combo
  bool autoPlace = false;          // declared without a place: the flow places it
  CellPlace cell;                  // the list cell it stands over (list 0: none)
  int declaredW = 0, declaredH = 0;  // the size it was declared with (dialog units)
  // A placed control the flow moved down below a row: by how much, and the
  // top it gave it (moved since by anyone else, the shift is forgotten).
  int flowShift = 0, flowTop = 0;
  bool inStrip = false;            // one of the window's buttons kept in view below its scrolled area
};

struct WindowRec {
  WindowId id = 0;
  SinkPtr sink;
  WindowKind kind = WindowKind::Window;
  WindowId parent = 0;
  std::vector<int> alerts;
  QPointer<QWidget> top;           // the window as the desktop sees it
  QPointer<QWidget> canvas;        // holds the controls
  QPointer<QMdiSubWindow> sub;     // an MDI child's frame
  QPointer<QMainWindow> frame;     // the application frame
  QPointer<QMdiArea> mdi;
  std::vector<QPointer<QLabel>> zones;  // status bar
  std::map<ControlId, ControlRec> controls;
  std::vector<ControlId> roots;    // controls declared at the top level
  int blockedBy = 0;               // windows and dialogs that block it
  bool disabled = false;           // disabled by its procedure
  bool closing = false;
  QPointer<QWidget> focusWhileBlocked;  // the focus to give back when it takes input again
  QPointer<QSystemTrayIcon> tray;
  bool allowSessionEnd = true;     // may the system log off while it is open
  EventKind state = EventKind::Restored;  // last minimised/maximised/restored told
  bool placeTold = false;          // its place and size told once it first showed
  // The size the server last gave the controls' area to hold its controls
  // (invalid while the window is built); another size is the user's or
  // the procedure's own, which the server then only makes larger.
  QSize fitted;
  // The widest a sheet's tab strip may make the window as it opens: the
  // room of the frame's area (or the screen); past it the strip scrolls.
  int captionRoom = 0;
  bool heightOfControls = false;   // declared without a height
  // Pixels the server added to the controls' area to hold controls placed
  // or shown after it opened: its own, not told to the procedure, whose
  // window keeps the size it knows (a list that grows with its window
  // would otherwise grow it again and again).
  QSize grown{0, 0};
  // Enter in this entry waits for its procedure (EnterTaken) before the
  // focus moves on from it; the keys typed meanwhile wait too, in order,
  // and then go where the focus is (0: none waits).
  ControlId enterWaits = 0;
  struct TypedKey {
    int key = 0;
    Qt::KeyboardModifiers modifiers;
    QString text;
  };
  std::vector<TypedKey> typedAhead;
  WindowModel model;               // as opened, with the properties set since
  bool layoutPending = false;      // its controls are laid out again by LayOutPending
  // The thread whose opening of it is on its way, its painting held till
  // the thread waits for the user (0: painted as it changes).
  int paintHeldFor = 0;
  // Its opening is over and its painting is let go at the server's next
  // turn of timers (see ReleasePaints).
  bool paintLetGo = false;
  // A window higher than its room: the row of buttons it ends with, kept
  // in view below the area that scrolls (null: none).
  QPointer<QWidget> buttonStrip;
};

// The server proper; lives on the GUI thread.
class QtServer : public QObject, public WindowServer {
 public:
  QtServer();
  ~QtServer() override;

  void Send(Message message) override;
  int Exec() override;

  // The one server of the process, on the GUI thread (null when none).
  static QtServer* Current();

  // For the probe and the builder (GUI thread).
  // KeyPress is the builder's: it knows the controls.
  WindowRec* Window(WindowId id);
  std::vector<WindowId> WindowIds() const;  // open windows, oldest first
  ControlRec* ControlOf(WindowId id, ControlId control);
  void PostEvent(WindowRec& w, Event e);
  QWidget* DialogParent(WindowId owner);
  // Takes input when neither its procedure nor a blocker keeps it.
  static void ApplyEnabled(WindowRec& w);
  struct DialogRec {
    RequestId request = 0;
    QPointer<QWidget> widget;
    std::vector<WindowId> blocks;
  };
  const std::vector<DialogRec>& Dialogs() const { return dialogs_; }
  // Brings forward the newest window or box that blocks window `id`, which
  // the user has just brought to the front: a blocking window stays above
  // the windows it blocks.
  void RaiseBlocker(WindowId id);
  // A window whose controls a property change moved or showed lays them
  // out once the messages queued behind the change are handled: a window
  // that hides, shows or fills a hundred controls as it opens is laid out
  // once, not a hundred times. LayOutPending lays out every such window
  // now; whatever reads where controls stand (the next message of another
  // kind, the probe, the user's mouse and keys) calls it first.
  void LayOutLater(WindowRec& w);
  // Some window's painting is let go but not yet at the toolkit.
  bool PaintsLetGo() const;
  void LayOutPending();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Handle(OpenWindow& m);
  void Handle(CloseWindow& m);
  void Handle(SetProperty& m);
  void Handle(SetRows& m);
  void Handle(Focus& m);
  void Handle(EnterTaken& m);
  void Handle(MessageBox& m);
  void Handle(FileDialog& m);
  void Handle(DatePicker& m);
  void Handle(PrinterSetup& m);
  void Handle(Quit& m);
  void Handle(PopupMenu& m);
  void Handle(TrayIcon& m);
  void Handle(SessionEnd& m);
  void Handle(Beep& m);
  void Handle(Opening& m);
  void SessionEnding(QSessionManager& manager);
  // The wait cursor over every window while an opening has lasted past
  // the patience; the timer comes back when the next one would.
  void ShowOpenings();

  void Block(const std::vector<WindowId>& windows, int delta);
  void AddDialog(RequestId request, QWidget* dialog, std::vector<WindowId> blocks);
  // Opens a dialog answered with a text (a path, a date, a printer) by open(parent, m, done);
  // its answer reaches the request's sink.
  template <typename Dialog, typename Open>
  void OpenTextDialog(Dialog& m, Open open);
  void EndDialog(RequestId request);
  // The message box that takes the keys aimed at window `w`: the newest
  // one blocking it or, for the frame, standing over it (null: none).
  QWidget* BoxTakingKeys(const WindowRec& w) const;
  // The frame's menus and toolbar take no input while such a box shows.
  void MenusBehindBoxes();
  void Destroy(WindowRec& w);
  // After the window in front closed: the focus to the window below it
  // (the frame's newest child, `area` being the frame's), or the frame.
  void FocusAfterClose(QMdiArea* area);
  void FocusChanged(QWidget* old, QWidget* now);
  bool KeyPress(WindowRec& w, QWidget* target, QKeyEvent* key);
  // Gives the keys typed ahead of the procedure to the focused control, one
  // after another, until one of them makes the window wait again.
  void TypeAhead(WindowId id);
  bool ClaimsShortcut(WindowRec& w, QKeyEvent* key);
  WindowRec* WindowOfWidget(QObject* o, ControlId* control);

  // Messages sent and not handled yet, in the order they came. One task on
  // the GUI thread handles all those waiting when it runs, so that a burst
  // (a window opening with its first page) wakes the GUI thread once, not
  // once a message. Shared with the task: the server may be gone when it runs.
  struct Sent {
    std::mutex mutex;
    std::vector<Message> messages;
    bool posted = false;  // a task that handles them is queued
  };
  std::shared_ptr<Sent> sent_ = std::make_shared<Sent>();
  void HandleSent(Message& m);

  std::map<WindowId, std::unique_ptr<WindowRec>> windows_;
  std::map<WindowId, std::vector<WindowId>> blocking_;  // window → those it blocks
  std::vector<DialogRec> dialogs_;
  QEventLoop* loop_ = nullptr;
  bool quit_pending_ = false;
  int quit_code_ = 0;
  bool layout_posted_ = false;  // a LayOutPending task is queued
  std::map<int, std::chrono::steady_clock::time_point> openings_;  // thread → since
  // Paints the windows held for threads no longer opening, or opening for
  // longer than the patience. Their painting is let go on a timer set now:
  // the toolkit's own timers set as the window was built and filled (a
  // list's columns resized) run before it, so the window is painted once as
  // it stands settled, not once before them and again after.
  void ReleasePaints();
  QTimer* openingTimer_ = nullptr;
  QTimer* paintTimer_ = nullptr;  // lets go the paints ReleasePaints released
  bool waitCursor_ = false;  // the server's override cursor is set
};

// Building the widgets of a window (window_builder.cpp).
void BuildWindow(QtServer& server, WindowRec& w, const WindowModel& model, WindowRec* frame);
void ApplyProperty(WindowRec& w, const SetProperty& m);
void ApplyRows(WindowRec& w, ControlId list, ListRows rows);
// Shows every control as its own and its containers' states say, and lays
// the controls out again (ShowStates: at once; RefreshStates: now too,
// RefreshStatesLater: through LayOutLater).
void ShowStates(WindowRec& w);
void RefreshStates(WindowRec& w);
void RefreshStatesLater(WindowRec& w);
// The controls laid out again and the window fitted to them, through
// LayOutLater when a server runs.
void LayOutControlsLater(WindowRec& w);
// In a window that scrolls: the controls' area as large as the controls.
void FitScrolledControls(WindowRec& w);
// A window that does not scroll grows, within the room it has (the frame's
// area, the screen), to hold the controls it shows; one sized by the
// controls it was declared with becomes as high as they need again.
void FitToControls(WindowRec& w);
// Places the controls declared without a place (flow_layout.cpp); gives the
// width and height they take in the window's canvas (empty: there are none).
QSize FlowControls(WindowRec& w);
// Controls over a list's cells (cell_editors.cpp): a control stands over
// the cell from now on (out of the flow; a button there takes no Tab); every
// such control placed over its cell as its list shows it now; Tab or
// Shift+Tab (`code`) on one moves to the next or previous one of its row,
// true when taken (but an alerted Tab on the row's last one, which is the
// procedure's: TabEndsRow); a control over a cell that takes the focus has
// its list scrolled across to that cell.
void StandOverCell(WindowRec& w, ControlRec& c, const CellPlace& at);
void PlaceOverCells(WindowRec& w);
void BringCellIntoView(WindowRec& w, const ControlRec& c);
bool CellTab(WindowRec& w, QWidget* target, int code);
bool TabEndsRow(WindowRec& w, QWidget* target);
// The widget is (inside) a control over a list's cell.
bool OverCell(WindowRec& w, QWidget* target);
// A window too high for its room keeps the buttons it ends with, from its
// default button on (its "&Acepta", "&Cancela"), in view:
// TakeButtonStrip moves them into a strip of their own, laid out and given
// its height (null when the window ends with no such buttons);
// PlaceButtonStrip lays it out again as they show or hide.
QWidget* TakeButtonStrip(WindowRec& w);
void PlaceButtonStrip(WindowRec& w);
// The width the controls of a declared width that stand side by side want.
int SideBySideWidth(const WindowRec& w);
// The window as the model places it, in dialog units: where its outer frame
// stands, and the size of the area its controls are placed in (a frame: its
// whole size). OuterWidget is that frame, SizedArea that area.
QWidget* OuterWidget(const WindowRec& w);
QWidget* SizedArea(const WindowRec& w);
Rect ModelRect(const WindowRec& w);
// Model key code of a Qt key event (0 when it has none), and back.
int KeyCode(const QKeyEvent* key);
bool QtKeyOf(int code, int* qtKey, Qt::KeyboardModifiers* mods);

// Dialogs (dialogs.cpp): each shows without blocking and calls `done` once.
QWidget* OpenMessageBox(QWidget* parent, const MessageBox& m, std::function<void(int)> done);
QWidget* OpenFileDialog(QWidget* parent, const FileDialog& m,
                        std::function<void(bool, std::string)> done);
QWidget* OpenDatePicker(QWidget* parent, const DatePicker& m,
                        std::function<void(bool, std::string)> done);
QWidget* OpenPopupMenu(QWidget* parent, const PopupMenu& m, std::function<void(int)> done);
// The printer set-up lists the installed printers (the system's, unless
// given), the one in use chosen; without any it says so and answers
// cancelled, so the printer in use stays.
QWidget* OpenPrinterSetup(QWidget* parent, const PrinterSetup& m,
                          std::function<void(bool, std::string)> done);
QWidget* OpenPrinterChoice(QWidget* parent, const PrinterSetup& m, std::function<void(bool, std::string)> done,
                           const QStringList& installed, const QString& systemDefault);
// Presses the button of a box that answers `button`.
bool PressBoxButton(QWidget* box, int button);

// Runs `f` with the server on the GUI thread and gives back its result,
// waiting for it from any other thread; the fallback when there is no
// server or the GUI thread does not answer in time.
template <typename T, typename F>
T OnGui(F f, T fallback = T()) {
  // What the user sees: the windows laid out.
  if (OnGuiThread()) {
    QtServer* s = QtServer::Current();
    if (s) s->LayOutPending();
    return s ? f(*s) : fallback;
  }
  auto done = std::make_shared<std::promise<T>>();
  std::future<T> result = done->get_future();
  PostToGui([f, done, fallback]() {
    QtServer* s = QtServer::Current();
    if (s) s->LayOutPending();
    done->set_value(s ? f(*s) : fallback);
  });
  if (result.wait_for(std::chrono::seconds(20)) != std::future_status::ready) return fallback;
  return result.get();
}

}  // namespace kvl::ui::qt
