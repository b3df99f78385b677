// Per-thread connections, the collation of case-insensitive keys, and the
// thread's transaction over one or several folders' databases.
#include "runtime/storage/session.h"

#include <algorithm>
#include <atomic>
#include <random>
#include <chrono>
#include <filesystem>
#include <thread>

#include "runtime/core/path.h"
#include "runtime/core/text.h"
#include "runtime/storage/internal.h"
#include "runtime/core/os_lock.h"
#include "runtime/storage/pool.h"
#include "runtime/storage/read_together.h"
#include "runtime/storage/tuning.h"

namespace kvl::storage {

namespace internal {

namespace {

constexpr const char* kDatabaseName = "Kavrel.db";
constexpr const char* kLockName = "Kavrel.holds";
std::atomic<int> g_busyMs{10000};
std::atomic<int> g_writeMemoryKiB{256 * 1024};  // changes a transaction keeps in memory
std::atomic<std::uint64_t> g_txSerial{0};  // transactions begun in the process
thread_local bool t_alive = false;

// Keys that ignore letter case: Spanish letters folded, trailing spaces ignored.
int collateNoCase(void*, int la, const void* a, int lb, const void* b) {
  return compareNoCase(std::string_view(static_cast<const char*>(a), static_cast<std::size_t>(la)),
                       std::string_view(static_cast<const char*>(b), static_cast<std::size_t>(lb)));
}

// Waits for another user's write in short random steps: SQLite's own waits
// grow to 100 ms, which lets a busy writer starve the others.
int busyWait(void* p, int count) {
  auto* c = static_cast<Connection*>(p);
  auto now = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch()).count();
  if (count == 0) c->busySince = now;
  if (now - c->busySince >= c->busyMs) return 0;
  thread_local std::minstd_rand rng(static_cast<unsigned>(std::hash<std::thread::id>{}(std::this_thread::get_id())));
  std::this_thread::sleep_for(std::chrono::microseconds(500 + rng() % 4000));
  return 1;
}

}  // namespace

int busyTimeout() { return g_busyMs.load(); }

void setBusy(Connection& c, int ms) {
  c.busyMs = ms;
  sqlite3_busy_handler(c.db, ms > 0 ? &busyWait : nullptr, &c);
}

Error& threadError() {
  thread_local Error e;
  return e;
}

void sqliteError(Error& err, sqlite3* db, int rc) {
  int base = rc & 0xff;
  std::string msg = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
  switch (base) {
    case SQLITE_CONSTRAINT: setError(err, ErrorCode::DuplicateKey, msg); break;
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_AUTH: setError(err, ErrorCode::AccessDenied, msg); break;
    case SQLITE_CANTOPEN: setError(err, ErrorCode::AccessDenied, msg); break;
    case SQLITE_CORRUPT: setError(err, ErrorCode::KeysMustBeRebuilt, msg); break;
    case SQLITE_BUSY:
    case SQLITE_LOCKED: setError(err, ErrorCode::DriverError, kBusyText); break;
    default: setError(err, ErrorCode::DriverError, msg); break;
  }
}

Connection::~Connection() {
  for (auto& [sql, st] : statements) sqlite3_finalize(st);
  if (db) sqlite3_close_v2(db);
}

sqlite3_stmt* Connection::prepare(const std::string& sql, Error& err) {
  auto it = statements.find(sql);
  if (it != statements.end()) {
    sqlite3_reset(it->second);
    sqlite3_clear_bindings(it->second);
    return it->second;
  }
  sqlite3_stmt* st = nullptr;
  int rc = sqlite3_prepare_v3(db, sql.c_str(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT, &st, nullptr);
  if (rc != SQLITE_OK) {
    sqliteError(err, db, rc);
    return nullptr;
  }
  statements.emplace(sql, st);
  return st;
}

bool Connection::exec(const std::string& sql, Error& err) {
  char* msg = nullptr;
  int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &msg);
  if (msg) sqlite3_free(msg);
  if (rc != SQLITE_OK) {
    sqliteError(err, db, rc);
    return false;
  }
  return true;
}

ConnectionRead::ConnectionRead(Connection* c) : c_(c) {
  if (!sqlite3_get_autocommit(c->db)) return;
  for (sqlite3_stmt* st = sqlite3_next_stmt(c->db, nullptr); st; st = sqlite3_next_stmt(c->db, st))
    if (sqlite3_stmt_busy(st)) return;
  began_ = step("BEGIN");
}

void ConnectionRead::end() {
  if (!began_) return;
  began_ = false;
  if (!sqlite3_get_autocommit(c_->db) && !step("COMMIT")) step("ROLLBACK");
}

// Runs one of the connection's kept statements.
bool ConnectionRead::step(const char* sql) {
  Error ignored;
  sqlite3_stmt* st = c_->prepare(sql, ignored);
  if (!st) return false;
  const int rc = sqlite3_step(st);
  sqlite3_reset(st);
  return rc == SQLITE_DONE;
}

void Connection::forget(const std::string& schema) {
  const std::string q = "\"" + schema + "\".";
  for (auto it = statements.begin(); it != statements.end();) {
    if (it->first.find(q) != std::string::npos) {
      sqlite3_finalize(it->second);
      it = statements.erase(it);
    } else {
      ++it;
    }
  }
}

Session::~Session() {
  t_alive = false;
  if (active && txMain) {
    Error e;
    txMain->home->exec("ROLLBACK", e);
    return;  // a thread that ended inside a transaction hands no connection on
  }
  for (auto& [file, db] : databases) pool::give(file, std::move(db->home));
}

Session& session() {
  thread_local Session s;
  t_alive = true;
  return s;
}

bool sessionAlive() { return t_alive; }

namespace {

// A transaction's changed pages stay in memory until its commit, up to a
// limit: a page written out early would lock the database against every reader
// from then until the commit. Only a transaction that changes more than the
// limit writes out early.
bool keepWritesInMemory(Connection& c, const std::string& schema, Error& err) {
  return c.exec("PRAGMA \"" + schema + "\".cache_spill=" + std::to_string(-c.writeMemoryKiB), err);
}

// Gives the connection's databases the limit now set.
bool applyWriteMemory(Connection& c, Error& err) {
  const int kib = g_writeMemoryKiB.load();
  if (c.writeMemoryKiB == kib) return true;
  c.writeMemoryKiB = kib;
  if (!keepWritesInMemory(c, "main", err)) return false;
  for (const auto& [file, schema] : c.attached)
    if (!keepWritesInMemory(c, schema, err)) return false;
  return true;
}

bool openConnection(Connection& c, const std::string& file, bool create, bool readOnly, Error& err) {
  int flags = SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_EXRESCODE;
  flags |= readOnly ? SQLITE_OPEN_READONLY : (SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0));
  int rc = sqlite3_open_v2(file.c_str(), &c.db, flags, nullptr);
  if (rc != SQLITE_OK) {
    sqliteError(err, c.db, rc);
    sqlite3_close_v2(c.db);
    c.db = nullptr;
    return false;
  }
  c.readOnly = readOnly || sqlite3_db_readonly(c.db, "main") == 1;
  setBusy(c, g_busyMs.load());
  sqlite3_create_collation_v2(c.db, "KVL_NOCASE", SQLITE_UTF8, nullptr, &collateNoCase, nullptr);
  // Rollback journal: a commit over several attached databases stays atomic.
  if (!c.exec("PRAGMA journal_mode=DELETE", err)) return false;
  if (!c.exec("PRAGMA synchronous=FULL", err)) return false;
  if (!applyWriteMemory(c, err)) return false;
  if (!c.readOnly &&
      !c.exec("CREATE TABLE IF NOT EXISTS _kvl_tables(name TEXT PRIMARY KEY, version INTEGER NOT NULL, layout TEXT NOT NULL)", err))
    return false;
  return true;
}

}  // namespace

Database* Session::database(const std::string& folder, bool create, bool readOnly, Error& err) {
  namespace fs = std::filesystem;
  const std::string named = folder.empty() ? std::string(".") : folder;
  std::error_code ec;
  // A folder found as named needs no search by letter case.
  fs::path dir = path::Native(named);
  if (!fs::is_directory(dir, ec)) {
    dir = path::Resolve(named);
    if (!fs::is_directory(dir, ec)) {
      setError(err, ErrorCode::PathNotFound);
      return nullptr;
    }
  }
  // The folder exists: its canonical path needs no search for the part that exists.
  fs::path canon = fs::canonical(dir, ec);
  if (ec) canon = fs::weakly_canonical(dir, ec);
  if (ec) canon = dir;
  const std::string file = (canon / kDatabaseName).string();
  auto it = databases.find(file);
  if (it != databases.end()) return it->second.get();
  // A file this thread may write exists.
  const bool writable = !readOnly && os::canWrite(file);
  if (!writable && !fs::exists(file, ec) && !create) {
    setError(err, ErrorCode::FileNotFound);
    return nullptr;
  }
  auto db = std::make_unique<Database>();
  db->file = file;
  db->lockFile = (canon / kLockName).string();
  // A connection another thread left is ready (its file unchanged); it waits
  // for other users as connections now do. One for writing only while the
  // file and its folder (the journal's) may still be written: else a new
  // connection falls back to reading.
  if (readOnly || (writable && os::canWrite(canon.string()))) db->home = pool::take(file, readOnly);
  if (db->home) {
    setBusy(*db->home, g_busyMs.load());
  } else {
    db->home = std::make_unique<Connection>();
    bool ok = openConnection(*db->home, file, create, readOnly, err);
    if (!ok && !readOnly && fs::exists(file, ec)) {
      // Refused for lack of access: try once more, then read-only.
      db->home = std::make_unique<Connection>();
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
      ok = openConnection(*db->home, file, false, false, err);
      if (!ok) {
        db->home = std::make_unique<Connection>();
        ok = openConnection(*db->home, file, false, true, err);
      }
    }
    if (!ok) return nullptr;
  }
  Database* raw = db.get();
  databases.emplace(file, std::move(db));
  return raw;
}

Route Session::route(Database* db) {
  if (inTransactionWith(db) && db != txMain) {
    Connection* c = txMain->home.get();
    const std::string& schema = c->attached.at(db->file);
    return {c, schema, std::stoi(schema.substr(3))};
  }
  if (inTransactionWith(db)) return {db->home.get(), "main", 0};
  return {db->home.get(), "main", 0};
}

}  // namespace internal

using namespace internal;

const Error& lastError() { return threadError(); }

void setBusyTimeout(int milliseconds) { g_busyMs = milliseconds < 0 ? 0 : milliseconds; }

void setTransactionMemory(int kib) { g_writeMemoryKiB = kib < 1 ? 1 : kib; }

namespace {

bool fail(ErrorCode code, std::string text = {}) {
  setError(threadError(), code, std::move(text));
  return false;
}

}  // namespace

void TableAccess::restore(Table& t, std::int64_t pos, std::int64_t chg) {
  t.pos_ = pos;
  t.chg_ = chg;
}

bool logout(int seconds, std::span<Table* const> tables) {
  Session& s = session();
  if (s.active) return fail(ErrorCode::LogoutActive);
  std::vector<Database*> dbs;
  for (Table* t : tables) {
    if (!t || !t->isOpen()) return fail(ErrorCode::NotOpen);
    if (t->desc().stored().driver != Driver::Keyed) return fail(ErrorCode::NotSupported);
    Database* db = TableAccess::database(*t);
    if (std::find(dbs.begin(), dbs.end(), db) == dbs.end()) dbs.push_back(db);
  }
  if (dbs.empty()) return fail(ErrorCode::NotOpen);
  Error& err = threadError();
  // A transaction locks its databases one after the other in the order of
  // the connection's schemas (main, then the attached ones in the order they
  // were attached). Every station takes them in one order, by file, whatever
  // the caller's: two transactions over the same folders then never each hold
  // one database while waiting for the other's.
  std::sort(dbs.begin(), dbs.end(), [](const Database* a, const Database* b) { return a->file < b->file; });
  Database* main = dbs.front();
  Connection* c = main->home.get();
  if (c->readOnly) return fail(ErrorCode::AccessDenied);
  for (std::size_t i = 1; i < dbs.size(); ++i)
    if (dbs[i]->home->readOnly) return fail(ErrorCode::AccessDenied);
  // Attach the other folders' databases (never inside a transaction). Those
  // of earlier transactions stay while they come first in this one's order;
  // the rest are detached (a transaction locks every database attached to its
  // connection) and attached again after them.
  std::vector<std::pair<int, std::string>> byAge;  // alias number, file
  for (const auto& [file, schema] : c->attached) byAge.emplace_back(std::stoi(schema.substr(3)), file);
  std::sort(byAge.begin(), byAge.end());
  std::size_t kept = 0;
  while (kept < byAge.size() && kept + 1 < dbs.size() && byAge[kept].second == dbs[kept + 1]->file) ++kept;
  for (std::size_t k = kept; k < byAge.size(); ++k) {
    const std::string schema = c->attached.at(byAge[k].second);
    c->forget(schema);
    if (!c->exec("DETACH DATABASE \"" + schema + "\"", err)) return false;
    c->attached.erase(byAge[k].second);
  }
  for (std::size_t i = 1; i < dbs.size(); ++i) {
    if (c->attached.count(dbs[i]->file)) continue;
    std::string schema = "kvl" + std::to_string(c->nextAlias++);
    sqlite3_stmt* st = c->prepare("ATTACH DATABASE ? AS \"" + schema + "\"", err);
    if (!st) return false;
    sqlite3_bind_text(st, 1, dbs[i]->file.c_str(), -1, SQLITE_TRANSIENT);
    int rc = sqlite3_step(st);
    sqlite3_reset(st);
    if (rc != SQLITE_DONE) {
      sqliteError(err, c->db, rc);
      return false;
    }
    c->attached.emplace(dbs[i]->file, schema);
    if (!keepWritesInMemory(*c, schema, err)) return false;
  }
  if (!applyWriteMemory(*c, err)) return false;
  int waitMs = seconds > 0 ? seconds * 1000 : 10000;
  setBusy(*c, waitMs);
  bool ok = c->exec("BEGIN IMMEDIATE", err);
  setBusy(*c, g_busyMs.load());
  if (!ok) return fail(ErrorCode::LogoutFailed, std::string(errorText(ErrorCode::LogoutFailed)) + ": " + err.text);
  s.active = true;
  s.txSerial = ++g_txSerial;
  s.txNumber = s.txSerial;
  s.savepoints = 0;
  s.txMain = main;
  s.txDatabases = std::set<Database*>(dbs.begin(), dbs.end());
  s.touched.clear();
  setError(err, ErrorCode::None);
  return true;
}

bool logout(int seconds, std::initializer_list<Table*> tables) {
  return logout(seconds, std::span<Table* const>(tables.begin(), tables.size()));
}

namespace {

// Tables written get back what they had before their writes at depth and
// above, the latest writes undone first.
void restoreTouched(Session& s, int depth) {
  for (auto it = s.touched.rbegin(); it != s.touched.rend(); ++it)
    if (it->depth >= depth) TableAccess::restore(*it->table, it->pos, it->chg);
  std::erase_if(s.touched, [depth](const Session::Touched& t) { return t.depth >= depth; });
}

void endTransaction(Session& s) {
  s.active = false;
  s.savepoints = 0;
  s.txNumber = 0;
  s.txMain = nullptr;
  s.txDatabases.clear();
  s.touched.clear();
}

}  // namespace

bool commit() {
  Session& s = session();
  if (!s.active) return fail(ErrorCode::NoLogout);
  Error& err = threadError();
  Connection* c = s.txMain->home.get();
  if (!c->exec("COMMIT", err)) {
    Error why = err;
    Error ignored;
    c->exec("ROLLBACK", ignored);
    restoreTouched(s, 0);
    endTransaction(s);
    err = why;
    err.text = "La transacción no se pudo confirmar y fue deshecha: " + why.text;
    return false;
  }
  endTransaction(s);
  setError(err, ErrorCode::None);
  return true;
}

bool rollback() {
  Session& s = session();
  if (!s.active) return fail(ErrorCode::NoLogout);
  Error& err = threadError();
  Connection* c = s.txMain->home.get();
  // A transaction the database already undid (a failed write) counts as rolled back.
  bool ok = sqlite3_get_autocommit(c->db) || c->exec("ROLLBACK", err);
  restoreTouched(s, 0);
  endTransaction(s);
  if (ok) setError(err, ErrorCode::None);
  return ok;
}

ReadTogether::ReadTogether(std::span<Table* const> tables) {
  Session& s = session();
  Database* db = nullptr;
  for (Table* t : tables) {
    if (!t || !t->isOpen() || t->desc().stored().driver != Driver::Keyed) continue;
    Database* d = TableAccess::database(*t);
    if (!d || (db && d != db) || s.inTransactionWith(d)) return;
    db = d;
  }
  if (db) read_ = std::make_unique<ConnectionRead>(db->home.get());
}

ReadTogether::~ReadTogether() = default;

bool ReadTogether::began() const { return read_ && read_->began(); }

bool inTransaction() { return session().active; }

bool inTransactionWith(Table& table) {
  Session& s = session();
  return table.isOpen() && s.inTransactionWith(TableAccess::database(table));
}

std::uint64_t transactionNumber() {
  const Session& s = session();
  return s.active ? s.txNumber : 0;
}

namespace {
std::string savepointName(int depth) { return "kvl_sp" + std::to_string(depth); }
}  // namespace

int savepoint() {
  Session& s = session();
  if (!s.active) {
    fail(ErrorCode::NoLogout);
    return 0;
  }
  Error& err = threadError();
  if (!s.txMain->home->exec("SAVEPOINT " + savepointName(s.savepoints + 1), err)) return 0;
  setError(err, ErrorCode::None);
  return ++s.savepoints;
}

bool releaseSavepoint(int depth) {
  Session& s = session();
  if (!s.active || depth < 1 || depth > s.savepoints) return fail(ErrorCode::NoLogout);
  Error& err = threadError();
  if (!s.txMain->home->exec("RELEASE " + savepointName(depth), err)) return false;
  s.savepoints = depth - 1;
  // The writes since belong to the enclosing level now: a table it had
  // written already keeps what it had before that level.
  std::vector<Session::Touched> kept;
  for (const Session::Touched& t : s.touched) {
    Session::Touched moved = t;
    if (moved.depth > s.savepoints) moved.depth = s.savepoints;
    const bool known = std::any_of(kept.begin(), kept.end(), [&](const Session::Touched& k) {
      return k.table == moved.table && k.depth == moved.depth;
    });
    if (!known) kept.push_back(moved);
  }
  s.touched = std::move(kept);
  setError(err, ErrorCode::None);
  return true;
}

bool rollbackToSavepoint(int depth) {
  Session& s = session();
  if (!s.active || depth < 1 || depth > s.savepoints) return fail(ErrorCode::NoLogout);
  Error& err = threadError();
  Connection* c = s.txMain->home.get();
  // A transaction the database already undid cannot go back to a savepoint.
  if (sqlite3_get_autocommit(c->db)) return fail(ErrorCode::NoLogout);
  const std::string name = savepointName(depth);
  if (!c->exec("ROLLBACK TO " + name, err) || !c->exec("RELEASE " + name, err)) return false;
  s.savepoints = depth - 1;
  restoreTouched(s, depth);
  // What tables kept of their reads may have been undone.
  s.txSerial = ++g_txSerial;
  setError(err, ErrorCode::None);
  return true;
}

}  // namespace kvl::storage
