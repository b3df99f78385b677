// The unit form UpdateKVL03210: one unit of the fleet (KVL03210) with its
// paperwork lines (KVL03240) and its taxi data (KVL20100), opened by the
// unit list on its thread with request insert, change, delete or view.
//
// Tabs: general data (identity, type, partner, driver, trailers, taxi data,
// notes, insurance policy, technical data), depreciation data with the
// write-off, and paperwork. The unit type sets the fuel type; a driver
// assigned to another unit is refused and cleared, when typed and again
// inside the save, so two stations cannot both give one driver a unit.
// Saving writes, in one transaction, the unit, its lines, its taxi data and,
// while it is written off, the delivery of the unit (its taxi data and the
// open assignments of its driver); a failure anywhere leaves all of it as it
// was. Deleting a unit deletes its taxi data with it and is refused while it
// has paperwork lines. View mode writes nothing.
//
// Namespace kvl.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "tables/taxis.h"
#include "runtime/abc/files/document.h"

namespace kvl {

void UpdateKVL03210();

namespace fleet {

// The title of a unit's paperwork relation: "RELACION DE TRAMITES DE ", the
// unit noun in capitals, a blank and the economic number, both with their
// trailing blanks cut.
std::string UnitPaperworkTitle(std::string_view noun, std::string_view economic);

// The unit's taxi data: rent, taximeter, frequency and both dates all 0.
bool UnitTaxiEmpty(const KVL20100& row);
// The unit's stored row (true), or an empty one for it (false).
bool ReadUnitTaxi(ULONG unit, KVL20100& row);
// Stores the row for the unit: added when it has none (unless it is empty),
// else written over its row, also when everything was cleared.
bool WriteUnitTaxi(ULONG unit, const KVL20100& row, SaveFailure& failure);

// The economic number (trailing blanks cut) of a unit other than `unit`
// whose assigned driver is `driver`; none for driver 0. Reads through the
// alias KVL03220, so the unit being edited stays in its buffer.
std::optional<std::string> UnitOfDriver(ULONG driver, ULONG unit);

inline constexpr const char* kDriverTaken = "El operador ya tiene asignada la unidad ";
inline constexpr const char* kUnitTaxiNotWritten = "No se pudo actualizar tabla de datos adicionales ...";

}  // namespace fleet

}  // namespace kvl
