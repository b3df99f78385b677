// Table: opening through the table's driver, and the operations every driver
// shares (the table open, written only when not read-only, its hold); the
// rest is the work area's (driver.h).
#include <algorithm>
#include <cctype>
#include <filesystem>

#include "runtime/core/path.h"
#include "runtime/core/text.h"
#include "runtime/storage/driver.h"
#include "runtime/storage/internal.h"
#include "runtime/storage/session.h"

namespace kvl::storage {

using namespace internal;

// Null for a closed table as well: dialectOf() then answers nullptr, tableIn() an empty name, and
// readRows() fails with NotOpen.
Database* TableAccess::database(Table& t) { return t.impl_ ? t.impl_->db : nullptr; }

// Sets which fields later reads bring. The list is sorted and stripped of repeats, so {5, 2, 5} is
// kept as {2, 5}. An empty list means whole records again, since noteRead() takes a list with
// entries as a read in part.
void TableAccess::readFields(Table& t, std::vector<int> fields, bool alone) {
  if (!t.impl_) return;
  Table::Impl& im = *t.impl_;
  std::sort(fields.begin(), fields.end());
  fields.erase(std::unique(fields.begin(), fields.end()), fields.end());
  im.fieldsRead = std::move(fields);
  // Cleared first, so that the marks of an earlier list never stand for this one when alone is
  // false or the list is empty.
  im.aloneList = nullptr;
  if (alone && !im.fieldsRead.empty()) {
    // One mark for each declared field: with seven fields, {2, 5} gives 0 0 1 0 0 1 0. An index
    // outside the declaration sets no mark.
    std::vector<char> listed(im.desc_.fields.size(), 0);
    for (int f : im.fieldsRead)
      if (f >= 0 && static_cast<std::size_t>(f) < listed.size()) listed[static_cast<std::size_t>(f)] = 1;
    // Equal marks are reused rather than added again. Lists are not removed here, because
    // partRead.holds may still point to the one an earlier read was made under.
    for (const std::vector<char>& l : im.aloneLists)
      if (l == listed) im.aloneList = &l;
    // aloneList keeps the address of the new element, so the container must not move its elements
    // as it grows.
    if (!im.aloneList) im.aloneList = &im.aloneLists.emplace_back(std::move(listed));
  }
  im.readFields(im.fieldsRead, im.fieldsAlone());
}

// Returned by value, so a caller can keep the list while readFields() sets another and hand it
// back afterwards.
std::vector<int> TableAccess::fieldsRead(Table& t) { return t.impl_ ? t.impl_->fieldsRead : std::vector<int>(); }

bool TableAccess::fieldsAlone(Table& t) { return t.impl_ && t.impl_->fieldsAlone(); }

std::size_t TableAccess::handing(Table& t) { return t.impl_ ? t.impl_->handing : 0; }

namespace {

// Records read under a field list (in a page, while it is handed over) are
// read in part; read alone, they hold the fields listed and the components
// of key from from on.
bool noteRead(Table::Impl& im, bool ok, const KeyDesc* key = nullptr, int from = 0) {
  // A failed read leaves the notes on the record read before it as they were.
  if (!ok) return ok;
  // This is the mark put() refuses on; remove() looks at noCounter alone.
  im.partRead.part = !im.fieldsRead.empty();
  im.partRead.noCounter = false;
  // Null for a whole record, and also for a list set without alone.
  im.partRead.holds = im.partRead.part ? im.aloneList : nullptr;
  im.partRead.key = key;
  // Counted from 0: readEqual() on two components passes 2, so the note covers the third component
  // onwards; next() passes none and covers them all.
  im.partRead.from = from;
  return ok;
}

}  // namespace

// Makes pos the current record without reading it. The change counter is therefore unknown, and
// both marks are set: put() and remove() refuse until a read or an add() replaces the notes.
void TableAccess::restoreInPart(Table& t, std::int64_t pos) {
  t.pos_ = pos;
  t.chg_ = 0;
  // Position 0 is no current record, so there is nothing to note.
  if (!t.impl_ || pos == 0) return;
  t.impl_->partRead = {};
  t.impl_->partRead.part = t.impl_->partRead.noCounter = true;
}

const std::string& TableAccess::stored(Table& t) {
  // Static because the function returns a reference, which must outlive the call when the table is
  // closed.
  static const std::string none;
  return t.impl_ ? t.impl_->stored : none;
}

Table::Table(const TableDesc& desc, void* record) : desc_(desc), record_(record) {}

// The hold is released whether or not the thread's session still lives. Without a session close()
// is skipped, and the work area goes with its owning pointer.
Table::~Table() {
  release();
  if (sessionAlive()) close();
}

bool Table::isOpen() const { return impl_ != nullptr; }
bool Table::readOnly() const { return impl_ && impl_->readOnly; }

bool Table::open(const OpenOptions& options) {
  // A declaration without a slot gives an empty name, which the other open() refuses with
  // InvalidFileName.
  std::string name = desc_.slotValue ? desc_.slotValue() : std::string();
  return open(name, options);
}

// "C:\Kavrel\Datos\kvl00100.Kdt" gives "KVL00100": blanks around the name, the folder and the
// extension are dropped, then the letters raised, so names differing only in case reach one stored
// table.
std::string internal::storedName(std::string_view fileName) {
  std::string stem = std::filesystem::path(path::Native(text::Clip(text::TrimLeft(fileName)))).stem().string();
  // The cast to unsigned char is needed: toupper() is undefined for the negative values a plain
  // char may have.
  for (char& c : stem) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return stem;
}

namespace {

// The work area of a keyed table: its folder's store, the stored table under
// the name's stem.
std::unique_ptr<Table::Impl> openKeyed(Table& t, std::string_view name, const OpenOptions& options, Error& err) {
  const TableDesc& st = t.desc().stored();
  std::filesystem::path native = path::Native(name);
  const std::string stem = storedName(name);
  // SQLite reserves table names that begin with "sqlite_"; this test is wider and refuses any stem
  // beginning with SQLITE. The stem is already in capitals, so one comparison serves.
  if (!isName(stem) || stem.rfind("SQLITE", 0) == 0) {
    fail(err, ErrorCode::InvalidFileName);
    return nullptr;
  }
  // Column and key names are checked before the folder's database is asked for, so a declaration
  // refused here creates no database.
  for (const FieldDesc& f : st.fields)
    if (!isName(f.column)) {
      fail(err, ErrorCode::InvalidLayout, std::string("Nombre de campo inválido: ") + f.column);
      return nullptr;
    }
  for (const KeyDesc& k : st.keys)
    if (!isName(k.name)) {
      fail(err, ErrorCode::InvalidLayout, std::string("Nombre de llave inválido: ") + k.name);
      return nullptr;
    }
  // A read-only open shares the thread's connection; only the table refuses writes.
  Database* db = session().database(native.parent_path().string(), st.create && !options.readOnly, false,
                                    options.incomplete, err);
  if (!db) {
    threadError() = err;
    return nullptr;
  }
  std::unique_ptr<Table::Impl> area = db->driver->openTable(t, db, stem, options, err);
  // Kept for TableAccess::stored(), from which tableIn() names the table in a statement.
  if (area) area->stored = stem;
  return area;
}

// A record holding a text that is not UTF-8, or a NUL, is refused before
// any driver writes it: the field named by its label.
bool refuseInvalidText(const TableDesc& t, const void* rec, Error& err) {
  // Answers true when the record is refused, so callers stop on true, the reverse of the table's
  // operations.
  const int bad = invalidTextField(t, rec);
  if (bad < 0) return false;
  const FieldDesc& f = t.stored().fields[static_cast<std::size_t>(bad)];
  // With prefix "CTE" and label "KVL01003" the message names "CTE:KVL01003"; with a null or empty
  // prefix, the label alone.
  const std::string name = t.prefix && *t.prefix ? std::string(t.prefix) + ":" + f.label : std::string(f.label);
  fail(err, ErrorCode::InvalidText, invalidTextMessage(name, f.getText(rec)));
  err.field = bad;
  // Copied once the field index is set, so that lastError() carries it too.
  threadError() = err;
  return true;
}

}  // namespace

std::string shownName(std::string_view fileName) {
  const std::string_view clipped = text::Clip(text::TrimLeft(fileName));
  const std::string stem = storedName(clipped);
  // A blank name, or one that cannot be a table, goes back as given before the disk is looked at.
  if (clipped.empty() || !isName(stem)) return std::string(fileName);
  namespace fs = std::filesystem;
  std::error_code ec;
  fs::path dir = path::Native(clipped).parent_path();
  // A name without a folder is looked up in the current one.
  if (dir.empty()) dir = ".";
  if (!fs::is_directory(dir, ec)) dir = path::Resolve(dir.string());
  // The connection file in the folder is what tells that its tables are on a server. With ec the
  // test does not throw: a folder that cannot be examined counts as having no such file.
  if (!fs::exists(dir / kConnectionFile, ec)) return std::string(fileName);
  return stem + " en el servidor de datos";
}

bool Table::open(std::string_view fileName, const OpenOptions& options) {
  // Refused before fileName_ is touched, so the table already open keeps its name.
  if (impl_) KVL_FAIL(ErrorCode::AlreadyOpen);
  std::string_view clipped = text::Clip(text::TrimLeft(fileName));
  // Kept unclipped, and kept when the open fails, so a message can still name the file.
  fileName_ = std::string(fileName);
  if (clipped.empty()) KVL_FAIL(ErrorCode::InvalidFileName, "No se indicó el nombre del archivo");
  std::unique_ptr<Impl> impl;
  {
    const FailuresAside aside;
    impl = desc_.stored().driver != Driver::Keyed ? openTextArea(*this, std::string(clipped), options, error_)
                                                  : openKeyed(*this, clipped, options, error_);
  }
  if (!impl) {
    // Only a failure of the database itself reaches a FailureWatch; a missing file or an invalid
    // name does not.
    if (error_.code == ErrorCode::DriverError) noteFailure(error_);
    // No read or write of opens that go together lasts while the caller
    // tells why.
    if (sessionAlive()) {
      session().endOpeningRead();
      session().endCreating();
    }
    return false;
  }
  impl_ = std::move(impl);
  pos_ = chg_ = 0;
  return succeed(error_);
}

void Table::close() {
  if (!impl_) return;
  // Must come before impl_ is reset: the hold is released through the work area.
  release();
  if (sessionAlive()) {
    Session& s = session();
    // The session's list holds pointers to tables; an entry left here would outlive the table it
    // points to.
    s.touched.erase(std::remove_if(s.touched.begin(), s.touched.end(), [&](auto& t) { return t.table == this; }), s.touched.end());
  }
  impl_.reset();
  pos_ = chg_ = 0;
}

bool Table::rebuildKeys() {
  // A work area exists exactly while the table is open, so this test guards each operation below
  // before it is handed on.
  if (!impl_) KVL_FAIL(ErrorCode::NotOpen);
  return impl_->rebuildKeys();
}

bool Table::checkKeys() {
  if (!impl_) KVL_FAIL(ErrorCode::NotOpen);
  return impl_->checkKeys();
}

bool Table::set(const KeyDesc* key) {
  if (!impl_) KVL_FAIL(ErrorCode::NotOpen);
  return impl_->set(key);
}

bool Table::setAt(const KeyDesc& key) {
  if (!impl_) KVL_FAIL(ErrorCode::NotOpen);
  return impl_->setAt(key);
}

bool Table::setAtCurrent(const KeyDesc* key) {
  if (!impl_) KVL_FAIL(ErrorCode::NotOpen);
  return impl_->setAtCurrent(key);
}

bool Table::next() {
  if (!impl_) KVL_FAIL(ErrorCode::NotOpen);
  return noteRead(*impl_, impl_->next(), impl_->positionKey());
}

bool Table::previous() {
  if (!impl_) KVL_FAIL(ErrorCode::NotOpen);
  return noteRead(*impl_, impl_->previous(), impl_->positionKey());
}

int Table::nextPage(int count, const std::function<bool()>& each) {
  if (!impl_) {
    fail(error_, ErrorCode::NotOpen);
    return 0;
  }
  // Nothing asked for is not a failure: the error, the position and the notes stay as they were.
  if (count <= 0) return 0;
  // The notes are set before the read because each() runs inside it and may call put(), which
  // consults them. When no record was read, the earlier notes come back, as they still describe
  // the current record.
  const Impl::PartRead before = impl_->partRead;
  noteRead(*impl_, true, impl_->positionKey());
  const int read = impl_->nextPage(count, each);
  if (read <= 0) impl_->partRead = before;
  return read;
}

int Table::readEqual(const KeyDesc& key, int parts, const std::function<bool()>& each) {
  if (!impl_) {
    fail(error_, ErrorCode::NotOpen);
    return 0;
  }
  const Impl::PartRead before = impl_->partRead;
  noteRead(*impl_, true, &key, parts);
  const int read = impl_->readEqual(key, parts, each);
  if (read <= 0) impl_->partRead = before;
  return read;
}

int Table::readEqual(const KeyDesc& key, int parts, const FieldRange& within,
                     const std::function<bool()>& each) {
  if (!impl_) {
    fail(error_, ErrorCode::NotOpen);
    return 0;
  }
  const Impl::PartRead before = impl_->partRead;
  // The note takes in the key and the field list, not within.field: that the range tested a field
  // does not mark it as held.
  noteRead(*impl_, true, &key, parts);
  const int read = impl_->readEqual(key, parts, within, each);
  if (read <= 0) impl_->partRead = before;
  return read;
}

int Table::readBetween(const KeyDesc& key, std::int64_t low, std::int64_t high, const std::function<bool()>& each) {
  if (!impl_) {
    fail(error_, ErrorCode::NotOpen);
    return 0;
  }
  const Impl::PartRead before = impl_->partRead;
  noteRead(*impl_, true, &key, 1);
  const int read = impl_->readBetween(key, low, high, each);
  if (read <= 0) impl_->partRead = before;
  return read;
}

bool Table::get(const KeyDesc& key) {
  if (!impl_) KVL_FAIL(ErrorCode::NotOpen);
  // No key is passed, so under a field list the note vouches for the listed fields alone.
  return noteRead(*impl_, impl_->get(key));
}

bool Table::getForUpdate(const KeyDesc& key) {
  if (!impl_) KVL_FAIL(ErrorCode::NotOpen);
  return noteRead(*impl_, impl_->getForUpdate(key));
}

bool Table::lockCurrent() {
  if (!impl_) KVL_FAIL(ErrorCode::NotOpen);
  if (!inTransactionWith(*this)) KVL_FAIL(ErrorCode::NoLogout);
  if (pos_ == 0) KVL_FAIL(ErrorCode::NotAvailable);
  return noteRead(*impl_, impl_->getPositionForUpdate(pos_));
}

bool Table::lockPosition(std::int64_t position) {
  if (!impl_) KVL_FAIL(ErrorCode::NotOpen);
  if (!inTransactionWith(*this)) KVL_FAIL(ErrorCode::NoLogout);
  // Stored positions start above 0, and position() gives 0 for no record, so such a value is
  // answered without a read.
  if (position <= 0) KVL_FAIL(ErrorCode::NotFound);
  return noteRead(*impl_, impl_->getPositionForUpdate(position));
}

int Table::lockPositions(std::span<const std::int64_t> positions, const std::function<bool()>& each) {
  if (!impl_) {
    fail(error_, ErrorCode::NotOpen);
    return 0;
  }
  if (!inTransactionWith(*this)) {
    fail(error_, ErrorCode::NoLogout);
    return 0;
  }
  // Noted ahead of the read, since each() may write the record it is handed.
  noteRead(*impl_, true);
  const int handed = impl_->getPositionsForUpdate(positions, each);
  // Below zero the read failed and error_ already says why, so it is only copied for lastError();
  // zero means no position had a record.
  if (handed < 0) {
    threadError() = error_;
    return 0;
  }
  if (handed == 0) {
    fail(error_, ErrorCode::NotAvailable);
    return 0;
  }
  succeed(error_);
  return handed;
}

bool Table::getPosition(std::int64_t position) {
  if (!impl_) KVL_FAIL(ErrorCode::NotOpen);
  return noteRead(*impl_, impl_->getPosition(position));
}

std::int64_t Table::records() {
  if (!impl_) {
    fail(error_, ErrorCode::NotOpen);
    return 0;
  }
  std::int64_t n = 0;
  // A failed count also answers 0, as an empty table does; error() tells the two apart.
  return impl_->records(n) ? n : 0;
}

bool Table::highest(const KeyDesc& key, int part, std::int64_t& value) {
  if (!impl_) KVL_FAIL(ErrorCode::NotOpen);
  return impl_->highest(key, part, value);
}

bool Table::sum(const KeyDesc& key, int parts, int sumField, const FieldRange& within, std::int64_t& total) {
  if (!impl_) KVL_FAIL(ErrorCode::NotOpen);
  return impl_->sum(key, parts, sumField, within, total);
}

bool Table::add() {
  if (!impl_) KVL_FAIL(ErrorCode::NotOpen);
  if (impl_->readOnly) KVL_FAIL(ErrorCode::AccessDenied);
  if (refuseInvalidText(desc_, record_, error_)) return false;
  if (!impl_->add()) return false;
  // The buffer now equals the stored record in full, so put() is allowed even while a field list
  // is set.
  impl_->partRead = {};
  return true;
}

bool Table::addRows(std::span<const void* const> records, std::size_t& added) {
  added = 0;
  if (!impl_) KVL_FAIL(ErrorCode::NotOpen);
  if (impl_->readOnly) KVL_FAIL(ErrorCode::AccessDenied);
  if (records.empty()) return succeed(error_);
  // The records before the first that cannot be stored are written, as
  // adds one by one would; that one is then refused.
  std::size_t valid = 0;
  while (valid < records.size() && invalidTextField(desc_, records[valid]) < 0) ++valid;
  // With five records and the third invalid, valid is 2: two are written and added tells 2, then
  // the third is refused below. When the first is invalid the driver is not called.
  const bool ok = valid == 0 || impl_->addRows(records.first(valid), added);
  // Tested on added rather than ok, because a failure part of the way still leaves records
  // written.
  if (added > 0) impl_->partRead = {};
  // A failure of the driver came at an earlier record than the invalid one, so it is the one told.
  if (!ok || valid == records.size()) return ok;
  internal::copyRecord(desc_.stored(), record_, records[valid]);
  refuseInvalidText(desc_, record_, error_);
  return false;
}

bool Table::bufferAsStored() { return impl_ && impl_->bufferAsStored(); }

bool Table::put() {
  if (!impl_) KVL_FAIL(ErrorCode::NotOpen);
  // The buffer is written whole, so fields the read did not bring would overwrite the stored ones
  // with whatever the buffer held.
  if (impl_->partRead.part) KVL_FAIL(ErrorCode::NotSupported, "El registro se leyó en parte: léalo entero antes de escribirlo");
  if (refuseInvalidText(desc_, record_, error_)) return false;
  return impl_->put();
}

bool Table::remove() {
  if (!impl_) KVL_FAIL(ErrorCode::NotOpen);
  // Deleting needs the change counter but not the fields, so a record read under a field list can
  // be deleted, and one set by restoreInPart() cannot.
  if (impl_->partRead.noCounter) KVL_FAIL(ErrorCode::NotSupported, "El registro se leyó en parte: léalo entero antes de borrarlo");
  return impl_->remove();
}

bool Table::empty() {
  if (!impl_) KVL_FAIL(ErrorCode::NotOpen);
  if (impl_->readOnly) KVL_FAIL(ErrorCode::AccessDenied);
  return impl_->empty();
}

bool Table::putRange(const KeyDesc& key, int parts, std::span<const int> fields, const void* values,
                     std::int64_t& changed) {
  changed = 0;
  if (!impl_) KVL_FAIL(ErrorCode::NotOpen);
  if (impl_->readOnly) KVL_FAIL(ErrorCode::AccessDenied);
  // The key is matched by the address of its declaration, so an alias's key is refused here. A key
  // of three components takes parts from 1 to 3.
  if (key.table != &desc_ || parts < 1 || static_cast<std::size_t>(parts) > key.parts.size())
    KVL_FAIL(ErrorCode::NotSupported, "La llave no tiene esos componentes");
  // Every index is checked before the driver is called, so a wrong one leaves all records
  // unwritten.
  for (int f : fields)
    if (f < 0 || static_cast<std::size_t>(f) >= desc_.fields.size()) KVL_FAIL(ErrorCode::NotSupported);
  return impl_->putRange(key, parts, fields, values, changed);
}

bool Table::removeRange(const KeyDesc& key, int parts, std::int64_t& removed) {
  removed = 0;
  if (!impl_) KVL_FAIL(ErrorCode::NotOpen);
  if (impl_->readOnly) KVL_FAIL(ErrorCode::AccessDenied);
  // Zero parts would leave no component to compare and so take in every record; deleting them all
  // is left to empty().
  if (key.table != &desc_ || parts < 1 || static_cast<std::size_t>(parts) > key.parts.size())
    KVL_FAIL(ErrorCode::NotSupported, "La llave no tiene esos componentes");
  return impl_->removeRange(key, parts, removed);
}

bool Table::hold(int seconds) {
  if (!impl_) KVL_FAIL(ErrorCode::NotOpen);
  return impl_->hold(seconds);
}

void Table::release() {
  if (heldPos_ && impl_) impl_->release();
  // Cleared even without a work area, so held() turns false and a second call does nothing.
  heldPos_ = 0;
}

}  // namespace kvl::storage
