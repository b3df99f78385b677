// The unit list BrowseKVL03210: the main-menu list of the fleet units and
// the unit picker of every other window (request 4).
//
// A main list of the catalog trio over the units joined to their unit type,
// driver, partner and insurer; tabs by identifier, by any part of the
// economic number or the plates, and by the row chosen in each of those
// four catalogs; titles, tabs, buttons and headings named after the unit,
// driver and partner nouns, the permission option fixed ("Unidades"); rows
// coloured by the write-off and the policy expiry. Insert, change and delete
// go to the unit form UpdateKVL03210 and the report button to
// ReporteKVL03210, both found by name.
//
// Namespace kvl.
#pragma once

#include <vector>

#include "common/catalog/catalog.h"
#include "runtime/core/types.h"

namespace kvl {

const catalog::Member& Unidades();
// The saved-query entries of the units' own fields (UNI:), in record order.
const std::vector<catalog::QueryField>& UnitQueryFields();
void BrowseKVL03210();

// The style of a unit's row (first match wins): grey when written off; red
// when its policy expiry is set and before the capture date; purple when
// set and fewer than `warningDays` days after it (the capture date itself
// is 0 days; a warning of 0 days never); else blue.
int UnitRowStyle(LONG writtenOff, LONG policyExpiry, LONG captureDate, int warningDays);

}  // namespace kvl
