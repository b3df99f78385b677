// The SQLite driver (internal): a folder's keyed tables in its database file
// "Kavrel.db", the holds in "Kavrel.holds" beside it.
#pragma once

#include <memory>
#include <string>

#include "runtime/storage/driver.h"
#include "runtime/storage/session.h"

namespace kvl::storage::internal {

// The work area of the keyed table stem in db (see StoreDriver::openTable).
std::unique_ptr<Table::Impl> openSqliteTable(Table& t, Database* db, const std::string& stem, const OpenOptions& options,
                                             Error& err);

}  // namespace kvl::storage::internal
