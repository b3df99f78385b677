// Workshop documents made from finished work orders, without a window.
//
// Generate() writes, in one transaction begun within a second, one document
// per work order (several when the order has more task lines than its type
// allows per document): header, lines, classifier values of the client,
// waybill-data row with the serviced equipment, electronic-invoice row, the
// type's counters and the order's stamp (type and folio of its last
// document). Each order is read again under its row lock inside the
// transaction: one deleted, cancelled or documented meanwhile is skipped,
// and an order whose tasks add up to 0 gives no document and stays
// pending. Each document takes the first free folio from the folio asked
// for; a type with a certificate must hold every folio in its approved range
// and the date in its validity. Any failed write undoes everything and the
// outcome tells why.
//
// After the commit, SealAndPrint() seals (a certified type) and prints only
// the folios written, range by range of consecutive folios, so that other
// documents lying between them are left alone.
//
// Work on the thread's record buffers and managers. Namespace kvl::workshop.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "documents/waybill/waybill_save.h"
#include "runtime/abc/files/transaction.h"
#include "runtime/core/types.h"

namespace kvl::workshop {

inline constexpr const char* kNotice = "A V I S O";
inline constexpr const char* kQuestion = "C O N F I R M A";
inline constexpr const char* kPrintQuestion = "¿ Desea imprimir el documento ?";

inline constexpr const char* kDocumentNotSaved = "No se pudo actualizar tabla de documentos ...";
inline constexpr const char* kInvoiceRowNotSaved = "No se actualizo carta porte . . . ";
inline constexpr const char* kSettingsNotSaved = "No se pudo actualizar tabla de parametros de ventas ...";
// The database's reason follows.
inline constexpr const char* kSettingsNotRead =
    "No se pudieron leer los parametros de ventas y del tipo de documento, no se generó ningún documento: ";
inline constexpr const char* kTypeNotSaved = "No se pudo actualizar tabla de tipos de documentos ...";
inline constexpr const char* kOutsideValidity = "El folio está fuera del rango de fechas de vigencia ...";
inline constexpr const char* kOutsideApproved = "El folio está fuera del rango de folios aprobados ...";
inline constexpr const char* kNotBegun =
    "No se pudo iniciar la generación: otra estación ocupa las tablas; intente más tarde . . . ";
inline constexpr const char* kNothingGenerated = "|No se generó ningún documento.";

// The description of every generated header.
inline constexpr const char* kHeaderDescription = "MANTENIMIENTO";
// Lines per document when the type does not say.
inline constexpr ULONG kDefaultLines = 20;

struct GenerationRequest {
  std::vector<ULONG> orders;  // in the list's order
  ULONG client = 0;
  std::string clientKey;
  std::string type;
  ULONG folio = 0;  // the first folio asked for
  LONG date = 0;    // operation date of the documents
  std::string description;  // not blank: one summed line with it
};

struct GenerationOutcome {
  bool kept = false;           // committed (possibly with no document)
  std::vector<ULONG> folios;   // the documents written, in order
  std::string failure;         // why nothing was kept
};

// Waits for the tables as every save does, then reports that they are busy.
GenerationOutcome Generate(const GenerationRequest& request, int waitSeconds = Transaction::kDefaultSeconds);

// The folios as ranges of consecutive folios, ascending.
std::vector<std::pair<ULONG, ULONG>> FolioRanges(std::vector<ULONG> folios);

// After the commit: GeneraCFD over each range of the written folios when the
// type has a certificate; then, when askPrint answers yes, LlenadoDoctos
// over each range with the operation date, "Pendientes" and amounts.
void SealAndPrint(const GenerationRequest& request, const GenerationOutcome& outcome,
                  const std::function<bool()>& askPrint, const waybill::AfterSaveProcedures& procedures);

}  // namespace kvl::workshop

namespace kvl {
// "Generación de Documentos" from work orders.
void ConsolidaMtto();
}  // namespace kvl
