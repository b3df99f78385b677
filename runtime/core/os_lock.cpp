// Byte locks on a lock file (POSIX fcntl locks; LockFileEx on Windows).
#include "runtime/core/os_lock.h"

#ifdef _WIN32
#include <io.h>
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "runtime/core/shared_files.h"
#endif

namespace kvl::os {

#ifdef _WIN32

// The sharing flags let other processes open, rename or delete the file while this handle is open,
// so exclusion comes from the byte locks alone.
std::intptr_t openLockFile(const std::string& path) {
  HANDLE h = CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                         nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  return h == INVALID_HANDLE_VALUE ? -1 : reinterpret_cast<std::intptr_t>(h);
}

void closeLockFile(std::intptr_t handle) { CloseHandle(reinterpret_cast<HANDLE>(handle)); }

// LockFileEx takes the start as two 32-bit halves: offset 0x100000002 gives Offset 2 and
// OffsetHigh 1.
static OVERLAPPED at(std::uint64_t offset) {
  OVERLAPPED ov{};
  ov.Offset = static_cast<DWORD>(offset & 0xFFFFFFFFu);
  ov.OffsetHigh = static_cast<DWORD>(offset >> 32);
  return ov;
}

bool tryLock(std::intptr_t handle, std::uint64_t offset) {
  OVERLAPPED ov = at(offset);
  return LockFileEx(reinterpret_cast<HANDLE>(handle), LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &ov) != 0;
}

void unlock(std::intptr_t handle, std::uint64_t offset) {
  OVERLAPPED ov = at(offset);
  UnlockFileEx(reinterpret_cast<HANDLE>(handle), 0, 1, 0, &ov);
}

// Asks by taking the lock: success means nobody held it, and it is given back at once.
bool lockedByOther(std::intptr_t handle, std::uint64_t offset) {
  if (!tryLock(handle, offset)) return true;
  unlock(handle, offset);
  return false;
}

// The whole range taken at once fails while any byte of it is locked, the
// process's own locks included: those answer "may".
bool anyLockedByOther(std::intptr_t handle) {
  OVERLAPPED ov = at(0);
  if (!LockFileEx(reinterpret_cast<HANDLE>(handle), LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, MAXDWORD,
                  MAXDWORD, &ov))
    return true;
  // The unlock must name exactly the range that was locked, so the start is set afresh to 0 and
  // the same lengths are passed.
  ov = at(0);
  UnlockFileEx(reinterpret_cast<HANDLE>(handle), 0, MAXDWORD, MAXDWORD, &ov);
  return false;
}

std::int64_t processId() { return static_cast<std::int64_t>(GetCurrentProcessId()); }

bool canWrite(const std::string& path) { return _access(path.c_str(), 2) == 0; }

#else

std::intptr_t openLockFile(const std::string& path) {
  int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
  if (fd >= 0 || errno != ENOENT) return fd;
  // A lock file new to its folder is shared by the stations of its group.
  fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, S_IRUSR | S_IWUSR | S_IRGRP | S_IWGRP);
  if (fd >= 0) {
    ShareWithFolder(path);
    return fd;
  }
  // EEXIST means another process made the file between the two opens; that file is opened, and
  // sharing it is left to its maker.
  return errno == EEXIST ? ::open(path.c_str(), O_RDWR | O_CLOEXEC) : -1;
}

// POSIX drops all of a process's locks on a file when any descriptor of it is closed, so closing a
// second handle to the same file also ends locks taken through the first.
void closeLockFile(std::intptr_t handle) { ::close(static_cast<int>(handle)); }

static struct flock at(short type, std::uint64_t offset) {
  struct flock fl{};
  fl.l_type = type;
  fl.l_whence = SEEK_SET;
  fl.l_start = static_cast<off_t>(offset);
  fl.l_len = 1;
  return fl;
}

// Taking a byte this process already holds succeeds again, so true does not keep out another
// thread.
bool tryLock(std::intptr_t handle, std::uint64_t offset) {
  struct flock fl = at(F_WRLCK, offset);
  return ::fcntl(static_cast<int>(handle), F_SETLK, &fl) == 0;
}

void unlock(std::intptr_t handle, std::uint64_t offset) {
  struct flock fl = at(F_UNLCK, offset);
  ::fcntl(static_cast<int>(handle), F_SETLK, &fl);
}

bool lockedByOther(std::intptr_t handle, std::uint64_t offset) {
  struct flock fl = at(F_WRLCK, offset);
  if (::fcntl(static_cast<int>(handle), F_GETLK, &fl) != 0) return false;
  // F_GETLK overwrites fl: the type becomes F_UNLCK when the lock could be had, otherwise it is
  // that of the lock in the way.
  return fl.l_type != F_UNLCK;
}

bool anyLockedByOther(std::intptr_t handle) {
  struct flock fl = at(F_WRLCK, 0);
  fl.l_len = 0;  // the whole file
  // A failed query answers true, since false promises that no other process holds a lock.
  if (::fcntl(static_cast<int>(handle), F_GETLK, &fl) != 0) return true;
  return fl.l_type != F_UNLCK;
}

std::int64_t processId() { return static_cast<std::int64_t>(::getpid()); }

bool canWrite(const std::string& path) { return ::access(path.c_str(), W_OK) == 0; }

#endif

}  // namespace kvl::os
