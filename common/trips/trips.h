// Trips numbered per office, their waybill lines and the waybills they hold,
// kept the one way every trip form keeps them.
//
// - A new trip is offered the office's trip counter + 1.
// - A number already stored for the office is replaced by the highest number
//   stored for it + 1 (one read of the trip key, whatever the number of
//   trips), with TakenTripNumberNotice.
// - Saving a new trip raises the office's counter to its number, never
//   lowers it; the counter is read again inside the save's transaction.
// - A trip carries its waybills in slots (first trailer, second trailer, the
//   link trailer "Enlace", or one single slot); after a save its lines are
//   its slots: each slot's line rewritten in place (the fields the form does
//   not own kept), a line no slot keeps any more deleted, a new slot's line
//   added. The link trailer's line is told apart by its trip type "Enlace".
// - A waybill a trip carries is stamped with the trip's office and number; a
//   waybill the trip no longer carries is freed (blank office, number 0) in
//   the same save; a waybill another trip holds refuses the save.
//
// No window: the callers show the notices. Namespace kvl::trips.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tables/driver_catalogs.h"
#include "tables/trips.h"
#include "runtime/abc/files/document.h"
#include "runtime/core/decimal.h"
#include "runtime/core/types.h"

namespace kvl::trips {

inline constexpr const char* kNotice = "A V I S O";
inline constexpr const char* kOfficeNotSaved = "No se pudo actualizar tabla de oficinas . . . ";
inline constexpr const char* kDocumentNotSaved = "No se pudo actualizar tabla de documentos . . . ";
inline constexpr const char* kLinesNotSaved = "No se pudo actualizar tabla de detalle de viajes . . . ";
inline constexpr const char* kTripNotSaved = "No se pudo actualizar tabla de viajes . . . ";

// Trip types.
inline constexpr const char* kLoaded = "Cargado";
inline constexpr const char* kEmpty = "Vacio";
inline constexpr const char* kToDocument = "Por Documentar";
inline constexpr const char* kLink = "Enlace";  // the link trailer's line

// --- Numbering ---------------------------------------------------------------------

// A counter of the office record: trips KVL03813, local movements KVL03816.
using OfficeCounterField = ULONG KVL03810::*;
// The office's counter as stored (0 for an office that does not exist).
// Reads through the office buffer TOFI.
ULONG OfficeCounter(std::string_view office, OfficeCounterField counter);
// Inside the caller's transaction: the office read again and its counter
// raised to number when that is greater (never lowered). An office that does
// not exist moves nothing. false with kOfficeNotSaved.
bool RaiseOfficeCounter(std::string_view office, OfficeCounterField counter, ULONG number, SaveFailure& failure);

// The number offered to a new trip of an office whose counter is counter.
ULONG ProposedTripNumber(ULONG counter);
// The office's trip counter as stored (0 for an office that does not exist).
// Reads through the office buffer TOFI.
ULONG OfficeTripCounter(std::string_view office);

// When a trip of office with number is stored: the number that replaces it,
// the highest stored for the office + 1. Nothing when the number is free.
// Reads through the trip alias AVIA (the trip being edited is not touched).
std::optional<ULONG> TakenTripNumberReplacement(std::string_view office, ULONG number);
// "El folio ya está registrado:  " office number "| Folio Nuevo:         "
// office replacement: the office in four characters, each number n_6.
std::string TakenTripNumberNotice(std::string_view office, ULONG number, ULONG replacement);

// Inside the caller's transaction: the office read again and its trip
// counter raised to number when that is greater (never lowered). An office
// that does not exist moves nothing. false with kOfficeNotSaved.
bool RaiseTripCounter(std::string_view office, ULONG number, SaveFailure& failure);

// The highest arrival odometer among the trips of the unit (0 when none),
// read through the trip alias AVIA.
ULONG HighestArrivalOdometer(ULONG unit);

// --- Slots and lines ---------------------------------------------------------------

enum class SlotKind { First, Second, Link, Single };

// What a slot's line holds of the form's.
struct TripSlot {
  SlotKind kind = SlotKind::Single;
  std::string docType;  // the waybill (blank, 0: none)
  ULONG folio = 0;
  ULONG trailer = 0;
  std::string tripType;  // the line's trip type ("Enlace" for the link trailer)
  Decimal<11, 2> freight, commission;
  // The further fields of the line a form owns (goods of a pre-trip), set
  // after the ones above.
  std::function<void(KVL03920&)> more{};
};

// The trip's lines in key order (office, number).
std::vector<KVL03920> TripLines(std::string_view office, ULONG trip);
// A stored line with its position, for writing it back (TryReget).
struct StoredLine {
  KVL03920 line;
  std::int64_t position = 0;
};
// The same lines with their positions (the line table in use).
std::vector<StoredLine> TripLinesAt(std::string_view office, ULONG trip);

// The stored lines as the slots read them back: a line whose trip type is
// "Enlace" is the link trailer's (the first one), the other lines are, in
// their order, the first and the second trailer's; lines beyond are not read.
// Without trailers every line fills the single slot and the last one wins.
struct SlotLines {
  std::optional<KVL03920> first, second, link, single;
};
SlotLines SlotsOfLines(const std::vector<KVL03920>& lines, bool trailers);

// The lines a trip has after a save from its slots: with trailers the first,
// second and link slots that have a trailer, in that order; without, the
// single slot alone (always a line, also without a waybill).
std::vector<TripSlot> SlotsToWrite(bool trailers, const TripSlot& first, const TripSlot& second,
                                   const TripSlot& link, const TripSlot& single);

// A waybill's freight in pesos: the subtotal times the exchange rate of a
// dollar document (rate not 0), rounded to cents.
Decimal<11, 2> FreightInPesos(const Number& subtotal, const Number& rate);

// Inside the caller's transaction: the trip's lines that carry the waybill
// become slots, matched and rewritten in place as a trip save matches them
// (fields the slots do not set kept); lines of other waybills untouched.
// false with kLinesNotSaved.
bool WriteWaybillLines(std::string_view office, ULONG trip, std::string_view type, ULONG folio,
                       const std::vector<TripSlot>& slots, SaveFailure& failure);

// --- Waybills ----------------------------------------------------------------------

struct TripKey {
  std::string office;
  ULONG trip = 0;
};
// The trip other than (office, trip) that holds the waybill: the first line
// of another trip that carries it (alias ADVIA), else the trip its stamp
// names when that is another stored trip. Nothing when it is free or held by
// (office, trip) alone.
std::optional<TripKey> WaybillHolder(std::string_view type, ULONG folio, std::string_view office, ULONG trip);
// "La Carta Porte esta asignada al viaje " office (clipped) number n_6 " . . . "
std::string WaybillHeldNotice(const TripKey& holder);

// --- Saving ------------------------------------------------------------------------

struct TripSave {
  bool inserting = false;       // a new trip: its office's counter is raised
  std::vector<TripSlot> lines;  // SlotsToWrite
  // A new trip: the number its form offered (the office's counter + 1, or
  // the replacement of a taken one), kept by the save; any other number was
  // typed by hand. None: every number counts as typed.
  ULONG* offeredNumber = nullptr;
};

// The tables the save writes and reads besides the trip report's (a form
// gives them to its save's transaction).
std::vector<FileManager*> TripSaveFiles();

// Inside the caller's transaction, once the trip report in TVIA is written:
// the office counter (new trips), the waybills no line holds any more freed,
// every line's waybill checked free of other trips and stamped, then the
// lines written from the slots. false with the notice in failure (the
// caller undoes the whole save).
bool WriteTripSave(const TripSave& save, SaveFailure& failure);

// The whole save in one transaction: the trip report in TVIA inserted (new)
// or written over the stored one of its key, then WriteTripSave. Nothing is
// stored when it answers false. writeHeader, when given, writes the trip
// report in its place (a form's own write).
//
// A new trip takes its number first, under its office's counter lock: a
// number stored meanwhile is replaced by the highest of the office + 1, in
// TVIA without a word when the form offered it; a number typed by hand is
// refused with TakenTripNumberNotice (caption kNotice), its replacement
// offered and left in TVIA for the form to show.
bool SaveTrip(const TripSave& save, SaveFailure& failure,
              const std::function<bool(SaveFailure&)>& writeHeader = {});

// The termination: the stored trip of office and number marked terminated.
// false with kTripNotSaved.
bool TerminateTrip(std::string_view office, ULONG trip, SaveFailure& failure);

}  // namespace kvl::trips
