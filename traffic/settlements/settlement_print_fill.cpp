// The print data of the printing window: the settlements in range, each
// with its values, its utility when asked for, and its rows group by group.
#include <string>
#include <vector>

#include "common/services/lookup.h"
#include "common/words/amount_words.h"
#include "data/frame/globals.h"
#include "runtime/abc/files/fetch.h"
#include "runtime/core/picture.h"
#include "runtime/core/text.h"
#include "tables/control.h"
#include "tables/documents.h"
#include "tables/driver_catalogs.h"
#include "tables/drivers_routes.h"
#include "tables/sales.h"
#include "tables/traffic_catalogs.h"
#include "tables/trip_movements.h"
#include "tables/trips.h"
#include "traffic/settings.h"
#include "traffic/settlements/settlement_print.h"

namespace kvl::settlements {

namespace {

// Returns a string of its own, so the text stays valid when the record buffer it came from is read
// over.
std::string Clipped(std::string_view s) { return std::string(text::Clip(s)); }

// The rows of `table` whose first `parts` key components equal those set
// in its buffer by `set`, copied in key order.
template <class Rec>
std::vector<Rec> RowsOf(AccessRef table, const storage::KeyDesc& key, int parts, Rec& buffer,
                        const std::function<void()>& set) {
  // Each row passes through the table's shared buffer and is copied out of it, so callers can read
  // other tables, or this one again, while they walk the result. The buffer does not keep what it
  // held before the call.
  std::vector<Rec> rows;
  // Cleared before `set`, so nothing of an earlier record is left in the key components that `set`
  // does not fill.
  table->ClearBuffer();
  set();
  table->File().readEqual(key, parts, [&] {
    rows.push_back(buffer);
    return true;
  });
  return rows;
}

// The code is clipped first, otherwise the padding of its field would stand between code and
// number.
std::string CodeAndNumber(std::string_view code, ULONG number, const char* picture) {
  return Clipped(code) + Format(number, Picture::Of(picture));
}

// A concept read into CLIQ; false when it does not exist.
bool ReadConcept(ULONG id) { return Fetch(KVL03800::PKID_CONCEPTO, id); }

// Judges the concept now in CLIQ, so a successful ReadConcept has to come just before it.
bool IsCharge() { return Clipped(CLIQ.KVL03803.View()) == "Cargo"; }

// The route text of a trip without a route: built from the party headers of
// its waybills' documents, an origin starting it again.
std::string RouteFromParties(const std::vector<KVL03920>& lines) {
  std::string route;
  for (const KVL03920& line : lines) {
    for (const KVL02840& party : RowsOf<KVL02840>(Access::KVL02840, KVL02840::FKID_DOCUMENTO, 2, ENCA, [&] {
           ENCA.KVL02841 = line.KVL03923;
           ENCA.KVL02842 = line.KVL03924;
         })) {
      // Parties "Origen" A, B and C give "A-B-C". If a second waybill then brings an origin D and
      // a party E, the text starts again and ends as "D-E".
      const std::string city = Clipped(BuscaDescripcion(party.KVL02858, "KVL01200"));
      if (Clipped(party.KVL02843.View()) == "Origen")
        route = city;
      else
        route += "-" + city;
    }
  }
  // Cut to the 20 characters that QRUTA holds.
  return std::string(text::Truncate(route, 20));
}

// Link lines give no printed row and add nothing to the income, but RouteFromParties still reads
// their parties.
bool IsLink(const KVL03920& line) { return Clipped(line.KVL03926.View()) == "Enlace"; }

// Copies of all rows stamped with one settlement, read once and walked by both Utility and
// AddRows.
struct SettlementData {
  std::vector<KVL03910> trips;
  std::vector<KVL03930> movements;
  std::vector<KVL03940> fuel;
  std::vector<KVL03950> advances;
};

// The four tables carry the settlement's folio as the first part of their FKID_LIQUIDACION key. A
// table without rows for it just leaves its list empty.
SettlementData ReadRows(ULONG folio) {
  SettlementData d;
  d.trips = RowsOf<KVL03910>(Access::KVL03910, KVL03910::FKID_LIQUIDACION, 1, TVIA, [&] { TVIA.KVL03924 = folio; });
  d.movements = RowsOf<KVL03930>(Access::KVL03930, KVL03930::FKID_LIQUIDACION, 1, MVIA, [&] { MVIA.KVL03945 = folio; });
  d.fuel = RowsOf<KVL03940>(Access::KVL03940, KVL03940::FKID_LIQUIDACION, 1, CVIA, [&] { CVIA.KVL03960 = folio; });
  d.advances = RowsOf<KVL03950>(Access::KVL03950, KVL03950::FKID_LIQUIDACION, 1, TANT, [&] { TANT.KVL03960 = folio; });
  return d;
}

// Reads the table anew at each call and leaves DVIA changed; the trip is known by its code and
// number together.
std::vector<KVL03920> LinesOf(const KVL03910& trip) {
  return RowsOf<KVL03920>(Access::KVL03920, KVL03920::FKID_VIAJE, 2, DVIA, [&] {
    DVIA.KVL03921 = trip.KVL03911;
    DVIA.KVL03922 = trip.KVL03912;
  });
}

// Income less cost: the freight and the document amounts (but insurance)
// of the waybill lines, less the commission, the fuel and the charges
// without their VAT.
void Utility(const SettlementData& d, SettlementRow& s) {
  // The insurance concept comes from the first record of the sales settings; with no record it is
  // 0, and then only amounts with concept 0 are left out of the income.
  FileManager& sales = *Access::KVL02000;
  sales.Set();
  const ULONG insurance = sales.TryNext() == Level::Benign ? static_cast<ULONG>(CVTA.KVL02024) : 0;
  Number income = 0;
  for (const KVL03910& trip : d.trips)
    for (const KVL03920& line : LinesOf(trip)) {
      if (IsLink(line)) continue;
      income = income + Number(line.KVL03927);
      for (const KVL02820& amount : RowsOf<KVL02820>(Access::KVL02820, KVL02820::FKID_DOCTO, 2, VDOC, [&] {
             VDOC.KVL02821 = line.KVL03923;
             VDOC.KVL02822 = line.KVL03924;
           }))
        if (amount.KVL02823 != insurance) income = income + Number(amount.KVL02824);
    }
  // Starts from the commission already worked out in the row, so SettlementValues has to run
  // before this.
  Number cost = Number(s.QTCOMISION);
  // A note of 1,160.00 that includes 160.00 of VAT adds 1,000.00 to the cost.
  for (const KVL03940& note : d.fuel) cost = cost + Number(note.KVL03959) - Number(note.KVL03958);
  // Movements whose concept is not a charge, or no longer exists, do not count as cost.
  for (const KVL03930& m : d.movements)
    if (ReadConcept(m.KVL03934) && IsCharge()) cost = cost + Number(m.KVL03944) - Number(m.KVL03943);
  const Number utility = income - cost;
  s.QIUTIL = utility;
  s.QPUTIL = UtilityPercentage(utility, income);
}

// The settlement's values, from LIQ and its driver in TOPE.
SettlementRow SettlementValues(const PrintSelection& sel) {
  // Reads LIQ, TOPE and CTRA as they stand, so the caller loads the settlement, its driver and the
  // settings first.
  SettlementRow s;
  s.QOPERADOR = LIQ.KVL03902;
  s.QLIQUIDACION = LIQ.KVL03901;
  s.QNOMBRE = TOPE.KVL03402.View();
  s.QFALTA = TOPE.KVL03628;
  s.QCURP = TOPE.KVL03613.View();
  s.QLICENCIA = text::Truncate(Clipped(TOPE.KVL03619.View()) + " " + Clipped(TOPE.KVL03622.View()), 20);
  s.QFPAGO = static_cast<LONG>(LIQ.KVL03920);
  s.QRFC = TOPE.KVL03612.View();
  s.QAIMSS = TOPE.KVL03614.View();
  s.QFINI = static_cast<LONG>(LIQ.KVL03913);
  s.QFFIN = static_cast<LONG>(LIQ.KVL03914);
  // The greater of commission and base salary is paid: 3,000.00 against 3,500.00 gives 3,500.00.
  // The net, the legend and the utility all build on this value.
  s.QTCOMISION = LIQ.KVL03904 > LIQ.KVL03917 ? Number(LIQ.KVL03904) : Number(LIQ.KVL03917);
  s.QABONOS = LIQ.KVL03905;
  s.QCCOMPRO = LIQ.KVL03906;
  s.QCSCOMPRO = LIQ.KVL03907;
  s.QCOMBUSTIBLE = LIQ.KVL03908;
  s.QISSS = LIQ.KVL03909;
  s.QIMSS = LIQ.KVL03910;
  s.QINFO = LIQ.KVL03911;
  // This window's net: the commission or base salary and the expenses, less
  // the credits and all three withholdings.
  s.QTOTAL = Number(s.QTCOMISION) + Number(LIQ.KVL03906) + Number(LIQ.KVL03907) + Number(LIQ.KVL03908) -
             (Number(LIQ.KVL03905) + Number(LIQ.KVL03909) + Number(LIQ.KVL03910) + Number(LIQ.KVL03911));
  s.QDOCUMENTO = Clipped(BuscaDescripcion(LIQ.KVL03918, "KVL01600"));
  s.QREFERENCIA = LIQ.KVL03919.View();
  // Spells out QTOTAL, so it has to follow the sum above.
  s.QCANTLETRA = "( " + Clipped(NumeroALetra(Number(s.QTOTAL), 0)) + " )";
  // Credits less the three expenses. Credits of 1,000.00 against expenses of 800.00, 300.00 and
  // 100.00 give -200.00, which goes to QDIFFAVOR with its sign; a positive result goes to
  // QDIFCONTRA. At exactly zero both amounts and both captions stay empty.
  const Number difference = Number(LIQ.KVL03905) - Number(LIQ.KVL03906) - Number(LIQ.KVL03907) - Number(LIQ.KVL03908);
  // Held by shared pointer because the row made here is copied for each printed line; the copies
  // then point to one set of captions, which stays alive as long as any row does.
  auto captions = std::make_shared<SettlementCaptions>();
  if (difference < Number(0)) {
    s.QDIFFAVOR = difference;
    captions->DIFPER = CTRA.KVL03036.View();
  } else if (difference > Number(0)) {
    s.QDIFCONTRA = difference;
    captions->DIFDED = CTRA.KVL03036.View();
  }
  // The legend goes only with a settlement that pays a commission or salary.
  if (!s.QTCOMISION.IsZero()) captions->LEYENDA = Clipped(CTRA.KVL03034.View());
  s.captions = std::move(captions);
  (void)sel;
  return s;
}

// Appends the rows in the order of the Group values: trips, then advances and the movements that
// are no charges, then fuel, then charges. The movements are walked twice for this, once for each
// kind. A settlement without any such row adds nothing to the run.
void AddRows(const SettlementData& d, const SettlementRow& s, BYTE freight, PrintRun& run) {
  const auto row = [&](Group g, const char* title) {
    // Every printed line starts as a full copy of the settlement's values, and only the line's own
    // fields are set afterwards.
    SettlementRow r = s;
    r.QGRUPO = g;
    r.QENCAB = title;
    return r;
  };
  for (const KVL03910& trip : d.trips) {
    const std::vector<KVL03920> lines = LinesOf(trip);
    std::string route;
    // A trip without a route id takes its text from the waybill parties; an id whose route no
    // longer exists prints the "not defined" text instead.
    if (trip.KVL03919 != 0)
      route = Fetch(KVL03400::PKID_RUTA, trip.KVL03919) ? std::string(text::Truncate(Clipped(RUTA.KVL03402.View()), 20)) : kNoRoute;
    else
      route = RouteFromParties(lines);
    const std::string unit = Clipped(BuscaDescripcion(trip.KVL03918, "KVL03210"));
    bool first = true;
    for (const KVL03920& line : lines) {
      if (IsLink(line)) continue;
      SettlementRow r = row(kTrips, kTripsTitle);
      r.QFECHA = trip.KVL03915;
      r.QFLLEGADA = trip.KVL03916;
      r.QVIAJE = CodeAndNumber(trip.KVL03911.View(), trip.KVL03912, "n_6");
      r.QUNIDAD = unit;
      r.QRUTA = route;
      // The trip's distance goes on its first printed line only, so that summing the rows counts
      // it once: readings of 1,000 and 1,500 with three waybills give 500, 0 and 0. The flag is
      // cleared after the link test, so a leading link line does not use the distance up.
      r.QKMS = first ? Number(trip.KVL03921) - Number(trip.KVL03920) : Number(0);
      first = false;
      r.QGUIA = text::Left(line.KVL03923.View(), 4) + Format(line.KVL03924, Picture::Of("n_6b"));
      r.QREM = Fetch(KVL03310::PKID_REMOLQUE, line.KVL03925) ? Clipped(REM.KVL03312.View()) : std::string();
      // Without the freight switch the amount stays 0, while the commission below is filled in
      // either way.
      if (freight) r.QIMPORTE = line.KVL03927;
      r.QCOMISION = line.KVL03928;
      run.QIMPRIME.Add(r);
    }
  }
  for (const KVL03950& a : d.advances) {
    SettlementRow r = row(kAdvances, kAdvancesTitle);
    r.QVIAJE = CodeAndNumber(a.KVL03952.View(), a.KVL03953, "n_6b");
    r.QGUIA = std::to_string(a.KVL03951);
    r.QFECHA = static_cast<LONG>(a.KVL03955);
    r.QCOMISION = a.KVL03958;
    r.QRUTA = a.KVL03962.View();
    run.QIMPRIME.Add(r);
  }
  const auto note = [](const KVL03930& m) {
    return text::Left(m.KVL03936.View(), 4) + Format(m.KVL03937, Picture::Of("n_6B"));
  };
  for (const KVL03930& m : d.movements) {
    // A movement whose concept cannot be read is passed over here and in the charges loop too, so
    // it is printed in neither group.
    if (!ReadConcept(m.KVL03934) || IsCharge()) continue;
    SettlementRow r = row(kAdvances, kAdvancesTitle);
    r.QVIAJE = CodeAndNumber(m.KVL03931.View(), m.KVL03932, "n_6B");
    r.QGUIA = note(m);
    r.QFECHA = static_cast<LONG>(m.KVL03940);
    r.QRUTA = CLIQ.KVL03802.View();
    r.QCOMISION = m.KVL03944;
    r.QIMPORTE = m.KVL03943;
    run.QIMPRIME.Add(r);
  }
  for (const KVL03940& f : d.fuel) {
    SettlementRow r = row(kFuel, kFuelTitle);
    r.QVIAJE = CodeAndNumber(f.KVL03941.View(), f.KVL03942, "n_6B");
    r.QRUTA = Fetch(KVL03820::PKID_COMBUSTIBLE, f.KVL03944) ? Clipped(TCOM.KVL03822.View()) : std::string();
    r.QREM = f.KVL03963 ? std::string(kInternalFuel) : Clipped(f.KVL03962.View());
    r.QGUIA = Clipped(f.KVL03953.View()) + Format(f.KVL03954, Picture::Of("n_6B"));
    r.QFECHA = static_cast<LONG>(f.KVL03955);
    r.QKMS = Round(Number(f.KVL03945), 2);
    // Unless the setting is on, only notes marked "Contado" show their amounts; the others still
    // print a row, with both amounts at 0.
    if (CTRA.KVL03035 || Clipped(f.KVL03962.View()) == "Contado") {
      r.QCOMISION = f.KVL03959;
      r.QIMPORTE = f.KVL03958;
    }
    run.QIMPRIME.Add(r);
  }
  for (const KVL03930& m : d.movements) {
    if (!ReadConcept(m.KVL03934) || !IsCharge()) continue;
    SettlementRow r = row(kCharges, kChargesTitle);
    r.QVIAJE = CodeAndNumber(m.KVL03931.View(), m.KVL03932, "n_6B");
    // Without an id, or when its record is gone, the movement's own series and number are printed.
    if (m.KVL03947 != 0 && Fetch(KVL43400::PKID_CASETA, m.KVL03947))
      r.QGUIA = text::Truncate(Clipped(CCOB.KVL43402.View()), 15);
    else
      r.QGUIA = note(m);
    // Loads this movement's concept into CLIQ again after the lookup above, because the next lines
    // take the text and reference from that buffer.
    ReadConcept(m.KVL03934);
    r.QFECHA = static_cast<LONG>(m.KVL03940);
    r.QRUTA = CLIQ.KVL03802.View();
    r.QREM = CLIQ.KVL03808.View();
    r.QCOMISION = m.KVL03944;
    r.QIMPORTE = m.KVL03943;
    run.QIMPRIME.Add(r);
  }
}

// Tests the settlement in LIQ, with both ends of each range included. The folio bounds are not
// tested here, as the reading loop in FillPrintRun keeps them.
bool InRange(const PrintSelection& s) {
  const LONG paid = static_cast<LONG>(LIQ.KVL03920);
  if (s.dateFrom != 0 && paid < s.dateFrom) return false;
  if (s.dateTo != 0 && paid > s.dateTo) return false;
  if (s.driverFrom != 0 && LIQ.KVL03902 < s.driverFrom) return false;
  if (s.driverTo != 0 && LIQ.KVL03902 > s.driverTo) return false;
  if (s.state == StateFilter::Open && LIQ.KVL03912 != 0) return false;
  if (s.state == StateFilter::Terminated && LIQ.KVL03912 == 0) return false;
  return true;
}

}  // namespace

// A utility of 2,500.00 on an income of 10,000.00 gives 25.00, and a loss gives a negative
// percentage. The zero test avoids a division by zero when no waybill brought income.
Decimal<15, 2> UtilityPercentage(const Number& utility, const Number& income) {
  if (income.IsZero()) return {};
  return Round(utility * Number(100) / income, 2);
}

void FillPrintRun(const PrintSelection& sel, PrintRun& run) {
  if (Fetch(KVL00000::AKRAZON, GLO.NOMBRE)) {
    run.ENCAB_1 = Clipped(KAVREL.KVL00004.View()) + " " + Clipped(KAVREL.KVL00005.View());
    run.ENCAB_2 = KAVREL.KVL00006.View();
    run.ENCAB_3 = KAVREL.KVL00015.View();
  }
  // With no settings record the buffer is blanked, so the captions, legend and fuel switch read
  // from CTRA below are empty rather than left from an earlier read.
  if (!ReadTrafficSettings()) Access::KVL03000->ClearBuffer();
  run.NCOMISION = text::Left(CTRA.KVL03033.View(), 10);
  run.FLETE = sel.freight;
  run.RENDIMIENTO = sel.yield;
  // The run outlives a single report, so the rows of the previous one have to go first.
  run.QIMPRIME.Free();
  // The settlements in folio order, read first: the rows read other tables.
  std::vector<KVL03900> settlements;
  FileManager& file = *Access::KVL03900;
  file.ClearBuffer();
  // Reading starts at the first folio wanted; 0, for no bound, starts at the beginning of the key.
  LIQ.KVL03901 = sel.folioFrom;
  if (file.SetAt(KVL03900::PKID_LIQUIDACION) == Level::Benign)
    while (file.TryNext() == Level::Benign) {
      // Rows come in folio order, so the first one past the upper bound ends the reading.
      if (sel.folioTo != 0 && LIQ.KVL03901 > sel.folioTo) break;
      if (InRange(sel)) settlements.push_back(LIQ);
    }
  for (const KVL03900& settlement : settlements) {
    // SettlementValues reads LIQ, which after the loop above holds the last record read and not
    // this one.
    LIQ = settlement;
    // A settlement whose driver no longer exists is left out of the print.
    if (!Fetch(KVL03600::PKID_OPERADOR, settlement.KVL03902)) continue;
    SettlementRow s = SettlementValues(sel);
    const SettlementData d = ReadRows(settlement.KVL03901);
    // Has to come before AddRows, which copies the utility values in `s` to each row.
    if (sel.utility) {
      Utility(d, s);
      LIQ = settlement;
    }
    AddRows(d, s, sel.freight, run);
  }
}

}  // namespace kvl::settlements
