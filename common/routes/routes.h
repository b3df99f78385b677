// Routes with their tolls, fees and toll booths; the toll booths; the toll
// cost of a route.
//
// Namespace kvl.
#pragma once

#include <string>
#include <vector>

#include "common/catalog/catalog.h"
#include "runtime/core/decimal.h"
#include "runtime/core/types.h"

namespace kvl {

// Toll booths (KVL43400): list, landscape report and form.
const catalog::Member& CasetasDeCobro();
void BrowseKVL43400();
void ReporteKVL43400();
void UpdateKVL43400();

// Routes (KVL03400): the list with its column layer, its report, and the
// form with the route's tolls, fees per packaging and per client and its
// booths on four tabs, saved with the route in one transaction.
const catalog::Member& Rutas();
void BrowseKVL03400();
void ReporteKVL03400();
void UpdateKVL03400();

// --- The toll cost of a route ---------------------------------------------------
// The truck classes of the query: 5 to 9 axles.
inline constexpr int kTollClasses = 5;

// A booth as the query reads it.
struct TollBooth {
  ULONG id = 0;
  std::string key, description;
  Decimal<11, 2> fees[kTollClasses];  // trucks of 5 to 9 axles
  bool tag = false;                   // takes the IAVE toll tag
};

// What the query shows: the booths linked to the route, in the order the
// links were stored (a booth linked twice listed twice), and per class what
// is paid in cash, what is charged to the tag, and both.
struct TollCost {
  std::vector<TollBooth> booths;
  // Wide enough for the sum of many booths' fees.
  Decimal<13, 2> cash[kTollClasses], tag[kTollClasses], total[kTollClasses];
};

// Adds the booths up per class: an untagged booth's fees to cash, a tagged
// one's to the tag, each to the total.
TollCost SumTolls(std::vector<TollBooth> booths);
// The booths stored for the route (links to booths that do not exist are
// skipped), added up.
TollCost RouteTolls(ULONG route);

// The query window "Consulta Casetas de Cobro" over the stored booths of the
// route given (its id, key and description shown).
void ConsultaCasetasCobro(ULONG route, const std::string& key, const std::string& description);

}  // namespace kvl
