// The storage's drivers (internal): a table's work area, and the store a
// folder's keyed tables live in.
//
// Table::Impl is the default work area of an open table: every operation
// answers NotSupported, and each driver derives its own, overriding what it
// does (the keyed SQLite tables everything, the text tables what a text file
// allows). Table checks that the table is open, then calls its work area.
//
// A StoreDriver keeps the keyed tables of folders: it opens a folder's store
// for a thread (a Database of the Session), the work areas of its tables, and
// carries the thread's transaction over the stores taking part in it. A folder
// holding the connection file "Kavrel.conexion" goes to the server driver
// registered, any other to SQLite's database "Kavrel.db".
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "runtime/storage/internal.h"
#include "runtime/storage/statement.h"
#include "runtime/storage/storage.h"

namespace kvl::storage {

namespace internal {
struct Database;
struct Session;
class ReadScope;
Error& threadError();
}  // namespace internal

struct Table::Impl {
  explicit Impl(Table& t);
  virtual ~Impl();
  Impl(const Impl&) = delete;
  Impl& operator=(const Impl&) = delete;

  virtual bool rebuildKeys();
  virtual bool checkKeys();
  virtual bool set(const KeyDesc* key);
  virtual bool setAt(const KeyDesc& key);
  virtual bool setAtCurrent(const KeyDesc* key);
  virtual bool next();
  virtual bool previous();
  // The number handed to each; 0 (error set) at the end or on failure.
  virtual int nextPage(int count, const std::function<bool()>& each);
  // The number handed to each; 0 (error set) when none agrees or on failure.
  virtual int readEqual(const KeyDesc& key, int parts, const std::function<bool()>& each);
  // readEqual() of the records whose field within.field lies in the range
  // (by default, the others read and passed over).
  virtual int readEqual(const KeyDesc& key, int parts, const FieldRange& within, const std::function<bool()>& each);
  // The number handed to each; 0 (error set) when none lies there, on
  // failure, or NotSupported where the driver reads no span in one statement.
  virtual int readBetween(const KeyDesc& key, std::int64_t low, std::int64_t high, const std::function<bool()>& each);
  virtual bool get(const KeyDesc& key);
  // get() by default: right for a driver whose transaction keeps every other
  // writer out until it ends.
  virtual bool getForUpdate(const KeyDesc& key);
  virtual bool getPosition(std::int64_t position);
  // getPosition() under the row lock, as getForUpdate() (getPosition() by
  // default, for the same reason).
  virtual bool getPositionForUpdate(std::int64_t position);
  // getPositionForUpdate() of each position, each record found handed to
  // each; the number handed, -1 on failure (one at a time by default).
  virtual int getPositionsForUpdate(std::span<const std::int64_t> positions, const std::function<bool()>& each);
  virtual bool records(std::int64_t& n);
  virtual bool highest(const KeyDesc& key, int part, std::int64_t& value);
  virtual bool sum(const KeyDesc& key, int parts, int sumField, const FieldRange& within, std::int64_t& total);
  virtual bool add();
  // Table::bufferAsStored (not known, by default).
  virtual bool bufferAsStored() const { return false; }
  // add() of each record in turn, by default.
  virtual bool addRows(std::span<const void* const> records, std::size_t& added);
  virtual bool put();
  virtual bool remove();
  virtual bool empty();
  virtual bool putRange(const KeyDesc& key, int parts, std::span<const int> fields, const void* values,
                        std::int64_t& changed);
  virtual bool removeRange(const KeyDesc& key, int parts, std::int64_t& removed);
  virtual bool hold(int seconds);
  // Releases the record held, if any (heldPos_ becomes 0).
  virtual void release();
  // The fields the next reads fetch (TableAccess::readFields); every field
  // by default.
  virtual void readFields(const std::vector<int>& fields, bool alone);
  // The key the position goes by (nullptr: stored order, or none).
  virtual const KeyDesc* positionKey() const { return nullptr; }

  // Before a write: inside the thread's transaction, keeps the position and
  // change counter the table gets back when the write is undone.
  void touch();

  bool readOnly = false;
  std::vector<int> fieldsRead;  // TableAccess::readFields(); empty: every field
  // The current record as read: in part, and under fieldsAlone what it
  // holds besides the fields listed in holds: the components of key from
  // from on (nullptr holds: every key's fields as well).
  struct PartRead {
    bool part = false;
    // Its change counter not read either (a joined row of a view's page):
    // not removed until read whole.
    bool noCounter = false;
    const std::vector<char>* holds = nullptr;
    const KeyDesc* key = nullptr;
    int from = 0;
  };
  PartRead partRead;
  // The lists read alone so far, one flag a field (kept while the table is
  // open: a record read points at its list).
  std::deque<std::vector<char>> aloneLists;
  const std::vector<char>* aloneList = nullptr;  // the one in force
  bool fieldsAlone() const { return aloneList != nullptr; }  // fieldsRead is read alone
  // Whether the current record holds every component of k.
  bool holdsKey(const KeyDesc& k) const;
  std::size_t handing = 0;      // the records the read handing them over holds in all (0: none, or not known)
  // Keyed tables: the folder's store as the thread sees it, and the stored
  // table ("KVL00100").
  internal::Database* db = nullptr;
  std::string stored;

  // The table's own state.
  Table& table;
  const TableDesc& desc_;  // the stored declaration
  void* record_;
  std::int64_t& pos_;
  std::int64_t& chg_;
  std::int64_t& heldPos_;
  Error& error_;
};

namespace internal {

// Copies every field of a record of t (its stored layout).
void copyRecord(const TableDesc& t, void* to, const void* from);

// A key component's value as a position keeps it (text without its trailing
// spaces).
struct KeyValue {
  std::int64_t i = 0;
  std::string s;
};
KeyValue keyValue(const FieldDesc& f, const void* rec);

// True when every component of k is blank or zero in rec: a key that leaves
// blank records out does not hold it.
bool blankInKey(const TableDesc& t, const KeyDesc& k, const void* rec);

// Where a keyset read continues from: the start of the order, at key values
// (next reads from them on, previous up to them), or at a record read.
enum class KeyMark { Start, At, Record };

// One range of records after a mark in a key's order: level = the leading
// components held equal (== parts: all of them, and the position after);
// ge = the component at level may be equal too; start = from the first;
// equal = the records whose level leading components equal the mark's, all
// of them (no bound after those components, no count).
struct KeyRange {
  int level;
  bool ge, start;
  bool equal = false;
};
// The ranges after mark in k's order (nullptr: stored order), tightest first:
// read one after the other, they give the records in order.
std::vector<KeyRange> keyRanges(const KeyDesc* k, KeyMark mark);

// The work area of a keyed table (either store): its keyset position.
struct KeyedArea : Table::Impl {
  using Table::Impl::Impl;
  using Mark = KeyMark;

  bool set(const KeyDesc* key) override;
  bool setAt(const KeyDesc& key) override;
  // Fails with NotSupported on a key whose fields the current record, read
  // alone, lacks.
  bool setAtCurrent(const KeyDesc* key) override;
  const KeyDesc* positionKey() const override { return key; }
  // Set at the key's values in the buffer, reads the records whose first
  // parts components equal them (readEqualRange), and positions as
  // Table::readEqual tells.
  int readEqual(const KeyDesc& key, int parts, const std::function<bool()>& each) override;
  int readEqual(const KeyDesc& key, int parts, const Table::FieldRange& within, const std::function<bool()>& each) override;
  // One record (or a page) after the mark, or before it, by readRows.
  bool next() override;
  bool previous() override;
  int nextPage(int count, const std::function<bool()>& each) override;
  // The position becomes the record just read.
  void markRecord();

  // The driver's read (one statement) of the records whose first parts
  // components of key equal the mark's values, in key's order: handed to
  // each once the read has ended, the position following them. The number
  // handed; -1 (error_ set) on failure.
  virtual int readEqualRange(int parts, const std::function<bool()>& each) = 0;
  // The same of the records whose number field within.field lies in the
  // range: by default the others are read and passed over.
  virtual int readEqualWithin(int parts, const Table::FieldRange& within, const std::function<bool()>& each);
  // The driver's read of up to count records after the mark (before it when
  // reverse) in the key's order, each (when given) called after each one
  // until it answers false, the position following them. The number read;
  // -1 (error_ set) on failure.
  virtual int readRows(int count, bool reverse, const std::function<bool()>* each) = 0;

  Mark mark = Mark::Start;
  const KeyDesc* key = nullptr;
  std::vector<KeyValue> vals;  // the mark's key values (At, Record)
  std::int64_t markPos = 0;    // the mark's position (Record)

  // The stored row of the record last read or written, as the store holds
  // it: [0] its position, [1] its change counter, then the fields. A
  // position and a change counter fix a record's values (every write moves
  // the counter), so while the buffer's position and counter are these, a
  // put writes only the fields that differ from it, and the counter still
  // guards that write.
  std::vector<KeyValue> storedRow;
  // Sizes storedRow to the table's fields (before a driver fills it).
  std::vector<KeyValue>& storedRowToFill();
  // storedRow from the buffer as just written (at pos_, chg_).
  void keepWrittenRow();
  // The fields whose buffer values differ from storedRow, into changed;
  // false when storedRow is not the buffer's record (the whole row is then
  // written).
  bool changedFields(std::vector<int>& changed) const;
  // Whether field i of the buffer holds what storedRow holds for it.
  bool fieldAsStored(std::size_t i) const;
  // After a put of changed: storedRow is the record as written.
  void wroteFields(const std::vector<int>& changed);
  bool bufferAsStored() const override;
};

// The stored tables this process found as declared when it opened them, so
// that later opens (on any thread) skip the checks while the store shows
// the table as it was then. where names the store's table, state what the
// driver reads on every open that moves whenever the table's structure
// could have changed.
class CheckedTables {
 public:
  static CheckedTables& instance();
  bool same(const std::string& where, const TableDesc* t, const std::string& state);
  void checked(const std::string& where, const TableDesc* t, const std::string& state);

 private:
  std::mutex mutex_;
  std::map<std::pair<std::string, const TableDesc*>, std::string> states_;
};

// Sets err and the thread's error; returns false.
inline bool fail(Error& err, ErrorCode code, std::string text = {}) {
  setError(err, code, std::move(text));
  threadError() = err;
  return false;
}
// Clears err and the thread's error; returns true.
inline bool succeed(Error& err) {
  if (err.code != ErrorCode::None) setError(err, ErrorCode::None);
  Error& t = threadError();
  if (t.code != ErrorCode::None) setError(t, ErrorCode::None);
  return true;
}

// Inside a work area: fails with the table's error.
#define KVL_FAIL(code, ...) return ::kvl::storage::internal::fail(error_, code __VA_OPT__(, ) __VA_ARGS__)

class StoreDriver {
 public:
  virtual ~StoreDriver() = default;
  virtual std::string_view name() const = 0;
  // The key of a folder's store among the thread's databases.
  virtual std::string storeKey(const std::string& canonicalFolder) const = 0;
  // Opens the folder's store for this thread: created when create, FileNotFound
  // when it does not exist and !create; read-only when readOnly or when it
  // cannot be written (Database::readOnly).
  virtual std::unique_ptr<Database> open(const std::string& canonicalFolder, const std::string& key, bool create,
                                         bool readOnly, Error& err) const = 0;
  // The work area of the keyed table stem (upper case) in db, the stored table
  // checked, created or upgraded as Table::open tells; nullptr with err set.
  virtual std::unique_ptr<Table::Impl> openTable(Table& t, Database* db, const std::string& stem, const OpenOptions& options,
                                                 Error& err) const = 0;
  // Begins the thread's transaction over dbs (of this driver, in key order,
  // at least one), waiting up to seconds (0 or less: 10) for other writers.
  virtual bool begin(Session& s, const std::vector<Database*>& dbs, int seconds, Error& err) const = 0;
  // Commits; when that fails the store's writes are rolled back.
  virtual bool commit(Session& s, Error& err) const = 0;
  // Undoes the writes; a transaction the store undid already counts as done.
  virtual bool rollback(Session& s, Error& err) const = 0;
  virtual bool savepoint(Session& s, int depth, Error& err) const = 0;
  virtual bool releaseSavepoint(Session& s, int depth, Error& err) const = 0;
  // NoLogout when the store has undone the transaction already.
  virtual bool rollbackToSavepoint(Session& s, int depth, Error& err) const = 0;
  // The thread ends outside a transaction: what becomes of its store.
  virtual void leave(std::unique_ptr<Database> db) const;
  // The names of the tables the folder's store holds ("KVL00100" …), in name
  // order; empty when there is none. Nothing is created.
  virtual std::vector<std::string> storedTables(const std::string& folder) const;
  // Whether the folder's store holds the table stem (upper case).
  virtual bool tableStored(const std::string& folder, const std::string& stem) const;
  // The thread's next reads of db (outside its transaction) under one view
  // of the store while the scope lives (ReadTogether); nullptr: each read
  // on its own.
  virtual std::unique_ptr<ReadScope> readTogether(Database* db) const;

  // Read statements over the store's tables (statement.h). The dialect they
  // are written in for db (nullptr: the store takes none).
  virtual const SqlDialect* dialect(Database* db) const;
  // The stored table stem of store db as a statement run on store on names
  // it; empty when such a statement does not read db as the thread does.
  virtual std::string statementTable(Database* on, Database* db, const std::string& stem) const;
  // Runs sql with values on on's store (the thread's transaction's connection
  // when it covers on) and appends the rows' cells as columns tells.
  virtual bool readRows(Database* on, const std::string& sql, std::span<const SqlValue> values,
                        std::span<const Cell> columns, std::vector<SqlValue>& cells, Error& err) const;
};

// The file that puts a folder's tables on a server.
inline constexpr const char* kConnectionFile = "Kavrel.conexion";

const StoreDriver& sqliteDriver();
// The driver of folders with a connection file (nullptr: none; the last
// registration wins). The driver must outlive every thread's session.
void registerServerDriver(const StoreDriver* driver);
const StoreDriver* serverDriver();
// The driver keeping the folder's keyed tables; nullptr with err when the
// folder names a server and no server driver is there.
const StoreDriver* driverFor(const std::string& canonicalFolder, Error& err);

// The stored table a keyed table's file name selects: the stem, in capitals
// ("…\\KVL00100.Kdt" -> "KVL00100").
std::string storedName(std::string_view fileName);

// True for a name a keyed table, field or key may have: letters, digits and
// "_", not first, at most 64.
bool isName(std::string_view s);

// The layout a store records for a table ("TST00101:ULONG;TST00102:STRING(30)").
std::string layoutOf(const TableDesc& t);
// A column of a recorded layout.
struct OldColumn {
  std::string column;
  FieldType type = FieldType::Long;
  int size = 0, digits = 0, places = 0;
};
// The columns of a recorded layout; false when it cannot be read.
bool parseLayout(const std::string& layout, std::vector<OldColumn>& out);
// For each field of t, the recorded column it is converted from (matched by
// name without case), -1 for a field the older layout lacks.
std::vector<int> sourceColumns(const TableDesc& t, const std::vector<OldColumn>& old);
// A value stored under an older layout (text: a text column's value, number:
// a number column's) converted to field to: texts cut to its size, numbers
// and decimals rescaled (rounded half away from zero), a text that is no
// number becomes 0. False when the value does not fit the field.
bool convertStored(const OldColumn& from, std::string_view text, std::int64_t number, const FieldDesc& to,
                   std::string& outText, std::int64_t& outNumber);

// The work area of a text table (Driver::Csv, Driver::Lines) opened under
// name; nullptr with err set.
std::unique_ptr<Table::Impl> openTextArea(Table& t, const std::string& name, const OpenOptions& options, Error& err);

}  // namespace internal

}  // namespace kvl::storage
