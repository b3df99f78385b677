// The warehouse lists' tests: the movement tables' fixture, warehouses with
// their last close, units, trailers and suppliers stored as another station
// stores them.
#pragma once

#include <string>
#include <vector>

#include "../whmove/whmove_fixture.h"
#include "data/frame/globals.h"
#include "tables/drivers_routes.h"
#include "tables/suppliers.h"
#include "tables/units.h"

namespace kvl::test {

class WarehouseListTest : public WarehouseTest {
 protected:
  void SetUp() override {
    WarehouseTest::SetUp();
    GLO.NOMBRES[1] = "Unidad";
    GLO.NOMBRES[2] = "Remolque";
    GLO.KVLFECHA = 80005;
  }
  void StoreWarehouse(ULONG id, ULONG lastClose) {
    Store(Access::KVL05300, [&] {
      ALM.KVL05301 = id;
      ALM.KVL05302 = "Almacén " + std::to_string(id);
      ALM.KVL05303 = lastClose;
    });
  }
  // A header with its equipment and supplier.
  void StoreMovement(ULONG number, ULONG type, ULONG date, BYTE posted, const char* kind = "Ninguno",
                     ULONG equipment = 0, ULONG supplier = 0) {
    Store(Access::KVL05800, [&] {
      AMMOV.KVL05801 = number;
      AMMOV.KVL05802 = type;
      AMMOV.KVL05804 = date;
      AMMOV.KVL05805 = supplier;
      AMMOV.KVL05806 = "FAC";
      AMMOV.KVL05807 = number * 10;
      AMMOV.KVL05808 = "Movimiento " + std::to_string(number);
      AMMOV.KVL05810 = posted;
      AMMOV.KVL05811 = kind;
      AMMOV.KVL05812 = equipment;
    });
  }
  void StoreUnit(ULONG id, const char* number) {
    Store(Access::KVL03210, [&] {
      UNI.KVL03211 = id;
      UNI.KVL03212 = number;
      UNI.KVL03217 = (std::string("P") + number).c_str();
    });
  }
  void StoreTrailer(ULONG id, const char* number) {
    Store(Access::KVL03310, [&] {
      REM.KVL03311 = id;
      REM.KVL03312 = number;
    });
  }
  void StoreSupplier(ULONG number, const char* key, const char* name) {
    Store(Access::KVL00400, [&] {
      PRO.KVL00401 = number;
      PRO.KVL00401A = key;
      PRO.KVL00402 = name;
    });
  }
  void Empty(const AccessRef& table) {
    FileManager& f = *table;
    f.Open();
    while (f.Set() == Level::Benign && f.TryNext() == Level::Benign) f.TryDelete();
    f.Close();
  }
  // The movement into the AMMOV buffer, as the list holds it.
  void Load(ULONG number) {
    FileManager& f = *Access::KVL05800;
    f.Open();
    ASSERT_TRUE(Fetch(KVL05800::PKID_MOVIMIENTO, number));
    f.Close();
  }
};

}  // namespace kvl::test
