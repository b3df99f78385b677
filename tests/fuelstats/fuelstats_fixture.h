// The fuel statistics' tests: fuel notes, units, drivers, partners and
// suppliers stored as another station stores them, and the statistics built
// with the tables the window opens kept open.
#pragma once

#include <string>
#include <vector>

#include "data/frame/globals.h"
#include "runtime/core/decimal.h"
#include "runtime/core/text.h"
#include "smallcatalogs/small_catalogs.h"
#include "tables/drivers_routes.h"
#include "tables/suppliers.h"
#include "tables/traffic_catalogs.h"
#include "tables/trip_movements.h"
#include "tables/units.h"
#include "tables/warehouse_movements.h"
#include "traffic/fuel/fuel_statistics.h"

namespace kvl::test {

// Writes test data straight into the tables and builds the statistics from it. A Note's defaults
// are usable as they stand: unit 1, equal readings, which count one kilometre, and a folio that
// StoreNote fills in; its figures are text, so "10.125" is parsed as a decimal. The Store helpers
// come first, then Run opens the tables and builds, and Lines makes the rows comparable. The
// opened tables and the folio counter last for the whole test.
struct Note {
  LONG date = 0;
  ULONG unit = 1, driver = 0;
  ULONG supplier = 0;
  const char* supplierKey = "";
  const char* amount = "0";
  const char* litres = "0";
  const char* previous = "0";
  const char* current = "0";
  BYTE internal = 0;
  ULONG folio = 0;
};

class FuelStatsTest : public SmallCatalogTest {
 protected:
  void SetUp() override {
    SmallCatalogTest::SetUp();
    // The same words the tests pass as the selection.
    GLO.NOMBRES[1] = "Unidad";
    GLO.NOMBRES[3] = "Operador";
    GLO.NOMBRES[4] = "Socio";
    GLO.NOMBRE = "Transportes del Norte";
  }
  // The tables opened for Run are closed before the base fixture is taken down.
  void TearDown() override {
    for (FileManager* f : opened) f->Close();
    SmallCatalogTest::TearDown();
  }
  void OpenReadTables() {
    // Run may be called many times in a test; the first call opens the tables and they stay open
    // until TearDown.
    if (!opened.empty()) return;
    for (AccessRef t : {Access::KVL03940, Access::KVL03210, Access::KVL03600, Access::KVL03100, Access::KVL00400,
                        Access::KVL06000}) {
      ASSERT_EQ(t->TryOpen(), Level::Benign) << t.table().label;
      // Recorded only after a successful open, so TearDown closes just what was opened here.
      opened.push_back(&*t);
    }
  }

  void StoreNote(const Note& n) {
    Store(Access::KVL03940, [&] {
      CVIA.KVL03955 = static_cast<ULONG>(n.date);
      CVIA.KVL03956 = n.unit;
      CVIA.KVL03957 = n.driver;
      CVIA.KVL03951 = n.supplier;
      CVIA.KVL03952 = n.supplierKey;
      CVIA.KVL03953 = "A";
      // Folio 0 takes the counter's next number, 1, 2 and so on, so notes that all carry "A" still
      // differ.
      CVIA.KVL03954 = n.folio != 0 ? n.folio : ++folio;
      CVIA.KVL03947 = Number::Parse(n.amount);
      CVIA.KVL03945 = Number::Parse(n.litres);
      CVIA.KVL03948 = Number::Parse(n.previous);
      CVIA.KVL03949 = Number::Parse(n.current);
      CVIA.KVL03963 = n.internal;
      CVIA.KVL03962 = "Contado";
    });
  }
  // A leaving date of 0 means in service, a partner of 0 means none.
  void StoreUnit(ULONG id, const char* number, ULONG partner = 0, LONG leaving = 0) {
    Store(Access::KVL03210, [&] {
      UNI.KVL03211 = id;
      UNI.KVL03212 = number;
      UNI.KVL03219 = partner;
      UNI.KVL03232 = leaving;
    });
  }
  void StoreDriver(ULONG id, const char* name, LONG leaving = 0) {
    Store(Access::KVL03600, [&] {
      TOPE.KVL03601 = id;
      TOPE.KVL03402 = name;
      TOPE.KVL03630 = leaving;
    });
  }
  void StorePartner(ULONG id, const char* name) {
    Store(Access::KVL03100, [&] {
      SOC.KVL03101 = id;
      SOC.KVL03102 = name;
    });
  }
  // A supplier known by its alphanumeric key is stored with number 0, and its notes name it
  // through supplierKey.
  void StoreSupplier(ULONG number, const char* key, const char* name) {
    Store(Access::KVL00400, [&] {
      PRO.KVL00401 = number;
      PRO.KVL00401A = key;
      PRO.KVL00402 = name;
    });
  }
  void SupplierKeys(const char* kind) {
    Store(Access::KVL06000, [&] { CPRO.KVL06001 = kind; });
  }

  // Each row as "key|description|amount|km|litres|yield".
  static std::vector<std::string> Lines(const statistics::Statistics& s) {
    std::vector<std::string> out;
    for (std::size_t i = 1; i <= s.QVENTAS.Records(); ++i) {
      const statistics::Row& r = s.QVENTAS.At(i);
      out.push_back(std::to_string(r.QFECHA) + "|" + std::string(text::Clip(r.QDESCRIP.View())) + "|" +
                    r.QIMPORTE.ToString() + "|" + std::to_string(r.QGASTOS) + "|" + r.QREFAC.ToString() + "|" +
                    r.QMDEO.ToString());
    }
    return out;
  }

  statistics::Statistics Run(const fuelstats::Selection& s) {
    OpenReadTables();
    statistics::Statistics out;
    fuelstats::Build(s, out);
    return out;
  }

  // The month must be 1 to 12, as it indexes kMonths less one: 3 gives "Marzo". Key 0 asks for all
  // entities.
  static fuelstats::Selection Monthly(int month, ULONG year, const char* selection = "Unidad", ULONG key = 0) {
    fuelstats::Selection s;
    s.p.period = "Mensual";
    s.p.month = statistics::kMonths[month - 1];
    s.p.year = year;
    s.p.selection = selection;
    s.p.key = key;
    return s;
  }

  std::vector<FileManager*> opened;
  ULONG folio = 0;
};

}  // namespace kvl::test
