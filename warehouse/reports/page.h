// The page every warehouse report shares: the list report's heading (the
// company, the title, the logo, the run's date and time) with the range line
// under the title, and its columns fitted to the page, so that sums and
// captions of a report's own stand where the fitted columns print.
//
// Namespace kvl::whreports.
#pragma once

#include <string>
#include <vector>

#include "common/catalog/list_report.h"
#include "runtime/report/columns.h"
#include "runtime/report/report.h"
#include "runtime/report/report_procedure.h"
#include "warehouse/kvlinv.h"
#include "warehouse/reports/reports.h"

namespace kvl::whreports {

struct Page {
  report::Band* detail = nullptr;
  catalog::FittedColumns fitted;
  // A fitted column by its place in the declaration.
  const report::Column& At(std::size_t i) const { return fitted.Columns().at(i); }
};

Page LayPage(report::ReportEngine& report, const char* name, const std::string& title, const std::string& range,
             const std::vector<report::Column>& columns, report::Orientation orientation);

// A text over the fitted columns from `first` to `last` (a caption over a
// group of columns).
void Over(report::Band& band, const Page& page, std::size_t first, std::size_t last, report::Units y,
          const std::string& text);

// A report procedure that prints, with print, the data its window put in
// use on this thread (nothing without any).
template <class Data, class Print>
report::ReportProcedure ProcedureOver(const char* name, Print print) {
  return report::ReportProcedure{name, [] { return KvlInvLoad().GlobalErrors(); },
                                 [print](report::ReportUi& ui, report::PrinterDevice& printer) {
                                   Data* data = DataInUse<Data>::current;
                                   return data ? print(*data, ui, printer) : report::ReportRunResult{};
                                 }};
}

}  // namespace kvl::whreports
