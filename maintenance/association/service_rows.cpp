// The association and register rows: reading them by plan or equipment,
// the undo of one window's own writes, the carrying of associations into
// the register, the register's seeding and its empty rows dropped.
#include "maintenance/association/service_rows.h"

#include <map>

#include "common/fleet/equipment_kind.h"
#include "common/nouns/nouns.h"
#include "maintenance/plans/plans.h"
#include "runtime/abc/files/fetch.h"
#include "runtime/abc/files/open_tables.h"
#include "runtime/abc/files/transaction.h"
#include "runtime/core/text.h"
#include "runtime/ui/window.h"
#include "tables/maintenance_plans.h"

namespace kvl::maintenance {

namespace {
// The tables of the shape, open for one step of the caller's thread.
OpenTables Tables() {
  // The tables stay open as long as the caller keeps the returned object, so it must be held in a
  // named variable. FetchRow, Buffered and ToBuffer do not open anything themselves and rely on
  // their caller for it.
  return OpenTables({&*Access::KVL09400, &*Access::KVL09410, &*Access::KVL09420, &*Access::KVL09110,
                     &*Access::KVL09120});
}
}  // namespace

FileManager& FileOf(RowTable table) {
  switch (table) {
    case RowTable::Associations: return *Access::KVL09420;
    case RowTable::UnitServices: return *Access::KVL09110;
    case RowTable::TrailerServices: break;
  }
  return *Access::KVL09120;
}

// The values follow the order of ServiceRow: owner, equipment, date, kilometres, hours. The owner
// is a plan in the associations and a task in the two registers.
ServiceRow Buffered(RowTable table) {
  switch (table) {
    case RowTable::Associations:
      return {PMEPO.KVL09421, PMEPO.KVL09422, PMEPO.KVL09423, PMEPO.KVL09424, PMEPO.KVL09425};
    case RowTable::UnitServices:
      return {TMUNI.KVL09111, TMUNI.KVL09112, TMUNI.KVL09113, TMUNI.KVL09114, TMUNI.KVL09115};
    case RowTable::TrailerServices: break;
  }
  return {TMREM.KVL09111, TMREM.KVL09112, TMREM.KVL09113, TMREM.KVL09114, TMREM.KVL09115};
}

// Sets these five fields and leaves the rest of the buffer alone. Clear the buffer before an
// insert, and fetch the record before an update.
void ToBuffer(RowTable table, const ServiceRow& r) {
  switch (table) {
    case RowTable::Associations:
      PMEPO.KVL09421 = r.owner;
      PMEPO.KVL09422 = r.equipment;
      PMEPO.KVL09423 = r.date;
      PMEPO.KVL09424 = r.kilometres;
      PMEPO.KVL09425 = r.hours;
      return;
    case RowTable::UnitServices:
      TMUNI.KVL09111 = r.owner;
      TMUNI.KVL09112 = r.equipment;
      TMUNI.KVL09113 = r.date;
      TMUNI.KVL09114 = r.kilometres;
      TMUNI.KVL09115 = r.hours;
      return;
    case RowTable::TrailerServices: break;
  }
  TMREM.KVL09111 = r.owner;
  TMREM.KVL09112 = r.equipment;
  TMREM.KVL09113 = r.date;
  TMREM.KVL09114 = r.kilometres;
  TMREM.KVL09115 = r.hours;
}

// `forUpdate` is for reads inside a transaction whose record is then changed or deleted. Either
// way a hit leaves the record in the table's buffer.
bool FetchRow(RowTable table, ULONG owner, ULONG equipment, bool forUpdate) {
  const storage::KeyDesc& key = table == RowTable::Associations  ? KVL09420::PKPLANEQUIPO
                                : table == RowTable::UnitServices ? KVL09110::PKTAREAEQUIPO
                                                                  : KVL09120::PKTAREAEQUIPO;
  return forUpdate ? FetchForUpdate(key, owner, equipment) : Fetch(key, owner, equipment);
}

std::vector<ServiceRow> PlanRows(ULONG plan) {
  const OpenTables open = Tables();
  std::vector<ServiceRow> rows;
  FileManager& f = FileOf(RowTable::Associations);
  // The cleared buffer leaves the other fields of the key at their lowest, so the scan starts at
  // the plan's first row. It ends at the first row of another plan or at the end of the table.
  f.ClearBuffer();
  PMEPO.KVL09421 = plan;
  if (f.SetAt(KVL09420::FKID_PLAN) != Level::Benign) return rows;
  while (f.TryNext() == Level::Benign && PMEPO.KVL09421 == plan) rows.push_back(Buffered(RowTable::Associations));
  return rows;
}

// For the two registers only: anything but UnitServices is read through the trailers' buffer and
// key. The rows are copied out, so callers may change the table while going through them.
std::vector<ServiceRow> EquipmentRows(RowTable table, ULONG equipment) {
  const OpenTables open = Tables();
  std::vector<ServiceRow> rows;
  FileManager& f = FileOf(table);
  f.ClearBuffer();
  const bool units = table == RowTable::UnitServices;
  if (units) TMUNI.KVL09112 = equipment;
  else TMREM.KVL09112 = equipment;
  if (f.SetAt(units ? KVL09110::FKID_UNIDAD : KVL09120::FKID_REMOLQUE) != Level::Benign) return rows;
  while (f.TryNext() == Level::Benign && Buffered(table).equipment == equipment) rows.push_back(Buffered(table));
  return rows;
}

std::vector<ULONG> PlanTasks(ULONG plan) {
  const OpenTables open = Tables();
  std::vector<ULONG> tasks;
  FileManager& f = *Access::KVL09410;
  f.ClearBuffer();
  TPMTO.KVL09422 = plan;
  if (f.SetAt(KVL09410::FKID_PLAN) != Level::Benign) return tasks;
  while (f.TryNext() == Level::Benign && TPMTO.KVL09422 == plan) tasks.push_back(TPMTO.KVL09423);
  return tasks;
}

// Starts a new undo: the rows as they stood, and no keys written yet. Keys noted before this call
// are forgotten.
void EditedRows::Load(RowTable table, std::vector<ServiceRow> rows) {
  table_ = table;
  loaded_ = std::move(rows);
  touched_.clear();
}

void EditedRows::Clear() {
  loaded_.clear();
  touched_.clear();
}

// Puts each noted key back as the copy has it, all or nothing. Rows that were not noted are left
// alone, so changes made elsewhere to other rows survive.
bool EditedRows::Restore() {
  const OpenTables open = Tables();
  FileManager& f = FileOf(table_);
  Transaction t({&f});
  if (!t.Begun()) return false;
  std::map<std::pair<ULONG, ULONG>, ServiceRow> before;
  for (const ServiceRow& r : loaded_) before[{r.owner, r.equipment}] = r;
  for (const auto& [owner, equipment] : touched_) {
    const bool there = FetchRow(table_, owner, equipment, true);
    const auto was = before.find({owner, equipment});
    int level = Level::Benign;
    // Not in the copy means the row came into being since, so it is deleted; if it is already gone
    // there is nothing to do.
    if (was == before.end()) {
      if (there) level = f.Delete();
    } else if (there) {
      // A row that already has its old values is not written again.
      if (Buffered(table_) != was->second) {
        ToBuffer(table_, was->second);
        level = f.Update();
      }
    } else {
      // In the copy but gone from the table: it was deleted or its key changed, so it is inserted
      // again.
      f.ClearBuffer();
      ToBuffer(table_, was->second);
      level = f.Insert();
    }
    if (level != Level::Benign) {
      t.Rollback();
      return false;
    }
  }
  if (t.Commit() != Level::Benign) return false;
  // Cleared only after the commit, so that a failed undo keeps its keys.
  touched_.clear();
  return true;
}

// A plan that does not exist gives false, the same answer as a trailer plan.
bool IsUnitPlan(ULONG plan) {
  const OpenTables open = Tables();
  return Fetch(KVL09400::PKID_PLAN, plan) && IsUnitKind(PMTO.KVL09403.View());
}

// Gives each task of the plan the date and kilometres of each associated equipment. It only raises
// values: an association with kilometres 50000 and an earlier date, met by a row with 40000,
// leaves the row's date and sets 50000.
bool CarryToRegister(ULONG plan) {
  const OpenTables open = Tables();
  const bool units = IsUnitPlan(plan);
  const RowTable table = RegisterOf(units);
  const std::vector<ServiceRow> rows = PlanRows(plan);
  const std::vector<ULONG> tasks = PlanTasks(plan);
  FileManager& f = FileOf(table);
  Transaction t({&*Access::KVL09110, &*Access::KVL09120});
  if (!t.Begun()) return false;
  for (const ServiceRow& a : rows) {
    // Nothing to carry when both are 0; one of the two is enough to go on.
    if (a.date == 0 && a.kilometres == 0) continue;
    for (ULONG task : tasks) {
      int level = Level::Benign;
      if (FetchRow(table, task, a.equipment, true)) {
        ServiceRow r = Buffered(table);
        if (a.date > r.date) r.date = a.date;
        if (a.kilometres > r.kilometres) r.kilometres = a.kilometres;
        // Compared with the buffer, which still holds the record as read, to avoid a write that
        // changes nothing.
        if (r != Buffered(table)) {
          ToBuffer(table, r);
          level = f.TryUpdate();
        }
      } else {
        f.ClearBuffer();
        // The hours of a new row start at 0; those of an existing row are kept.
        ToBuffer(table, {task, a.equipment, a.date, a.kilometres, 0});
        level = f.TryInsert();
      }
      if (level != Level::Benign) {
        // One failure undoes the whole plan. The rollback comes before the message, so no
        // transaction stays open while the user reads it.
        t.Rollback();
        ui::MESSAGE("No se pudo actualizar tabla de mantenimientos por " + Noun(units ? 1 : 2) + " ...", kNotice,
                    ui::MessageIcon::Exclamation);
        return false;
      }
    }
  }
  return t.Commit() == Level::Benign;
}

// Adds an empty row for each task the equipment lacks and returns the tasks added, which the
// window needs for its undo. `failure` is the text shown when an insert fails.
std::vector<ULONG> SeedRegister(bool units, ULONG equipment, const std::string& failure) {
  const fleet::EquipmentKind kind = units ? fleet::EquipmentKind::Unit : fleet::EquipmentKind::Trailer;
  const OpenTables open = Tables();
  // The plans of the kind the equipment is associated with, read first.
  std::vector<ULONG> plans;
  FileManager& p = *Access::KVL09400;
  p.ClearBuffer();
  if (p.SetAt(KVL09400::PKID_PLAN) == Level::Benign)
    while (p.TryNext() == Level::Benign)
      if (fleet::KindOfEquipment(PMTO.KVL09403.View()) == kind) plans.push_back(PMTO.KVL09401);
  // The fetch serves as a test: a plan stays only if it has an association row with this
  // equipment.
  std::erase_if(plans, [&](ULONG plan) { return !Fetch(KVL09420::PKPLANEQUIPO, plan, equipment); });
  std::vector<ULONG> inserted;
  if (plans.empty()) return inserted;
  const RowTable table = RegisterOf(units);
  FileManager& f = FileOf(table);
  Transaction t({&f});
  if (!t.Begun()) return inserted;
  for (ULONG plan : plans) {
    for (ULONG task : PlanTasks(plan)) {
      // Existing rows are left as they are. This also covers tasks shared by plans: with tasks 3
      // and 5 in one and 5 and 8 in the next, 5 is found the second time and the result is 3, 5,
      // 8.
      if (FetchRow(table, task, equipment)) continue;
      f.ClearBuffer();
      ToBuffer(table, {task, equipment, 0, 0, 0});
      if (f.TryInsert() != Level::Benign) {
        ui::MESSAGE(failure, kNotice, ui::MessageIcon::Exclamation);
        break;
      }
      inserted.push_back(task);
    }
  }
  // After a failed commit no row was added, so none may be reported.
  if (t.Commit() != Level::Benign) inserted.clear();
  return inserted;
}

bool DropEmptyRows(RowTable table, ULONG equipment) {
  const OpenTables open = Tables();
  FileManager& f = FileOf(table);
  Transaction t({&f});
  if (!t.Begun()) return false;
  for (const ServiceRow& r : EquipmentRows(table, equipment)) {
    if (!r.Empty()) continue;
    // Read again for update, because the row may have been filled in or deleted since the list was
    // made; in both cases it is passed over.
    if (!FetchRow(table, r.owner, r.equipment, true) || !Buffered(table).Empty()) continue;
    if (f.Delete() != Level::Benign) {
      t.Rollback();
      return false;
    }
  }
  return t.Commit() == Level::Benign;
}

}  // namespace kvl::maintenance
