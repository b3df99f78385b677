/*
 * Gives a new work order its task lines and completes its save. LoadReception and LoadPlan append
 * lines built by TaskLine, while WriteOrderLinks is hooked into OrderTables to run after the lines
 * are stored. All of it works on shared record buffers: EMAN must hold the order throughout, and
 * TMTO the task whenever TaskLine is called. The helpers that scan a table therefore keep its
 * buffer while they read.
 */
#include "maintenance/work_orders/order_form.h"

#include <string>
#include <utility>
#include <vector>

#include "common/fleet/equipment_kind.h"
#include "maintenance/association/service_rows.h"
#include "maintenance/work_orders/task_cells.h"
#include "runtime/abc/files/kept_buffer.h"
#include "runtime/abc/files/fetch.h"
#include "runtime/abc/files/open_tables.h"
#include "runtime/core/picture.h"
#include "runtime/core/text.h"
#include "common/nouns/nouns.h"
#include "tables/articles.h"
#include "tables/maintenance_plans.h"

namespace kvl::workorders {

namespace {

constexpr const char* kNotice = "A V I S O";

// Replaces whatever the failure held and always returns false, so a caller can refuse and leave in
// one statement.
bool Refused(SaveFailure& failure, std::string text) {
  failure = SaveFailure{};
  failure.text = std::move(text);
  failure.caption = kNotice;
  return false;
}

// Another order than `order` that names the reception (0: none).
ULONG OtherOrderOf(ULONG folio, ULONG order) {
  FileManager& orders = *Access::KVL09800;
  // The scan reads into EMAN, which holds the order being saved; without this the rest of the save
  // would work on another order.
  KeptBuffer kept(orders);
  orders.ClearBuffer();
  EMAN.KVL09822 = folio;
  if (orders.SetAt(KVL09800::FKRECEPCION) == Level::Benign)
    while (orders.TryNext() == Level::Benign && EMAN.KVL09822 == folio)
      if (EMAN.KVL09801 != order) return EMAN.KVL09801;
  return 0;
}

// Only a reception taken by another order, or a failed write, stops the save. An order without a
// folio, or whose reception no longer exists, passes unlinked.
bool LinkReception(SaveFailure& failure) {
  const ULONG folio = EMAN.KVL09822, order = EMAN.KVL09801;
  if (folio == 0) return true;
  FileManager& receptions = *Access::KVL09920;
  KeptBuffer kept(receptions);
  // Held first: a station saving another order from it waits here.
  if (!FetchForUpdate(KVL09920::PKRECEPCION, {folio})) return true;
  // Both directions are checked. Saving order 120 when the reception points to 95 is refused at
  // once; when it holds 0 or 120, the orders are still searched for another one naming this folio.
  ULONG other = REU.KVL09935 != 0 && REU.KVL09935 != order ? REU.KVL09935 : 0;
  if (other == 0) other = OtherOrderOf(folio, order);
  if (other != 0)
    return Refused(failure, "La recepción " + text::Clipped(text::TrimLeft(Format(folio, "n_6"))) +
                                " ya tiene la orden de mantenimiento " +
                                text::Clipped(text::TrimLeft(Format(other, "n_9"))) + " ...");
  if (REU.KVL09935 == order) return true;
  REU.KVL09935 = order;
  if (!SaveWrite(receptions, true, failure)) return Refused(failure, "No se pudo actualizar tabla de recepciones ...");
  return true;
}

struct PartOfTask {
  ULONG article;
  std::string key;
  Decimal<11, 3> quantity;
};

// The task numbers are gathered before any is used, so this scan is over when AddTaskParts starts
// reading and writing other tables.
std::vector<ULONG> OrderTasks(ULONG order) {
  FileManager& f = *Access::KVL09910;
  KeptBuffer kept(f);
  std::vector<ULONG> tasks;
  f.ClearBuffer();
  TMAN.KVL09911 = order;
  if (f.SetAt(KVL09910::FKID_ORDEN) == Level::Benign)
    while (f.TryNext() == Level::Benign && TMAN.KVL09911 == order) tasks.push_back(TMAN.KVL09912);
  return tasks;
}

std::vector<PartOfTask> TaskParts(ULONG task) {
  FileManager& f = *Access::KVL09130;
  KeptBuffer kept(f);
  std::vector<PartOfTask> parts;
  f.ClearBuffer();
  TREF.KVL09131 = task;
  if (f.SetAt(KVL09130::FKID_TAREA) == Level::Benign)
    while (f.TryNext() == Level::Benign && TREF.KVL09131 == task)
      parts.push_back({TREF.KVL09132, text::Clipped(TREF.KVL09132A.View()), TREF.KVL09133});
  return parts;
}

// The order has a part line of the task for the article.
bool HasPart(ULONG order, ULONG task, const PartOfTask& part) {
  // A part is matched by article number and text key together. The quantity is not compared, so a
  // line whose quantity was edited still counts as present and is not added again.
  FileManager& f = *Access::KVL09900;
  KeptBuffer kept(f);
  f.ClearBuffer();
  RMAN.KVL09901 = order;
  RMAN.KVL09902 = task;
  if (f.SetAt(KVL09900::FKID_ORDENTAREA) == Level::Benign)
    while (f.TryNext() == Level::Benign && RMAN.KVL09901 == order && RMAN.KVL09902 == task)
      if (RMAN.KVL09903 == part.article && text::Clip(RMAN.KVL09903A.View()) == part.key) return true;
  return false;
}

bool ArticleExists(const PartOfTask& part) {
  FileManager& f = *Access::KVL05100;
  KeptBuffer kept(f);
  return Fetch(KVL05100::PKID_ARTICULO, {part.article, part.key});
}

// Saving an order again adds only what it lacks. If a task calls for three articles, one already
// on the order and one missing from the articles table, one line is written. An article called for
// by two tasks gets a line under each, since HasPart looks within one task.
bool AddTaskParts(SaveFailure& failure) {
  const ULONG order = EMAN.KVL09801;
  FileManager& lines = *Access::KVL09900;
  KeptBuffer kept(lines);
  for (const ULONG task : OrderTasks(order))
    for (const PartOfTask& part : TaskParts(task)) {
      if (HasPart(order, task, part) || !ArticleExists(part)) continue;
      // Cleared for each line so that fields not set below do not carry over from the record
      // before.
      lines.ClearBuffer();
      RMAN.KVL09901 = order;
      RMAN.KVL09902 = task;
      RMAN.KVL09903 = part.article;
      RMAN.KVL09903A = part.key;
      RMAN.KVL09904 = part.quantity;
      if (!SaveWrite(lines, false, failure)) return Refused(failure, "No se pudo actualizar tabla de Recursos ...");
    }
  return true;
}

// Only unit against non-unit is told apart: two words that both mean something other than a unit
// count as the same kind.
bool SameKind(std::string_view a, std::string_view b) {
  const bool unitA = fleet::KindOfEquipment(a) == fleet::EquipmentKind::Unit;
  const bool unitB = fleet::KindOfEquipment(b) == fleet::EquipmentKind::Unit;
  return unitA == unitB;
}

}  // namespace

bool WriteOrderLinks(SaveFailure& failure) {
  OpenTables open({&*Access::KVL09920, &*Access::KVL09910, &*Access::KVL09900, &*Access::KVL09130,
                   &*Access::KVL05100});
  // The reception goes first, so a refused link ends the step before any part line is written.
  return LinkReception(failure) && AddTaskParts(failure);
}

const DocumentTables& OrderTables() {
  static const DocumentTables t = [] {
    DocumentTables d{Relate::KVL09800};
    d.lines = {LineTable{Relate::KVL09910, &KVL09910::PKDETALLE}, LineTable{Relate::KVL09900, &KVL09900::FKID_ORDEN}};
    d.further = {Access::KVL09920, Access::KVL09130, Access::KVL05100};
    d.after = WriteOrderLinks;
    return d;
  }();
  return t;
}

// Copies from the current records, so the caller must have fetched the task into TMTO and filled
// EMAN's promised date and collaborator beforehand. HasSupplier() chooses which of the task's two
// costs becomes the estimate.
KVL09910 TaskLine(ULONG task) {
  KVL09910 line{};
  line.KVL09911 = EMAN.KVL09801;
  line.KVL09912 = task;
  line.KVL09916 = HasSupplier() ? TMTO.KVL09121 : TMTO.KVL09109;
  line.KVL09917 = TMTO.KVL09108;
  line.KVL09913 = EMAN.KVL09808;
  line.KVL09914 = EMAN.KVL09803;
  return line;
}

bool LoadReception(ULONG folio, std::vector<KVL09910>& lines) {
  OpenTables open({&*Access::KVL09920, &*Access::KVL09930, &*Access::KVL09100});
  if (folio == 0 || !Fetch(KVL09920::PKRECEPCION, {folio})) return false;
  // The order's header is filled before the lines are built because TaskLine copies the date and
  // collaborator from it.
  EMAN.KVL09805 = fleet::StoredWord(fleet::EquipmentKind::Unit);
  EMAN.KVL09806 = REU.KVL09925;
  EMAN.KVL09803 = REU.KVL09928;
  EMAN.KVL09807 = REU.KVL09926;
  EMAN.KVL09808 = REU.KVL09934;
  FileManager& tasks = *Access::KVL09930;
  KeptBuffer kept(tasks);
  struct Diagnosed {
    ULONG task;
    Decimal<11, 2> budget;
  };
  std::vector<Diagnosed> required;
  tasks.ClearBuffer();
  TMAN1.KVL09931 = folio;
  if (tasks.SetAt(KVL09930::FKID_RECEPCION) == Level::Benign)
    while (tasks.TryNext() == Level::Benign && TMAN1.KVL09931 == folio)
      if (text::Clip(TMAN1.KVL09934.View()) == "SI") required.push_back({TMAN1.KVL09932, TMAN1.KVL09935});
  for (const Diagnosed& d : required) {
    if (!Fetch(KVL09100::PKID_TAREA, {d.task})) continue;
    KVL09910 line = TaskLine(d.task);
    // A diagnosed budget of 1500.00 is taken as it stands; a budget of zero falls back to the
    // task's own cost.
    line.KVL09918 = d.budget.IsZero() ? TMTO.KVL09110 : d.budget;
    lines.push_back(line);
  }
  return true;
}

std::string PlanRefusalText(PlanRefusal why) {
  switch (why) {
    case PlanRefusal::OtherKind: return "El plan de mantenimiento no esta definido para este tipo equipo ...";
    case PlanRefusal::NotAssociated: return "El plan de mantenimiento no esta asociado con este equipo ...";
    default: return "";
  }
}

// Every refusal returns before `lines` is touched. A plan without tasks is not a refusal: it
// returns None and adds nothing.
PlanRefusal LoadPlan(ULONG plan, std::vector<KVL09910>& lines) {
  OpenTables open({&*Access::KVL09400, &*Access::KVL09410, &*Access::KVL09420, &*Access::KVL09100});
  if (plan == 0 || !Fetch(KVL09400::PKID_PLAN, {plan})) return PlanRefusal::Missing;
  if (!SameKind(PMTO.KVL09403.View(), EMAN.KVL09805.View())) return PlanRefusal::OtherKind;
  {
    // Only the existence of the association matters, so the row read is given up at the end of
    // this block.
    KeptBuffer kept(*Access::KVL09420);
    if (!Fetch(KVL09420::PKPLANEQUIPO, {plan, EMAN.KVL09806})) return PlanRefusal::NotAssociated;
  }
  for (const ULONG task : maintenance::PlanTasks(plan))
    if (Fetch(KVL09100::PKID_TAREA, {task})) lines.push_back(TaskLine(task));
  return PlanRefusal::None;
}

}  // namespace kvl::workorders
