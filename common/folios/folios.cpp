/*
 * Chooses the folio of a new document and keeps the counters behind it. A window offers NextFolio;
 * the save then calls LockFolioCounter or LockFreeFolio, stores the document and calls
 * RaiseFolioCounter, all in one transaction of the caller. These steps share the thread's record
 * buffers: TDOC holds the document type, CVTA the sales settings and AMDOC the alias of the
 * documents. Failures come back as false or nothing with the details in SaveFailure, and undoing
 * the transaction is left to the caller.
 */
#include "common/folios/folios.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "runtime/abc/files/fetch.h"
#include "runtime/core/picture.h"
#include "runtime/core/text.h"
#include "runtime/storage/read_together.h"
#include "tables/documents.h"
#include "tables/sales.h"
#include "tables/traffic_aliases.h"

namespace kvl::folios {

// The text is taken by value, so a caller may pass failure.text itself although failure is cleared
// first. NoteReason comes last because the clearing would wipe what it adds.
bool Notice(SaveFailure& failure, std::string text) {
  failure = {};
  failure.text = std::move(text);
  failure.caption = kNotice;
  NoteReason(failure);
  return false;
}

bool UsesGeneralCounter(const KVL02100& type) { return type.KVL02104 != 0; }

ULONG NextFolio(const KVL02100& type, ULONG generalCounter) {
  return (UsesGeneralCounter(type) ? generalCounter : type.KVL02105) + 1;
}

bool IsCertified(const KVL02100& type) { return !type.KVL02121.Blank(); }

// Compared in 64 bits because the date is signed and the limits are not: a negative date stays
// below a lower limit instead of turning into a huge number.
bool WithinValidity(const KVL02100& type, LONG date) {
  const std::int64_t day = date;
  if (type.KVL02126 != 0 && day < static_cast<std::int64_t>(type.KVL02126)) return false;
  return type.KVL02127 == 0 || day <= static_cast<std::int64_t>(type.KVL02127);
}

bool WithinApprovedFolios(const KVL02100& type, ULONG folio) {
  return folio >= type.KVL02128 && folio <= type.KVL02129;
}

// With an approved range of 101 to 200, a counter at 100 gives folio 101 and passes, while a
// counter at 200 gives 201 and is refused.
bool ValidForNewDocument(const KVL02100& type, LONG date, ULONG generalCounter) {
  if (!IsCertified(type)) return true;
  return WithinValidity(type, date) && WithinApprovedFolios(type, NextFolio(type, generalCounter));
}

std::vector<std::string> ValidDocumentTypes(LONG date, ULONG generalCounter) {
  std::vector<std::string> codes;
  FileManager& types = *Access::KVL02100;
  if (types.UseFile() != Level::Benign) return codes;
  storage::Table* all = types.Scratch();
  if (all == nullptr || !all->set(&KVL02100::PKID_TIPODOCTO)) return codes;
  while (all->next()) {
    const auto& type = *static_cast<const KVL02100*>(all->record());
    // The code is copied out because the next record read replaces the buffer that type refers to.
    if (ValidForNewDocument(type, date, generalCounter)) codes.emplace_back(type.KVL02101.Clip());
  }
  return codes;
}

std::optional<ULONG> TakenFolioReplacement(std::string_view type, ULONG folio) {
  FileManager& stored = *Access::KVL02850;
  if (stored.UseFile() != Level::Benign) return std::nullopt;
  // Both reads under one read lock of the database.
  storage::Table* const table[] = {&stored.File()};
  const storage::ReadTogether together(table);
  stored.ClearBuffer();
  AMDOC.KVL02801 = type;
  AMDOC.KVL02802 = folio;
  if (stored.TryFetch(KVL02800::PKDOCUMENTO) != Level::Benign) return std::nullopt;
  // The highest folio of the type, read from the key's index at once.
  std::int64_t highest = folio;
  if (!stored.File().highest(KVL02800::PKDOCUMENTO, 1, highest)) highest = folio;
  // If folio 120 is taken and the highest stored is 135, the answer is 136. Should the highest not
  // be readable, folio itself stands in and the answer is 121.
  return static_cast<ULONG>(std::max<std::int64_t>(highest, folio) + 1);
}

bool LockFolioCounter(std::string_view type, ULONG folio, std::optional<ULONG>& replacement, SaveFailure& failure) {
  replacement.reset();
  FileManager& types = *Access::KVL02100;
  if (types.UseFile() != Level::Benign) {
    failure = {};
    failure.file = &types;
    failure.op = FileManager::Op::Open;
    failure.error = types.File().error();
    return false;
  }
  if (Fetch(KVL02100::PKID_TIPODOCTO, type)) {
    FileManager& settings = *Access::KVL02000;
    bool general = false;
    if (UsesGeneralCounter(TDOC) && settings.UseFile() == Level::Benign) {
      settings.Set();
      general = settings.TryNext() == Level::Benign;
    }
    // Without a settings record yet, the type's own row stands for it.
    if (!SaveLock(general ? settings : types, failure)) return false;
  }
  // Read after the lock is taken: checked earlier, a folio could still be taken by another station
  // between the check and the lock.
  replacement = TakenFolioReplacement(type, folio);
  return true;
}

// Walks up one folio at a time and so fills gaps. With 12, 13 and 15 stored, a request for 12
// gives 14, where TakenFolioReplacement would give 16.
std::optional<ULONG> LockFreeFolio(std::string_view type, ULONG folio, SaveFailure& failure) {
  std::optional<ULONG> replacement;  // the stored documents are read below, from folio on
  if (!LockFolioCounter(type, folio, replacement, failure)) {
    if (failure.text.empty()) failure.text = failure.error.text;
    return std::nullopt;
  }
  FileManager& docs = *Access::KVL02800;
  storage::Table* stored = docs.UseFile() == Level::Benign ? docs.Scratch() : nullptr;
  if (stored == nullptr) {
    failure = {};
    failure.file = &docs;
    failure.op = FileManager::Op::Open;
    failure.error = docs.File().error();
    failure.text = failure.error.text;
    return std::nullopt;
  }
  auto& key = *static_cast<KVL02800*>(stored->record());
  for (;; ++folio) {
    key = KVL02800();
    key.KVL02801 = type;
    key.KVL02802 = folio;
    if (stored->get(KVL02800::PKDOCUMENTO)) continue;
    // Just NotFound proves the folio free; any other error ends the search, so that an unreadable
    // document is not mistaken for a free folio.
    if (stored->error().code == storage::ErrorCode::NotFound) return folio;
    failure = {};
    failure.file = &docs;
    failure.op = FileManager::Op::Read;
    failure.error = stored->error();
    failure.text = failure.error.text;
    return std::nullopt;
  }
}

std::string TakenFolioNotice(std::string_view type, ULONG folio, ULONG replacement) {
  const std::string code = text::Left(type, 4);
  return "El folio ya está registrado:  " + code + Format(folio, "n_6") + "| Folio Nuevo:         " + code +
         Format(replacement, "n_6");
}

// With the last document on day 80000 at time 500, one of the same day at 300 changes nothing. One
// of day 79999 at 700 raises the time to 700 only with earlierKeepsLaterTime, and the day stays
// 80000.
void StampLastDocument(KVL02100& type, LONG date, LONG time, bool earlierKeepsLaterTime) {
  const std::int64_t last = type.KVL02130;
  if (date > last) {
    type.KVL02130 = static_cast<ULONG>(date);
    type.KVL02131 = static_cast<ULONG>(time);
  } else if (date == last || earlierKeepsLaterTime) {
    type.KVL02131 = std::max<ULONG>(type.KVL02131, static_cast<ULONG>(time));
  }
}

namespace {

// Unlike Notice, it leaves the other members of failure as they are and sets just text and
// caption.
bool CounterNotSaved(SaveFailure& failure, const char* notice = kCounterNotSaved) {
  failure.text = notice;
  failure.caption = kNotice;
  return false;
}

// The general counter as stored now, raised to folio; a missing settings
// record is added with it.
bool RaiseGeneralCounter(ULONG folio) {
  FileManager& settings = *Access::KVL02000;
  if (settings.UseFile() != Level::Benign) return false;
  settings.Set();
  if (settings.TryNext() != Level::Benign) {
    if (settings.PrimeRecord() != Level::Benign) return false;
    CVTA.KVL02015 = folio;
    return settings.TryInsert() == Level::Benign;
  }
  if (folio <= CVTA.KVL02015) return true;
  CVTA.KVL02015 = folio;
  return settings.TryUpdate() == Level::Benign;
}

}  // namespace

// The fetch replaces whatever TDOC held, so changes a caller made there and did not store are
// lost. The stamp is set before the one update of the type, which is why that update also runs
// when the general counter is used.
bool RaiseFolioCounter(const SavedDocument& saved, SaveFailure& failure) {
  FileManager& types = *Access::KVL02100;
  if (types.UseFile() != Level::Benign) return CounterNotSaved(failure, saved.typeNotSaved);
  if (!Fetch(KVL02100::PKID_TIPODOCTO, saved.type)) return true;
  if (saved.stampLast) StampLastDocument(TDOC, saved.date, saved.time, saved.earlierKeepsLaterTime);
  if (UsesGeneralCounter(TDOC)) {
    if (!RaiseGeneralCounter(saved.folio)) return CounterNotSaved(failure, saved.settingsNotSaved);
  } else {
    // A folio of 45 saved while the counter stands at 50 leaves it at 50.
    TDOC.KVL02105 = std::max(TDOC.KVL02105, saved.folio);
  }
  if (types.TryUpdate() != Level::Benign) return CounterNotSaved(failure, saved.typeNotSaved);
  return true;
}

}  // namespace kvl::folios
