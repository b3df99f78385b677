// What a driver settlement pays: the period and its days, the minimum wages
// in force at its end, the base salary, the amounts gathered from its rows
// (credits, charges with and without a note, cash fuel), the commission on
// the freight less the rows' deductions, the IMSS, ISSS and INFONAVIT
// withholdings, the net amount and the loans' totals discounted.
//
// The routines run without a window: the settlement form hands them its
// record, the driver, his type, the traffic settings and the working values
// it keeps (PayValues), one set per open settlement. Every amount is exact
// (Decimal) and brought to its field's places by rounding half away from
// zero, the one rule of every settlement amount. An amount too large for its
// field throws DecimalError to the caller, the field left as it was.
//
// The minimum wages, IMSS, ISSS and INFONAVIT are the settlement mode of
// the withholding computation (withholdings.h), which the tax relation
// shares: a rate row counts for the days of the period its validity covers.
//
// Loans: on termination each open loan's total discounted is summed again
// from its instalments in terminated settlements (the pending instalments
// are offered by the inclusion routines, inclusion.h).
//
// Namespace kvl::settlements.
#pragma once

#include <optional>
#include <utility>
#include <vector>

#include "runtime/core/decimal.h"
#include "tables/driver_catalogs.h"
#include "tables/drivers_routes.h"
#include "tables/traffic_catalogs.h"
#include "tables/trip_movements.h"
#include "tables/trips.h"

namespace kvl::settlements {

using Money = Decimal<11, 2>;

// The values of the settlement being edited that are not stored; all 0 when
// its form opens.
struct PayValues {
  LONG dias = 0;                   // LOC:DIAS, days of the period
  Decimal<7, 2> smdf;              // LOC:SMDF, minimum wage of the D.F. area at the period end
  Decimal<7, 3> vecessm;           // LOC:VECESSM, times the minimum wage (three places, as the type keeps it)
  Decimal<7, 2> smarea;            // LOC:SMAREA, minimum wage of the driver's area at the period end
  Decimal<5, 2> porcomision;       // LOC:PORCOMISION, commission percentage in effect
  Money basecomision;              // LOC:BASECOMISION, freight of the trips without their own commission
  Money comviajes;                 // LOC:COMVIAJES, the trips' own commissions
  Money dedcomision;               // LOC:DEDCOMISION, the rows' commission deductions
  Money total;                     // LOC:TOTAL, net amount to pay
  // The commission deduction of each movement row and each fuel row, as
  // RowDeductions (inclusion.h) takes them from the lists.
  std::vector<Money> movementDeductions, fuelDeductions;
};

// What the routines read and write: the settlement record, the driver, his
// type, the traffic settings and the working values.
struct Pay {
  KVL03900& settlement;
  const KVL03600& driver;
  const KVL03620& driverType;
  KVL03000& settings;
  PayValues& values;
};

// --- Period -------------------------------------------------------------------------
// Days from start to end, both included.
LONG Days(LONG start, LONG end);
// The period a new settlement proposes: from the day after the driver's last
// settled end (the capture date when he has none) to the later of that day
// and the capture date.
std::pair<LONG, LONG> ProposedPeriod(LONG lastEnd, LONG captureDate);
// The settings' commission percentage, replaced by the driver's own when
// both are not 0.
Decimal<5, 2> CommissionPercentage(const KVL03000& settings, const KVL03600& driver);

// --- Minimum wages ------------------------------------------------------------------
// LOC:SMDF, LOC:VECESSM and LOC:SMAREA at the period end (KVL07430 read on
// this thread). Without a wage of the D.F. area SMDF keeps its value; without
// one of the driver's area SMAREA is SMDF.
void ObtieneSalariosMinimos(Pay& pay);

// --- Rows ---------------------------------------------------------------------------
// Sets the credits, charges and cash fuel of the settlement to 0.
void ClearDetailAmounts(KVL03900& settlement);
// A movement paid in cash adds its total to the credits ("Crédito"), the
// charges with a note ("Cargo" requiring one) or those without; one bought on
// credit, or whose concept is missing (null), adds nothing.
void AddMovement(KVL03900& settlement, const KVL03930& movement, const KVL03800* chargeConcept);
// A fuel note paid in cash and not of internal fuel adds its total to the cash fuel.
void AddFuel(KVL03900& settlement, const KVL03940& fuel);
// An advance adds its amount to the credits.
void AddAdvance(KVL03900& settlement, const KVL03950& advance);

// The commission deduction of a movement: its total or its subtotal as the
// concept says, 0 when the concept does not affect the commission, is
// missing, or the movement's trip carries its own commission (the trip read,
// null when it has none or it is missing).
Money MovementDeduction(const KVL03930& movement, const KVL03800* chargeConcept, const KVL03910* trip = nullptr);
// Of a fuel note: its total or subtotal as the settings say, 0 when fuel does
// not affect the commission or the note's trip carries its own commission.
Money FuelDeduction(const KVL03940& fuel, const KVL03000& settings, const KVL03910* trip = nullptr);

// LOC:COMVIAJES and LOC:BASECOMISION from the settlement's trips.
void TripTotals(PayValues& values, const std::vector<KVL03910>& trips);

// --- Amounts ------------------------------------------------------------------------
// LOC:DEDCOMISION, the commission amount and LOC:TOTAL.
void CalculaTotales(Pay& pay);
// The IMSS withholding (KVL07500 and KVL07510 read on this thread), then CalculaTotales.
void CalculaIMSS(Pay& pay);
// The ISSS amount, then CalculaTotales.
void CalculaISSS(Pay& pay);
// The INFONAVIT discount by the driver's credit type (left as it is for
// "Ninguno" or none), then CalculaTotales.
void CalculaINFONAVIT(Pay& pay);
// Reads the traffic settings into pay.settings (kept when there is no
// record), the base salary, then INFONAVIT, ISSS and IMSS.
void CalculaDeducciones(Pay& pay);

// --- Loans --------------------------------------------------------------------------
// Note series of the movements that are loan instalments.
inline constexpr const char* kLoanSeries = "P";

// The total discounted of each loan of the driver dated on or before `end`
// and not paid off: from scratch, the sum of its instalments in terminated
// settlements. Writes the loans that change; the caller holds the
// transaction (KVL03610, KVL03930 and KVL13900 in it). False when a write
// failed (the caller rolls back).
bool LoanTotals(ULONG driver, LONG end);

}  // namespace kvl::settlements
