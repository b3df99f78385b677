// The values of an electronic invoice's design rows for one document: the
// document master (MDOC), its type (TDOC), waybill data (CPOR) and
// electronic-invoice data (FEDOC), and the company (KAVREL), as the caller
// positioned them in this thread's buffers; the other tables are read here.
// The original string and the XML file both take their values from here, so
// they always carry the same ones. A missing row gives an empty value.
//
// Namespace kvl::cfd.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "tables/documents.h"
#include "runtime/abc/files/file_manager.h"

namespace kvl::cfd {

// The tables the values read, for a caller that asks for many values to
// hold open meanwhile (OpenTables).
std::vector<FileManager*> SourceTables();

// The document's goods lines and its amounts per sales concept, as stored.
std::vector<KVL02910> StoredGoodsLines();
std::vector<KVL02820> StoredConceptAmounts();

// The value of a design row or addenda design row whose node is not the
// lines' node: "Fijo" gives the value to show itself; "Empresa", "Tipo de
// Documentos", "Cliente que Paga", "Remitente", "Destinatario" and "Maestro de
// Documentos" look the value name up; any other source gives nothing.
std::string DesignValue(std::string_view source, std::string_view name);
// The value is a tax id (the company's or a party's "Reg.Fed.Contr.").
bool IsTaxIdValue(std::string_view source, std::string_view name);

// A party of the document: the kind of its party header ("Cliente",
// "Origen", "Destino") and its client's key.
struct Party {
  std::string kind;
  ULONG number = 0;
  std::string alpha;
};
// The party who pays, by the waybill's who pays: the third client
// ("Cliente"), the shipper ("Remitente") or the consignee ("Destinatario");
// a blank kind for any other value.
Party PayingParty();

// One line of the document: a goods line of the waybill, or an item line.
struct Line {
  bool goods = true;
  KVL02910 goodsLine{};
  KVL02900 itemLine{};
};

// The values of the lines' design rows for one line, asked in position
// order: what a fixed row gives depends on the rows asked before it.
class LineValues {
 public:
  explicit LineValues(const Line& line) : line_(line) {}
  std::string Value(std::string_view source, std::string_view name, std::string_view use);

 private:
  const Line& line_;
  bool fixedSeen_ = false;
};

}  // namespace kvl::cfd
