// The waybill picker of a trip: the documents whose waybill data name the
// trip's unit, driver and route (from the thread's trip context) and that
// no trip holds yet. Opened with request 4; on response 1 the chosen
// document's type and folio are in the trip context (TipoDocto, FolioDocto),
// otherwise those are blank and 0.
//
// Namespace kvl.
#pragma once

#include "common/catalog/catalog.h"

namespace kvl {

const catalog::Member& SeleccionDeCartasPorte();
void SeleccionaCartaPorte();

}  // namespace kvl
