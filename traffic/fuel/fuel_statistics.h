// "Estadístico de Combustible": the fuel consumption of the fuel notes per
// day, month, year, unit, driver, supplier or partner (amount before VAT,
// litres, kilometres and yield), shown as a list and a column chart and
// printed by ReporteEstaCombustible. Built on the statistics pattern
// (common/statistics).
//
// Namespace kvl (the procedures), kvl::fuelstats (the member and its run).
#pragma once

#include <string>
#include <vector>

#include "common/statistics/statistics.h"
#include "runtime/report/chart.h"
#include "runtime/report/procedure.h"

namespace kvl::fuelstats {

inline constexpr const char* kTitle = "Estadístico de Combustible";
inline constexpr const char* kAll = "Todos";
inline constexpr const char* kInternal = "Interno";
inline constexpr const char* kExternal = "Externo";

// Which notes count and for what: the pattern's parameters and the notes'
// kind ("Todos", "Interno", "Externo").
struct Selection {
  statistics::Parameters p;
  std::string type = kAll;
};

// Fills the statistics for the selection; the fuel notes, units, drivers,
// partners and suppliers must be open on the calling thread.
void Build(const Selection& s, statistics::Statistics& out);

// The fuel chart: series "Importe", "Litros", "Kms." in that order, rows by
// descending amount, litres and kilometres, then ascending key.
const statistics::Chart& Chart();
const std::vector<statistics::Series>& ChartSeries();
void DrawChart(report::GraphClass& chart, const statistics::Statistics& s);

// The calling thread's statistics, the ones ReporteEstaCombustible prints.
statistics::Statistics& Data();

report::Band& BuildReport(report::Report<statistics::Row>& report, const statistics::Statistics& s);
report::ReportRunResult Print(const statistics::Statistics& s, report::ReportUi& ui,
                              report::PrinterDevice& printer);

// Starts the report on a thread of its own with a copy of the statistics,
// so the window may build again while it prints; the new thread's number.
int StartReport(const statistics::Statistics& s);

}  // namespace kvl::fuelstats

namespace kvl {

// The statistics window.
void ParametrosEstaCombustible();
// Prints the calling thread's statistics (fuelstats::Data()).
void ReporteEstaCombustible();

}  // namespace kvl
