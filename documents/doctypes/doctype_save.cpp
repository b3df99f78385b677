#include "documents/doctypes/doctype_save.h"

#include "kavrel_managers.h"

namespace kvl::doctypes {

const DocumentTables& DocumentTypeTables() {
  static const DocumentTables t = [] {
    DocumentTables d{Relate::KVL02100};
    d.lines = {LineTable{Relate::KVL02110, &KVL02110::FKID_TIPODOCTO},
               LineTable{Relate::KVL02130, &KVL02130::PKDETALLEDEFINICION},
               LineTable{Relate::KVL02140, &KVL02140::PKPARAMETROCUENTA}};
    d.further = {Access::KVL02120};
    return d;
  }();
  return t;
}

const accounting::DefinitionTables& DocumentTypeAccounting() {
  static const accounting::DefinitionTables t{
      Access::KVL02120,
      &KVL02120::PKID_TIPODOCTO,
      "KVL02121",
      {"KVL02122", "KVL02123", "KVL02124", "KVL02125", "KVL02126", "KVL02127", "KVL02128"},
      LineTable{Relate::KVL02130, &KVL02130::PKDETALLEDEFINICION},
      LineTable{Relate::KVL02140, &KVL02140::PKPARAMETROCUENTA}};
  return t;
}

bool WriteDocumentTypeHeader(const Document& doc, const accounting::HeaderValues& header, SaveFailure& failure) {
  if (doc.Lines(kAccountingLines).empty()) return true;
  return accounting::WriteHeader(DocumentTypeAccounting(), TDOC.KVL02101.Clip(), header, failure);
}

bool SaveDocumentType(Document& doc, const accounting::HeaderValues& header, SaveFailure& failure) {
  const std::function<bool(SaveFailure&)> within = [&](SaveFailure& f) {
    return WriteDocumentTypeHeader(doc, header, f);
  };
  return SaveDocument(doc, failure, &within);
}

}  // namespace kvl::doctypes
