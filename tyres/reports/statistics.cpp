// The tyre statistics: each tyre's status by this report's rule ("Baja",
// then a line of an order not received completely, then its last recorded
// mounting), days of life, kilometres run on its mountings and cost per
// kilometre.
//
// A mounting's kilometres are those of the trips of its unit (a trailer:
// the trips naming it, each trip once however many of its lines name the
// trailer) departing from the mount date to the dismount date (or the
// working date while mounted), arrived (arrival odometer not 0); a reading
// below the departure adds nothing. Trips are read once per unit or
// trailer in a run.
#include <algorithm>
#include <map>
#include <set>
#include <tuple>
#include <utility>

#include "common/nouns/nouns.h"
#include "data/frame/globals.h"
#include "runtime/abc/files/fetch.h"
#include "runtime/abc/files/read_fields.h"
#include "runtime/abc/files/read_pages.h"
#include "runtime/abc/files/open_tables.h"
#include "tables/trips.h"
#include "tables/drivers_routes.h"
#include "tables/tyres.h"
#include "tables/units.h"
#include "tyres/reports/reading.h"
#include "tyres/reports/tyre_reports.h"
#include "tyres/tyres.h"

namespace kvl::tyrereports::statistics {

namespace {

struct Trip {
  LONG departed = 0;
  LONG km = 0;  // arrival - departure, 0 when not above it
};

Trip TripOfBuffer() {
  const LONG km = TVIA.KVL03921 > TVIA.KVL03920 ? static_cast<LONG>(TVIA.KVL03921 - TVIA.KVL03920) : 0;
  return {TVIA.KVL03915, km};
}

// What a trip's kilometres take of it: the walks read only these.
const storage::FieldId kTripFields[] = {KVL03910::F::KVL03915, KVL03910::F::KVL03918, KVL03910::F::KVL03920,
                                        KVL03910::F::KVL03921};

// The arrived trips of each unit and trailer, read when first asked.
class Trips {
 public:
  const std::vector<Trip>& OfUnit(ULONG unit) {
    auto [at, added] = units_.try_emplace(unit);
    if (!added) return at->second;
    FileManager& f = *Access::KVL03910;
    std::vector<Trip>& trips = at->second;
    const ReadFieldsOnly only(f, kTripFields);
    ReadEqual(f, KVL03910::FKID_UNIDAD, 1, [unit] { TVIA.KVL03918 = unit; }, [&trips] {
      if (TVIA.KVL03921 != 0) trips.push_back(TripOfBuffer());
      return true;
    });
    return at->second;
  }
  const std::vector<Trip>& OfTrailer(ULONG trailer) {
    auto [at, added] = trailers_.try_emplace(trailer);
    if (!added) return at->second;
    std::set<std::pair<std::string, ULONG>> named;
    FileManager& f = *Access::KVL03920;
    const ReadFieldsOnly onlyLines(f, {KVL03920::F::KVL03921, KVL03920::F::KVL03922, KVL03920::F::KVL03925});
    const ReadFieldsOnly onlyTrips(*Access::KVL03910, kTripFields);
    ReadEqual(f, KVL03920::FKID_REMUNO, 1, [trailer] { DVIA.KVL03925 = trailer; }, [&named] {
      named.emplace(Clipped(DVIA.KVL03921.View()), DVIA.KVL03922);
      return true;
    });
    for (const auto& [office, consecutive] : named)
      if (Fetch(KVL03910::PKVIAJE, {office, consecutive}) && TVIA.KVL03921 != 0)
        at->second.push_back(TripOfBuffer());
    return at->second;
  }

 private:
  std::map<ULONG, std::vector<Trip>> units_, trailers_;
};

LONG KmIn(const std::vector<Trip>& trips, LONG from, LONG to) {
  LONG km = 0;
  for (const Trip& t : trips)
    if (t.departed >= from && t.departed <= to) km += t.km;
  return km;
}

std::string Bound(ULONG id, const char* open) { return id != 0 ? std::to_string(id) : open; }

}  // namespace

std::vector<std::string> Orders() {
  return {"Costo", "Días de Vida", "Kms. Recorridos", "Costo por Kms.", "Mantenimiento", kByEconomic};
}

std::vector<std::string> Statuses() { return {"Almacen", Noun(1), Noun(2), "Mantenimiento", "Baja", kEveryStatus}; }

std::string Heading1(const Selection& s) {
  std::string h = "Reporte Estadístico de Llantas, Ordenado por " + Clipped(s.order) + ", (" + Clipped(s.status);
  if (s.equipment != 0) h += " " + Clipped(s.equipmentText);
  return Cut(h + ")", 100);
}

std::string Heading2(const Selection& s) {
  std::string h = "De la Llanta " + Bound(s.from, "Inicial") + " a la " + Bound(s.to, "Final");
  if (!CatalogOf(s.selection).empty() && s.parameter != 0) h += ", " + s.selection + " " + Clipped(s.parameterText);
  return Cut(h, 100);
}

std::size_t Fill(const Selection& s, Data& data) {
  data.QIMPRIME.Free();
  data.ENCAB_1 = Heading1(s);
  data.ENCAB_2 = Heading2(s);
  if (s.to != 0 && s.from > s.to) return 0;
  OpenTables open({&*Access::KVL04100, &*Access::KVL04900, &*Access::KVL03210, &*Access::KVL03310,
                   &*Access::KVL03910, &*Access::KVL03920, &*Access::KVL04810, &*Access::KVL04800});
  const LONG today = static_cast<LONG>(GLO.KVLFECHA);
  const bool selected = !CatalogOf(s.selection).empty() && s.parameter != 0;
  const std::string unitNoun = Noun(1), trailerNoun = Noun(2);
  Trips trips;
  TyreReads reads(TyreReads::Mountings::WithoutPlace);
  Texts texts;
  std::vector<Row> rows;
  const std::vector<FileManager*> tables = {&*Access::KVL04900, &*Access::KVL03210, &*Access::KVL03310,
                                            &*Access::KVL03910, &*Access::KVL03920, &*Access::KVL04810,
                                            &*Access::KVL04800};
  EachTyre(s.from, s.to, tables, [&](const TyreRow& t) {
    if (selected && GroupOf(t, s.selection) != s.parameter) return;
    Row r;
    ULONG unit = 0, trailer = 0;
    r.QNUMECO = Cut(t.economic, 10);
    r.QFALTA = t.purchased;
    r.QCOSTO = t.cost;
    const bool off = t.writtenOff != 0;
    r.QSTATUS = off ? "Baja" : "Almacen";
    // Held unsigned: a purchase after the end date gives 0 days, not a wrap;
    // a tyre without a purchase date has no days (printed blank).
    const LONG end = off ? static_cast<LONG>(t.writtenOff) : today;
    r.QDIAS = t.purchased != 0 && end > static_cast<LONG>(t.purchased)
                  ? static_cast<ULONG>(end - static_cast<LONG>(t.purchased))
                  : 0;
    for (const MountingRow& m : reads.MountingsOf(t.id)) {
      if (!off) {
        r.QSTATUS = m.dismounted != 0 ? std::string("Almacen") : Cut(ShownKind(m.kind), 20);
        if (m.dismounted != 0) r.QEQUIPO.clear();
      }
      if (r.QSTATUS == unitNoun && m.dismounted == 0)
        r.QEQUIPO = Cut(texts.Tyres(m.equipment, "KVL03210"), 10);
      else if (r.QSTATUS == trailerNoun && m.dismounted == 0)
        r.QEQUIPO = Cut(texts.Tyres(m.equipment, "KVL03310"), 10);
      const LONG from = static_cast<LONG>(m.mounted);
      const LONG to = m.dismounted != 0 ? static_cast<LONG>(m.dismounted) : today;
      if (m.kind == kUnitKind) {
        unit = m.equipment;
        r.QKMRECO += KmIn(trips.OfUnit(m.equipment), from, to);
      } else if (m.kind == kTrailerKind) {
        trailer = m.equipment;
        r.QKMRECO += KmIn(trips.OfTrailer(m.equipment), from, to);
      }
    }
    Number service{0};
    for (const LineRow& l : reads.LinesOf(t.id)) {
      if (!l.orderFound) continue;
      if (l.orderDelivered == 0 && !off) {
        r.QSTATUS = "Mantenimiento";
        r.QEQUIPO.clear();
      }
      service = service + l.cost;
    }
    r.QMANTENIMIENTO = service;
    r.QCXKM = r.QKMRECO > 0 ? Round((t.cost + service) / Number(r.QKMRECO), 2) : Number(0);
    if (s.status != kEveryStatus) {
      if (r.QSTATUS != Clipped(s.status)) return;
      if (s.equipment != 0 && s.status == unitNoun && unit != s.equipment) return;
      if (s.equipment != 0 && s.status == trailerNoun && trailer != s.equipment) return;
    }
    rows.push_back(std::move(r));
  });
  const auto key = [&](const Row& r) -> Number {
    if (s.order == "Costo") return Number(r.QCOSTO);
    if (s.order == "Días de Vida") return Number(static_cast<std::int64_t>(r.QDIAS));
    if (s.order == "Kms. Recorridos") return Number(r.QKMRECO);
    if (s.order == "Costo por Kms.") return Number(r.QCXKM);
    if (s.order == "Mantenimiento") return Number(r.QMANTENIMIENTO);
    return Number(0);
  };
  std::stable_sort(rows.begin(), rows.end(), [&](const Row& a, const Row& b) {
    const Number ka = key(a), kb = key(b);
    if (ka < kb) return true;
    if (kb < ka) return false;
    return a.QNUMECO < b.QNUMECO;
  });
  for (Row& r : rows) data.QIMPRIME.Add(std::move(r));
  return data.QIMPRIME.Records();
}

}  // namespace kvl::tyrereports::statistics
