// The workshop document form UpdateTaller: one document (KVL02800, the
// thread's MDOC) with its concept amounts, item lines (tasks and free
// lines) and classifier values, added, changed or viewed by GLOBALREQUEST
// (1, 2, 6); the serviced unit or trailer, the client and the work order it
// documents in its header; opened by name without a request, it adds a
// new document. ConsultaTallerForm is the same form that only
// views: insert, change and delete are refused with the file layer's
// messages and no function key acts.
//
// The form owns its values (WorkshopSets, the client data it lends to its
// dialogs among them). The dialogs it opens by its keys go through
// FormDialogs, wired to this library's dialogs; a test may replace them.
//
// Namespace kvl::workshop.
#pragma once

#include <functional>
#include <string_view>

#include "documents/waybill/form_values.h"
#include "runtime/abc/browse/document_form.h"

namespace kvl::workshop {

struct FormDialogs {
  // The permission of "Parámetros de Documentos" (group "Ventas") for the
  // session's user; a supervisor always has it.
  std::function<bool(std::string_view option)> permitted;
  // The document parameters (F8), the client data of the document (F9),
  // the buyer of a cash sale, and the line's discount, VAT and cost (F9 on
  // the item list), each over the form's exchange values.
  std::function<void(waybill::ModVariables&)> parameters, editClient, cashClient, lineValues;
};
// The dialogs of every workshop form opened on this program.
FormDialogs& Dialogs();
FormDialogs WiredDialogs();

// The concept lines of a sales document (concept, amount, VAT): a concept
// is required, its VAT comes from its VAT type while it is 0; with vatTyped
// the VAT can be typed too.
LineListForm ConceptLines(bool vatTyped = false);

}  // namespace kvl::workshop

namespace kvl {
void UpdateTaller();
void ConsultaTallerForm();
}  // namespace kvl
