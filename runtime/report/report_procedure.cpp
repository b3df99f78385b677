/*
 * Runs a report through the calling thread's windows and the default printer, and turns its result
 * into the global response. A ReportProcedure keeps what such a run needs and registers a
 * callback, so a start by name and a direct Run take the same path.
 */
#include "runtime/report/report_procedure.h"

#include <memory>
#include <utility>

#include "runtime/abc/error/error_class.h"
#include "runtime/abc/error/request.h"
#include "runtime/report/windows.h"
#include "runtime/ui/registry.h"

namespace kvl::report {

ReportRunResult RunOnWindows(ErrorClass* errors, std::string_view procedure, const ReportPrint& print) {
  if (errors) errors->SetProcedureName(procedure);
  WindowReportUi ui;
  const std::unique_ptr<PrinterDevice> printer = MakeDefaultPrinter();
  const ReportRunResult result = print(ui, *printer);
  // Exactly 1 counts as completed; 0, 2 or another value gives Cancelled.
  GLOBALRESPONSE = result.response == 1 ? Response::Completed : Response::Cancelled;
  if (errors) errors->ClearProcedureName();
  return result;
}

ReportProcedure::ReportProcedure(std::string name, Errors errors, ReportPrint print)
    : name_(std::move(name)), errors_(std::move(errors)), print_(std::move(print)) {
  // The callback holds this object's address, so the object must outlive its registration.
  ui::RegisterProcedure(name_, [this] { Run(); });
}

ReportRunSettings ReportProcedure::Settings() const {
  ReportRunSettings settings;
  settings.procedure = name_;
  return settings;
}

ReportRunResult ReportProcedure::Run() const {
  return RunOnWindows(errors_ ? errors_() : nullptr, name_, print_);
}

}  // namespace kvl::report
