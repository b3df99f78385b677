// The driver reports, both printing a queue their caller filled:
//
// ReporteKVL03600, the driver catalog: the entries the driver list put in
// its print queue (identifier, name cut to 50 characters, RFC, IMSS
// number, phone, the state and federal licence expiries), in queue order.
// The list fills its queue with DriverCatalogReport()'s print fields.
//
// ReporteKVL03640, the paperwork of one driver: the lines the driver form
// put in its queue, then "TOTAL DE TRAMITES" with the number of lines (the
// costs are not added up).
//
// Namespace kvl.
#pragma once

#include "common/catalog/catalog.h"

namespace kvl {

const catalog::Member& DriverCatalogReport();
void ReporteKVL03600();

const catalog::Member& DriverPaperworkReport();
void ReporteKVL03640();

}  // namespace kvl
