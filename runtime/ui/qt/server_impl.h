// Inside the Qt window server: the records of the open windows and dialogs,
// kept and touched on the GUI thread only.
#pragma once

#include <QEventLoop>
#include <QObject>
#include <QPointer>
#include <QWidget>
#include <map>
#include <memory>
#include <set>
#include <vector>

#include "runtime/ui/model.h"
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

namespace kvl::ui::qt {

class CaptionTabWidget;

// The frame's size in pixels when its model gives none (its first opening):
// it fits a screen of 1366 by 768, and every window of the program fits in
// it.
inline constexpr int kFrameWidth = 1024, kFrameHeight = 720;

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
  int declaredW = 0, declaredH = 0;  // the size it was declared with (dialog units)
  // A placed control the flow moved down below a row: by how much, and the
  // top it gave it (moved since by anyone else, the shift is forgotten).
  int flowShift = 0, flowTop = 0;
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
  void SessionEnding(QSessionManager& manager);

  void Block(const std::vector<WindowId>& windows, int delta);
  void AddDialog(RequestId request, QWidget* dialog, std::vector<WindowId> blocks);
  // Opens a dialog answered with a text (a path, a date, a printer) by open(parent, m, done);
  // its answer reaches the request's sink.
  template <typename Dialog, typename Open>
  void OpenTextDialog(Dialog& m, Open open);
  void EndDialog(RequestId request);
  void Destroy(WindowRec& w);
  void FocusChanged(QWidget* old, QWidget* now);
  bool KeyPress(WindowRec& w, QWidget* target, QKeyEvent* key);
  // Gives the keys typed ahead of the procedure to the focused control, one
  // after another, until one of them makes the window wait again.
  void TypeAhead(WindowId id);
  bool ClaimsShortcut(WindowRec& w, QKeyEvent* key);
  WindowRec* WindowOfWidget(QObject* o, ControlId* control);

  std::map<WindowId, std::unique_ptr<WindowRec>> windows_;
  std::map<WindowId, std::vector<WindowId>> blocking_;  // window → those it blocks
  std::vector<DialogRec> dialogs_;
  QEventLoop* loop_ = nullptr;
  bool quit_pending_ = false;
  int quit_code_ = 0;
};

// Building the widgets of a window (window_builder.cpp).
void BuildWindow(QtServer& server, WindowRec& w, const WindowModel& model, WindowRec* frame);
void ApplyProperty(WindowRec& w, const SetProperty& m);
void ApplyRows(WindowRec& w, ControlId list, std::vector<ListRow> rows);
// Shows every control as its own and its containers' states say.
void RefreshStates(WindowRec& w);
// In a window that scrolls: the controls' area as large as the controls.
void FitScrolledControls(WindowRec& w);
// A window that does not scroll grows, within the room it has (the frame's
// area, the screen), to hold the controls it shows; one sized by the
// controls it was declared with becomes as high as they need again.
void FitToControls(WindowRec& w);
// Places the controls declared without a place (flow_layout.cpp); gives the
// width and height they take in the window's canvas (empty: there are none).
QSize FlowControls(WindowRec& w);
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
QWidget* OpenPrinterSetup(QWidget* parent, const PrinterSetup& m,
                          std::function<void(bool, std::string)> done);
// Presses the button of a box that answers `button`.
bool PressBoxButton(QWidget* box, int button);

}  // namespace kvl::ui::qt
