#include "runtime/storage/backup.h"

#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cctype>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "runtime/core/path.h"
#include "runtime/core/shared_files.h"
#include "runtime/core/text.h"
#include "runtime/storage/driver.h"
#include "runtime/storage/internal.h"
#include "runtime/storage/page_log.h"
#include "runtime/storage/sqlite_driver.h"
#include "runtime/storage/tuning.h"

namespace kvl::storage {

namespace {

constexpr const char* kDatabaseFile = "Kavrel.db";
std::atomic<int> g_stepMs{20};  // the longest a step holds its read lock
constexpr std::uint32_t kChunkPages = 64;                   // pages copied between looks at the clock
constexpr std::uint32_t kPieceBytes = 65536;                // the most the file layer reads or writes at once
constexpr std::uint64_t kSyncBytes = 4u << 20;  // copied bytes written through to the disk at once
constexpr int kRestartsBeforeWhole = 8;  // starts over before the copy takes one long step
constexpr std::int64_t kLockByte = 0x40000000;  // the page SQLite keeps for its locks, never read

struct Db {
  sqlite3* db = nullptr;
  ~Db() {
    if (db) sqlite3_close(db);
  }
};

bool openDb(Db& d, const std::string& file, int flags, const char* vfs = nullptr) {
  if (sqlite3_open_v2(file.c_str(), &d.db, flags, vfs) != SQLITE_OK) {
    sqlite3_close(d.db);
    d.db = nullptr;
    return false;
  }
  return true;
}

std::uint32_t be32(const unsigned char* p) {
  return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

std::uint64_t le(const unsigned char* p, int bytes) {
  std::uint64_t v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | p[i];
  return v;
}

// Whether the marks of the writers' holds account for every commit that
// moved the change counter from `before` to `now`: all of them written by
// writers that keep the log.
bool commitsLogged(std::uint32_t before, std::uint32_t now, const std::vector<std::uint32_t>& marks) {
  if (now == before) return true;
  const auto marked = [&](std::uint32_t c) { return std::find(marks.begin(), marks.end(), c) != marks.end(); };
  const std::uint32_t ahead = now - before;
  if (ahead >= 0x80000000u) return marked(now);  // a writer's failed commit rolled back
  if (ahead > marks.size()) return false;
  for (std::uint32_t c = before + 1;; ++c) {
    if (!marked(c)) return false;
    if (c == now) return true;
  }
}

// Waits for a writer's commit in steps of a millisecond, so the copy's next
// step starts as soon as the commit ends (SQLite's own waits grow to 100 ms),
// up to the storage's wait.
struct BusyWait {
  int ms;
  std::chrono::steady_clock::time_point since{};
  static int retry(void* p, int count) {
    auto* w = static_cast<BusyWait*>(p);
    const auto now = std::chrono::steady_clock::now();
    if (count == 0) w->since = now;
    if (now - w->since >= std::chrono::milliseconds(w->ms)) return 0;
    sqlite3_sleep(1);
    return 1;
  }
};

// The file of a copy, written through the system's file layer.
class CopyFile {
 public:
  explicit CopyFile(const std::string& name) : name_(sqlite3_create_filename(name.c_str(), "", "", 0, nullptr)) {
    sqlite3_vfs* vfs = sqlite3_vfs_find(nullptr);
    file_.resize((static_cast<std::size_t>(vfs->szOsFile) + 7) / 8);
    auto* f = reinterpret_cast<sqlite3_file*>(file_.data());
    int out = 0;
    if (name_ && vfs->xOpen(vfs, name_, f, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_MAIN_DB, &out) ==
                     SQLITE_OK &&
        f->pMethods) {
      open_ = f;
      os::ShareWithFolder(name);
    }
  }
  ~CopyFile() {
    close();
    sqlite3_free_filename(name_);
  }
  sqlite3_file* file() const { return open_; }
  void close() {
    if (open_) open_->pMethods->xClose(open_);
    open_ = nullptr;
  }

 private:
  sqlite3_filename name_;
  std::vector<std::uint64_t> file_;  // aligned for the layer's own structure
  sqlite3_file* open_ = nullptr;
};

// The copy of a database page by page, straight from its file, in steps that
// each hold a read lock of the source for at most the step time. Between steps
// writers commit; their log (page_log.h) names the pages they wrote, and the
// next step copies those again before it goes on. The step that finds every
// page copied and none written since ends the copy: the copy is then the
// database as that step saw it, one committed state. A commit the log does
// not account for (a program that keeps none) starts the copy over; after a
// few such starts the copy takes the rest in one step, so it still ends.
class PageCopy {
 public:
  PageCopy(sqlite3* from, sqlite3_file* file, std::string log, sqlite3_file* to, const CopyProgress& progress)
      : from_(from), file_(file), log_(std::move(log)), to_(to), progress_(progress) {}

  // SQLITE_DONE when the copy is complete, else the failure.
  int run() {
    for (;;) {
      int rc = sqlite3_exec(from_, "BEGIN; SELECT 1 FROM sqlite_schema LIMIT 1", nullptr, nullptr, nullptr);
      bool done = false;
      if (rc == SQLITE_OK) rc = step(done);
      sqlite3_exec(from_, rc == SQLITE_OK ? "COMMIT" : "ROLLBACK", nullptr, nullptr, nullptr);
      if (rc != SQLITE_OK) return rc;
      if (progress_) progress_(std::min<std::int64_t>(next_ - 1, pages_), pages_);
      if (done) return to_->pMethods->xTruncate(to_, static_cast<sqlite3_int64>(pages_) * pageSize_) == SQLITE_OK
                           ? SQLITE_DONE
                           : SQLITE_IOERR_TRUNCATE;
      // The copy's writes reach the disk a little at a time, outside the
      // lock, and the copy then leaves the disk to others as long as the
      // sync took: a writer's own sync never queues behind a whole copy's
      // writes.
      if (unsynced_ >= kSyncBytes) {
        const auto syncing = std::chrono::steady_clock::now();
        if ((rc = to_->pMethods->xSync(to_, SQLITE_SYNC_NORMAL)) != SQLITE_OK) return rc;
        unsynced_ = 0;
        std::this_thread::sleep_for(std::chrono::steady_clock::now() - syncing);
      }
      sqlite3_sleep(1);
    }
  }
  ~PageCopy() {
    if (logged_) std::remove(log_.c_str());
  }

 private:
  enum class Log { Ours, Missing, Foreign };

  // A log of this copy's own, begun with a header no other copy's has. Made,
  // read and removed under the copy's read lock, while no writer notes a page.
  bool createLog() {
    std::random_device random;
    for (std::size_t i = 0; i < header_.size(); ++i) header_[i] = static_cast<unsigned char>(random());
    std::FILE* f = std::fopen(log_.c_str(), "wb");
    const bool ok = f && std::fwrite(header_.data(), header_.size(), 1, f) == 1;
    if (f) std::fclose(f);
    if (f) os::ShareWithFolder(log_);
    logAt_ = static_cast<long>(header_.size());
    logged_ = ok;
    return ok;
  }

  void startOver() {
    next_ = 1;
    written_.clear();
    ++restarts_;
  }

  // Reads what the writers noted since the last step: the pages already
  // copied that they wrote, and the marks of their holds. The log of another
  // copy of the same database that started meanwhile (it made the log anew)
  // is taken over from its end.
  Log readLog(std::vector<std::uint32_t>& marks) {
    std::FILE* f = std::fopen(log_.c_str(), "rb");
    if (!f) return Log::Missing;
    std::array<unsigned char, internal::kPageLogRecord> header{};
    const bool headed = std::fread(header.data(), header.size(), 1, f) == 1;
    if (!headed || header != header_) {
      const long size = std::fseek(f, 0, SEEK_END) == 0 ? std::ftell(f) : -1;
      std::fclose(f);
      if (!headed || size < 0) return Log::Missing;
      header_ = header;
      logAt_ = size - size % static_cast<long>(internal::kPageLogRecord);
      return Log::Foreign;
    }
    bool ok = std::fseek(f, logAt_, SEEK_SET) == 0;
    unsigned char rec[internal::kPageLogRecord];
    while (ok && std::fread(rec, sizeof rec, 1, f) == 1) {
      logAt_ += static_cast<long>(sizeof rec);
      const std::uint64_t offset = le(rec, 8);
      const auto length = static_cast<std::uint32_t>(le(rec + 8, 4));
      if (length == 0) {
        if (offset == internal::kCommitMark) marks.push_back(static_cast<std::uint32_t>(le(rec + 12, 4)));
        continue;
      }
      if (pageSize_ == 0) continue;
      const std::uint64_t first = offset / pageSize_ + 1, last = (offset + length - 1) / pageSize_ + 1;
      for (std::uint64_t p = first; p <= last && p < next_; ++p) written_.insert(static_cast<std::uint32_t>(p));
    }
    std::fclose(f);
    return ok ? Log::Ours : Log::Missing;
  }

  // Copies count pages from page on (none of them the lock page), in pieces
  // the file layer reads and writes in one go.
  int copy(std::uint32_t page, std::uint32_t count) {
    const std::uint32_t piece = std::max<std::uint32_t>(1, kPieceBytes / pageSize_);
    buffer_.resize(static_cast<std::size_t>(std::min(piece, count)) * pageSize_);
    for (std::uint32_t done = 0; done < count;) {
      const std::uint32_t n = std::min(piece, count - done);
      const int bytes = static_cast<int>(n * pageSize_);
      const auto offset = static_cast<sqlite3_int64>(page + done - 1) * pageSize_;
      int rc = file_->pMethods->xRead(file_, buffer_.data(), bytes, offset);
      if (rc == SQLITE_OK) rc = to_->pMethods->xWrite(to_, buffer_.data(), bytes, offset);
      if (rc != SQLITE_OK) return rc;
      unsynced_ += static_cast<std::uint64_t>(bytes);
      done += n;
    }
    return SQLITE_OK;
  }

  int step(bool& done) {
    using Clock = std::chrono::steady_clock;
    const auto began = Clock::now();
    unsigned char header[100];
    int rc = file_->pMethods->xRead(file_, header, sizeof header, 0);
    if (rc != SQLITE_OK) return rc;
    std::uint32_t pageSize = (std::uint32_t{header[16]} << 8) | header[17];
    if (pageSize == 1) pageSize = 65536;
    if (pageSize < 512 || (pageSize & (pageSize - 1)) != 0) return SQLITE_CORRUPT;
    const std::uint32_t counter = be32(header + 24);
    std::uint32_t pages = be32(header + 28);
    if (pages == 0 || be32(header + 92) != counter) {
      sqlite3_int64 size = 0;
      if ((rc = file_->pMethods->xFileSize(file_, &size)) != SQLITE_OK) return rc;
      pages = static_cast<std::uint32_t>(size / pageSize);
    }
    if (pageSize != pageSize_) {
      pageSize_ = pageSize;
      startOver();
    }
    std::vector<std::uint32_t> marks;
    const Log log = logged_ ? readLog(marks) : Log::Missing;
    if (log == Log::Missing) {  // not begun, or gone: the pages written meanwhile are unknown
      if (!createLog()) return SQLITE_CANTOPEN;
      startOver();
    } else if (log == Log::Foreign || (counted_ && !commitsLogged(counter_, counter, marks))) {
      startOver();
    }
    counter_ = counter;
    counted_ = true;
    pages_ = pages;
    const std::uint32_t lockPage = static_cast<std::uint32_t>(kLockByte / pageSize_) + 1;
    const bool whole = restarts_ > kRestartsBeforeWhole;
    const auto late = [&] { return !whole && Clock::now() - began >= stepTime_; };
    while (!written_.empty() && !late()) {
      const std::uint32_t page = *written_.begin();
      written_.erase(written_.begin());
      if (page > pages || page == lockPage) continue;
      if ((rc = copy(page, 1)) != SQLITE_OK) return rc;
    }
    while (next_ <= pages && !late()) {
      if (next_ == lockPage) {
        ++next_;
        continue;
      }
      std::uint32_t count = std::min(kChunkPages, pages - next_ + 1);
      if (next_ < lockPage && next_ + count > lockPage) count = lockPage - next_;
      if ((rc = copy(next_, count)) != SQLITE_OK) return rc;
      next_ += count;
    }
    done = next_ > pages && written_.empty();
    if (done) {
      std::remove(log_.c_str());
      logged_ = false;
    }
    return SQLITE_OK;
  }

  const std::chrono::milliseconds stepTime_{g_stepMs.load()};
  sqlite3* from_;
  sqlite3_file* file_;
  const std::string log_;
  sqlite3_file* to_;
  const CopyProgress& progress_;
  std::uint64_t unsynced_ = 0;
  long logAt_ = 0;
  bool logged_ = false;  // the log exists, begun with header_
  std::array<unsigned char, internal::kPageLogRecord> header_{};
  std::uint32_t pageSize_ = 0, pages_ = 0;
  std::uint32_t next_ = 1;           // the pages before it were copied at least once
  std::set<std::uint32_t> written_;  // pages copied and written since
  std::uint32_t counter_ = 0;        // the change counter the last step saw
  bool counted_ = false;
  int restarts_ = -1;
  std::vector<char> buffer_;
};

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

void setCopyStepTime(int ms) { g_stepMs = ms < 1 ? 1 : ms; }

std::string folderDatabase(const std::string& folder) {
  std::filesystem::path file = path::Resolve(folder.empty() ? std::string(".") : folder) / kDatabaseFile;
  std::error_code ec;
  return std::filesystem::is_regular_file(file, ec) ? file.string() : std::string();
}

std::vector<std::string> internal::sqliteStoredTables(const std::string& folder) {
  std::vector<std::string> names;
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

bool internal::sqliteTableStored(const std::string& folder, const std::string& stem) {
  const std::string file = folderDatabase(folder);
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
    return stored;
  }
  return false;
}

namespace {

// The driver of a folder (as named, found without regard to case); nullptr
// when it names a server no driver is there for.
const internal::StoreDriver* driverOf(const std::string& folder, std::string& dir) {
  dir = path::Resolve(folder.empty() ? std::string(".") : folder).string();
  Error ignored;
  return internal::driverFor(dir, ignored);
}

}  // namespace

std::vector<std::string> storedTables(const std::string& folder) {
  std::string dir;
  const internal::StoreDriver* driver = driverOf(folder, dir);
  return driver ? driver->storedTables(dir) : std::vector<std::string>{};
}

bool tableExists(std::string_view fileName) {
  const std::string name(text::Clip(fileName));
  if (name.empty()) return false;
  const std::filesystem::path native = path::Native(name);
  std::string stem = native.stem().string();
  for (char& c : stem) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  std::string dir;
  const internal::StoreDriver* driver = driverOf(native.parent_path().string(), dir);
  if (driver && driver->tableStored(dir, stem)) return true;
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

bool backupDatabase(const std::string& folder, const std::string& targetFolder, Error& err,
                    const CopyProgress& progress) {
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
    Db from;
    // Read-write when it may be, so that a writer's interrupted commit found
    // on the way is undone rather than failing the copy.
    const bool opened = openDb(from, source, SQLITE_OPEN_READWRITE, internal::pageLogVfs()) ||
                        openDb(from, source, SQLITE_OPEN_READONLY, internal::pageLogVfs());
    sqlite3_file* file = nullptr;
    if (opened) sqlite3_file_control(from.db, "main", SQLITE_FCNTL_FILE_POINTER, &file);
    CopyFile to(partial.string());
    if (!opened || !file || !file->pMethods || !to.file()) {
      fail(err, ErrorCode::AccessDenied, std::string(errorText(ErrorCode::AccessDenied)));
    } else {
      BusyWait wait{internal::busyTimeout()};
      sqlite3_busy_handler(from.db, &BusyWait::retry, &wait);
      PageCopy copy(from.db, file, internal::pageLogFile(sqlite3_db_filename(from.db, "main")), to.file(), progress);
      const int rc = copy.run();
      to.close();
      if (rc == SQLITE_DONE) {
        Db written;
        // The copy is a new file, thrown away unless complete: no journal;
        // synced once more at its end, outside the source's lock.
        ok = openDb(written, partial.string(), SQLITE_OPEN_READWRITE) &&
             sqlite3_exec(written.db, "PRAGMA journal_mode=OFF", nullptr, nullptr, nullptr) == SQLITE_OK &&
             syncCopy(written.db);
        if (!ok) fail(err, ErrorCode::DriverError, written.db ? sqlite3_errmsg(written.db) : "");
      } else if ((rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED) {
        fail(err, ErrorCode::LogoutFailed, internal::kBusyText);
      } else {
        fail(err, ErrorCode::DriverError, sqlite3_errstr(rc));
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

std::vector<std::string> tableFiles(const std::string& folder) {
  std::vector<std::string> names;
  std::error_code ec;
  const std::filesystem::path dir = path::Resolve(folder.empty() ? std::string(".") : folder);
  for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code kind;
    if (!it->is_regular_file(kind)) continue;
    const std::string name = it->path().filename().string();
    if (name.size() > 4 && text::Upper(name.substr(name.size() - 4)) == ".KDT") names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  return names;
}

bool copyTableFile(const std::string& folder, const std::string& name, const std::string& targetFolder, Error& err) {
  err = {};
  const std::filesystem::path source = path::Resolve(folder.empty() ? std::string(".") : folder) / name;
  const std::filesystem::path target = path::Resolve(targetFolder) / name;
  const std::filesystem::path partial = target.string() + ".partial";
  std::string bytes;
  {
    std::ifstream in(source, std::ios::binary);
    if (in) bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (!in && !in.eof()) {
      fail(err, ErrorCode::AccessDenied, "no se pudo leer");
      return false;
    }
  }
  std::error_code ec;
  std::filesystem::remove(partial, ec);
  bool ok = false;
  {
    // Through the system's file layer, in the pieces it reads and writes at once.
    CopyFile to(partial.string());
    sqlite3_file* f = to.file();
    std::string back(bytes.size(), '\0');
    const auto pieces = [&](const std::function<int(std::size_t at, int n)>& each) {
      for (std::size_t at = 0; at < bytes.size(); at += kPieceBytes)
        if (each(at, static_cast<int>(std::min<std::size_t>(kPieceBytes, bytes.size() - at))) != SQLITE_OK) return false;
      return true;
    };
    const auto offset = [](std::size_t at) { return static_cast<sqlite3_int64>(at); };
    ok = f && pieces([&](std::size_t at, int n) { return f->pMethods->xWrite(f, bytes.data() + at, n, offset(at)); }) &&
         f->pMethods->xSync(f, SQLITE_SYNC_FULL) == SQLITE_OK &&
         pieces([&](std::size_t at, int n) { return f->pMethods->xRead(f, back.data() + at, n, offset(at)); }) &&
         back == bytes;
    sqlite3_int64 written = -1;
    ok = ok && f->pMethods->xFileSize(f, &written) == SQLITE_OK && written == offset(bytes.size());
  }
  if (ok) {
    std::filesystem::rename(partial, target, ec);
    ok = !ec;
  }
  if (!ok) {
    std::filesystem::remove(partial, ec);
    fail(err, ErrorCode::AccessDenied, "no se pudo escribir su copia");
  }
  return ok;
}

}  // namespace kvl::storage
