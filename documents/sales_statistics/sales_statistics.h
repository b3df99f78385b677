// "Estadístico de Ventas": the sales, expenses and profit of the carrier's
// trips for a month or a year, per day or month (every trip, or those of one
// client, collaborator, partner, driver, unit, trailer or route) or per
// member of one of those groupings; shown as one of four column charts and
// printed by ReporteEstaVentas. Built on the statistics pattern
// (common/statistics).
//
// Sales are the freight of the waybill lines (or of whole trips), expenses
// their fees (or the trips' commissions) plus the trip movements and fuel
// notes; a movement or note of a trip is shared among the trip's lines by
// their freight, each share rounded to cents.
//
// Namespace kvl (the procedures), kvl::salesstats (the member and its run).
#pragma once

#include <string>
#include <vector>

#include "common/statistics/statistics.h"
#include "common/statistics/statistics_window.h"
#include "runtime/report/chart.h"
#include "runtime/report/procedure.h"

namespace kvl::salesstats {

inline constexpr const char* kTitle = "Estadístico de Ventas";
inline constexpr const char* kAll = "Todos";
inline constexpr const char* kSales = "Ventas";
inline constexpr const char* kExpenses = "Gastos";
inline constexpr const char* kProfit = "Utilidad";
inline constexpr const char* kClient = "Cliente";
inline constexpr const char* kCollaborator = "Colaborador";
inline constexpr const char* kRoute = "Ruta";

enum class Grouping { None, Client, Collaborator, Partner, Driver, Unit, Trailer, Route };
// The grouping a choice of "Selección:" names: the fixed names, then the
// nouns in use (GLO:NOMBRES); any other text is no grouping.
Grouping GroupingOf(const std::string& selection);

// The choices of "Selección:": "Ninguna", "Cliente", "Colaborador", the
// partner, driver, unit and trailer nouns, "Ruta".
std::vector<statistics::SelectionChoice> Selections();

// The run: the pattern's parameters and the chart kind ("Todos", "Ventas",
// "Gastos", "Utilidad"), which starts the title.
struct Selection {
  statistics::Parameters p;
  std::string kind = kSales;
};

// Fills the statistics for the selection; the trips, their lines, the
// documents, trip movements, fuel notes, shipments and the grouping's
// catalogs must be open on the calling thread.
void Build(const Selection& s, statistics::Statistics& out);

// The charts: "Todos" (sales, expenses, profit), "Ventas", "Gastos",
// "Utilidad"; each chart's choice is the kind that shows it.
const std::vector<statistics::Chart>& Charts();

// The calling thread's statistics, the ones ReporteEstaVentas prints.
statistics::Statistics& Data();

report::Band& BuildReport(report::Report<statistics::Row>& report, const statistics::Statistics& s);
report::ReportRunResult Print(const statistics::Statistics& s, report::ReportUi& ui,
                              report::PrinterDevice& printer);

// Starts the report on a thread of its own with a copy of the statistics,
// so the window may build again while it prints; the new thread's number.
int StartReport(const statistics::Statistics& s);

}  // namespace kvl::salesstats

namespace kvl {

// The statistics window.
void ParametrosEstaVentas();
// Prints the calling thread's statistics (salesstats::Data()).
void ReporteEstaVentas();

}  // namespace kvl
