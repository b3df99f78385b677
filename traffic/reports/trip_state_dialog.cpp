// "Estado de los Informes": the parameter window; each run builds the rows
// and prints them, and the window stays.
#include "common/ranges/document_range.h"
#include "data/frame/globals.h"
#include "runtime/core/text.h"
#include "runtime/ui/declare.h"
#include "runtime/ui/registry.h"
#include "runtime/ui/window.h"
#include "tables/catalogs.h"
#include "tables/clients.h"
#include "tables/control.h"
#include "tables/documents.h"
#include "tables/driver_catalogs.h"
#include "tables/drivers_routes.h"
#include "tables/sales.h"
#include "tables/traffic_aliases.h"
#include "tables/traffic_catalogs.h"
#include "tables/trips.h"
#include "tables/units.h"
#include "traffic/kvlliq.h"
#include "traffic/reports/office_choice.h"
#include "traffic/reports/trip_state.h"

namespace kvl {

namespace {

// Counted from kFirstExtra, the office starts at 0, the partner at 3, the unit at 7 and the driver
// at 11. The gaps leave three ids to the office and four each to the partner and the unit, so a
// group that outgrows its gap runs into the ids of the next.
enum : ui::ControlId { kOffice = ranges::kFirstExtra, kPartner = kOffice + 3, kUnit = kPartner + 4, kDriver = kUnit + 4 };

// The seven text arguments share one type and are told apart only by position: two of them swapped
// still compile. Reset() runs last, on a filter whose texts and table are already set.
ranges::IdFilter Filter(const char* prompt, const char* use, const char* text, const char* button, const char* tip,
                        const char* table, const char* zero, bool keepsId) {
  ranges::IdFilter f;
  f.prompt = prompt;
  f.use = use;
  f.descriptionUse = text;
  f.buttonName = button;
  f.buttonTip = tip;
  f.table = table;
  f.zeroText = zero;
  f.buttonKeepsId = keepsId;
  f.Reset();
  return f;
}

}  // namespace

// The dialog keeps pointers to the three filters, and its callbacks capture the locals by
// reference, so office and the filters must stay alive until RunDialog() returns.
void ParametrosEstado() {
  traffic::OfficeChoice office;
  office.Load();
  ranges::IdFilter partner =
      Filter("Socio:", "LOC:SOCIO", "LOC:TXTSOCIO", "?BuscaSocio", "Busca Socio", "KVL03100", "( 0 = TODOS )", true);
  ranges::IdFilter unit =
      Filter("Unidad:", "LOC:UNIDAD", "LOC:TXTUNIDAD", "?BuscaUnidad", "Busca Unidad", "KVL03210", "( 0 = TODAS )", false);
  ranges::IdFilter driver = Filter("Operador", "LOC:OPERADOR", "LOC:TXTOPERADOR", "?BuscaOperador", "Busca Operador",
                                   "KVL03600", "( 0 = TODOS )", true);
  ranges::Dialog dialog;
  dialog.title = "Estado de los Informes";
  dialog.procedure = "ParametrosEstado";
  dialog.errors = KvlLiqLoad().GlobalErrors();
  dialog.typeAndFolios = false;
  dialog.foliosAlone = true;
  dialog.folioFromPrompt = "Informe Inicial:";
  dialog.folioToPrompt = "Informe Final:";
  dialog.checkFoliosOnLeaving = false;
  dialog.startDate = GLO.VENFECHA;
  dialog.runText = "Reporte";
  dialog.runTip = "Imprime Reporte";
  dialog.leading = office.Controls(kOffice, true);
  // Each filter is paired with its first control id; the order of the pairs is the order in which
  // the controls join extras: partner, unit, driver.
  for (const auto& [f, first] : {std::pair{&partner, kPartner}, std::pair{&unit, kUnit}, std::pair{&driver, kDriver}})
    for (const ui::Control& c : f->Controls(first)) dialog.extras.push_back(c);
  dialog.ids = {&partner, &unit, &driver};
  // The dates first, repairing the first date; then the folios, the last
  // folio zeroed.
  dialog.checks = {{.of = ranges::RangeCheck::Of::Dates},
                   {.of = ranges::RangeCheck::Of::Folios, .repair = ranges::Repair::LastZeroed,
                    .message = tripstate::kFoliosWrong}};
  // The office is not among dialog.ids, so its binding and its accepted events are passed on by
  // these two callbacks.
  dialog.bindExtras = [&](ui::Window& w) { office.Bind(w); };
  dialog.accepted = [&](ui::ControlId id, ui::Window& w) { return office.Accepted(id, w); };
  dialog.tables = {Access::KVL03810, Access::KVL03910, Access::KVL03210, Access::KVL03100, Access::KVL00000,
                   Access::KVL02800, Access::KVL02850, Access::KVL02100, Access::KVL00100, Access::KVL02830,
                   Access::KVL02840, Access::KVL02820, Access::KVL02910, Access::KVL02000, Access::KVL03400,
                   Access::KVL01200, Access::KVL03600};
  dialog.run = [&](const ranges::DocumentRange& r, ui::Window& w) {
    tripstate::Selection s;
    s.office = office.Code();
    s.officeName = office.name;
    s.folioFrom = static_cast<ULONG>(r.folioFrom);
    s.folioTo = static_cast<ULONG>(r.folioTo);
    s.dateFrom = r.dateFrom;
    s.dateTo = r.dateTo;
    s.partner = partner.id;
    s.unit = unit.id;
    s.driver = driver.id;
    // A reference, not a copy: Fill() must work on the shared object, because EstadoDocumentos()
    // takes no arguments and is handed neither the selection nor the rows.
    tripstate::StateData& data = tripstate::Data();
    // The callback fills first and counts afterwards, so the count belongs to this selection and
    // not to an earlier run. When RowsToPrint() returns false, the report is not started.
    if (!ranges::RowsToPrint(w, [&] {
          tripstate::Fill(s, data);
          return data.QRELACION.Records();
        }))
      return false;
    EstadoDocumentos();
    return false;
  };
  ranges::RunDialog(dialog);
}

namespace {
// Built during static initialisation, which ties the name to the function before any window asks
// for it.
const ui::ProcedureRegistration registerState("ParametrosEstado", ParametrosEstado);
}  // namespace

}  // namespace kvl
