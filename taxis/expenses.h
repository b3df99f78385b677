// Office expenses: a supplier's note recorded against an expense conceptId
// with its subtotal, VAT and total, pending until a cash cut takes it in.
//
// Namespace kvl::taxis.
#pragma once

#include <optional>
#include <string>

#include "runtime/core/decimal.h"
#include "runtime/core/types.h"

namespace kvl::taxis {

// The percentage of the sales settings' general VAT type; 0 when the type
// or the settings are missing.
Number GeneralVat();

// The amounts of a note and which of them was typed last: that one decides
// the others, at 2 places. Typed subtotal: VAT at the rate (when the
// conceptId's amounts carry VAT, else 0) and total = subtotal + VAT. Typed
// VAT: total = subtotal + VAT. Typed total: with VAT, the subtotal and VAT
// it holds at the rate; without, subtotal = total - VAT.
enum class Typed { Subtotal, Vat, Total };
struct NoteAmounts {
  Number subtotal, vat, total;
  friend bool operator==(const NoteAmounts&, const NoteAmounts&) = default;
};
NoteAmounts Recompute(NoteAmounts amounts, Typed typed, bool carriesVat, const Number& rate);

// The conceptId's amounts carry VAT ("¿ Contiene I.V.A.?"); false for 0 or a
// missing conceptId. Reads the conceptId into its buffer (blank when missing).
bool ConceptCarriesVat(ULONG conceptId);

// The cash cut that took the stored expense in; none while it is pending
// or when it is not stored. Reads through a copy: the buffer is kept.
std::optional<ULONG> CutOf(ULONG expense);
std::string CutLockText(ULONG cutDate);

}  // namespace kvl::taxis
