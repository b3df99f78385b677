#include "maintenance/work_orders/closing.h"

#include <algorithm>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "common/fleet/equipment_kind.h"
#include "common/nouns/nouns.h"
#include "maintenance/association/service_rows.h"
#include "runtime/abc/files/open_tables.h"
#include "tables/maintenance_plans.h"
#include "tables/work_orders.h"

namespace kvl::workorders {

namespace {

std::mutex& SeamLock() {
  static std::mutex m;
  return m;
}
OrderPosting& Posting() {
  static OrderPosting p;
  return p;
}
EarlyServiceCheck& Early() {
  static EarlyServiceCheck c;
  return c;
}

// The order's task lines as written so far in the transaction: task and
// delivery date, in key order.
std::vector<std::pair<ULONG, ULONG>> TaskLines(ULONG order) {
  FileManager& f = *Access::KVL09910;
  const RecordCopy kept = f.SaveBuffer();
  std::vector<std::pair<ULONG, ULONG>> lines;
  f.ClearBuffer();
  TMAN.KVL09911 = order;
  if (f.SetAt(KVL09910::PKDETALLE) == Level::Benign)
    while (f.TryNext() == Level::Benign && TMAN.KVL09911 == order) lines.emplace_back(TMAN.KVL09912, TMAN.KVL09915);
  f.RestoreBuffer(kept);
  return lines;
}

// The plans of a kind in plan-id order.
std::vector<ULONG> PlansOfKind(fleet::EquipmentKind kind) {
  FileManager& f = *Access::KVL09400;
  const RecordCopy kept = f.SaveBuffer();
  std::vector<ULONG> plans;
  f.ClearBuffer();
  if (f.Set(&KVL09400::PKID_PLAN) == Level::Benign)
    while (f.TryNext() == Level::Benign)
      if (fleet::KindOfEquipment(PMTO.KVL09403.View()) == kind) plans.push_back(PMTO.KVL09401);
  f.RestoreBuffer(kept);
  return plans;
}

bool Refused(SaveFailure& failure, std::string text) {
  failure = SaveFailure{};
  failure.text = std::move(text);
  failure.caption = "A V I S O";
  return false;
}

}  // namespace

void SetOrderPosting(OrderPosting posting) {
  std::lock_guard l(SeamLock());
  Posting() = std::move(posting);
}

void PostOrders(ULONG firstOrder, ULONG lastOrder, ULONG firstDate, ULONG lastDate) {
  OrderPosting posting;
  {
    std::lock_guard l(SeamLock());
    posting = Posting();
  }
  if (posting) posting(firstOrder, lastOrder, firstDate, lastDate);
}

void SetEarlyServiceCheck(EarlyServiceCheck check) {
  std::lock_guard l(SeamLock());
  Early() = std::move(check);
}

const EarlyServiceCheck& EarlyService() {
  std::lock_guard l(SeamLock());
  return Early();
}

bool WriteClosingStep(SaveFailure& failure) {
  using maintenance::RowTable;
  using maintenance::ServiceRow;
  const ULONG order = EMAN.KVL09801, equipment = EMAN.KVL09806, delivery = EMAN.KVL09804;
  const ULONG kilometres = EMAN.KVL09807, hours = EMAN.KVL09821;
  // Any kind but the unit's is a trailer order.
  const bool unit = fleet::KindOfEquipment(EMAN.KVL09805.View()) == fleet::EquipmentKind::Unit;
  OpenTables open({&*Access::KVL09910, &*Access::KVL09110, &*Access::KVL09120, &*Access::KVL09400,
                   &*Access::KVL09410, &*Access::KVL09420});
  const std::vector<std::pair<ULONG, ULONG>> lines = TaskLines(order);

  // The last service of every delivered task, one row per task and equipment.
  const RowTable services = maintenance::RegisterOf(unit);
  FileManager& register_ = maintenance::FileOf(services);
  for (const auto& [task, delivered] : lines) {
    if (delivered == 0) continue;
    const bool stored = maintenance::FetchRow(services, task, equipment, true);
    if (!stored) register_.ClearBuffer();
    maintenance::ToBuffer(services, ServiceRow{task, equipment, delivered, kilometres, hours});
    if (!SaveWrite(register_, stored, failure))
      return Refused(failure, "No se pudo actualizar tabla de mantenimientos por " + Noun(unit ? 1 : 2) + " ...");
  }

  // Every task delivered: the plans of the equipment all of whose tasks the
  // order carried (a plan without tasks is served too).
  if (delivery == 0) return true;
  for (const ULONG plan : PlansOfKind(unit ? fleet::EquipmentKind::Unit : fleet::EquipmentKind::Trailer)) {
    const std::vector<ULONG> tasks = maintenance::PlanTasks(plan);
    const bool served = std::all_of(tasks.begin(), tasks.end(), [&lines](ULONG t) {
      return std::any_of(lines.begin(), lines.end(), [t](const auto& line) { return line.first == t; });
    });
    if (!served || !maintenance::FetchRow(RowTable::Associations, plan, equipment, true)) continue;
    maintenance::ToBuffer(RowTable::Associations, ServiceRow{plan, equipment, delivery, kilometres, hours});
    if (!SaveWrite(maintenance::FileOf(RowTable::Associations), true, failure))
      return Refused(failure, "No se pudo actualizar tabla de planes de mantenimientos por equipo ...");
  }
  return true;
}

const DocumentTables& ClosingTables() {
  static const DocumentTables t = [] {
    DocumentTables d{Relate::KVL09800};
    d.lines = {LineTable{Relate::KVL09910, &KVL09910::PKDETALLE}, LineTable{Relate::KVL09900, &KVL09900::FKID_ORDEN}};
    d.further = {Access::KVL09110, Access::KVL09120, Access::KVL09420, Access::KVL09400, Access::KVL09410};
    d.after = WriteClosingStep;
    // Posted after the commit; the posting skips what is posted already.
    d.afterCommit = [] { PostOrders(EMAN.KVL09801, EMAN.KVL09801, EMAN.KVL09804, EMAN.KVL09804); };
    // Other stations close and post orders too: the step waits a second at most.
    d.logoutSeconds = 1;
    return d;
  }();
  return t;
}

}  // namespace kvl::workorders
