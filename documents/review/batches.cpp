#include "documents/review/batches.h"

#include <limits>
#include <map>
#include <optional>

#include "common/ledger/ledger.h"
#include "data/frame/globals.h"
#include "documents/posting/posting.h"
#include "documents/review/scan.h"
#include "runtime/abc/files/fetch.h"
#include "runtime/abc/files/open_tables.h"
#include "runtime/abc/files/transaction.h"
#include "common/ranges/documents_in_range.h"
#include "runtime/core/error_text.h"
#include "runtime/core/text.h"
#include "runtime/ui/window.h"
#include "tables/clients.h"
#include "tables/collections.h"
#include "tables/documents.h"
#include "tables/receivables.h"
#include "tables/sales.h"

namespace kvl::review {

namespace {

void Notice(const std::string& text) { ui::MESSAGE(text, kNotice, ui::MessageIcon::Exclamation); }

// The lines of the batch in key order.
std::vector<KVL02880> Lines(ULONG batch) {
  std::vector<KVL02880> lines;
  FileManager& f = *Access::KVL02880;
  f.ClearBuffer();
  DDREV.KVL02881 = batch;
  if (f.SetAt(KVL02880::FKID_REVISION) != Level::Benign) return lines;
  while (f.TryNext() == Level::Benign && DDREV.KVL02881 == batch) lines.push_back(DDREV);
  return lines;
}

bool SameKey(std::string_view a, std::string_view b) { return text::Fold(text::Clip(a)) == text::Fold(text::Clip(b)); }

// The party that pays is the batch's client; any other who-pays text takes
// the document without comparing.
bool PaidBy(const KVL02870& batch) {
  const std::string who = text::Clipped(CPOR.KVL02847.View());
  const auto is = [&batch](ULONG number, std::string_view key) {
    return number == batch.KVL02874 && SameKey(key, batch.KVL02874A.View());
  };
  if (who == "Remitente") return is(CPOR.KVL02833, CPOR.KVL02833A.View());
  if (who == "Destinatario") return is(CPOR.KVL02834, CPOR.KVL02834A.View());
  if (who == "Cliente") return is(MDOC.KVL02803, MDOC.KVL02803A.View());
  return true;
}

// Deletes every row of the table that the key's leading fields, set by
// prime, select; false when a delete failed.
template <class Prime, class Match>
bool DeleteAll(FileManager& f, const storage::KeyDesc& key, Prime prime, Match match) {
  for (;;) {
    f.ClearBuffer();
    prime();
    if (f.SetAt(key) != Level::Benign || f.TryNext() != Level::Benign || !match()) return true;
    if (f.TryDelete() != Level::Benign) return false;
  }
}

// One document a run could not handle, and why.
std::string StoppedLine(std::string_view type, ULONG folio, const std::string& why) {
  return "el documento " + ranges::DocumentLabel(type, folio) + ": " + why;
}

// The documents completing a batch could not post, and how many it did.
std::string StoppedText(const std::vector<std::string>& stopped, std::size_t posted) {
  std::string text = "No se pudo afectar:";
  for (const std::string& s : stopped) text += "|" + s;
  return text + "|" +
         (posted == 0   ? std::string("No se afectó ningún documento del concentrado . . . ")
          : posted == 1 ? std::string("Quedó afectado 1 documento del concentrado . . . ")
                        : "Quedaron afectados " + std::to_string(posted) + " documentos del concentrado . . . ");
}

// The line an unposting is at.
struct Unposting {
  std::string type;
  ULONG folio = 0;
};

// What an unposting stopped by an error at a line says: nothing is unposted.
std::string UnpostingStopped(const Unposting& at, const std::string& why) {
  const std::string where =
      at.folio == 0 ? std::string() : "No se pudo desafectar el documento " + ranges::DocumentLabel(at.type, at.folio) + ":|";
  return where + why + "|No se desafectó ningún documento del concentrado . . . ";
}

std::string Joined(const std::vector<std::string>& texts) {
  std::string text;
  for (const std::string& t : texts) text += (text.empty() ? "" : "|") + t;
  return text;
}

}  // namespace

std::vector<Candidate> Candidates(const KVL02870& batch) {
  std::vector<Candidate> found;
  std::map<std::string, bool> eligible;  // by folded type code
  // Every test reads only, showing nothing: all of it under the scan's lock.
  ScanDocuments(std::numeric_limits<LONG>::min(), batch.KVL02872, true, ScanOrder::Key, {Access::KVL02100, Access::KVL02830}, [&] {
    const std::string code = text::Fold(text::Clip(MDOC.KVL02801.View()));
    auto known = eligible.find(code);
    if (known == eligible.end()) {
      const bool ok =
          kvl::Fetch(KVL02100::PKID_TIPODOCTO, MDOC.KVL02801.View()) && (TDOC.KVL02110 != 0 || TDOC.KVL02152 != 0) && TDOC.KVL02119 != 0;
      known = eligible.emplace(code, ok).first;
    }
    if (!known->second) return;
    Access::KVL02830->ClearBuffer();
    CPOR.KVL02831 = MDOC.KVL02801.View();
    CPOR.KVL02832 = MDOC.KVL02802;
    if (Access::KVL02830->TryFetch(KVL02830::PKID_DOCUMENTO) != Level::Benign) return;
    if (!PaidBy(batch)) return;
    found.push_back({MDOC.KVL02801, MDOC.KVL02802, MDOC.KVL02805});
  });
  return found;
}

Added AddLine(const KVL02870& batch, std::string_view type, ULONG folio) {
  if (kvl::Fetch(KVL02880::PKMOVIMIENTO, batch.KVL02871, type, folio)) return Added::Present;
  Access::KVL02880->ClearBuffer();
  DDREV.KVL02881 = batch.KVL02871;
  DDREV.KVL02882 = type;
  DDREV.KVL02883 = folio;
  DDREV.KVL02884 = batch.KVL02872 + batch.KVL02875;
  DDREV.KVL02885 = 0;
  if (Access::KVL02880->TryInsert() == Level::Benign) return Added::Added;
  Notice(kLineNotAdded);
  return Added::Failed;
}

int RemoveUnposted(ULONG batch) {
  int removed = 0;
  for (const KVL02880& line : Lines(batch))
    if (line.KVL02885 == 0 && kvl::Fetch(KVL02880::PKMOVIMIENTO, batch, line.KVL02882.View(), line.KVL02883) &&
        Access::KVL02880->TryDelete() == Level::Benign)
      ++removed;
  return removed;
}

bool Complete(ULONG batch) {
  const std::vector<KVL02880> lines = Lines(batch);
  // Pass one: re-date and post the documents still unposted, each in a
  // posting of its own; what they say is told once, with what stayed posted.
  std::vector<std::string> told, stopped;
  std::size_t posted = 0;
  for (const KVL02880& line : lines) {
    if (line.KVL02885 != 0 || line.KVL02883 == 0) continue;
    const std::string type = text::Clipped(line.KVL02882.View());
    if (!kvl::Fetch(KVL02800::PKDOCUMENTO, type, line.KVL02883) || !kvl::Fetch(KVL02100::PKID_TIPODOCTO, type)) continue;
    // A type posted in dollars only is neither re-dated nor posted here.
    if (TDOC.KVL02110 == 0) continue;
    const LONG date = MDOC.KVL02805;
    const LONG due = line.KVL02884;
    posting::Options options;
    // Re-dated even when posted elsewhere meanwhile: the posting passes such
    // a document over, so its receivable keeps the due date it was posted with.
    options.beforeEach = [type, due](ULONG folio) -> std::optional<std::string> {
      if (!kvl::Fetch(KVL02800::PKDOCUMENTO, type, folio)) return std::nullopt;
      MDOC.KVL02806 = due;
      if (Access::KVL02800->TryUpdate() != Level::Benign) return std::string(kDocumentNotRedated);
      return std::nullopt;
    };
    const posting::Range range{type, static_cast<LONG>(line.KVL02883), static_cast<LONG>(line.KVL02883), date, date};
    options.show = false;
    const posting::Outcome outcome =
        GLO.CARVORN == 1 ? posting::PostSibling(range, options) : posting::PostOwn(range, options);
    posted += outcome.posted.size();
    told.insert(told.end(), outcome.notices.begin(), outcome.notices.end());
    if (outcome.stoppedAt != 0)
      stopped.push_back(StoppedLine(type, outcome.stoppedAt, outcome.failure));
    else if (!outcome.kept)
      told.push_back(outcome.failure);
    if (!outcome.kept && outcome.failure == kDocumentNotRedated) break;
  }
  if (!stopped.empty()) told.push_back(StoppedText(stopped, posted));
  if (!told.empty()) Notice(Joined(told));
  // Pass two: the lines take their documents' movement types, the batch
  // its mark once every line is posted.
  std::optional<std::string> failure;
  bool complete = true;
  {
    Transaction t({Access::KVL02880, Access::KVL02870}, 1, false);
    if (!t.Begun()) {
      failure = kNotBegun;
      complete = false;
    } else {
      for (const KVL02880& line : Lines(batch)) {
        if (line.KVL02885 != 0) continue;
        if (!kvl::Fetch(KVL02800::PKDOCUMENTO, line.KVL02882.View(), line.KVL02883) || MDOC.KVL02830 == 0) {
          complete = false;
          continue;
        }
        const ULONG posted = MDOC.KVL02830;
        if (!kvl::Fetch(KVL02880::PKMOVIMIENTO, batch, line.KVL02882.View(), line.KVL02883)) {
          complete = false;
          continue;
        }
        DDREV.KVL02885 = posted;
        if (Access::KVL02880->TryUpdate() != Level::Benign) {
          failure = kLineNotMarked;
          break;
        }
      }
      if (!failure && complete) {
        if (!kvl::Fetch(KVL02870::PKID_REVISION, batch)) {
          complete = false;
        } else {
          EDREV.KVL02876 = 1;
          if (Access::KVL02870->TryUpdate() != Level::Benign) failure = kBatchNotSaved;
        }
      }
      if (failure) {
        t.Rollback();
      } else if (t.Commit() != Level::Benign) {
        failure = kBatchNotSaved;
      }
      if (failure) complete = false;
    }
  }
  if (failure) Notice(*failure);
  return complete;
}

bool Unpost(ULONG batch, int waitSeconds) {
  std::optional<std::string> failure;
  Unposting at;  // the line being unposted
  try {
    Transaction t({Access::KVL01800, Access::KVL01810, Access::KVL01820, Access::KVL01840, Access::KVL02880,
                   Access::KVL00120, Access::KVL02800},
                  waitSeconds, false);
    if (!t.Begun()) {
      Notice(kNotBegun);
      return false;
    }
    // The client balances the lines take back are written once each, at the end.
    ledger::Batch raised;
    for (const KVL02880& line : Lines(batch)) {
      if (line.KVL02885 == 0) continue;
      at = {text::Clipped(line.KVL02882.View()), line.KVL02883};
      const ULONG type = line.KVL02885;
      const Str<4> series = line.KVL02882;
      const ULONG folio = line.KVL02883;
      const auto same = [&](ULONG t2, std::string_view s2, ULONG f2) {
        return t2 == type && f2 == folio && SameKey(s2, series.View());
      };
      if (ledger::ParentExists(type, series.View(), folio)) {
        const KVL01800 parent = MPCAR;
        Access::KVL01820->ClearBuffer();
        MHCAR.KVL01822 = type;
        MHCAR.KVL01823 = series.View();
        MHCAR.KVL01824 = folio;
        if (Access::KVL01820->SetAt(KVL01820::FKID_MOVIMIENTO) == Level::Benign &&
            Access::KVL01820->TryNext() == Level::Benign && same(MHCAR.KVL01822, MHCAR.KVL01823.View(), MHCAR.KVL01824))
          continue;  // a payment or credit is applied: the line stays posted
        if (raised.FetchType(type)) {
          const Number back = -ledger::Signed(Number(parent.KVL01808), TMCAR.KVL01703.View());
          if (raised.MoveClientBalance(parent.KVL01801, parent.KVL01801A.View(), back) == ledger::Write::Failed) {
            failure = kBalanceNotSaved;
            break;
          }
        }
        const bool deleted =
            DeleteAll(*Access::KVL01810, KVL01810::FKMOVIMIENTO,
                      [&] {
                        SEG.KVL01812 = type;
                        SEG.KVL01813 = series.View();
                        SEG.KVL01814 = folio;
                      },
                      [&] { return same(SEG.KVL01812, SEG.KVL01813.View(), SEG.KVL01814); }) &&
            DeleteAll(*Access::KVL01840, KVL01840::FKID_MOVIMIENTO,
                      [&] {
                        CMOV.KVL01841 = type;
                        CMOV.KVL01842 = series.View();
                        CMOV.KVL01843 = folio;
                      },
                      [&] { return same(CMOV.KVL01841, CMOV.KVL01842.View(), CMOV.KVL01843); }) &&
            ledger::ParentExists(type, series.View(), folio) && Access::KVL01800->TryDelete() == Level::Benign;
        if (!deleted) {
          failure = kMovementsNotSaved;
          break;
        }
        // The document is unposted with its receivable, so completing the
        // batch again posts it.
        if (kvl::Fetch(KVL02800::PKDOCUMENTO, series.View(), folio) && MDOC.KVL02830 == type) {
          MDOC.KVL02830 = 0;
          if (Access::KVL02800->TryUpdate() != Level::Benign) {
            failure = posting::kDocumentNotSaved;
            break;
          }
        }
      }
      if (!kvl::Fetch(KVL02880::PKMOVIMIENTO, batch, series.View(), folio)) continue;
      DDREV.KVL02885 = 0;
      if (Access::KVL02880->TryUpdate() != Level::Benign) {
        failure = kBatchNotSaved;
        break;
      }
    }
    if (!failure && raised.WriteRaised()) failure = kBalanceNotSaved;
    if (failure)
      t.Rollback();
    else if (t.Commit() != Level::Benign)
      failure = kBatchNotSaved;
  } catch (...) {
    // Undone as the transaction went out of scope.
    failure = UnpostingStopped(at, HandledErrorText());
  }
  if (failure) Notice(*failure);
  // Kept or undone, the batch is open again: completing it posts what is
  // left unposted and marks it once every line is posted.
  if (kvl::Fetch(KVL02870::PKID_REVISION, batch)) {
    EDREV.KVL02876 = 0;
    if (Access::KVL02870->TryUpdate() != Level::Benign) {
      Notice(kBatchNotSaved);
      return false;
    }
  }
  return !failure;
}

}  // namespace kvl::review
