// "Informes de viaje pendientes de  Liquidar": the trip reports of a driver
// and departure-date range that no settlement includes yet, whatever their
// state, grouped by departure or arrival date, office, driver, unit, origin,
// destination or partner, each with its trailers and the freight and fees
// of its waybill lines; printed as the report ReporteVSLiquidar.
//
// The offices group by their code; kilometres run backwards count as 0.
//
// The rows and title lines belong to the calling thread (Data()).
//
// Namespace kvl (the procedures), kvl::pendingtrips (rows, run, report).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "runtime/core/decimal.h"
#include "runtime/core/queue.h"
#include "runtime/core/str.h"
#include "runtime/core/types.h"
#include "runtime/report/procedure.h"

namespace kvl::pendingtrips {

inline constexpr const char* kNotice = "A V I S O";
inline constexpr const char* kDriversWrong = "El rango de operadores no procede . . .";
inline constexpr const char* kUndefined = "* * * NO DEFINIDO";
inline constexpr const char* kUndefinedPartner = "*** NO DEFINIDA";
inline constexpr const char* kUndefinedOffice = ") NO DEFINIDA";

// "Fecha de Salida", "Fecha de Llegada", "Oficina", "Operador", "Unidad",
// "Origen", "Destino", "Socio".
enum class Order { Departure, Arrival, Office, Driver, Unit, Origin, Destination, Partner };
Order OrderOf(std::string_view name);

using Amount = Decimal<15, 2>;

struct PendingRow {
  Str<40> QORDEN;
  ULONG QNORDEN = 0;
  Str<4> QGRUPO;  // the office code of the group, with the order "Oficina"
  Str<4> QDOCTO;
  ULONG QFOLIO = 0;
  ULONG QFSALIDA = 0;
  LONG QFLLEGADA = 0;
  Str<20> QORIGEN, QDESTINO;
  ULONG QOPERADOR = 0;
  Str<40> QNOPERADOR;
  Str<10> QUNIDAD;
  ULONG QSOCIO = 0;
  Str<40> QNSOCIO;
  Str<20> QREMOLQUES;
  Str<10> QTVIAJE;
  Amount QIMPORTE;
  ULONG QKILOMETROS = 0;
  Amount QCOMISION;
};

struct PendingData {
  Str<100> ENCAB_1, ENCAB_2;
  Queue<PendingRow> QIMPRIME;
};

// The rows and titles of the calling thread.
PendingData& Data();

struct Selection {
  std::string order = "Fecha de Salida";
  ULONG driverFrom = 0, driverTo = 0;  // 0: no bound
  LONG dateFrom = 0, dateTo = 0;       // departure dates; 0: no bound
  // Above this many trips their lines are read in one pass over all lines
  // rather than trip by trip (a positioning costs about what reading some
  // twenty lines does).
  std::size_t linesOnePass = 200000;
};

std::string Title(const Selection& s);
std::string RangeLine(const Selection& s);

// Empties the rows, sets the titles and fills the rows in print order; the
// tables read must be open.
void Fill(const Selection& s, PendingData& data);

// The report over the rows (for the page model's tests); returns the detail.
report::Band& Build(report::Report<PendingRow>& report, const PendingData& data);
report::ReportRunResult Print(PendingData& data, report::ReportUi& ui, report::PrinterDevice& printer);

}  // namespace kvl::pendingtrips

namespace kvl {

// Prints the calling thread's rows with its titles.
void ReporteVSLiquidar();
// The window "Informes de viaje pendientes de  Liquidar".
void ParametrosViajesSinLiquidar();

}  // namespace kvl
