// The receivables settings windows.
//
// Namespace kvl.
#pragma once

#include "runtime/core/types.h"

namespace kvl {

// The form of the receivables settings record, always a change of the one
// record (made with its first values when the table holds none).
void UpdateKVL01000();
// "Fecha de Captura": the receivables capture date alone.
void ActualizaFecha();
// Stores the capture date in the settings record in one transaction (a
// failure told); the running program takes the date in any case. True when
// it was stored.
bool SaveCaptureDate(LONG date);

}  // namespace kvl
