// The reasons-for-leaving, geography, packaging, tax and unit catalogs: each one's list
// (also its picker, request 4), report and form.
//
// Namespace kvl.
#pragma once

#include "common/catalog/catalog.h"

namespace kvl {

// Reasons for leaving (KVL00500).
const catalog::Member& MotivosDeBaja();
void BrowseKVL00500();
void ReporteKVL00500();
void UpdateKVL00500();

// States (KVL01300).
const catalog::Member& Estados();
void BrowseKVL01300();
void ReporteKVL01300();
void UpdateKVL01300();

// Countries (KVL01400).
const catalog::Member& Paises();
void BrowseKVL01400();
void ReporteKVL01400();
void UpdateKVL01400();

// Cities (KVL01200), shown with their state and VAT type.
const catalog::Member& Ciudades();
void BrowseKVL01200();
void ReporteKVL01200();
void UpdateKVL01200();

// Packaging types (KVL02400).
const catalog::Member& TiposDeEmbalaje();
void BrowseKVL02400();
void ReporteKVL02400();
void UpdateKVL02400();

// VAT types (KVL00600), IEPS types (KVL00610) and price lists (KVL00700).
const catalog::Member& TiposDeIva();
void BrowseKVL00600();
void ReporteKVL00600();
void UpdateKVL00600();
const catalog::Member& TiposDeIeps();
void BrowseKVL00610();
void ReporteKVL00610();
void UpdateKVL00610();
const catalog::Member& ListasDePrecios();
void BrowseKVL00700();
void ReporteKVL00700();
void UpdateKVL00700();

// Units of measure (KVL00900), and the same list and form over its second
// buffer (KVL00910), printing through the first one's report.
const catalog::Member& UnidadesDeMedida();
void BrowseKVL00900();
void ReporteKVL00900();
void UpdateKVL00900();
const catalog::Member& UnidadesDeMedidaAlias();
void BrowseKVL00910();
void UpdateKVL00910();

// Suppliers' tax classes: third party types (KVL00800), operation types
// (KVL00810) and the operation types valid for a third party type
// (KVL00820), listed from the third party type's row.
const catalog::Member& TiposDeTerceros();
void BrowseKVL00800();
void ReporteKVL00800();
void UpdateKVL00800();
const catalog::Member& TiposDeOperaciones();
void BrowseKVL00810();
void ReporteKVL00810();
void UpdateKVL00810();
const catalog::Member& OperacionesValidas();
void BrowseKVL00820();
void UpdateKVL00820();

}  // namespace kvl
