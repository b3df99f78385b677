/*
 * Works out the fuel shares in two scans with a clean-up between them. FuelShares first goes
 * through the readings, adding up each unit's distance and each driver and unit pair's kilometres,
 * then fetches names and drops the pairs that lack one. Only if pairs remain does it scan the fuel
 * notes, after which ShareOf turns kilometres into money. Scans and fetches deliver their values
 * in shared record buffers, so what is needed later is copied out at once.
 */
#include "maintenance/readings/fuel_shares.h"

#include <map>
#include <optional>
#include <unordered_map>
#include <utility>

#include "runtime/abc/browse/scan_rows.h"
#include "runtime/abc/files/fetch.h"
#include "runtime/core/text.h"
#include "tables/drivers_routes.h"
#include "tables/meters_and_tools.h"
#include "tables/trip_movements.h"
#include "tables/units.h"

namespace kvl::readings {

namespace {

// A unit's kilometres and fuel amount in the period, all drivers.
struct UnitTotals {
  std::int64_t QUKUNIDAD = 0;
  Number QUTUNIDAD;
};

// A row's text of a table read by id once per run (none: no such row).
template <class Read>
const std::optional<std::string>& Cached(std::unordered_map<ULONG, std::optional<std::string>>& cache, ULONG id,
                                         Read read) {
  // A missing row is kept as an empty optional, so it too is read only once. The returned
  // reference stays valid while the cache grows, as an unordered_map does not move its elements.
  auto found = cache.find(id);
  if (found == cache.end()) found = cache.emplace(id, read(id)).first;
  return found->second;
}


}  // namespace

// Multiplies before dividing, so nothing is lost ahead of the rounding: fuel 1500.50 with 120 of
// 450 km gives 180060 ÷ 450 = 400.1333, stored as 400.13. The test also keeps the division from a
// zero divisor.
Amount ShareOf(const Number& fuel, std::uint64_t km, std::int64_t unitKm) {
  if (unitKm <= 0) return Amount{};
  return Amount(Round(fuel * Number(static_cast<std::int64_t>(km)) / Number(unitKm), Amount::kPlaces));
}

std::vector<ShareRow> FuelShares(const ShareSelection& s) {
  std::unordered_map<ULONG, UnitTotals> QRUNIDAD;
  // The kilometres of each driver and unit in range, before their names.
  std::map<std::pair<ULONG, ULONG>, ShareRow> rows;
  const std::optional<ScanRange> readingDates = DateRange(KVL09700::F::KVL09704, s.dateFrom, s.dateTo);
  ScanRows(*Access::KVL09700, KVL09700::AKFECHAOP,
           {KVL09700::F::KVL09702, KVL09700::F::KVL09703, KVL09700::F::KVL09705, KVL09700::F::KVL09706,
            KVL09700::F::KVL09707, KVL09700::F::KVL09708},
           readingDates, [&] {
             // Widened to signed before subtracting: 100 − 150 gives −50, which counts 0, where
             // unsigned values would wrap to a huge distance.
             const std::int64_t distance =
                 static_cast<std::int64_t>(DKMS.KVL09706) - static_cast<std::int64_t>(DKMS.KVL09705);
             QRUNIDAD[DKMS.KVL09702].QUKUNIDAD += distance > 0 ? distance : 0;
             const ULONG driver = DKMS.KVL09703;
             // Must stay below the unit's sum, which also needs the readings of drivers outside
             // the range.
             if ((s.driverFrom != 0 && driver < s.driverFrom) || (s.driverTo != 0 && driver > s.driverTo)) return;
             ShareRow& row = rows[{driver, DKMS.KVL09702}];
             row.QKPOPERADOR += DKMS.KVL09708;
             row.QKTOPERADOR += DKMS.KVL09707;
             row.QKMOPERADOR += std::uint64_t{DKMS.KVL09707} + DKMS.KVL09708;
           });
  // Drivers and units that no longer exist make no row.
  std::unordered_map<ULONG, std::optional<std::string>> drivers, economics;
  const auto driverName = [](ULONG id) -> std::optional<std::string> {
    // The second Clip removes a blank left at the end when the cut at 40 falls just after a word.
    if (!Fetch(KVL03600::PKID_OPERADOR, id)) return std::nullopt;
    return std::string(text::Clip(text::Left(text::Clip(TOPE.KVL03402.View()), 40)));
  };
  const auto economicNumber = [](ULONG id) -> std::optional<std::string> {
    if (!Fetch(KVL03210::PKID_UNIDAD, id)) return std::nullopt;
    return std::string(text::Clip(UNI.KVL03212.View()));
  };
  for (auto row = rows.begin(); row != rows.end();) {
    const std::optional<std::string>& name = Cached(drivers, row->first.first, driverName);
    // Without a driver name the unit is not looked up; the reference then stands for the empty
    // name.
    const std::optional<std::string>& economic = name ? Cached(economics, row->first.second, economicNumber) : name;
    if (!name || !economic) {
      // Erasing returns the next row, so only the path that keeps a row advances by itself.
      row = rows.erase(row);
      continue;
    }
    row->second.QIOPERADOR = row->first.first;
    row->second.QUOPERADOR = row->first.second;
    row->second.QNOPERADOR = *name;
    row->second.QEOPERADOR = *economic;
    ++row;
  }
  if (rows.empty()) return {};

  ScanRows(*Access::KVL03940, KVL03940::AKFOPERACION, {KVL03940::F::KVL03956, KVL03940::F::KVL03959},
           DateRange(KVL03940::F::KVL03955, s.dateFrom, s.dateTo),
           [&] { QRUNIDAD[CVIA.KVL03956].QUTUNIDAD = QRUNIDAD[CVIA.KVL03956].QUTUNIDAD + Number(CVIA.KVL03959); });

  std::vector<ShareRow> QROPERADOR;
  QROPERADOR.reserve(rows.size());
  for (auto& [key, row] : rows) {
    const UnitTotals& unit = QRUNIDAD[row.QUOPERADOR];
    row.QTPOPERADOR = ShareOf(unit.QUTUNIDAD, row.QKPOPERADOR, unit.QUKUNIDAD);
    row.QTTOPERADOR = ShareOf(unit.QUTUNIDAD, row.QKTOPERADOR, unit.QUKUNIDAD);
    // Adds the two rounded amounts, so the printed columns agree: 33.33 + 33.33 gives 66.66,
    // though two thirds of 100.00 would round to 66.67.
    row.QTOTAL = Number(row.QTPOPERADOR) + Number(row.QTTOPERADOR);
    QROPERADOR.push_back(std::move(row));
  }
  return QROPERADOR;
}

}  // namespace kvl::readings
