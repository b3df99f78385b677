// The fuel note as a document kind: the note and what its save leads to, in
// one transaction, without a window.
//
// Namespace kvl::fuel.
#pragma once

#include "traffic/fuel/fuel_note.h"

namespace kvl::fuel {

// The note in CVIA's buffer written in one transaction with what it leads
// to. Before the note is written the settings record is held (saves of
// notes wait for each other), the duplicate note and the imported voucher's
// state are checked again as stored; after it: the internal counter raised
// to the note's folio (never lowered), the unit's last reading and yield
// when the note's reading passes it, the unit's following note's previous
// reading and yield, a fuel price from the note's date when its price
// differs from the latest one before, and the imported voucher filled. Any
// failure undoes the whole save.
class FuelNoteDocument {
 public:
  FuelNoteDocument();
  FuelNoteDocument(const FuelNoteDocument&) = delete;
  FuelNoteDocument& operator=(const FuelNoteDocument&) = delete;

  const DocumentTables& Tables() const { return tables_; }

  // What the form keeps beside the note: the voucher imported (blank and 0:
  // none), the IEPS per litre, where the note is stored (0: a new one).
  Str<4> voucherOffice;
  ULONG voucherFolio = 0;
  PerLitre iepsPerLitre;
  std::int64_t ownPosition = 0;

  // After a save stopped by a check: its refusal, unshown (the caller shows
  // it once everything is undone), and whether it was the duplicate note.
  const std::string& Refusal() const { return refusal_; }
  bool RefusedDuplicate() const { return duplicate_; }
  void ClearRefusal() {
    refusal_.clear();
    duplicate_ = false;
  }

  // Saves the note without a window (a batch, a test): true when committed.
  bool Save(SaveFailure& failure);

 private:
  bool Before(SaveFailure& failure);
  bool Within(SaveFailure& failure);

  DocumentTables tables_;
  std::string refusal_;
  bool duplicate_ = false;
};

}  // namespace kvl::fuel
