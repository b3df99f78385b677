// What the driver form writes besides the driver and his paperwork: his
// taxi and guarantor data (one KVL20400 row), and, while he has a leaving
// date, the delivery date of the units he drives (their KVL20100 row) and
// his open assignments of those units (KVL20500). Callable without a window:
// the form calls the writes inside its save's one transaction, so any
// failure undoes the driver, his lines and all of these.
//
// Namespace kvl::drivers.
#pragma once

#include <string>

#include "tables/taxis.h"
#include "runtime/abc/files/document.h"

namespace kvl::drivers {

// Nothing entered: savings fund, rent days, amounts, guarantor's texts,
// city, state, postal code, long-distance code and phone all 0 or blank
// (the days of absence do not count).
bool TaxiDataEmpty(const KVL20400& row);

// The driver's stored row (true), or a new one (false) with the savings
// fund ticked and the rent days the taxi settings charge.
bool ReadTaxiData(ULONG driver, KVL20400& row);

// Stores the row for the driver: inserted when he has none (unless it is
// empty), else written over his row, also when everything was cleared.
bool WriteTaxiData(ULONG driver, const KVL20400& row, SaveFailure& failure);

// The unit is delivered back on `date`: its taxi-data row (KVL20100) takes
// the date as its delivery date (a row holding only the unit and the date
// is made when it has none), and the unit's assignments to `driver` still
// open (KVL20500, no delivery date) are delivered on that date for
// `reason`. Assignments of other drivers and those delivered already stay
// as they are. Used by the driver's leaving and the unit's write-off.
bool DeliverUnit(ULONG unit, ULONG driver, LONG date, ULONG reason, SaveFailure& failure);

// For every unit whose assigned driver he is: the unit is delivered on the
// leaving date for his reason for leaving (DeliverUnit).
bool CloseUnitsOfLeavingDriver(ULONG driver, LONG leaving, ULONG reason, SaveFailure& failure);

// Texts of the failures.
inline constexpr const char* kUnitsNotWritten = "No se pudo actualizar la tabla de unidades ...";
inline constexpr const char* kAssignmentsNotWritten = "No se pudo actualizar la tabla de asignaciones ...";
inline constexpr const char* kTaxiDataNotWritten = "No se pudo actualizar la tabla de datos adicionales ...";
inline constexpr const char* kNotice = "A V I S O";

}  // namespace kvl::drivers
