// Local movements ("Carga", "Descarga") numbered by their office's counter.
//
// - A new movement is offered its office's counter TOFI:KVL03816 + 1.
// - The movement number is unique across all offices (its primary key).
// - Inserting a movement raises its office's counter to its number, never
//   lowers it; the office is read again inside the insert's transaction, so
//   two stations saving at once get distinct numbers and the counter ends at
//   the highest.
//
// No window: the callers show the failures. Namespace kvl::trips.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "common/trips/trips.h"

namespace kvl::trips {

inline constexpr const char* kLoading = "Carga";
inline constexpr const char* kUnloading = "Descarga";

// The office's local-movement counter as stored (0 for no such office).
ULONG OfficeMovementCounter(std::string_view office);
// The number offered to a new movement of the office: its counter + 1.
ULONG ProposedMovementNumber(std::string_view office);
// The id of the first office by id (blank when there is none).
std::string FirstOffice();

// Inside the caller's transaction: the office read again and its movement
// counter raised to number when greater (never lowered). false with
// kOfficeNotSaved.
bool RaiseMovementCounter(std::string_view office, ULONG number, SaveFailure& failure);

// Tables an insert writes, to add to the caller's transaction.
std::vector<FileManager*> LocalMovementFiles();

enum class Numbering {
  AsGiven,      // MPAT:KVL43922 as set; a number taken by any office is refused
  FromCounter,  // the office's counter + 1 read inside the transaction (past a taken number: the highest + 1)
};

// Inside the caller's transaction: inserts the movement in the MPAT buffer
// (numbered as asked) and raises its office's counter to its number. false
// with the insert's failure (duplicate key "Por Movimiento") or
// kOfficeNotSaved; the caller rolls back.
bool InsertLocalMovement(Numbering numbering, SaveFailure& failure);
// The same in a transaction of its own: nothing stored on false.
bool SaveNewLocalMovement(Numbering numbering, SaveFailure& failure);

}  // namespace kvl::trips
