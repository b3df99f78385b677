// "Inventario de Equipo": the parameter window; each run builds the rows
// and prints the detail or the summary, and the window stays.
#include <string>

#include "common/nouns/nouns.h"
#include "common/ranges/document_range.h"
#include "data/frame/globals.h"
#include "runtime/core/text.h"
#include "runtime/ui/declare.h"
#include "runtime/ui/registry.h"
#include "runtime/ui/window.h"
#include "tables/catalogs.h"
#include "tables/documents.h"
#include "tables/drivers_routes.h"
#include "tables/maintenance_plans.h"
#include "tables/suppliers.h"
#include "tables/traffic_catalogs.h"
#include "tables/trips.h"
#include "tables/units.h"
#include "tables/work_orders.h"
#include "traffic/kvlliq.h"
#include "traffic/tripreports/equipment_inventory.h"

namespace kvl {

namespace {

namespace d = ui::declare;

// The six list and prompt ids run on from kFirstExtra, while each id filter numbers its own
// controls from a base. The bases lie four apart, so the ids taken from one base must stay below
// the next: 60 to 63 for the unit types, 64 to 67 for the trailer types.
enum : ui::ControlId {
  kEquipmentPrompt = ranges::kFirstExtra, kEquipment, kStatePrompt, kState, kReportPrompt, kReport,
  kUnitTypes = 60, kTrailerTypes = 64, kPartners = 68
};

ranges::IdFilter Filter(const std::string& prompt, const char* use, const char* description, const char* button,
                        const std::string& tip, const char* table, const char* picture) {
  ranges::IdFilter f;
  f.prompt = prompt;
  f.use = use;
  f.picture = picture;
  f.descriptionUse = description;
  f.buttonName = button;
  f.buttonTip = tip;
  f.table = table;
  f.zeroText = inventory::kAll;
  f.Reset();
  return f;
}

}  // namespace

// The strings and filters are locals that the dialog reaches by reference (the lambdas) and by
// pointer (dialog.ids). They hold the user's choices between runs and must outlive RunDialog, so
// the dialog may not be kept beyond this call.
void ParametrosInvEquipo() {
  std::string equipment = "TODOS", state = "TODOS", kind = "Detalle";
  ranges::IdFilter unitTypes = Filter(WithNouns("Tipo de {Unidades}:"), "LOC:UNIDADES", "LOC:TXTUNIDAD",
                                      "?BuscaTipoUnidad", WithNouns("Busca Tipo de {Unidad}"), "KVL03200", "@n_6");
  ranges::IdFilter trailerTypes = Filter(WithNouns("Tipo de {Remolques}:"), "LOC:REMOLQUES", "LOC:TXTREMOLQUE",
                                         "?BuscaTipoRemolque", WithNouns("Busca Tipo de {Remolque}"), "KVL03300", "@n_6");
  ranges::IdFilter partners = Filter(Noun(4) + ":", "LOC:SOCIOS", "LOC:TXTSOCIO", "?BuscaSocio", "Busca " + Noun(4),
                                     "KVL03100", "@n_3");
  ranges::Dialog dialog;
  dialog.title = "Inventario de Equipo";
  dialog.procedure = "ParametrosInvEquipo";
  dialog.errors = KvlLiqLoad().GlobalErrors();
  // Neither folios nor dates are asked for, which is why the run lambda leaves its DocumentRange
  // unnamed and unused.
  dialog.typeAndFolios = false;
  dialog.dates = false;
  dialog.runText = "&Reporte";
  dialog.runTip = "Imprime Reporte";
  dialog.extras = {d::Prompt(kEquipmentPrompt, "Tipo de Equipo:"),
                   d::Tip(d::DropList(kEquipment, "LOC:EQUIPO", {"TODOS", "Unidades", "Remolques"}), "Tipo de Equipo")};
  for (const ui::Control& c : unitTypes.Controls(kUnitTypes)) dialog.extras.push_back(c);
  for (const ui::Control& c : trailerTypes.Controls(kTrailerTypes)) dialog.extras.push_back(c);
  for (const ui::Control& c : partners.Controls(kPartners)) dialog.extras.push_back(c);
  // Taken by value because the elements of a braced list are const; the copy can then be moved
  // into the extras.
  for (ui::Control c : {d::Prompt(kStatePrompt, "Estado del Equipo:"),
                        d::Tip(d::DropList(kState, "LOC:ESTADO", {"TODOS", "Patio", "Tránsito", "Mantenimiento", "Baja"}),
                               "Estado del Equipo"),
                        d::Prompt(kReportPrompt, "Tipo de Reporte:"),
                        d::Tip(d::DropList(kReport, "LOC:TIPO", {"Detalle", "Resumen"}), "Tipo de Reporte")})
    dialog.extras.push_back(std::move(c));
  dialog.ids = {&unitTypes, &trailerTypes, &partners};
  // Binding ties each list to its string, so accepted and run read the current choice from the
  // strings and not from the window.
  dialog.bindExtras = [&](ui::Window& w) {
    w.Use(kEquipment, ui::Bind(equipment));
    w.Use(kState, ui::Bind(state));
    w.Use(kReport, ui::Bind(kind));
  };
  // Units alone leave no trailer type, trailers alone no unit type.
  dialog.accepted = [&](ui::ControlId id, ui::Window& w) {
    // Only the equipment list has a consequence for other controls; the rest are left with false.
    if (id != kEquipment) return false;
    const inventory::Equipment chosen = inventory::EquipmentOf(equipment);
    if (chosen == inventory::Equipment::Units) trailerTypes.Reset();
    if (chosen == inventory::Equipment::Trailers) unitTypes.Reset();
    unitTypes.Enable(w, chosen != inventory::Equipment::Trailers);
    trailerTypes.Enable(w, chosen != inventory::Equipment::Units);
    w.Display();
    return true;
  };
  // Fill needs the tables it reads to be open, so a table newly read there belongs in this list
  // too.
  dialog.tables = {Access::KVL03210, Access::KVL03310, Access::KVL03910, Access::KVL03920, Access::KVL03400,
                   Access::KVL02840, Access::KVL09800, Access::KVL09910, Access::KVL03200, Access::KVL03300,
                   Access::KVL03100, Access::KVL03600, Access::KVL01200, Access::KVL00500, Access::KVL09100,
                   Access::KVL00400};
  dialog.run = [&](const ranges::DocumentRange&, ui::Window& w) {
    inventory::Selection s;
    // Trailing blanks are cut here and below because the texts are compared whole, as with
    // "Resumen" further down.
    s.equipment = std::string(text::Clip(equipment));
    s.unitType = unitTypes.id;
    s.unitTypeText = unitTypes.description;
    s.trailerType = trailerTypes.id;
    s.trailerTypeText = trailerTypes.description;
    s.partner = partners.id;
    s.partnerText = partners.description;
    s.state = std::string(text::Clip(state));
    s.report = std::string(text::Clip(kind));
    // The report procedures take no arguments: they find these rows through the calling thread's
    // data, so filling and printing must stay on one thread.
    inventory::EquipmentData& data = inventory::Data();
    if (!ranges::RowsToPrint(w, [&] {
          inventory::Fill(s, data);
          return data.QIMPRIME.Records();
        }))
      return false;
    // Any text other than "Resumen" prints the detail.
    if (s.report == "Resumen")
      ReporteInvEquipoResumen();
    else
      ReporteInvEquipo();
    // Both ways out return false, whether or not anything was printed.
    return false;
  };
  ranges::RunDialog(dialog);
}

namespace {
const ui::ProcedureRegistration registerParameters("ParametrosInvEquipo", ParametrosInvEquipo);
}  // namespace

}  // namespace kvl
