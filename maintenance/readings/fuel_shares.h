// Fuel consumption shares: each unit's fuel cost over a period shared out
// among its drivers in proportion to their kilometres in the odometer
// readings, each share split into personal and work use.
//
// A unit's kilometres K are the distances (current − previous, a reading
// that runs backwards counting 0) of all its readings in the period,
// whatever their driver, and its fuel F the totals of its fuel notes in the
// period. A driver's amounts are F × km ÷ K, worked out exactly and
// rounded once to cents, half away from zero; K of 0 gives 0. Readings of
// drivers outside the driver range, or of drivers or units that no longer
// exist, count for the unit but make no row.
//
// Namespace kvl::readings.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "runtime/core/decimal.h"
#include "runtime/core/types.h"

namespace kvl::readings {

// Wide enough for a period of many notes.
using Amount = Decimal<15, 2>;

// 0 for a bound means no bound.
struct ShareSelection {
  ULONG driverFrom = 0, driverTo = 0;
  LONG dateFrom = 0, dateTo = 0;
};

// One driver and unit, in driver then unit order: driver, the first 40
// characters of his name, unit, its economic number; personal, work and
// total kilometres; personal, work and total amounts.
struct ShareRow {
  ULONG QIOPERADOR = 0;
  std::string QNOPERADOR;
  ULONG QUOPERADOR = 0;
  std::string QEOPERADOR;
  std::uint64_t QKPOPERADOR = 0, QKTOPERADOR = 0, QKMOPERADOR = 0;
  Amount QTPOPERADOR, QTTOPERADOR, QTOTAL;
};

// The shares of the selection; empty when no driver and unit pair has a
// reading in it.
std::vector<ShareRow> FuelShares(const ShareSelection& s);

// F × km ÷ K rounded once to cents; 0 when K is 0.
Amount ShareOf(const Number& fuel, std::uint64_t km, std::int64_t unitKm);

}  // namespace kvl::readings
