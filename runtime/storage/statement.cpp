// Read statements over a store's tables: the marks of parameters, and the
// calls that reach the table's driver.
#include "runtime/storage/statement.h"

#include "runtime/storage/driver.h"
#include "runtime/storage/session.h"

namespace kvl::storage {

using namespace internal;

std::string numberParams(std::string_view sql, const SqlDialect& dialect) {
  // Marks that are "?" already need no renumbering.
  if (dialect.param(1) == "?") return std::string(sql);
  std::string out;
  out.reserve(sql.size() + 16);
  int next = 1;
  for (std::size_t i = 0; i < sql.size(); ++i) {
    const char c = sql[i];
    if (c == '\'' || c == '"') {
      // A quoted text or name (a doubled quote inside is two quoted parts), as it is.
      const std::size_t end = sql.find(c, i + 1);
      const std::size_t stop = end == std::string_view::npos ? sql.size() : end + 1;
      out.append(sql.substr(i, stop - i));
      i = stop - 1;
    } else if (c == '?') {
      out += dialect.param(next++);
    } else {
      out += c;
    }
  }
  return out;
}

const SqlDialect* dialectOf(Table& t) {
  Database* db = TableAccess::database(t);
  return db ? db->driver->dialect(db) : nullptr;
}

std::string tableIn(Table& on, Table& t) {
  Database* a = TableAccess::database(on);
  Database* b = TableAccess::database(t);
  if (!a || !b || a->driver != b->driver) return {};
  return a->driver->statementTable(a, b, TableAccess::stored(t));
}

bool readRows(Table& on, const std::string& sql, std::span<const SqlValue> values, std::span<const Cell> columns,
              std::vector<SqlValue>& cells, Error& err) {
  Database* db = TableAccess::database(on);
  if (!db) {
    setError(err, ErrorCode::NotOpen);
    return false;
  }
  return db->driver->readRows(db, sql, values, columns, cells, err);
}

namespace {
thread_local ReadBudget* t_budget = nullptr;
}

ReadBudget::ReadBudget(std::uint64_t steps) : steps_(steps), outer_(t_budget) { t_budget = this; }
ReadBudget::~ReadBudget() { t_budget = outer_; }
ReadBudget* ReadBudget::current() { return t_budget; }

}  // namespace kvl::storage
