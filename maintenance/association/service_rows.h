// The rows the plan association and the last-services register edit in
// place: an association (plan, equipment) or a last service (task,
// equipment), each with the date, kilometres and hours of the last service.
// Both windows write each row as its edit completes and keep, for
// "&Cancela", the rows as they were loaded and the keys they wrote
// themselves, so that undoing puts back their own edits alone.
//
// Namespace kvl::maintenance.
#pragma once

#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "runtime/abc/files/file_manager.h"
#include "runtime/core/types.h"

namespace kvl::maintenance {

// Associations (KVL09420), last services of units (KVL09110) or of
// trailers (KVL09120).
enum class RowTable { Associations, UnitServices, TrailerServices };

struct ServiceRow {
  ULONG owner = 0;  // the plan of an association, the task of a last service
  ULONG equipment = 0;
  ULONG date = 0, kilometres = 0, hours = 0;
  bool operator==(const ServiceRow&) const = default;
  // Nothing recorded: date, kilometres and hours all 0.
  bool Empty() const { return date == 0 && kilometres == 0 && hours == 0; }
};

inline RowTable RegisterOf(bool units) { return units ? RowTable::UnitServices : RowTable::TrailerServices; }
FileManager& FileOf(RowTable table);
ServiceRow Buffered(RowTable table);
void ToBuffer(RowTable table, const ServiceRow& row);
// The row of a key into the table's buffer (inside a transaction: for update).
bool FetchRow(RowTable table, ULONG owner, ULONG equipment, bool forUpdate = false);

// A plan's associations in the order of the plan key.
std::vector<ServiceRow> PlanRows(ULONG plan);
// The register rows of one unit or trailer in the order of the equipment key.
std::vector<ServiceRow> EquipmentRows(RowTable table, ULONG equipment);
// The tasks of a plan in the order of the plan key.
std::vector<ULONG> PlanTasks(ULONG plan);

// The undo of one window's work on a plan or an equipment.
class EditedRows {
 public:
  void Load(RowTable table, std::vector<ServiceRow> rows);
  void Clear();
  // A key this window inserted, changed or deleted.
  void Touched(ULONG owner, ULONG equipment) { touched_.insert({owner, equipment}); }
  const std::vector<ServiceRow>& Loaded() const { return loaded_; }
  RowTable Table() const { return table_; }
  // Puts each key this window wrote back as it was loaded (its own inserts
  // deleted), in one transaction; rows other stations wrote stay. False
  // when it could not (reported; nothing changed).
  bool Restore();

 private:
  RowTable table_ = RowTable::Associations;
  std::vector<ServiceRow> loaded_;
  std::set<std::pair<ULONG, ULONG>> touched_;
};

// A plan is a unit plan when its kind reads as a unit kind (fleet::KindOfEquipment).
bool IsUnitPlan(ULONG plan);

// "Acepta" of the association: every association of the plan with a date or
// kilometres raises the date and the kilometres of the register row of each
// task of the plan separately (never lowered; hours never carried) or adds
// the row with hours 0. One transaction; false when a write failed
// (reported; nothing written).
bool CarryToRegister(ULONG plan);

// The register seeded for one equipment: one empty row per task of every
// plan of the kind (units or trailers, fleet::KindOfEquipment) that the
// equipment is associated with, once per task.
// Answers the tasks inserted; a failed insert shows `failure` and skips the
// rest of that plan's tasks.
std::vector<ULONG> SeedRegister(bool units, ULONG equipment, const std::string& failure);

// "&Acepta" of the register: deletes the equipment's rows that are still
// empty. One transaction; false when it could not (reported).
bool DropEmptyRows(RowTable table, ULONG equipment);

inline constexpr const char* kNotice = "A V I S O";

}  // namespace kvl::maintenance
