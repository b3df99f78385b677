// Keyed table storage on SQLite, and the text-file tables.
//
// Files. A table is opened under a file name, the value of its name slot
// ("C:\Kavrel\Datos\KVL00100.Kdt"). The folder part selects the folder's
// database (the file "Kavrel.db" in that folder, created when needed); the file
// name's stem, without regard to case, selects the stored table inside it
// ("KVL00100"). Messages name the file by the name opened (fileName()). A table
// and its alias opened under the same name share the stored table. Text tables
// (Driver::Csv, Driver::Lines) are the named file itself.
//
// Holds are byte locks on the file "Kavrel.holds" beside the database (they
// end with their process); each database records the structure version and
// layout of its tables in its table "_kvl_tables".
//
// Threads. A Table belongs to the thread that opens it: every thread has its own
// connection per database and its own transaction. Statements are prepared once
// per connection and cached; nothing keeps a statement or read transaction open
// between calls, so a reader never blocks a writer longer than one read. When a
// thread ends, its connections that are outside a transaction wait, with their
// statements, for the next thread that opens the same database.
//
// Navigation is keyset based: the position is the key values and the stored
// position of the last record read, and every next()/previous() reads the
// record after (before) it in the key's order. Key order: the key's components
// (strings compared without regard to case, Spanish letters included, unless the
// key is case-sensitive; trailing spaces never count; DESC components from the
// highest down), then the stored position. A key that leaves out blank records
// (KeyDesc::excludeBlank) reads only the records it holds.
//
// Errors. Every operation returns true on success; on failure error() (and
// lastError() of the thread) tell the code and a text. Codes follow the
// platform's error numbers so that the file layer's messages can show them.
//
// Namespace kvl::storage.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "runtime/storage/schema.h"

namespace kvl::storage {

namespace internal {
struct Connection;
}

enum class ErrorCode : int {
  None = 0,
  FileNotFound = 2,        // the table (or its file) does not exist and is never created
  PathNotFound = 3,        // the folder of the file does not exist
  AccessDenied = 5,        // writing to a table opened read-only, or the file cannot be opened
  NotAvailable = 33,       // no record there: past the end, before the start, no current record
  NotFound = 35,           // get by key: no record holds those values
  NotOpen = 37,            // the table is not open
  DuplicateKey = 40,       // an add or put would repeat a unique key (Error::key tells which)
  RecordHeld = 43,         // the record is held by another thread or process
  InvalidFileName = 45,    // a blank slot, or a name that cannot be a table
  KeysMustBeRebuilt = 46,  // the stored keys are damaged or missing (rebuild with rebuildKeys)
  InvalidLayout = 47,      // stored with a newer structure version than declared, or not convertible
  LogoutFailed = 48,       // a transaction could not begin within its time-out
  AlreadyOpen = 52,        // open() of a table already open
  LogoutActive = 56,       // a transaction is already active on this thread
  NotSupported = 80,       // the operation does not exist for this driver
  ChangedByOther = 89,     // put/remove of a record another user changed since it was read
  DriverError = 90,        // any other failure of the database (text gives its message)
  NoLogout = 91,           // commit/rollback without a transaction
  InvalidText = 92,        // add/put of a text that is not UTF-8 or holds a NUL (Error::field tells which)
};

struct Error {
  ErrorCode code = ErrorCode::None;
  std::string text;             // short description, Spanish; for DriverError the database's message
  const KeyDesc* key = nullptr;  // DuplicateKey: the key that would be repeated
  int field = -1;                // InvalidText: index of the field in the table's fields (-1: not known)

  explicit operator bool() const { return code != ErrorCode::None; }
  int number() const { return static_cast<int>(code); }
};

// The last error of any storage operation on this thread.
const Error& lastError();

// While it lives, keeps the first failure of the database itself
// (DriverError: a statement it refused, a read it could not finish) among
// this thread's storage operations. A run that reads many records, and
// takes a record not read as a record not there, asks it before keeping
// what it made of them. Watches nest; each sees the failures of its time.
class FailureWatch {
 public:
  FailureWatch();
  ~FailureWatch();
  FailureWatch(const FailureWatch&) = delete;
  FailureWatch& operator=(const FailureWatch&) = delete;
  // The first failure seen; null when there was none.
  const Error* first() const { return failed_ ? &first_ : nullptr; }

 private:
  friend void noteFailure(const Error& e);
  FailureWatch* outer_;
  bool failed_ = false;
  Error first_;
};

// Standard text of an error code.
std::string_view errorText(ErrorCode code);

// The name a message gives the keyed table opened (or to be opened) under
// fileName: fileName itself, or, where its folder keeps its tables on a
// database server (no such file there), the table's name on the server
// ("KVL00500 en el servidor de datos").
std::string shownName(std::string_view fileName);

struct OpenOptions {
  bool readOnly = false;     // open for reading only
  bool rebuildKeys = false;  // damaged keys are rebuilt instead of failing with KeysMustBeRebuilt
  bool incomplete = false;   // opens also in a folder marked incomplete (kIncompleteMark): the copy's own
};

// The file a copy of a folder's data leaves in the target folder until the
// copy checked equal to its source. A thread's first open of a table in a
// folder holding it fails with AccessDenied and incompleteText(), unless
// OpenOptions::incomplete.
inline constexpr const char* kIncompleteMark = "Kavrel.incompleto";
std::string incompleteText();

class Table {
 public:
  // desc: the table's declaration; record: the record buffer this instance reads
  // into and writes from (the thread's buffer, e.g. &MOT). Neither is owned.
  Table(const TableDesc& desc, void* record);
  ~Table();
  Table(const Table&) = delete;
  Table& operator=(const Table&) = delete;

  const TableDesc& desc() const { return desc_; }
  void* record() const { return record_; }

  // --- Opening -------------------------------------------------------------
  // Opens under fileName (a name slot's value). A table that does not exist is
  // created empty unless the declaration says it is never created; a table
  // stored with an older structure version is converted to the declared layout
  // (in one transaction); one at the declared version is left untouched. When
  // the database cannot be opened for writing it is opened read-only (writes
  // then fail with AccessDenied).
  bool open(std::string_view fileName, const OpenOptions& options = {});
  // Opens under the current value of the declaration's name slot.
  bool open(const OpenOptions& options = {});
  // Closes (releases the hold). Closing a closed table does nothing.
  void close();
  bool isOpen() const;
  bool readOnly() const;
  // The name the table was opened under, as given (for %File).
  const std::string& fileName() const { return fileName_; }

  // Drops and rebuilds the stored keys of the open table.
  bool rebuildKeys();
  // Full check of the stored keys; false with KeysMustBeRebuilt when damaged.
  bool checkKeys();

  // --- Navigation ----------------------------------------------------------
  // Positions at the start of key's order (nullptr: stored order): next()
  // then reads the first record, previous() the last.
  bool set(const KeyDesc* key = nullptr);
  // Positions at the key values held in the record buffer: next() reads the
  // first record at or after them, previous() the last at or before them.
  bool setAt(const KeyDesc& key);
  // Positions at the current record (the last read or written): next() reads
  // the record after it, previous() the one before, in key's order.
  bool setAtCurrent(const KeyDesc* key = nullptr);
  bool next();
  bool previous();
  // Reads up to count records after the position (next() repeated, in one
  // read), calling each() with the record in the buffer; each() returns false
  // to stop. Returns the number read; 0 with NotAvailable at the end.
  int nextPage(int count, const std::function<bool()>& each);
  // Reads, in one read, every record whose first `parts` components of key
  // (1 up to all of them) equal those in the buffer, as the key compares them
  // (strings without regard to case unless the key is case-sensitive,
  // trailing spaces never counting), in the key's order: the records that
  // setAt(key) and next() give while those components stay equal, a key that
  // leaves out blank records reading only the records it holds. each() is
  // called with every record in the buffer once the read has ended (it may
  // read or write other tables); it returns false to stop. Returns the number
  // handed over; the table is then positioned on the last of them, as
  // nextPage() leaves it (next() reads the record after it in key's order).
  // When no record agrees: 0 with NotAvailable, the buffer as it was, and the
  // table positioned on nothing: set at the buffer's key values as setAt()
  // sets it, with no current record (put() and remove() fail).
  int readEqual(const KeyDesc& key, int parts, const std::function<bool()>& each);
  // Reads the record whose key components equal those in the buffer (strings
  // as the key compares them); with duplicates the first in stored order. The
  // position of set()/next() is not moved (setAtCurrent() moves it there).
  bool get(const KeyDesc& key);
  // get() for a change inside the thread's transaction: the record read is
  // the last one committed, and no other station changes or deletes it until
  // the transaction ends (its put() then never meets a change made since
  // the read). A station writing it waits up to the busy time, then fails as
  // busy. Outside a transaction it reads as get() does.
  bool getForUpdate(const KeyDesc& key);
  // getForUpdate() of the current record, by its position: read again into
  // the buffer, locked for the rest of the thread's transaction. Unlike
  // getForUpdate() it needs the transaction: NoLogout outside one covering
  // the table, NotAvailable without a current record, NotFound when the
  // record was deleted meanwhile.
  bool lockCurrent();
  // getPosition() under the row lock, as lockCurrent() reads: the record at
  // position read once, locked for the rest of the thread's transaction
  // (NoLogout outside one covering the table, NotFound when it is gone).
  bool lockPosition(std::int64_t position);
  // lockPosition() of each of positions in one read of the database: each
  // record found is handed to each in the order given (each may write it;
  // answering false stops), a position whose record is gone is left out.
  // The number handed; 0 (error set) when none was found (NotAvailable) or
  // on failure.
  int lockPositions(std::span<const std::int64_t> positions, const std::function<bool()>& each);
  // Reads the record at a stored position (position() of an earlier read).
  bool getPosition(std::int64_t position);
  // Stored position of the current record (0 when there is none).
  std::int64_t position() const { return pos_; }
  // The buffer holds the current record whole as this table last read or
  // wrote it (no field changed since); false when that is not known.
  bool bufferAsStored();
  // Number of records in the table.
  std::int64_t records();
  // The highest value of key's component part (a number) among the records
  // whose components before it equal those in the buffer, as the key compares
  // them: one read of the key's index. False with NotAvailable when no record
  // agrees. Inside the thread's transaction a value this table read or wrote
  // is not read again while nothing else changed on the connection. Neither
  // the position nor the buffer changes.
  bool highest(const KeyDesc& key, int part, std::int64_t& value);
  // The sum of the number field sumField (a decimal as its scaled value) over
  // the records whose first `parts` components of key equal those in the
  // buffer, as the key compares them, and whose number field `within.field`
  // lies in [within.low, within.high] (no range when within.field < 0). One
  // read of the database; 0 when no record agrees. Neither the position nor
  // the buffer changes.
  struct FieldRange {
    int field = -1;
    std::int64_t low = 0;
    std::int64_t high = 0;
  };
  bool sum(const KeyDesc& key, int parts, int sumField, const FieldRange& within, std::int64_t& total);
  // readEqual() of the records whose number field within.field lies in
  // [within.low, within.high]: the others are never handed to each (on the
  // server they are not even sent). The number handed; 0 (error set) when
  // none agrees. Afterwards the buffer may hold a record left out.
  int readEqual(const KeyDesc& key, int parts, const FieldRange& within, const std::function<bool()>& each);
  // Every record whose first component of key, a number, lies in [low,
  // high], in the key's order, read in one statement and handed to each as
  // readEqual() hands them (each() answers false to stop). The number
  // handed; 0 with NotAvailable when none lies there, with NotSupported on
  // a driver that reads no span of values in one statement (SQLite: its
  // reads of one value each serve as well) or for a key whose first
  // component is a text. The position afterwards is the last record's, with
  // no mark to go on from: set the table again before next().
  int readBetween(const KeyDesc& key, std::int64_t low, std::int64_t high, const std::function<bool()>& each);

  // --- Changes -------------------------------------------------------------
  // Adds the record in the buffer; it becomes the current record.
  bool add();
  // Adds the records given (each laid out as the buffer is), in their order,
  // as add() of each in turn would, in few statements. added: the records
  // written. On a failure the records before the one that failed stay
  // written and it fails as its add() would (its copy in the buffer); the
  // rest are not written. On success the last one is the current record,
  // its copy in the buffer.
  bool addRows(std::span<const void* const> records, std::size_t& added);
  // Writes the buffer over the current record. Fails with ChangedByOther when
  // another user changed or deleted it since it was read here, with
  // RecordHeld when another thread or process holds it.
  bool put();
  // Deletes the current record (same checks as put). The position stays, so
  // next() continues with the record that followed it.
  bool remove();
  // Deletes every record.
  bool empty();
  // Writes the listed fields, with their values in `values` (a record of this
  // table), into every record whose first `parts` components of key equal
  // those in the buffer, as readEqual() finds them; each record's change
  // counter goes up, as a put() raises it. One statement for them all.
  // Nothing is written, and it fails with RecordHeld, when another thread or
  // process holds any of them. changed: the records written. The table is
  // left set at the buffer's key values as setAt() sets it.
  bool putRange(const KeyDesc& key, int parts, std::span<const int> fields, const void* values,
                std::int64_t& changed);
  // Deletes every record whose first `parts` components of key equal those
  // in the buffer, as readEqual() finds them, in one statement. Nothing is
  // deleted, and it fails with RecordHeld, when another thread or process
  // holds any of them. removed: the records deleted. The table is left set
  // at the buffer's key values as setAt() sets it, with no current record.
  bool removeRange(const KeyDesc& key, int parts, std::int64_t& removed);

  // --- Holds ---------------------------------------------------------------
  // Holds the current record, waiting up to seconds (0: one try) while another
  // thread or process holds it; RecordHeld when the wait runs out. Holding
  // another record releases the one held before. A hold vanishes when its
  // process ends. The record is not re-read: call getPosition() for that.
  bool hold(int seconds);
  // Releases the record held by this table, if any.
  void release();
  bool held() const { return heldPos_ != 0; }

  const Error& error() const { return error_; }

  struct Impl;  // the driver's state (internal)

 private:
  friend struct TableAccess;
  bool prepareStored(const OpenOptions& options);
  bool upgrade(const std::string& schema, internal::Connection* c);
  template <class Build>
  const std::string& sqlFor(std::uint64_t id, Build&& build);
  void loadRow(void* stmt);
  void markRecord();
  int readRows(int count, bool reverse, const std::function<bool()>* each);
  void touch();
  void findDuplicate(const std::string& schema, internal::Connection* c, int schemaId);
  bool checkWritable();
  bool lostRecord(const std::string& schema, internal::Connection* c, int schemaId);
  void noteAdded(internal::Connection* c, std::int64_t changesBefore);

  const TableDesc& desc_;
  void* record_;
  std::string fileName_;
  std::unique_ptr<Impl> impl_;
  std::int64_t pos_ = 0;       // current record
  std::int64_t chg_ = 0;       // its change counter when read or written here
  std::int64_t heldPos_ = 0;   // record held, 0 for none
  Error error_;
};

// --- Transactions (per thread) -----------------------------------------------
// Begins a transaction over the open tables given (of one or several folders),
// waiting up to seconds for the other users' writes to end (0 or less: 10
// seconds). Every write of this thread to a table of those folders is then part
// of it until commit() or rollback(). The whole stays atomic across folders.
bool logout(int seconds, std::span<Table* const> tables);
bool logout(int seconds, std::initializer_list<Table*> tables);
// Makes the transaction's writes permanent. When the commit fails, everything
// is rolled back and the error tells why.
bool commit();
// Undoes every write of the transaction.
bool rollback();
bool inTransaction();
// The caller of the thread's transaction undoes it at its first failed write
// (rolls it back, or back to a savepoint taken before the failure) rather
// than going on in it. Until the transaction ends the server then runs each
// write without a savepoint of its own: a failed one leaves the transaction
// unusable until that rollback. SQLite is not affected. False with NoLogout
// outside a transaction.
bool rollbackOnFailure();
// The table's folder takes part in the thread's transaction.
bool inTransactionWith(Table& table);
// The number of the thread's transaction, unique in the process (0: none).
std::uint64_t transactionNumber();
// Savepoints inside the thread's transaction. savepoint() marks the writes so
// far and answers its depth (1 for the first; 0 with NoLogout outside a
// transaction). releaseSavepoint(depth) keeps the writes since it as part of
// the transaction; rollbackToSavepoint(depth) undoes them alone (tables
// written get back their position and change counter). Either ends the
// savepoints at and above depth; a depth no longer open fails with NoLogout.
int savepoint();
bool releaseSavepoint(int depth);
bool rollbackToSavepoint(int depth);

// Wait for the database of other users while they write, in milliseconds
// (default 10000), for connections a thread opens or takes over afterwards.
void setBusyTimeout(int milliseconds);

// --- Field values (for the managers and the drivers) --------------------------
// Field value as text: numbers in plain form ("-12", "1234.50" with the
// field's places), strings as held.
std::string fieldText(const FieldDesc& f, const void* rec);
// Sets a field from text (the form fieldText writes, or a primed value);
// false when the text is not a valid value for the field.
bool setFieldText(const FieldDesc& f, void* rec, std::string_view text);
// The first text field of table t (its stored fields) whose value in rec
// cannot be stored: bytes that are not UTF-8, or a NUL. -1 when none. Every
// add and put refuses such a record with InvalidText before it writes.
int invalidTextField(const TableDesc& t, const void* rec);
// The Spanish text refusing value, the field named by name ("Nombre",
// "CTE:KVL01003"): where the value goes wrong, in characters from 1.
std::string invalidTextMessage(std::string_view name, std::string_view value);
// True when the field is blank (strings) or zero (numbers).
bool fieldBlank(const FieldDesc& f, const void* rec);
// Three-way comparison of one field in two records, as key k compares it
// (k nullptr: exact comparison).
int compareField(const FieldDesc& f, const void* a, const void* b, const KeyDesc* k = nullptr);
// Copies one field's value between records of possibly different tables (the
// fields must be of the same kind); false when it does not fit.
bool copyField(const FieldDesc& to, void* toRec, const FieldDesc& from, const void* fromRec);

}  // namespace kvl::storage
