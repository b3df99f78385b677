#include "documents/waybill/waybill_document.h"

#include "documents/waybill/waybill_save.h"
#include "tables/documents.h"

namespace kvl::waybill {

WaybillDocument::WaybillDocument(WaybillSets& sets, const WaybillSeams& steps)
    : sets_(sets), tables_(Relate::KVL02800) {
  tables_.lines = {LineTable{Relate::KVL02820, &KVL02820::FKID_DOCTO},
                   LineTable{Relate::KVL02810, &KVL02810::FKID_DOCUMENTO},
                   LineTable{Relate::KVL02910, &KVL02910::FKID_DOCUMENTO}};
  tables_.further = WaybillSaveFiles();
  tables_.before = [&sets, &steps](SaveFailure& failure) {
    return !steps.saveBefore || steps.saveBefore(sets, failure);
  };
  tables_.after = [&sets, &steps](SaveFailure& failure) {
    return !steps.saveWithin || steps.saveWithin(sets, failure);
  };
  tables_.afterCommit = [&sets, &steps] {
    // The steps start from the document as stored (its key as the table
    // keeps it, not as typed).
    Access::KVL02800->TryFetch(KVL02800::PKDOCUMENTO);
    if (steps.afterCommit) steps.afterCommit(sets);
  };
}

}  // namespace kvl::waybill
