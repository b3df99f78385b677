// "Pronóstico de Compras": the forecast's parameter window. Each run
// rebuilds the due tasks and the rows and prints them; the window stays.
#include <string>

#include "common/nouns/nouns.h"
#include "common/parties/party_lookups.h"
#include "common/ranges/document_range.h"
#include "common/services/lookup.h"
#include "data/frame/globals.h"
#include "maintenance/dialog_filters.h"
#include "maintenance/forecast/forecast.h"
#include "maintenance/kvlman.h"
#include "maintenance/tasks/tasks.h"
#include "runtime/abc/files/fetch.h"
#include "runtime/core/text.h"
#include "runtime/ui/declare.h"
#include "runtime/ui/registry.h"
#include "runtime/ui/window.h"
#include "tables/articles.h"
#include "tables/drivers_routes.h"
#include "tables/maintenance_plans.h"
#include "tables/stock.h"
#include "tables/suppliers.h"
#include "tables/units.h"
#include "tables/warehouse_movements.h"
#include "tables/work_orders.h"

namespace kvl {

namespace {

namespace d = ui::declare;

// The supplier filter takes five ids from kSupplierPrompt and the kind two from kKindPrompt. The
// filters from 70 on stand four apart, for a prompt, entry, button and text each. New ids inserted
// before the supplier shift the ones after it and must stay below 70.
enum : ui::ControlId {
  kDaysPrompt = ranges::kFirstExtra, kDays, kKilometresPrompt, kKilometres, kStatusPrompt, kStatus,
  kSupplierPrompt, kKindPrompt = kSupplierPrompt + 5, kTaskFrom = 70, kTaskTo = 74, kEquipment = 78
};

// The task with the id, else the one picked from the task list; 0 when the
// list is left.
ULONG ValidTask(ULONG id) {
  if (id != 0 && Fetch(KVL09100::PKID_TAREA, id)) return id;
  // The list learns through GLOBALREQUEST that it is opened to pick a row, so this is set before
  // the call. On completion the picked task is taken from the TMTO buffer; an id that was not
  // found is dropped in favour of that pick.
  GLOBALREQUEST = Request::Select;
  BrowseKVL09100();
  return GLOBALRESPONSE == Response::Completed ? TMTO.KVL09101 : 0;
}

// Reads the task again instead of trusting the buffer, and answers an empty text when the id has
// no row.
std::string TaskText(ULONG id) {
  if (!Fetch(KVL09100::PKID_TAREA, id)) return {};
  const std::string_view d = TMTO.KVL09102.View();
  return std::string(text::Clip(text::Truncate(d, 30)));
}

ranges::IdFilter TaskFilter(const char* prompt, const char* use, const char* text, const char* button,
                            const char* zero) {
  ranges::IdFilter f = ranges::IdFilter::Picking("KVL09100", prompt, use, text, button, "Busca Tarea", zero);
  f.picture = "@n3";
  f.validate = ValidTask;
  f.describe = TaskText;
  f.emptyKeepsFocus = true;
  return f;
}

// The controls of a filter, its entry with its tooltip.
void AddFilter(std::vector<ui::Control>& to, ranges::IdFilter& f, ui::ControlId first, const std::string& tip) {
  for (ui::Control c : f.Controls(first)) to.push_back(c.id == f.Entry() ? d::Tip(std::move(c), tip) : std::move(c));
}

}  // namespace

// The filters and the values below are locals that the dialog reaches by pointer and by reference.
// That holds because RunDialog is called at the end, while they are still alive; they also carry
// the choices from one run to the next.
void ParametrosPronostico() {
  ranges::IdFilter taskFrom =
      TaskFilter("Tarea Inicial:", "LOC:TAREAINI", "LOC:TXTTAREAINI", "?BuscaTareaInicial", "Inicial");
  ranges::IdFilter taskTo = TaskFilter("Tarea Final:", "LOC:TAREAFIN", "LOC:TXTTAREAFIN", "?BuscaTareaFinal", "Final");
  maintenance::EquipmentFilter equipment(kKindPrompt, kEquipment);
  maintenance::SupplierFilter supplier(kSupplierPrompt);

  LONG days = 0, kilometres = 0;
  std::string status = "Todas";

  ranges::Dialog dialog;
  dialog.title = "Pronóstico de Compras";
  dialog.procedure = "ParametrosPronostico";
  dialog.errors = KvlManLoad().GlobalErrors();
  dialog.typeAndFolios = false;
  dialog.dates = false;
  dialog.runText = "&Reporte";
  dialog.runTip = "Imprime Reporte";
  dialog.closeTip = "Cierra";
  AddFilter(dialog.extras, taskFrom, kTaskFrom, "Tarea de Mantenimiento");
  AddFilter(dialog.extras, taskTo, kTaskTo, "Tarea Final");
  for (ui::Control c :
       {d::Prompt(kDaysPrompt, "Días de Anticipación:"), d::Tip(d::Entry(kDays, "LOC:DIAS", "@n-5"), "Días de Anticipación"),
        d::Prompt(kKilometresPrompt, "Kms de Anticipación:"), d::Entry(kKilometres, "LOC:KMS", "@n-15"),
        d::Prompt(kStatusPrompt, "Estatus:"),
        d::Tip(d::DropList(kStatus, "LOC:ESTATUS", {"Todas", "Programadas", "Pendientes"}), "Estatus de las Ordenes")})
    dialog.extras.push_back(std::move(c));
  supplier.AddControls(dialog.extras);
  equipment.AddControls(dialog.extras);
  // The equipment's entry and button are handled by the dialog through this list, which is why
  // EquipmentFilter::Accepted answers for the kind's drop list alone.
  dialog.ids = {&taskFrom, &taskTo, &equipment.Equipment()};
  dialog.checks = {{.of = ranges::RangeCheck::Of::Ids,
                    .repair = ranges::Repair::Nothing,
                    .message = forecast::kRangeWrong,
                    .from = &taskFrom,
                    .to = &taskTo,
                    .caption = forecast::kRangeCaption}};
  dialog.bindExtras = [&](ui::Window& w) {
    w.Use(kDays, ui::Bind(days));
    w.Use(kKilometres, ui::Bind(kilometres));
    w.Use(kStatus, ui::Bind(status));
    supplier.Bind(w);
    equipment.Bind(w);
  };
  // Both supplier entries are declared, so one must be hidden once the window exists.
  dialog.opened = [&](ui::Window& w) { supplier.Opened(w); };
  // The id ranges do not overlap, so the order of the two is free; false leaves the control to the
  // dialog.
  dialog.accepted = [&](ui::ControlId id, ui::Window& w) {
    return supplier.Accepted(id, w) || equipment.Accepted(id, w);
  };
  // Fill expects its tables open on this thread. A table newly read by the forecast has to be
  // added here too.
  dialog.tables = {Access::KVL00400, Access::KVL06000, Access::KVL03210, Access::KVL03310, Access::KVL05100,
                   Access::KVL05000, Access::KVL05400, Access::KVL09100, Access::KVL09130, Access::KVL09400,
                   Access::KVL09410, Access::KVL09420, Access::KVL09110, Access::KVL09120, Access::KVL09800,
                   Access::KVL09910};
  // Lives outside the run so that the report can print from it; each Fill empties it first.
  forecast::Data data;
  dialog.run = [&](const ranges::DocumentRange&, ui::Window& w) {
    forecast::Selection s;
    s.taskFrom = taskFrom.id;
    s.taskTo = taskTo.id;
    s.days = days;
    s.kilometres = kilometres;
    s.status = status;
    // At most one of number and key is set, depending on the installation; the other arrives as 0
    // or blank and filters nothing.
    s.supplierNumber = supplier.Number();
    s.supplierKey = supplier.Key();
    s.supplierName = supplier.Text();
    s.kind = equipment.Kind();
    s.equipment = equipment.Equipment().id;
    s.equipmentText = equipment.Equipment().description;
    // The fill runs inside RowsToPrint, which gets the number of rows; on its false the report is
    // not started.
    if (!ranges::RowsToPrint(w, [&] {
          forecast::Fill(s, data);
          return data.QIMPRIME.Records();
        }, forecast::kNothingToPrint))
      return false;
    // ReportePronostico takes no argument and finds its rows through this object, which therefore
    // has to exist before the call and last until it returns.
    const forecast::DataInUse printing(data);
    ReportePronostico();
    return false;
  };
  ranges::RunDialog(dialog);
}

namespace {
// Constructed during static initialisation, which makes the window known by its procedure name
// without a direct call from here.
const ui::ProcedureRegistration registerDialog("ParametrosPronostico", ParametrosPronostico);
}  // namespace

}  // namespace kvl
