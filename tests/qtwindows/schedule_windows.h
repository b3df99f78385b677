// "Parametros de Horarios" as its callers open it, on two waybills of one
// trip stored first at their fullest (long names and streets, unit, two
// trailers, driver, route, a trip report, a loading): each run on a
// procedure thread of its own.
#pragma once

#include "runtime/core/types.h"

namespace kvl::test {

inline constexpr ULONG kScheduledWaybill = 125000, kSecondScheduledWaybill = 125001;

// The waybill lists' dialog (with the trip group) on the first waybill.
void WaybillSchedule();
// The trip form's dialog on the first waybill, or with `second` not 0 on
// both trailers' waybills.
void TripSchedule(ULONG second);

}  // namespace kvl::test
