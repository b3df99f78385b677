// "Pronóstico de Compras": the forecast's parameter window. Each run
// rebuilds the due tasks and the rows and prints them; the window stays.
#include <string>

#include "common/fleet/equipment_kind.h"
#include "common/nouns/nouns.h"
#include "common/parties/party_lookups.h"
#include "common/ranges/document_range.h"
#include "common/services/lookup.h"
#include "data/frame/globals.h"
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

enum : ui::ControlId {
  kDaysPrompt = ranges::kFirstExtra, kDays, kKilometresPrompt, kKilometres, kStatusPrompt, kStatus,
  kSupplierPrompt, kSupplierNumber, kSupplierKey, kSupplierButton, kSupplierText, kKindPrompt, kKind,
  kTaskFrom = 70, kTaskTo = 74, kEquipment = 78
};

// The task with the id, else the one picked from the task list; 0 when the
// list is left.
ULONG ValidTask(ULONG id) {
  if (id != 0 && Fetch(KVL09100::PKID_TAREA, id)) return id;
  GLOBALREQUEST = Request::Select;
  BrowseKVL09100();
  return GLOBALRESPONSE == Response::Completed ? TMTO.KVL09101 : 0;
}

std::string TaskText(ULONG id) {
  if (!Fetch(KVL09100::PKID_TAREA, id)) return {};
  const std::string_view d = TMTO.KVL09102.View();
  return std::string(text::Clip(d.substr(0, std::min<std::size_t>(30, d.size()))));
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

void ParametrosPronostico() {
  const std::string unit = Noun(1), trailer = Noun(2);
  ranges::IdFilter taskFrom =
      TaskFilter("Tarea Inicial:", "LOC:TAREAINI", "LOC:TXTTAREAINI", "?BuscaTareaInicial", "Inicial");
  ranges::IdFilter taskTo = TaskFilter("Tarea Final:", "LOC:TAREAFIN", "LOC:TXTTAREAFIN", "?BuscaTareaFinal", "Final");
  ranges::IdFilter equipment;
  equipment.prompt = "Equipo:";
  equipment.use = "LOC:EQUIPO";
  equipment.descriptionUse = "LOC:TXTEQUIPO";
  equipment.buttonName = "?BuscaEquipo";
  equipment.buttonTip = "Busca Equipo";
  equipment.zeroText = "";
  equipment.table = "KVL03210";
  equipment.describe = [&equipment](ULONG id) {
    const std::string text = BuscaDescripcion(id, equipment.table);
    return std::string(text::Clip(std::string_view(text).substr(0, std::min<std::size_t>(10, text.size()))));
  };
  equipment.Reset();

  LONG days = 0, kilometres = 0, supplierNumber = 0;
  // The kind held as the stored word, shown as the noun.
  std::string status = "Todas", supplierKey, supplierText = "( 0 = TODOS )",
              kind(fleet::StoredWord(fleet::EquipmentKind::Unit));
  const bool numericSuppliers = catalog::KeysByNumber(Access::KVL06000, KVL06000::F::KVL06001);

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
        d::Tip(d::DropList(kStatus, "LOC:ESTATUS", {"Todas", "Programadas", "Pendientes"}), "Estatus de las Ordenes"),
        d::Prompt(kSupplierPrompt, "Proveedor:"), d::Tip(d::Entry(kSupplierNumber, "LOC:NPROVEE", "@n_6"), "Proveedor"),
        d::Tip(d::Entry(kSupplierKey, "LOC:APROVEE", "@s6"), "Proveedor"),
        d::Finder(kSupplierButton, "?BuscaProveedor", "Busca Proveedor"),
        d::String(kSupplierText, "", "LOC:TXTPROVEEDOR", "@s50"), d::Prompt(kKindPrompt, "Tipo de Equipo:"),
        d::Tip(d::DropList(kKind, "LOC:TEQUIPO", {"Todos", unit, trailer}), "Tipo de Equipo")})
    dialog.extras.push_back(std::move(c));
  AddFilter(dialog.extras, equipment, kEquipment, "Identificador del Equipo");
  dialog.ids = {&taskFrom, &taskTo, &equipment};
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
    w.Use(kSupplierNumber, ui::Bind(supplierNumber));
    w.Use(kSupplierKey, ui::Bind(supplierKey));
    w.Use(kSupplierText, ui::Bind(supplierText));
    w.Use(kKind, fleet::KindShownAsNoun(ui::Bind(kind)));
  };
  // The supplier is typed by number or by key, as the installation names them.
  dialog.opened = [&](ui::Window& w) {
    const ui::ControlId shown = numericSuppliers ? kSupplierNumber : kSupplierKey;
    const ui::ControlId hidden = numericSuppliers ? kSupplierKey : kSupplierNumber;
    w.Unhide(shown);
    w.Enable(shown);
    w.Hide(hidden);
    w.Disable(hidden);
  };
  const auto takeSupplier = [&](ui::Window& w, bool button) {
    if (button) w.Update();
    const std::string chosen(
        text::Clip(button ? ValidaProveedor(0, "") : ValidaProveedor(supplierNumber, supplierKey)));
    supplierNumber = 0;
    supplierKey.clear();
    if (numericSuppliers) {
      std::size_t used = 0;
      try {
        supplierNumber = chosen.empty() ? 0 : static_cast<LONG>(std::stol(chosen, &used));
      } catch (const std::exception&) {
        supplierNumber = 0;
      }
    } else {
      supplierKey = chosen;
    }
    const bool any = supplierNumber != 0 || !supplierKey.empty();
    supplierText = any ? std::string(text::Clip(BuscaProveedor(supplierNumber, supplierKey))) : "( 0 = TODOS )";
    w.Display();
  };
  dialog.accepted = [&](ui::ControlId id, ui::Window& w) {
    switch (id) {
      case kSupplierNumber:
      case kSupplierKey:
        // A cleared supplier means every supplier; anything else is looked up.
        if ((id == kSupplierNumber && supplierNumber == 0) || (id == kSupplierKey && text::Clip(supplierKey).empty())) {
          supplierNumber = 0;
          supplierKey.clear();
          supplierText = "( 0 = TODOS )";
          w.Display();
        } else {
          takeSupplier(w, false);
        }
        return true;
      case kSupplierButton: takeSupplier(w, true); return true;
      case kKind: {
        const fleet::EquipmentKind chosen = fleet::KindOfEquipment(kind);
        if (chosen == fleet::EquipmentKind::None) {
          equipment.Reset();
          equipment.Enable(w, false);
        } else {
          equipment.table = chosen == fleet::EquipmentKind::Unit ? "KVL03210" : "KVL03310";
          equipment.Enable(w, true);
          if (equipment.id != 0) equipment.Take(false);
        }
        w.Display();
        return true;
      }
      default: return false;
    }
  };
  dialog.tables = {Access::KVL00400, Access::KVL06000, Access::KVL03210, Access::KVL03310, Access::KVL05100,
                   Access::KVL05000, Access::KVL05400, Access::KVL09100, Access::KVL09130, Access::KVL09400,
                   Access::KVL09410, Access::KVL09420, Access::KVL09110, Access::KVL09120, Access::KVL09800,
                   Access::KVL09910};
  forecast::Data data;
  dialog.run = [&](const ranges::DocumentRange&, ui::Window& w) {
    forecast::Selection s;
    s.taskFrom = taskFrom.id;
    s.taskTo = taskTo.id;
    s.days = days;
    s.kilometres = kilometres;
    s.status = status;
    s.supplierNumber = numericSuppliers ? supplierNumber : 0;
    s.supplierKey = numericSuppliers ? std::string() : supplierKey;
    s.supplierName = supplierText;
    s.kind = kind;
    s.equipment = equipment.id;
    s.equipmentText = equipment.description;
    if (!ranges::RowsToPrint(w, [&] {
          forecast::Fill(s, data);
          return data.QIMPRIME.Records();
        }, forecast::kNothingToPrint))
      return false;
    const forecast::DataInUse printing(data);
    ReportePronostico();
    return false;
  };
  ranges::RunDialog(dialog);
}

namespace {
const ui::ProcedureRegistration registerDialog("ParametrosPronostico", ParametrosPronostico);
}  // namespace

}  // namespace kvl
