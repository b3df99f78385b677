#include "runtime/storage/backup.h"

#include <sqlite3.h>

#include <filesystem>

#include "runtime/core/path.h"

namespace kvl::storage {

namespace {

constexpr const char* kDatabaseFile = "Kavrel.db";
constexpr int kReadWaitMs = 10000;  // a commit of another user is waited for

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
  const std::string file = folderDatabase(folder);
  Db d;
  if (file.empty() || !openDb(d, file, SQLITE_OPEN_READONLY)) return names;
  sqlite3_busy_timeout(d.db, kReadWaitMs);
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(d.db, "SELECT name FROM _kvl_tables ORDER BY name", -1, &st, nullptr) == SQLITE_OK) {
    while (sqlite3_step(st) == SQLITE_ROW)
      names.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
  }
  sqlite3_finalize(st);
  return names;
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
    fail(err, ErrorCode::FileNotFound, "no database in the folder");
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
      fail(err, ErrorCode::AccessDenied, "cannot open the database or its copy");
    } else {
      sqlite3_busy_timeout(from.db, kReadWaitMs);
      sqlite3_backup* b = sqlite3_backup_init(to.db, "main", from.db, "main");
      if (!b) {
        fail(err, ErrorCode::DriverError, sqlite3_errmsg(to.db));
      } else {
        // All pages in one step: the read lock is held throughout, so the copy
        // is one committed state of the database.
        int rc = sqlite3_backup_step(b, -1);
        for (int tries = 0; (rc == SQLITE_BUSY || rc == SQLITE_LOCKED) && tries < 100; ++tries) {
          sqlite3_sleep(100);
          rc = sqlite3_backup_step(b, -1);
        }
        sqlite3_backup_finish(b);
        if (rc == SQLITE_DONE) {
          ok = true;
        } else {
          fail(err, rc == SQLITE_BUSY ? ErrorCode::LogoutFailed : ErrorCode::DriverError, sqlite3_errstr(rc));
        }
      }
    }
  }
  if (ok) {
    std::filesystem::rename(partial, target, ec);
    if (ec) {
      fail(err, ErrorCode::AccessDenied, ec.message());
      ok = false;
    }
  }
  if (!ok) std::filesystem::remove(partial, ec);
  return ok;
}

}  // namespace kvl::storage
