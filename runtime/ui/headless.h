// The headless window server: the same windows with no display. A test or a
// scenario drives them as a user would (type, press, pick, answer) and reads
// what a user would see.
//
// Controls are found by what a user sees or the code names: a control's
// label ("?Acepta"), its USE name ("COL:KVL01602"), its caption ("&Acepta"
// and "Acepta" alike, without regard to case), or the prompt in front of it
// ("Nombre:" finds the entry that follows that prompt). A window is found by
// its title; with several open under one title, the latest.
//
// Every action waits until the procedure threads have handled it (they all
// wait for the user again) before it returns.
//
// Test support (KvlTestSupport): the program's runtime does not carry it.
//
// Namespace kvl::ui.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "runtime/ui/desk.h"
#include "runtime/ui/server.h"

namespace kvl::ui {

class HeadlessServer : public WindowServer, public Desk {
 public:
  void Send(Message message) override;
  int Exec() override;

  // How long an action waits for the procedures to handle it before it
  // fails (kWait unless set).
  void SetActionTimeout(Ms timeout) { action_timeout_ = timeout.count(); }

  // --- waiting ---
  // Until every procedure thread waits for the user.
  bool Settle(Ms timeout = kWait) override;
  // Until a window with this title is open (and the threads settled).
  bool WaitWindow(const std::string& title, Ms timeout = kWait) override;
  // Until a message box (or dialog) is waiting for an answer.
  bool WaitDialog(Ms timeout = kWait) override;
  // When the rows of a list last arrived (a page shown): what a user sees
  // ends there, before the threads have settled.
  std::chrono::steady_clock::time_point LastPageAt() const;

  // --- reading ---
  std::vector<std::string> Titles() const override;  // open windows, oldest first
  bool IsOpen(const std::string& title) const override;
  // True while another window or a box of its thread blocks the window.
  bool IsBlocked(const std::string& title) const override;
  Outcome Text(const std::string& title, const std::string& control) const override;
  std::optional<ControlState> State(const std::string& title,
                                    const std::string& control) const override;
  // list "" is the window's first list; rows and columns 1-based.
  Outcome Cell(const std::string& title, const std::string& list, int row,
               int column) const override;
  std::optional<ListRow> Row(const std::string& title, const std::string& list,
                             int row) const;
  int RowCount(const std::string& title, const std::string& list) const override;
  // Caption of the selected tab ("" sheet: the first).
  Outcome Tab(const std::string& title, const std::string& sheet = "") const override;
  Outcome Status(const std::string& title, int zone) const override;
  Outcome Tip(const std::string& title, const std::string& picture, int x, int y) const override;
  // The box waiting for an answer, and every box shown so far.
  std::optional<ShownMessage> PendingMessage() const override;
  std::vector<ShownMessage> Messages() const;
  // A window as it opened: its title and its first control's text (none
  // when it had no controls), what tells a small untitled window apart.
  struct OpenedWindow {
    std::string title;
    std::optional<std::string> firstText;
  };
  // Every window opened so far (those closed since too), oldest first. Only
  // this much of each is kept: a copy of every model would make each window
  // opened cost a copy and memory that is never given back.
  std::vector<OpenedWindow> Opened() const;
  // The beeps sounded so far.
  int Beeps() const;
  // The standard actions the server carried out for menu items, in order.
  std::vector<StdAction> StandardActions() const;
  // The kind of dialog waiting: "message", "file", "date", "popup", "printer"
  // or "".
  std::string PendingDialog() const override;
  // Whether the dialog waiting is a file dialog that chooses a folder.
  bool PendingFolderDialog() const override;
  std::optional<ShownMessage> PendingQuestion() const override;
  // The file dialog waiting (its title, mode and proposed file), if one is.
  std::optional<FileDialog> PendingFileDialog() const;
  std::optional<WindowModel> Snapshot(const std::string& title) const;

  // --- acting ---
  // Types text into an entry and leaves it (endKey 0) or ends it with a key
  // (key::Enter), which the acceptance carries.
  Outcome Type(const std::string& title, const std::string& control,
               const std::string& text, int endKey = 0) override;
  Outcome Press(const std::string& title, const std::string& caption) override;
  // Types text into an entry and presses a button before the procedure has
  // taken the text, as a click on the button that leaves the entry does.
  Outcome TypeAndPress(const std::string& title, const std::string& control, const std::string& text,
                       const std::string& caption);
  Outcome SetCheck(const std::string& title, const std::string& caption, bool on) override;
  Outcome Choose(const std::string& title, const std::string& radio) override;
  Outcome PickTab(const std::string& title, const std::string& caption) override;
  Outcome PickRow(const std::string& title, const std::string& list, int row) override;
  // A double click on a row.
  Outcome ActivateRow(const std::string& title, const std::string& list, int row) override;
  Outcome PickEntry(const std::string& title, const std::string& droplist,
                    const std::string& entry) override;
  // "&Archivo|&Salir" or an item's caption alone.
  Outcome Menu(const std::string& title, const std::string& path) override;
  // Moves into a control (a click or Tab): Selected, with key::Tab when
  // `byTab`.
  Outcome Enter(const std::string& title, const std::string& control, bool byTab = false) override;
  Outcome Key(const std::string& title, int key, const std::string& control = "") override;
  Outcome Scroll(const std::string& title, const std::string& list, EventKind how) override;
  // A click on an image control at a point in dialog units from its top
  // left (button: key::MouseLeft or key::MouseRight).
  Outcome ClickImage(const std::string& title, const std::string& control, int x, int y,
                     int button = key::MouseLeft);
  // Drags row `row` (1-based) of a list onto a control of the same window
  // (a list or an image): the row is selected (NewSelection when it
  // changes), the list gets Drag (text: its drag id, value: the row), then
  // the control gets Drop (text: the id, value: the row). Fails when the
  // list declares no drag id or the control does not take it.
  Outcome DragRow(const std::string& title, const std::string& list, int row, const std::string& target) override;
  // A click on the header of a list column, as shown (1-based; hidden
  // columns are not counted).
  Outcome ClickHeader(const std::string& title, const std::string& list, int column);
  Outcome CloseBox(const std::string& title) override;  // the close box of the frame
  Outcome PostTo(const std::string& title, EventKind kind);
  // Answers the waiting box with a button (button::Yes …) or its name
  // ("Yes", "Sí", "OK", "No", "Cancel", "Cancelar", …).
  Outcome Answer(int button);
  Outcome Answer(const std::string& button) override;
  // Answers the waiting file dialog (nothing: cancelled) or calendar.
  Outcome AnswerFile(std::optional<std::string> path) override;
  Outcome AnswerDate(std::optional<CivilDate> date) override;
  // The printer chosen in the printer set-up (nothing: cancelled).
  Outcome AnswerPrinter(std::optional<std::string> printer);
  // Chooses an item of the waiting right-click menu by its text (without
  // its "~" or "+" mark); "" dismisses the menu.
  Outcome AnswerPopup(const std::string& item);
  // The items of the waiting right-click menu.
  std::vector<std::string> PopupItems() const;

  // Moves or resizes a window as the user would (Moved, then Sized).
  Outcome Place(const std::string& title, Rect at);
  // The control the procedure last gave the focus to ("" when none), and
  // whether that is the control named.
  std::string Focused(const std::string& title) const override;
  bool HasFocus(const std::string& title, const std::string& control) const override;
  // Minimises, maximises or restores a window as the user would.
  Outcome Iconize(const std::string& title);
  Outcome Maximize(const std::string& title);
  // The tray icon's tip, when the window has an icon in the tray.
  std::optional<std::string> TrayTip(const std::string& title) const;
  // A click on the window's tray icon (key::MouseLeft, MouseRight …).
  Outcome ClickTray(const std::string& title, int button);
  // The system asks to end the session: false when an open window refuses
  // it; otherwise every allowing window gets CloseDown.
  bool EndSession();

  // No pictures without a display.
  bool SavePicture(const std::string&, const std::string&) const override { return false; }

  // Closes everything: answers boxes with their default button, cancels
  // dialogs and posts CloseDown to every window until every procedure
  // thread has ended. True when they did.
  bool Shutdown(Ms timeout = kWait) override;

 private:
  struct Shown {
    WindowId id = 0;
    SinkPtr sink;
    WindowId parent = 0;
    std::vector<WindowId> blocks;
    WindowModel model;
    ControlIndex index;         // model's controls by id
    LocatedControls located;    // and as actions name them
    std::uint64_t order = 0;
    std::optional<std::string> tray;  // the tip while an icon is in the tray
    ControlId focus = 0;
    bool allowEnd = true;
    // A menu of the menu bar opened from the keyboard, and its item
    // highlighted (0: none open).
    ControlId menuOpen = 0, menuItem = 0;
  };
  using Dialog = std::variant<MessageBox, FileDialog, DatePicker, PopupMenu, PrinterSetup>;

  const Shown* FindWindow(const std::string& title) const;
  bool Blocked(WindowId id) const;
  Outcome Usable(const Shown*& w, const std::string& title) const;
  Outcome Post(const Shown& w, Event e);
  // Takes the front dialog away and gives its procedure the answer (lock held on entry).
  Outcome AnswerFront(std::unique_lock<std::mutex>& lock, SinkPtr sink, Event answer);
  // Keys as the window model takes them (lock held on entry): the keys of
  // a menu opened from the keyboard; a mnemonic of the window's controls
  // or (menus) of the frame's menu bar, nothing when none holds it.
  Outcome MenuKey(std::unique_lock<std::mutex>& lock, Shown& frame, int key);
  Outcome PressItem(const Shown& w, const Control* item);
  std::optional<Outcome> Mnemonic(std::unique_lock<std::mutex>& lock, const Shown*& w, const std::string& title,
                                  int key, bool menus);

  mutable std::mutex mutex_;
  std::condition_variable changed_;
  std::map<WindowId, Shown> windows_;
  std::deque<Dialog> dialogs_;
  std::vector<ShownMessage> messages_;
  std::vector<OpenedWindow> opened_;
  int beeps_ = 0;
  std::vector<StdAction> standardActions_;
  std::uint64_t next_order_ = 1;
  bool quit_ = false;
  int quit_code_ = 0;
  std::atomic<Ms::rep> action_timeout_{kWait.count()};
  std::atomic<std::chrono::steady_clock::rep> last_page_{0};
};

}  // namespace kvl::ui
