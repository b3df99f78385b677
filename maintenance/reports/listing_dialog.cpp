// "Relación de Ordenes": the listing's parameter window. Each run rebuilds
// the queue and prints it; the window stays for another run.
#include <string>

#include "common/ranges/document_range.h"
#include "data/frame/globals.h"
#include "maintenance/dialog_filters.h"
#include "maintenance/kvlman.h"
#include "maintenance/reports/order_listing.h"
#include "runtime/ui/declare.h"
#include "runtime/ui/registry.h"
#include "runtime/ui/window.h"
#include "tables/articles.h"
#include "tables/collaborators.h"
#include "tables/maintenance_plans.h"
#include "tables/suppliers.h"
#include "tables/drivers_routes.h"
#include "tables/units.h"
#include "tables/warehouse_movements.h"
#include "tables/work_orders.h"

namespace kvl {

namespace {

namespace d = ui::declare;

// The ids from kGroupingPrompt to kParts run on without a gap, so kParts is kFirstExtra + 7 and
// has to stay below 60. Each filter is handed a base id for its controls, and the gaps are its
// room: 60 to 64 for the collaborator, 65 to 69 for the supplier, 70 to 73 for the kind.
enum : ui::ControlId {
  kGroupingPrompt = ranges::kFirstExtra, kGrouping, kStatusPrompt, kStatus, kServicePrompt, kService,
  kTasks, kParts, kCollaborator = 60, kSupplier = 65, kKind = 70, kEquipment = 74
};

constexpr const char* kCaption = "A V I S O ";

}  // namespace

// What the window edits lives in locals of this call. The dialog holds pointers to two filters and
// lambdas with references to the rest, so all of them must outlive RunDialog, the last call.
// Choices carry over from one run to the next and start from the defaults at the next call.
void ParametrosOrdenes() {
  ranges::IdFilter collaborator;
  collaborator.prompt = "Colaborador:";
  collaborator.use = "LOC:COLABORADOR";
  collaborator.picture = "@n_3";
  collaborator.descriptionUse = "LOC:TXTCOLABORADOR";
  collaborator.buttonName = "?BuscaColaborador";
  collaborator.buttonTip = "Busca Colaborador";
  collaborator.table = "KVL01600";
  collaborator.Reset();
  maintenance::SupplierFilter supplier(kSupplier);
  maintenance::EquipmentFilter equipment(kKind, kEquipment);
  std::string grouping = "Orden", status = "Todas", service = "Todos";
  BYTE tasks = 1, parts = 1;

  ranges::Dialog dialog;
  dialog.title = "Relación de Ordenes";
  dialog.procedure = "ParametrosOrdenes";
  dialog.errors = KvlManLoad().GlobalErrors();
  dialog.typeAndFolios = false;
  dialog.foliosAlone = true;
  dialog.folioFromPrompt = "Orden Inicial:";
  dialog.folioToPrompt = "Orden Final:";
  dialog.folioPicture = "@n_9";
  dialog.checkFoliosOnLeaving = false;
  dialog.checkDatesOnLeaving = false;
  dialog.startDate = GLO.KVLFECHA;
  dialog.runText = "&Reporte";
  dialog.runTip = "Imprime Reporte";
  dialog.closeTip = "Cierra";
  dialog.leading = {d::Prompt(kGroupingPrompt, "Orden de Reporte:"),
                    d::Tip(d::DropList(kGrouping, "LOC:ORDEN", woreports::kGroupings), "Orden de Reporte")};
  // Elements of a braced list are const, so each is copied into c first and the copy is then
  // moved.
  for (ui::Control c : {d::Prompt(kStatusPrompt, "Estatus:"),
                        d::Tip(d::DropList(kStatus, "LOC:ESTATUS", {"Todas", "Terminadas", "Pendientes"}),
                               "Estatus de las Ordenes"),
                        d::Prompt(kServicePrompt, "Tipo de Servicio:"),
                        d::Tip(d::DropList(kService, "LOC:SERVICIO", {"Todos", "Interno", "Externo"}), "Tipo de Servicio")})
    dialog.extras.push_back(std::move(c));
  // The tip goes to the entry field alone; the id is compared before c is moved from.
  for (ui::Control c : collaborator.Controls(kCollaborator))
    dialog.extras.push_back(c.id == collaborator.Entry() ? d::Tip(std::move(c), "Colaborador") : std::move(c));
  supplier.AddControls(dialog.extras);
  equipment.AddControls(dialog.extras);
  dialog.extras.push_back(d::Check(kTasks, "¿ Incluye Tareas ?", "LOC:TAREAS"));
  dialog.extras.push_back(d::Check(kParts, "¿ Incluye Recursos ?", "LOC:RECURSOS"));
  // The supplier is not listed here: it takes part through bindExtras, opened and accepted. The
  // equipment filter needs both this list and those callbacks.
  dialog.ids = {&collaborator, &equipment.Equipment()};
  dialog.checks = woreports::OrderAndDateChecks(kCaption);
  dialog.bindExtras = [&](ui::Window& w) {
    w.Use(kGrouping, ui::Bind(grouping));
    w.Use(kStatus, ui::Bind(status));
    w.Use(kService, ui::Bind(service));
    w.Use(kTasks, ui::Bind(tasks));
    w.Use(kParts, ui::Bind(parts));
    supplier.Bind(w);
    equipment.Bind(w);
  };
  dialog.opened = [&](ui::Window& w) { supplier.Opened(w); };
  // The equipment filter is asked only when the supplier filter answers false, so a control id
  // must belong to one of them.
  dialog.accepted = [&](ui::ControlId id, ui::Window& w) {
    return supplier.Accepted(id, w) || equipment.Accepted(id, w);
  };
  dialog.tables = {Access::KVL00400, Access::KVL06000, Access::KVL01600, Access::KVL03210, Access::KVL03310,
                   Access::KVL05100, Access::KVL09100, Access::KVL09800, Access::KVL09900, Access::KVL09910};
  // Declared outside the run callback, so successive runs refill the same listing.
  woreports::Listing data;
  dialog.run = [&](const ranges::DocumentRange& range, ui::Window& w) {
    woreports::ListingSelection s;
    s.grouping = grouping;
    s.orderFrom = static_cast<ULONG>(range.folioFrom);
    s.orderTo = static_cast<ULONG>(range.folioTo);
    s.dateFrom = range.dateFrom;
    s.dateTo = range.dateTo;
    s.status = status;
    s.service = service;
    s.collaborator = collaborator.id;
    s.collaboratorText = collaborator.description;
    s.supplierNumber = supplier.Number();
    s.supplierKey = supplier.Key();
    s.supplierText = supplier.Text();
    s.kind = equipment.Kind();
    s.equipment = equipment.Equipment().id;
    s.equipmentText = equipment.Equipment().description;
    s.tasks = tasks != 0;
    s.parts = parts != 0;
    // RelacionOrdenes takes no arguments and finds its listing through InUse<Listing>::Current(),
    // so data has to be in use while it runs. The filling lambda borrows s, which lasts until this
    // callback returns.
    woreports::FillAndPrint(w, data, [&s](woreports::Listing& d) { woreports::Fill(s, d); }, RelacionOrdenes);
    return false;
  };
  ranges::RunDialog(dialog);
}

namespace {
// Runs during static initialization and ties the procedure's name to the function, so the text
// must match the name callers look up.
const ui::ProcedureRegistration registerDialog("ParametrosOrdenes", ParametrosOrdenes);
}  // namespace

}  // namespace kvl
