// "Estadístico de Informes": per loaded waybill line of the trip reports of
// a departure-date range, what was loaded, unloaded and found short,
// grouped by date, driver, route, unit or partner; printed as the report
// ReporteEstadisticoInformes.
//
// The rows and title lines belong to the calling thread (Data()).
//
// Namespace kvl (the procedures), kvl::tripstats (rows, run, report).
#pragma once

#include <string>
#include <string_view>

#include "runtime/core/decimal.h"
#include "runtime/core/queue.h"
#include "runtime/core/str.h"
#include "runtime/core/types.h"
#include "runtime/report/procedure.h"

namespace kvl::tripstats {

inline constexpr const char* kNotice = "A V I S O";
inline constexpr const char* kNothingToPrint = "No hay registros para imprimir . . .";
inline constexpr const char* kDriversWrong = "El rango de operadores no procede . . .";
inline constexpr const char* kUndefinedDriver = "* * * NO DEFINIDO";
inline constexpr const char* kUndefined = "*** NO DEFINIDA";

// One reported waybill line with its trip's values.
struct StatsRow {
  Str<1> QTIPO;  // "S" while the trip is not terminated
  Str<40> QORDEN;
  ULONG QNORDEN = 0;
  ULONG QSOCIO = 0;
  Str<40> QNSOCIO;
  Str<10> QUNIDAD;
  ULONG QID_OPERA = 0;
  Str<60> QNOPERADOR;
  ULONG QID_RUTA = 0;
  Str<30> QRUTA;
  Str<10> QREMOLQUE;
  ULONG QFSALIDA = 0;
  Decimal<11, 3> QCPESO, QDPESO;
  ULONG QFLLEGADA = 0;
  Decimal<11, 3> QPFALTANTE;
  // Wide enough for any difference of two stored quantities (up to
  // 4,294,967,295 each).
  Decimal<13, 2> QCFALTANTE;
  Decimal<11, 0> QCCANTIDAD, QDCANTIDAD;
  Str<4> QVIAJE;
  ULONG QFOLIO = 0;
};

struct StatsData {
  Str<140> ENCAB_1, ENCAB_2;
  Queue<StatsRow> QIMPRIME;
};

// The rows and titles of the calling thread.
StatsData& Data();

// "Fecha", "Operador", "Ruta", "Unidad", "Socio".
enum class Grouping { Date, Driver, Route, Unit, Partner };
Grouping GroupingOf(std::string_view text);
// "Todos", "Terminados", "Tránsito".
enum class Status { All, Terminated, Transit };
Status StatusOf(std::string_view text);

struct Selection {
  std::string grouping = "Fecha", status = "Todos";
  ULONG driverFrom = 0, driverTo = 0;  // 0: no bound
  LONG dateFrom = 0, dateTo = 0;       // departure; 0: no bound
  ULONG route = 0, unit = 0;           // 0: all
  std::string routeText, unitText;     // their descriptions, for the range line
};

std::string Title(const Selection& s);
std::string RangeLine(const Selection& s);

// A line's shortage: loaded less unloaded while something was unloaded,
// else 0; negative when more was unloaded than loaded.
Number Shortage(const Number& loaded, const Number& unloaded);

// Empties the rows, sets the titles and fills the rows in print order; the
// tables read must be open.
void Fill(const Selection& s, StatsData& data);

// The report over the rows (for the page model's tests); returns the detail.
report::Band& Build(report::Report<StatsRow>& report, const StatsData& data);
report::ReportRunResult Print(StatsData& data, report::ReportUi& ui, report::PrinterDevice& printer);

}  // namespace kvl::tripstats

namespace kvl {

// Prints the calling thread's rows with its titles.
void ReporteEstadisticoInformes();
// The dialog "Estadístico de Informes".
void ParametrosEstadisticoInformes();

}  // namespace kvl
