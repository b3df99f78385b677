// The client statement: its window (the period, the report kind, the
// currency) and its two reports, the detail of each client's movements and
// applications between its opening and final balance, and the totals of one
// line per client. The window keeps its rows and headings on its thread.
//
// Namespace kvl (the procedures), kvl::rcvreports (the rest).
#pragma once

#include <cstddef>

#include "receivables/reports/frame.h"
#include "receivables/reports/grouped_report.h"
#include "receivables/reports/statement_rows.h"
#include "runtime/core/queue.h"
#include "runtime/report/procedure.h"

namespace kvl {

void AuxiliarClientes();
void ReporteAuxiliarCte();
void ReporteAuxiliarCteTotal();

}  // namespace kvl

namespace kvl::rcvreports {

struct StatementData {
  Headings headings;
  Queue<StatementRow> QSALDOS;
};
// This thread's window's rows and headings.
StatementData& StatementRun();

// Heading lines 1 and 2 (the currency before the range) and the copies of
// order and kind; empties the queue and fills it; the number of rows.
std::size_t FillStatement(const Parameters& p, Headings& h, Queue<StatementRow>& rows);

// The layout of the report of a kind ("Detalle", "Totales"), the balances
// its footers print, and its band rules.
Layout StatementLayout(std::string_view kind, StatementBalances& balances);
void StatementRules(report::ReportEngine& report, const Headings& h);

report::ReportRunResult PrintStatement(StatementData& data, report::ReportUi& ui, report::PrinterDevice& printer,
                                       const report::ReportRunSettings& settings, const RunStamp& stamp);

Window StatementWindow();

}  // namespace kvl::rcvreports
