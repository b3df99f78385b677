// Saving a workshop document without a window: the checks of a new
// document's type and folio, the sets the document kind saves
// (workshop_document.h: the header KVL02800 with its concept amounts,
// classifier values and item lines, in one transaction that writes
// everything the save leads to), and the steps after the commit.
//
// Inside the save's transaction, after the lines: for a new document the
// folio counter raised and the type's last date and time stamped, the
// empty concept rows removed; then the serviced equipment (KVL02830), the
// client's party header "Cliente" (KVL02840), the work order's stamp
// (KVL09800, checked again there: delivered, not cancelled, not documented
// by another document) and the electronic-invoice row (KVL02860, with the
// cancellation data of an accepted parameters dialog). Before the header
// of a new document is written the taken-folio check runs again under the
// type's counter lock. Any failure undoes the whole save, header and lines
// too; the form stays open with the notice.
//
// After the commit: GeneraCFD for a type with a certificate (new or
// changed document), then for a new document only LlenadoDoctos and
// AfectaDoctos by the type's switches; the header then read again.
//
// Namespace kvl::workshop.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "documents/waybill/form_values.h"
#include "documents/waybill/waybill_save.h"
#include "documents/workshop/lines.h"
#include "runtime/abc/files/document.h"
#include "runtime/core/str.h"
#include "runtime/core/types.h"
#include "tables/documents.h"

namespace kvl::workshop {

// Notices (caption folios::kNotice).
inline constexpr const char* kOutsideValidity = "El folio está fuera del rango de fechas de vigencia ...";
inline constexpr const char* kOutsideApproved = "El folio está fuera del rango de folios aprobados ...";
inline constexpr const char* kBeforeLastDocument =
    "No puede registrar documentos con fechas anteriores al ultimo documento registrado ...";
inline constexpr const char* kPartyNotSaved = "No se actualizo origen en encabezado de documentos . . . ";
inline constexpr const char* kOrderNotSaved = "No se actualizo tabla de mantenimientos . . . ";
inline constexpr const char* kInvoiceNotSaved = waybill::kWaybillNotSaved;
inline constexpr const char* kEquipmentNotSaved = "No se actualizo carta porte . . . ";
// A work order that is not delivered, is cancelled or already documented.
std::string OrderNotAvailable(ULONG order);

inline constexpr const char* kNoEquipment = "Ninguno";
inline constexpr const char* kClientKind = "Cliente";

// The serviced unit or trailer of the header.
struct Equipment {
  Str<20> kind;        // "Unidad", "Remolque" or "Ninguno"
  ULONG id = 0;
  ULONG odometer = 0;  // stored as text
};

// The cancellation data of an accepted parameters dialog.
using CancellationData = waybill::InvoiceCancellation;

// Every value one open workshop form owns.
struct WorkshopSets {
  waybill::ModVariables mod;  // the client data, shared with the form's dialogs
  ULONG MODO = 0;             // the request of the form
  Str<4> TIPODOCTO;           // the type whose switches and checks apply
  BYTE IMPRIME = 0, AFECTA = 0;
  ULONG RENGLONES = kDefaultLinesAllowed;
  Equipment equipment;
  DiscountMode mode = DiscountMode::Percentage;
  // The parameters dialog accepted on a stored document: its cancellation
  // data go into the electronic-invoice row with the save.
  std::optional<CancellationData> cancellation;
  LONG saveTime = 0;  // the time the save stamps; 0: the clock then
  // Set by a refused save of a new document whose folio was taken
  // meanwhile: the folio to offer.
  ULONG replacementFolio = 0;
};

// The completion checks of a new document in the thread's MDOC (type
// TIPODOCTO's validity, approved folios and last date when it has a
// certificate; then the taken folio, whose replacement is put into MDOC).
// Answers the notice to show; empty when the form may complete.
std::string CompletionNotice(const WorkshopSets& sets);

// The lists of the workshop document, in the order the save writes them.
enum LineList : std::size_t { kConcepts = 0, kItems = 1, kClassifiers = 2 };

// Inside a save's transaction: the stored concept rows of the document
// without an amount deleted.
bool RemoveEmptyConcepts(const KVL02800& doc, SaveFailure& failure);

// The steps after the commit of the document in MDOC (see above).
void AfterWorkshopSave(const WorkshopSets& sets, const waybill::AfterSaveProcedures& procedures);

}  // namespace kvl::workshop
