// The reports of the units and trailers, each printing a queue its caller
// filled:
//
// ReporteKVL03210, the units: the entries the unit list put in its print
// queue, a written-off unit's box "B" ticked, the trailers under
// "Remolques" (one, link, two) and the policy under "Póliza"; then, in
// bold, the active units, the written-off ones and the count of units.
// ReporteKVL03310, the trailers: the entries the trailer list put in its
// queue, the policy under "Póliza".
// ReporteKVL03240 and ReporteKVL03340, the paperwork of one unit or one
// trailer (nothing calls the trailer's).
//
// Namespace kvl.
#pragma once

#include <cstddef>

#include "common/catalog/catalog.h"

namespace kvl {

const catalog::Member& UnitCatalogReport();
void ReporteKVL03210();
const catalog::Member& UnitPaperworkReport();
void ReporteKVL03240();

const catalog::Member& TrailerCatalogReport();
void ReporteKVL03310();
const catalog::Member& TrailerPaperworkReport();
void ReporteKVL03340();

// The units' print queue, in the order of its entries' values: id,
// economic number, year, make, plates, driver (40 characters), the economic
// numbers of trailer one, trailer two and the link trailer, policy number,
// policy expiry, 1 when written off, 1 when active.
enum UnitPrint : std::size_t {
  kUnitPrintId, kUnitPrintNumber, kUnitPrintYear, kUnitPrintMake, kUnitPrintPlates, kUnitPrintDriver,
  kUnitPrintTrailerOne, kUnitPrintTrailerTwo, kUnitPrintLink, kUnitPrintPolicy, kUnitPrintExpiry,
  kUnitPrintWrittenOff, kUnitPrintActive,
};

}  // namespace kvl
