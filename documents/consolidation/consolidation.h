// Consolidating documents: several documents of one type (the sources)
// turned into one new document, without a window.
//
// Generate() writes, in one transaction begun within a second, the new
// document with its details, the reference to it in every source, its
// electronic-invoice row and the type's counters. Inside it every source is
// read again: one that another station consolidated or cancelled meanwhile
// refuses the whole generation. The folio is the first free one from the
// folio asked for, and must lie in the approved range of an electronic type.
// Any failed write undoes everything; the outcome tells why.
//
// One source is copied under the new type, folio and date; several are
// summed: one header with the summed amounts, the concepts summed per
// concept, one waybill-data row, one party header of the consolidated client
// and one goods line with the general description.
//
// After the commit, when the new type is the sources' type, CancelSources()
// cancels each source with a substitute, each in a transaction of its own,
// and names the sources left uncancelled.
//
// Work on the thread's record buffers and managers. Namespace
// kvl::consolidation.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "runtime/core/types.h"

namespace kvl::consolidation {

inline constexpr const char* kNotice = "A V I S O";
inline constexpr const char* kQuestion = "CONFIRMACION";

inline constexpr const char* kNothingChosen = "No se selecciono información para generar los documentos ... ";
inline constexpr const char* kNeedsDescription = "Necesita teclear una descripción general ...";
inline constexpr const char* kNeedsBackup = "Defina el tipo de documento de respaldo ...";
inline constexpr const char* kOutsideValidity = "El folio está fuera del rango de fechas de vigencia ...";
inline constexpr const char* kOutsideApproved = "El folio está fuera del rango de folios aprobados ...";
inline constexpr const char* kEarlierThanLast =
    "No debe registrar documentos con fechas anteriores al ultimo documento registrado ...";
inline constexpr const char* kDocumentNotSaved = "No se pudo actualizar tabla de documentos ...";
// The database's reason follows.
inline constexpr const char* kSourcesNotRead =
    "No se pudieron leer todos los documentos a consolidar, no se generó el documento: ";
inline constexpr const char* kSettingsNotSaved = "No se pudo actualizar tabla de parametros de ventas ...";
inline constexpr const char* kTypeNotSaved = "No se pudo actualizar tabla de tipos de documentos ...";
inline constexpr const char* kNotBegun =
    "No se pudo iniciar la consolidación: otra estación ocupa las tablas; intente más tarde . . . ";
inline constexpr const char* kNothingSaved = "|No se generó el documento consolidado.";
inline constexpr const char* kCancelUnavailable = "La cancelación de documentos no está disponible . . . ";

// "El documento FA      12 ya fue consolidado o cancelado en otra estación ..."
std::string SourceTakenNotice(const std::string& type, ULONG folio);
// "FA      12": a document's type in four characters and its folio in six.
std::string DocumentName(const std::string& type, ULONG folio);

// A row of the consolidation list.
struct Source {
  std::string type;
  ULONG folio = 0;
  ULONG client = 0;
  std::string clientKey;
  LONG date = 0;
};

struct Request {
  std::vector<Source> sources;  // in the list's order
  std::string sourceType;
  ULONG client = 0;             // the consolidated client
  std::string clientKey;
  std::string type;             // the consolidated type and the folio asked for
  ULONG folio = 0;
  LONG date = 0;                // operation date of the new document
  std::string backupType;       // type and first folio of the sources' substitutes
  ULONG backupFolio = 0;
  std::string description;      // general description
  ULONG unit = 0, driver = 0, route = 0;  // 0: the sources' own
  ULONG user = 0;               // the logged-in collaborator
};

// The checks before anything is written, in order; the last one is a
// question the user may answer yes to.
enum class Check { Ok, NothingChosen, NeedsDescription, NeedsBackup, OutsideValidity, OutsideApproved, EarlierThanLast };
Check CheckRequest(const Request& request);
// The text of a check (null for Ok).
const char* NoticeOf(Check check);

struct Outcome {
  bool kept = false;
  std::string type;  // the document written
  ULONG folio = 0;
  std::string failure;  // why nothing was kept
};
Outcome Generate(const Request& request, int waitSeconds = 1);

// One source cancelled with its substitute.
struct SourceCancel {
  std::string type;
  ULONG folio = 0;
  std::string backupType;
  ULONG backupFolio = 0;
  LONG movementType = 0;
  BYTE substitute = 1;
  ULONG client = 0;
  std::string clientKey;
  LONG date = 0;
};
struct CancelResult {
  bool kept = false;
  std::string failure;
};
using CancelSource = std::function<CancelResult(const SourceCancel&)>;
// The cancellation the sources go through: a test's, or (null) the
// document cancellation CancelaDoctos; a build without it leaves every
// source uncancelled with kCancelUnavailable.
void SetCancelSource(CancelSource cancel);

// A source's cancellation: within the month of the new document's date with
// movement type 0 and the cancelled-sales client of the sales settings,
// otherwise with movement type 63 and no client.
SourceCancel CancellationOf(const Source& source, const Request& request);

struct Cancelled {
  std::string document;  // DocumentName
  bool kept = false;
  std::string failure;
};
// Cancels every source in order (each on its own) when the new type is the
// sources' type; nothing otherwise.
std::vector<Cancelled> CancelSources(const Request& request);
// The notice naming the sources left uncancelled, with why; "" when none.
std::string UncancelledNotice(const std::vector<Cancelled>& cancelled);

}  // namespace kvl::consolidation

namespace kvl {
// "Consolidación de Documentos".
void ConsolidaDoctos();
}  // namespace kvl
