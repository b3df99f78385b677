// The import log "Bitácora de Importación de Movimientos de Casetas IAVE":
// the rows of this thread's import list as they stood when the log started,
// first to last, under the company heading; no totals, nothing written.
#include <string>
#include <vector>

#include "common/catalog/list_report.h"
#include "data/frame/globals.h"
#include "runtime/core/datetime.h"
#include "runtime/core/text.h"
#include "runtime/report/report_procedure.h"
#include "traffic/iave/iave.h"
#include "traffic/kvlliq.h"

namespace kvl {

namespace {

using iave::Crossing;
using report::HAlign;

constexpr const char* kName = "ReporteImportaIAVE";

std::string Clipped(std::string_view s) { return text::Clipped(s); }

// The list is built on the first call and kept for the program's life. Each entry gives a header,
// a left position, a width, a picture and the reader of one value; each column starts 50 units
// after the end of the one before (450 + 650 = 1100, next at 1150), so widening one means moving
// those to its right.
const std::vector<catalog::LayoutColumn>& Columns() {
  using R = const Crossing&;
  using catalog::Column;
  static const std::vector<catalog::LayoutColumn> columns = {
      Column<Crossing>("", 0, 400, "n_6", [](R r) { return r.QUNIDAD; }, HAlign::Right),
      Column<Crossing>("Unidad", 450, 650, "s10", [](R r) { return Clipped(r.QNECONOMICO.View()); }),
      Column<Crossing>("", 1150, 400, "n_6", [](R r) { return r.QOPERADOR; }, HAlign::Right),
      Column<Crossing>("Operador", 1600, 1650, "s30", [](R r) { return Clipped(r.QTXTOPERADOR.View()); }),
      Column<Crossing>("", 3300, 400, "n_6", [](R r) { return r.QCASETA; }, HAlign::Right),
      Column<Crossing>("Caseta", 3750, 1100, "s20", [](R r) { return Clipped(r.QTXTCASETA2.View()); }),
      Column<Crossing>("", 4900, 1100, "s20", [](R r) { return Clipped(r.QTXTCASETA.View()); }),
      Column<Crossing>("Fecha", 6050, 550, "d06", [](R r) { return r.QFECHA; }, HAlign::Right),
      Column<Crossing>("Hora", 6650, 450, "t04", [](R r) { return r.QHORA; }, HAlign::Right),
      Column<Crossing>("Importe", 7150, 750, "n-14.2", [](R r) { return r.QCUOTA; }, HAlign::Right)};
  return columns;
}

// Run calls these lambdas later, so the last one may name kReport itself to reach its settings.
const report::ReportProcedure kReport{kName, [] { return KvlLiqLoad().GlobalErrors(); },
                                      [](report::ReportUi& ui, report::PrinterDevice& printer) {
                                        // The report takes its rows and title from the calling
                                        // thread's module, so QIAVE and ENCAB must be filled on
                                        // that thread before Run.
                                        iave::ImportModule& module = iave::Module();
                                        catalog::Heading heading;
                                        heading.company = Clipped(GLO.NOMBRE.View());
                                        heading.title = Clipped(module.ENCAB.View());
                                        heading.logo = Clipped(GLO.LOGO.View());
                                        // Date and time are read once, before the rows are
                                        // printed.
                                        heading.runDate = Today();
                                        heading.runTime = Clock();
                                        return catalog::RunListReport(module.QIAVE, heading, Columns(), ui, printer,
                                                                      kReport.Settings());
                                      }};

}  // namespace

// Takes no arguments: the import window's Log loads the module of the new thread first and then
// calls this.
void ReporteImportaIAVE() { kReport.Run(); }

}  // namespace kvl
