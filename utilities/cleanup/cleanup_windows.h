// The clean-up windows and their reports: the procedures the menu starts
// and the reports' members, which the windows fill.
//
// Namespace kvl (procedures) and kvl::cleanup.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "common/catalog/catalog.h"
#include "runtime/ui/window.h"
#include "utilities/cleanup/cleanup.h"

namespace kvl {

void ParametrosEliminacion();
void ReporteEliminacionVentas();
void ActualizaCancelaciones();
void ReporteCancelaciones();
void CancelaFolios();

namespace cleanup {

// A run's progress shown in the window's progress bar, in whole percents.
inline Progress ShownIn(ui::Window& w, ui::ControlId bar) {
  return [&w, bar, shown = std::int64_t{-1}](std::size_t done, std::size_t total) mutable {
    const std::int64_t percent = total == 0 ? 0 : static_cast<std::int64_t>(done * 100 / total);
    if (percent == shown) return;
    shown = percent;
    w.Set(bar, ui::Prop::Progress, percent);
  };
}

const catalog::Member& DeletionReport();
void FillDeletionReport(catalog::PrintData& print, const std::vector<DeletedDocument>& rows);
// The trial's first heading line, for the cutoff.
std::string DeletionTitle(LONG cutoff);

const catalog::Member& SubstitutionReport();
void FillSubstitutionReport(catalog::PrintData& print, const std::vector<SubstitutedDocument>& rows);

}  // namespace cleanup

}  // namespace kvl
