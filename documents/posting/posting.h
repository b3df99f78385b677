// Posting documents to receivables: the company's own ledger (AfectaDoctos)
// or the sibling receivables system's (AfectaCartera).
//
// Each call takes the documents of one type within a folio range and a date
// range (a last folio or last date of 0: no upper bound) and posts every one
// that is not cancelled, not posted yet, printed when its type requires it,
// and whose type, paying client and movement type exist. A document is
// posted once: its posted mark holds the movement type it was posted with.
// The documents of the range stay locked to the call's end: one another
// station is posting meanwhile is waited for and passed over as posted.
//
// Everything one call writes is one transaction, begun within a second.
// When it cannot begin nothing is written and the call says so; the first
// write that fails undoes the whole call, documents already handled
// included. Either way the call shows its message once the transaction is
// over (never while it holds the tables) and answers that nothing was kept.
//
// No window of its own: callable from a form right after its save, from the
// posting dialog and from the review batches. Both procedures are also
// registered by name for libraries that do not link this one.
//
// Namespace kvl (the procedures), kvl::posting (the run and its parts).
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/ranges/documents_in_range.h"
#include "runtime/core/decimal.h"
#include "runtime/core/types.h"

namespace kvl::posting {

inline constexpr const char* kNotice = "A V I S O";
inline constexpr const char* kDocumentNotSaved = "No se pudo actualizar tabla de documentos . . . ";
inline constexpr const char* kNotBegun =
    "No se pudo iniciar la afectación: otra estación ocupa las tablas; intente más tarde . . . ";
inline constexpr const char* kSiblingMissing = "No se pudieron abrir las tablas de cuentas por cobrar . . . ";
// The start of the notice for a document whose movement is already in the
// sibling system (it stays unposted).
inline constexpr const char* kSiblingTaken = "Ya existe el movimiento en cuentas por cobrar; no se afectó el documento ";

// What the posting dialog says after a run that was kept, and after one
// that was undone or never began.
inline constexpr const char* kDone = "Afectación Terminada . . . ";
inline constexpr const char* kNothingPosted = "No se afectó ningún documento . . . ";

// What a call says when a document of its range stopped it: the document,
// why, and that no document of the call stayed posted.
std::string StoppedText(std::string_view type, ULONG folio, const std::string& why);

// The client of a movement: number and alphanumeric key.
struct Client {
  ULONG number = 0;
  std::string key;  // clipped
  friend bool operator==(const Client&, const Client&) = default;
};

// The unconverted sum of the sales-concept amounts of the document in MDOC.
Number ConceptSum();

// Who gets a "who pays" text that names neither "Remitente" nor
// "Destinatario" (blank included).
enum class OtherPayer { Document, Destination };

// The paying client of a waybill: "Remitente" the origin, "Destinatario" the
// destination, "Cliente" the document's client, any other text `other`
// (trailing blanks aside).
Client PayingClient(std::string_view whoPays, const Client& document, const Client& origin, const Client& destination,
                    OtherPayer other);

using Range = ranges::DocumentRange;  // a last folio or date of 0: no upper bound

struct Options {
  int waitSeconds = 1;  // for the transaction to begin
  bool show = true;     // the failure and the notices in a box
  // Inside the transaction, before each document of the range is weighed:
  // a write of the caller's that belongs with the posting (the message of a
  // failed write undoes the call).
  std::function<std::optional<std::string>(ULONG folio)> beforeEach{};
};

struct Outcome {
  bool kept = true;              // false: the call wrote nothing (undone or never begun)
  std::vector<ULONG> posted;     // folios posted (empty when not kept)
  std::string failure;           // why nothing was kept
  ULONG stoppedAt = 0;           // the folio whose write or error undid the call (0: none)
  std::vector<std::string> notices;  // documents left unposted the user must hear of
};

// The company's own receivables: a parent movement (for a parent-movement
// type), the client's balance, the posted mark, the type's consecutive folio
// and, for the cash-sale client, the automatic credit that settles it.
Outcome PostOwn(const Range& range, const Options& options = {});

// The sibling receivables system: its movement and its client's balance,
// and the posted mark. A document whose movement key is taken there stays
// unposted and is named in the notices.
Outcome PostSibling(const Range& range, const Options& options = {});

}  // namespace kvl::posting

namespace kvl {

// True when the call's writes were kept (also when nothing qualified).
bool AfectaDoctos(std::string_view type, LONG folioFrom, LONG folioTo, LONG dateFrom, LONG dateTo);
bool AfectaCartera(std::string_view type, LONG folioFrom, LONG folioTo, LONG dateFrom, LONG dateTo);

// The posting dialog "Afectación de Documentos": a type, a folio range and a
// date range, then one run through AfectaCartera when the company keeps its
// receivables in the sibling system (GLO:CARVORN = 1), else AfectaDoctos;
// it says whether the run was kept and closes.
void ParametrosAfectacion();

}  // namespace kvl
