// Record holds: threads of this process in a table, other processes through
// byte locks of the lock file (which vanish with their process).
#include "runtime/storage/holds.h"

#include <map>
#include <mutex>
#include <thread>

#include "runtime/core/os_lock.h"

namespace kvl::storage::holds {

namespace {

// One thread's hold on a record. count is how many acquires still await their release; handle and
// offset keep the exact byte locked, so the last release unlocks that one.
struct Entry {
  std::thread::id owner;
  int count = 0;
  std::intptr_t handle = -1;
  std::uint64_t offset = 0;
};

// mutex guards both maps. Lock files stay open once in handles, so every hold on a file shares one
// handle.
struct State {
  std::mutex mutex;
  std::map<std::string, Entry> held;             // by file, table and position
  std::map<std::string, std::intptr_t> handles;  // lock files by path
};

State& state() {
  static State* s = new State;  // never destroyed: holds live until the process ends
  return *s;
}

// The closing line break after the table lets anyHeldByOther search by prefix without "KVL1" also
// matching "KVL10".
std::string keyOf(const std::string& file, const std::string& table, std::int64_t pos) {
  return file + '\n' + table + '\n' + std::to_string(pos);
}

// A byte of the lock file per record (FNV-1a of table and position), kept
// below 2^62 so every platform's file offsets reach it.
std::uint64_t offsetOf(const std::string& table, std::int64_t pos) {
  std::uint64_t h = 1469598103934665603ull;
  auto mix = [&](unsigned char c) { h = (h ^ c) * 1099511628211ull; };
  for (char c : table) mix(static_cast<unsigned char>(c));
  // Ends the name, so its last characters and the position's first bytes cannot run together.
  mix(0);
  for (int i = 0; i < 8; ++i) mix(static_cast<unsigned char>(static_cast<std::uint64_t>(pos) >> (8 * i)));
  // The low bit is forced on, so byte 0 is never used: 6 and 7 both give 7.
  return (h & 0x3FFFFFFFFFFFFFFFull) | 1;
}

// The caller holds s.mutex. A failed open is not remembered, so the next call tries again.
std::intptr_t handleOf(State& s, const std::string& file) {
  auto it = s.handles.find(file);
  if (it != s.handles.end()) return it->second;
  std::intptr_t h = os::openLockFile(file);
  if (h != -1) s.handles.emplace(file, h);
  return h;
}

}  // namespace

bool acquire(const std::string& lockFile, const std::string& table, std::int64_t pos,
             std::chrono::steady_clock::time_point deadline, bool& accessFailed) {
  accessFailed = false;
  State& s = state();
  const std::string key = keyOf(lockFile, table, pos);
  const auto me = std::this_thread::get_id();
  for (;;) {
    {
      // Locked for one attempt only: the sleep below runs without it, or the owner could not get
      // in to release.
      std::lock_guard lock(s.mutex);
      auto it = s.held.find(key);
      if (it != s.held.end() && it->second.owner == me) {
        ++it->second.count;
        return true;
      }
      if (it == s.held.end()) {
        std::intptr_t h = handleOf(s, lockFile);
        if (h == -1) {
          accessFailed = true;
          return false;
        }
        std::uint64_t off = offsetOf(table, pos);
        if (os::tryLock(h, off)) {
          s.held.emplace(key, Entry{me, 1, h, off});
          return true;
        }
      }
    }
    // Tested after the attempt, so a deadline already past still gets one try. With 50 ms to wait,
    // tries fall at about 0, 20, 40 and 60 ms.
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

void release(const std::string& lockFile, const std::string& table, std::int64_t pos) {
  State& s = state();
  std::lock_guard lock(s.mutex);
  auto it = s.held.find(keyOf(lockFile, table, pos));
  if (it == s.held.end() || it->second.owner != std::this_thread::get_id()) return;
  // After two acquires the first release leaves count at 1 and the byte stays locked.
  if (--it->second.count > 0) return;
  os::unlock(it->second.handle, it->second.offset);
  s.held.erase(it);
}

bool heldByOther(const std::string& lockFile, const std::string& table, std::int64_t pos) {
  State& s = state();
  std::lock_guard lock(s.mutex);
  auto it = s.held.find(keyOf(lockFile, table, pos));
  // The process's own table decides first; the lock file is asked only about records no thread
  // here holds.
  if (it != s.held.end()) return it->second.owner != std::this_thread::get_id();
  std::intptr_t h = handleOf(s, lockFile);
  if (h == -1) return false;
  return os::lockedByOther(h, offsetOf(table, pos));
}

bool anyHeldByOther(const std::string& lockFile, const std::string& table) {
  State& s = state();
  std::lock_guard lock(s.mutex);
  const std::string prefix = lockFile + '\n' + table + '\n';
  const auto me = std::this_thread::get_id();
  for (auto it = s.held.lower_bound(prefix); it != s.held.end() && it->first.starts_with(prefix); ++it)
    if (it->second.owner != me) return true;
  std::intptr_t h = handleOf(s, lockFile);
  if (h == -1) return false;
  // Asks about the whole file, so another process's hold in a different table also answers true.
  return os::anyLockedByOther(h);
}

}  // namespace kvl::storage::holds
