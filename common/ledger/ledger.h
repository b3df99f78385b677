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
// undoes its transaction. A shared row (a balance, a type's last folio) is
// read again for the change inside the transaction, so that no other station
// writes it in between: a station that raised it meanwhile is waited for,
// never a reason to refuse. Namespace kvl::ledger.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "runtime/core/decimal.h"
#include "runtime/core/types.h"
#include "tables/receivables.h"

namespace kvl::ledger {

inline constexpr const char* kBalanceNotSaved = "No se pudo actualizar saldo del cliente . . .";
inline constexpr const char* kMovementNotSaved = "No se pudo actualizar tabla de movimientos de cuentas por cobrar . . . ";
inline constexpr const char* kTypeNotSaved = "No se pudo actualizar tabla de tipos de movimientos . . . ";

enum class Write { Done, Missing, Failed };

// +1 for a nature that is "Cargo" (trailing blanks aside), else -1.
int Sign(std::string_view nature);
// The amount as it counts in the balances under that nature.
Number Signed(const Number& amount, std::string_view nature);

// The movement type into TMCAR for a movement to be numbered from the type's last folio,
// inside the caller's transaction: the type's row is read under its lock,
// kept to the commit, so that no other station takes the same folio.
// Missing: no such type; Failed: the lock was not taken (busy).
Write FetchTypeForNumbering(ULONG type);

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

// --- The movement forms, the applications and the receipts ---------------
//
// Each call below writes one movement's effects on the other rows inside the
// caller's transaction, every row re-read by key and moved by a delta, in
// the order stated by each, and answers the message of the first write that
// failed (none when all were written): the caller then rolls back and shows
// it under kNotice. A row that is not there (client, sales terms, parent,
// type) is skipped, and so is the counter of a type not numbered by
// consecutive folio.

inline constexpr const char* kNotice = "A V I S O";
inline constexpr const char* kClientsNotSaved = "No se pudo actualizar tabla de clientes . . . ";
inline constexpr const char* kParentsNotSaved = "No se pudo actualizar tabla de movimientos padres . . . ";
inline constexpr const char* kChildrenNotSaved = "No se pudo actualizar tabla de movimientos hijos . . . ";
inline constexpr const char* kTypesNotSaved = "No se pudo actualizar tabla de tipos de movimiento . . . ";

// The amounts of a movement as its form keeps them in step. The type's
// switches and the typed values go in; Compute() sets the computed ones.
struct Amounts {
  bool dollars = false;    // the type is in dollars
  bool vat = false;        // the type applies VAT
  bool retention = false;  // retention applies (type, and a parent's client)
  bool cost = false;       // the type keeps a cost
  Number rate;             // pesos per dollar
  Number pesos;            // subtotal in pesos
  Number dollarSubtotal;
  Number vatPercent, vatAmount;
  Number retentionPercent, retentionAmount;
  Number costAmount;
  Number total;        // in pesos
  Number dollarTotal;  // 0 when the rate is 0

  // A dollar type takes its pesos from rate x dollar subtotal; a pesos type
  // (keepRate false) clears rate and dollar subtotal. VAT and retention are
  // computed only while 0 and cleared when they do not apply.
  void Compute(bool keepRate = false);
};

// The exchange difference of a payment of signed amount at rate paid to a
// parent booked at rate booked: the difference (not negative), the amount
// converted to the parent's rate, and whether it is a loss (booked > paid).
// A rate of 0 on either side converts nothing and gives no difference.
struct Exchange {
  Number difference;
  Number converted;
  bool loss = false;
};
Exchange ExchangeDifference(const Number& amount, const Number& booked, const Number& paid);

// The percentage of the receivables' general VAT type: the settings keep
// the type's id (a row of KVL00600, open on the thread), not a percentage.
// 0 when there is no such type. Reads the type into IVA.
ULONG GeneralVatPercent(const KVL01000& settings);

// The settings the effects of a new child read (KVL01000).
struct ExchangeSettings {
  bool on = false;  // "¿ Genera Utilidad o Pérdida Cambiaria ?"
  ULONG lossType = 0;
  ULONG gainType = 0;
};

// The client's date of last charge ("Cargo") or of last credit := date.
std::optional<std::string> StampClient(ULONG client, std::string_view key, std::string_view nature, LONG date);

// The type's stored last folio := folio when the type numbers by consecutive
// folio and folio is above it (the row re-read; never lowered).
std::optional<std::string> RaiseTypeCounter(ULONG type, ULONG folio);

// A new parent (as saved, in parent): client's date, client balance by its
// signed total, its type's counter.
std::optional<std::string> NewParentEffects(const KVL01800& parent, LONG captureDate);

// A new child (as saved, in child): client's date, the exchange-difference
// child when due, parent balance (and days to payment for a monetary credit),
// client balance, its own type's counter. What moved the balances is left in
// moved when given.
std::optional<std::string> NewChildEffects(const KVL01820& child, const ExchangeSettings& settings, LONG captureDate,
                                           Number* moved = nullptr);

// A changed child, signed totals as loaded (before) and as saved (after):
// client's date, parent balance and client balance by after - before, its
// type's counter.
std::optional<std::string> ChangedChildEffects(const KVL01820& child, const Number& before, const Number& after,
                                               LONG captureDate);

// A deleted child of signed total before: parent and client balances lowered
// by it.
std::optional<std::string> DeletedChildEffects(const KVL01820& child, const Number& before);

// A changed parent whose own signed total went from before to after: parent
// balance and client balance by the change, its type's counter.
std::optional<std::string> ChangedParentEffects(const KVL01800& parent, const Number& before, const Number& after);

// A parent about to be deleted: the client balance lowered by the parent's
// balance as re-read now.
std::optional<std::string> DeletedParentEffects(ULONG type, std::string_view series, ULONG folio);

// An amount applied to a parent by a payment, an advance or a receipt:
// parent balance and its client's balance moved by amount (signed).
std::optional<std::string> MoveByApplied(ULONG type, std::string_view series, ULONG folio, const Number& amount);

// The shared rows a batch of many documents raises (client balances, parent
// balances, types' last folios, the sibling system's client balances), kept
// here and written once each, with their sum, by WriteRaised() at the end of
// the batch's transaction: however many documents the batch posts, each such row
// is written once. Meanwhile the buffers show the rows as they will be
// written. WriteRaised() takes the rows in key order (clients, parents,
// sibling clients, types), so two batches never wait for each other in a
// circle. Until then its rows change through the batch alone. A batch
// dropped without WriteRaised() writes none of them.
class Batch {
 public:
  Batch();
  ~Batch();
  Batch(const Batch&) = delete;
  Batch& operator=(const Batch&) = delete;

  // The movement type into TMCAR (false when there is none); its last folio
  // as the batch raised it.
  bool FetchType(ULONG type);
  // As the free FetchTypeForNumbering, the lock taken at the batch's first
  // read of the type; TMCAR's last folio as the batch raised it.
  Write FetchTypeForNumbering(ULONG type);
  // As MoveClientBalance, the balance written at the end. Failed: the
  // balance with the batch's moves no longer fits. VCTE shows the record with
  // the batch's moves.
  Write MoveClientBalance(ULONG client, std::string_view key, const Number& amount);
  // As ParentExists; MPCAR's balance with the batch's moves.
  bool ParentExists(ULONG type, std::string_view series, ULONG folio);
  // As InsertChild: the child is inserted now, its parent's balance moved at
  // the end.
  Write InsertChild(const Number& amount);
  // As RaiseConsecutive, the counter written at the end.
  Write RaiseConsecutive(ULONG folio);
  // The sibling system's client into CTE1, its balance with the batch's moves;
  // false when there is none.
  bool FetchSiblingClient(ULONG client, std::string_view key);
  // Moves the balance of the sibling client in CTE1 by amount (signed).
  Write MoveSiblingBalance(const Number& amount);

  // Writes every row the batch raised; the message of the first write that
  // failed (kBalanceNotSaved, kMovementNotSaved, kTypeNotSaved), none when
  // all were written. The batch holds nothing afterwards.
  std::optional<std::string> WriteRaised();

 private:
  struct Rows;
  std::unique_ptr<Rows> rows_;
};

}  // namespace kvl::ledger
