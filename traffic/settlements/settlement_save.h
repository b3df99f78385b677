// What the settlement form writes beside the stamps: the folio it takes
// before its first stamp, the settlement saved with the folio counter, the
// driver's last settlement and his loans' totals, the release of a new
// settlement abandoned, the stamps of a change abandoned put back as they
// were opened, and a settlement deleted with its rows freed. Each one is
// one transaction: a failure undoes all of it and is told in a box.
//
// Folios: a new settlement raises the counter (CTRA:KVL03003) to its folio
// in a transaction of its own before it stamps anything, so that two
// stations never stamp one folio; the counter is never lowered. A folio
// taken so and then abandoned is not used again. Rows stamped by a form
// that ended without its release (the program stopped) keep the folio of a
// settlement that does not exist: no other settlement takes them until
// ReleaseAbandoned is run for that folio.
//
// Namespace kvl::settlements.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "runtime/core/types.h"
#include "traffic/settlements/inclusion.h"

namespace kvl::settlements {

inline constexpr const char* kNothingSaved = "No se guardó la liquidación: no se grabó ningún cambio.";
inline constexpr const char* kSettingsFailed = "No se pudo actualizar archivo de control . . .";
inline constexpr const char* kDriverFailed = "No se pudo actualizar archivo de operadores ...";
inline constexpr const char* kLoanTotalsFailed = "No se pudo actualizar tabla de préstamos ...";
inline constexpr const char* kRecordFailed = "No se pudo actualizar tabla de liquidaciones ...";
inline constexpr const char* kFolioFailed = "No se pudo reservar el folio de la liquidación ...";
inline constexpr const char* kReleaseFailed = "No se pudo liberar la liquidación: no se modificó ningún registro.";

// "El operador tiene la liquidación " + folio + " pendiente ...".
std::string OpenSettlementNotice(ULONG folio);
// The driver's open settlement (termination date 0) other than folio; 0 when none.
ULONG OpenSettlementOf(ULONG driver, ULONG folio);

// The folio a new settlement stamps: the proposed one, or the counter + 1
// when another station took it meanwhile (or a settlement holds it); the
// counter is raised to it. 0 when it could not be written (told).
ULONG ReserveFolio(ULONG proposed);

// The rows that carry a folio, by table, at one moment (row positions).
struct Stamped {
  std::vector<std::int64_t> trips, movements, fuel, advances;
};
Stamped StampedRows(ULONG folio);
// The loan instalment movements (series "P", no trip) carrying folio.
std::vector<std::int64_t> Instalments(ULONG folio);

// Saves the settlement in the LIQ buffer, as its form completes it: insert
// (refused when the driver has another open settlement, checked again
// inside the transaction) or change of the current record; the counter
// raised to its folio; for a terminated settlement the driver's last
// settlement and end date (never moved back) and his loans' totals. True
// once committed; otherwise nothing was written and the box said why.
bool SaveSettlement(bool inserting);

// The instalments the form inserted (positions) that still carry folio
// dated on end, the settlement's new period end: an instalment left on an
// old end would stay out of the period and its loan be offered again.
bool RedateInstalments(ULONG folio, const std::vector<std::int64_t>& insertedInstalments, ULONG end);

// A new settlement abandoned: every row carrying folio freed, and the
// instalments the form inserted (positions) deleted.
bool ReleaseAbandoned(ULONG folio, const std::vector<std::int64_t>& insertedInstalments);

// A change abandoned: the rows carrying folio become those of opened again
// (one taken meanwhile by another settlement is left to it), and the
// instalments the form inserted deleted.
bool RestoreStamps(ULONG folio, const Stamped& opened, const std::vector<std::int64_t>& insertedInstalments);

// Deletes the settlement in the LIQ buffer (its current record) with its
// rows freed, after the standard question. Answers the form's response.
int DeleteSettlement();

}  // namespace kvl::settlements
