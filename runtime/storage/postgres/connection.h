// One connection to the database server (libpq), for the server driver.
//
// A Connection belongs to one thread. Every statement with values takes them
// as parameters ($1, $2, …), never inside its text; names inside a text go
// through quoteName(). Statements run by run() are prepared once per
// connection and kept. Failures are told as the storage's error codes with a
// Spanish text: a repeated unique key gives DuplicateKey, a lock wait that ran
// out or a transaction the server had to refuse for a concurrent change gives
// the busy text, a lost connection says so. The texts are the program's own,
// never the server's words. No text carries a password or the
// connection's parameters beyond host, port, database and user.
//
// A connection that was lost (the server restarted, or ended it) is opened
// again by the next statement sent outside a transaction block, with the
// settings made through set(); a block under way when it was lost is never
// carried on over a new one: its statements fail as lost until the caller
// ends it (its ROLLBACK succeeds, the server has undone it; its COMMIT
// fails). What lived only in the lost session (held records, prepared
// statements) is gone: generation() moves with each new connection.
//
// Namespace kvl::storage::pg.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "runtime/storage/postgres/connection_file.h"
#include "runtime/storage/storage.h"

struct pg_conn;
struct pg_result;

namespace kvl::storage::pg {

// name as a quoted identifier ("a""b" for a"b): the one way a name enters a
// statement's text.
std::string quoteName(std::string_view name);
// schema.name, both quoted.
std::string quoteName(std::string_view schema, std::string_view name);

// The values of a statement's parameters, in order, as text.
class Params {
 public:
  Params& add(std::string_view text);
  Params& add(std::int64_t value);
  Params& addNull();
  int size() const { return static_cast<int>(values_.size()); }
  // For the client library: the values (nullptr for a null).
  std::vector<const char*> pointers() const;

 private:
  std::vector<std::string> values_;
  std::vector<bool> null_;
};

// The rows a statement answered (owned; freed with the object).
class Result {
 public:
  Result() = default;
  explicit Result(pg_result* r);
  ~Result();
  Result(Result&& o) noexcept;
  Result& operator=(Result&& o) noexcept;
  Result(const Result&) = delete;
  Result& operator=(const Result&) = delete;

  int rows() const;
  int columns() const;
  bool isNull(int row, int column) const;
  std::string_view text(int row, int column) const;
  std::int64_t integer(int row, int column) const;
  // Rows an INSERT, UPDATE or DELETE changed.
  std::int64_t changed() const;

 private:
  pg_result* r_ = nullptr;
};

// The storage's error for a server's SQLSTATE and message (the mapping of run()).
void serverError(std::string_view sqlstate, std::string_view message, Error& err);
// True for an error that waiting and trying again may cure (a lock wait that
// ran out, a refused concurrent transaction, a deadlock).
bool isBusy(const Error& err);
// The text of a lost connection.
inline constexpr const char* kLostText = "Se perdió la conexión con el servidor de datos";
// True for the error of a statement whose connection was lost.
bool isLost(const Error& err);

class Connection {
 public:
  Connection();
  ~Connection();
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  // Connects to place's database (the password, when the server asks for
  // one, from the user's password file or the environment). The session
  // works in UTF-8. False with err when the server cannot be reached or
  // refuses the user.
  bool open(const ServerPlace& place, Error& err);
  void close();
  bool isOpen() const { return conn_ != nullptr; }
  // False once the connection to the server is gone.
  bool alive() const;
  // Makes sure a statement may go out now: a connection found lost outside
  // a transaction block is opened again. False with err when it cannot be
  // (the server still away, or a block lost with it).
  bool ready(Error& err);
  // Counts the connections made: it moves when a lost one is replaced.
  std::uint64_t generation() const { return generation_; }
  // Sets a setting of the session (set_config), kept for a new connection.
  bool set(const std::string& name, const std::string& value, Error& err);
  // Runs sql (one or several statements, no parameters, no rows kept).
  bool exec(std::string_view sql, Error& err);
  // Runs one statement with its parameters; its rows go to out when given.
  // Prepared on the first run on this connection and kept.
  bool run(const std::string& sql, const Params& params, Result* out, Error& err);
  bool run(const std::string& sql, Result* out, Error& err) { return run(sql, Params(), out, err); }
  // run() inside a transaction, in a savepoint of its own, in one exchange
  // with the server: when the statement fails its savepoint is rolled back,
  // so the transaction stays usable.
  bool runAlone(const std::string& sql, const Params& params, Result* out, Error& err);
  // Sends sql (a command without parameters or rows: a savepoint taken or
  // released) in one exchange with the next statement, ahead of it; its
  // failure fails that statement. Dropped with a lost connection.
  void defer(std::string sql);
  // Takes back the last command deferred when it is sql, not sent yet: true then.
  bool undefer(std::string_view sql);
  // Inside a transaction block (also one the server has marked failed).
  bool inTransaction() const;
  // Inside a transaction block the server has marked failed (only a rollback ends it).
  bool transactionFailed() const;
  // The server process serving this connection.
  int serverProcess() const;
  // Forgets the prepared statements whose text contains part (after a table
  // they name was replaced).
  void forget(std::string_view part);
  const ServerPlace& place() const { return place_; }

 private:
  bool check(pg_result* r, Result* out, Error& err);
  // ready() for sql: false when it must not be sent (err set), or when it
  // ends a block lost with the connection (done then; err None for a
  // rollback, lost for a commit).
  bool readyFor(std::string_view sql, Error& err);
  // After an exchange: whether the connection is inside a block.
  void noteBlock(std::string_view sql);
  // Drops the server's connection, keeping the place to open again.
  void drop();
  // Connects to place (the settings not applied).
  bool connect(const ServerPlace& place, Error& err);
  // A new connection for the lost one, with the settings made.
  bool reconnect(Error& err);
  // The name of sql's prepared statement, prepared on its first use.
  const std::string* prepared(const std::string& sql, Error& err);
  // The deferred commands, then the prepared statement name (in a savepoint
  // of its own when alone), in one exchange.
  bool exchange(const std::string& name, const Params& params, bool alone, Result* out, Error& err);
  pg_conn* conn_ = nullptr;
  ServerPlace place_;
  bool known_ = false;    // place_ was opened: a lost connection may be opened again
  bool inBlock_ = false;  // inside a transaction block, as last seen
  std::uint64_t generation_ = 0;
  std::vector<std::pair<std::string, std::string>> settings_;
  std::unordered_map<std::string, std::string> prepared_;  // text -> statement name
  int nextStatement_ = 1;
  std::vector<std::string> deferred_;  // sent ahead of the next statement
};

}  // namespace kvl::storage::pg
