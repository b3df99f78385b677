// The catalogs of the fleet: each one's list (also its picker, request 4),
// report and form.
//
// Namespace kvl.
#pragma once

#include "common/catalog/catalog.h"

namespace kvl {

// Unit types (KVL03200), shown with their fuel type.
const catalog::Member& TiposDeUnidades();
void BrowseKVL03200();
void ReporteKVL03200();
void UpdateKVL03200();

// Trailer types (KVL03300).
const catalog::Member& TiposDeRemolques();
void BrowseKVL03300();
void ReporteKVL03300();
void UpdateKVL03300();

}  // namespace kvl
