// The rules a trip movement is held to, callable without a window.
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "runtime/abc/files/fetch.h"
#include "runtime/abc/files/file_manager.h"
#include "runtime/abc/files/transaction.h"
#include "runtime/core/picture.h"
#include "runtime/core/text.h"
#include "tables/catalogs.h"
#include "tables/documents.h"
#include "tables/drivers_routes.h"
#include "tables/sales.h"
#include "tables/traffic_aliases.h"
#include "traffic/movements/movements.h"
#include "traffic/trips/trip_states.h"

namespace kvl::movements {

namespace {

// Ignores the trailing blanks of a fixed-width field, so a stored kind matches its constant
// whatever the width of the column.
bool Is(std::string_view stored, const char* word) { return text::CompareClipped(stored, word) == 0; }

// An office or a number alone is enough to count as naming a trip here, while TripTaken and
// DateRefusal look at the number alone.
bool NamesTrip(const KVL03930& m) { return !text::Clip(m.KVL03931.View()).empty() || m.KVL03932 != 0; }

// The kilograms of goods on the waybills of a trip, each waybill once
// (a waybill pulled on two trailers has a line for each).
Number TripKilograms(std::string_view office, ULONG trip) {
  // Works in two passes: the waybill keys of the trip's lines are gathered first, then the goods
  // of each key are added up. A waybill of 12,000 kg on two lines therefore adds 12,000, not
  // 24,000. If either table cannot be used, the result is 0.
  FileManager& lines = *Access::KVL03920;
  FileManager& goods = *Access::KVL02910;
  if (lines.UseFile() != Level::Benign || goods.UseFile() != Level::Benign) return Number();
  std::set<std::pair<std::string, ULONG>> waybills;
  lines.ClearBuffer();
  DVIA.KVL03921 = office;
  DVIA.KVL03922 = trip;
  // SetAt only positions the read at the key, so the loop itself must stop at the first line of
  // another trip or office. The type is copied into a string because the next read overwrites the
  // buffer it comes from.
  if (lines.SetAt(KVL03920::FKID_VIAJE) == Level::Benign)
    while (lines.TryNext() == Level::Benign && DVIA.KVL03922 == trip &&
           text::CompareClipped(DVIA.KVL03921.View(), office) == 0)
      waybills.emplace(std::string(text::Clip(DVIA.KVL03923.View())), DVIA.KVL03924);
  Number kilograms;
  for (const auto& [type, folio] : waybills) {
    goods.ClearBuffer();
    DCPOR.KVL02911 = type;
    DCPOR.KVL02912 = folio;
    if (goods.SetAt(KVL02910::FKID_DOCUMENTO) != Level::Benign) continue;
    while (goods.TryNext() == Level::Benign && DCPOR.KVL02912 == folio &&
           text::CompareClipped(DCPOR.KVL02911.View(), type) == 0)
      kilograms = kilograms + Number(DCPOR.KVL02917);
  }
  return kilograms;
}

// Answers 0 when the trip is not found, names no route, or names one that is not found; a
// per-kilometre limit then allows nothing. The trip buffer is put back because the caller may be
// working on it, but RUTA keeps the route just fetched.
ULONG RouteKilometres(std::string_view office, ULONG trip) {
  FileManager& trips = *Access::KVL03910;
  FileManager& routes = *Access::KVL03400;
  if (trips.UseFile() != Level::Benign || routes.UseFile() != Level::Benign) return 0;
  const RecordCopy kept = trips.SaveBuffer();
  ULONG km = 0;
  if (Fetch(KVL03910::PKVIAJE, office, trip) && TVIA.KVL03919 != 0 && Fetch(KVL03400::PKID_RUTA, TVIA.KVL03919))
    km = RUTA.KVL03406;
  trips.RestoreBuffer(kept);
  return km;
}

// Inside the save: the refusal of the trip the movement names, held so
// that it is not cancelled while the movement is written; "" when it takes
// it, or when a change keeps the trip stored.
std::string TripTaken(const KVL03930& m, bool inserting, std::int64_t ownPosition) {
  if (m.KVL03932 == 0) return {};
  // On a change, the stored movement is read again through the alias, which leaves the new values
  // in MVIA untouched. If it already names the same trip and office, the trip is neither held nor
  // judged.
  if (!inserting && ownPosition != 0) {
    FileManager& stored = *Access::KVL03980;
    if (stored.UseFile() == Level::Benign && stored.TryReget(ownPosition) == Level::Benign &&
        AMVIA.KVL03932 == m.KVL03932 && text::CompareClipped(AMVIA.KVL03931.View(), m.KVL03931.View()) == 0)
      return {};
  }
  const std::string office(text::Clip(m.KVL03931.View()));
  FileManager& trips = *Access::KVL03910;
  const RecordCopy kept = trips.SaveBuffer();
  // The hold comes before TripRefusal, so that the trip judged is the one held for the rest of the
  // transaction. The buffer is restored afterwards whatever the answer.
  if (trips.UseFile() == Level::Benign) FetchForUpdate(KVL03910::PKVIAJE, office, m.KVL03932);
  std::string refusal = traffic::TripRefusal(office, m.KVL03932);
  trips.RestoreBuffer(kept);
  return refusal;
}

}  // namespace

// For 116.00 at 16 the divisor is 1.16, the net 100 and the result 16.00; for 100.00 it is 100 -
// 86.2069, rounded to 13.79. Rounding happens once, at the end. A rate of 0 gives a divisor of 1
// and so no VAT.
Decimal<11, 2> ContainedVat(const Decimal<11, 2>& total, long rate) {
  const Number t(total);
  const Number divisor = Number(1) + Number(rate) / Number(100);
  return Round(t - t / divisor, 2);
}

long VatRate(ULONG vatType) {
  FileManager& types = *Access::KVL00600;
  if (vatType == 0 || types.UseFile() != Level::Benign) return 0;
  return Fetch(KVL00600::PKID_IVA, vatType) ? IVA.KVL00603 : 0;
}

long GeneralVatRate() {
  FileManager& settings = *Access::KVL02000;
  if (settings.UseFile() != Level::Benign) return 0;
  // The settings are taken from the first record read, with no key given.
  settings.ClearBuffer();
  if (settings.Set() != Level::Benign || settings.TryNext() != Level::Benign) return 0;
  return VatRate(CVTA.KVL02018);
}

std::string DuplicateNote(const KVL03930& m, const KVL03800& chargeConcept, std::int64_t ownPosition) {
  // Without a folio there is no note to compare (the folio is required).
  if (chargeConcept.KVL03804 == 0 || m.KVL03937 == 0) return {};
  FileManager& others = *Access::KVL03980;
  if (others.UseFile() != Level::Benign) return {};
  others.ClearBuffer();
  // The alias is walked by the note's own key, its two parts being the series and the folio.
  // Concept and supplier are not in the loop's range, so they are compared row by row below.
  AMVIA.KVL03936 = m.KVL03936.View();
  AMVIA.KVL03937 = m.KVL03937;
  if (others.SetAt(KVL03930::AKNOTA) != Level::Benign) return {};
  while (others.TryNext() == Level::Benign && AMVIA.KVL03937 == m.KVL03937 &&
         text::CompareClipped(AMVIA.KVL03936.View(), m.KVL03936.View()) == 0) {
    if (AMVIA.KVL03934 != m.KVL03934 || AMVIA.KVL03935 != m.KVL03935 ||
        text::CompareClipped(AMVIA.KVL03935A.View(), m.KVL03935A.View()) != 0)
      continue;
    // Without this skip, saving a stored movement again would find its own note and refuse it.
    if (ownPosition != 0 && others.Position() == ownPosition) continue;
    return "La nota ya esta registrada en el viaje " + std::string(text::Clip(AMVIA.KVL03931.View())) +
           Format(AMVIA.KVL03932, "n_6b") + " ...";
  }
  return {};
}

// A limit of 2.50 per kilometre on a 400 km route allows 1,000; a limit of 50 per ton on 12,500 kg
// allows 50 * 12,500 / 1000 = 625. The day and trip kinds are answered first because they need no
// trip.
Number AllowedAmount(const KVL03930& m, const KVL03800& chargeConcept) {
  const Number limit(chargeConcept.KVL03805);
  const std::string_view kind = chargeConcept.KVL03806.View();
  if (Is(kind, kPerDay) || Is(kind, kPerTrip)) return limit;
  if (!NamesTrip(m)) return Number();
  const std::string office(text::Clip(m.KVL03931.View()));
  if (Is(kind, kPerKilometre)) return limit * Number(RouteKilometres(office, m.KVL03932));
  if (Is(kind, kPerTon)) return limit * TripKilograms(office, m.KVL03932) / Number(1000);
  return Number();
}

Number Accumulated(const KVL03930& m, const KVL03800& chargeConcept, std::int64_t ownPosition) {
  FileManager& others = *Access::KVL03980;
  if (others.UseFile() != Level::Benign) return Number();
  const bool perDay = Is(chargeConcept.KVL03806.View(), kPerDay);
  const bool tripless = !NamesTrip(m);
  others.ClearBuffer();
  // A movement without a trip searches with a blank office and number 0, which brings up the
  // tripless movements of all drivers; the driver test in the loop narrows them down.
  AMVIA.KVL03931 = m.KVL03931.View();
  AMVIA.KVL03932 = m.KVL03932;
  Number sum;
  if (others.SetAt(KVL03930::FKID_VIAJE) != Level::Benign) return sum;
  while (others.TryNext() == Level::Benign && AMVIA.KVL03932 == m.KVL03932 &&
         text::CompareClipped(AMVIA.KVL03931.View(), m.KVL03931.View()) == 0) {
    if (AMVIA.KVL03934 != m.KVL03934) continue;
    if (perDay && AMVIA.KVL03940 != m.KVL03940) continue;
    // Movements without a trip share the limit of their own driver only.
    if (tripless && AMVIA.KVL03942 != m.KVL03942) continue;
    if (ownPosition != 0 && others.Position() == ownPosition) continue;
    sum = sum + Number(AMVIA.KVL03944);
  }
  return sum;
}

std::string LimitRefusal(const KVL03930& m, const KVL03800& chargeConcept, std::int64_t ownPosition) {
  if (chargeConcept.KVL03805.IsZero()) return {};
  const Number allowed = AllowedAmount(m, chargeConcept);
  // With 1,000 allowed and 700 accumulated, a movement of 300 passes and one of 300.01 is refused.
  if (Accumulated(m, chargeConcept, ownPosition) + Number(m.KVL03944) <= allowed) return {};
  return "Ha excedido el limite autorizado: " + Format(allowed, "n10.2");
}

std::string DateRefusal(const KVL03930& m, const KVL03910& trip) {
  if (m.KVL03932 == 0) return {};
  const LONG date = static_cast<LONG>(m.KVL03940);
  // With departure on day 10 and no arrival, day 10 alone is accepted; with arrival on day 12,
  // days 10 to 12 are. SaveMovement does not run this check, so its caller has to.
  const bool wrong = date < trip.KVL03915 || (trip.KVL03916 == 0 && date > trip.KVL03915) ||
                     (trip.KVL03916 != 0 && date > trip.KVL03916);
  return wrong ? kWrongDate : std::string();
}

SaveRefusal SaveMovement(bool inserting, std::int64_t ownPosition) {
  FileManager& movements = *Access::KVL03930;
  // The concept as stored now, read before the tables are locked.
  KVL03800 chargeConcept{};
  if (Access::KVL03800->UseFile() == Level::Benign) {
    const RecordCopy kept = Access::KVL03800->SaveBuffer();
    if (Fetch(KVL03800::PKID_CONCEPTO, MVIA.KVL03934)) chargeConcept = CLIQ;
    Access::KVL03800->RestoreBuffer(kept);
  }
  FileManager& trips = *Access::KVL03910;
  const bool tripsUsable = trips.UseFile() == Level::Benign;
  // The alias joins the transaction because the note and limit checks read the movements through
  // it.
  std::vector<FileManager*> files{&movements, &*Access::KVL03980};
  if (tripsUsable) files.push_back(&trips);
  Transaction t(files);
  if (!t.Begun()) return {SaveRefusal::Failed, {}};
  // The checks run on a copy of MVIA in the order trip, note, limit, and the first refusal ends
  // the save. Each rolls back before returning, so the caller can show the text with no table
  // locked.
  const KVL03930 movement = MVIA;
  if (std::string trip = TripTaken(movement, inserting, ownPosition); !trip.empty()) {
    t.Rollback();
    return {SaveRefusal::Trip, std::move(trip)};
  }
  if (std::string note = DuplicateNote(movement, chargeConcept, ownPosition); !note.empty()) {
    t.Rollback();
    return {SaveRefusal::Note, std::move(note)};
  }
  if (std::string limit = LimitRefusal(movement, chargeConcept, ownPosition); !limit.empty()) {
    t.Rollback();
    return {SaveRefusal::Limit, std::move(limit)};
  }
  const int written = inserting ? movements.Insert() : movements.Update(true);
  if (written != Level::Benign) {
    t.Rollback();
    return {SaveRefusal::Failed, {}};
  }
  if (t.Commit() != Level::Benign) return {SaveRefusal::Failed, {}};
  return {};
}

}  // namespace kvl::movements
