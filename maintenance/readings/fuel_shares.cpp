#include "maintenance/readings/fuel_shares.h"

#include <map>
#include <optional>
#include <unordered_map>
#include <utility>

#include "runtime/abc/files/fetch.h"
#include "runtime/core/text.h"
#include "tables/drivers_routes.h"
#include "tables/meters_and_tools.h"
#include "tables/trip_movements.h"
#include "tables/units.h"

namespace kvl::readings {

namespace {

struct UnitTotals {
  std::int64_t km = 0;
  Number fuel;
};

// A row's text of a table read by id once per run (none: no such row).
template <class Read>
const std::optional<std::string>& Cached(std::unordered_map<ULONG, std::optional<std::string>>& cache, ULONG id,
                                         Read read) {
  auto found = cache.find(id);
  if (found == cache.end()) found = cache.emplace(id, read(id)).first;
  return found->second;
}

bool WithinDates(ULONG date, const ShareSelection& s) { return s.dateTo == 0 || date <= static_cast<ULONG>(s.dateTo); }

}  // namespace

Amount ShareOf(const Number& fuel, std::uint64_t km, std::int64_t unitKm) {
  if (unitKm <= 0) return Amount{};
  return Amount(Round(fuel * Number(static_cast<std::int64_t>(km)) / Number(unitKm), Amount::kPlaces));
}

std::vector<ShareRow> FuelShares(const ShareSelection& s) {
  std::unordered_map<ULONG, UnitTotals> units;
  std::map<std::pair<ULONG, ULONG>, ShareRow> rows;
  std::unordered_map<ULONG, std::optional<std::string>> drivers, economics;
  const auto driverName = [](ULONG id) -> std::optional<std::string> {
    if (!Fetch(KVL03600::PKID_OPERADOR, id)) return std::nullopt;
    return std::string(text::Clip(text::Left(text::Clip(TOPE.KVL03402.View()), 40)));
  };
  const auto economicNumber = [](ULONG id) -> std::optional<std::string> {
    if (!Fetch(KVL03210::PKID_UNIDAD, id)) return std::nullopt;
    return std::string(text::Clip(UNI.KVL03212.View()));
  };

  FileManager& readings = *Access::KVL09700;
  const RecordCopy keptReading = readings.SaveBuffer();
  readings.ClearBuffer();
  DKMS.KVL09704 = static_cast<ULONG>(s.dateFrom);
  if (readings.SetAt(KVL09700::AKFECHAOP) == Level::Benign) {
    while (readings.TryNext() == Level::Benign && WithinDates(DKMS.KVL09704, s)) {
      const std::int64_t distance = static_cast<std::int64_t>(DKMS.KVL09706) - static_cast<std::int64_t>(DKMS.KVL09705);
      units[DKMS.KVL09702].km += distance > 0 ? distance : 0;
      const ULONG driver = DKMS.KVL09703;
      if ((s.driverFrom != 0 && driver < s.driverFrom) || (s.driverTo != 0 && driver > s.driverTo)) continue;
      const std::optional<std::string>& name = Cached(drivers, driver, driverName);
      if (!name) continue;
      const auto key = std::make_pair(driver, DKMS.KVL09702);
      auto row = rows.find(key);
      if (row == rows.end()) {
        const std::optional<std::string>& economic = Cached(economics, DKMS.KVL09702, economicNumber);
        if (!economic) continue;
        row = rows.emplace(key, ShareRow{.driver = driver, .name = *name, .unit = DKMS.KVL09702, .economic = *economic})
                  .first;
      }
      row->second.personalKm += DKMS.KVL09708;
      row->second.workKm += DKMS.KVL09707;
      row->second.km += std::uint64_t{DKMS.KVL09707} + DKMS.KVL09708;
    }
  }
  readings.RestoreBuffer(keptReading);
  if (rows.empty()) return {};

  FileManager& notes = *Access::KVL03940;
  const RecordCopy keptNote = notes.SaveBuffer();
  notes.ClearBuffer();
  CVIA.KVL03955 = static_cast<ULONG>(s.dateFrom);
  if (notes.SetAt(KVL03940::AKFOPERACION) == Level::Benign)
    while (notes.TryNext() == Level::Benign && WithinDates(CVIA.KVL03955, s))
      units[CVIA.KVL03956].fuel = units[CVIA.KVL03956].fuel + Number(CVIA.KVL03959);
  notes.RestoreBuffer(keptNote);

  std::vector<ShareRow> shares;
  shares.reserve(rows.size());
  for (auto& [key, row] : rows) {
    const UnitTotals& unit = units[row.unit];
    row.personal = ShareOf(unit.fuel, row.personalKm, unit.km);
    row.work = ShareOf(unit.fuel, row.workKm, unit.km);
    row.total = Number(row.personal) + Number(row.work);
    shares.push_back(std::move(row));
  }
  return shares;
}

}  // namespace kvl::readings
