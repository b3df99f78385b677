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

// --- The save --------------------------------------------------------------------
// The note in CVIA's buffer written in one transaction with what it leads
// to. Before the note is written the settings record is held (saves of
// notes wait for each other), the duplicate note and the imported voucher's
// state are checked again as stored; after it: the internal counter raised
// to the note's folio (never lowered), the unit's last reading and yield
// when the note's reading passes it, the unit's following note's previous
// reading and yield, a fuel price from the note's date when its price
// differs from the latest one before, and the imported voucher filled. Any
// failure undoes the whole save.
class FuelNoteDocument {
 public:
  FuelNoteDocument();
  FuelNoteDocument(const FuelNoteDocument&) = delete;
  FuelNoteDocument& operator=(const FuelNoteDocument&) = delete;

  const DocumentTables& Tables() const { return tables_; }

  // What the form keeps beside the note: the voucher imported (blank and 0:
  // none), the IEPS per litre, where the note is stored (0: a new one).
  Str<4> voucherOffice;
  ULONG voucherFolio = 0;
  PerLitre iepsPerLitre;
  std::int64_t ownPosition = 0;

  // After a save stopped by a check: its refusal, unshown (the caller shows
  // it once everything is undone), and whether it was the duplicate note.
  const std::string& Refusal() const { return refusal_; }
  bool RefusedDuplicate() const { return duplicate_; }
  void ClearRefusal() {
    refusal_.clear();
    duplicate_ = false;
  }

  // Saves the note without a window (a batch, a test): true when committed.
  bool Save(SaveFailure& failure);

 private:
  bool Before(SaveFailure& failure);
  bool Within(SaveFailure& failure);

  DocumentTables tables_;
  std::string refusal_;
  bool duplicate_ = false;
};

}  // namespace fuel
}  // namespace kvl
