// A report procedure declared once, by its name: the name is registered
// with the procedure, given to its library's error manager while it runs,
// and names the print job and the file proposed for a file output.
//
//   const report::ReportProcedure kReport{"ReporteTiempos", [] { return KvlDocLoad().GlobalErrors(); },
//                                         [](report::ReportUi& ui, report::PrinterDevice& printer) {
//                                           return Print(Data(), ui, printer);
//                                         }};
//   void ReporteTiempos() { kReport.Run(); }
//
// Namespace kvl::report.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "runtime/report/procedure.h"

namespace kvl {
class ErrorClass;
}

namespace kvl::report {

// Prints the report through the dialogs and the printer given.
using ReportPrint = std::function<ReportRunResult(ReportUi&, PrinterDevice&)>;

// Runs a report through the windows of the calling thread and the installed
// printer, the procedure named to the error manager (errors may be null)
// while it runs; GLOBALRESPONSE says whether it completed.
ReportRunResult RunOnWindows(ErrorClass* errors, std::string_view procedure, const ReportPrint& print);

class ReportProcedure {
 public:
  // The library's error manager, asked when the report runs (null: none).
  using Errors = std::function<ErrorClass*()>;

  // Registers the procedure under its name (a declaration at namespace scope
  // registers it at static initialisation).
  ReportProcedure(std::string name, Errors errors, ReportPrint print);
  ReportProcedure(const ReportProcedure&) = delete;
  ReportProcedure& operator=(const ReportProcedure&) = delete;

  const std::string& Name() const { return name_; }
  // The run's settings with the procedure's name.
  ReportRunSettings Settings() const;
  // On the windows of the calling thread and the installed printer.
  ReportRunResult Run() const;

 private:
  std::string name_;
  Errors errors_;
  ReportPrint print_;
};

}  // namespace kvl::report
