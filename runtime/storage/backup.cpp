#include "runtime/storage/backup.h"

#include <sqlite3.h>

#include <cctype>
#include <chrono>
#include <filesystem>
#include <string>

#include "runtime/core/path.h"
#include "runtime/core/text.h"
#include "runtime/storage/internal.h"
#include "runtime/storage/postgres/connection.h"
#include "runtime/storage/postgres/connection_file.h"

namespace kvl::storage {

namespace {

constexpr const char* kDatabaseFile = "Kavrel.db";
constexpr int kStepPages = 256;  // pages copied under one read lock (1 MiB)
constexpr int kShortRestarts = 8;  // new starts of a copy before its steps grow

struct Db {
  sqlite3* db = nullptr;
  ~Db() {
    if (db) sqlite3_close(db);
  }
};

bool openDb(Db& d, const std::string& file, int flags) {
  if (sqlite3_open_v2(file.c_str(), &d.db, flags, nullptr) != SQLITE_OK) return false;
  return true;
}

// Copies the pages in steps, each under a read lock that ends with the step,
// so a writer waits at most one step for its commit. A commit of another user
// between steps makes the copy start again from the first page (the copy stays
// one committed state); after a few new starts each one doubles the step, so
// under constant commits the copy still ends, at worst in one step under one
// lock. Only a user who holds the database longer than the storage's wait
// leaves the copy undone (SQLITE_BUSY).
int copySteps(sqlite3_backup* b) {
  using Clock = std::chrono::steady_clock;
  int remaining = -1, step = kStepPages, restarts = 0;
  auto waitingSince = Clock::now();
  for (;;) {
    const int rc = sqlite3_backup_step(b, step);
    if (rc == SQLITE_DONE) return rc;
    if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED) {
      if (Clock::now() - waitingSince > std::chrono::milliseconds(internal::busyTimeout())) return rc;
      sqlite3_sleep(2);
      continue;
    }
    if (rc != SQLITE_OK) return rc;
    waitingSince = Clock::now();
    const int left = sqlite3_backup_remaining(b);
    if (remaining >= 0 && left >= remaining && step > 0 && ++restarts > kShortRestarts)  // started again
      step = step >= sqlite3_backup_pagecount(b) ? -1 : step * 2;
    remaining = left;
  }
}

// Writes the copy's file through to the disk: a synced commit that rewrites
// its header's version number unchanged.
bool syncCopy(sqlite3* db) {
  sqlite3_stmt* st = nullptr;
  int version = 0;
  if (sqlite3_prepare_v2(db, "PRAGMA user_version", -1, &st, nullptr) != SQLITE_OK) return false;
  if (sqlite3_step(st) == SQLITE_ROW) version = sqlite3_column_int(st, 0);
  sqlite3_finalize(st);
  const std::string sql = "PRAGMA synchronous=FULL; PRAGMA user_version=" + std::to_string(version);
  return sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
}

void fail(Error& err, ErrorCode code, std::string text) {
  err.code = code;
  err.text = std::move(text);
}

}  // namespace

std::string folderDatabase(const std::string& folder) {
  std::filesystem::path file = path::Resolve(folder.empty() ? std::string(".") : folder) / kDatabaseFile;
  std::error_code ec;
  return std::filesystem::is_regular_file(file, ec) ? file.string() : std::string();
}

std::vector<std::string> storedTables(const std::string& folder) {
  std::vector<std::string> names;
  if (pg::hasConnectionFile(folder)) {  // the registry of the folder's schema on the server
    pg::ServerPlace place;
    pg::Connection c;
    pg::Result r;
    Error err;
    if (!pg::readConnectionFile(folder, place, err) || !c.open(place, err) ||
        !c.run("SELECT name FROM " + pg::quoteName(place.schema, "_kvl_tables") + " ORDER BY name COLLATE \"C\"", &r, err))
      return names;
    for (int i = 0; i < r.rows(); ++i) names.emplace_back(r.text(i, 0));
    return names;
  }
  const std::string file = folderDatabase(folder);
  Db d;
  if (file.empty() || !openDb(d, file, SQLITE_OPEN_READONLY)) return names;
  sqlite3_busy_timeout(d.db, internal::busyTimeout());
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(d.db, "SELECT name FROM _kvl_tables ORDER BY name", -1, &st, nullptr) == SQLITE_OK) {
    while (sqlite3_step(st) == SQLITE_ROW)
      names.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
  }
  sqlite3_finalize(st);
  return names;
}

bool tableExists(std::string_view fileName) {
  const std::string name(text::Clip(fileName));
  if (name.empty()) return false;
  const std::filesystem::path native = path::Native(name);
  std::string stem = native.stem().string();
  for (char& c : stem) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  const std::string parent = native.parent_path().string();
  const std::string file = folderDatabase(parent.empty() ? std::string(".") : parent);
  Db d;
  if (!file.empty() && openDb(d, file, SQLITE_OPEN_READONLY)) {
    sqlite3_busy_timeout(d.db, internal::busyTimeout());
    sqlite3_stmt* st = nullptr;
    bool stored = false;
    if (sqlite3_prepare_v2(d.db, "SELECT 1 FROM _kvl_tables WHERE name = ?", -1, &st, nullptr) == SQLITE_OK) {
      sqlite3_bind_text(st, 1, stem.c_str(), -1, SQLITE_TRANSIENT);
      stored = sqlite3_step(st) == SQLITE_ROW;
    }
    sqlite3_finalize(st);
    if (stored) return true;
  }
  return path::FileExists(name);
}

bool writeInProgress(const std::string& folder) {
  const std::string file = folderDatabase(folder);
  Db d;
  if (file.empty() || !openDb(d, file, SQLITE_OPEN_READWRITE)) return false;
  sqlite3_busy_timeout(d.db, 0);
  // Taking the write lock ourselves is refused while another writer holds it.
  const int rc = sqlite3_exec(d.db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
  if (rc == SQLITE_OK) {
    sqlite3_exec(d.db, "ROLLBACK", nullptr, nullptr, nullptr);
    return false;
  }
  return rc == SQLITE_BUSY || rc == SQLITE_LOCKED;
}

bool backupDatabase(const std::string& folder, const std::string& targetFolder, Error& err) {
  err = {};
  const std::string source = folderDatabase(folder);
  if (source.empty()) {
    fail(err, ErrorCode::FileNotFound, std::string(errorText(ErrorCode::FileNotFound)));
    return false;
  }
  const std::filesystem::path target = path::Resolve(targetFolder) / kDatabaseFile;
  const std::filesystem::path partial = target.string() + ".partial";
  std::error_code ec;
  std::filesystem::remove(partial, ec);
  bool ok = false;
  {
    Db from, to;
    if (!openDb(from, source, SQLITE_OPEN_READONLY) ||
        !openDb(to, partial.string(), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) {
      fail(err, ErrorCode::AccessDenied, std::string(errorText(ErrorCode::AccessDenied)));
    } else {
      sqlite3_busy_timeout(from.db, 0);  // the steps below wait for writers themselves
      // The copy is a new file, thrown away unless complete: it needs no
      // journal, and it is synced once, after the copy, outside the source's
      // lock.
      sqlite3_exec(to.db, "PRAGMA journal_mode=OFF", nullptr, nullptr, nullptr);
      sqlite3_exec(to.db, "PRAGMA synchronous=OFF", nullptr, nullptr, nullptr);
      sqlite3_backup* b = sqlite3_backup_init(to.db, "main", from.db, "main");
      if (!b) {
        fail(err, ErrorCode::DriverError, sqlite3_errmsg(to.db));
      } else {
        const int rc = copySteps(b);
        sqlite3_backup_finish(b);
        if (rc == SQLITE_DONE) {
          ok = syncCopy(to.db);
          if (!ok) fail(err, ErrorCode::DriverError, sqlite3_errmsg(to.db));
        } else if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED) {
          fail(err, ErrorCode::LogoutFailed, internal::kBusyText);
        } else {
          fail(err, ErrorCode::DriverError, sqlite3_errstr(rc));
        }
      }
    }
  }
  if (ok) {
    std::filesystem::rename(partial, target, ec);
    if (ec) {
      fail(err, ErrorCode::AccessDenied, std::string(errorText(ErrorCode::AccessDenied)));
      ok = false;
    }
  }
  if (!ok) std::filesystem::remove(partial, ec);
  return ok;
}

}  // namespace kvl::storage
