// The libpq connection: parameters, results, error mapping.
#include "runtime/storage/postgres/connection.h"

#include <libpq-fe.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdio>

#include "runtime/storage/internal.h"

namespace kvl::storage::pg {

std::string quoteName(std::string_view name) {
  std::string s;
  s.reserve(name.size() + 2);
  s += '"';
  for (char c : name) {
    if (c == '"') s += '"';
    s += c;
  }
  s += '"';
  return s;
}

std::string quoteName(std::string_view schema, std::string_view name) { return quoteName(schema) + "." + quoteName(name); }

// ---------------------------------------------------------------- parameters

Params& Params::add(std::string_view text) {
  values_.emplace_back(text);
  null_.push_back(false);
  return *this;
}

Params& Params::add(std::int64_t value) { return add(std::to_string(value)); }

Params& Params::addNull() {
  values_.emplace_back();
  null_.push_back(true);
  return *this;
}

std::vector<const char*> Params::pointers() const {
  std::vector<const char*> p(values_.size());
  for (std::size_t i = 0; i < values_.size(); ++i) p[i] = null_[i] ? nullptr : values_[i].c_str();
  return p;
}

// ---------------------------------------------------------------- results

Result::Result(pg_result* r) : r_(r) {}
Result::~Result() {
  if (r_) PQclear(r_);
}
Result::Result(Result&& o) noexcept : r_(o.r_) { o.r_ = nullptr; }
Result& Result::operator=(Result&& o) noexcept {
  if (this != &o) {
    if (r_) PQclear(r_);
    r_ = o.r_;
    o.r_ = nullptr;
  }
  return *this;
}

int Result::rows() const { return r_ ? PQntuples(r_) : 0; }
int Result::columns() const { return r_ ? PQnfields(r_) : 0; }
bool Result::isNull(int row, int column) const { return !r_ || PQgetisnull(r_, row, column); }

std::string_view Result::text(int row, int column) const {
  if (!r_ || row >= rows() || column >= columns()) return {};
  return std::string_view(PQgetvalue(r_, row, column), static_cast<std::size_t>(PQgetlength(r_, row, column)));
}

std::int64_t Result::integer(int row, int column) const {
  const std::string_view s = text(row, column);
  std::int64_t v = 0;
  std::from_chars(s.data(), s.data() + s.size(), v);
  return v;
}

std::int64_t Result::changed() const {
  if (!r_) return 0;
  const char* n = PQcmdTuples(r_);
  std::int64_t v = 0;
  if (n) std::from_chars(n, n + std::char_traits<char>::length(n), v);
  return v;
}

// ---------------------------------------------------------------- errors

namespace {


bool starts(std::string_view s, std::string_view p) { return s.substr(0, p.size()) == p; }

}  // namespace

// The texts are the program's own: the server's words (in its language, with
// names of its objects) stay out of what the user reads. Those of a failure
// the program has no text for go to the standard error, the program's log.
void serverError(std::string_view sqlstate, std::string_view message, Error& err) {
  using internal::setError;
  const std::string code(sqlstate);
  if (sqlstate == "23505") return setError(err, ErrorCode::DuplicateKey);
  // A lock wait that ran out, a transaction refused for a concurrent change,
  // a deadlock, a statement that ran out of time: another station's work,
  // which waiting and trying again gets past.
  if (sqlstate == "55P03" || sqlstate == "40001" || sqlstate == "40P01" || sqlstate == "57014")
    return setError(err, ErrorCode::DriverError, internal::kBusyText);
  if (starts(sqlstate, "08") || sqlstate == "57P01" || sqlstate == "57P02" || sqlstate == "57P03")
    return setError(err, ErrorCode::DriverError, kLostText);
  if (sqlstate == "22021" || sqlstate == "22P05")
    return setError(err, ErrorCode::InvalidText, "El servidor de datos no acepta el texto: tiene caracteres no válidos");
  if (sqlstate == "22001")
    return setError(err, ErrorCode::DriverError, "Un texto es más largo de lo que admite su campo en el servidor de datos");
  if (sqlstate == "22003")
    return setError(err, ErrorCode::DriverError, "Un número no cabe en su campo en el servidor de datos");
  if (sqlstate == "53100")
    return setError(err, ErrorCode::DriverError, "El servidor de datos se quedó sin espacio en disco");
  if (starts(sqlstate, "53"))
    return setError(err, ErrorCode::DriverError,
                    "El servidor de datos no tiene recursos para atender la operación (" + code + ")");
  if (starts(sqlstate, "28")) return setError(err, ErrorCode::AccessDenied, "El servidor de datos rechazó al usuario");
  if (sqlstate == "42501")
    return setError(err, ErrorCode::AccessDenied, "El servidor de datos no permite la operación al usuario");
  if (sqlstate == "25006")
    return setError(err, ErrorCode::AccessDenied, "El servidor de datos solo permite leer en esta conexión");
  if (sqlstate == "3F000" || sqlstate == "3D000")
    return setError(err, ErrorCode::PathNotFound, "No existe en el servidor de datos el lugar de la carpeta");
  if (sqlstate == "42P01") return setError(err, ErrorCode::FileNotFound);
  if (sqlstate == "XX001" || sqlstate == "XX002") return setError(err, ErrorCode::KeysMustBeRebuilt);
  if (starts(sqlstate, "23"))
    return setError(err, ErrorCode::DriverError, "El servidor de datos rechazó el registro (" + code + ")");
  if (!message.empty()) std::fprintf(stderr, "Kavrel: servidor de datos %s: %.*s\n", code.c_str(), static_cast<int>(message.size()), message.data());
  setError(err, ErrorCode::DriverError, code.empty() ? std::string("Error del servidor de datos")
                                                     : "Error del servidor de datos (" + code + ")");
}

bool isBusy(const Error& err) { return err.code == ErrorCode::DriverError && err.text == internal::kBusyText; }

bool isLost(const Error& err) { return err.code == ErrorCode::DriverError && err.text == kLostText; }

// ---------------------------------------------------------------- connection

Connection::Connection() = default;
Connection::~Connection() { close(); }

void Connection::close() {
  drop();
  known_ = false;
  inBlock_ = false;
  settings_.clear();
}

void Connection::drop() {
  if (conn_) PQfinish(conn_);
  conn_ = nullptr;
  prepared_.clear();
  deferred_.clear();
}

bool Connection::alive() const { return conn_ && PQstatus(conn_) == CONNECTION_OK; }

namespace {

// The first line of a libpq message, without its "FATAL:"/"ERROR:" tag.
std::string firstLine(const char* m) {
  std::string s = m ? m : "";
  while (!s.empty() && (s.back() == '\n' || s.back() == ' ')) s.pop_back();
  return s;
}

}  // namespace

bool Connection::open(const ServerPlace& place, Error& err) {
  close();
  if (!connect(place, err)) return false;
  place_ = place;
  known_ = true;
  return true;
}

bool Connection::connect(const ServerPlace& place, Error& err) {
  // Keywords and values apart (no connection string is parsed, so no value
  // can bring in another setting); the password is left to the library.
  std::vector<const char*> keys, values;
  const auto set = [&](const char* k, const std::string& v) {
    if (v.empty()) return;
    keys.push_back(k);
    values.push_back(v.c_str());
  };
  set("host", place.host);
  set("port", place.port);
  set("dbname", place.database);
  set("user", place.user);
  keys.push_back("client_encoding");
  values.push_back("UTF8");
  keys.push_back("application_name");
  values.push_back("Kavrel");
  // A server that does not answer is given up in seconds, not waited for.
  keys.push_back("connect_timeout");
  values.push_back("10");
  keys.push_back(nullptr);
  values.push_back(nullptr);
  pg_conn* c = PQconnectdbParams(keys.data(), values.data(), 0);
  if (!c || PQstatus(c) != CONNECTION_OK) {
    std::string why = c ? firstLine(PQerrorMessage(c)) : "sin memoria";
    std::string where = place.host.empty() ? std::string("local") : place.host;
    if (!place.port.empty()) where += ":" + place.port;
    // libpq gives no code for a refused start-up: the server's words tell it.
    const bool refused = (c && PQconnectionNeedsPassword(c)) || why.find("authentication") != std::string::npos ||
                         why.find("role \"") != std::string::npos;
    const bool noDatabase = why.find("database \"") != std::string::npos && why.find("does not exist") != std::string::npos;
    std::string text = refused ? "El servidor de datos rechazó la conexión (" : "No se pudo conectar con el servidor de datos (";
    text += where + ", base " + place.database + ")";
    if (noDatabase) text += ": la base no existe";
    // The library's own words go to the log, not to the user.
    std::fprintf(stderr, "Kavrel: servidor de datos: %s\n", why.c_str());
    internal::setError(err, refused ? ErrorCode::AccessDenied : ErrorCode::DriverError, text);
    if (c) PQfinish(c);
    return false;
  }
  conn_ = c;
  ++generation_;
  // Notices (e.g. "table does not exist, skipping") stay off the terminal.
  PQsetNoticeProcessor(conn_, [](void*, const char*) {}, nullptr);
  internal::setError(err, ErrorCode::None);
  return true;
}

namespace {

// The first word of sql, in capitals, and the rest after it.
std::string_view firstWord(std::string_view sql, std::string_view& rest) {
  std::size_t b = 0;
  while (b < sql.size() && (sql[b] == ' ' || sql[b] == '\n' || sql[b] == '\t')) ++b;
  std::size_t e = b;
  while (e < sql.size() && std::isalpha(static_cast<unsigned char>(sql[e]))) ++e;
  rest = sql.substr(e);
  return sql.substr(b, e - b);
}

bool sameWord(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::toupper(static_cast<unsigned char>(a[i])) != b[i]) return false;
  return true;
}

// A statement that ends a transaction block: a commit (END) or a rollback
// of the whole block (not one to a savepoint).
bool endsBlock(std::string_view sql, bool& commits) {
  std::string_view rest;
  const std::string_view w = firstWord(sql, rest);
  commits = sameWord(w, "COMMIT") || sameWord(w, "END");
  if (commits || sameWord(w, "ABORT")) return true;
  if (!sameWord(w, "ROLLBACK")) return false;
  std::string_view after;
  return !sameWord(firstWord(rest, after), "TO");
}

}  // namespace

bool Connection::reconnect(Error& err) {
  drop();
  inBlock_ = false;
  if (!connect(place_, err)) return false;
  for (const auto& [name, value] : settings_) {
    const char* values[] = {name.c_str(), value.c_str()};
    if (!check(PQexecParams(conn_, "SELECT set_config($1, $2, false)", 2, nullptr, values, nullptr, nullptr, 0), nullptr,
               err)) {
      drop();
      return false;
    }
  }
  internal::setError(err, ErrorCode::None);
  return true;
}

bool Connection::readyFor(std::string_view sql, Error& err) {
  if (conn_ && PQstatus(conn_) == CONNECTION_OK) {
    // What the server sent while the connection stood idle, its end among
    // it (a restart ends every session): read without waiting. The session's
    // last message comes first; the end of the connection shows on the next
    // read.
    for (int i = 0; i < 3 && PQstatus(conn_) == CONNECTION_OK; ++i) PQconsumeInput(conn_);
    if (PQstatus(conn_) == CONNECTION_OK) return true;
  }
  if (inBlock_) {
    // The server ended the block with the connection: only its end goes
    // through, and no statement of it is sent on another connection.
    bool commits = false;
    if (endsBlock(sql, commits)) {
      inBlock_ = false;
      if (commits)
        internal::setError(err, ErrorCode::DriverError, kLostText);
      else
        internal::setError(err, ErrorCode::None);
      return false;
    }
    internal::setError(err, ErrorCode::DriverError, kLostText);
    return false;
  }
  if (!known_) {
    internal::setError(err, ErrorCode::DriverError, kLostText);
    return false;
  }
  if (!reconnect(err)) return false;
  return true;
}

bool Connection::ready(Error& err) { return readyFor({}, err); }

void Connection::noteBlock(std::string_view sql) {
  bool commits = false;
  if (alive()) {
    const PGTransactionStatusType s = PQtransactionStatus(conn_);
    inBlock_ = s == PQTRANS_INTRANS || s == PQTRANS_INERROR || s == PQTRANS_ACTIVE;
  } else if (endsBlock(sql, commits)) {
    inBlock_ = false;
  }
}

bool Connection::set(const std::string& name, const std::string& value, Error& err) {
  auto it = std::find_if(settings_.begin(), settings_.end(), [&](const auto& s) { return s.first == name; });
  if (it != settings_.end() && it->second == value && alive()) return true;
  if (!run("SELECT set_config($1, $2, false)", Params().add(name).add(value), nullptr, err)) return false;
  if (it == settings_.end())
    settings_.emplace_back(name, value);
  else
    it->second = value;
  return true;
}

bool Connection::check(pg_result* r, Result* out, Error& err) {
  const ExecStatusType st = r ? PQresultStatus(r) : PGRES_FATAL_ERROR;
  if (st == PGRES_COMMAND_OK || st == PGRES_TUPLES_OK) {
    if (out) *out = Result(r);
    else PQclear(r);
    internal::setError(err, ErrorCode::None);
    return true;
  }
  std::string state, message;
  if (r) {
    const char* s = PQresultErrorField(r, PG_DIAG_SQLSTATE);
    const char* m = PQresultErrorField(r, PG_DIAG_MESSAGE_PRIMARY);
    state = s ? s : "";
    message = m ? m : "";
    PQclear(r);
  }
  if (!alive()) {
    if (message.empty()) message = firstLine(PQerrorMessage(conn_));
    serverError("08006", message, err);
    return false;
  }
  if (message.empty()) message = firstLine(PQerrorMessage(conn_));
  serverError(state, message, err);
  return false;
}

bool Connection::exec(std::string_view sql, Error& err) {
  if (!readyFor(sql, err)) {
    deferred_.clear();
    return err.code == ErrorCode::None;
  }
  // The deferred commands go in the same text, ahead of it.
  std::string text;
  for (const std::string& d : deferred_) text += d + "; ";
  deferred_.clear();
  text += sql;
  const bool ok = check(PQexec(conn_, text.c_str()), nullptr, err);
  noteBlock(sql);
  return ok;
}

void Connection::defer(std::string sql) { deferred_.push_back(std::move(sql)); }

bool Connection::undefer(std::string_view sql) {
  if (deferred_.empty() || deferred_.back() != sql) return false;
  deferred_.pop_back();
  return true;
}

const std::string* Connection::prepared(const std::string& sql, Error& err) {
  if (!readyFor(sql, err)) {
    if (err.code == ErrorCode::None) internal::setError(err, ErrorCode::DriverError, kLostText);
    return nullptr;
  }
  auto it = prepared_.find(sql);
  if (it == prepared_.end()) {
    std::string name = "kvl_" + std::to_string(nextStatement_++);
    if (!check(PQprepare(conn_, name.c_str(), sql.c_str(), 0, nullptr), nullptr, err)) return nullptr;
    it = prepared_.emplace(sql, std::move(name)).first;
  }
  return &it->second;
}

bool Connection::run(const std::string& sql, const Params& params, Result* out, Error& err) {
  const std::string* name = prepared(sql, err);
  if (!name) return false;
  if (!deferred_.empty()) return exchange(*name, params, false, out, err);
  const std::vector<const char*> values = params.pointers();
  const bool ok = check(PQexecPrepared(conn_, name->c_str(), params.size(), values.data(), nullptr, nullptr, 0), out, err);
  noteBlock(sql);
  return ok;
}

bool Connection::runAlone(const std::string& sql, const Params& params, Result* out, Error& err) {
  const std::string* name = prepared(sql, err);
  if (!name) return false;
  return exchange(*name, params, true, out, err);
}

bool Connection::exchange(const std::string& name, const Params& params, bool alone, Result* out, Error& err) {
  const std::vector<std::string> before = std::move(deferred_);
  deferred_.clear();
  const std::vector<const char*> values = params.pointers();
  // The deferred commands, the savepoint, the statement and the release go
  // out together; the server skips what follows a failure up to the sync.
  const auto command = [&](const char* text) {
    return PQsendQueryParams(conn_, text, 0, nullptr, nullptr, nullptr, nullptr, 0) == 1;
  };
  bool sent = PQenterPipelineMode(conn_) == 1;
  for (const std::string& d : before) sent = sent && command(d.c_str());
  if (alone) sent = sent && command("SAVEPOINT kvl_alone");
  sent = sent && PQsendQueryPrepared(conn_, name.c_str(), params.size(), values.data(), nullptr, nullptr, 0) == 1;
  if (alone) sent = sent && command("RELEASE SAVEPOINT kvl_alone");
  sent = sent && PQpipelineSync(conn_) == 1;
  // The step of the statement's own result; the savepoint's is the one before.
  const int statement = static_cast<int>(before.size()) + (alone ? 1 : 0);
  bool ok = sent, savepoint = false;
  Error first;
  if (sent) {
    // The results in order, then the sync.
    for (int step = 0;;) {
      pg_result* r = PQgetResult(conn_);
      if (!r) {
        if (!alive()) break;
        continue;  // the end of one statement's results
      }
      const ExecStatusType st = PQresultStatus(r);
      if (st == PGRES_PIPELINE_SYNC) {
        PQclear(r);
        break;
      }
      if (step == statement) {
        // The statement's own result (its error, when it failed).
        if (st == PGRES_PIPELINE_ABORTED) {
          PQclear(r);
          if (ok) internal::setError(first, ErrorCode::DriverError, "Error del servidor de datos");
          ok = false;
        } else if (!check(r, out, first)) {
          ok = false;
        }
      } else {
        const bool good = st == PGRES_COMMAND_OK;
        if (alone && step == statement - 1) savepoint = good;
        if (!good && ok) {
          if (st == PGRES_PIPELINE_ABORTED)
            PQclear(r);
          else
            check(r, nullptr, first);
          if (first.code == ErrorCode::None) internal::setError(first, ErrorCode::DriverError, "Error del servidor de datos");
          ok = false;
        } else {
          PQclear(r);
        }
      }
      ++step;
    }
  } else if (first.code == ErrorCode::None) {
    internal::setError(first, ErrorCode::DriverError, kLostText);
  }
  if (PQpipelineStatus(conn_) != PQ_PIPELINE_OFF && PQexitPipelineMode(conn_) != 1) {
    // Results still pending: the connection cannot be trusted for the next statement.
    drop();
    internal::setError(err, ErrorCode::DriverError, kLostText);
    return false;
  }
  noteBlock({});
  if (ok) {
    internal::setError(err, ErrorCode::None);
    return true;
  }
  if (savepoint) {
    Error ignored;
    exec("ROLLBACK TO SAVEPOINT kvl_alone; RELEASE SAVEPOINT kvl_alone", ignored);
  }
  err = first;
  return false;
}

// A block lost with the connection lasts until its caller ends it.
bool Connection::inTransaction() const {
  if (!alive()) return inBlock_;
  const PGTransactionStatusType s = PQtransactionStatus(conn_);
  return s == PQTRANS_INTRANS || s == PQTRANS_INERROR || s == PQTRANS_ACTIVE;
}

bool Connection::transactionFailed() const {
  if (!alive()) return inBlock_;
  return PQtransactionStatus(conn_) == PQTRANS_INERROR;
}

int Connection::serverProcess() const { return conn_ ? PQbackendPID(conn_) : 0; }

void Connection::forget(std::string_view part) {
  Error ignored;
  for (auto it = prepared_.begin(); it != prepared_.end();) {
    if (it->first.find(part) != std::string::npos) {
      if (conn_) check(PQexec(conn_, ("DEALLOCATE " + it->second).c_str()), nullptr, ignored);
      it = prepared_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace kvl::storage::pg
