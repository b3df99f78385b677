// The work area of keyed tables in a folder's SQLite database: opening
// (creation, structure upgrade, key checks), keyset navigation, changes and
// holds.
#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstring>
#include <deque>
#include <filesystem>
#include <limits>
#include <optional>
#include <unordered_map>

#include "runtime/core/path.h"
#include "runtime/core/text.h"
#include "runtime/storage/holds.h"
#include "runtime/storage/internal.h"
#include "runtime/storage/session.h"
#include "runtime/storage/driver.h"
#include "runtime/storage/sqlite_driver.h"
#include "runtime/storage/text_search.h"

namespace kvl::storage {

using namespace internal;

namespace {

constexpr std::int64_t kMinPos = std::numeric_limits<std::int64_t>::min();
constexpr std::int64_t kMaxPos = std::numeric_limits<std::int64_t>::max();

std::string ident(std::string_view name) { return "\"" + std::string(name) + "\""; }

// The data version of the connection's main database: it moves with every
// write to the database file, by this connection or any other. Meaningful
// while the connection holds the database's read lock.
bool dataVersion(sqlite3* db, unsigned& version) {
  return sqlite3_file_control(db, "main", SQLITE_FCNTL_DATA_VERSION, &version) == SQLITE_OK;
}

std::string keyExpr(const FieldDesc& f, const KeyDesc& k) {
  std::string e = ident(f.column);
  if (IsText(f.type) && !k.caseSensitive) e += " COLLATE KVL_NOCASE";
  return e;
}

// The condition that leaves blank records out of a key (same text in the
// index and in every query, so the partial index serves the query).
std::string blankCondition(const TableDesc& t, const KeyDesc& k) {
  std::string s = "(";
  for (std::size_t i = 0; i < k.parts.size(); ++i) {
    const FieldDesc& f = t.fields[k.parts[i].field];
    if (i) s += " OR ";
    s += ident(f.column) + (IsText(f.type) ? " <> ''" : " <> 0");
  }
  return s + ")";
}

// The conditions selecting the records whose first `parts` key components
// equal bound values (blank records left out where the key does), in the
// key's order: one "?" per component.
std::vector<std::string> prefixConditions(const TableDesc& t, const KeyDesc& k, int parts) {
  std::vector<std::string> conds;
  if (k.excludeBlank) conds.push_back(blankCondition(t, k));
  for (int i = 0; i < parts; ++i) conds.push_back(keyExpr(t.fields[k.parts[i].field], k) + " = ?");
  return conds;
}

// " WHERE a AND b …", or nothing for no condition.
std::string whereOf(const std::vector<std::string>& conds) {
  std::string s;
  for (std::size_t i = 0; i < conds.size(); ++i) s += (i ? " AND " : " WHERE ") + conds[i];
  return s;
}

std::string indexName(const std::string& table, const KeyDesc& k) { return table + "__" + k.name; }

// The index as the database keeps its text (without a schema).
std::string indexSql(const TableDesc& t, const std::string& table, const KeyDesc& k, const std::string& schemaPrefix) {
  std::string s = k.unique() ? "CREATE UNIQUE INDEX " : "CREATE INDEX ";
  s += schemaPrefix + ident(indexName(table, k)) + " ON " + ident(table) + "(";
  for (std::size_t i = 0; i < k.parts.size(); ++i) {
    if (i) s += ", ";
    s += keyExpr(t.fields[k.parts[i].field], k);
    if (k.parts[i].descending) s += " DESC";
  }
  s += ")";
  if (k.excludeBlank) s += " WHERE " + blankCondition(t, k);
  return s;
}

struct TrigramIndex;

// The work area of a keyed table in a folder's SQLite database.
struct SqliteArea final : KeyedArea {
  explicit SqliteArea(Table& t) : KeyedArea(t) {}

  bool rebuildKeys() override;
  bool checkKeys() override;
  bool get(const KeyDesc& key) override;
  bool getPosition(std::int64_t position) override;
  bool records(std::int64_t& n) override;
  bool highest(const KeyDesc& key, int part, std::int64_t& value) override;
  bool sum(const KeyDesc& key, int parts, int sumField, const Table::FieldRange& within, std::int64_t& total) override;
  bool add() override;
  bool addRows(std::span<const void* const> records, std::size_t& added) override;
  // addRows' statements, whatever the table's triggers do.
  bool addEachRow(std::span<const void* const> records, std::size_t& added);
  // The trigram tables of the searched columns that the table's insert
  // triggers fill as this program writes them; false when the table carries
  // any other trigger (or its triggers cannot be read).
  bool onlyIndexTriggers(const Route& r, std::vector<TrigramIndex>& indexed);
  bool put() override;
  bool remove() override;
  bool empty() override;
  bool putRange(const KeyDesc& key, int parts, std::span<const int> fields, const void* values,
                std::int64_t& changed) override;
  bool removeRange(const KeyDesc& key, int parts, std::int64_t& removed) override;
  bool hold(int seconds) override;
  void release() override;
  void readFields(const std::vector<int>& fields, bool alone) override;
  // The select list of a read by k (nullptr: by position) that takes the
  // components from `from` on from the rows, for fields read alone.
  void selectFor(const KeyDesc* k, int from);

  bool prepareStored(const OpenOptions& options);
  bool upgrade(const std::string& schema, Connection* c);
  // The trigram tables of the table's searched columns, built when missing.
  bool prepareTextSearch(const std::string& schema, Connection* c);
  template <class Build>
  const std::string& sqlFor(std::uint64_t id, Build&& build);
  void loadRow(void* stmt);
  int readEqualRange(int parts, const std::function<bool()>& each) override;
  int readRows(int count, bool reverse, const std::function<bool()>* each) override;
  // The records of ranges after the position, read one after the other by
  // one statement (op: its cached text's code, without the schema); up to
  // count unless the one range is an equal one.
  int readRanges(std::uint64_t op, const std::vector<KeyRange>& ranges, int count, bool reverse,
                 const std::function<bool()>* each);
  void findDuplicate(const std::string& schema, Connection* c, int schemaId);
  bool checkWritable();
  bool lostRecord(const std::string& schema, Connection* c, int schemaId);
  void noteAdded(Connection* c, std::int64_t changesBefore, std::span<const void* const> records);
  std::string updateSql(const std::string& schema, const std::vector<int>& fields, bool every) const;

  std::string lockFile;  // of the holds (kept: the thread's databases may go first)
  std::string name;     // the stored table
  std::string columns;  // the select list
  // The select lists of the sets of fields read (readFields), the fields not
  // read as blank constants so every list has the same columns; the one in
  // use (0: the whole row), its number part of its statements' codes.
  static constexpr std::size_t kSelectsKept = 63;
  std::vector<std::pair<std::vector<char>, std::string>> selects;
  std::size_t select = 0;
  // Fields read alone: the select of each kind of read met, by its key and
  // the component its rows' values start from.
  struct AloneSelect {
    const KeyDesc* key;
    int from;
    std::size_t select;
  };
  std::vector<AloneSelect> aloneSelects;
  // Moves whenever a read writes the buffer (a read from inside a handing
  // may blank or fill fields the handing relies on).
  std::uint64_t loads = 0;
  // The stored row as last read whole outside a transaction (committed
  // values): its position and change counter while storedRow still holds
  // it, the connection it was read on and that database's data version
  // then. A read of the same row finds the same counter in the database
  // unchanged since and takes its values from storedRow without reading
  // its columns again. The data version moves with any write to the
  // database, also one that does not move the counter.
  std::int64_t committedPos = 0, committedChg = 0;
  sqlite3* committedDb = nullptr;
  unsigned committedVersion = 0;
  bool holdsCommitted() const {
    return committedPos != 0 && storedRow.size() == desc_.fields.size() + 2 && storedRow[0].i == committedPos &&
           storedRow[1].i == committedChg;
  }
  // The buffer and the current record from storedRow (as loadRow sets them).
  void loadStored();
  // The row found by the kept statement st (bound) is the committed one
  // storedRow holds: its position and counter read (columns 0 and 1, or the
  // counter alone in column 0 at position pos), nothing else. False with
  // rc the step's result when it is another row, none or an error.
  bool sameCommitted(sqlite3_stmt* st, std::int64_t pos, int& rc);
  // Whether storedRow, kept committed, is the row stored now with nothing
  // read: the connection holds the database's read lock already (reads
  // together, or another statement reading), outside a write of its own,
  // and the data version is the one read with the row (no write since).
  bool keptRowStands(const Route& r) const;
  const std::string& selectList() const { return select == 0 ? columns : selects[select - 1].second; }
  std::uint64_t selectCode() const { return static_cast<std::uint64_t>(select) << 26; }
  std::unordered_map<std::uint64_t, std::string> sqlTexts;
  // The statements of the reads of one row, by their text's code: found
  // again without hashing the long text of a whole row's columns, while
  // the connection keeps them.
  std::unordered_map<std::uint64_t, KeptStatement> keptStatements;
  // The connection's statement of the text of code id, reset and unbound.
  template <class Build>
  sqlite3_stmt* keptStatement(std::uint64_t id, Connection* c, Build&& build, bool clear = true);
  // The texts of reads by ranges after a position, one a range.
  std::unordered_map<std::uint64_t, std::vector<std::string>> rangeTexts;
  template <class Build>
  const std::vector<std::string>& rangeSql(std::uint64_t id, Build&& build) {
    auto it = rangeTexts.find(id);
    if (it != rangeTexts.end()) return it->second;
    return rangeTexts.emplace(id, build()).first->second;
  }
  // The UPDATE texts of the sets of changed fields written (with the
  // schema's number), up to kPartialUpdatesKept sets.
  static constexpr std::size_t kPartialUpdatesKept = 32;
  std::unordered_map<std::string, std::string> partialUpdates;
  std::vector<int> changedNow;  // put's changed fields (room kept)
  std::string changedKey;       // and their key in partialUpdates
  // Rows read by nextPage and readEqual before they are handed over, one
  // after the other in two pieces of room whatever their number: each row's
  // numbers (its position, change counter, then the fields read, a text as
  // its length) and the texts, in the order read. The room serves the next
  // read again.
  struct HeldRows {
    std::vector<std::int64_t> numbers;
    std::string texts;
    void swap(HeldRows& other) noexcept {
      numbers.swap(other.numbers);
      texts.swap(other.texts);
    }
    std::size_t room() const { return numbers.capacity() * sizeof(std::int64_t) + texts.capacity(); }
  };
  HeldRows held;
  // What a read of a select fetches and hands over: each field read with
  // its column (after _pos and _chg), the fields not read, and each field's
  // place among those read (-1: not read). Kept by select, built once.
  struct ReadPlan {
    struct Read {
      std::size_t field, at;
      bool text;
    };
    std::vector<Read> read;
    std::vector<std::size_t> blank;
    std::vector<int> slot;
  };
  std::deque<ReadPlan> plans;  // by select; a deque, so a plan in use stays where it is
  const ReadPlan& planOf(std::size_t select);
  // The handings under way (a read from inside each() hands over its own),
  // the mark's values each keeps, and a row's texts as read.
  std::size_t handingDepth = 0;
  std::vector<std::vector<KeyValue>> markRoom;
  std::vector<std::string_view> textsAt;
  // The last highest() answers (a few groups of earlier components: a record
  // is often numbered before its group is set), each kept while it is
  // certainly still true: within one transaction (other users cannot write),
  // on the same connection, while the connection's count of changed rows
  // moved only by this table's adds.
  struct Highest {
    bool valid = false;
    int key = -1, part = -1;
    std::uint64_t tx = 0;
    Connection* conn = nullptr;
    sqlite3_int64 changes = 0;
    std::vector<KeyValue> prefix;  // the components before part
    bool found = false;
    std::int64_t value = 0;
  };
  std::array<Highest, 4> highestKept;
  std::size_t nextHighest = 0;  // the entry a new answer replaces
};

}  // namespace

std::unique_ptr<Table::Impl> internal::openSqliteTable(Table& t, Database* db, const std::string& stem,
                                                       const OpenOptions& options, Error& err) {
  auto area = std::make_unique<SqliteArea>(t);
  area->db = db;
  area->lockFile = db->lockFile;
  area->name = stem;
  area->readOnly = options.readOnly || db->home->readOnly;
  // The select list appended in place (as ident() quotes each column): no
  // text made and dropped for every field of every table a thread opens.
  std::string& columns = area->columns;
  columns = "_pos, _chg";
  for (const FieldDesc& f : t.desc().stored().fields) {
    columns += ", \"";
    columns += f.column;
    columns += '"';
  }
  if (!area->prepareStored(options)) {
    threadError() = err;
    return nullptr;
  }
  return area;
}

// The statement text of an operation, built once per table and schema.
template <class Build>
const std::string& SqliteArea::sqlFor(std::uint64_t id, Build&& build) {
  auto it = sqlTexts.find(id);
  if (it != sqlTexts.end()) return it->second;
  return sqlTexts.emplace(id, build()).first->second;
}

template <class Build>
sqlite3_stmt* SqliteArea::keptStatement(std::uint64_t id, Connection* c, Build&& build, bool clear) {
  return c->prepareKept(keptStatements[id], [&]() -> const std::string& { return sqlFor(id, build); }, error_, clear);
}

namespace {

// Operation codes of the cached statement texts.
enum Op : std::uint64_t { OpSelectLevel = 1, OpGet, OpGetPos, OpCount, OpInsert, OpUpdate, OpDelete, OpChg, OpProbe, OpEmpty, OpStart, OpHighest, OpEqual, OpRangePos, OpRangeDelete, OpInsertRows, OpGetChg };

std::uint64_t opKey(Op op, int schemaId, int key = -1, int level = 0, int flags = 0) {
  return static_cast<std::uint64_t>(op) | (static_cast<std::uint64_t>(key + 1) << 8) | (static_cast<std::uint64_t>(level) << 16) |
         (static_cast<std::uint64_t>(flags) << 24) | (static_cast<std::uint64_t>(schemaId) << 32);
}

void bindKeyVal(sqlite3_stmt* st, int i, const FieldDesc& f, const KeyValue& v) {
  if (IsText(f.type))
    sqlite3_bind_text(st, i, v.s.data(), static_cast<int>(v.s.size()), SQLITE_STATIC);
  else
    sqlite3_bind_int64(st, i, v.i);
}

void bindField(sqlite3_stmt* st, int i, const FieldDesc& f, const void* rec) {
  if (IsText(f.type)) {
    std::string_view v = text::Clip(f.getText(rec));
    sqlite3_bind_text(st, i, v.data(), static_cast<int>(v.size()), SQLITE_STATIC);
  } else {
    sqlite3_bind_int64(st, i, f.getInt(rec));
  }
}

// True when the field in rec equals v as key k compares them.
bool sameKeyVal(const FieldDesc& f, const KeyDesc& k, const KeyValue& v, const void* rec) {
  if (!IsText(f.type)) return f.getInt(rec) == v.i;
  std::string_view s = text::Clip(f.getText(rec));
  return k.caseSensitive ? s == v.s : compareNoCase(s, v.s) == 0;
}

}  // namespace

// ---------------------------------------------------------------- opening

namespace {

// Runs body inside a write transaction of the route's connection (or as part
// of the thread's transaction when the database takes part in it, or of the
// write making the tables of opens that go together).
template <class F>
bool writeBlock(Session& s, Database* db, Connection* c, Error& err, F body) {
  s.endOpeningRead();
  if (s.inTransactionWith(db) || s.creatingOn(c)) {
    if (!c->exec("SAVEPOINT kvl_open", err)) return false;
    if (body()) return c->exec("RELEASE kvl_open", err);
    Error ignored;
    c->exec("ROLLBACK TO kvl_open", ignored);
    c->exec("RELEASE kvl_open", ignored);
    return false;
  }
  if (!c->exec("BEGIN IMMEDIATE", err)) return false;
  if (body()) {
    if (c->exec("COMMIT", err)) return true;
  }
  Error ignored;
  if (!sqlite3_get_autocommit(c->db)) c->exec("ROLLBACK", ignored);
  return false;
}

// Version and layout the database records for table; false when it has none.
bool storedVersion(Connection* c, const std::string& schema, const std::string& table, int& version, std::string& layout,
                   Error& err, bool& failed) {
  failed = false;
  Error e;
  sqlite3_stmt* st = c->prepare("SELECT version, layout FROM " + ident(schema) + "._kvl_tables WHERE name = ?", e);
  if (!st) return false;  // no registry: a database nobody wrote the table into
  sqlite3_bind_text(st, 1, table.c_str(), -1, SQLITE_TRANSIENT);
  int rc = sqlite3_step(st);
  bool found = false;
  if (rc == SQLITE_ROW) {
    version = sqlite3_column_int(st, 0);
    layout = reinterpret_cast<const char*>(sqlite3_column_text(st, 1));
    found = true;
  } else if (rc != SQLITE_DONE) {
    sqliteError(err, c->db, rc);
    failed = true;
  }
  sqlite3_reset(st);
  return found;
}

// The stored definitions of a table's indexes, by name; false when they
// cannot be read (err set).
bool storedIndexes(Connection* c, const std::string& schema, const std::string& table,
                   std::unordered_map<std::string, std::string>& out, Error& err) {
  sqlite3_stmt* st = c->prepare("SELECT name, sql FROM " + ident(schema) + ".sqlite_master WHERE type = 'index' AND tbl_name = ?", err);
  if (!st) return false;
  sqlite3_bind_text(st, 1, table.c_str(), -1, SQLITE_TRANSIENT);
  int rc;
  while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
    const unsigned char* name = sqlite3_column_text(st, 0);
    const unsigned char* sql = sqlite3_column_text(st, 1);
    if (name && sql) out.emplace(reinterpret_cast<const char*>(name), reinterpret_cast<const char*>(sql));
  }
  sqlite3_reset(st);
  if (rc != SQLITE_DONE) {
    sqliteError(err, c->db, rc);
    return false;
  }
  return true;
}

bool createIndexes(Connection* c, const TableDesc& t, const std::string& schema, const std::string& table, Error& err) {
  for (const KeyDesc& k : t.keys) {
    if (!c->exec(indexSql(t, table, k, ident(schema) + "."), err)) {
      if (err.code == ErrorCode::DuplicateKey) {
        err.key = &k;
        err.text = std::string("Registros repetidos en la llave ") + k.name;
      }
      return false;
    }
  }
  return true;
}

bool dropIndexes(Connection* c, const std::string& schema, const std::string& table, Error& err) {
  std::vector<std::string> names;
  sqlite3_stmt* st = c->prepare("SELECT name FROM " + ident(schema) + ".sqlite_master WHERE type = 'index' AND tbl_name = ?", err);
  if (!st) return false;
  sqlite3_bind_text(st, 1, table.c_str(), -1, SQLITE_TRANSIENT);
  while (sqlite3_step(st) == SQLITE_ROW) {
    std::string n = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
    if (n.rfind(table + "__", 0) == 0) names.push_back(n);
  }
  sqlite3_reset(st);
  for (auto& n : names)
    if (!isName(n.substr(0, 1) == "_" ? "x" + n : n) || !c->exec("DROP INDEX " + ident(schema) + "." + ident(n), err)) return false;
  return true;
}

std::string createTableSql(const TableDesc& t, const std::string& qualified) {
  // Positions are never used again (AUTOINCREMENT): a position read before
  // another user deleted the record can never reach a newer record.
  std::string s = "CREATE TABLE " + qualified + "(_pos INTEGER PRIMARY KEY AUTOINCREMENT, _chg INTEGER NOT NULL DEFAULT 0";
  for (const FieldDesc& f : t.fields)
    s += ", " + ident(f.column) + (IsText(f.type) ? " TEXT NOT NULL DEFAULT ''" : " INTEGER NOT NULL DEFAULT 0");
  return s + ")";
}

bool recordVersion(Connection* c, const std::string& schema, const std::string& table, const TableDesc& t, Error& err) {
  const std::string insert = "INSERT OR REPLACE INTO " + ident(schema) + "._kvl_tables(name, version, layout) VALUES(?, ?, ?)";
  Error missing;
  sqlite3_stmt* st = c->prepare(insert, missing);
  // A database's first table makes the registry in the same write.
  if (!st && c->exec("CREATE TABLE IF NOT EXISTS " + ident(schema) +
                         "._kvl_tables(name TEXT PRIMARY KEY, version INTEGER NOT NULL, layout TEXT NOT NULL)",
                     err))
    st = c->prepare(insert, err);
  if (!st) return false;
  std::string layout = layoutOf(t);
  sqlite3_bind_text(st, 1, table.c_str(), -1, SQLITE_TRANSIENT);
  sqlite3_bind_int(st, 2, t.version);
  sqlite3_bind_text(st, 3, layout.c_str(), -1, SQLITE_TRANSIENT);
  int rc = sqlite3_step(st);
  sqlite3_reset(st);
  if (rc != SQLITE_DONE) {
    sqliteError(err, c->db, rc);
    return false;
  }
  return true;
}

// Converts one stored value of an older layout to a field of the new one.
bool convertValue(const OldColumn& from, sqlite3_stmt* row, int col, const FieldDesc& to, KeyValue& out) {
  std::string_view text;
  std::int64_t number = 0;
  if (IsText(from.type)) {
    const unsigned char* p = sqlite3_column_text(row, col);
    text = p ? reinterpret_cast<const char*>(p) : "";
  } else {
    number = sqlite3_column_int64(row, col);
  }
  return convertStored(from, text, number, to, out.s, out.i);
}

// What an open of a checked table must find as it was: the database's
// schema cookie, which every change of its structure moves (a table created,
// upgraded or dropped, a key rebuilt, by any process), and the table's
// recorded layout, which an upgrade changes.
std::string checkedState(std::int64_t cookie, const std::string& layout) { return std::to_string(cookie) + "\n" + layout; }

// The schema cookie of the connection's database schema; false when it
// cannot be read.
bool schemaCookie(Connection* c, const std::string& schema, std::int64_t& cookie) {
  Error e;
  sqlite3_stmt* st = c->prepare("PRAGMA " + ident(schema) + ".schema_version", e);
  if (!st) return false;
  const bool read = sqlite3_step(st) == SQLITE_ROW;
  if (read) cookie = sqlite3_column_int64(st, 0);
  sqlite3_reset(st);
  return read;
}

// The trigram table of a searched column and the triggers that keep it in
// step with every write of the table, inside the write's own transaction.
struct TrigramIndex {
  std::string table, column, fts;
  std::vector<std::string> triggers() const { return {fts + "_ai", fts + "_ad", fts + "_au"}; }

  std::vector<std::string> createSql(const std::string& schema) const {
    const std::string q = ident(schema) + ".", f = ident(fts), c = ident(column);
    const std::string insert = "INSERT INTO " + f + "(rowid, " + c + ") VALUES(new._pos, new." + c + ");";
    const std::string remove = "INSERT INTO " + f + "(" + f + ", rowid, " + c + ") VALUES('delete', old._pos, old." + c + ");";
    const auto names = triggers();
    return {"CREATE VIRTUAL TABLE " + q + f + " USING fts5(" + c + ", content=" + ident(table) +
                ", content_rowid=_pos, tokenize='trigram', columnsize=0)",
            "CREATE TRIGGER " + q + ident(names[0]) + " AFTER INSERT ON " + ident(table) + " BEGIN " + insert + " END",
            "CREATE TRIGGER " + q + ident(names[1]) + " AFTER DELETE ON " + ident(table) + " BEGIN " + remove + " END",
            "CREATE TRIGGER " + q + ident(names[2]) + " AFTER UPDATE OF " + c + " ON " + ident(table) + " BEGIN " + remove +
                " " + insert + " END",
            // Filled from the rows already there.
            "INSERT INTO " + q + f + "(" + f + ") VALUES('rebuild')"};
  }

  // The rows of the table after a position (bound) put into the trigram
  // table at once, as the insert trigger puts each row.
  std::string fillAfterSql(const std::string& schema) const {
    const std::string q = ident(schema) + ".", c = ident(column);
    return "INSERT INTO " + q + ident(fts) + "(rowid, " + c + ") SELECT _pos, " + c + " FROM " + q + ident(table) +
           " WHERE _pos > ?";
  }

  std::vector<std::string> dropSql(const std::string& schema) const {
    std::vector<std::string> out;
    for (const std::string& t : triggers()) out.push_back("DROP TRIGGER IF EXISTS " + ident(schema) + "." + ident(t));
    out.push_back("DROP TABLE IF EXISTS " + ident(schema) + "." + ident(fts));
    return out;
  }
};

// A statement that creates an object of schema as SQLite stores its text.
std::string asStored(std::string sql, const std::string& schema) {
  const std::string q = ident(schema) + ".";
  if (const auto at = sql.find(q); at != std::string::npos) sql.erase(at, q.size());
  return sql;
}

// Whether the trigram table and its triggers are all stored as this
// program writes them; false with err set when they cannot be read.
bool trigramIndexStored(Connection* c, const std::string& schema, const TrigramIndex& x, bool& stored, Error& err) {
  sqlite3_stmt* st = c->prepare("SELECT type, name, tbl_name, sql FROM " + ident(schema) + ".sqlite_master WHERE name = ?", err);
  if (!st) return false;
  const std::vector<std::string> want = x.createSql(schema);
  std::vector<std::string> names{x.fts};
  for (const std::string& t : x.triggers()) names.push_back(t);
  stored = true;
  for (std::size_t i = 0; i < names.size() && stored; ++i) {
    sqlite3_bind_text(st, 1, names[i].c_str(), -1, SQLITE_TRANSIENT);
    const int rc = sqlite3_step(st);
    if (rc == SQLITE_ROW) {
      const unsigned char* sql = sqlite3_column_text(st, 3);
      stored = sql && reinterpret_cast<const char*>(sql) == asStored(want[i], schema);
    } else if (rc == SQLITE_DONE) {
      stored = false;
    } else {
      sqliteError(err, c->db, rc);
      sqlite3_reset(st);
      return false;
    }
    sqlite3_reset(st);
  }
  return true;
}

}  // namespace

bool SqliteArea::prepareTextSearch(const std::string& schema, Connection* c) {
  const std::vector<std::string> columns = searchedColumns(desc_);
  for (const std::string& column : columns) {
    const TrigramIndex x{name, column, trigramTable(name, column)};
    bool stored = false;
    {
      ConnectionRead read(c);
      if (!trigramIndexStored(c, schema, x, stored, error_)) return false;
    }
    if (!stored && !readOnly) {
      // Built in one write: the other stations wait for it once, and then
      // never find the index short of a row.
      Session& s = session();
      const bool built = writeBlock(s, db, c, error_, [&] {
        bool meanwhile = false;
        if (!trigramIndexStored(c, schema, x, meanwhile, error_)) return false;
        if (meanwhile) return true;
        for (const std::string& sql : x.dropSql(schema))
          if (!c->exec(sql, error_)) return false;
        for (const std::string& sql : x.createSql(schema))
          if (!c->exec(sql, error_)) return false;
        return true;
      });
      if (!built) return false;
      stored = true;
    }
    // Without it (a store only read) the condition reads every row.
    noteTextIndex(db->file, name, column, stored);
  }
  return true;
}

bool SqliteArea::prepareStored(const OpenOptions& options) {
  const TableDesc& t = desc_;
  Session& s = session();
  SqliteArea& im = *this;
  // Opens that go together share one read for a table checked already and
  // unchanged; anything else ends it and is checked below on its own.
  if (!s.inTransactionWith(im.db)) {
    const Route r = s.route(im.db);
    if (ConnectionRead* shared = s.openingReadOf(r.conn)) {
      int version = 0;
      std::string layout;
      bool failed = false;
      std::int64_t cookie = 0;
      const bool cookieRead =
          shared->schemaVersion(r.schema, cookie, [&](std::int64_t& v) { return schemaCookie(r.conn, r.schema, v); });
      const bool found = storedVersion(r.conn, r.schema, im.name, version, layout, error_, failed);
      if (shared->began() && !failed && found && version == t.version && cookieRead &&
          CheckedTables::instance().same(im.db->file + "\n" + im.name, &t, checkedState(cookie, layout)))
        return true;
      s.endOpeningRead();
      setError(error_, ErrorCode::None);
    }
  }
  for (int attempt = 0; attempt < 2; ++attempt) {
    Route r = s.route(im.db);
    Connection* c = r.conn;
    int version = 0;
    std::string layout;
    bool failed = false;
    ConnectionRead read(c);
    std::int64_t cookie = 0;
    const bool cookieRead = schemaCookie(c, r.schema, cookie);
    bool found = storedVersion(c, r.schema, im.name, version, layout, error_, failed);
    if (failed) return false;
    // Checked already by this process, and nothing changed since.
    const std::string where = im.db->file + "\n" + im.name;
    if (found && version == t.version && cookieRead && CheckedTables::instance().same(where, &t, checkedState(cookie, layout)))
      return true;
    if (!found) {
      if (!t.create) KVL_FAIL(ErrorCode::FileNotFound);
      if (im.readOnly) KVL_FAIL(ErrorCode::AccessDenied);
      read.end();
      bool ok = writeBlock(s, im.db, c, error_, [&] {
        int v2 = 0;
        std::string l2;
        bool f2 = false;
        if (storedVersion(c, r.schema, im.name, v2, l2, error_, f2)) return true;  // created meanwhile
        if (f2) return false;
        return c->exec(createTableSql(t, ident(r.schema) + "." + ident(im.name)), error_) &&
               createIndexes(c, t, r.schema, im.name, error_) && recordVersion(c, r.schema, im.name, t, error_);
      });
      if (!ok) return false;
      continue;  // check what is stored now
    }
    if (version > t.version)
      KVL_FAIL(ErrorCode::InvalidLayout, "El archivo tiene la versión " + std::to_string(version) + ", más nueva que la " +
                                             std::to_string(t.version) + " del programa");
    if (version < t.version) {
      if (im.readOnly) KVL_FAIL(ErrorCode::AccessDenied);
      read.end();
      if (!upgrade(r.schema, c)) return false;
      continue;
    }
    if (layout != layoutOf(t))
      KVL_FAIL(ErrorCode::InvalidLayout, "La estructura guardada no coincide con la declarada en la versión " + std::to_string(version));
    // The keys: every declared index present as declared.
    std::unordered_map<std::string, std::string> stored;
    if (!storedIndexes(c, r.schema, im.name, stored, error_)) return false;
    read.end();
    bool damaged = false;
    for (const KeyDesc& k : t.keys) {
      const auto index = stored.find(indexName(im.name, k));
      if (index == stored.end() || index->second != indexSql(t, im.name, k, "")) damaged = true;
    }
    if (damaged) {
      if (!options.rebuildKeys || im.readOnly) KVL_FAIL(ErrorCode::KeysMustBeRebuilt);
      return rebuildKeys();
    }
    if (!prepareTextSearch(r.schema, c)) return false;
    // A check inside the thread's transaction may see its own structure
    // changes, which a rollback undoes: only a committed state is kept.
    if (cookieRead && !s.writingWith(im.db, c) && schemaCookie(c, r.schema, cookie)) CheckedTables::instance().checked(where, &t, checkedState(cookie, layout));
    return true;
  }
  KVL_FAIL(ErrorCode::DriverError, "El archivo cambió mientras se abría");
}

bool SqliteArea::upgrade(const std::string& schema, Connection* c) {
  const TableDesc& t = desc_;
  SqliteArea& im = *this;
  Session& s = session();
  return writeBlock(s, im.db, c, error_, [&]() -> bool {
    int version = 0;
    std::string layout;
    bool failed = false;
    if (!storedVersion(c, schema, im.name, version, layout, error_, failed)) {
      if (!failed) setError(error_, ErrorCode::FileNotFound);
      return false;
    }
    if (version >= t.version) return true;  // another station converted it meanwhile
    std::vector<OldColumn> old;
    if (!parseLayout(layout, old)) {
      setError(error_, ErrorCode::InvalidLayout, "Estructura guardada ilegible");
      return false;
    }
    const std::string q = ident(schema) + "." + ident(im.name);
    const std::string tmp = im.name + "__new";
    const std::string qtmp = ident(schema) + "." + ident(tmp);
    if (!c->exec("DROP TABLE IF EXISTS " + qtmp, error_)) return false;
    if (!c->exec(createTableSql(t, qtmp), error_)) return false;
    // Source column of each new field (by column name), -1 when added.
    const std::vector<int> from = sourceColumns(t, old);
    std::string sel = "SELECT _pos, _chg";
    for (auto& o : old) sel += ", " + ident(o.column);
    sel += " FROM " + q;
    std::string ins = "INSERT INTO " + qtmp + "(_pos, _chg";
    std::string vals = "?, ?";
    for (const FieldDesc& f : t.fields) {
      ins += ", " + ident(f.column);
      vals += ", ?";
    }
    ins += ") VALUES(" + vals + ")";
    // Statements of this conversion are not kept in the cache.
    sqlite3_stmt* rd = nullptr;
    sqlite3_stmt* wr = nullptr;
    int rc = sqlite3_prepare_v2(c->db, sel.c_str(), -1, &rd, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_prepare_v2(c->db, ins.c_str(), -1, &wr, nullptr);
    if (rc != SQLITE_OK) {
      sqliteError(error_, c->db, rc);
      sqlite3_finalize(rd);
      sqlite3_finalize(wr);
      return false;
    }
    bool ok = true;
    std::vector<KeyValue> row(t.fields.size());
    while (ok && (rc = sqlite3_step(rd)) == SQLITE_ROW) {
      sqlite3_bind_int64(wr, 1, sqlite3_column_int64(rd, 0));
      sqlite3_bind_int64(wr, 2, sqlite3_column_int64(rd, 1));
      for (std::size_t i = 0; i < t.fields.size(); ++i) {
        const FieldDesc& f = t.fields[i];
        row[i] = KeyValue{};
        if (from[i] >= 0 && !convertValue(old[from[i]], rd, from[i] + 2, f, row[i])) {
          setError(error_, ErrorCode::InvalidLayout,
                   std::string("El valor de ") + f.column + " del registro " + std::to_string(sqlite3_column_int64(rd, 0)) +
                       " no cabe en la nueva estructura");
          ok = false;
          break;
        }
        if (IsText(f.type))
          sqlite3_bind_text(wr, static_cast<int>(i) + 3, row[i].s.data(), static_cast<int>(row[i].s.size()), SQLITE_STATIC);
        else
          sqlite3_bind_int64(wr, static_cast<int>(i) + 3, row[i].i);
      }
      if (!ok) break;
      int w = sqlite3_step(wr);
      sqlite3_reset(wr);
      if (w != SQLITE_DONE) {
        sqliteError(error_, c->db, w);
        ok = false;
      }
    }
    if (ok && rc != SQLITE_DONE) {
      sqliteError(error_, c->db, rc);
      ok = false;
    }
    sqlite3_finalize(rd);
    sqlite3_finalize(wr);
    if (!ok) return false;
    // The cached statements on the old table go with it.
    c->forgetNaming(ident(im.name));
    im.sqlTexts.clear();
    im.rangeTexts.clear();
    // The highest position ever given, so none is given again.
    std::int64_t seq = 0;
    {
      Error e;
      sqlite3_stmt* sq = c->prepare("SELECT seq FROM " + ident(schema) + ".sqlite_sequence WHERE name = ?", e);
      if (sq) {
        sqlite3_bind_text(sq, 1, im.name.c_str(), -1, SQLITE_TRANSIENT);
        if (sqlite3_step(sq) == SQLITE_ROW) seq = sqlite3_column_int64(sq, 0);
        sqlite3_reset(sq);
      }
    }
    if (!(c->exec("DROP TABLE " + q, error_) && c->exec("ALTER TABLE " + qtmp + " RENAME TO " + ident(im.name), error_)))
      return false;
    if (seq > 0) {
      sqlite3_stmt* sq = c->prepare("UPDATE " + ident(schema) + ".sqlite_sequence SET seq = MAX(seq, ?) WHERE name = ?", error_);
      if (!sq) return false;
      sqlite3_bind_int64(sq, 1, seq);
      sqlite3_bind_text(sq, 2, im.name.c_str(), -1, SQLITE_TRANSIENT);
      int w = sqlite3_step(sq);
      sqlite3_reset(sq);
      if (w != SQLITE_DONE) {
        sqliteError(error_, c->db, w);
        return false;
      }
      if (sqlite3_changes(c->db) == 0) {
        sq = c->prepare("INSERT INTO " + ident(schema) + ".sqlite_sequence(name, seq) VALUES(?, ?)", error_);
        if (!sq) return false;
        sqlite3_bind_text(sq, 1, im.name.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int64(sq, 2, seq);
        w = sqlite3_step(sq);
        sqlite3_reset(sq);
        if (w != SQLITE_DONE) {
          sqliteError(error_, c->db, w);
          return false;
        }
      }
    }
    return createIndexes(c, t, schema, im.name, error_) && recordVersion(c, schema, im.name, t, error_);
  });
}

bool SqliteArea::rebuildKeys() {
  if (readOnly) KVL_FAIL(ErrorCode::AccessDenied);
  Session& s = session();
  Route r = s.route(db);
  Connection* c = r.conn;
  // Statements on the old indexes are prepared again.
  c->forgetNaming(ident(name));
  bool ok = writeBlock(s, db, c, error_, [&] {
    return dropIndexes(c, r.schema, name, error_) && createIndexes(c, desc_, r.schema, name, error_) &&
           c->exec("REINDEX " + ident(r.schema) + "." + ident(name), error_);
  });
  if (!ok) {
    threadError() = error_;
    return false;
  }
  return succeed(error_);
}

bool SqliteArea::checkKeys() {
  Route r = session().route(db);
  sqlite3_stmt* st = nullptr;
  std::string sql = "PRAGMA " + ident(r.schema) + ".integrity_check(" + ident(name) + ")";
  int rc = sqlite3_prepare_v2(r.conn->db, sql.c_str(), -1, &st, nullptr);
  if (rc != SQLITE_OK) {
    sqliteError(error_, r.conn->db, rc);
    threadError() = error_;
    return false;
  }
  bool good = false;
  if (sqlite3_step(st) == SQLITE_ROW) {
    const unsigned char* p = sqlite3_column_text(st, 0);
    good = p && std::strcmp(reinterpret_cast<const char*>(p), "ok") == 0;
  }
  sqlite3_finalize(st);
  if (!good) KVL_FAIL(ErrorCode::KeysMustBeRebuilt);
  return succeed(error_);
}

// ---------------------------------------------------------------- reading

namespace {

struct Sql {
  // SELECT of the records of range rg after (reverse: before) a position in
  // key order (see KeyRange); an equal range reads all its records, the
  // others up to a count.
  static std::string select(const TableDesc& t, const std::string& q, const std::string& cols, const KeyDesc* k,
                            const KeyRange& rg, bool reverse) {
    std::string s = "SELECT " + cols + " FROM " + q;
    std::vector<std::string> conds;
    if (k && k->excludeBlank) conds.push_back(blankCondition(t, *k));
    if (!rg.start) {
      if (!k) {
        conds.push_back(reverse ? "_pos < ?" : "_pos > ?");
      } else {
        int n = static_cast<int>(k->parts.size());
        for (int i = 0; i < rg.level && i < n; ++i) conds.push_back(keyExpr(t.fields[k->parts[i].field], *k) + " = ?");
        // An equal range is the components held equal alone.
        if (!rg.equal && rg.level >= n) {
          conds.push_back(reverse ? "_pos < ?" : "_pos > ?");
        } else if (!rg.equal) {
          bool up = k->parts[rg.level].descending == reverse;  // moving to higher values
          std::string op = up ? (rg.ge ? " >= ?" : " > ?") : (rg.ge ? " <= ?" : " < ?");
          conds.push_back(keyExpr(t.fields[k->parts[rg.level].field], *k) + op);
        }
      }
    }
    for (std::size_t i = 0; i < conds.size(); ++i) s += (i ? " AND " : " WHERE ") + conds[i];
    s += " ORDER BY ";
    if (k) {
      for (const KeyPart& p : k->parts)
        s += keyExpr(t.fields[p.field], *k) + ((p.descending != reverse) ? " DESC" : "") + ", ";
    }
    s += reverse ? "_pos DESC" : "_pos";
    return rg.equal ? s : s + " LIMIT ?";
  }
};

}  // namespace


void SqliteArea::loadRow(void* stmt) {
  sqlite3_stmt* st = static_cast<sqlite3_stmt*>(stmt);
  const TableDesc& t = desc_;
  ++loads;
  std::vector<KeyValue>& row = storedRowToFill();
  pos_ = row[0].i = sqlite3_column_int64(st, 0);
  chg_ = row[1].i = sqlite3_column_int64(st, 1);
  // A read of some fields selects those alone, in field order; the others
  // read blank.
  const std::vector<char>* fieldsRead = select == 0 ? nullptr : &selects[select - 1].first;
  committedPos = committedChg = 0;
  if (!fieldsRead && !session().inTransactionWith(db) && dataVersion(sqlite3_db_handle(st), committedVersion)) {
    committedPos = pos_;
    committedChg = chg_;
    committedDb = sqlite3_db_handle(st);
  }
  int col = 1;
  for (std::size_t i = 0; i < t.fields.size(); ++i) {
    const FieldDesc& f = t.fields[i];
    if (fieldsRead && !(*fieldsRead)[i]) {
      row[i + 2].s.clear();
      row[i + 2].i = 0;
      if (IsText(f.type))
        f.setText(record_, row[i + 2].s);
      else
        f.setInt(record_, 0);
      continue;
    }
    ++col;
    if (IsText(f.type)) {
      const unsigned char* p = sqlite3_column_text(st, col);
      int n = sqlite3_column_bytes(st, col);
      row[i + 2].s.assign(p ? reinterpret_cast<const char*>(p) : "", static_cast<std::size_t>(n));
      f.setText(record_, row[i + 2].s);
    } else {
      f.setInt(record_, row[i + 2].i = sqlite3_column_int64(st, col));
    }
  }
}

void SqliteArea::loadStored() {
  const TableDesc& t = desc_;
  ++loads;
  pos_ = storedRow[0].i;
  chg_ = storedRow[1].i;
  for (std::size_t i = 0; i < t.fields.size(); ++i) {
    const FieldDesc& f = t.fields[i];
    if (IsText(f.type))
      f.setText(record_, storedRow[i + 2].s);
    else
      f.setInt(record_, storedRow[i + 2].i);
  }
}

bool SqliteArea::sameCommitted(sqlite3_stmt* st, std::int64_t pos, int& rc) {
  rc = sqlite3_step(st);
  // The data version read while the step holds the database's read lock.
  unsigned version = 0;
  const bool same = rc == SQLITE_ROW && (pos != 0 ? pos : sqlite3_column_int64(st, 0)) == committedPos &&
                    sqlite3_column_int64(st, pos != 0 ? 0 : 1) == committedChg && sqlite3_db_handle(st) == committedDb &&
                    dataVersion(committedDb, version) && version == committedVersion;
  sqlite3_reset(st);
  return same;
}

bool SqliteArea::keptRowStands(const Route& r) const {
  if (r.conn == nullptr || r.conn->db != committedDb || r.schemaId != 0 || session().inTransactionWith(db)) return false;
  if (sqlite3_txn_state(committedDb, "main") != SQLITE_TXN_READ) return false;
  unsigned version = 0;
  return dataVersion(committedDb, version) && version == committedVersion;
}

const SqliteArea::ReadPlan& SqliteArea::planOf(std::size_t which) {
  const TableDesc& t = desc_;
  while (plans.size() <= which) {
    const std::size_t n = plans.size();
    const std::vector<char>* fields = n == 0 ? nullptr : &selects[n - 1].first;
    ReadPlan& plan = plans.emplace_back();
    plan.slot.assign(t.fields.size(), -1);
    for (std::size_t i = 0; i < t.fields.size(); ++i) {
      if (fields && !(*fields)[i]) {
        plan.blank.push_back(i);
        continue;
      }
      plan.slot[i] = static_cast<int>(plan.read.size());
      plan.read.push_back({i, 2 + plan.read.size(), IsText(t.fields[i].type)});
    }
  }
  return plans[which];
}

int SqliteArea::readRows(int count, bool reverse, const std::function<bool()>* each) {
  const KeyDesc* k = key;
  selectFor(k, 0);
  // The ranges after the position, read by one statement (so one read of
  // the database, whatever the number of ranges).
  const std::uint64_t op = opKey(OpSelectLevel, 0, k ? k->index : 255, static_cast<int>(mark), reverse ? 1 : 0);
  return readRanges(op, keyRanges(k, mark), count, reverse, each);
}

int SqliteArea::readEqualRange(int parts, const std::function<bool()>& each) {
  // The components held equal are the mark's: the rows need not bring them.
  selectFor(key, parts);
  return readRanges(opKey(OpEqual, 0, key ? key->index : 255, parts), {KeyRange{parts, false, false, true}}, 0, false,
                    &each);
}

int SqliteArea::readRanges(std::uint64_t op, const std::vector<KeyRange>& ranges, int count, bool reverse,
                           const std::function<bool()>* each) {
  SqliteArea& im = *this;
  const TableDesc& t = desc_;
  Route r = session().route(im.db);
  const KeyDesc* k = im.key;
  const int n = k ? static_cast<int>(k->parts.size()) : 0;
  // A page reads its ranges one after the other, a statement each, while it
  // is not full, all under one read of the database: a compound of the
  // ranges would copy every row through its members' subqueries. One record
  // is read by the compound, which stops at the first row it finds.
  const bool apart = ranges.size() > 1 && count > 1;
  const std::uint64_t id = op | (static_cast<std::uint64_t>(r.schemaId) << 32) | selectCode();
  const auto table = [&] { return ident(r.schema) + "." + ident(im.name); };
  const std::vector<std::string>* rangeStatements = nullptr;
  const std::string* compound = nullptr;
  if (apart) {
    rangeStatements = &rangeSql(id, [&] {
      const std::string q = table();
      std::vector<std::string> each_range;
      for (const KeyRange& rg : ranges) each_range.push_back(Sql::select(t, q, selectList(), k, rg, reverse));
      return each_range;
    });
  } else {
    compound = &sqlFor(id, [&] {
      const std::string q = table();
      if (ranges.size() == 1) return Sql::select(t, q, selectList(), k, ranges[0], reverse);
      std::string s;
      for (const KeyRange& rg : ranges) {
        if (!s.empty()) s += " UNION ALL ";
        s += "SELECT * FROM (" + Sql::select(t, q, selectList(), k, rg, reverse) + ")";
      }
      return s + " LIMIT ?";
    });
  }
  // A range's values after the mark, and its count.
  const auto bindRange = [&](sqlite3_stmt* st, const KeyRange& rg, int& b, int limit) {
    if (!rg.start) {
      if (!k) {
        sqlite3_bind_int64(st, b++, im.markPos);
      } else {
        for (int i = 0; i < rg.level && i < n; ++i) bindKeyVal(st, b++, t.fields[k->parts[i].field], im.vals[i]);
        if (!rg.equal && rg.level >= n)
          sqlite3_bind_int64(st, b++, im.markPos);
        else if (!rg.equal)
          bindKeyVal(st, b++, t.fields[k->parts[rg.level].field], im.vals[rg.level]);
      }
    }
    if (!rg.equal) sqlite3_bind_int(st, b++, limit);
  };
  int got = 0, rc = SQLITE_DONE;
  // The rows are kept aside and handed over once the read has ended; with
  // readFields a row keeps the fields read alone (the others are blank).
  const ReadPlan& plan = planOf(select);
  const std::vector<ReadPlan::Read>& read = plan.read;
  const std::size_t width = read.size() + 2;
  std::vector<std::int64_t>& numbers = im.held.numbers;
  std::string& texts = im.held.texts;
  numbers.clear();
  texts.clear();
  std::size_t kept = 0;
  std::optional<ConnectionRead> together;
  if (apart) together.emplace(r.conn);
  const std::size_t statements = apart ? ranges.size() : 1;
  for (std::size_t at = 0; at < statements && rc == SQLITE_DONE && (!apart || got < count); ++at) {
    sqlite3_stmt* st = r.conn->prepare(apart ? (*rangeStatements)[at] : *compound, error_);
    if (!st) return -1;
    int b = 1;
    if (apart) {
      bindRange(st, ranges[at], b, count - got);
    } else {
      for (const KeyRange& rg : ranges) bindRange(st, rg, b, count);
      if (ranges.size() > 1) sqlite3_bind_int(st, b++, count);
    }
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
      ++got;
      if (!each) {
        loadRow(st);
        continue;
      }
      ++kept;
      numbers.push_back(sqlite3_column_int64(st, 0));
      numbers.push_back(sqlite3_column_int64(st, 1));
      for (const ReadPlan::Read& f : read) {
        const int col = static_cast<int>(f.at);
        if (f.text) {
          const unsigned char* p = sqlite3_column_text(st, col);
          const int n = sqlite3_column_bytes(st, col);
          if (p) texts.append(reinterpret_cast<const char*>(p), static_cast<std::size_t>(n));
          numbers.push_back(p ? n : 0);
        } else {
          numbers.push_back(sqlite3_column_int64(st, col));
        }
      }
    }
    sqlite3_reset(st);
    if (rc != SQLITE_DONE) sqliteError(error_, r.conn->db, rc);
  }
  together.reset();
  if (rc != SQLITE_DONE) return -1;
  if (!each) {
    if (got) markRecord();
    return got;
  }
  // Handed over from room of their own: each() may read this table again.
  HeldRows taken;
  taken.swap(im.held);
  int handed = 0;
  const std::size_t outer = handing;
  handing = kept;
  ++loads;
  const bool whole = plan.blank.empty();
  // A row read in part is not the stored row (nothing is written back from
  // it). With the keys' fields the fields not read are blanked on every row;
  // read alone, once, and again only after a read of this table from inside
  // each() wrote the buffer.
  const bool blankEveryRow = !whole && !fieldsAlone();
  const PartRead handedAs = partRead;
  // The components the rows do not bring (read alone, those the read holds
  // equal) keep the mark's values, kept apart from reads inside each().
  bool marked = true;
  if (k)
    for (const KeyPart& p : k->parts) marked = marked && plan.slot[static_cast<std::size_t>(p.field)] >= 0;
  const std::size_t depth = handingDepth++;
  if (!marked) {
    if (markRoom.size() <= depth) markRoom.resize(depth + 1);
    markRoom[depth] = im.vals;
  }
  std::uint64_t blanked = 0;  // loads when the fields not read were last blanked (0: never)
  std::size_t text = 0;       // where the row's first text starts
  for (std::size_t at = 0; at < kept; ++at) {
    const std::int64_t* row = taken.numbers.data() + at * width;
    pos_ = row[0];
    chg_ = row[1];
    partRead = handedAs;
    if (whole) {
      // The row read becomes the stored row and the buffer.
      std::vector<KeyValue>& stored = storedRowToFill();
      stored[0].i = row[0];
      stored[1].i = row[1];
      for (const ReadPlan::Read& f : read) {
        KeyValue& v = stored[f.field + 2];
        if (f.text) {
          const auto n = static_cast<std::size_t>(row[f.at]);
          v.s.assign(taken.texts, text, n);
          v.i = 0;
          text += n;
          t.fields[f.field].setText(record_, v.s);
        } else {
          v.i = row[f.at];
          v.s.clear();
          t.fields[f.field].setInt(record_, v.i);
        }
      }
    } else {
      if (!storedRow.empty()) storedRow[0].i = 0;
      if (blankEveryRow || blanked != loads) {
        for (const std::size_t i : plan.blank) {
          if (IsText(t.fields[i].type))
            t.fields[i].setText(record_, {});
          else
            t.fields[i].setInt(record_, 0);
        }
        blanked = loads;
      }
      textsAt.resize(read.size());
      for (std::size_t j = 0; j < read.size(); ++j) {
        const ReadPlan::Read& f = read[j];
        if (f.text) {
          const auto n = static_cast<std::size_t>(row[f.at]);
          const std::string_view v(taken.texts.data() + text, n);
          textsAt[j] = v;
          text += n;
          t.fields[f.field].setText(record_, v);
        } else {
          t.fields[f.field].setInt(record_, row[f.at]);
        }
      }
    }
    ++handed;
    // The position is the last record handed over.
    im.mark = Mark::Record;
    im.markPos = pos_;
    if (k) {
      im.vals.resize(k->parts.size());
      for (std::size_t i = 0; i < k->parts.size(); ++i) {
        const std::size_t field = static_cast<std::size_t>(k->parts[i].field);
        KeyValue& v = im.vals[i];
        if (whole) {
          v = storedRow[field + 2];
          continue;
        }
        const int j = plan.slot[field];
        if (j < 0) {
          v = markRoom[depth][i];
        } else if (read[static_cast<std::size_t>(j)].text) {
          v.s.assign(textsAt[static_cast<std::size_t>(j)]);
          v.i = 0;
        } else {
          v.i = row[read[static_cast<std::size_t>(j)].at];
          v.s.clear();
        }
      }
    } else {
      im.vals.clear();
    }
    if (!(*each)()) break;
  }
  --handingDepth;
  handing = outer;
  // The larger room serves the next read (a read from inside each() may
  // have left its own), unless a long read made it larger than a table
  // should keep between reads; a long read grows its room a few times only.
  constexpr std::size_t kKeptRoom = std::size_t{1} << 20;
  if (taken.room() <= kKeptRoom && taken.room() > im.held.room()) im.held.swap(taken);
  return handed;
}




bool SqliteArea::get(const KeyDesc& key) {
  const TableDesc& t = desc_;
  if (key.table != &t) KVL_FAIL(ErrorCode::NotSupported, "La llave no es de este archivo");
  selectFor(nullptr, 0);
  Route r = session().route(db);
  const auto sql = [&](const std::string& list) {
    std::string s = "SELECT " + list + " FROM " + ident(r.schema) + "." + ident(name) + " WHERE ";
    if (key.excludeBlank) s += blankCondition(t, key) + " AND ";
    for (std::size_t i = 0; i < key.parts.size(); ++i) s += (i ? " AND " : "") + keyExpr(t.fields[key.parts[i].field], key) + " = ?";
    return s + " ORDER BY _pos LIMIT 1";
  };
  // The key of the row last read whole asked again (a lookup or a list's
  // joined row read once more): the kept row itself while it stands (a
  // unique key names it alone; a blank one left out names none), else its
  // position and change counter first; the same ones in a database
  // unchanged since are the same values.
  if (select == 0 && holdsCommitted()) {
    bool sameKey = true, blank = true;
    for (std::size_t i = 0; i < key.parts.size() && sameKey; ++i) {
      const auto field = static_cast<std::size_t>(key.parts[i].field);
      sameKey = fieldAsStored(field);
      blank = blank && (IsText(t.fields[field].type) ? storedRow[field + 2].s.empty() : storedRow[field + 2].i == 0);
    }
    if (sameKey && key.unique() && !(key.excludeBlank && blank) && keptRowStands(r)) {
      loadStored();
      return succeed(error_);
    }
    sqlite3_stmt* chg =
        sameKey ? keptStatement(opKey(OpGetChg, r.schemaId, key.index), r.conn, [&] { return sql("_pos, _chg"); }) : nullptr;
    if (chg) {
      for (std::size_t i = 0; i < key.parts.size(); ++i) bindField(chg, static_cast<int>(i) + 1, t.fields[key.parts[i].field], record_);
      int rc = SQLITE_OK;
      if (sameCommitted(chg, 0, rc)) {
        loadStored();
        return succeed(error_);
      }
      if (rc == SQLITE_DONE) KVL_FAIL(ErrorCode::NotFound);
    }
  }
  sqlite3_stmt* st = keptStatement(opKey(OpGet, r.schemaId, key.index) | selectCode(), r.conn, [&] { return sql(selectList()); });
  if (!st) {
    threadError() = error_;
    return false;
  }
  for (std::size_t i = 0; i < key.parts.size(); ++i) bindField(st, static_cast<int>(i) + 1, t.fields[key.parts[i].field], record_);
  int rc = sqlite3_step(st);
  if (rc == SQLITE_ROW) loadRow(st);
  sqlite3_reset(st);
  if (rc == SQLITE_ROW) return succeed(error_);
  if (rc == SQLITE_DONE) KVL_FAIL(ErrorCode::NotFound);
  sqliteError(error_, r.conn->db, rc);
  threadError() = error_;
  return false;
}

bool SqliteArea::getPosition(std::int64_t position) {
  selectFor(nullptr, 0);
  Route r = session().route(db);
  // The row last read whole read again: its change counter first, as get().
  if (select == 0 && position != 0 && holdsCommitted() && position == committedPos) {
    if (keptRowStands(r)) {
      loadStored();
      return succeed(error_);
    }
    if (sqlite3_stmt* chg = keptStatement(opKey(OpGetChg, r.schemaId), r.conn, [&] {
          return "SELECT _chg FROM " + ident(r.schema) + "." + ident(name) + " WHERE _pos = ?";
        })) {
      sqlite3_bind_int64(chg, 1, position);
      int rc = SQLITE_OK;
      if (sameCommitted(chg, position, rc)) {
        loadStored();
        return succeed(error_);
      }
      if (rc == SQLITE_DONE) KVL_FAIL(ErrorCode::NotFound);
    }
  }
  sqlite3_stmt* st = keptStatement(opKey(OpGetPos, r.schemaId) | selectCode(), r.conn, [&] {
    return "SELECT " + selectList() + " FROM " + ident(r.schema) + "." + ident(name) + " WHERE _pos = ?";
  });
  if (!st) {
    threadError() = error_;
    return false;
  }
  sqlite3_bind_int64(st, 1, position);
  int rc = sqlite3_step(st);
  if (rc == SQLITE_ROW) loadRow(st);
  sqlite3_reset(st);
  if (rc == SQLITE_ROW) return succeed(error_);
  if (rc == SQLITE_DONE) KVL_FAIL(ErrorCode::NotFound);
  sqliteError(error_, r.conn->db, rc);
  threadError() = error_;
  return false;
}

bool SqliteArea::records(std::int64_t& n) {
  Route r = session().route(db);
  const std::string& sql =
      sqlFor(opKey(OpCount, r.schemaId), [&] { return "SELECT count(*) FROM " + ident(r.schema) + "." + ident(name); });
  sqlite3_stmt* st = r.conn->prepare(sql, error_);
  if (!st) {
    threadError() = error_;
    return false;
  }
  int rc = sqlite3_step(st);
  if (rc == SQLITE_ROW) n = sqlite3_column_int64(st, 0);
  sqlite3_reset(st);
  if (rc != SQLITE_ROW) {
    sqliteError(error_, r.conn->db, rc);
    threadError() = error_;
    return false;
  }
  return succeed(error_);
}

namespace {

// The kept answer of highest() for key, part and the components before part
// in rec, while it is still true; nullptr when there is none.
const SqliteArea::Highest* knownHighest(Session& s, const SqliteArea& im, const TableDesc& t, const void* rec,
                                         const KeyDesc& key, int part, Connection* c) {
  if (!s.inTransactionWith(im.db) || sqlite3_get_autocommit(c->db)) return nullptr;
  const sqlite3_int64 changes = sqlite3_total_changes64(c->db);
  for (const SqliteArea::Highest& h : im.highestKept) {
    if (!h.valid || h.key != key.index || h.part != part || h.conn != c || h.tx != s.txSerial || h.changes != changes)
      continue;
    bool same = true;
    for (int i = 0; i < part && same; ++i) same = sameKeyVal(t.fields[key.parts[i].field], key, h.prefix[i], rec);
    if (same) return &h;
  }
  return nullptr;
}

}  // namespace

bool SqliteArea::highest(const KeyDesc& key, int part, std::int64_t& value) {
  const TableDesc& t = desc_;
  if (key.table != &t) KVL_FAIL(ErrorCode::NotSupported, "La llave no es de este archivo");
  if (part < 0 || static_cast<std::size_t>(part) >= key.parts.size() || IsText(t.fields[key.parts[part].field].type))
    KVL_FAIL(ErrorCode::NotSupported, "El componente de la llave no es numérico");
  Session& s = session();
  Route r = s.route(db);
  if (const Highest* known = knownHighest(s, *this, t, record_, key, part, r.conn)) {
    if (!known->found) KVL_FAIL(ErrorCode::NotAvailable);
    value = known->value;
    return succeed(error_);
  }
  const FieldDesc& numbered = t.fields[key.parts[part].field];
  // Only the key's own columns are named, so the index alone answers.
  const std::string& sql = sqlFor(opKey(OpHighest, r.schemaId, key.index, part), [&] {
    std::string s = "SELECT " + ident(numbered.column) + " FROM " + ident(r.schema) + "." + ident(name);
    return s + whereOf(prefixConditions(t, key, part)) + " ORDER BY " + ident(numbered.column) + " DESC LIMIT 1";
  });
  sqlite3_stmt* st = r.conn->prepare(sql, error_);
  if (!st) {
    threadError() = error_;
    return false;
  }
  for (int i = 0; i < part; ++i) bindField(st, i + 1, t.fields[key.parts[i].field], record_);
  int rc = sqlite3_step(st);
  const bool found = rc == SQLITE_ROW;
  const std::int64_t v = found ? sqlite3_column_int64(st, 0) : 0;
  sqlite3_reset(st);
  if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
    sqliteError(error_, r.conn->db, rc);
    threadError() = error_;
    return false;
  }
  if (s.inTransactionWith(db) && !sqlite3_get_autocommit(r.conn->db)) {
    Highest& h = highestKept[nextHighest];
    nextHighest = (nextHighest + 1) % highestKept.size();
    h.key = key.index;
    h.part = part;
    h.tx = s.txSerial;
    h.conn = r.conn;
    h.changes = sqlite3_total_changes64(r.conn->db);
    h.prefix.resize(static_cast<std::size_t>(part));
    for (int i = 0; i < part; ++i) h.prefix[i] = keyValue(t.fields[key.parts[i].field], record_);
    h.found = found;
    h.value = v;
    h.valid = true;
  }
  if (!found) KVL_FAIL(ErrorCode::NotAvailable);
  value = v;
  return succeed(error_);
}

bool SqliteArea::sum(const KeyDesc& key, int parts, int sumField, const Table::FieldRange& within, std::int64_t& total) {
  const TableDesc& t = desc_;
  if (key.table != &t) KVL_FAIL(ErrorCode::NotSupported, "La llave no es de este archivo");
  const auto numeric = [&](int field) {
    return field >= 0 && static_cast<std::size_t>(field) < t.fields.size() && !IsText(t.fields[field].type);
  };
  if (parts < 0 || static_cast<std::size_t>(parts) > key.parts.size() || !numeric(sumField) ||
      (within.field >= 0 && !numeric(within.field)))
    KVL_FAIL(ErrorCode::NotSupported, "El campo no es numérico");
  Route r = session().route(db);
  // Built per call: the text is short beside the rows it sums, and the
  // connection keeps the prepared statement by its text.
  std::string sql = "SELECT coalesce(sum(" + ident(t.fields[sumField].column) + "), 0) FROM " + ident(r.schema) + "." +
                    ident(name);
  std::vector<std::string> conds = prefixConditions(t, key, parts);
  if (within.field >= 0) conds.push_back(ident(t.fields[within.field].column) + " BETWEEN ? AND ?");
  sql += whereOf(conds);
  sqlite3_stmt* st = r.conn->prepare(sql, error_);
  if (!st) {
    threadError() = error_;
    return false;
  }
  for (int i = 0; i < parts; ++i) bindField(st, i + 1, t.fields[key.parts[i].field], record_);
  if (within.field >= 0) {
    sqlite3_bind_int64(st, parts + 1, within.low);
    sqlite3_bind_int64(st, parts + 2, within.high);
  }
  const int rc = sqlite3_step(st);
  const std::int64_t v = rc == SQLITE_ROW ? sqlite3_column_int64(st, 0) : 0;
  sqlite3_reset(st);
  if (rc != SQLITE_ROW) {
    sqliteError(error_, r.conn->db, rc);
    threadError() = error_;
    return false;
  }
  total = v;
  return succeed(error_);
}

// ---------------------------------------------------------------- changes

// After an add of records: the kept highest values take the new records
// in, or are dropped when anything else changed since they were read.
void SqliteArea::noteAdded(Connection* c, std::int64_t changesBefore, std::span<const void* const> records) {
  const auto n = static_cast<std::int64_t>(records.size());
  const bool only = sqlite3_total_changes64(c->db) == changesBefore + n;
  const TableDesc& t = desc_;
  for (Highest& h : highestKept) {
    if (!h.valid) continue;
    if (!only || h.conn != c || h.changes != changesBefore) {
      h.valid = false;
      continue;
    }
    h.changes = changesBefore + n;
    const KeyDesc& key = t.keys[static_cast<std::size_t>(h.key)];
    for (const void* rec : records) {
      bool same = true;
      for (int i = 0; i < h.part && same; ++i) same = sameKeyVal(t.fields[key.parts[i].field], key, h.prefix[i], rec);
      if (!same) continue;  // another group: its highest stays
      if (key.excludeBlank && blankInKey(t, key, rec)) continue;  // not in the key
      const std::int64_t v = t.fields[key.parts[h.part].field].getInt(rec);
      if (!h.found || v > h.value) h.value = v;
      h.found = true;
    }
  }
}

// After a refused write: which unique key the buffer would repeat.
void SqliteArea::findDuplicate(const std::string& schema, Connection* c, int schemaId) {
  const TableDesc& t = desc_;
  for (const KeyDesc& k : t.keys) {
    if (!k.unique()) continue;
    if (k.excludeBlank && blankInKey(t, k, record_)) continue;
    const std::string& sql = sqlFor(opKey(OpProbe, schemaId, k.index), [&] {
      std::string s = "SELECT _pos FROM " + ident(schema) + "." + ident(name) + " WHERE _pos <> ?";
      for (const KeyPart& p : k.parts) s += " AND " + keyExpr(t.fields[p.field], k) + " = ?";
      return s + " LIMIT 1";
    });
    Error e;
    sqlite3_stmt* st = c->prepare(sql, e);
    if (!st) continue;
    sqlite3_bind_int64(st, 1, pos_);
    for (std::size_t i = 0; i < k.parts.size(); ++i) bindField(st, static_cast<int>(i) + 2, t.fields[k.parts[i].field], record_);
    bool found = sqlite3_step(st) == SQLITE_ROW;
    sqlite3_reset(st);
    if (found) {
      internal::setError(error_, ErrorCode::DuplicateKey);
      error_.key = &k;
      return;
    }
  }
  internal::setError(error_, ErrorCode::DuplicateKey);
}

bool SqliteArea::add() {
  const TableDesc& t = desc_;
  Route r = session().route(db);
  // Found again by its code, not its text; every parameter is bound below,
  // so the last record's bindings need no clearing.
  sqlite3_stmt* st = keptStatement(
      opKey(OpInsert, r.schemaId), r.conn,
      [&] {
        std::string s = "INSERT INTO " + ident(r.schema) + "." + ident(name) + "(_chg", v = "0";
        for (const FieldDesc& f : t.fields) {
          s += ", " + ident(f.column);
          v += ", ?";
        }
        return s + ") VALUES(" + v + ")";
      },
      false);
  if (!st) {
    threadError() = error_;
    return false;
  }
  // Each value is bound and kept as the stored row in one go (a text
  // clipped once); the row's position and counter follow once it is in.
  std::vector<KeyValue>& row = storedRowToFill();
  for (std::size_t i = 0; i < t.fields.size(); ++i) {
    const FieldDesc& f = t.fields[i];
    KeyValue& v = row[i + 2];
    if (IsText(f.type)) {
      const std::string_view clipped = text::Clip(f.getText(record_));
      sqlite3_bind_text(st, static_cast<int>(i) + 1, clipped.data(), static_cast<int>(clipped.size()), SQLITE_STATIC);
      v.s.assign(clipped);
    } else {
      v.i = f.getInt(record_);
      sqlite3_bind_int64(st, static_cast<int>(i) + 1, v.i);
    }
  }
  touch();
  const std::int64_t changesBefore = sqlite3_total_changes64(r.conn->db);
  int rc = sqlite3_step(st);
  sqlite3_reset(st);
  if (rc != SQLITE_DONE) {
    row[0].i = 0;  // the values kept are no stored row's
    for (Highest& h : highestKept) h.valid = false;
    sqliteError(error_, r.conn->db, rc);
    if (error_.code == ErrorCode::DuplicateKey) {
      std::int64_t keep = pos_;
      pos_ = 0;
      findDuplicate(r.schema, r.conn, r.schemaId);
      pos_ = keep;
    }
    threadError() = error_;
    return false;
  }
  pos_ = sqlite3_last_insert_rowid(r.conn->db);
  chg_ = 0;
  row[0].i = pos_;
  row[1].i = chg_;
  const void* added[] = {record_};
  noteAdded(r.conn, changesBefore, added);
  return succeed(error_);
}

bool SqliteArea::onlyIndexTriggers(const Route& r, std::vector<TrigramIndex>& indexed) {
  indexed.clear();
  std::vector<TrigramIndex> searched;
  for (const std::string& column : searchedColumns(desc_)) searched.push_back({name, column, trigramTable(name, column)});
  if (searched.empty()) return false;
  Error e;
  // A trigger of the temporary schema may be on the table too.
  for (const std::string& master : {ident(r.schema) + ".sqlite_master", std::string("temp.sqlite_master")}) {
    sqlite3_stmt* st = r.conn->prepare("SELECT name, sql FROM " + master + " WHERE type = 'trigger' AND tbl_name = ?", e);
    if (!st) return false;
    sqlite3_bind_text(st, 1, name.c_str(), -1, SQLITE_TRANSIENT);
    const bool temp = master.starts_with("temp.");
    bool only = true;
    int rc;
    while (only && (rc = sqlite3_step(st)) == SQLITE_ROW) {
      const std::string trigger = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
      const unsigned char* text = sqlite3_column_text(st, 1);
      only = false;
      for (const TrigramIndex& x : searched) {
        const std::vector<std::string> own = x.triggers();
        if (temp || std::find(own.begin(), own.end(), trigger) == own.end()) continue;
        only = trigger != own[0] ||
               (text && reinterpret_cast<const char*>(text) == asStored(x.createSql(r.schema)[1], r.schema));
        if (only && trigger == own[0]) indexed.push_back(x);
        break;
      }
    }
    sqlite3_reset(st);
    if (!only || rc != SQLITE_DONE) return false;
  }
  return !indexed.empty();
}

namespace {
// The connection's triggers held off while it lives (statements prepared
// meanwhile are prepared again once they are back on).
class TriggersOff {
 public:
  explicit TriggersOff(sqlite3* db) : db_(db) {
    sqlite3_db_config(db_, SQLITE_DBCONFIG_ENABLE_TRIGGER, -1, &was_);
    sqlite3_db_config(db_, SQLITE_DBCONFIG_ENABLE_TRIGGER, 0, nullptr);
  }
  ~TriggersOff() { sqlite3_db_config(db_, SQLITE_DBCONFIG_ENABLE_TRIGGER, was_, nullptr); }
  TriggersOff(const TriggersOff&) = delete;
  TriggersOff& operator=(const TriggersOff&) = delete;

 private:
  sqlite3* db_;
  int was_ = 1;
};
}  // namespace

// Every statement that writes a trigram table ends by writing the terms it
// holds pending into the table and merging them with those there: many rows
// added a few at a time cost the index far more than one statement filling
// it. So inside a transaction, when the table's only triggers are those of
// its trigram tables, many rows go in with the triggers held off and each
// trigram table then takes the rows added (positions only rise) in one
// statement, all under one savepoint: the transaction never holds the rows
// without their index entries.
bool SqliteArea::addRows(std::span<const void* const> records, std::size_t& added) {
  constexpr std::size_t kIndexedAfter = 256;  // fewer rows cost the triggers little
  Route r = session().route(db);
  std::vector<TrigramIndex> indexed;
  if (records.size() < kIndexedAfter || r.conn == nullptr || sqlite3_get_autocommit(r.conn->db) ||
      !onlyIndexTriggers(r, indexed))
    return addEachRow(records, added);
  Connection* c = r.conn;
  const std::string table = ident(r.schema) + "." + ident(name);
  std::int64_t before = 0;
  {
    sqlite3_stmt* st = c->prepare("SELECT COALESCE(MAX(_pos), 0) FROM " + table, error_);
    if (!st) {
      threadError() = error_;
      return false;
    }
    const int rc = sqlite3_step(st);
    if (rc == SQLITE_ROW) before = sqlite3_column_int64(st, 0);
    sqlite3_reset(st);
    if (rc != SQLITE_ROW) {
      sqliteError(error_, c->db, rc);
      threadError() = error_;
      return false;
    }
  }
  if (!c->exec("SAVEPOINT kvl_rows_indexed_after", error_)) {
    threadError() = error_;
    return false;
  }
  const std::size_t addedBefore = added;
  bool ok;
  {
    const TriggersOff off(c->db);
    ok = addEachRow(records, added);
  }
  // A transaction the store undid took the savepoint and the rows with it.
  if (sqlite3_get_autocommit(c->db)) return ok;
  const Error rowsError = error_;
  bool filled = true;
  for (const TrigramIndex& x : indexed) {
    sqlite3_stmt* st = c->prepare(x.fillAfterSql(r.schema), error_);
    if (!st) {
      filled = false;
      break;
    }
    sqlite3_bind_int64(st, 1, before);
    const int rc = sqlite3_step(st);
    sqlite3_reset(st);
    if (rc != SQLITE_DONE) {
      sqliteError(error_, c->db, rc);
      filled = false;
      break;
    }
  }
  Error ignored;
  if (!filled) {
    // Neither the rows nor any of their entries stay.
    c->exec("ROLLBACK TO kvl_rows_indexed_after", ignored);
    c->exec("RELEASE kvl_rows_indexed_after", ignored);
    for (Highest& h : highestKept) h.valid = false;
    added = addedBefore;
    threadError() = error_;
    return false;
  }
  if (!c->exec("RELEASE kvl_rows_indexed_after", error_)) {
    threadError() = error_;
    return false;
  }
  error_ = rowsError;
  return ok;
}

// The records in statements of up to kRowsAtOnce rows each (a power of two,
// so that few texts are kept): one statement keeps the indexes' cursors
// where the rows before left them. OR FAIL keeps the rows before a refused
// one (and spares the statement its undo journal); the rows from the one
// the statement stopped at are then added one by one, so the rows before
// the refused one are written and it fails as add() fails.
bool SqliteArea::addEachRow(std::span<const void* const> records, std::size_t& added) {
  constexpr std::size_t kRowsAtOnce = 64;
  const TableDesc& t = desc_;
  ++loads;  // the buffer takes the records written
  Route r = session().route(db);
  const std::size_t fields = t.fields.size();
  const std::size_t variables = static_cast<std::size_t>(sqlite3_limit(r.conn->db, SQLITE_LIMIT_VARIABLE_NUMBER, -1));
  std::size_t most = 1;
  while (most * 2 <= kRowsAtOnce && most * 2 * fields <= variables) most *= 2;
  touch();
  std::size_t done = 0;
  while (done < records.size()) {
    std::size_t rows = most;
    while (rows > records.size() - done) rows /= 2;
    const std::span<const void* const> part = records.subspan(done, rows);
    const std::string& sql = sqlFor(opKey(OpInsertRows, r.schemaId, -1, static_cast<int>(rows)), [&] {
      std::string s = "INSERT OR FAIL INTO " + ident(r.schema) + "." + ident(name) + "(_chg";
      for (const FieldDesc& f : t.fields) s += ", " + ident(f.column);
      std::string row = "(0";
      for (std::size_t i = 0; i < fields; ++i) row += ", ?";
      row += ")";
      s += ") VALUES";
      for (std::size_t i = 0; i < rows; ++i) s += (i ? ", " : " ") + row;
      return s;
    });
    sqlite3_stmt* st = r.conn->prepare(sql, error_);
    if (!st) {
      threadError() = error_;
      return false;
    }
    for (std::size_t j = 0; j < rows; ++j)
      for (std::size_t i = 0; i < fields; ++i) bindField(st, static_cast<int>(j * fields + i + 1), t.fields[i], part[j]);
    const std::int64_t changesBefore = sqlite3_total_changes64(r.conn->db);
    const bool inside = !sqlite3_get_autocommit(r.conn->db);
    const int rc = sqlite3_step(st);
    // The rows a failed statement kept: with OR FAIL those before the
    // refused one (none when a trigger undid the statement).
    const auto kept = static_cast<std::size_t>(rc == SQLITE_DONE ? rows : sqlite3_changes64(r.conn->db));
    sqlite3_reset(st);
    if (rc != SQLITE_DONE) {
      // A busy store would only be waited for again, and a transaction
      // the store undid takes no more rows.
      const int base = rc & 0xff;
      if (base == SQLITE_BUSY || base == SQLITE_LOCKED || (inside && sqlite3_get_autocommit(r.conn->db))) {
        for (Highest& h : highestKept) h.valid = false;
        sqliteError(error_, r.conn->db, rc);
        copyRecord(t, record_, part[0]);
        threadError() = error_;
        return false;
      }
      for (Highest& h : highestKept) h.valid = false;
      added += std::min(kept, rows);
      for (std::size_t j = std::min(kept, rows); j < rows; ++j) {
        copyRecord(t, record_, part[j]);
        if (!add()) return false;
        ++added;
      }
      done += rows;
      continue;
    }
    noteAdded(r.conn, changesBefore, part);
    done += rows;
    added += rows;
    pos_ = sqlite3_last_insert_rowid(r.conn->db);
  }
  copyRecord(t, record_, records.back());
  chg_ = 0;
  keepWrittenRow();
  return succeed(error_);
}

bool SqliteArea::checkWritable() {
  if (readOnly) KVL_FAIL(ErrorCode::AccessDenied);
  if (pos_ == 0) KVL_FAIL(ErrorCode::NotAvailable);
  if (heldPos_ != pos_ && holds::heldByOther(lockFile, name, pos_)) KVL_FAIL(ErrorCode::RecordHeld);
  return true;
}

// After a write that changed nothing: deleted or changed by someone else.
bool SqliteArea::lostRecord(const std::string& schema, Connection* c, int schemaId) {
  const std::string& sql =
      sqlFor(opKey(OpChg, schemaId), [&] { return "SELECT _chg FROM " + ident(schema) + "." + ident(name) + " WHERE _pos = ?"; });
  Error e;
  sqlite3_stmt* st = c->prepare(sql, e);
  bool exists = false;
  if (st) {
    sqlite3_bind_int64(st, 1, pos_);
    exists = sqlite3_step(st) == SQLITE_ROW;
    sqlite3_reset(st);
  }
  if (exists) KVL_FAIL(ErrorCode::ChangedByOther);
  KVL_FAIL(ErrorCode::NotAvailable, "El registro fue eliminado por otro usuario");
}

// The UPDATE of the fields listed (all of them when every is set), guarded
// by the position and change counter.
std::string SqliteArea::updateSql(const std::string& schema, const std::vector<int>& fields, bool every) const {
  const TableDesc& t = desc_;
  std::string s = "UPDATE " + ident(schema) + "." + ident(name) + " SET _chg = _chg + 1";
  if (every)
    for (const FieldDesc& f : t.fields) s += ", " + ident(f.column) + " = ?";
  else
    for (int i : fields) s += ", " + ident(t.fields[static_cast<std::size_t>(i)].column) + " = ?";
  return s + " WHERE _pos = ? AND _chg = ?";
}

namespace {

// The select among selects reading the fields flagged in read (0: the whole
// row), added when missing and there is room.
std::size_t selectOf(const TableDesc& t, std::vector<char> read,
                     std::vector<std::pair<std::vector<char>, std::string>>& selects, std::size_t most) {
  if (std::find(read.begin(), read.end(), 0) == read.end()) return 0;
  for (std::size_t i = 0; i < selects.size(); ++i)
    if (selects[i].first == read) return i + 1;
  if (selects.size() >= most) return 0;  // the whole row, as without
  std::string list = "_pos, _chg";
  for (std::size_t i = 0; i < t.fields.size(); ++i)
    if (read[i]) list += ", " + ident(t.fields[i].column);
  selects.emplace_back(std::move(read), std::move(list));
  return selects.size();
}

}  // namespace

void SqliteArea::readFields(const std::vector<int>& fields, bool alone) {
  select = 0;
  aloneSelects.clear();
  if (fields.empty() || alone) return;  // alone: chosen by each read (selectFor)
  const TableDesc& t = desc_;
  std::vector<char> read(t.fields.size(), 0);
  for (int f : fields)
    if (f >= 0 && static_cast<std::size_t>(f) < read.size()) read[static_cast<std::size_t>(f)] = 1;
  // The keys' fields always: a read's position is kept by its key's values.
  for (const KeyDesc& k : t.keys)
    for (const KeyPart& p : k.parts) read[static_cast<std::size_t>(p.field)] = 1;
  select = selectOf(t, std::move(read), selects, kSelectsKept);
}

void SqliteArea::selectFor(const KeyDesc* k, int from) {
  if (!aloneList) return;
  for (const AloneSelect& a : aloneSelects)
    if (a.key == k && a.from == from) {
      select = a.select;
      return;
    }
  std::vector<char> read = *aloneList;
  if (k)
    for (std::size_t i = static_cast<std::size_t>(from); i < k->parts.size(); ++i)
      read[static_cast<std::size_t>(k->parts[i].field)] = 1;
  select = selectOf(desc_, std::move(read), selects, kSelectsKept);
  aloneSelects.push_back({k, from, select});
}

bool SqliteArea::put() {
  if (!checkWritable()) return false;
  const TableDesc& t = desc_;
  Route r = session().route(db);
  // Only the fields changed since the record was read are written (so the
  // indexes of the others are not rewritten); the whole row when the row
  // read is not known or when the changed sets seen are too many to keep.
  bool every = !changedFields(changedNow);
  const std::string* sql = nullptr;
  if (!every) {
    changedKey.assign(reinterpret_cast<const char*>(changedNow.data()), changedNow.size() * sizeof(int));
    changedKey.push_back(static_cast<char>(r.schemaId));
    auto it = partialUpdates.find(changedKey);
    if (it != partialUpdates.end())
      sql = &it->second;
    else if (partialUpdates.size() < kPartialUpdatesKept)
      sql = &partialUpdates.emplace(changedKey, updateSql(r.schema, changedNow, false)).first->second;
    else
      every = true;
  }
  if (every) sql = &sqlFor(opKey(OpUpdate, r.schemaId), [&] { return updateSql(r.schema, {}, true); });
  sqlite3_stmt* st = r.conn->prepare(*sql, error_);
  if (!st) {
    threadError() = error_;
    return false;
  }
  int n = 0;
  if (every)
    for (const FieldDesc& f : t.fields) bindField(st, ++n, f, record_);
  else
    for (int i : changedNow) bindField(st, ++n, t.fields[static_cast<std::size_t>(i)], record_);
  sqlite3_bind_int64(st, n + 1, pos_);
  sqlite3_bind_int64(st, n + 2, chg_);
  touch();
  int rc = sqlite3_step(st);
  sqlite3_reset(st);
  if (rc != SQLITE_DONE) {
    sqliteError(error_, r.conn->db, rc);
    if (error_.code == ErrorCode::DuplicateKey) findDuplicate(r.schema, r.conn, r.schemaId);
    threadError() = error_;
    return false;
  }
  if (sqlite3_changes(r.conn->db) == 0) return lostRecord(r.schema, r.conn, r.schemaId);
  ++chg_;
  if (every)
    keepWrittenRow();
  else
    wroteFields(changedNow);
  return succeed(error_);
}

bool SqliteArea::remove() {
  if (!checkWritable()) return false;
  Route r = session().route(db);
  const std::string& sql = sqlFor(opKey(OpDelete, r.schemaId), [&] {
    return "DELETE FROM " + ident(r.schema) + "." + ident(name) + " WHERE _pos = ? AND _chg = ?";
  });
  sqlite3_stmt* st = r.conn->prepare(sql, error_);
  if (!st) {
    threadError() = error_;
    return false;
  }
  sqlite3_bind_int64(st, 1, pos_);
  sqlite3_bind_int64(st, 2, chg_);
  touch();
  int rc = sqlite3_step(st);
  sqlite3_reset(st);
  if (rc != SQLITE_DONE) {
    sqliteError(error_, r.conn->db, rc);
    threadError() = error_;
    return false;
  }
  if (sqlite3_changes(r.conn->db) == 0) return lostRecord(r.schema, r.conn, r.schemaId);
  if (heldPos_ == pos_) release();
  pos_ = 0;
  chg_ = 0;
  return succeed(error_);
}

bool SqliteArea::empty() {
  Route r = session().route(db);
  const std::string& sql =
      sqlFor(opKey(OpEmpty, r.schemaId), [&] { return "DELETE FROM " + ident(r.schema) + "." + ident(name); });
  sqlite3_stmt* st = r.conn->prepare(sql, error_);
  if (!st) {
    threadError() = error_;
    return false;
  }
  touch();
  int rc = sqlite3_step(st);
  sqlite3_reset(st);
  if (rc != SQLITE_DONE) {
    sqliteError(error_, r.conn->db, rc);
    threadError() = error_;
    return false;
  }
  release();
  pos_ = chg_ = 0;
  return succeed(error_);
}

// One UPDATE of the records an equal read of the key's first parts components
// finds. Their positions are read first: a hold lives in the lock file, which
// the statement cannot see.
bool SqliteArea::putRange(const KeyDesc& k, int parts, std::span<const int> fields, const void* values,
                          std::int64_t& changed) {
  if (!setAt(k)) return false;
  const TableDesc& t = desc_;
  Route r = session().route(db);
  const std::string where = whereOf(prefixConditions(t, k, parts));
  const std::string q = ident(r.schema) + "." + ident(name);
  auto bindMatch = [&](sqlite3_stmt* st, int first) {
    for (int i = 0; i < parts; ++i) bindKeyVal(st, first + i, t.fields[k.parts[i].field], vals[i]);
  };

  sqlite3_stmt* st = r.conn->prepare("SELECT _pos FROM " + q + where, error_);
  if (!st) {
    threadError() = error_;
    return false;
  }
  bindMatch(st, 1);
  int rc;
  bool held = false;
  while (!held && (rc = sqlite3_step(st)) == SQLITE_ROW) held = holds::heldByOther(lockFile, name, sqlite3_column_int64(st, 0));
  sqlite3_reset(st);
  if (held) KVL_FAIL(ErrorCode::RecordHeld);
  if (rc != SQLITE_DONE) {
    sqliteError(error_, r.conn->db, rc);
    threadError() = error_;
    return false;
  }

  std::string set = "UPDATE " + q + " SET _chg = _chg + 1";
  for (int f : fields) set += ", " + ident(t.fields[f].column) + " = ?";
  st = r.conn->prepare(set + where, error_);
  if (!st) {
    threadError() = error_;
    return false;
  }
  int b = 1;
  for (int f : fields) bindField(st, b++, t.fields[f], values);
  bindMatch(st, b);
  touch();
  rc = sqlite3_step(st);
  sqlite3_reset(st);
  if (rc != SQLITE_DONE) {
    sqliteError(error_, r.conn->db, rc);
    threadError() = error_;
    return false;
  }
  changed = sqlite3_changes64(r.conn->db);
  // The current record, if among them, now carries a newer change counter:
  // a put() of the copy read before refuses, as after another writer's.
  return succeed(error_);
}

// One DELETE of the records an equal read of the key's first parts
// components finds. While another thread or process may hold a record of the
// table, their positions are read first and checked (a hold lives in the lock
// file, which the statement cannot see).
bool SqliteArea::removeRange(const KeyDesc& k, int parts, std::int64_t& removed) {
  if (!setAt(k)) return false;
  const TableDesc& t = desc_;
  Route r = session().route(db);
  const auto where = [&] { return ident(r.schema) + "." + ident(name) + whereOf(prefixConditions(t, k, parts)); };
  auto run = [&](const std::string& sql, bool positions) {
    sqlite3_stmt* st = r.conn->prepare(sql, error_);
    if (!st) return false;
    for (int i = 0; i < parts; ++i) bindKeyVal(st, 1 + i, t.fields[k.parts[i].field], vals[i]);
    int rc;
    bool held = false;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW)
      if (positions && holds::heldByOther(lockFile, name, sqlite3_column_int64(st, 0))) {
        held = true;
        break;
      }
    sqlite3_reset(st);
    if (held) return fail(error_, ErrorCode::RecordHeld);
    if (rc != SQLITE_DONE) {
      sqliteError(error_, r.conn->db, rc);
      return false;
    }
    return true;
  };
  const bool check = holds::anyHeldByOther(lockFile, name);
  if (check && !run(sqlFor(opKey(OpRangePos, r.schemaId, k.index, parts), [&] { return "SELECT _pos FROM " + where(); }),
                    true)) {
    threadError() = error_;
    return false;
  }
  touch();
  if (!run(sqlFor(opKey(OpRangeDelete, r.schemaId, k.index, parts), [&] { return "DELETE FROM " + where(); }), false)) {
    threadError() = error_;
    return false;
  }
  removed = sqlite3_changes64(r.conn->db);
  pos_ = chg_ = 0;
  return succeed(error_);
}

// ---------------------------------------------------------------- holds

bool SqliteArea::hold(int seconds) {
  if (pos_ == 0) KVL_FAIL(ErrorCode::NotAvailable);
  if (heldPos_ == pos_) return succeed(error_);
  release();
  bool accessFailed = false;
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds < 0 ? 0 : seconds);
  if (!holds::acquire(lockFile, name, pos_, deadline, accessFailed)) {
    if (accessFailed) KVL_FAIL(ErrorCode::AccessDenied, "No se puede usar el archivo de bloqueos");
    KVL_FAIL(ErrorCode::RecordHeld);
  }
  heldPos_ = pos_;
  return succeed(error_);
}

void SqliteArea::release() {
  if (!heldPos_) return;
  holds::release(lockFile, name, heldPos_);
  heldPos_ = 0;
}

}  // namespace kvl::storage
