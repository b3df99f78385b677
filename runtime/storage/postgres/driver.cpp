// The server driver: stores, work areas and transactions on PostgreSQL.
#include "runtime/storage/postgres/driver.h"
#include "runtime/storage/text_search.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <limits>
#include <map>
#include <thread>
#include <unordered_map>

#include "runtime/core/text.h"
#include "runtime/storage/internal.h"
#include "runtime/storage/postgres/statements.h"
#include "runtime/storage/session.h"

namespace kvl::storage::pg {

using namespace internal;

namespace {

// One connection of the thread to a server's database, shared by its folders.
struct Link {
  Connection conn;
  // The numbering locks (numberKey) the transaction numberTx of the thread
  // holds on this connection: taken once, they last until its end.
  std::uint64_t numberTx = 0;
  std::vector<std::int64_t> numberLocks;

  bool holdsNumberLock(std::uint64_t tx, std::int64_t group) const {
    return tx == numberTx && std::find(numberLocks.begin(), numberLocks.end(), group) != numberLocks.end();
  }
  void heldNumberLock(std::uint64_t tx, std::int64_t group) {
    if (tx != numberTx) {
      numberTx = tx;
      numberLocks.clear();
    }
    numberLocks.push_back(group);
  }
};

// A folder's store: its own connection, so that its writes outside the
// thread's transaction are never part of it.
struct ServerStore final : Database {
  ServerPlace place;
  std::shared_ptr<Link> link;
  bool readOnly = false;
  std::unique_ptr<ServerDialect> dialect;  // of the statements over its schema
};

ServerStore* storeOf(Database* db) { return static_cast<ServerStore*>(db); }

bool sameServer(const ServerPlace& a, const ServerPlace& b) {
  return a.host == b.host && a.port == b.port && a.database == b.database && a.user == b.user;
}

// The link the statements of db's tables go to now: the transaction's while
// the thread's transaction covers db, else the store's own.
Link& linkFor(Database* db) {
  Session& s = session();
  if (s.inTransactionWith(db)) return *storeOf(s.txMain)->link;
  return *storeOf(db)->link;
}

// Sets how long a statement waits for another user's lock.
// (A new connection for a lost one gets it again.)
bool setLockTimeout(Link& l, int ms, Error& err) { return l.conn.set("lock_timeout", std::to_string(ms) + "ms", err); }

// Advisory lock pairs of the driver's own set-up (system object ids, never a table's).
constexpr std::int64_t kSetupLock = 7331;

// Takes the transaction's lock on a table's structure (its creation or
// conversion), so that two stations never change it at once.
bool lockStructure(Connection& c, const TableSql& t, Error& err) {
  return c.run("SELECT pg_advisory_xact_lock($1::int4, hashtext($2))", Params().add(kSetupLock + 1).add(t.qualified()), nullptr,
               err);
}

bool inTx(Database* db) { return sessionAlive() && session().inTransactionWith(db); }

// Runs body as one unit: inside a savepoint when the thread's transaction
// covers db, else in a transaction of its own.
template <class F>
bool unit(Database* db, Connection& c, Error& err, F body) {
  const bool nested = inTx(db) || c.inTransaction();
  if (!c.exec(nested ? "SAVEPOINT kvl_unit" : "BEGIN", err)) return false;
  if (body() && c.exec(nested ? "RELEASE SAVEPOINT kvl_unit" : "COMMIT", err)) {
    if (nested || !c.inTransaction()) return true;
  }
  Error ignored;
  if (nested)
    c.exec("ROLLBACK TO SAVEPOINT kvl_unit; RELEASE SAVEPOINT kvl_unit", ignored);
  else if (c.inTransaction())
    c.exec("ROLLBACK", ignored);
  return false;
}

// Runs the statements that set up schema under the set-up lock: inside the
// thread's transaction as part of it, else in a transaction of their own.
bool setUp(Connection& c, const std::string& schema, const std::string& statements, Error& err) {
  const bool nested = c.inTransaction();
  const bool ok = c.exec(nested ? "SAVEPOINT kvl_schema" : "BEGIN", err) &&
                  c.run("SELECT pg_advisory_xact_lock($1::int4, hashtext($2))", Params().add(kSetupLock).add(schema), nullptr,
                        err) &&
                  c.exec(statements, err) && c.exec(nested ? "RELEASE SAVEPOINT kvl_schema" : "COMMIT", err);
  if (!ok) {
    Error ignored;
    if (nested)
      c.exec("ROLLBACK TO SAVEPOINT kvl_schema; RELEASE SAVEPOINT kvl_schema", ignored);
    else if (c.inTransaction())
      c.exec("ROLLBACK", ignored);
  }
  return ok;
}

struct ServerArea final : KeyedArea {
  ServerArea(Table& t, ServerStore* store, const std::string& stem)
      : KeyedArea(t),
        own(store->link),
        sql(t.desc().stored(), store->place.schema, stem),
        insertText(sql.insert(true)),
        insertNumberedText(sql.insertNumbered(true)),
        updateText(sql.update()),
        removeText(sql.remove()),
        updateUnlessHeldText(sql.updateUnlessHeld()),
        removeUnlessHeldText(sql.removeUnlessHeld()),
        updateIfFreeText(sql.updateIfFree()),
        removeIfFreeText(sql.removeIfFree()),
        holdText(sql.hold()),
        getTexts(desc_.keys.size()),
        getForUpdateTexts(desc_.keys.size()),
        getPositionForUpdateText(TableSql::forUpdate(sql.getPosition())) {
    for (const KeyDesc& k : desc_.keys)
      if (k.autoPart >= 0) numbered = &k;
  }

  bool rebuildKeys() override;
  bool checkKeys() override;
  bool get(const KeyDesc& key) override;
  bool getForUpdate(const KeyDesc& key) override;
  bool getPosition(std::int64_t position) override;
  bool getPositionForUpdate(std::int64_t position) override;
  int getPositionsForUpdate(std::span<const std::int64_t> positions, const std::function<bool()>& each) override;
  bool records(std::int64_t& n) override;
  bool highest(const KeyDesc& key, int part, std::int64_t& value) override;
  bool sum(const KeyDesc& key, int parts, int sumField, const Table::FieldRange& within, std::int64_t& total) override;
  bool add() override;
  bool addRows(std::span<const void* const> records, std::size_t& added) override;
  bool put() override;
  bool remove() override;
  bool empty() override;
  bool putRange(const KeyDesc& key, int parts, std::span<const int> fields, const void* values,
                std::int64_t& changed) override;
  bool removeRange(const KeyDesc& key, int parts, std::int64_t& removed) override;
  bool hold(int seconds) override;
  void release() override;

  bool prepare(const OpenOptions& options);
  bool createStored();
  bool upgrade();
  bool createIndexes(Connection& c, const TableSql& on);
  // The trigram indexes of the searched columns, built when missing and the
  // trigram extension can be had.
  void prepareTextSearch();
  void prepareNumberSearch(Connection& c, const std::string& schema, const std::string& column, const std::string& index,
                           const char* bounded);
  static std::string trigramOperators(Connection& c);
  bool keysIntact(bool& intact);
  Connection& conn() { return linkFor(db).conn; }
  bool run(const std::string& text, const Params& p, Result* out) {
    if (!conn().run(text, p, out, error_)) {
      threadError() = error_;
      return false;
    }
    return true;
  }
  // A write that may fail midway: in a savepoint of its own inside the
  // thread's transaction, unless its caller rolls back at a failure.
  bool write(const std::string& text, const Params& p, Result* out) {
    Link& l = linkFor(db);
    Connection& c = l.conn;
    if (!setLockTimeout(l, busyTimeout(), error_)) return fail(error_, error_.code, error_.text);
    const bool alone = c.inTransaction() && !(inTx(db) && session().rollbackOnFailure);
    const bool ok = alone ? c.runAlone(text, p, out, error_) : c.run(text, p, out, error_);
    if (!ok) threadError() = error_;
    return ok;
  }
  int readRows(int count, bool reverse, const std::function<bool()>* each) override;
  const std::string& pageText(const KeyDesc* k, Mark m, bool reverse, int count);
  const std::string& getText(const KeyDesc& k);
  const std::string& getForUpdateText(const KeyDesc& k);
  // The one record text reads under the row lock into the buffer.
  bool readLocked(const std::string& text, const Params& p);
  int readEqualRange(int parts, const std::function<bool()>& each) override;
  // The range is the server's: the records outside it are not sent.
  int readEqualWithin(int parts, const Table::FieldRange& within, const std::function<bool()>& each) override;
  int readBetween(const KeyDesc& k, std::int64_t low, std::int64_t high, const std::function<bool()>& each) override;
  std::vector<std::string> betweenTexts;  // by key
  // The rows of r into the buffer one after the other, each the position,
  // each() called after each one until it answers false; the number handed.
  int handOver(const Result& r, const std::function<bool()>* each);
  bool checkWritable();
  bool writeRecord(const std::string& plain, const std::string& unlessHeld, const std::string& ifFree, const Params& p,
                   std::int64_t& changed);
  bool heldHere(bool& held);
  bool lostRecord();
  void findDuplicate();

  bool numberLock(const KeyDesc& k, int part);

  std::shared_ptr<Link> own;  // the store's own connection: the holds'
  std::uint64_t heldOn = 0;   // the generation of own's connection the hold was taken on
  // A hold taken on a connection since lost went with it: the record is
  // not held any more (another station may hold it now).
  void forgetLostHold() {
    if (heldPos_ && heldOn != own->conn.generation()) heldPos_ = 0;
  }
  TableSql sql;
  // The texts of the writes, built once (their prepared statements are
  // found by text).
  const std::string insertText, insertNumberedText, updateText, removeText, updateUnlessHeldText, removeUnlessHeldText,
      updateIfFreeText, removeIfFreeText, holdText;
  // The texts of the reads, built on first use: a page's by key (stored
  // order first), mark, direction and count, a get's by key.
  static constexpr std::size_t kPageKinds = 3 * 2;
  std::map<std::pair<std::size_t, int>, std::string> pageTexts;
  std::vector<std::string> getTexts, getForUpdateTexts;
  const std::string getPositionForUpdateText;
  std::string getPositionsForUpdateText;  // built on first use
  std::string lockPositionsText, readPositionsText;  // a long list's lock, and its pages' read
  const KeyDesc* numbered = nullptr;  // the key with an autonumber
  std::uint32_t tableId = 0;
  // The update texts of the sets of changed fields written, up to
  // kPartialUpdatesKept sets.
  struct PartialUpdate {
    std::string plain, unlessHeld, ifFree;
  };
  static constexpr std::size_t kPartialUpdatesKept = 32;
  std::unordered_map<std::string, PartialUpdate> partialUpdates;
  std::map<int, std::string> insertRowsTexts;  // by the rows a statement adds
  std::vector<int> changedNow;  // put's changed fields (room kept)
  std::string changedKey;       // and their key in partialUpdates
  const PartialUpdate* partialUpdate(const std::vector<int>& fields);
  // storedRow from row of r, just loaded into the buffer.
  void keepStoredRow(const Result& r, int row);
};

// ---------------------------------------------------------------- opening

bool ServerArea::createStored() {
  Connection& c = conn();
  return unit(db, c, error_, [&] {
    if (!lockStructure(c, sql, error_)) return false;
    Result r;
    if (!c.run(sql.selectVersion(), Params().add(sql.name()), &r, error_)) return false;
    if (r.rows() > 0) return true;  // created meanwhile
    if (!c.exec(sql.createTable(), error_) || !createIndexes(c, sql)) return false;
    return c.run(sql.recordVersion(),
                 Params().add(sql.name()).add(std::int64_t{desc_.version}).add(layoutText(desc_)), nullptr, error_);
  });
}

// The declared keys' indexes on the table of on; a key the stored records
// repeat is named in the error.
bool ServerArea::createIndexes(Connection& c, const TableSql& on) {
  for (const KeyDesc& k : desc_.keys)
    if (!c.exec(on.createIndex(k), error_)) {
      if (error_.code == ErrorCode::DuplicateKey) {
        error_.key = &k;
        error_.text = std::string("Registros repetidos en la llave ") + k.name;
      }
      return false;
    }
  return true;
}

// Converts the table stored with an older layout to the declared one, in one
// server transaction: the records are copied into a new table under their
// positions and change counters, the old table is dropped and the new one
// takes its name, the keys are built again and the version recorded. Any
// failure (a value that does not fit, a key the records repeat) leaves the
// old table as it was.
bool ServerArea::upgrade() {
  Connection& c = conn();
  // The new table's first name: lower case, so no stored table has it, and
  // within the server's 63 characters.
  const TableSql next(desc_, sql.schema(), sql.name().substr(0, 58) + "__new");
  const bool ok = unit(db, c, error_, [&] {
    if (!lockStructure(c, sql, error_)) return false;
    Result v;
    if (!c.run(sql.selectVersion(), Params().add(sql.name()), &v, error_)) return false;
    if (v.rows() == 0) {
      setError(error_, ErrorCode::FileNotFound);
      return false;
    }
    if (v.integer(0, 0) >= desc_.version) return true;  // another station converted it meanwhile
    std::vector<OldColumn> old;
    if (!parseLayout(std::string(v.text(0, 1)), old)) {
      setError(error_, ErrorCode::InvalidLayout, "Estructura guardada ilegible");
      return false;
    }
    for (const OldColumn& o : old)
      if (!isName(o.column)) {
        setError(error_, ErrorCode::InvalidLayout, "Estructura guardada ilegible");
        return false;
      }
    if (!c.exec("DROP TABLE IF EXISTS " + next.qualified(), error_) || !c.exec(next.createTable(), error_)) return false;
    const std::vector<int> from = sourceColumns(desc_, old);
    std::string read = "SELECT _pos, _chg";
    for (const OldColumn& o : old) read += ", " + quoteName(o.column);
    read += " FROM " + sql.qualified() + " WHERE _pos > $1 ORDER BY _pos LIMIT 1000";
    std::string write = "INSERT INTO " + next.qualified() + "(_pos, _chg";
    std::string values = "$1, $2";
    for (std::size_t i = 0; i < desc_.fields.size(); ++i) {
      write += ", " + quoteName(desc_.fields[i].column);
      values += ", $" + std::to_string(i + 3);
    }
    write += ") VALUES(" + values + ")";
    // Copied a thousand records at a time, in stored order.
    std::int64_t after = std::numeric_limits<std::int64_t>::min();
    for (;;) {
      Result rows;
      if (!c.run(read, Params().add(after), &rows, error_)) return false;
      for (int r = 0; r < rows.rows(); ++r) {
        after = rows.integer(r, 0);
        Params p;
        p.add(after).add(rows.integer(r, 1));
        for (std::size_t i = 0; i < desc_.fields.size(); ++i) {
          const FieldDesc& f = desc_.fields[i];
          std::string text;
          std::int64_t number = 0;
          if (from[i] >= 0) {
            const int col = from[i] + 2;
            const OldColumn& o = old[from[i]];
            const std::string_view storedText = IsText(o.type) ? rows.text(r, col) : std::string_view();
            const std::int64_t storedNumber = IsText(o.type) ? 0 : rows.integer(r, col);
            if (!convertStored(o, storedText, storedNumber, f, text, number)) {
              setError(error_, ErrorCode::InvalidLayout,
                       std::string("El valor de ") + f.column + " del registro " + std::to_string(after) +
                           " no cabe en la nueva estructura");
              return false;
            }
          }
          if (IsText(f.type))
            p.add(text);
          else
            p.add(number);
        }
        if (!c.run(write, p, nullptr, error_)) return false;
      }
      if (rows.rows() < 1000) break;
    }
    // The highest position ever given, so that none is given again.
    Result seq;
    if (!c.run("SELECT pg_sequence_last_value(pg_get_serial_sequence($1, '_pos'))", Params().add(sql.qualified()), &seq, error_))
      return false;
    const std::int64_t given = seq.isNull(0, 0) ? 0 : seq.integer(0, 0);
    if (!c.exec("DROP TABLE " + sql.qualified(), error_) ||
        !c.exec("ALTER TABLE " + next.qualified() + " RENAME TO " + quoteName(sql.name()), error_))
      return false;
    if (given > 0 && !c.run("SELECT setval(pg_get_serial_sequence($1, '_pos'), $2::bigint)",
                            Params().add(sql.qualified()).add(given), nullptr, error_))
      return false;
    return createIndexes(c, sql) &&
           c.run(sql.recordVersion(), Params().add(sql.name()).add(std::int64_t{desc_.version}).add(layoutText(desc_)),
                 nullptr, error_);
  });
  // Statements prepared on the replaced table (or the new one's first name)
  // are prepared again.
  c.forget(sql.qualified());
  c.forget(next.qualified());
  if (!ok) {
    threadError() = error_;
    return false;
  }
  return succeed(error_);
}

bool ServerArea::keysIntact(bool& intact) {
  Result r;
  if (!run(TableSql::storedIndexes(), Params().add(sql.qualified()), &r)) return false;
  intact = true;
  for (const KeyDesc& k : desc_.keys) {
    bool found = false;
    for (int i = 0; i < r.rows(); ++i)
      if (r.text(i, 0) == sql.indexName(k)) found = r.text(i, 1) == sql.indexDefinition(k) && r.text(i, 2) == "t";
    intact = intact && found;
  }
  return true;
}

namespace {

// What an open of a checked table must find as it was: its version (an
// upgrade moves it) and its object id (a table made anew has another).
std::string checkedState(std::int64_t version, std::int64_t id) { return std::to_string(version) + "\n" + std::to_string(id); }

}  // namespace

// Each index is on a stored column of the folded text (the column the
// condition reads), generated by the server from the searched one, under the
// extension's trigram operators: the index's recheck and the condition read
// the fold instead of computing it for each row. An index on the fold of the
// column itself (an older program's, or one built where the column could not
// be added) is brought to that, in one transaction, by an open outside the
// thread's transaction (inside it, a rollback would take the new column away
// from under the statements that name it); until then the condition reads
// that index. Where the extension is missing and may not be created, or the
// index may not be built, the column has none and its condition reads every
// row, as it gives the same rows either way.
//
// The entries of the rows written wait in the index's pending list at most
// 64 kB before they are put in place: every search reads that list whole,
// and the server's own bound (4 MB, until its maintenance or a writer empties
// it) would cost each a few milliseconds. Putting each row's entries in place
// at once would cost every write several times more.
//
// A number's index is on the column cast to text, the very expression its
// condition compares, so that the server takes it; it has no fold to store.
void ServerArea::prepareTextSearch() {
  static constexpr const char* kBounded = " WITH (gin_pending_list_limit = 64)";
  const std::vector<std::string> columns = searchedColumns(desc_);
  if (columns.empty()) return;
  Connection& c = conn();
  const std::string& schema = storeOf(db)->place.schema;
  for (const std::string& column : columns) {
    const std::string index = sql.name() + "__trgm_" + column;
    if (searchedAsNumber(desc_, column)) {
      prepareNumberSearch(c, schema, column, index, kBounded);
      continue;
    }
    const std::string folded = foldedColumn(column);
    bool present = false, onFolded = false, pending = false;
    // Whether the index is there, built on the folded column, and keeping
    // its entries pending beyond the bound.
    const auto look = [&] {
      Error err;
      Result found;
      present = onFolded = pending = false;
      if (!c.run("SELECT to_regclass($1) IS NOT NULL, EXISTS (SELECT 1 FROM pg_index i JOIN pg_attribute a ON "
                 "a.attrelid = i.indrelid AND a.attnum = i.indkey[0] WHERE i.indexrelid = to_regclass($1) AND "
                 "a.attname = $2), NOT EXISTS (SELECT 1 FROM pg_class r WHERE r.oid = to_regclass($1) AND "
                 "'gin_pending_list_limit=64' = ANY (r.reloptions))",
                 Params().add(quoteName(schema, index)).add(folded), &found, err) ||
          found.rows() == 0)
        return;
      present = found.text(0, 0) == "t";
      onFolded = found.text(0, 1) == "t";
      pending = present && found.text(0, 2) == "t";
    };
    look();
    const bool alone = !inTx(db) && !c.inTransaction();
    if (!readOnly && (alone ? !onFolded : !present)) {
      Error ignored;
      const std::string ops = trigramOperators(c);
      const bool extension = !ops.empty();
      if (extension && alone) {
        // The new column rewrites the table under its exclusive lock: a lock
        // other stations' reads hold is not waited for (the reads queued
        // behind the wait would stop); the index on the fold of the column
        // serves until an open finds the table free.
        setUp(c, schema,
              "SET LOCAL lock_timeout = 200; ALTER TABLE " + sql.qualified() + " ADD COLUMN IF NOT EXISTS " +
                  quoteName(folded) + " text COLLATE \"C\" GENERATED ALWAYS AS (" + quoteName(schema, "kvl_fold") + "(" +
                  quoteName(column) + ")) STORED; DROP INDEX IF EXISTS " + quoteName(schema, index) + "; CREATE INDEX " + quoteName(index) +
                  " ON " + sql.qualified() + " USING gin (" + quoteName(folded) + " " + ops + ")" + kBounded,
              ignored);
        look();
      }
      if (extension && !present) {
        present = setUp(c, schema,
                        "CREATE INDEX IF NOT EXISTS " + quoteName(index) + " ON " + sql.qualified() + " USING gin (" +
                            quoteName(schema, "kvl_fold") + "(" + quoteName(column) + ") " + ops + ")" + kBounded,
                        ignored);
      }
    }
    if (!readOnly && alone && pending) {
      // An index of an earlier open: the bound is set and its entries pending
      // so far are put in place. A lock another station's maintenance holds
      // is not waited for.
      Error ignored;
      if (setUp(c, schema,
                "SET LOCAL lock_timeout = 200; ALTER INDEX " + quoteName(schema, index) + " SET (gin_pending_list_limit = 64)",
                ignored))
        c.run("SELECT gin_clean_pending_list(to_regclass($1))", Params().add(quoteName(schema, index)), nullptr, ignored);
    }
    noteTextIndex(db->file, sql.name(), column, present, onFolded ? folded : std::string());
  }
}

// The trigram extension's operators of a GIN index, the extension created
// where it may be; empty when it cannot be had.
std::string ServerArea::trigramOperators(Connection& c) {
  Result where;
  Error ignored;
  // Under the set-up lock of the extension's name: two stores creating it
  // at once would otherwise meet on the server's catalog. One that may not be
  // created may still be there.
  setUp(c, "pg_trgm", "CREATE EXTENSION IF NOT EXISTS pg_trgm", ignored);
  if (!c.run("SELECT n.nspname FROM pg_extension e JOIN pg_namespace n ON n.oid = e.extnamespace WHERE e.extname = 'pg_trgm'",
             Params(), &where, ignored) ||
      where.rows() == 0)
    return {};
  return quoteName(where.text(0, 0), "gin_trgm_ops");
}

void ServerArea::prepareNumberSearch(Connection& c, const std::string& schema, const std::string& column,
                                     const std::string& index, const char* bounded) {
  const auto look = [&] {
    Error err;
    Result found;
    return c.run("SELECT to_regclass($1) IS NOT NULL", Params().add(quoteName(schema, index)), &found, err) &&
           found.rows() > 0 && found.text(0, 0) == "t";
  };
  bool present = look();
  if (!present && !readOnly) {
    const std::string ops = trigramOperators(c);
    Error ignored;
    present = !ops.empty() && setUp(c, schema,
                                    "CREATE INDEX IF NOT EXISTS " + quoteName(index) + " ON " + sql.qualified() +
                                        " USING gin ((CAST(" + quoteName(column) + " AS text)) " + ops + ")" + bounded,
                                    ignored);
  }
  noteTextIndex(db->file, sql.name(), column, present);
}

bool ServerArea::prepare(const OpenOptions& options) {
  const ServerPlace& place = storeOf(db)->place;
  const std::string where = place.host + "\n" + place.port + "\n" + place.database + "\n" + place.user + "\n" + place.schema + "\n" + sql.name();
  {
    Result now;
    if (!run(sql.selectVersionAndId(), Params().add(sql.name()).add(sql.qualified()), &now)) return false;
    if (now.rows() > 0 && !now.isNull(0, 1) &&
        CheckedTables::instance().same(where, &desc_, checkedState(now.integer(0, 0), now.integer(0, 1)))) {
      tableId = static_cast<std::uint32_t>(now.integer(0, 1));
      return true;
    }
  }
  for (int attempt = 0; attempt < 2; ++attempt) {
    Result r;
    if (!run(sql.selectVersion(), Params().add(sql.name()), &r)) return false;
    if (r.rows() == 0) {
      if (!desc_.create) KVL_FAIL(ErrorCode::FileNotFound);
      if (readOnly) KVL_FAIL(ErrorCode::AccessDenied);
      if (!createStored()) return fail(error_, error_.code, error_.text);
      continue;
    }
    const std::int64_t version = r.integer(0, 0);
    if (version > desc_.version)
      KVL_FAIL(ErrorCode::InvalidLayout, "El archivo tiene la versión " + std::to_string(version) + ", más nueva que la " +
                                             std::to_string(desc_.version) + " del programa");
    if (version < desc_.version) {
      if (readOnly) KVL_FAIL(ErrorCode::AccessDenied);
      if (!upgrade()) return false;
      continue;  // check what is stored now
    }
    if (r.text(0, 1) != layoutText(desc_))
      KVL_FAIL(ErrorCode::InvalidLayout, "La estructura guardada no coincide con la declarada en la versión " + std::to_string(version));
    Result id;
    if (!run(TableSql::tableId(), Params().add(sql.qualified()), &id)) return false;
    if (id.rows() == 0 || id.isNull(0, 0)) KVL_FAIL(ErrorCode::FileNotFound);
    tableId = static_cast<std::uint32_t>(id.integer(0, 0));
    bool intact = false;
    if (!keysIntact(intact)) return false;
    if (!intact) {
      if (!options.rebuildKeys || readOnly) KVL_FAIL(ErrorCode::KeysMustBeRebuilt);
      return rebuildKeys();
    }
    prepareTextSearch();
    // Inside the thread's transaction the table may be its own, undone by a
    // rollback: only a committed state is kept.
    if (!inTx(db)) CheckedTables::instance().checked(where, &desc_, checkedState(version, id.integer(0, 0)));
    return true;
  }
  KVL_FAIL(ErrorCode::DriverError, "El archivo cambió mientras se abría");
}

bool ServerArea::rebuildKeys() {
  if (readOnly) KVL_FAIL(ErrorCode::AccessDenied);
  Connection& c = conn();
  c.forget(sql.qualified());
  const bool ok = unit(db, c, error_, [&] {
    for (const KeyDesc& k : desc_.keys)
      if (!c.exec("DROP INDEX IF EXISTS " + quoteName(sql.schema(), sql.indexName(k)), error_)) return false;
    return createIndexes(c, sql);
  });
  if (!ok) {
    threadError() = error_;
    return false;
  }
  return succeed(error_);
}

bool ServerArea::checkKeys() {
  bool intact = false;
  if (!keysIntact(intact)) return false;
  if (!intact) KVL_FAIL(ErrorCode::KeysMustBeRebuilt);
  return succeed(error_);
}

// ---------------------------------------------------------------- reading

const std::string& ServerArea::pageText(const KeyDesc* k, Mark m, bool reverse, int count) {
  const std::size_t slot = (k ? static_cast<std::size_t>(k->index) + 1 : 0) * kPageKinds +
                           static_cast<std::size_t>(m) * 2 + (reverse ? 1 : 0);
  std::string& text = pageTexts[{slot, count}];
  if (text.empty()) text = sql.page(k, m, reverse, count);
  return text;
}

const std::string& ServerArea::getText(const KeyDesc& k) {
  std::string& text = getTexts.at(static_cast<std::size_t>(k.index));
  if (text.empty()) text = sql.get(k);
  return text;
}

const std::string& ServerArea::getForUpdateText(const KeyDesc& k) {
  std::string& text = getForUpdateTexts.at(static_cast<std::size_t>(k.index));
  if (text.empty()) text = TableSql::forUpdate(sql.get(k));
  return text;
}

int ServerArea::readRows(int count, bool reverse, const std::function<bool()>* each) {
  Params p;
  sql.bindPage(p, key, mark, vals, markPos);
  Result r;
  if (!run(pageText(key, mark, reverse, count), p, &r)) return -1;
  return handOver(r, each);
}

int ServerArea::readEqualRange(int parts, const std::function<bool()>& each) {
  Params p;
  sql.bindEqual(p, *key, parts, vals);
  Result r;
  if (!run(sql.equal(*key, parts), p, &r)) return -1;
  return handOver(r, &each);
}

int ServerArea::readEqualWithin(int parts, const Table::FieldRange& within, const std::function<bool()>& each) {
  Params p;
  sql.bindEqual(p, *key, parts, vals);
  p.add(within.low).add(within.high);
  Result r;
  if (!run(sql.equalWithin(*key, parts, within.field), p, &r)) return -1;
  return handOver(r, &each);
}

int ServerArea::readBetween(const KeyDesc& k, std::int64_t low, std::int64_t high,
                            const std::function<bool()>& each) {
  if (k.table != &desc_ || k.parts.empty() || IsText(desc_.fields[k.parts[0].field].type)) {
    fail(error_, ErrorCode::NotSupported);
    return 0;
  }
  const std::size_t at = static_cast<std::size_t>(k.index);
  if (betweenTexts.size() <= at) betweenTexts.resize(at + 1);
  if (betweenTexts[at].empty()) betweenTexts[at] = sql.between(k);
  Result r;
  if (!run(betweenTexts[at], Params().add(low).add(high), &r)) return 0;
  const int got = handOver(r, &each);
  if (got == 0) {
    fail(error_, ErrorCode::NotAvailable);
    return 0;
  }
  succeed(error_);
  return got;
}

int ServerArea::handOver(const Result& r, const std::function<bool()>* each) {
  int handed = 0;
  const std::size_t outer = handing;
  handing = static_cast<std::size_t>(r.rows());
  // Each record handed is read as the read reads (a read from inside each()
  // may read another way).
  const PartRead handedAs = partRead;
  for (int i = 0; i < r.rows(); ++i) {
    partRead = handedAs;
    sql.load(r, i, record_, pos_, chg_);
    keepStoredRow(r, i);
    ++handed;
    markRecord();
    if (each && !(*each)()) break;
  }
  handing = outer;
  return handed;
}

bool ServerArea::get(const KeyDesc& k) {
  if (k.table != &desc_) KVL_FAIL(ErrorCode::NotSupported, "La llave no es de este archivo");
  Params p;
  for (const KeyPart& part : k.parts) TableSql::bindKey(p, desc_.fields[part.field], record_);
  Result r;
  if (!run(getText(k), p, &r)) return false;
  if (r.rows() == 0) KVL_FAIL(ErrorCode::NotFound);
  sql.load(r, 0, record_, pos_, chg_);
  keepStoredRow(r, 0);
  return succeed(error_);
}

// The row lock is the server's: another transaction's write of the record
// (or its own locked read) waits for this one's end, and the read gives the
// last committed version, after any writer it waited for.
bool ServerArea::readLocked(const std::string& text, const Params& p) {
  Result r;
  if (!write(text, p, &r)) return false;
  if (r.rows() == 0) KVL_FAIL(ErrorCode::NotFound);
  sql.load(r, 0, record_, pos_, chg_);
  keepStoredRow(r, 0);
  return succeed(error_);
}

bool ServerArea::getForUpdate(const KeyDesc& k) {
  if (!inTx(db) || readOnly) return get(k);
  if (k.table != &desc_) KVL_FAIL(ErrorCode::NotSupported, "La llave no es de este archivo");
  Params p;
  for (const KeyPart& part : k.parts) TableSql::bindKey(p, desc_.fields[part.field], record_);
  return readLocked(getForUpdateText(k), p);
}

bool ServerArea::getPositionForUpdate(std::int64_t position) {
  if (!inTx(db) || readOnly) return getPosition(position);
  return readLocked(getPositionForUpdateText, Params().add(position));
}

// One locked read of them all, in the order given. A long list is locked
// whole in one statement, then read a page at a time: every record is
// locked before the first is handed, and the client holds one page of rows,
// not the whole list's.
int ServerArea::getPositionsForUpdate(std::span<const std::int64_t> positions, const std::function<bool()>& each) {
  if (!inTx(db) || readOnly) return Table::Impl::getPositionsForUpdate(positions, each);
  if (positions.empty()) return 0;
  constexpr std::size_t kPage = 2000;
  const auto listOf = [](std::span<const std::int64_t> some) {
    std::string list = "{";
    for (std::size_t i = 0; i < some.size(); ++i) list += (i ? "," : "") + std::to_string(some[i]);
    return list + "}";
  };
  if (readPositionsText.empty())
    readPositionsText = "SELECT " + sql.columns() + " FROM unnest($1::int8[]) WITH ORDINALITY AS kvl_p(kvl_at, kvl_n) JOIN " +
                        sql.qualified() + " AS kvl_t ON _pos = kvl_at ORDER BY kvl_n";
  if (positions.size() <= kPage) {
    if (getPositionsForUpdateText.empty()) getPositionsForUpdateText = readPositionsText + " FOR UPDATE OF kvl_t";
    Result r;
    if (!write(getPositionsForUpdateText, Params().add(listOf(positions)), &r)) return -1;
    return handOver(r, &each);
  }
  if (lockPositionsText.empty())
    lockPositionsText = "WITH kvl_l AS (SELECT _pos FROM " + sql.qualified() +
                        " WHERE _pos = ANY($1::int8[]) FOR UPDATE) SELECT count(*) FROM kvl_l";
  if (!write(lockPositionsText, Params().add(listOf(positions)), nullptr)) return -1;
  bool stopped = false;
  const std::function<bool()> handed = [&] { return !(stopped = !each()); };
  int count = 0;
  for (std::size_t at = 0; at < positions.size() && !stopped; at += kPage) {
    Result r;
    if (!run(readPositionsText, Params().add(listOf(positions.subspan(at, std::min(kPage, positions.size() - at)))), &r))
      return -1;
    count += handOver(r, &handed);
  }
  return count;
}

bool ServerArea::getPosition(std::int64_t position) {
  Result r;
  if (!run(sql.getPosition(), Params().add(position), &r)) return false;
  if (r.rows() == 0) KVL_FAIL(ErrorCode::NotFound);
  sql.load(r, 0, record_, pos_, chg_);
  keepStoredRow(r, 0);
  return succeed(error_);
}

bool ServerArea::records(std::int64_t& n) {
  Result r;
  if (!run(sql.count(), Params(), &r)) return false;
  n = r.integer(0, 0);
  return succeed(error_);
}

bool ServerArea::highest(const KeyDesc& k, int part, std::int64_t& value) {
  if (k.table != &desc_) KVL_FAIL(ErrorCode::NotSupported, "La llave no es de este archivo");
  if (part < 0 || static_cast<std::size_t>(part) >= k.parts.size() || IsText(desc_.fields[k.parts[part].field].type))
    KVL_FAIL(ErrorCode::NotSupported, "El componente de la llave no es numérico");
  // Inside the transaction the group's numbering is this station's until
  // its commit: another station reads the highest only after it.
  if (inTx(db) && !numberLock(k, part)) return false;
  Params p;
  for (int i = 0; i < part; ++i) TableSql::bindKey(p, desc_.fields[k.parts[i].field], record_);
  Result r;
  if (!run(sql.highest(k, part), p, &r)) return false;
  if (r.rows() == 0) KVL_FAIL(ErrorCode::NotAvailable);
  value = r.integer(0, 0);
  return succeed(error_);
}

bool ServerArea::sum(const KeyDesc& k, int parts, int sumField, const Table::FieldRange& within, std::int64_t& total) {
  if (k.table != &desc_) KVL_FAIL(ErrorCode::NotSupported, "La llave no es de este archivo");
  const auto numeric = [&](int field) {
    return field >= 0 && static_cast<std::size_t>(field) < desc_.fields.size() && !IsText(desc_.fields[field].type);
  };
  if (parts < 0 || static_cast<std::size_t>(parts) > k.parts.size() || !numeric(sumField) ||
      (within.field >= 0 && !numeric(within.field)))
    KVL_FAIL(ErrorCode::NotSupported, "El campo no es numérico");
  Params p;
  for (int i = 0; i < parts; ++i) TableSql::bindKey(p, desc_.fields[k.parts[i].field], record_);
  if (within.field >= 0) p.add(within.low).add(within.high);
  Result r;
  if (!run(sql.sum(k, parts, sumField, within.field), p, &r)) return false;
  total = r.integer(0, 0);
  return succeed(error_);
}

// ---------------------------------------------------------------- changes

// Takes the numbering lock of the record's group in k for the thread's
// transaction, unless it holds it already.
bool ServerArea::numberLock(const KeyDesc& k, int part) {
  const std::int64_t group = numberKey(tableId, desc_, k, part, record_);
  const std::uint64_t tx = session().txNumber;
  Link& l = linkFor(db);
  if (l.holdsNumberLock(tx, group)) return true;
  if (!write(kNumberLockSql, Params().add(group), nullptr)) return false;
  l.heldNumberLock(tx, group);
  return true;
}

void ServerArea::findDuplicate() {
  for (const KeyDesc& k : desc_.keys) {
    if (!k.unique()) continue;
    if (k.excludeBlank && blankInKey(desc_, k, record_)) continue;
    Params p;
    p.add(pos_);
    for (const KeyPart& part : k.parts) TableSql::bindKey(p, desc_.fields[part.field], record_);
    Result r;
    Error e;
    if (conn().run(sql.probe(k), p, &r, e) && r.rows() > 0) {
      setError(error_, ErrorCode::DuplicateKey);
      error_.key = &k;
      return;
    }
  }
  setError(error_, ErrorCode::DuplicateKey);
}

bool ServerArea::add() {
  Params p;
  sql.bindFields(p, record_);
  // An add waits for the numbering of its group: inside the transaction once
  // (the lock lasts until its end), else within the insert.
  const bool together = inTx(db);
  Link& l = linkFor(db);
  const std::uint64_t tx = together ? session().txNumber : 0;
  const std::int64_t group = numbered ? numberKey(tableId, desc_, *numbered, numbered->autoPart, record_) : 0;
  const bool lockInInsert = numbered && !(together && l.holdsNumberLock(tx, group));
  if (lockInInsert) p.add(group);
  touch();
  if (!setLockTimeout(l, busyTimeout(), error_)) return fail(error_, error_.code, error_.text);
  // A repeated unique key adds no row and fails nothing: the transaction
  // stays usable without a savepoint around the insert.
  Result r;
  const bool ran = l.conn.run(lockInInsert ? insertNumberedText : insertText, p, &r, error_);
  if (ran && lockInInsert && together) l.heldNumberLock(tx, group);
  if (!ran || r.rows() == 0) {
    if (ran || error_.code == ErrorCode::DuplicateKey) {
      const std::int64_t keep = pos_;
      pos_ = 0;
      findDuplicate();
      pos_ = keep;
    }
    threadError() = error_;
    return false;
  }
  pos_ = r.integer(0, 0);
  chg_ = 0;
  keepWrittenRow();
  return succeed(error_);
}

// Inside the thread's transaction, the records of a table that numbers
// none in statements of up to kRowsAtOnce rows (a power of two, so that few
// texts are kept). A statement that finds a record repeating a unique key
// adds the others: those are deleted again (nobody else sees them before
// the commit) and the rows added one by one, so the ones before the
// repeated record are written and it fails as add() fails.
bool ServerArea::addRows(std::span<const void* const> records, std::size_t& added) {
  if (numbered != nullptr || !inTx(db)) return Table::Impl::addRows(records, added);
  constexpr std::size_t kRowsAtOnce = 64;
  constexpr std::size_t kParameters = 65535;
  const std::size_t fields = desc_.fields.size();
  std::size_t most = 1;
  while (most * 2 <= kRowsAtOnce && most * 2 * fields <= kParameters) most *= 2;
  touch();
  Link& l = linkFor(db);
  if (!setLockTimeout(l, busyTimeout(), error_)) return fail(error_, error_.code, error_.text);
  std::size_t done = 0;
  while (done < records.size()) {
    std::size_t rows = most;
    while (rows > records.size() - done) rows /= 2;
    const std::span<const void* const> part = records.subspan(done, rows);
    std::string& text = insertRowsTexts[static_cast<int>(rows)];
    if (text.empty()) text = sql.insertRows(static_cast<int>(rows));
    Params p;
    for (const void* rec : part) sql.bindFields(p, rec);
    Result r;
    if (!l.conn.run(text, p, &r, error_)) {
      copyRecord(desc_, record_, part[0]);
      threadError() = error_;
      return false;
    }
    if (static_cast<std::size_t>(r.rows()) < rows) {
      std::string positions = "{";
      for (int i = 0; i < r.rows(); ++i) positions += (i ? "," : "") + std::to_string(r.integer(i, 0));
      if (r.rows() > 0 && !run("DELETE FROM " + sql.qualified() + " WHERE _pos = ANY($1::int8[])",
                               Params().add(positions + "}"), nullptr))
        return false;
      for (const void* rec : part) {
        copyRecord(desc_, record_, rec);
        if (!add()) return false;
        ++added;
      }
    } else {
      std::int64_t last = 0;
      for (int i = 0; i < r.rows(); ++i) last = std::max(last, r.integer(i, 0));
      pos_ = last;
      added += rows;
    }
    done += rows;
  }
  copyRecord(desc_, record_, records.back());
  chg_ = 0;
  keepWrittenRow();
  return succeed(error_);
}

bool ServerArea::checkWritable() {
  if (readOnly) KVL_FAIL(ErrorCode::AccessDenied);
  if (pos_ == 0) KVL_FAIL(ErrorCode::NotAvailable);
  return true;
}

// Whether the store's own connection (the one the thread's holds are on)
// holds the current record.
bool ServerArea::heldHere(bool& held) {
  Params p;
  bindHold(p, holdKey(tableId, pos_));
  Result r;
  if (!own->conn.run(kHeldHereSql, p, &r, error_)) return fail(error_, error_.code, error_.text);
  held = r.text(0, 0) == "t";
  return true;
}

// Writes the current record with p (plain's parameters): a record this area
// holds with plain, any other with unlessHeld (ifFree inside the thread's
// transaction), which writes nothing while another station holds it
// (RecordHeld). changed: the rows written.
bool ServerArea::writeRecord(const std::string& plain, const std::string& unlessHeld, const std::string& ifFree,
                             const Params& p, std::int64_t& changed) {
  Result r;
  // A connection lost since the hold was taken is opened again first, so
  // that the hold is known to be gone before the write.
  if (heldPos_ == pos_ && !inTx(db)) own->conn.ready(error_);
  forgetLostHold();
  if (heldPos_ != pos_) {
    // Inside the transaction the write keeps only the row's lock: the
    // locks of a transaction do not grow with the records it writes.
    Params guarded = p;
    bindHold(guarded, holdKey(tableId, pos_));
    if (!write(inTx(db) ? ifFree : unlessHeld, guarded, &r)) return false;
    if (r.text(0, 0) == "t") {
      changed = r.integer(0, 1);
      return true;
    }
    // Held by another connection. Inside a transaction whose statements go
    // to another folder's connection, that may be the store's own, where
    // another of the thread's tables holds the record: the thread's own
    // hold does not stop its write, and while it lasts nobody else holds.
    bool mine = false;
    if (&linkFor(db).conn != &own->conn && !heldHere(mine)) return false;
    if (!mine) KVL_FAIL(ErrorCode::RecordHeld);
  }
  if (!write(plain, p, &r)) return false;
  changed = r.changed();
  return true;
}

bool ServerArea::lostRecord() {
  Result r;
  Error e;
  const bool exists = conn().run(sql.changeOf(), Params().add(pos_), &r, e) && r.rows() > 0;
  if (exists) KVL_FAIL(ErrorCode::ChangedByOther);
  KVL_FAIL(ErrorCode::NotAvailable, "El registro fue eliminado por otro usuario");
}

void ServerArea::keepStoredRow(const Result& r, int row) {
  std::vector<KeyValue>& kept = storedRowToFill();
  kept[0].i = pos_;
  kept[1].i = chg_;
  for (std::size_t i = 0; i < desc_.fields.size(); ++i) {
    const int col = static_cast<int>(i) + 2;
    if (IsText(desc_.fields[i].type))
      kept[i + 2].s.assign(r.text(row, col));
    else
      kept[i + 2].i = r.integer(row, col);
  }
}

// The texts of the update of the fields listed, and of the same unless held.
const ServerArea::PartialUpdate* ServerArea::partialUpdate(const std::vector<int>& fields) {
  changedKey.assign(reinterpret_cast<const char*>(fields.data()), fields.size() * sizeof(int));
  auto it = partialUpdates.find(changedKey);
  if (it != partialUpdates.end()) return &it->second;
  if (partialUpdates.size() >= kPartialUpdatesKept) return nullptr;
  return &partialUpdates
              .emplace(changedKey, PartialUpdate{sql.update(fields), sql.updateUnlessHeld(fields), sql.updateIfFree(fields)})
              .first->second;
}

bool ServerArea::put() {
  if (!checkWritable()) return false;
  // Only the fields changed since the record was read are written; the whole
  // row when the row read is not known or the sets written are too many.
  const PartialUpdate* partial = changedFields(changedNow) ? partialUpdate(changedNow) : nullptr;
  Params p;
  if (partial)
    sql.bindFields(p, record_, changedNow);
  else
    sql.bindFields(p, record_);
  p.add(pos_).add(chg_);
  touch();
  std::int64_t changed = 0;
  if (!writeRecord(partial ? partial->plain : updateText, partial ? partial->unlessHeld : updateUnlessHeldText,
                   partial ? partial->ifFree : updateIfFreeText, p, changed)) {
    if (error_.code == ErrorCode::DuplicateKey) findDuplicate();
    threadError() = error_;
    return false;
  }
  if (changed == 0) return lostRecord();
  ++chg_;
  if (partial)
    wroteFields(changedNow);
  else
    keepWrittenRow();
  return succeed(error_);
}

bool ServerArea::remove() {
  if (!checkWritable()) return false;
  touch();
  std::int64_t changed = 0;
  if (!writeRecord(removeText, removeUnlessHeldText, removeIfFreeText, Params().add(pos_).add(chg_), changed)) return false;
  if (changed == 0) return lostRecord();
  if (heldPos_ == pos_) release();
  pos_ = 0;
  chg_ = 0;
  return succeed(error_);
}

bool ServerArea::empty() {
  touch();
  if (!write(sql.empty(), Params(), nullptr)) return false;
  release();
  pos_ = chg_ = 0;
  return succeed(error_);
}

bool ServerArea::putRange(const KeyDesc& k, int parts, std::span<const int> fields, const void* values,
                          std::int64_t& changed) {
  if (!setAt(k)) return false;
  Params p;
  for (int f : fields) TableSql::bindKey(p, desc_.fields[f], values);
  for (int i = 0; i < parts; ++i) TableSql::bindKey(p, desc_.fields[k.parts[i].field], vals[i]);
  p.add(std::int64_t{holdKey(tableId, 0).table});
  touch();
  Result r;
  if (!write(sql.updateRangeUnlessHeld(k, parts, fields), p, &r)) return false;
  if (r.integer(0, 0) > 0) KVL_FAIL(ErrorCode::RecordHeld);
  changed = r.integer(0, 1);
  return succeed(error_);
}

// One statement over the records as they stand when it runs: one another
// station added since a search of them is deleted with the rest.
bool ServerArea::removeRange(const KeyDesc& k, int parts, std::int64_t& removed) {
  if (!setAt(k)) return false;
  Params p;
  for (int i = 0; i < parts; ++i) TableSql::bindKey(p, desc_.fields[k.parts[i].field], vals[i]);
  p.add(std::int64_t{holdKey(tableId, 0).table});
  touch();
  Result r;
  if (!write(sql.removeRangeUnlessHeld(k, parts), p, &r)) return false;
  if (r.integer(0, 0) > 0) KVL_FAIL(ErrorCode::RecordHeld);
  removed = r.integer(0, 1);
  pos_ = chg_ = 0;
  return succeed(error_);
}

// ---------------------------------------------------------------- holds

bool ServerArea::hold(int seconds) {
  if (pos_ == 0) KVL_FAIL(ErrorCode::NotAvailable);
  if (!inTx(db)) own->conn.ready(error_);
  forgetLostHold();
  if (heldPos_ == pos_) return succeed(error_);
  release();
  Params p;
  bindHold(p, holdKey(tableId, pos_));
  p.add(pos_);
  Connection& c = own->conn;
  // Tries until the wait runs out: a try never fails, so the thread's
  // transaction stays usable. Inside a transaction the try's lock on the row
  // is given back with a savepoint (the hold, a session's lock, stays).
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds < 0 ? 0 : seconds);
  for (;;) {
    Result r;
    const bool nested = c.inTransaction();
    if (nested && !c.exec("SAVEPOINT kvl_hold", error_)) return fail(error_, error_.code, error_.text);
    bool ran = c.run(holdText, p, &r, error_);
    Error undone;
    if (nested && !c.exec("ROLLBACK TO SAVEPOINT kvl_hold; RELEASE SAVEPOINT kvl_hold", undone) && ran) {
      error_ = undone;
      ran = false;
    }
    if (!ran) return fail(error_, error_.code, error_.text);
    if (r.text(0, 0) == "t") break;
    if (std::chrono::steady_clock::now() >= deadline) KVL_FAIL(ErrorCode::RecordHeld);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  heldPos_ = pos_;
  heldOn = own->conn.generation();
  return succeed(error_);
}

void ServerArea::release() {
  if (own) forgetLostHold();
  if (heldPos_ && own && own->conn.alive()) {
    Params p;
    bindHold(p, holdKey(tableId, heldPos_));
    Error ignored;
    own->conn.run(kReleaseSql, p, nullptr, ignored);
  }
  heldPos_ = 0;
}

// ---------------------------------------------------------------- the driver

class ServerDriver final : public StoreDriver {
 public:
  std::string_view name() const override { return "PostgreSQL"; }

  std::vector<std::string> storedTables(const std::string& folder) const override { return pg::storedTables(folder); }
  bool tableStored(const std::string& folder, const std::string& stem) const override {
    return pg::tableStored(folder, stem);
  }

  std::string storeKey(const std::string& canonicalFolder) const override {
    return (std::filesystem::path(canonicalFolder) / kConnectionFileName).string();
  }

  std::unique_ptr<Database> open(const std::string& canonicalFolder, const std::string& key, bool create, bool readOnly,
                                 Error& err) const override {
    auto store = std::make_unique<ServerStore>();
    store->file = key;
    store->readOnly = readOnly;
    if (!readConnectionFile(canonicalFolder, store->place, err)) return nullptr;
    const ServerPlace& p = store->place;
    store->dialect = std::make_unique<ServerDialect>(p.schema);
    store->link = std::make_shared<Link>();
    if (!store->link->conn.open(p, err)) return nullptr;
    if (!setLockTimeout(*store->link, busyTimeout(), err)) return nullptr;
    Connection& c = store->link->conn;
    // The body of the schema's kvl_fold when set up (null when not), and which
    // of the collations a fold may use the server has.
    std::string names;
    for (std::string_view name : foldCollations()) names += (names.empty() ? "" : "\n") + std::string(name);
    Result found;
    if (!c.run("SELECT (SELECT f.prosrc FROM pg_namespace n JOIN pg_proc f ON f.pronamespace = n.oid AND f.proname = "
               "'kvl_fold' JOIN pg_class t ON t.relnamespace = n.oid AND t.relname = '_kvl_tables' WHERE n.nspname = $1 "
               "LIMIT 1), (SELECT string_agg(collname, E'\\n') FROM pg_collation WHERE collname = ANY "
               "(string_to_array($2, E'\\n')) AND collprovider <> 'i' AND collencoding IN (-1, "
               "pg_char_to_encoding(getdatabaseencoding())))",
               Params().add(p.schema).add(names), &found, err))
      return nullptr;
    // The collations the server has, in the order preferred.
    std::vector<std::string> present;
    if (found.rows() > 0 && !found.isNull(0, 1)) {
      const std::string listed = "\n" + std::string(found.text(0, 1)) + "\n";
      for (std::string_view name : foldCollations())
        if (listed.find("\n" + std::string(name) + "\n") != std::string::npos) present.emplace_back(name);
    }
    if (found.rows() == 0 || found.isNull(0, 0)) {
      if (!create || readOnly) {
        setError(err, ErrorCode::FileNotFound, "El esquema " + p.schema + " no existe en el servidor de datos");
        return nullptr;
      }
      if (!setUp(c, p.schema, schemaSetupSql(p.schema, foldCollation(c, present)), err)) return nullptr;
    } else if (!readOnly) {
      // A schema set up by an older program, or on a server that lacked the
      // collation its fold uses, keeps a fold that gives the same key texts
      // more slowly: replaced by the fastest this server allows. One that
      // may not be replaced (another owner) stays as it is.
      const std::string body(found.text(0, 0));
      if (!foldUsesOneOf(body, present)) {
        const std::string collation = foldCollation(c, present);
        Error ignored;
        if (body != foldBody(collation)) setUp(c, p.schema, foldFunctionSql(p.schema, collation), ignored);
      }
    }
    setError(err, ErrorCode::None);
    return store;
  }

  std::unique_ptr<Table::Impl> openTable(Table& t, Database* db, const std::string& stem, const OpenOptions& options,
                                         Error& err) const override {
    ServerStore* store = storeOf(db);
    auto area = std::make_unique<ServerArea>(t, store, stem);
    area->db = db;
    area->readOnly = options.readOnly || store->readOnly;
    if (!area->prepare(options)) {
      err = area->error_;
      threadError() = err;
      return nullptr;
    }
    return area;
  }

  const SqlDialect* dialect(Database* db) const override { return storeOf(db)->dialect.get(); }

  // The schemas of one server's database are read by one statement on any
  // connection to it; the thread's transaction's writes only on its own.
  std::string statementTable(Database* on, Database* db, const std::string& stem) const override {
    if (!sameServer(storeOf(on)->place, storeOf(db)->place) || inTx(on) != inTx(db)) return {};
    return quoteName(storeOf(db)->place.schema, stem);
  }

  bool readRows(Database* on, const std::string& sql, std::span<const SqlValue> values, std::span<const Cell> columns,
                std::vector<SqlValue>& cells, Error& err) const override {
    Params p;
    for (const SqlValue& v : values) {
      if (const auto* i = std::get_if<std::int64_t>(&v))
        p.add(*i);
      else
        p.add(std::string_view(std::get<std::string>(v)));
    }
    Result r;
    if (!linkFor(on).conn.run(sql, p, &r, err)) return false;
    const int width = static_cast<int>(columns.size());
    if (r.rows() > 0 && r.columns() != width) {
      setError(err, ErrorCode::DriverError, "La lectura no dio las columnas esperadas");
      return false;
    }
    cells.reserve(cells.size() + static_cast<std::size_t>(r.rows()) * columns.size());
    for (int row = 0; row < r.rows(); ++row)
      for (int col = 0; col < width; ++col) {
        if (columns[static_cast<std::size_t>(col)] == Cell::Text)
          cells.emplace_back(std::string(r.text(row, col)));
        else
          cells.emplace_back(r.integer(row, col));
      }
    return true;
  }

  bool begin(Session& s, const std::vector<Database*>& dbs, int, Error& err) const override {
    Link* link = storeOf(dbs.front())->link.get();
    for (Database* db : dbs) {
      // One server transaction: every folder's schema in the same database.
      if (!sameServer(storeOf(db)->place, storeOf(dbs.front())->place)) {
        setError(err, ErrorCode::NotSupported, "Las carpetas de la transacción están en servidores de datos distintos");
        return false;
      }
      if (storeOf(db)->readOnly) {
        setError(err, ErrorCode::AccessDenied);
        return false;
      }
    }
    (void)s;
    // A BEGIN that found the connection lost did nothing: it is sent once
    // more, on a new connection.
    bool begun = link->conn.exec("BEGIN", err);
    if (!begun && isLost(err) && !link->conn.alive() && !link->conn.inTransaction()) begun = link->conn.exec("BEGIN", err);
    if (!begun) {
      setError(err, ErrorCode::LogoutFailed, std::string(errorText(ErrorCode::LogoutFailed)) + ": " + err.text);
      return false;
    }
    return true;
  }

  bool commit(Session& s, Error& err) const override {
    Connection& c = storeOf(s.txMain)->link->conn;
    // A transaction the server marked failed is undone by its COMMIT.
    if (!c.alive())
      setError(err, ErrorCode::DriverError, kLostText);
    else if (c.transactionFailed())
      setError(err, ErrorCode::DriverError, "Una operación de la transacción falló en el servidor de datos");
    if (!c.alive() || c.transactionFailed() || !c.exec("COMMIT", err)) {
      Error why = err;
      Error ignored;
      if (c.inTransaction()) c.exec("ROLLBACK", ignored);
      err = why;
      return false;
    }
    return true;
  }

  bool rollback(Session& s, Error& err) const override {
    Connection& c = storeOf(s.txMain)->link->conn;
    if (!c.inTransaction()) return true;
    return c.exec("ROLLBACK", err);
  }

  // A savepoint taken and one released go out with the next statement (a
  // transaction with nothing the matter with it takes and releases them
  // without fail); one taken and ended before anything was sent is never sent.
  static bool deferrable(const Connection& c) { return c.alive() && c.inTransaction() && !c.transactionFailed(); }

  bool savepoint(Session& s, int depth, Error& err) const override {
    Connection& c = storeOf(s.txMain)->link->conn;
    const std::string text = "SAVEPOINT kvl_sp" + std::to_string(depth);
    if (!deferrable(c)) return c.exec(text, err);
    c.defer(text);
    setError(err, ErrorCode::None);
    return true;
  }

  bool releaseSavepoint(Session& s, int depth, Error& err) const override {
    Connection& c = storeOf(s.txMain)->link->conn;
    const std::string name = "kvl_sp" + std::to_string(depth);
    // Taken and released with nothing sent in between: neither goes out.
    if (!c.undefer("SAVEPOINT " + name)) {
      if (!deferrable(c)) return c.exec("RELEASE SAVEPOINT " + name, err);
      c.defer("RELEASE SAVEPOINT " + name);
    }
    setError(err, ErrorCode::None);
    return true;
  }

  bool rollbackToSavepoint(Session& s, int depth, Error& err) const override {
    Connection& c = storeOf(s.txMain)->link->conn;
    if (!c.inTransaction()) {
      setError(err, ErrorCode::NoLogout);
      return false;
    }
    // The numbering locks taken since the savepoint end with it.
    storeOf(s.txMain)->link->numberLocks.clear();
    const std::string name = "kvl_sp" + std::to_string(depth);
    // Nothing sent since it was taken: there is nothing to undo.
    if (c.undefer("SAVEPOINT " + name)) {
      setError(err, ErrorCode::None);
      return true;
    }
    return c.exec("ROLLBACK TO SAVEPOINT " + name + "; RELEASE SAVEPOINT " + name, err);
  }
};

}  // namespace

namespace {

// The names _kvl_tables of folder's schema records (where = "" for all).
std::vector<std::string> recorded(const std::string& folder, const std::string* stem) {
  std::vector<std::string> names;
  ServerPlace place;
  Error err;
  if (!readConnectionFile(folder, place, err)) return names;
  Connection c;
  if (!c.open(place, err)) return names;
  Result r;
  if (!c.run("SELECT to_regclass($1::text) IS NOT NULL", Params().add(quoteName(place.schema, "_kvl_tables")), &r, err) ||
      r.text(0, 0) != "t")
    return names;
  const std::string list = "SELECT name FROM " + quoteName(place.schema, "_kvl_tables");
  const bool ok = stem ? c.run(list + " WHERE name = $1", Params().add(*stem), &r, err) : c.run(list + " ORDER BY name", &r, err);
  if (!ok) return names;
  for (int i = 0; i < r.rows(); ++i) names.emplace_back(r.text(i, 0));
  return names;
}

}  // namespace

std::vector<std::string> storedTables(const std::string& folder) { return recorded(folder, nullptr); }

bool tableStored(const std::string& folder, const std::string& stem) { return !recorded(folder, &stem).empty(); }

const StoreDriver& serverDriver() {
  static const ServerDriver driver;
  return driver;
}

}  // namespace kvl::storage::pg
