// Review batches: a client's documents handed to the client for review on a
// date under a reference (header KVL02870, lines KVL02880). Each document
// falls due on the review date plus the batch's credit days; completing the
// batch re-dates and posts its documents, unposting takes the postings back.
//
// Everything here works without a window on the calling thread's buffers
// and tables (the caller keeps them open) and reports in "A V I S O" boxes.
//
// Namespace kvl::review.
#pragma once

#include <string>
#include <vector>

#include "documents/review/summary.h"
#include "tables/documents.h"
#include "runtime/core/str.h"
#include "runtime/core/types.h"

namespace kvl::review {

inline constexpr const char* kNotice = "A V I S O";
inline constexpr const char* kLineNotAdded = "No se pudo actualizar detalle de documentos a revisión ...";
inline constexpr const char* kDocumentNotRedated = "No se pudo actualizar de documentos ...";
inline constexpr const char* kLineNotMarked = "No se pudo actualizar tabla de detalle de documentos a revisión ...";
inline constexpr const char* kBatchNotSaved = "No se pudo actualizar tabla de documentos a revisión ...";
inline constexpr const char* kBalanceNotSaved = "No se pudo actualizar tabla de clientes";
inline constexpr const char* kMovementsNotSaved = "No se pudo actualizar tabla de movimientos de cuentas por cobrar . . .";
inline constexpr const char* kNotBegun =
    "Otra estación ocupa las tablas de cuentas por cobrar; intente más tarde . . . ";

// A document that may join the batch.
struct Candidate {
  Str<4> type;
  ULONG folio = 0;
  LONG date = 0;
};

// The documents of the batch's client (the party that pays) dated up to the
// review date, unposted, not cancelled, of a summarised type with a movement
// type in pesos or in dollars, with waybill data; in document key order.
std::vector<Candidate> Candidates(const KVL02870& batch);

enum class Added { Added, Present, Failed };
// The line of the document in the batch, due on the review date plus the
// credit days; nothing when it stands there already. A failure is shown.
Added AddLine(const KVL02870& batch, std::string_view type, ULONG folio);
// Deletes every unposted line of the batch; the number deleted.
int RemoveUnposted(ULONG batch);

// Completing the batch: every unposted line's document whose type posts in
// pesos is re-dated to the line's due date and posted, both in the
// posting's one transaction (the own or the sibling receivables, as the
// company keeps them); a document posted meanwhile is re-dated and passed
// over, one of a type posted in dollars only neither. Then the lines whose
// documents are posted take their movement type and, once none is left
// unposted, the batch its mark (one transaction). True when the batch ended
// posted.
bool Complete(ULONG batch);

// Unposting a posted batch in one transaction: each posted line's parent
// movement in the own receivables, without applied movements, is deleted
// with its follow-up entries and classifier values, its client's balance
// moved back by what posting added, the document's and the line's posted
// marks cleared; a line whose parent is missing there (a company on the
// sibling system, whose receivables stay untouched) only loses its mark,
// one whose parent has applied movements stays posted. Then, kept or
// undone, the batch's mark is cleared. False when the run was not kept.
bool Unpost(ULONG batch, int waitSeconds = 1);

// "Martes 07 de Abril de 2009": the review date as the batch's summary
// names it.
std::string ReviewDateLine(LONG date);
// The batch's summary: its titles, the sales settings' texts and one entry
// per line whose document exists and is of a summarised type, cancelled
// ones included, places from the route first; by client and document.
void FillSummary(const KVL02870& batch, summary::SummaryData& data);

}  // namespace kvl::review
