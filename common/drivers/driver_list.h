// The driver list BrowseKVL03600: the main-menu list of the drivers and the
// driver picker of every other window (request 4).
//
// A main list of the catalog trio over the drivers joined to their city,
// state, reason for leaving, deposit bank, driver type and wage area; tabs
// by identifier, by any part of the name and by the row chosen in each of
// those six catalogs (bank, driver type and wage area only in waybill
// mode); titles, the seventh tab and the driver-type column named after the
// driver noun, the permission option fixed ("Operadores"). Insert, change
// and delete go to the driver form UpdateKVL03600 and the report button to
// ReporteKVL03600, both found by name.
//
// Namespace kvl.
#pragma once

#include <cstddef>

#include <vector>

#include "common/catalog/catalog.h"
#include "runtime/core/types.h"

namespace kvl {

const catalog::Member& Operadores();
// The saved-query entries of every field of the drivers' table, in record order.
const std::vector<catalog::QueryField>& DriverQueryFields();
void BrowseKVL03600();

// The list's print queue, in the order of its entries' values: identifier,
// full name (50 characters), RFC, IMSS number, long-distance code, phone,
// state and federal licence expiry.
enum DriverPrint : std::size_t {
  kDriverPrintId, kDriverPrintName, kDriverPrintRfc, kDriverPrintImss, kDriverPrintArea, kDriverPrintPhone,
  kDriverPrintStateLicence, kDriverPrintFederalLicence,
};

// The style of a driver's row (first match wins): 2 grey with a leaving
// date; 3 red when a licence expiry is set and before the capture date; 4
// purple when one is set and fewer than `warningDays` days after it (the
// capture date itself is 0 days; a warning of 0 days never); else 1 blue.
int DriverRowStyle(LONG leaving, LONG stateExpiry, LONG federalExpiry, LONG captureDate, int warningDays);

}  // namespace kvl
