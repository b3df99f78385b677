// Idle connections kept for the next thread that opens the same database:
// a thread's connections return here when its session ends, so a procedure's
// new thread need not open the file and read its schema again.
#pragma once

#include <memory>
#include <string>

#include "runtime/storage/session.h"

namespace kvl::storage::internal::pool {

// An idle connection to file opened read-only or not as readOnly says, or
// nullptr. A connection whose file was removed or replaced since is closed,
// never handed out.
std::unique_ptr<Connection> take(const std::string& file, bool readOnly);

// Keeps c for a later take when it is clean: outside a transaction, nothing
// attached (detached here), no statement but its own (statements in progress
// are reset). Otherwise, or when the pool is full, c is closed.
void give(const std::string& file, std::unique_ptr<Connection> c);

}  // namespace kvl::storage::internal::pool
