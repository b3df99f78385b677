// "Informes de viaje pendientes de  Liquidar": the parameter window; each
// "&Reporte" builds the rows anew and prints them, and the window stays.
#include <string>

#include "common/ranges/document_range.h"
#include "data/frame/globals.h"
#include "runtime/core/text.h"
#include "runtime/ui/declare.h"
#include "runtime/ui/registry.h"
#include "runtime/ui/window.h"
#include "tables/catalogs.h"
#include "tables/driver_catalogs.h"
#include "tables/drivers_routes.h"
#include "tables/traffic_catalogs.h"
#include "tables/trips.h"
#include "tables/units.h"
#include "traffic/kvlliq.h"
#include "traffic/settlements/pending_trips.h"

namespace kvl {

namespace {

namespace d = ui::declare;

// The gap of 4 keeps the ids from kDriverFrom to kDriverFrom + 3 for the controls of the first
// driver filter; a filter with more controls would run into kDriverTo.
enum : ui::ControlId { kOrderPrompt = ranges::kFirstExtra, kOrder, kDriverFrom, kDriverTo = kDriverFrom + 4 };

ranges::IdFilter Driver(const char* prompt, const char* use, const char* text, const char* button, const char* zero) {
  return ranges::IdFilter::Picking("KVL03600", prompt, use, text, button, "Busca Operador", zero);
}

}  // namespace

// The order text and both filters are locals that the dialog holds by pointer or reference, so
// they have to live until RunDialog, the last call here, returns.
void ParametrosViajesSinLiquidar() {
  std::string order = "Fecha de Salida";
  ranges::IdFilter driverFrom =
      Driver("Operador Inicial:", "LOC:OPERAINI", "LOC:TXTOPERAINI", "?BuscaOperadorInicial", "Inicial");
  ranges::IdFilter driverTo = Driver("Operador Final:", "LOC:OPERAFIN", "LOC:TXTOPERAFIN", "?BuscaOperadorFinal", "Final");
  ranges::Dialog dialog;
  dialog.title = "Informes de viaje pendientes de  Liquidar";
  dialog.procedure = "ParametrosViajesSinLiquidar";
  dialog.errors = KvlLiqLoad().GlobalErrors();
  dialog.typeAndFolios = false;
  dialog.startDate = GLO.KVLFECHA;
  dialog.runText = "&Reporte";
  dialog.runTip = "Imprime relación de viajes sin liquidar";
  dialog.leading = {d::Prompt(kOrderPrompt, "Orden del Reporte:"),
                    d::DropList(kOrder, "LOC:ORDEN",
                                {"Fecha de Salida", "Fecha de Llegada", "Oficina", "Operador", "Unidad", "Origen",
                                 "Destino", "Socio"})};
  // The address of the filter tells the two apart, choosing both the id base and the tip. The tip
  // goes on the entry field alone, before the control is moved into the list.
  for (ranges::IdFilter* f : {&driverFrom, &driverTo})
    for (ui::Control c : f->Controls(f == &driverFrom ? kDriverFrom : kDriverTo)) {
      if (c.id == f->Entry()) c = d::Tip(std::move(c), f == &driverFrom ? "Operador Inicial" : "Operador Final");
      dialog.leading.push_back(std::move(c));
    }
  dialog.ids = {&driverFrom, &driverTo};
  dialog.checks = {{.of = ranges::RangeCheck::Of::Ids, .message = pendingtrips::kDriversWrong, .from = &driverFrom,
                    .to = &driverTo},
                   {.of = ranges::RangeCheck::Of::Dates}};
  dialog.bindExtras = [&order](ui::Window& w) { w.Use(kOrder, ui::Bind(order)); };
  // Fill expects its tables open, so a table newly read there has to be added to this list as
  // well.
  dialog.tables = {Access::KVL03910, Access::KVL03920, Access::KVL03310, Access::KVL03400, Access::KVL03210,
                   Access::KVL03100, Access::KVL03810, Access::KVL03600, Access::KVL01200};
  dialog.run = [&](const ranges::DocumentRange& r, ui::Window& w) {
    pendingtrips::Selection s;
    s.order = std::string(text::Clip(order));
    s.driverFrom = driverFrom.id;
    s.driverTo = driverTo.id;
    s.dateFrom = r.dateFrom;
    s.dateTo = r.dateTo;
    pendingtrips::PendingData& data = pendingtrips::Data();
    // Fill runs inside RowsToPrint, which gets the row count as its result; when it answers false
    // the report is skipped.
    if (!ranges::RowsToPrint(w, [&] {
          pendingtrips::Fill(s, data);
          return data.QIMPRIME.Records();
        }))
      return false;
    // Takes no arguments: it prints what Data() holds for the calling thread, so it must run on
    // the thread that ran Fill, and after it.
    ReporteVSLiquidar();
    return false;
  };
  ranges::RunDialog(dialog);
}

namespace {
// Ties the procedure to its name during static initialization, before any window asks for it.
const ui::ProcedureRegistration registerDialog("ParametrosViajesSinLiquidar", ParametrosViajesSinLiquidar);
}  // namespace

}  // namespace kvl
