// "Recuperación de Cartera": the aging window and report with the recovery
// buckets, its rows and headings kept apart from the aging window's.
#include "receivables/kvlcar.h"
#include "receivables/reports/aging.h"
#include "runtime/report/report_procedure.h"
#include "runtime/ui/registry.h"

namespace kvl {

namespace {
const report::ReportProcedure kRecoveryReport{"ReporteRecCartera", [] { return KvlCarLoad().GlobalErrors(); },
                                              [](report::ReportUi& ui, report::PrinterDevice& printer) {
                                                return rcvreports::PrintRun(rcvreports::Buckets::Recovery,
                                                                            kRecoveryReport, ui, printer);
                                              }};
const ui::ProcedureRegistration registerRecovery("RecuperaCartera", RecuperaCartera);
}  // namespace

void RecuperaCartera() { rcvreports::RunWindow(rcvreports::AgingWindow(rcvreports::Buckets::Recovery)); }
void ReporteRecCartera() { kRecoveryReport.Run(); }

}  // namespace kvl
