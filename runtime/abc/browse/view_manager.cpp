// The view: statements built from the order, ranges and filters in the
// dialect of the primary table's store, read by that store.
#include "runtime/abc/browse/view_manager.h"

#include <algorithm>
#include <cstdint>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <unordered_map>
#include <utility>
#include <iterator>

#include "runtime/abc/files/record.h"
#include "runtime/core/text.h"
#include "runtime/storage/read_together.h"
#include "runtime/storage/statement.h"
#include "runtime/storage/table_access.h"
#include "runtime/storage/text_search_weight.h"

namespace kvl {

namespace {
// How much work a read without its index may do before the index takes over
// (about tens of thousands of rows walked: a few milliseconds); 0: none.
std::atomic<std::uint64_t> scanSteps{500000};
// The walk's share of a read the index is expected to answer with rows
// rows: steps a row of the index (a row the index gives costs a look-up of
// the table and its part of a sort, about a hundred steps of a walk: the walk
// may take a quarter of what the index would), and the least walk, which
// finds every row of a small table.
constexpr std::uint64_t kWalkStepsPerIndexRow = 30;
constexpr std::uint64_t kLeastWalkSteps = 20000;
// The fewest steps a walk takes a row (its next row, the condition, the test).
constexpr std::uint64_t kLeastStepsPerWalkedRow = 5;

// The steps the walk may take before the index takes over: none when the
// condition's rows lie spread over the walk (one in spacing rows) so thinly
// that the page's count of them is not expected within those steps, where
// the walk would only add its cost to the index's.
std::uint64_t WalkSteps(std::int64_t indexRows, std::int64_t spacing, int count) {
  const std::uint64_t most = scanSteps.load();
  if (indexRows < 0) return most;
  const std::uint64_t steps =
      std::min(most, std::max(kLeastWalkSteps, static_cast<std::uint64_t>(indexRows) * kWalkStepsPerIndexRow));
  if (spacing > 0 && static_cast<std::uint64_t>(std::max(count, 1)) * static_cast<std::uint64_t>(spacing) *
                             kLeastStepsPerWalkedRow > steps)
    return 0;
  return steps;
}
}  // namespace

std::uint64_t ViewManager::SetScanSteps(std::uint64_t steps) { return scanSteps.exchange(steps); }

namespace {

std::string Ident(std::string_view name) { return "\"" + std::string(name) + "\""; }

// The label without a leading "PRE:" when PRE is the table's prefix.
std::string_view StripPrefix(std::string_view label, const storage::TableDesc& t) {
  auto colon = label.find(':');
  if (colon == std::string_view::npos) return label;
  std::string_view pre = label.substr(0, colon);
  if (text::Fold(pre) != text::Fold(t.prefix)) return {};
  return label.substr(colon + 1);
}

// On in builds without NDEBUG and in processes started with KAVREL_MARK_UNREAD.
std::atomic<bool>& UnreadMarking() {
  static std::atomic<bool> on{[] {
#ifndef NDEBUG
    return true;
#else
    const char* v = std::getenv("KAVREL_MARK_UNREAD");
    return v && *v && *v != '0';
#endif
  }()};
  return on;
}

// The fields of rec a page did not read (mask 0): blank, or the unread mark.
void LeaveUnread(const storage::TableDesc& t, void* rec, const std::vector<char>& read, bool mark) {
  for (std::size_t i = 0; i < t.fields.size(); ++i) {
    if (read[i]) continue;
    const storage::FieldDesc& f = t.fields[i];
    if (storage::IsText(f.type))
      f.setText(rec, mark ? ViewManager::kUnreadText : "");
    else
      f.setInt(rec, mark ? ViewManager::UnreadNumber(f) : 0);
  }
}

}  // namespace

void ViewManager::MarkUnread(bool on) { UnreadMarking() = on; }

std::int64_t ViewManager::UnreadNumber(const storage::FieldDesc& f) {
  switch (f.type) {
    case storage::FieldType::Byte: return 0x5A;
    case storage::FieldType::Short:
    case storage::FieldType::UShort: return 0x5A5A;
    case storage::FieldType::Decimal: {
      std::int64_t nines = 0;
      for (int i = 0; i < f.digits; ++i) nines = nines * 10 + 9;
      return nines;
    }
    default: return 0x5A5A5A5A;
  }
}

namespace {
std::mutex unreadLock;
ViewManager::UnreadHandler& UnreadHandlerInUse() {
  static ViewManager::UnreadHandler handler;
  return handler;
}
}  // namespace

ViewManager::UnreadHandler ViewManager::OnUnreadMark(UnreadHandler handler) {
  std::lock_guard<std::mutex> lock(unreadLock);
  std::swap(UnreadHandlerInUse(), handler);
  return handler;
}

void ViewManager::UnreadMarkSeen(const std::string& what) {
  UnreadHandler handler;
  {
    std::lock_guard<std::mutex> lock(unreadLock);
    handler = UnreadHandlerInUse();
  }
  if (handler) return handler(what);
  std::fprintf(stderr, "Kavrel: %s\n", what.c_str());
  std::abort();
}
bool ViewManager::MarkingUnread() { return UnreadMarking(); }

bool OpenTopBound(const SqlValue& high) {
  const auto* s = std::get_if<std::string>(&high);
  if (!s) return false;
  const std::string_view t = text::Clip(*s);
  if (t.empty()) return false;
  for (std::size_t i = 0; i < t.size();) {
    const auto b = static_cast<unsigned char>(t[i]);
    if (b == 0xFF) {  // the single-byte sentinel, not converted
      ++i;
      continue;
    }
    // U+00FF and above: C3 BF, or a lead byte of a higher code point.
    if (b < 0xC3 || (b == 0xC3 && (i + 1 >= t.size() || static_cast<unsigned char>(t[i + 1]) != 0xBF))) return false;
    i += std::max<std::size_t>(1, text::CharLen(t, i));
  }
  return true;
}

std::string ContainsColumn(const storage::FieldDesc& field, std::string_view alias) {
  std::string column = std::string(alias) + ".\"" + std::string(field.column) + "\"";
  return storage::IsText(field.type) ? column : "CAST(" + column + " AS TEXT)";
}

SqlCondition ContainsCondition(const storage::SqlDialect& dialect, const std::string& column, std::string_view t,
                               bool anywhere, const storage::TextSearchIndex* index) {
  SqlCondition c;
  std::vector<std::string> values;
  c.sql = dialect.contains(column, t, anywhere, values, index);
  c.values.assign(std::make_move_iterator(values.begin()), std::make_move_iterator(values.end()));
  if (index) {
    std::vector<std::string> scanValues;
    std::string scan = dialect.containsInOrder(column, t, anywhere, scanValues, *index);
    if (scan != c.sql) {
      c.scanSql = std::move(scan);
      c.scanValues.assign(std::make_move_iterator(scanValues.begin()), std::make_move_iterator(scanValues.end()));
    }
    if (anywhere) {
      c.orderAs = dialect.orderedAs(column, t, *index);
      if (!c.orderAs.empty()) c.orderOf = dialect.folded(column);
    }
  }
  return c;
}

struct ViewManager::Join {
  FileManager* file;
  const storage::KeyDesc* key;
  std::vector<storage::LinkDesc> links;
  int parent = -1;           // the join the links come from; -1: the primary
  bool inStatement = false;  // outer-joined in the page statement (set at each read)
  bool found = false;        // the row last loaded was there
  std::vector<char> selected;  // fields selected (see Select)
  bool every = false;          // the table selected whole
};

// What a page reads: the fields of each table (masks: 1 read; empty: every
// field), the statement's columns and the cells of a row.
struct ViewManager::Plan {
  unsigned version = 0;
  bool everyField = false;
  std::vector<bool> inStatement;
  std::vector<int> primary;  // fields read, in record order
  std::vector<char> primaryMask;
  std::vector<std::vector<int>> joined;  // of the joins in the statement
  std::vector<std::vector<char>> joinedMask;
  // Each join's key fields that equal a number of its parent already among
  // the cells (field, that cell): taken from there when the row is found.
  std::vector<std::vector<std::pair<int, int>>> joinedFromParent;
  std::string columns;
  std::vector<storage::Cell> shape;
  // Where each field stands among a row's cells (-1: not read): the
  // primary's, and each join's (empty for a join not in the statement).
  std::vector<int> primaryCell;
  std::vector<std::vector<int>> joinedCell;
  // Each join's position (-1: not in the statement), followed by its change
  // counter when the join is read whole (its mask empty). A row read in part
  // is not written back, so its counter is left unread (see
  // TableAccess::restoreInPart).
  std::vector<int> joinedRowCell;
  RecordCopy scratch;  // a primary record a mark's values are held in as the buffer holds them
  // The tables the statements name (the primary, then the joins in the
  // statement, as the store names them now), the FROM clause written for
  // them and the statements written, by shape of read.
  std::string tables;
  std::string from;
  std::unordered_map<std::string, std::string> statements;
};

// One read of a page: the places after the mark, tightest first (leading
// order values equal and the next one beyond), each a sub-read of its own.
struct ViewManager::Page {
  struct Step {
    int equal;      // leading values held equal
    bool position;  // then the stored position beyond
    bool inclusive;
  };
  bool backward = false;
  const ViewMark* from = nullptr;
  int marked = 0;  // the mark's values in use
  std::vector<Step> steps;
  int chunk = 0;
  bool limitBound = false;  // the count a value of the statement (a step read on its own)
  std::string table;  // the primary, qualified
  std::string where;  // the conditions every read shares
  std::vector<SqlValue> whereValues;
  std::vector<std::pair<std::string, std::string>> orderAs;  // the order's columns read another way (Where)
};

struct ViewManager::Range {
  int field;
  ValueFn low, high;  // high empty: held to low
};

struct ViewManager::Filter {
  FilterPtr sql;
  std::function<bool()> predicate;
  // The condition as written for the columns of columnsSerial_ keptFor (0:
  // none); only a filter that writes the same for the same columns is kept.
  SqlCondition kept;
  unsigned keptFor = 0;
  // Checked on each row read (a predicate, or SQL that is only a pre-filter).
  bool rowCheck() const { return predicate || (sql && !sql->Exact()); }
  bool passes() const { return predicate ? predicate() : (!sql || sql->Exact() || sql->Matches()); }
};

ViewManager::ViewManager(FileManager& primary) : primary_(primary) {
  const auto& keys = primary.Stored().keys;
  if (!keys.empty()) SetOrder(keys[0]);
}

ViewManager::~ViewManager() = default;

void ViewManager::AddJoin(FileManager& related, const storage::KeyDesc& key, std::vector<storage::LinkDesc> links) {
  joins_.push_back(std::make_unique<Join>(Join{&related, &key, std::move(links), -1, false, false, {}, false}));
  ++planVersion_;
}

bool ViewManager::AddJoin(FileManager& related, const storage::KeyDesc& key, std::vector<storage::LinkDesc> links,
                          const FileManager& through) {
  for (std::size_t i = 0; i < joins_.size(); ++i)
    if (joins_[i]->file == &through) {
      joins_.push_back(std::make_unique<Join>(Join{&related, &key, std::move(links), static_cast<int>(i), false, false, {}, false}));
      ++planVersion_;
      return true;
    }
  return false;
}

namespace {

// The statements written for an order (its fields, directions and the key
// whose rule on letter case they follow) are kept under this.
std::string StatementOrderKey(const storage::KeyDesc* key, const std::vector<OrderPart>& order) {
  std::string k = std::to_string(reinterpret_cast<std::uintptr_t>(key)) + ':';
  for (const OrderPart& p : order) k += std::to_string(p.field) + (p.descending ? "d," : "a,");
  return k;
}

}  // namespace

void ViewManager::SetOrder(const storage::KeyDesc& key) {
  key_ = &key;
  ++planVersion_;
  orderBy_[0].clear();
  orderBy_[1].clear();
  order_.clear();
  for (const storage::KeyPart& p : key.parts) order_.push_back({p.field, p.descending});
  orderKey_ = StatementOrderKey(key_, order_);
}

bool ViewManager::SetOrder(std::string_view expression) {
  std::vector<OrderPart> parts;
  std::size_t i = 0;
  while (i <= expression.size()) {
    std::size_t e = expression.find(',', i);
    if (e == std::string_view::npos) e = expression.size();
    std::string_view item = text::Clip(text::TrimLeft(expression.substr(i, e - i)));
    i = e + 1;
    if (item.empty()) {
      if (e >= expression.size()) break;
      continue;
    }
    bool desc = false;
    if (item.front() == '-' || item.front() == '+') {
      desc = item.front() == '-';
      item = text::TrimLeft(item.substr(1));
    }
    int f = FindPrimaryField(item);
    if (f < 0) return false;
    parts.push_back({f, desc});
  }
  if (parts.empty()) return false;
  order_ = std::move(parts);
  ++planVersion_;
  orderBy_[0].clear();
  orderBy_[1].clear();
  key_ = nullptr;
  // An order that is exactly a key's reads through that key's index.
  for (const storage::KeyDesc& k : primary_.Stored().keys) {
    if (k.parts.size() != order_.size()) continue;
    bool same = true;
    for (std::size_t j = 0; j < order_.size(); ++j)
      same = same && k.parts[j].field == order_[j].field && k.parts[j].descending == order_[j].descending;
    if (same && !k.excludeBlank) key_ = &k;
  }
  orderKey_ = StatementOrderKey(key_, order_);
  return true;
}

void ViewManager::AddRange(int field, ValueFn value) {
  ranges_.push_back(std::make_unique<Range>(Range{field, std::move(value), {}}));
  ++planVersion_;
}
void ViewManager::AddRange(int field, ValueFn low, ValueFn high) {
  ranges_.push_back(std::make_unique<Range>(Range{field, std::move(low), std::move(high)}));
  ++planVersion_;
}
void ViewManager::ClearRanges() {
  ranges_.clear();
  ++planVersion_;
}

bool ViewManager::Select(const FileManager& file, int field) {
  auto pick = [&](std::vector<char>& mask, const storage::TableDesc& t) {
    if (field < 0 || static_cast<std::size_t>(field) >= t.fields.size()) return false;
    mask.resize(t.fields.size(), 0);
    mask[static_cast<std::size_t>(field)] = 1;
    selecting_ = true;
    ++planVersion_;
    return true;
  };
  if (&file == &primary_) return pick(selectedPrimary_, primary_.Stored());
  bool any = false;
  for (const auto& j : joins_)
    if (j->file == &file) any = pick(j->selected, file.Stored()) || any;
  return any;
}

bool ViewManager::SelectEvery(const FileManager& file) {
  bool any = false;
  if (&file == &primary_) any = everyPrimary_ = true;
  for (const auto& j : joins_)
    if (j->file == &file) any = j->every = true;
  if (any) {
    selecting_ = true;
    ++planVersion_;
  }
  return any;
}

void ViewManager::SelectAll() {
  selecting_ = false;
  everyPrimary_ = false;
  selectedPrimary_.clear();
  for (const auto& j : joins_) {
    j->selected.clear();
    j->every = false;
  }
  ++planVersion_;
}

std::vector<char> ViewManager::FieldsRead(int join) const {
  if (!selecting_) return {};
  const bool primary = join < 0;
  if (primary ? everyPrimary_ : joins_[static_cast<std::size_t>(join)]->every) return {};
  const storage::TableDesc& t = primary ? primary_.Stored() : joins_[static_cast<std::size_t>(join)]->file->Stored();
  std::vector<char> mask = primary ? selectedPrimary_ : joins_[static_cast<std::size_t>(join)]->selected;
  mask.resize(t.fields.size(), 0);
  auto need = [&](int field) {
    if (field >= 0 && static_cast<std::size_t>(field) < mask.size()) mask[static_cast<std::size_t>(field)] = 1;
  };
  if (primary) {
    // The order makes the rows' marks; the ranges are checked on a row again.
    for (const OrderPart& p : order_) need(p.field);
    for (const auto& r : ranges_) need(r->field);
  }
  // The links of the joins hanging off this table: a join read by key takes
  // them from its buffer. A joined table's links to a join of the statement
  // are conditions of the statement only.
  for (std::size_t i = 0; i < joins_.size(); ++i)
    if (joins_[i]->parent == join && (join < 0 || !Joinable(i)))
      for (const storage::LinkDesc& l : joins_[i]->links) need(l.parentField);
  return mask;
}

bool ViewManager::Reads(const FileManager& file, int field) const {
  auto in = [&](const std::vector<char>& mask) {
    return mask.empty() || (field >= 0 && static_cast<std::size_t>(field) < mask.size() && mask[static_cast<std::size_t>(field)]);
  };
  if (&file == &primary_) return in(FieldsRead(-1));
  for (std::size_t i = 0; i < joins_.size(); ++i)
    if (joins_[i]->file == &file) return in(FieldsRead(static_cast<int>(i)));
  return false;
}

void ViewManager::SetFilter(const std::string& name, FilterPtr filter) {
  if (!filter) return ClearFilter(name);
  reported_ = false;
  // The same filter set again (a tab's ranges applied anew) keeps what was
  // written for it: it writes the same for the same columns or is written anew anyway.
  if (auto it = filters_.find(name); it != filters_.end() && it->second->sql == filter) return;
  filters_[name] = std::make_unique<Filter>(Filter{std::move(filter), {}, {}, 0});
}
void ViewManager::SetFilter(const std::string& name, std::function<bool()> predicate) {
  if (!predicate) return ClearFilter(name);
  filters_[name] = std::make_unique<Filter>(Filter{nullptr, std::move(predicate), {}, 0});
}
void ViewManager::ClearFilter(const std::string& name) { filters_.erase(name); }
bool ViewManager::HasFilter(const std::string& name) const { return filters_.count(name) != 0; }

void ViewManager::AddResetField(std::function<std::string()> value) {
  resetValues_.push_back(value());
  resetFields_.push_back(std::move(value));
}

bool ViewManager::ResetFieldsChanged() {
  bool changed = false;
  for (std::size_t i = 0; i < resetFields_.size(); ++i) {
    std::string v = resetFields_[i]();
    if (v != resetValues_[i]) {
      resetValues_[i] = std::move(v);
      changed = true;
    }
  }
  return changed;
}

int ViewManager::FindPrimaryField(std::string_view label) const {
  std::string_view l = StripPrefix(label, primary_.Desc());
  if (l.empty()) return -1;
  return primary_.Stored().findField(l);
}

const storage::FieldDesc* ViewManager::Field(std::string_view label) const {
  int f = FindPrimaryField(label);
  if (f >= 0) return &primary_.Stored().fields[f];
  for (const auto& j : joins_) {
    std::string_view l = StripPrefix(label, j->file->Desc());
    if (l.empty() || l.size() == label.size()) continue;
    int g = j->file->Stored().findField(l);
    if (g >= 0) return &j->file->Stored().fields[g];
  }
  return nullptr;
}

std::optional<std::string> ViewManager::Column(std::string_view label) const {
  int f = FindPrimaryField(label);
  if (f >= 0) return ColumnOf(f);
  if (!joinedInStatement_) return std::nullopt;
  for (std::size_t i = 0; i < joins_.size(); ++i) {
    std::string_view l = StripPrefix(label, joins_[i]->file->Desc());
    if (l.empty() || l.size() == label.size()) continue;
    const int g = joins_[i]->file->Stored().findField(l);
    if (g >= 0) return JoinedColumn(i, g);
  }
  return std::nullopt;
}

namespace {
std::string JoinAlias(std::size_t join) { return "j" + std::to_string(join); }
}  // namespace

bool ViewManager::Joinable(std::size_t join, const std::vector<std::string>* named) const {
  const Join& j = *joins_[join];
  if (primary_.UseFile() != Level::Benign || j.file->UseFile() != Level::Benign) return false;
  // A statement on the primary's store reads the joined table as the thread does.
  if (named ? (*named)[join].empty() : storage::tableIn(primary_.File(), j.file->File()).empty()) return false;
  if (j.parent >= 0 && !Joinable(static_cast<std::size_t>(j.parent), named)) return false;
  // Linked values compare in SQL as the buffers would hold them.
  const storage::TableDesc& from = j.parent < 0 ? primary_.Stored() : joins_[j.parent]->file->Stored();
  const storage::TableDesc& to = j.file->Stored();
  for (const storage::LinkDesc& l : j.links) {
    if (l.parentField < 0 || l.dependantField < 0) return false;
    const storage::FieldDesc& a = from.fields[static_cast<std::size_t>(l.parentField)];
    const storage::FieldDesc& b = to.fields[static_cast<std::size_t>(l.dependantField)];
    if (storage::IsText(a.type) != storage::IsText(b.type)) return false;
    if (!storage::IsText(a.type) &&
        ((a.type == storage::FieldType::Decimal) != (b.type == storage::FieldType::Decimal) || a.places != b.places))
      return false;
  }
  return true;
}

std::string ViewManager::JoinTable(std::size_t join) const {
  return storage::tableIn(primary_.File(), joins_[join]->file->File());
}

namespace {

// The rows (alias) of table `to` that key finds from the row (parent) of
// table `from`: each component equal to its linked field, compared as the
// key compares them; a component no link names is blank, or (leading
// only) free.
std::string KeyMatch(const storage::KeyDesc& key, const storage::TableDesc& to, const std::string& alias,
                     const storage::TableDesc& from, const std::string& parent,
                     const std::vector<storage::LinkDesc>& links, const storage::SqlDialect& dialect,
                     bool unlinkedFree) {
  std::string s;
  for (const storage::KeyPart& part : key.parts) {
    const storage::FieldDesc& f = to.fields[static_cast<std::size_t>(part.field)];
    const bool fold = storage::IsText(f.type) && !key.caseSensitive;
    std::string e = alias + "." + Ident(f.column);
    if (fold) e = dialect.folded(e);
    auto link = std::find_if(links.begin(), links.end(),
                             [&](const storage::LinkDesc& l) { return l.dependantField == part.field; });
    std::string other;
    if (link != links.end())
      other = parent + "." + Ident(from.fields[static_cast<std::size_t>(link->parentField)].column);
    else if (unlinkedFree)
      continue;
    else
      other = storage::IsText(f.type) ? "''" : "0";
    e += " = " + (fold ? dialect.foldedOperand(other) : other);
    s += (s.empty() ? "" : " AND ") + e;
  }
  if (key.excludeBlank) {
    std::string blank;
    for (const storage::KeyPart& part : key.parts) {
      const storage::FieldDesc& f = to.fields[static_cast<std::size_t>(part.field)];
      blank += (blank.empty() ? "" : " OR ") + alias + "." + Ident(f.column) + (storage::IsText(f.type) ? " <> ''" : " <> 0");
    }
    if (!blank.empty()) s += (s.empty() ? "(" : " AND (") + blank + ")";
  }
  return s.empty() ? std::string("1 = 1") : s;
}

std::string HeldAlias(std::size_t relation, std::size_t step) {
  return "h" + std::to_string(relation) + "s" + std::to_string(step);
}

}  // namespace

// The row of join i for the primary's row (alias m): the key's
// components equal to the linked fields and blank where unlinked, compared
// as the key compares them; of a key with duplicates, the first row by
// stored position (as a read by key finds it).
std::string ViewManager::JoinOn(std::size_t join) const {
  const Join& j = *joins_[join];
  const std::string self = JoinAlias(join);
  const std::string parent = j.parent < 0 ? std::string("m") : JoinAlias(static_cast<std::size_t>(j.parent));
  const storage::TableDesc& from = j.parent < 0 ? primary_.Stored() : joins_[j.parent]->file->Stored();
  const storage::TableDesc& to = j.file->Stored();
  const auto match = [&](const std::string& alias) {
    return KeyMatch(*j.key, to, alias, from, parent, j.links, Dialect(), false);
  };
  if (j.key->unique()) return match(self);
  const std::string first = self + "k";
  return self + "._pos = (SELECT " + first + "._pos FROM " + JoinTable(join) + " AS " + first + " WHERE " +
         match(first) + " ORDER BY " + first + "._pos LIMIT 1)";
}

int ViewManager::AddHeldRows(std::vector<HeldStep> steps) {
  held_.push_back(std::move(steps));
  return static_cast<int>(held_.size()) - 1;
}

std::string ViewManager::HeldTable(std::size_t relation, std::size_t step) const {
  FileManager& file = *held_[relation][step].file;
  if (primary_.UseFile() != Level::Benign || file.UseFile() != Level::Benign) return {};
  return storage::tableIn(primary_.File(), file.File());
}

std::optional<HeldField> ViewManager::Held(std::string_view label) const {
  for (std::size_t r = 0; r < held_.size(); ++r)
    for (std::size_t s = 0; s < held_[r].size(); ++s) {
      const FileManager& file = *held_[r][s].file;
      const std::string_view l = StripPrefix(label, file.Desc());
      if (l.empty() || l.size() == label.size()) continue;
      const int g = file.Stored().findField(l);
      if (g < 0) continue;
      HeldField h;
      h.relation = static_cast<int>(r);
      h.field = &file.Stored().fields[static_cast<std::size_t>(g)];
      bool reachable = true;
      for (std::size_t k = 0; k < held_[r].size() && reachable; ++k) reachable = !HeldTable(r, k).empty();
      if (!reachable) return h;
      std::string e = HeldAlias(r, s) + "." + Ident(h.field->column);
      // A row of a later step may be missing: blank and 0, as its buffer reads then.
      if (s > 0) e = storage::IsText(h.field->type) ? "COALESCE(" + e + ", '')" : "COALESCE(" + e + ", 0)";
      h.expr = storage::IsText(h.field->type) ? Dialect().folded(e) : e;
      return h;
    }
  return std::nullopt;
}

std::string ViewManager::HeldExists(int relation, const std::string& condition) const {
  if (relation < 0 || static_cast<std::size_t>(relation) >= held_.size()) return "(0=1)";
  const auto r = static_cast<std::size_t>(relation);
  const std::vector<HeldStep>& steps = held_[r];
  std::string from;
  for (std::size_t s = 0; s < steps.size(); ++s) {
    const std::string table = HeldTable(r, s);
    if (table.empty()) return "(0=1)";
    if (s == 0) {
      from = table + " AS " + HeldAlias(r, 0);
      continue;
    }
    const HeldStep& step = steps[s];
    const auto parent = static_cast<std::size_t>(step.parent < 0 ? 0 : step.parent);
    from += " LEFT JOIN " + table + " AS " + HeldAlias(r, s) + " ON " +
            KeyMatch(*step.key, step.file->Stored(), HeldAlias(r, s), steps[parent].file->Stored(),
                     HeldAlias(r, parent), step.links, Dialect(), false);
  }
  const HeldStep& first = steps.front();
  return "(EXISTS (SELECT 1 FROM " + from + " WHERE " +
         KeyMatch(*first.key, first.file->Stored(), HeldAlias(r, 0), primary_.Stored(), "m", first.links, Dialect(),
                  true) +
         " AND " + condition + "))";
}

// A joined table's field, blank or 0 when no row has the linked values (as
// the buffer reads then), so filters on it are conditions of the page's
// statement, where the join is outer-joined.
std::optional<std::string> ViewManager::JoinedColumn(std::size_t join, int field) const {
  if (!Joinable(join)) return std::nullopt;
  const storage::FieldDesc& shown = joins_[join]->file->Stored().fields[static_cast<std::size_t>(field)];
  const std::string e = JoinAlias(join) + "." + Ident(shown.column);
  return storage::IsText(shown.type) ? Dialect().folded("COALESCE(" + e + ", '')") : "COALESCE(" + e + ", 0)";
}

const storage::SqlDialect& ViewManager::Dialect() const {
  const storage::SqlDialect* d = storage::dialectOf(primary_.File());
  return d ? *d : storage::sqliteDialect();
}

bool ViewManager::Folds(int field) const {
  const storage::FieldDesc& f = primary_.Stored().fields[field];
  if (!storage::IsText(f.type)) return false;
  // Texts compare as the order's key does (so its index serves), otherwise
  // without regard to case.
  if (key_ && key_->caseSensitive)
    for (const storage::KeyPart& p : key_->parts)
      if (p.field == field) return false;
  return true;
}

std::string ViewManager::ColumnOf(int field) const {
  const storage::FieldDesc& f = primary_.Stored().fields[field];
  std::string e = "m." + Ident(f.column);
  return Folds(field) ? Dialect().folded(e) : e;
}

std::string ViewManager::ValueMark(int field) const { return Folds(field) ? Dialect().foldedOperand("?") : "?"; }

SqlValue ViewManager::ValueOf(int field) const {
  const storage::FieldDesc& f = primary_.Stored().fields[field];
  if (storage::IsText(f.type)) return std::string(text::Clip(f.getText(primary_.Buffer())));
  return f.getInt(primary_.Buffer());
}

ViewMark ViewManager::MarkOfBuffer(std::int64_t position) const {
  ViewMark m;
  for (const OrderPart& p : order_) m.values.push_back(ValueOf(p.field));
  m.position = position;
  return m;
}

bool ViewManager::FirstOrderValue(SqlValue& out) const {
  if (order_.empty()) return false;
  out = ValueOf(order_[0].field);
  return true;
}

bool ViewManager::TypedMark(std::size_t part, std::string_view typed, ViewMark& out) const {
  if (part >= order_.size()) return false;
  ViewMark m = SeekMark(static_cast<int>(part));
  SqlValue v;
  if (!TypedValueOf(order_[part].field, typed, v)) return false;
  m.values.push_back(std::move(v));
  out = std::move(m);
  return true;
}

bool ViewManager::TypedValue(std::string_view typed, SqlValue& out) const {
  if (order_.empty()) return false;
  return TypedValueOf(order_[0].field, typed, out);
}

bool ViewManager::TypedValueOf(int field, std::string_view typed, SqlValue& out) const {
  const storage::FieldDesc& f = primary_.Stored().fields[static_cast<std::size_t>(field)];
  if (storage::IsText(f.type)) {
    out = std::string(text::Clip(typed));
    return true;
  }
  RecordCopy scratch(primary_.Stored());
  const std::string_view s = text::Clip(text::TrimLeft(typed));
  if (s.empty() || !storage::setFieldText(f, scratch.data(), s)) return false;
  out = f.getInt(scratch.data());
  return true;
}

ViewMark ViewManager::SeekMark(int n) const {
  ViewMark m;
  for (int i = 0; i < n && i < static_cast<int>(order_.size()); ++i) m.values.push_back(ValueOf(order_[i].field));
  return m;
}

// The conditions every read shares: the key's blank rule, ranges, filters.
// The text of the key's rule and the ranges is written once for each form
// it takes (the key, the store, each range's field and bounds in use).
bool ViewManager::Where(std::string& sql, std::vector<SqlValue>& values, bool scan, bool* scanned,
                        std::vector<std::pair<std::string, std::string>>* orderAs) {
  const storage::SqlDialect& dialect = Dialect();
  std::vector<std::int64_t>& shape = whereShape_;
  shape.assign({static_cast<std::int64_t>(reinterpret_cast<std::uintptr_t>(key_)),
                static_cast<std::int64_t>(reinterpret_cast<std::uintptr_t>(&dialect))});
  for (const auto& r : ranges_) {
    values.push_back(r->low());
    if (!r->high) {
      shape.push_back(std::int64_t{r->field} * 4);
      continue;
    }
    SqlValue high = r->high();
    const bool open = OpenTopBound(high);
    if (!open) values.push_back(std::move(high));
    shape.push_back(std::int64_t{r->field} * 4 + 2 + (open ? 1 : 0));
  }
  auto fixed = std::find_if(fixedWheres_.begin(), fixedWheres_.end(),
                            [&](const FixedWhere& w) { return w.shape == shape; });
  if (fixed == fixedWheres_.end()) {
    const storage::TableDesc& t = primary_.Stored();
    std::string text;
    auto add = [&](const std::string& cond) { text += (text.empty() ? "" : " AND ") + cond; };
    if (key_ && key_->excludeBlank) {
      // The same condition as the key's partial index, so the index serves the read.
      std::string s = "(";
      for (std::size_t i = 0; i < key_->parts.size(); ++i) {
        const storage::FieldDesc& f = t.fields[key_->parts[i].field];
        if (i) s += " OR ";
        s += "m." + Ident(f.column) + (storage::IsText(f.type) ? " <> ''" : " <> 0");
      }
      add(s + ")");
    }
    for (std::size_t i = 0; i < ranges_.size(); ++i) {
      const int field = ranges_[i]->field;
      const std::string c = ColumnOf(field);
      const std::string v = ValueMark(field);
      const std::int64_t form = shape[i + 2] & 3;
      if (form == 0)
        add(c + " = " + v);
      else if (form == 3)
        add(c + " >= " + v);
      else
        add(c + " >= " + v + " AND " + c + " <= " + v);
    }
    // Forms are few (a tab's ranges, a bound left open or not).
    if (fixedWheres_.size() >= 16) fixedWheres_.clear();
    fixedWheres_.push_back({shape, std::move(text)});
    fixed = std::prev(fixedWheres_.end());
  }
  bool first = fixed->sql.empty();
  sql += fixed->sql;
  auto addCondition = [&](const std::string& cond) {
    if (!first) sql += " AND ";
    first = false;
    sql += '(';
    sql += cond;
    sql += ')';
  };
  bool ok = true;
  for (const auto& [name, f] : filters_) {
    if (!f->sql) continue;
    if (f->keptFor != columnsSerial_ || columnsSerial_ == 0) {
      f->keptFor = 0;
      f->kept = {};
      if (!f->sql->ToSql(*this, f->kept)) {
        f->kept = {};
        ok = false;
        continue;
      }
      if (f->sql->SameForSameColumns()) f->keptFor = columnsSerial_;
    }
    const SqlCondition& c = f->kept;
    if (scanned && !c.scanSql.empty()) *scanned = true;
    if (scan && !c.scanSql.empty()) {
      addCondition(c.scanSql);
      values.insert(values.end(), c.scanValues.begin(), c.scanValues.end());
      continue;
    }
    if (c.sql.empty()) continue;
    if (orderAs && !c.orderAs.empty()) orderAs->emplace_back(c.orderOf, c.orderAs);
    addCondition(c.sql);
    values.insert(values.end(), c.values.begin(), c.values.end());
  }
  return ok;
}

// The statement of one read: the primary's rows in the order with every
// join of the statement outer-joined (the primary's index gives the order,
// each join is a look-up of a row read), limited to the page. The count is
// written into the text, so a server keeps one plan per statement (a count
// bound as a value is planned again at every read). The values are taken at
// every read; the text is written once per shape of read (see PageShape) and
// kept with the plan.
const std::string& ViewManager::PageStatement(const Page& page, std::vector<SqlValue>& vals) {
  std::string shape = PageShape(page) + '|' + orderKey_;
  auto kept = plan_->statements.find(shape);
  if (kept != plan_->statements.end()) {
    PageParts(page, vals, nullptr);
    return kept->second;
  }
  std::string sql;
  PageParts(page, vals, &sql);
  // Shapes are few (directions, marks, counts, filters in force); a view
  // whose filters write ever new texts does not keep them all.
  if (plan_->statements.size() >= 64) plan_->statements.clear();
  return plan_->statements.emplace(std::move(shape), storage::numberParams(sql, Dialect())).first->second;
}

// What the text of a read's statement depends on besides the plan: the
// direction, the mark's values in use, the steps, the count and the shared
// conditions.
std::string ViewManager::PageShape(const Page& page) {
  std::string s;
  s += page.backward ? 'b' : 'f';
  s += std::to_string(page.marked) + ':' + (page.limitBound ? std::string("?") : std::to_string(page.chunk)) + ':';
  for (const Page::Step& st : page.steps)
    s += std::to_string(st.equal) + (st.position ? 'p' : 'v') + (st.inclusive ? 'i' : 'x') + ',';
  s += '|';
  s += page.where;
  for (const auto& [of, as] : page.orderAs) s += '|' + of + '>' + as;
  return s;
}

// The values of one read in the order of the statement's marks ('?'), and
// the statement's text when text is given.
void ViewManager::PageParts(const Page& page, std::vector<SqlValue>& vals, std::string* text) {
  const bool backward = page.backward;
  const std::string limit = page.limitBound ? std::string(" LIMIT ?") : " LIMIT " + std::to_string(page.chunk);
  // The order's column as the conditions let the read take it (the same
  // values), in the order and in the comparisons with the mark alike.
  const auto orderColumn = [&](int field) {
    std::string c = ColumnOf(field);
    for (const auto& [of, as] : page.orderAs)
      if (c == of) return as;
    return c;
  };
  std::string ownOrderBy;
  std::string* orderBy = nullptr;
  if (text) {
    if (plan_->from.empty()) {
      plan_->from = page.table + " AS m";
      for (std::size_t i = 0; i < joins_.size(); ++i)
        if (joins_[i]->inStatement)
          plan_->from += " LEFT JOIN " + JoinTable(i) + " AS " + JoinAlias(i) + " ON " + JoinOn(i);
    }
    orderBy = &orderBy_[backward ? 1 : 0];
    if (!page.orderAs.empty()) orderBy = &ownOrderBy;
    if (orderBy->empty()) {
      *orderBy = " ORDER BY ";
      for (const OrderPart& p : order_) *orderBy += orderColumn(p.field) + ((p.descending != backward) ? " DESC, " : ", ");
      *orderBy += backward ? "m._pos DESC" : "m._pos";
    }
  }
  const ViewMark* mark = page.from;
  auto subSelect = [&](const Page::Step* lv, std::string* s) {
    std::string where = s ? page.where : std::string();
    auto add = [&](const std::string& cond) {
      if (s) where += std::string(where.empty() ? "" : " AND ") + cond;
    };
    vals.insert(vals.end(), page.whereValues.begin(), page.whereValues.end());
    if (lv) {
      for (int i = 0; i < lv->equal && i < page.marked; ++i) {
        if (s) add(orderColumn(order_[i].field) + " = " + ValueMark(order_[i].field));
        vals.push_back(mark->values[i]);
      }
      if (lv->position) {
        if (s) add(std::string("m._pos") + (backward ? (lv->inclusive ? " <= ?" : " < ?") : (lv->inclusive ? " >= ?" : " > ?")));
        vals.push_back(mark->position);
      } else {
        const int field = order_[lv->equal].field;
        if (s) {
          const bool up = order_[lv->equal].descending == backward;
          add(orderColumn(field) + (up ? (lv->inclusive ? " >= " : " > ") : (lv->inclusive ? " <= " : " < ")) +
              ValueMark(field));
        }
        vals.push_back(mark->values[lv->equal]);
      }
    }
    if (page.limitBound) vals.push_back(std::int64_t{page.chunk});
    if (!s) return;
    *s = "SELECT " + plan_->columns + " FROM " + plan_->from;
    if (!where.empty()) *s += " WHERE " + where;
    *s += *orderBy + limit;
  };
  if (page.steps.size() <= 1) return subSelect(page.steps.empty() ? nullptr : &page.steps[0], text);
  // The steps one after the other, each in the order: the compound stops
  // reading (and joining) once the page is full.
  std::string step;
  for (std::size_t i = 0; i < page.steps.size(); ++i) {
    subSelect(&page.steps[i], text ? &step : nullptr);
    if (!text) continue;
    if (!text->empty()) *text += " UNION ALL ";
    *text += "SELECT * FROM (" + step + ") AS s" + std::to_string(i);
  }
  if (text) *text += limit;
}

// A key field of a join of the statement that the row found always holds
// as its parent's linked number (a whole number or a decimal of the same
// places, compared exactly): the parent's cell when the plan has it, else -1.
int ViewManager::KeyCellFromParent(const Plan& plan, std::size_t join, int field) const {
  const Join& j = *joins_[join];
  const storage::FieldDesc& f = j.file->Stored().fields[static_cast<std::size_t>(field)];
  if (storage::IsText(f.type)) return -1;
  if (std::none_of(j.key->parts.begin(), j.key->parts.end(), [&](const storage::KeyPart& k) { return k.field == field; }))
    return -1;
  auto link = std::find_if(j.links.begin(), j.links.end(), [&](const storage::LinkDesc& l) { return l.dependantField == field; });
  if (link == j.links.end() || link->parentField < 0) return -1;
  const std::vector<int>& parentCells =
      j.parent < 0 ? plan.primaryCell : plan.joinedCell[static_cast<std::size_t>(j.parent)];
  return static_cast<std::size_t>(link->parentField) < parentCells.size()
             ? parentCells[static_cast<std::size_t>(link->parentField)]
             : -1;
}

const ViewManager::Plan& ViewManager::PagePlan(bool everyField) {
  std::vector<bool> inStatement;
  for (const auto& j : joins_) inStatement.push_back(j->inStatement);
  if (plan_ && plan_->everyField == everyField && plan_->inStatement == inStatement) {
    if (plan_->version == planVersion_) return *plan_;
    // A new order or new ranges that read no other fields (a tab chosen)
    // keep the plan and its statements.
    if (ReadsAsPlanned(*plan_, everyField)) {
      plan_->version = planVersion_;
      return *plan_;
    }
  }
  auto p = std::make_unique<Plan>();
  p->version = planVersion_;
  p->everyField = everyField;
  p->inStatement = std::move(inStatement);
  // The fields of a table the mask given reads (empty: every field).
  auto fieldsOf = [&](int join, const storage::TableDesc& t, const std::string& alias, std::vector<int>& fields,
                      std::vector<char>& mask, std::vector<int>& cell) {
    cell.assign(t.fields.size(), -1);
    for (std::size_t i = 0; i < t.fields.size(); ++i) {
      if (!mask.empty() && !mask[i]) continue;
      if (join >= 0) {
        const int parentCell = KeyCellFromParent(*p, static_cast<std::size_t>(join), static_cast<int>(i));
        if (parentCell >= 0) {
          cell[i] = parentCell;
          p->joinedFromParent[static_cast<std::size_t>(join)].emplace_back(static_cast<int>(i), parentCell);
          fields.push_back(-1);  // counted as read, taken from the parent's cell
          continue;
        }
      }
      fields.push_back(static_cast<int>(i));
      cell[i] = static_cast<int>(p->shape.size());
      p->columns += ", " + alias + "." + Ident(t.fields[i].column);
      p->shape.push_back(storage::IsText(t.fields[i].type) ? storage::Cell::Text : storage::Cell::Number);
    }
    // Every field read: nothing is left.
    if (fields.size() == t.fields.size()) mask.clear();
    std::erase(fields, -1);
  };
  p->columns = "m._pos";
  p->shape.push_back(storage::Cell::Number);
  if (!everyField) p->primaryMask = FieldsRead(-1);
  fieldsOf(-1, primary_.Stored(), "m", p->primary, p->primaryMask, p->primaryCell);
  p->joined.resize(joins_.size());
  p->joinedMask.resize(joins_.size());
  p->joinedCell.resize(joins_.size());
  p->joinedFromParent.resize(joins_.size());
  p->joinedRowCell.assign(joins_.size(), -1);
  for (std::size_t i = 0; i < joins_.size(); ++i) {
    if (!joins_[i]->inStatement) continue;
    const std::string a = JoinAlias(i);
    p->joinedRowCell[i] = static_cast<int>(p->shape.size());
    p->columns += ", " + a + "._pos";
    p->shape.push_back(storage::Cell::Number);
    std::vector<char>& mask = p->joinedMask[i];
    if (!everyField) mask = FieldsRead(static_cast<int>(i));
    // A row read whole is written back from its buffer: its counter guards the write.
    if (std::all_of(mask.begin(), mask.end(), [](char read) { return read != 0; })) {
      p->columns += ", " + a + "._chg";
      p->shape.push_back(storage::Cell::Number);
    }
    fieldsOf(static_cast<int>(i), joins_[i]->file->Stored(), a, p->joined[i], mask, p->joinedCell[i]);
  }
  p->scratch = RecordCopy(primary_.Stored());
  plan_ = std::move(p);
  ++layoutSerial_;
  return *plan_;
}

bool ViewManager::ReadsAsPlanned(const Plan& plan, bool everyField) const {
  if (plan.joined.size() != joins_.size()) return false;
  // The mask the plan keeps: empty when every field is read.
  auto same = [&](int join, const storage::TableDesc& t, const std::vector<char>& kept) {
    std::vector<char> mask;
    if (!everyField) mask = FieldsRead(join);
    if (!mask.empty() && std::count(mask.begin(), mask.end(), 1) == static_cast<std::ptrdiff_t>(t.fields.size()))
      mask.clear();
    return mask == kept;
  };
  if (!same(-1, primary_.Stored(), plan.primaryMask)) return false;
  for (std::size_t i = 0; i < joins_.size(); ++i)
    if (joins_[i]->inStatement && !same(static_cast<int>(i), joins_[i]->file->Stored(), plan.joinedMask[i])) return false;
  return true;
}

int ViewManager::Read(int count, bool backward, const ViewMark* from, bool atOrAfter,
                      const std::function<bool(const ViewMark&)>& each) {
  ViewMark mark;
  return ReadCells(count, backward, from, atOrAfter, [&](PageRow& row) {
    row.Fill();
    row.MarkInto(mark);
    return each(mark);
  });
}

int ViewManager::CellOf(const FileManager& file, int field) const {
  if (!plan_ || field < 0) return -1;
  auto at = [field](const std::vector<int>& cells) {
    return static_cast<std::size_t>(field) < cells.size() ? cells[static_cast<std::size_t>(field)] : -1;
  };
  const int join = JoinOf(file);
  if (join == -1) return at(plan_->primaryCell);
  return join >= 0 && static_cast<std::size_t>(join) < plan_->joinedCell.size()
             ? at(plan_->joinedCell[static_cast<std::size_t>(join)])
             : -1;
}

// The join whose buffer is file's (-1: the primary's); -2 when none, or
// when the buffer is more than one table's of the view (which row it holds
// is not one join's).
int ViewManager::JoinOf(const FileManager& file) const {
  int found = &file == &primary_ ? -1 : -2;
  for (std::size_t i = 0; i < joins_.size(); ++i)
    if (joins_[i]->file == &file) {
      if (found != -2) return -2;
      found = static_cast<int>(i);
    }
  return found;
}

int ViewManager::RowCellOf(const FileManager& file) const {
  const int join = plan_ ? JoinOf(file) : -2;
  return join >= 0 && static_cast<std::size_t>(join) < plan_->joinedRowCell.size()
             ? plan_->joinedRowCell[static_cast<std::size_t>(join)]
             : -1;
}

void ViewManager::PageRow::MarkInto(ViewMark& m) const {
  if (made_)
    m = *made_;
  else
    view_->MarkOfCells(cells, m);
}

void ViewManager::MarkOfCells(const SqlValue* row, ViewMark& m) const {
  m.values.resize(order_.size());
  void* held = plan_->scratch.data();
  const storage::TableDesc& t = primary_.Stored();
  for (std::size_t i = 0; i < order_.size(); ++i) {
    const storage::FieldDesc& f = t.fields[static_cast<std::size_t>(order_[i].field)];
    const SqlValue& v = row[plan_->primaryCell[static_cast<std::size_t>(order_[i].field)]];
    SqlValue& out = m.values[i];
    if (storage::IsText(f.type)) {
      std::string_view t = std::get<std::string>(v);
      // A text of no more bytes than the field has characters is held as it is.
      if (t.size() > static_cast<std::size_t>(f.size)) {
        f.setText(held, t);
        t = f.getText(held);
      }
      t = text::Clip(t);
      if (auto* s = std::get_if<std::string>(&out))
        s->assign(t);
      else
        out.emplace<std::string>(t);
    } else {
      f.setInt(held, std::get<std::int64_t>(v));
      out = f.getInt(held);
    }
  }
  m.position = std::get<std::int64_t>(row[0]);
}

// The names a statement on the primary's store gives the tables depend on
// the thread's transaction (which attaches the databases it covers to one
// connection) and on each table's store and stored stem.
bool ViewManager::TableNamesChanged() {
  const std::uint64_t tx = storage::transactionNumber();
  bool changed = !namesKnown_ || tx != namesTx_ || namedTables_.size() != joins_.size() + 1;
  namedTables_.resize(joins_.size() + 1);
  for (std::size_t i = 0; i <= joins_.size(); ++i) {
    FileManager& file = i == 0 ? primary_ : *joins_[i - 1]->file;
    storage::Table* table = file.UseFile() == Level::Benign ? &file.File() : nullptr;
    const void* db = table ? storage::TableAccess::database(*table) : nullptr;
    NamedTable& kept = namedTables_[i];
    if (kept.opened == table && kept.store == db && (!table || kept.storedAs == storage::TableAccess::stored(*table)))
      continue;
    changed = true;
    kept.opened = table;
    kept.store = db;
    kept.storedAs = table ? storage::TableAccess::stored(*table) : std::string();
  }
  namesTx_ = tx;
  namesKnown_ = true;
  return changed;
}

int ViewManager::ReadCells(int count, bool backward, const ViewMark* from, bool atOrAfter,
                           const std::function<bool(PageRow&)>& each) {
  if (count <= 0) return 0;
  if (primary_.UseFile() != Level::Benign) return -1;
  storage::Table& table = primary_.File();
  const storage::SqlDialect* dialect = storage::dialectOf(table);
  if (!dialect) return -1;
  if (dialect != dialect_) {
    // Another store: the parts kept are written anew.
    dialect_ = dialect;
    orderBy_[0].clear();
    orderBy_[1].clear();
    plan_.reset();
  }
  const storage::TableDesc& t = primary_.Stored();
  // Each table's name in the page's statement, and so which joins the
  // statement reads, found again only when they may have changed.
  const bool namesChanged = TableNamesChanged();
  if (namesChanged) {
    joinTables_.assign(joins_.size(), std::string());
    for (std::size_t i = 0; i < joins_.size(); ++i)
      if (joins_[i]->file->UseFile() == Level::Benign) joinTables_[i] = JoinTable(i);
    for (std::size_t i = 0; i < joins_.size(); ++i) joins_[i]->inStatement = Joinable(i, &joinTables_);
    primaryTable_ = storage::tableIn(table, table);
  }
  {
    // What the columns a filter names answer depends on: conditions written
    // for other columns are written again.
    ColumnsStamp now;
    now.dialect = dialect;
    now.joined = joinedInStatement_;
    for (const auto& j : joins_) now.inStatement.push_back(j->inStatement);
    if (key_ && key_->caseSensitive)
      for (const storage::KeyPart& p : key_->parts) now.exactFields.push_back(p.field);
    for (std::size_t r = 0; r < held_.size(); ++r)
      for (std::size_t k = 0; k < held_[r].size(); ++k) now.heldTables.push_back(HeldTable(r, k));
    if (columnsSerial_ == 0 || !(now == columns_)) {
      columns_ = std::move(now);
      if (++columnsSerial_ == 0) ++columnsSerial_;
    }
  }

  Page page;
  page.backward = backward;
  bool scannable = false;
  // What the indexed conditions expect their indexes to give, as they are
  // written.
  storage::takeIndexRows();
  storage::takeWalkSpacing();
  if (!Where(page.where, page.whereValues, false, &scannable, &page.orderAs)) {
    // A filter that cannot be written for this view: message 43, and the
    // view goes on without it.
    if (!reported_) {
      reported_ = true;
      primary_.Errors().SetError(static_cast<long>(storage::ErrorCode::InvalidLayout), "Filtro inválido");
      primary_.Errors().Throw(Msg::ViewOpenFailed);
    }
    // The filters it cannot write are dropped; the others stay.
    for (auto it = filters_.begin(); it != filters_.end();) {
      SqlCondition probe;
      it = it->second->sql && !it->second->sql->ToSql(*this, probe) ? filters_.erase(it) : std::next(it);
    }
    page.where.clear();
    page.whereValues.clear();
    page.orderAs.clear();
    scannable = false;
    storage::takeIndexRows();
    storage::takeWalkSpacing();
    Where(page.where, page.whereValues, false, &scannable, &page.orderAs);
  }
  // A condition that has a form leaning on no index is read that way first,
  // within a budget: its rows often come early in the order, where the index
  // gathers every row it finds before the first is handed. When the budget
  // runs out the read starts again with the index. The fewer rows the index
  // is expected to give, the sooner it takes over.
  std::string indexedWhere;
  std::vector<SqlValue> indexedValues;
  std::vector<std::pair<std::string, std::string>> indexedOrderAs;
  bool scanning = false;
  const std::int64_t walkSpacing = storage::takeWalkSpacing();
  const std::uint64_t walkSteps = WalkSteps(storage::takeIndexRows(), walkSpacing, count);
  if (scannable && dialect->readsWithinBudget() && walkSteps > 0) {
    std::string where;
    std::vector<SqlValue> values;
    Where(where, values, true);
    scanning = true;
    indexedWhere = std::exchange(page.where, std::move(where));
    indexedValues = std::exchange(page.whereValues, std::move(values));
    indexedOrderAs = std::exchange(page.orderAs, {});
  }

  if (cachedFile_ != table.fileName()) {
    cachedFile_ = table.fileName();
    plan_.reset();
  }
  page.table = primaryTable_;

  const int n = static_cast<int>(order_.size());
  page.from = from;
  page.marked = from ? std::min<int>(static_cast<int>(from->values.size()), n) : 0;
  const bool withPos = from && from->position != 0 && page.marked == n;
  if (from && !from->empty()) {
    if (withPos) page.steps.push_back({n, true, atOrAfter});
    for (int l = page.marked - 1; l >= 0; --l)
      page.steps.push_back({l, false, !withPos && atOrAfter && l == page.marked - 1});
    if (page.marked == 0 && from->position != 0) page.steps.push_back({0, true, atOrAfter});
  }

  storage::Error err;
  int handed = 0;
  bool more = true;
  bool hasPredicates = std::any_of(filters_.begin(), filters_.end(), [](const auto& f) { return f.second->rowCheck(); });
  ViewMark cursor = from ? *from : ViewMark{};
  page.chunk = hasPredicates ? std::max(count, 64) : count;
  // The tables a page reads; the joined ones are opened before the page's
  // read lock is taken (opening may write).
  std::vector<storage::Table*> pageTables{&table};
  for (const auto& j : joins_)
    if (j->file->UseFile() == kvl::Level::Benign) pageTables.push_back(&j->file->File());
  // The joins read by key for each row (not in the statement).
  const bool perRow = std::any_of(joins_.begin(), joins_.end(), [](const auto& j) { return !j->inStatement; });
  // Their rows as loaded for one row (each table's current record and its
  // buffer), kept while the page is read and put back as it is handed over.
  auto saveJoins = [&](std::vector<SqlValue>& out) {
    for (const auto& j : joins_) {
      if (j->inStatement) continue;
      FileManager& r = *j->file;
      if (!r.Opened()) {
        out.emplace_back(std::int64_t{0});
        continue;
      }
      const storage::Table& joined = r.File();
      out.emplace_back(std::int64_t{j->found ? 2 : 1});
      out.emplace_back(storage::TableAccess::position(joined));
      out.emplace_back(storage::TableAccess::change(joined));
      const void* rec = r.Buffer();
      for (const storage::FieldDesc& f : r.Stored().fields) {
        if (storage::IsText(f.type))
          out.emplace_back(std::string(f.getText(rec)));
        else
          out.emplace_back(f.getInt(rec));
      }
    }
  };
  auto putJoins = [&](const std::vector<SqlValue>& in, std::size_t& at) {
    for (const auto& j : joins_) {
      if (j->inStatement) continue;
      const std::int64_t state = std::get<std::int64_t>(in[at++]);
      if (state == 0) continue;
      j->found = state == 2;
      FileManager& r = *j->file;
      const std::int64_t pos = std::get<std::int64_t>(in[at++]);
      const std::int64_t chg = std::get<std::int64_t>(in[at++]);
      storage::TableAccess::restore(r.File(), pos, chg);
      void* rec = r.Buffer();
      for (const storage::FieldDesc& f : r.Stored().fields) {
        const SqlValue& v = in[at++];
        if (storage::IsText(f.type))
          f.setText(rec, std::get<std::string>(v));
        else
          f.setInt(rec, std::get<std::int64_t>(v));
      }
    }
  };
  // A row's cells: the primary's position and the fields read, then for
  // each join of the statement its row's position (0: none), its change
  // counter when it is read whole, and the fields read.
  const Plan& plan = PagePlan(hasPredicates);
  if (namesChanged || plan_->tables.empty()) {
    // The statements kept name the tables as the store named them then.
    std::string tables = page.table;
    for (std::size_t i = 0; i < joins_.size(); ++i)
      if (joins_[i]->inStatement) (tables += '\n') += joinTables_[i];
    if (tables != plan_->tables) {
      plan_->tables = std::move(tables);
      plan_->from.clear();
      plan_->statements.clear();
    }
  }
  const std::vector<storage::Cell>& shape = plan.shape;
  const std::size_t width = shape.size();
  const bool mark = MarkingUnread();
  void* buf = primary_.Buffer();
  bool primaryLeft = plan.primaryMask.empty();  // the fields not read left blank (or marked) once a read
  // A joined buffer is cleared once a read; then each row writes the fields
  // read (blank when its row is missing), the others stay blank. While
  // unread fields are marked, each row clears and marks them anew.
  std::vector<char> joinCleared(joins_.size(), 0);
  const std::function<void(const SqlValue*)> toBuffer = [&](const SqlValue* row) {
    if (!primaryLeft) {
      LeaveUnread(t, buf, plan.primaryMask, mark);
      primaryLeft = true;
    }
    std::size_t at = 1;
    for (const int i : plan.primary) {
      const storage::FieldDesc& f = t.fields[static_cast<std::size_t>(i)];
      if (storage::IsText(f.type))
        f.setText(buf, std::get<std::string>(row[at++]));
      else
        f.setInt(buf, std::get<std::int64_t>(row[at++]));
    }
    for (std::size_t ji = 0; ji < joins_.size(); ++ji) {
      const auto& j = joins_[ji];
      if (!j->inStatement) continue;
      FileManager& r = *j->file;
      const storage::TableDesc& jt = r.Stored();
      const std::int64_t pos = std::get<std::int64_t>(row[at]);
      void* rec = r.Buffer();
      j->found = pos != 0;
      const std::vector<int>& fields = plan.joined[ji];
      if (mark || !joinCleared[ji]) {
        storage::ClearRecord(r.Desc(), rec);
        joinCleared[ji] = 1;
      } else if (!j->found) {
        for (const int i : fields) {
          const storage::FieldDesc& f = jt.fields[static_cast<std::size_t>(i)];
          if (storage::IsText(f.type))
            f.setText(rec, {});
          else
            f.setInt(rec, 0);
        }
        for (const auto& [i, cell] : plan.joinedFromParent[ji]) jt.fields[static_cast<std::size_t>(i)].setInt(rec, 0);
      }
      if (plan.joinedMask[ji].empty()) {
        storage::TableAccess::restore(r.File(), pos, j->found ? std::get<std::int64_t>(row[at + 1]) : 0);
        at += 2;
      } else {
        storage::TableAccess::restoreInPart(r.File(), pos);
        at += 1;
      }
      if (j->found) {
        for (std::size_t k = 0; k < fields.size(); ++k) {
          const storage::FieldDesc& f = jt.fields[static_cast<std::size_t>(fields[k])];
          if (storage::IsText(f.type))
            f.setText(rec, std::get<std::string>(row[at + k]));
          else
            f.setInt(rec, std::get<std::int64_t>(row[at + k]));
        }
        for (const auto& [i, cell] : plan.joinedFromParent[ji])
          jt.fields[static_cast<std::size_t>(i)].setInt(rec, std::get<std::int64_t>(row[cell]));
        if (mark && !plan.joinedMask[ji].empty()) LeaveUnread(jt, rec, plan.joinedMask[ji], true);
      }
      at += fields.size();
    }
  };
  // A read past a mark of several steps: on a store that reads them faster
  // apart, a statement a step, each limited to the rows the read still
  // lacks. A walk within a budget stays one statement (one budget).
  Page step;
  while (more && handed < count) {
    const bool apart = page.steps.size() > 1 && !scanning && dialect->readsRangesApart();
    std::vector<SqlValue> vals;
    const std::string* sql = apart ? nullptr : &PageStatement(page, vals);
    // The rows and their joined rows are read under one read lock and taken
    // out before they are handed over: the lock is not held while the caller
    // works on them.
    // The cells' room is kept from one read to the next.
    std::vector<SqlValue> cells;
    cells.swap(keptCells_);
    struct GiveBack {
      std::vector<SqlValue>& cells;
      std::vector<SqlValue>& kept;
      ~GiveBack() {
        cells.clear();
        if (cells.capacity() > kept.capacity()) kept.swap(cells);
      }
    } giveBack{cells, keptCells_};
    std::vector<SqlValue> joined;
    {
      // One statement reads its rows consistently by itself; the look-ups
      // of rows read by key share its read lock.
      std::optional<storage::ReadTogether> together;
      if (perRow) together.emplace(pageTables);
      cells.reserve(static_cast<std::size_t>(page.chunk) * width);
      bool read;
      bool spent = false;
      {
        std::optional<storage::ReadBudget> budget;
        if (scanning) budget.emplace(walkSteps);
        if (apart) {
          // The steps read as the compound reads them: under one read of the
          // database (that of the page when it holds one already).
          storage::Table* const primaryTable = &table;
          storage::ReadTogether stepsTogether({&primaryTable, 1});
          // The page's read, one step at a time (the room of the last one's parts used again).
          step = page;
          step.limitBound = true;
          read = true;
          for (std::size_t i = 0; read && i < page.steps.size(); ++i) {
            const int lacking = page.chunk - static_cast<int>(cells.size() / width);
            if (lacking <= 0) break;
            step.steps.assign(1, page.steps[i]);
            step.chunk = lacking;
            vals.clear();
            const std::string& text = PageStatement(step, vals);
            read = storage::readRows(table, text, vals, shape, cells, err);
          }
        } else {
          read = storage::readRows(table, *sql, vals, shape, cells, err);
        }
        spent = budget && budget->spent();
      }
      if (!read && spent) {
        // Both forms keep the same rows: the read goes on with the index.
        scanning = false;
        page.where = std::move(indexedWhere);
        page.whereValues = std::move(indexedValues);
        page.orderAs = std::move(indexedOrderAs);
        err = {};
        continue;
      }
      if (!read) {
        primary_.SetError(err.number(), err.text);
        return -1;
      }
      if (perRow) {
        for (std::size_t r = 0; r < cells.size() / width; ++r) {
          toBuffer(&cells[r * width]);
          for (std::size_t i = 0; i < joins_.size(); ++i)
            if (!joins_[i]->inStatement) LoadJoin(i);
          saveJoins(joined);
        }
      }
    }
    const std::size_t got = cells.size() / width;
    more = static_cast<int>(got) == page.chunk && hasPredicates;
    std::size_t nextJoined = 0;
    // Rows go to the buffers one by one only when the view itself reads
    // them there (joins read by key, predicates); otherwise when the taker
    // asks, and the last one handed over at the end.
    const bool eager = perRow || hasPredicates;
    const SqlValue* lastHanded = nullptr;
    bool lastFilled = false;
    for (std::size_t r = 0; r < got; ++r) {
      const SqlValue* row = &cells[r * width];
      PageRow handedRow;
      handedRow.cells = row;
      handedRow.width = width;
      handedRow.view_ = this;
      handedRow.fill_ = &toBuffer;
      if (eager) {
        toBuffer(row);
        handedRow.filled_ = true;
        // The last row's mark is where a further read goes on.
        cursor = MarkOfBuffer(std::get<std::int64_t>(row[0]));
        if (perRow) putJoins(joined, nextJoined);
        bool pass = true;
        for (const auto& [name, f] : filters_)
          if (!f->passes()) {
            pass = false;
            break;
          }
        if (!pass) continue;
        handedRow.made_ = &cursor;
      }
      ++handed;
      const bool goOn = each(handedRow);
      lastHanded = row;
      lastFilled = handedRow.filled_;
      if (!goOn || handed >= count) {
        more = false;
        break;
      }
    }
    if (lastHanded && !lastFilled) toBuffer(lastHanded);
    if (more) {
      // Go on strictly after the last row read.
      page.steps.clear();
      page.steps.push_back({n, true, false});
      for (int l = n - 1; l >= 0; --l) page.steps.push_back({l, false, false});
      page.from = &cursor;
      page.marked = n;
    }
  }
  return handed;
}

// The primary's linked values, or those of the join it hangs off (none when
// that row is missing), then a read by key.
void ViewManager::LoadJoin(std::size_t join) {
  Join& j = *joins_[join];
  FileManager& r = *j.file;
  j.found = false;
  if (r.UseFile() != Level::Benign) return;
  storage::ClearRecord(r.Desc(), r.Buffer());
  FileManager* parent = j.parent < 0 ? &primary_ : joins_[static_cast<std::size_t>(j.parent)]->file;
  if (j.parent < 0 || joins_[static_cast<std::size_t>(j.parent)]->found) {
    for (const storage::LinkDesc& l : j.links)
      storage::copyField(r.Stored().fields[l.dependantField], r.Buffer(), parent->Stored().fields[l.parentField],
                         parent->Buffer());
    if (r.File().get(*j.key)) {
      j.found = true;
      return;
    }
    storage::ClearRecord(r.Desc(), r.Buffer());
  }
  // No current record for a missing row.
  storage::TableAccess::restore(r.File(), 0, 0);
}

void ViewManager::LoadJoins() {
  for (std::size_t i = 0; i < joins_.size(); ++i) LoadJoin(i);
}

bool ViewManager::RowInView() {
  const storage::TableDesc& t = primary_.Stored();
  auto cmp = [&](int field, const SqlValue& v) {
    const storage::FieldDesc& f = t.fields[field];
    if (storage::IsText(f.type)) return text::CompareFolded(f.getText(primary_.Buffer()), std::get<std::string>(v));
    std::int64_t a = f.getInt(primary_.Buffer()), b = std::get<std::int64_t>(v);
    return a < b ? -1 : a > b ? 1 : 0;
  };
  for (const auto& r : ranges_) {
    if (!r->high) {
      if (cmp(r->field, r->low()) != 0) return false;
    } else if (cmp(r->field, r->low()) < 0) {
      return false;
    } else if (const SqlValue high = r->high(); !OpenTopBound(high) && cmp(r->field, high) > 0) {
      return false;
    }
  }
  for (const auto& [name, f] : filters_)
    if (!f->passes()) return false;
  return true;
}

bool ViewManager::Reget(std::int64_t position, const std::vector<const FileManager*>& tables) {
  // The joins wanted, each with the joins it hangs off.
  std::vector<char> wanted(joins_.size(), 0);
  for (const FileManager* file : tables) {
    if (file == &primary_) continue;
    bool any = false;
    for (std::size_t i = 0; i < joins_.size(); ++i) {
      if (joins_[i]->file != file) continue;
      any = true;
      for (int k = static_cast<int>(i); k >= 0; k = joins_[static_cast<std::size_t>(k)]->parent)
        wanted[static_cast<std::size_t>(k)] = 1;
    }
    if (!any) return false;
  }
  std::vector<storage::Table*> rowTables;
  if (primary_.UseFile() == Level::Benign) rowTables.push_back(&primary_.File());
  for (std::size_t i = 0; i < joins_.size(); ++i)
    if (wanted[i] && joins_[i]->file->UseFile() == Level::Benign) rowTables.push_back(&joins_[i]->file->File());
  storage::ReadTogether together(rowTables);
  if (primary_.TryReget(position) != Level::Benign) return false;
  // In the joins' order: a parent is loaded before the joins hanging off it.
  for (std::size_t i = 0; i < joins_.size(); ++i)
    if (wanted[i]) LoadJoin(i);
  return true;
}

bool ViewManager::Reget(std::int64_t position) {
  std::vector<storage::Table*> rowTables;
  if (primary_.UseFile() == Level::Benign) rowTables.push_back(&primary_.File());
  for (const auto& j : joins_)
    if (j->file->UseFile() == Level::Benign) rowTables.push_back(&j->file->File());
  storage::ReadTogether together(rowTables);
  if (primary_.TryReget(position) != Level::Benign) return false;
  LoadJoins();
  return true;
}

}  // namespace kvl
