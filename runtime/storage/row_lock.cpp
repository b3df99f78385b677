/*
 * Refuses a table that is closed, outside the thread's transaction or without a current record,
 * then locks the row where the dialect is not SQLite's, and loads it through getPosition. Each
 * failure is left in the table's own error and returns false.
 */
#include "runtime/storage/row_lock.h"

#include <string>
#include <vector>

#include "runtime/storage/driver.h"
#include "runtime/storage/internal.h"
#include "runtime/storage/statement.h"
#include "runtime/storage/table_access.h"

namespace kvl::storage {

namespace {

bool failWith(Table& table, ErrorCode code, std::string text = {}) {
  return internal::fail(TableAccess::error(table), code, std::move(text));
}

}  // namespace

bool lockCurrentRecord(Table& table) {
  const std::int64_t position = table.position();
  if (!table.isOpen()) return failWith(table, ErrorCode::NotOpen);
  if (!inTransactionWith(table)) return failWith(table, ErrorCode::NoLogout);
  if (position == 0) return failWith(table, ErrorCode::NotAvailable);
  const SqlDialect* dialect = dialectOf(table);
  if (dialect == nullptr) return failWith(table, ErrorCode::NotSupported);
  if (dialect != &sqliteDialect()) {
    // The wait for another station's lock lasts this transaction's busy
    // time, whatever the connection's own setting.
    const std::vector<SqlValue> wait{std::to_string(internal::busyTimeout()) + "ms"};
    const Cell text[] = {Cell::Text};
    std::vector<SqlValue> cells;
    Error& err = TableAccess::error(table);
    // The final true keeps the setting local to the transaction, so it lapses at the end. A busy
    // time of 10000 is sent as "10000ms".
    if (!readRows(table, "SELECT set_config('lock_timeout', " + dialect->param(1) + ", true)", wait, text, cells,
                  err))
      return internal::fail(err, err.code, err.text);
    const std::vector<SqlValue> at{position};
    const Cell number[] = {Cell::Number};
    // Drops the set_config result, so that the empty test below speaks only of the record's row.
    cells.clear();
    if (!readRows(table, "SELECT _pos FROM " + tableIn(table, table) + " WHERE _pos = " + dialect->param(1) +
                             " FOR UPDATE",
                  at, number, cells, err))
      return internal::fail(err, err.code, err.text);
    if (cells.empty()) return failWith(table, ErrorCode::NotFound);
  }
  // Reading comes after the lock; values read before it could be changed by another station while
  // this one waited.
  return table.getPosition(position);
}

}  // namespace kvl::storage
