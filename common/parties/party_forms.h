// The small forms of the rows a client or a supplier owns: a client's contact
// link (UpdateKVL00110), a supplier's contact link (UpdateKVL00410) and a
// client's classifier line (UpdateKVL00140).
//
// They are opened by the lists inside the client and supplier forms, on the
// same thread, with the request protocol (GLOBALREQUEST 1 insert, 2 change,
// 3 delete, 6 view; GLOBALRESPONSE 1 completed, 2 cancelled), over their
// table's record buffer as the list positioned it (for insert, primed with
// the owner's number and alphanumeric key). Each writes its own row when
// accepted, apart from the owner form's save: a row accepted here stays saved
// whether the owner form is later completed or cancelled.
//
// The list hands the owner's data over first:
//
//   HandPartyOwner({.name = CTE.KVL00102.Get(), .city = CTE.KVL00109});
//   CallWithRequest(Request::Insert, [] { UpdateKVL00110(); });
//
// Namespace kvl.
#pragma once

#include <string>

#include "runtime/core/types.h"

namespace kvl {

// The owner of the row the next form opened on this thread shows.
struct PartyOwner {
  std::string name;  // shown beside the owner's key
  ULONG city = 0;    // client's city: its long-distance code is proposed for a new phone link
};

// Kept per thread until handed again.
void HandPartyOwner(const PartyOwner& owner);
const PartyOwner& HandedPartyOwner();

void UpdateKVL00110();
void UpdateKVL00410();
void UpdateKVL00140();

}  // namespace kvl
