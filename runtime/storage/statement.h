// Read statements a caller writes over the keyed tables of one store (a list
// view's page with its joined tables), in the SQL of the store's driver.
//
// The caller writes the statement once for every store: the pieces where the
// stores differ come from the store's dialect (the text of a parameter, a
// text compared as case-insensitive keys compare it, a table's name, a text
// search, a date's parts). The store runs it on the connection the thread's
// reads of the table go to (inside the thread's transaction, the
// transaction's) and hands back the rows as cells.
//
// Values are always parameters. A statement and the conditions written apart
// for it (filters) mark each value with '?'; numberParams() gives the marks
// the store's parameter texts, never touching a '?' inside a quoted text or
// name.
//
// Namespace kvl::storage.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "runtime/storage/storage.h"
#include "runtime/storage/text_search.h"

namespace kvl::storage {

// A value bound to a parameter, or a cell read: whole numbers (a DECIMAL as its
// stored value, scaled by 10^places) or texts.
using SqlValue = std::variant<std::int64_t, std::string>;

// What a column of a read statement holds.
enum class Cell : unsigned char { Number, Text };

class SqlDialect {
 public:
  virtual ~SqlDialect() = default;
  // The text of parameter n (1 the first); "?" for a dialect whose marks all
  // read "?".
  virtual std::string param(int n) const = 0;
  // The text expression expr as case-insensitive keys compare and order it
  // (Spanish letters folded, trailing spaces ignored): the expression the keys'
  // indexes are built on, so an index serves an order or a range over it.
  virtual std::string folded(std::string_view expr) const = 0;
  // The other side of a comparison with folded(): a text parameter or
  // expression compared as the folded one compares.
  virtual std::string foldedOperand(std::string_view expr) const = 0;
  // The condition "text expr holds text" (anywhere, or at its start) without
  // regard to case, Spanish letters included, the characters of text taken
  // literally; its values, in the order of its '?' marks, go to values.
  // With the column's text index (text_search.h) the index first narrows the
  // rows, the same condition deciding among them.
  virtual std::string contains(std::string_view expr, std::string_view text, bool anywhere,
                               std::vector<std::string>& values, const TextSearchIndex* index = nullptr) const = 0;
  // The same condition as a walk of an order led by expr (folded) reads it
  // within a budget: the rows it keeps are contains()'s. Where the store can,
  // the column's index tells where in that order the first row holding text
  // can be, and the walk starts there. By default the condition without the
  // index.
  virtual std::string containsInOrder(std::string_view expr, std::string_view text, bool anywhere,
                                      std::vector<std::string>& values, const TextSearchIndex&) const {
    return contains(expr, text, anywhere, values, nullptr);
  }
  // What an order by folded(expr) may read instead among the rows of
  // contains(expr, text, true, values, &index): a column of the same values
  // the store keeps with each row, where sorting those rows by it costs less
  // than the order's own index; empty: folded(expr). A comparison with a
  // mark in that order reads the same column.
  virtual std::string orderedAs(std::string_view, std::string_view, const TextSearchIndex&) const { return {}; }
  // The day of the month, the month or the year ('d', 'm', 'Y') as a whole
  // number of the date dayExpr counts in days, day0 being the count of
  // 1 January 2000. dayExpr must be a valid date.
  virtual std::string calendarPart(char part, std::string_view dayExpr, std::int64_t day0) const = 0;
  // True when the store matches GLOB patterns ("*", "?", "[Aa]" classes).
  virtual bool glob() const = 0;
  // True when its reads stop at a ReadBudget's end.
  virtual bool readsWithinBudget() const { return false; }
  // True when a read of several ranges one after the other is faster as a
  // statement a range, run in turn under one read of the database while
  // rows are still wanted, than as one compound of them (whose members'
  // subqueries copy every row they give).
  virtual bool readsRangesApart() const { return false; }
};

// SQLite's dialect: also the dialect of a condition written for no store.
const SqlDialect& sqliteDialect();

// The statement sql with its '?' marks (outside quoted texts and names) as the
// dialect's parameters, in order from the first.
std::string numberParams(std::string_view sql, const SqlDialect& dialect);

// --- Statements over open tables ---------------------------------------------
// The dialect of the store of t (an open keyed table); nullptr for any other.
const SqlDialect* dialectOf(Table& t);
// The stored table of t as a statement run on the store of `on` names it;
// empty when no such statement reads t as the thread would (t of another
// store or server, or on the other side of the thread's transaction).
std::string tableIn(Table& on, Table& t);
// Runs the read statement sql with its values on the store of `on`, and
// appends to cells each row's columns as columns tells (one entry a column).
// False with err set when it fails.
bool readRows(Table& on, const std::string& sql, std::span<const SqlValue> values, std::span<const Cell> columns,
              std::vector<SqlValue>& cells, Error& err);

// A read that may give up: while one lives on a thread, a readRows of a store
// that reads within budgets stops once its statement has done about `steps`
// steps of the store's work, fails, and spent() says why. The caller then
// reads another way. One budget a statement; budgets do not nest.
class ReadBudget {
 public:
  explicit ReadBudget(std::uint64_t steps);
  ~ReadBudget();
  ReadBudget(const ReadBudget&) = delete;
  ReadBudget& operator=(const ReadBudget&) = delete;
  std::uint64_t steps() const { return steps_; }
  bool spent() const { return spent_; }
  void markSpent() { spent_ = true; }
  // The budget of this thread; nullptr when none.
  static ReadBudget* current();

 private:
  std::uint64_t steps_;
  bool spent_ = false;
  ReadBudget* outer_;
};

}  // namespace kvl::storage
