// The receivable movement forms: the parent movement capture
// (UpdateKVL01800), the classifier values of a parent movement
// (UpdateKVL01840), the child movement capture (UpdateKVL01820) and the
// picker of a client's parent movements (SelectKVL01800).
//
// The classifier form is opened on its opener's thread with the request
// protocol (GLOBALREQUEST 1 insert, 2 change, 3 delete, 6 view;
// GLOBALRESPONSE 1 completed, 2 cancelled) over CMOV as the opener's list
// positioned it. The opener hands over the movement it works on first; every
// row the form opens takes that movement:
//
//   HandParentMovement({.type = 3, .series = "A", .folio = 12});
//   CallWithRequest(Request::Insert, [] { UpdateKVL01840(); });
//
// An opener that writes the rows with a save of its own hands them over
// too: the form then edits CMOV alone, writes nothing, and refuses a row
// that repeats the movement and classifier type of another of them.
//
// Namespace kvl.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "runtime/core/decimal.h"
#include "runtime/core/types.h"
#include "tables/receivables.h"

namespace kvl {

// The parent movement a window works on.
struct ParentMovement {
  ULONG type = 0;
  std::string series;
  ULONG folio = 0;
};

// Kept per thread until handed again; rows null: the form writes the table.
void HandParentMovement(const ParentMovement& movement, const std::vector<KVL01840>* rows = nullptr);
const ParentMovement& HandedParentMovement();

void UpdateKVL01840();
void UpdateKVL01800();

// The client whose parent movements the picker SelectKVL01800 lists, kept
// per thread: the opener hands over its own client before it calls it
// (request 4; response 1 with the movement in MPCAR). SelectKVL01800Anticipos
// lists only the client's advances (of advanceType) with a balance.
struct PickerClient {
  ULONG number = 0;
  std::string key;
  ULONG advanceType = 0;
};
void HandPickerClient(const PickerClient& client);
void SelectKVL01800();
void SelectKVL01800Anticipos();

// The capture of a new child movement applied to a parent of a client.
void UpdateKVL01820();

// The change (request 2), view (6) or deletion (3) of the child movement in
// MHCAR as its opener's list positioned it. After a change or deletion that
// moved its parent, the parent balance it stored is taken once with
// TakeStoredParentBalance() on the opener's thread; none otherwise.
void UpdateKVL01820CambiosyBajas();
std::optional<Number> TakeStoredParentBalance();

// The change (request 2) or deletion (3) of the parent movement in MPCAR as
// its opener positioned it.
void UpdateKVL01800CambiosyBajas();

}  // namespace kvl
