// The statements a keyed table needs on the database server, built from its
// declaration: the same tables, keys and reads the SQLite driver keeps.
//
// A folder's tables live in one schema. The schema holds, besides its tables:
// - "_kvl_tables": name, structure version and layout of every stored table;
// - the function kvl_fold(text): the key text of a case-insensitive component
//   (trailing spaces removed, ASCII and Latin-1 letters upper-cased, as
//   text::CompareFolded compares), IMMUTABLE so that indexes use it, and
//   written so that the server inlines it (its cost counts on every row a
//   page in a folded key's order reads).
// A stored table has the columns _pos (the stored position: an identity that
// never gives a number twice), _chg (the change counter) and one column per
// field: text columns in byte order (COLLATE "C"), numbers as bigint. Each key
// is an index (unique for unique and primary keys) over its components, the
// case-insensitive text ones through kvl_fold, DESC where declared, then _pos
// for a key with duplicates (its records in stored order), partial
// (WHERE some component is not blank or zero) for keys that leave blank
// records out. Its definition is kept as the index's comment, so a changed or
// missing key is seen on open.
//
// Parameters. Every value is a parameter: the comments below give their order.
// A key component's value is bound as held in the record, trailing spaces cut
// (bindKey). Reads of a page bind through bindPage().
//
// Holds are exclusive session advisory locks on the pair (table's object id,
// position): they end with the station's connection. A write of a record the
// station does not hold takes the same pair shared for its transaction, in the
// statement that writes (updateUnlessHeld, removeUnlessHeld): it writes
// nothing while another connection holds the record, a hold waits while the
// write's transaction lasts, and writers never stand in each other's way.
// Autonumbers of a key group are taken under a transaction advisory lock on
// (table, group) (numberLock()), so two stations never read the same highest
// value in one group.
//
// Namespace kvl::storage::pg.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/storage/driver.h"
#include "runtime/storage/postgres/connection.h"
#include "runtime/storage/schema.h"

namespace kvl::storage::pg {

// The statements that make schema ready for tables (idempotent; one text of
// several statements).
std::string schemaSetupSql(std::string_view schema);
// The body of kvl_fold, and the statement that (re)defines it. Every body it
// ever had gives the same key text for every text, so replacing an older one
// leaves the indexes built with it valid.
std::string foldBody();
std::string foldFunctionSql(std::string_view schema);

// The layout of a declaration as "_kvl_tables" records it ("KVL00501:STRING(30);…"),
// the same text the SQLite driver records.
std::string layoutText(const TableDesc& t);

// A key component's value (a position's bound), and where a read continues
// from: the keyed work areas' own.
using KeyValue = internal::KeyValue;
using Mark = internal::KeyMark;

class TableSql {
 public:
  // t: the stored declaration; name: the stored table ("KVL00100").
  TableSql(const TableDesc& t, std::string schema, std::string name);

  const std::string& qualified() const { return qualified_; }
  const std::string& schema() const { return schema_; }
  const std::string& name() const { return name_; }
  // The select list: _pos, _chg, then the fields in declared order.
  const std::string& columns() const { return columns_; }

  // --- Structure -------------------------------------------------------------
  std::string createTable() const;
  // The index of key k (its name fits the server's 63 characters).
  std::string indexName(const KeyDesc& k) const;
  // CREATE INDEX and COMMENT ON INDEX of key k.
  std::string createIndex(const KeyDesc& k) const;
  // The definition kept as the index's comment.
  std::string indexDefinition(const KeyDesc& k) const;
  // Rows (name, comment, valid) of the table's indexes; $1 the qualified name.
  static std::string storedIndexes();
  // The object id of the table; $1 the qualified name. No row when missing.
  static std::string tableId();
  // version, layout of the table; $1 name.
  std::string selectVersion() const;
  // version, object id of the table; $1 name, $2 the qualified name.
  std::string selectVersionAndId() const;
  // Records version and layout; $1 name, $2 version, $3 layout.
  std::string recordVersion() const;

  // --- Reads -----------------------------------------------------------------
  // Up to count records after (reverse: before) the mark in k's order (k
  // nullptr: stored order), one statement; bind with bindPage().
  std::string page(const KeyDesc* k, Mark mark, bool reverse, int count) const;
  // Every record whose first parts components equal those of the mark in
  // k's order, one statement; bind with bindEqual().
  std::string equal(const KeyDesc& k, int parts) const;
  // The record whose components equal $1..$n as k compares them, the first
  // in stored order.
  std::string get(const KeyDesc& k) const;
  // The record at position $1.
  std::string getPosition() const;
  // A read of one record above (get(k) or getPosition()) taking the row's
  // lock until the transaction ends.
  static std::string forUpdate(const std::string& read);
  std::string count() const;
  // The highest value of component part among the records whose components
  // before it equal $1..$part.
  std::string highest(const KeyDesc& k, int part) const;
  // The sum of field sumField over the records whose first parts components
  // equal $1..$parts and, when ranged, whose field rangeField lies in
  // [$parts+1, $parts+2].
  std::string sum(const KeyDesc& k, int parts, int sumField, int rangeField) const;

  // --- Changes ---------------------------------------------------------------
  // $1..$n the fields; answers _pos. skipRepeated: a record that would repeat
  // a unique key is not added and no row answered, instead of the statement
  // (and with it the transaction) failing.
  std::string insert(bool skipRepeated = false) const;
  // The same under the numbering lock of the record's group ($n+1, numberKey):
  // an add never lands between another station's highest() and its add.
  std::string insertNumbered(bool skipRepeated = false) const;
  // insert(true) of rows records in one statement: the fields of each
  // record after those of the one before; answers the _pos of those added.
  std::string insertRows(int rows) const;
  // $1..$n the fields, $n+1 position, $n+2 change counter read.
  std::string update() const;
  // The same writing only the fields listed (indexes into the fields), bound
  // by bindFields(p, rec, fields).
  std::string update(const std::vector<int>& fields) const;
  // $1 position, $2 change counter read.
  std::string remove() const;
  // update() and remove() that write only while no other connection holds
  // the record: the hold key (bindHold) follows their parameters. One row:
  // whether the record was free (nothing is written when not) and the rows
  // written. The pair stays taken shared until the transaction ends.
  std::string updateUnlessHeld() const;
  std::string updateUnlessHeld(const std::vector<int>& fields) const;
  std::string removeUnlessHeld() const;
  // The listed fields ($1..$f) written into every record whose first parts
  // components of k equal $f+1..$f+parts, raising each change counter, unless
  // another connection holds one of them ($f+parts+1: the table's half of the
  // hold key). One row: the records another connection holds (nothing is
  // written when any) and the records written.
  std::string updateRangeUnlessHeld(const KeyDesc& k, int parts, std::span<const int> fields) const;
  // The same match deleted, nothing while another connection holds one:
  // $1.. the key's values, then the table's object id; answers (held, deleted).
  std::string removeRangeUnlessHeld(const KeyDesc& k, int parts) const;
  // _chg of position $1 (after a write that changed nothing).
  std::string changeOf() const;
  // A record other than position $1 whose components of unique key k equal
  // $2..$n+1 (which key a refused write repeats).
  std::string probe(const KeyDesc& k) const;
  std::string empty() const;

  // --- Binding ---------------------------------------------------------------
  // A key component's value for the parameters, from the record buffer.
  static void bindKey(Params& p, const FieldDesc& f, const void* rec);
  static void bindKey(Params& p, const FieldDesc& f, const KeyValue& v);
  // The fields of rec in declared order (insert, update).
  void bindFields(Params& p, const void* rec) const;
  void bindFields(Params& p, const void* rec, const std::vector<int>& fields) const;
  // The parameters of page(k, mark, reverse, count): vals the key values of
  // the mark (for At and Record), markPos its position (Record).
  void bindPage(Params& p, const KeyDesc* k, Mark mark, const std::vector<KeyValue>& vals, std::int64_t markPos) const;
  // The parameters of equal(k, parts): vals the key values of the mark.
  void bindEqual(Params& p, const KeyDesc& k, int parts, const std::vector<KeyValue>& vals) const;
  // Sets the fields of rec from row of a result whose first columns are
  // _pos, _chg and then the fields (columns()).
  void load(const Result& r, int row, void* rec, std::int64_t& pos, std::int64_t& chg) const;

 private:
  std::string keyExpr(const FieldDesc& f, const KeyDesc& k) const;
  std::string keyParam(const FieldDesc& f, const KeyDesc& k, int n) const;
  std::string blankCondition(const KeyDesc& k) const;
  std::string rangeUnlessHeld(const KeyDesc& k, int parts, int n, const std::string& write) const;
  std::string range(const KeyDesc* k, const internal::KeyRange& r, bool reverse, int count, int& n) const;
  void bindRanges(Params& p, const KeyDesc* k, const std::vector<internal::KeyRange>& ranges,
                  const std::vector<KeyValue>& vals, std::int64_t markPos) const;

  const TableDesc& t_;
  std::string schema_, name_, qualified_, columns_, fold_;
};

// The SQL of read statements over the tables of schema (statement.h): "$n"
// parameters, texts folded by the schema's kvl_fold as the keys' indexes are.
class ServerDialect final : public SqlDialect {
 public:
  explicit ServerDialect(std::string_view schema);
  std::string param(int n) const override;
  std::string folded(std::string_view expr) const override;
  std::string foldedOperand(std::string_view expr) const override { return folded(expr); }
  std::string contains(std::string_view expr, std::string_view text, bool anywhere, std::vector<std::string>& values,
                       const TextSearchIndex* index = nullptr) const override;
  std::string calendarPart(char part, std::string_view dayExpr, std::int64_t day0) const override;
  bool glob() const override { return false; }

 private:
  std::string fold_;
};

// --- Holds and numbering -------------------------------------------------------
// The pair of a hold: the table's object id and the position (positions
// beyond 2^32 share pairs with those 2^32 below them).
struct HoldKey {
  std::int32_t table;
  std::int32_t position;
};
HoldKey holdKey(std::uint32_t tableId, std::int64_t position);
void bindHold(Params& p, const HoldKey& k);
// $1, $2 a hold key: waits up to lock_timeout, then fails as busy.
inline constexpr const char* kHoldSql = "SELECT pg_advisory_lock($1::int4, $2::int4)";
// Answers true when taken, without waiting.
inline constexpr const char* kTryHoldSql = "SELECT pg_try_advisory_lock($1::int4, $2::int4)";
inline constexpr const char* kReleaseSql = "SELECT pg_advisory_unlock($1::int4, $2::int4)";
// Takes the pair shared until the transaction ends, without waiting: true
// when no other connection holds it.
inline constexpr const char* kTryShareSql = "SELECT pg_try_advisory_xact_lock_shared($1::int4, $2::int4)";
// True when this connection holds the pair, asked of the server's lock table
// (nothing is taken, not even for a moment).
inline constexpr const char* kHeldHereSql =
    "SELECT EXISTS(SELECT 1 FROM pg_locks WHERE locktype = 'advisory' AND pid = pg_backend_pid() AND granted "
    "AND mode = 'ExclusiveLock' AND objsubid = 2 AND classid = $1::int4::oid AND objid = $2::int4::oid "
    "AND database = (SELECT oid FROM pg_database WHERE datname = current_database()))";
// How long a statement waits for a lock: $1 in milliseconds, as text.
inline constexpr const char* kLockTimeoutSql = "SELECT set_config('lock_timeout', $1 || 'ms', false)";
// The numbering of one key group inside the transaction: $1 the group's key
// (numberKey). Held until the transaction ends.
inline constexpr const char* kNumberLockSql = "SELECT pg_advisory_xact_lock($1::int8)";
// The key of a group: the table, the key, and the components before part as
// the key compares them.
std::int64_t numberKey(std::uint32_t tableId, const TableDesc& t, const KeyDesc& k, int part, const void* rec);

}  // namespace kvl::storage::pg
