// What a user sees and does on the Qt window server, as plain values: for the
// tests of the server and for screenshots. Each call runs on the GUI thread
// and waits for it, so it is made from another thread while the server's
// Exec() runs (or from a task on the GUI thread itself). Messages a thread
// sent before a probe call have been handled when the call runs.
//
// Test support (KvlTestSupportQt): the program's runtime does not carry it.
//
// Namespace kvl::ui::qt::probe.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "runtime/ui/model.h"
#include "runtime/ui/server.h"

namespace kvl::ui::qt::probe {

struct Image {
  int width = 0, height = 0;
  std::vector<Colour> pixels;  // row by row, 0xRRGGBB
  Colour At(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return None;
    return pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
  }
  bool Empty() const { return pixels.empty(); }
};

// The open windows, oldest first.
std::vector<WindowId> OpenWindows();
// The newest open window with this title (0: none).
WindowId WindowTitled(const std::string& title);
// A control of the window as a user or the code names it: its label, USE
// name, caption ("&Agrega" or "Agrega") or the prompt in front of it
// ("Descripción:" finds the entry after that prompt). 0: none.
ControlId ControlNamed(WindowId window, const std::string& what);
// The controls shown now (widgets and toolbar buttons), in id order.
std::vector<ControlId> ShownControls(WindowId window);
// The container a control stands in (a tab's is its sheet); 0: the window.
ControlId Parent(WindowId window, ControlId control);
// The kind of control it is (a menu item's, a toolbar button's: Item).
ControlKind KindOf(WindowId window, ControlId control);

// The window (control 0) or one control as it is painted now.
Image Grab(WindowId window, ControlId control = 0);
// A dialog the server shows (see Boxes) as it is painted now.
Image GrabBox(RequestId request);
// What the display shows where the window or the dialog stands, read back
// from the screen: the window's painting reached the display when it
// matches Grab. Empty when it is not shown.
Image OnScreen(WindowId window);
Image BoxOnScreen(RequestId request);
// Writes the window as painted now to a PNG file; false on failure.
bool SavePng(WindowId window, const std::string& path);

// Pixel rectangles inside Grab(window, control) of that control: a list
// cell (row and column 1-based) and a sheet's tab (1-based).
Rect CellRect(WindowId window, ControlId list, int row, int column);
Rect TabRect(WindowId window, ControlId sheet, int tab);
// Inside Grab(window, list) too: the header of a list column (1-based,
// hidden ones counted), empty when it is not shown; and the pixels the
// column's text `text` takes in the list's font.
Rect HeaderRect(WindowId window, ControlId list, int column);
// The column groups a list declares, in the order shown, each with its
// first and last column (1-based, hidden ones counted) and where its heading
// is drawn, in the same pixels as HeaderRect (empty when it is not drawn).
struct HeaderGroup {
  std::string text;
  int first = 0, last = 0;
  Rect rect;
};
std::vector<HeaderGroup> HeaderGroups(WindowId window, ControlId list);
int TextWidth(WindowId window, ControlId list, const std::string& text);
// A control's pixel rectangle inside Grab(window) (a toolbar button's too;
// control 0: the area the controls stand in); empty when it is not shown.
Rect ControlRect(WindowId window, ControlId control);

// Where a list's scroll bars stand, in pixels across (x) and rows down
// (y), and how far each goes (w, h; 0: it does not scroll that way).
Rect ListScroll(WindowId window, ControlId list);
// The thumb of a list's scroll bar as a user sees it: where it stands
// (0 at the top .. 100 at the bottom) and how much of the bar it takes
// (1..100; 100 and at 0: there is no bar, all the rows are shown).
struct Thumb {
  int at = 0, span = 100;
};
Thumb ListThumb(WindowId window, ControlId list);
// Drags the thumb of a list's scroll bar to a place (0..100) and lets go.
bool DragThumb(WindowId window, ControlId list, int at);

// The texts of a list column (1-based) as shown, row by row, and the
// selected row (1-based, 0: none).
std::vector<std::string> ColumnTexts(WindowId window, ControlId list, int column);
int SelectedRow(WindowId window, ControlId list);

// True when the caption of a check box, radio button or prompt needs more
// width than the control has, so that part of it is cut off (blanks at its
// ends not counted).
bool TextCut(WindowId window, ControlId control);
// The same for the value a screen text shows now.
bool ValueCut(WindowId window, ControlId control);
// What the control shows: caption, screen text, selected entry text, a
// bar's value.
std::string Text(WindowId window, ControlId control);
// Where the cursor of an entry stands (0: before its first character, so
// that its text shows from its start); -1 when the control is no entry.
int CursorPosition(WindowId window, ControlId control);
// True while the server shows the wait cursor over every window of the
// program (a window on its way for longer than the server's patience).
bool WaitCursor();
// The text of status bar zone `zone` (1-based) of a frame.
std::string Status(WindowId window, int zone);
// True when the user can work with the control now (0: the window): it is
// shown and enabled, and no modal window keeps input from it.
bool AcceptsInput(WindowId window, ControlId control = 0);

// Acts as the user: presses a button, toggles a check, picks a radio,
// chooses a menu item or toolbar button, clicks a tab's caption; false when
// there is no such control or it takes no input.
bool Click(WindowId window, ControlId control);
// Clicks row `row` (1-based) of a list: once, twice, or with the right
// button.
enum class Clicks { Single, Double, Right };
bool ClickRow(WindowId window, ControlId list, int row, Clicks how = Clicks::Single);
// Drags row `row` (1-based) of a list onto a control of a window as the
// user does: the row is pressed, then carried over the control and
// dropped there. The drag is given to the control's drop handler as Qt
// would give it (a real drag's own event loop cannot run offscreen); false
// when the list cannot be dragged from or the control refuses the drop.
bool DragRow(WindowId window, ControlId list, int row, WindowId target, ControlId control);
// Clicks the header of a list's column as shown (1-based; hidden columns
// not counted).
bool ClickHeader(WindowId window, ControlId list, int shown);
// Types `text` into an entry (replacing it) and leaves it.
bool Type(WindowId window, ControlId control, const std::string& text);

// Gives the control the focus and presses a key (a key:: code with its
// modifier bits) on it.
bool PressKey(WindowId window, ControlId control, int code);
// Presses the window's close box.
bool PressCloseBox(WindowId window);
// The control that has the focus in the window (0: none of its controls).
ControlId Focused(WindowId window);

// Minimises, maximises or restores a window as the user does.
enum class Show { Minimized, Maximized, Normal };
bool ShowAs(WindowId window, Show how);
// Acts as the user dragging the window's corner: dx, dy pixels larger.
bool DragSize(WindowId window, int dx, int dy);
// Acts as the user dragging the window (or its icon) by its title: dx, dy
// pixels further.
bool DragBy(WindowId window, int dx, int dy);
// Whether the window is shown on the desktop (not hidden, e.g. in the tray).
bool Visible(WindowId window);
// Brings the window to the front as a click on it does (a child of the
// frame: made the frame's active child); false when it is not open.
bool BringToFront(WindowId window);
// The window in front: the active child of the frame when the frame is the
// active window (0: none of the server's windows).
WindowId FrontWindow();
// The request of the box in front, when a box is the active window (0: none).
RequestId FrontBox();
// The window whose widgets have the keyboard now: the focus is in it (the
// frame: in its own menu bar, area or itself) and it is the active window
// or inside it (0: the keys go to nothing of the server's).
WindowId KeyboardWindow();
// The menu of a menu bar shown now as a popup: its caption and the item
// highlighted in it ("" none).
struct MenuShown {
  std::string menu, highlighted;
};
std::optional<MenuShown> OpenMenu();
// How far a window that scrolls reaches past what it shows, in pixels
// across and down (0, 0 when it does not scroll or needs not).
Rect ScrollRange(WindowId window);
// Scrolls such a window as far right and down as it goes; then gives where
// its controls show, as ControlRect places them.
Rect ScrollToEnd(WindowId window);
// Whether the control (or the part of it given, in the pixels of
// Grab(window, control); empty: all of it) is whole in what the window
// shows now, without scrolling it, inside its room.
bool InView(WindowId window, ControlId control, Rect part = {});
// The window's default button (the one Enter presses), shown or not; 0:
// it has none.
ControlId DefaultButton(WindowId window);
// Whether the control stands in the strip below a window's scrolled area
// that keeps its buttons in view.
bool InButtonStrip(WindowId window, ControlId control);
// The tip shown over a control now (a screen text that is cut: its whole
// text).
std::string Tip(WindowId window, ControlId control);
// The room a window stands in: its frame's area (a child) or the screen's
// free area, where Placement places the window.
Rect Room(WindowId window);
// What of the window's controls the user can bring into view, in
// ControlRect's pixels: the part of the controls' area inside its room,
// and, in a window that scrolls, all it scrolls to.
Rect ReachableArea(WindowId window);
// The room, in pixels, a frame of its default size gives a child window
// whole (its title and borders too), and the window's own whole size as
// it would stand there (a start-up window with a child's title and borders).
Rect ChildRoom();
Rect WholeSize(WindowId window);
// Where a window of its own stands on the screen and its size, without the
// desktop's title and borders.
Rect Placement(WindowId window);
// The tooltip of the window's tray icon; nothing when it has none.
std::optional<std::string> TrayTip(WindowId window);
// Clicks the window's tray icon (key::MouseLeft, MouseRight, MouseLeft2).
bool ClickTray(WindowId window, int button);

// The dialogs the server shows now, oldest first.
struct Box {
  RequestId request = 0;
  // A file dialog's text: its labels, its views' captions and cells; a
  // calendar's: the month and year shown, the months' menu, the days'
  // names; any other dialog's: its labels and its drop lists' items; a
  // line each.
  std::string caption, text;
  std::vector<std::string> buttons;  // captions (menu items), in order
  std::vector<std::string> filters;  // a file dialog's masks as shown
  std::string filter;                // the mask selected
  bool appModal = false;             // keeps input from every window
};
std::vector<Box> Boxes();
// True when a dialog is narrower than its title needs whole in its title
// bar beside the bar's icon and buttons.
bool TitleCut(RequestId request);
// Presses button `button` (a button:: bit) of a message box, or chooses
// item `button` (1-based, separators not counted) of a popup menu.
bool AnswerBox(RequestId request, int button);
// Ends a file dialog (choosing the path `text`), the calendar (choosing the
// date "YYYY-MM-DD"), a dialog with a drop list (choosing the item `text`;
// an empty text takes what the dialog shows) or a popup menu (dismissed) as
// the user would.
bool AnswerDialog(RequestId request, bool accept, const std::string& text = "");

// Paints now what the widgets asked to be painted (a window its thread has
// finished opening, a page shown), as the event loop would paint it next: a
// benchmark's time then takes in the window's first paint.
void PaintPending();

// The least a list window costs on the widgets, for benchmarks: plain Qt
// widgets standing for one, built and shown on the GUI thread with no window
// model: a row of `tools` tool buttons, a tab sheet of `tabs` pages (a prompt
// and an entry each), a table of `rows` (each row's cell texts) and a row of
// `buttons` push buttons, laid out, the table tall enough for every row.
// Returns once it is shown and painted;
// CloseBareList closes it.
void OpenBareList(int tools, int tabs, const std::vector<std::vector<std::string>>& rows, int buttons);
void CloseBareList();

}  // namespace kvl::ui::qt::probe
