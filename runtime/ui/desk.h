// A user at the desk: what a person does with the program's windows and what
// they see, whatever window server shows them. The scenario runner drives
// this; the headless server gives it on the window models, the Qt server's
// hand (runtime/ui/qt/qt_desk.h) by real input on the real widgets.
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

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "runtime/ui/server.h"

namespace kvl::ui {

// What an action or a reading gives: ok, or why not.
struct Outcome {
  bool ok = true;
  std::string error;
  std::string text;  // readings
  explicit operator bool() const { return ok; }
  static Outcome Fail(std::string why) { return {false, std::move(why), {}}; }
  static Outcome Text(std::string t) { return {true, {}, std::move(t)}; }
};

struct ControlState {
  bool hidden = false, disabled = false, readOnly = false, checked = false;
  bool required = false;
  int selected = 0;
  std::string text, value;
};

// A message box as shown.
struct ShownMessage {
  std::string text, caption;
  MessageIcon icon = MessageIcon::None;
  int buttons = 0, defaultButton = 0;
};

class Desk {
 public:
  using Ms = std::chrono::milliseconds;
  static constexpr Ms kWait{5000};
  virtual ~Desk() = default;

  // --- waiting ---
  // Until every procedure thread waits for the user.
  virtual bool Settle(Ms timeout = kWait) = 0;
  // Until a window with this title is open (and the threads settled).
  virtual bool WaitWindow(const std::string& title, Ms timeout = kWait) = 0;
  // Until a message box (or dialog) is waiting for an answer.
  virtual bool WaitDialog(Ms timeout = kWait) = 0;

  // --- reading ---
  virtual std::vector<std::string> Titles() const = 0;  // open windows, oldest first
  virtual bool IsOpen(const std::string& title) const = 0;
  // True while another window or a box of its thread blocks the window.
  virtual bool IsBlocked(const std::string& title) const = 0;
  virtual Outcome Text(const std::string& title, const std::string& control) const = 0;
  virtual std::optional<ControlState> State(const std::string& title, const std::string& control) const = 0;
  // list "" is the window's first list; rows and columns 1-based.
  virtual Outcome Cell(const std::string& title, const std::string& list, int row, int column) const = 0;
  virtual int RowCount(const std::string& title, const std::string& list) const = 0;
  // Caption of the selected tab ("" sheet: the first).
  virtual Outcome Tab(const std::string& title, const std::string& sheet = "") const = 0;
  virtual Outcome Status(const std::string& title, int zone) const = 0;
  // The text shown while the mouse rests on a point of a picture (dialog
  // units from its top left corner): a chart's node; fails where none is.
  virtual Outcome Tip(const std::string& title, const std::string& picture, int x, int y) const = 0;
  // The box waiting for an answer (the oldest).
  virtual std::optional<ShownMessage> PendingMessage() const = 0;
  // The kind of dialog waiting: "message", "file", "date", "popup", "printer"
  // or "".
  virtual std::string PendingDialog() const = 0;
  // The newest question window open (WindowModel::question): its title as
  // the caption and its lines as the text; nothing when none is open.
  virtual std::optional<ShownMessage> PendingQuestion() const = 0;
  // Whether the dialog waiting is a file dialog that chooses a folder.
  virtual bool PendingFolderDialog() const = 0;
  // The control that has the focus ("" when none), and whether that is the
  // control named.
  virtual std::string Focused(const std::string& title) const = 0;
  virtual bool HasFocus(const std::string& title, const std::string& control) const = 0;

  // --- acting ---
  // Types text into an entry and leaves it (endKey 0) or ends it with a key
  // (key::Enter).
  virtual Outcome Type(const std::string& title, const std::string& control, const std::string& text,
                       int endKey = 0) = 0;
  virtual Outcome Press(const std::string& title, const std::string& caption) = 0;
  virtual Outcome SetCheck(const std::string& title, const std::string& caption, bool on) = 0;
  virtual Outcome Choose(const std::string& title, const std::string& radio) = 0;
  virtual Outcome PickTab(const std::string& title, const std::string& caption) = 0;
  virtual Outcome PickRow(const std::string& title, const std::string& list, int row) = 0;
  // A double click on a row.
  virtual Outcome ActivateRow(const std::string& title, const std::string& list, int row) = 0;
  virtual Outcome PickEntry(const std::string& title, const std::string& droplist, const std::string& entry) = 0;
  // "&Archivo|&Salir" or an item's caption alone.
  virtual Outcome Menu(const std::string& title, const std::string& path) = 0;
  // Moves into a control (a click or Tab).
  virtual Outcome Enter(const std::string& title, const std::string& control, bool byTab = false) = 0;
  virtual Outcome Key(const std::string& title, int key, const std::string& control = "") = 0;
  virtual Outcome Scroll(const std::string& title, const std::string& list, EventKind how) = 0;
  // Drags row `row` (1-based) of a list onto a control of the same window.
  virtual Outcome DragRow(const std::string& title, const std::string& list, int row, const std::string& target) = 0;
  virtual Outcome CloseBox(const std::string& title) = 0;  // the close box of the frame
  // Answers the waiting box with a button's name ("Yes", "Sí", "OK", …).
  virtual Outcome Answer(const std::string& button) = 0;
  // Answers the waiting file dialog (nothing: cancelled) or calendar.
  virtual Outcome AnswerFile(std::optional<std::string> path) = 0;
  virtual Outcome AnswerDate(std::optional<CivilDate> date) = 0;

  // Saves a picture of what the user sees now (the window with this title,
  // else the screen) as a PNG file; false when this desk has no pictures.
  virtual bool SavePicture(const std::string& title, const std::string& path) const = 0;
  // Closes everything: answers boxes with their default button, cancels
  // dialogs and closes every window until every procedure thread has ended.
  // True when they did.
  virtual bool Shutdown(Ms timeout = kWait) = 0;
};

// A question window as a box waiting: its title as the caption, its lines
// (the texts it shows) as the text; nothing for any other window.
std::optional<ShownMessage> AsQuestion(const WindowModel& model);

// Button names as a box shows them, and back.
std::string ButtonName(int button);
int ButtonFromName(const std::string& name);

}  // namespace kvl::ui
