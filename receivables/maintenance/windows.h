// The windows of the receivables upkeep and their reports: "Eliminación de
// Información" (EliminaInformacion, ReporteEliminacion) and "Revisión de
// Información" (RevisaInformacion, ReporteVerificaClientes). Each window
// keeps what its report prints in data of its own thread.
//
// Namespace kvl::maintenance.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "receivables/maintenance/maintenance.h"
#include "receivables/reports/grouped_report.h"
#include "runtime/core/queue.h"
#include "runtime/core/str.h"
#include "runtime/report/procedure.h"
#include "runtime/ui/model.h"
#include "runtime/ui/window.h"

namespace kvl::maintenance {

inline constexpr const char* kSimulation = "Simulación";
inline constexpr const char* kDeletion = "Eliminación";

// One movement of the purge listing.
struct QIMPRIMEMOV {
  ULONG QCLAVE1 = 0;  // the movement's type
  ULONG QCTENUM = 0;
  Str<6> QCTEALFA;
  Str<20> QCONCEPTO;
  Str<4> QSERIE;
  ULONG QFOLIO = 0;
  LONG QFOPER = 0;
  Str<20> QDESCRIP;
  Decimal<11, 2> QIMPORTE;
  LONG QDIAS = 0;
};

// One finding of the review.
struct QVERIFICA {
  ULONG QCLIENTENUM = 0;
  Str<6> QCLIENTE;
  Str<60> QDESCRIPCION;
  Decimal<15, 2> QSALDO, QSALDO1;
};

// What each window hands its report, on the window's thread.
struct PurgeData {
  Queue<QIMPRIMEMOV> rows;
  rcvreports::Headings headings;
};
struct ReviewData {
  Queue<QVERIFICA> rows;
  rcvreports::Headings headings;
};
PurgeData& PurgeListing();
ReviewData& ReviewFindings();

// The listing of a simulated purge and the findings of a review as their
// queues hold them.
void FillListing(const std::vector<PurgeRow>& rows, PurgeData& data);
void FillFindings(const std::vector<Finding>& findings, ReviewData& data);

// The kept parents as the user is told of them after a run.
std::string KeptText(const std::vector<PurgeRow>& kept);

// The reports through the dialogs and printer given.
report::ReportRunResult PrintListing(PurgeData& data, report::ReportUi& ui, report::PrinterDevice& printer,
                                     const report::ReportRunSettings& settings, const rcvreports::RunStamp& stamp);
report::ReportRunResult PrintFindings(ReviewData& data, report::ReportUi& ui, report::PrinterDevice& printer,
                                      const report::ReportRunSettings& settings, const rcvreports::RunStamp& stamp);

// The frame's options of an upkeep window: no dates nor orders, "&Acepta"
// with its tip, the explanation's two lines at the top (ids from
// rcvreports::kMemberControls), the window's own controls, then "Avance:"
// and its bar (ids progress and the next); the window tells what its run
// did.
rcvreports::WindowOptions UpkeepOptions(std::string title, std::string procedure, std::string runTip,
                                        const char* lineOne, const char* lineTwo, std::vector<ui::Control> own,
                                        ui::ControlId progress);
// The bar `bar` of the window at done of total; nothing without a window.
void Advance(ui::Window* w, ui::ControlId bar, std::size_t done, std::size_t total);

// The windows on the calling thread, returning when they close.
void PurgeWindow();
void ReviewWindow();

}  // namespace kvl::maintenance

namespace kvl {
void EliminaInformacion();
void ReporteEliminacion();
void RevisaInformacion();
void ReporteVerificaClientes();
}  // namespace kvl
