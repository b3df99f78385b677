// Byte locks on a lock file: the operating-system service that the storage's
// record holds and the settings files' writes need (and two the connection
// pool asks: the process's id, which tells a forked child from its parent, and
// whether a file may be written). A lock belongs to the process and vanishes
// when the process ends. Locks of one process never conflict with each other
// (callers keep their own order among threads).
#pragma once

#include <cstdint>
#include <string>

namespace kvl::os {

// Opens (creating it when missing) the lock file; -1 when it cannot be opened.
// The handle stays open until closeLockFile (or the process's end).
std::intptr_t openLockFile(const std::string& path);
// Closes the handle, releasing its locks.
void closeLockFile(std::intptr_t handle);
// Takes the one-byte lock at offset without waiting; false when another
// process holds it.
bool tryLock(std::intptr_t handle, std::uint64_t offset);
void unlock(std::intptr_t handle, std::uint64_t offset);
// True when another process holds the byte lock at offset.
bool lockedByOther(std::intptr_t handle, std::uint64_t offset);
// False when certainly no other process holds any byte lock of the file
// (true when one may).
bool anyLockedByOther(std::intptr_t handle);
// The running process's id.
std::int64_t processId();
// True when this process may write the file or folder at path.
bool canWrite(const std::string& path);

}  // namespace kvl::os
