// Posting supplier notes to the sibling payables system (AfectaNotas).
//
// Three kinds of note: the fuel notes and the trip movements that a driver
// settlement holds, and the delivered work orders of an outside supplier.
// Each note not yet posted gets one supplier movement (SBD0900), moves its
// supplier's balance (SBD0100) and, when paid in cash, gets its payment
// application (SBD0910) too; its posting mark then keeps the movement type,
// so that no later run posts it again.
//
// One run is one transaction over the notes' and the payables' tables,
// begun within a second. Each note is read again under its row lock before
// it is weighed, so two stations never post one twice. The first write that
// fails undoes the whole run; the run's message is shown once the
// transaction is over.
//
// Namespace kvl::noteposting (the run and its parts), kvl (the window).
#pragma once

#include <string>
#include <string_view>

#include "runtime/core/decimal.h"
#include "runtime/core/types.h"

namespace kvl::noteposting {

inline constexpr const char* kNotice = "A V I S O";
inline constexpr const char* kDone = "Proceso Terminado ...";
inline constexpr const char* kNothingPosted = "No se afectó ninguna nota . . . ";
inline constexpr const char* kNotBegun =
    "No se pudo iniciar la afectación: otra estación ocupa las tablas; intente más tarde . . . ";
inline constexpr const char* kTablesMissing = "No se pudieron abrir las tablas de cuentas por pagar . . . ";
inline constexpr const char* kMovementNotSaved =
    "No se pudo grabar el movimiento del proveedor en cuentas por pagar . . . ";
inline constexpr const char* kPaymentNotSaved = "No se pudo grabar el pago de la nota en cuentas por pagar . . . ";
inline constexpr const char* kBalanceNotSaved =
    "No se pudo actualizar el saldo del proveedor en cuentas por pagar . . . ";
inline constexpr const char* kNoteNotSaved = "No se pudo marcar la nota como afectada . . . ";
inline constexpr const char* kNotSaved = "No se pudo grabar la afectación de notas . . . ";

// A payables movement type below this raises the supplier's balance; this
// one and above lower it.
inline constexpr ULONG kFirstLoweringType = 501;

// The kinds of note a run posts.
struct Kinds {
  bool fuel = false;
  bool expenses = false;
  bool workOrders = false;
};

struct Options {
  int waitSeconds = 1;  // for the transaction to begin
};

struct Outcome {
  bool kept = true;    // false: the run wrote nothing (undone or never begun)
  int fuel = 0;        // notes posted of each kind (0 when not kept)
  int expenses = 0;
  int workOrders = 0;
  std::string failure;  // why nothing was kept
  std::string note;     // the note whose write undid the run (empty: none)
};

// The amounts a note posts: total, VAT and base, and whether the 10 % VAT
// columns take them.
struct Amounts {
  Number total, vat, base;
  bool tenPercent = false;
};
// A fuel note or trip movement: the base given, or total less VAT when none
// is; taxed at 10 % when a tenth of the base is the VAT exactly.
Amounts NoteAmounts(const Number& total, const Number& vat, const Number& base);
// A work order: its cost with the supplier's VAT percentage added, rounded
// to cents; taxed at 10 % when that percentage is 10.
Amounts WorkOrderAmounts(const Number& cost, const Number& percentage);

// A payables description: the prefix and the folio right-aligned in six.
std::string Description(std::string_view prefix, ULONG folio);

// The change a movement of that type makes to the supplier's balance.
Number BalanceChange(ULONG type, const Number& amount);

// Posts every note of the kinds chosen that qualifies.
Outcome Post(const Kinds& kinds, const Options& options = {});

}  // namespace kvl::noteposting

namespace kvl {

// "Afectación de Notas": the kinds to post, one run, its message, closed.
void AfectaNotas();

}  // namespace kvl
