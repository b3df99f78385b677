// The income receipts: a payment received from one client, spread over the
// client's open parent movements as receipt lines (KVL01910), each line with
// an amount posted as child movements (KVL01820) carrying the receipt's id.
//
// A receipt is posted only when its form is accepted, and then afresh: the
// child movements a previous posting wrote are taken back out of the ledger
// (parent and client balances raised by each child's total, the child
// deleted) and the lines as they now stand are posted, in one transaction,
// so that a failure anywhere leaves the receipt, its children and the
// balances as they were. Opening or cancelling the form writes nothing of
// this.
//
// Each call answers the message of the first write that failed, none when
// all were written; the caller shows it under ledger::kNotice.
//
// Namespace kvl::receipts.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "runtime/core/decimal.h"
#include "runtime/core/types.h"
#include "tables/collections.h"

namespace kvl::receipts {

inline constexpr const char* kParentsNotSaved = "No se pudo actualizar tabla de Movimientos . . . ";
inline constexpr const char* kChildrenNotSaved = "No se pudo actualizar la tabla de movimientos hijos ...";
inline constexpr const char* kClientsNotSaved = "No se pudo actualizar tabla de Clientes . . . ";
inline constexpr const char* kLinesNotSaved = "No se pudo actualizar la tabla de detalle de ingresos ...";
inline constexpr const char* kNotBegun = "No se pudo iniciar la transacción, intente de nuevo ...";
// Followed by the database's reason: a line, movement or client the receipt's writes could not read.
inline constexpr const char* kNotRead = "No se pudieron leer todos los datos del ingreso, no se modificó nada: ";

// The lines the receipt lacks: one for each parent movement of its client
// (number and key) with a balance above 0 and an operation date not after
// the receipt's that none of kept names, in the order the client's
// movements were stored; a line keeps the parent's date and balance.
std::vector<KVL01910> OpenLines(const KVL01900& receipt, const std::vector<KVL01910>& kept);

// Adds to the receipt a line for each parent movement of its client (number
// and key) with a balance above 0 and an operation date not after the
// receipt's, that has no line of the receipt yet, in the order the client's
// movements were stored; the line keeps the parent's date and balance. All
// or none are added, in one transaction.
std::optional<std::string> AddOpenMovements(const KVL01900& receipt);

// The sum of the payments of the receipt's lines (credit notes aside).
Number Applied(ULONG id);

// The stored receipt id: its previous children taken out and its lines
// posted. A line with neither payment nor credit note is deleted; a line
// that names no parent movement of the receipt's client is left unposted.
std::optional<std::string> Post(ULONG id);

// The stored receipt id deleted with its lines, its children taken out of
// the ledger first.
std::optional<std::string> Remove(ULONG id);

}  // namespace kvl::receipts
