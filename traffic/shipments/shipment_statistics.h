// "Estadístico de Embarques" and "Relación de Embarques": one window, one
// selection (departure dates, a driver range, a route, a unit) and one
// grouping (date, driver, route, unit or partner) over the bulk shipments,
// each trip's toll counted once, printed in two layouts with a count and
// sums per group and for the whole selection.
//
// The rows and headings belong to the calling thread (ThisRun()).
//
// Namespace kvl (the procedures), kvl::shipments (rows and run).
#pragma once

#include <string>
#include <vector>

#include "runtime/core/decimal.h"
#include "runtime/core/queue.h"
#include "runtime/core/str.h"
#include "runtime/core/types.h"

namespace kvl::shipments {

inline constexpr const char* kDriverRangeWrong = "El rango de operadores no procede . . .";
inline constexpr const char* kAllRoutesOrUnits = "( 0 = T O D A S)";
inline constexpr const char* kUndefined = "* * * NO DEFINIDO";
inline constexpr const char* kUndefinedFemale = "*** NO DEFINIDA";

struct StatRow {
  Str<40> QORDEN;
  ULONG QNORDEN = 0;
  ULONG QSOCIO = 0;
  Str<40> QNSOCIO;
  Str<16> QEMBARQUE;  // the relation's shipment reference
  Str<30> QDESTINO;   // the relation's destination name
  ULONG QKVL03961 = 0;
  Str<10> QKVL03962;
  ULONG QKVL03963 = 0;
  Str<60> QNOPERADOR;
  ULONG QKVL03964 = 0;
  Str<60> QRUTA;
  ULONG QKVL03965 = 0, QKVL03966 = 0;
  Str<10> QKVL03967;
  ULONG QKVL03968 = 0;
  Decimal<11, 3> QKVL03969;
  Decimal<7, 2> QKVL03970;
  Decimal<11, 3> QKVL03971;
  ULONG QKVL03972 = 0;
  Decimal<11, 3> QKVL03973;
  Decimal<7, 2> QKVL03974;
  Decimal<11, 3> QKVL03975;
  Decimal<13, 8> QKVL03976;
  Decimal<11, 2> QKVL03977;
  BYTE QKVL03983 = 0;
  Str<30> QOPERADOR;
  Decimal<11, 3> QLTSFALTANTE;
  Decimal<11, 2> QIMPFALTANTE, QIMPDESCTO, QPEAJE;
  Str<4> QVIAJE;
  ULONG QFOLIO = 0;
};

enum class Layout { Statistics, Relation };

struct StatSelection {
  std::string grouping = "Fecha";  // "Fecha", "Operador", "Ruta", "Unidad", "Socio"
  ULONG driverFrom = 0, driverTo = 0;  // 0: no bound
  LONG dateFrom = 0, dateTo = 0;       // 0: no bound
  ULONG route = 0, unit = 0;           // 0: all
  std::string routeText, unitText;     // as the window shows them
};

struct StatRun {
  Layout layout = Layout::Statistics;
  Str<140> ENCAB_1, ENCAB_2;
  Queue<StatRow> QIMPRIME;
};

StatRun& ThisRun();

// The groupings offered, "Fecha" first.
const std::vector<std::string>& Groupings();

// The headings and the rows of the selection, sorted by group and shipment
// number (the tables open).
void Fill(const StatSelection& s, StatRun& run);

}  // namespace kvl::shipments

namespace kvl {

void ParametrosEstadistico();
void ParametrosREmbarques();
void ReporteEstadisticoDetalle();
void ReporteREmbarques();

}  // namespace kvl
