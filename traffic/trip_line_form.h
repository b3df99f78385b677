// The form of one trip waybill line (KVL03920) of the trip in the thread's
// trip context: the waybill the trip carries, the trailer it travels on, its
// freight and the driver's fee for it. A caller sets the context and, for a
// change or a view, positions the line; request 1, 2 or 6.
//
// Namespace kvl.
#pragma once

#include <string>

#include "common/catalog/catalog.h"
#include "runtime/core/decimal.h"

namespace kvl {

const catalog::Member& DetalleDeViajes();
void UpdateKVL03920();

// The fee of a line: the route's fee when it has one, otherwise the
// freight's share at the commission percentage, to 2 places.
Decimal<11, 2> LineFee(const Decimal<11, 2>& routeFee, const Decimal<11, 2>& freight, const Decimal<5, 2>& percentage);

}  // namespace kvl
