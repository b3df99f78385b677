// "Relación de Tareas de Mantenimiento": the tasks report's parameter
// window. Each run rebuilds the queue and prints it; the window stays.
#include <string>

#include "common/ranges/document_range.h"
#include "data/frame/globals.h"
#include "maintenance/dialog_filters.h"
#include "maintenance/kvlman.h"
#include "maintenance/reports/task_report.h"
#include "runtime/core/datetime.h"
#include "runtime/ui/declare.h"
#include "runtime/ui/registry.h"
#include "runtime/ui/window.h"
#include "tables/collaborators.h"
#include "tables/maintenance_plans.h"
#include "tables/drivers_routes.h"
#include "tables/units.h"
#include "tables/warehouse_movements.h"
#include "tables/work_orders.h"

namespace kvl {

namespace {

namespace d = ui::declare;

// Extras count up from kFirstExtra, so the status list takes the id just after its prompt. 60 and
// 64 are the first ids handed to the two collaborator filters, which leaves 60 to 63 for the
// first; 70 and 74 are the starts given to the equipment filter. Keep the groups apart when adding
// controls.
enum : ui::ControlId {
  kStatusPrompt = ranges::kFirstExtra, kStatus, kCollaboratorFrom = 60, kCollaboratorTo = 64, kKind = 70,
  kEquipment = 74
};

constexpr const char* kCaption = "A V I S O";

// Builds one end of the collaborator range. The zero text does double duty: it is the filter's
// text for id 0 and the suffix that keeps the two lookup buttons' names distinct. Reset comes
// last, after the texts are set.
ranges::IdFilter Collaborator(const char* prompt, const char* use, const char* text, const char* zero) {
  ranges::IdFilter f;
  f.prompt = prompt;
  f.use = use;
  f.picture = "@n_3";
  f.descriptionUse = text;
  f.buttonName = std::string("?BuscaColaborador") + zero;
  f.buttonTip = "Busca Colaborador";
  f.table = "KVL01600";
  f.zeroText = zero;
  f.Reset();
  return f;
}

}  // namespace

// The dialog keeps pointers and references to the filters, the status and the report data, so
// these locals must live until RunDialog returns.
void ParametrosTareas() {
  ranges::IdFilter from = Collaborator("Colaborador Inicial:", "LOC:COLINI", "LOC:TXTCOLINICIAL", "Inicial");
  ranges::IdFilter to = Collaborator("Colaborador Final:", "LOC:COLFIN", "LOC:TXTCOLFINAL", "Final");
  maintenance::EquipmentFilter equipment(kKind, kEquipment);
  std::string status = "Todas";

  ranges::Dialog dialog;
  dialog.title = "Relación de Tareas de Mantenimiento";
  dialog.procedure = "ParametrosTareas";
  dialog.errors = KvlManLoad().GlobalErrors();
  dialog.typeAndFolios = false;
  dialog.foliosAlone = true;
  dialog.folioFromPrompt = "Orden Inicial:";
  dialog.folioToPrompt = "Orden Final:";
  dialog.folioPicture = "@n_9";
  dialog.checkFoliosOnLeaving = false;
  dialog.checkDatesOnLeaving = false;
  const LONG today = GLO.KVLFECHA;
  dialog.startDate = today;
  // The range opens at the first of the working date's month: 17 March gives 1 March. Without a
  // date (0) it stays 0, as there is no month to take.
  dialog.startDateFrom = today > 0 ? Date(Month(today), 1, Year(today)) : 0;
  dialog.runText = "&Reporte";
  dialog.runTip = "Imprime Reporte";
  dialog.closeTip = "Cierra";
  // The filter yields several controls; the tip goes to its entry alone.
  for (ui::Control c : from.Controls(kCollaboratorFrom))
    dialog.leading.push_back(c.id == from.Entry() ? d::Tip(std::move(c), "Colaborador") : std::move(c));
  for (ui::Control c : to.Controls(kCollaboratorTo))
    dialog.leading.push_back(c.id == to.Entry() ? d::Tip(std::move(c), "Colaborador Final") : std::move(c));
  dialog.extras = {d::Prompt(kStatusPrompt, "Estatus:"),
                   d::Tip(d::DropList(kStatus, "LOC:ESTATUS", {"Todas", "Terminadas", "Pendientes"}),
                          "Estatus de las Ordenes")};
  equipment.AddControls(dialog.extras);
  dialog.ids = {&from, &to, &equipment.Equipment()};
  dialog.checks = {{.of = ranges::RangeCheck::Of::Ids,
                    .repair = ranges::Repair::Nothing,
                    .message = woreports::kCollaboratorRangeWrong,
                    .from = &from,
                    .to = &to,
                    .caption = kCaption}};
  // Appended after the collaborator check, so that one stays first in the list.
  for (ranges::RangeCheck& c : woreports::OrderAndDateChecks(kCaption)) dialog.checks.push_back(std::move(c));
  dialog.bindExtras = [&](ui::Window& w) {
    w.Use(kStatus, ui::Bind(status));
    equipment.Bind(w);
  };
  dialog.accepted = [&](ui::ControlId id, ui::Window& w) { return equipment.Accepted(id, w); };
  dialog.tables = {Access::KVL01600, Access::KVL03210, Access::KVL03310, Access::KVL09100, Access::KVL09800,
                   Access::KVL09910};
  // Declared outside the run handler, so the same object serves one run after another.
  woreports::TaskReport data;
  dialog.run = [&](const ranges::DocumentRange& range, ui::Window& w) {
    // Taken afresh from the filters at each run. The fill callback holds it by reference, so it
    // must be called before this handler returns.
    woreports::TaskSelection s;
    s.collaboratorFrom = from.id;
    s.collaboratorTo = to.id;
    s.orderFrom = static_cast<ULONG>(range.folioFrom);
    s.orderTo = static_cast<ULONG>(range.folioTo);
    s.dateFrom = range.dateFrom;
    s.dateTo = range.dateTo;
    s.status = status;
    s.kind = equipment.Kind();
    s.equipment = equipment.Equipment().id;
    s.equipmentText = equipment.Equipment().description;
    woreports::FillAndPrint(w, data, [&s](woreports::TaskReport& d) { woreports::Fill(s, d); }, RelacionTareas);
    return false;
  };
  ranges::RunDialog(dialog);
}

namespace {
// Registers the procedure under its name during static initialization, before any window asks for
// it.
const ui::ProcedureRegistration registerDialog("ParametrosTareas", ParametrosTareas);
}  // namespace

}  // namespace kvl
