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
// Not yet: the conversion of a table stored with an older structure version
// (opening one fails with InvalidLayout), the file managers' views (browse)
// on a server folder.
//
// Namespace kvl::storage::pg.
#pragma once

#include "runtime/storage/driver.h"

namespace kvl::storage::pg {

const internal::StoreDriver& serverDriver();

}  // namespace kvl::storage::pg
