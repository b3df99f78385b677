#include "documents/posting/posting.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "common/ledger/ledger.h"
#include "tables/clients.h"
#include "tables/documents.h"
#include "tables/receivables.h"
#include "tables/sales.h"
#include "tables/sibling_systems.h"
#include "runtime/abc/files/fetch.h"
#include "runtime/abc/files/open_tables.h"
#include "runtime/abc/files/read_pages.h"
#include "runtime/abc/files/transaction.h"
#include "runtime/core/decimal.h"
#include "runtime/core/error_text.h"
#include "runtime/core/text.h"
#include "runtime/ui/registry.h"
#include "runtime/ui/thread.h"
#include "runtime/ui/window.h"

namespace kvl::posting {

namespace {

// The document into MDOC (read: else MDOC holds it as locked) and its type
// into TDOC when the document may be posted: in the date range, not
// cancelled, of an existing type, printed when its type requires it, not
// posted yet. The run holds its row lock.
bool Qualifies(const Range& r, ULONG folio, bool read) {
  if (read && !Fetch(KVL02800::PKDOCUMENTO, r.type, folio)) return false;
  if (MDOC.KVL02805 < r.dateFrom || (r.dateTo != 0 && MDOC.KVL02805 > r.dateTo)) return false;
  if (MDOC.KVL02831 != 0) return false;
  if (!Fetch(KVL02100::PKID_TIPODOCTO, MDOC.KVL02801)) return false;
  if (MDOC.KVL02828 == 0 && TDOC.KVL02113 != 0) return false;
  return MDOC.KVL02830 == 0;
}

// The paying client of the document in MDOC; the waybill data decides when
// `decides` says it holds.
Client Payer(bool decides, OtherPayer other) {
  const Client document{MDOC.KVL02803, text::Clipped(MDOC.KVL02803A.View())};
  if (!decides) return document;
  return PayingClient(CPOR.KVL02847.View(), document, {CPOR.KVL02833, text::Clipped(CPOR.KVL02833A.View())},
                      {CPOR.KVL02834, text::Clipped(CPOR.KVL02834A.View())}, other);
}

// A document amount at the document's rate (unchanged when it is 0).
Number Converted(const Number& amount) {
  const Number rate = MDOC.KVL02812;
  return rate.IsZero() ? amount : amount * rate;
}

// One run: the transaction, the scan and the outcome. post handles one
// qualifying document (in MDOC and TDOC) and answers the message of a failed
// write, nothing when it went well or the document was skipped; the balances
// and counters it raises go through the run's batch, which writes each once
// before the commit.
using PostOne = std::function<std::optional<std::string>(ULONG folio, ledger::Batch&, Outcome&)>;

// The caller's write and the posting of one document of the range: the
// message of a failed write, or the text of an error either threw. read:
// the document is read again first (else MDOC holds it as locked).
std::optional<std::string> Step(const Range& range, const Options& options, const PostOne& post, ULONG folio,
                                bool read, ledger::Batch& batch, Outcome& outcome) {
  std::optional<std::string> failure;
  const std::optional<std::string> thrown = ErrorThrownBy([&] {
    if (options.beforeEach) failure = options.beforeEach(folio);
    if (!failure && Qualifies(range, folio, read)) failure = post(folio, batch, outcome);
  });
  return thrown ? thrown : failure;
}

// The documents at positions (those of folios, as the scan found them) locked
// in one read and each posted as it is handed, the record as locked
// standing for the document: on the server every one is locked before the
// first is posted. A position whose record went away or took another key
// since the scan is passed over, as a document added since is. False when
// the read locked none and posted none (failure unset): the caller locks
// them one at a time.
bool PostLocked(const Range& range, const Options& options, const PostOne& post, const std::vector<ULONG>& folios,
                const std::vector<std::int64_t>& positions, ledger::Batch& batch, Outcome& outcome,
                std::optional<std::string>& failure) {
  FileManager& documents = *Access::KVL02800;
  std::size_t next = 0;  // the position expected next
  bool handled = false;
  const int handed = documents.File().lockPositions(positions, [&] {
    handled = true;
    while (next < positions.size() && positions[next] != documents.Position()) ++next;
    if (next == positions.size()) return true;
    const ULONG folio = folios[next++];
    if (MDOC.KVL02802 != folio || text::CompareFolded(MDOC.KVL02801.View(), range.type) != 0) return true;
    failure = Step(range, options, post, folio, false, batch, outcome);
    if (failure) outcome.stoppedAt = folio;
    return !failure;
  });
  if (handed > 0 || documents.File().error().code == storage::ErrorCode::NotAvailable) return true;
  if (!handled) return false;
  // A lock that failed midway, after documents were posted.
  failure = kDocumentNotSaved;
  outcome.stoppedAt = folios[std::min(next, folios.size() - 1)];
  return true;
}

Outcome Run(const Range& range, const Options& options, std::vector<FileManager*> written, PostOne post,
            const std::function<void()>& begun = {}) {
  Outcome outcome;
  {
    Transaction t(written, options.waitSeconds, false);
    if (!t.Begun()) {
      outcome.kept = false;
      outcome.failure = kNotBegun;
    } else {
      if (begun) begun();
      ledger::Batch batch;
      std::optional<std::string> failure;
      // Every document of the range is locked first, in folio order, and
      // kept to the commit: one another station is posting is waited for,
      // then found posted; and no station waits for another's document
      // while it holds a shared row (a type locked for its numbering).
      // Without the caller's write, which may change a document, the locked
      // records are posted as read; else, or when the one read of them all
      // could not lock them, each is locked by its key, then read again.
      std::vector<std::int64_t> positions;
      const std::vector<ULONG> folios = ranges::DocumentFolios(range, [&positions](const KVL02800&) {
        positions.push_back(Access::KVL02800->Position());
        return true;
      });
      const bool posted = folios.empty() ||
                          (!options.beforeEach && PostLocked(range, options, post, folios, positions, batch, outcome, failure));
      if (!posted) {
        for (const ULONG folio : folios)
          if (!FetchForUpdate(KVL02800::PKDOCUMENTO, range.type, folio) &&
              Access::KVL02800->GetError() != static_cast<long>(storage::ErrorCode::NotFound)) {
            failure = kDocumentNotSaved;
            outcome.stoppedAt = folio;
            break;
          }
        for (const ULONG folio : folios) {
          if (failure) break;
          failure = Step(range, options, post, folio, true, batch, outcome);
          if (failure) outcome.stoppedAt = folio;
        }
      }
      if (!failure) failure = batch.WriteRaised();
      if (failure) {
        t.Rollback();
        outcome.kept = false;
        outcome.failure = *failure;
      } else if (t.Commit() != Level::Benign) {
        outcome.kept = false;
        outcome.failure = kDocumentNotSaved;
      }
    }
  }
  if (!outcome.kept) {
    outcome.posted.clear();
    outcome.notices.clear();
  }
  if (options.show) {
    std::string text =
        outcome.stoppedAt != 0 ? StoppedText(range.type, outcome.stoppedAt, outcome.failure) : outcome.failure;
    for (const std::string& n : outcome.notices) text += (text.empty() ? "" : "|") + n;
    if (!text.empty()) ui::MESSAGE(text, kNotice, ui::MessageIcon::Exclamation);
  }
  return outcome;
}

// Marks the document in MDOC posted with the movement type.
bool Mark(ULONG type) {
  MDOC.KVL02830 = type;
  return Access::KVL02800->TryUpdate() == Level::Benign;
}

// The parent movement of the document in MDOC for the client in CTE, under
// the movement type in TMCAR, into MPCAR (the collaborators, city and state
// not yet set); waybill: the document's waybill data was read into CPOR.
void FillParent(const Client& payer, bool waybill) {
  const Number rate = MDOC.KVL02812;
  const bool dollarType = TMCAR.KVL01710 != 0;
  const bool dollars = dollarType && !rate.IsZero();
  const Number total = MDOC.KVL02825;
  const Number net = Number(MDOC.KVL02821) - Number(MDOC.KVL02822) + Number(MDOC.KVL02823);
  Access::KVL01800->ClearBuffer();
  MPCAR.KVL01801 = payer.number;
  MPCAR.KVL01801A = payer.key;
  MPCAR.KVL01802 = TMCAR.KVL01701;
  MPCAR.KVL01803 = MDOC.KVL02801.View();
  MPCAR.KVL01804 = MDOC.KVL02802;
  MPCAR.KVL01805 = MDOC.KVL02805;
  MPCAR.KVL01806 = MDOC.KVL02806;
  MPCAR.KVL01807 = MDOC.KVL02810.View();
  MPCAR.KVL01808 = Converted(total);
  MPCAR.KVL01809 = dollarType ? rate : Number();
  MPCAR.KVL01810 = dollars ? total : Number();
  MPCAR.KVL01811 = MDOC.KVL02826;
  MPCAR.KVL01812 = MDOC.KVL02827;
  MPCAR.KVL01813 = ledger::Signed(Number(MPCAR.KVL01808), TMCAR.KVL01703.View());
  MPCAR.KVL01814 = MDOC.KVL02832;
  MPCAR.KVL01815 = Converted(MDOC.KVL02824);
  MPCAR.KVL01816 = 0;
  MPCAR.KVL01822 = waybill ? Converted(CPOR.KVL02846) : Number();
  MPCAR.KVL01823 = dollars ? net : Number();
  MPCAR.KVL01821 = Converted(net) + ConceptSum();
}

// The automatic credit of the cash-sale client for the parent in MPCAR: the
// child movement, its parent's and the client's balances, its type's
// consecutive folio.
std::optional<std::string> AutomaticCredit(ledger::Batch& batch) {
  // The credit's folio is the type's next one: the type stays locked to the
  // commit, so that credits posted by other stations meanwhile wait for it.
  const ledger::Write type = batch.FetchTypeForNumbering(CVTA.KVL02005);
  if (type == ledger::Write::Missing) return std::nullopt;
  if (type == ledger::Write::Failed) return ledger::kTypeNotSaved;
  const KVL01800 parent = MPCAR;
  Access::KVL01820->ClearBuffer();
  MHCAR.KVL01821 = parent.KVL01801;
  MHCAR.KVL01821A = parent.KVL01801A.View();
  MHCAR.KVL01822 = parent.KVL01802;
  MHCAR.KVL01823 = parent.KVL01803.View();
  MHCAR.KVL01824 = parent.KVL01804;
  MHCAR.KVL01825 = CVTA.KVL02005;
  MHCAR.KVL01826 = ledger::NextConsecutive();
  MHCAR.KVL01827 = parent.KVL01805;
  MHCAR.KVL01828 = parent.KVL01807.View();
  MHCAR.KVL01829 = parent.KVL01808;
  MHCAR.KVL01835 = parent.KVL01808;
  const ULONG childFolio = MHCAR.KVL01826;
  const Number amount = ledger::Signed(Number(parent.KVL01808), TMCAR.KVL01703.View());
  if (batch.InsertChild(amount) != ledger::Write::Done) return ledger::kMovementNotSaved;
  if (batch.MoveClientBalance(parent.KVL01801, parent.KVL01801A.View(), amount) == ledger::Write::Failed)
    return ledger::kBalanceNotSaved;
  if (batch.RaiseConsecutive(childFolio) == ledger::Write::Failed) return ledger::kTypeNotSaved;
  return std::nullopt;
}

// The first record of the sales settings into CVTA (blank when none).
void ReadSalesSettings() {
  FileManager& settings = *Access::KVL02000;
  settings.ClearBuffer();
  settings.Set();
  if (settings.TryNext() != Level::Benign) CVTA = KVL02000();
}

std::optional<std::string> PostOwnDocument(ULONG folio, ledger::Batch& batch, Outcome& outcome) {
  if (TDOC.KVL02110 == 0 && TDOC.KVL02152 == 0) return std::nullopt;
  const bool waybill = Fetch(KVL02830::PKID_DOCUMENTO, MDOC.KVL02801, MDOC.KVL02802);
  const Client payer = Payer(waybill, OtherPayer::Document);
  if (!Fetch(KVL00100::PKCLAVE, payer.number, payer.key)) return std::nullopt;
  const ULONG type = MDOC.KVL02811 != 0 && TDOC.KVL02152 != 0 ? TDOC.KVL02152 : TDOC.KVL02110;
  if (!batch.FetchType(type)) return std::nullopt;
  bool parentWritten = false;
  if (TMCAR.KVL01704 != 0) {
    const KVL01700 movementType = TMCAR;
    if (batch.ParentExists(type, MDOC.KVL02801.View(), MDOC.KVL02802)) return std::nullopt;
    FillParent(payer, waybill);
    const ledger::Write balance = batch.MoveClientBalance(payer.number, payer.key, Number(MPCAR.KVL01813));
    if (balance == ledger::Write::Failed) return ledger::kBalanceNotSaved;
    MPCAR.KVL01817 = balance == ledger::Write::Done ? VCTE.KVL00126 : 0;
    MPCAR.KVL01818 = Fetch(KVL00130::PKID_CLIENTE, payer.number, payer.key) ? CCLI.KVL00132 : 0;
    MPCAR.KVL01819 = CTE.KVL00109;
    MPCAR.KVL01820 = CTE.KVL00110;
    if (ledger::InsertParent() != ledger::Write::Done) return ledger::kMovementNotSaved;
    TMCAR = movementType;
    parentWritten = true;
  }
  if (!Mark(type)) return kDocumentNotSaved;
  if (batch.RaiseConsecutive(folio) == ledger::Write::Failed) return ledger::kTypeNotSaved;
  outcome.posted.push_back(folio);
  const Client cashSale{CVTA.KVL02003, text::Clipped(CVTA.KVL02003A.View())};
  if (parentWritten && CVTA.KVL02004 != 0 && payer == cashSale) return AutomaticCredit(batch);
  return std::nullopt;
}

// A movement of the sibling system with that key is stored.
bool SiblingMovementExists(ULONG type, std::string_view series, ULONG folio) {
  FileManager& movements = *Access::SBB5000;
  movements.ClearBuffer();
  MOV1.SBB5002 = type;
  MOV1.SBB5003 = series;
  MOV1.SBB5004 = folio;
  const std::string wanted = text::Fold(text::Clip(MOV1.SBB5003.View()));
  if (movements.SetAt(SBB5000::AKMPSF) != Level::Benign) return false;
  return movements.TryNext() == Level::Benign && MOV1.SBB5002 == type && MOV1.SBB5004 == folio &&
         text::Fold(text::Clip(MOV1.SBB5003.View())) == wanted;
}

std::optional<std::string> PostSiblingDocument(ULONG folio, ledger::Batch& batch, Outcome& outcome) {
  const ULONG type = TDOC.KVL02110;
  if (type == 0) return std::nullopt;
  const Client payer = Payer(TDOC.KVL02112 != 0 && Fetch(KVL02830::PKID_DOCUMENTO, MDOC.KVL02801, MDOC.KVL02802),
                             OtherPayer::Destination);
  if (!batch.FetchSiblingClient(payer.number, payer.key)) return std::nullopt;
  const Str<1> series = MDOC.KVL02801.View();
  if (SiblingMovementExists(type, series.View(), folio)) {
    outcome.notices.push_back(kSiblingTaken + text::Clipped(MDOC.KVL02801.View()) + " " + std::to_string(folio) + " . . . ");
    return std::nullopt;
  }
  const Number total = Converted(MDOC.KVL02825);
  const Number signedTotal = type < 50 ? total : -total;
  if (batch.MoveSiblingBalance(signedTotal) != ledger::Write::Done) return ledger::kBalanceNotSaved;
  Access::SBB5000->ClearBuffer();
  MOV1.SBB5001 = payer.number;
  MOV1.SBB5001A = payer.key;
  MOV1.SBB5002 = type;
  MOV1.SBB5003 = series.View();
  MOV1.SBB5004 = folio;
  MOV1.SBB5007 = MDOC.KVL02805;
  MOV1.SBB5008 = MDOC.KVL02806;
  MOV1.SBB5009 = MDOC.KVL02810.View();
  MOV1.SBB5010 = total;
  MOV1.SBB5011 = MDOC.KVL02826;
  MOV1.SBB5012 = MDOC.KVL02827;
  MOV1.SBB5013 = signedTotal;
  MOV1.SBB5014 = MDOC.KVL02832;
  MOV1.SBB5026 = MDOC.KVL02824;
  MOV1.SBB5019 = CTE1.SBA0107;
  MOV1.SBB5020 = CTE1.SBA0108;
  MOV1.SBB5021 = CTE1.SBA0141;
  MOV1.SBB5022 = CTE1.SBA0142;
  MOV1.SBB5027 = CTE1.SBA0143;
  MOV1.SBB5028 = CTE1.SBA0144;
  if (Access::SBB5000->TryInsert() != Level::Benign) return ledger::kMovementNotSaved;
  if (!Mark(type)) return kDocumentNotSaved;
  outcome.posted.push_back(folio);
  return std::nullopt;
}

}  // namespace

std::string StoppedText(std::string_view type, ULONG folio, const std::string& why) {
  return "No se pudo afectar el documento " + ranges::DocumentLabel(type, folio) + ":|" + why + "|" + kNothingPosted;
}

Number ConceptSum() {
  Number sum;
  ReadEqual(*Access::KVL02820, KVL02820::FKID_DOCTO, 2, [] {
    VDOC.KVL02821 = MDOC.KVL02801.View();
    VDOC.KVL02822 = MDOC.KVL02802;
  }, [&sum] {
    sum = sum + Number(VDOC.KVL02824);
    return true;
  });
  return sum;
}

Client PayingClient(std::string_view whoPays, const Client& document, const Client& origin, const Client& destination,
                    OtherPayer other) {
  const std::string_view who = text::Clip(whoPays);
  if (who == "Remitente") return origin;
  if (who == "Destinatario") return destination;
  if (who == "Cliente") return document;
  return other == OtherPayer::Destination ? destination : document;
}

Outcome PostOwn(const Range& range, const Options& options) {
  const OpenTables open({Access::KVL02800, Access::KVL02900, Access::KVL00120, Access::KVL01800, Access::KVL01820,
                         Access::KVL01700, Access::KVL02100, Access::KVL02830, Access::KVL02820, Access::KVL00100,
                         Access::KVL00130, Access::KVL02000});
  return Run(range, options,
             {Access::KVL02800, Access::KVL02900, Access::KVL00120, Access::KVL01800, Access::KVL01820,
              Access::KVL01700, Access::KVL02000},
             PostOwnDocument, ReadSalesSettings);
}

Outcome PostSibling(const Range& range, const Options& options) {
  const OpenTables open({Access::SBA0100, Access::SBB5000, Access::KVL02800, Access::KVL02900, Access::KVL02100,
                         Access::KVL02830});
  if (!Access::SBA0100->Opened() || !Access::SBB5000->Opened()) {
    Outcome outcome;
    outcome.kept = false;
    outcome.failure = kSiblingMissing;
    if (options.show) ui::MESSAGE(outcome.failure, kNotice, ui::MessageIcon::Exclamation);
    return outcome;
  }
  return Run(range, options, {Access::SBA0100, Access::SBB5000, Access::KVL02800, Access::KVL02900},
             PostSiblingDocument);
}

}  // namespace kvl::posting

namespace kvl {

namespace {

posting::Range RangeOf(std::string_view type, LONG folioFrom, LONG folioTo, LONG dateFrom, LONG dateTo) {
  return {std::string(type), folioFrom, folioTo, dateFrom, dateTo};
}

using Signature = bool(std::string_view, LONG, LONG, LONG, LONG);
const ui::FunctionRegistration<Signature> registerOwn("AfectaDoctos", AfectaDoctos);
const ui::FunctionRegistration<Signature> registerSibling("AfectaCartera", AfectaCartera);

}  // namespace

bool AfectaDoctos(std::string_view type, LONG folioFrom, LONG folioTo, LONG dateFrom, LONG dateTo) {
  return posting::PostOwn(RangeOf(type, folioFrom, folioTo, dateFrom, dateTo)).kept;
}

bool AfectaCartera(std::string_view type, LONG folioFrom, LONG folioTo, LONG dateFrom, LONG dateTo) {
  return posting::PostSibling(RangeOf(type, folioFrom, folioTo, dateFrom, dateTo)).kept;
}

}  // namespace kvl
