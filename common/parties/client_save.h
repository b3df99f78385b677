// What the client form writes beside the client record, as plain functions
// over the record buffers: a test, a process or another window calls them
// inside its own transaction with no window open.
//
// Namespace kvl.
#pragma once

#include <string>

#include "runtime/abc/files/file_manager.h"
#include "runtime/core/decimal.h"
#include "runtime/core/str.h"
#include "runtime/core/types.h"

namespace kvl {

// The client's sales and collection terms and invoicing data.
struct ClientTerms {
  Str<100> fullName;
  BYTE cpac = 0;
  LONG creditDays = 0;
  Decimal<11, 2> creditLimit{}, balance{};
  ULONG priceList = 0, salesCollaborator = 0, discount = 0, addenda = 0, collectionCollaborator = 0;
  BYTE lateInterest = 0;
};

// The client's key as it was read, blank for a new client (a change
// carries its rows to the new key).
struct ClientStoredKey {
  ULONG number = 0;
  Str<6> key;
};

// A write that failed: the table and whether it was a change.
struct ClientWriteFailure {
  FileManager* file = nullptr;
  bool update = false;
};

// The terms stored for the client in CTE (none: zeros); the full name is
// the invoicing name, or the client's name when that is blank.
ClientTerms ReadClientTerms();

// Writes the terms of the client in CTE: its rows found by its key, or by
// `stored` when the key was changed, take the new key; a client without
// rows gets new ones (the invoicing row numbered 1, the balance 0). False on
// the first write that failed (failure names it); nothing is undone here.
bool WriteClientTerms(const ClientTerms& terms, const ClientStoredKey& stored, ClientWriteFailure& failure);

// The settings' last client number, read again now and raised to the
// number of the client in CTE when it is greater and the installation
// numbers its clients and proposes numbers.
bool RaiseClientCounter(ClientWriteFailure& failure);

}  // namespace kvl
