// Fuel notes (KVL03940): one load of fuel into a unit, bought from a
// supplier or taken from the company's own stock (internal fuel, numbered
// from the traffic settings' counter). The form "Agrega / Modifica /
// Consulta Nota de Combustible", its trip picker, and the rules the form
// holds a note to, callable without a window: the amounts and taxes that
// follow from whichever value was typed, the readings of the unit's notes
// before and after, the duplicate note, and the save that writes the note
// with everything it leads to (the internal counter, the unit's reading, the
// following note, the price history, the voucher it consumes) in one
// transaction.
//
// The save itself is the document kind FuelNoteDocument (fuel_note_document.h).
//
// Namespace kvl (procedures), kvl::fuel (rules).
#pragma once

#include <cstdint>
#include <string>

#include "runtime/abc/files/document.h"
#include "runtime/core/decimal.h"
#include "runtime/core/str.h"
#include "runtime/core/types.h"
#include "tables/trip_movements.h"
#include "tables/trips.h"

namespace kvl {

// The form (request 1, 2, 3 or 6 on the note in the CVIA buffer); its trip
// picker is SeleccionaViajeCombustible (traffic/trip_picker.h).
void UpdateKVL03940();

namespace fuel {

inline constexpr const char* kNotice = "A V I S O";
inline constexpr const char* kCash = "Contado";
inline constexpr const char* kCredit = "Crédito";
inline constexpr const char* kControlNotUpdated = "No se pudo actualizar tabla de control ...";
inline constexpr const char* kUnitsNotUpdated = "No se pudo actualizar tabla de unidades ...";
inline constexpr const char* kVouchersNotUpdated = "No se pudo actualizar tabla de vales de combustible ...";
inline constexpr const char* kFollowingNotUpdated = "No se pudo actualizar la nota siguiente de la unidad ...";
inline constexpr const char* kPriceNotAdded = "No se pudo agregar el precio del combustible ...";
inline constexpr const char* kNothingSaved = "La nota no se grabó . . .";

// The IEPS per litre, in pesos per litre, as the fuel prices hold it.
using PerLitre = Decimal<5, 2>;

// --- Amounts ---------------------------------------------------------------------
// Every result is stored with its field's places; a division by 0 gives 0;
// a result too wide for its field leaves the field as it was. rate is the
// VAT percentage, a whole number.

// net = (total − IEPS) / (1 + rate/100); VAT = total − IEPS − net.
void TaxSplit(KVL03940& note, long rate);
// The total typed: the price (or, without litres, the litres) follows, then
// the IEPS of the litres and the tax split.
void TotalTaken(KVL03940& note, const PerLitre& iepsPerLitre, long rate);
// The litres typed: the price (or, without a total, the total) follows,
// then the IEPS of the litres and the tax split.
void LitresTaken(KVL03940& note, const PerLitre& iepsPerLitre, long rate);
// The price typed: total = litres × price; the taxes stay.
void PriceTaken(KVL03940& note);
// The IEPS amount typed: the IEPS per litre it gives (IEPS ÷ litres), then
// the tax split.
PerLitre IepsTaken(KVL03940& note, long rate);
// The VAT percentage typed: net = total / (1 + rate/100), VAT = total − net
// (the IEPS left out).
void RateTaken(KVL03940& note, long rate);
// The VAT amount typed: it becomes total − net.
void VatTaken(KVL03940& note);
// A reading or the litres changed: yield = (current − previous) ÷ litres.
void YieldTaken(KVL03940& note);

// --- The unit's other notes ------------------------------------------------------
// Read through the alias KVL13940, so the note edited stays in its buffer.
// ownPosition: where the note edited is stored (0: a new note).

// The current reading of the unit's note with the latest operation date on
// or before date (the last stored of that date), other than the own; 0 when
// the unit has none.
Number PreviousReading(ULONG unit, ULONG date, std::int64_t ownPosition);

// Where the unit's note with the earliest operation date on or after date is
// stored (the first stored of that date), other than the own; 0 for none.
std::int64_t FollowingNote(ULONG unit, ULONG date, std::int64_t ownPosition);

// "La nota ya esta registrada el día dd/mm/yyyy ..." when another note than
// the own has the note's supplier number, key, series and folio; blank when
// none has. Checked only for notes that carry a supplier's note (the
// receipt setting) or an internal folio.
std::string DuplicateRefusal(const KVL03940& note, std::int64_t ownPosition);

// "La fecha de operación es incorrecta . . . " when the note names a trip
// and its date is before the trip's departure, after its arrival, or after
// its departure while it has not arrived; blank otherwise.
std::string DateRefusal(const KVL03940& note, const KVL03910& trip);

// The traffic settings' receipt setting and internal folio counter.
struct FuelSettings {
  bool requiresReceipt = false;
  ULONG lastInternalFolio = 0;
};
FuelSettings ReadFuelSettings();

// "El vale está  cancelado  ..." or "El vale está  surtido  ..." for a voucher
// that is no longer open; blank for an open one.
std::string VoucherRefusal(const KVL43940& voucher);

}  // namespace fuel
}  // namespace kvl
