// The sales catalogs of KvlDoc: sales concepts, the consignees of clients
// and the destination-city picker over the cities' second buffer.
//
// Namespace kvl.
#pragma once

#include "common/catalog/catalog.h"

namespace kvl {

// Sales concepts (KVL02200): list (also the concept picker, request 4),
// report and form; the third tab holds the list to a VAT type.
const catalog::Member& ConceptosDeVenta();
void BrowseKVL02200();
void ReporteKVL02200();
void UpdateKVL02200();

// Consignees of clients (KVL02300): list, report and form. A new
// consignee is numbered within its client when it is stored.
const catalog::Member& Consignatarios();
void BrowseKVL02300();
void ReporteKVL02300();
void UpdateKVL02300();

// Cities chosen through their second buffer (KVL01210), so that a window
// holding an origin city in the first one can pick a destination.
const catalog::Member& SelectorDeCiudades();
void BrowseKVL01210();

}  // namespace kvl
