// The page-loaded list: pages, scrolling, sort orders by tab, steps, locators
// and the insert/change/delete/select actions.
#include "runtime/abc/browse/browse.h"

#include <algorithm>
#include <climits>

#include "runtime/abc/files/record.h"
#include "runtime/core/format_into.h"
#include "runtime/core/picture.h"
#include "runtime/core/text.h"

namespace kvl {

namespace {

constexpr const char* kBusyText = "El Registro está ocupado por otro usuario ...";
constexpr const char* kBusyCaption = "A V I S O";

bool Printable(int key) { return key >= 32 && key < 127 && (key & (ui::key::CtrlBit | ui::key::AltBit)) == 0; }

// A column's text for a field of the record at rec, under its picture (none:
// the field's own text), written over out.
void FieldCellText(std::string& out, const storage::FieldDesc& f, const Picture* pic, const void* rec) {
  if (!pic) {
    if (storage::IsText(f.type))
      out.assign(text::Clip(f.getText(rec)));
    else
      out.assign(text::Clip(storage::fieldText(f, rec)));
    return;
  }
  if (storage::IsText(f.type)) return FormatInto(out, f.getText(rec), *pic);
  FormatScaledInto(out, f.getInt(rec), f.places, *pic);
}


}  // namespace

// --- Steps ------------------------------------------------------------------------------

bool StepLongClass::ValueAt(int percent, BrowseClass& browse, SqlValue& value) {
  RowSource& v = browse.Source();
  SqlValue first, last;
  bool haveFirst = false, haveLast = false;
  v.Read(1, false, nullptr, false, [&](const ViewMark&) { haveFirst = v.FirstOrderValue(first); return false; });
  v.Read(1, true, nullptr, false, [&](const ViewMark&) { haveLast = v.FirstOrderValue(last); return false; });
  if (!haveFirst || !haveLast) return false;
  const auto* a = std::get_if<std::int64_t>(&first);
  const auto* b = std::get_if<std::int64_t>(&last);
  if (!a || !b) return false;
  percent = std::clamp(percent, 0, 100);
  const __int128 span = static_cast<__int128>(*b) - *a;
  value = static_cast<std::int64_t>(*a + span * percent / 100);
  return true;
}

bool StepStringClass::ValueAt(int percent, BrowseClass&, SqlValue& value) {
  if (Chars.empty()) return false;
  percent = std::clamp(percent, 0, 100);
  std::size_t i = (static_cast<std::size_t>(percent) * (Chars.size() - 1) + 50) / 100;
  value = std::string(1, Chars[i]);
  return true;
}

bool StepCustomClass::ValueAt(int percent, BrowseClass&, SqlValue& value) {
  if (Items.empty()) return false;
  percent = std::clamp(percent, 0, 100);
  value = Items[(static_cast<std::size_t>(percent) * (Items.size() - 1) + 50) / 100];
  return true;
}

// --- Locators ----------------------------------------------------------------------------

bool LocatorClass::TakeKey(int) { return false; }

bool LocatorClass::TakeAccepted(const std::string& text) {
  Shadow = std::string(text::Clip(text));
  Locate();
  Show();
  return true;
}

void LocatorClass::Reset() {
  Shadow.clear();
  Show();
}

void LocatorClass::Locate() {
  if (!Browse) return;
  ViewMark mark;
  if (Shadow.empty() || !Browse->Source().TypedMark(Part, Shadow, mark)) {
    Browse->ResetFromStart();
    return;
  }
  Browse->ResetFromMark(mark);
}

void LocatorClass::Show() {
  if (Control && Browse && Browse->Window().Win) Browse->Window().Win->Set(Control, ui::Prop::Value, Shadow);
}

bool IncrementalLocatorClass::TakeKey(int key) {
  if (key == ui::key::BackSpace) {
    if (!Shadow.empty()) Shadow.erase(text::ByteOffset(Shadow, text::CharCount(Shadow) - 1));
  } else if (Printable(key)) {
    Shadow += static_cast<char>(key);
  } else {
    return false;
  }
  Locate();
  Show();
  return true;
}

bool StepLocatorClass::TakeKey(int key) {
  if (!Printable(key)) return false;
  Shadow = std::string(1, static_cast<char>(key));
  Locate();
  Show();
  return true;
}

bool FilterLocatorClass::TakeKey(int) { return false; }

void FilterLocatorClass::Locate() {
  if (!Browse) return;
  if (!Browse->HasView()) {
    // Rows in memory: the first order field's text is checked on each row.
    RowSource& src = Browse->Source();
    if (Shadow.empty()) {
      src.ClearFilter(FilterName);
    } else {
      const std::string want = text::Fold(Shadow);
      const bool anywhere = FloatRight;
      src.SetFilter(FilterName, [&src, want, anywhere] {
        SqlValue v;
        if (!src.FirstOrderValue(v)) return false;
        const std::string have = text::Fold(std::holds_alternative<std::string>(v) ? std::get<std::string>(v)
                                                                                   : std::to_string(std::get<std::int64_t>(v)));
        const std::size_t at = have.find(want);
        return anywhere ? at != std::string::npos : at == 0;
      });
    }
    Browse->ResetFromStart();
    return;
  }
  ViewManager& v = Browse->View();
  if (Shadow.empty() || v.Order().empty()) {
    v.ClearFilter(FilterName);
  } else {
    const int field = v.Order()[0].field;
    const std::string text = Shadow;
    const bool anywhere = FloatRight;
    v.SetFilter(FilterName, std::make_shared<SqlFilter>([field, text, anywhere](const ViewColumns& cols, SqlCondition& c) {
                  const auto& self = static_cast<const ViewManager&>(cols);
                  const storage::FieldDesc& f = self.Primary().Stored().fields[static_cast<std::size_t>(field)];
                  // The primary table is the statement's "m".
                  const auto index = storage::textSearchIndex(self.Primary().File(), field, "m._pos");
                  // Named by its alias: a joined table may have a column of the same name.
                  c = ContainsCondition(cols.Dialect(), ContainsColumn(f, "m"), text, anywhere, index ? &*index : nullptr);
                  return true;
                }));
  }
  Browse->ResetFromStart();
}

void FilterLocatorClass::Reset() {
  if (Browse && !Shadow.empty()) Browse->Source().ClearFilter(FilterName);
  LocatorClass::Reset();
}

// --- The list ------------------------------------------------------------------------------

BrowseClass::BrowseClass(ViewManager& view, WindowManager& window, ui::ControlId list)
    : source_(view), view_(&view), wm_(window), list_(list) {
  wm_.AddItem(*this);
}

BrowseClass::BrowseClass(RowSource& source, WindowManager& window, ui::ControlId list)
    : source_(source), view_(dynamic_cast<ViewManager*>(&source)), wm_(window), list_(list) {
  wm_.AddItem(*this);
}

BrowseClass::~BrowseClass() = default;

void BrowseClass::AddField(std::function<std::string()> cell) {
  columns_.push_back(std::move(cell));
  columnFields_.emplace_back(nullptr, -1);
  columnPictures_.push_back(nullptr);
  cellsKnown_ = false;
  unknownReads_ = true;
  fieldsGiven_ = false;
}

void BrowseClass::AddField(std::function<std::string()> cell, const std::vector<FieldRef>& reads) {
  columns_.push_back(std::move(cell));
  columnFields_.emplace_back(nullptr, -1);
  columnPictures_.push_back(nullptr);
  cellsKnown_ = false;
  const std::size_t before = reads_.size();
  Reads(reads);
  columnReads_.resize(columns_.size());
  // A field not found among the view's tables leaves what the column reads unknown.
  if (reads_.size() - before == reads.size())
    columnReads_.back().assign(reads_.begin() + static_cast<std::ptrdiff_t>(before), reads_.end());
}

void BrowseClass::Reads(const FileManager& file, int field) {
  reads_.emplace_back(&file, field);
  fieldsGiven_ = false;
}

void BrowseClass::Reads(const std::vector<FieldRef>& fields) {
  for (const FieldRef& f : fields) {
    const FileManager* file = f.table.get();
    const std::optional<storage::FieldId> id = f.field.id();
    const int index = id ? id->index : (file ? file->Stored().findField(f.field.label()) : -1);
    if (file && index >= 0) Reads(*file, index);
  }
  fieldsGiven_ = false;
}

void BrowseClass::ReadsEveryField() {
  unknownReads_ = true;
  fieldsGiven_ = false;
}

void BrowseClass::SelectFields() {
  if (fieldsGiven_ || !view_) return;
  fieldsGiven_ = true;
  view_->SelectAll();
  if (unknownReads_) return;
  for (const auto& [file, field] : columnFields_)
    if (file) view_->Select(*file, field);
  for (const auto& [file, field] : reads_) view_->Select(*file, field);
}

int BrowseClass::ColumnShowing(const FileManager& file, int field) const {
  for (std::size_t i = 0; i < columnFields_.size(); ++i)
    if (columnFields_[i].first == &file && columnFields_[i].second == field) return static_cast<int>(i) + 1;
  return 0;
}

void BrowseClass::AddField(const FileManager& file, int field, std::string picture) {
  columnFields_.emplace_back(&file, field);
  fieldsGiven_ = false;
  cellsKnown_ = false;
  const storage::FieldDesc* f = &file.Stored().fields[static_cast<std::size_t>(field)];
  const FileManager* fm = &file;
  // The picture is parsed once, here: the cell is formatted for every row read.
  const Picture* pic = picture.empty() ? nullptr : &Picture::Of(picture);
  columnPictures_.push_back(pic);
  columns_.push_back([f, fm, pic]() -> std::string {
    std::string text;
    FieldCellText(text, *f, pic, fm->Buffer());
    return text;
  });
}

int BrowseClass::AddSortOrder(const storage::KeyDesc& key, StepClass* step, LocatorClass* locator) {
  SortOrder s;
  s.key = &key;
  s.step = step;
  s.locator = locator;
  if (locator) locator->Browse = this;
  sorts_.push_back(std::move(s));
  return static_cast<int>(sorts_.size());
}

int BrowseClass::AddSortOrder(std::string expression, StepClass* step, LocatorClass* locator) {
  SortOrder s;
  s.expression = std::move(expression);
  s.step = step;
  s.locator = locator;
  if (locator) locator->Browse = this;
  sorts_.push_back(std::move(s));
  return static_cast<int>(sorts_.size());
}

void BrowseClass::AddLocator(LocatorClass& locator, ui::ControlId entry) {
  if (sorts_.empty()) return;
  locator.Browse = this;
  locator.Control = entry;
  sorts_.back().locator = &locator;
}

void BrowseClass::AddTab(ui::ControlId tab, int order) { tabs_.emplace_back(tab, order); }

int BrowseClass::Page() const {
  if (LinesInPage > 0) return LinesInPage;
  const ui::Control* c = wm_.Win ? wm_.Win->Find(list_) : nullptr;
  return c && c->at.h > 0 ? std::max(1, c->at.h / 10) : 1;
}

void BrowseClass::Opened() {
  if (SelectMode() && list_ && wm_.Win && !rows_.empty()) wm_.Win->Select(list_);
}

void BrowseClass::SetAlerts() {
  ui::Window* w = wm_.Win;
  if (!w) return;
  w->Alert(ui::key::Insert);
  w->Alert(ui::key::Delete);
  w->Alert(ui::key::CtrlEnter);
}

// Keys a locator takes from the list: alerted only while the list has the
// focus, so that typing into the window's entries is left alone.
static std::vector<int> TypedKeys() {
  std::vector<int> keys;
  for (int k = '0'; k <= '9'; ++k) keys.push_back(k);
  for (int k = 'A'; k <= 'Z'; ++k) keys.push_back(k);
  keys.push_back(ui::key::Space);
  keys.push_back(ui::key::BackSpace);
  return keys;
}

void BrowseClass::TypedAlerts(bool on) {
  ui::Window* w = wm_.Win;
  if (!w || on == typedAlerts_) return;
  bool typed = false;
  for (const SortOrder& s : sorts_)
    if (dynamic_cast<IncrementalLocatorClass*>(s.locator) || dynamic_cast<StepLocatorClass*>(s.locator)) typed = true;
  if (!typed) return;
  typedAlerts_ = on;
  std::vector<int> alerts = w->Model().alerts;
  const std::vector<int> keys = TypedKeys();
  alerts.erase(std::remove_if(alerts.begin(), alerts.end(),
                              [&](int k) { return std::find(keys.begin(), keys.end(), k) != keys.end(); }),
               alerts.end());
  if (on) alerts.insert(alerts.end(), keys.begin(), keys.end());
  w->Set(0, ui::Prop::Alerts, alerts);
}

// The tab showing, as the control id of the sheet's tab (0 when none).
static ui::ControlId ShowingTab(ui::Window& w, ui::ControlId sheet) {
  const ui::Control* s = w.Find(sheet);
  if (!s) return 0;
  int p = w.Selected(sheet);
  if (p < 1) p = 1;
  if (p > static_cast<int>(s->children.size())) return 0;
  return s->children[static_cast<std::size_t>(p - 1)].id;
}

bool BrowseClass::ResetSort(bool force) {
  if (sorts_.empty()) return false;
  int order = 1;
  ui::ControlId tab = 0;
  if (Sheet && wm_.Win) {
    tab = ShowingTab(*wm_.Win, Sheet);
    for (const auto& [t, o] : tabs_)
      if (t == tab) order = o;
  }
  order = std::clamp(order, 1, static_cast<int>(sorts_.size()));
  if (tab != currentTab_) {
    ApplyTabColours(currentTab_);
    currentTab_ = tab;
  }
  if (order == current_ && !force) return false;
  if (current_ && current_ != order && sorts_[static_cast<std::size_t>(current_ - 1)].locator)
    sorts_[static_cast<std::size_t>(current_ - 1)].locator->Reset();
  current_ = order;
  SortOrder& s = sorts_[static_cast<std::size_t>(order - 1)];
  if (s.key && view_)
    view_->SetOrder(*s.key);
  else
    source_.SetOrder(s.expression);
  if (view_) {
    view_->ClearRanges();
    if (s.ranges) s.ranges(*view_);
  }
  return true;
}

void BrowseClass::ApplyTabColours(int) {
  ui::Window* w = wm_.Win;
  if (!w || !Sheet) return;
  const ui::Control* s = w->Find(Sheet);
  if (!s) return;
  const ui::ControlId showing = ShowingTab(*w, Sheet);
  // Only a tab whose look changes is sent: the window server holds the others as they are.
  for (const ui::Control& t : s->children) {
    const bool on = t.id == showing;
    const ui::Colour fore = on ? Colours.tab : ui::None;
    const int weight = on ? 700 : 400;
    if (t.fore != fore) w->Set(t.id, ui::Prop::Fore, std::int64_t{fore});
    if (t.fontWeight != weight) w->Set(t.id, ui::Prop::FontWeight, std::int64_t{weight});
  }
}

void BrowseClass::Reset(bool force) {
  const bool fieldsChanged = source_.ResetFieldsChanged();
  if (!force && loaded_ && !fieldsChanged) return;
  const bool sortChanged = ResetSort(!loaded_);
  if (!loaded_ || sortChanged || fieldsChanged || rows_.empty()) {
    loaded_ = true;
    ResetFromStart();
    return;
  }
  // Read the page again where it stands, and show it once.
  const int keep = selected_;
  const bool atTop = place_.first;
  ViewMark first = rows_.front().mark;
  ReadAtMark(first);
  // Read again from its first row, the page still starts the view.
  if (atTop) place_.first = true;
  const int size = static_cast<int>(rows_.size());
  selected_ = size == 0 ? 0 : std::clamp(std::min(keep, size), 1, size);
  ShowPage();
}

void BrowseClass::CheckUnread(const Row& r) const {
  if (view_ && ViewManager::MarkingUnread())
    for (std::size_t i = 0; i < r.cells.size(); ++i)
      if (ViewManager::HoldsUnreadMark(r.cells[i]))
        ViewManager::UnreadMarkSeen("column " + std::to_string(i + 1) + " of a list shows a field its view does not read");
}

BrowseClass::Row BrowseClass::MakeRow(const ViewMark& mark) {
  Row r;
  r.mark = mark;
  r.cells.reserve(columns_.size());
  for (const auto& c : columns_) r.cells.push_back(c());
  CheckUnread(r);
  return r;
}

namespace {

bool MissingIn(const ViewManager::PageRow& row, int rowCell) {
  return rowCell >= 0 && std::get<std::int64_t>(row.cells[rowCell]) == 0;
}

}  // namespace

void BrowseClass::PlanCells() {
  if (!cellsKnown_ || cellsLayout_ != view_->CellsLayout()) {
    // The statement's layout changed (or the columns did): each column's cell found again.
    // Rows made until now (given up or still shown) are of the old plans:
    // their texts are never taken back.
    ++planSerial_;
    givenAt_.clear();
    cellsKnown_ = true;
    cellsLayout_ = view_->CellsLayout();
    cellPlan_.assign(columns_.size(), CellPlan{});
    fromBuffers_ = false;
    for (std::size_t i = 0; i < columns_.size(); ++i) {
      CellPlan& p = cellPlan_[i];
      const auto& [file, field] = columnFields_[i];
      if (file) {
        p.cell = view_->CellOf(*file, field);
        p.rowCell = view_->RowCellOf(*file);
      }
      if (p.cell < 0 || (file != &view_->Primary() && p.rowCell < 0)) {
        p.cell = -1;  // read from the buffers
        fromBuffers_ = true;
        if (!file && i < columnReads_.size()) {
          for (const auto& [readFile, readField] : columnReads_[i]) {
            const CellPlan::Read read{view_->CellOf(*readFile, readField), view_->RowCellOf(*readFile)};
            if (read.cell < 0 || (readFile != &view_->Primary() && read.rowCell < 0)) {
              p.reads.clear();  // a field read by key: the row must be in the buffers
              break;
            }
            p.reads.push_back(read);
          }
        }
        continue;
      }
      p.field = &file->Stored().fields[static_cast<std::size_t>(field)];
      p.picture = columnPictures_[i];
      p.text = storage::IsText(p.field->type);
      auto held = std::find_if(held_.begin(), held_.end(), [file](const auto& h) { return h.first == file; });
      if (held == held_.end()) held = held_.insert(held_.end(), {file, RecordCopy(file->Stored())});
      p.held = held->second.data();  // a record's room stays where it is as held_ grows
    }
    computedColumns_.clear();
    for (std::size_t i = 0; i < cellPlan_.size(); ++i)
      if (cellPlan_[i].cell < 0) computedColumns_.push_back(i);
  }
}

void BrowseClass::FillRow(Row& r, ViewManager::PageRow& row, bool fieldsShown) {
  row.MarkInto(r.mark);
  if (!fieldsShown) {
    r.from.assign(row.cells, row.cells + row.width);
    r.plan = planSerial_;
  }
  r.cells.resize(columns_.size());
  // Columns showing a field the statement read take it from the cells; the
  // others (computed, or a field read by key) from the buffers, filled once.
  // The plans, the row's texts and its cells by pointer: a text written
  // does not make the loop read their vectors again.
  CellPlan* const plans = cellPlan_.data();
  std::string* const texts = r.cells.data();
  const SqlValue* const cells = row.cells;
  // With the fields' texts taken back, only the computed columns are walked.
  const std::size_t* const only = fieldsShown ? computedColumns_.data() : nullptr;
  const std::size_t columns = fieldsShown ? computedColumns_.size() : cellPlan_.size();
  for (std::size_t n = 0; n < columns; ++n) {
    const std::size_t i = only ? only[n] : n;
    CellPlan& p = plans[i];
    std::string& out = texts[i];
    if (p.cell < 0) {
      if (!p.reads.empty()) {
        if (const int k = KeptFor(p, row); k >= 0) {
          out = p.shownText[k];
          continue;
        }
      }
      if (p.reads.empty() || row.Filled() || ViewManager::MarkingUnread()) {
        // (Whole while the fields left unread are marked: a column reading
        // one it does not name shows the mark.)
        row.Fill();
      } else {
        // The column reads the fields it names only: those alone go to the
        // buffers (the read leaves its last row in them whole, as ever).
        const auto& named = columnReads_[i];
        for (std::size_t f = 0; f < p.reads.size(); ++f) {
          const auto& [file, field] = named[f];
          const storage::FieldDesc& d = file->Stored().fields[static_cast<std::size_t>(field)];
          const bool missing = MissingIn(row, p.reads[f].rowCell);
          const SqlValue& v = cells[p.reads[f].cell];
          if (storage::IsText(d.type))
            d.setText(file->Buffer(), missing ? std::string_view() : std::string_view(std::get<std::string>(v)));
          else
            d.setInt(file->Buffer(), missing ? 0 : std::get<std::int64_t>(v));
        }
      }
      out = columns_[i]();
      if (!p.reads.empty()) Keep(p, row, out);
      continue;
    }
    const storage::FieldDesc& f = *p.field;
    const SqlValue& v = cells[p.cell];
    // A missing joined row's fields are blank, as its buffer then is.
    const bool missing = p.rowCell >= 0 && std::get<std::int64_t>(cells[p.rowCell]) == 0;
    if (p.text) {
      const std::string_view t = missing ? std::string_view() : std::string_view(std::get<std::string>(v));
      // A text of no more bytes than the field has characters is held as it is.
      if (t.size() <= static_cast<std::size_t>(f.size)) {
        if (!p.picture) {
          out.assign(text::Clip(t));
        } else if (p.picture->kind() == Picture::Kind::Text) {
          // A text picture only cuts and pads the text: formatting it costs
          // no more than copying a kept text, so none is kept for it.
          FormatInto(out, t, *p.picture);
        } else if (p.shown && p.shownFrom == t) {
          out = p.shownText[0];
        } else {
          FormatInto(out, t, *p.picture);
          p.shown = 1;
          p.shownFrom.assign(t);
          p.shownText[0] = out;
        }
        continue;
      }
      // The value held as the buffer would hold it, then formatted as the column formats the buffer's.
      f.setText(p.held, t);
      p.shown = 0;
      FieldCellText(out, f, p.picture, p.held);
      continue;
    }
    // A number's text depends on the number only.
    const std::int64_t number = missing ? 0 : std::get<std::int64_t>(v);
    int k = 0;
    while (k < p.shown && p.shownNumber[k] != number) ++k;
    if (k < p.shown) {
      out = p.shownText[k];
      continue;
    }
    f.setInt(p.held, number);
    FieldCellText(out, f, p.picture, p.held);
    // The oldest of the numbers kept gives way.
    k = p.nextShown;
    p.nextShown = (k + 1) % CellPlan::kShown;
    p.shown = std::max(p.shown, k + 1);
    p.shownNumber[k] = number;
    p.shownText[k] = out;
  }
  CheckUnread(r);
}

int BrowseClass::KeptFor(const CellPlan& p, const ViewManager::PageRow& row) {
  const std::size_t n = p.reads.size();
  for (int k = 0; k < p.shown; ++k) {
    const SqlValue* kept = p.keptValues.data() + static_cast<std::size_t>(k) * 2 * n;
    bool same = true;
    for (std::size_t f = 0; same && f < n; ++f) {
      const CellPlan::Read& read = p.reads[f];
      const bool missing = MissingIn(row, read.rowCell);
      same = std::get<std::int64_t>(kept[2 * f]) == std::int64_t{missing} &&
             (missing || kept[2 * f + 1] == row.cells[read.cell]);
    }
    if (same) return k;
  }
  return -1;
}

void BrowseClass::Keep(CellPlan& p, const ViewManager::PageRow& row, const std::string& text) {
  const std::size_t n = p.reads.size();
  p.keptValues.resize(CellPlan::kShown * 2 * n);
  const int k = p.nextShown;
  p.nextShown = (k + 1) % CellPlan::kShown;
  p.shown = std::max(p.shown, k + 1);
  SqlValue* kept = p.keptValues.data() + static_cast<std::size_t>(k) * 2 * n;
  for (std::size_t f = 0; f < n; ++f) {
    const CellPlan::Read& read = p.reads[f];
    const bool missing = MissingIn(row, read.rowCell);
    kept[2 * f] = std::int64_t{missing};
    if (!missing) kept[2 * f + 1] = row.cells[read.cell];
  }
  p.shownText[k] = text;
}

namespace {

// Whether a slot of the ring holds the row of position given up under plan.
bool Holds(const BrowseClass::Row& slot, std::uint64_t plan, std::int64_t position) {
  return !slot.from.empty() && slot.plan == plan && std::get<std::int64_t>(slot.from[0]) == position;
}

}  // namespace

void BrowseClass::GiveUp(std::vector<Row>& rows, GivenRows* given) {
  // Only a view's rows are kept; a page or two of them.
  if (!view_) return rows.clear();
  if (given) given->clear();
  const std::size_t room = 2 * rows.size() + 64;
  if (given_.size() < room) {
    given_.resize(room);
    givenAt_.reserve(room);
  }
  for (Row& r : rows) {
    const std::size_t at = givenNext_;
    givenNext_ = (givenNext_ + 1) % given_.size();
    Row& slot = given_[at];
    if (!slot.from.empty()) {
      // The row given up longest ago gives way; its room is kept.
      const auto it = givenAt_.find(std::get<std::int64_t>(slot.from[0]));
      if (it != givenAt_.end() && it->second == at) givenAt_.erase(it);
      if (spare_.size() < room) spare_.push_back(std::move(slot));
    }
    slot = std::move(r);
    // (A later row of the same position takes its place.) A position given
    // up again, as a tab chosen again gives up its rows, finds its entry
    // left in place and writes over it: nothing is made or freed.
    if (!slot.from.empty() && slot.plan == planSerial_) givenAt_[std::get<std::int64_t>(slot.from[0])] = at;
    if (given) given->emplace_back(at, slot.from.empty() ? 0 : std::get<std::int64_t>(slot.from[0]));
  }
  rows.clear();
  // Entries left behind by rows taken back are dropped once they outnumber
  // the slots a few times over.
  if (givenAt_.size() > 4 * given_.size())
    std::erase_if(givenAt_, [this](const auto& entry) { return !Holds(given_[entry.second], planSerial_, entry.first); });
}

std::vector<BrowseClass::Row> BrowseClass::TakeBack(const GivenRows& given,
                                                    std::initializer_list<std::vector<Row>*> reads) {
  std::vector<Row> back(given.size());
  for (std::size_t i = 0; i < given.size(); ++i) {
    const auto [at, position] = given[i];
    Row& slot = given_[at];
    if (!slot.from.empty() && std::get<std::int64_t>(slot.from[0]) == position) {
      if (const auto it = givenAt_.find(position); it != givenAt_.end() && it->second == at) givenAt_.erase(it);
      back[i] = std::move(slot);
      slot.from.clear();
      continue;
    }
    // Taken by a read: its row of that position (made from the same cells,
    // or from the row as it is now).
    for (std::vector<Row>* read : reads) {
      const auto it = std::find_if(read->begin(), read->end(), [&](const Row& r) {
        return !r.from.empty() && std::get<std::int64_t>(r.from[0]) == position;
      });
      if (it == read->end()) continue;
      back[i] = std::move(*it);
      it->from.clear();
      break;
    }
  }
  return back;
}

bool BrowseClass::TakeGiven(Row& out, const ViewManager::PageRow& row) {
  // An entry whose slot no longer holds its row (taken back since) is left
  // for the position's next give-up to write over.
  if (const auto it = givenAt_.find(std::get<std::int64_t>(row.cells[0]));
      it != givenAt_.end() && Holds(given_[it->second], planSerial_, it->first)) {
    Row& slot = given_[it->second];
    const bool same = slot.plan == planSerial_ && slot.from.size() == row.width &&
                      std::equal(slot.from.begin(), slot.from.end(), row.cells);
    out = std::move(slot);
    slot.from.clear();
    return same;
  }
  if (!spare_.empty()) {
    out = std::move(spare_.back());
    spare_.pop_back();
  }
  return false;
}

int BrowseClass::ReadInto(std::vector<Row>& out, int count, bool backward, const ViewMark* from, bool atOrAfter) {
  SelectFields();
  // A computed text is kept for the rows of one read only: what else it
  // depends on (the nouns in use, the date) may change between reads.
  for (CellPlan& p : cellPlan_)
    if (!p.reads.empty()) p.shown = p.nextShown = 0;
  if (view_)
    return view_->ReadCells(count, backward, from, atOrAfter, [&](ViewManager::PageRow& row) {
      PlanCells();
      Row& r = out.emplace_back();
      FillRow(r, row, TakeGiven(r, row));
      return true;
    });
  return source_.Read(count, backward, from, atOrAfter, [&](const ViewMark& m) {
    out.push_back(MakeRow(m));
    return true;
  });
}

bool BrowseClass::ReadFailed(int got) {
  if (got >= 0) return false;
  if (view_) {
    // The file layer's read message, with the storage's reason.
    FileManager& fm = view_->Primary();
    storage::Error e;
    e.code = static_cast<storage::ErrorCode>(fm.GetError());
    e.text = fm.GetErrorText();
    fm.ReportStorageError(FileManager::Op::Read, e);
  }
  return true;
}

bool BrowseClass::ReadPage(int count, bool backward, const ViewMark* from, bool atOrAfter, GivenRows* given) {
  // The rows shown stay when the read fails: a view's are taken back from
  // where they were given up (no copy of the page each read), a queue's
  // kept as they were.
  if (!view_) {
    std::vector<Row> shown = rows_;
    GiveUp(rows_);
    if (!ReadFailed(ReadInto(rows_, count, backward, from, atOrAfter))) return true;
    rows_ = std::move(shown);
    return false;
  }
  GivenRows own;
  GivenRows& gave = given ? *given : own;
  GiveUp(rows_, &gave);
  if (!ReadFailed(ReadInto(rows_, count, backward, from, atOrAfter))) return true;
  std::vector<Row> read = std::move(rows_);
  rows_ = TakeBack(gave, {&read});
  GiveUp(read);
  gave.clear();
  return false;
}

void BrowseClass::ResetFromStart() {
  loaded_ = true;
  const int page = Page();
  if (!ReadPage(page, false, nullptr, false)) return;
  place_ = {true, static_cast<int>(rows_.size()) < page};
  selected_ = rows_.empty() ? 0 : 1;
  ShowPage();
}

void BrowseClass::ResetFromEnd() {
  loaded_ = true;
  const int page = Page();
  if (!ReadPage(page, true, nullptr, false)) return;
  place_ = {static_cast<int>(rows_.size()) < page, true};
  std::reverse(rows_.begin(), rows_.end());
  selected_ = static_cast<int>(rows_.size());
  ShowPage();
}

void BrowseClass::ResetFromMark(const ViewMark& mark) {
  if (ReadAtMark(mark)) ShowPage();
}

bool BrowseClass::ReadAtMark(const ViewMark& mark) {
  loaded_ = true;
  const int page = Page();
  // The mark may be a row of the page given up here.
  const ViewMark at = mark;
  // A queue's rows are kept as they were; a view's given up by the read.
  std::vector<Row> shown;
  if (!view_) shown = rows_;
  GivenRows given;
  if (!ReadPage(page, false, &at, true, &given)) return false;
  const int missing = page - static_cast<int>(rows_.size());
  // What stands before the page is known only when it was read.
  place_.first = false;
  place_.last = missing > 0;
  int firstAfter = 1;
  if (missing > 0) {
    // Near the end: the page is filled with the rows before.
    const ViewMark back = rows_.empty() ? at : rows_.front().mark;
    std::vector<Row> before;
    if (ReadFailed(ReadInto(before, missing, true, &back, false))) {
      if (view_) {
        std::vector<Row> read = std::move(rows_);
        rows_ = TakeBack(given, {&read, &before});
        GiveUp(read);
        GiveUp(before);
      } else {
        GiveUp(rows_);
        rows_ = std::move(shown);
      }
      return false;
    }
    std::reverse(before.begin(), before.end());
    place_.first = static_cast<int>(before.size()) < missing;
    firstAfter = static_cast<int>(before.size()) + 1;
    rows_.insert(rows_.begin(), std::make_move_iterator(before.begin()), std::make_move_iterator(before.end()));
  }
  selected_ = rows_.empty() ? 0 : std::min<int>(firstAfter, static_cast<int>(rows_.size()));
  return true;
}

void BrowseClass::ResetFromBuffer() { ResetFromMark(source_.CurrentMark()); }

void BrowseClass::SetSelection(int row) {
  selected_ = rows_.empty() ? 0 : std::clamp(row, 1, static_cast<int>(rows_.size()));
  if (wm_.Win) wm_.Win->Set(list_, ui::Prop::Selected, std::int64_t{selected_});
}

void BrowseClass::ScrollOne(bool down) {
  if (rows_.empty()) return;
  if (down && selected_ < static_cast<int>(rows_.size())) return SetSelection(selected_ + 1);
  if (!down && selected_ > 1) return SetSelection(selected_ - 1);
  std::vector<Row> got;
  if (ReadFailed(ReadInto(got, 1, !down, down ? &rows_.back().mark : &rows_.front().mark, false))) return;
  if (got.empty()) {
    // Nothing past the page that way: it shows that end.
    (down ? place_.last : place_.first) = true;
    if (wm_.Win) ShowPlace(*wm_.Win);
    return;
  }
  const bool full = static_cast<int>(rows_.size()) >= Page();
  if (full) (down ? place_.first : place_.last) = false;
  if (down) {
    if (full) rows_.erase(rows_.begin());
    rows_.push_back(std::move(got.front()));
    selected_ = static_cast<int>(rows_.size());
  } else {
    if (full) rows_.pop_back();
    rows_.insert(rows_.begin(), std::move(got.front()));
    selected_ = 1;
  }
  ShowPage();
}

void BrowseClass::ScrollPage(bool down) {
  if (rows_.empty()) return;
  const int page = Page();
  std::vector<Row> got;
  if (ReadFailed(ReadInto(got, page, !down, down ? &rows_.back().mark : &rows_.front().mark, false))) return;
  // Fewer rows than a page that way: the page reaches that end.
  if (static_cast<int>(got.size()) < page) (down ? place_.last : place_.first) = true;
  if (got.empty()) {
    SetSelection(down ? static_cast<int>(rows_.size()) : 1);
    if (wm_.Win) ShowPlace(*wm_.Win);
    return;
  }
  const int keep = std::max(0, std::min<int>(static_cast<int>(rows_.size()), page - static_cast<int>(got.size())));
  // Rows left the page on the other side.
  if (keep < static_cast<int>(rows_.size())) (down ? place_.first : place_.last) = false;
  if (down) {
    std::vector<Row> next(std::make_move_iterator(rows_.end() - keep), std::make_move_iterator(rows_.end()));
    for (Row& r : got) next.push_back(std::move(r));
    rows_ = std::move(next);
  } else {
    std::reverse(got.begin(), got.end());
    for (int i = 0; i < keep; ++i) got.push_back(std::move(rows_[static_cast<std::size_t>(i)]));
    rows_ = std::move(got);
  }
  selected_ = std::clamp(selected_, 1, static_cast<int>(rows_.size()));
  ShowPage();
}

void BrowseClass::ScrollEnd(bool bottom) { bottom ? ResetFromEnd() : ResetFromStart(); }

void BrowseClass::ScrollDrag(int percent) {
  if (percent <= 0) return ResetFromStart();
  if (percent >= 100) return ResetFromEnd();
  StepClass* step = current_ ? sorts_[static_cast<std::size_t>(current_ - 1)].step : nullptr;
  SqlValue v;
  if (step && step->ValueAt(percent, *this, v)) {
    place_.at = percent;
    ResetFromMark(ViewMark{{v}, 0});
  }
}

bool BrowseClass::FetchRow(bool hold) {
  bool ok = selected_ >= 1 && selected_ <= static_cast<int>(rows_.size());
  if (ok) {
    const std::int64_t pos = rows_[static_cast<std::size_t>(selected_ - 1)].mark.position;
    ok = source_.Reget(pos);
    if (ok && hold && view_) {
      FileManager& fm = view_->Primary();
      ok = fm.File().hold(HoldSeconds);
      if (ok && !view_->Reget(pos)) {
        fm.Release();
        ok = false;
      }
    }
  }
  if (!ok && selected_ >= 1) ui::MESSAGE(kBusyText, kBusyCaption, ui::MessageIcon::Exclamation);
  return ok;
}

BYTE BrowseClass::Ask(BYTE request) {
  if (ViewMode() || !UpdateProcedure || !view_) return Response::Cancelled;
  if (request != Request::Insert && rows_.empty()) return Response::Cancelled;
  FileManager& fm = view_->Primary();
  ViewMark place = selected_ >= 1 ? rows_[static_cast<std::size_t>(selected_ - 1)].mark : ViewMark{};
  BYTE response = Response::Cancelled;
  for (;;) {
    if (request == Request::Insert) {
      fm.PrimeRecord();
    } else if (!FetchRow(true)) {
      return Response::Cancelled;
    }
    VCRREQUEST = 0;
    if (UpdateHooks) UpdateHooks->BeforeUpdate(request);
    response = CallWithRequest(request, UpdateProcedure);
    if (UpdateHooks) UpdateHooks->AfterUpdate(response);
    fm.Release();
    const LONG vcr = VCRREQUEST;
    VCRREQUEST = 0;
    if (response == Response::Completed && request != Request::Delete) place = view_->MarkOfBuffer(fm.Position());
    if (vcr == 0 || request == Request::Delete) break;
    // The form asks for the neighbouring row: the list moves and the form opens on it.
    if (response == Response::Completed && request != Request::Insert) ResetFromMark(place);
    if (vcr == VCR::Forward) ScrollOne(true);
    else if (vcr == VCR::Backward) ScrollOne(false);
    else if (vcr == VCR::PageDown) ScrollPage(true);
    else if (vcr == VCR::PageUp) ScrollPage(false);
    if (request == Request::Insert) continue;
    place = selected_ >= 1 ? rows_[static_cast<std::size_t>(selected_ - 1)].mark : place;
  }
  // The list is read again and stays on the inserted or changed row.
  if (!place.empty())
    ResetFromMark(place);
  else
    ResetFromStart();
  return response;
}

void BrowseClass::TakeSelect() {
  if (!SelectMode() || selected_ < 1) return;
  if (!source_.Reget(rows_[static_cast<std::size_t>(selected_ - 1)].mark.position)) return;
  wm_.SetResponse(Response::Completed);
  if (wm_.Win) wm_.Win->Post(ui::EventKind::CloseWindow);
}

int BrowseClass::ReadAll(const std::function<bool()>& each) {
  SelectFields();
  int total = 0;
  ViewMark last;
  bool more = true;
  while (more) {
    int got = source_.Read(500, false, last.empty() ? nullptr : &last, false, [&](const ViewMark& m) {
      last = m;
      ++total;
      if (!each()) {
        more = false;
        return false;
      }
      return true;
    });
    if (got < 500) more = false;
  }
  return total;
}

// The list's scroll bar shows where the page stands among all the rows of
// the view, from what the page reads already tell: its thumb at the top
// while no row stands before the page, at the bottom while none stands
// after it, where it was dragged to otherwise; no place of its own when the
// page holds every row. Nothing is counted, so a page costs no more.
void BrowseClass::ShowPlace(ui::Window& w) {
  constexpr int kSpan = 10;
  std::vector<int> thumb{-1, 100};
  if (!rows_.empty() && !(place_.first && place_.last))
    thumb = {place_.first ? 0 : place_.last ? 100 : place_.at, kSpan};
  w.Set(list_, ui::Prop::Thumb, thumb);
}

void BrowseClass::ShowPage() {
  ui::Window* w = wm_.Win;
  if (!w) return;
  // Written over the rows of a page the list no longer shows, when the
  // window has one back: their cells' room is used again.
  std::vector<ui::ListRow> out = w->SpareRows(list_);
  out.resize(rows_.size());
  for (std::size_t i = 0; i < rows_.size(); ++i) {
    const ui::Colour back = (i % 2 == 0) ? Colours.oddRow : Colours.evenRow;
    const std::vector<std::string>& texts = rows_[i].cells;
    std::vector<ui::Cell>& cells = out[i].cells;
    cells.resize(texts.size());
    const ui::Colour text = RowColours ? Colours.text : ui::None, rowBack = RowColours ? back : ui::None;
    const ui::Colour selectedText =
        !RowColours ? ui::None : Colours.selectedText != ui::None ? Colours.selectedText : back;
    const ui::Colour selectedBack =
        !RowColours ? ui::None : Colours.selectedBackground != ui::None ? Colours.selectedBackground : back;
    // Walked by pointer: the cells written do not make the loop read the
    // vectors' bounds again for every cell.
    const std::string* from = texts.data();
    ui::Cell* const end = cells.data() + cells.size();
    for (ui::Cell* c = cells.data(); c != end; ++c, ++from) {
      // Every part of the cell written, as a new cell has it (the text over its room).
      static_assert(sizeof(ui::Cell) == 2 * sizeof(std::string) + 6 * sizeof(int), "a cell's parts are all written here");
      ui::Cell& cell = *c;
      cell.text.assign(*from);
      cell.textColour = text;
      cell.background = rowBack;
      cell.selectedText = selectedText;
      cell.selectedBackground = selectedBack;
      cell.style = 0;
      cell.icon.clear();
    }
  }
  // Shaped first, so that the control is sent the page once.
  ShapeShown(out);
  w->SetRows(list_, std::move(out));
  w->Set(list_, ui::Prop::Selected, std::int64_t{selected_});
  ShowPlace(*w);
  const bool empty = rows_.empty();
  // A button's state is the window's own (the user does not change it): it
  // is sent when it changes, not again with every page.
  auto state = [w](ui::ControlId c, ui::Prop p, bool on) {
    if (c && (p == ui::Prop::Hide ? w->Hidden(c) : w->Disabled(c)) != on) w->Set(c, p, on);
  };
  state(ReportControl, ui::Prop::Disable, empty);
  state(SelectControl, ui::Prop::Hide, !SelectMode());
  state(SelectControl, ui::Prop::Disable, empty || !SelectMode());
  if (ViewMode()) {
    for (ui::ControlId c : {InsertControl, ChangeControl, DeleteControl}) state(c, ui::Prop::Disable, true);
  } else {
    // An empty list has no row to change or delete.
    for (ui::ControlId c : {ChangeControl, DeleteControl}) state(c, ui::Prop::Disable, empty);
  }
}

bool BrowseClass::LocatorKey(int key) {
  if (!current_) return false;
  LocatorClass* l = sorts_[static_cast<std::size_t>(current_ - 1)].locator;
  return l && l->TakeKey(key);
}

int BrowseClass::TakeEvent() {
  ui::Window* w = wm_.Win;
  if (!w) return Level::Benign;
  const ui::Event& e = w->Current();
  const ui::ControlId field = e.control;
  if (e.kind == ui::EventKind::Selected) TypedAlerts(field == list_ && list_);
  if (field == list_ && list_) {
    switch (e.kind) {
      case ui::EventKind::NewSelection:
        selected_ = std::clamp<int>(e.hasValue ? static_cast<int>(e.value) : w->Selected(list_), 0,
                                    static_cast<int>(rows_.size()));
        return Level::Notify;
      case ui::EventKind::Accepted:
        if (e.key == ui::key::MouseLeft2 || e.key == ui::key::Enter) {
          if (e.hasValue) selected_ = std::clamp<int>(static_cast<int>(e.value), 0, static_cast<int>(rows_.size()));
          if (SelectMode()) TakeSelect();
          else if (ChangeControl && !ViewMode()) Ask(Request::Change);
        }
        return Level::Notify;
      case ui::EventKind::ScrollUp: ScrollOne(false); return Level::Notify;
      case ui::EventKind::ScrollDown: ScrollOne(true); return Level::Notify;
      case ui::EventKind::PageUp: ScrollPage(false); return Level::Notify;
      case ui::EventKind::PageDown: ScrollPage(true); return Level::Notify;
      case ui::EventKind::ScrollTop: ScrollEnd(false); return Level::Notify;
      case ui::EventKind::ScrollBottom: ScrollEnd(true); return Level::Notify;
      case ui::EventKind::ScrollDrag: ScrollDrag(static_cast<int>(e.value)); return Level::Notify;
      default: break;
    }
  }
  if (e.kind == ui::EventKind::AlertKey && (field == list_ || field == 0)) {
    switch (e.key) {
      case ui::key::Insert: if (InsertControl && !ViewMode()) Ask(Request::Insert); return Level::Notify;
      case ui::key::CtrlEnter: if (ChangeControl && !ViewMode()) Ask(Request::Change); return Level::Notify;
      case ui::key::Delete: if (DeleteControl && !ViewMode()) Ask(Request::Delete); return Level::Notify;
      case ui::key::Down: ScrollOne(true); return Level::Notify;
      case ui::key::Up: ScrollOne(false); return Level::Notify;
      case ui::key::PgDn: ScrollPage(true); return Level::Notify;
      case ui::key::PgUp: ScrollPage(false); return Level::Notify;
      default:
        if (LocatorKey(e.key)) return Level::Notify;
        break;
    }
  }
  if (e.kind == ui::EventKind::Accepted && field != 0) {
    if (field == InsertControl) { Ask(Request::Insert); return Level::Notify; }
    if (field == ChangeControl) { Ask(Request::Change); return Level::Notify; }
    if (field == DeleteControl) { Ask(Request::Delete); return Level::Notify; }
    if (field == SelectControl) { TakeSelect(); return Level::Notify; }
    if (field == ReportControl) {
      if (!rows_.empty() && ReportProcedure) ReportProcedure();
      Reset(true);
      return Level::Notify;
    }
    for (const SortOrder& s : sorts_)
      if (s.locator && s.locator->Control == field && current_ &&
          &s == &sorts_[static_cast<std::size_t>(current_ - 1)]) {
        s.locator->TakeAccepted(w->Value(field));
        return Level::Notify;
      }
  }
  if (e.kind == ui::EventKind::NewSelection && Sheet && field == Sheet) {
    if (ResetSort(false)) ResetFromStart();
    return Level::Benign;
  }
  return Level::Benign;
}

}  // namespace kvl
