// What "&Acepta" of a waybill form checks before the form completes, without
// a window: for a new document of a type that issues electronic invoices the
// confirmation, the approval dates and folios and the date of the last
// document registered; for every new document a folio typed by hand that is
// already stored for its type (replaced by the highest stored + 1); then the
// paying client written into the header.
//
// The form takes its screen values into the record first, calls
// CheckCompletion with its sets and the document header (the thread's MDOC),
// and on a refusal puts the focus on the folio entry and stops; otherwise it
// presses its hidden completion button. The questions and notices go through
// a Dialogue (documents/waybill/freight.h).
//
// Namespace kvl::waybill.
#pragma once

#include <string_view>

#include "documents/waybill/form_values.h"
#include "documents/waybill/freight.h"
#include "tables/documents.h"
#include "runtime/core/types.h"

namespace kvl::waybill {

inline constexpr const char* kConfirmElectronic = "Esta seguro que desea grabar el comprobante fiscal digital ?";
inline constexpr const char* kOutsideValidity = "El folio está fuera del rango de fechas de vigencia ...";
inline constexpr const char* kOutsideApprovedFolios = "El folio está fuera del rango de folios aprobados ...";
inline constexpr const char* kBeforeLastDocument =
    "No debe registrar documentos con fechas anteriores al ultimo documento registrado ...";

// What the form does after the checks.
enum class Completion {
  Refused,  // nothing saved; the focus goes to the folio entry
  Save,     // insert or change: the form's save runs
  Delete,   // delete mode: the data layer deletes the document
  Close,    // view mode: the window only closes, answering cancelled
};

// The form's values the checks read.
struct CompletionInput {
  ULONG mode = 0;                 // the request the form was opened with (1 insert)
  std::string_view typeCode;      // the type chosen in the form's drop list
  std::string_view cobrar;        // "Cobrar a:"
  // The folio the form offered (none: every folio counts as typed). The
  // offered folio is not checked here: its save takes the next free one.
  // A taken folio's replacement becomes the folio offered.
  ULONG* offeredFolio = nullptr;
};

// Runs the checks on doc (the header being edited). Writes the folio only
// when a taken one is replaced (and then refuses), and the header's client
// when the checks pass. Reads the document types and the alias of the
// documents (both open); the thread's TDOC buffer is left as it was.
Completion CheckCompletion(const CompletionInput& in, const ModVariables& mod, KVL02800& doc,
                           const Dialogue& dialogue);

// The header's client by "Cobrar a:" (trimmed): the captured client for
// "Cliente", the shipper for "Remitente" and "Destinatario"; unchanged for
// any other value.
void SetPayingClient(std::string_view cobrar, const ModVariables& mod, KVL02800& doc);

}  // namespace kvl::waybill
