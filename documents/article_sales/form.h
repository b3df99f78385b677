// The article sales document form UpdateKVL02800: one document (KVL02800,
// the thread's MDOC) of articles sold from price lists, with its concept
// rows, item lines and classifier values, added, changed or viewed by
// GLOBALREQUEST (1, 2, 6; 3 deletes the document with its rows without a
// window); opened by name without a request, it adds a new document. Only
// document types that are not waybills, and no type that issues electronic
// invoices, are offered to a new document.
//
// The dialogs it opens by its keys go through workshop::Dialogs(), as the
// workshop form's do.
//
// Namespace kvl.
#pragma once

namespace kvl {
void UpdateKVL02800();
}  // namespace kvl
