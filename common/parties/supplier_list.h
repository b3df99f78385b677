// The supplier list BrowseKVL00400 (also the supplier picker, request 4).
//
// Built like the client list: a main list of the catalog trio with tabs by
// number or alphanumeric key (the one the supplier settings use), by name,
// and by the supplier-address city, state or country or the reason for
// leaving chosen in their pickers; the contact links of the highlighted
// supplier under the list. Its report is the client report ReporteKVL00100
// over the same print queue. Insert, change and delete go to the supplier
// form UpdateKVL00400, found by name when it is needed.
//
// Namespace kvl.
#pragma once

#include "common/catalog/catalog.h"

namespace kvl {

const catalog::Member& Proveedores();
void BrowseKVL00400();

}  // namespace kvl
