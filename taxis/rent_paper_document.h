// A remittance or provisional ticket as a document kind: header, lines and
// the ledger posting in one transaction, without a window.
//
// Namespace kvl::taxis.
#pragma once

#include "taxis/rent_rules.h"

namespace kvl::taxis {

// The tables of a paper's document and the save of one: the header in its
// buffer and its lines, stored in one transaction with the posting of the
// stored charge lines (new papers only). Inside it the day is checked again: a
// remittance only while its date has no cash cut and is a rent day, a
// ticket only once the cut exists; a change only while the stored row is
// neither printed nor taken in; a remittance's rent only when no other
// remittance paid that day's rent.
class RentPaperDocument {
 public:
  explicit RentPaperDocument(Paper paper);
  RentPaperDocument(const RentPaperDocument&) = delete;
  RentPaperDocument& operator=(const RentPaperDocument&) = delete;
  const DocumentTables& Tables() const { return tables_; }
  Paper Kind() const { return paper_; }
  // position 0: a new paper (numbered by the save). The header's totals are
  // set from the lines. On success the buffer holds the stored header.
  bool Save(std::int64_t position, const std::vector<Line>& charges, const std::vector<Line>& credits,
            SaveFailure& failure);
  const std::string& Refusal() const { return refusal_; }
  void ClearRefusal() { refusal_.clear(); }
  // The next save through Tables() is of a new paper (posted) or not.
  void SetInserting(bool inserting) { inserting_ = inserting; }
  // The steps once a save through Tables() committed (a window's ticket).
  void AfterCommit(std::function<void()> steps) { tables_.afterCommit = std::move(steps); }

 private:
  Paper paper_;
  DocumentTables tables_;
  std::string refusal_;
  bool inserting_ = false;
};

}  // namespace kvl::taxis
