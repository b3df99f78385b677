// The trip form's schedule dialogs "Parametros de Horarios", on the waybills
// the thread's traffic::ModValues() name (TDOCTO/FDOCTO, and TDOCTO2/FDOCTO2
// for the two-waybill one). Also registered by name.
#pragma once

namespace kvl {
void ParametrosHorariosDocto();
void ParametrosHorariosViaje();
}  // namespace kvl
