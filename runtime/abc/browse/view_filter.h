#pragma once
// Filters a view applies in the database: a condition over the view's columns
// written as SQL with a '?' for every value, the values bound apart. A filter
// text built at run time (a column filter, a saved query) is compiled into one
// of these by its own compiler; no value of the text ever becomes SQL text.
//
// A compiled filter asks the view for the SQL expression of each field it
// names (ViewColumns::Column) and writes only those expressions, operators,
// parentheses and '?' placeholders; where the stores' SQL differs (a text
// search, a folded text, a date's parts) it writes what the view's dialect
// (ViewColumns::Dialect) gives.
//
// Namespace: kvl.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "runtime/abc/files/field_ref.h"
#include "runtime/storage/schema.h"
#include "runtime/storage/statement.h"

namespace kvl {

// A value bound to one '?': whole numbers (a DECIMAL as its stored value,
// scaled by 10^places) or texts.
using SqlValue = storage::SqlValue;

// A condition as SQL and the values of its placeholders, in order.
struct SqlCondition {
  std::string sql;
  std::vector<SqlValue> values;
  // The same condition for a walk of the view's order (empty: none): it
  // does not gather the rows the index finds, at most it asks the index
  // where in the order the first of them can be. Where the rows it keeps
  // come early in the order, the walk ends sooner than that gathering.
  std::string scanSql;
  std::vector<SqlValue> scanValues;
  // Where the store keeps the order's folded column beside it: while the
  // condition holds, the order (and a mark's place in it) reads orderAs
  // instead of orderOf (SqlDialect::orderedAs). Empty: as written.
  std::string orderOf, orderAs;
};

// A field of rows the view's rows each hold many of (a trip's lines, and
// the waybill of each line), through a one-to-many relation the view
// declares: a condition on such fields is asked of each of those rows.
struct HeldField {
  int relation = -1;                            // the view's relation (0-based)
  const storage::FieldDesc* field = nullptr;    // as stored
  std::optional<std::string> expr;              // its SQL inside that relation's condition; none: it has none
};

// The fields of a view that a filter may name.
class ViewColumns {
 public:
  virtual ~ViewColumns() = default;
  // The field by label: "MOT:KVL00502", "KVL00502" (the view's own table)
  // or the prefix of a joined table; null when the view has no such field.
  virtual const storage::FieldDesc* Field(std::string_view label) const = 0;
  // The SQL expression of that field (texts compared without regard to case
  // as the keys compare them); nothing when the view has no such field or
  // the field cannot be filtered in the database (a joined table's field,
  // unless the view takes those in its statement).
  virtual std::optional<std::string> Column(std::string_view label) const = 0;
  std::optional<std::string> Column(const FieldRef& field) const { return Column(field.Use()); }
  // The SQL of the store the view reads (SQLite's when none is open yet).
  virtual const storage::SqlDialect& Dialect() const { return storage::sqliteDialect(); }
  // The field by label among the rows of the view's one-to-many relations;
  // nothing when it is none of theirs.
  virtual std::optional<HeldField> Held(std::string_view /*label*/) const { return std::nullopt; }
  // The condition "one row of the relation passes condition" (written over
  // the expressions Held gives) for the view's row.
  virtual std::string HeldExists(int /*relation*/, const std::string& /*condition*/) const { return "(0=1)"; }
};

class CompiledFilter {
 public:
  virtual ~CompiledFilter() = default;
  // The condition over the view's columns; false when it cannot be written
  // for this view (a field it lacks). The view then leaves this filter out
  // and reports message 43 (once).
  virtual bool ToSql(const ViewColumns& columns, SqlCondition& out) const = 0;
  // False when the SQL is only a pre-filter: the view then also asks
  // Matches() on every row it reads (with the row in the buffers).
  virtual bool Exact() const { return true; }
  virtual bool Matches() const { return true; }
  // True when ToSql writes the same condition, values included, for as long
  // as the view's columns answer the same (its tables, the joins its
  // statement takes, the rule on letter case of its order, its store): the
  // view then writes it once and binds its values again at each read. A
  // filter whose text or values follow anything else answers false.
  virtual bool SameForSameColumns() const { return false; }
};
using FilterPtr = std::shared_ptr<const CompiledFilter>;

// A filter given as SQL already (the view's own filters: contains, ranges).
// A build that takes nothing but the columns (no value of the caller's)
// says so with SameForSameColumns: the view then writes it once for them.
class SqlFilter : public CompiledFilter {
 public:
  using Build = std::function<bool(const ViewColumns&, SqlCondition&)>;
  enum class Writes { Anew, SameForSameColumns };
  explicit SqlFilter(Build build, Writes writes = Writes::Anew) : build_(std::move(build)), writes_(writes) {}
  bool ToSql(const ViewColumns& columns, SqlCondition& out) const override { return build_(columns, out); }
  bool SameForSameColumns() const override { return writes_ == Writes::SameForSameColumns; }

 private:
  Build build_;
  Writes writes_;
};

// The condition "column holds text anywhere" (or at its start), without
// regard to case (Spanish letters included), in the dialect of the view's
// store; the pattern's own characters are taken literally.
SqlCondition ContainsCondition(const storage::SqlDialect& dialect, const std::string& column, std::string_view text,
                               bool anywhere = true, const storage::TextSearchIndex* index = nullptr);

// The text a "contains" condition searches in field, a column of the table
// the statement names alias: a number is searched in its digits, as it is
// written, on every store (the server compares and folds only texts).
std::string ContainsColumn(const storage::FieldDesc& field, std::string_view alias);

}  // namespace kvl
