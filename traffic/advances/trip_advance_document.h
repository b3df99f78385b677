// A trip advance as a document kind: the advance and the driver's date of
// last deposit in one transaction, without a window.
//
// Namespace kvl::advances.
#pragma once

#include "traffic/advances/advances.h"

namespace kvl::advances {

// --- The save ----------------------------------------------------------------------
// The save of one advance: the advance in TANT's buffer written in one
// transaction with the driver's date of last deposit. Inside it, first the
// driver is read under its lock (two stations saving advances of one driver
// wait for each other) and the deposit limit checked again over the
// advances as stored then; after the advance is written, the driver's date
// of last deposit is raised to the operation date (never lowered; a driver
// that does not exist is left alone). Any failure undoes the whole save.
class TripAdvanceDocument {
 public:
  TripAdvanceDocument();
  TripAdvanceDocument(const TripAdvanceDocument&) = delete;
  TripAdvanceDocument& operator=(const TripAdvanceDocument&) = delete;

  // The save's tables and steps, for the form's document.
  const DocumentTables& Tables() const { return tables_; }
  // After a save the limit stopped: its refusal (shown by the caller; the
  // failure is marked reported). "" when it did not stop it.
  const std::string& LimitRefusal() const { return refusal_; }
  void ClearRefusal() { refusal_.clear(); }
  // Saves the advance where position says (a reserved new one, or the row
  // read; 0: inserted). False when nothing was saved, as failure says.
  bool Save(std::int64_t position, SaveFailure& failure);

 private:
  DocumentTables tables_;
  std::string refusal_;
};

}  // namespace kvl::advances
