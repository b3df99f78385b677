/*
 * Turns the chosen documents into one new document and afterwards cancels them where the new type
 * is their own. CheckRequest comes first, then Generate, and CancelSources only once Generate has
 * kept the document, since it works from the request and never sees the outcome. Generate first
 * copies the sources into Collected values, because the record buffers are shared and later
 * fetches overwrite them; the writers build the new rows from those copies. Inside the transaction
 * a failed write throws Refused, which Generate catches, rolls back and turns into the outcome's
 * notice.
 */
#include "documents/consolidation/consolidation.h"

#include <map>
#include <mutex>
#include <optional>

#include "common/folios/folios.h"
#include "tables/clients.h"
#include "tables/documents.h"
#include "tables/sales.h"
#include "runtime/abc/files/fetch.h"
#include "runtime/abc/files/open_tables.h"
#include "runtime/abc/files/transaction.h"
#include "runtime/core/datetime.h"
#include "runtime/core/decimal.h"
#include "runtime/core/picture.h"
#include "runtime/core/text.h"
#include "runtime/storage/storage.h"

// The document cancellation, where this library has it.
#if __has_include("documents/cancellation/cancellation.h")
#include "documents/cancellation/cancellation.h"
#define KVL_DOCUMENT_CANCELLATION 1
#endif

namespace kvl::consolidation {

namespace {

bool Same(std::string_view a, std::string_view b) { return text::CompareFolded(a, b) == 0; }

// What the generation reads of one source before its transaction.
struct Collected {
  KVL02800 header;
  std::vector<KVL02820> concepts;
  std::optional<KVL02830> waybill;
  std::vector<KVL02840> parties;
  std::vector<KVL02910> goods;
};

// The rows of a table whose key starts with a document's type and folio.
template <class Rec>
std::vector<Rec> DocumentRows(FileManager& f, const storage::KeyDesc& key, Rec& buffer, Str<4> Rec::*type,
                              ULONG Rec::*folio, const std::string& t, ULONG n) {
  // The cleared buffer leaves the rest of the key at its lowest, so SetAt lands before the
  // document's first row. Reading stops at the first row of another type or folio: for folio 12 it
  // ends on meeting 13. A read error ends the loop just as the last row does; the FailureWatch in
  // Generate is what tells them apart.
  std::vector<Rec> rows;
  f.ClearBuffer();
  buffer.*type = t;
  buffer.*folio = n;
  if (f.SetAt(key) != Level::Benign) return rows;
  while (f.TryNext() == Level::Benign && Same((buffer.*type).View(), t) && buffer.*folio == n) rows.push_back(buffer);
  return rows;
}

// Returns a copy of TDOC, so the caller's type stays as read when the buffer is used again.
std::optional<KVL02100> FetchType(const std::string& code) {
  if (!Fetch(KVL02100::PKID_TIPODOCTO, code)) return std::nullopt;
  return TDOC;
}

// A source whose header is not found is left out, so the result can be shorter than the request's
// list, or empty, which Generate refuses.
std::vector<Collected> LLENA(const Request& r) {
  std::vector<Collected> out;
  for (const Source& s : r.sources) {
    if (!Fetch(KVL02800::PKDOCUMENTO, s.type, s.folio)) continue;
    Collected c;
    c.header = MDOC;
    // KVL02820 here is a field of the header, not the table of that name. A text of 25 characters
    // reaches the new document with its first 20.
    c.header.KVL02820 = text::Truncate(MDOC.KVL02820.View(), 20);
    c.header.KVL02835 = text::Truncate(MDOC.KVL02835.View(), 20);
    c.concepts = DocumentRows(*Access::KVL02820, KVL02820::FKID_DOCTO, VDOC, &KVL02820::KVL02821,
                              &KVL02820::KVL02822, s.type, s.folio);
    if (Fetch(KVL02830::PKID_DOCUMENTO, s.type, s.folio)) c.waybill = CPOR;
    c.parties = DocumentRows(*Access::KVL02840, KVL02840::FKID_DOCUMENTO, ENCA, &KVL02840::KVL02841,
                             &KVL02840::KVL02842, s.type, s.folio);
    c.goods = DocumentRows(*Access::KVL02910, KVL02910::FKID_DOCUMENTO, DCPOR, &KVL02910::KVL02911,
                           &KVL02910::KVL02912, s.type, s.folio);
    out.push_back(std::move(c));
  }
  return out;
}

// A failed write of the generation: its notice, and everything undone.
struct Refused {
  std::string notice;
};

// Throws instead of returning a level, so it may be called only under the try block of Generate,
// which does the rollback.
void Write(FileManager& f, bool insert, const char* notice = kDocumentNotSaved) {
  if ((insert ? f.TryInsert() : f.TryUpdate()) != Level::Benign) throw Refused{notice};
}

// Writes `row` through the buffer: inserted, or written over the row of the
// same key when `merge` finds one (merge adds to what it found).
template <class Rec>
void Put(FileManager& f, Rec& buffer, const storage::KeyDesc& key, const Rec& row,
         const std::function<void(Rec& found)>& merge = {}) {
  // The row goes into the buffer first because TryFetch takes its key from there. When the fetch
  // succeeds, the buffer holds the stored row, and that is what merge receives.
  f.ClearBuffer();
  buffer = row;
  if (f.TryFetch(key) == Level::Benign) {
    if (!merge) return;  // already there: not written again
    merge(buffer);
    Write(f, false);
    return;
  }
  // Assigned again so that the insert does not depend on what the failed fetch left in the buffer.
  buffer = row;
  Write(f, true);
}

// Keeps the new header from inheriting these values from its source. KVL02831 matters most:
// Generate refuses a source where it is not 0. KVL02838 is cleared here as well, so callers must
// set the user after this call.
void ZeroTail(KVL02800& h) {
  h.KVL02828 = h.KVL02829 = 0;
  h.KVL02830 = 0;
  h.KVL02831 = 0;
  h.KVL02834 = 0;
  h.KVL02833 = "";
  h.KVL02837 = "";
  h.KVL02838 = 0;
  h.KVL02839 = 0;
  h.KVL02840 = 0;
  h.KVL02841 = Decimal<7, 4>();
  h.KVL02842 = Decimal<7, 4>();
  h.KVL02843 = Decimal<11, 2>();
  h.KVL02844 = Decimal<11, 2>();
  h.KVL02845 = 0;
  h.KVL02846 = 0;
}

// A value of 0 in the request leaves what the waybill already holds.
void ApplyCrew(KVL02830& w, const Request& r) {
  if (r.unit != 0) w.KVL02838 = r.unit;
  if (r.driver != 0) w.KVL02843 = r.driver;
  if (r.route != 0) w.KVL02844 = r.route;
}

void WriteCopy(const Collected& s, const Request& r, ULONG folio) {
  KVL02800 h = s.header;
  h.KVL02801 = r.type;
  h.KVL02802 = folio;
  h.KVL02805 = r.date;
  // Keeps the distance in days between the source's two dates: with 1000 and 1030 in the source, a
  // new date of 1100 gives 1130.
  h.KVL02806 = r.date + (s.header.KVL02806 - s.header.KVL02805);
  ZeroTail(h);
  h.KVL02838 = r.user;
  Put(*Access::KVL02800, MDOC, KVL02800::PKDOCUMENTO, h);
  // Each row is taken by value, so the new type and folio go into a copy and the collected source
  // stays as read.
  for (KVL02820 c : s.concepts) {
    if (c.KVL02823 == 0 || c.KVL02824.IsZero()) continue;
    c.KVL02821 = r.type;
    c.KVL02822 = folio;
    Put(*Access::KVL02820, VDOC, KVL02820::PKCONCEPTODOCTO, c);
  }
  if (s.waybill && !s.waybill->KVL02847.Blank()) {
    KVL02830 w = *s.waybill;
    w.KVL02831 = r.type;
    w.KVL02832 = folio;
    ApplyCrew(w, r);
    Put(*Access::KVL02830, CPOR, KVL02830::PKID_DOCUMENTO, w);
  }
  for (KVL02840 p : s.parties) {
    if (p.KVL02843.Blank()) continue;
    p.KVL02841 = r.type;
    p.KVL02842 = folio;
    Put(*Access::KVL02840, ENCA, KVL02840::PKENCABEZADO, p);
  }
  for (KVL02910 g : s.goods) {
    if (g.KVL02913 == 0) continue;
    g.KVL02911 = r.type;
    g.KVL02912 = folio;
    Put(*Access::KVL02910, DCPOR, KVL02910::PKDETALLE, g);
  }
}

// The party header of kind "Origen" of the consolidated client.
KVL02840 ClientHeader(const Request& r, ULONG folio) {
  // When the client is not found the buffer is cleared, so the header comes out blank instead of
  // carrying the data of whichever client was read last.
  if (!Fetch(KVL00100::PKCLAVE, r.client, r.clientKey)) Access::KVL00100->ClearBuffer();
  KVL02840 p{};
  p.KVL02841 = r.type;
  p.KVL02842 = folio;
  p.KVL02843 = "Origen";
  p.KVL02844 = CTE.KVL00102.View();
  p.KVL02845 = CTE.KVL00106.View();
  p.KVL02846 = CTE.KVL00107.View();
  p.KVL02847 = CTE.KVL00109;
  p.KVL02848 = CTE.KVL00110;
  p.KVL02849 = CTE.KVL00112;
  p.KVL02851 = CTE.KVL00113.View();
  p.KVL02853 = CTE.KVL00108.View();
  p.KVL02854 = CTE.KVL00128.View();
  p.KVL02855 = CTE.KVL00126;
  p.KVL02856 = CTE.KVL00127.View();
  p.KVL02860 = CTE.KVL00103.View();
  return p;
}

// The first source's header serves as the template, and sources must not be empty. Concepts are
// written as they are met, while the header, waybill and goods line are kept in memory until every
// source has been added.
void WriteSummary(const std::vector<Collected>& sources, const Request& r, ULONG folio) {
  const KVL02800& first = sources.front().header;
  KVL02800 h = first;
  h.KVL02801 = r.type;
  h.KVL02802 = folio;
  h.KVL02803 = r.client;
  h.KVL02803A = r.clientKey;
  h.KVL02805 = r.date;
  h.KVL02806 = r.date + (first.KVL02806 - first.KVL02805);
  h.KVL02807 = "";
  h.KVL02808 = 0;
  for (auto* d : {&h.KVL02813, &h.KVL02814, &h.KVL02815, &h.KVL02816, &h.KVL02817}) *d = Decimal<5, 2>();
  h.KVL02818 = h.KVL02819 = 0;
  h.KVL02820 = "";
  // Gives pointers to the seven amounts in a fixed order, so that position i means the same field
  // in both headers. They point into the argument, which must outlive the vector; hence the local
  // copy src below.
  auto amounts = [](KVL02800& x) {
    return std::vector<Decimal<11, 2>*>{&x.KVL02821, &x.KVL02822, &x.KVL02823, &x.KVL02824,
                                         &x.KVL02825, &x.KVL02826, &x.KVL02827};
  };
  // h began as a copy of the first source, which the loop adds again. Without this reset, sources
  // of 100 and 50 would give 250 instead of 150.
  for (Decimal<11, 2>* a : amounts(h)) *a = Decimal<11, 2>();
  ZeroTail(h);
  h.KVL02838 = r.user;
  std::optional<KVL02830> waybill;
  std::optional<KVL02910> goods;
  bool party = false;
  for (const Collected& s : sources) {
    KVL02800 src = s.header;
    const auto from = amounts(src);
    const auto to = amounts(h);
    for (std::size_t i = 0; i < to.size(); ++i) *to[i] += Number(*from[i]);
    for (const KVL02820& c : s.concepts) {
      if (c.KVL02823 == 0 || c.KVL02824.IsZero()) continue;
      KVL02820 row = c;
      row.KVL02821 = r.type;
      row.KVL02822 = folio;
      // A concept already written by an earlier source is found and added to: 100.00 and then
      // 50.00 leave one row with 150.00 in KVL02824. Its other fields stay those of the first
      // source that had it.
      Put<KVL02820>(*Access::KVL02820, VDOC, KVL02820::PKCONCEPTODOCTO, row, [&c](KVL02820& found) {
        found.KVL02824 += Number(c.KVL02824);
        found.KVL02825 += Number(c.KVL02825);
      });
    }
    if (s.waybill && !s.waybill->KVL02847.Blank()) {
      if (!waybill) {
        KVL02830 w{};
        w.KVL02831 = r.type;
        w.KVL02832 = folio;
        w.KVL02833 = r.client;
        w.KVL02833A = r.clientKey;
        w.KVL02838 = r.unit;
        w.KVL02843 = r.driver;
        w.KVL02844 = r.route;
        w.KVL02845 = s.waybill->KVL02845;
        w.KVL02846 = s.waybill->KVL02846;
        w.KVL02847 = "Remitente";
        waybill = w;
      } else {
        // Only KVL02846 accumulates; KVL02845 stays as the first usable waybill gave it.
        waybill->KVL02846 += Number(s.waybill->KVL02846);
      }
    }
    // Only the presence of a party with a kind counts here. The contents of the header come from
    // the client, not from the sources.
    for (const KVL02840& p : s.parties)
      if (!party && !p.KVL02843.Blank()) party = true;
    for (const KVL02910& g : s.goods) {
      if (g.KVL02913 == 0) continue;
      if (!goods) {
        KVL02910 line{};
        line.KVL02911 = r.type;
        line.KVL02912 = folio;
        line.KVL02913 = 1;
        line.KVL02914 = r.description;
        line.KVL02920 = g.KVL02920;
        goods = line;
      } else {
        goods->KVL02920 += Number(g.KVL02920);
      }
    }
  }
  Put(*Access::KVL02800, MDOC, KVL02800::PKDOCUMENTO, h);
  // Here merge replaces the row found instead of adding to it, because the value in memory is
  // already the full total. The goods line below does the same.
  if (waybill)
    Put<KVL02830>(*Access::KVL02830, CPOR, KVL02830::PKID_DOCUMENTO, *waybill,
                  [&](KVL02830& found) { found = *waybill; });
  if (party) Put(*Access::KVL02840, ENCA, KVL02840::PKENCABEZADO, ClientHeader(r, folio));
  if (goods)
    Put<KVL02910>(*Access::KVL02910, DCPOR, KVL02910::PKDETALLE, *goods, [&](KVL02910& found) { found = *goods; });
}

// The tables held by the transaction. Any table that a step of Generate writes must be listed
// here, or its rows would not be undone with the rest.
std::vector<FileManager*> Written() {
  return {Access::KVL02800, Access::KVL02810, Access::KVL02820, Access::KVL02830, Access::KVL02840,
          Access::KVL02910, Access::KVL02860, Access::KVL02100, Access::KVL02000};
}

CancelResult CancelByDocumentCancellation(const SourceCancel& c) {
#ifdef KVL_DOCUMENT_CANCELLATION
  const cancellation::Outcome o =
      CancelaDoctos(c.type, static_cast<LONG>(c.folio), c.backupType, static_cast<LONG>(c.backupFolio), c.movementType,
                    c.substitute, static_cast<LONG>(c.client), c.date, c.clientKey);
  return {o.kept, o.failure};
#else
  return {false, kCancelUnavailable};
#endif
}

// Guards the function kept by TheCancel, which returns a bare reference: hold this lock while
// reading or replacing it.
std::mutex cancel_mutex;
CancelSource& TheCancel() {
  static CancelSource cancel = CancelByDocumentCancellation;
  return cancel;
}

}  // namespace

std::string DocumentName(const std::string& type, ULONG folio) {
  return text::Left(type, 4) + Format(folio, "n_6");
}

std::string SourceTakenNotice(const std::string& type, ULONG folio) {
  return "El documento " + DocumentName(type, folio) + " ya fue consolidado o cancelado en otra estación ...";
}

const char* NoticeOf(Check check) {
  switch (check) {
    case Check::NothingChosen: return kNothingChosen;
    case Check::NeedsDescription: return kNeedsDescription;
    case Check::NeedsBackup: return kNeedsBackup;
    case Check::OutsideValidity: return kOutsideValidity;
    case Check::OutsideApproved: return kOutsideApproved;
    case Check::EarlierThanLast: return kEarlierThanLast;
    default: return nullptr;
  }
}

Check CheckRequest(const Request& r) {
  if (r.sources.empty()) return Check::NothingChosen;
  // Only the summary's goods line uses the description, so a single source does not need one.
  if (r.sources.size() > 1 && text::Clip(r.description).empty()) return Check::NeedsDescription;
  // With equal types CancelSources will cancel the sources, and each cancellation carries the
  // backup type.
  if (text::Clip(r.backupType).empty() && Same(r.type, r.sourceType)) return Check::NeedsBackup;
  const OpenTables open({Access::KVL02100});
  const std::optional<KVL02100> t = FetchType(r.type);
  // A type that is not found or not certified skips these three checks and passes.
  if (t && folios::IsCertified(*t)) {
    if (!folios::WithinValidity(*t, r.date)) return Check::OutsideValidity;
    if (!folios::WithinApprovedFolios(*t, r.folio)) return Check::OutsideApproved;
    // A KVL02130 of 0 means there is no earlier date to compare. With 1000 stored, a date of 999
    // is questioned and 1000 passes.
    if (t->KVL02130 != 0 && static_cast<LONG>(t->KVL02130) > r.date) return Check::EarlierThanLast;
  }
  return Check::Ok;
}

Outcome Generate(const Request& r, int waitSeconds) {
  Outcome o;
  o.type = text::Clipped(r.type);
  std::vector<FileManager*> tables = Written();
  // The clients are only read, so their table is opened with the others but stays out of the
  // transaction.
  tables.push_back(Access::KVL00100);
  const OpenTables open(tables);
  // A concept or line the database failed to read would be a document
  // short of it, its source marked as consolidated: nothing is written.
  const storage::FailureWatch reads;
  const std::vector<Collected> sources = LLENA(r);
  if (const storage::Error* e = reads.first()) {
    o.failure = kSourcesNotRead + e->text;
    return o;
  }
  if (sources.empty()) {
    o.failure = kNothingChosen;
    return o;
  }
  Transaction t(Written(), waitSeconds, false);
  if (!t.Begun()) {
    o.failure = kNotBegun;
    return o;
  }
  try {
    // The first free folio from the one asked for, kept under the type's
    // counter lock until the commit.
    SaveFailure locked;
    const std::optional<ULONG> free = folios::LockFreeFolio(text::Clipped(r.type), r.folio, locked);
    if (!free) throw Refused{locked.text.empty() ? std::string(kDocumentNotSaved) : locked.text};
    const ULONG folio = *free;
    // The range is tested again because the free folio can be higher than the one CheckRequest
    // saw: if 100 is the last approved folio and is taken, 101 must be refused.
    const std::optional<KVL02100> type = FetchType(r.type);
    if (type && folios::IsCertified(*type) && !folios::WithinApprovedFolios(*type, folio))
      throw Refused{kOutsideApproved};
    // Every source as stored now: still nobody's, then marked.
    for (const Collected& s : sources) {
      const std::string st = text::Clipped(s.header.KVL02801.View());
      // This fetch also loads the row that is marked below, so nothing may read KVL02800 between
      // the two. A source listed twice is refused as well, since the first pass has already marked
      // it.
      if (!Fetch(KVL02800::PKDOCUMENTO, st, s.header.KVL02802) || !MDOC.KVL02807.Blank() || MDOC.KVL02808 != 0 ||
          MDOC.KVL02831 != 0)
        throw Refused{SourceTakenNotice(st, s.header.KVL02802)};
      MDOC.KVL02807 = r.type;
      MDOC.KVL02808 = folio;
      Write(*Access::KVL02800, false);
    }
    if (r.sources.size() == 1)
      WriteCopy(sources.front(), r, folio);
    else
      WriteSummary(sources, r, folio);
    // Read once, so the invoice row and the counters carry the same time.
    const LONG now = Clock();
    // An existing row for this folio only has its time renewed. A new one starts from a cleared
    // buffer, so nothing of the last row read slips into it, and KVL02873 stays blank when the
    // type was not found.
    if (Fetch(KVL02860::PKID_DOCUMENTO, r.type, folio)) {
      FEDOC.KVL02863 = static_cast<ULONG>(now);
      Write(*Access::KVL02860, false);
    } else {
      Access::KVL02860->ClearBuffer();
      FEDOC.KVL02861 = r.type;
      FEDOC.KVL02862 = folio;
      FEDOC.KVL02863 = static_cast<ULONG>(now);
      FEDOC.KVL02873 = type ? type->KVL02161.View() : std::string_view();
      Write(*Access::KVL02860, true);
    }
    folios::SavedDocument saved;
    saved.type = text::Clipped(r.type);
    saved.folio = folio;
    saved.date = r.date;
    saved.time = now;
    saved.typeNotSaved = kTypeNotSaved;
    saved.settingsNotSaved = kSettingsNotSaved;
    SaveFailure failure;
    // The counters are raised before the commit, so a failure here also undoes the document and
    // the marks on its sources.
    if (!folios::RaiseFolioCounter(saved, failure)) throw Refused{ShownText(failure)};
    if (t.Commit() != Level::Benign) {
      o.failure = kDocumentNotSaved;
      return o;
    }
    o.kept = true;
    o.folio = folio;
    Fetch(KVL02800::PKDOCUMENTO, r.type, folio);  // the new document in the buffer
    return o;
  } catch (const Refused& refused) {
    t.Rollback();
    o.failure = refused.notice;
  } catch (const DecimalError&) {
    // A decimal operation that throws, in the summing for instance, is undone like a failed write
    // but reported with the general notice.
    t.Rollback();
    o.failure = kDocumentNotSaved;
  }
  return o;
}

void SetCancelSource(CancelSource cancel) {
  std::lock_guard lock(cancel_mutex);
  // An empty function restores the default cancellation, so a caller can undo its own replacement.
  TheCancel() = cancel ? std::move(cancel) : CancelSource(CancelByDocumentCancellation);
}

SourceCancel CancellationOf(const Source& source, const Request& r) {
  SourceCancel c;
  c.type = source.type;
  c.folio = source.folio;
  c.backupType = r.backupType;
  c.backupFolio = r.backupFolio;
  c.date = r.date;
  // Year and month must both match: sources of the 1st and the 31st of the same month take this
  // branch, while the last day of the month before takes the other.
  if (Year(source.date) == Year(r.date) && Month(source.date) == Month(r.date)) {
    const OpenTables open({Access::KVL02000});
    // Reads the first settings row. If there is none, the cleared buffer gives client 0 and a
    // blank key.
    Access::KVL02000->Set();
    if (Access::KVL02000->TryNext() != Level::Benign) Access::KVL02000->ClearBuffer();
    c.movementType = 0;
    c.client = CVTA.KVL02014;
    c.clientKey = text::Clipped(CVTA.KVL02014A.View());
  } else {
    c.movementType = 63;
  }
  return c;
}

std::vector<Cancelled> CancelSources(const Request& r) {
  std::vector<Cancelled> out;
  // With another type nothing is cancelled, and the empty list makes UncancelledNotice return "".
  if (!Same(r.type, r.sourceType)) return out;
  CancelSource cancel;
  {
    // The function is copied under the lock and called after its release, so a long cancellation
    // does not block SetCancelSource, nor would a call to it from inside the cancellation
    // deadlock.
    std::lock_guard lock(cancel_mutex);
    cancel = TheCancel();
  }
  for (const Source& s : r.sources) {
    Cancelled c;
    c.document = DocumentName(s.type, s.folio);
    // A cancellation that reports failure does not stop the loop: its reason is recorded and the
    // next source is tried.
    const CancelResult result = cancel(CancellationOf(s, r));
    c.kept = result.kept;
    c.failure = result.failure;
    out.push_back(std::move(c));
  }
  return out;
}

std::string UncancelledNotice(const std::vector<Cancelled>& cancelled) {
  std::string lines;
  // Each entry opens with "|", which breaks the line in a message, as in "|FA      12: " followed
  // by the reason. Cancelled sources add nothing, so an empty text means there is nothing to
  // report.
  for (const Cancelled& c : cancelled)
    if (!c.kept) lines += "|" + c.document + ": " + text::Clipped(c.failure);
  return lines.empty() ? std::string() : "No se cancelaron los documentos de origen:" + lines;
}

}  // namespace kvl::consolidation
