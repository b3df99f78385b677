// The connection file of a data folder whose tables live on a database server.
//
// A folder holding "Kavrel.conexion" keeps its tables in a schema of a server
// instead of its own SQLite database. The file is a small settings file:
//
//   [Servidor]
//   host=servidor.oficina      (optional: a name, an address or a socket folder)
//   port=5432                  (optional)
//   database=kavrel
//   schema=empresa01
//   user=kavrel                (optional: the system user's name)
//
// The password never comes from the folder: a "password" key is refused. The
// client library finds it in the user's password file (~/.pgpass, or the file
// PGPASSFILE names) or in PGPASSWORD.
//
// Namespace kvl::storage::pg.
#pragma once

#include <string>

#include "runtime/storage/storage.h"

namespace kvl::storage::pg {

inline constexpr const char* kConnectionFileName = "Kavrel.conexion";
inline constexpr const char* kConnectionSection = "Servidor";

// Where a folder's tables are: empty host, port or user mean the client
// library's defaults.
struct ServerPlace {
  std::string host;
  std::string port;
  std::string database;
  std::string schema;
  std::string user;
};

// The connection file of folder (its name matched without regard to case).
std::string connectionFile(const std::string& folder);
// True when folder holds a connection file.
bool hasConnectionFile(const std::string& folder);
// Reads folder's connection file into place. False with err: FileNotFound when
// there is none; DriverError, with a text that names the file and the key, when
// a key is missing or wrong, or the file holds a password.
bool readConnectionFile(const std::string& folder, ServerPlace& place, Error& err);

}  // namespace kvl::storage::pg
