// The states of a trip report, read the same way by every list, picker,
// form and report that filters, colours, guards or refuses trip reports:
//
// - a pre-trip report while TVIA:KVL03931 = 1;
// - arrived when its arrival date TVIA:KVL03916 is not 0;
// - terminated while TVIA:KVL03927 is set, cancelled while TVIA:KVL03926 is set;
// - in a settlement while TVIA:KVL03924 is not 0, and settled once that
//   settlement (KVL03900) has a termination date LIQ:KVL03912.
//
// Namespace kvl::traffic.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "tables/trips.h"

namespace kvl::traffic {

struct TripStates {
  bool preTrip = false;
  bool arrived = false;
  bool terminated = false;
  bool cancelled = false;
  bool inSettlement = false;  // its settlement folio is not 0
  bool settled = false;       // that settlement exists and has a termination date
};

// The states of trip; settlementEnded: the termination date of its
// settlement as stored (0 for none, for a settlement not found, or open).
TripStates StatesOf(const KVL03910& trip, ULONG settlementEnded);

// The states of trip, its settlement read by LIQ:PKID_LIQUIDACION (the LIQ
// buffer is left as it was).
TripStates StatesOf(const KVL03910& trip);

// The colour style of a trip report in the lists: the first that holds of
// cancelled, settled, terminated, arrived; open otherwise.
enum TripStyle { kTripOpen = 1, kTripArrived, kTripTerminated, kTripSettled, kTripCancelled };
TripStyle StyleOf(const TripStates& s);

// The trip lists' "Termina" and "Cancela" after the highlighted trip: both
// disabled while it is in a settlement; else "Cancela" enabled, and
// "Termina" only for a trip arrived and not cancelled, reading "Abre" for a
// terminated one. A list without rows passes no trip (both disabled).
struct TripActions {
  bool terminate = false;
  bool cancel = false;
  bool reopens = false;  // "Termina" reads "Abre"
};
TripActions ActionsOf(const TripStates* highlighted);

// Why a trip list opens a trip only to view it when asked to change or
// delete it, each reason told in turn: "El viaje ya esta liquidado . . . ",
// "El viaje ya esta terminado . . . ", "El viaje ya esta cancelado . . . ";
// none when the request stands.
std::vector<std::string> ChangeRefusals(const TripStates& s);

// Whether a trip can receive a trip movement or an advance: the trip report
// named by office and folio is read into TVIA (PKVIAJE); "" when it exists,
// is not cancelled and is not in a terminated settlement (a terminated trip,
// or one in a settlement still open, passes), else the refusal: "Viaje no
// registrado . . .", "Viaje cancelado . . ." or "Viaje Liquidado . . .".
std::string TripRefusal(std::string_view office, ULONG folio);

}  // namespace kvl::traffic
