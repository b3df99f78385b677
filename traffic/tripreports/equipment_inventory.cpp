#include "traffic/tripreports/equipment_inventory.h"

#include <array>
#include <functional>
#include <optional>
#include <unordered_map>
#include <vector>

#include "common/fleet/equipment_kind.h"
#include "common/nouns/nouns.h"
#include "common/parties/party_lookups.h"
#include "common/services/lookup.h"
#include "data/frame/globals.h"
#include "runtime/abc/files/fetch.h"
#include "runtime/abc/files/read_fields.h"
#include "runtime/abc/files/read_pages.h"
#include "runtime/core/datetime.h"
#include "runtime/core/picture.h"
#include "runtime/core/text.h"
#include "runtime/report/columns.h"
#include "runtime/report/report_procedure.h"
#include "tables/catalogs.h"
#include "tables/documents.h"
#include "tables/drivers_routes.h"
#include "tables/maintenance_plans.h"
#include "tables/suppliers.h"
#include "tables/traffic_catalogs.h"
#include "tables/trips.h"
#include "tables/units.h"
#include "tables/work_orders.h"
#include "traffic/kvlliq.h"
#include "traffic/reports/report_page.h"

namespace kvl::inventory {

namespace {

using text::Clipped;

// Catalog texts and supplier names read once per run (quiet and failed as
// for the descriptions).
struct Names : KeptDescriptions {
  std::string Trailer(ULONG id) { return Of(desc::KVL03310, id); }
  std::string City(ULONG id) { return Of(desc::KVL01200, id); }
  std::string Supplier(LONG id, std::string_view key) {
    if (!quiet) return Clipped(BuscaProveedor(id, key));
    const std::optional<std::string> name = QuietSupplierName(id, key);
    if (!name) failed = true;
    return name ? Clipped(*name) : std::string();
  }
};

// What the report uses of a trip report.
struct Trip {
  std::string office;
  ULONG folio = 0, left = 0, arrived = 0, driver = 0, route = 0;
};

// The trip report in the buffer.
Trip TripOf(const KVL03910& t) {
  return {std::string(t.KVL03911.View()), t.KVL03912, t.KVL03915, t.KVL03916, t.KVL03925, t.KVL03919};
}

// The fields of trip reports read: those of Trip and what tells a cancelled one.
ReadFieldsOnly TripFields() {
  using F = KVL03910::F;
  return ReadFieldsOnly(*Access::KVL03910, {F::KVL03911, F::KVL03912, F::KVL03915, F::KVL03916, F::KVL03918,
                                             F::KVL03919, F::KVL03925, F::KVL03926});
}

// What the report uses of a trip line, and the cities of its waybill's
// "Origen" and "Destino" headers in the order stored (read only when the
// trip has no route).
struct Line {
  Str<4> type;
  ULONG folio = 0, trailer = 0;
  Decimal<11, 2> freight;
  std::vector<std::pair<bool, ULONG>> places;  // (origin, city)
};

Line LineOf(const KVL03920& l) { return {l.KVL03923, l.KVL03924, l.KVL03925, l.KVL03927, {}}; }

ReadFieldsOnly LineFields() {
  using F = KVL03920::F;
  return ReadFieldsOnly(*Access::KVL03920,
                        {F::KVL03921, F::KVL03922, F::KVL03923, F::KVL03924, F::KVL03925, F::KVL03927});
}

// Whether the line carries a waybill (the dolly's line carries none).
bool CarriesWaybill(const Line& line) { return line.folio != 0 || !line.type.Blank(); }

// A waybill as its type and its folio in six positions.
std::string Waybill(const Line& line) {
  return Clipped(line.type.View()) + Format(line.folio, Picture::Of("@n_6"));
}

void Join(std::string& joined, const std::string& part) {
  if (part.empty()) return;
  joined += (joined.empty() ? "" : "/") + part;
}

// What the report uses of an open work order.
struct Order {
  ULONG id = 0;
  decltype(KVL09800::KVL09802) operation{};
  decltype(KVL09800::KVL09803) promised{};
  decltype(KVL09800::KVL09809) supplier{};
  std::string supplierKey;
};

// The open work orders that are not cancelled, read once per run: the last
// one of each unit and of each trailer (the orders of one equipment come in
// the order they were written).
struct OpenOrders {
  std::unordered_map<ULONG, Order> units, trailers;
  OpenOrders() {
    FileManager& orders = *Access::KVL09800;
    orders.ClearBuffer();
    if (orders.Set() != Level::Benign) return;
    using F = KVL09800::F;
    const ReadFieldsOnly only(orders, {F::KVL09801, F::KVL09802, F::KVL09803, F::KVL09804, F::KVL09805, F::KVL09806,
                                       F::KVL09809, F::KVL09809A, F::KVL09819});
    ReadPages({&orders}, 1000, [&] {
      return orders.File().nextPage(1000, [&] {
        if (EMAN.KVL09804 != 0 || EMAN.KVL09819 != 0) return true;
        std::unordered_map<ULONG, Order>* kind = UnitKind(EMAN.KVL09805.View())      ? &units
                                                 : TrailerKind(EMAN.KVL09805.View()) ? &trailers
                                                                                     : nullptr;
        if (kind)
          (*kind)[EMAN.KVL09806] = {EMAN.KVL09801, EMAN.KVL09802, EMAN.KVL09803, EMAN.KVL09809,
                                    std::string(EMAN.KVL09809A.View())};
        return true;
      });
    });
  }
};

// An open work order's tasks: their labour and the last task.
struct Tasks {
  Number labour;
  ULONG task = 0;
};

// What the reads of one unit or trailer found: its deciding trip with its
// lines (a unit's every line, a trailer's deciding one), its open work
// order and that order's tasks. Read under a batch's read lock, shown after.
struct Found {
  std::optional<Trip> trip;
  std::vector<Line> lines;
  const Order* order = nullptr;
  Tasks tasks;
};

// The reads of a run that show nothing, so that they may run under a read
// lock: each route's cities read once per run. Its trips and lines are
// read in the fields the report uses alone (TripFields, LineFields, set
// for the run).
struct Reads {
  const OpenOrders& orders;
  // A route's origin and destination cities (a round trip ends where it
  // began); none when it is not on file.
  std::unordered_map<ULONG, std::optional<std::pair<ULONG, ULONG>>> routes;

  const std::optional<std::pair<ULONG, ULONG>>& Route(ULONG route) {
    auto [at, added] = routes.try_emplace(route);
    if (added && Fetch(KVL03400::PKID_RUTA, {route})) {
      const ULONG origin = RUTA.KVL03403, destination = RUTA.KVL03405 != 0 ? origin : RUTA.KVL03404;
      at->second = std::pair(origin, destination);
    }
    return at->second;
  }

  // The waybill's "Origen" and "Destino" headers.
  static void Places(Line& line) {
    ReadEqual(*Access::KVL02840, KVL02840::FKID_DOCUMENTO, 2, [&] {
      ENCA.KVL02841 = line.type.View();
      ENCA.KVL02842 = line.folio;
    }, [&] {
      const std::string_view kind = text::Clip(ENCA.KVL02843.View());
      if (kind == "Origen") line.places.emplace_back(true, ENCA.KVL02858);
      if (kind == "Destino") line.places.emplace_back(false, ENCA.KVL02858);
      return true;
    });
  }

  // The open order of the equipment, if any, with its tasks.
  void Workshop(ULONG equipment, const std::unordered_map<ULONG, Order>& open, Found& found) {
    const auto at = open.find(equipment);
    if (at == open.end()) return;
    found.order = &at->second;
    ReadEqual(*Access::KVL09910, KVL09910::FKID_ORDEN, 1, [&] { TMAN.KVL09911 = found.order->id; }, [&] {
      found.tasks.labour = found.tasks.labour + Number(TMAN.KVL09916);
      found.tasks.task = TMAN.KVL09912;
      return true;
    });
  }

  // The unit's last trip report that is not cancelled, with its lines:
  // trips of a unit come in the order they were created, so they are read
  // backwards from the last.
  Found Unit(ULONG unit) {
    Found found;
    FileManager& trips = *Access::KVL03910;
    trips.ClearBuffer();
    TVIA.KVL03918 = unit;
    if (trips.File().setAt(KVL03910::FKID_UNIDAD))
      while (trips.TryPrevious() == Level::Benign && TVIA.KVL03918 == unit)
        if (TVIA.KVL03926 == 0) {
          found.trip = TripOf(TVIA);
          break;
        }
    if (found.trip) {
      ReadEqual(*Access::KVL03920, KVL03920::FKID_VIAJE, 2, [&] {
        DVIA.KVL03921 = found.trip->office;
        DVIA.KVL03922 = found.trip->folio;
      }, [&] {
        found.lines.push_back(LineOf(DVIA));
        return true;
      });
      if (found.trip->route == 0)
        for (Line& line : found.lines) Places(line);
      else
        Route(found.trip->route);
    }
    Workshop(unit, orders.units, found);
    return found;
  }

  // The trailer's lines in the order they were written; the last one whose
  // trip report exists and is not cancelled decides, as a unit's last trip
  // does. They are read backwards from the last.
  Found Trailer(ULONG trailer) {
    Found found;
    FileManager& lines = *Access::KVL03920;
    lines.ClearBuffer();
    DVIA.KVL03925 = trailer;
    const bool set = lines.File().setAt(KVL03920::FKID_REMUNO);
    while (set && lines.TryPrevious() == Level::Benign && DVIA.KVL03925 == trailer) {
      Line line = LineOf(DVIA);
      if (Fetch(KVL03910::PKVIAJE, {DVIA.KVL03921, DVIA.KVL03922}) && TVIA.KVL03926 == 0) found.trip = TripOf(TVIA);
      if (!found.trip) continue;
      if (found.trip->route == 0) Places(line);
      else Route(found.trip->route);
      found.lines.push_back(std::move(line));
      break;
    }
    Workshop(trailer, orders.trailers, found);
    return found;
  }
};

// The trip's dates, driver and places into the row; a route not found sets
// no places.
void TripValues(const Trip& trip, Reads& reads, Names& names, EquipmentRow& r) {
  r.QFSALIDA = trip.left;
  r.QFLLEGADA = trip.arrived;
  r.QOPERADOR = trip.driver;
  r.QNOPERADOR = names.Of(desc::KVL03600, trip.driver);
  r.QORIGEN = "";
  r.QDESTINO = "";
  if (trip.route == 0) return;
  if (const auto& route = reads.Route(trip.route)) {
    r.QORIGEN = names.City(route->first);
    r.QDESTINO = names.City(route->second);
  }
}

// The waybill's places into the row, in the order its headers were read.
void WaybillPlaces(const Line& line, Names& names, EquipmentRow& r) {
  for (const auto& [origin, city] : line.places) {
    if (origin) r.QORIGEN = names.City(city);
    else r.QDESTINO = names.City(city);
  }
}

// The open work order puts the row in the workshop: its tasks' labour, its
// last task, supplier and dates. false when there is none.
bool Workshop(const Found& found, Names& names, EquipmentRow& r) {
  const Order* open = found.order;
  if (!open) return false;
  r.QIMPORTE = found.tasks.labour;
  r.QORIGEN = names.Of(desc::KVL09100, found.tasks.task);
  r.QDESTINO = names.Supplier(static_cast<LONG>(open->supplier), open->supplierKey);
  r.QFSALIDA = static_cast<LONG>(open->operation);
  r.QFLLEGADA = static_cast<LONG>(open->promised);
  return true;
}

// Reads every record of the table in key's order (of its first component
// equal to value when value is not 0), only the fields given, each kept as
// copy() makes it from the buffer.
template <class Row>
std::vector<Row> ReadAll(FileManager& file, const storage::KeyDesc& key, ULONG value,
                         const std::function<void()>& fill, std::initializer_list<storage::FieldId> fields,
                         const std::function<Row()>& copy) {
  std::vector<Row> rows;
  const ReadFieldsOnly only(file, fields);
  if (value != 0) {
    ReadEqual(file, key, 1, fill, [&] {
      rows.push_back(copy());
      return true;
    });
    return rows;
  }
  file.ClearBuffer();
  if (file.Set(&key) != Level::Benign) return rows;
  ReadPages({&file}, 1000, [&] {
    return file.File().nextPage(1000, [&] {
      rows.push_back(copy());
      return true;
    });
  });
  return rows;
}

// What the report uses of a unit and of a trailer.
struct Unit {
  ULONG id = 0, type = 0, driver = 0;
  LONG withdrawn = 0;
  ULONG reason = 0, trailer = 0, link = 0, second = 0, partner = 0;
  std::string number;
};
struct Trailer {
  ULONG id = 0, type = 0;
  LONG withdrawn = 0;
  ULONG reason = 0, partner = 0;
  std::string number;
};

EquipmentRow UnitRow(const Unit& unit, const Found& found, Reads& reads, Names& names) {
  EquipmentRow r;
  r.QIDEN = 1;
  r.QUNIDAD = unit.number;
  r.QCLASIF = unit.type;
  r.QNCLASIF = names.Of(desc::KVL03200, unit.type);
  r.QOPERADOR = unit.driver;
  r.QNOPERADOR = names.Of(desc::KVL03600, unit.driver);
  if (unit.withdrawn != 0) {
    r.QNORDEN = kUnitWithdrawn;
    r.QFSALIDA = unit.withdrawn;
    r.QDESTINO = names.Of(desc::KVL00500, unit.reason);
    return r;
  }
  r.QNORDEN = kUnitYard;
  // "/" stands before the link and the second trailer only when they are set.
  std::string trailers = names.Trailer(unit.trailer);
  if (unit.link != 0) trailers += "/" + names.Trailer(unit.link);
  if (unit.second != 0) trailers += "/" + names.Trailer(unit.second);
  r.QREMOLQUES = trailers;
  if (const std::optional<Trip>& trip = found.trip) {
    TripValues(*trip, reads, names, r);
    const bool transit = trip->arrived == 0;
    r.QNORDEN = transit ? kUnitTransit : kUnitYard;
    std::string waybills;
    if (transit) trailers.clear();
    Number freight;
    for (const Line& line : found.lines) {
      freight = freight + Number(line.freight);
      if (transit) {
        if (CarriesWaybill(line)) Join(waybills, Waybill(line));
        Join(trailers, names.Trailer(line.trailer));
      }
      if (trip->route == 0) WaybillPlaces(line, names, r);
    }
    r.QIMPORTE = freight;
    r.QGUIAS = waybills;
    r.QREMOLQUES = trailers;
  }
  if (Workshop(found, names, r)) r.QNORDEN = kUnitWorkshop;
  return r;
}

EquipmentRow TrailerRow(const Trailer& trailer, const Found& found, Reads& reads, Names& names) {
  EquipmentRow r;
  r.QIDEN = 2;
  r.QUNIDAD = trailer.number;
  r.QCLASIF = trailer.type;
  r.QNCLASIF = names.Of(desc::KVL03300, trailer.type);
  if (trailer.withdrawn != 0) {
    r.QNORDEN = kTrailerWithdrawn;
    r.QFSALIDA = trailer.withdrawn;
    r.QDESTINO = names.Of(desc::KVL00500, trailer.reason);
    return r;
  }
  r.QNORDEN = kTrailerYard;
  if (const std::optional<Trip>& trip = found.trip) {
    const Line& line = found.lines.front();
    TripValues(*trip, reads, names, r);
    if (trip->route == 0) WaybillPlaces(line, names, r);
    r.QGUIAS = CarriesWaybill(line) ? Waybill(line) : std::string();
    r.QIMPORTE = line.freight;
    r.QNORDEN = trip->arrived == 0 ? kTrailerTransit : kTrailerYard;
  }
  if (Workshop(found, names, r)) r.QNORDEN = kTrailerWorkshop;
  return r;
}

// The equipment's reads and rows, a batch at a time under one read lock of
// the tables they read (nothing shown meanwhile); when a catalog text could
// not be read quietly, the batch's rows are made again after the lock, the
// texts then read with their messages.
template <class Equipment, class Read, class Make, class Add>
void ReadInBatches(const std::vector<Equipment>& all, ULONG partner, Names& names, Read read, Make make, Add add) {
  constexpr int kBatch = 500;
  struct Made {
    const Equipment* equipment;
    Found found;
    EquipmentRow row;
  };
  std::vector<Made> batch;
  batch.reserve(kBatch);
  std::size_t next = 0;
  ReadPages({&*Access::KVL03910, &*Access::KVL03920, &*Access::KVL03400, &*Access::KVL02840, &*Access::KVL09910,
             &*Access::KVL03200, &*Access::KVL03300, &*Access::KVL03310, &*Access::KVL03600, &*Access::KVL01200,
             &*Access::KVL00500, &*Access::KVL09100, &*Access::KVL00400},
            kBatch, [&] {
              batch.clear();
              names.quiet = true;
              int taken = 0;
              for (; next < all.size() && taken < kBatch; ++next, ++taken) {
                const Equipment& e = all[next];
                if (partner != 0 && e.partner != partner) continue;
                Made& m = batch.emplace_back(Made{&e, e.withdrawn != 0 ? Found{} : read(e.id), {}});
                m.row = make(e, m.found);
              }
              names.quiet = false;
              return taken;
            }, [&] {
              const bool again = names.failed;
              names.failed = false;
              for (Made& m : batch) add(again ? make(*m.equipment, m.found) : std::move(m.row));
            });
}

bool Kept(std::string_view filter, ULONG state) {
  const std::string_view f = text::Clip(filter);
  const ULONG kind = state > kUnitWithdrawn ? state - 4 : state;  // the unit's code of the same state
  if (f == "Patio") return kind == kUnitYard;
  if (f == "Tránsito") return kind == kUnitTransit;
  if (f == "Mantenimiento") return kind == kUnitWorkshop;
  if (f == "Baja") return kind == kUnitWithdrawn;
  return true;
}

}  // namespace

std::string StateCaption(ULONG state) {
  static const char* const kCaptions[8] = {
      "{Unidades} en Patio",        "{Unidades} en Tránsito", "{Unidades} en Mantenimiento",
      "{Unidades} dadas de Baja",   "{Remolques} en Patio",   "{Remolques} en Tránsito",
      "{Remolques} en Mantenimiento", "{Remolques} dadas de Baja"};
  return state >= 1 && state <= 8 ? WithNouns(kCaptions[state - 1]) : std::string();
}

EquipmentData& Data() {
  thread_local EquipmentData data;
  return data;
}

Equipment EquipmentOf(std::string_view t) {
  const std::string_view c = text::Clip(t);
  if (c == "Unidades") return Equipment::Units;
  if (c == "Remolques") return Equipment::Trailers;
  return Equipment::All;
}

bool UnitKind(std::string_view kind) { return fleet::KindOfEquipment(kind) == fleet::EquipmentKind::Unit; }
bool TrailerKind(std::string_view kind) { return fleet::KindOfEquipment(kind) == fleet::EquipmentKind::Trailer; }

std::string Title(const Selection& s) {
  return "Relación de Inventario de Equipo, ( " + Clipped(s.report) + " )";
}

std::string RangeLine(const Selection& s) {
  const auto shown = [](ULONG id, const std::string& t) { return id != 0 ? Clipped(t) : std::string("TODOS"); };
  const std::string units = WithNouns("Tipo de {Unidad} ") + shown(s.unitType, s.unitTypeText);
  const std::string trailers = WithNouns("Tipo de {Remolque} ") + shown(s.trailerType, s.trailerTypeText);
  std::string line;
  switch (EquipmentOf(s.equipment)) {
    case Equipment::All: line = units + ", " + trailers; break;
    case Equipment::Units: line = units; break;
    case Equipment::Trailers: line = trailers; break;
  }
  return line + WithNouns(", {Socio} ") + shown(s.partner, s.partnerText);
}

void Fill(const Selection& s, EquipmentData& data) {
  data.ENCAB_1 = Title(s);
  data.ENCAB_2 = RangeLine(s);
  data.QIMPRIME.Free();
  const Equipment equipment = EquipmentOf(s.equipment);
  Names names;
  const OpenOrders orders;
  const ReadFieldsOnly tripFields = TripFields(), lineFields = LineFields();
  Reads reads{orders, {}};
  std::array<std::optional<std::string>, 9> captions;  // each state's, made once
  const auto add = [&](EquipmentRow&& row) {
    if (!Kept(s.state, row.QNORDEN)) return;
    std::optional<std::string>& caption = captions[row.QNORDEN < captions.size() ? row.QNORDEN : 0];
    if (!caption) caption = StateCaption(row.QNORDEN);
    row.QORDEN = *caption;
    data.QIMPRIME.AddOrdered(std::move(row), &EquipmentRow::QNORDEN, &EquipmentRow::QIDEN, &EquipmentRow::QCLASIF);
  };
  // The trailers are read first: their economic numbers are the trailer
  // catalog's descriptions, so the units name them without a look-up each.
  std::vector<Trailer> trailers;
  if (equipment != Equipment::Units) {
    using F = KVL03310::F;
    trailers = ReadAll<Trailer>(
        *Access::KVL03310, KVL03310::FKID_TREMOLQUE, s.trailerType, [&] { REM.KVL03314 = s.trailerType; },
        {F::KVL03311, F::KVL03312, F::KVL03314, F::KVL03317, F::KVL03324, F::KVL03325},
        [] {
          return Trailer{REM.KVL03311, REM.KVL03314, REM.KVL03324, REM.KVL03325, REM.KVL03317,
                         std::string(REM.KVL03312.View())};
        });
    for (const Trailer& trailer : trailers) names.Keep(desc::KVL03310, trailer.id, trailer.number);
  }
  if (equipment != Equipment::Trailers) {
    using F = KVL03210::F;
    const std::vector<Unit> units = ReadAll<Unit>(
        *Access::KVL03210, KVL03210::FKID_TUNIDAD, s.unitType, [&] { UNI.KVL03213 = s.unitType; },
        {F::KVL03211, F::KVL03212, F::KVL03213, F::KVL03219, F::KVL03220, F::KVL03232, F::KVL03233, F::KVL03235,
         F::KVL03236, F::KVL03237},
        [] {
          return Unit{UNI.KVL03211, UNI.KVL03213, UNI.KVL03220, UNI.KVL03232, UNI.KVL03233, UNI.KVL03235,
                      UNI.KVL03236, UNI.KVL03237, UNI.KVL03219, std::string(UNI.KVL03212.View())};
        });
    ReadInBatches(units, s.partner, names, [&](ULONG id) { return reads.Unit(id); },
                  [&](const Unit& unit, const Found& found) { return UnitRow(unit, found, reads, names); }, add);
  }
  if (equipment != Equipment::Units) {
    ReadInBatches(trailers, s.partner, names, [&](ULONG id) { return reads.Trailer(id); },
                  [&](const Trailer& trailer, const Found& found) { return TrailerRow(trailer, found, reads, names); },
                  add);
  }
  data.QIMPRIME.Pointer();
}

namespace {

template <class F>
report::Getter Of(F f) {
  return report::Report<EquipmentRow>::Field(f);
}

constexpr const char* kDetailName = "ReporteInvEquipo";
constexpr const char* kSummaryName = "ReporteInvEquipoResumen";

// The places after "Equipo" and "Operador" where a state's columns print.
struct Place {
  report::Units x, w;
  report::HAlign align;
};
constexpr std::array<Place, 7> kPlaces = {{{2800, 1150, report::HAlign::Left},
                                           {3980, 600, report::HAlign::Left},
                                           {4610, 1150, report::HAlign::Left},
                                           {5790, 600, report::HAlign::Left},
                                           {6420, 1500, report::HAlign::Left},
                                           {7950, 1150, report::HAlign::Left},
                                           {9130, 850, report::HAlign::Right}}};

std::string Date(LONG d) { return Format(d, Picture::Of("@d06b")); }
std::string Amount(const Number& n) { return n.IsZero() ? std::string() : Format(n, Picture::Of("@n-14.2")); }

struct Shown {
  std::string caption;
  std::function<std::string(const EquipmentRow&)> value;  // none: the place stays empty
};

// What each state prints at each place.
std::array<Shown, 7> ColumnsOf(ULONG state) {
  const Shown origin{"Origen", [](const EquipmentRow& r) { return Clipped(text::Truncate(r.QORIGEN.View(), 20)); }};
  const Shown left{"F.Salida", [](const EquipmentRow& r) { return Date(r.QFSALIDA); }};
  const Shown destination{"Destino", [](const EquipmentRow& r) { return Clipped(r.QDESTINO.View()); }};
  const Shown arrived{"F.Llegada", [](const EquipmentRow& r) { return Date(r.QFLLEGADA); }};
  const Shown trailers{WithNouns("{Remolques}"), [](const EquipmentRow& r) { return Clipped(r.QREMOLQUES.View()); }};
  const Shown waybills{"Guías", [](const EquipmentRow& r) { return Clipped(r.QGUIAS.View()); }};
  const Shown freight{"Flete", [](const EquipmentRow& r) { return Amount(r.QIMPORTE); }};
  switch (state) {
    case kUnitYard: return {origin, left, destination, arrived, trailers, Shown{}, Shown{}};
    case kUnitTransit: return {origin, left, destination, arrived, trailers, waybills, freight};
    case kTrailerYard: return {origin, left, destination, arrived, Shown{}, Shown{}, Shown{}};
    case kTrailerTransit: return {origin, left, destination, arrived, Shown{}, waybills, freight};
    case kUnitWorkshop:
    case kTrailerWorkshop:
      return {Shown{"T.Mantenimiento", origin.value}, Shown{"F.Oper.", left.value},
              Shown{"Proveedor", destination.value}, Shown{"F.Prom.", arrived.value}, Shown{}, Shown{},
              Shown{"Importe", freight.value}};
    default:
      return {Shown{}, Shown{"F.Baja", left.value}, Shown{"Motivo de Baja", destination.value}, Shown{}, Shown{},
              Shown{}, Shown{}};
  }
}

// The caption a place prints in the state's heading.
std::string CaptionAt(ULONG state, std::size_t place) {
  const Shown s = ColumnsOf(state)[place];
  return s.value ? s.caption : std::string();
}

const report::ReportProcedure kDetail{kDetailName, [] { return KvlLiqLoad().GlobalErrors(); },
                                      [](report::ReportUi& ui, report::PrinterDevice& printer) {
                                        return PrintDetail(Data(), ui, printer);
                                      }};
const report::ReportProcedure kSummary{kSummaryName, [] { return KvlLiqLoad().GlobalErrors(); },
                                       [](report::ReportUi& ui, report::PrinterDevice& printer) {
                                         return PrintSummary(Data(), ui, printer);
                                       }};

// The run page with the data's heading lines; returns the body's width.
report::Units Page(report::ReportEngine& report, const EquipmentData& data, const char* name, report::Units below) {
  report.SetName(name);
  traffic::RunPage page = traffic::ThisRun(Clipped(data.ENCAB_1.View()), Clipped(data.ENCAB_2.View()));
  page.below = below;
  return traffic::BuildRunPage(report, page);
}

// A band's rule, caption and the rows counted.
void CountLine(report::Band& band, report::Getter caption, report::Units width, report::Units countAt,
               const std::string& name) {
  band.SetFont(traffic::ReportFont(7, true));
  band.Add(report::Control::HLine(0, 20, countAt + 600));
  report::AddValues(band, {{.picture = "s49", .value = std::move(caption)}}, {.y = 60, .within = width});
  band.Add(report::Control::Str({countAt, 60, 600, 150}, {}, "n8", report::HAlign::Right)
               .Totalled(report::TotalKind::Count)
               .Named(name));
  report::FitHeight(band);
}

report::Getter StateText() {
  return Of([](const EquipmentRow& r) { return Clipped(r.QORDEN.View()); });
}
report::Getter TypeText() {
  return Of([](const EquipmentRow& r) { return Clipped(r.QNCLASIF.View()); });
}

}  // namespace

report::Band& BuildDetail(report::Report<EquipmentRow>& report, const EquipmentData& data) {
  using traffic::ReportFont;
  const report::Units w = Page(report, data, kDetailName, 0);
  const report::Font bold = ReportFont(7, true);

  // A state opens with a framed header: its caption and its columns' headings.
  report::Break& state = report.AddBreak("Estado", Of([](const EquipmentRow& r) { return r.QNORDEN; }));
  report::Band& stateHead = report.AddGroupHeader(state, "EncabezadoEstado", 0);
  stateHead.SetFont(bold);
  stateHead.Add(report::Control::Frame({0, 40, w, 420}));
  report::AddValues(stateHead, {{.x = 40, .picture = "s40", .value = StateText()}},
                    {.y = 70, .font = ReportFont(8, true), .within = w});
  report::AddCaptions(stateHead, {{.caption = "Equipo", .x = 40}, {.caption = WithNouns("{Operador}"), .x = 620}},
                      {{.y = 280}});
  std::vector<report::Column> places;
  for (std::size_t i = 0; i < kPlaces.size(); ++i)
    places.push_back({.x = kPlaces[i].x,
                      .width = kPlaces[i].w,
                      .picture = "s20",
                      .value = Of([i](const EquipmentRow& r) { return CaptionAt(r.QNORDEN, i); }),
                      .align = kPlaces[i].align});
  report::AddValues(stateHead, places, {.y = 280, .within = w});
  report::FitHeight(stateHead);

  report::Break& type = report.AddBreak("Tipo", Of([](const EquipmentRow& r) { return r.QCLASIF; }));
  report::Band& typeHead = report.AddGroupHeader(type, "EncabezadoTipo", 0);
  typeHead.SetFont(bold);
  report::AddValues(typeHead, {{.x = 40, .picture = "s30", .value = TypeText()}}, {.y = 30, .within = w});
  report::FitHeight(typeHead);

  report::Band& detail = report.AddDetail("Detalle", 0);
  detail.SetFont(ReportFont(7));
  std::vector<report::Column> line = {
      {.x = 40, .width = 560, .picture = "s10",
       .value = Of([](const EquipmentRow& r) { return Clipped(r.QUNIDAD.View()); })},
      {.x = 620, .width = 380, .picture = "n_6b", .value = Of([](const EquipmentRow& r) { return r.QOPERADOR; }),
       .align = report::HAlign::Right},
      {.x = 1020, .width = 1750, .picture = "s30",
       .value = Of([](const EquipmentRow& r) { return Clipped(text::Truncate(r.QNOPERADOR.View(), 30)); })}};
  for (std::size_t i = 0; i < kPlaces.size(); ++i)
    line.push_back({.x = kPlaces[i].x,
                    .width = kPlaces[i].w,
                    .picture = "s30",
                    .value = Of([i](const EquipmentRow& r) {
                      const Shown s = ColumnsOf(r.QNORDEN)[i];
                      return s.value ? s.value(r) : std::string();
                    }),
                    .align = kPlaces[i].align});
  report::AddValues(detail, line, {.y = 20, .within = w});
  report::FitHeight(detail);

  CountLine(report.AddGroupFooter(type, "PieTipo", 0),
            Of([](const EquipmentRow& r) { return "Total de " + Clipped(r.QNCLASIF.View()); }), w, 3980,
            "CuentaTipo");
  CountLine(report.AddGroupFooter(state, "PieEstado", 0),
            Of([](const EquipmentRow& r) { return "Total de " + Clipped(r.QORDEN.View()); }), w, 3980,
            "CuentaEstado");
  return detail;
}

report::Band& BuildSummary(report::Report<EquipmentRow>& report, const EquipmentData& data) {
  using traffic::ReportFont;
  const report::Units w = Page(report, data, kSummaryName, 320);
  report::Band& header = report.PageHeader();
  header.Add(report::Control::Frame({0, traffic::kBelowHeadings, 5000, 280})).Named("CaptionsBox");
  report::AddCaptions(header,
                      {{.caption = "Tipo de Equipo", .x = 40},
                       {.caption = "Cantidad", .x = 3000, .width = 600, .align = report::HAlign::Right}},
                      {{.y = traffic::kBelowHeadings + 50, .font = ReportFont(7, true)}});

  report::Break& state = report.AddBreak("Estado", Of([](const EquipmentRow& r) { return r.QNORDEN; }));
  report::Band& stateHead = report.AddGroupHeader(state, "EncabezadoEstado", 0);
  stateHead.SetFont(ReportFont(8, true));
  report::AddValues(stateHead, {{.x = 40, .picture = "s40", .value = StateText()}}, {.y = 60, .within = w});
  report::FitHeight(stateHead);

  // No detail lines: one line per type with its count.
  report::Break& type = report.AddBreak("Tipo", Of([](const EquipmentRow& r) { return r.QCLASIF; }));
  report::Band& detail = report.AddDetail("Detalle", 0);
  detail.Collapse();
  report::Band& typeFoot = report.AddGroupFooter(type, "PieTipo", 0);
  typeFoot.SetFont(ReportFont(7));
  report::AddValues(typeFoot, {{.x = 240, .picture = "s30", .value = TypeText()}}, {.y = 20, .within = w});
  typeFoot.Add(report::Control::Str({3000, 20, 600, 150}, {}, "n8", report::HAlign::Right)
                   .Totalled(report::TotalKind::Count)
                   .Named("CuentaTipo"));
  report::FitHeight(typeFoot);

  CountLine(report.AddGroupFooter(state, "PieEstado", 0),
            Of([](const EquipmentRow& r) { return "Total de " + Clipped(r.QORDEN.View()); }), w, 3000,
            "CuentaEstado");
  return detail;
}

report::ReportRunResult PrintDetail(EquipmentData& data, report::ReportUi& ui, report::PrinterDevice& printer) {
  report::Report<EquipmentRow> report;
  report::Band& detail = BuildDetail(report, data);
  return report::RunQueueReport(report, detail, data.QIMPRIME, ui, printer, kDetail.Settings());
}

report::ReportRunResult PrintSummary(EquipmentData& data, report::ReportUi& ui, report::PrinterDevice& printer) {
  report::Report<EquipmentRow> report;
  report::Band& detail = BuildSummary(report, data);
  return report::RunQueueReport(report, detail, data.QIMPRIME, ui, printer, kSummary.Settings());
}

}  // namespace kvl::inventory

namespace kvl {

void ReporteInvEquipo() { inventory::kDetail.Run(); }
void ReporteInvEquipoResumen() { inventory::kSummary.Run(); }

}  // namespace kvl
