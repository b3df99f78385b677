// The geography of supplier addresses: countries, states and cities of their
// own, apart from the general ones. Each has its list (reached only as the
// picker of the supplier windows, request 4, with "Ele&gir"; the catalog is
// kept from inside it), its report and its form. The country and state
// pickers ask no permission; the city picker asks "Ciudades". A supplier city
// names one of these states and carries a border flag that colours its row.
//
// Namespace kvl.
#pragma once

#include "common/catalog/catalog.h"

namespace kvl {

// Supplier-address countries (KVL06400).
const catalog::Member& PaisesProveedor();
void BrowseKVL06400();
void ReporteKVL06400();
void UpdateKVL06400();

// Supplier-address states (KVL06300).
const catalog::Member& EstadosProveedor();
void BrowseKVL06300();
void ReporteKVL06300();
void UpdateKVL06300();

// Supplier-address cities (KVL06200), shown with their state.
const catalog::Member& CiudadesProveedor();
void BrowseKVL06200();
void ReporteKVL06200();
void UpdateKVL06200();

// Colours of a border city's row in the city list.
inline constexpr ui::Colour kBorderCityText = ui::Rgb(128, 0, 128);

}  // namespace kvl
