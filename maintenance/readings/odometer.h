// The odometer reading's rules: the previous kilometres proposed from the
// unit's readings, the split of the distance into work and personal
// kilometres, and the month names of the list's month tab.
//
// Namespace kvl::readings.
#pragma once

#include <array>
#include <string>

#include "runtime/core/types.h"

namespace kvl::readings {

// "Enero" … "Diciembre", October spelt "Ocubre" as the list shows it.
const std::array<std::string, 12>& MonthNames();

// The greatest current km among the unit's readings, whatever their dates
// (0 when it has none).
ULONG GreatestReading(ULONG unit);

struct Kilometres {
  ULONG previous = 0, current = 0, work = 0, personal = 0;
};
// The rule of each field as it is accepted, D being current − previous:
// false sends the cursor back to the field.
// Current: below the previous km both parts become 0 and it is refused;
// else with both parts 0 the work km becomes D.
bool CurrentTaken(Kilometres& k);
// Work above D: personal 0, refused; else personal = D − work.
bool WorkTaken(Kilometres& k);
// Personal above D: work 0, refused; else work = D − personal.
bool PersonalTaken(Kilometres& k);
// The three in turn as the form completes; true leaves work + personal = D.
bool SplitCompleted(Kilometres& k);

}  // namespace kvl::readings
