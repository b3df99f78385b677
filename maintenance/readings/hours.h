// Hour-meter readings: the time arithmetic of a reading and the
// equipment's accumulated service hours kept from its readings.
//
// Times are hundredths of a second: hours H and minutes M stand for
// H × 360000 + M × 6000. A reading's elapsed time is its arrival minus its
// departure (both times of one day); its accumulated time is the base it is
// built on, less the elapsed time it had, plus the new elapsed time.
//
// After a reading is saved or deleted (inside that write's transaction) a
// unit's hours are summed again over its readings of the unit kind in key
// order: each reading takes the running total, the unit the whole (written
// once). A trailer takes the accumulated hours of its latest reading.
//
// Namespace kvl::readings.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "runtime/abc/files/document.h"
#include "runtime/core/types.h"

namespace kvl::readings {

// A time or a sum of times, in hundredths of a second.
using Hundredths = std::int64_t;
inline constexpr Hundredths kHour = 360000, kMinute = 6000;

inline constexpr const char* kNotice = "A V I S O";
inline constexpr const char* kUnitsNotWritten = "No se pudo actualizar tabla de Unidades ...";
inline constexpr const char* kReadingsNotWritten = "No se pudo actualizar tabla de Horas ...";
inline constexpr const char* kTrailersNotWritten = "No se pudo actualizar tabla de Remolques ...";

struct HoursAndMinutes {
  ULONG hours = 0, minutes = 0;
};

// H × 360000 + M × 6000.
Hundredths TimeOf(ULONG hours, ULONG minutes);
// Whole hours and remaining whole minutes of a time (0 for a negative one).
HoursAndMinutes Split(Hundredths time);
// Arrival − departure; none when the departure is later than the arrival.
std::optional<Hundredths> Elapsed(ULONG departure, ULONG arrival);
// base − previous elapsed + elapsed, never below 0.
Hundredths Accumulated(Hundredths base, Hundredths previousElapsed, Hundredths elapsed);

// A reading of that kind text is a unit reading (else a trailer reading).
bool IsUnitKind(std::string_view kind);

// Brings the hours of the equipment of that kind and number up to date from
// its stored readings. Inside the caller's transaction over the readings'
// alias, the units and the trailers; false with failure filled (the
// caller undoes the transaction). Equipment that does not exist is left.
bool KeepEquipmentHours(std::string_view kind, ULONG number, SaveFailure& failure);

}  // namespace kvl::readings
