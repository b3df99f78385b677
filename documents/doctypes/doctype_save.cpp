/*
 * Saves a document type with its three lists and its accounting header as one unit.
 * DocumentTypeTables tells SaveDocument which tables belong to the transaction, and
 * SaveDocumentType passes it WriteDocumentTypeHeader as a callback, so the header is written
 * inside that transaction. The type itself is read from the thread's TDOC buffer, which must be
 * filled before the call.
 */
#include "documents/doctypes/doctype_save.h"

#include "tables/document_accounting.h"
#include "tables/sales.h"

namespace kvl::doctypes {

const DocumentTables& DocumentTypeTables() {
  static const DocumentTables t = [] {
    DocumentTables d{Relate::KVL02100};
    // The order must match kConceptLines, kAccountingLines and kParameterAccounts (0, 1, 2), which
    // index these lists.
    d.lines = {LineTable{Relate::KVL02110, &KVL02110::FKID_TIPODOCTO},
               LineTable{Relate::KVL02130, &KVL02130::PKDETALLEDEFINICION},
               LineTable{Relate::KVL02140, &KVL02140::PKPARAMETROCUENTA}};
    // The transaction takes in every table a change of the type's code
    // reaches: its accounting header among them, written with the type.
    for (FileManager* f : Relate::KVL02100->DependantReach())
      if (&f->Desc() != &Access::KVL02100.table()) d.further.push_back(AccessRef(f->Desc()));
    return d;
  }();
  return t;
}

const accounting::DefinitionTables& DocumentTypeAccounting() {
  static const accounting::DefinitionTables t{
      Access::KVL02120,
      &KVL02120::PKID_TIPODOCTO,
      KVL02120::F::KVL02121,
      {KVL02120::F::KVL02122, KVL02120::F::KVL02123, KVL02120::F::KVL02124, KVL02120::F::KVL02125, KVL02120::F::KVL02126, KVL02120::F::KVL02127, KVL02120::F::KVL02128},
      LineTable{Relate::KVL02130, &KVL02130::PKDETALLEDEFINICION},
      LineTable{Relate::KVL02140, &KVL02140::PKPARAMETROCUENTA}};
  return t;
}

bool WriteDocumentTypeHeader(const Document& doc, const accounting::HeaderValues& header, SaveFailure& failure) {
  // No accounting lines is no failure: true lets the save go on.
  if (doc.Lines(kAccountingLines).empty()) return true;
  return accounting::WriteHeader(DocumentTypeAccounting(), TDOC.KVL02101.Clip(), header, failure);
}

bool SaveDocumentType(Document& doc, const accounting::HeaderValues& header, SaveFailure& failure) {
  const std::function<bool(SaveFailure&)> within = [&](SaveFailure& f) {
    return WriteDocumentTypeHeader(doc, header, f);
  };
  // The type's relations open every table its save may reach.
  RelationManager& types = *Relate::KVL02100;
  // Close answers only an Open that returned Benign, keeping the two balanced; the result returned
  // is SaveDocument's.
  const bool opened = types.Open() == Level::Benign;
  const bool saved = SaveDocument(doc, failure, &within);
  if (opened) types.Close();
  return saved;
}

}  // namespace kvl::doctypes
