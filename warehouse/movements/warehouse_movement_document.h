// A warehouse movement as a document kind: the movement with its lines and
// their posting in one transaction, without a window.
//
// Namespace kvl::movement.
#pragma once

#include "warehouse/movements/posting.h"

namespace kvl::movement {

// The kind of the movement document: one per save (one open form).
class WarehouseMovementDocument {
 public:
  WarehouseMovementDocument();
  const DocumentTables& Tables() const { return tables_; }
  // The document being saved (its lines are read by the writes).
  void Edits(const Document& document) { document_ = &document; }
  // The save inserts a new movement (its folio is then taken).
  bool inserting = false;
  // The folio proposed was taken meanwhile by another movement: the save
  // gave the next one.
  bool folioReplaced = false;

 private:
  bool ReadStored(SaveFailure& failure);
  bool Before(SaveFailure& failure);
  bool After(SaveFailure& failure);
  std::vector<stock::Line> NewLines() const;

  DocumentTables tables_;
  const Document* document_ = nullptr;
  // The movement as stored when the save began.
  bool storedPosted_ = false;
  ULONG storedWarehouse_ = 0;
  std::string storedNature_;
  std::vector<stock::Line> stored_;
};

}  // namespace kvl::movement
