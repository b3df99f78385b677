// "Estadístico de Mantenimiento": the delivered work orders totalled per
// year, per day or month of one chosen unit, trailer, supplier, partner or
// collaborator, or per entity of a selection over a month or a year (the
// order amount, its spare parts, the labour they leave and the workshop
// days), shown as an amount chart or a days chart and printed by
// ReporteEstaMtto. Built on the statistics pattern (common/statistics).
//
// Namespace kvl (the procedures), kvl::mstats (the member and its run).
#pragma once

#include <string>
#include <vector>

#include "common/statistics/statistics.h"
#include "common/statistics/statistics_window.h"
#include "runtime/report/chart.h"
#include "runtime/report/procedure.h"

namespace kvl::mstats {

inline constexpr const char* kTitle = "Estadístico de Mantenimiento";
inline constexpr const char* kAll = "Todos";
inline constexpr const char* kInternal = "Interno";
inline constexpr const char* kExternal = "Externo";
inline constexpr const char* kSupplier = "Proveedor";
inline constexpr const char* kCollaborator = "Colaborador";
inline constexpr const char* kAmountChart = "Importe";
inline constexpr const char* kDaysChart = "Días";

// Which orders count and for what: the pattern's parameters and the
// maintenance kind ("Todos", "Interno", "Externo").
struct Selection {
  statistics::Parameters p;
  std::string type = kAll;
};

// The choices of "Selección:" under the nouns in use: unit, trailer,
// "Proveedor", "Colaborador", partner.
std::vector<statistics::SelectionChoice> Selections();

// Fills the statistics for the selection; the orders, their part lines, the
// units, trailers, partners, suppliers and collaborators must be open on the
// calling thread.
void Build(const Selection& s, statistics::Statistics& out);

// The amount chart ("Mantenimiento", "Refacciones", "Mano de Obra") and the
// days chart ("Días").
const statistics::Chart& AmountChart();
const statistics::Chart& DaysChart();

// The calling thread's statistics, the ones ReporteEstaMtto prints.
statistics::Statistics& Data();

report::Band& BuildReport(report::Report<statistics::Row>& report, const statistics::Statistics& s);
report::ReportRunResult Print(const statistics::Statistics& s, report::ReportUi& ui,
                              report::PrinterDevice& printer);

// Starts the report on a thread of its own with a copy of the statistics.
int StartReport(const statistics::Statistics& s);

}  // namespace kvl::mstats

namespace kvl {

// The statistics window.
void ParametrosEstaMtto();
// Prints the calling thread's statistics (mstats::Data()).
void ReporteEstaMtto();

}  // namespace kvl
