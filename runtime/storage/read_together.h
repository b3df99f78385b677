// Several reads of a thread under one read lock of their database.
//
// Namespace kvl::storage.
#pragma once

#include <memory>
#include <span>

#include "runtime/storage/storage.h"

namespace kvl::storage {

namespace internal {
class ReadScope;
}

// While it lives, this thread's reads of the tables given share one read lock
// of their database instead of taking it (and checking the file) for every
// read: a list's page with the look-ups of its rows. It does nothing when the
// tables are not all of one database (holding one while waiting for another
// could wait on a writer that waits for it) or when the database takes part
// in the thread's transaction (its reads share that). Another station's commit
// to the database waits until it ends: keep inside it reads only, never a
// write, a transaction or a wait for the user.
class ReadTogether {
 public:
  explicit ReadTogether(std::span<Table* const> tables);
  ~ReadTogether();
  ReadTogether(const ReadTogether&) = delete;
  ReadTogether& operator=(const ReadTogether&) = delete;
  // The reads share a read transaction of their own.
  bool began() const;

 private:
  std::unique_ptr<internal::ReadScope> read_;
};

// While it lives, this thread's opens of tables check each stored table
// under one read lock of its database instead of one for every table (the
// tables of a window as it opens). The lock ends with it, at a failed open
// (before its message), before a write or a transaction, and when an open
// goes to another database. The tables the opens make (a new company's) are
// made in one write of their database, committed when it ends, at a failed
// open (before its message), before a transaction and when an open goes to
// another database; another station's write waits for that commit. Keep
// inside it only opens of tables.
class OpenTogether {
 public:
  OpenTogether();
  ~OpenTogether();
  OpenTogether(const OpenTogether&) = delete;
  OpenTogether& operator=(const OpenTogether&) = delete;
};

}  // namespace kvl::storage
