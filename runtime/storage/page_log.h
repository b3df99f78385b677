// The log of the pages written to a database while an online copy of it runs.
//
// Every connection of the storage opens its databases through a file layer
// of its own (pageLogVfs()) that passes everything to the system's, and, while
// a copy of the database runs, notes each write to the database file in the
// copy's log beside it (pageLogFile()): the copy takes the pages written since
// it read them again instead of starting over. The log exists only while a
// copy runs; the copy creates it under the read lock of its first step.
//
// A log begins with 16 bytes of the copy that made it (another copy of the
// same database that finds them changed knows it lost what was noted before)
// and goes on with 16-byte little-endian records {offset (8 bytes),
// length (4), counter (4)}: a write of length bytes at offset, noted before it
// reaches the file; or, with length 0 and offset kCommitMark, the end of one
// writer's hold of the database, noted after all its writes reached the file,
// counter being the change counter it wrote (the header's bytes 24-27). A
// database whose counter moved without its mark was written by someone who
// keeps no log, and the copy starts over.
//
// Namespace kvl::storage::internal.
#pragma once

#include <cstdint>
#include <string>

namespace kvl::storage::internal {

// The name of the file layer every connection of the storage opens with,
// registered on first use.
const char* pageLogVfs();

// The log of database (as the connection names it: sqlite3_db_filename).
std::string pageLogFile(const std::string& database);

inline constexpr std::uint64_t kCommitMark = ~std::uint64_t{0};
inline constexpr std::size_t kPageLogRecord = 16;
// A writer drops a log grown this large: its copy is gone (a copy reads its
// log at every step, and the log of one step stays far below this).
inline constexpr long kPageLogLimit = 64L * 1024 * 1024;

}  // namespace kvl::storage::internal
