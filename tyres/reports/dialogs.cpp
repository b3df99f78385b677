// The four tyre report windows: each takes its ranges and choices, fills
// its own queue and prints it; the window stays for another run.
#include <string>

#include "common/nouns/nouns.h"
#include "common/ranges/document_range.h"
#include "runtime/core/text.h"
#include "runtime/ui/declare.h"
#include "runtime/ui/registry.h"
#include "runtime/ui/window.h"
#include "tables/catalogs.h"
#include "tables/collaborators.h"
#include "tables/suppliers.h"
#include "tables/trips.h"
#include "tables/drivers_routes.h"
#include "tables/tyres.h"
#include "tables/units.h"
#include "tyres/kvllan.h"
#include "tyres/reports/reading.h"
#include "tyres/reports/tyre_reports.h"
#include "tyres/tyres.h"

namespace kvl {

namespace {

namespace d = ui::declare;
using namespace tyrereports;

// The unvalued names run on from kFirstExtra, kSelection being ten above kOrderPrompt, and must
// stay below 70. The four filters start at 70, 74, 78 and 82, so each has room for four control
// ids before it would meet the next. The windows share these numbers, which is harmless because an
// id has to be unique just within its own window.
enum : ui::ControlId {
  kOrderPrompt = ranges::kFirstExtra, kOrder, kDepthPrompt, kDepth, kDepthUnit, kStatePrompt, kState, kTypePrompt,
  kType, kSelectionPrompt, kSelection,
  kParameter = 70, kFrom = 74, kTo = 78, kEquipment = 82
};

// An id over a tyre catalog, a unit or a trailer: ValidaLlantas and
// BuscaLlantas on the table `table()` names when the id changes.
ranges::IdFilter Filter(std::string prompt, const char* use, const char* description, const char* button,
                        std::string tip, std::function<std::string()> table, std::string zero) {
  // The text arguments are moved or assigned first, and Reset runs once they are in place. Callers
  // that want another starting description set it on the returned filter, after this function has
  // finished.
  ranges::IdFilter f;
  f.prompt = std::move(prompt);
  f.use = use;
  f.descriptionUse = description;
  f.buttonName = button;
  f.buttonTip = std::move(tip);
  f.picture = "@n9";
  f.zeroText = std::move(zero);
  // The callable is captured by value, so the filter can be returned and the callbacks still own
  // what they need. table() is evaluated at each call, not here, so the catalog follows whatever
  // the user has chosen in a drop list since the filter was built.
  f.validate = [table](ULONG id) { return ValidaLlantas(id, table()); };
  f.describe = [table](ULONG id) { return Clipped(BuscaLlantas(id, table())); };
  f.Reset();
  return f;
}

// Both ends of a tyre range differ just in prompt, use names and button. The table is fixed to
// KVL04100, so unlike the parameter filter this one does not depend on another control.
ranges::IdFilter TyreFilter(bool last, std::string zero) {
  return Filter(last ? "Llanta Final:" : "Llanta Inicial:", last ? "LOC:LANFIN" : "LOC:LANINI",
                last ? "LOC:TXTFINAL" : "LOC:TXTINICIAL", last ? "?BuscaLlantaFinal" : "?BuscaLlantaInicial",
                "Busca Llanta", [] { return std::string("KVL04100"); }, std::move(zero));
}

// A catalog id enabled only while `on`; 0 shows "( 0 = TODOS )", blank while off.
void Switch(ranges::IdFilter& f, ui::Window& w, bool on) {
  // The id goes back to 0 whichever way the filter is switched, because a number picked from the
  // previous catalog would name a different record in the new one: 12 as a Marca is not 12 as a
  // Medida.
  f.id = 0;
  f.description = on ? kAll : "";
  f.Enable(w, on);
  // Display comes last so that the window shows the id and description just replaced.
  w.Display();
}

// Appends after the controls already in the list, so the order of the calls is the order of the
// controls in extras.
void Add(std::vector<ui::Control>& to, ranges::IdFilter& f, ui::ControlId first) {
  for (const ui::Control& c : f.Controls(first)) to.push_back(c);
}

// Document type, folios and dates are switched off because these reports select by ids and drop
// lists. That is why the run callbacks below ignore the DocumentRange they are handed.
ranges::Dialog Base(const char* title, const char* procedure) {
  ranges::Dialog dialog;
  dialog.title = title;
  dialog.procedure = procedure;
  dialog.errors = KvlLanLoad().GlobalErrors();
  dialog.typeAndFolios = false;
  dialog.dates = false;
  dialog.runText = "&Reporte";
  dialog.runTip = "Imprime Reporte";
  return dialog;
}

// The check keeps pointers to both filters, so they must outlive the dialog that holds it.
// Repair::Nothing leaves the two ids as the user typed them.
ranges::RangeCheck RangeOf(ranges::IdFilter& from, ranges::IdFilter& to, const char* message) {
  return {.of = ranges::RangeCheck::Of::Ids, .repair = ranges::Repair::Nothing, .message = message, .from = &from,
          .to = &to};
}

// These texts are values as well as labels: the chosen one lands in the selection's order, is
// compared with kNumeric and is passed to CatalogOf and GroupOf. Changing a text here means
// changing it there.
const std::vector<std::string> kOrders = {kNumeric, "Marca", "Modelo", "Medida", "Tipo de Piso"};

}  // namespace

// Builds the window around a local Selection and Data, then lets RunDialog drive the callbacks. A
// run copies the ids into the selection, fills the queue and prints it.
void InventarioLlantas() {
  inventory::Selection s;
  // The catalog is looked up from s.order when an id is checked, so s must be declared before the
  // filter and stay alive as long as it.
  ranges::IdFilter parameter = Filter("Paràmetro:", "LOC:PARAMETRO", "LOC:TXTPARAMETRO", "?BuscaParametro",
                                      "Busca Parámetro", [&] { return CatalogOf(s.order); }, kAll);
  // The filter opens disabled, so its description starts blank, just as Switch leaves it when
  // turned off.
  parameter.description.clear();
  ranges::IdFilter from = TyreFilter(false, "Inicial"), to = TyreFilter(true, "Final");
  ranges::Dialog dialog = Base("Inventario de Llantas", "InventarioLlantas");
  // This assignment replaces the list, so it has to come before the Add and push_back calls that
  // extend it.
  dialog.extras = {d::Prompt(kOrderPrompt, "Orden del Reporte:"), d::DropList(kOrder, "LOC:ORDEN", kOrders)};
  Add(dialog.extras, parameter, kParameter);
  Add(dialog.extras, from, kFrom);
  Add(dialog.extras, to, kTo);
  dialog.extras.push_back(d::Prompt(kDepthPrompt, "Profundidad:"));
  dialog.extras.push_back(d::Entry(kDepth, "LOC:PROFUNDIDAD", "@n-4"));
  dialog.extras.push_back(d::String(kDepthUnit, "mm."));
  dialog.extras.push_back(d::Prompt(kStatePrompt, "Estado de la Llanta:"));
  dialog.extras.push_back(d::DropList(kState, "LOC:ESTADO", inventory::States()));
  dialog.extras.push_back(d::Prompt(kTypePrompt, "Tipo de Reporte:"));
  dialog.extras.push_back(d::DropList(kType, "LOC:TIPO", {kDetail, kSummary}));
  // Pointers, not copies: the run callback reads the ids back from these same local filters.
  dialog.ids = {&parameter, &from, &to};
  dialog.checks = {RangeOf(from, to, kTyreRangeWrong)};
  // Binding ties the drop lists and the depth entry straight to the selection's fields, so the run
  // callback has to copy just the filter ids.
  dialog.bindExtras = [&](ui::Window& w) {
    w.Use(kOrder, ui::Bind(s.order));
    w.Use(kDepth, ui::Bind(s.depth));
    w.Use(kState, ui::Bind(s.state));
    w.Use(kType, ui::Bind(s.type));
  };
  dialog.opened = [&](ui::Window& w) { parameter.Enable(w, false); };
  // Handles the order list alone and returns false for other controls. Numeric order has no
  // catalog to choose from, so it turns the parameter off; the other orders turn it on with id 0.
  dialog.accepted = [&](ui::ControlId id, ui::Window& w) {
    if (id != kOrder) return false;
    Switch(parameter, w, s.order != kNumeric);
    return true;
  };
  // The same set of tables that inventory::Fill opens; a table added to one list belongs in the
  // other too.
  dialog.tables = {Access::KVL04100, Access::KVL04900, Access::KVL03210, Access::KVL03310, Access::KVL04810,
                   Access::KVL04800, Access::KVL04700, Access::KVL04200, Access::KVL04300, Access::KVL04400,
                   Access::KVL04500, Access::KVL01600, Access::KVL00400};
  // Declared outside the callback so that it outlasts a single run. Fill empties the queue at its
  // start, so a second run does not add to the first.
  inventory::Data data;
  dialog.run = [&](const ranges::DocumentRange&, ui::Window& w) {
    // Update precedes the copies below so that what is still in the entry fields has reached the
    // variables.
    w.Update();
    s.parameter = parameter.id;
    s.from = from.id;
    s.to = to.id;
    // Fill is passed as a callable and its row count decides: without rows the message is
    // kNothingToPrint and the report is not started.
    if (!ranges::RowsToPrint(w, [&] { return inventory::Fill(s, data); }, kNothingToPrint)) return false;
    // Publishes the data for the report procedure, which takes no arguments and finds it through
    // InUse::Current. The object must live until the report returns; without it the report would
    // give an empty result.
    const InUse<inventory::Data> printing(data);
    ReporteInventarioLlantas();
    // False on both paths keeps the window open for another choice.
    return false;
  };
  // The callbacks capture locals by reference and the dialog holds pointers to the filters, so all
  // of them have to be declared in this function and remain valid until this call returns.
  ranges::RunDialog(dialog);
}

// The range here is over units, not tyres, and there is no order or parameter to choose. The
// report type is the one extra choice.
void ParametrosLlantasMontadas() {
  mounted::Selection s;
  const std::string noun = Noun(1);
  // Names a table instead of supplying validate and describe callbacks as Filter does, since the
  // catalog is fixed. The prompts use the configured noun, so they change with it.
  const auto unitFilter = [&](bool last) {
    ranges::IdFilter f;
    f.prompt = noun + (last ? " Final:" : " Inicial:");
    f.use = last ? "LOC:LANFIN" : "LOC:LANINI";
    f.descriptionUse = last ? "LOC:TXTFINAL" : "LOC:TXTINICIAL";
    f.buttonName = last ? "?BuscaUnidadFinal" : "?BuscaUnidadInicial";
    f.buttonTip = "Busca " + noun;
    f.picture = "@n9";
    f.table = "KVL03210";
    f.zeroText = last ? "Final" : "Inicial";
    f.Reset();
    return f;
  };
  ranges::IdFilter from = unitFilter(false), to = unitFilter(true);
  ranges::Dialog dialog = Base("Llantas Montadas", "ParametrosLlantasMontadas");
  Add(dialog.extras, from, kFrom);
  Add(dialog.extras, to, kTo);
  dialog.extras.push_back(d::Prompt(kTypePrompt, "Tipo de Reporte:"));
  dialog.extras.push_back(d::DropList(kType, "LOC:TIPO", {kDetail, kSummary}));
  dialog.ids = {&from, &to};
  dialog.checks = {RangeOf(from, to, kUnitRangeWrong)};
  dialog.bindExtras = [&](ui::Window& w) { w.Use(kType, ui::Bind(s.type)); };
  // Replaces the entry tips with one that carries the noun. It waits for the opened callback
  // because it needs a window to set them on.
  dialog.opened = [&](ui::Window& w) {
    for (ranges::IdFilter* f : {&from, &to}) w.Set(f->Entry(), ui::Prop::Tip, "Identificador de " + noun);
  };
  dialog.tables = {Access::KVL03210, Access::KVL04100, Access::KVL04800, Access::KVL04810, Access::KVL04900,
                   Access::KVL04700, Access::KVL04200, Access::KVL04300, Access::KVL04400, Access::KVL04500,
                   Access::KVL03310};
  mounted::Data data;
  // Same sequence as the inventory's run: update, copy the ids, fill, publish, print.
  dialog.run = [&](const ranges::DocumentRange&, ui::Window& w) {
    w.Update();
    s.from = from.id;
    s.to = to.id;
    if (!ranges::RowsToPrint(w, [&] { return mounted::Fill(s, data); }, kNothingToPrint)) return false;
    const InUse<mounted::Data> printing(data);
    ReporteLlantasMontadas();
    return false;
  };
  ranges::RunDialog(dialog);
}

// Works as the inventory window does, with the same order list and parameter switch, but without
// depth, state or type.
void ParametrosHistorico() {
  history::Selection s;
  ranges::IdFilter parameter = Filter("Paràmetro:", "LOC:PARAMETRO", "LOC:TXTPARAMETRO", "?BuscaParametro",
                                      "Busca Llanta", [&] { return CatalogOf(s.order); }, kAll);
  parameter.description.clear();
  ranges::IdFilter from = TyreFilter(false, "Inicial"), to = TyreFilter(true, "Final");
  ranges::Dialog dialog = Base("Histórico de Movimientos", "ParametrosHistorico");
  dialog.extras = {d::Prompt(kOrderPrompt, "Orden del Reporte:"), d::DropList(kOrder, "LOC:ORDEN", kOrders)};
  Add(dialog.extras, parameter, kParameter);
  Add(dialog.extras, from, kFrom);
  Add(dialog.extras, to, kTo);
  dialog.ids = {&parameter, &from, &to};
  dialog.checks = {RangeOf(from, to, kTyreRangeWrong)};
  dialog.bindExtras = [&](ui::Window& w) { w.Use(kOrder, ui::Bind(s.order)); };
  dialog.opened = [&](ui::Window& w) { parameter.Enable(w, false); };
  dialog.accepted = [&](ui::ControlId id, ui::Window& w) {
    if (id != kOrder) return false;
    Switch(parameter, w, s.order != kNumeric);
    return true;
  };
  // Matches the tables history::Fill opens, including KVL00500, where the write-off reasons are
  // described.
  dialog.tables = {Access::KVL04100, Access::KVL04900, Access::KVL04800, Access::KVL04810, Access::KVL04700,
                   Access::KVL04200, Access::KVL04300, Access::KVL04400, Access::KVL04500, Access::KVL03210,
                   Access::KVL03310, Access::KVL01600, Access::KVL00400, Access::KVL00500};
  history::Data data;
  dialog.run = [&](const ranges::DocumentRange&, ui::Window& w) {
    w.Update();
    s.parameter = parameter.id;
    // The text travels with the id because Heading1 prints it when a parameter is chosen.
    s.parameterText = parameter.description;
    s.from = from.id;
    s.to = to.id;
    if (!ranges::RowsToPrint(w, [&] { return history::Fill(s, data); }, kNothingToPrint)) return false;
    const InUse<history::Data> printing(data);
    ReporteHistorico();
    return false;
  };
  ranges::RunDialog(dialog);
}

// Has two dependent filters: the status list governs the equipment and the selection list governs
// the parameter. They are switched separately, so changing one leaves the other's id alone.
void EstadisticoLlantas() {
  statistics::Selection s;
  const std::string unitNoun = Noun(1), trailerNoun = Noun(2);
  // One filter serves two catalogs: KVL03310 when the status is the trailer noun, KVL03210
  // otherwise.
  ranges::IdFilter equipment = Filter(
      "Equipo:", "LOC:EQUIPO", "LOC:TXTEQUIPO", "?BuscaEquipo", "Busca Equipo",
      [&] { return std::string(s.status == trailerNoun ? "KVL03310" : "KVL03210"); }, kAll);
  equipment.description.clear();
  ranges::IdFilter parameter = Filter("Parámetro:", "LOC:PARAMETRO", "LOC:TXTPARA", "?BuscaParametro",
                                      "Busca Parámetro", [&] { return CatalogOf(s.selection); }, kAll);
  parameter.description.clear();
  ranges::IdFilter from = TyreFilter(false, "Inicial"), to = TyreFilter(true, "Final");
  from.description = "Llanta Inicial";
  to.description = "Llanta Final";
  ranges::Dialog dialog = Base("Estadístico de Llantas", "EstadisticoLlantas");
  dialog.extras = {d::Prompt(kOrderPrompt, "Orden del Reporte:"),
                   d::DropList(kOrder, "LOC:ORDEN", statistics::Orders())};
  Add(dialog.extras, from, kFrom);
  Add(dialog.extras, to, kTo);
  dialog.extras.push_back(d::Prompt(kStatePrompt, "Estatus:"));
  dialog.extras.push_back(d::DropList(kState, "LOC:STATUS", statistics::Statuses()));
  Add(dialog.extras, equipment, kEquipment);
  dialog.extras.push_back(d::Prompt(kSelectionPrompt, "Selección:"));
  dialog.extras.push_back(
      d::DropList(kSelection, "LOC:SELECCION", {"Ninguna", "Marca", "Modelo", "Medida", "Tipo de Piso"}));
  Add(dialog.extras, parameter, kParameter);
  dialog.ids = {&from, &to, &equipment, &parameter};
  // A reversed range reads nothing and is told as an empty run.
  dialog.checks = {};
  dialog.bindExtras = [&](ui::Window& w) {
    w.Use(kOrder, ui::Bind(s.order));
    w.Use(kState, ui::Bind(s.status));
    w.Use(kSelection, ui::Bind(s.selection));
  };
  // Both dependent filters start disabled, and the accepted callback enables them when a choice
  // calls for them.
  dialog.opened = [&](ui::Window& w) {
    equipment.Enable(w, false);
    parameter.Enable(w, false);
  };
  dialog.accepted = [&](ui::ControlId id, ui::Window& w) {
    if (id == kState) {
      const std::string chosen = Clipped(s.status);
      // Equipment has a meaning just for the two mounted statuses. Another status disables the
      // filter and sets its id to 0, so an earlier equipment does not narrow the next run.
      Switch(equipment, w, chosen == unitNoun || chosen == trailerNoun);
      return true;
    }
    if (id == kSelection) {
      // "Ninguna" plays the part numeric order plays in the other windows: no catalog, hence no
      // parameter.
      Switch(parameter, w, s.selection != "Ninguna");
      return true;
    }
    return false;
  };
  dialog.tables = {Access::KVL04100, Access::KVL04900, Access::KVL03210, Access::KVL03310, Access::KVL03910,
                   Access::KVL03920, Access::KVL04810, Access::KVL04800, Access::KVL04200, Access::KVL04300,
                   Access::KVL04400, Access::KVL04500};
  statistics::Data data;
  // Copies both dependent filters with their descriptions, so the selection carries the texts
  // beside the ids.
  dialog.run = [&](const ranges::DocumentRange&, ui::Window& w) {
    w.Update();
    s.from = from.id;
    s.to = to.id;
    s.equipment = equipment.id;
    s.equipmentText = equipment.description;
    s.parameter = parameter.id;
    s.parameterText = parameter.description;
    if (!ranges::RowsToPrint(w, [&] { return statistics::Fill(s, data); }, kNothingToPrint)) return false;
    const InUse<statistics::Data> printing(data);
    ReporteEstadisticoLlantas();
    return false;
  };
  ranges::RunDialog(dialog);
}

namespace {
// These objects register the names while the program's static data is set up, before a window can
// be asked for by name. The name strings are the lookup keys and must match what callers use.
const ui::ProcedureRegistration registerInventory("InventarioLlantas", InventarioLlantas);
const ui::ProcedureRegistration registerMounted("ParametrosLlantasMontadas", ParametrosLlantasMontadas);
const ui::ProcedureRegistration registerHistory("ParametrosHistorico", ParametrosHistorico);
const ui::ProcedureRegistration registerStatistics("EstadisticoLlantas", EstadisticoLlantas);
// The reports are registered too, although the windows call them directly. Started by name with no
// window data published on the thread, a report finds a null Current and ends with an empty
// result.
const ui::ProcedureRegistration registerInventoryReport("ReporteInventarioLlantas", ReporteInventarioLlantas);
const ui::ProcedureRegistration registerMountedReport("ReporteLlantasMontadas", ReporteLlantasMontadas);
const ui::ProcedureRegistration registerHistoryReport("ReporteHistorico", ReporteHistorico);
const ui::ProcedureRegistration registerStatisticsReport("ReporteEstadisticoLlantas", ReporteEstadisticoLlantas);
}  // namespace

}  // namespace kvl
