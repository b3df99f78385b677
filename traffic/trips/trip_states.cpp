/*
 * Reduces a trip record to a TripStates value, from which the row colour, the enabled buttons and
 * the refusals are worked out without going back to the fields. The two-argument StatesOf makes
 * the tests; the other overload first looks up the settlement's termination date and passes it on.
 * TripRefusal fetches the trip into TVIA and then takes that longer path.
 */
#include "traffic/trips/trip_states.h"

#include "runtime/abc/files/fetch.h"
#include "runtime/abc/files/file_manager.h"

namespace kvl::traffic {

TripStates StatesOf(const KVL03910& trip, ULONG settlementEnded) {
  TripStates s;
  s.preTrip = trip.KVL03931 == 1;
  s.arrived = trip.KVL03916 != 0;
  s.terminated = trip.KVL03927 != 0;
  s.cancelled = trip.KVL03926 != 0;
  s.inSettlement = trip.KVL03924 != 0;
  s.settled = s.inSettlement && settlementEnded != 0;
  return s;
}

TripStates StatesOf(const KVL03910& trip) {
  ULONG ended = 0;
  FileManager& settlements = *Access::KVL03900;
  if (trip.KVL03924 != 0 && settlements.UseFile() == Level::Benign) {
    // Fetch overwrites the LIQ buffer, so the copy comes first and the date is taken out before
    // the restore. If the settlement is not found, ended stays 0 and the trip counts as
    // inSettlement but not settled.
    const RecordCopy kept = settlements.SaveBuffer();
    if (Fetch(KVL03900::PKID_LIQUIDACION, trip.KVL03924)) ended = LIQ.KVL03912;
    settlements.RestoreBuffer(kept);
  }
  return StatesOf(trip, ended);
}

TripStyle StyleOf(const TripStates& s) {
  // The order is the priority: a trip both terminated and cancelled gets kTripCancelled.
  if (s.cancelled) return kTripCancelled;
  if (s.settled) return kTripSettled;
  if (s.terminated) return kTripTerminated;
  if (s.arrived) return kTripArrived;
  return kTripOpen;
}

TripActions ActionsOf(const TripStates* highlighted) {
  TripActions a;
  if (highlighted == nullptr || highlighted->inSettlement) return a;
  a.cancel = true;
  a.terminate = highlighted->arrived && !highlighted->cancelled;
  a.reopens = highlighted->terminated;
  return a;
}

std::vector<std::string> ChangeRefusals(const TripStates& s) {
  std::vector<std::string> told;
  if (s.settled) told.emplace_back("El viaje ya esta liquidado . . . ");
  if (s.terminated) told.emplace_back("El viaje ya esta terminado . . . ");
  if (s.cancelled) told.emplace_back("El viaje ya esta cancelado . . . ");
  return told;
}

std::string TripRefusal(std::string_view office, ULONG folio) {
  FileManager& trips = *Access::KVL03910;
  if (trips.UseFile() != Level::Benign || !Fetch(KVL03910::PKVIAJE, office, folio)) return "Viaje no registrado . . .";
  const TripStates s = StatesOf(TVIA);
  if (s.cancelled) return "Viaje cancelado . . .";
  if (s.settled) return "Viaje Liquidado . . .";
  return {};
}

}  // namespace kvl::traffic
