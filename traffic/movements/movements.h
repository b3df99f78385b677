// Trip movements (KVL03930): the charges of a settlement concept against a
// trip report, or against a driver and unit when no trip is named. Their
// list "Movimientos de Viajes", their form and the list's report; and the
// rules the form holds a movement to, callable without a window: the VAT a
// total contains, the note registered once per concept and supplier, the
// operation date inside the trip, the concept's authorised limit, and the
// save that checks trip, note and limit again inside its transaction.
//
// Namespace kvl (procedures), kvl::movements (rules).
#pragma once

#include <cstdint>
#include <string>

#include "runtime/core/decimal.h"
#include "runtime/core/types.h"
#include "tables/driver_catalogs.h"
#include "tables/trip_movements.h"
#include "tables/trips.h"

namespace kvl {

// The list (request 6: view only), its report over the list's print queue,
// and the form (request 1, 2, 3 or 6 on the movement in the MVIA buffer).
void BrowseKVL03930();
void ReporteKVL03930();
void UpdateKVL03930();

namespace movements {

inline constexpr const char* kNotice = "A V I S O";
inline constexpr const char* kWrongDate = "La fecha de operación es incorrecta . . . ";
inline constexpr const char* kWithdrawnUnit = "La unidad esta dada de baja ...";
inline constexpr const char* kPerTon = "Por Tonelada";
inline constexpr const char* kPerKilometre = "Por Kilometro";
inline constexpr const char* kPerDay = "Por Día";
inline constexpr const char* kPerTrip = "Por Viaje";

// The VAT a total holds at a whole-number rate: total − total ÷ (1 + rate ÷
// 100), rounded to cents.
Decimal<11, 2> ContainedVat(const Decimal<11, 2>& total, long rate);

// The percentage of a VAT type (KVL00600); 0 when there is none.
long VatRate(ULONG vatType);
// The rate proposed to a new movement: that of the general VAT type of the
// sales settings (KVL02000); 0 without settings or type.
long GeneralVatRate();

// The note of movement (its folio not 0), when its concept requires a voucher, already
// registered under the same concept and supplier by another movement than
// the one at ownPosition (0: a new movement): "La nota ya esta registrada
// en el viaje " with that movement's trip; blank when it is not.
std::string DuplicateNote(const KVL03930& movement, const KVL03800& chargeConcept, std::int64_t ownPosition);

// The amount the concept allows the movement: the limit per day or per
// trip; times the kilometres of the trip's route; times the tons the trip's
// waybills carry (each waybill's goods counted once). Any other kind, and a
// kilometre or ton limit without a trip, allows 0.
Number AllowedAmount(const KVL03930& movement, const KVL03800& chargeConcept);

// The totals of the concept's other movements that share the limit with
// movement: those of its trip (on its operation day for "Por Día"); without
// a trip, the tripless ones of its driver. The movement at ownPosition is
// not among them, so its stored total is never counted with the new one.
Number Accumulated(const KVL03930& movement, const KVL03800& chargeConcept, std::int64_t ownPosition);

// "Ha excedido el limite autorizado: " and the allowed amount when the
// accumulated totals and the movement's own pass it (equal passes); blank
// when the concept has no limit or it holds.
std::string LimitRefusal(const KVL03930& movement, const KVL03800& chargeConcept, std::int64_t ownPosition);

// The operation date outside the trip (trip as read): before its departure,
// after it while the trip has not arrived, or after its arrival. Blank when
// the movement names no trip or the date holds.
std::string DateRefusal(const KVL03930& movement, const KVL03910& trip);

// What stopped a save: the check that refused it, or a file failure the
// file layer has reported.
struct SaveRefusal {
  enum Kind { None, Trip, Note, Limit, Failed } kind = None;
  std::string text;
};

// Inserts (ownPosition 0) or updates the movement in the MVIA buffer in one
// transaction, the trip, the note and the limit checked again inside it so
// that two stations saving at once cannot both pass them. The trip (its
// number not 0) is held and must take movements as traffic::TripRefusal
// says, on an insert and whenever a change names another trip than the one
// stored (a movement kept on a trip cancelled since stays editable). A
// refusal rolls back and is returned unshown (no box while the tables are
// locked).
SaveRefusal SaveMovement(bool inserting, std::int64_t ownPosition);

}  // namespace movements

}  // namespace kvl
