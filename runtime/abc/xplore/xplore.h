// The column layer of a list (XploreClass) and the list that shows through it
// (XploreBrowse).
//
// The layer knows every column of the list by the field it shows, a table's
// or one computed from the row (numbered 1.. in the order they were added,
// whatever order the user has put them in)
// and gives the user, through the right-click menu (Alt+M; its first item
// "Columna: …" chooses the column the other items work on, as the window
// events do not tell which column was clicked) and the keys
// Alt+F11 (fit all widths), Alt+F12 (back to the declared layout) and Alt+R
// (horizontal bar on or off):
// - sorting by a column ("Ordenar por", or a header click): the rows of the
//   tab showing, its range kept, in the column's order and then the tab's;
//   again on the same column the other way round; another tab ends it;
// - filters from the value of the highlighted row ("Agregar Filtro por" with
//   =, ~= (contains), <, >; "+Agregar = a Filtro" adds to the filter in
//   force), a filter text of the user's own ("Define Filtro Usuario"), no
//   filter ("Filtro Nulo"); the filter is the view's filter named "Xplore",
//   which holds together with the list's other filters;
// - column order, width, justification, colours, hiding, the list's font;
// - export to text or HTML, printing (all rows or the page) through the
//   list's previewer, a bar graph of a column's values.
// The layout is kept in the library's INI file, section = the list
// procedure, keys = a prefix and the list control's name:
//   XploreFormatString-  the columns as shown: "field,width,align,fore,back,hidden;…"
//                        (align L C R D; colours as numbers, -1 none; hidden 0/1)
//   XploreOrigFormatString-  the declared columns in the same form: a stored
//                        layout is used only while the declaration is the same
//   XploreXpos- XploreYpos- XploreWidth- XploreHeight-  the list's place
//   XploreHscroll- XploreVscroll-  its bars (0/1); XploreLineHeight- (0: the list's own)
//   XploreFont- XplorePoint- XploreColor- XploreStyle-  font name, size, colour, weight
//   XplorePrevCol- XploreAscDesc-  the field of the last header sort (0 none) and
//                        its direction (0 ascending, 1 descending)
//
// Namespace kvl::xplore.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "runtime/abc/browse/browse.h"
#include "runtime/abc/xplore/filter.h"
#include "runtime/abc/xplore/view_fields.h"
#include "runtime/core/ini.h"

namespace kvl::xplore {

// A column as shown.
struct ColumnLayout {
  int field = 0;  // 1-based, in the order the columns were added
  int width = 0;
  ui::Align align = ui::Align::Left;
  ui::Colour fore = ui::None, back = ui::None;
  bool hidden = false;
  friend bool operator==(const ColumnLayout&, const ColumnLayout&) = default;
};

// The layout as the INI file keeps it, and back (nothing for bad text).
std::string FormatLayout(const std::vector<ColumnLayout>& layout);
std::optional<std::vector<ColumnLayout>> ParseLayout(std::string_view text, int fields);

class XploreClass : public WindowComponent {
 public:
  static constexpr const char* FilterName = "Xplore";

  // The list, the library's INI file, the list procedure's name and the
  // list control's name. The window manager's Win is set already: the
  // declared columns and font are read from the list control.
  void Init(BrowseClass& browse, std::string iniFile, std::string procedure, std::string control = "?Browse:1");

  // The next column of the list: added to the list as BrowseClass::AddField
  // does (field 0-based in the table, shown under picture). prompt names it
  // in messages (the header when blank).
  void AddField(const FileManager& file, int field, std::string picture = "", std::string prompt = "");
  // The next column, computed: cell gives its text for the row in the view's
  // buffers (as shown, picture applied). field names it in filters (its
  // value callback reads the buffers; without one the cell's text is its
  // value; a blank name becomes "Loc:Column<n>"): the database cannot take a
  // condition on it, every row read is checked. order is the view's free
  // order that sorts by the column ("KVL00106, KVL00126"; blank: the column
  // does not sort).
  void AddColumn(std::function<std::string()> cell, FilterField field, std::string order = "");
  // The same with the fields the cell reads (BrowseClass::AddField); none
  // given: the view reads every field.
  void AddColumn(std::function<std::string()> cell, FilterField field, std::string order,
                 const std::optional<std::vector<FieldRef>>& reads);

  // A field the rows hold for the layer's sorts and filters that is no
  // column of the list: offered after the columns under "Ordenar por" (as
  // field Fields() + n, n its 1-based number among these; sortable when it
  // is the view's own table's) and named in the user's filter; the view
  // reads it in every row. Added after the columns.
  void AddRowField(const FileManager& file, int field, std::string header, std::string picture = "");

  int Fields() const { return static_cast<int>(columns_.size()); }
  const std::vector<ColumnLayout>& Layout() const { return layout_; }
  // The column whose cells a menu choice works on (a field number).
  int CurrentColumn = 1;

  // --- Sorting -----------------------------------------------------------------
  void HeaderClick(int field);
  bool ColumnSortActive() const { return sortField_ != 0; }
  int SortField() const { return sortField_; }
  bool Descending() const { return descending_; }
  // The tab changed: the column sort ends (the list is in the tab's order).
  void ClearSort();
  // A list may keep a column sort over every row of the view (false: the
  // tab's range is left out) and across tabs (false: a new tab keeps it).
  bool SortKeepsRange = true;
  bool TabEndsSort = true;
  // The header sort stored with the layout (GetBBSize), applied again: a
  // list that reopens in its last header sort.
  void RestoreSort();
  // Takes the sort mark off the header (the sort itself stays).
  void EraseVisual();
  // The marks of an ascending and a descending header sort ("<", ">").
  void SetTokens(std::string ascending, std::string descending);

  // --- Filters -------------------------------------------------------------------
  // From the highlighted row's value of a column; false (filter unchanged,
  // the reason shown) when it cannot be.
  bool AddFilter(int field, CompareOp op);
  bool AddEqualToFilter(int field);
  bool SetFilterText(std::string_view text);
  void ClearFilter();
  const std::string& FilterText() const { return filter_; }
  const std::string& GetFilter() const { return filter_; }
  // The filter fields of the columns (value callbacks on the view's buffers).
  const std::vector<FilterField>& FilterFields() const { return fields_; }

  // --- Layout ----------------------------------------------------------------------
  void MoveColLeft(int field);
  void MoveColRight(int field);
  void SetWidth(int field, int width);
  void SetJustification(int field, ui::Align align);
  void SetColours(int field, ui::Colour fore, ui::Colour back);
  void HideColumn(int field);
  void ShowColumn(int field);
  // Columns shown or hidden, each at a width (a negative one keeps its
  // width), as one change of the layout.
  struct ColumnShown {
    int field = 0;
    bool shown = true;
    int width = -1;
  };
  void ShowColumns(const std::vector<ColumnShown>& columns);
  void SetFont(std::string name, int points, ui::Colour colour, int weight);
  // Every width to fit the header and the cells of the page.
  void AdjustAllColumns();
  // Takes the widths the list control shows now (the user may have dragged
  // them) into the layout; done as the window opens, gains focus or is sized.
  void GetColumnInfo();
  // The declared layout again.
  void ResetToDefault();
  void ToggleBar();

  // --- The INI file ------------------------------------------------------------------
  // Restores the stored layout (the last header sort is read, not applied).
  void GetBBSize();
  // Stores the layout with the field and direction of the last header sort.
  void PutIniX(int prevField, int ascDesc);
  int StoredPrevCol() const { return storedPrev_; }
  int StoredAscDesc() const { return storedAscDesc_; }

  // --- Output ---------------------------------------------------------------------------
  // Every row of the view (or the page) in the visible columns as shown.
  std::string ExportText(bool allRows = true);
  std::string ExportHtml(bool allRows = true);
  bool Export(const std::string& file, bool html);
  // Lines of a printed list; printing goes to MyPreviewer, which answers
  // whether the user printed (none set: nothing is printed).
  std::vector<std::string> PrintLines(bool allRows);
  std::function<bool(const std::vector<std::string>& lines)> MyPreviewer;
  bool Print(bool allRows);
  struct GraphEntry {
    std::string text;
    int count = 0;
    friend bool operator==(const GraphEntry&, const GraphEntry&) = default;
  };
  // One entry per distinct GetStringForGraph text, with the rows that have it.
  std::vector<GraphEntry> Graph(int field);
  // The graph's text of a column for the row in the buffers: the value as the
  // column's picture shows it, left aligned, at most 80 characters.
  virtual std::string GetStringForGraph(int field);
  // The graph in a window of its own ("Gráfica por " + header).
  void ShowGraph(int field);

  // --- The right-click menu ------------------------------------------------------------------
  // An item of the list's own ("&Reporte"), shown last; disabled while
  // `enabled` (when given) answers false.
  void AddPopupItem(std::string text, std::function<void()> action, std::function<bool()> enabled = {});
  void InvokePopup();
  // False: the list has no right-click menu (Alt+M and InvokePopup do nothing).
  bool PopupMenu = true;

  // --- The list as shown ---------------------------------------------------------------------------
  // The page's rows in the layout's order with the columns' colours.
  std::vector<ui::ListRow> ShapeRows(const std::vector<ui::ListRow>& rows) const;
  std::vector<ui::ListRow> ShapeRows(std::vector<ui::ListRow>&& rows) const;
  std::vector<ui::Column> ShownColumns() const;
  // Whether columns are those ShownColumns() gives.
  bool ShowsColumns(const std::vector<ui::Column>& columns) const;

  // WindowComponent.
  int TakeEvent() override;
  void SetAlerts() override;

 private:
  struct Column {
    ui::Column declared;
    FilterField field;
    std::function<std::string()> cell;
    std::string orderLabel;  // the view's free order by the column; blank: not sortable
  };
  void Declare(Column c);
  // The column or row field numbered n (1-based; row fields after the
  // columns); null when there is none.
  const Column* Sortable(int n) const;
  // The column of layout entry l as shown, written over c.
  void ShownColumn(const ColumnLayout& l, ui::Column& c) const;
  int Position(int field) const;  // 0-based position in the layout, -1 none
  void ApplySort();               // the view in the order of the sort column
  void ApplyLayout();
  bool SetFilter(std::string text);
  std::string RowValue(int field) const;
  std::vector<std::vector<std::string>> Cells(bool allRows);
  std::vector<int> Visible() const;
  std::string Key(const char* prefix) const { return std::string(prefix) + control_; }
  void Say(const std::string& text) const;
  std::string Header(int field) const;

  BrowseClass* browse_ = nullptr;
  ini::IniFile ini_;
  std::string procedure_, control_;
  std::vector<Column> columns_;
  std::vector<Column> rowFields_;  // held for sorts and filters, no columns
  std::vector<FilterField> fields_;
  std::vector<ColumnLayout> declared_, layout_;
  std::string filter_;
  int sortField_ = 0;
  bool descending_ = false;
  int storedPrev_ = 0, storedAscDesc_ = 0;
  std::string font_;
  int points_ = 0, weight_ = 0;
  ui::Colour colour_ = ui::None;
  // The list's bars: kept with the layout (the window model has no run-time
  // property for them).
  bool hscroll_ = false, vscroll_ = true;
  bool marked_ = true;  // the sort mark shows on the header
  std::string ascToken_ = "<", descToken_ = ">";
  struct OwnItem {
    std::string text;
    std::function<void()> action;
    std::function<bool()> enabled;
  };
  std::vector<OwnItem> own_;
};

// A list shown through its column layer: columns in the layer's order and
// colours. Add the columns through Xplore.AddField. The layer is the list's
// own unless one of a class of the caller's is given.
class XploreBrowse : public BrowseClass {
 public:
  XploreBrowse(ViewManager& view, WindowManager& window, ui::ControlId list, XploreClass* layer = nullptr);
  // Over rows of another source (a queue): columns through Xplore.AddColumn.
  XploreBrowse(RowSource& source, WindowManager& window, ui::ControlId list, XploreClass* layer = nullptr);
  XploreClass& Xplore;

 protected:
  // The rows in the layout's order and colours, the columns set to match.
  void ShapeShown(std::vector<ui::ListRow>& rows) override;

 private:
  XploreClass own_;
};

}  // namespace kvl::xplore
