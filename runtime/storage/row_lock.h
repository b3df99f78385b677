// A record read again under the store's row lock inside the thread's
// transaction: until the transaction ends no other station changes it or
// takes the same lock, so what the transaction decides from it (the next
// number of a series, say) stays true until its commit.
//
// Namespace kvl::storage.
#pragma once

#include "runtime/storage/storage.h"

namespace kvl::storage {

// Reads the table's current record again into its buffer, locked for the
// rest of the thread's transaction. SQLite: the transaction's write lock
// already keeps every other writer out, so the record is only read again.
// Server: the row lock the server takes for an update, waited for up to the
// busy time (then the busy text). Fails with NoLogout outside a transaction
// covering the table, NotAvailable without a current record, NotFound when
// the record was deleted meanwhile.
bool lockCurrentRecord(Table& table);

}  // namespace kvl::storage
