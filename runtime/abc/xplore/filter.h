// Filter texts: the conditions the column layer and the query editor build,
// kept as text (at most 1,024 characters), over named fields of a list.
//
//   CTE:KVL00102 ~= 'ACME' AND (CTE:KVL00119 >= '01/03/2024' OR NOT CTE:KVL00104 = 0)
//
// Grammar (keywords and field names without regard to case):
//   filter     := [ or ]                      blank text: no condition
//   or         := and { OR and }
//   and        := unary { AND unary }
//   unary      := NOT unary | '(' or ')' | comparison
//   comparison := operand op value | value op operand
//   operand    := field | part '(' field ')'
//   op         := '=' | '<>' | '~=' (contains) | '^=' (starts with) | '<' | '<=' | '>' | '>='
//   value      := 'text' (a quote inside doubled: 'O''Brien') | [-]digits[.digits]
//   field      := a name the list offers ("CTE:KVL00102"), compared as its kind
//   part       := DIASEMANA | DIAMES | MES | ANIO: that part of a date field,
//                 compared as a whole number (the day of the week 0 = Sunday
//                 .. 6 = Saturday; no date: -1 for the day of the week, else 0)
// Text fields compare without regard to case and trailing blanks, the way the
// storage's keys do. A number field compares exactly; a quoted value for it is
// read through the field's picture ('15/03/2024' under "@d6" is a day number,
// '1,234.50' under "@n-14.2" a number; a blank one is 0), a bare number is the
// stored value.
// "~=" and "^=" on a number field look at the value as its picture shows it.
//
// A filter is parsed once into a small tree. It goes to the database as an SQL
// condition whose values are all bound arguments (a quote, a semicolon or a
// comment in the text is only ever part of a value), and it evaluates on a
// record for what the database cannot take. On a view with one-to-many
// relations (a trip's lines, ViewColumns::Held), the largest part of the
// filter that names only fields of one relation is a condition on its rows:
// the view's row passes when one of them does (EXISTS). Bad text and unknown fields give
// a Spanish error text, never an exception.
//
// Namespace kvl::xplore (the column layer and saved queries).
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/abc/browse/view_filter.h"
#include "runtime/core/decimal.h"

namespace kvl::xplore {

inline constexpr std::size_t kFilterMaxChars = 1024;

// Kind of a field offered to filters (the numbers are those of the field
// definitions: 1 text, 2 number).
enum class FieldKind : std::uint8_t { Text = 1, Number = 2 };

// A field's value on the current record.
struct FieldValue {
  std::string text;  // text fields
  Number number;     // number fields (a decimal at its true value, a date as its day number)
};

// A field a filter may name.
struct FilterField {
  std::string name;     // "CTE:KVL00102"
  std::string prompt;   // "Nombre del Cliente"
  std::string picture;  // "@s50", "@d6", "@n-14.2"
  FieldKind kind = FieldKind::Text;
  // The field in an SQL query of one's own (a view gives its own, see
  // Filter::Sql): its column expression (empty when the query does not hold
  // it), whether a missing joined row gives NULL there, and the places a
  // DECIMAL column is stored scaled by.
  std::string sql;
  bool nullable = false;
  int places = 0;
  // Reads the field from the current record (for the evaluator).
  std::function<FieldValue()> value;
  // Digits of a DECIMAL column, places included; 0: a whole number as the
  // database stores it (18 digits once scaled by places).
  int digits = 0;
};

// The condition a filter gives the database (values bound: SqlCondition of
// the view). An empty sql holds no condition. When exact is false the
// database cannot take the whole filter: the rows it gives must also pass
// Filter::Matches.
// A filter naming fields of the rows a view's row holds many of (its
// one-to-many relations) has held set: only the database can judge those,
// so such a filter holds only where it is exact.
struct FilterSql {
  SqlCondition condition;
  bool exact = true;
  bool held = false;
};

enum class CompareOp : std::uint8_t { Equal, NotEqual, Less, LessEqual, Greater, GreaterEqual, Contains, StartsWith };

// A part of a date field a comparison may take instead of the whole date.
enum class DatePart : std::uint8_t { None, WeekDay, MonthDay, Month, Year };

// The name a filter text gives a date part ("DIASEMANA"; blank for None).
std::string_view DatePartName(DatePart part);

// The operator as a filter text writes it ("=", "~=", …).
std::string_view OpText(CompareOp op);

class Filter {
 public:
  // An empty filter (every record passes).
  Filter();
  ~Filter();
  Filter(const Filter&);
  Filter& operator=(const Filter&);
  Filter(Filter&&) noexcept;
  Filter& operator=(Filter&&) noexcept;

  // Parses text over the fields given (copied into the filter). On failure
  // ok() is false and error() says why; such a filter passes nothing.
  static Filter Parse(std::string_view text, std::span<const FilterField> fields);

  bool ok() const { return error_.empty(); }
  const std::string& error() const { return error_; }
  // True for a blank text: no condition at all.
  bool empty() const;
  const std::string& text() const { return text_; }

  // The condition for the database. With columns, each field's SQL
  // expression and stored places are the view's (a field the view does not
  // hold is left to the evaluator); without, those the fields give.
  FilterSql Sql(const ViewColumns* columns = nullptr) const;
  // Whether the current record (read through the fields' value callbacks)
  // passes.
  bool Matches() const;

  struct Node;

 private:
  std::string text_;
  std::string error_;
  std::vector<FilterField> fields_;
  std::unique_ptr<Node> root_;
};

// --- Building filter texts ---------------------------------------------------

// A text value as a filter writes it: in quotes, quotes inside doubled.
std::string QuoteValue(std::string_view value);
// "field op 'value'".
std::string Comparison(std::string_view field, CompareOp op, std::string_view value);
// "DIASEMANA(field) = 3": a date part compared with a whole number.
std::string PartComparison(DatePart part, std::string_view field, CompareOp op, long long value);
// Both conditions must hold; a blank side is left out.
std::string AndFilters(std::string_view a, std::string_view b);

}  // namespace kvl::xplore
