// Pre-trip reports: trip reports (KVL03910 with KVL03931 = 1) recorded before
// their waybill exists. Their list terminates, re-opens, cancels and
// reactivates them and has their waybill made; their form captures the goods
// of each trailer and prices the trailers from the route's fees.
//
// Namespace kvl (procedures), kvl::pretrip (rules).
#pragma once

#include <string>
#include <string_view>

#include "runtime/core/decimal.h"
#include "runtime/core/types.h"

namespace kvl {

// The pre-trip list (request 6: view only) and the pre-trip form (request
// 1, 2, 3 or 6 on the trip in the KVL03910 buffer).
void BrowseKVL03910Previo();
void UpdateKVL03910Previo();

namespace pretrip {

inline constexpr const char* kNotice = "A V I S O";
inline constexpr const char* kConfirm = "CONFIRMACION";
inline constexpr const char* kAskWaybill = "¿ Desea generar el documento ?";
inline constexpr const char* kDocumentsFailed = "No se pudo actualiza tabla de documentos ...";
inline constexpr const char* kTripFailed = "No se pudo actualizar tabla de viajes . . . ";

// What "Termina" and "Cancela" write: the state the user confirmed.
enum class TripState { Terminated, Open, Cancelled, Reactivated };

inline constexpr const char* kTripGone = "El viaje ya no está registrado: otro usuario lo eliminó . . . ";
// The refusal of a trip put into a settlement after the list was drawn.
std::string InSettlement(ULONG settlement);

// Writes the confirmed state into the trip, re-read inside one transaction
// (whatever another station stored meanwhile, the flag becomes the state
// asked for). Cancelling a trip not cancelled yet also frees the waybills
// stamped with it and deletes its waybill lines, in the same transaction: a
// failure leaves everything as it was. Reactivating restores nothing.
// False (reported) when nothing was written: also for a trip no longer
// there (kTripGone) or found in a settlement (InSettlement).
bool WriteTripState(std::string_view office, ULONG number, TripState state);

// The waybill form on this thread with request 1 for the trip (GLO:OFICINA,
// GLO:INFORME): the form links the new waybill to the trip when it saves it.
// The request is withdrawn when the form returns, whatever it answered, and
// GLOBALRESPONSE is left as it was.
void GenerateWaybill(std::string_view office, ULONG number);

// The trip's identification in the list's questions: the office without its
// trailing blanks and the number in six positions ("MTY    42").
std::string TripName(std::string_view office, ULONG number);

// --- The fees of a pre-trip report --------------------------------------------------
// One trailer slot as the fees see it.
struct FeeSlot {
  ULONG trailer = 0;
  std::string type;  // "Cargado", "Vacio" or blank
  std::string serie;
  ULONG folio = 0;
  std::string party;
  Decimal<11, 2> freight, commission;
  bool goodsEnabled = false;  // its type and goods fields take input
};
struct Fees {
  FeeSlot first, second;
  Decimal<11, 2> freight, commission;  // of the unit without trailers
  std::string feeKind;                 // fee type of the goods without trailers
};
// The route's fees per trip: loaded RUTA:KVL03411, empty RUTA:KVL03410.
struct RouteFees {
  Decimal<11, 2> loaded, empty;
};
// Prices the slots from the route's fees per trip only: a loaded trailer
// earns the loaded fee, any other the empty fee (its waybill and freight
// cleared); a slot without trailer is emptied. A unit without trailers
// keeps its own freight and commission and zeroes the slots'.
void ApplyFees(Fees& fees, bool requiresTrailers, std::string_view tripType, const RouteFees& route);
// The trip's totals: the slots' and the unit's own.
Decimal<11, 2> FreightTotal(const Fees& fees);
Decimal<11, 2> CommissionTotal(const Fees& fees);

}  // namespace pretrip

}  // namespace kvl
