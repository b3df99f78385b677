/*
 * Turns a selection of shipments into the sorted rows and heading lines that the two printed
 * layouts share. Fill walks the shipments table in key order, drops what Kept refuses, and builds
 * a row from the EMB buffer and lookups in other tables; Partner and then Group complete it with
 * the partner and the group's key and caption. The result goes into a StatRun kept per thread, so
 * filling and printing must happen on the same thread. The caller sets run.layout and opens the
 * tables before Fill, which reads both.
 */
#include "traffic/shipments/shipment_statistics.h"

#include <algorithm>
#include <set>
#include <utility>

#include "common/services/lookup.h"
#include "data/frame/globals.h"
#include "runtime/abc/files/fetch.h"
#include "runtime/core/datetime.h"
#include "runtime/core/picture.h"
#include "runtime/core/text.h"
#include "tables/catalogs.h"
#include "tables/drivers_routes.h"
#include "tables/traffic_aliases.h"
#include "tables/traffic_catalogs.h"
#include "tables/trips.h"
#include "tables/units.h"
#include "traffic/reports/date_caption.h"
#include "traffic/shipments/shipments.h"

namespace kvl::shipments {

namespace {

using text::Clipped;
std::string Cut(std::string_view v, std::size_t n) { return std::string(text::Truncate(text::Clip(v), n)); }

// Both ends of a range are included and a bound of 0 is skipped, so drivers from 5 to 0 keeps 5
// and above.
bool Kept(const StatSelection& s) {
  if (s.driverFrom != 0 && EMB.KVL03963 < s.driverFrom) return false;
  if (s.driverTo != 0 && EMB.KVL03963 > s.driverTo) return false;
  const LONG date = static_cast<LONG>(EMB.KVL03968);
  if (s.dateFrom != 0 && date < s.dateFrom) return false;
  if (s.dateTo != 0 && date > s.dateTo) return false;
  if (s.route != 0 && EMB.KVL03964 != s.route) return false;
  if (s.unit != 0 && EMB.KVL03962 != s.unit) return false;
  return true;
}

// The toll of the shipment's trip by the trip's own route; 0 without a trip.
Decimal<11, 2> TollOfTrip() {
  if (!Fetch(Access::KVL13910, KVL03910::PKVIAJE, EMB.KVL03981.View(), EMB.KVL03982)) return 0;
  return TripToll(AVIA.KVL03919, EMB.KVL03962, text::Clip(EMB.KVL03981.View()), EMB.KVL03982);
}

// A unit that is not found, or has no partner, goes under number 0 with the name in GLO.NOMBRE. A
// partner number without a record keeps its number and gets the undefined text.
void Partner(StatRow& r) {
  r.QSOCIO = 0;
  r.QNSOCIO = GLO.NOMBRE.View();
  if (!Fetch(Access::KVL03220, KVL03210::PKID_UNIDAD, EMB.KVL03962) || AUNI.KVL03219 == 0) return;
  r.QSOCIO = AUNI.KVL03219;
  r.QNSOCIO = Fetch(KVL03100::PKID_SOCIO, AUNI.KVL03219) ? Cut(SOC.KVL03102.View(), 40) : kUndefinedFemale;
}

// Sets QNORDEN, the number that rows are sorted and broken on, and QORDEN, the caption, such as
// "(12) " and the driver's name. The unit's number comes from EMB because the row's QKVL03962
// holds its description. A grouping that matches no name here falls to the departure date.
void Group(const std::string& grouping, StatRow& r) {
  const auto numbered = [](ULONG n, std::string_view name) { return "(" + std::to_string(n) + ") " + Clipped(name); };
  if (grouping == "Operador") {
    r.QNORDEN = r.QKVL03963;
    r.QORDEN = Cut(numbered(r.QKVL03963, r.QNOPERADOR.View()), 40);
  } else if (grouping == "Ruta") {
    r.QNORDEN = r.QKVL03964;
    r.QORDEN = Cut(numbered(r.QKVL03964, r.QRUTA.View()), 40);
  } else if (grouping == "Unidad") {
    r.QNORDEN = EMB.KVL03962;
    r.QORDEN = r.QKVL03962.View();
  } else if (grouping == "Socio") {
    r.QNORDEN = r.QSOCIO;
    r.QORDEN = Cut(r.QSOCIO == 0 ? Clipped(r.QNSOCIO.View()) : numbered(r.QSOCIO, r.QNSOCIO.View()), 40);
  } else {
    r.QNORDEN = r.QKVL03968;
    r.QORDEN = traffic::DateCaption(static_cast<LONG>(r.QKVL03968));
  }
}

std::string Heading2(const StatSelection& s) {
  std::string h = "( " + Format(s.dateFrom, "d06") + " - " + Format(s.dateTo, "d06") + " ) ";
  const auto add = [&h](const std::string& more) { h = Clipped(h) + more; };
  add(s.driverFrom != 0 ? " del Operador " + Format(s.driverFrom, "n_6") : std::string(" del Operador Inicial"));
  add(s.driverTo != 0 ? " al " + Format(s.driverTo, "n_6") : std::string(" al Final"));
  add(s.route != 0 ? ", De la Ruta " + Clipped(s.routeText) : std::string(", De todas las Rutas"));
  add(s.unit != 0 ? ", De la Unidad " + Clipped(s.unitText) : std::string(", De todas las Unidades"));
  return h;
}

}  // namespace

StatRun& ThisRun() {
  thread_local StatRun run;
  return run;
}

const std::vector<std::string>& Groupings() {
  static const std::vector<std::string> g = {"Fecha", "Operador", "Ruta", "Unidad", "Socio"};
  return g;
}

void Fill(const StatSelection& s, StatRun& run) {
  const bool relation = run.layout == Layout::Relation;
  run.ENCAB_1 = std::string(relation ? "Relación de Embarques ordenado por " : "Estadístico de Faltantes ordenado por ") +
                Clipped(s.grouping);
  run.ENCAB_2 = Heading2(s);
  // The run outlives a report, so rows of the previous selection would otherwise print again.
  run.QIMPRIME.Free();
  std::vector<StatRow> rows;
  std::set<std::pair<std::string, ULONG>> tolled;
  FileManager& shipments = *Access::KVL03960;
  shipments.ClearBuffer();
  if (shipments.SetAt(KVL03960::PKID_EMBARQUE) == Level::Benign) {
    while (shipments.TryNext() == Level::Benign) {
      if (!Kept(s)) continue;
      StatRow r;
      if (relation) {
        // Shipment 123 from origin 45 leaving in 2024 gives "000123-0045-2024", which fills the 16
        // characters of QEMBARQUE exactly.
        r.QEMBARQUE = Format(EMB.KVL03961, "n06") + "-" + Format(EMB.KVL03965, "n04") + "-" +
                      Format(Year(static_cast<LONG>(EMB.KVL03968)), "n04");
        r.QDESTINO = EMB.KVL03966 == 0 ? std::string(kUndefined) : BuscaDescripcion(EMB.KVL03966, "KVL01200");
      }
      const std::pair<std::string, ULONG> trip{Clipped(EMB.KVL03981.View()), EMB.KVL03982};
      // The trip is marked only after Kept has passed the shipment, so the toll falls on the first
      // one listed: if the selection drops shipment 201 and keeps 202 of the same trip, 202
      // carries it.
      r.QPEAJE = tolled.insert(trip).second ? TollOfTrip() : Decimal<11, 2>{};
      r.QKVL03961 = EMB.KVL03961;
      r.QKVL03962 = EMB.KVL03962 == 0 ? Cut(kUndefined, 10) : Cut(BuscaDescripcion(EMB.KVL03962, "KVL03210"), 10);
      r.QKVL03963 = EMB.KVL03963;
      r.QNOPERADOR = EMB.KVL03963 == 0 ? std::string(kUndefined) : BuscaDescripcion(EMB.KVL03963, "KVL03600");
      r.QKVL03964 = EMB.KVL03964;
      r.QRUTA = Fetch(KVL03400::PKID_RUTA, EMB.KVL03964) ? Cut(RUTA.KVL03402.View(), relation ? 60 : 30)
                                                         : std::string(kUndefinedFemale);
      r.QKVL03965 = EMB.KVL03965;
      r.QKVL03966 = EMB.KVL03966;
      r.QKVL03967 = EMB.KVL03967.View();
      r.QKVL03968 = EMB.KVL03968;
      r.QKVL03969 = EMB.KVL03969;
      r.QKVL03970 = EMB.KVL03970;
      r.QKVL03971 = EMB.KVL03971;
      r.QKVL03972 = EMB.KVL03972;
      r.QKVL03973 = EMB.KVL03973;
      r.QKVL03974 = EMB.KVL03974;
      r.QKVL03975 = EMB.KVL03975;
      r.QKVL03976 = EMB.KVL03976;
      r.QKVL03977 = EMB.KVL03977;
      r.QKVL03983 = EMB.KVL03983;
      r.QLTSFALTANTE = Number(EMB.KVL03975) - Number(EMB.KVL03971);
      r.QIMPFALTANTE = EMB.KVL03985;
      r.QIMPDESCTO = EMB.KVL03986;
      r.QVIAJE = EMB.KVL03981.View();
      r.QFOLIO = EMB.KVL03982;
      // Partner must come before Group, which reads QSOCIO and QNSOCIO when grouping by partner.
      Partner(r);
      Group(s.grouping, r);
      rows.push_back(std::move(r));
    }
  }
  // Rows of a group must stand together because the report starts a new group whenever QNORDEN
  // changes; within a group they follow the shipment number.
  std::stable_sort(rows.begin(), rows.end(), [](const StatRow& a, const StatRow& b) {
    return std::tie(a.QNORDEN, a.QKVL03961) < std::tie(b.QNORDEN, b.QKVL03961);
  });
  for (const StatRow& r : rows) run.QIMPRIME.Add(r);
}

}  // namespace kvl::shipments
