// The default work area (every operation NotSupported) and the choice of a
// folder's driver.
#include "runtime/storage/driver.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <limits>

#include "runtime/core/text.h"
#include "runtime/storage/internal.h"
#include "runtime/storage/session.h"

namespace kvl::storage {

using namespace internal;

Table::Impl::Impl(Table& t)
    : table(t),
      desc_(t.desc().stored()),
      record_(t.record()),
      pos_(TableAccess::pos(t)),
      chg_(TableAccess::chg(t)),
      heldPos_(TableAccess::heldPos(t)),
      error_(TableAccess::error(t)) {}

Table::Impl::~Impl() = default;

// Copies field by field through the description, so bytes of the record that belong to no field
// keep what they held in the target. A record copied onto itself is left alone.
void internal::copyRecord(const TableDesc& t, void* to, const void* from) {
  if (to == from) return;
  for (const FieldDesc& f : t.fields) copyField(f, to, f, from);
}

bool Table::Impl::rebuildKeys() { KVL_FAIL(ErrorCode::NotSupported); }
bool Table::Impl::checkKeys() { KVL_FAIL(ErrorCode::NotSupported); }
bool Table::Impl::set(const KeyDesc*) { KVL_FAIL(ErrorCode::NotSupported); }
bool Table::Impl::setAt(const KeyDesc&) { KVL_FAIL(ErrorCode::NotSupported); }
bool Table::Impl::setAtCurrent(const KeyDesc*) { KVL_FAIL(ErrorCode::NotSupported); }
bool Table::Impl::next() { KVL_FAIL(ErrorCode::NotSupported); }
bool Table::Impl::previous() { KVL_FAIL(ErrorCode::NotSupported); }
// The reading calls that return a count give 0 here, the same as when no record is found; the code
// put in error_ is what tells the two apart.
int Table::Impl::nextPage(int, const std::function<bool()>&) {
  fail(error_, ErrorCode::NotSupported);
  return 0;
}
int Table::Impl::readEqual(const KeyDesc&, int, const std::function<bool()>&) {
  fail(error_, ErrorCode::NotSupported);
  return 0;
}
int Table::Impl::readEqual(const KeyDesc&, int, const FieldRange&, const std::function<bool()>&) {
  fail(error_, ErrorCode::NotSupported);
  return 0;
}
int Table::Impl::readBetween(const KeyDesc&, std::int64_t, std::int64_t, const std::function<bool()>&) {
  fail(error_, ErrorCode::NotSupported);
  return 0;
}
bool Table::Impl::get(const KeyDesc&) { KVL_FAIL(ErrorCode::NotSupported); }
// The two single reads for update default to the plain reads, so by themselves they take no hold
// on the record.
bool Table::Impl::getForUpdate(const KeyDesc& key) { return get(key); }
bool Table::Impl::getPositionForUpdate(std::int64_t position) { return getPosition(position); }
// Reads the positions in the order given. One that is gone is skipped and not counted: with 5, 9
// and 12 asked and 9 gone, each runs twice and the result is 2. Any other failure gives -1, even
// after records were handed. A false from each stops the reading, but its record counts. Go by the
// result and not by error_, which keeps NotFound when the last position was skipped.
int Table::Impl::getPositionsForUpdate(std::span<const std::int64_t> positions, const std::function<bool()>& each) {
  int handed = 0;
  for (const std::int64_t position : positions) {
    if (!getPositionForUpdate(position)) {
      if (error_.code == ErrorCode::NotFound) continue;
      return -1;
    }
    ++handed;
    if (!each()) break;
  }
  return handed;
}
bool Table::Impl::getPosition(std::int64_t) { KVL_FAIL(ErrorCode::NotSupported); }
bool Table::Impl::records(std::int64_t&) { KVL_FAIL(ErrorCode::NotSupported); }
bool Table::Impl::highest(const KeyDesc&, int, std::int64_t&) { KVL_FAIL(ErrorCode::NotSupported); }
bool Table::Impl::sum(const KeyDesc&, int, int, const FieldRange&, std::int64_t&) { KVL_FAIL(ErrorCode::NotSupported); }
bool Table::Impl::add() { KVL_FAIL(ErrorCode::NotSupported); }
// Adds the records one at a time through the table's own buffer, which ends up holding the last
// one tried. added is raised and not reset here, so the caller sets its start; when the third
// record fails it has grown by 2, and those two are not taken back here.
bool Table::Impl::addRows(std::span<const void* const> records, std::size_t& added) {
  for (const void* rec : records) {
    copyRecord(desc_, record_, rec);
    if (!add()) return false;
    ++added;
  }
  return true;
}
bool Table::Impl::put() { KVL_FAIL(ErrorCode::NotSupported); }
bool Table::Impl::remove() { KVL_FAIL(ErrorCode::NotSupported); }
bool Table::Impl::empty() { KVL_FAIL(ErrorCode::NotSupported); }
bool Table::Impl::putRange(const KeyDesc&, int, std::span<const int>, const void*, std::int64_t&) {
  KVL_FAIL(ErrorCode::NotSupported);
}
bool Table::Impl::removeRange(const KeyDesc&, int, std::int64_t&) { KVL_FAIL(ErrorCode::NotSupported); }
bool Table::Impl::hold(int) { KVL_FAIL(ErrorCode::NotSupported); }
void Table::Impl::release() { heldPos_ = 0; }
void Table::Impl::readFields(const std::vector<int>&, bool) {}

// Whether the buffer has real values for all parts of k. After a read of the whole record it has.
// After a partial one, each part must be flagged in holds or be a part of the key read by, from
// index partRead.from on. With k on fields 3 and 7, only 3 flagged, and a read key on fields 1 and
// 7, the answer is true for from = 1 and false for from = 2.
bool Table::Impl::holdsKey(const KeyDesc& k) const {
  const std::vector<char>* holds = partRead.part ? partRead.holds : nullptr;
  if (!holds) return true;
  for (const KeyPart& p : k.parts) {
    if ((*holds)[static_cast<std::size_t>(p.field)]) continue;
    bool read = false;
    if (partRead.key)
      for (std::size_t i = static_cast<std::size_t>(partRead.from); i < partRead.key->parts.size() && !read; ++i)
        read = partRead.key->parts[i].field == p.field;
    if (!read) return false;
  }
  return true;
}

// Notes pos_ and chg_ once per table and savepoint depth, and only inside a transaction with this
// database. A second call at the same depth keeps the first entry, so the call must come before
// pos_ and chg_ change if the entry is to hold the earlier values. A touch at a deeper savepoint
// adds an entry of its own.
void Table::Impl::touch() {
  Session& s = session();
  if (!s.inTransactionWith(this->db)) return;
  for (auto& t : s.touched)
    if (t.table == &table && t.depth == s.savepoints) return;
  s.touched.push_back({&table, pos_, chg_, s.savepoints});
}

namespace internal {

// Fills s for text and i for other types. The text is clipped so that it has the form storeInto
// keeps.
KeyValue keyValue(const FieldDesc& f, const void* rec) {
  KeyValue v;
  if (IsText(f.type))
    v.s = std::string(text::Clip(f.getText(rec)));
  else
    v.i = f.getInt(rec);
  return v;
}

// True only when all parts are blank; one filled part is enough for false.
bool blankInKey(const TableDesc& t, const KeyDesc& k, const void* rec) {
  for (const KeyPart& p : k.parts)
    if (!fieldBlank(t.fields[p.field], rec)) return false;
  return true;
}

// The ranges that together cover what lies beyond the mark, nearest first, so that reading them in
// turn keeps key order. The number is how many leading parts stay equal to the mark's values. For
// a key (A, B) marked at 5, 7, KeyMark::At gives A = 5 with B from 7 on, then A beyond 5.
std::vector<KeyRange> keyRanges(const KeyDesc* k, KeyMark mark) {
  const int n = k ? static_cast<int>(k->parts.size()) : 0;
  std::vector<KeyRange> r;
  if (mark == KeyMark::Start) {
    r.push_back({0, false, true});
  } else if (!k) {
    r.push_back({0, false, false});
  } else if (mark == KeyMark::At) {
    // The true flag takes in the mark's own value of the last part, so records equal to the whole
    // key are read too. The shorter ranges leave it out, since their equal rows were covered by
    // the range before.
    r.push_back({n - 1, true, false});
    for (int l = n - 2; l >= 0; --l) r.push_back({l, false, false});
  } else {
    // With a key that allows duplicates, other records may share all the values, so a range with
    // all n parts equal comes first. A unique key has no such records.
    if (!k->unique()) r.push_back({n, false, false});
    for (int l = n - 1; l >= 0; --l) r.push_back({l, false, false});
  }
  return r;
}

CheckedTables& CheckedTables::instance() {
  static auto* checked = new CheckedTables;  // kept to the end: threads may open while the process exits
  return *checked;
}

// The description is matched by its address, not by its contents. A pair that was not noted before
// gives false, as does one noted with another state.
bool CheckedTables::same(const std::string& where, const TableDesc* t, const std::string& state) {
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = states_.find({where, t});
  return it != states_.end() && it->second == state;
}

void CheckedTables::checked(const std::string& where, const TableDesc* t, const std::string& state) {
  std::lock_guard<std::mutex> lock(mutex_);
  states_[{where, t}] = state;
}

// The layout of storedRow: the position, chg_, then the fields in description order, so field i is
// at i + 2 and five fields take seven values. Resizing does not clear old values, so the filler
// must write them all.
std::vector<KeyValue>& KeyedArea::storedRowToFill() {
  storedRow.resize(desc_.fields.size() + 2);
  return storedRow;
}

namespace {

// Whether v holds f's value in rec as a write stores it (text without its
// trailing spaces, compared byte by byte).
bool storedAs(const FieldDesc& f, const void* rec, const KeyValue& v) {
  if (IsText(f.type)) return text::Clip(f.getText(rec)) == v.s;
  return f.getInt(rec) == v.i;
}

// Must give the same form that storedAs compares with, or an unchanged field would count as
// changed. Assigning in place lets the string reuse its memory from row to row.
void storeInto(const FieldDesc& f, const void* rec, KeyValue& v) {
  if (IsText(f.type))
    v.s.assign(text::Clip(f.getText(rec)));
  else
    v.i = f.getInt(rec);
}

}  // namespace

// Call it once pos_ and chg_ have the values of the finished write: they are what later tells
// whether this row still belongs to the buffer.
void KeyedArea::keepWrittenRow() {
  std::vector<KeyValue>& row = storedRowToFill();
  row[0].i = pos_;
  row[1].i = chg_;
  for (std::size_t i = 0; i < desc_.fields.size(); ++i) storeInto(desc_.fields[i], record_, row[i + 2]);
}

// True only for a whole record whose position, chg_ and fields all match the row kept. The size is
// tested before the row is indexed, because the row is empty until something fills it.
bool KeyedArea::bufferAsStored() const {
  if (partRead.part || storedRow.size() != desc_.fields.size() + 2 || pos_ == 0 || storedRow[0].i != pos_ ||
      storedRow[1].i != chg_)
    return false;
  for (std::size_t i = 0; i < desc_.fields.size(); ++i)
    if (!storedAs(desc_.fields[i], record_, storedRow[i + 2])) return false;
  return true;
}

// False means there is no kept row to compare with, and changed is then empty. True with an empty
// list means that nothing differs. The indexes come in field order.
bool KeyedArea::changedFields(std::vector<int>& changed) const {
  changed.clear();
  if (storedRow.size() != desc_.fields.size() + 2 || pos_ == 0 || storedRow[0].i != pos_ || storedRow[1].i != chg_) return false;
  for (std::size_t i = 0; i < desc_.fields.size(); ++i)
    if (!storedAs(desc_.fields[i], record_, storedRow[i + 2])) changed.push_back(static_cast<int>(i));
  return true;
}

// Makes no test of its own: the kept row must already be known to match the current record, as
// after changedFields returned true.
bool KeyedArea::fieldAsStored(std::size_t i) const { return storedAs(desc_.fields[i], record_, storedRow[i + 2]); }

// Brings the kept row up to date after a write of just these fields. chg_ must already have its
// new value, or the next comparison would reject the row. The position stays, as the record is the
// same.
void KeyedArea::wroteFields(const std::vector<int>& changed) {
  for (int i : changed) storeInto(desc_.fields[static_cast<std::size_t>(i)], record_, storedRow[static_cast<std::size_t>(i) + 2]);
  storedRow[1].i = chg_;
}

// The key values are copied, so later edits of the buffer do not move the mark. Without a key,
// vals stays empty and markPos alone is the place.
void KeyedArea::markRecord() {
  mark = Mark::Record;
  markPos = pos_;
  vals.clear();
  if (key)
    for (const KeyPart& p : key->parts) vals.push_back(keyValue(desc_.fields[p.field], record_));
}

// A null key is accepted and means reading without one. The key must belong to this very
// description, compared by address. A refused key leaves the order and mark as they were.
bool KeyedArea::set(const KeyDesc* k) {
  if (k && k->table != &desc_) KVL_FAIL(ErrorCode::NotSupported, "La llave no es de este archivo");
  key = k;
  mark = Mark::Start;
  vals.clear();
  return succeed(error_);
}

// The values are taken from the buffer now, so the caller fills the key's fields first. The key is
// kept by pointer and must outlive its use here.
bool KeyedArea::setAt(const KeyDesc& k) {
  if (k.table != &desc_) KVL_FAIL(ErrorCode::NotSupported, "La llave no es de este archivo");
  key = &k;
  mark = Mark::At;
  vals.clear();
  for (const KeyPart& p : k.parts) vals.push_back(keyValue(desc_.fields[p.field], record_));
  return succeed(error_);
}

// Needs a current record, as pos_ = 0 gives no place to mark. Both refusals come before anything
// is changed, so the earlier mark survives them.
bool KeyedArea::setAtCurrent(const KeyDesc* k) {
  if (k && k->table != &desc_) KVL_FAIL(ErrorCode::NotSupported, "La llave no es de este archivo");
  if (pos_ == 0) KVL_FAIL(ErrorCode::NotAvailable);
  // The place is the key's values in the buffer: blank ones would be another place.
  if (k && !holdsKey(*k))
    KVL_FAIL(ErrorCode::NotSupported, "El registro se leyó en parte: léalo entero antes de ubicarse en él por esa llave");
  key = k;
  markRecord();
  return succeed(error_);
}

int KeyedArea::readEqual(const KeyDesc& k, int parts, const std::function<bool()>& each) {
  return readEqual(k, parts, Table::FieldRange{}, each);
}

// Reads all the records with equal key parts and passes over those outside the range, both ends
// included: for 10 to 20, of the values 9, 10, 20 and 21 two are handed. Returning true for the
// others keeps the reading going, and the result counts the handed ones only.
int KeyedArea::readEqualWithin(int parts, const Table::FieldRange& within, const std::function<bool()>& each) {
  const FieldDesc& f = desc_.fields[static_cast<std::size_t>(within.field)];
  int handed = 0;
  const int read = readEqualRange(parts, [&] {
    const std::int64_t v = f.getInt(record_);
    if (v < within.low || v > within.high) return true;
    ++handed;
    return each();
  });
  return read < 0 ? read : handed;
}

// parts must lie between 1 and the key's number of parts. The result is 0 for a failure as well as
// for no match, and error_ tells which: NotAvailable when no record agrees.
int KeyedArea::readEqual(const KeyDesc& k, int parts, const Table::FieldRange& within, const std::function<bool()>& each) {
  if (parts < 1 || static_cast<std::size_t>(parts) > k.parts.size()) {
    fail(error_, ErrorCode::NotSupported, "La llave no tiene esos componentes");
    return 0;
  }
  // A negative field number means that no range is asked. Text is refused because the limits are
  // compared as integers.
  const bool ranged = within.field >= 0;
  if (ranged && (static_cast<std::size_t>(within.field) >= desc_.fields.size() ||
                 IsText(desc_.fields[static_cast<std::size_t>(within.field)].type))) {
    fail(error_, ErrorCode::NotSupported, "El campo no es numérico");
    return 0;
  }
  // The mark at the values: the range binds them, and it is where the table
  // stays when no record agrees.
  if (!setAt(k)) return 0;
  const int got = ranged ? readEqualWithin(parts, within, each) : readEqualRange(parts, each);
  if (got < 0) {
    threadError() = error_;
    return 0;
  }
  // The filter may have read records into the buffer and handed none, so the position is cleared
  // to keep such a record from counting as the current one.
  if (got == 0) {
    pos_ = chg_ = 0;
    fail(error_, ErrorCode::NotAvailable);
    return 0;
  }
  succeed(error_);
  return got;
}

// readRows gives -1 style negatives on failure, with error_ already filled, so only the thread's
// copy is set; 0 means that there is no further record.
bool KeyedArea::next() {
  const int got = readRows(1, false, nullptr);
  if (got < 0) {
    threadError() = error_;
    return false;
  }
  if (got == 0) KVL_FAIL(ErrorCode::NotAvailable);
  return succeed(error_);
}

bool KeyedArea::previous() {
  const int got = readRows(1, true, nullptr);
  if (got < 0) {
    threadError() = error_;
    return false;
  }
  if (got == 0) KVL_FAIL(ErrorCode::NotAvailable);
  return succeed(error_);
}

// A page with fewer records than count is still a success. Both the end and a failure give 0, with
// NotAvailable set for the end only.
int KeyedArea::nextPage(int count, const std::function<bool()>& each) {
  const int got = readRows(count, false, &each);
  if (got <= 0) {
    if (got == 0) setError(error_, ErrorCode::NotAvailable);
    threadError() = error_;
    return 0;
  }
  succeed(error_);
  return got;
}

namespace {
// Null until a driver is registered. It is atomic because folders may be opened on other threads,
// and it does not own the driver, which must outlive its use.
std::atomic<const StoreDriver*> g_server{nullptr};
}  // namespace

void StoreDriver::leave(std::unique_ptr<Database> db) const { db.reset(); }

std::unique_ptr<ReadScope> StoreDriver::readTogether(Database*) const { return nullptr; }

const SqlDialect* StoreDriver::dialect(Database*) const { return nullptr; }

std::string StoreDriver::statementTable(Database*, Database*, const std::string&) const { return {}; }

bool StoreDriver::readRows(Database*, const std::string&, std::span<const SqlValue>, std::span<const Cell>,
                           std::vector<SqlValue>&, Error& err) const {
  setError(err, ErrorCode::NotSupported);
  return false;
}

std::vector<std::string> StoreDriver::storedTables(const std::string&) const { return {}; }

bool StoreDriver::tableStored(const std::string&, const std::string&) const { return false; }

void registerServerDriver(const StoreDriver* driver) { g_server = driver; }

const StoreDriver* serverDriver() { return g_server.load(); }

// The presence of the connection file decides. When the file is there but no server driver is
// registered, the result is null with err set, not the SQLite driver, since the folder's data is
// kept on the server.
const StoreDriver* driverFor(const std::string& canonicalFolder, Error& err) {
  std::error_code ec;
  if (!std::filesystem::exists(std::filesystem::path(canonicalFolder) / kConnectionFile, ec)) return &sqliteDriver();
  if (const StoreDriver* server = g_server.load()) return server;
  setError(err, ErrorCode::DriverError,
           std::string("La carpeta guarda sus datos en un servidor (") + kConnectionFile +
               ") y este programa no tiene el controlador para conectarse a él");
  return nullptr;
}

// Accepts 1 to 64 letters, digits and underscores, not starting with an underscore: "KVL00100"
// passes, "_A" and "A-B" do not. The cast is needed because isalnum is undefined for negative char
// values.
bool isName(std::string_view s) {
  if (s.empty() || s.size() > 64 || s[0] == '_') return false;
  return std::all_of(s.begin(), s.end(), [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; });
}

// The layout a database records for a stored table.
std::string layoutOf(const TableDesc& t) {
  std::string s;
  for (const FieldDesc& f : t.fields) {
    if (!s.empty()) s += ';';
    s += f.column;
    s += ':';
    s += typeName(f);
  }
  return s;
}

// Reads back what layoutOf writes: "A:LONG;B:DECIMAL(9,2)" gives two columns, the second with 9
// digits and 2 places. Columns are appended to out, which is not cleared first and, on false,
// keeps those read before the bad part. An empty layout gives true and no columns.
bool parseLayout(const std::string& layout, std::vector<OldColumn>& out) {
  std::size_t i = 0;
  while (i < layout.size()) {
    std::size_t e = layout.find(';', i);
    if (e == std::string::npos) e = layout.size();
    std::string part = layout.substr(i, e - i);
    i = e + 1;
    auto c = part.find(':');
    if (c == std::string::npos) return false;
    OldColumn o;
    o.column = part.substr(0, c);
    std::string t = part.substr(c + 1);
    // Takes one or two numbers from the parentheses: "STRING(30)" gives a = 30 and b = 0. Without
    // parentheses it fails, and so does the whole layout.
    auto args = [&](int& a, int& b) {
      auto l = t.find('('), r = t.find(')');
      if (l == std::string::npos || r == std::string::npos) return false;
      std::string in = t.substr(l + 1, r - l - 1);
      auto comma = in.find(',');
      a = std::atoi(in.substr(0, comma).c_str());
      b = comma == std::string::npos ? 0 : std::atoi(in.substr(comma + 1).c_str());
      return true;
    };
    int a = 0, b = 0;
    if (t == "BYTE") o.type = FieldType::Byte;
    else if (t == "SHORT") o.type = FieldType::Short;
    else if (t == "USHORT") o.type = FieldType::UShort;
    else if (t == "LONG") o.type = FieldType::Long;
    else if (t == "ULONG") o.type = FieldType::ULong;
    else if (t.rfind("DECIMAL", 0) == 0 && args(a, b)) { o.type = FieldType::Decimal; o.digits = a; o.places = b; }
    else if (t.rfind("STRING", 0) == 0 && args(a, b)) { o.type = FieldType::String; o.size = a; }
    else if (t.rfind("MEMO", 0) == 0 && args(a, b)) { o.type = FieldType::Memo; o.size = a; }
    else return false;
    out.push_back(o);
  }
  return true;
}

// For each present field, the index of the old column of that name without regard to case, or -1
// for a field the old table lacks. Old columns A, B and new fields B, C give 1, -1.
std::vector<int> sourceColumns(const TableDesc& t, const std::vector<OldColumn>& old) {
  std::vector<int> from(t.fields.size(), -1);
  for (std::size_t i = 0; i < t.fields.size(); ++i)
    for (std::size_t j = 0; j < old.size(); ++j)
      if (text::CompareFolded(old[j].column, t.fields[i].column) == 0) from[i] = static_cast<int>(j);
  return from;
}

// Writes outText for a text target and outNumber for a numeric one, leaving the other alone.
// Conversion to text does not fail but is cut to the field's size; a number that does not fit
// gives false and leaves outNumber unchanged.
bool convertStored(const OldColumn& from, std::string_view text, std::int64_t number, const FieldDesc& to,
                   std::string& outText, std::int64_t& outNumber) {
  const bool fromText = IsText(from.type);
  if (IsText(to.type)) {
    const std::string s = fromText ? std::string(text)
                                   : from.type == FieldType::Decimal ? decimalText(number, from.places) : std::to_string(number);
    outText = std::string(text::Truncate(s, static_cast<std::size_t>(to.size)));
    return true;
  }
  // Decimals are held as whole numbers scaled by their places. Other numeric types count as having
  // 0 places, so the same scaling serves them all.
  const int toPlaces = to.type == FieldType::Decimal ? to.places : 0;
  std::int64_t v = number;
  if (fromText) {
    // Text that cannot be read as a number becomes 0 instead of stopping the conversion.
    if (!parseDecimal(text, toPlaces, v)) v = 0;
  } else {
    const int fromPlaces = from.type == FieldType::Decimal ? from.places : 0;
    if (toPlaces > fromPlaces) {
      const std::int64_t m = pow10(toPlaces - fromPlaces);
      // Tested by division before multiplying, as signed overflow is undefined. From one place to
      // three, m is 100 and 12 becomes 1200.
      if (v > std::numeric_limits<std::int64_t>::max() / m || v < std::numeric_limits<std::int64_t>::min() / m) return false;
      v *= m;
    } else if (toPlaces < fromPlaces) {
      // Places are dropped by dividing: 1234 with two places becomes 123 with one.
      v = divRound(v, fromPlaces - toPlaces);
    }
  }
  // The limits apply to the scaled value, so this test must follow the scaling.
  if (!fitsField(to, v)) return false;
  outNumber = v;
  return true;
}

}  // namespace internal

}  // namespace kvl::storage
