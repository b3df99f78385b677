// The window model: what a window declares (a tree of controls with
// properties), shared by the procedure side and every window server.
//
// Namespace kvl::ui. Plain C++ values only: no renderer type appears here.
// Sizes and positions are dialog units, relative to the window's client
// area for every control (also those inside a sheet, tab, group or option);
// a zero width or height means "the control's natural size" and a server
// may lay such controls out itself.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace kvl::ui {

using WindowId = std::uint64_t;   // unique in the process, never reused
using ControlId = int;            // unique within a window; 0 is the window
using RequestId = std::uint64_t;  // one dialog (message box, file, date)

// Colour as 0xRRGGBB; None leaves the renderer's default.
using Colour = std::int32_t;
inline constexpr Colour None = -1;
constexpr Colour Rgb(int r, int g, int b) { return (r << 16) | (g << 8) | b; }

struct Rect {
  int x = 0, y = 0, w = 0, h = 0;
  friend bool operator==(const Rect&, const Rect&) = default;
};

// A part of a picture and the text shown while the mouse rests on it (a
// chart's bar and its value): dialog units from the picture's top left.
struct TipArea {
  Rect at;
  std::string text;
  friend bool operator==(const TipArea&, const TipArea&) = default;
};

// A cell of a list that a control stands over (an editor of the row edited
// in place): the list, the row (1-based) and the column (1-based, hidden
// ones counted). List 0: the control stands where it is declared.
struct CellPlace {
  ControlId list = 0;
  int row = 0, column = 0;
  friend bool operator==(const CellPlace&, const CellPlace&) = default;
};

// Key codes: a base code plus modifier bits. Alert keys, shortcuts of menu
// items and the key of an event use these.
namespace key {
inline constexpr int ShiftBit = 0x100, CtrlBit = 0x200, AltBit = 0x400;
inline constexpr int Enter = 13, Esc = 27, Space = 32, Tab = 9, BackSpace = 8;
inline constexpr int Insert = 0x2D, Delete = 0x2E, Home = 0x24, End = 0x23;
inline constexpr int PgUp = 0x21, PgDn = 0x22, Left = 0x25, Up = 0x26,
                     Right = 0x27, Down = 0x28;
inline constexpr int F1 = 0x70;  // F1 .. F12 are F1 + 0 .. F1 + 11
constexpr int F(int n) { return F1 + n - 1; }
// Letters and digits are their upper-case ASCII codes ('A', '0').
inline constexpr int MouseLeft = 0x01, MouseRight = 0x02, MouseLeft2 = 0x05,
                     MouseRight2 = 0x06;
constexpr int Ctrl(int k) { return k | CtrlBit; }
constexpr int Alt(int k) { return k | AltBit; }
constexpr int Shift(int k) { return k | ShiftBit; }
inline constexpr int CtrlEnter = Enter | CtrlBit;
inline constexpr int CtrlH = 'H' | CtrlBit;
}  // namespace key

enum class ControlKind : int {
  Prompt, Entry, Text, Button, Check, Option, Radio, List, Sheet, Tab, Group,
  DropList, Combo, Spin, Image, Progress, String, Line, Box, Region,
  // the frame's menu bar and the toolbar
  Menu, Item, Separator,
};

enum class Align : int { Left, Centre, Right, Decimal };

// A list column. Cells carry their own colours; Style numbers refer to the
// list's styles.
struct Column {
  std::string header;
  int width = 0;
  Align align = Align::Left;
  // The caption's own alignment; none: aligned as the column's values, so
  // that a caption stands over them however wide the column is.
  std::optional<Align> headerAlign;
  std::string picture;     // the picture the procedure formats the cell with
  std::string group;       // header of the column group it belongs to, if any
  bool resizable = true;
  bool hidden = false;
  friend bool operator==(const Column&, const Column&) = default;
};

struct ListStyle {
  int number = 0;
  Colour text = None, background = None, selectedText = None,
         selectedBackground = None;
  int fontWeight = 0;      // 0: the list's own
  bool italic = false;
  friend bool operator==(const ListStyle&, const ListStyle&) = default;
};

struct Cell {
  std::string text;        // already formatted
  Colour textColour = None, background = None;
  Colour selectedText = None, selectedBackground = None;
  int style = 0;           // 0: none
  std::string icon;
  friend bool operator==(const Cell&, const Cell&) = default;
};

struct ListRow {
  std::vector<Cell> cells;
  friend bool operator==(const ListRow&, const ListRow&) = default;
};

// The rows a list has loaded, as one page never changed once made: the
// window, the message that carries them and the server share it, so a page
// is built once and no side copies it. A new page replaces the whole.
class ListRows {
 public:
  using value_type = ListRow;
  using const_iterator = std::vector<ListRow>::const_iterator;

  ListRows() = default;
  ListRows(std::vector<ListRow> rows)  // NOLINT(google-explicit-constructor): a page is made from its rows
      : rows_(rows.empty() ? nullptr : std::make_shared<std::vector<ListRow>>(std::move(rows))) {}
  ListRows(std::initializer_list<ListRow> rows) : ListRows(std::vector<ListRow>(rows)) {}

  const std::vector<ListRow>& All() const { return rows_ ? *rows_ : None(); }
  operator const std::vector<ListRow>&() const { return All(); }  // NOLINT(google-explicit-constructor)
  std::size_t size() const { return All().size(); }
  bool empty() const { return All().empty(); }
  const ListRow& operator[](std::size_t i) const { return All()[i]; }
  const ListRow& at(std::size_t i) const { return All().at(i); }
  const ListRow& front() const { return All().front(); }
  const ListRow& back() const { return All().back(); }
  const_iterator begin() const { return All().begin(); }
  const_iterator end() const { return All().end(); }

  friend bool operator==(const ListRows& a, const ListRows& b) { return a.rows_ == b.rows_ || a.All() == b.All(); }
  friend bool operator==(const ListRows& a, const std::vector<ListRow>& b) { return a.All() == b; }

  // Lets go of the page; its rows come back, for the next page to be
  // written over (their cells' room used again), when nothing else holds
  // the page any more: no one ever sees a page change. Else none come back.
  std::vector<ListRow> TakeBack() {
    std::vector<ListRow> back;
    if (rows_ && rows_.use_count() == 1) {
      // Whatever another holder read of the page happened before it let go.
      std::atomic_thread_fence(std::memory_order_acquire);
      back = std::move(*rows_);
    }
    rows_.reset();
    return back;
  }

 private:
  static const std::vector<ListRow>& None() {
    static const std::vector<ListRow> none;
    return none;
  }
  std::shared_ptr<std::vector<ListRow>> rows_;  // never changed while shared
};

// A control's standard action. Cut, Copy and Paste (on the focused control),
// Tile, Cascade and ArrangeIcons (a frame's child windows) are carried out by
// the window server itself when their menu item is chosen: the procedure is
// not told.
enum class StdAction : int { None, Close, Cancel, Help, Print, Cut, Copy, Paste, Tile, Cascade, ArrangeIcons };
inline bool ServerAction(StdAction a) { return a >= StdAction::Cut && a <= StdAction::ArrangeIcons; }

// The kinds a prompt labels: it labels the first of them that follows it in
// its container.
inline bool PromptLabels(ControlKind k) {
  return k == ControlKind::Entry || k == ControlKind::Text || k == ControlKind::Spin || k == ControlKind::DropList ||
         k == ControlKind::Combo || k == ControlKind::List || k == ControlKind::Check;
}

// One control and, for containers (option, sheet, tab, group, menu), its
// children in declaration order. A prompt labels the first entry-like
// control that follows it in the same container.
struct Control {
  ControlId id = 0;
  ControlKind kind = ControlKind::String;
  std::string name;        // the label the code refers to ("?Acepta")
  std::string use;         // name of the bound variable ("COL:KVL01601")
  std::string text;        // caption, prompt, tab caption, menu text ("&Agrega")
  std::string value;       // screen text: entry, text, string, combo, spin,
                           // option (value of the chosen radio)
  std::string picture;
  std::string tip;
  Rect at;
  CellPlace cell;          // over a list's cell, its own place aside
  bool flows = false;      // a size with no place: the layout places it, that large
  bool hidden = false, disabled = false;
  bool readOnly = false, required = false, upper = false;  // entry, text, combo
  bool password = false;   // entry: what is typed is shown as dots, never read back
  bool multiLine = false;  // text
  bool isDefault = false;  // button: Enter presses it
  StdAction std = StdAction::None;  // button, menu item
  std::string icon;        // button, item, image
  bool checked = false;    // check, check item
  bool checkItem = false;  // menu item with a check mark
  int shortcut = 0;        // menu item key
  std::string radioValue;  // radio: value the option takes when chosen
  // colours and font of the control; for a tab, of its caption
  Colour fore = None, back = None;
  int fontWeight = 0;      // 0: default, 400 normal, 700 bold
  std::string font;
  int fontSize = 0;
  // list
  std::vector<Column> columns;
  std::vector<ListStyle> styles;
  bool header = true, vscroll = true, hscroll = false, grid = false;
  ListRows rows;           // the rows the procedure has loaded
  // A list loaded page by page: where its rows stand in all the rows it
  // could show, as its scroll bar's thumb shows it (0 the top, 100 the
  // end), and how much of them they are (1..100). thumbAt -1: the loaded
  // rows are all there is, and the bar shows them.
  int thumbAt = -1, thumbSpan = 100;
  // A list whose rows are edited in place over its cells: Enter on it is
  // its own (it starts the row's edit), never the window's default button's.
  bool rowsEdited = false;
  std::string dragId;      // lists and images: drag and drop partners
  std::vector<std::string> dropIds;
  // selection: list row, sheet tab, droplist entry (1-based, 0 none)
  int selected = 0;
  // droplist and combo entries
  std::vector<std::string> items;
  // spin and progress
  std::int64_t low = 0, high = 100, step = 1, progress = 0;
  // image
  std::string file;
  bool stretch = false, centred = false;
  std::vector<TipArea> tipAreas;  // the picture's parts with a text of their own
  // line and box
  int lineWidth = 1;
  Colour fill = None;

  std::vector<Control> children;
};

struct StatusZone {
  int width = 0;           // 0: takes the rest
  std::string text;
  friend bool operator==(const StatusZone&, const StatusZone&) = default;
};

enum class WindowKind : int {
  Window,    // a window of its own; opened while the frame is open, a child of it
  MdiChild,  // a child window of the application frame
  Frame,     // the application frame (menu bar, toolbar, status bar)
};

struct WindowModel {
  std::string title;
  WindowKind kind = WindowKind::Window;
  Rect at;
  bool centred = true, resizable = false, maximizable = false,
       iconizable = false, maximized = false;
  // Scroll bars across and down when the controls reach past the window.
  bool hscroll = false, vscroll = false;
  std::string icon;
  std::string wallpaper;   // frame background image
  Colour back = None;
  std::string font;
  int fontSize = 0;
  std::vector<Control> menubar;   // Menu / Item / Separator trees
  std::vector<Control> toolbar;
  std::vector<StatusZone> status;
  std::vector<Control> controls;
  std::vector<int> alerts;        // keys reported as AlertKey events
  int cursor = 0;                 // 0 normal, 1 wait
  bool hidden = false;            // the whole window (sent to the tray)
  // A question asked in a window of its own (its lines and its buttons), as
  // a box asks it: a user at the desk counts it as a box waiting.
  bool question = false;
};

// Properties a procedure changes at run time. Control 0 is the window.
enum class Prop : int {
  Text,        // string: caption, prompt, title (control 0)
  Value,       // string: screen text
  Hide,        // bool
  Disable,     // bool
  ReadOnly,    // bool
  Required,    // bool
  Checked,     // bool: check, check item
  Selected,    // int: list row, sheet tab, droplist entry (1-based)
  Items,       // strings: droplist, combo
  Icon,        // string
  File,        // string: image file
  Tip,         // string
  Fore,        // int colour; for a tab, its caption colour
  Back,        // int colour
  FontWeight,  // int; for a tab, its caption weight
  At,          // Rect
  Low,         // int: spin, progress range
  High,        // int
  Progress,    // int: progress value
  Columns,     // vector<Column>: list columns (order, widths, alignment)
  Styles,      // vector<ListStyle>
  Alerts,      // vector<int>: alert keys of the window (control 0)
  StatusText,  // string: status zone `index` (1-based) of the window
  Cursor,      // int: 0 normal, 1 wait (control 0)
  Picture,     // string: the picture an entry shows and reads its value with
  Cell,        // CellPlace: the list cell the control stands over
  Thumb,       // vector<int>{at, span}: a list's place in all its rows (Control::thumbAt, thumbSpan)
  RowsEdited,  // bool: a list's rows are edited in place (Control::rowsEdited)
  TipAreas,    // vector<TipArea>: an image's parts with their texts (Control::tipAreas)
};

using PropValue = std::variant<bool, std::int64_t, std::string,
                               std::vector<std::string>, std::vector<int>,
                               Rect, std::vector<Column>,
                               std::vector<ListStyle>, CellPlace, std::vector<TipArea>>;

// The text of the picture's part at a point (dialog units from its top
// left corner); nothing where no part stands. The part declared last is
// the one on top.
std::optional<std::string> TipAt(const std::vector<TipArea>& areas, int x, int y);

// Finds a control by id anywhere in a tree (nullptr when absent).
Control* FindControl(std::vector<Control>& tree, ControlId id);
const Control* FindControl(const std::vector<Control>& tree, ControlId id);
// The control of a window by id: controls, menu bar and toolbar.
Control* FindControl(WindowModel& model, ControlId id);
const Control* FindControl(const WindowModel& model, ControlId id);

// The controls of a window by id, found as FindControl finds them (the
// first in its order when two share an id), the model walked once for many
// lookups. It holds where the controls stand: Forget it whenever a control
// is added or removed or the model is replaced (a copy starts empty).
class ControlIndex {
 public:
  ControlIndex() = default;
  ControlIndex(const ControlIndex&) {}
  ControlIndex& operator=(const ControlIndex&) {
    Forget();
    return *this;
  }
  const Control* Find(const WindowModel& model, ControlId id) const;
  Control* Find(WindowModel& model, ControlId id) const {
    return const_cast<Control*>(Find(static_cast<const WindowModel&>(model), id));
  }
  void Forget() const {
    built_ = false;
    at_.clear();
  }

 private:
  mutable std::vector<std::pair<ControlId, const Control*>> at_;  // by id
  mutable bool built_ = false;
};

// Calls `visit` for every control of a window (controls, menu bar,
// toolbar), parents before their children; stops when it returns false.
bool ForEachControl(const WindowModel& model,
                    const std::function<bool(const Control&)>& visit);

// The radio at a position of an option (1-based), or nullptr.
const Control* RadioAt(const Control& option, int position);
// The position of the radio whose value is `value` (compared without
// trailing blanks), or 0.
int RadioPosition(const Control& option, std::string_view value);

// Applies a property change to a model, as every side keeps its copy.
// False when the control does not exist.
bool ApplyProperty(WindowModel& model, ControlId control, Prop prop,
                   const PropValue& value, int index = 0);
// The same for a control's own property (control not 0), the control found.
void ApplyProperty(Control& control, Prop prop, const PropValue& value);

// A caption as compared: without its "&" marks ("&&" is a plain "&") and
// trailing blanks.
std::string PlainCaption(std::string_view caption);
// Whether two captions name the same thing: compared plain, without regard
// to case, a trailing colon aside.
bool SameCaption(std::string_view a, std::string_view b);
// Kinds a user's action or a reading names.
inline bool IsButton(ControlKind k) { return k == ControlKind::Button; }
inline bool IsTypable(ControlKind k) {
  return k == ControlKind::Entry || k == ControlKind::Text || k == ControlKind::Combo || k == ControlKind::Spin;
}
inline bool IsCheck(ControlKind k) { return k == ControlKind::Check; }
inline bool IsRadio(ControlKind k) { return k == ControlKind::Radio; }
inline bool IsTab(ControlKind k) { return k == ControlKind::Tab; }
inline bool IsList(ControlKind k) { return k == ControlKind::List; }
inline bool IsSheet(ControlKind k) { return k == ControlKind::Sheet; }
inline bool IsDropList(ControlKind k) { return k == ControlKind::DropList || k == ControlKind::Combo; }

// A control found as a user or the code names it: by label ("?Acepta"),
// USE name, caption, or the prompt in front of it ("Nombre:" finds the
// entry-like control that follows that prompt; a name with its colon is a
// prompt's before it is any caption's). `want` narrows the kinds a caption
// or prompt may name. nullptr when there is none.
const Control* LocateControl(const WindowModel& model, std::string_view what,
                             bool (*want)(ControlKind) = nullptr);

// Controls of one window as LocateControl found them, kept for the same
// lookup again (a user's actions name the same few controls over and
// over). Forget them whenever a control is added or removed or the model
// replaced, and when a property a lookup reads changes (Moves); a copy
// starts empty.
class LocatedControls {
 public:
  LocatedControls() = default;
  LocatedControls(const LocatedControls&) {}
  LocatedControls& operator=(const LocatedControls&) {
    Forget();
    return *this;
  }
  const Control* Locate(const WindowModel& model, std::string_view what, bool (*want)(ControlKind)) const;
  void Forget() const { found_.clear(); }
  // Whether a property set can change what a lookup finds: a caption, or
  // whether a control is shown.
  static bool Moves(Prop prop) { return prop == Prop::Text || prop == Prop::Hide; }

 private:
  struct Found {
    std::string what;
    bool (*want)(ControlKind);
    const Control* control;
  };
  mutable std::vector<Found> found_;
};

// A menu item named by its path "&Archivo|&Salir" (from the menu bar down,
// each step's caption) or, alone, by any name LocateControl takes; `items`
// gets the items from the top step down to the one found. On failure,
// nothing and `failed` the step not found ("" when a lone name is not).
const Control* LocateMenuItem(const WindowModel& model, std::string_view path,
                              std::vector<const Control*>& items, std::string& failed);

// The control that takes input next after `after` in declaration order,
// on the same tab, shown, enabled and not read-only (0: none).
ControlId NextInput(const WindowModel& model, ControlId after);

}  // namespace kvl::ui
