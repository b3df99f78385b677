// Trip movements' tests: offices, trips, concepts, suppliers, units,
// drivers, routes, waybill goods and movements stored as another station
// stores them.
#pragma once

#include <string>

#include "data/frame/globals.h"
#include "runtime/core/decimal.h"
#include "tables/catalogs.h"
#include "tables/documents.h"
#include "tables/driver_catalogs.h"
#include "tables/drivers_routes.h"
#include "tables/sales.h"
#include "tables/suppliers.h"
#include "tables/traffic_catalogs.h"
#include "tables/trip_movements.h"
#include "tables/trips.h"
#include "tables/units.h"
#include "tables/warehouse_movements.h"
#include "tests/smallcatalogs/small_catalogs.h"
#include "tests/support/trip_world.h"

namespace kvl::test {

// Supplies rows and store calls from which a trip movement test builds its tables. Each row struct
// has defaults that fit the others, so a test names just the fields it is about: a default
// movement belongs to office MTY, trip 42 and charge 1, which are the default trip and concept.
// The store methods fill a table's global record inside the callback given to Store, while trips
// go through StoreTripRecord. They add no related rows, so a movement stored alone brings no trip
// or concept with it. Movements() reads the result back as text to compare.
struct TripRow {
  const char* office = "MTY";
  ULONG number = 42;
  LONG departure = 80000, arrival = 0;
  ULONG unit = 1, driver = 1, route = 1, settlement = 0;
  BYTE cancelled = 0;
};

struct ConceptRow {
  ULONG id = 1;
  const char* name = "Casetas";
  BYTE voucher = 0;
  // Amounts are text read by Number::Parse, which keeps the decimals as written; a floating
  // literal such as 0.10 has no exact binary form.
  const char* limit = "0";
  const char* kind = "";
  BYTE vat = 0;
};

struct MovementRow {
  const char* office = "MTY";
  ULONG trip = 42;
  ULONG charge = 1;
  const char* total = "0";
  ULONG date = 80000;
  const char* series = "";
  ULONG folio = 0;
  ULONG supplier = 0;
  const char* supplierKey = "";
  ULONG driver = 1, unit = 1, settlement = 0;
};

class MovementTest : public SmallCatalogTest {
 protected:
  void SetUp() override {
    SmallCatalogTest::SetUp();
    GLO.NOMBRES[1] = "Unidad";
    GLO.NOMBRES[2] = "Remolque";
    GLO.NOMBRES[3] = "Operador";
    // The same day number as the default departure and the default movement date, so rows left at
    // their defaults are dated on this day. Change them together.
    GLO.KVLFECHA = 80000;
  }

  void StoreTrip(const TripRow& t) {
    StoreTripRecord({.office = t.office, .number = t.number, .departure = t.departure, .arrival = t.arrival,
                     .unit = t.unit, .route = t.route, .settlement = t.settlement, .driver = t.driver,
                     .cancelled = t.cancelled});
  }
  void StoreConcept(const ConceptRow& c) {
    Store(Access::KVL03800, [&] {
      CLIQ.KVL03801 = c.id;
      CLIQ.KVL03802 = c.name;
      CLIQ.KVL03803 = "Cargo";
      CLIQ.KVL03804 = c.voucher;
      CLIQ.KVL03805 = Number::Parse(c.limit);
      CLIQ.KVL03806 = c.kind;
      CLIQ.KVL03807 = c.vat;
    });
  }
  void StoreMovement(const MovementRow& m) {
    Store(Access::KVL03930, [&] {
      MVIA.KVL03931 = m.office;
      MVIA.KVL03932 = m.trip;
      // Fixed, not taken from the row: m.date goes to KVL03940 alone, so a test that varies the
      // date leaves this field at 80000.
      MVIA.KVL03933 = 80000;
      MVIA.KVL03934 = m.charge;
      MVIA.KVL03935 = m.supplier;
      MVIA.KVL03935A = m.supplierKey;
      MVIA.KVL03936 = m.series;
      MVIA.KVL03937 = m.folio;
      MVIA.KVL03940 = m.date;
      MVIA.KVL03941 = m.unit;
      MVIA.KVL03942 = m.driver;
      MVIA.KVL03944 = Number::Parse(m.total);
      // One total fills both amount fields. Movements() prints KVL03944, so a change to this field
      // does not show in its text.
      MVIA.KVL03938 = Number::Parse(m.total);
      MVIA.KVL03945 = m.settlement;
    });
  }
  void StoreSupplier(ULONG number, const char* key, const char* name, ULONG vatType = 0) {
    Store(Access::KVL00400, [&] {
      PRO.KVL00401 = number;
      PRO.KVL00401A = key;
      PRO.KVL00402 = name;
      PRO.KVL00426 = vatType;
    });
  }
  void StoreVatType(ULONG id, LONG rate) {
    Store(Access::KVL00600, [&] {
      IVA.KVL00601 = id;
      // The name follows from the rate: 16 gives "IVA 16", so two types with different rates also
      // differ in name.
      IVA.KVL00602 = "IVA " + std::to_string(rate);
      IVA.KVL00603 = rate;
    });
  }
  void StoreSalesSettings(ULONG vatType) {
    Store(Access::KVL02000, [&] { CVTA.KVL02018 = vatType; });
  }
  void StoreSupplierSettings(const char* kind) {
    Store(Access::KVL06000, [&] { CPRO.KVL06001 = kind; });
  }
  // A waybill's goods line of kilograms.
  void StoreGoods(const char* type, ULONG folio, const char* kilograms) {
    Store(Access::KVL02910, [&] {
      DCPOR.KVL02911 = type;
      DCPOR.KVL02912 = folio;
      DCPOR.KVL02917 = Number::Parse(kilograms);
    });
  }
  // The movements stored, "office trip:concept:total:series folio".
  std::vector<std::string> Movements() {
    // Rows come in the order of the FKID_VIAJE key, not in the order stored, and expected lists
    // must follow it. A default movement starts "MTY42:1:" and, with an empty series and folio 0,
    // ends in ":0".
    return Rows<std::string>(Access::KVL03930, KVL03930::FKID_VIAJE, [] {
      return std::string(MVIA.KVL03931.Clip()) + std::to_string(MVIA.KVL03932) + ":" + std::to_string(MVIA.KVL03934) +
             ":" + MVIA.KVL03944.ToString() + ":" + std::string(MVIA.KVL03936.Clip()) + std::to_string(MVIA.KVL03937);
    });
  }
};

}  // namespace kvl::test
