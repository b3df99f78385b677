// The process's idle connections, by database file and read-only state.
#include "runtime/storage/pool.h"

#include <sqlite3.h>

#include <cstddef>
#include <mutex>
#include <unordered_set>
#include <utility>
#include <vector>

#include "runtime/core/os_lock.h"

namespace kvl::storage::internal::pool {

namespace {

constexpr std::size_t kPerFile = 8;  // idle connections kept per file and state
constexpr std::size_t kTotal = 32;   // in all (each holds an open file)

struct Idle {
  std::string file;
  bool readOnly;
  std::unique_ptr<Connection> conn;
};

struct State {
  std::mutex mutex;
  std::vector<Idle> idle;  // oldest first
  std::int64_t process = 0;  // whose connections they are
};

State& state() {
  static State* s = new State;  // never destroyed: threads may end after static destruction
  return *s;
}

// Forgets, in a forked child, the idle connections of its parent: the child
// must neither use nor close them. Called with the mutex held.
void ownIdle(State& s) {
  const std::int64_t me = os::processId();
  if (s.process == me) return;
  for (Idle& e : s.idle) (void)e.conn.release();
  s.idle.clear();
  s.process = me;
}

// True when the file the connection opened is no longer at its path.
bool moved(Connection& c) {
  int m = 1;
  if (sqlite3_file_control(c.db, "main", SQLITE_FCNTL_HAS_MOVED, &m) != SQLITE_OK) return true;
  return m != 0;
}

// Brings c back to the state of a fresh connection; false when it cannot be.
bool clean(Connection& c) {
  if (!c.db || !sqlite3_get_autocommit(c.db)) return false;
  std::unordered_set<sqlite3_stmt*> own;
  for (auto& [sql, st] : c.statements) {
    sqlite3_reset(st);
    sqlite3_clear_bindings(st);  // the bindings may point into the ending thread's records
    own.insert(st);
  }
  // A statement the connection does not own belongs to code still running.
  for (sqlite3_stmt* st = sqlite3_next_stmt(c.db, nullptr); st; st = sqlite3_next_stmt(c.db, st))
    if (!own.count(st)) return false;
  // Nothing attached: a later transaction would lock those files too.
  Error err;
  for (auto it = c.attached.begin(); it != c.attached.end(); it = c.attached.erase(it)) {
    c.forget(it->second);
    if (!c.exec("DETACH DATABASE \"" + it->second + "\"", err)) return false;
  }
  return sqlite3_get_autocommit(c.db) != 0;
}

}  // namespace

std::unique_ptr<Connection> take(const std::string& file, bool readOnly) {
  State& s = state();
  std::vector<std::unique_ptr<Connection>> stale;  // closed outside the lock
  std::unique_ptr<Connection> found;
  std::lock_guard lock(s.mutex);
  ownIdle(s);
  // Newest first; every idle connection of a file replaced meanwhile goes.
  for (std::size_t i = s.idle.size(); i-- > 0;) {
    Idle& e = s.idle[i];
    if (e.file != file || (found && e.readOnly == readOnly)) continue;
    if (moved(*e.conn)) {
      stale.push_back(std::move(e.conn));
    } else if (!found && e.readOnly == readOnly) {
      found = std::move(e.conn);
    } else {
      continue;
    }
    s.idle.erase(s.idle.begin() + static_cast<std::ptrdiff_t>(i));
  }
  return found;
}

void give(const std::string& file, std::unique_ptr<Connection> c) {
  if (!c || !clean(*c) || moved(*c)) return;
  State& s = state();
  std::unique_ptr<Connection> evicted;  // closed outside the lock
  std::lock_guard lock(s.mutex);
  ownIdle(s);
  std::size_t same = 0, first = s.idle.size();
  for (std::size_t i = 0; i < s.idle.size(); ++i)
    if (s.idle[i].file == file && s.idle[i].readOnly == c->readOnly && same++ == 0) first = i;
  if (same >= kPerFile) {
    evicted = std::move(s.idle[first].conn);
    s.idle.erase(s.idle.begin() + static_cast<std::ptrdiff_t>(first));
  } else if (s.idle.size() >= kTotal) {
    evicted = std::move(s.idle.front().conn);
    s.idle.erase(s.idle.begin());
  }
  const bool readOnly = c->readOnly;
  s.idle.push_back({file, readOnly, std::move(c)});
}

}  // namespace kvl::storage::internal::pool
