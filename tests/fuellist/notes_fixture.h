// Fuel notes list tests: notes, suppliers, fuel types, units, drivers,
// routes, trips and settlements stored as another station stores them.
#pragma once

#include <string>

#include "data/frame/globals.h"
#include "runtime/core/decimal.h"
#include "tables/driver_catalogs.h"
#include "tables/suppliers.h"
#include "tables/trip_movements.h"
#include "tables/warehouse_movements.h"
#include "support/outside_sql.h"
#include "tests/smallcatalogs/small_catalogs.h"
#include "tests/support/trip_world.h"

namespace kvl::test {

// Gives fuel list tests a note whose default amounts agree, 100.000 litres at 20.50000 making
// 2050.00, and the calls that store it with the supplier, fuel type and settings rows around it. A
// test overrides the fields it cares about and passes the row to StoreNote, which writes each
// value as given. Nothing is recalculated, so changing litres or price alone leaves the old total
// in place.
struct NoteRow {
  const char* office = "MTY";
  ULONG trip = 42;
  ULONG fuelType = 1;
  const char* litres = "100.000";
  const char* price = "20.50000";
  const char* total = "2050.00";
  const char* yield = "2.5000";
  ULONG supplier = 5;
  const char* supplierKey = "";
  const char* series = "A";
  ULONG folio = 1;
  ULONG date = 80000;
  LONG captured = 80000;
  ULONG unit = 1, driver = 1, settlement = 0;
};

class FuelListTest : public SmallCatalogTest {
 protected:
  void SetUp() override {
    // The base set-up runs first, so the GLO values below stand whatever it leaves there.
    SmallCatalogTest::SetUp();
    GLO.NOMBRES[1] = "Unidad";
    GLO.NOMBRES[2] = "Remolque";
    GLO.NOMBRES[3] = "Operador";
    GLO.SIS[3] = 1;  // waybill mode
    GLO.KVLFECHA = 80000;
  }

  // Fills the record buffer inside the callback given to Store. Amounts are parsed from text, and
  // KVL03962 is the same for each note because NoteRow has no field for it.
  void StoreNote(const NoteRow& n) {
    Store(Access::KVL03940, [&] {
      CVIA.KVL03941 = n.office;
      CVIA.KVL03942 = n.trip;
      CVIA.KVL03943 = n.captured;
      CVIA.KVL03944 = n.fuelType;
      CVIA.KVL03945 = Number::Parse(n.litres);
      CVIA.KVL03946 = Number::Parse(n.price);
      CVIA.KVL03959 = Number::Parse(n.total);
      CVIA.KVL03950 = Number::Parse(n.yield);
      CVIA.KVL03951 = n.supplier;
      CVIA.KVL03952 = n.supplierKey;
      CVIA.KVL03953 = n.series;
      CVIA.KVL03954 = n.folio;
      CVIA.KVL03955 = n.date;
      CVIA.KVL03956 = n.unit;
      CVIA.KVL03957 = n.driver;
      CVIA.KVL03960 = n.settlement;
      CVIA.KVL03962 = "Contado";
    });
  }
  void StoreSupplier(ULONG number, const char* key, const char* name) {
    Store(Access::KVL00400, [&] {
      PRO.KVL00401 = number;
      PRO.KVL00401A = key;
      PRO.KVL00402 = name;
    });
  }
  // The default note names fuel type 1 and supplier 5 without creating either; a test that needs
  // their names stores them too.
  void StoreFuelType(ULONG id, const char* name) {
    Store(Access::KVL03820, [&] {
      TCOM.KVL03821 = id;
      TCOM.KVL03822 = name;
    });
  }
  // SQL run on the database as another station's program would.
  void Exec(const std::string& sql) { ExecOutside(folder + "Kavrel.db", sql); }
  void StoreSupplierSettings(const char* kind) {
    Store(Access::KVL06000, [&] { CPRO.KVL06001 = kind; });
  }
};

}  // namespace kvl::test
