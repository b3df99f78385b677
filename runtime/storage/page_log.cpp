/*
 * Stands between SQLite and the system's file layer, passing calls through and noting writes to a
 * database file in a side log while that log exists. xOpen gives a main database its log name.
 * xLock opens the log once the exclusive lock is held, xWrite adds a record ahead of the write,
 * and xUnlock or xClose ends the log before handing the call on. pageLogVfs must run first, since
 * it finds the system layer the other functions forward to.
 */
#include "runtime/storage/page_log.h"

#include <sqlite3.h>

#include <cstdio>
#include <cstring>
#include <mutex>
#include <new>

#include "runtime/core/shared_files.h"

namespace kvl::storage::internal {

namespace {

constexpr const char* kVfsName = "kvl-pagelog";

sqlite3_vfs* g_system = nullptr;  // the file layer beneath
sqlite3_vfs g_vfs;

// A file opened through the layer: the system's file right after it.
struct LoggedFile {
  // Must stay the first member: SQLite hands back a sqlite3_file pointer, which of() casts to the
  // whole struct.
  sqlite3_file base;
  // Points into the same block of memory, which SQLite allocates, so it is closed but never freed
  // here.
  sqlite3_file* real;
  // Owned by this struct: allocated in xOpen and deleted in xClose.
  std::string* log;      // the log's name for a database file, else nullptr
  std::FILE* out;        // the log, open while this file holds the write lock and a copy runs
  bool failed;           // a note could not be written: no mark for this hold
  bool counterWritten;   // the header was written in this hold, with counter
  std::uint32_t counter;
};

LoggedFile* of(sqlite3_file* f) { return reinterpret_cast<LoggedFile*>(f); }
sqlite3_file* real(sqlite3_file* f) { return of(f)->real; }

// Lowest byte first, whatever the machine's own order: 0x1234 in 4 bytes becomes 34 12 00 00.
void put(unsigned char* p, std::uint64_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) p[i] = static_cast<unsigned char>(v >> (8 * i));
}

// The flush after each record hands it to the system before the caller goes on to write the page,
// so another process can read it by then. A failed note does not fail the database write; it only
// silences the rest of this hold, the closing mark included.
void note(LoggedFile* f, std::uint64_t offset, std::uint32_t length, std::uint32_t counter) {
  if (!f->out || f->failed) return;
  unsigned char rec[kPageLogRecord];
  put(rec, offset, 8);
  put(rec + 8, length, 4);
  put(rec + 12, counter, 4);
  if (std::fwrite(rec, sizeof rec, 1, f->out) != 1 || std::fflush(f->out) != 0) f->failed = true;
}

// Ends this hold's notes: its mark when every note was written.
void closeLog(LoggedFile* f) {
  if (!f->out) return;
  // A hold that never wrote the header has no new counter to report and leaves no mark. After a
  // failed note, note() drops this one too.
  if (f->counterWritten) note(f, kCommitMark, 0, f->counter);
  // The size is read while the file is still open, and the removal waits until it is closed,
  // because some systems refuse to delete an open file.
  const bool tooLarge = std::ftell(f->out) > kPageLogLimit;
  std::fclose(f->out);
  f->out = nullptr;
  if (tooLarge) std::remove(f->log->c_str());
}

int xClose(sqlite3_file* f) {
  LoggedFile* p = of(f);
  // Comes before the real close, which gives up the file's locks, so the mark is written while the
  // hold still lasts.
  closeLog(p);
  delete p->log;
  p->log = nullptr;
  return real(f)->pMethods->xClose(real(f));
}

int xRead(sqlite3_file* f, void* buf, int n, sqlite3_int64 off) { return real(f)->pMethods->xRead(real(f), buf, n, off); }

int xWrite(sqlite3_file* f, const void* buf, int n, sqlite3_int64 off) {
  LoggedFile* p = of(f);
  if (p->out) {
    note(p, static_cast<std::uint64_t>(off), static_cast<std::uint32_t>(n), 0);
    // Only a write from offset 0 with at least 28 bytes contains the whole counter. It is stored
    // highest byte first, unlike the log's records: 00 00 01 02 gives 258. A later header write in
    // the same hold replaces the value.
    if (off == 0 && n >= 28) {
      const auto* b = static_cast<const unsigned char*>(buf);
      p->counter = (std::uint32_t{b[24]} << 24) | (std::uint32_t{b[25]} << 16) | (std::uint32_t{b[26]} << 8) | b[27];
      p->counterWritten = true;
    }
  }
  return real(f)->pMethods->xWrite(real(f), buf, n, off);
}

int xTruncate(sqlite3_file* f, sqlite3_int64 size) { return real(f)->pMethods->xTruncate(real(f), size); }
int xSync(sqlite3_file* f, int flags) { return real(f)->pMethods->xSync(real(f), flags); }
int xFileSize(sqlite3_file* f, sqlite3_int64* size) { return real(f)->pMethods->xFileSize(real(f), size); }

int xLock(sqlite3_file* f, int level) {
  const int rc = real(f)->pMethods->xLock(real(f), level);
  LoggedFile* p = of(f);
  // Nothing reaches a database file but under its write lock: a copy that
  // created its log before reading sees every write noted or finished.
  if (rc == SQLITE_OK && level == SQLITE_LOCK_EXCLUSIVE && p->log && !p->out) {
    // This mode opens an existing file and never creates one, so with no copy running out stays
    // null and writes go unnoted.
    p->out = std::fopen(p->log->c_str(), "r+b");
    // When the seek to the end fails, the log stays open but failed blocks every note, so earlier
    // records are not overwritten.
    p->failed = p->out && std::fseek(p->out, 0, SEEK_END) != 0;
    p->counterWritten = false;
  }
  return rc;
}

int xUnlock(sqlite3_file* f, int level) {
  // The mark has to be in the log before the real unlock lets anyone else read the database.
  if (level < SQLITE_LOCK_EXCLUSIVE) closeLog(of(f));
  return real(f)->pMethods->xUnlock(real(f), level);
}

int xCheckReservedLock(sqlite3_file* f, int* out) { return real(f)->pMethods->xCheckReservedLock(real(f), out); }
int xFileControl(sqlite3_file* f, int op, void* arg) { return real(f)->pMethods->xFileControl(real(f), op, arg); }
int xSectorSize(sqlite3_file* f) { return real(f)->pMethods->xSectorSize(real(f)); }
int xDeviceCharacteristics(sqlite3_file* f) { return real(f)->pMethods->xDeviceCharacteristics(real(f)); }

int xShmMap(sqlite3_file* f, int pg, int sz, int extend, void volatile** out) {
  const sqlite3_io_methods* m = real(f)->pMethods;
  // kMethods announces version 3 whatever the system's file supports, so each optional method is
  // checked here before it is called.
  return m->iVersion >= 2 && m->xShmMap ? m->xShmMap(real(f), pg, sz, extend, out) : SQLITE_IOERR_SHMMAP;
}
int xShmLock(sqlite3_file* f, int offset, int n, int flags) {
  const sqlite3_io_methods* m = real(f)->pMethods;
  return m->iVersion >= 2 && m->xShmLock ? m->xShmLock(real(f), offset, n, flags) : SQLITE_IOERR_SHMLOCK;
}
void xShmBarrier(sqlite3_file* f) {
  const sqlite3_io_methods* m = real(f)->pMethods;
  if (m->iVersion >= 2 && m->xShmBarrier) m->xShmBarrier(real(f));
}
int xShmUnmap(sqlite3_file* f, int del) {
  const sqlite3_io_methods* m = real(f)->pMethods;
  return m->iVersion >= 2 && m->xShmUnmap ? m->xShmUnmap(real(f), del) : SQLITE_OK;
}
int xFetch(sqlite3_file* f, sqlite3_int64 off, int n, void** out) {
  const sqlite3_io_methods* m = real(f)->pMethods;
  // A null page with SQLITE_OK tells SQLite that no mapping is available, and it reads through
  // xRead instead.
  if (m->iVersion >= 3 && m->xFetch) return m->xFetch(real(f), off, n, out);
  *out = nullptr;
  return SQLITE_OK;
}
int xUnfetch(sqlite3_file* f, sqlite3_int64 off, void* p) {
  const sqlite3_io_methods* m = real(f)->pMethods;
  return m->iVersion >= 3 && m->xUnfetch ? m->xUnfetch(real(f), off, p) : SQLITE_OK;
}

const sqlite3_io_methods kMethods = {3,          xClose,      xRead,       xWrite,      xTruncate,
                                     xSync,      xFileSize,   xLock,       xUnlock,     xCheckReservedLock,
                                     xFileControl, xSectorSize, xDeviceCharacteristics, xShmMap, xShmLock,
                                     xShmBarrier, xShmUnmap,  xFetch,      xUnfetch};

int xOpen(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags) {
  LoggedFile* p = of(f);
  // This space exists because pageLogVfs adds the system's szOsFile to the size of LoggedFile.
  p->real = reinterpret_cast<sqlite3_file*>(reinterpret_cast<char*>(f) + sizeof(LoggedFile));
  p->log = nullptr;
  p->out = nullptr;
  p->failed = p->counterWritten = false;
  p->counter = 0;
  // A database or journal the open creates is shared with its folder's group.
  int there = 1;
  // Asked before the open, which would itself create the file. If the check fails, the file counts
  // as already there and its sharing is left alone.
  const bool creates = name && (flags & SQLITE_OPEN_CREATE) &&
                       g_system->xAccess(g_system, name, SQLITE_ACCESS_EXISTS, &there) == SQLITE_OK && !there;
  const int rc = g_system->xOpen(g_system, name, p->real, flags, outFlags);
  if (rc != SQLITE_OK || p->real->pMethods == nullptr) {
    // With null methods SQLite does not call xClose on this file; the log name has not been
    // allocated yet at this point.
    p->base.pMethods = nullptr;
    return rc;
  }
  if (creates) os::ShareWithFolder(name);
  // Journals and temporary files get no log name, so xLock never opens a log for them.
  if ((flags & SQLITE_OPEN_MAIN_DB) && name) p->log = new (std::nothrow) std::string(pageLogFile(name));
  p->base.pMethods = &kMethods;
  return rc;
}

int xDelete(sqlite3_vfs*, const char* name, int syncDir) { return g_system->xDelete(g_system, name, syncDir); }
int xAccess(sqlite3_vfs*, const char* name, int flags, int* out) { return g_system->xAccess(g_system, name, flags, out); }
int xFullPathname(sqlite3_vfs*, const char* name, int n, char* out) {
  return g_system->xFullPathname(g_system, name, n, out);
}
void* xDlOpen(sqlite3_vfs*, const char* name) { return g_system->xDlOpen(g_system, name); }
void xDlError(sqlite3_vfs*, int n, char* msg) { g_system->xDlError(g_system, n, msg); }
void (*xDlSym(sqlite3_vfs*, void* h, const char* sym))(void) { return g_system->xDlSym(g_system, h, sym); }
void xDlClose(sqlite3_vfs*, void* h) { g_system->xDlClose(g_system, h); }
int xRandomness(sqlite3_vfs*, int n, char* out) { return g_system->xRandomness(g_system, n, out); }
int xSleep(sqlite3_vfs*, int us) { return g_system->xSleep(g_system, us); }
int xCurrentTime(sqlite3_vfs*, double* t) { return g_system->xCurrentTime(g_system, t); }
int xGetLastError(sqlite3_vfs*, int n, char* out) {
  return g_system->xGetLastError ? g_system->xGetLastError(g_system, n, out) : 0;
}
int xCurrentTimeInt64(sqlite3_vfs*, sqlite3_int64* t) {
  if (g_system->iVersion >= 2 && g_system->xCurrentTimeInt64) return g_system->xCurrentTimeInt64(g_system, t);
  // The older call gives days as a fraction, and a day has 86,400,000 milliseconds: 2440587.5 days
  // become 210866760000000.
  double d = 0;
  const int rc = g_system->xCurrentTime(g_system, &d);
  *t = static_cast<sqlite3_int64>(d * 86400000.0);
  return rc;
}

}  // namespace

const char* pageLogVfs() {
  static std::once_flag once;
  std::call_once(once, [] {
    // Initialization registers the system's file layers, so it precedes the lookup of the default
    // one.
    sqlite3_initialize();
    g_system = sqlite3_vfs_find(nullptr);
    std::memset(&g_vfs, 0, sizeof g_vfs);
    // Version 2 includes xCurrentTimeInt64 but not the system-call methods of version 3, which
    // stay null here.
    g_vfs.iVersion = 2;
    g_vfs.szOsFile = static_cast<int>(sizeof(LoggedFile)) + g_system->szOsFile;
    g_vfs.mxPathname = g_system->mxPathname;
    g_vfs.zName = kVfsName;
    g_vfs.xOpen = xOpen;
    g_vfs.xDelete = xDelete;
    g_vfs.xAccess = xAccess;
    g_vfs.xFullPathname = xFullPathname;
    g_vfs.xDlOpen = xDlOpen;
    g_vfs.xDlError = xDlError;
    g_vfs.xDlSym = xDlSym;
    g_vfs.xDlClose = xDlClose;
    g_vfs.xRandomness = xRandomness;
    g_vfs.xSleep = xSleep;
    g_vfs.xCurrentTime = xCurrentTime;
    g_vfs.xGetLastError = xGetLastError;
    g_vfs.xCurrentTimeInt64 = xCurrentTimeInt64;
    // The 0 keeps the system's layer as the default: only connections that ask for this one by
    // name use it.
    sqlite3_vfs_register(&g_vfs, 0);
  });
  return kVfsName;
}

// For "stock.db" this gives "stock.db-pages". Writers and the copy must pass the same form of the
// name, or they would use different logs.
std::string pageLogFile(const std::string& database) { return database + "-pages"; }

}  // namespace kvl::storage::internal
