// Byte locks on a lock file: the one operating-system service the record holds
// need (and two the connection pool asks: the process's id, which tells a forked
// child from its parent, and whether a file may be written). A lock belongs to the process and vanishes when the process ends. Locks
// of one process never conflict with each other (the holds keep their own
// table for threads).
#pragma once

#include <cstdint>
#include <string>

namespace kvl::storage::os {

// Opens (creating it when missing) the lock file; -1 when it cannot be opened.
// The handle stays open until the process ends.
std::intptr_t openLockFile(const std::string& path);
// Takes the one-byte lock at offset without waiting; false when another
// process holds it.
bool tryLock(std::intptr_t handle, std::uint64_t offset);
void unlock(std::intptr_t handle, std::uint64_t offset);
// True when another process holds the byte lock at offset.
bool lockedByOther(std::intptr_t handle, std::uint64_t offset);
// The running process's id.
std::int64_t processId();
// True when this process may write the file or folder at path.
bool canWrite(const std::string& path);

}  // namespace kvl::storage::os
