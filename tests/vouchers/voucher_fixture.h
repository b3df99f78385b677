// Fuel vouchers' tests: offices with their voucher counters, collaborators,
// units, drivers, suppliers, the company and vouchers stored as another
// station stores them, and the counters and vouchers read back.
#pragma once

#include <string>
#include <vector>

#include "runtime/core/text.h"
#include "tables/control.h"
#include "tables/driver_catalogs.h"
#include "tables/drivers_routes.h"
#include "tables/suppliers.h"
#include "tables/trip_movements.h"
#include "tables/units.h"
#include "tables/warehouse_movements.h"
#include "traffic/traffic_fixture.h"

namespace kvl::test {

// A voucher as a test describes it: designated initialisers name only what matters, and the
// defaults give an uncancelled full-tank voucher of office CEN. Amounts are text so that decimals
// reach Number::Parse exactly as written.
struct VoucherRow {
  const char* office = "CEN";
  ULONG folio = 1;
  ULONG captured = 80000;
  ULONG unit = 0, driver = 0, supplier = 0;
  const char* supplierKey = "";
  BYTE full = 1;
  const char* litres = "0";
  const char* noteLitres = "0";
  const char* noteTotal = "0";
  ULONG operation = 0;
  BYTE cancelled = 0;
};

// The withdrawn field is a day number like the date set in SetUp: the form refuses 79999 but takes
// 80000, the capture day itself.
struct UnitRow {
  ULONG id = 1;
  const char* economic = "T-101";
  ULONG driver = 0;
  LONG withdrawn = 0;
  ULONG fuel = 0;
  const char* make = "";
  const char* model = "";
  const char* plates = "";
};

// The storing helpers assign the tables' global record buffers inside a callback handed to Store,
// so what a buffer holds afterwards should not be relied on.
class VoucherTest : public TrafficTest {
 protected:
  void SetUp() override {
    TrafficTest::SetUp();
    // Set after the base setup so that nothing there replaces it; the forms and printed vouchers
    // show this day as 09/01/2020.
    GLO.KVLFECHA = 80000;
  }
  // The counter is the last folio used, not the next: with 41 the form offers 42.
  void Office(const char* id, const char* name, ULONG vouchers, ULONG authoriser = 0) {
    Store(Access::KVL03810, [&] {
      TOFI.KVL03811 = id;
      TOFI.KVL03812 = name;
      TOFI.KVL03814 = vouchers;
      TOFI.KVL03815 = authoriser;
    });
  }
  void Unit(const UnitRow& u) {
    Store(Access::KVL03210, [&] {
      UNI.KVL03211 = u.id;
      UNI.KVL03212 = u.economic;
      UNI.KVL03220 = u.driver;
      UNI.KVL03232 = u.withdrawn;
      // The field is narrower than the row's ULONG, so ids must stay within 65535.
      UNI.KVL03222 = static_cast<USHORT>(u.fuel);
      UNI.KVL03215 = u.make;
      UNI.KVL03216 = u.model;
      UNI.KVL03217 = u.plates;
    });
  }
  void Driver(ULONG id, const char* name) {
    Store(Access::KVL03600, [&] {
      TOPE.KVL03601 = id;
      TOPE.KVL03402 = name;
    });
  }
  void FuelType(ULONG id, const char* name) {
    Store(Access::KVL03820, [&] {
      TCOM.KVL03821 = id;
      TCOM.KVL03822 = name;
    });
  }
  // A supplier without a number is stored as 0 and told apart by its key, as with "GASN".
  void Supplier(ULONG number, const char* key, const char* name) {
    Store(Access::KVL00400, [&] {
      PRO.KVL00401 = number;
      PRO.KVL00401A = key;
      PRO.KVL00402 = name;
    });
  }
  void SupplierSettings(const char* kind) {
    Store(Access::KVL06000, [&] { CPRO.KVL06001 = kind; });
  }
  void Company(const char* street, ULONG exterior, const char* interior, const char* city, const char* state,
               ULONG postal) {
    Store(Access::KVL00000, [&] {
      // The name is fixed because the address line depends on it: it comes out empty once
      // GLO.NOMBRE names another company.
      KAVREL.KVL00003 = "Transportes Uno";
      KAVREL.KVL00004 = street;
      KAVREL.KVL00034 = exterior;
      KAVREL.KVL00035 = interior;
      KAVREL.KVL00036 = city;
      KAVREL.KVL00037 = state;
      KAVREL.KVL00039 = postal;
    });
  }
  // The authoriser is not assigned here, so a voucher stored this way reads back with 0 in that
  // place, unlike one saved by the form.
  void Voucher(const VoucherRow& v) {
    Store(Access::KVL43940, [&] {
      VCOM.KVL43941 = v.office;
      VCOM.KVL43942 = v.folio;
      VCOM.KVL43943 = v.captured;
      VCOM.KVL43947 = v.unit;
      VCOM.KVL43948 = v.driver;
      VCOM.KVL43966 = v.supplier;
      VCOM.KVL43966A = v.supplierKey;
      VCOM.KVL43949 = v.full;
      VCOM.KVL43950 = Number::Parse(v.litres);
      VCOM.KVL43955 = Number::Parse(v.noteLitres);
      VCOM.KVL43956 = Number::Parse(v.noteTotal);
      VCOM.KVL43952 = v.operation;
      VCOM.KVL43957 = v.cancelled;
    });
  }
  // The office's voucher counter written as another station writes it.
  void SetCounter(const char* office, ULONG vouchers) {
    FileManager& f = *Access::KVL03810;
    f.Open();
    // The buffer is global and may hold an earlier row; the key goes in after the clearing, which
    // would otherwise wipe it.
    f.ClearBuffer();
    TOFI.KVL03811 = office;
    // Stops the helper here, so an office that was not found is never updated. Counter returns a
    // value, where ASSERT cannot be used, and so checks with EXPECT.
    ASSERT_EQ(f.TryFetch(KVL03810::PKID_OFICINA), Level::Benign) << office;
    // The fetch has filled the other fields, so the update changes only the counter.
    TOFI.KVL03814 = vouchers;
    EXPECT_EQ(f.TryUpdate(), Level::Benign);
    f.Close();
  }
  ULONG Counter(const char* office) {
    FileManager& f = *Access::KVL03810;
    f.Open();
    f.ClearBuffer();
    TOFI.KVL03811 = office;
    EXPECT_EQ(f.TryFetch(KVL03810::PKID_OFICINA), Level::Benign) << office;
    const ULONG c = TOFI.KVL03814;
    f.Close();
    return c;
  }
  // The stored vouchers by folio: "office folio unit driver authoriser
  // full litres cancelled".
  std::vector<std::string> Vouchers() {
    // The tests compare these lines whole, so a change of field order or format breaks their
    // expected text. Litres carry three decimals: "OF1 25 0 0 0 0 40.000 1" is a cancelled voucher
    // for 40 litres.
    return Rows<std::string>(Access::KVL43940, KVL43940::PKID_VALE, [] {
      return std::string(VCOM.KVL43941.Clip()) + " " + std::to_string(VCOM.KVL43942) + " " +
             std::to_string(VCOM.KVL43947) + " " + std::to_string(VCOM.KVL43948) + " " +
             std::to_string(VCOM.KVL43965) + " " + std::to_string(VCOM.KVL43949) + " " + VCOM.KVL43950.ToString() +
             " " + std::to_string(VCOM.KVL43957);
    });
  }
};

}  // namespace kvl::test
