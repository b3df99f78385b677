// Local movements: the list "Movimientos Locales" with its report, and the
// form of one movement, numbered from its office's counter.
//
// Namespace kvl.
#pragma once

#include "common/catalog/catalog.h"

namespace kvl {

const catalog::Member& MovimientosLocales();
const catalog::Member& MovimientoLocal();
void BrowseKVL43920();
void ReporteKVL43920();
void UpdateKVL43920();

}  // namespace kvl
