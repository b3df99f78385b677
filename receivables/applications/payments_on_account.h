// The application of one payment received from a client over that client's
// open parent movements: the documents listed, the amount proposed for a
// row, and the payment children written with their effects in one
// transaction.
//
// The listed rows are the caller's own, held in memory (a KVL01850 record
// each); no table file is shared with another window.
//
// Namespace kvl::applications.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/core/decimal.h"
#include "runtime/core/types.h"
#include "tables/collections.h"

namespace kvl::applications {

// The payment as the window's header holds it. The key the installation does
// not use is 0 or blank.
struct Payment {
  ULONG client = 0;
  std::string key;
  ULONG type = 0;       // the child movement type written
  bool dollars = false;  // the type is in dollars: amount and listed balances in dollars
  Number rate;          // pesos per dollar of the payment
  Number amount;        // the payment
  std::string description;
  LONG date = 0;        // process date
  Number vatPercent;    // the general VAT percentage
};

// The client's parent movements with a positive balance, dated on or before
// the payment's date and, for a dollar payment, with a total in dollars; in
// the order they were stored. The balance shown is in dollars at the
// document's own rate for a dollar payment (0 for a rate of 0).
std::vector<KVL01850> OpenDocuments(const Payment& payment);

// The amount proposed when a row's amount is edited: the smaller of its
// balance and the remainder while the remainder is positive, else 0.
Number Proposal(const KVL01850& row, const Number& remainder);

// The general VAT percentage: that of the VAT type the receivables settings
// name, 0 when there is none.
Number GeneralVat();

// The exchange difference of an amount applied at the payment's rate to a
// document booked at its own rate (rates not 0): dollars paid, or pesos
// converted at the payment's rate. gain when the document's rate is below
// the payment's.
struct Difference {
  Number amount;
  bool gain = false;
};
Difference ExchangeOf(const Number& applied, bool dollars, const Number& paidRate, const Number& bookedRate);

// Writes one payment child per row with an amount (and its exchange
// difference child), lowers each parent's balance and the client's in one
// transaction; a document no longer stored is skipped. The message of the
// first failure, everything undone, none when all was committed.
std::optional<std::string> Apply(const std::vector<KVL01850>& rows, const Payment& payment);

inline constexpr const char* kChildNotSaved = "No se pudo actualizar la tabla de movimientos hijos ...";
inline constexpr const char* kDifferenceNotSaved = "No se pudo actualizar tabla de movimientos hijos . . . ";
inline constexpr const char* kParentNotSaved = "No se pudo actualizar tabla de movimientos padres . . . ";
inline constexpr const char* kClientNotSaved = "No se pudo actualizar tabla de Clientes . . . ";
inline constexpr const char* kTypeNotSaved = "No se pudo actualizar tabla de tipos de movimiento . . . ";
inline constexpr const char* kNotBegun = "No se pudo iniciar la transacción; intente de nuevo . . . ";
inline constexpr const char* kNotCommitted = "No se pudo guardar la aplicación; no se registró ningún movimiento . . . ";

}  // namespace kvl::applications
