// Statement texts of keyed tables on the database server.
#include "runtime/storage/postgres/statements.h"

#include <algorithm>
#include <cctype>
#include <chrono>

#include "runtime/core/text.h"
#include "runtime/storage/driver.h"
#include "runtime/storage/internal.h"
#include "runtime/storage/session.h"
#include "runtime/storage/text_search.h"
#include "runtime/storage/text_search_weight.h"

namespace kvl::storage::pg {

namespace {

// The letters beyond ASCII kvl_fold upper-cases, and what they become
// (text::Upper's map; its ASCII letters are upper()'s under "C").
std::pair<std::string, std::string> foldedLetters() {
  std::string from, to;
  const auto put = [](std::string& s, char32_t c) {
    if (c < 0x80) {
      s += static_cast<char>(c);
    } else if (c < 0x800) {
      s += static_cast<char>(0xC0 | (c >> 6));
      s += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      s += static_cast<char>(0xE0 | (c >> 12));
      s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      s += static_cast<char>(0x80 | (c & 0x3F));
    }
  };
  for (char32_t c = 0xE0; c <= 0xFE; ++c) {
    if (c == 0xF7) continue;
    put(from, c);
    put(to, c - 32);
  }
  put(from, 0xFF);
  put(to, 0x178);
  return {from, to};
}

// A text of our own (never outside input) as a literal.
std::string literal(std::string_view s) {
  std::string r = "'";
  for (char c : s) {
    if (c == '\'') r += '\'';
    r += c;
  }
  return r + "'";
}

constexpr std::size_t kMaxName = 63;

}  // namespace

std::string foldBody(std::string_view collation) {
  const auto [from, to] = foldedLetters();
  const std::string translated = "translate(upper(rtrim($1, ' ') COLLATE \"C\"), " + literal(from) + ", " + literal(to) + ")";
  // upper() in byte order folds the letters a-z alone, at a fraction of
  // translate()'s cost, which grows with the letters it is given: a text of
  // ASCII characters alone (as many bytes as characters) needs nothing more,
  // any other has only the letters beyond ASCII translated. Both give every
  // text what translating all the letters at once gave, so the indexes built
  // on an older fold stay valid. Not STRICT, so that the server inlines the
  // CASE into the statements and the key indexes; a null still gives a null.
  if (collation.empty())
    return " SELECT CASE WHEN octet_length($1) = char_length($1) THEN upper(rtrim($1, ' ') COLLATE \"C\") ELSE " +
           translated + " END ";
  // A collation whose upper() gives every character up to U+00FF but µ what
  // the translation gives (foldCollation() checks it) folds a text of those
  // characters alone several times faster; the characters beyond, whose
  // cases the collation may know, are still translated.
  return " SELECT CASE WHEN octet_length($1) = char_length($1) THEN upper(rtrim($1, ' ') COLLATE \"C\") "
         "WHEN $1 COLLATE \"C\" !~ '[^\\u0001-\\u00b4\\u00b6-\\u00ff]' THEN upper(rtrim($1, ' ') COLLATE " +
         quoteName(collation) + ") COLLATE \"C\" ELSE " + translated + " END ";
}

std::string foldFunctionSql(std::string_view schema, std::string_view collation) {
  return "CREATE OR REPLACE FUNCTION " + quoteName(schema, "kvl_fold") +
         "(text) RETURNS text LANGUAGE sql IMMUTABLE CALLED ON NULL INPUT PARALLEL SAFE AS $kvl$" + foldBody(collation) +
         "$kvl$";
}

std::span<const std::string_view> foldCollations() {
  // The server's own (from version 17), then those of the system's locales
  // that are everywhere alike.
  static constexpr std::string_view kNames[] = {"pg_c_utf8", "C.utf8", "C.UTF-8", "en_US.utf8", "es_MX.utf8"};
  return kNames;
}

bool foldUsesOneOf(std::string_view body, std::span<const std::string> names) {
  for (const std::string& name : names)
    if (body == foldBody(name)) return true;
  return false;
}

std::string foldCollation(Connection& c, std::span<const std::string> names) {
  const auto [from, to] = foldedLetters();
  for (const std::string& name : names) {
    // Every character up to U+00FF but µ alone and all of them together:
    // upper() maps character by character, so a text of them is folded alike.
    const std::string q = quoteName(name);
    const std::string chars = "SELECT chr(i) AS c FROM generate_series(1, 255) i WHERE i <> 181";
    Result r;
    Error err;
    if (c.run("SELECT bool_and(upper(x.c COLLATE " + q + ") COLLATE \"C\" = translate(upper(x.c COLLATE \"C\"), " + literal(from) + ", " +
                  literal(to) + ")) FROM (" + chars + " UNION ALL SELECT string_agg(c, '' ORDER BY c COLLATE \"C\") FROM (" +
                  chars + ") a) x",
              &r, err) &&
        r.rows() == 1 && r.text(0, 0) == "t")
      return name;
  }
  return {};
}

std::string schemaSetupSql(std::string_view schema, std::string_view collation) {
  const std::string q = quoteName(schema);
  return "CREATE SCHEMA IF NOT EXISTS " + q + ";\n" +
         "CREATE TABLE IF NOT EXISTS " + quoteName(schema, "_kvl_tables") +
         "(name text COLLATE \"C\" PRIMARY KEY, version integer NOT NULL, layout text NOT NULL);\n" +
         foldFunctionSql(schema, collation) + ";\n";
}

std::string foldedColumn(std::string_view column) { return "_fold_" + std::string(column); }

std::string layoutText(const TableDesc& t) {
  std::string s;
  for (const FieldDesc& f : t.fields) {
    if (!s.empty()) s += ';';
    s += f.column;
    s += ':';
    s += internal::typeName(f);
  }
  return s;
}

TableSql::TableSql(const TableDesc& t, std::string schema, std::string name)
    : t_(t), schema_(std::move(schema)), name_(std::move(name)) {
  qualified_ = quoteName(schema_, name_);
  fold_ = quoteName(schema_, "kvl_fold");
  columns_ = "_pos, _chg";
  for (const FieldDesc& f : t_.fields) columns_ += ", " + quoteName(f.column);
}

// ---------------------------------------------------------------- structure

std::string TableSql::createTable() const {
  std::string s = "CREATE TABLE " + qualified_ +
                  "(_pos bigint GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY, _chg bigint NOT NULL DEFAULT 0";
  for (const FieldDesc& f : t_.fields)
    s += ", " + quoteName(f.column) + (IsText(f.type) ? " text COLLATE \"C\" NOT NULL DEFAULT ''" : " bigint NOT NULL DEFAULT 0");
  return s + ")";
}

std::string TableSql::keyExpr(const FieldDesc& f, const KeyDesc& k) const {
  if (IsText(f.type) && !k.caseSensitive) return fold_ + "(" + quoteName(f.column) + ")";
  return quoteName(f.column);
}

std::string TableSql::keyParam(const FieldDesc& f, const KeyDesc& k, int n) const {
  const std::string p = "$" + std::to_string(n);
  if (!IsText(f.type)) return p + "::int8";
  if (!k.caseSensitive) return fold_ + "(" + p + "::text)";
  return p + "::text";
}

std::string TableSql::blankCondition(const KeyDesc& k) const {
  std::string s = "(";
  for (std::size_t i = 0; i < k.parts.size(); ++i) {
    const FieldDesc& f = t_.fields[k.parts[i].field];
    if (i) s += " OR ";
    s += quoteName(f.column) + (IsText(f.type) ? " <> ''" : " <> 0");
  }
  return s + ")";
}

std::string TableSql::indexName(const KeyDesc& k) const {
  std::string n = name_ + "__" + k.name;
  if (n.size() > kMaxName) n = name_.substr(0, kMaxName - 8) + "__k" + std::to_string(k.index);
  return n;
}

std::string TableSql::indexDefinition(const KeyDesc& k) const {
  std::string s = k.unique() ? "UNIQUE (" : "(";
  for (std::size_t i = 0; i < k.parts.size(); ++i) {
    if (i) s += ", ";
    // The column, and whether the index folds it: the schema is left out so
    // a schema that was renamed keeps its keys.
    const FieldDesc& f = t_.fields[k.parts[i].field];
    s += IsText(f.type) && !k.caseSensitive ? "kvl_fold(" + quoteName(f.column) + ")" : quoteName(f.column);
    if (k.parts[i].descending) s += " DESC";
  }
  if (!k.unique()) s += ", _pos";
  s += ")";
  if (k.excludeBlank) s += " WHERE " + blankCondition(k);
  return s;
}

std::string TableSql::createIndex(const KeyDesc& k) const {
  std::string s = k.unique() ? "CREATE UNIQUE INDEX " : "CREATE INDEX ";
  s += quoteName(indexName(k)) + " ON " + qualified_ + "(";
  for (std::size_t i = 0; i < k.parts.size(); ++i) {
    if (i) s += ", ";
    s += keyExpr(t_.fields[k.parts[i].field], k);
    if (k.parts[i].descending) s += " DESC";
  }
  // Records of equal components in stored order, from the index alone.
  if (!k.unique()) s += ", _pos";
  s += ")";
  if (k.excludeBlank) s += " WHERE " + blankCondition(k);
  s += ";\nCOMMENT ON INDEX " + quoteName(schema_, indexName(k)) + " IS " + literal(indexDefinition(k));
  return s;
}

std::string TableSql::storedIndexes() {
  return "SELECT i.relname, coalesce(obj_description(i.oid, 'pg_class'), ''), x.indisvalid FROM pg_index x "
         "JOIN pg_class i ON i.oid = x.indexrelid WHERE x.indrelid = $1::text::regclass AND NOT x.indisprimary";
}

std::string TableSql::tableId() { return "SELECT to_regclass($1::text)::oid::int8"; }

std::string TableSql::selectVersionAndId() const {
  return "SELECT version, to_regclass($2::text)::oid::int8 FROM " + quoteName(schema_, "_kvl_tables") + " WHERE name = $1";
}

std::string TableSql::selectVersion() const {
  return "SELECT version, layout FROM " + quoteName(schema_, "_kvl_tables") + " WHERE name = $1";
}

std::string TableSql::recordVersion() const {
  return "INSERT INTO " + quoteName(schema_, "_kvl_tables") +
         "(name, version, layout) VALUES($1, $2, $3) ON CONFLICT (name) DO UPDATE SET version = EXCLUDED.version, "
         "layout = EXCLUDED.layout";
}

// ---------------------------------------------------------------- reads

std::string TableSql::range(const KeyDesc* k, const internal::KeyRange& r, bool reverse, int count, int& n) const {
  std::string s = "SELECT " + columns_ + " FROM " + qualified_;
  std::vector<std::string> conds;
  if (k && k->excludeBlank) conds.push_back(blankCondition(*k));
  if (!r.start) {
    if (!k) {
      conds.push_back(std::string(reverse ? "_pos < $" : "_pos > $") + std::to_string(n++));
    } else {
      const int parts = static_cast<int>(k->parts.size());
      for (int i = 0; i < r.level && i < parts; ++i) {
        const FieldDesc& f = t_.fields[k->parts[i].field];
        conds.push_back(keyExpr(f, *k) + " = " + keyParam(f, *k, n++));
      }
      // An equal range is the components held equal alone.
      if (!r.equal && r.level >= parts) {
        conds.push_back(std::string(reverse ? "_pos < $" : "_pos > $") + std::to_string(n++));
      } else if (!r.equal) {
        const bool up = k->parts[r.level].descending == reverse;  // toward higher values
        const char* op = up ? (r.ge ? " >= " : " > ") : (r.ge ? " <= " : " < ");
        const FieldDesc& f = t_.fields[k->parts[r.level].field];
        conds.push_back(keyExpr(f, *k) + op + keyParam(f, *k, n++));
      }
    }
  }
  for (std::size_t i = 0; i < conds.size(); ++i) s += (i ? " AND " : " WHERE ") + conds[i];
  std::string order;
  if (k)
    for (const KeyPart& p : k->parts)
      order += (order.empty() ? "" : ", ") + keyExpr(t_.fields[p.field], *k) + (p.descending != reverse ? " DESC" : "");
  // The components of a unique key are one record's: no position after them.
  if (!k || !k->unique()) order += std::string(order.empty() ? "" : ", ") + (reverse ? "_pos DESC" : "_pos");
  s += " ORDER BY " + order;
  return r.equal ? s : s + " LIMIT " + std::to_string(count);
}

// The count is part of the text, not a parameter: with it the server's plan
// of the statement holds for every mark (it prepares it once), where with a
// count unknown until run it plans the statement anew at every read.
std::string TableSql::page(const KeyDesc* k, Mark mark, bool reverse, int count) const {
  const std::vector<internal::KeyRange> ranges = internal::keyRanges(k, mark);
  int n = 1;
  if (ranges.size() == 1) return range(k, ranges[0], reverse, count, n);
  // The ranges one after the other: the server reads each only while the
  // rows before have not reached the count.
  std::string s;
  for (const internal::KeyRange& r : ranges) {
    if (!s.empty()) s += " UNION ALL ";
    s += "(" + range(k, r, reverse, count, n) + ")";
  }
  return s + " LIMIT " + std::to_string(count);
}

std::string TableSql::equal(const KeyDesc& k, int parts) const {
  int n = 1;
  return range(&k, internal::KeyRange{parts, false, false, true}, false, 0, n);
}

std::string TableSql::equalWithin(const KeyDesc& k, int parts, int within) const {
  int n = 1;
  std::string s = range(&k, internal::KeyRange{parts, false, false, true}, false, 0, n);
  const std::string column = quoteName(t_.fields[static_cast<std::size_t>(within)].column);
  s.insert(s.rfind(" ORDER BY "), " AND " + column + " BETWEEN $" + std::to_string(n) + "::int8 AND $" +
                                      std::to_string(n + 1) + "::int8");
  return s;
}

std::string TableSql::between(const KeyDesc& k) const {
  int n = 1;
  std::string s = range(&k, internal::KeyRange{0, false, false, true}, false, 0, n);
  const std::size_t order = s.rfind(" ORDER BY ");
  const bool where = s.find(" WHERE ") < order;
  s.insert(order, std::string(where ? " AND " : " WHERE ") + keyExpr(t_.fields[k.parts[0].field], k) +
                      " BETWEEN $1::int8 AND $2::int8");
  return s;
}

void TableSql::bindRanges(Params& p, const KeyDesc* k, const std::vector<internal::KeyRange>& ranges,
                          const std::vector<KeyValue>& vals, std::int64_t markPos) const {
  const int parts = k ? static_cast<int>(k->parts.size()) : 0;
  for (const internal::KeyRange& r : ranges) {
    if (r.start) continue;
    if (!k) {
      p.add(markPos);
      continue;
    }
    for (int i = 0; i < r.level && i < parts; ++i) bindKey(p, t_.fields[k->parts[i].field], vals[i]);
    if (!r.equal && r.level >= parts)
      p.add(markPos);
    else if (!r.equal)
      bindKey(p, t_.fields[k->parts[r.level].field], vals[r.level]);
  }
}

void TableSql::bindPage(Params& p, const KeyDesc* k, Mark mark, const std::vector<KeyValue>& vals,
                        std::int64_t markPos) const {
  bindRanges(p, k, internal::keyRanges(k, mark), vals, markPos);
}

void TableSql::bindEqual(Params& p, const KeyDesc& k, int parts, const std::vector<KeyValue>& vals) const {
  bindRanges(p, &k, {internal::KeyRange{parts, false, false, true}}, vals, 0);
}

std::string TableSql::get(const KeyDesc& k) const {
  std::string s = "SELECT " + columns_ + " FROM " + qualified_ + " WHERE ";
  if (k.excludeBlank) s += blankCondition(k) + " AND ";
  for (std::size_t i = 0; i < k.parts.size(); ++i) {
    const FieldDesc& f = t_.fields[k.parts[i].field];
    s += (i ? " AND " : "") + keyExpr(f, k) + " = " + keyParam(f, k, static_cast<int>(i) + 1);
  }
  return s + " ORDER BY _pos LIMIT 1";
}


std::string TableSql::getPosition() const { return "SELECT " + columns_ + " FROM " + qualified_ + " WHERE _pos = $1"; }

std::string TableSql::forUpdate(const std::string& read) { return read + " FOR UPDATE"; }

std::string TableSql::count() const { return "SELECT count(*) FROM " + qualified_; }

std::string TableSql::highest(const KeyDesc& k, int part) const {
  const FieldDesc& numbered = t_.fields[k.parts[part].field];
  std::string s = "SELECT " + quoteName(numbered.column) + " FROM " + qualified_;
  std::vector<std::string> conds;
  if (k.excludeBlank) conds.push_back(blankCondition(k));
  for (int i = 0; i < part; ++i) {
    const FieldDesc& f = t_.fields[k.parts[i].field];
    conds.push_back(keyExpr(f, k) + " = " + keyParam(f, k, i + 1));
  }
  for (std::size_t i = 0; i < conds.size(); ++i) s += (i ? " AND " : " WHERE ") + conds[i];
  return s + " ORDER BY " + quoteName(numbered.column) + " DESC LIMIT 1";
}

std::string TableSql::sum(const KeyDesc& k, int parts, int sumField, int rangeField) const {
  // The sum of bigints is numeric: back to bigint (an overflow fails).
  std::string s = "SELECT coalesce(sum(" + quoteName(t_.fields[sumField].column) + "), 0)::int8 FROM " + qualified_;
  std::vector<std::string> conds;
  if (k.excludeBlank) conds.push_back(blankCondition(k));
  for (int i = 0; i < parts; ++i) {
    const FieldDesc& f = t_.fields[k.parts[i].field];
    conds.push_back(keyExpr(f, k) + " = " + keyParam(f, k, i + 1));
  }
  if (rangeField >= 0)
    conds.push_back(quoteName(t_.fields[rangeField].column) + " BETWEEN $" + std::to_string(parts + 1) + "::int8 AND $" +
                    std::to_string(parts + 2) + "::int8");
  for (std::size_t i = 0; i < conds.size(); ++i) s += (i ? " AND " : " WHERE ") + conds[i];
  return s;
}

// ---------------------------------------------------------------- changes

std::string TableSql::insert(bool skipRepeated) const {
  std::string s = "INSERT INTO " + qualified_ + "(_chg", v = "0";
  int n = 1;
  for (const FieldDesc& f : t_.fields) {
    s += ", " + quoteName(f.column);
    v += ", $" + std::to_string(n++);
  }
  return s + ") VALUES(" + v + ")" + (skipRepeated ? " ON CONFLICT DO NOTHING" : "") + " RETURNING _pos";
}

std::string TableSql::insertRows(int rows) const {
  std::string s = "INSERT INTO " + qualified_ + "(_chg";
  for (const FieldDesc& f : t_.fields) s += ", " + quoteName(f.column);
  s += ") VALUES";
  int n = 1;
  for (int r = 0; r < rows; ++r) {
    s += r ? ", (0" : " (0";
    for (std::size_t i = 0; i < t_.fields.size(); ++i) s += ", $" + std::to_string(n++);
    s += ")";
  }
  return s + " ON CONFLICT DO NOTHING RETURNING _pos";
}

std::string TableSql::insertNumbered(bool skipRepeated) const {
  std::string s = "WITH kvl_lock AS (SELECT pg_advisory_xact_lock($" + std::to_string(t_.fields.size() + 1) +
                  "::int8)) INSERT INTO " + qualified_ + "(_chg";
  std::string v = "0";
  int n = 1;
  for (const FieldDesc& f : t_.fields) {
    s += ", " + quoteName(f.column);
    v += ", $" + std::to_string(n++) + (IsText(f.type) ? "::text" : "::int8");
  }
  return s + ") SELECT " + v + " FROM kvl_lock" + (skipRepeated ? " ON CONFLICT DO NOTHING" : "") + " RETURNING _pos";
}

std::string TableSql::update() const {
  std::vector<int> every(t_.fields.size());
  for (std::size_t i = 0; i < every.size(); ++i) every[i] = static_cast<int>(i);
  return update(every);
}

std::string TableSql::update(const std::vector<int>& fields) const {
  std::string s = "UPDATE " + qualified_ + " SET _chg = _chg + 1";
  int n = 1;
  for (int i : fields) s += ", " + quoteName(t_.fields[static_cast<std::size_t>(i)].column) + " = $" + std::to_string(n++);
  return s + " WHERE _pos = $" + std::to_string(n) + " AND _chg = $" + std::to_string(n + 1);
}

std::string TableSql::remove() const { return "DELETE FROM " + qualified_ + " WHERE _pos = $1 AND _chg = $2"; }

namespace {

// write (an UPDATE or DELETE whose text ends in its conditions, the hold key
// its parameters $n and $n+1) guarded by the record's hold pair, taken shared
// first. The pair's CTE has a volatile function: it runs once, and both its
// readers see its one row.
std::string unlessHeld(const std::string& write, int n) {
  return "WITH kvl_free AS (SELECT pg_try_advisory_xact_lock_shared($" + std::to_string(n) + "::int4, $" +
         std::to_string(n + 1) + "::int4) AS free), kvl_done AS (" + write +
         " AND (SELECT free FROM kvl_free) RETURNING 1) SELECT free, (SELECT count(*) FROM kvl_done) FROM kvl_free";
}

// True when no other connection holds the pair $n, $n+1: the pair is taken
// shared and given back at once, so nothing stays in the lock table.
std::string pairFree(int n) {
  const std::string pair = "($" + std::to_string(n) + "::int4, $" + std::to_string(n + 1) + "::int4)";
  return "CASE WHEN pg_try_advisory_lock_shared" + pair + " THEN pg_advisory_unlock_shared" + pair + " ELSE false END";
}

}  // namespace

std::string TableSql::updateUnlessHeld() const { return unlessHeld(update(), static_cast<int>(t_.fields.size()) + 3); }

std::string TableSql::updateUnlessHeld(const std::vector<int>& fields) const {
  return unlessHeld(update(fields), static_cast<int>(fields.size()) + 3);
}

std::string TableSql::removeUnlessHeld() const { return unlessHeld(remove(), 3); }

// The pair is asked for before the row is locked (a held record is neither
// locked nor written) and again once it is: a hold taken between the two is
// seen by the second, and one taken after it waits for the row's lock.
std::string TableSql::ifFree(const std::string& write, int position, int n, bool remove) const {
  const std::string free = pairFree(n);
  return "WITH kvl_before AS (SELECT " + free + " AS free), kvl_row AS (SELECT _pos FROM " + qualified_ +
         " WHERE _pos = $" + std::to_string(position) + " AND (SELECT free FROM kvl_before) FOR " +
         (remove ? "UPDATE" : "NO KEY UPDATE") + "), kvl_free AS (SELECT coalesce((SELECT " + free +
         " FROM kvl_row), (SELECT free FROM kvl_before)) AS free), kvl_done AS (" + write +
         " AND (SELECT free FROM kvl_free) RETURNING 1) SELECT free, (SELECT count(*) FROM kvl_done) FROM kvl_free";
}

std::string TableSql::updateIfFree() const {
  const int n = static_cast<int>(t_.fields.size());
  return ifFree(update(), n + 1, n + 3, false);
}

std::string TableSql::updateIfFree(const std::vector<int>& fields) const {
  const int n = static_cast<int>(fields.size());
  return ifFree(update(fields), n + 1, n + 3, false);
}

std::string TableSql::removeIfFree() const { return ifFree(remove(), 1, 3, true); }

std::string TableSql::hold() const {
  // The record's row free: missing, or lockable now (a lock that only
  // waiting would give is skipped).
  const std::string rowFree = "(SELECT count(*) FROM " + qualified_ + " WHERE _pos = $3::int8) = (SELECT count(*) FROM (SELECT 1 FROM " +
                              qualified_ + " WHERE _pos = $3::int8 FOR SHARE SKIP LOCKED) kvl_row)";
  return "SELECT CASE WHEN NOT pg_try_advisory_lock($1::int4, $2::int4) THEN false WHEN (CASE WHEN "
         "pg_try_advisory_lock($1::int4, 0) THEN pg_advisory_unlock($1::int4, 0) ELSE false END) AND " +
         rowFree + " THEN true ELSE NOT pg_advisory_unlock($1::int4, $2::int4) END";
}

// The records of a range written by write (its parameters first) unless
// another connection holds one of them. The table's range pair is taken
// shared for the transaction first, then each record's pair is tried and
// given back: a hold taken before is seen, one taken after waits for the
// range pair (hold()). Each try names the range's row, so that it is not
// made before the range pair is taken.
std::string TableSql::rangeUnlessHeld(const KeyDesc& k, int parts, int n, const std::string& write) const {
  std::string match = "SELECT _pos FROM " + qualified_ + " WHERE ";
  if (k.excludeBlank) match += blankCondition(k) + " AND ";
  for (int i = 0; i < parts; ++i) {
    const FieldDesc& f = t_.fields[k.parts[i].field];
    match += (i ? " AND " : "") + keyExpr(f, k) + " = " + keyParam(f, k, n++);
  }
  const std::string table = "$" + std::to_string(n) + "::int4";
  // The position's half of the hold key is its low 32 bits, signed, as
  // holdKey() makes it.
  const std::string pair = "(r.tbl, ((m._pos::bit(64) << 32)::bit(32))::int4)";
  return "WITH kvl_range AS (SELECT pg_advisory_xact_lock_shared(" + table + ", 0)::text AS taken, " + table +
         " AS tbl), kvl_match AS (" + match + "), kvl_held AS (SELECT count(*) AS n FROM kvl_match m, kvl_range r " +
         "WHERE NOT CASE WHEN pg_try_advisory_lock_shared" + pair + " THEN pg_advisory_unlock_shared" + pair +
         " ELSE false END), kvl_done AS (" + write +
         " WHERE _pos IN (SELECT _pos FROM kvl_match) AND (SELECT n FROM kvl_held) = 0 RETURNING 1) "
         "SELECT (SELECT n FROM kvl_held), (SELECT count(*) FROM kvl_done)";
}

std::string TableSql::updateRangeUnlessHeld(const KeyDesc& k, int parts, std::span<const int> fields) const {
  int n = 1;
  std::string set = "UPDATE " + qualified_ + " SET _chg = _chg + 1";
  for (int f : fields) set += ", " + quoteName(t_.fields[f].column) + " = $" + std::to_string(n++);
  return rangeUnlessHeld(k, parts, n, set);
}

std::string TableSql::removeRangeUnlessHeld(const KeyDesc& k, int parts) const {
  return rangeUnlessHeld(k, parts, 1, "DELETE FROM " + qualified_);
}

std::string TableSql::changeOf() const { return "SELECT _chg FROM " + qualified_ + " WHERE _pos = $1"; }

std::string TableSql::probe(const KeyDesc& k) const {
  std::string s = "SELECT _pos FROM " + qualified_ + " WHERE _pos <> $1";
  int n = 2;
  for (const KeyPart& p : k.parts) {
    const FieldDesc& f = t_.fields[p.field];
    s += " AND " + keyExpr(f, k) + " = " + keyParam(f, k, n++);
  }
  return s + " LIMIT 1";
}

std::string TableSql::empty() const { return "DELETE FROM " + qualified_; }

// ---------------------------------------------------------------- binding

void TableSql::bindKey(Params& p, const FieldDesc& f, const KeyValue& v) {
  if (IsText(f.type))
    p.add(std::string_view(v.s));
  else
    p.add(v.i);
}

void TableSql::bindKey(Params& p, const FieldDesc& f, const void* rec) {
  if (IsText(f.type))
    p.add(text::Clip(f.getText(rec)));
  else
    p.add(f.getInt(rec));
}

void TableSql::bindFields(Params& p, const void* rec) const {
  for (const FieldDesc& f : t_.fields) bindKey(p, f, rec);
}

void TableSql::bindFields(Params& p, const void* rec, const std::vector<int>& fields) const {
  for (int i : fields) bindKey(p, t_.fields[static_cast<std::size_t>(i)], rec);
}

void TableSql::load(const Result& r, int row, void* rec, std::int64_t& pos, std::int64_t& chg) const {
  pos = r.integer(row, 0);
  chg = r.integer(row, 1);
  for (std::size_t i = 0; i < t_.fields.size(); ++i) {
    const FieldDesc& f = t_.fields[i];
    const int col = static_cast<int>(i) + 2;
    if (IsText(f.type))
      f.setText(rec, r.text(row, col));
    else
      f.setInt(rec, r.integer(row, col));
  }
}

// ---------------------------------------------------------------- read statements

ServerDialect::ServerDialect(std::string_view schema) : fold_(quoteName(schema, "kvl_fold")) {}

std::string ServerDialect::param(int n) const { return "$" + std::to_string(n); }

std::string ServerDialect::folded(std::string_view expr) const { return fold_ + "(" + std::string(expr) + ")"; }

namespace {

// The stored folded column of the table expr names (expr being index's
// column, alone or after its table's alias) that the index is on; empty
// when the table has none or expr is another column.
std::string storedFold(std::string_view expr, const TextSearchIndex& index) {
  const std::size_t cut = expr.size() - std::min(expr.size(), index.column.size());
  if (index.folded.empty() || !expr.ends_with(index.column) || (cut > 0 && expr[cut - 1] != '.')) return {};
  return std::string(expr.substr(0, cut)) + index.folded;
}

// A LIKE pattern of text anywhere with only its ASCII letters upper-cased and
// any other character one character of any kind.
std::string asciiPattern(const std::string& value) {
  std::string like = "%";
  for (std::size_t i = 0; i < value.size();) {
    const auto c = static_cast<unsigned char>(value[i]);
    if (c >= 0x80) {
      like += '_';
      i += std::max<std::size_t>(1, text::CharLen(value, i));
      continue;
    }
    if (c == '%' || c == '_' || c == '\\') like += '\\';
    like += static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c);
    ++i;
  }
  return like + "%";
}

// The folded texts the server's statistics hold of the trigram index's
// expression (its most common ones and the bounds of its histogram), each with
// the share of the rows it stands for; empty when the server has none (a table
// never analysed) or they cannot be read. tableRows: the table's rows as the
// same analysis counted them (0 when unknown).
struct Sampled {
  std::string text;
  double share;
};
std::vector<Sampled> sampledTexts(const TextSearchIndex& on, double* tableRows = nullptr) {
  // rows: "<schema>"."<table>__fts_<column>"; the index: <table>__trgm_<column>,
  // on the table's folded column or on the fold of the column.
  const std::string& rows = on.rows;
  const std::size_t dot = rows.find("\".\"");
  const std::size_t cut = rows.rfind("__fts_");
  storage::internal::Database* db = storage::internal::indexStore(rows);
  if (!db || dot == std::string::npos || cut == std::string::npos || rows.size() < 2 || rows.front() != '"' ||
      rows.back() != '"' || cut < dot)
    return {};
  const std::string schema = rows.substr(1, dot - 1);
  const std::string table = rows.substr(dot + 3, cut - dot - 3), column = rows.substr(cut + 6, rows.size() - cut - 7);
  const bool stored = !on.folded.empty();

  // Statistics change with the server's analysis, seldom: a thread keeps what
  // it read of a table for a minute.
  struct Kept {
    const storage::internal::Database* db = nullptr;
    std::string rows;
    bool stored = false;
    std::vector<Sampled> texts;
    double counted = 0;
    std::chrono::steady_clock::time_point when;
  };
  thread_local Kept kept;
  const auto now = std::chrono::steady_clock::now();
  if (kept.db == db && kept.rows == rows && kept.stored == stored && now - kept.when < std::chrono::minutes(1)) {
    if (tableRows != nullptr) *tableRows = kept.counted;
    return kept.texts;
  }
  // Inside a transaction a failed read would end it: the whole text is asked
  // for instead.
  if (!storage::internal::sessionAlive() || storage::internal::session().txMain) return {};

  const std::string sql =
      "SELECT z.v, CAST(z.w * 1000000 AS bigint) FROM pg_stats s, LATERAL ("
      "SELECT unnest(CAST(CAST(s.most_common_vals AS text) AS text[])) AS v, unnest(s.most_common_freqs) AS w "
      "UNION ALL SELECT unnest(CAST(CAST(s.histogram_bounds AS text) AS text[])), "
      "(1 - coalesce((SELECT sum(f) FROM unnest(s.most_common_freqs) f), 0)) / "
      "greatest(1, cardinality(CAST(CAST(s.histogram_bounds AS text) AS text[])))) z "
      "WHERE s.schemaname = $1 AND s.tablename = $2 AND s.attname = $3 AND z.v IS NOT NULL";
  const SqlValue values[] = {schema, stored ? table : table + "__trgm_" + column,
                             stored ? foldedColumn(column) : std::string("kvl_fold")};
  const Cell shape[] = {Cell::Text, Cell::Number};
  std::vector<SqlValue> cells;
  Error err;
  std::vector<Sampled> texts;
  if (db->driver->readRows(db, sql, values, shape, cells, err))
    for (std::size_t i = 0; i + 1 < cells.size(); i += 2)
      texts.push_back({std::get<std::string>(cells[i]), static_cast<double>(std::get<std::int64_t>(cells[i + 1])) / 1e6});
  double counted = 0;
  cells.clear();
  const SqlValue named[] = {on.table};
  const Cell count[] = {Cell::Number};
  if (!texts.empty() &&
      db->driver->readRows(db, "SELECT CAST(greatest(reltuples, 0) AS bigint) FROM pg_class WHERE oid = to_regclass($1)",
                           named, count, cells, err) &&
      !cells.empty())
    counted = static_cast<double>(std::get<std::int64_t>(cells[0]));
  kept = {db, rows, stored, texts, counted, now};
  if (tableRows != nullptr) *tableRows = counted;
  return texts;
}

// The parts of text value (clipped) the trigram index is asked for, in their
// order, each a word with the blank before it or three letters or digits of
// one: the words the server's statistics show to be rare enough to be worth
// their trigrams' lists, the rarest first and another while the rows it is
// expected to leave out (were it independent of those taken) cost more than
// its lists. Every row holding the text holds them in that order, so the rows
// the index gives are a superset, which the condition beside it decides.
// Empty when every word is taken whole (the whole text is asked for, as
// without statistics). outlook, when given: the share of the table's rows
// the parts are expected to give, and the table's rows (0 when unknown).
struct Expected {
  double share = 1, tableRows = 0;
};
std::vector<std::string> indexedParts(const TextSearchIndex& index, const std::string& value,
                                      Expected* outlook = nullptr) {
  struct Word {
    std::size_t from, to;  // in bytes, the blank before it included
    double share = 1;
    bool taken = false;
    bool piece = false;  // from and to hold three letters or digits of the word
  };
  std::vector<Word> words;
  for (std::size_t i = 0; i < value.size();) {
    if (value[i] == ' ') {
      ++i;
      continue;
    }
    std::size_t end = i;
    while (end < value.size() && value[end] != ' ') ++end;
    words.push_back({i > 0 ? i - 1 : i, end});
    i = end;
  }
  if (words.size() < 2) return {};
  // A word the index can answer alone: letters and digits only (the trigram
  // extension splits words at other characters), three characters or two
  // after a blank, at least two of them ASCII letters or digits.
  const auto answerable = [&](const Word& w) {
    const std::string_view s = std::string_view(value).substr(w.from, w.to - w.from);
    std::size_t characters = 0, ascii = 0;
    for (std::size_t i = s.front() == ' ' ? 1 : 0; i < s.size(); i += std::max<std::size_t>(1, text::CharLen(s, i))) {
      const auto c = static_cast<unsigned char>(s[i]);
      ++characters;
      if (c < 0x80) {
        if (!std::isalnum(c)) return false;
        ++ascii;
      }
    }
    return ascii >= 2 && (characters >= 3 || (s.front() == ' ' && characters >= 2));
  };
  double counted = 0;
  const std::vector<Sampled> sampled = sampledTexts(index, &counted);
  if (sampled.empty()) return {};
  const auto shareOf = [&](std::size_t from, std::size_t to) {
    const std::string folded = text::Upper(std::string_view(value).substr(from, to - from));
    double share = 0;
    for (const Sampled& t : sampled)
      if (t.text.find(folded) != std::string::npos) share += t.share;
    return share;
  };
  const auto alnum = [&](std::size_t i) {
    const char c = value[i];
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
  };
  std::vector<Word*> order;
  for (Word& w : words) {
    if (!answerable(w)) continue;
    const double share = shareOf(w.from, w.to);
    // Each trigram of a word is a list the index reads, and the trigrams of
    // one word mostly come together: three letters or digits of it that the
    // sampled texts hold only where they hold the whole word are asked for
    // instead, one list for all. A word no sampled text holds keeps all of
    // its trigrams.
    if (share > 0)
      for (std::size_t i = w.from; i + 3 <= w.to; ++i) {
        if (!alnum(i) || !alnum(i + 1) || !alnum(i + 2)) continue;
        if (shareOf(i, i + 3) > share) continue;
        w.from = i;
        w.to = i + 3;
        w.piece = true;
        break;
      }
    // A word no sampled text holds may still be held by some rows: about
    // half of a histogram's bucket.
    w.share = std::clamp(share, 0.005, 1.0);
    order.push_back(&w);
  }
  if (order.empty()) return {};
  std::stable_sort(order.begin(), order.end(), [](const Word* a, const Word* b) { return a->share < b->share; });
  // A row the index gives costs the server about two thousand entries of a
  // trigram's list (it is read, folded twice or three times and checked); a
  // word is added for less than half what it is expected to save.
  constexpr double kRowCost = 2000, kMargin = 2;
  double expected = order[0]->share;
  order[0]->taken = true;
  for (std::size_t i = 1; i < order.size(); ++i) {
    Word& w = *order[i];
    const std::size_t bytes = w.to - w.from;
    const double lists = static_cast<double>(bytes > 2 ? bytes - 2 : 1) * w.share;
    if ((expected - expected * w.share) * kRowCost <= kMargin * lists) continue;
    w.taken = true;
    expected *= w.share;
  }
  if (std::all_of(words.begin(), words.end(), [](const Word& w) { return w.taken && !w.piece; })) return {};
  if (outlook != nullptr) *outlook = {expected, counted};
  // Whole words taken one after another make one part.
  std::vector<std::string> parts;
  for (std::size_t i = 0; i < words.size(); ++i) {
    if (!words[i].taken) continue;
    std::size_t last = i;
    while (!words[last].piece && last + 1 < words.size() && words[last + 1].taken && !words[last + 1].piece) ++last;
    parts.push_back(value.substr(words[i].from, words[last].to - words[i].from));
    i = last;
  }
  return parts;
}

}  // namespace

// Both sides folded: no character of the text is a pattern's. A start is
// also a range of the folded text (up to the text followed by the highest
// character), which an index of the folded expression serves. Anywhere, the
// folding of every row read costs more than the row: a LIKE over the text
// with only its ASCII letters upper-cased (any other letter may be either
// case: one character of any kind) first leaves out most rows cheaply.
//
// An indexed column (its trigram index built on the table's folded column,
// or by an older program on the fold of the column) is narrowed by a LIKE of
// that folded text, which the index answers and which decides by itself (its
// pattern's own characters escaped); the cheap LIKE stays beside it, so the
// server still sees a condition that few rows meet and reads the index rather
// than the order. Without the trigram extension the same LIKE is one more
// check of a scan.
//
// A number's index is on expr itself (the column cast to text, which holds
// digits and a sign alone, so that its fold is itself): a LIKE of expr with
// the folded text, anywhere or at the start, gives the rows the condition
// keeps, and the index answers it; the condition stays beside it.
std::string ServerDialect::contains(std::string_view expr, std::string_view t, bool anywhere,
                                    std::vector<std::string>& values, const TextSearchIndex* index) const {
  const std::string value(text::Clip(t));
  std::string e = folded(expr);
  const std::string v = folded("?");
  const std::string ascii = "upper(" + std::string(expr) + " COLLATE \"C\") LIKE ?";
  // The folded text of a mark as a LIKE pattern's literal part.
  const std::string escaped = "replace(replace(replace(" + v + ", '\\', '\\\\'), '%', '\\%'), '_', '\\_')";
  if (index && index->number) {
    values.push_back(value);
    const std::string digits =
        std::string(expr) + " LIKE (" + (anywhere ? "'%' || " : "") + escaped + " || '%')";
    return "(" + digits + " AND " + contains(expr, t, anywhere, values) + ")";
  }
  if (anywhere && index) {
    // The table's folded column beside the one searched, which the index is on.
    if (std::string stored = storedFold(expr, *index); !stored.empty()) e = std::move(stored);
    const std::vector<std::string> parts = indexedParts(*index, value);
    if (!parts.empty()) {
      // The index asked for the rare words alone; the whole text decides by
      // strpos(), which the index does not answer.
      std::string pattern = "'%'";
      for (const std::string& part : parts) {
        values.push_back(part);
        pattern += " || " + escaped + " || '%'";
      }
      values.push_back(asciiPattern(value));
      values.push_back(value);
      return "(" + e + " LIKE (" + pattern + ") AND " + ascii + " AND strpos(" + e + ", " + v + ") > 0)";
    }
    values.push_back(value);
    values.push_back(asciiPattern(value));
    return "(" + e + " LIKE ('%' || " + escaped + " || '%') AND " + ascii + ")";
  }
  if (anywhere) {
    values.push_back(asciiPattern(value));
    values.push_back(value);
    return ascii + " AND strpos(" + e + ", " + v + ") > 0";
  }
  values.insert(values.end(), 3, value);
  return "(" + e + " >= " + v + " AND " + e + " < (" + v + " || chr(1114111)) AND starts_with(" + e + ", " + v + "))";
}

// The stored fold holds each row's folded text, so the rows sort alike by it,
// without folding each again. An order by the stored column is one no index
// serves: it is only taken where the statistics show the index to give few
// rows (a few thousand, and a small share of the table), which a sort of
// them costs less than a walk of the order's index would.
std::string ServerDialect::orderedAs(std::string_view expr, std::string_view t, const TextSearchIndex& index) const {
  constexpr double kFewestRows = 4096, kShare = 0.02;
  std::string stored = storedFold(expr, index);
  if (stored.empty()) return {};
  Expected expected;
  if (indexedParts(index, std::string(text::Clip(t)), &expected).empty()) return {};
  const double rows = expected.share * expected.tableRows;
  if (expected.tableRows <= 0 || rows > std::min(kFewestRows, expected.tableRows * kShare)) return {};
  return stored;
}

// The date as 1 January 2000 and the days from it.
std::string ServerDialect::calendarPart(char part, std::string_view dayExpr, std::int64_t day0) const {
  const char* field = part == 'd' ? "DAY" : part == 'm' ? "MONTH" : "YEAR";
  return "CAST(EXTRACT(" + std::string(field) + " FROM DATE '2000-01-01' + CAST(" + std::string(dayExpr) + " - " +
         std::to_string(day0) + " AS integer)) AS bigint)";
}

// ---------------------------------------------------------------- holds

HoldKey holdKey(std::uint32_t tableId, std::int64_t position) {
  return {static_cast<std::int32_t>(tableId), static_cast<std::int32_t>(static_cast<std::uint32_t>(position))};
}

void bindHold(Params& p, const HoldKey& k) { p.add(std::int64_t{k.table}).add(std::int64_t{k.position}); }

std::int64_t numberKey(std::uint32_t tableId, const TableDesc& t, const KeyDesc& k, int part, const void* rec) {
  // FNV-1a over the group; two groups that share a key only wait for each other.
  std::uint64_t h = 1469598103934665603ull;
  const auto mix = [&](std::string_view s) {
    for (unsigned char c : s) {
      h ^= c;
      h *= 1099511628211ull;
    }
    h ^= 0xff;
    h *= 1099511628211ull;
  };
  mix(std::to_string(k.index));
  for (int i = 0; i < part; ++i) {
    const FieldDesc& f = t.fields[k.parts[i].field];
    if (!IsText(f.type))
      mix(std::to_string(f.getInt(rec)));
    else
      mix(k.caseSensitive ? std::string(text::Clip(f.getText(rec))) : text::Fold(f.getText(rec)));
  }
  return static_cast<std::int64_t>((static_cast<std::uint64_t>(tableId) << 32) ^ (h & 0xffffffffull));
}

}  // namespace kvl::storage::pg
