// The client catalog report: the window "Catálogo de Clientes" over the
// clients of a range registered ("Altas") or deregistered ("Bajas") within a
// period, and its report: one line per contact link, the number of clients
// per group and in all. The window keeps its lines and headings on its own
// thread.
//
// Namespace kvl (the procedures), kvl::rcvreports (the rest).
#pragma once

#include <cstddef>

#include "receivables/reports/client_catalog_rows.h"
#include "receivables/reports/frame.h"
#include "receivables/reports/grouped_report.h"
#include "runtime/core/queue.h"
#include "runtime/report/report_procedure.h"

namespace kvl {

void CatalogoClientes();
void ReporteClientes();

}  // namespace kvl

namespace kvl::rcvreports {

struct CatalogData {
  Headings headings;
  Queue<client_catalog::Line> QIMPRIME;
};
// This thread's window's lines and headings.
CatalogData& CatalogRun();

// Heading lines 1 and the copy of the order.
void CatalogHeadings(const Parameters& p, Headings& h);

// Empties the queue and fills it for the parameters; the number of lines.
std::size_t FillCatalog(const Parameters& p, Headings& h, Queue<client_catalog::Line>& lines);

inline constexpr report::Size kCatalogLogoBox{750, 750};
inline constexpr const char* kClientCount = "Total de Clientes:";

Layout CatalogLayout();
// Under "Numérico" and "Alfabético" the group footer prints empty.
void CatalogRules(report::ReportEngine& report, const Headings& h);

report::ReportRunResult PrintCatalog(CatalogData& data, report::ReportUi& ui, report::PrinterDevice& printer,
                                     const report::ReportRunSettings& settings, const RunStamp& stamp);

Window CatalogWindow();

}  // namespace kvl::rcvreports
