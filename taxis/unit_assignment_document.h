// A unit assignment as a document kind: the assignment, the unit's driver
// and its taxi data in one transaction, without a window.
//
// Namespace kvl::taxis.
#pragma once

#include "taxis/assignments.h"

namespace kvl::taxis {

// The assignment's save: the checks again over what is stored, then the row,
// then RecordOnUnit, in one transaction.
class UnitAssignmentDocument {
 public:
  UnitAssignmentDocument();
  UnitAssignmentDocument(const UnitAssignmentDocument&) = delete;
  UnitAssignmentDocument& operator=(const UnitAssignmentDocument&) = delete;

  const DocumentTables& Tables() const { return tables_; }
  // The refusal of the checks inside the last save ("" when none); which
  // field it names.
  const std::string& Refusal() const { return refusal_; }
  bool RefusedDriver() const { return refusedDriver_; }
  void ClearRefusal() { refusal_.clear(); refusedDriver_ = false; }
  // The form's next save is of a new assignment.
  void SetInserting(bool inserting) { inserting_ = inserting; }
  // Saves the assignment in its buffer where position says (0: inserted).
  // A new assignment is checked again whole; a changed one when it hands
  // out another driver, unit or date, or is opened again.
  bool Save(std::int64_t position, bool inserting, SaveFailure& failure);

 private:
  DocumentTables tables_;
  std::string refusal_;
  bool refusedDriver_ = false;
  bool inserting_ = false;
};

}  // namespace kvl::taxis
