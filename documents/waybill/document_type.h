// The document type of a waybill being captured, without a window: what
// choosing a type sets (BuscaTDocto), the first type (TipoDocto), the charge
// rows a type brings and the fields a type makes required (Requiere).
//
// Namespace kvl::waybill.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tables/documents.h"
#include "tables/sales.h"
#include "runtime/core/types.h"

namespace kvl::waybill {

// What a chosen type sets on a new document.
struct TypeApplied {
  std::string code;          // the type code (trimmed)
  ULONG folio = 0;           // the folio proposed
  BYTE tramos = 0;           // the goods lines show their own route
  ULONG renglones = 0;       // lines per document
  std::optional<ULONG> lista;  // its price list, when it names one
  BYTE imprime = 0, afecta = 0;
};

// Fetches the type into the thread's TDOC buffer and answers what it sets,
// the folio from the general counter given (as read when the form opened)
// or the type's own counter as just fetched. Nothing when it does not exist.
std::optional<TypeApplied> BuscaTDocto(std::string_view code, ULONG generalCounter);

// The code of the first document type in stored order (nothing when none).
std::optional<std::string> TipoDocto();

// The charge rows once a type is chosen: the rows with an amount stay (the
// others are dropped), then one empty row of the type and folio for each
// sales concept the type allows, in their key order.
void ChargeRowsForType(std::vector<KVL02820>& charges, std::string_view type, ULONG folio);

// The fields a waybill type makes required.
struct RequiredFields {
  bool unit = false, driver = false, origin = false, destination = false;
  bool consigneeNumber = false, consigneeAlpha = false;
};
// numericKeys: the installation keys its clients by number.
RequiredFields Requiere(const KVL02100& type, bool numericKeys);

}  // namespace kvl::waybill
