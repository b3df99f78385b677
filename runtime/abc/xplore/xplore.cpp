/*
 * Puts a layer over a browse list: the user can reorder, resize, colour and hide its columns, sort
 * by a heading, filter by the selected row's value, and export, print or graph the rows. Fields
 * are declared once, in the order of the list's columns, and numbered from 1; layout_ holds the
 * order and look they are shown in, while declared_ keeps the starting state. Events reach
 * TakeEvent, which calls the sort, layout or menu methods; these change the state and hand it to
 * the list through ApplyLayout, ApplySort or SetFilter. GetBBSize and PutIniX carry the layout
 * between runs in an INI file. XploreBrowse is a list that passes the rows it shows through such a
 * layer.
 */
#include "runtime/abc/xplore/xplore.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <map>

#include "runtime/abc/windows/window_manager.h"
#include "runtime/abc/xplore/modal.h"
#include "runtime/core/path.h"
#include "runtime/core/ini_keys.h"
#include "runtime/core/picture.h"
#include "runtime/core/text.h"
#include "runtime/storage/storage.h"
#include "runtime/ui/declare.h"

namespace kvl::xplore {

namespace {

// Graph counts values by their first 80 characters, so two texts that differ only after that are
// counted as one.
constexpr int kGraphChars = 80;

// The letter written to the stored layout; AlignOf reads it back, so the two must change together
// or stored layouts stop parsing.
char AlignChar(ui::Align a) {
  switch (a) {
    case ui::Align::Left: return 'L';
    case ui::Align::Centre: return 'C';
    case ui::Align::Right: return 'R';
    case ui::Align::Decimal: return 'D';
  }
  return 'L';
}

// Matches the exact capital letter, with no trimming; other text gives nothing, which makes
// ParseLayout refuse the whole layout.
std::optional<ui::Align> AlignOf(std::string_view s) {
  if (s == "L") return ui::Align::Left;
  if (s == "C") return ui::Align::Centre;
  if (s == "R") return ui::Align::Right;
  if (s == "D") return ui::Align::Decimal;
  return std::nullopt;
}

// Keeps empty parts: "a,,b" gives three parts, a separator at the end gives an empty last one, and
// blank text gives a single empty part. The parts are views into s, so the text must outlive them.
std::vector<std::string_view> Split(std::string_view s, char sep) {
  std::vector<std::string_view> out;
  std::size_t i = 0;
  for (;;) {
    std::size_t e = s.find(sep, i);
    out.push_back(s.substr(i, e == std::string_view::npos ? std::string_view::npos : e - i));
    if (e == std::string_view::npos) break;
    i = e + 1;
  }
  return out;
}

// Blanks round the number are dropped. v is set only on success, so callers must test the answer
// before they read it.
bool ToInt(std::string_view s, long long& v) {
  s = text::Clip(text::TrimLeft(s));
  return !s.empty() && std::from_chars(s.data(), s.data() + s.size(), v).ec == std::errc();
}


// Widths count characters, not bytes, so accented text lines up. Text that is too long is returned
// whole, not cut. An odd gap puts the extra blank on the right when centred: "abc" in 6 gets one
// blank before and two after.
std::string Pad(std::string_view s, std::size_t width, ui::Align a) {
  const std::size_t n = text::CharCount(s);
  if (n >= width) return std::string(s);
  const std::size_t gap = width - n;
  if (a == ui::Align::Right || a == ui::Align::Decimal) return std::string(gap, ' ') + std::string(s);
  if (a == ui::Align::Centre) return std::string(gap / 2, ' ') + std::string(s) + std::string(gap - gap / 2, ' ');
  return std::string(s) + std::string(gap, ' ');
}

// "r,g,b" as a colour; nothing for blank or bad text.
std::optional<ui::Colour> ColourOf(std::string_view s) {
  // Blank is a valid answer meaning no colour, and gives ui::None; std::nullopt is kept for bad
  // text, which is how the menu knows when to show its message.
  if (text::Clip(text::TrimLeft(s)).empty()) return ui::None;
  std::vector<std::string_view> p = Split(s, ',');
  long long r, g, b;
  // The count is tested first, since the parts are indexed next, and r, g and b are compared only
  // once ToInt has set them.
  if (p.size() != 3 || !ToInt(p[0], r) || !ToInt(p[1], g) || !ToInt(p[2], b) || r < 0 || r > 255 || g < 0 ||
      g > 255 || b < 0 || b > 255)
    return std::nullopt;
  return ui::Rgb(static_cast<int>(r), static_cast<int>(g), static_cast<int>(b));
}

// Takes the colour apart as 0xRRGGBB: 0xFF8000 gives "255,128,0". No colour gives blank text,
// which ColourOf reads back as no colour.
std::string ColourText(ui::Colour c) {
  if (c == ui::None) return "";
  return std::to_string((c >> 16) & 255) + "," + std::to_string((c >> 8) & 255) + "," + std::to_string(c & 255);
}

// A small window asking for a few texts; false when cancelled.
bool AskValues(const std::string& title, const std::vector<std::string>& prompts, std::vector<std::string>& values) {
  namespace d = ui::declare;
  ui::WindowModel m;
  m.title = title;
  ui::ControlId id = 1;
  std::vector<ui::ControlId> entries;
  // Prompts and entries take alternate numbers: two prompts give controls 1 to 4 with entries 2
  // and 4, then 5 for the accept button and 6 for cancel. values may be shorter than prompts; the
  // entries left over start blank.
  for (std::size_t i = 0; i < prompts.size(); ++i) {
    m.controls.push_back(d::Prompt(id++, prompts[i]));
    entries.push_back(id);
    ui::Control e = d::Entry(id++, "", "");
    e.value = i < values.size() ? values[i] : "";
    m.controls.push_back(std::move(e));
  }
  const ui::ControlId ok = id++, cancel = id++;
  m.controls.push_back(d::Button(ok, "&Acepta", true));
  m.controls.push_back(d::Button(cancel, "&Cancela"));
  ui::Window w(m);
  bool accepted = false;
  // The values are read when OK completes the window.
  struct Form : WindowManager {
    // A local class cannot use the variables of the function round it, so it reaches them through
    // these pointers, which are set before the window runs.
    std::vector<ui::ControlId>* entries;
    std::vector<std::string>* values;
    bool* accepted;
    // Runs when the window is accepted and replaces values with one clipped text per prompt, so
    // callers may index them by prompt. On cancel it does not run, and values stay as they came.
    int TakeCompleted() override {
      values->clear();
      for (ui::ControlId e : *entries) values->push_back(std::string(text::Clip(Win->Value(e))));
      *accepted = true;
      return WindowManager::TakeCompleted();
    }
  } form;
  form.Win = &w;
  form.CancelControl = cancel;
  form.OkControl = ok;
  form.entries = &entries;
  form.values = &values;
  form.accepted = &accepted;
  RunOwnWindow(form);
  return accepted;
}

}  // namespace

// Six values a column, in shown order, joined by ";": "2,48,L,-1,-1,0" is field 2, 48 wide, left,
// both colours -1, not hidden. GetBBSize also compares this text with the stored one, so a change
// of format makes it discard the layouts users have stored.
std::string FormatLayout(const std::vector<ColumnLayout>& layout) {
  std::string s;
  for (const ColumnLayout& c : layout) {
    if (!s.empty()) s += ";";
    s += std::to_string(c.field) + "," + std::to_string(c.width) + "," + AlignChar(c.align) + "," +
         std::to_string(c.fore) + "," + std::to_string(c.back) + "," + (c.hidden ? "1" : "0");
  }
  return s;
}

// Accepts a layout only as a whole: a single bad value gives nothing, so a damaged text cannot
// leave a list with half its columns. Blank text is refused too, as its one part does not have six
// values.
std::optional<std::vector<ColumnLayout>> ParseLayout(std::string_view textIn, int fields) {
  std::vector<ColumnLayout> out;
  // Indexed by field number, which starts at 1, hence the extra place.
  std::vector<bool> seen(static_cast<std::size_t>(fields) + 1, false);
  for (std::string_view part : Split(textIn, ';')) {
    std::vector<std::string_view> v = Split(part, ',');
    long long f, w, fore, back, hidden;
    std::optional<ui::Align> a = v.size() == 6 ? AlignOf(v[2]) : std::nullopt;
    // The order of these tests matters: !a also covers a part without six values, so v can be
    // indexed after it, and f is checked against its range before it indexes seen.
    if (!a || !ToInt(v[0], f) || !ToInt(v[1], w) || !ToInt(v[3], fore) || !ToInt(v[4], back) || !ToInt(v[5], hidden) ||
        f < 1 || f > fields || seen[static_cast<std::size_t>(f)] || w < 0 || w > 10000 || fore < -1 ||
        fore > 0xFFFFFF || back < -1 || back > 0xFFFFFF || (hidden != 0 && hidden != 1))
      return std::nullopt;
    seen[static_cast<std::size_t>(f)] = true;
    out.push_back(ColumnLayout{static_cast<int>(f), static_cast<int>(w), *a, static_cast<ui::Colour>(fore),
                               static_cast<ui::Colour>(back), hidden == 1});
  }
  // With repeats and numbers out of range refused above, a count equal to fields means that each
  // field appears exactly once.
  if (static_cast<int>(out.size()) != fields) return std::nullopt;
  return out;
}

// --- Set-up ----------------------------------------------------------------------

void XploreClass::Init(BrowseClass& browse, std::string iniFile, std::string procedure, std::string control) {
  // Until this is set, the declaring methods return without doing anything, so Init comes before
  // AddField, AddColumn and AddRowField.
  browse_ = &browse;
  ini_.SetFile(std::move(iniFile));
  procedure_ = std::move(procedure);
  control_ = std::move(control);
  browse.Window().AddItem(*this);
  if (ui::Window* w = browse.Window().Win)
    if (const ui::Control* c = w->Find(browse.ListControl())) {
      // The list's own look is the starting state; GetBBSize uses these values as defaults for
      // what the INI file does not hold.
      font_ = c->font;
      points_ = c->fontSize;
      weight_ = c->fontWeight;
      colour_ = c->fore;
      hscroll_ = c->hscroll;
      vscroll_ = c->vscroll;
    }
}

// field counts from 0 here, while TableField counts from 1, hence the field + 1 below. The calls
// must follow the order of the list's columns, because the number of columns declared so far picks
// the heading and width this one takes. The lambda keeps pointers to file and its field, so the
// manager must outlive this object.
void XploreClass::AddField(const FileManager& file, int field, std::string picture, std::string prompt) {
  if (!browse_) return;
  browse_->AddField(file, field, picture);
  Column c;
  if (ui::Window* w = browse_->Window().Win)
    if (const ui::Control* list = w->Find(browse_->ListControl()))
      if (columns_.size() < list->columns.size()) c.declared = list->columns[columns_.size()];
  const storage::FieldDesc* f = &file.Stored().fields[static_cast<std::size_t>(field)];
  c.field = TableField(file, field + 1, prompt.empty() ? c.declared.header : prompt, picture);
  const FileManager* fm = &file;
  c.cell = [f, fm, picture]() -> std::string {
    const void* buf = fm->Buffer();
    // Without a picture the field's plain text is shown. With one, text is formatted as it stands
    // and a number is first brought to its true value: 12345 with 2 places is formatted as 123.45.
    if (picture.empty()) return std::string(text::Clip(storage::fieldText(*f, buf)));
    if (storage::IsText(f->type)) return Format(f->getText(buf), Picture::Of(picture));
    return Format(Number::FromScaled(f->getInt(buf), f->places), Picture::Of(picture));
  };
  // Only fields of the view's primary table get an order label; HeaderClick ignores a column whose
  // label is blank. The table is recognised by its address, so the very manager the view uses must
  // be passed.
  if (browse_->HasView() && &file == &browse_->View().Primary()) c.orderLabel = f->label;
  Declare(std::move(c));
}

// The form without a list of fields read: std::nullopt makes the other overload register the cell
// function alone.
void XploreClass::AddColumn(std::function<std::string()> cell, FilterField field, std::string order) {
  AddColumn(std::move(cell), std::move(field), std::move(order), std::nullopt);
}

// Adds a computed column. Its text comes from cell, field says how filters name and read it, and
// order is the sort expression, blank when it cannot be sorted by. reads, when given, is passed on
// to the browse as the fields cell uses.
void XploreClass::AddColumn(std::function<std::string()> cell, FilterField field, std::string order,
                            const std::optional<std::vector<FieldRef>>& reads) {
  if (!browse_ || !cell) return;
  if (reads)
    browse_->AddField(cell, *reads);
  else
    browse_->AddField(cell);
  Column c;
  if (ui::Window* w = browse_->Window().Win)
    if (const ui::Control* list = w->Find(browse_->ListControl()))
      if (columns_.size() < list->columns.size()) c.declared = list->columns[columns_.size()];
  // A condition needs a name to refer to, so an unnamed column gets one by its position: the third
  // becomes "Loc:Column3".
  if (text::Clip(field.name).empty()) field.name = "Loc:Column" + std::to_string(columns_.size() + 1);
  if (field.prompt.empty()) field.prompt = c.declared.header;
  // Without a value of its own the column is filtered by its shown text. The lambda copies cell,
  // so this must stay ahead of the std::move(cell) below.
  if (!field.value)
    field.value = [cell] {
      FieldValue v;
      v.text = cell();
      return v;
    };
  // The view holds no such column: a condition on it is checked on the rows read.
  field.sql.clear();
  c.field = std::move(field);
  c.cell = std::move(cell);
  c.orderLabel = std::move(order);
  Declare(std::move(c));
}

// A field with no column in the list: it can be sorted by from the menu and named in filters, but
// has no place in layout_, so the layout and the exports pass it by.
void XploreClass::AddRowField(const FileManager& file, int field, std::string header, std::string picture) {
  if (!browse_) return;
  Column c;
  c.declared.header = std::move(header);
  c.field = TableField(file, field + 1, c.declared.header, std::move(picture));
  if (browse_->HasView() && &file == &browse_->View().Primary())
    c.orderLabel = file.Stored().fields[static_cast<std::size_t>(field)].label;
  // The field has no column, so the browse is told apart from the columns that it is read.
  browse_->Reads(file, field);
  rowFields_.push_back(std::move(c));
}

// Numbers run through the columns first and then the row fields: with 5 columns, 7 is the second
// row field. 0, the value sortField_ has when no column sorts, gives nullptr, and so does a number
// past the end.
const XploreClass::Column* XploreClass::Sortable(int n) const {
  if (n >= 1 && n <= Fields()) return &columns_[static_cast<std::size_t>(n - 1)];
  const int r = n - Fields();
  if (r >= 1 && r <= static_cast<int>(rowFields_.size())) return &rowFields_[static_cast<std::size_t>(r - 1)];
  return nullptr;
}

// The one place where a column is added: fields_, columns_, declared_ and layout_ must grow
// together, since a field number minus 1 indexes the first three, and layout_ must hold each field
// once.
void XploreClass::Declare(Column c) {
  fields_.push_back(c.field);
  columns_.push_back(std::move(c));
  // c has been moved from by now, so the new entry is read from the vector.
  const Column& added = columns_.back();
  ColumnLayout l;
  l.field = static_cast<int>(columns_.size());
  l.width = added.declared.width;
  l.align = added.declared.align;
  l.hidden = added.declared.hidden;
  declared_.push_back(l);
  layout_.push_back(l);
}

// These four keys are the ones TakeEvent answers to; a new shortcut has to be added in both
// places.
void XploreClass::SetAlerts() {
  ui::Window* w = browse_ ? browse_->Window().Win : nullptr;
  if (!w) return;
  for (int k : {ui::key::Alt(ui::key::F(11)), ui::key::Alt(ui::key::F(12)), ui::key::Alt('R'), ui::key::Alt('M')})
    w->Alert(k);
}

// Answers Level::Notify for heading clicks on the list and for the keys it acts on, and
// Level::Benign for the rest, which includes the events it only takes note of.
int XploreClass::TakeEvent() {
  ui::Window* w = browse_ ? browse_->Window().Win : nullptr;
  if (!w) return Level::Benign;
  const ui::Event& e = w->Current();
  // The user may have dragged column borders, so the widths are read back from the control before
  // a later ApplyLayout would overwrite them with the old ones.
  if (e.kind == ui::EventKind::OpenWindow || e.kind == ui::EventKind::GainFocus || e.kind == ui::EventKind::Sized) {
    GetColumnInfo();
    return Level::Benign;
  }
  if (e.kind == ui::EventKind::NewSelection && browse_->Sheet && e.control == browse_->Sheet) {
    // The list has taken the new tab's order already.
    if (TabEndsSort) ClearSort();
    else ApplySort();
    return Level::Benign;
  }
  if (e.kind == ui::EventKind::HeaderClick && e.control == browse_->ListControl()) {
    // The event gives the position among the shown columns, not the field number: with fields 2, 5
    // and 1 shown, a click on the second heading sorts by field 5.
    const std::vector<int> visible = Visible();
    if (e.value >= 1 && e.value <= static_cast<std::int64_t>(visible.size()))
      HeaderClick(visible[static_cast<std::size_t>(e.value - 1)]);
    return Level::Notify;
  }
  // Control 0 is accepted as well, for a key that arrives without naming a control.
  if (e.kind == ui::EventKind::AlertKey && (e.control == browse_->ListControl() || e.control == 0)) {
    if (e.key == ui::key::Alt(ui::key::F(11))) AdjustAllColumns();
    else if (e.key == ui::key::Alt(ui::key::F(12))) ResetToDefault();
    else if (e.key == ui::key::Alt('R')) ToggleBar();
    else if (e.key == ui::key::Alt('M')) InvokePopup();
    else return Level::Benign;
    return Level::Notify;
  }
  return Level::Benign;
}

// Index of a field in the shown order, hidden columns included, or -1 when no such field is
// declared. Field numbers stay fixed while positions change, so the layout methods take the field
// and look its place up here.
int XploreClass::Position(int field) const {
  for (std::size_t i = 0; i < layout_.size(); ++i)
    if (layout_[i].field == field) return static_cast<int>(i);
  return -1;
}

// The heading without the sort mark, so exports and menus do not show it. A column with no heading
// uses its filter prompt, and a number out of range gives blank text.
std::string XploreClass::Header(int field) const {
  if (field < 1 || field > Fields()) return "";
  const Column& c = columns_[static_cast<std::size_t>(field - 1)];
  return c.declared.header.empty() ? c.field.prompt : c.declared.header;
}

void XploreClass::Say(const std::string& msg) const { ui::MESSAGE(msg, "Columnas", ui::MessageIcon::Exclamation); }

// --- Sorting ---------------------------------------------------------------------

void XploreClass::HeaderClick(int field) {
  const Column* c = Sortable(field);
  if (!browse_ || !c) return;
  if (c->orderLabel.empty()) return;  // a joined table's column: the view cannot sort by it
  // A first click on a heading sorts ascending and another on the same one turns it round; moving
  // to a different column starts ascending again.
  descending_ = sortField_ == field ? !descending_ : false;
  sortField_ = field;
  marked_ = true;
  // Row fields number past Fields() and have no column, so they do not become the menu's current
  // column.
  if (field <= Fields()) CurrentColumn = field;
  ApplySort();
}

// Rebuilds the order from sortField_ and descending_ and shows the list again from its start. It
// does nothing when no column sorts, so a change of tab can call it freely.
void XploreClass::ApplySort() {
  const Column* sorted = Sortable(sortField_);
  if (!browse_ || !sorted) return;
  const Column& c = *sorted;
  // The column first, then the tab's own order; the tab's range stays
  // unless the list says otherwise.
  const int order = browse_->CurrentOrder() > 0 ? browse_->CurrentOrder() : 1;
  const BrowseClass::SortOrder& tab = browse_->Sort(order);
  // Every part of the column's order turned round when descending.
  std::string expr;
  // Names already in the order. Descending flips each part, so a label "-FECHA,HORA" becomes
  // "FECHA, -HORA"; a leading "+" is accepted and dropped.
  std::vector<std::string> labels;
  for (std::string_view part : Split(c.orderLabel, ',')) {
    std::string_view label = text::Clip(text::TrimLeft(part));
    bool down = descending_;
    if (!label.empty() && (label.front() == '-' || label.front() == '+')) {
      if (label.front() == '-') down = !down;
      label.remove_prefix(1);
    }
    if (label.empty()) continue;
    labels.emplace_back(label);
    expr += (expr.empty() ? "" : ", ") + std::string(down ? "-" : "") + std::string(label);
  }
  if (tab.key && browse_->HasView()) {
    const storage::TableDesc& t = tab.key->table->stored();
    for (const storage::KeyPart& p : tab.key->parts) {
      const std::string label = t.fields[static_cast<std::size_t>(p.field)].label;
      // The tab's key breaks ties between equal values, each part keeping its own direction. A
      // field the column has already named is left out so that it does not appear twice: NOMBRE
      // over a key of NOMBRE and CODIGO gives "NOMBRE, CODIGO".
      if (std::find(labels.begin(), labels.end(), label) == labels.end())
        expr += ", " + std::string(p.descending ? "-" : "") + label;
    }
  } else if (!text::Clip(tab.expression).empty()) {
    expr += ", " + tab.expression;
  }
  // When the source refuses the order, the column sort is given up before the ranges and the list
  // are touched.
  if (!browse_->Source().SetOrder(expr)) {
    sortField_ = 0;
    return;
  }
  if (browse_->HasView()) {
    ViewManager& view = browse_->View();
    // Old ranges go first, so that with SortKeepsRange off none remains and with it on the tab's
    // is set just once.
    view.ClearRanges();
    if (tab.ranges && SortKeepsRange) tab.ranges(view);
  }
  // The heading mark is part of the column's text, so the columns are set again whenever the sort
  // changes.
  if (ui::Window* w = browse_->Window().Win) w->Set(browse_->ListControl(), ui::Prop::Columns, ShownColumns());
  browse_->ResetFromStart();
}

// Uses the column and direction that GetBBSize left in storedPrev_ and storedAscDesc_ (1 is
// descending), so it has no effect before that call or when no sort was stored.
void XploreClass::RestoreSort() {
  if (!browse_ || !Sortable(storedPrev_)) return;
  browse_->ResetSort(false);  // the tab's order under the column's
  sortField_ = storedPrev_;
  descending_ = storedAscDesc_ == 1;
  marked_ = true;
  ApplySort();
}

// Takes the mark off the heading but leaves the rows sorted; the next heading click or RestoreSort
// puts marks back.
void XploreClass::EraseVisual() {
  marked_ = false;
  if (ui::Window* w = browse_ ? browse_->Window().Win : nullptr)
    w->Set(browse_->ListControl(), ui::Prop::Columns, ShownColumns());
}

// Texts put after the heading of the sorted column, with a blank between. The list sees them when
// its columns are next set.
void XploreClass::SetTokens(std::string ascending, std::string descending) {
  ascToken_ = std::move(ascending);
  descToken_ = std::move(descending);
}

void XploreClass::GetColumnInfo() {
  ui::Window* w = browse_ ? browse_->Window().Win : nullptr;
  const ui::Control* c = w ? w->Find(browse_->ListControl()) : nullptr;
  // The control's columns stand in layout_ order and are paired by index, so nothing is read
  // unless the two counts agree.
  if (!c || c->columns.size() != layout_.size()) return;
  for (std::size_t i = 0; i < layout_.size(); ++i) layout_[i].width = c->columns[i].width;
}

// Forgets the column sort and clears its mark. It does not order the rows: on a change of tab the
// list has already taken the tab's order.
void XploreClass::ClearSort() {
  if (sortField_ == 0) return;
  sortField_ = 0;
  descending_ = false;
  if (ui::Window* w = browse_ ? browse_->Window().Win : nullptr)
    w->Set(browse_->ListControl(), ui::Prop::Columns, ShownColumns());
}

// --- Filters -------------------------------------------------------------------------

std::string XploreClass::RowValue(int field) const {
  // Rows keep their cells in declared order, however the columns are shown, so the field number
  // indexes them directly. Without a selected row the answer is blank, which is why the callers
  // test the selection first.
  const int row = browse_->Selection();
  const auto& rows = browse_->Rows();
  if (row < 1 || row > static_cast<int>(rows.size())) return {};
  const auto& cells = rows[static_cast<std::size_t>(row - 1)].cells;
  if (field < 1 || field > static_cast<int>(cells.size())) return {};
  return std::string(text::Clip(text::TrimLeft(cells[static_cast<std::size_t>(field - 1)])));
}

// Replaces the filter in force with one comparison against the selected row's value;
// AddEqualToFilter joins its own to what is there.
bool XploreClass::AddFilter(int field, CompareOp op) {
  if (!browse_ || field < 1 || field > Fields()) return false;
  if (browse_->Selection() < 1) {
    Say("Seleccione el registro cuyo valor filtrará la lista.");
    return false;
  }
  return SetFilter(Comparison(fields_[static_cast<std::size_t>(field - 1)].name, op, RowValue(field)));
}

bool XploreClass::AddEqualToFilter(int field) {
  if (!browse_ || field < 1 || field > Fields()) return false;
  if (browse_->Selection() < 1) {
    Say("Seleccione el registro cuyo valor filtrará la lista.");
    return false;
  }
  // Joined to filter_ as text, then parsed as a whole by SetFilter, so the text kept stays one
  // that the user can edit from the menu.
  return SetFilter(
      AndFilters(filter_, Comparison(fields_[static_cast<std::size_t>(field - 1)].name, CompareOp::Equal, RowValue(field))));
}

bool XploreClass::SetFilterText(std::string_view textIn) { return SetFilter(std::string(textIn)); }

bool XploreClass::SetFilter(std::string textIn) {
  if (!browse_) return false;
  // Row fields can be named in a filter although they have no column, so they are added to the
  // columns' fields before parsing.
  std::vector<FilterField> named = fields_;
  for (const Column& r : rowFields_) named.push_back(r.field);
  const Filter f = Filter::Parse(textIn, named);
  // Parsed before anything changes: a text with an error shows its message and leaves the filter
  // in force as it was.
  if (!f.ok()) {
    Say(f.error());
    return false;
  }
  SetViewFilter(browse_->Source(), FilterName, f);
  filter_ = f.empty() ? std::string() : std::move(textIn);
  browse_->ResetFromStart();
  return true;
}

void XploreClass::ClearFilter() {
  if (!browse_) return;
  browse_->Source().ClearFilter(FilterName);
  filter_.clear();
  browse_->ResetFromStart();
}

// --- Layout ----------------------------------------------------------------------------

void XploreClass::ShownColumn(const ColumnLayout& l, ui::Column& c) const {
  c = columns_[static_cast<std::size_t>(l.field - 1)].declared;
  c.width = l.width;
  c.align = l.align;
  c.hidden = l.hidden;
  if (l.field == sortField_ && marked_) (c.header += ' ') += descending_ ? descToken_ : ascToken_;
}

std::vector<ui::Column> XploreClass::ShownColumns() const {
  std::vector<ui::Column> out(layout_.size());
  for (std::size_t k = 0; k < layout_.size(); ++k) ShownColumn(layout_[k], out[k]);
  return out;
}

bool XploreClass::ShowsColumns(const std::vector<ui::Column>& columns) const {
  // A field added to ui::Column normally changes its size and stops the build here, as a reminder
  // to compare the new part below.
  if (columns.size() != layout_.size()) return false;
  // Each column compared part by part with what ShownColumn makes, nothing
  // copied (the list asks on every page): three texts, the width, the
  // alignments and two flags; a part added to a column is compared here too.
  static_assert(sizeof(ui::Column) == 3 * sizeof(std::string) + 2 * sizeof(int) + sizeof(std::optional<ui::Align>) + 8);
  for (std::size_t k = 0; k < layout_.size(); ++k) {
    const ColumnLayout& l = layout_[k];
    const ui::Column& d = columns_[static_cast<std::size_t>(l.field - 1)].declared;
    const ui::Column& c = columns[k];
    if (c.width != l.width || c.align != l.align || c.hidden != l.hidden || c.headerAlign != d.headerAlign ||
        c.resizable != d.resizable || c.picture != d.picture || c.group != d.group)
      return false;
    const std::string_view header = c.header;
    if (l.field == sortField_ && marked_) {
      // Both tokens are members, so the view points at text that outlives this block.
      const std::string_view token = descending_ ? descToken_ : ascToken_;
      // The size is tested first: it keeps the index of the blank inside the text and stops the
      // heading and the token from overlapping. A heading of 6 characters with a token of 1 must
      // come to 8.
      if (header.size() != d.header.size() + 1 + token.size() || !header.starts_with(d.header) ||
          header[d.header.size()] != ' ' || !header.ends_with(token))
        return false;
    } else if (header != d.header) {
      return false;
    }
  }
  return true;
}

// Copies the rows and hands the copy to the overload below, for callers that need theirs
// unchanged.
std::vector<ui::ListRow> XploreClass::ShapeRows(const std::vector<ui::ListRow>& rows) const {
  return ShapeRows(std::vector<ui::ListRow>(rows));
}

// Puts the cells in layout_ order and colours them. Fields 2 and 1 shown in that order turn the
// cells A, B into B, A. The rows passed in are used up.
std::vector<ui::ListRow> XploreClass::ShapeRows(std::vector<ui::ListRow>&& rows) const {
  auto colour = [](const ColumnLayout& l, ui::Cell& c) {
    // ui::None leaves the cell's own colour in place, so colours a row already has survive unless
    // the column sets one.
    if (l.fore != ui::None) c.textColour = l.fore;
    if (l.back != ui::None) {
      c.background = l.back;
      c.selectedText = l.back;
    }
  };
  // Columns in their declared order: the rows are coloured where they stand.
  bool declared = true;
  for (std::size_t k = 0; k < layout_.size(); ++k) declared = declared && layout_[k].field == static_cast<int>(k + 1);
  // Rows are checked for length as well, because the quick path indexes r.cells by column; a short
  // row sends them all through the slower path, where missing cells come out empty.
  if (declared && std::all_of(rows.begin(), rows.end(), [&](const ui::ListRow& r) { return r.cells.size() == layout_.size(); })) {
    // Columns of no colour of their own leave every cell as it is.
    for (std::size_t k = 0; k < layout_.size(); ++k) {
      if (layout_[k].fore == ui::None && layout_[k].back == ui::None) continue;
      for (ui::ListRow& r : rows) colour(layout_[k], r.cells[k]);
    }
    return std::move(rows);
  }
  // A cell shown in one column only is moved there, others are copied.
  std::vector<int> uses;
  // Counts how often each field is shown, since a cell may be moved out of the row just once; a
  // second use would find it emptied.
  for (const ColumnLayout& l : layout_) {
    if (l.field < 1) continue;
    const std::size_t i = static_cast<std::size_t>(l.field - 1);
    if (i >= uses.size()) uses.resize(i + 1, 0);
    ++uses[i];
  }
  std::vector<ui::ListRow> out;
  out.reserve(rows.size());
  for (ui::ListRow& r : rows) {
    ui::ListRow s;
    s.cells.reserve(layout_.size());
    for (const ColumnLayout& l : layout_) {
      const std::size_t i = static_cast<std::size_t>(l.field - 1);
      ui::Cell c;
      if (i < r.cells.size()) c = uses[i] == 1 ? std::move(r.cells[i]) : r.cells[i];
      colour(l, c);
      s.cells.push_back(std::move(c));
    }
    out.push_back(std::move(s));
  }
  return out;
}

void XploreClass::ApplyLayout() {
  ui::Window* w = browse_ ? browse_->Window().Win : nullptr;
  if (!w) return;
  // Columns go before the rows: ShowRows below sends cells in the new order, and they must meet
  // the matching headings.
  w->Set(browse_->ListControl(), ui::Prop::Columns, ShownColumns());
  // No colour and weight 0 mean not set, and leave what the list has.
  if (colour_ != ui::None) w->Set(browse_->ListControl(), ui::Prop::Fore, std::int64_t{colour_});
  if (weight_ != 0) w->Set(browse_->ListControl(), ui::Prop::FontWeight, std::int64_t{weight_});
  // The page held, shown again in the new order of the columns: the rows
  // keep every column's text, so nothing is read again.
  if (!browse_->Rows().empty()) browse_->ShowRows();
}

// Swaps the column with its neighbour in layout_; the first column and an unknown field are left
// alone. Rows and field numbers do not change, just the order they are shown in.
void XploreClass::MoveColLeft(int field) {
  const int p = Position(field);
  if (p <= 0) return;
  std::swap(layout_[static_cast<std::size_t>(p)], layout_[static_cast<std::size_t>(p - 1)]);
  ApplyLayout();
}

void XploreClass::MoveColRight(int field) {
  const int p = Position(field);
  if (p < 0 || p + 1 >= static_cast<int>(layout_.size())) return;
  std::swap(layout_[static_cast<std::size_t>(p)], layout_[static_cast<std::size_t>(p + 1)]);
  ApplyLayout();
}

// A negative width or an unknown field is ignored; 0 is accepted.
void XploreClass::SetWidth(int field, int width) {
  const int p = Position(field);
  if (p < 0 || width < 0) return;
  layout_[static_cast<std::size_t>(p)].width = width;
  ApplyLayout();
}

void XploreClass::SetJustification(int field, ui::Align align) {
  const int p = Position(field);
  if (p < 0) return;
  layout_[static_cast<std::size_t>(p)].align = align;
  ApplyLayout();
}

// Sets both colours together; passing ui::None for one gives the cells back their own.
void XploreClass::SetColours(int field, ui::Colour fore, ui::Colour back) {
  const int p = Position(field);
  if (p < 0) return;
  layout_[static_cast<std::size_t>(p)].fore = fore;
  layout_[static_cast<std::size_t>(p)].back = back;
  ApplyLayout();
}

void XploreClass::HideColumn(int field) {
  const int p = Position(field);
  if (p < 0) return;
  layout_[static_cast<std::size_t>(p)].hidden = true;
  ApplyLayout();
}

void XploreClass::ShowColumn(int field) {
  const int p = Position(field);
  if (p < 0) return;
  layout_[static_cast<std::size_t>(p)].hidden = false;
  ApplyLayout();
}

// Changes several columns and redraws once at the end, where HideColumn and ShowColumn redraw on
// each call. A negative width keeps the present one, and unknown fields are passed over.
void XploreClass::ShowColumns(const std::vector<ColumnShown>& columns) {
  bool changed = false;
  for (const ColumnShown& c : columns) {
    const int p = Position(c.field);
    if (p < 0) continue;
    ColumnLayout& l = layout_[static_cast<std::size_t>(p)];
    l.hidden = !c.shown;
    if (c.width >= 0) l.width = c.width;
    changed = true;
  }
  if (changed) ApplyLayout();
}

void XploreClass::SetFont(std::string name, int points, ui::Colour colour, int weight) {
  font_ = std::move(name);
  points_ = points;
  colour_ = colour;
  weight_ = weight;
  ApplyLayout();
}

// Fits each column to the longer of its heading and its texts on the page held, so longer values
// on other pages do not count. A longest text of 10 characters gives 10 * 4 + 8 = 48.
void XploreClass::AdjustAllColumns() {
  if (!browse_) return;
  for (ColumnLayout& l : layout_) {
    std::size_t chars = text::CharCount(Header(l.field));
    for (const auto& r : browse_->Rows())
      if (static_cast<std::size_t>(l.field) <= r.cells.size())
        chars = std::max(chars, text::CharCount(text::Clip(r.cells[static_cast<std::size_t>(l.field - 1)])));
    l.width = static_cast<int>(chars) * 4 + 8;  // dialog units: 4 a character, and a margin
  }
  ApplyLayout();
}

// Brings back the declared order, widths, alignments and visibility, and drops the users' column
// colours, which declared_ does not hold. The sort and the filter are not touched.
void XploreClass::ResetToDefault() {
  layout_ = declared_;
  ApplyLayout();
}

void XploreClass::ToggleBar() {
  ui::Window* w = browse_ ? browse_->Window().Win : nullptr;
  if (!w) return;
  hscroll_ = !hscroll_;
}

// --- The INI file ------------------------------------------------------------------------

void XploreClass::GetBBSize() {
  if (!browse_) return;
  const std::string& s = procedure_;
  // The file read once for every value of the layout.
  const ini::Snapshot file(ini_.File());
  const std::string stored = file.Get(s, Key("XploreFormatString-"));
  const std::string orig = file.Get(s, Key("XploreOrigFormatString-"));
  // The layout is stored with the declared one it was made from. If the program's columns have
  // changed since, the two differ and the stored layout is ignored, as its field numbers could now
  // mean other columns.
  if (!stored.empty() && orig == FormatLayout(declared_))
    if (std::optional<std::vector<ColumnLayout>> l = ParseLayout(stored, Fields())) layout_ = std::move(*l);
  if (ui::Window* w = browse_->Window().Win) {
    const std::int64_t x = file.GetLong(s, Key("XploreXpos-"), -1), y = file.GetLong(s, Key("XploreYpos-"), -1);
    const std::int64_t wd = file.GetLong(s, Key("XploreWidth-"), 0), h = file.GetLong(s, Key("XploreHeight-"), 0);
    // The list is placed only when position and size are both usable; the defaults of -1 and 0
    // make a missing value fail this test and leave the list where it is.
    if (x >= 0 && y >= 0 && wd > 0 && h > 0 && wd <= 10000 && h <= 10000)
      w->Set(browse_->ListControl(), ui::Prop::At,
             ui::Rect{static_cast<int>(x), static_cast<int>(y), static_cast<int>(wd), static_cast<int>(h)});
  }
  hscroll_ = file.GetLong(s, Key("XploreHscroll-"), hscroll_ ? 1 : 0) != 0;
  vscroll_ = file.GetLong(s, Key("XploreVscroll-"), vscroll_ ? 1 : 0) != 0;
  // What the file does not hold keeps its present value, passed as the default.
  font_ = file.Get(s, Key("XploreFont-"), font_);
  points_ = static_cast<int>(file.GetLong(s, Key("XplorePoint-"), points_));
  colour_ = static_cast<ui::Colour>(file.GetLong(s, Key("XploreColor-"), colour_));
  weight_ = static_cast<int>(file.GetLong(s, Key("XploreStyle-"), weight_));
  // Only remembered here; RestoreSort applies them when the caller is ready to sort.
  storedPrev_ = static_cast<int>(file.GetLong(s, Key("XplorePrevCol-"), 0));
  storedAscDesc_ = static_cast<int>(file.GetLong(s, Key("XploreAscDesc-"), 0));
  ApplyLayout();
}

// prevField and ascDesc come from the caller and are what RestoreSort later uses, with 1 for
// descending. Keys must match those in GetBBSize, or a setting is written and not found again.
void XploreClass::PutIniX(int prevField, int ascDesc) {
  if (!browse_) return;
  // The whole layout in one write of the file.
  std::vector<ini::KeyValue> values;
  auto put = [&](const char* prefix, std::string value) { values.emplace_back(Key(prefix), std::move(value)); };
  auto putLong = [&](const char* prefix, std::int64_t value) { put(prefix, std::to_string(value)); };
  put("XploreFormatString-", FormatLayout(layout_));
  // Stored so that GetBBSize can tell whether the columns are still the ones this layout was made
  // for.
  put("XploreOrigFormatString-", FormatLayout(declared_));
  if (ui::Window* w = browse_->Window().Win)
    if (const ui::Control* c = w->Find(browse_->ListControl())) {
      putLong("XploreXpos-", c->at.x);
      putLong("XploreYpos-", c->at.y);
      putLong("XploreWidth-", c->at.w);
      putLong("XploreHeight-", c->at.h);
    }
  putLong("XploreHscroll-", hscroll_ ? 1 : 0);
  putLong("XploreVscroll-", vscroll_ ? 1 : 0);
  putLong("XploreLineHeight-", 0);
  put("XploreFont-", font_);
  putLong("XplorePoint-", points_);
  putLong("XploreColor-", colour_);
  putLong("XploreStyle-", weight_);
  putLong("XplorePrevCol-", prevField);
  putLong("XploreAscDesc-", ascDesc);
  ini::PutAll(ini_.File(), procedure_, values);
}

// --- Output -----------------------------------------------------------------------------------

std::vector<int> XploreClass::Visible() const {
  std::vector<int> out;
  for (const ColumnLayout& l : layout_)
    if (!l.hidden) out.push_back(l.field);
  return out;
}

// Texts of the shown columns, in shown order. The page held already has them as text; for all rows
// each record is read and the cell functions are run on the buffers. Rows come out with one text
// per visible column, which ExportText and ExportHtml rely on when they index by column.
std::vector<std::vector<std::string>> XploreClass::Cells(bool allRows) {
  std::vector<std::vector<std::string>> out;
  if (!browse_) return out;
  const std::vector<int> visible = Visible();
  if (!allRows) {
    for (const auto& r : browse_->Rows()) {
      std::vector<std::string> row;
      for (int f : visible)
        row.push_back(static_cast<std::size_t>(f) <= r.cells.size() ? r.cells[static_cast<std::size_t>(f - 1)] : "");
      out.push_back(std::move(row));
    }
    return out;
  }
  browse_->ReadAll([&] {
    std::vector<std::string> row;
    for (int f : visible) row.push_back(columns_[static_cast<std::size_t>(f - 1)].cell());
    out.push_back(std::move(row));
    return true;
  });
  // The buffers hold the last row read: the page is read again.
  const auto& rows = browse_->Rows();
  if (!rows.empty()) {
    // Taken before the page is read again and set afterwards, so the user's selected row is still
    // the same after an export.
    const int keep = browse_->Selection();
    browse_->ResetFromMark(rows.front().mark);
    browse_->SetSelection(keep);
  }
  return out;
}

// Fixed-width columns, each as wide as its longest value or heading, one blank apart. Widths need
// all the rows, so the text is built in memory before anything is written.
std::string XploreClass::ExportText(bool allRows) {
  const std::vector<int> visible = Visible();
  const auto cells = Cells(allRows);
  std::vector<std::size_t> widths;
  for (int f : visible) widths.push_back(text::CharCount(Header(f)));
  for (const auto& r : cells)
    for (std::size_t i = 0; i < r.size(); ++i)
      widths[i] = std::max(widths[i], text::CharCount(text::Clip(text::TrimLeft(r[i]))));
  auto line = [&](const std::vector<std::string>& values, bool header) {
    std::string s;
    for (std::size_t i = 0; i < values.size(); ++i) {
      if (i) s += " ";
      // Headings go left; values follow their column's alignment. Under "Saldo", 5 wide, a
      // right-aligned 12 is written with three blanks before it.
      const ui::Align a = header ? ui::Align::Left : layout_[static_cast<std::size_t>(Position(visible[i]))].align;
      s += Pad(text::Clip(text::TrimLeft(values[i])), widths[i], a);
    }
    return std::string(text::Clip(s)) + "\r\n";
  };
  std::vector<std::string> headers;
  for (int f : visible) headers.push_back(Header(f));
  std::string out = line(headers, true);
  for (const auto& r : cells) out += line(r, false);
  return out;
}

// The title, headings and cells pass through EscapeMarkup, so a "<" in the data shows as a
// character and does not open a tag. Text added here needs the same treatment.
std::string XploreClass::ExportHtml(bool allRows) {
  const std::vector<int> visible = Visible();
  const auto cells = Cells(allRows);
  std::string out = "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>" + text::EscapeMarkup(procedure_) +
                    "</title></head>\n<body>\n<table border=\"1\">\n<tr>";
  for (int f : visible) out += "<th>" + text::EscapeMarkup(Header(f)) + "</th>";
  out += "</tr>\n";
  for (const auto& r : cells) {
    out += "<tr>";
    for (std::size_t i = 0; i < r.size(); ++i) {
      const ui::Align a = layout_[static_cast<std::size_t>(Position(visible[i]))].align;
      out += a == ui::Align::Right || a == ui::Align::Decimal ? "<td align=\"right\">"
             : a == ui::Align::Centre                          ? "<td align=\"center\">"
                                                               : "<td>";
      out += text::EscapeMarkup(text::Clip(text::TrimLeft(r[i]))) + "</td>";
    }
    out += "</tr>\n";
  }
  return out + "</table>\n</body></html>\n";
}

bool XploreClass::Export(const std::string& file, bool html) {
  const std::string body = html ? ExportHtml(true) : ExportText(true);
  // Binary keeps the "\r\n" of ExportText as written; text mode on Windows would turn it into
  // "\r\r\n". An existing file is replaced.
  std::ofstream out(path::Native(file), std::ios::binary | std::ios::trunc);
  if (!out) return false;
  out << body;
  // Flushed before the state is tested, because an error such as a full disk may show only when
  // the buffered text is written out.
  return static_cast<bool>(out.flush());
}

std::vector<std::string> XploreClass::PrintLines(bool allRows) {
  // Held in a variable because the parts that Split gives point into it.
  const std::string t = ExportText(allRows);
  std::vector<std::string> lines;
  for (std::string_view l : Split(t, '\n')) {
    if (!l.empty() && l.back() == '\r') l.remove_suffix(1);
    lines.emplace_back(l);
  }
  // The text ends with a line break, so Split gives an empty part after it: "a\r\nb\r\n" must give
  // two lines, not three.
  if (!lines.empty() && lines.back().empty()) lines.pop_back();
  return lines;
}

bool XploreClass::Print(bool allRows) {
  // Printing is left to the caller's MyPreviewer; without one nothing is printed and the answer is
  // false.
  if (!MyPreviewer) return false;
  return MyPreviewer(PrintLines(allRows));
}

// Reads all the rows of the list and counts how often each text occurs. The map sorts by text, so
// "10" comes before "9". The page is then read again and the selection put back, as in Cells.
std::vector<XploreClass::GraphEntry> XploreClass::Graph(int field) {
  std::vector<GraphEntry> out;
  if (!browse_ || field < 1 || field > Fields()) return out;
  std::map<std::string, int> counts;
  browse_->ReadAll([&] {
    ++counts[GetStringForGraph(field)];
    return true;
  });
  const auto& rows = browse_->Rows();
  if (!rows.empty()) {
    const int keep = browse_->Selection();
    browse_->ResetFromMark(rows.front().mark);
    browse_->SetSelection(keep);
  }
  for (auto& [t, n] : counts) out.push_back(GraphEntry{t, n});
  return out;
}

// Reads the buffers, so it gives the value of the record read last; Graph calls it for each row as
// it goes by.
std::string XploreClass::GetStringForGraph(int field) {
  if (field < 1 || field > Fields()) return {};
  const Column& c = columns_[static_cast<std::size_t>(field - 1)];
  return std::string(text::Truncate(text::Clip(text::TrimLeft(c.cell())), kGraphChars));
}

void XploreClass::ShowGraph(int field) {
  const std::vector<GraphEntry> g = Graph(field);
  // Starts at 1 so that the division below has no zero divisor.
  int most = 1;
  for (const GraphEntry& e : g) most = std::max(most, e.count);
  namespace d = ui::declare;
  ui::WindowModel m;
  m.title = "Gráfica por " + Header(field);
  m.controls = {d::List(1, {d::Col(Header(field), 120), d::Col("Registros", 40, "", ui::Align::Right), d::Col("", 160)}),
                d::Button(2, "&Cierra", true)};
  ui::Window w(m);
  std::vector<ui::ListRow> rows;
  for (const GraphEntry& e : g) {
    // The commonest value gets 40 blocks and the others their share: 50 of 200 gives 10. A share
    // that rounds down to 0 still shows one block.
    const int bar = std::max(1, e.count * 40 / most);
    std::string bars;
    for (int i = 0; i < bar; ++i) bars += "\xE2\x96\x88";  // █
    rows.push_back(d::Row({e.text, std::to_string(e.count), bars}));
  }
  WindowManager wm;
  wm.Win = &w;
  wm.CancelControl = 2;
  w.SetRows(1, rows);
  RunOwnWindow(wm);
}

// --- The right-click menu ------------------------------------------------------------------------

void XploreClass::AddPopupItem(std::string textIn, std::function<void()> action, std::function<bool()> enabled) {
  own_.push_back({std::move(textIn), std::move(action), std::move(enabled)});
}

void XploreClass::InvokePopup() {
  if (!browse_ || !PopupMenu) return;
  // The column that the menu acts on is the last one clicked or chosen; it falls back to the first
  // when there is none.
  if (CurrentColumn < 1 || CurrentColumn > Fields()) CurrentColumn = 1;
  const int col = CurrentColumn;
  // Items are joined by "|"; a "~" in front disables one, and "-" is a separator line.
  auto menu = [](const std::vector<std::string>& items) {
    std::string s;
    for (const std::string& i : items) s += (s.empty() ? "" : "|") + i;
    return ui::POPUP(s);
  };
  // POPUP's answer does not count separators, so they are skipped here: with "A", "-", "B", answer
  // 2 is "B". No choice gives blank text, which matches none of the entries.
  auto pick = [&](const std::vector<std::string>& items) -> std::string {
    const int n = menu(items);
    int pos = 0;
    for (const std::string& i : items) {
      if (i == "-") continue;
      if (++pos == n) return i;
    }
    return {};
  };
  std::vector<std::string> top = {"Columna: " + Header(col), "Ajustar a todos los anchos", "Ordenar por", "Propiedades",
                                  "Ocultar Columna", "Predeterminado", "-", "Salida", "Filtro"};
  if (!own_.empty()) top.push_back("-");
  for (const OwnItem& o : own_) top.push_back((o.enabled && !o.enabled() ? "~" : "") + o.text);
  const std::string choice = pick(top);
  if (choice.empty()) return;
  // Menu of the shown columns, answering a field number or 0. There are no separators, so the
  // answer indexes fields directly and the two lists must grow together. For sorting, columns
  // without an order label appear disabled and the row fields follow.
  auto columnsMenu = [&](bool sortable) {
    std::vector<std::string> items;
    std::vector<int> fields;
    for (const ColumnLayout& l : layout_) {
      if (l.hidden) continue;
      const bool can = !sortable || !columns_[static_cast<std::size_t>(l.field - 1)].orderLabel.empty();
      items.push_back((can ? "" : "~") + Header(l.field));
      fields.push_back(l.field);
    }
    if (sortable)
      for (std::size_t r = 0; r < rowFields_.size(); ++r) {
        items.push_back((rowFields_[r].orderLabel.empty() ? "~" : "") + rowFields_[r].declared.header);
        // The numbering that Sortable reads: row fields come after the last column.
        fields.push_back(Fields() + static_cast<int>(r) + 1);
      }
    const int n = menu(items);
    return n >= 1 && n <= static_cast<int>(fields.size()) ? fields[static_cast<std::size_t>(n - 1)] : 0;
  };
  if (choice.rfind("Columna: ", 0) == 0) {
    if (int f = columnsMenu(false)) CurrentColumn = f;
  } else if (choice == "Ajustar a todos los anchos") {
    AdjustAllColumns();
  } else if (choice == "Ordenar por") {
    if (int f = columnsMenu(true)) HeaderClick(f);
  } else if (choice == "Ocultar Columna") {
    HideColumn(col);
  } else if (choice == "Predeterminado") {
    ResetToDefault();
  } else if (choice == "Propiedades") {
    const std::string p = pick({"Mover Izquierda", "Mover Derecha", "Justificar Izquierda", "Justificar Centro",
                                "Justificar Derecha", "Mostrar Columnas", "Ancho", "Color", "Fuente"});
    if (p == "Mover Izquierda") MoveColLeft(col);
    else if (p == "Mover Derecha") MoveColRight(col);
    else if (p == "Justificar Izquierda") SetJustification(col, ui::Align::Left);
    else if (p == "Justificar Centro") SetJustification(col, ui::Align::Centre);
    else if (p == "Justificar Derecha") SetJustification(col, ui::Align::Right);
    else if (p == "Mostrar Columnas") {
      // Done on layout_ directly so that the list is redrawn once and not per column.
      for (ColumnLayout& l : layout_) l.hidden = false;
      ApplyLayout();
    } else if (p == "Ancho") {
      std::vector<std::string> v = {std::to_string(layout_[static_cast<std::size_t>(Position(col))].width)};
      long long w;
      // A cancelled window, bad text or a width outside 0 to 10000 leaves the column as it is.
      if (AskValues("Ancho de " + Header(col), {"Ancho:"}, v) && ToInt(v[0], w) && w >= 0 && w <= 10000)
        SetWidth(col, static_cast<int>(w));
    } else if (p == "Color") {
      const ColumnLayout& l = layout_[static_cast<std::size_t>(Position(col))];
      std::vector<std::string> v = {ColourText(l.fore), ColourText(l.back)};
      if (AskValues("Color de " + Header(col), {"Texto (R,G,B):", "Fondo (R,G,B):"}, v)) {
        std::optional<ui::Colour> fore = ColourOf(v[0]), back = ColourOf(v[1]);
        if (fore && back) SetColours(col, *fore, *back);
        else Say("Escriba cada color como tres números de 0 a 255 separados por comas.");
      }
    } else if (p == "Fuente") {
      std::vector<std::string> v = {font_, points_ ? std::to_string(points_) : "", ColourText(colour_),
                                    weight_ ? std::to_string(weight_) : ""};
      if (AskValues("Fuente de la Lista", {"Fuente:", "Puntos:", "Color (R,G,B):", "Peso:"}, v)) {
        long long pts = 0, wt = 0;
        std::optional<ui::Colour> c = ColourOf(v[2]);
        // A blank entry passes and leaves 0. For the weight, 0 means that ApplyLayout does not
        // touch the list's own.
        const bool okPts = v[1].empty() || (ToInt(v[1], pts) && pts >= 0 && pts <= 96);
        const bool okWt = v[3].empty() || (ToInt(v[3], wt) && wt >= 0 && wt <= 1000);
        if (c && okPts && okWt) SetFont(v[0], static_cast<int>(pts), *c, static_cast<int>(wt));
        else Say("Los valores de la fuente no son válidos.");
      }
    }
  } else if (choice == "Salida") {
    const std::string p = pick({"Graficar por " + Header(col), "Imprimir Todo", "Imprimir Página",
                                "Exportar a ASCII (.txt)", "Exportar a HTML (.htm)"});
    if (p.rfind("Graficar por", 0) == 0) ShowGraph(col);
    else if (p == "Imprimir Todo") Print(true);
    else if (p == "Imprimir Página") Print(false);
    else if (p.rfind("Exportar a ", 0) == 0) {
      const bool html = p.find("HTML") != std::string::npos;
      std::string file = procedure_ + (html ? ".htm" : ".txt");
      // The tests run in order: a cancelled dialog stops here without a message, and the message
      // appears only when Export was tried and failed. file then holds the name chosen.
      if (ui::FILEDIALOG(html ? "Exportar a HTML" : "Exportar a ASCII", file,
                         html ? "Páginas HTML|*.htm;*.html" : "Texto|*.txt", ui::file::Save) &&
          !Export(file, html))
        Say("No se pudo escribir el archivo " + file + ".");
    }
  } else if (choice == "Filtro") {
    const std::string value = RowValue(col);
    const std::string p = pick({"~" + Header(col) + ": " + value, "Agregar Filtro por =", "Agregar Filtro por ~=",
                                "Agregar Filtro por <", "Agregar Filtro por >", " +Agregar = a Filtro",
                                "Define Filtro Usuario", "Filtro Nulo"});
    // These entries replace the filter in force; "+Agregar" is the one that adds to it. "~="
    // searches for the value within the field.
    if (p == "Agregar Filtro por =") AddFilter(col, CompareOp::Equal);
    else if (p == "Agregar Filtro por ~=") AddFilter(col, CompareOp::Contains);
    else if (p == "Agregar Filtro por <") AddFilter(col, CompareOp::Less);
    else if (p == "Agregar Filtro por >") AddFilter(col, CompareOp::Greater);
    else if (p == " +Agregar = a Filtro") AddEqualToFilter(col);
    else if (p == "Define Filtro Usuario") {
      std::vector<std::string> v = {filter_};
      // The entry starts with the filter in force, so the user edits it; a blank answer parses as
      // an empty filter and removes it.
      if (AskValues("Filtro del Usuario", {"Filtro:"}, v)) SetFilterText(v[0]);
    } else if (p == "Filtro Nulo") ClearFilter();
  } else {
    // A disabled item reads "~" first and is never the one chosen.
    for (const OwnItem& o : own_)
      if (o.text == choice && o.action) o.action();
  }
}

// --- The list ------------------------------------------------------------------------------------

XploreBrowse::XploreBrowse(ViewManager& view, WindowManager& window, ui::ControlId list, XploreClass* layer)
    : BrowseClass(view, window, list), Xplore(layer ? *layer : own_) {}

// Without a layer the list uses its own. Xplore is a reference bound here once, so a layer passed
// in must outlive the list.
XploreBrowse::XploreBrowse(RowSource& source, WindowManager& window, ui::ControlId list, XploreClass* layer)
    : BrowseClass(source, window, list), Xplore(layer ? *layer : own_) {}

// Shapes the rows on their way to the control. The rows the list holds keep all columns in
// declared order, which RowValue and Cells depend on. A layer with no fields declared leaves the
// rows as they are.
void XploreBrowse::ShapeShown(std::vector<ui::ListRow>& rows) {
  ui::Window* w = Window().Win;
  if (!w || Xplore.Fields() == 0) return;
  // The columns go to the list when they change, not again with every page.
  const ui::Control* list = w->Find(ListControl());
  if (!list || !Xplore.ShowsColumns(list->columns)) w->Set(ListControl(), ui::Prop::Columns, Xplore.ShownColumns());
  rows = Xplore.ShapeRows(std::move(rows));
}

}  // namespace kvl::xplore
