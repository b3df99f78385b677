// The balances report: the window "Reporte de Saldos" over the clients of a
// range, each client whose balance (stored, or recomputed as of the report
// date in the currency asked) is not 0, and its report with a balance total
// per group and "TOTAL GENERAL". The window keeps its rows and headings on
// its own thread.
//
// Namespace kvl (the procedures), kvl::rcvreports (the rest).
#pragma once

#include <cstddef>

#include "receivables/reports/balances_rows.h"
#include "receivables/reports/frame.h"
#include "receivables/reports/grouped_report.h"
#include "runtime/core/queue.h"
#include "runtime/report/report_procedure.h"

namespace kvl {

void Saldos();
void ReporteSaldos();

}  // namespace kvl

namespace kvl::rcvreports {

struct BalancesData {
  Headings headings;
  Queue<balances::Row> QSALDOS;
};
// This thread's window's rows and headings.
BalancesData& BalancesRun();

// The window's values as the balances take them.
balances::Options BalancesOptions(const Parameters& p);

// Heading lines 1 and 3 and the copy of the order.
void BalancesHeadings(const Parameters& p, Headings& h);

// Empties the queue and fills it for the parameters; the number of rows.
std::size_t FillBalances(const Parameters& p, Headings& h, Queue<balances::Row>& rows);

Layout BalancesLayout();
// No group totals under "Numérico" and "Alfabético".
void BalancesRules(report::ReportEngine& report, const Headings& h);

report::ReportRunResult PrintBalances(BalancesData& data, report::ReportUi& ui, report::PrinterDevice& printer,
                                      const report::ReportRunSettings& settings, const RunStamp& stamp);

Window BalancesWindow();

}  // namespace kvl::rcvreports
