// The receivables ledger rules every writer of receivable movements keeps:
// posting and cancelling documents, the movement forms, receipts, the
// integrity review and the movement import.
//
// - A movement counts with its amount when its type's nature is "Cargo",
//   with the negated amount otherwise.
// - The client's balance (KVL00120) moves by every movement written; a
//   client without a sales-terms record keeps none.
// - A parent movement (KVL01800) keeps its own balance: its signed total plus
//   the signed totals of its children; a child (KVL01820) written moves its
//   parent's balance in the same transaction.
// - A movement type numbered by consecutive folio keeps its last folio; the
//   counter is raised to a folio written above it, never lowered.
//
// Every call works on the calling thread's buffers inside the caller's
// transaction (it must take part with the tables written) and shows
// nothing: the caller reports a failure with the message given here and
// undoes its transaction. Namespace kvl::ledger.
#pragma once

#include <string_view>

#include "runtime/core/decimal.h"
#include "runtime/core/types.h"

namespace kvl::ledger {

inline constexpr const char* kBalanceNotSaved = "No se pudo actualizar saldo del cliente . . .";
inline constexpr const char* kMovementNotSaved = "No se pudo actualizar tabla de movimientos de cuentas por cobrar . . . ";
inline constexpr const char* kTypeNotSaved = "No se pudo actualizar tabla de tipos de movimientos . . . ";

enum class Write { Done, Missing, Failed };

// +1 for a nature that is "Cargo" (trailing blanks aside), else -1.
int Sign(std::string_view nature);
// The amount as it counts in the balances under that nature.
Number Signed(const Number& amount, std::string_view nature);

// The movement type into TMCAR; false when there is none.
bool FetchType(ULONG type);

// The folio a new movement of the type in TMCAR takes when it numbers by
// consecutive folio (its last folio + 1); 0 when it does not.
ULONG NextConsecutive();

// Raises the last consecutive folio of the type in TMCAR to folio when that
// is higher and the type numbers by consecutive folio. Done also when nothing
// had to change; Failed when the write failed.
Write RaiseConsecutive(ULONG folio);

// Moves the client's balance by amount (already signed). Missing: the client
// has no sales-terms record and nothing moved. VCTE holds the record after.
Write MoveClientBalance(ULONG client, std::string_view key, const Number& amount);

// A parent movement with that key is stored (read into MPCAR).
bool ParentExists(ULONG type, std::string_view series, ULONG folio);

// Inserts the parent movement in MPCAR (its balance already set).
Write InsertParent();

// Inserts the child movement in MHCAR and moves its parent's balance by
// amount (already signed). Missing: the parent is not stored, nothing was
// written. MPCAR holds the parent after.
Write InsertChild(const Number& amount);

}  // namespace kvl::ledger
