// The server driver: the keyed tables of a folder holding "Kavrel.conexion"
// live in the schema that file names, on a PostgreSQL server.
//
// Each thread has one connection per server, database and user, shared by the
// folders on it, so a transaction over several such folders is one server
// transaction. Readers read the server's snapshots and never wait for writers.
// A write waits for another user's write of the same record up to the busy
// time (setBusyTimeout), then fails with the busy text. Holds are advisory
// locks of the connection: they end with the station's connection. Inside the
// thread's transaction each write runs in a savepoint of its own, so a refused
// write (a repeated key) leaves the transaction usable, as on SQLite.
//
// A table stored with an older structure version is converted on open, in
// one server transaction. The views' read statements (statement.h) are
// written in the schema's dialect (ServerDialect) and may read the tables of
// other schemas of the same server database in one statement.
//
// Namespace kvl::storage::pg.
#pragma once

#include <string>
#include <vector>

#include "runtime/storage/driver.h"

namespace kvl::storage::pg {

const internal::StoreDriver& serverDriver();

// For a folder holding a connection file: the tables its schema records, in
// name order (empty when the server or the schema cannot be reached), and
// whether the table stem ("KVL00100") is one of them.
std::vector<std::string> storedTables(const std::string& folder);
bool tableStored(const std::string& folder, const std::string& stem);

}  // namespace kvl::storage::pg
