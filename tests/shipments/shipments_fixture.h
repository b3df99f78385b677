// Bulk shipments and their products driven through their windows: a company
// whose data folder is the test's, a unit with three trailers, a route, a
// product, a client, and the rows read back as another station reads them.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "data/frame/globals.h"
#include "runtime/abc/files/fetch.h"
#include "runtime/core/datetime.h"
#include "runtime/core/ini.h"
#include "support/catalog_fixture.h"
#include "support/outside_sql.h"
#include "support/store_row.h"
#include "tables/catalogs.h"
#include "tables/clients.h"
#include "tables/control.h"
#include "tables/driver_catalogs.h"
#include "tables/drivers_routes.h"
#include "tables/receivables.h"
#include "tables/traffic_aliases.h"
#include "tables/traffic_catalogs.h"
#include "tables/trips.h"
#include "tables/units.h"

namespace kvl::test {

// Stores a linked set of base rows before each test; a test then adds its own rows, drives the
// windows by the titles below and reads the tables back with All. Unit, Route and Product serve
// both SetUp and the tests, filling the global records inside StoreRow. A window test ends with
// Finish. kDay is a plain day number, so tests reach later days by adding to it, as in kDay + n.
inline const LONG kDay = Date(3, 10, 2026);
inline const std::string kShipments = "Conocimientos de Embarque";
inline const std::string kAddShipment = "Agrega Conocimiento de Embarque";
inline const std::string kChangeShipment = "Modifica Conocimiento de Embarque";
inline const std::string kDeleteShipment = "Elimina Conocimiento de Embarque";
inline const std::string kViewShipment = "Consulta Conocimiento de Embarque";

// Unit 1 ("U-1") pulls trailers 21 (first), 22 (link) and 23 (second);
// unit 2 ("U-2") only trailer 24.
class ShipmentsTest : public CatalogWindowsTest {
 protected:
  // The rows refer to each other by fixed ids: units carry type 3, trailers type 4, and route 7
  // joins cities 100 and 200. An id changed here must change in the helpers and in the tests that
  // name it.
  void SetUp() override {
    CatalogWindowsTest::SetUp();
    GLO.NOMBRE = "Transportes de Prueba";
    GLO.KVLFECHA = kDay;
    // The company row is found by the name in GLO.NOMBRE. A test that changes the name afterwards
    // leaves no matching row, and a product's type is then not stored.
    StoreRow(Access::KVL00000, [&] {
      KAVREL.KVL00003 = GLO.NOMBRE;
      KAVREL.KVL00025 = folder;
    });
    StoreRow(Access::KVL01000, [] { CCAR.KVL01001 = "Numérica"; });
    StoreRow(Access::KVL03000, [] { CTRA.KVL03004 = Number::Parse("10"); });
    StoreRow(Access::KVL00100, [] {
      CTE.KVL00101 = 10;
      CTE.KVL00102 = "Combustibles del Norte";
    });
    for (ULONG city : {100u, 200u})
      StoreRow(Access::KVL01200, [city] {
        CCIU.KVL01201 = city;
        CCIU.KVL01202 = city == 100 ? "Monterrey" : "Saltillo";
      });
    StoreRow(Access::KVL03600, [] {
      TOPE.KVL03601 = 5;
      TOPE.KVL03402 = "Juan Pérez";
    });
    StoreRow(Access::KVL03200, [] {
      TUNI.KVL03201 = 3;
      TUNI.KVL03202 = "Tractor";
      // Axles of the unit type. With the trailer type's 2, a trip with one trailer counts 3 + 2 =
      // 5 and one with three counts 3 + 3 * 2 = 9, the figures the toll tests expect.
      TUNI.KVL03204 = 3;
    });
    StoreRow(Access::KVL03300, [] {
      TREM.KVL03301 = 4;
      TREM.KVL03302 = "Tanque";
      TREM.KVL03303 = 2;
    });
    for (ULONG t : {21u, 22u, 23u, 24u})
      StoreRow(Access::KVL03310, [t] {
        REM.KVL03311 = t;
        REM.KVL03312 = ("R-" + std::to_string(t)).c_str();
        REM.KVL03314 = 4;
        // This field is text: one trailer has a thousands comma and a unit, the others bare
        // digits.
        REM.KVL03318 = t == 21 ? "31,500 Lts" : "20000";
      });
    Unit(1, "U-1", 21, 22, 23);
    Unit(2, "U-2", 24, 0, 0);
    Route(7, "Monterrey - Saltillo", "0");
    Product("GAS", "Gasolina", "Cuota 1", "10.5");
  }

  // A trailer id of 0 leaves that position empty, as for unit 2's link and second.
  static void Unit(ULONG id, const char* number, ULONG first, ULONG link, ULONG second) {
    StoreRow(Access::KVL03210, [=] {
      UNI.KVL03211 = id;
      UNI.KVL03212 = number;
      UNI.KVL03213 = 3;
      UNI.KVL03220 = 5;
      UNI.KVL03234 = 1;
      UNI.KVL03235 = first;
      UNI.KVL03236 = link;
      UNI.KVL03237 = second;
      UNI.KVL03238 = 1000;
    });
  }
  static void Route(ULONG id, const char* name, const char* loadedFee) {
    StoreRow(Access::KVL03400, [=] {
      RUTA.KVL03401 = id;
      RUTA.KVL03402 = name;
      RUTA.KVL03403 = 100;
      RUTA.KVL03404 = 200;
      RUTA.KVL03406 = 450;
      RUTA.KVL03411 = Number::Parse(loadedFee);
      RUTA.KVL03412 = Number::Parse("0.05");
      RUTA.KVL03413 = Number::Parse("0.07");
    });
  }
  static void Product(const char* id, const char* name, const char* feeKind, const char* price) {
    StoreRow(Access::KVL03110, [=] {
      PROD.KVL03111 = id;
      PROD.KVL03112 = name;
      PROD.KVL03113 = Number::Parse(price);
      PROD.KVL03115 = feeKind;
      PROD.KVL03116 = "Litros";
      PROD.KVL03117 = "Litros";
      PROD.KVL03118 = Number::Parse("1");
    });
  }
  // Waits up to ten seconds for the window threads to end, so that none is still running when the
  // fixture is torn down. Call it last, with the title of the window still open.
  void Finish(const std::string& title, const std::string& close = "&Cierra") {
    KVL_OK(server->Press(title, close));
    ASSERT_TRUE(ui::activity::WaitThreadsEnded(std::chrono::seconds(10)));
  }
  static void Empty(AccessRef table) {
    FileManager& f = *table;
    // Set runs again on every pass, so each read starts over and takes the first row left instead
    // of continuing from a deleted one.
    f.Open();
    while (f.Set() == Level::Benign && f.TryNext() == Level::Benign) f.TryDelete();
    f.Close();
  }
  void Exec(const std::string& sql) { ExecOutside(folder + "Kavrel.db", sql); }

  // The folder is joined without a separator, so it must already end in one. It is the same folder
  // SetUp stores in the company row.
  std::string TypesFile() const { return folder + "KVL03111.Kdt"; }

  // Stored rows, read back.
  template <class Row>
  static std::vector<Row> All(AccessRef table) {
    // Row must be the record type of the given table, since the cast from its buffer is unchecked.
    // Each row is copied out before the next read overwrites the buffer, so the global record no
    // longer holds what a test had put in it.
    std::vector<Row> rows;
    FileManager& f = *table;
    f.Open();
    f.ClearBuffer();
    // An empty table, or a Set that fails, gives an empty vector and not a test failure, so
    // callers check the size.
    if (f.Set() == Level::Benign)
      while (f.TryNext() == Level::Benign) rows.push_back(*static_cast<const Row*>(f.Buffer()));
    f.Close();
    return rows;
  }
};

}  // namespace kvl::test
