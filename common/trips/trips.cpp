/*
 * Keeps a trip, its lines, the waybills stamped with it and its office's counter in step. SaveTrip
 * runs the whole save in one transaction: TakeTripNumber settles a new trip's number, the header
 * is written from TVIA, and WriteTripSave raises the counter, frees and stamps waybills and lets
 * WriteLines match slots to stored lines. Records travel through shared buffers (TVIA, DVIA, TOFI,
 * MDOC), so a fetch replaces what its buffer held; lookups of other trips go through the aliases
 * AVIA and ADVIA to leave the edited records alone.
 */
#include "common/trips/trips.h"

#include <algorithm>
#include <optional>
#include <set>
#include <string>
#include <utility>

#include "runtime/abc/files/fetch.h"
#include "runtime/abc/files/transaction.h"
#include "runtime/core/picture.h"
#include "runtime/core/text.h"
#include "runtime/storage/read_together.h"
#include "tables/documents.h"
#include "tables/driver_catalogs.h"
#include "tables/traffic_aliases.h"
#include "tables/trips.h"

namespace kvl::trips {

namespace {

// Resets the whole failure first, so no file or error of an earlier step stays beside the new
// text. The constant false lets callers return the call itself.
bool Fail(SaveFailure& failure, const char* text) {
  failure = {};
  failure.text = text;
  failure.caption = kNotice;
  return false;
}

bool SameTrip(std::string_view office, ULONG trip, std::string_view otherOffice, ULONG otherTrip) {
  return trip == otherTrip && text::CompareClipped(office, otherOffice) == 0;
}

using Waybill = std::pair<std::string, ULONG>;

// Brings the type to one form, so "cp " and "CP" with the same folio make equal pairs; the set in
// WriteTripSave and the filter in StoredLines compare on that.
Waybill WaybillOf(std::string_view type, ULONG folio) { return {text::Upper(text::Clip(type)), folio}; }

// The trip's lines, or only those that carry the waybill only names.
std::vector<StoredLine> StoredLines(std::string_view office, ULONG trip, const Waybill* only = nullptr) {
  // Expects the line table in use: WriteLines and TripLines open it first, TripLinesAt leaves that
  // to its caller.
  std::vector<StoredLine> lines;
  FileManager& f = *Access::KVL03920;
  f.ClearBuffer();
  DVIA.KVL03921 = office;
  DVIA.KVL03922 = trip;
  if (f.SetAt(KVL03920::FKID_VIAJE) != Level::Benign) return lines;
  // The key keeps a trip's lines together, so the first line of another trip ends the scan. The
  // office is compared too, since two offices can have the same trip number.
  while (f.TryNext() == Level::Benign && DVIA.KVL03922 == trip && text::CompareClipped(DVIA.KVL03921.View(), office) == 0)
    if (!only || WaybillOf(DVIA.KVL03923.View(), DVIA.KVL03924) == *only) lines.push_back({DVIA, f.Position()});
  return lines;
}

bool IsLink(const KVL03920& line) { return text::CompareClipped(line.KVL03926.View(), kLink) == 0; }

// Fields not set here keep what the record holds: the stored values on a rewrite, cleared ones on
// a new line.
void Fill(KVL03920& line, const TripSlot& slot) {
  line.KVL03923 = slot.docType;
  line.KVL03924 = slot.folio;
  line.KVL03925 = slot.trailer;
  line.KVL03926 = slot.tripType;
  line.KVL03927 = slot.freight;
  line.KVL03928 = slot.commission;
  if (slot.more) slot.more(line);
}

// The stored line each slot to write takes (-1: a new line), the link
// trailer's by its trip type, the others in their order.
std::vector<int> Matches(const std::vector<StoredLine>& stored, const std::vector<TripSlot>& slots,
                         std::vector<bool>& kept) {
  // Stored lines Enlace, B, C give link = {0} and others = {1, 2}. Slots First and Link then match
  // 1 and 0, and C, left with kept false, is deleted by WriteLines.
  kept.assign(stored.size(), false);
  std::vector<int> link, others;
  for (std::size_t i = 0; i < stored.size(); ++i) (IsLink(stored[i].line) ? link : others).push_back(int(i));
  std::vector<int> match(slots.size(), -1);
  for (std::size_t s = 0; s < slots.size(); ++s) {
    int found = -1;
    switch (slots[s].kind) {
      case SlotKind::Link:
        if (!link.empty()) found = link.front();
        break;
      case SlotKind::First:
      case SlotKind::Single:
        if (!others.empty()) found = others[0];
        break;
      // The second trailer takes the second ordinary line even when no First slot is written; the
      // first ordinary line then stays unkept and is deleted. With fewer than two such lines the
      // slot gets a new one.
      case SlotKind::Second:
        if (others.size() > 1) found = others[1];
        break;
    }
    if (found >= 0) kept[std::size_t(found)] = true;
    match[s] = found;
  }
  return match;
}

bool WriteLines(std::string_view office, ULONG trip, const std::vector<TripSlot>& slots, SaveFailure& failure,
                const Waybill* only = nullptr) {
  FileManager& f = *Access::KVL03920;
  if (f.UseFile() != Level::Benign) return Fail(failure, kLinesNotSaved);
  // All lines are read before the first write, so the deletes and inserts below cannot disturb the
  // scan.
  const std::vector<StoredLine> stored = StoredLines(office, trip, only);
  std::vector<bool> kept;
  const std::vector<int> match = Matches(stored, slots, kept);
  for (std::size_t i = 0; i < stored.size(); ++i) {
    if (kept[i]) continue;
    if (f.TryReget(stored[i].position) != Level::Benign || f.TryDelete() != Level::Benign)
      return Fail(failure, kLinesNotSaved);
  }
  for (std::size_t s = 0; s < slots.size(); ++s) {
    if (match[s] >= 0) {
      // Reads the record back into DVIA before Fill changes it, which is what preserves the fields
      // no slot sets.
      if (f.TryReget(stored[std::size_t(match[s])].position) != Level::Benign) return Fail(failure, kLinesNotSaved);
      Fill(DVIA, slots[s]);
      if (f.TryUpdate() != Level::Benign) return Fail(failure, kLinesNotSaved);
    } else {
      // Clears what the previous line left in DVIA, so none of its values reach the new one.
      f.ClearBuffer();
      DVIA.KVL03921 = office;
      DVIA.KVL03922 = trip;
      Fill(DVIA, slots[s]);
      if (f.TryInsert() != Level::Benign) return Fail(failure, kLinesNotSaved);
    }
  }
  return true;
}

// On success the trip found stays in AVIA, and TerminateTrip relies on that. A table that cannot
// be opened counts as not stored.
bool TripStored(std::string_view office, ULONG trip) {
  FileManager& trips = *Access::KVL13910;
  if (trips.UseFile() != Level::Benign) return false;
  trips.ClearBuffer();
  AVIA.KVL03911 = office;
  AVIA.KVL03912 = trip;
  return trips.TryFetch(KVL03910::PKVIAJE) == Level::Benign;
}

}  // namespace

ULONG ProposedTripNumber(ULONG counter) { return counter + 1; }

ULONG OfficeCounter(std::string_view office, OfficeCounterField counter) {
  FileManager& offices = *Access::KVL03810;
  if (offices.UseFile() != Level::Benign) return 0;
  if (!Fetch(KVL03810::PKID_OFICINA, office)) return 0;
  return TOFI.*counter;
}

bool RaiseOfficeCounter(std::string_view office, OfficeCounterField counter, ULONG number, SaveFailure& failure) {
  FileManager& offices = *Access::KVL03810;
  if (offices.UseFile() != Level::Benign) return Fail(failure, kOfficeNotSaved);
  if (!Fetch(KVL03810::PKID_OFICINA, office)) return true;
  // With the counter at 120, saving trip 121 stores 121, while saving trip 95 writes nothing and
  // still succeeds.
  if (number <= TOFI.*counter) return true;
  TOFI.*counter = number;
  if (offices.TryUpdate() != Level::Benign) return Fail(failure, kOfficeNotSaved);
  return true;
}

ULONG OfficeTripCounter(std::string_view office) { return OfficeCounter(office, &KVL03810::KVL03813); }

std::optional<ULONG> TakenTripNumberReplacement(std::string_view office, ULONG number) {
  FileManager& trips = *Access::KVL13910;
  if (trips.UseFile() != Level::Benign) return std::nullopt;
  // Both reads under one read lock of the database.
  storage::Table* const table[] = {&trips.File()};
  const storage::ReadTogether together(table);
  if (!TripStored(office, number)) return std::nullopt;
  // The highest number of the office, read from the key's index at once.
  AVIA.KVL03911 = office;
  // The 1 holds the key's first part, the office set in AVIA, fixed. Number 42 taken and 57 the
  // office's highest gives 58; if the highest cannot be read, the answer is 43.
  std::int64_t highest = number;
  if (!trips.File().highest(KVL03910::PKVIAJE, 1, highest)) highest = number;
  return static_cast<ULONG>(std::max<std::int64_t>(highest, number) + 1);
}

std::string TakenTripNumberNotice(std::string_view office, ULONG number, ULONG replacement) {
  const std::string code = text::Left(office, 4);
  return "El folio ya está registrado:  " + code + Format(number, "n_6") + "| Folio Nuevo:         " + code +
         Format(replacement, "n_6");
}

bool RaiseTripCounter(std::string_view office, ULONG number, SaveFailure& failure) {
  return RaiseOfficeCounter(office, &KVL03810::KVL03813, number, failure);
}

ULONG HighestArrivalOdometer(ULONG unit) {
  FileManager& trips = *Access::KVL13910;
  if (unit == 0 || trips.UseFile() != Level::Benign) return 0;
  trips.ClearBuffer();
  AVIA.KVL03918 = unit;
  // The highest reading may sit on any of the unit's trips, so all of them are read.
  ULONG highest = 0;
  if (trips.SetAt(KVL03910::FKID_UNIDAD) != Level::Benign) return 0;
  while (trips.TryNext() == Level::Benign && AVIA.KVL03918 == unit) highest = std::max(highest, AVIA.KVL03921);
  return highest;
}

std::vector<StoredLine> TripLinesAt(std::string_view office, ULONG trip) { return StoredLines(office, trip); }

std::vector<KVL03920> TripLines(std::string_view office, ULONG trip) {
  std::vector<KVL03920> lines;
  if (Access::KVL03920->UseFile() != Level::Benign) return lines;
  for (StoredLine& s : StoredLines(office, trip)) lines.push_back(s.line);
  return lines;
}

// With trailers, lines A, Enlace, B, C fill first with A, link with Enlace and second with B; C
// goes nowhere.
SlotLines SlotsOfLines(const std::vector<KVL03920>& lines, bool trailers) {
  SlotLines slots;
  for (const KVL03920& line : lines) {
    if (!trailers) {
      slots.single = line;
    } else if (IsLink(line)) {
      if (!slots.link) slots.link = line;
    } else if (!slots.first) {
      slots.first = line;
    } else if (!slots.second) {
      slots.second = line;
    }
  }
  return slots;
}

std::vector<TripSlot> SlotsToWrite(bool trailers, const TripSlot& first, const TripSlot& second,
                                   const TripSlot& link, const TripSlot& single) {
  std::vector<TripSlot> slots;
  auto add = [&](const TripSlot& slot, SlotKind kind) {
    // The kind comes from the slot's place in the call, whatever the caller had set in it.
    slots.push_back(slot);
    slots.back().kind = kind;
  };
  if (!trailers) {
    add(single, SlotKind::Single);
    slots.back().trailer = 0;
    return slots;
  }
  if (first.trailer != 0) add(first, SlotKind::First);
  if (second.trailer != 0) add(second, SlotKind::Second);
  if (link.trailer != 0) {
    // The link line carries no waybill: with folio 0, WriteTripSave neither stamps nor checks it.
    // Its trip type must be kLink, because IsLink finds the line by it at the next save.
    add(link, SlotKind::Link);
    TripSlot& l = slots.back();
    l.docType.clear();
    l.folio = 0;
    l.tripType = kLink;
    l.freight = 0;
    l.commission = 0;
  }
  return slots;
}

Decimal<11, 2> FreightInPesos(const Number& subtotal, const Number& rate) {
  // Rounded once, after the product: 100.00 at 17.2558 gives 1725.58. A rate of 0 leaves the
  // subtotal as it is.
  return Decimal<11, 2>(Round(rate.IsZero() ? subtotal : subtotal * rate, 2));
}

bool WriteWaybillLines(std::string_view office, ULONG trip, std::string_view type, ULONG folio,
                       const std::vector<TripSlot>& slots, SaveFailure& failure) {
  const Waybill w = WaybillOf(type, folio);
  // Lines of other waybills never enter the match, so they cannot be deleted as unkept.
  return WriteLines(office, trip, slots, failure, &w);
}

std::optional<TripKey> WaybillHolder(std::string_view type, ULONG folio, std::string_view office, ULONG trip) {
  // Folio 0 means no waybill; searching for it would find lines that merely have none.
  if (folio == 0) return std::nullopt;
  FileManager& lines = *Access::KVL03990;
  if (lines.UseFile() == Level::Benign) {
    lines.ClearBuffer();
    ADVIA.KVL03923 = type;
    ADVIA.KVL03924 = folio;
    // Walks the lines of this waybill and passes over those of the asking trip, so a trip can be
    // saved again with its own waybill.
    if (lines.SetAt(KVL03920::FKID_CARTAPORTE) == Level::Benign)
      while (lines.TryNext() == Level::Benign && ADVIA.KVL03924 == folio &&
             text::CompareClipped(ADVIA.KVL03923.View(), type) == 0)
        if (!SameTrip(office, trip, ADVIA.KVL03921.View(), ADVIA.KVL03922))
          return TripKey{std::string(text::Clip(ADVIA.KVL03921.View())), ADVIA.KVL03922};
  }
  const Waybill w = WaybillOf(type, folio);
  if (Access::KVL02800->UseFile() != Level::Benign || !Fetch(KVL02800::PKDOCUMENTO, w.first, w.second))
    return std::nullopt;
  const std::string stampOffice(text::Clip(MDOC.KVL02833.View()));
  const ULONG stampTrip = MDOC.KVL02834;
  // A blank office with number 0 is a free document, and a stamp of the asking trip is no
  // obstacle.
  if ((stampOffice.empty() && stampTrip == 0) || SameTrip(office, trip, stampOffice, stampTrip)) return std::nullopt;
  // A stamp naming a trip that is not stored holds nothing, so the waybill can be taken over.
  if (!TripStored(stampOffice, stampTrip)) return std::nullopt;
  return TripKey{stampOffice, stampTrip};
}

std::string WaybillHeldNotice(const TripKey& holder) {
  return "La Carta Porte esta asignada al viaje " + std::string(text::Clip(holder.office)) +
         Format(holder.trip, "n_6") + " . . . ";
}

std::vector<FileManager*> TripSaveFiles() {
  return {Access::KVL03810, Access::KVL02800, Access::KVL03920, Access::KVL03990, Access::KVL13910};
}

bool WriteTripSave(const TripSave& save, SaveFailure& failure) {
  // The key is copied out of TVIA, which must still hold the trip just written.
  const std::string office(text::Clip(TVIA.KVL03911.View()));
  const ULONG trip = TVIA.KVL03912;
  if (save.inserting && !RaiseTripCounter(office, trip, failure)) return false;
  if (Access::KVL02800->UseFile() != Level::Benign) return Fail(failure, kDocumentNotSaved);

  // Being a set, it gives one check and one stamp to a waybill carried by two slots, in order of
  // type and folio.
  std::set<Waybill> carried;
  for (const TripSlot& s : save.lines)
    if (s.folio != 0) carried.insert(WaybillOf(s.docType, s.folio));
  // Waybills the trip no longer carries, freed when their stamp is still its.
  for (const KVL03920& line : TripLines(office, trip)) {
    // These are still the lines from before the save, because WriteLines runs last; after it, the
    // dropped waybills could no longer be found here.
    if (line.KVL03924 == 0) continue;
    const Waybill w = WaybillOf(line.KVL03923.View(), line.KVL03924);
    if (carried.count(w) || !Fetch(KVL02800::PKDOCUMENTO, w.first, w.second)) continue;
    if (!SameTrip(office, trip, MDOC.KVL02833.View(), MDOC.KVL02834)) continue;
    MDOC.KVL02833 = "";
    MDOC.KVL02834 = 0;
    if (Access::KVL02800->TryUpdate() != Level::Benign) return Fail(failure, kDocumentNotSaved);
  }
  // Stamps, each waybill once: single, first, second.
  for (const Waybill& w : carried) {
    // Waybills earlier in the set may already be stamped when this one is refused, so the caller's
    // rollback has to undo those as well.
    if (std::optional<TripKey> holder = WaybillHolder(w.first, w.second, office, trip)) {
      failure = {};
      failure.text = WaybillHeldNotice(*holder);
      failure.caption = kNotice;
      return false;
    }
    // A waybill without a stored document gets no stamp, but its line is still written.
    if (!Fetch(KVL02800::PKDOCUMENTO, w.first, w.second)) continue;
    if (SameTrip(office, trip, MDOC.KVL02833.View(), MDOC.KVL02834)) continue;
    MDOC.KVL02833 = office;
    MDOC.KVL02834 = trip;
    if (Access::KVL02800->TryUpdate() != Level::Benign) return Fail(failure, kDocumentNotSaved);
  }
  return WriteLines(office, trip, save.lines, failure);
}

namespace {

// The number of the new trip in TVIA, taken under its office's counter lock.
bool TakeTripNumber(const TripSave& save, SaveFailure& failure) {
  const std::string office(text::Clip(TVIA.KVL03911.View()));
  const ULONG number = TVIA.KVL03912;
  FileManager& offices = *Access::KVL03810;
  if (offices.UseFile() != Level::Benign) return Fail(failure, kOfficeNotSaved);
  if (Fetch(KVL03810::PKID_OFICINA, office) && !SaveLock(offices, failure)) return false;
  const std::optional<ULONG> replacement = TakenTripNumberReplacement(office, number);
  if (!replacement) return true;
  // Compared before the offer is overwritten. Offered 121, stored meanwhile as the highest: TVIA
  // takes 122 and the save goes on. Typed 50, taken, with 121 the highest: the save is refused,
  // but 122 becomes the offer, so saving again with it counts as offered.
  const bool offered = save.offeredNumber != nullptr && *save.offeredNumber == number;
  if (save.offeredNumber != nullptr) *save.offeredNumber = *replacement;
  TVIA.KVL03912 = *replacement;
  if (offered) return true;
  failure = {};
  failure.text = TakenTripNumberNotice(TVIA.KVL03911.View(), number, *replacement);
  failure.caption = kNotice;
  return false;
}

}  // namespace

bool SaveTrip(const TripSave& save, SaveFailure& failure, const std::function<bool(SaveFailure&)>& writeHeader) {
  std::vector<FileManager*> files = TripSaveFiles();
  files.insert(files.begin(), Access::KVL03910);
  Transaction t(files, Transaction::kDefaultSeconds, false);
  if (!t.Begun()) {
    failure = {};
    failure.file = t.FailedFile() ? t.FailedFile() : Access::KVL03910;
    failure.error = t.Failure();
    return false;
  }
  if (save.inserting && !TakeTripNumber(save, failure)) {
    // The rollback covers the tables only: the replacement number stays in TVIA and in
    // offeredNumber for the next try.
    t.Rollback();
    return false;
  }
  bool written = false;
  if (writeHeader) {
    written = writeHeader(failure);
  } else {
    FileManager& trips = *Access::KVL03910;
    bool stored = false;
    if (!save.inserting) {
      // The fetch finds the stored record but loads it over TVIA, so the typed values are put
      // aside and set back before the write.
      const KVL03910 typed = TVIA;
      stored = trips.TryFetch(KVL03910::PKVIAJE) == Level::Benign;
      TVIA = typed;
    }
    written = SaveWrite(trips, stored, failure);
  }
  // The header goes first, and WriteTripSave takes office and number from TVIA, so a writeHeader
  // must leave them there.
  if (!written || !WriteTripSave(save, failure)) {
    t.Rollback();
    return false;
  }
  if (t.Commit() != Level::Benign) {
    failure = {};
    failure.file = Access::KVL03910;
    failure.error = t.Failure();
    failure.reported = true;
    return false;
  }
  return true;
}

bool TerminateTrip(std::string_view office, ULONG trip, SaveFailure& failure) {
  FileManager& trips = *Access::KVL13910;
  // Besides checking, this loads the trip into AVIA, so the update below changes the flag and
  // writes the other fields back as stored.
  if (!TripStored(office, trip)) return Fail(failure, kTripNotSaved);
  AVIA.KVL03927 = 1;
  if (trips.TryUpdate() != Level::Benign) return Fail(failure, kTripNotSaved);
  return true;
}

}  // namespace kvl::trips
