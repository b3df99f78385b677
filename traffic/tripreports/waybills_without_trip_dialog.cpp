// "Documentos sin Informe": the parameter window; each run builds the rows
// and prints them, and the window stays.
#include <string>

#include "common/ranges/document_range.h"
#include "data/frame/globals.h"
#include "runtime/core/text.h"
#include "runtime/ui/declare.h"
#include "runtime/ui/registry.h"
#include "runtime/ui/window.h"
#include "tables/catalogs.h"
#include "tables/clients.h"
#include "tables/documents.h"
#include "tables/drivers_routes.h"
#include "tables/traffic_catalogs.h"
#include "tables/trips.h"
#include "tables/units.h"
#include "traffic/kvlliq.h"
#include "traffic/tripreports/waybills_without_trip.h"

namespace kvl {

namespace {

namespace d = ui::declare;

// Asks for the document type, folios, dates and order of the waybills without a trip, then fills
// and prints them. The callbacks hold the order text by reference, so it must outlive RunDialog. A
// run turns the window's range into a freewaybills::Selection, and Fill must finish before
// ReporteCPSinSalida, which prints whatever Data() holds for the calling thread.
enum : ui::ControlId { kOrderPrompt = ranges::kFirstExtra, kOrder };

}  // namespace

void ParametrosCPSinSalida() {
  std::string order = "Fecha";
  ranges::Dialog dialog;
  dialog.title = "Documentos sin Informe";
  dialog.procedure = "ParametrosCPSinSalida";
  dialog.errors = KvlLiqLoad().GlobalErrors();
  dialog.runText = "&Reporte";
  dialog.runTip = "Imprime Reporte";
  dialog.startDate = GLO.KVLFECHA;
  dialog.firstType = true;
  // GroupingOf matches these words exactly and takes any other text as a date grouping, so a
  // renamed entry would silently group by date.
  dialog.leading = {d::Prompt(kOrderPrompt, "Orden del Reporte:"),
                    d::Tip(d::DropList(kOrder, "LOC:ESTATUS",
                                       {"Fecha", "Documento", "Operador", "Unidad", "Origen", "Destino", "Socio"}),
                           "Orden del Reporte")};
  dialog.bindExtras = [&order](ui::Window& w) { w.Use(kOrder, ui::Bind(order)); };
  dialog.tables = {Access::KVL02800, Access::KVL02830, Access::KVL03920, Access::KVL02840, Access::KVL00100,
                   Access::KVL01200, Access::KVL03600, Access::KVL03210, Access::KVL03100};
  dialog.run = [&order](const ranges::DocumentRange& r, ui::Window& w) {
    freewaybills::Selection s;
    s.grouping = std::string(text::Clip(order));
    s.type = std::string(text::Clip(r.type));
    // A folio of 0 leaves that end open: 100 and 0 select from folio 100 to the last of the type.
    s.folioFrom = static_cast<ULONG>(r.folioFrom);
    s.folioTo = static_cast<ULONG>(r.folioTo);
    s.dateFrom = r.dateFrom;
    s.dateTo = r.dateTo;
    freewaybills::WaybillData& data = freewaybills::Data();
    // Fill empties the queue first, so a repeated run does not add to the rows of the previous
    // one.
    if (!ranges::RowsToPrint(w, [&] {
          freewaybills::Fill(s, data);
          return data.QIMPRIME.Records();
        }))
      return false;
    ReporteCPSinSalida();
    return false;
  };
  ranges::RunDialog(dialog);
}

namespace {
const ui::ProcedureRegistration registerParameters("ParametrosCPSinSalida", ParametrosCPSinSalida);
}  // namespace

}  // namespace kvl
