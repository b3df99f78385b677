// An article sales document as a document kind: header, concept rows,
// item lines and classifier values in one transaction, without a window.
//
// Namespace kvl::artsales.
#pragma once

#include "documents/article_sales/save.h"

namespace kvl::artsales {

class ArticleSaleDocument {
 public:
  // procedures: those the steps after the commit call (copied).
  explicit ArticleSaleDocument(ArticleSets& sets, const waybill::AfterSaveProcedures& procedures =
                                                       waybill::InstalledAfterSaveProcedures());
  ArticleSaleDocument(const ArticleSaleDocument&) = delete;
  ArticleSaleDocument& operator=(const ArticleSaleDocument&) = delete;
  const DocumentTables& Tables() const { return tables_; }

 private:
  ArticleSets& sets_;
  waybill::AfterSaveProcedures procedures_;
  DocumentTables tables_;
};

}  // namespace kvl::artsales
