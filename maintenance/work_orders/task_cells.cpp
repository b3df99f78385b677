#include "maintenance/work_orders/task_cells.h"

#include <string>

#include "common/catalog/catalog.h"
#include "common/fleet/equipment_kind.h"
#include "maintenance/work_orders/closing.h"
#include "runtime/ui/window.h"
#include "tables/collaborators.h"
#include "tables/maintenance_plans.h"
#include "tables/work_orders.h"

namespace kvl::workorders {

bool HasSupplier() { return EMAN.KVL09809 != 0 || !EMAN.KVL09809A.Blank(); }
bool TrailerOrder() { return fleet::KindOfEquipment(EMAN.KVL09805.View()) != fleet::EquipmentKind::Unit; }

TaskCell::TaskCell(ui::ControlId control, int field, std::function<void()> defaults, std::function<bool()> check,
                   std::function<void()> refused)
    : EditEntryLUClass(control, ui::Bind(TMAN.KVL09912), field, "@n_4"),
      find_(catalog::LookUpLine({Access::KVL09910, KVL09910::F::KVL09912, Access::KVL09100, &KVL09100::PKID_TAREA,
                                 KVL09100::F::KVL09101, "BrowseKVL09100"})),
      defaults_(std::move(defaults)),
      check_(std::move(check)),
      refused_(std::move(refused)) {
  LookUp = [this] {
    if (find_(true) && Consented() && defaults_) defaults_();
  };
  // The other cells show what the task gave the line; the values typed in
  // them stand.
  Left = [this](ui::Window&) {
    if (!defaults_ || TMAN.KVL09912 == 0) return false;
    defaults_();
    return true;
  };
}

void TaskCell::Show(ui::Window& w, ui::CellPlace at) {
  EditEntryLUClass::Show(w, at);
  consentedTask_ = TMAN.KVL09921 != 0 ? TMAN.KVL09912 : 0;
}

bool TaskCell::Take(ui::Window& w) {
  if (!EditEntryLUClass::Take(w)) return false;
  if (TMAN.KVL09912 == 0) {
    ui::BEEP();
    return false;
  }
  if (!find_(false) || !Consented()) {
    Refresh(w);
    return false;
  }
  if (defaults_) defaults_();
  if (check_ && !check_()) {
    Refresh(w);
    return false;
  }
  return true;
}

// The task read is in TMTO.
bool TaskCell::Consented() {
  // A consent covers the task it was given for.
  if (TMAN.KVL09912 != consentedTask_) {
    TMAN.KVL09921 = 0;
    TMAN.KVL09922 = "";
  }
  if (TMTO.KVL09117 == 0 || TMAN.KVL09921 != 0) return true;
  const EarlyServiceCheck& check = EarlyService();
  const auto refuse = [this] {
    TMAN.KVL09912 = 0;
    TMAN.KVL09921 = 0;
    TMAN.KVL09922 = "";
    if (refused_) refused_();
    return false;
  };
  if (!check.needsConsent || !check.authorise) {
    ui::MESSAGE("No se puede validar el mantenimiento anticipado de la tarea ...", "A V I S O",
                ui::MessageIcon::Exclamation);
    return refuse();
  }
  if (!check.needsConsent(TMAN.KVL09912, TrailerOrder(), EMAN.KVL09806, EMAN.KVL09802, EMAN.KVL09807)) return true;
  const auto granted = check.authorise();
  if (!granted) return refuse();
  TMAN.KVL09921 = granted->first;
  TMAN.KVL09922 = granted->second;
  consentedTask_ = TMAN.KVL09912;
  return true;
}

MechanicCell::MechanicCell(ui::ControlId control, int field)
    : EditEntryLUClass(control, ui::Bind(TMAN.KVL09913), field, "@n_3"),
      find_(catalog::LookUpLine({Access::KVL09910, KVL09910::F::KVL09913, Access::KVL01610, &KVL01600::PKID_COLABORADOR,
                                 KVL01600::F::KVL01601, "BrowseKVL01610"})) {
  LookUp = [this] { find_(true); };
}

bool MechanicCell::Take(ui::Window& w) {
  if (!EditEntryLUClass::Take(w)) return false;
  if (find_(false)) return true;
  Refresh(w);
  return false;
}

}  // namespace kvl::workorders
