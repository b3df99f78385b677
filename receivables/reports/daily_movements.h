// The daily movements report: its window (the period, the report kind, the
// movement type or "Ingresos", the currency) and its three reports, the
// detail by day and movement type, the summary by day and the summary by
// movement type. The window keeps its rows and headings on its thread.
//
// Namespace kvl (the procedures), kvl::rcvreports (the rest).
#pragma once

#include <cstddef>

#include "receivables/reports/daily_movements_rows.h"
#include "receivables/reports/frame.h"
#include "receivables/reports/grouped_report.h"
#include "runtime/core/queue.h"
#include "runtime/report/procedure.h"

namespace kvl {

void DiarioMovimientos();
void ReporteDiarioMovtos();
void ReporteDiarioMovtosTotal();
void ReporteDiarioMovtosConc();

}  // namespace kvl

namespace kvl::rcvreports {

struct DailyData {
  Headings headings;
  Queue<DailyRow> QSALDOS;
};
// This thread's window's rows and headings.
DailyData& DailyRun();

// The choice of a run from the window's parameters.
DailyChoice DailyChoiceOf(const Parameters& p);
// Heading line 1 and the copies of order and kind; empties the queue and
// fills it; the number of rows.
std::size_t FillDaily(const Parameters& p, Headings& h, Queue<DailyRow>& rows);

// The layout of the report of a kind ("Detalle", "Resumen por Fecha",
// "Resumen por Concepto") and its band rules.
Layout DailyLayout(std::string_view kind);
void DailyRules(report::ReportEngine& report, const Headings& h);

report::ReportRunResult PrintDaily(DailyData& data, report::ReportUi& ui, report::PrinterDevice& printer,
                                   const report::ReportRunSettings& settings, const RunStamp& stamp);

Window DailyWindow();

}  // namespace kvl::rcvreports
