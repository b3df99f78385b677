// "Recuperación de Cartera": the aging window and report with the recovery
// buckets, its rows and headings kept apart from the aging window's.
#include "receivables/reports/aging.h"
#include "runtime/ui/registry.h"

namespace kvl {

namespace {
const rcvreports::MemberProcedure kRecoveryReport{"ReporteRecCartera",
                                                  rcvreports::PrintRun(rcvreports::Buckets::Recovery)};
const ui::ProcedureRegistration registerRecovery("RecuperaCartera", RecuperaCartera);
}  // namespace

void RecuperaCartera() { rcvreports::RunWindow(rcvreports::AgingWindow(rcvreports::Buckets::Recovery)); }
void ReporteRecCartera() { kRecoveryReport.Run(); }

}  // namespace kvl
