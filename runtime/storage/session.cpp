// The thread's session: its folders' stores, the error of its last
// operation, and its transaction over one or several folders, carried out by
// the folders' driver.
#include "runtime/storage/session.h"

#include <algorithm>
#include <atomic>
#include <filesystem>

#include "runtime/core/path.h"
#include "runtime/storage/driver.h"
#include "runtime/storage/internal.h"
#include "runtime/storage/read_together.h"

namespace kvl::storage {

namespace internal {

namespace {

std::atomic<int> g_busyMs{10000};
std::atomic<std::uint64_t> g_txSerial{0};  // transactions begun in the process
thread_local bool t_alive = false;

}  // namespace

int busyTimeout() { return g_busyMs.load(); }

Error& threadError() {
  thread_local Error e;
  return e;
}

Session::~Session() {
  endOpeningRead();
  endCreating();
  t_alive = false;
  if (active && txMain) {
    Error e;
    txMain->driver->rollback(*this, e);
    return;  // a thread that ended inside a transaction hands no connection on
  }
  for (auto& [key, db] : databases) {
    const StoreDriver* driver = db->driver;
    driver->leave(std::move(db));
  }
}

Session& session() {
  thread_local Session s;
  t_alive = true;
  return s;
}

bool sessionAlive() { return t_alive; }

Database* Session::database(const std::string& folder, bool create, bool readOnly, bool incomplete, Error& err) {
  namespace fs = std::filesystem;
  const std::string named = folder.empty() ? std::string(".") : folder;
  std::error_code ec;
  // A folder found as named needs no search by letter case.
  fs::path dir = path::Native(named);
  const bool asNamed = fs::is_directory(dir, ec);
  // A folder of the thread's, named as before and still there: its database.
  if (asNamed && dir.is_absolute()) {
    auto known = folders.find(dir.string());
    if (known != folders.end()) return known->second;
  }
  if (!asNamed) {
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
  const std::string where = canon.string();
  // A store the thread has open already: no look at the folder's files.
  const auto remember = [&](Database* db) {
    if (asNamed && dir.is_absolute()) folders.emplace(dir.string(), db);
    return db;
  };
  const StoreDriver* server = serverDriver();
  for (const StoreDriver* d : {&sqliteDriver(), server}) {
    if (!d) continue;
    auto it = databases.find(d->storeKey(where));
    if (it != databases.end() && it->second->driver == d) return remember(it->second.get());
  }
  // A copy that did not finish: its tables may lack records.
  if (!incomplete && fs::exists(canon / kIncompleteMark, ec)) {
    setError(err, ErrorCode::AccessDenied, incompleteText());
    return nullptr;
  }
  const StoreDriver* driver = driverFor(where, err);
  if (!driver) return nullptr;
  const std::string key = driver->storeKey(where);
  std::unique_ptr<Database> db = driver->open(where, key, create, readOnly, err);
  if (!db) return nullptr;
  db->driver = driver;
  Database* raw = db.get();
  databases.emplace(key, std::move(db));
  return remember(raw);
}

}  // namespace internal

using namespace internal;

const Error& lastError() { return threadError(); }

void setBusyTimeout(int milliseconds) { g_busyMs = milliseconds < 0 ? 0 : milliseconds; }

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
    // A table without a store (a text file) takes part in no transaction.
    Database* db = TableAccess::database(*t);
    if (!db) return fail(ErrorCode::NotSupported);
    if (std::find(dbs.begin(), dbs.end(), db) == dbs.end()) dbs.push_back(db);
  }
  if (dbs.empty()) return fail(ErrorCode::NotOpen);
  s.endOpeningRead();
  s.endCreating();
  Error& err = threadError();
  // Every station takes the databases in one order, by file, whatever the
  // caller's: two transactions over the same folders then never each hold
  // one while waiting for the other's.
  std::sort(dbs.begin(), dbs.end(), [](const Database* a, const Database* b) { return a->file < b->file; });
  const StoreDriver* driver = dbs.front()->driver;
  for (const Database* db : dbs)
    if (db->driver != driver)
      return fail(ErrorCode::NotSupported, "Una transacción no puede abarcar carpetas de almacenes distintos");
  if (!driver->begin(s, dbs, seconds, err)) return false;
  s.active = true;
  s.txSerial = ++g_txSerial;
  s.txNumber = s.txSerial;
  s.savepoints = 0;
  s.rollbackOnFailure = false;
  s.txMain = dbs.front();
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
  s.rollbackOnFailure = false;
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
  if (!s.txMain->driver->commit(s, err)) {
    Error why = err;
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
  bool ok = s.txMain->driver->rollback(s, err);
  restoreTouched(s, 0);
  endTransaction(s);
  if (ok) setError(err, ErrorCode::None);
  return ok;
}

ReadTogether::ReadTogether(std::span<Table* const> tables) {
  Session& s = session();
  Database* db = nullptr;
  for (Table* t : tables) {
    Database* d = t ? TableAccess::database(*t) : nullptr;
    if (!d) continue;  // not open, or a text file
    if ((db && d != db) || s.inTransactionWith(d)) return;
    db = d;
  }
  if (db) read_ = db->driver->readTogether(db);
}

ReadTogether::~ReadTogether() = default;

OpenTogether::OpenTogether() { ++session().openingTogether; }

OpenTogether::~OpenTogether() {
  if (!sessionAlive()) return;
  Session& s = session();
  if (--s.openingTogether == 0) {
    s.endOpeningRead();
    s.endCreating();
  }
}

bool ReadTogether::began() const { return read_ && read_->began(); }

bool inTransaction() { return session().active; }

bool rollbackOnFailure() {
  Session& s = session();
  if (!s.active) return fail(ErrorCode::NoLogout);
  s.rollbackOnFailure = true;
  setError(threadError(), ErrorCode::None);
  return true;
}

bool inTransactionWith(Table& table) {
  Session& s = session();
  return table.isOpen() && s.inTransactionWith(TableAccess::database(table));
}

std::uint64_t transactionNumber() {
  const Session& s = session();
  return s.active ? s.txNumber : 0;
}

int savepoint() {
  Session& s = session();
  if (!s.active) {
    fail(ErrorCode::NoLogout);
    return 0;
  }
  Error& err = threadError();
  if (!s.txMain->driver->savepoint(s, s.savepoints + 1, err)) return 0;
  setError(err, ErrorCode::None);
  return ++s.savepoints;
}

bool releaseSavepoint(int depth) {
  Session& s = session();
  if (!s.active || depth < 1 || depth > s.savepoints) return fail(ErrorCode::NoLogout);
  Error& err = threadError();
  if (!s.txMain->driver->releaseSavepoint(s, depth, err)) return false;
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
  if (!s.txMain->driver->rollbackToSavepoint(s, depth, err)) return false;
  s.savepoints = depth - 1;
  restoreTouched(s, depth);
  // What tables kept of their reads may have been undone.
  s.txSerial = ++g_txSerial;
  setError(err, ErrorCode::None);
  return true;
}

}  // namespace kvl::storage
