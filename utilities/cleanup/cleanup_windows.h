// The clean-up windows and their reports: the procedures the menu starts
// and the reports' members, which the windows fill.
//
// Namespace kvl (procedures) and kvl::cleanup.
#pragma once

#include <string>
#include <vector>

#include "common/catalog/catalog.h"
#include "utilities/cleanup/cleanup.h"

namespace kvl {

void ParametrosEliminacion();
void ReporteEliminacionVentas();
void ActualizaCancelaciones();
void ReporteCancelaciones();
void CancelaFolios();

namespace cleanup {

const catalog::Member& DeletionReport();
void FillDeletionReport(catalog::PrintData& print, const std::vector<DeletedDocument>& rows);
// The trial's first heading line, for the cutoff.
std::string DeletionTitle(LONG cutoff);

const catalog::Member& SubstitutionReport();
void FillSubstitutionReport(catalog::PrintData& print, const std::vector<SubstitutedDocument>& rows);

}  // namespace cleanup

}  // namespace kvl
