// The sibling synchronisation window "Sincronización de Información", its four
// copy workers, and the settlement folio change "Cambia Folio de
// Liquidaciones".
//
// Namespace kvl.
#pragma once

#include "runtime/core/types.h"
#include "utilities/sync/sibling_copy.h"

namespace kvl {

void SincronizaInformacion();
void SincronizaClientes();
void SincronizaProvee();
void SincronizaActivos();
void SincronizaRefacciones();
void CambiaLiquidaciones();

namespace sync {

// The replace flags, shared by the window and the workers: they keep their
// values from one opening of the window to the next in a run of the program.
struct ReplaceFlags {
  BYTE clientes = 0, provee = 0, refac = 0, activos = 0;
};
ReplaceFlags& Replace();

// What the last worker run on this thread left.
const Outcome& LastOutcome();

}  // namespace sync
}  // namespace kvl
