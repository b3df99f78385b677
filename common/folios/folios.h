// Folios of documents, kept the one way every producer of documents keeps
// them. A folio is unique within its document type. A type numbers from its
// own counter or, with "¿ Usa consecutivo general ?", from the general
// counter of the sales settings, which all such types share.
//
// - A new document is offered the counter + 1.
// - A folio already stored for the type is replaced by the highest folio
//   stored for it + 1 (one seek on the document key, whatever the number of
//   documents), with TakenFolioNotice.
// - Saving a new document raises the counter to the saved folio, never
//   lowers it; the counter is read again inside the save's transaction, so a
//   counter another station raised meanwhile is kept.
// - Inside the save's transaction the type's counter lock makes the check
//   of a folio hold until the commit (LockFolioCounter).
//
// Also the document types a new document may take: a type with a
// certificate only while the capture date lies in its validity and its next
// folio in its approved range.
//
// No window: the callers show the notices. Namespace kvl::folios.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tables/sales.h"
#include "runtime/abc/files/document.h"
#include "runtime/core/types.h"

namespace kvl::folios {

// Notice of a failed counter write (the save is undone).
inline constexpr const char* kCounterNotSaved = "No se actualizo consecutivo de documentos . . . ";
inline constexpr const char* kNotice = "A V I S O";

// failure, all else cleared, as a notice of the save's own (caption kNotice),
// with the storage's reason of the operation just tried; false, for the
// caller to return.
bool Notice(SaveFailure& failure, std::string text);

// The type numbers from the general counter.
bool UsesGeneralCounter(const KVL02100& type);

// The folio offered to a new document of the type: the general counter + 1
// (the value the caller read, e.g. when its window opened) or the type's own
// counter + 1.
ULONG NextFolio(const KVL02100& type, ULONG generalCounter);

// A type with a certificate issues electronic invoices.
bool IsCertified(const KVL02100& type);

// The date lies in the type's validity (0 leaves a side open; both ends
// included).
bool WithinValidity(const KVL02100& type, LONG date);
// The folio lies in the type's approved range (both limits included; 0 and 0
// let none in).
bool WithinApprovedFolios(const KVL02100& type, ULONG folio);

// A new document dated date may take the type: always without a
// certificate; with one only when date lies in the validity (0 leaves a side
// open, both ends included) and the next folio in the approved range (both
// limits included).
bool ValidForNewDocument(const KVL02100& type, LONG date, ULONG generalCounter);

// The codes (trimmed) of every type a new document dated date may take, in
// the order of the type codes. Reads the thread's document types (the TDOC
// buffer is left as it was).
std::vector<std::string> ValidDocumentTypes(LONG date, ULONG generalCounter);

// When a document of type with folio is stored: the folio that replaces it,
// the highest stored for the type + 1. Nothing when the folio is free. Reads
// through the alias of the documents (the header being edited is not
// touched); the alias must be open.
std::optional<ULONG> TakenFolioReplacement(std::string_view type, ULONG folio);

// Inside the save's transaction of a new document of the type, before the
// document is stored: takes the type's counter lock for the rest of the
// transaction (the row of the counter it numbers from: the sales settings'
// general counter or the type itself), so that another station taking a
// folio of the type waits until this transaction ends, and answers what
// TakenFolioReplacement answers for folio as stored now. The type is left
// in the thread's TDOC buffer (a type that does not exist takes no lock). A
// lock not taken (busy beyond the wait) answers false with the file layer's
// failure in failure.
bool LockFolioCounter(std::string_view type, ULONG folio, std::optional<ULONG>& replacement, SaveFailure& failure);

// LockFolioCounter for a save that takes the first free folio from folio on
// without telling the clerk: answers that folio, checked under the lock so
// that no other station takes it before this transaction ends. Nothing when
// the lock is not taken or the documents cannot be read, with the storage's
// message (the busy text) in failure's text as well. Reads through a second
// instance of the documents table (its buffer is not touched), which must be
// open; the type is left in the thread's TDOC buffer.
std::optional<ULONG> LockFreeFolio(std::string_view type, ULONG folio, SaveFailure& failure);

// "El folio ya está registrado:  " type folio "| Folio Nuevo:         " type
// replacement, the type in four characters and each folio in six positions.
std::string TakenFolioNotice(std::string_view type, ULONG folio, ULONG replacement);

// The time of the document saved last with the type: a later date takes date
// and time; the same date keeps the later time; an earlier one changes
// nothing, or with earlierKeepsLaterTime the later time too.
void StampLastDocument(KVL02100& type, LONG date, LONG time, bool earlierKeepsLaterTime = false);

// When and what the save registers.
struct SavedDocument {
  std::string type;
  ULONG folio = 0;
  LONG date = 0;  // operation date of the document
  LONG time = 0;  // time of the save
  // Also keep the type's date and time of the last document registered.
  bool stampLast = true;
  // A document dated before the type's last one still raises its time.
  bool earlierKeepsLaterTime = false;
  // The notices of a failed write of the type and of the sales settings
  // (kCounterNotSaved unless the caller names its own).
  const char* typeNotSaved = kCounterNotSaved;
  const char* settingsNotSaved = kCounterNotSaved;
};

// The counter step of a new document's save, inside the caller's write
// transaction (it must take part with the document types and the sales
// settings): fetches the type into the thread's TDOC buffer, stamps it,
// raises its own or the general counter to the folio and writes what
// changed (the type always). A type that does not exist moves nothing and
// answers true. A failed write answers false with the notice SavedDocument
// names for it in failure.
bool RaiseFolioCounter(const SavedDocument& saved, SaveFailure& failure);

}  // namespace kvl::folios
