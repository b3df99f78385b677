// The fuel note's rules without a window: amounts, the unit's readings, the
// duplicate note and the save with its follow-up writes.
#include <string>

#include "runtime/abc/files/fetch.h"
#include "runtime/abc/files/file_manager.h"
#include "runtime/core/picture.h"
#include "runtime/core/text.h"
#include "tables/driver_catalogs.h"
#include "tables/traffic_aliases.h"
#include "tables/traffic_catalogs.h"
#include "tables/units.h"
#include "traffic/fuel/fuel_note.h"
#include "traffic/fuel/fuel_note_document.h"
#include "traffic/movements/movements.h"
#include "traffic/settings.h"

namespace kvl::fuel {

namespace {

// A result stored with its field's places; one too wide leaves the field.
template <int D, int P>
void Put(Decimal<D, P>& field, const Number& value) {
  (void)field.Assign(value);
}

// A zero divisor gives zero, so a note still without litres or price gets a zero result instead of
// a failed division.
Number Divided(const Number& a, const Number& b) { return b.IsZero() ? Number() : a / b; }

// The rate is a whole percentage: 16 gives 1.16.
Number OnePlus(long rate) { return Number(1) + Number(rate) / Number(100); }

// Works from the litres already stored in the note, so callers settle those first.
void IepsOfLitres(KVL03940& n, const PerLitre& perLitre) { Put(n.KVL03965, Number(perLitre) * Number(n.KVL03945)); }

// Each stored note of the unit, in the unit key's order, with its position.
template <class F>
void EachNoteOfUnit(ULONG unit, F each) {
  // The walk runs on the shared ACVIA buffer, where the callback reads the current note, so the
  // callback must neither move this file nor change the unit there. The walk ends at the first
  // note of another unit. If the file can't be opened or positioned, the callback is not called
  // and the caller keeps its starting values.
  FileManager& notes = *Access::KVL13940;
  if (notes.UseFile() != Level::Benign) return;
  notes.ClearBuffer();
  ACVIA.KVL03956 = unit;
  if (notes.SetAt(KVL03940::FKID_UNIDAD) != Level::Benign) return;
  while (notes.TryNext() == Level::Benign && ACVIA.KVL03956 == unit) each(notes.Position());
}

}  // namespace

// Takes the IEPS out of the total before dividing by the rate. The VAT is what remains after the
// net amount as stored, so any rounding falls on the VAT and the three parts still add up to the
// total. A total of 1000 with 72 of IEPS at 16 leaves 928, split into 800 and 128.
void TaxSplit(KVL03940& n, long rate) {
  const Number taxed = Number(n.KVL03959) - Number(n.KVL03965);
  Put(n.KVL03947, Divided(taxed, OnePlus(rate)));
  Put(n.KVL03958, taxed - Number(n.KVL03947));
}

// The total entered is kept and one other value gives way: the price when there are litres,
// otherwise the litres. 500 over 20 litres makes the price 25.
void TotalTaken(KVL03940& n, const PerLitre& iepsPerLitre, long rate) {
  if (!n.KVL03945.IsZero())
    Put(n.KVL03946, Divided(n.KVL03959, n.KVL03945));
  else
    Put(n.KVL03945, Divided(n.KVL03959, n.KVL03946));
  // The IEPS depends on the litres just settled, and the split depends on the IEPS, so this order
  // matters.
  IepsOfLitres(n, iepsPerLitre);
  TaxSplit(n, rate);
}

// A total already present wins and the price is recomputed from it; only a zero total is built
// from litres times price.
void LitresTaken(KVL03940& n, const PerLitre& iepsPerLitre, long rate) {
  if (!n.KVL03959.IsZero())
    Put(n.KVL03946, Divided(n.KVL03959, n.KVL03945));
  else
    Put(n.KVL03959, Number(n.KVL03945) * Number(n.KVL03946));
  IepsOfLitres(n, iepsPerLitre);
  TaxSplit(n, rate);
}

void PriceTaken(KVL03940& n) { Put(n.KVL03959, Number(n.KVL03945) * Number(n.KVL03946)); }

// The reverse of IepsOfLitres: the IEPS amount was entered, so the rate per litre is derived from
// it, 72 over 20 litres giving 3.6. The note gets only the new split; the rate goes back to the
// caller. Zero litres return zero.
PerLitre IepsTaken(KVL03940& n, long rate) {
  PerLitre perLitre;
  Put(perLitre, Divided(n.KVL03965, n.KVL03945));
  TaxSplit(n, rate);
  return perLitre;
}

void RateTaken(KVL03940& n, long rate) {
  Put(n.KVL03947, Divided(n.KVL03959, OnePlus(rate)));
  Put(n.KVL03958, Number(n.KVL03959) - Number(n.KVL03947));
}

void VatTaken(KVL03940& n) { Put(n.KVL03958, Number(n.KVL03959) - Number(n.KVL03947)); }

// Distance between the two readings over the litres: from 10000 to 10500 on 100 litres is 5.
void YieldTaken(KVL03940& n) {
  Put(n.KVL03950, Divided(Number(n.KVL03949) - Number(n.KVL03948), n.KVL03945));
}

// Takes the reading of the latest note dated on or before the date, leaving out the note being
// edited. Among notes of the same date the last one in key order wins. Zero means there is none.
Number PreviousReading(ULONG unit, ULONG date, std::int64_t ownPosition) {
  Number reading;
  ULONG latest = 0;
  bool found = false;
  EachNoteOfUnit(unit, [&](std::int64_t position) {
    if (position == ownPosition || ACVIA.KVL03955 > date) return;
    if (found && ACVIA.KVL03955 < latest) return;
    found = true;
    latest = ACVIA.KVL03955;
    reading = ACVIA.KVL03949;
  });
  return reading;
}

// Finds the earliest note dated on or after the date, other than the note itself; on equal dates
// the first in key order is kept. It returns a position, with 0 for none, and leaves ACVIA on
// whatever record the walk ended at.
std::int64_t FollowingNote(ULONG unit, ULONG date, std::int64_t ownPosition) {
  std::int64_t following = 0;
  ULONG earliest = 0;
  EachNoteOfUnit(unit, [&](std::int64_t position) {
    if (position == ownPosition || ACVIA.KVL03955 < date) return;
    if (following != 0 && ACVIA.KVL03955 >= earliest) return;
    following = position;
    earliest = ACVIA.KVL03955;
  });
  return following;
}

std::string DuplicateRefusal(const KVL03940& note, std::int64_t ownPosition) {
  FileManager& notes = *Access::KVL13940;
  if (notes.UseFile() != Level::Benign) return {};
  notes.ClearBuffer();
  ACVIA.KVL03951 = note.KVL03951;
  ACVIA.KVL03952 = note.KVL03952;
  ACVIA.KVL03953 = note.KVL03953;
  ACVIA.KVL03954 = note.KVL03954;
  // Equal keys lie together in this order, so the first record that differs in any of the four
  // parts ends the search.
  if (notes.SetAt(KVL03940::PKNOTA) != Level::Benign) return {};
  while (notes.TryNext() == Level::Benign) {
    if (ACVIA.KVL03951 != note.KVL03951 || ACVIA.KVL03954 != note.KVL03954 ||
        text::CompareClipped(ACVIA.KVL03952.View(), note.KVL03952.View()) != 0 ||
        text::CompareClipped(ACVIA.KVL03953.View(), note.KVL03953.View()) != 0)
      break;
    // A note being changed matches its own key and must not count as its own duplicate.
    if (notes.Position() == ownPosition) continue;
    return "La nota ya esta registrada el día " +
           Format(Number(static_cast<std::int64_t>(ACVIA.KVL03955)), Picture::Of("d06")) + " ...";
  }
  return {};
}

// A note without a trip is not checked. With no end date only the trip's start date passes;
// otherwise both ends are included, so a trip from day 100 to day 105 accepts 100 and 105 but not
// 106.
std::string DateRefusal(const KVL03940& note, const KVL03910& trip) {
  if (note.KVL03942 == 0) return {};
  const LONG date = static_cast<LONG>(note.KVL03955);
  const bool wrong = date < trip.KVL03915 || (trip.KVL03916 == 0 && date > trip.KVL03915) ||
                     (trip.KVL03916 != 0 && date > trip.KVL03916);
  return wrong ? movements::kWrongDate : std::string();
}

FuelSettings ReadFuelSettings() {
  FuelSettings s;
  if (Access::KVL03000->UseFile() != Level::Benign || !ReadTrafficSettings()) return s;
  s.requiresReceipt = CTRA.KVL03025 != 0;
  s.lastInternalFolio = CTRA.KVL03026;
  return s;
}

// The litres mark a voucher as filled. Within writes them there, so a voucher used by one note is
// refused to the next.
std::string VoucherRefusal(const KVL43940& v) {
  if (v.KVL43957 != 0) return "El vale está  cancelado  ...";
  if (!v.KVL43955.IsZero()) return "El vale está  surtido  ...";
  return {};
}

// --- The save --------------------------------------------------------------------

FuelNoteDocument::FuelNoteDocument() : tables_(Relate::KVL03940) {
  // The hooks below capture this object, so they act on the members of this very instance.
  tables_.further = {Access::KVL03000, Access::KVL03210, Access::KVL13940, Access::KVL03830, Access::KVL43940};
  tables_.before = [this](SaveFailure& failure) { return Before(failure); };
  tables_.within = [this](SaveFailure& failure) { return Within(failure); };
}

namespace {

bool Refuse(SaveFailure& failure, const char* text) {
  failure.text = std::string(text) + "|" + kNothingSaved;
  failure.caption = kNotice;
  return false;
}

}  // namespace

bool FuelNoteDocument::Before(SaveFailure& failure) {
  ClearRefusal();
  // The settings record held: two notes saved at once wait for each other,
  // so the checks below read what the other stored.
  const bool hasSettings = ReadTrafficSettings();
  if (hasSettings && !SaveLock(*Access::KVL03000, failure)) return false;
  const bool requiresReceipt = hasSettings && CTRA.KVL03025 != 0;
  if (requiresReceipt || CVIA.KVL03963 != 0) {
    refusal_ = DuplicateRefusal(CVIA, ownPosition);
    if (!refusal_.empty()) {
      // Sets this refusal apart from the voucher's, which fills only the text.
      duplicate_ = true;
      failure.reported = true;  // the form tells it once everything is undone
      return false;
    }
  }
  if (voucherFolio != 0 || !text::Clip(voucherOffice.View()).empty()) {
    if (FetchForUpdate(KVL43940::PKID_VALE, voucherOffice, voucherFolio)) {
      // Checked again here because the voucher may have been filled or cancelled after it was
      // chosen.
      refusal_ = VoucherRefusal(VCOM);
      if (!refusal_.empty()) {
        failure.reported = true;
        return false;
      }
    }
  }
  return true;
}

bool FuelNoteDocument::Within(SaveFailure& failure) {
  // The steps below read this copy, and CVIA is set from it at the end, so changes to the shared
  // buffer in between don't reach them.
  const KVL03940 note = CVIA;
  const std::int64_t position = Access::KVL03940->Position();

  // The internal counter, as stored now, only raised.
  if (note.KVL03963 != 0) {
    // With 120 stored, a note numbered 118 leaves the counter alone and 121 raises it.
    if (ReadTrafficSettings() && CTRA.KVL03026 < note.KVL03954) {
      CTRA.KVL03026 = note.KVL03954;
      if (Access::KVL03000->TryUpdate() != Level::Benign) return Refuse(failure, kControlNotUpdated);
    }
  }

  // The unit's last reading and yield.
  if (note.KVL03956 != 0) {
    FileManager& units = *Access::KVL03210;
    // The unit buffer is shared, so its contents are put back on success and on failure alike.
    const RecordCopy shown = units.SaveBuffer();
    if (FetchForUpdate(KVL03210::PKID_UNIDAD, note.KVL03956)) {
      // A note entered late with a lower reading must not turn the unit back, and its yield is
      // then not taken either.
      if (Number(note.KVL03949) > Number(static_cast<std::int64_t>(UNI.KVL03238))) {
        UNI.KVL03238 = Number(note.KVL03949).ToInteger<ULONG>();
        UNI.KVL03224 = note.KVL03950;
        if (units.TryUpdate() != Level::Benign) {
          units.RestoreBuffer(shown);
          return Refuse(failure, kUnitsNotUpdated);
        }
      }
    }
    units.RestoreBuffer(shown);
  }

  // The unit's following note takes this one's reading as its previous.
  if (note.KVL03956 != 0) {
    const std::int64_t following = FollowingNote(note.KVL03956, note.KVL03955, position);
    FileManager& notes = *Access::KVL13940;
    if (following != 0) {
      // The search moved past the note it found, so that note has to be loaded again before it is
      // changed.
      if (notes.TryReget(following) != Level::Benign || !SaveLock(notes, failure)) {
        // Drops whatever the failed lock reported, leaving one message.
        failure = SaveFailure{};
        return Refuse(failure, kFollowingNotUpdated);
      }
      ACVIA.KVL03948 = note.KVL03949;
      // The new previous reading changes the distance, so the yield has to be worked out again.
      YieldTaken(ACVIA);
      if (notes.TryUpdate() != Level::Benign) return Refuse(failure, kFollowingNotUpdated);
    }
  }

  // The price history: a price from the note's date when it differs from
  // the latest one, dated before.
  if (note.KVL03944 != 0) {
    FileManager& prices = *Access::KVL03830;
    LONG lastDate = 0;
    Number lastPrice;
    prices.ClearBuffer();
    PCOM.KVL03831 = note.KVL03944;
    if (prices.SetAt(KVL03830::PKID_TIPOFECHA) == Level::Benign)
      while (prices.TryNext() == Level::Benign && PCOM.KVL03831 == note.KVL03944) {
        // Overwritten on each pass, so the last record of the fuel type in key order remains. With
        // no history both stay zero, and any price other than zero counts as new.
        lastDate = PCOM.KVL03832;
        lastPrice = PCOM.KVL03833;
      }
    // A note dated on or before the latest price adds nothing, even when its price differs.
    if (lastDate < static_cast<LONG>(note.KVL03955) && !(lastPrice == Number(note.KVL03946))) {
      prices.ClearBuffer();
      PCOM.KVL03831 = note.KVL03944;
      PCOM.KVL03832 = static_cast<LONG>(note.KVL03955);
      PCOM.KVL03833 = note.KVL03946;
      PCOM.KVL03834 = iepsPerLitre;
      if (prices.TryInsert() != Level::Benign) return Refuse(failure, kPriceNotAdded);
    }
  }

  // The voucher imported is filled by the note.
  if (voucherFolio != 0 || !text::Clip(voucherOffice.View()).empty()) {
    if (FetchForUpdate(KVL43940::PKID_VALE, voucherOffice, voucherFolio)) {
      VCOM.KVL43951 = note.KVL03964;
      VCOM.KVL43952 = note.KVL03955;
      VCOM.KVL43953 = note.KVL03953;
      VCOM.KVL43954 = note.KVL03954;
      // The litres stored here are what VoucherRefusal later tests.
      VCOM.KVL43955 = note.KVL03945;
      VCOM.KVL43956 = note.KVL03959;
      if (Access::KVL43940->TryUpdate() != Level::Benign) return Refuse(failure, kVouchersNotUpdated);
    }
  }
  CVIA = note;
  return true;
}

bool FuelNoteDocument::Save(SaveFailure& failure) {
  Document document(tables_);
  // The same position the checks use to leave out the note itself.
  document.HeaderPosition = ownPosition;
  return SaveDocument(document, failure);
}

}  // namespace kvl::fuel
