// The open-trip picker "Selecciona Informe de  Viaje": the trip reports that
// no terminated settlement includes (cancelled, terminated and pre-trip ones
// too: the callers refuse what they must), to charge a trip movement, an
// advance or a fuel note to. Opened with request 4 on the caller's thread; selecting a row
// answers 1, leaves the trip in the KVL03910 buffer and stores its office
// and number in the thread's picked trip; "&Cierra" answers 2 and leaves the
// picked trip as it was.
//
// Namespace kvl.
#pragma once

#include "common/catalog/catalog.h"
#include "runtime/core/str.h"
#include "runtime/core/types.h"

namespace kvl {

// The trip last selected in the picker on this thread (blank and 0 until one is).
struct PickedTrip {
  Str<4> office;
  ULONG number = 0;
};
PickedTrip& PickedTripOfThread();

const catalog::Member& SeleccionDeViajes();
void SeleccionaViajeMovimientos();
// The same picker for the fuel note form ("Selecciona Informe Viaje").
const catalog::Member& SeleccionDeViajesCombustible();
void SeleccionaViajeCombustible();

}  // namespace kvl
