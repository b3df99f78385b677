// Discount types (KVL00300: three discounts and two prompt-payment
// discounts) and link types (KVL00200: a name and its kind, "Teléfono" or
// "E-mail"): each one's list (also its picker, request 4), report and form.
//
// Namespace kvl.
#pragma once

#include "common/catalog/catalog.h"

namespace kvl {

const catalog::Member& TiposDeDescuento();
void BrowseKVL00300();
void ReporteKVL00300();
void UpdateKVL00300();

const catalog::Member& TiposDeEnlace();
void BrowseKVL00200();
void ReporteKVL00200();
void UpdateKVL00200();

}  // namespace kvl
