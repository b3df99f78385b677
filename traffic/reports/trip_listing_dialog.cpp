// "Listado de Informes": the parameter window; each run builds the rows and
// prints them, and the window stays.
#include "common/ranges/document_range.h"
#include "data/frame/globals.h"
#include "runtime/core/text.h"
#include "runtime/ui/declare.h"
#include "runtime/ui/registry.h"
#include "runtime/ui/window.h"
#include "tables/catalogs.h"
#include "tables/documents.h"
#include "tables/driver_catalogs.h"
#include "tables/drivers_routes.h"
#include "tables/sales.h"
#include "tables/trips.h"
#include "tables/units.h"
#include "traffic/kvlliq.h"
#include "traffic/reports/office_choice.h"
#include "traffic/reports/trip_listing.h"

namespace kvl {

namespace {

namespace d = ui::declare;

// Ids are handed out in blocks after the shared dialog's own: three from kOffice for the office
// controls, then four from kDriverFrom for the first driver filter. A group that grows past its
// block would share ids with the next one, so widen the gap along with it.
enum : ui::ControlId {
  kOrderPrompt = ranges::kFirstExtra, kOrder, kOffice, kDriverFrom = kOffice + 3, kDriverTo = kDriverFrom + 4
};

ranges::IdFilter Driver(const char* prompt, const char* use, const char* text, const char* button, const char* zero) {
  return ranges::IdFilter::Picking("KVL03600", prompt, use, text, button, "Busca Operador", zero);
}

}  // namespace

// The order, the office choice and both driver filters are locals that the dialog reaches by
// pointer or reference, so they have to outlive RunDialog, which is why it comes last here.
void ParametrosInformes() {
  // The preselected order must be spelled like an entry of the drop list below, because the same
  // string goes to OrderOf when the report runs.
  std::string order = "Informe";
  traffic::OfficeChoice office;
  office.Load();
  ranges::IdFilter driverFrom = Driver("Operador Inicial:", "LOC:OPERAINI", "LOC:TXTOPERAINI", "?BuscaOperadorInicial", "Inicial");
  ranges::IdFilter driverTo = Driver("Operador Final:", "LOC:OPERAFIN", "LOC:TXTOPERAFIN", "?BuscaOperadorFinal", "Final");
  ranges::Dialog dialog;
  dialog.title = "Listado de Informes";
  dialog.procedure = "ParametrosInformes";
  dialog.errors = KvlLiqLoad().GlobalErrors();
  dialog.typeAndFolios = false;
  dialog.foliosAlone = true;
  dialog.folioFromPrompt = "Informe Inicial:";
  dialog.folioToPrompt = "Informe Final:";
  dialog.checkFoliosOnLeaving = false;
  dialog.startDate = GLO.KVLFECHA;
  dialog.runText = "&Reporte";
  dialog.runTip = "Imprime relación de viajes sin liquidar";
  dialog.leading = {d::Prompt(kOrderPrompt, "Orden del Reporte:"),
                    d::Tip(d::DropList(kOrder, "LOC:ORDEN", {"Informe", "Operador", "Unidad", "Origen", "Destino", "Socio"}),
                           "Orden del Reporte")};
  for (const ui::Control& c : office.Controls(kOffice, false)) dialog.leading.push_back(c);
  // Both filters build their controls the same way and differ in their first id, which decides
  // where bindings and events for "Inicial" and "Final" go.
  for (ranges::IdFilter* f : {&driverFrom, &driverTo})
    for (const ui::Control& c : f->Controls(f == &driverFrom ? kDriverFrom : kDriverTo)) dialog.extras.push_back(c);
  dialog.ids = {&driverFrom, &driverTo};
  // A wrong folio range changes nothing; a wrong driver range or date range
  // moves its first end.
  dialog.checks = {{.of = ranges::RangeCheck::Of::Folios, .repair = ranges::Repair::Nothing,
                    .message = triplisting::kFoliosWrong},
                   {.of = ranges::RangeCheck::Of::Ids, .message = triplisting::kDriversWrong, .from = &driverFrom,
                    .to = &driverTo},
                   {.of = ranges::RangeCheck::Of::Dates}};
  dialog.bindExtras = [&](ui::Window& w) {
    w.Use(kOrder, ui::Bind(order));
    office.Bind(w);
  };
  dialog.accepted = [&](ui::ControlId id, ui::Window& w) { return office.Accepted(id, w); };
  // Fill reads tables without opening them itself, so a table it comes to need has to be added
  // here.
  dialog.tables = {Access::KVL03910, Access::KVL03920, Access::KVL02800, Access::KVL02830, Access::KVL02110,
                   Access::KVL02200, Access::KVL02820, Access::KVL02840, Access::KVL01200, Access::KVL01300,
                   Access::KVL03950, Access::KVL03400, Access::KVL03210, Access::KVL03600, Access::KVL03810};
  // A new Selection is built on each run from the current state of the controls, so nothing
  // carries over from an earlier run in the same window.
  dialog.run = [&](const ranges::DocumentRange& r, ui::Window& w) {
    triplisting::Selection s;
    s.order = triplisting::OrderOf(order);
    s.office = office.Code();
    s.folioFrom = static_cast<ULONG>(r.folioFrom);
    s.folioTo = static_cast<ULONG>(r.folioTo);
    s.driverFrom = driverFrom.id;
    s.driverTo = driverTo.id;
    s.dateFrom = r.dateFrom;
    s.dateTo = r.dateTo;
    triplisting::ListingData& data = triplisting::Data();
    // Filling happens inside the callback, whose record count tells RowsToPrint whether there is
    // anything to print. ListadoInformes takes no arguments and depends on the rows being in
    // Data() by then.
    if (!ranges::RowsToPrint(w, [&] {
          triplisting::Fill(s, data);
          return data.QIMPRIME.Records();
        }))
      return false;
    ListadoInformes();
    return false;
  };
  ranges::RunDialog(dialog);
}

namespace {
// The registration is made during static initialization and ties the procedure's name to its
// function, so the name has to stay the same as dialog.procedure.
const ui::ProcedureRegistration registerListing("ParametrosInformes", ParametrosInformes);
}  // namespace

}  // namespace kvl
