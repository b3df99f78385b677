// The trailer list BrowseKVL03310: the main-menu list of the trailers and
// the trailer picker of every other window (request 4).
//
// A main list of the catalog trio over the trailers joined to their
// trailer type, partner and insurer; tabs by identifier, by any part of the
// economic number or the plates, and by the row chosen in each of those
// three catalogs; titles, tabs, buttons and headings named after the
// trailer and partner nouns, the permission option fixed ("Remolques"); a
// written-off trailer drawn in grey. Insert, change and delete go to the
// trailer form UpdateKVL03310 and the report button to ReporteKVL03310,
// both found by name.
//
// Namespace kvl.
#pragma once

#include "common/catalog/catalog.h"

namespace kvl {

const catalog::Member& Remolques();
void BrowseKVL03310();

}  // namespace kvl
