/*
 * Keeps the trip form's waybill slots consistent and prices them. Unit, route fees and trip type
 * are applied to a TripSlots the caller owns, and TakeWaybill checks a waybill against the trip,
 * fills its slot and works out the commission. The work on the slots needs no window, but
 * TakeWaybill and PercentagesOff read tables through the thread's record buffers and leave those
 * changed. Freight and quantity have to be in a slot before its commission is computed, since the
 * commission functions work from them. LoadSlots and SlotLines convert between the slots and the
 * trip's stored lines.
 */
#include "traffic/trip_slots.h"

#include "runtime/core/text.h"
#include "tables/documents.h"
#include "tables/driver_catalogs.h"
#include "tables/drivers_routes.h"
#include "tables/traffic_catalogs.h"
#include "tables/trips.h"
#include "tables/units.h"

namespace kvl::traffic {

namespace {

bool Is(std::string_view value, const char* word) { return text::CompareClipped(value, word) == 0; }

// Not rounded here: 8 percent of 10000 gives 800, and any extra decimals stay until the caller
// rounds.
Number Percent(const Number& freight, const Number& percent) { return freight * percent / 100; }

// The first of the pairs that is not 0, each pair its full value first.
Number FirstPair(std::initializer_list<std::pair<Number, Number>> pairs) {
  // Within a pair the full value wins, and a later pair counts only when both values before it are
  // 0: {0, 0}, {0, 350}, {900, 400} answers 350.
  for (const auto& [full, single] : pairs) {
    if (!full.IsZero()) return full;
    if (!single.IsZero()) return single;
  }
  return Number(0);
}

// Whatever is not Slot::Second answers the first trailer, so a caller that can receive
// Slot::Single has to deal with it beforehand, as TakeWaybill does.
TrailerSlot& Of(TripSlots& slots, Slot slot) { return slot == Slot::Second ? slots.dos : slots.uno; }

// Leaves the trailer id and its text alone; it is called for slots whose id is already 0.
void ClearTrailerSlot(TrailerSlot& s) {
  s.TIPO = "";
  s.ClearWaybill();
  s.COM = 0;
  s.typeOn = s.docOn = s.comOn = false;
}

// The number a text holds (the link trailer of a waybill is stored as text).
ULONG NumberIn(std::string_view textValue) {
  const std::string_view t = text::Clip(text::TrimLeft(textValue));
  ULONG n = 0;
  // Reading stops at the first character that is not a digit: "123-A" gives 123, while "A12" or a
  // blank text gives 0, which means no trailer.
  for (char c : t) {
    if (c < '0' || c > '9') break;
    n = n * 10 + ULONG(c - '0');
  }
  return n;
}

}  // namespace

Money RoundMoney(const Number& amount) { return Money(Round(amount, 2)); }

Number RouteCandidate(const Number& value, const Number& quantity) {
  // Exactly 10 still counts as a rate. With 20 units, 0.35 gives 0.35 * 100 * 20 = 700, and 10.01
  // is taken as an amount. A rate with quantity 0 gives 0, which lets the commission rules move on
  // to their next candidate.
  if (value > Number(10)) return value;
  return value * 100 * quantity;
}

Money WaybillFreight(const Number& subtotal, const Number& rate) {
  return trips::FreightInPesos(subtotal, rate);
}

// Copies the values out, so the result no longer depends on the records passed in and can be used
// after the buffers move on.
CommissionRates RatesOf(const KVL03400& route, const KVL03600& driver, const KVL03000& settings, bool percentagesOff) {
  CommissionRates r;
  r.emptySingle = route.KVL03410;
  r.emptyFull = route.KVL03415;
  r.loadedSingle = route.KVL03411;
  r.loadedFull = route.KVL03416;
  r.driverSingle = driver.KVL03664;
  r.driverFull = driver.KVL03665;
  r.generalSingle = settings.KVL03004;
  r.generalFull = settings.KVL03037;
  r.percentagesOff = percentagesOff;
  return r;
}

Money TrailerCommission(std::string_view slotTripType, const Number& freight, const Number& quantity, bool isDouble,
                        const CommissionRates& r) {
  // Any type other than loaded, a blank one included, is priced as empty. The full value needs a
  // double trip and must not be 0; otherwise the single one applies.
  if (!Is(slotTripType, trips::kLoaded))
    return RoundMoney(isDouble && !r.emptyFull.IsZero() ? r.emptyFull : r.emptySingle);
  const bool percentages = !r.percentagesOff;
  const Number zero(0);
  // Full values stay 0 unless the trip is double, so each pair falls back to its single value. On
  // a double trip with freight 10000, driver percentages 8 single and 0 full and a route full
  // value of 1500, pF is 0 and pS is 800. The answer is 800, because the driver's pair comes
  // before the route's.
  const Number pS = percentages ? Percent(freight, r.driverSingle) : zero;
  const Number pF = percentages && isDouble ? Percent(freight, r.driverFull) : zero;
  const Number rS = RouteCandidate(r.loadedSingle, quantity);
  const Number rF = isDouble ? RouteCandidate(r.loadedFull, quantity) : zero;
  const Number cS = percentages ? Percent(freight, r.generalSingle) : zero;
  const Number cF = percentages && isDouble ? Percent(freight, r.generalFull) : zero;
  return RoundMoney(FirstPair({{pF, pS}, {rF, rS}, {cF, cS}}));
}

Money SingleCommission(std::string_view tripType, const Number& freight, const Number& quantity,
                       const CommissionRates& r) {
  if (!Is(tripType, trips::kLoaded)) return RoundMoney(r.emptySingle);
  // Each candidate is rounded before it is tested, so one below half a cent counts as 0 and the
  // next is tried. TrailerCommission instead picks first and rounds the pick.
  for (const Number& candidate : {Percent(freight, r.driverSingle), RouteCandidate(r.loadedSingle, quantity),
                                  Percent(freight, r.generalSingle)})
    if (!RoundMoney(candidate).IsZero()) return RoundMoney(candidate);
  return Money(0);
}

bool PercentagesOff(const KVL03000& settings) {
  // The settings flag decides without touching the concepts table. Otherwise one concept with a
  // nonzero KVL03811 is enough, and a table that cannot be opened or positioned answers false.
  if (settings.KVL03031 != 0) return true;
  FileManager& concepts = *Access::KVL03800;
  if (concepts.UseFile() != Level::Benign) return false;
  concepts.ClearBuffer();
  if (concepts.Set(&KVL03800::PKID_CONCEPTO) != Level::Benign) return false;
  while (concepts.TryNext() == Level::Benign)
    if (CLIQ.KVL03811 != 0) return true;
  return false;
}

// Trailer, trip type and commission stay; callers that want those reset do it themselves.
void TrailerSlot::ClearWaybill() {
  SERIE = "";
  FOLIO = 0;
  TXTCTE = "";
  FLE = 0;
  QTY = 0;
}

// A slot for which no line is found keeps what it held, so start from fresh slots when loading
// another trip. Trailer texts are not filled either; DescribeTrailers does that.
void LoadSlots(TripSlots& slots, const std::vector<KVL03920>& lines, bool trailers) {
  const trips::SlotLines read = trips::SlotsOfLines(lines, trailers);
  const auto fill = [](TrailerSlot& s, const KVL03920& line) {
    s.SERIE = line.KVL03923.View();
    s.FOLIO = line.KVL03924;
    s.REM = line.KVL03925;
    s.TIPO = line.KVL03926.View();
    s.FLE = line.KVL03927;
    s.COM = line.KVL03928;
    // The stored lines give no quantity here. It stays 0 until TakeWaybill reads the goods line
    // again.
    s.QTY = 0;
  };
  if (read.first) fill(slots.uno, *read.first);
  if (read.second) fill(slots.dos, *read.second);
  if (read.link) slots.REMENLACE = read.link->KVL03925;
  if (read.single) {
    slots.single.SERIE = read.single->KVL03923.View();
    slots.single.FOLIO = read.single->KVL03924;
    slots.single.FLETE = read.single->KVL03927;
    slots.single.COMISION = read.single->KVL03928;
    slots.single.QTY = 0;
  }
}

std::vector<trips::TripSlot> SlotLines(const TripSlots& slots, std::string_view tripType) {
  const auto trailer = [](const TrailerSlot& s) {
    trips::TripSlot t;
    t.docType = std::string(s.SERIE.Clip());
    t.folio = s.FOLIO;
    t.trailer = s.REM;
    t.tripType = std::string(s.TIPO.Clip());
    t.freight = s.FLE;
    t.commission = s.COM;
    return t;
  };
  trips::TripSlot link;
  // The link trailer contributes nothing but its id, and the single line takes the trip's own type
  // because that slot has none.
  link.trailer = slots.REMENLACE;
  trips::TripSlot single;
  single.docType = std::string(slots.single.SERIE.Clip());
  single.folio = slots.single.FOLIO;
  single.tripType = std::string(text::Clip(tripType));
  single.freight = slots.single.FLETE;
  single.commission = slots.single.COMISION;
  return trips::SlotsToWrite(slots.trailers, trailer(slots.uno), trailer(slots.dos), link, single);
}

void DescribeTrailers(TripSlots& slots, const TrailerLookUp& lookUp) {
  // An id of 0 or a lookup without a describe function gives a blank text, which also wipes the
  // text of a trailer just removed.
  const auto text = [&](ULONG id) { return id == 0 || !lookUp.describe ? std::string() : lookUp.describe(id); };
  slots.uno.TXTREM = text(slots.uno.REM);
  slots.dos.TXTREM = text(slots.dos.REM);
  slots.TXTREMENLACE = text(slots.REMENLACE);
}

void ApplyUnit(TripSlots& slots, const KVL03210& unit, std::string_view tripType, const TrailerLookUp& lookUp) {
  // Both fields must be nonzero for the trailer groups to apply. A blank unit record therefore
  // ends in the branch that clears the trailers.
  slots.trailers = unit.KVL03211 != 0 && unit.KVL03234 != 0;
  if (slots.trailers) {
    // Only a trailer not entered yet takes the unit's (its second trailer and
    // its link trailer as the units table holds them).
    const auto take = [&](ULONG& id, ULONG unitId) {
      if (id == 0) id = unitId;
    };
    take(slots.uno.REM, unit.KVL03235);
    take(slots.dos.REM, unit.KVL03237);
    take(slots.REMENLACE, unit.KVL03236);
  } else {
    slots.uno.REM = slots.dos.REM = slots.REMENLACE = 0;
  }
  // Runs after the unit's ids are taken and before texts and flags are set, because validate may
  // answer a different id. If it answers 0, the loop below clears that slot.
  for (ULONG* id : {&slots.uno.REM, &slots.dos.REM, &slots.REMENLACE})
    if (*id != 0 && lookUp.validate) *id = lookUp.validate(*id);
  DescribeTrailers(slots, lookUp);
  for (TrailerSlot* s : {&slots.uno, &slots.dos}) {
    if (s->REM != 0) {
      s->comOn = true;
      s->typeOn = true;
      // A type already chosen for the trailer is kept; only a blank one takes the trip's.
      if (s->TIPO.Clip().empty()) s->TIPO = tripType;
      s->docOn = !Is(s->TIPO.View(), trips::kEmpty);
    } else {
      ClearTrailerSlot(*s);
    }
  }
  slots.single.docOn = !Is(tripType, trips::kEmpty);
}

void SetRouteFees(TripSlots& slots, std::string_view tripType, const CommissionRates& rates) {
  if (slots.trailers) {
    // Only one side may hold amounts, since the totals add all three slots. With trailers the
    // single slot is zeroed here; without them the trailer slots are zeroed further down.
    slots.single.FLETE = 0;
    slots.single.COMISION = 0;
    for (TrailerSlot* s : {&slots.uno, &slots.dos}) {
      if (s->REM == 0) continue;
      if (s->TIPO.Clip().empty()) s->TIPO = tripType;
      if (!Is(s->TIPO.View(), trips::kLoaded)) {
        // A trailer that is not loaded carries no waybill, so document and freight go and the
        // route's empty commission replaces whatever was there.
        s->ClearWaybill();
        s->COM = RoundMoney(rates.emptySingle);
        s->comOn = true;
      } else if (s->COM.IsZero()) {
        s->COM = RoundMoney(rates.loadedSingle);
      }
    }
    return;
  }
  for (TrailerSlot* s : {&slots.uno, &slots.dos}) {
    s->FLE = 0;
    s->COM = 0;
  }
  const bool empty = Is(tripType, trips::kEmpty);
  slots.single.COMISION = RoundMoney(empty ? rates.emptySingle : rates.loadedSingle);
  slots.single.docOn = !empty;
}

void TripTypeChanged(TripSlots& slots, std::string_view tripType) {
  const bool empty = Is(tripType, trips::kEmpty);
  for (TrailerSlot* s : {&slots.uno, &slots.dos}) {
    if (s->REM != 0) {
      // Overwrites a type chosen separately for a trailer. Waybill and commission are not touched
      // here, only the type and the flags.
      s->TIPO = tripType;
      s->typeOn = true;
      s->docOn = !empty;
    } else {
      ClearTrailerSlot(*s);
    }
  }
  slots.single.docOn = !empty;
}

std::optional<std::string> TrailerTypeChanged(TripSlots& slots, Slot slot, std::string_view tripType) {
  // Tested before anything is changed, with the new type already in the slot. If the trip is
  // loaded, the first trailer empty and the second has just been set to empty, the notice is
  // answered and the waybill stays.
  if (Is(tripType, trips::kLoaded) && slots.trailers && !Is(slots.uno.TIPO.View(), trips::kLoaded) &&
      !Is(slots.dos.TIPO.View(), trips::kLoaded))
    return std::string(kOneTrailerLoaded);
  TrailerSlot& s = Of(slots, slot);
  if (!Is(s.TIPO.View(), trips::kEmpty)) {
    s.docOn = true;
  } else {
    s.ClearWaybill();
    s.docOn = false;
  }
  if (slot == Slot::Second) s.comOn = true;
  return std::nullopt;
}

void TrailerCommissions(TripSlots& slots, const CommissionRates& rates) {
  const bool isDouble = slots.uno.REM != 0 && slots.dos.REM != 0;
  if (slots.uno.REM != 0)
    slots.uno.COM = TrailerCommission(slots.uno.TIPO.View(), slots.uno.FLE, slots.uno.QTY, isDouble, rates);
  if (slots.dos.REM != 0) {
    TrailerSlot& d = slots.dos;
    // When both trailers carry the same waybill, its freight counts once, on the first. The
    // second's percentages then yield 0, leaving the route's values to give its commission. The
    // folio test keeps two slots without a waybill from matching.
    if (Is(d.TIPO.View(), trips::kLoaded) && d.FOLIO != 0 && d.FOLIO == slots.uno.FOLIO &&
        text::CompareClipped(d.SERIE.View(), slots.uno.SERIE.View()) == 0)
      d.FLE = 0;
    d.COM = TrailerCommission(d.TIPO.View(), d.FLE, d.QTY, isDouble, rates);
  }
}

std::optional<std::string> TakeWaybill(TripSlots& slots, Slot slot, const TripOfSlots& trip,
                                       const CommissionRates& rates, const TrailerLookUp& lookUp) {
  // These references point into the chosen slot itself, so refuse clears the folio there and the
  // client text found below lands there directly.
  Str<4>& type = slot == Slot::Single ? slots.single.SERIE : Of(slots, slot).SERIE;
  ULONG& folio = slot == Slot::Single ? slots.single.FOLIO : Of(slots, slot).FOLIO;
  Str<40>& client = slot == Slot::Single ? slots.single.TXTCLIENTE : Of(slots, slot).TXTCTE;
  const auto refuse = [&](std::string notice) {
    folio = 0;
    return std::optional<std::string>(std::move(notice));
  };
  FileManager& docs = *Access::KVL02800;
  // The fetch looks for the key values in the buffer, so they are set after clearing and before
  // fetching. The same order holds for the other tables below.
  docs.ClearBuffer();
  MDOC.KVL02801 = type;
  MDOC.KVL02802 = folio;
  if (docs.UseFile() != Level::Benign || docs.TryFetch(KVL02800::PKDOCUMENTO) != Level::Benign)
    return refuse(kWaybillMissing);
  const KVL02800 doc = MDOC;

  FileManager& data = *Access::KVL02830;
  data.ClearBuffer();
  CPOR.KVL02831 = type;
  CPOR.KVL02832 = folio;
  const bool hasData = data.UseFile() == Level::Benign && data.TryFetch(KVL02830::PKID_DOCUMENTO) == Level::Benign;
  // Without a data record the route, unit and driver checks are skipped and a blank record stands
  // in, whose trailer ids are 0.
  const KVL02830 waybill = hasData ? CPOR : KVL02830{};
  if (hasData) {
    if (waybill.KVL02844 != trip.route)
      return refuse("La Carta Porte no corresponde a la ruta " + std::string(text::Clip(trip.routeText)) + " . . . ");
    if (waybill.KVL02838 != trip.unit)
      return refuse("La Carta Porte no corresponde a la unidad " + std::string(text::Clip(trip.unitText)) + " . . . ");
    if (waybill.KVL02843 != trip.driver)
      return refuse("La Carta Porte no corresponde al operador " + std::string(text::Clip(trip.driverText)) +
                    " . . . ");
  }
  FileManager& parties = *Access::KVL02840;
  if (parties.UseFile() == Level::Benign) {
    parties.ClearBuffer();
    ENCA.KVL02841 = type;
    ENCA.KVL02842 = folio;
    // Positioning may land on the next waybill's record when this one has none, so type and folio
    // are compared before the client is taken. If they differ, the client text stays as it was.
    if (parties.SetAt(KVL02840::FKID_DOCUMENTO) == Level::Benign && parties.TryNext() == Level::Benign &&
        ENCA.KVL02842 == folio && text::CompareClipped(ENCA.KVL02841.View(), type.View()) == 0)
      client = text::Left(ENCA.KVL02844.View(), 40);
  }
  // The last check that can refuse. Up to here only the client text or the folio may have changed;
  // freight, trailers and commissions are set after it.
  if (std::optional<trips::TripKey> holder = trips::WaybillHolder(type.View(), folio, trip.office, trip.trip))
    return refuse(trips::WaybillHeldNotice(*holder));

  const Money freight = WaybillFreight(doc.KVL02821, doc.KVL02812);
  Quantity quantity;
  FileManager& goods = *Access::KVL02910;
  if (goods.UseFile() == Level::Benign) {
    goods.ClearBuffer();
    DCPOR.KVL02911 = type;
    DCPOR.KVL02912 = folio;
    DCPOR.KVL02913 = 1;
    if (goods.TryFetch(KVL02910::PKDETALLE) == Level::Benign) quantity = DCPOR.KVL02915;
  }

  switch (slot) {
    case Slot::Single:
      slots.single.FLETE = freight;
      slots.single.QTY = quantity;
      slots.single.COMISION = SingleCommission(trip.tripType, freight, quantity, rates);
      break;
    case Slot::First: {
      TrailerSlot& u = slots.uno;
      TrailerSlot& d = slots.dos;
      u.REM = waybill.KVL02839;
      // A waybill with two trailers also fills the second slot if that is free. With trailers 12
      // and 15, the first slot gets 12, the second 15 with the same type and folio and freight 0.
      // A second slot that already has a waybill is left alone.
      if (waybill.KVL02839 != 0 && waybill.KVL02840 != 0 && d.Free()) {
        d.docOn = true;
        d.REM = waybill.KVL02840;
        if (!text::Clip(waybill.KVL02841.View()).empty()) slots.REMENLACE = NumberIn(waybill.KVL02841.View());
        d.SERIE = u.SERIE.View();
        d.FOLIO = u.FOLIO;
        d.TXTCTE = u.TXTCTE.View();
        d.FLE = 0;
        u.TIPO = d.TIPO = trips::kLoaded;
        d.typeOn = d.comOn = true;
        u.COM = 0;
      }
      DescribeTrailers(slots, lookUp);
      // Freight and quantity must be in place before TrailerCommissions, which prices from them
      // and goes over both slots, as a second trailer can turn the trip double.
      u.FLE = freight;
      u.QTY = quantity;
      TrailerCommissions(slots, rates);
      break;
    }
    case Slot::Second: {
      TrailerSlot& d = slots.dos;
      // Prefers the waybill's second trailer and falls back to its first. With neither, the
      // trailer already in the slot stays.
      if (waybill.KVL02840 != 0 || waybill.KVL02839 != 0) d.REM = waybill.KVL02840 != 0 ? waybill.KVL02840 : waybill.KVL02839;
      DescribeTrailers(slots, lookUp);
      d.FLE = freight;
      d.QTY = quantity;
      TrailerCommissions(slots, rates);
      break;
    }
  }
  return std::nullopt;
}

// Adds all three slots whatever the unit requires, and relies on the unused side being 0, as
// SetRouteFees leaves it.
Money FreightTotal(const TripSlots& s) {
  return RoundMoney(Number(s.uno.FLE) + Number(s.dos.FLE) + Number(s.single.FLETE));
}

Money CommissionTotal(const TripSlots& s) {
  return RoundMoney(Number(s.uno.COM) + Number(s.dos.COM) + Number(s.single.COMISION));
}

}  // namespace kvl::traffic
