// The workshop document as a document kind: header, concept rows, item
// lines and classifier values in one transaction, without a window.
//
// Namespace kvl::workshop.
#pragma once

#include "documents/workshop/save.h"

namespace kvl::workshop {

class WorkshopDocument {
 public:
  explicit WorkshopDocument(WorkshopSets& sets,
                            const waybill::AfterSaveProcedures& procedures = waybill::InstalledAfterSaveProcedures());
  WorkshopDocument(const WorkshopDocument&) = delete;
  WorkshopDocument& operator=(const WorkshopDocument&) = delete;
  const DocumentTables& Tables() const { return tables_; }

 private:
  WorkshopSets& sets_;
  const waybill::AfterSaveProcedures& procedures_;
  DocumentTables tables_;
};

}  // namespace kvl::workshop
