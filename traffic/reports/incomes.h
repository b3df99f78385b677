// "Comparativo de ingresos vs egresos": trip by trip, the freight of each
// trip report against its driver's commission, its trip movements and its
// fuel notes, grouped by departure date, partner, unit, driver or route, in
// detail or one line per group; movements and fuel notes of the period that
// belong to no listed trip are rows of their own.
//
// Three passes fill the rows:
// - the trip reports departed in the dates (and of the chosen driver, route,
//   unit or partner), freight and commission summed over their waybill lines;
// - the trip movements, before VAT, a "Crédito" concept negated, a movement
//   whose concept is missing left out: a listed trip's movement joins its row
//   whatever its date; any other is a row of its own when its operation date
//   is in the dates (and its driver, unit or partner is the chosen one);
// - the fuel notes the same way, before VAT.
// Result = freight - commission - expenses - fuel. A row outside the listed
// trips has no route, so it is left out when one route is chosen; a row
// whose unit has no partner is the company's and is left out when one
// partner is chosen.
//
// The rows and heading lines belong to the calling thread (Data()).
//
// Namespace kvl (the procedures), kvl::incomes (rows, run, report).
#pragma once

#include <string>
#include <string_view>

#include "runtime/core/decimal.h"
#include "runtime/core/queue.h"
#include "runtime/core/str.h"
#include "runtime/core/types.h"
#include "runtime/report/procedure.h"
#include "runtime/report/report.h"

namespace kvl::incomes {

inline constexpr const char* kNotice = "A V I S O";
inline constexpr const char* kNothingToPrint = "No hay registros para imprimir . . .";
inline constexpr const char* kUndefinedF = "*** NO DEFINIDA";
inline constexpr const char* kUndefinedDriver = "* * * NO DEFINIDO";
inline constexpr const char* kAll = "( 0 = TODOS )";

enum class Grouping { Date, Partner, Unit, Driver, Route };
// "Fecha", "Socio", "Unidad", "Operador", "Ruta" (anything else: "Fecha").
Grouping GroupingOf(std::string_view name);
const char* GroupingName(Grouping g);
// The catalog a grouping's parameter names ("" for "Fecha").
const char* CatalogOf(Grouping g);

using Amount = Decimal<15, 2>;

// One listed trip report, or one movement or fuel note outside them.
struct IncomeRow {
  Str<40> QORDEN;      // caption of the row's group
  ULONG QNORDEN = 0;   // group key
  Str<4> QDOCTO;       // office of the trip; blank outside the trips
  ULONG QFOLIO = 0;    // trip consecutive; 0 outside the trips
  LONG QFSALIDA = 0;   // departure date, or the operation date
  Str<10> QTVIAJE;     // trip type
  Str<40> QNOPERADOR;  // driver name
  Str<10> QUNIDAD;     // unit economic number
  Amount QIMPORTE, QCOMISION, QGASTOS, QCOMBUSTIBLE, QINGRESO;
};

struct IncomesData {
  Str<100> ENCAB_1, ENCAB_2;
  Grouping grouping = Grouping::Date;
  bool summary = false;  // "Resumen"
  Queue<IncomeRow> QIMPRIME;
};

// The rows and heading lines of the calling thread.
IncomesData& Data();

struct Selection {
  Grouping grouping = Grouping::Date;
  ULONG parameter = 0;  // 0: all
  LONG dateFrom = 0, dateTo = 0;  // 0: no bound
  bool summary = false;
};

// "Comparativo de Ingresos vs. Egresos ordenado por " + the grouping name.
std::string Title(Grouping g);
// "( " first date " - " last date " ) ".
std::string RangeLine(LONG dateFrom, LONG dateTo);

// Empties the rows, sets the heading lines and fills the rows in order of
// group key, office and consecutive (ties in reading order). The tables
// read must be open.
void Fill(const Selection& s, IncomesData& data);

// The report over the rows (for the page model's tests); returns the detail.
report::Band& Build(report::Report<IncomeRow>& report, const IncomesData& data);
report::ReportRunResult Print(IncomesData& data, report::ReportUi& ui, report::PrinterDevice& printer);

}  // namespace kvl::incomes

namespace kvl {

// Prints the calling thread's rows with its heading lines.
void ReporteRelacionIngresos();
// The dialog "Comparativo de ingresos vs egresos".
void ParametrosRelacionIngresos();

}  // namespace kvl
