/*
 * Ties a shipment to its trip through shared record buffers: EMB holds the shipment, TVIA the
 * trip, DVIA the current line, TOFI the office, UNI and RUTA the unit and route. LinkTrip reads
 * unit and route first, then the commission rule, then finds or opens the trip, writes its lines
 * and last stores the link in the shipment. UnlinkTrip takes the same freight back out. The order
 * matters, since helpers read these buffers without checking who filled them. A write that fails
 * ends the work with false and a notice.
 */
#include "traffic/shipments/shipment_trip.h"

#include <cctype>

#include "common/trips/trips.h"
#include "data/frame/globals.h"
#include "runtime/abc/files/fetch.h"
#include "runtime/core/text.h"
#include "tables/driver_catalogs.h"
#include "tables/drivers_routes.h"
#include "tables/traffic_aliases.h"
#include "tables/traffic_catalogs.h"
#include "tables/trips.h"
#include "tables/units.h"
#include "traffic/settings.h"

namespace kvl::shipments {

namespace {

constexpr const char* kFirstOffice = "1";
constexpr const char* kFirstOfficeName = "Oficina";

// Resets the whole failure before filling it and returns false, so a caller can report and leave
// in one statement.
bool Fail(SaveFailure& failure, const char* text) {
  failure = {};
  failure.text = text;
  failure.caption = trips::kNotice;
  return false;
}

bool Is(std::string_view stored, std::string_view word) { return text::CompareClipped(stored, word) == 0; }

// The commission of an amount under the route in RUTA and the settings read.
struct CommissionRule {
  Number routeFee, percent;
  Decimal<11, 2> Of(const Number& amount) const { return CommissionOf(routeFee, percent, amount); }
};

// RUTA must already hold the route. When the settings are not read, percent keeps its default and
// only a route fee can apply.
CommissionRule ReadRule() {
  CommissionRule rule;
  Access::KVL03000->Open();
  if (ReadTrafficSettings()) rule.percent = CTRA.KVL03004;
  Access::KVL03000->Close();
  rule.routeFee = RUTA.KVL03411;
  return rule;
}

// The shipment's unit and route in UNI and RUTA (cleared when missing).
void ReadUnitAndRoute() {
  // Clearing matters: CarryShipment, TrailerOf and ReadRule use UNI and RUTA unchecked, and would
  // otherwise take values from a row read earlier.
  if (!Fetch(KVL03210::PKID_UNIDAD, EMB.KVL03962)) Access::KVL03210->ClearBuffer();
  if (!Fetch(KVL03400::PKID_RUTA, EMB.KVL03964)) Access::KVL03400->ClearBuffer();
}

// The trip fields a shipment carries to its trip, new or changed.
void CarryShipment() {
  TVIA.KVL03915 = static_cast<LONG>(EMB.KVL03968);
  TVIA.KVL03916 = static_cast<LONG>(EMB.KVL03972);
  TVIA.KVL03918 = EMB.KVL03962;
  TVIA.KVL03919 = EMB.KVL03964;
  TVIA.KVL03925 = EMB.KVL03963;
  TVIA.KVL03920 = UNI.KVL03238;
  // With 1000 in the unit and 250 in the route, the trip gets 1000 in the field above and 1250
  // here.
  TVIA.KVL03921 = UNI.KVL03238 + RUTA.KVL03406;
}

// The first office in key order; an office "1" ("Oficina") inserted when
// there is none. Held until the save ends; its code in office.
bool FirstOffice(std::string& office, SaveFailure& failure) {
  FileManager& offices = *Access::KVL03810;
  if (offices.UseFile() != Level::Benign) return Fail(failure, trips::kOfficeNotSaved);
  offices.ClearBuffer();
  // SetAt starts from the values in the buffer, so clearing it first makes a single TryNext return
  // the lowest key.
  if (offices.SetAt(KVL03810::PKID_OFICINA) == Level::Benign && offices.TryNext() == Level::Benign) {
    office = text::Clip(TOFI.KVL03811.View());
    // The walk only finds the office; this second read holds it and leaves its counter in TOFI for
    // OpenTrip.
    if (!FetchForUpdate(KVL03810::PKID_OFICINA, office)) return Fail(failure, trips::kOfficeNotSaved);
    return true;
  }
  offices.ClearBuffer();
  TOFI.KVL03811 = kFirstOffice;
  TOFI.KVL03812 = kFirstOfficeName;
  TOFI.KVL03813 = 0;
  if (offices.TryInsert() != Level::Benign) return Fail(failure, trips::kOfficeNotSaved);
  office = kFirstOffice;
  return true;
}

// A new terminated "Cargado" trip at the first office, numbered past its
// counter and past any number stored meanwhile; the counter raised to it.
bool OpenTrip(const CommissionRule& rule, const std::string& office, TripRef& trip, SaveFailure& failure) {
  // Relies on the TOFI row FirstOffice left. A counter of 41 gives 42; if a replacement of 45
  // comes back, the trip and the counter both take 45.
  ULONG number = TOFI.KVL03813 + 1;
  if (const std::optional<ULONG> replacement = trips::TakenTripNumberReplacement(office, number)) number = *replacement;
  if (!trips::RaiseTripCounter(office, number, failure)) return false;
  // This local hides the namespace for plain use only: a name before :: is looked up among
  // namespaces, types and templates, so trips::kLoaded still resolves.
  FileManager& trips = *Access::KVL03910;
  if (trips.UseFile() != Level::Benign) return Fail(failure, trips::kTripNotSaved);
  trips.ClearBuffer();
  TVIA.KVL03911 = office;
  TVIA.KVL03912 = number;
  TVIA.KVL03913 = trips::kLoaded;
  TVIA.KVL03914 = GLO.KVLFECHA;
  CarryShipment();
  TVIA.KVL03922 = EMB.KVL03977;
  TVIA.KVL03923 = rule.Of(EMB.KVL03977);
  TVIA.KVL03924 = 0;
  TVIA.KVL03926 = 0;
  TVIA.KVL03927 = 1;
  TVIA.KVL03931 = 0;
  if (trips.TryInsert() != Level::Benign) return Fail(failure, trips::kTripNotSaved);
  trip = {office, number};
  return true;
}

// The trip in TVIA held for the save; false when it is not stored.
bool HoldTrip(const TripRef& trip) {
  // On success TVIA holds the stored trip, which the callers then change and update.
  return Access::KVL03910->UseFile() == Level::Benign && FetchForUpdate(KVL03910::PKVIAJE, trip.office, trip.folio);
}

// The stored lines that are not "Enlace", and whether an "Enlace" line is.
struct Lines {
  std::vector<trips::StoredLine> loaded;
  std::optional<trips::StoredLine> link;
};
// Keeps the order in which the lines are returned, because the callers pick a trailer's line by
// its index in loaded. Of several "Enlace" lines the first is kept.
Lines ReadLines(const TripRef& trip) {
  Lines lines;
  for (trips::StoredLine& s : trips::TripLinesAt(trip.office, trip.folio)) {
    if (Is(s.line.KVL03926.View(), trips::kLink)) {
      if (!lines.link) lines.link = s;
    } else {
      lines.loaded.push_back(s);
    }
  }
  return lines;
}

// Any number but 2 means the first trailer, the same split as slot in WriteLines and UnlinkTrip.
ULONG TrailerOf(BYTE number) { return number == 2 ? UNI.KVL03237 : UNI.KVL03235; }

// The shipment takes the line in DVIA over.
void TakeOver(const CommissionRule& rule) {
  // The blank here and the shipment's number below mark the line as this shipment's own;
  // UnlinkTrip tests both before deleting it.
  DVIA.KVL03923 = "";
  DVIA.KVL03924 = EMB.KVL03961;
  DVIA.KVL03925 = TrailerOf(EMB.KVL03983);
  DVIA.KVL03926 = TVIA.KVL03913;
  DVIA.KVL03927 = EMB.KVL03977;
  DVIA.KVL03928 = rule.Of(EMB.KVL03977);
}

// Prepares the buffer only; the caller fills in the rest and inserts.
bool NewLine(const TripRef& trip) {
  Access::KVL03920->ClearBuffer();
  DVIA.KVL03921 = trip.office;
  DVIA.KVL03922 = trip.folio;
  return true;
}

bool WriteLines(const TripRef& trip, const CommissionRule& rule, const Number& difference, SaveFailure& failure) {
  FileManager& f = *Access::KVL03920;
  if (f.UseFile() != Level::Benign) return Fail(failure, trips::kTripNotSaved);
  const Lines lines = ReadLines(trip);
  // Trailer 2 on a trip with one loaded line gives slot 1 and size 1, so a new line is inserted;
  // with two lines the second is changed.
  const std::size_t slot = EMB.KVL03983 == 2 ? 1 : 0;
  if (lines.loaded.size() > slot) {
    // ReadLines returned copies, so the row itself is read back into DVIA before it is changed.
    if (f.TryReget(lines.loaded[slot].position) != Level::Benign) return Fail(failure, trips::kTripNotSaved);
    // A "Cargado" line may hold other freight, so it only takes the difference: 1000 with a
    // difference of 50 becomes 1050, and the commission is worked out again on 1050. A line in
    // another state is overwritten whole.
    if (Is(DVIA.KVL03926.View(), trips::kLoaded)) {
      DVIA.KVL03927 = Number(DVIA.KVL03927) + difference;
      DVIA.KVL03928 = rule.Of(DVIA.KVL03927);
    } else {
      TakeOver(rule);
    }
    if (f.TryUpdate() != Level::Benign) return Fail(failure, trips::kTripNotSaved);
  } else {
    NewLine(trip);
    TakeOver(rule);
    if (f.TryInsert() != Level::Benign) return Fail(failure, trips::kTripNotSaved);
  }
  // The link line carries no freight or commission, so it never alters the trip's sums.
  if (EMB.KVL03983 == 2 && !lines.link && UNI.KVL03236 != 0) {
    NewLine(trip);
    DVIA.KVL03924 = EMB.KVL03961;
    DVIA.KVL03925 = UNI.KVL03236;
    DVIA.KVL03926 = trips::kLink;
    if (f.TryInsert() != Level::Benign) return Fail(failure, trips::kTripNotSaved);
  }
  return true;
}

}  // namespace

Decimal<11, 2> FreightOf(const Number& fee, const Number& volume) { return fee * volume; }

Decimal<11, 3> ShortageOf(const Number& departure, const Number& arrival) {
  // A loss in transit is negative: 20.000 out and 19.850 in give -0.150. Without this test a
  // shipment not yet arrived would show its full load as missing.
  if (arrival.IsZero()) return 0;
  return arrival - departure;
}

Shortage ShortageOfShipment(const Number& price) {
  Shortage s;
  s.natural = ShortageOf(EMB.KVL03969, EMB.KVL03973);
  s.corrected = ShortageOf(EMB.KVL03971, EMB.KVL03975);
  // Both charges use the corrected shortage, already at three decimals, and keep its sign: -0.150
  // at a price of 200 gives -30.00.
  s.amount = Number(s.corrected) * price;
  s.discount = Number(s.corrected) * Number(EMB.KVL03976);
  return s;
}

// "Cap. 30,500.75" skips to the 3, passes the comma because a digit follows, and stops at the
// point: 30500. In "12, 5" the comma is followed by a blank, so the result is 12.
std::optional<long> CapacityOf(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && !std::isdigit(static_cast<unsigned char>(text[i]))) ++i;
  if (i == text.size()) return std::nullopt;
  long value = 0;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    // The cast keeps accented characters, which can be negative as char, within the range isdigit
    // accepts.
    if (std::isdigit(static_cast<unsigned char>(c))) {
      // Tested before multiplying, so value stays below 1,000,000,000 and fits a 32-bit long.
      if (value > 99'999'999) return std::nullopt;  // more than the "n8" shown
      value = value * 10 + (c - '0');
    } else if (c == ',' && i + 1 < text.size() && std::isdigit(static_cast<unsigned char>(text[i + 1]))) {
      continue;
    } else {
      break;
    }
  }
  return value;
}

Decimal<11, 2> CommissionOf(const Number& routeFee, const Number& percent, const Number& amount) {
  // The fee applies whatever the amount, even 0, which is why UnlinkTrip tests for zero itself.
  // Without a fee, 8 percent of 1250 gives 100.00.
  if (!routeFee.IsZero()) return routeFee;
  return percent * amount / Number(100);
}

std::optional<TripRef> CandidateTrip(ULONG unit, LONG date) {
  if (date == 0) return std::nullopt;
  FileManager& trips = *Access::KVL13910;
  if (trips.UseFile() != Level::Benign || Access::KVL03920->UseFile() != Level::Benign) return std::nullopt;
  std::optional<TripRef> candidate;
  trips.ClearBuffer();
  // Walks the trips through AVIA, leaving the trip in TVIA alone. The key groups rows by unit, so
  // the loop can stop at the first row of another unit.
  AVIA.KVL03918 = unit;
  if (trips.SetAt(KVL03910::FKID_UNIDAD) != Level::Benign) return std::nullopt;
  std::vector<TripRef> sameDay;
  while (trips.TryNext() == Level::Benign && AVIA.KVL03918 == unit)
    if (AVIA.KVL03915 == date) sameDay.push_back({std::string(text::Clip(AVIA.KVL03911.View())), AVIA.KVL03912});
  for (const TripRef& t : sameDay) {
    int loaded = 0;
    for (const KVL03920& line : trips::TripLines(t.office, t.folio))
      if (Is(line.KVL03926.View(), trips::kLoaded)) ++loaded;
    // Later matches overwrite earlier ones: trips with 1, 2 and 1 loaded lines yield the third.
    if (loaded == 1) candidate = t;
  }
  return candidate;
}

long LoadedVolume(ULONG unit, LONG date, BYTE trailer) {
  FileManager& shipments = *Access::KVL13960;
  if (shipments.UseFile() != Level::Benign) return 0;
  shipments.ClearBuffer();
  AEMB.KVL03962 = unit;
  if (shipments.SetAt(KVL03960::FKID_UNIDAD) != Level::Benign) return 0;
  Number total;
  while (shipments.TryNext() == Level::Benign && AEMB.KVL03962 == unit)
    if (static_cast<LONG>(AEMB.KVL03968) == date && AEMB.KVL03983 == trailer) total = total + Number(AEMB.KVL03969);
  // Decimals are dropped after adding, not per shipment: 10.6 and 10.6 give 21, not 20.
  return Int(total).ToInteger<long>();
}

std::vector<AccessRef> LinkTables() {
  return {Access::KVL03810, Access::KVL03910, Access::KVL13910, Access::KVL03920, Access::KVL03210,
          Access::KVL03400, Access::KVL13960};
}

bool LinkTrip(bool inserting, const Number& freightAsLoaded, SaveFailure& failure) {
  ReadUnitAndRoute();
  const CommissionRule rule = ReadRule();
  // Working by difference keeps the freight of other shipments: a trip of 1500 whose shipment goes
  // from 400 to 450 becomes 1550.
  const Number difference = Number(EMB.KVL03977) - freightAsLoaded;
  TripRef trip;
  if (inserting) {
    // The office held first: shipments saved at once take turns, and a
    // later one finds the trip an earlier one opened.
    std::string office;
    if (!FirstOffice(office, failure)) return false;
    const std::optional<TripRef> candidate = CandidateTrip(EMB.KVL03962, static_cast<LONG>(EMB.KVL03968));
    // A joined trip keeps its own dates, unit and route; only freight and commission change.
    if (candidate && HoldTrip(*candidate)) {
      trip = *candidate;
      TVIA.KVL03922 = Number(TVIA.KVL03922) + difference;
      TVIA.KVL03923 = rule.Of(TVIA.KVL03922);
      if (Access::KVL03910->TryUpdate() != Level::Benign) return Fail(failure, trips::kTripNotSaved);
    } else if (!OpenTrip(rule, office, trip, failure)) {
      return false;
    }
  } else {
    // A changed shipment follows its stored link and is not matched again, so a new date or unit
    // is carried into the same trip.
    trip = {std::string(text::Clip(EMB.KVL03981.View())), EMB.KVL03982};
    if (!HoldTrip(trip)) return true;
    CarryShipment();
    TVIA.KVL03922 = Number(TVIA.KVL03922) + difference;
    TVIA.KVL03923 = rule.Of(TVIA.KVL03922);
    if (Access::KVL03910->TryUpdate() != Level::Benign) return Fail(failure, trips::kTripNotSaved);
  }
  // Runs after the trip is in TVIA, because TakeOver copies the trip's state to the line.
  if (!WriteLines(trip, rule, difference, failure)) return false;
  if (!inserting) return true;
  // The number is known only now, so the shipment, already written once, is updated again with its
  // link.
  EMB.KVL03981 = trip.office;
  EMB.KVL03982 = trip.folio;
  if (Access::KVL03960->TryUpdate() != Level::Benign) return Fail(failure, trips::kTripNotSaved);
  return true;
}

bool UnlinkTrip(SaveFailure& failure) {
  const TripRef trip{std::string(text::Clip(EMB.KVL03981.View())), EMB.KVL03982};
  if (trip.office.empty() && trip.folio == 0) return true;
  if (!HoldTrip(trip)) return true;
  // The rule here follows the trip's route, which can differ from the shipment's when the shipment
  // joined an existing trip.
  if (!Fetch(KVL03400::PKID_RUTA, TVIA.KVL03919)) Access::KVL03400->ClearBuffer();
  const CommissionRule rule = ReadRule();
  const Number freight = EMB.KVL03977;
  TVIA.KVL03922 = Number(TVIA.KVL03922) - freight;
  // A trip left without freight earns nothing; rule.Of would still return a fixed route fee. The
  // trip row itself stays.
  TVIA.KVL03923 = Number(TVIA.KVL03922).IsZero() ? Decimal<11, 2>{} : rule.Of(TVIA.KVL03922);
  if (Access::KVL03910->TryUpdate() != Level::Benign) return Fail(failure, trips::kTripNotSaved);
  FileManager& f = *Access::KVL03920;
  if (f.UseFile() != Level::Benign) return Fail(failure, trips::kTripNotSaved);
  const Lines lines = ReadLines(trip);
  const std::size_t slot = EMB.KVL03983 == 2 ? 1 : 0;
  const auto own = [](const KVL03920& line) { return line.KVL03924 == EMB.KVL03961 && text::Clip(line.KVL03923.View()).empty(); };
  if (lines.loaded.size() > slot) {
    const trips::StoredLine& s = lines.loaded[slot];
    if (f.TryReget(s.position) != Level::Benign) return Fail(failure, trips::kTripNotSaved);
    DVIA.KVL03927 = Number(DVIA.KVL03927) - freight;
    // Both tests are needed: a line started by another shipment, or still holding freight, is
    // updated instead of deleted.
    if (own(DVIA) && Number(DVIA.KVL03927).IsZero()) {
      if (f.TryDelete() != Level::Benign) return Fail(failure, trips::kTripNotSaved);
    } else {
      DVIA.KVL03928 = Number(DVIA.KVL03927).IsZero() ? Decimal<11, 2>{} : rule.Of(DVIA.KVL03927);
      if (f.TryUpdate() != Level::Benign) return Fail(failure, trips::kTripNotSaved);
    }
  }
  if (EMB.KVL03983 == 2 && lines.link && own(lines.link->line)) {
    if (f.TryReget(lines.link->position) != Level::Benign || f.TryDelete() != Level::Benign)
      return Fail(failure, trips::kTripNotSaved);
  }
  return true;
}

}  // namespace kvl::shipments
