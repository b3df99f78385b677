// Printing driver settlements: the window "Impresión de Liquidaciones"
// (ParametrosLiquidaciones) takes ranges of drivers, payment dates and
// folios, the state of the settlements and three switches, gathers the
// print data of every settlement in range and prints it with the printed
// settlement (ReporteLiquidacion): each settlement on a page of its own,
// its rows in four groups with their headings and sums, then its summary.
//
// Namespace kvl (procedures), kvl::settlements (selection, filling, report).
#pragma once

#include "runtime/core/decimal.h"
#include "runtime/core/types.h"
#include "runtime/report/procedure.h"
#include "runtime/report/report.h"
#include "traffic/settlements/settlement_print_data.h"

namespace kvl {

void ParametrosLiquidaciones();
void ReporteLiquidacion();

namespace settlements {

inline constexpr const char* kDriversWrong = "El rango de operadores no procede . . .";
inline constexpr const char* kFoliosWrong = "El rango de liquidaciones no procede . . .";
inline constexpr const char* kNoRowsToPrint = "No hay registros para imprimir ... ";
inline constexpr const char* kNoRoute = "*** NO DEFINIDA";
inline constexpr const char* kInternalFuel = "Empresa";

// "Todas", "Pendientes" (open) or "Terminadas".
enum class StateFilter { All, Open, Terminated };

struct PrintSelection {
  ULONG driverFrom = 0, driverTo = 0;  // 0: no bound
  LONG dateFrom = 0, dateTo = 0;       // payment dates; 0: no bound
  ULONG folioFrom = 0, folioTo = 0;    // 0: no bound
  BYTE freight = 0, utility = 0, yield = 0;
  StateFilter state = StateFilter::All;
};

// Empties the run's rows and fills them (and the run's values) with every
// settlement in range that gives a row; the tables read must be open.
void FillPrintRun(const PrintSelection& s, PrintRun& run);

// The utility percentage of an income: utility / income × 100 in two
// places, 0 without income.
Decimal<15, 2> UtilityPercentage(const Number& utility, const Number& income);

// The printed settlement over the run's rows.
report::Band& BuildSettlementReport(report::Report<SettlementRow>& report, PrintRun& run);
report::ReportRunResult PrintSettlements(PrintRun& run, report::ReportUi& ui, report::PrinterDevice& printer);

}  // namespace settlements

}  // namespace kvl
