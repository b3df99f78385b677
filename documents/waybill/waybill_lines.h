// The three line lists of the waybill form: charges per sales concept
// (KVL02820), classifier values (KVL02810) and goods lines (KVL02910),
// edited in place and saved with the document, in that order.
//
// Namespace kvl::waybill.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "documents/waybill/waybill_document.h"
#include "documents/waybill/waybill_form.h"
#include "runtime/abc/browse/document_form.h"
#include "tables/documents.h"

namespace kvl::waybill {

// The controls the first-row edit sends the focus to.
struct LineFocus {
  ui::ControlId folio = 0, typeList = 0;
};

// The lists' columns and editors over the form's sets (the editors' hooks
// keep references to them).
std::vector<LineListForm> WaybillLines(WaybillSets& sets, LineFocus focus);

// The classifier values' list (type and value with their descriptions),
// as every document form with classifiers declares it.
LineListForm ClassifierLines();

// The lines of a list as records.
std::vector<KVL02820> ChargesOf(const DocumentForm& form);
std::vector<KVL02910> GoodsOf(const DocumentForm& form);
std::vector<KVL02810> ClassifiersOf(const DocumentForm& form);
// The classifier lines replaced by these, without asking.
void PutClassifiers(DocumentForm& form, const std::vector<KVL02810>& classifiers);
// Puts the charges at those positions (0-based) back into the form.
void PutCharges(DocumentForm& form, const std::vector<KVL02820>& charges, const std::vector<std::size_t>& changed);
// The charges once a type is chosen: those without an amount dropped, one
// empty row appended for each concept the type allows.
void ApplyTypeCharges(DocumentForm& form, std::string_view type, ULONG folio);

// The lines' totals: goods lines counted, charge amounts summed.
void LineTotals(const DocumentForm& form, FormVariables& loc, FreightVariables& freight);

}  // namespace kvl::waybill
