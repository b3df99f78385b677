// The catalogs of the fleet: each one's list (also its picker, request 4),
// report and form.
//
// Namespace kvl.
#pragma once

#include <optional>

#include "common/catalog/catalog.h"
#include "runtime/core/decimal.h"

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

// Insurers (KVL03500).
const catalog::Member& Aseguradoras();
void BrowseKVL03500();
void ReporteKVL03500();
void UpdateKVL03500();

// Partners (KVL03100), shown with their city, state and country.
const catalog::Member& Socios();
void BrowseKVL03100();
void ReporteKVL03100();
void UpdateKVL03100();

// Taximeters (KVL20200) and radio frequencies (KVL20300), twins.
const catalog::Member& Taximetros();
void BrowseKVL20200();
void ReporteKVL20200();
void UpdateKVL20200();
const catalog::Member& Frecuencias();
void BrowseKVL20300();
void ReporteKVL20300();
void UpdateKVL20300();

// Taxi movement types (KVL20700) and the picker over their alias KVL20710,
// which only chooses and leaves the KVL20700 buffer as it was.
const catalog::Member& TiposDeMovimientosTaxi();
void BrowseKVL20700();
void ReporteKVL20700();
void UpdateKVL20700();
const catalog::Member& TiposDeMovimientosTaxiAlias();
void BrowseKVL20710();

// Fuel types (KVL03820) with their dated prices (KVL03830), edited and
// saved with the fuel type.
const catalog::Member& TiposDeCombustible();
void BrowseKVL03820();
void ReporteKVL03820();
void UpdateKVL03820();

// A fuel's price line: from which date its price per litre and IEPS figure apply.
struct FuelPrice {
  LONG from = 0;
  Decimal<11, 5> price;
  Decimal<5, 2> ieps;
};
// The price of the fuel in force at the date (a day number): its line with
// the latest date not after it; none when the fuel has no such line. Reads
// KVL03830 on this thread.
std::optional<FuelPrice> FuelPriceAt(ULONG fuel, LONG date);

// Paperwork types (KVL03120), shown with their responsible collaborator;
// the report prints each type's notes under it.
const catalog::Member& TiposDeTramites();
void BrowseKVL03120();
void ReporteKVL03120();
void UpdateKVL03120();

}  // namespace kvl
