/*
 * Supplies the in-place editing cells and list columns for the lines of a maintenance order. The
 * cells work on shared record buffers: EMAN holds the order, TMAN the line being edited and TMTO
 * the task last read. A task goes through look-up, consent, defaults and check in that order, and
 * a failure at a step keeps the user in the cell. The part list is built in two halves, window
 * columns and line cells, which must agree position by position.
 */
#include "maintenance/work_orders/task_cells.h"

#include <string>
#include <vector>

#include "common/catalog/catalog.h"
#include "common/fleet/equipment_kind.h"
#include "maintenance/work_orders/closing.h"
#include "runtime/ui/declare.h"
#include "runtime/ui/window.h"
#include "tables/articles.h"
#include "tables/collaborators.h"
#include "tables/drivers_routes.h"
#include "tables/warehouse_movements.h"
#include "tables/maintenance_plans.h"
#include "tables/suppliers.h"
#include "tables/units.h"
#include "tables/work_orders.h"

namespace kvl::workorders {

std::vector<FileManager*> OrderLineTables() {
  return {&*Access::KVL09910, &*Access::KVL09900, &*Access::KVL09100, &*Access::KVL01600,
          &*Access::KVL01610, &*Access::KVL00400, &*Access::KVL05100, &*Access::KVL05000,
          &*Access::KVL06000, &*Access::KVL03210, &*Access::KVL03310, &*Access::KVL09110,
          &*Access::KVL09120, &*Access::KVL09400, &*Access::KVL09410, &*Access::KVL09420};
}

// A supplier is identified by a number or by a text key, and either one is enough: number 0 with
// key "A12" still counts.
bool HasSupplier() { return EMAN.KVL09809 != 0 || !EMAN.KVL09809A.Blank(); }
bool TrailerOrder() { return fleet::KindOfEquipment(EMAN.KVL09805.View()) != fleet::EquipmentKind::Unit; }

// find_ is called with true from the look-up button and with false to test a number typed in. The
// three callbacks may be empty, so each is tested before it is called.
TaskCell::TaskCell(ui::ControlId control, int field, std::function<void()> defaults, std::function<bool()> check,
                   std::function<void()> refused)
    : EditEntryLUClass(control, ui::Bind(TMAN.KVL09912), field, "@n_4"),
      find_(catalog::LookUpLine({Access::KVL09910, KVL09910::F::KVL09912, Access::KVL09100, &KVL09100::PKID_TAREA,
                                 KVL09100::F::KVL09101, "BrowseKVL09100"})),
      defaults_(std::move(defaults)),
      check_(std::move(check)),
      refused_(std::move(refused)) {
  LookUp = [this] {
    // Defaults are given only after the task was found and its consent settled; otherwise a
    // refused task would leave its values on the line.
    if (find_(true) && Consented() && defaults_) defaults_();
  };
  // The other cells show what the task gave the line; the values typed in
  // them stand.
  Left = [this](ui::Window&) {
    // False tells that nothing was filled in: the form gave no defaults or the line has no task
    // yet.
    if (!defaults_ || TMAN.KVL09912 == 0) return false;
    defaults_();
    return true;
  };
}

void TaskCell::Show(ui::Window& w, ui::CellPlace at) {
  EditEntryLUClass::Show(w, at);
  // A line that already names an authoriser counts as consented for its present task. With task 15
  // authorised, entering 15 again asks nothing, while 16 drops the consent.
  consentedTask_ = TMAN.KVL09921 != 0 ? TMAN.KVL09912 : 0;
}

bool TaskCell::Take(ui::Window& w) {
  if (!EditEntryLUClass::Take(w)) return false;
  if (TMAN.KVL09912 == 0) {
    ui::BEEP();
    return false;
  }
  // Either call may have changed TMAN, as a refusal sets the task to 0, so the cell is drawn again
  // from the buffer before it is kept.
  if (!find_(false) || !Consented()) {
    Refresh(w);
    return false;
  }
  if (defaults_) defaults_();
  // The check comes after the defaults, so it judges the line with its values filled in.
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
  // A task with 0 in KVL09117 is not subject to the early service check, and a consent that
  // survived the test above is not asked for twice.
  if (TMTO.KVL09117 == 0 || TMAN.KVL09921 != 0) return true;
  const EarlyServiceCheck& check = EarlyService();
  const auto refuse = [this] {
    TMAN.KVL09912 = 0;
    TMAN.KVL09921 = 0;
    TMAN.KVL09922 = "";
    if (refused_) refused_();
    return false;
  };
  // Without both functions the question cannot be settled, so the task is refused and not let
  // through.
  if (!check.needsConsent || !check.authorise) {
    ui::MESSAGE("No se puede validar el mantenimiento anticipado de la tarea ...", "A V I S O",
                ui::MessageIcon::Exclamation);
    return refuse();
  }
  // The service is judged by the order's equipment, operation date and kilometres as they stand in
  // EMAN now.
  if (!check.needsConsent(TMAN.KVL09912, TrailerOrder(), EMAN.KVL09806, EMAN.KVL09802, EMAN.KVL09807)) return true;
  const auto granted = check.authorise();
  if (!granted) return refuse();
  // The pair is the authoriser and the note. The task is remembered with them, so the next Take,
  // which Leave also runs, finds the consent standing.
  TMAN.KVL09921 = granted->first;
  TMAN.KVL09922 = granted->second;
  consentedTask_ = TMAN.KVL09912;
  return true;
}

MechanicCell::MechanicCell(ui::ControlId control, int field, ui::ControlId lookUpButton)
    : EditEntryLUClass(control, ui::Bind(TMAN.KVL09913), field, "@n_3"),
      find_(catalog::LookUpLine({Access::KVL09910, KVL09910::F::KVL09913, Access::KVL01610, &KVL01600::PKID_COLABORADOR,
                                 KVL01600::F::KVL01601, "BrowseKVL01610"})) {
  LookUpButton = lookUpButton;
  LookUp = [this] { find_(true); };
  // Evaluated on each call, so it follows a supplier entered or removed while the form is open.
  Offered = [](bool) { return !HasSupplier(); };
}

bool MechanicCell::Take(ui::Window& w) {
  if (!EditEntryLUClass::Take(w)) return false;
  // A line may have no mechanic yet.
  if (TMAN.KVL09913 == 0) return true;
  // The number is accepted when the look-up finds it or a collaborator is picked; otherwise the
  // cell is redrawn and kept.
  if (find_(false)) return true;
  Refresh(w);
  return false;
}

std::function<std::string(const void* line)> TaskDescription() {
  return catalog::LineShows(Access::KVL09910, Access::KVL09100, &KVL09100::PKID_TAREA,
                            {{KVL09910::F::KVL09912, KVL09100::F::KVL09101}}, KVL09100::F::KVL09102);
}

std::function<std::string(const void* line)> MechanicName() {
  return catalog::LineShows(Access::KVL09910, Access::KVL01610, &KVL01600::PKID_COLABORADOR,
                            {{KVL09910::F::KVL09913, KVL01600::F::KVL01601}}, KVL01600::F::KVL01602);
}

std::vector<ui::Column> PartListColumns(const PartColumns& c) {
  // The setting decides which of the two article columns has a width: 45 and 0 for numbers, 0 and
  // 65 for text keys. Both stay in the list, so the later columns keep their places.
  const bool numeric = catalog::NumericKeys(Access::KVL05000, KVL05000::F::KVL05001);
  using ui::Align;
  const auto col = [](const char* header, int width, const char* picture, Align a = Align::Left) {
    ui::Column column = ui::declare::Col(header, width, picture, a);
    column.hidden = width == 0;
    return column;
  };
  return {col("Orden de Mantenimiento", 0, "n_9", Align::Right),
          col("Tarea", 0, c.task, Align::Right),
          col("Refacción", numeric ? 45 : 0, c.article, Align::Right),
          col("Refacción", numeric ? 0 : 65, "s15"),
          col("Descripción", 150, "s50"),
          col("Cantidad", 50, "n-14.3", Align::Right),
          col("Costo Unitario", 56, "n-14.2", Align::Right),
          col("Costo Total", 56, "n-14.2", Align::Right),
          col(c.stampHeader, 24, c.stamp, Align::Right)};
}

void ShowPartLines(DocumentForm& form, std::size_t list, ui::ControlId control, const PartColumns& c) {
  FileManager& parts = form.LineFile(list);
  // Field numbers count from 1 and the form's columns from 0, so field 1 is column 0.
  const auto field = [&parts](storage::FieldName label) { return parts.FieldNumber(label) - 1; };
  using R = KVL09900::F;
  form.SetLinesList(list, control);
  // These nine cells follow the nine columns of PartListColumns one for one; adding or moving one
  // here needs the same there.
  form.AddLineColumn(list, field(R::KVL09901), "n_9");
  form.AddLineColumn(list, field(R::KVL09902), c.task);
  form.AddLineColumn(list, field(R::KVL09903), c.article);
  form.AddLineColumn(list, field(R::KVL09903A), "s15");
  // The description is not stored on the line. It is read from the article by number and text key
  // together, since a line may use either.
  form.AddLineColumn(list, catalog::LineShows(Access::KVL09900, Access::KVL05100, &KVL05100::PKID_ARTICULO,
                                              {{R::KVL09903, KVL05100::F::KVL05101}, {R::KVL09903A, KVL05100::F::KVL05101A}},
                                              KVL05100::F::KVL05103));
  form.AddLineColumn(list, field(R::KVL09904), "n-14.3");
  form.AddLineColumn(list, field(R::KVL09905), "n-14.2");
  form.AddLineColumn(list, field(R::KVL09906), "n-14.2");
  form.AddLineColumn(list, field(R::KVL09907), c.stamp);
}

}  // namespace kvl::workorders
