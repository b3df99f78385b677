// The meter readings of the fleet: the hour-meter readings list, report and
// form (which keep each unit's and trailer's accumulated service hours),
// the odometer readings list, report and form, and the fuel consumption
// report that shares each unit's fuel cost among its drivers by the
// odometer readings' kilometres.
//
// Namespace kvl.
#pragma once

#include "common/catalog/catalog.h"

namespace kvl {

void BrowseKVL09720();
void ReporteKVL09720();
void UpdateKVL09720();

void BrowseKVL09700();
void ReporteKVL09700();
void UpdateKVL09700();

void ParametrosConsumos();
void ReporteConsumos();

namespace readings {

// The declarations of the two lists (with their reports and forms).
const catalog::Member& HorasDeServicio();
const catalog::Member& Kilometrajes();

// Deletes the reading in the record buffer after the confirmation, bringing
// its equipment's hours up to date in the same transaction; true when
// deleted.
bool DeleteHourReading();

}  // namespace readings

}  // namespace kvl
