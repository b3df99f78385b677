// What a bulk shipment computes from its volumes and how it is tied to a
// trip report: freight, shortage, the trailer's capacity, the trip a new
// shipment joins, the commission, and the writes of the trip, its office
// counter and its lines, all inside the shipment's own save transaction.
//
// - A new shipment joins the trip report of its unit departing the same day
//   that carries exactly one "Cargado" line (looked up again inside the
//   save, so a trip that vanished meanwhile makes the save open a new one);
//   without one, a terminated "Cargado" trip is opened at the first office,
//   its number the office's counter + 1 (past a number stored meanwhile) and
//   the counter raised to it.
// - The trip's freight and its "Cargado" line take the difference between
//   the shipment's freight and its freight as loaded (0 for a new one).
// - Trailer one touches the trip's first line that is not "Enlace", trailer
//   two the second; trailer two adds the unit's link trailer on an "Enlace"
//   line when the trip has none.
// - A deleted shipment takes its freight out of its trip and its line.
//
// No window: the form reports the failures. Namespace kvl::shipments.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/abc/files/dictionary.h"
#include "runtime/abc/files/document.h"
#include "runtime/core/decimal.h"
#include "runtime/core/types.h"

namespace kvl::shipments {

// fee × natural departure volume, to cents (rounded).
Decimal<11, 2> FreightOf(const Number& fee, const Number& volume);

// arrival − departure, 0 while the arrival is 0.
Decimal<11, 3> ShortageOf(const Number& departure, const Number& arrival);

// The shortage of the shipment in EMB with its charge (× the product's
// price) and discount (× the shipment's fee), to cents (rounded).
struct Shortage {
  Decimal<11, 3> natural, corrected;
  Decimal<11, 2> amount, discount;
};
Shortage ShortageOfShipment(const Number& price);

// A trailer's capacity text as a whole number: the first run of digits in
// it (commas between digits are thousands separators), its decimals
// dropped; nothing when it holds no digit.
std::optional<long> CapacityOf(std::string_view text);

// The commission of an amount: the route's fee per loaded trip when it is
// not 0, else the drivers' percentage of the amount, to cents.
Decimal<11, 2> CommissionOf(const Number& routeFee, const Number& percent, const Number& amount);

struct TripRef {
  std::string office;
  ULONG folio = 0;
  friend bool operator==(const TripRef&, const TripRef&) = default;
};

// The trip a new shipment of the unit departing on date joins: of the
// unit's trips departing that day, the last (in key order) with exactly
// one "Cargado" line. Nothing for date 0. Reads through AVIA and DVIA.
std::optional<TripRef> CandidateTrip(ULONG unit, LONG date);

// The natural departure volumes of the shipments stored for the unit, the
// date and the trailer number, summed as a whole number (through AEMB).
long LoadedVolume(ULONG unit, LONG date, BYTE trailer);

// The tables the writes below use (for the save's transaction).
std::vector<AccessRef> LinkTables();

// Inside the save's transaction, once the shipment in EMB is written: its
// trip report opened or joined (inserting) or brought up to date, its
// lines written and the link stored in the shipment. false with the notice
// (trips::kOfficeNotSaved, trips::kTripNotSaved) in failure.
bool LinkTrip(bool inserting, const Number& freightAsLoaded, SaveFailure& failure);

// Inside the delete's transaction, the shipment in EMB: its freight taken
// out of its trip and of its line; a line (and an "Enlace" line) that only
// this shipment filled is deleted.
bool UnlinkTrip(SaveFailure& failure);

}  // namespace kvl::shipments
