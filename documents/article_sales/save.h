// Saving an article sales document without a window: the document kind
// (the header KVL02800 with its concept rows, item lines and classifier
// values) whose one transaction writes everything the save leads to, the
// document parameters of a document only viewed written at once, and the
// steps after the commit.
//
// Inside the save's transaction: before the header of a new document, the
// type's counter lock (a folio stored meanwhile is refused by the header's
// duplicate-key refusal, never replaced); after the lines, for a new
// document the counter raised to the folio (read again, never lowered),
// its concept rows without an amount removed and its party header "Cliente"
// written; for a changed document passed to the cancelled-sales client its
// stored party header rewritten. Any failure undoes the whole save.
//
// After the commit: the steps after a workshop document's save
// (AfterWorkshopSave): sealed when the type has a certificate; a new
// document printed and posted by the type's switches.
//
// The save itself is the document kind ArticleSaleDocument (article_sale_document.h).
//
// Namespace kvl::artsales.
#pragma once

#include <functional>
#include <string_view>

#include "documents/waybill/form_values.h"
#include "documents/waybill/waybill_save.h"
#include "documents/workshop/form_steps.h"
#include "documents/workshop/save.h"
#include "runtime/abc/files/document.h"
#include "runtime/core/str.h"
#include "runtime/core/types.h"
#include "tables/documents.h"

namespace kvl::artsales {

inline constexpr const char* kPartyNotSaved = "No se actualizo encabezado de documentos . . . ";
inline constexpr const char* kHeadersNotSaved = workshop::kHeadersNotSaved;
inline constexpr const char* kClientKind = "Cliente";

// Every value one open article form owns besides its window's: the
// workshop form's set (request, type switches, lines allowed, discount
// mode, the client data lent to the dialogs) and the article form's own.
struct ArticleSets {
  workshop::WorkshopSets doc;
  // The consignee's contact, shown only.
  Str<40> RESPONSABLE;
  // The document passed to the cancelled-sales client by its parameters:
  // its party header is rewritten with the save.
  bool clientReplaced = false;
};

// The "CAA" of every item line: the type's warehouse movement type while
// the document is posted to the warehouse, else 0.
void WarehouseCodes(std::vector<KVL02900>& lines, const KVL02800& doc);

// For a document only viewed, once its parameters were put into MDOC: the
// header, its stored party header "Cliente" (when the client was replaced)
// and the "CAA" of its stored item lines written in one transaction of
// their own; a failure writes none of them and leaves MDOC as it was.
bool WriteParametersNow(const ArticleSets& sets, SaveFailure& failure);

}  // namespace kvl::artsales
