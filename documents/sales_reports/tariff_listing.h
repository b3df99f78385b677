// "Relación de Tarifas": the freight rates agreed with clients per route
// (single trailer and "FULL", per ton and per trip) for a range of clients
// and of routes, grouped by client or by route, each group counted.
//
// The rows and headings belong to the calling thread (ThisTariffs()).
//
// Namespace kvl (the procedures), kvl::salesreports (rows and run).
#pragma once

#include <string>

#include "runtime/core/decimal.h"
#include "runtime/core/queue.h"
#include "runtime/core/str.h"
#include "runtime/core/types.h"

namespace kvl::salesreports {

inline constexpr const char* kRouteRangeWrong = "El rango de rutas no procede . . .";

struct TariffRow {
  ULONG QNCTE = 0;
  Str<6> QACTE;
  Str<50> QNOMBRE;
  ULONG QCOLABORADOR = 0;  // the route
  Str<30> QNCOLABORADOR;   // its description
  Decimal<11, 2> QSUBTOTAL, QOCARGOS, QIMPUESTOS, QDESCUENTOS;
  Str<100> QORDEN;
  Str<20> QNORDEN;
};

struct TariffSelection {
  std::string order = "Cliente";  // or "Ruta"
  ULONG clientFrom = 0, clientTo = 0;
  std::string keyFrom, keyTo;
  ULONG routeFrom = 0, routeTo = 0;
};

struct TariffListing {
  Str<100> ENCAB_1, ENCAB_2;
  Queue<TariffRow> QRELACION;
};

TariffListing& ThisTariffs();

void FillTariffs(const TariffSelection& s, TariffListing& listing);

}  // namespace kvl::salesreports

namespace kvl {

void ParametrosTarifas();
void RelacionTarifas();

}  // namespace kvl
