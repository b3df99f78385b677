#pragma once
// BrowseClass: a page-loaded list over a row source (a view over a table, or
// rows held in memory) on a window's list control.
//
// The list holds only the rows it shows (a page), each with its cells and its
// mark in the view; moving past the page reads the next rows after (before)
// the last (first) mark. Sort orders are chosen by the tab showing, each with
// its scroll step (the thumb's positions) and its locator (type-ahead).
//
// Over a view, insert, change and delete go to the update procedure through the request
// protocol (GLOBALREQUEST / GLOBALRESPONSE); before a change or a delete the
// row is held (3 seconds at most) and read again by position. A form answers
// VCRREQUEST to move to the neighbouring row and edit it.
//
// Namespace: kvl.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "runtime/abc/browse/view_manager.h"
#include "runtime/abc/files/field_ref.h"
#include "runtime/abc/files/record.h"
#include "runtime/abc/windows/window_manager.h"

namespace kvl {

class BrowseClass;
class Picture;

// Colours of the standard list window.
namespace BrowseColours {
inline constexpr ui::Colour OddRow = ui::Rgb(238, 242, 255);
inline constexpr ui::Colour EvenRow = ui::Rgb(255, 255, 255);
inline constexpr ui::Colour Text = ui::Rgb(0, 0, 160);
inline constexpr ui::Colour SelectedBack = ui::Rgb(0, 0, 160);
inline constexpr ui::Colour TabSelected = ui::Rgb(0, 0, 160);
}  // namespace BrowseColours

// --- Scroll steps: where the thumb of the scroll bar leads ---------------------
class StepClass {
 public:
  virtual ~StepClass() = default;
  // The value of the order's first field at a thumb position (0..100); false
  // when there is none (the list goes to the start).
  virtual bool ValueAt(int percent, BrowseClass& browse, SqlValue& value) = 0;
};

// Whole numbers and decimals: between the first and the last row's values.
class StepLongClass : public StepClass {
 public:
  bool ValueAt(int percent, BrowseClass& browse, SqlValue& value) override;
};
class StepRealClass : public StepLongClass {};

// Texts: one of a set of leading characters.
class StepStringClass : public StepClass {
 public:
  std::string Chars = " 0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  bool ValueAt(int percent, BrowseClass& browse, SqlValue& value) override;
};

// Values the caller gives, in order.
class StepCustomClass : public StepClass {
 public:
  void AddItem(SqlValue value) { Items.push_back(std::move(value)); }
  std::vector<SqlValue> Items;
  bool ValueAt(int percent, BrowseClass& browse, SqlValue& value) override;
};

// --- Locators -------------------------------------------------------------------
// A locator finds rows by the order's first field from what the user types,
// shown in its entry (0: none).
class LocatorClass {
 public:
  virtual ~LocatorClass() = default;
  ui::ControlId Control = 0;
  std::string Shadow;  // what was typed so far
  BrowseClass* Browse = nullptr;
  // The order's field (0-based) the typed text is a value of; the fields
  // before it keep the values of the row in place (a tab held to them).
  std::size_t Part = 0;

  // A key typed on the list; true when the locator took it.
  virtual bool TakeKey(int key);
  // The locator's entry was accepted with text.
  virtual bool TakeAccepted(const std::string& text);
  // The sort order changed or the list was reset from the start.
  virtual void Reset();
  // Positions the list by the shadow.
  virtual void Locate();

 protected:
  void Show();
};

// Each key typed adds to the value; the list goes to the first row not below it.
class IncrementalLocatorClass : public LocatorClass {
 public:
  bool TakeKey(int key) override;
};

// One key: the first row that starts with it.
class StepLocatorClass : public LocatorClass {
 public:
  bool TakeKey(int key) override;
};

// The entry's value, when the entry is accepted.
class EntryLocatorClass : public LocatorClass {};

// Filters the list to the rows whose field holds the typed text: anywhere
// (FloatRight, "contains") or at its start. The filter is named "3 Locator".
class FilterLocatorClass : public LocatorClass {
 public:
  bool FloatRight = true;
  bool TakeKey(int key) override;
  void Locate() override;
  void Reset() override;
  static constexpr const char* FilterName = "3 Locator";
};

// --- The list -----------------------------------------------------------------------
// Called around the update form of each insert, change and delete (an editor
// in place that reshapes the list while the form is open).
class BrowseUpdateHooks {
 public:
  virtual ~BrowseUpdateHooks() = default;
  virtual void BeforeUpdate(BYTE request) = 0;
  virtual void AfterUpdate(BYTE response) = 0;
};

class BrowseClass : public WindowComponent {
 public:
  // One row of the page.
  struct Row {
    ViewMark mark;
    std::vector<std::string> cells;
    // The view's cells its texts were made from (a view's rows only), and
    // the columns' plan they were made under.
    std::vector<SqlValue> from;
    std::uint64_t plan = 0;
  };
  // A sort order and what goes with it.
  struct SortOrder {
    const storage::KeyDesc* key = nullptr;
    std::string expression;  // a free order when key is null
    StepClass* step = nullptr;
    LocatorClass* locator = nullptr;
    std::function<void(ViewManager&)> ranges;  // sets the order's ranges (ClearRanges first); views only
  };

  BrowseClass(ViewManager& view, WindowManager& window, ui::ControlId list);
  // A list over rows of another source (a queue): no update procedure, no
  // holds, orders by expression only.
  BrowseClass(RowSource& source, WindowManager& window, ui::ControlId list);
  ~BrowseClass() override;

  RowSource& Source() const { return source_; }
  // The view of a list over a table (HasView()).
  bool HasView() const { return view_ != nullptr; }
  ViewManager& View() const { return *view_; }
  WindowManager& Window() const { return wm_; }
  ui::ControlId ListControl() const { return list_; }

  // --- Set-up -----------------------------------------------------------------------
  // A column: its text for the row in the buffers. Without the fields it
  // reads, the list's view reads every field of its tables; with them (none:
  // it reads no field), only what the list names (see Reads).
  void AddField(std::function<std::string()> cell);
  void AddField(std::function<std::string()> cell, const std::vector<FieldRef>& reads);
  // A column showing a field of a view's table under a picture.
  void AddField(const FileManager& file, int field, std::string picture = "");
  // Fields that something run on the rows of a page reads from the view's
  // buffers besides the columns (a row's style, a print queue filled from
  // the rows, a hook): the list's view reads the fields its columns show and
  // these, no other (ViewManager::Select).
  void Reads(const FileManager& file, int field);
  void Reads(const std::vector<FieldRef>& fields);
  // Every field of the view's tables again (something reads what it does not name).
  void ReadsEveryField();
  // The 1-based column showing field `field` (0-based) of `file`; 0: none.
  int ColumnShowing(const FileManager& file, int field) const;
  int AddSortOrder(const storage::KeyDesc& key, StepClass* step = nullptr, LocatorClass* locator = nullptr);
  int AddSortOrder(std::string expression, StepClass* step = nullptr, LocatorClass* locator = nullptr);
  SortOrder& Sort(int order) { return sorts_.at(static_cast<std::size_t>(order - 1)); }
  void AddLocator(LocatorClass& locator, ui::ControlId entry = 0);
  // Tabs of a sheet choose the order: tab control -> order number.
  ui::ControlId Sheet = 0;
  // The colours the rows and the selected tab are drawn in. A selected
  // row's text or background of None takes the row's own background.
  struct Palette {
    ui::Colour text = BrowseColours::Text;
    ui::Colour oddRow = BrowseColours::OddRow, evenRow = BrowseColours::EvenRow;
    ui::Colour selectedText = ui::None, selectedBackground = BrowseColours::SelectedBack;
    ui::Colour tab = BrowseColours::TabSelected;
  };
  Palette Colours{};
  void AddTab(ui::ControlId tab, int order);

  ui::ControlId InsertControl = 0, ChangeControl = 0, DeleteControl = 0;
  ui::ControlId SelectControl = 0, ReportControl = 0;
  // The standard colours on every row; false: the list's own default colours.
  bool RowColours = true;
  // The form called for insert, change and delete.
  std::function<void()> UpdateProcedure;
  // Runs on the report button with the list not empty.
  std::function<void()> ReportProcedure;
  // Rows of a page (0: the list control's height in rows of 10 units, at least 1).
  int LinesInPage = 0;
  // Runs around the update form (none: the form alone).
  BrowseUpdateHooks* UpdateHooks = nullptr;

  // --- Operations (WindowComponent) --------------------------------------------------
  int TakeEvent() override;
  void Reset(bool force) override;
  // A list opened to pick a row has the keyboard on the row proposed.
  void Opened() override;
  void SetAlerts() override;
  void Kill() override {}

  // Chooses the order from the tab showing; true when it changed.
  bool ResetSort(bool force);
  int CurrentOrder() const { return current_; }
  // Reads the page from the start / the end / at a mark.
  void ResetFromStart();
  void ResetFromEnd();
  void ResetFromMark(const ViewMark& mark);
  // Reads the page again at the row in the buffers (after an edit).
  void ResetFromBuffer();
  // Scrolling as the user does it.
  void ScrollOne(bool down);
  void ScrollPage(bool down);
  void ScrollEnd(bool bottom);
  void ScrollDrag(int percent);
  // Reads the row under the cursor again (and holds it when hold); false with
  // the busy message when it cannot.
  bool FetchRow(bool hold);
  // Insert, change, delete through the update procedure; answers its response.
  BYTE Ask(BYTE request);
  // Select mode: the row under the cursor into the buffers, the window closes.
  void TakeSelect();
  // Every row of the view in the current order (report queues).
  int ReadAll(const std::function<bool()>& each);

  // --- State --------------------------------------------------------------------------
  const std::vector<Row>& Rows() const { return rows_; }
  // The page as held, for a caller that places rows in it while a form is
  // open; ShowRows puts it on the list again.
  std::vector<Row>& PageRows() { return rows_; }
  void ShowRows() { ShowPage(); }
  int Selection() const { return selected_; }
  void SetSelection(int row);
  bool SelectMode() const { return wm_.Request == Request::Select; }
  bool ViewMode() const { return wm_.Request == Request::View; }
  int Page() const;
  // Seconds a held row is waited for before a change or a delete.
  int HoldSeconds = 3;

 protected:
  // Shows the page on the list control and the buttons' state.
  virtual void ShowPage();
  // The page's rows as the list control is to show them (one cell a column,
  // in the declared order, with the standard colours), changed in place
  // before they are sent: a column layer orders them, a list paints them.
  virtual void ShapeShown(std::vector<ui::ListRow>& rows) { (void)rows; }
  // Paints the tab showing RGB(0,0,160) at weight 700, the others as declared at 400.
  void ApplyTabColours(int previousTab);

 private:
  // The list's thumb: where the page stands in all the rows of the source.
  void ShowPlace(ui::Window& w);
  // What the page reads tell of the page's place: no row before it, none
  // after it, and where the user last dragged the thumb to (0..100).
  struct Place {
    bool first = false, last = false;
    int at = 50;
  };
  // The page read at a mark (as ResetFromMark reads it), not yet shown;
  // false when a read failed (told, the rows as they were).
  bool ReadAtMark(const ViewMark& mark);
  // The rows a read gave up (a view's): each one's slot in the ring and its
  // primary position, to take them back when the read fails.
  using GivenRows = std::vector<std::pair<std::size_t, std::int64_t>>;
  // The page read anew into the rows; false when the read failed (told,
  // the rows as they were). given, when asked, takes the rows given up.
  bool ReadPage(int count, bool backward, const ViewMark* from, bool atOrAfter, GivenRows* given = nullptr);
  // The rows given up, in their order: from their slots, or from the rows
  // of failed reads that took them (moved out of those).
  std::vector<Row> TakeBack(const GivenRows& given, std::initializer_list<std::vector<Row>*> reads);
  // True when got (what ReadInto answered) is a failed read, told with the
  // file layer's read message.
  bool ReadFailed(int got);
  Row MakeRow(const ViewMark& mark);
  // The columns' plans made again when the view's cells are laid out anew
  // (or the columns changed); rows made before then are room only.
  void PlanCells();
  std::uint64_t planSerial_ = 0;  // of the plans last made
  // A row of a view's page written over r (its room used again): its cells
  // taken from the statement's values while every column shows a field the
  // statement reads; from the buffers (the row filled) when a column
  // computes its text. With fieldsShown, r holds the texts of this row's
  // cells already: only the computed columns are made again.
  void FillRow(Row& r, ViewManager::PageRow& row, bool fieldsShown);
  void CheckUnread(const Row& r) const;
  // Rows given up by the page, kept a page or two: a row read again holding
  // the same cells takes its texts back instead of formatting its fields
  // anew (a tab chosen again, a page refreshed or scrolled); the others
  // take the room of rows given up longest ago.
  void GiveUp(std::vector<Row>& rows, GivenRows* given = nullptr);
  // Moves into out the row given up for row's position, or room given up;
  // true when out's texts were made from the same cells.
  bool TakeGiven(Row& out, const ViewManager::PageRow& row);
  std::vector<Row> given_;  // a ring, the next to give way at givenNext_
  std::size_t givenNext_ = 0;
  std::unordered_map<std::int64_t, std::size_t> givenAt_;  // a row given up's slot, by its primary position
  std::vector<Row> spare_;  // room of rows that gave way
  // The fields the view reads, from the columns and Reads, given to it before a read.
  void SelectFields();
  int ReadInto(std::vector<Row>& out, int count, bool backward, const ViewMark* from, bool atOrAfter);
  bool LocatorKey(int key);
  void TypedAlerts(bool on);

  RowSource& source_;
  ViewManager* view_;
  WindowManager& wm_;
  ui::ControlId list_;
  std::vector<std::function<std::string()>> columns_;
  // The table and 0-based field each column shows (none: a computed one),
  // and its picture (none: the field's own text).
  std::vector<std::pair<const FileManager*, int>> columnFields_;
  std::vector<const Picture*> columnPictures_;
  // The fields each computed column declared it reads (none declared: it
  // may read any field of the row).
  std::vector<std::vector<std::pair<const FileManager*, int>>> columnReads_;
  // Where each column's field stands among a page row's cells (-1: the
  // column reads the buffers), for the view's cells layout cellsLayout_,
  // with the field, its picture, whether it is a text and the record its
  // value is held in when it is not shown as the statement read it;
  // fromBuffers_: some column reads the buffers.
  struct CellPlan {
    int cell = -1;
    int rowCell = -1;  // its joined row's position (-1: the primary's field)
    const storage::FieldDesc* field = nullptr;
    const Picture* picture = nullptr;
    bool text = false;
    void* held = nullptr;
    // The texts last formatted for the column and what they were formatted
    // from (the last few numbers, or the last text under a picture): rows
    // often repeat a value, or a few in turn.
    static constexpr int kShown = 4;
    int shown = 0, nextShown = 0;
    std::int64_t shownNumber[kShown] = {};
    std::string shownFrom, shownText[kShown];
    // A computed column whose declared fields the statement reads: where
    // each stands among the cells, and what they held in the last few rows
    // of the read computed (shown of them, two values a field: whether its
    // joined row is missing, and the value). Its text is that of the row
    // in the buffers, so a row holding the same values shows the same text
    // without the row put in the buffers.
    struct Read {
      int cell = -1, rowCell = -1;
    };
    std::vector<Read> reads;
    std::vector<SqlValue> keptValues;
  };
  // The kept row of a computed column holding what row holds (-1: none).
  static int KeptFor(const CellPlan& p, const ViewManager::PageRow& row);
  // Keeps what row holds with its text, in place of the oldest kept.
  static void Keep(CellPlan& p, const ViewManager::PageRow& row, const std::string& text);
  std::vector<CellPlan> cellPlan_;
  std::vector<std::size_t> computedColumns_;  // the columns whose plan reads the buffers
  unsigned cellsLayout_ = 0;
  bool cellsKnown_ = false;
  bool fromBuffers_ = true;
  // A record of each shown table a cell's value is held in to be formatted
  // as the column formats it from the buffer.
  std::vector<std::pair<const FileManager*, RecordCopy>> held_;
  // Fields read besides the columns; unknownReads_: something reads fields it does not name.
  std::vector<std::pair<const FileManager*, int>> reads_;
  bool unknownReads_ = false;
  bool fieldsGiven_ = false;  // the view has the fields as they stand
  std::vector<SortOrder> sorts_;
  std::vector<std::pair<ui::ControlId, int>> tabs_;
  std::vector<Row> rows_;
  int selected_ = 0;
  int current_ = 0;
  int currentTab_ = 0;
  bool loaded_ = false;
  Place place_;
  bool typedAlerts_ = false;
};

}  // namespace kvl
