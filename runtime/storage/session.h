// Per-thread connections to the folders' databases, and the thread's
// transaction (internal to the storage).
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "runtime/storage/storage.h"
#include "runtime/storage/table_access.h"

namespace kvl::storage::internal {

struct Connection;

// A statement of a connection kept where it is used, found again without
// its text while the connection keeps it (its epoch as it was).
struct KeptStatement {
  const Connection* conn = nullptr;
  std::uint64_t epoch = 0;
  sqlite3_stmt* st = nullptr;
};

// One SQLite connection with its prepared statements.
struct Connection {
  sqlite3* db = nullptr;
  bool readOnly = false;
  std::unordered_map<std::string, sqlite3_stmt*> statements;
  std::map<std::string, std::string> attached;  // database file -> schema name
  int nextAlias = 1;
  int busyMs = 0;  // how long a write of another user is waited for
  std::int64_t busySince = 0;
  int writeMemoryKiB = -1;  // the changes a transaction keeps in memory, as last set
  // Moves (to a number no connection had) whenever statements are finalized:
  // a statement kept outside the cache is good while this is as it was.
  std::uint64_t statementsEpoch = newStatementsEpoch();

  static std::uint64_t newStatementsEpoch();

  ~Connection();
  // A prepared statement for sql, reset and with its bindings cleared; nullptr
  // on failure (err set).
  sqlite3_stmt* prepare(const std::string& sql, Error& err);
  // k's statement, reset and with its bindings cleared, prepared from the
  // text text() gives when k holds none of this connection's; nullptr on
  // failure (err set). A caller that binds every parameter anew may keep
  // the old bindings (clear false) and spare clearing them.
  template <class Text>
  sqlite3_stmt* prepareKept(KeptStatement& k, Text&& text, Error& err, bool clear = true) {
    if (k.st && k.conn == this && k.epoch == statementsEpoch) {
      sqlite3_reset(k.st);
      if (clear) sqlite3_clear_bindings(k.st);
      return k.st;
    }
    sqlite3_stmt* st = prepare(text(), err);
    k = st ? KeptStatement{this, statementsEpoch, st} : KeptStatement{};
    return st;
  }
  // The statements of a read of its own (ConnectionRead).
  KeptStatement beginRead, commitRead, rollbackRead;
  // Runs a statement without results; false on failure (err set).
  bool exec(const std::string& sql, Error& err);
  // Forgets the statements that name a schema (before it is detached).
  void forget(const std::string& schema);
  // Forgets the statements whose text holds fragment (a table rebuilt or
  // its indexes replaced); statements kept elsewhere see the epoch move.
  void forgetNaming(std::string_view fragment);
};

class StoreDriver;

// A folder's store as this thread sees it; SQLite's is its database file with
// the thread's connection (a store of another driver has no home).
struct Database {
  virtual ~Database() = default;
  const StoreDriver* driver = nullptr;
  std::string file;      // the database file (the store's key among the thread's)
  std::string lockFile;  // the holds' lock file beside it
  std::unique_ptr<Connection> home;
};

// Where the statements of a table of db go now, and under which schema
// (conn nullptr for a store without an SQLite connection).
struct Route {
  Connection* conn;
  std::string schema;  // "main" or the alias of an attached database
  int schemaId;        // 0 for main, else the alias number
};

class ConnectionRead;

struct Session {
  std::map<std::string, std::unique_ptr<Database>> databases;  // by file
  // The database of each folder opened by its full name as the tables name
  // it: a table opened again finds it without resolving the folder anew.
  std::unordered_map<std::string, Database*> folders;
  // The transaction.
  bool active = false;
  Database* txMain = nullptr;
  std::set<Database*> txDatabases;
  // The position and change counter of each table written, as they were
  // before its first write at each savepoint depth (0: the transaction's own).
  struct Touched {
    Table* table;
    std::int64_t pos, chg;
    int depth;
  };
  std::vector<Touched> touched;
  int savepoints = 0;          // savepoints open inside the transaction
  // rollbackOnFailure(): the writes need no savepoint of their own.
  bool rollbackOnFailure = false;
  std::uint64_t txNumber = 0;  // the current transaction's number, unique in the process
  // Changes when anything may have been undone: what a table kept of its
  // reads inside the transaction holds only while it stays the same.
  std::uint64_t txSerial = 0;

  // While the thread's table opens go together (OpenTogether): the read
  // that their checks of one database share, on its connection.
  int openingTogether = 0;
  Connection* openingConn = nullptr;
  std::unique_ptr<ConnectionRead> openingRead;
  // The read the opening checks on c share: begun on first use, another
  // database's ended first (one read lock held at a time); nullptr outside
  // an OpenTogether.
  ConnectionRead* openingReadOf(Connection* c);
  // Ends the shared opening read (before a write, a transaction, a failed
  // open's message, or as the opens end).
  void endOpeningRead();
  // While opens go together, the tables they make (a new company's) are
  // made in one write of their database, committed as the opens end, at a
  // failed open (before its message), before a transaction and when an open
  // goes to another database: one commit for them all, not one each.
  Connection* creatingConn = nullptr;
  // Joins the write making tables on c, begun now when there is none on it
  // (one on another connection committed first); false outside opens that
  // go together or when it cannot begin.
  bool creatingOn(Connection* c);
  // Commits the write making tables, if any.
  void endCreating();
  // The thread writes to db (its transaction, or the write making tables).
  bool writingWith(Database* db, Connection* c) const { return inTransactionWith(db) || (c && c == creatingConn); }

  ~Session();
  // The store of folder, opened by the folder's driver (created when create;
  // FileNotFound when it does not exist and !create). The SQLite connection is
  // opened read-only when it cannot be opened for writing. A folder marked
  // incomplete (kIncompleteMark) is refused unless incomplete.
  Database* database(const std::string& folder, bool create, bool readOnly, bool incomplete, Error& err);
  // Where db's statements go; no connection for a null db (a table not open).
  Route route(Database* db);
  bool inTransactionWith(Database* db) const { return active && txDatabases.count(db) != 0; }
};

Session& session();
// False once the thread's session has been destroyed (at thread exit).
bool sessionAlive();

Error& threadError();

// Sets how long the connection waits for other users' writes.
void setBusy(Connection& c, int ms);

// Maps an SQLite result to the storage's codes.
void sqliteError(Error& err, sqlite3* db, int rc);

// Reads of a thread sharing one view of a store while the object lives
// (ReadTogether), as the store's driver provides it.
class ReadScope {
 public:
  virtual ~ReadScope() = default;
  // The reads share a read transaction of their own.
  virtual bool began() const = 0;
};

// Reads on a connection under one shared lock, in a read transaction of
// their own while the object lives; nothing when the connection is in a
// transaction already (its reads share it) or another of its statements is
// still reading. Nothing inside may write or begin a transaction.
class ConnectionRead final : public ReadScope {
 public:
  explicit ConnectionRead(Connection* c);
  ~ConnectionRead() { end(); }
  ConnectionRead(const ConnectionRead&) = delete;
  ConnectionRead& operator=(const ConnectionRead&) = delete;
  // Ends the read transaction (before a write, or when the reads are done).
  void end();
  bool began() const override { return began_; }
  // A schema's version as read(v) reads it: once while the read transaction
  // lasts (no station can change it meanwhile), every time when none began.
  template <class Read>
  bool schemaVersion(const std::string& schema, std::int64_t& v, Read&& read) {
    if (!began_) return read(v);
    for (const auto& [name, known] : versions_)
      if (name == schema) {
        v = known;
        return true;
      }
    if (!read(v)) return false;
    versions_.emplace_back(schema, v);
    return true;
  }

 private:
  bool step(KeptStatement& k, const char* sql);
  Connection* c_;
  bool began_ = false;
  std::vector<std::pair<std::string, std::int64_t>> versions_;  // read under this read
};

}  // namespace kvl::storage::internal

