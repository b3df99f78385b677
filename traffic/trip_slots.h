// The waybill slots of the trip report form and their freight and driver
// commissions, without a window: three trailer slots (first, second, the link
// trailer "Enlace") for a unit that requires trailers, one single slot
// otherwise. The form binds its controls to these values and enables them as
// the flags say.
//
// Commissions. A slot's commission is the first of three pairs that is not
// 0 — the driver's percentages, the route's values, the traffic settings'
// general percentages — each pair giving its full ("FULL") value before its
// single one; full values count only on a double trip (both trailers), and
// the percentages count 0 while fuel or a settlement concept affects the
// driver's commission. A route value up to 10 is a rate per unit of goods:
// value × 100 × the quantity of the waybill's first goods line. The single
// slot takes the driver's single percentage, then the route's loaded value,
// then the general single percentage. Every amount is brought to 2 places by
// RoundMoney.
//
// Namespace kvl::traffic.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "common/trips/trips.h"
#include "tables/drivers_routes.h"
#include "tables/traffic_catalogs.h"
#include "tables/trips.h"
#include "tables/units.h"
#include "runtime/core/decimal.h"
#include "runtime/core/str.h"

namespace kvl::traffic {

using Money = Decimal<11, 2>;
using Quantity = Decimal<11, 3>;

inline constexpr const char* kOneTrailerLoaded = "Por lo menos un remolque deber ir cargado ...";
inline constexpr const char* kWaybillMissing = "La Carta Porte no esta registrada . . . ";

// The one rounding of every amount and product: half away from zero to 2
// places.
Money RoundMoney(const Number& amount);

// A route value greater than 10 is used as it is; one of 10 or less is a rate:
// value × 100 × quantity.
Number RouteCandidate(const Number& value, const Number& quantity);

// The freight of a waybill: its subtotal × its exchange rate (× 1 for a peso
// document, rate 0).
Money WaybillFreight(const Number& subtotal, const Number& rate);

struct CommissionRates {
  Number emptySingle, emptyFull;    // the route's commissions of an empty trip
  Number loadedSingle, loadedFull;  // of a loaded trip
  Number driverSingle, driverFull;  // the driver's percentages
  Number generalSingle, generalFull;  // the traffic settings' percentages
  bool percentagesOff = false;      // fuel or a settlement concept affects commission
};
// The rates of the route, driver and settings in the thread's RUTA, TOPE and
// CTRA buffers (a missing record counts 0).
CommissionRates RatesOf(const KVL03400& route, const KVL03600& driver, const KVL03000& settings, bool percentagesOff);

// The trailer slot's commission.
Money TrailerCommission(std::string_view slotTripType, const Number& freight, const Number& quantity, bool isDouble,
                        const CommissionRates& rates);
// The single slot's commission.
Money SingleCommission(std::string_view tripType, const Number& freight, const Number& quantity,
                       const CommissionRates& rates);

// "¿ Combustible Afecta Comisión ?" of the settings, or any settlement
// concept that affects the driver's commission.
bool PercentagesOff(const KVL03000& settings);

// --- Slots ---------------------------------------------------------------------------

struct TrailerSlot {
  Str<20> TIPO;   // the slot's trip type
  Str<4> SERIE;   // its waybill
  ULONG FOLIO = 0;
  ULONG REM = 0;  // its trailer
  Str<20> TXTREM;
  Str<40> TXTCTE;
  Money FLE, COM;
  Quantity QTY;  // of the waybill's first goods line
  bool typeOn = false, docOn = false, comOn = false;  // controls enabled
  bool Free() const { return SERIE.Clip().empty() && FOLIO == 0; }
  void ClearWaybill();
};

struct SingleSlot {
  Str<4> SERIE;
  ULONG FOLIO = 0;
  Str<40> TXTCLIENTE;
  Money FLETE, COMISION;
  Quantity QTY;
  bool docOn = true;
};

struct TripSlots {
  TrailerSlot uno, dos;
  ULONG REMENLACE = 0;
  Str<20> TXTREMENLACE;
  SingleSlot single;
  bool trailers = false;  // the unit requires trailers: the trailer groups show
};

enum class Slot { Single, First, Second };

// The stored lines of the trip read into the slots.
void LoadSlots(TripSlots& slots, const std::vector<KVL03920>& lines, bool trailers);
// The lines the slots make (common/trips SlotsToWrite).
std::vector<trips::TripSlot> SlotLines(const TripSlots& slots, std::string_view tripType);

// The unit applied to the slots (UNI holds it; a blank one for none): only
// trailer ids of 0 take the unit's; a unit without trailers clears them.
// validate checks a trailer id
// (ValidaClave in the form) and answers the id kept; describe gives its text.
struct TrailerLookUp {
  std::function<ULONG(ULONG)> validate;
  std::function<std::string(ULONG)> describe;
};
void ApplyUnit(TripSlots& slots, const KVL03210& unit, std::string_view tripType, const TrailerLookUp& lookUp);
// The trailer texts again.
void DescribeTrailers(TripSlots& slots, const TrailerLookUp& lookUp);

// The route's fees set in the slots.
void SetRouteFees(TripSlots& slots, std::string_view tripType, const CommissionRates& rates);
// The trip's type passed on to the slots.
void TripTypeChanged(TripSlots& slots, std::string_view tripType);
// A trailer slot's trip type changed: the notice when a loaded trip would
// carry no loaded trailer (nothing else changes then).
std::optional<std::string> TrailerTypeChanged(TripSlots& slots, Slot slot, std::string_view tripType);
// The trailer commission rule over both trailer slots.
void TrailerCommissions(TripSlots& slots, const CommissionRates& rates);

// The trip a waybill is compared with.
struct TripOfSlots {
  std::string office;
  ULONG trip = 0;
  ULONG route = 0, unit = 0, driver = 0;
  std::string routeText, unitText, driverText;  // in the refusals
  std::string tripType;
};
// The waybill typed or picked into the slot (its type and folio are in the
// slot): checked against the trip, then priced. A refusal answers its notice
// with the slot's folio 0.
std::optional<std::string> TakeWaybill(TripSlots& slots, Slot slot, const TripOfSlots& trip,
                                       const CommissionRates& rates, const TrailerLookUp& lookUp);

// Totals of the slots.
Money FreightTotal(const TripSlots& slots);
Money CommissionTotal(const TripSlots& slots);

}  // namespace kvl::traffic
