// The waybill as a document kind, without a window: the header (KVL02800,
// the thread's MDOC) with its charges, classifier values and goods lines,
// the writes that follow the lines and the steps after the commit, over one
// set of the form's values. The form, the tests and batch processes save a
// waybill through the same object:
//
//   WaybillSets sets;                 // filled as the form would
//   WaybillDocument waybill(sets, WiredSeams());
//   Document doc(waybill.Tables());   // the header in MDOC, lines added
//   SaveFailure failure;
//   if (!SaveDocument(doc, failure)) ...
//
// The steps are the seams given (the form's: Seams()); a blank one does
// nothing.
//
// Namespace kvl::waybill.
#pragma once

#include <cstddef>

#include "documents/waybill/waybill_form.h"
#include "runtime/abc/files/document.h"

namespace kvl::waybill {

// The lists, in the order the save writes them.
enum LineList : std::size_t { kCharges = 0, kClassifiers = 1, kGoods = 2 };

class WaybillDocument {
 public:
  // Both are kept by reference and must outlive the document kind.
  explicit WaybillDocument(WaybillSets& sets, const WaybillSeams& steps = Seams());
  WaybillDocument(const WaybillDocument&) = delete;
  WaybillDocument& operator=(const WaybillDocument&) = delete;

  const DocumentTables& Tables() const { return tables_; }
  WaybillSets& Sets() const { return sets_; }

 private:
  WaybillSets& sets_;
  DocumentTables tables_;
};

}  // namespace kvl::waybill
