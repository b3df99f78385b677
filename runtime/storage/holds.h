// Record holds of the process: a table of holds by thread, backed by byte locks
// on the folder's lock file against other processes.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>

namespace kvl::storage::holds {

// Holds record pos of table in the database whose lock file is lockFile,
// waiting until deadline while another thread or process holds it. A thread
// may hold the same record more than once (each acquire wants a release).
// False when the wait ran out; accessFailed is set when the lock file cannot
// be used.
bool acquire(const std::string& lockFile, const std::string& table, std::int64_t pos,
             std::chrono::steady_clock::time_point deadline, bool& accessFailed);
void release(const std::string& lockFile, const std::string& table, std::int64_t pos);
// True when another thread or process holds the record.
bool heldByOther(const std::string& lockFile, const std::string& table, std::int64_t pos);
// False when certainly no other thread or process holds a record of table
// (true when one may): a write of many records then need not ask for each.
bool anyHeldByOther(const std::string& lockFile, const std::string& table);

}  // namespace kvl::storage::holds
