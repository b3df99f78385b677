// The office's clean-up runs over the sales documents, without windows:
// deleting the old documents of a type (or listing what a deletion would
// take), writing into substituted documents the note that names their
// substitute, and filling the unused folios of an approved range with
// cancelled documents. Each real run is one transaction: it is kept whole or
// undone whole, and a run that is undone says what failed.
//
// The tables read and written must be open on the calling thread
// (Tables() names them). Namespace kvl::cleanup.
#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "runtime/core/decimal.h"
#include "runtime/core/types.h"
#include "tables/documents.h"
#include "tables/sales.h"

namespace kvl {
class FileManager;
}

namespace kvl::cleanup {

inline constexpr const char* kNotice = "A V I S O";

// Documents done of the total, while a run walks them.
using Progress = std::function<void(std::size_t done, std::size_t total)>;

// --- Deletion of documents --------------------------------------------------

struct DeletionRequest {
  std::string type;              // the document type; blank finds nothing
  ULONG folioFrom = 0;           // 0: from the type's first folio
  ULONG folioTo = 0;             // 0: up to its last
  LONG cutoff = 0;               // documents dated on or before it
  bool protectAffected = true;   // "¿ Documentos Afectados ?"
  bool real = false;             // "Eliminación"; false: "Simulación"
  int waitSeconds = 10;          // for the write transaction to begin
};

// One document a run takes (or would take).
struct DeletedDocument {
  std::string clientKey;   // QCLIENTE
  ULONG clientNumber = 0;  // QCLIENTENUM
  std::string name;        // QNOMBRE: the client's name, or "NO DEFINIDO"
  LONG date = 0;           // QFECHA
  std::string type;        // QSERIE
  ULONG folio = 0;         // QFOLIO
  Number total;            // QIMPORTE
};

struct DeletionRun {
  std::vector<DeletedDocument> documents;  // in type and folio order
  // Documents of the range that other records still name (a review batch):
  // kept by both runs, as "FA 12".
  std::vector<std::string> kept;
  std::size_t deleted = 0;  // documents that stay deleted
  // Why a real run was undone (nothing of it stays); empty when it was kept.
  std::string failure;
  // How long a real run held its write transaction.
  std::chrono::milliseconds lockHeld{0};
};

// The tables each run uses, for the windows to keep open.
std::vector<FileManager*> DeletionTables();
std::vector<FileManager*> SubstitutionTables();
std::vector<FileManager*> FolioTables();

// Whether the document in MDOC is protected by "¿ Documentos Afectados ?":
// cancelled, or posted both to stock and to receivables.
bool Affected(const KVL02800& document);

// The documents of the request's range, from its first folio in folio order
// up to its last (later folios may be older), dated on or before the cutoff,
// the protected ones left out when asked; each document that another
// record's restricting relation still names is kept and named in kept. A
// trial writes nothing and takes no write lock; a real run deletes every
// document listed with its detail rows through the documents' relations,
// raises the settings' last deletion date to the cutoff (never lowers it),
// all in one transaction, undone whole on the first failure.
DeletionRun DeleteDocuments(const DeletionRequest& request, const Progress& progress = {});

// "FA 12, FA 15": at most a few of the labels, then " ...".
std::string NamedDocuments(const std::vector<std::string>& labels);

// "Se conservan 2 documentos que otros registros ocupan: FA 12, FA 15",
// at most a few named; empty when none were kept.
std::string KeptNote(const std::vector<std::string>& kept);

// The report's second heading line: the documents taken, the type's
// description and the folio range.
std::string DeletionRangeLine(const DeletionRequest& request, const std::string& typeDescription);

// --- Substitution notes -----------------------------------------------------

inline constexpr const char* kSubstitutedNote = "ESTE DOCUMENTO FUE SUSTITUIDO POR EL DOCUMENTO ";

struct SubstitutedDocument {
  std::string type;        // QKVL02801: the substituted document
  ULONG folio = 0;         // QKVL02802
  LONG date = 0;           // QKVL02805
  std::string byType;      // QKVL02807: the substituting document
  ULONG byFolio = 0;       // QKVL02808
  std::string cancelled;   // QKVL02831: "SI" or "NO"
};

struct SubstitutionRun {
  std::vector<SubstitutedDocument> updated;  // by substituted type and folio
  // Documents whose notes or goods lines hold "CANCELA" in another form than
  // the substitution note, or name a document that is not stored: left as
  // they are, as "FA 456".
  std::vector<std::string> unread;
  std::string failure;  // why the run was undone; empty when kept
  std::chrono::milliseconds lockHeld{0};
};

// Walks every document; a substitute's note (in its notes, else in a goods
// line) names the replaced document by type and folio, whose notes then
// name the substitute. One transaction, undone whole on a failed save.
SubstitutionRun WriteSubstitutionNotes(const Progress& progress = {}, int waitSeconds = 10);

// "ESTE DOCUMENTO FUE SUSTITUIDO POR EL DOCUMENTO FA   456".
std::string SubstitutedText(const std::string& byType, ULONG byFolio);

// --- Cancellation of unused folios -----------------------------------------

struct FolioRequest {
  std::string type;
  ULONG folioFrom = 0, folioTo = 0;
  LONG date = 0;  // "Fecha de Operación"
  ULONG clientNumber = 0;
  std::string clientKey;
  std::string clientName;  // as the window shows it
  std::string reason;      // "Motivo de Cancelación"
  ULONG user = 0;          // the collaborator who runs it
  int waitSeconds = 10;
};

// A request refused before the run: the message and the field to correct.
struct FolioRefusal {
  enum class Field { FolioFrom, FolioTo, Client, Date };
  std::string text;  // empty: no message, only the focus
  Field field = Field::FolioFrom;
};

inline constexpr const char* kFolioFromOutside = "Folio inicial fuera del rango de folios aprobados ...";
inline constexpr const char* kFolioToOutside = "Folio final fuera del rango de folios aprobados ...";
inline constexpr const char* kDateOutside = "Fecha fuera del rango de vigencia de folios aprobados ...";

// The checks of "Acepta" against the type in TDOC, in their order.
std::optional<FolioRefusal> CheckFolios(const FolioRequest& request, const KVL02100& type);

struct FolioRun {
  std::size_t written = 0;          // cancelled documents that stay written
  std::vector<ULONG> folios;        // their folios
  std::string failure;              // why the run was undone; empty when kept
  std::chrono::milliseconds lockHeld{0};
};

// Writes a cancelled document, with its waybill data, party header and
// electronic-invoice data, for every folio of the range that has none, and
// raises the type's counter (or the general one) to the highest folio
// written, never lowering it: the counter's row is locked and read inside
// the transaction, so two stations over one range never write one folio
// twice.
FolioRun CancelFolios(const FolioRequest& request, const Progress& progress = {});

}  // namespace kvl::cleanup
