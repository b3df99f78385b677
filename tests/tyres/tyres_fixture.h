// The tyre windows' tests: catalog rows, suppliers, units, trailers,
// tyres and their mountings stored as another station stores them.
#pragma once

#include <string>

#include "runtime/core/datetime.h"
#include "tables/catalogs.h"
#include "tables/collaborators.h"
#include "tables/drivers_routes.h"
#include "tables/suppliers.h"
#include "tables/traffic_catalogs.h"
#include "tables/tyres.h"
#include "tables/units.h"
#include "tables/warehouse_movements.h"
#include "tests/smallcatalogs/small_catalogs.h"

namespace kvl::test {

// A tyre as the tests store it.
struct Tyre {
  // Tests fill this with designated initializers, which C++ accepts only in declaration order, so
  // moving a field breaks the callers that name it.
  ULONG id = 0;
  std::string serial, economic;
  ULONG brand = 0, model = 0, size = 0, tread = 0;
  LONG captured = 0, writtenOff = 0;
  ULONG reason = 0, supplier = 0;
  std::string supplierKey;
  // The cost is text because StoreTyre parses it with Number::Parse, so a test can give
  // "1234567.89" without passing through a floating-point value.
  std::string cost = "0";
  std::string series{};
  ULONG folio = 0;
  ULONG minDepth = 0, minPressure = 0;
};

// The store helpers differ only in the table and in the function that fills its global record.
// They check no references themselves: a tyre may name a supplier or catalog number that has no
// row, so a test stores those rows too when a window must show their names.
class TyresTest : public SmallCatalogTest {
 protected:
  void SetUp() override {
    SmallCatalogTest::SetUp();
    GLO.KVLFECHA = Date(10, 3, 2026);
  }

  void StoreCatalog(AccessRef table, ULONG id, const std::string& description) {
    Store(table, [&] {
      const storage::TableDesc& t = table.table();
      // The fields are reached by position, so this serves a table only if its first stored field
      // is the number and its second the description.
      t.stored().fields[0].setInt(table->Buffer(), id);
      t.stored().fields[1].setText(table->Buffer(), description);
    }, true);
  }
  void StoreTyre(const Tyre& t) {
    Store(Access::KVL04100, [&] {
      LLAN.KVL04101 = t.id;
      LLAN.KVL04102 = t.serial;
      LLAN.KVL04103 = t.economic;
      LLAN.KVL04105 = t.brand;
      LLAN.KVL04106 = t.model;
      LLAN.KVL04107 = t.size;
      LLAN.KVL04108 = t.tread;
      // The signed date is cast to unsigned: 0 stays 0, but a negative one would wrap to a huge
      // number.
      LLAN.KVL04111 = static_cast<ULONG>(t.captured);
      LLAN.KVL04122 = static_cast<ULONG>(t.writtenOff);
      LLAN.KVL04123 = t.reason;
      LLAN.KVL04113 = t.supplier;
      LLAN.KVL04113A = t.supplierKey;
      LLAN.KVL04116 = Number::Parse(t.cost);
      LLAN.KVL04114 = t.series;
      LLAN.KVL04115 = t.folio;
      LLAN.KVL04109 = t.minDepth;
      LLAN.KVL04110 = t.minPressure;
    });
  }
  // The stored tyre, read again.
  bool ReadTyre(ULONG id) {
    FileManager& f = *Access::KVL04100;
    f.Open();
    f.ClearBuffer();
    // The id goes in after ClearBuffer, which would otherwise wipe the key that TryFetch looks up.
    LLAN.KVL04101 = id;
    const bool found = f.TryFetch(KVL04100::PKID_LLANTA) == Level::Benign;
    f.Close();
    return found;
  }
  void StoreSupplier(ULONG number, const std::string& key, const std::string& name) {
    Store(Access::KVL00400, [&] {
      PRO.KVL00401 = number;
      PRO.KVL00401A = key;
      PRO.KVL00402 = name;
    });
  }
  void StoreSupplierKind(const std::string& kind) {
    Store(Access::KVL06000, [&] { CPRO.KVL06001 = kind; });
  }
  void StoreUnit(ULONG id, const std::string& economic) {
    Store(Access::KVL03210, [&] {
      UNI.KVL03211 = id;
      UNI.KVL03212 = economic;
    });
  }
  void StoreTrailer(ULONG id, const std::string& economic) {
    Store(Access::KVL03310, [&] {
      REM.KVL03311 = id;
      REM.KVL03312 = economic;
    });
  }
  // A mounting of the tyre on a unit or trailer; dismounted on a day when not 0.
  void StoreMounting(ULONG tyre, const std::string& kind, ULONG equipment, LONG dismounted = 0,
                     const std::string& position = "Exterior") {
    Store(Access::KVL04900, [&] {
      LMON.KVL04901 = kind;
      LMON.KVL04902 = equipment;
      LMON.KVL04903 = tyre;
      // This place and the next are the same for every mounting, so tests tell mountings on one
      // unit apart by tyre, position or dismounting day.
      LMON.KVL04904 = "Delantero";
      LMON.KVL04905 = "Izquierdo";
      LMON.KVL04906 = position;
      LMON.KVL04907 = static_cast<ULONG>(Date(1, 2, 2026));
      LMON.KVL04910 = static_cast<ULONG>(dismounted);
    });
  }
};

}  // namespace kvl::test
