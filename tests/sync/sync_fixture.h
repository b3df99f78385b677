// The sibling copies and the settlement folio change: the catalog fixture
// with the sibling systems' four tables stored as those systems store them,
// and builders of the rows the copies and the change read.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "data/frame/globals.h"
#include "runtime/abc/files/fetch.h"
#include "runtime/core/path.h"
#include "runtime/storage/storage.h"
#include "support/catalog_fixture.h"
#include "support/outside_sql.h"
#include "tables/articles.h"
#include "tables/clients.h"
#include "tables/drivers_routes.h"
#include "tables/sibling_systems.h"
#include "tables/suppliers.h"
#include "tables/traffic_catalogs.h"
#include "tables/trip_movements.h"
#include "tables/trips.h"
#include "tables/units.h"
#include "utilities/sync/sibling_copy.h"

namespace kvl::test {

// Prepares the database for the copy and settlement tests and gives them short ways to fill and
// read it. SetUp opens the system's own tables and then creates the sibling ones, which has to
// happen before a builder or reader touches them. The builders fill a table's global record inside
// Store, taking as arguments what tests vary and fixing the rest. Numbers() and Assets() go the
// other way and turn rows into strings a test can compare.
struct LinkAt {
  ULONG code = 0;
  LONG phone = 0;
  const char* email = "";
};

class SyncTest : public CatalogWindowsTest {
 protected:
  void SetUp() override {
    CatalogWindowsTest::SetUp();
    // The assertion inside the loop ends SetUp at the first table that does not open and prints
    // its label.
    for (AccessRef t : {Access::KVL00100, Access::KVL00110, Access::KVL00120, Access::KVL00400, Access::KVL00410,
                        Access::KVL00420, Access::KVL03230, Access::KVL03210, Access::KVL03310, Access::KVL05100,
                        Access::KVL03000, Access::KVL03600, Access::KVL03900, Access::KVL03910, Access::KVL03930,
                        Access::KVL03940, Access::KVL03950, Access::KVL03960})
      ASSERT_EQ(t->TryOpen(), Level::Benign) << t.table().label;
    StoreSiblingTables({1, 3, 4, 7});
  }

  // The sibling tables of these elements of GLO:VORN, created as their
  // systems create them (this system never does), then opened.
  void StoreSiblingTables(const std::vector<int>& elements) {
    // Ties together what one sibling table needs: its index in GLO.VORN, where its path is kept,
    // its description, the record it reads into and the access the tests use.
    struct Stored {
      int element;
      const storage::TableDesc* desc;
      void* rec;
      AccessRef access;
    };
    const Stored all[] = {{1, &desc::SBA0100, &CTE1, Access::SBA0100},
                          {3, &desc::SBC4100, &ACT, Access::SBC4100},
                          {4, &desc::SBD0100, &MPRO, Access::SBD0100},
                          {7, &desc::SBE0100, &ARTVORN, Access::SBE0100}};
    for (const Stored& s : all) {
      // Elements not asked for are passed over, neither created nor opened.
      if (std::find(elements.begin(), elements.end(), s.element) == elements.end()) continue;
      const std::string name(GLO.VORN[s.element].Clip());
      // The create flag is set on a copy, so the shared description stays as it was and the rest
      // of the program still sees a table it may not create.
      storage::TableDesc creatable = *s.desc;
      creatable.create = true;
      // This local table is there to bring the stored table into being. The shared access is
      // opened only afterwards, because with its own description it could not create what is
      // missing.
      storage::Table t(creatable, s.rec);
      ASSERT_TRUE(t.open(name)) << name << ": " << t.error().text;
      ASSERT_EQ(s.access->TryOpen(), Level::Benign);
    }
  }
  // The database file of a sibling table's folder, for SQL another program runs.
  static std::string SiblingDatabase(int element) {
    // The element holds the path of a table, and the database lies in the same folder:
    // ".../Vorn/Nada/SBD0100.Kdt" gives ".../Vorn/Nada/Kavrel.db".
    return std::filesystem::path(path::Native(std::string(GLO.VORN[element].Clip()))).parent_path() / "Kavrel.db";
  }
  void ExecOwn(const std::string& sql) { ExecOutside(folder + "Kavrel.db", sql); }

  // Number, key and name identify the client; the other values are constants, so a test can expect
  // the same ones in the copy.
  static void Client(ULONG number, const char* key, const char* name, bool terms = true) {
    Store(Access::KVL00100, [&] {
      CTE.KVL00101 = number;
      CTE.KVL00101A = key;
      CTE.KVL00102 = name;
      CTE.KVL00104 = "Corto";
      CTE.KVL00105 = "Grupo";
      CTE.KVL00106 = "Calle 1";
      CTE.KVL00108 = "Centro";
      CTE.KVL00109 = 12;
      CTE.KVL00110 = 19;
      CTE.KVL00111 = 1;
      CTE.KVL00113 = "AAA010101AAA";
      CTE.KVL00114 = "logo.bmp";
      CTE.KVL00116 = 80000;
      CTE.KVL00117 = 80001;
      CTE.KVL00118 = 80002;
      CTE.KVL00119 = 80003;
    });
    // With terms false there is no KVL00120 row at all, which is different from a row of zeros.
    if (terms)
      Store(Access::KVL00120, [&] {
        VCTE.KVL00121 = number;
        VCTE.KVL00121A = key;
        VCTE.KVL00122 = 30;
        // Built from text, so the cents are exact and never pass through a floating point value.
        VCTE.KVL00123 = Decimal<11, 2>("15000.50");
        VCTE.KVL00126 = 4;
        VCTE.KVL00127 = 2;
      });
  }
  // KVL00112 is always 1, so calling this twice for one client stores two rows that agree in
  // number, key and that field.
  static void ClientLink(ULONG number, const char* key, const LinkAt& l) {
    Store(Access::KVL00110, [&] {
      ECTE.KVL00111 = number;
      ECTE.KVL00111A = key;
      ECTE.KVL00112 = 1;
      ECTE.KVL00113 = l.code;
      ECTE.KVL00114 = l.phone;
      ECTE.KVL00115 = l.email;
    });
  }
  static void Supplier(ULONG number, const char* key, const char* name, bool terms = true) {
    Store(Access::KVL00400, [&] {
      PRO.KVL00401 = number;
      PRO.KVL00401A = key;
      PRO.KVL00402 = name;
      PRO.KVL00411 = 52;
      PRO.KVL00412 = 64000;
      PRO.KVL00416 = 80000;
      PRO.KVL00418 = 80005;
    });
    // As with clients, terms false leaves the supplier without a KVL00420 row.
    if (terms)
      Store(Access::KVL00420, [&] {
        VPRO.KVL00421 = number;
        VPRO.KVL00421A = key;
        VPRO.KVL00422 = 45;
        VPRO.KVL00423 = Decimal<11, 2>("900.25");
        VPRO.KVL00425 = 3;
        VPRO.KVL00426 = Decimal<5, 2>("12.50");
      });
  }
  static void Unit(ULONG id, const char* economic, const char* make = "Kenworth") {
    Store(Access::KVL03210, [&] {
      UNI.KVL03211 = id;
      UNI.KVL03212 = economic;
      UNI.KVL03215 = make;
      UNI.KVL03218 = "SERIE-U";
    });
  }
  static void Trailer(ULONG id, const char* economic) {
    Store(Access::KVL03310, [&] {
      REM.KVL03311 = id;
      REM.KVL03312 = economic;
      REM.KVL03315 = "Fruehauf";
      REM.KVL03316 = "SERIE-R";
      REM.KVL03324 = 80100;
      REM.KVL03325 = 3;
    });
  }
  // Kind and id say which unit or trailer the row belongs to. The asset number defaults to 0,
  // meaning none given yet; the station test expects no 0 to be left after the copy. Pass a number
  // to start from a row that already has its asset.
  static void Depreciation(const char* kind, ULONG id, ULONG asset = 0, const char* series = "A", ULONG folio = 123) {
    Store(Access::KVL03230, [&] {
      TDEP.KVL03231 = kind;
      TDEP.KVL03232 = id;
      TDEP.KVL03233 = 80010;
      TDEP.KVL03234 = 5;
      TDEP.KVL03235 = series;
      TDEP.KVL03236 = folio;
      TDEP.KVL03238 = Decimal<11, 2>("250000.00");
      TDEP.KVL03239 = Decimal<11, 2>("200000.00");
      TDEP.KVL03240 = Decimal<5, 2>("25.00");
      TDEP.KVL032431 = 1201;
      TDEP.KVL03245 = asset;
    });
  }
  // Writes straight into the sibling table, so element 3 must have been created first; SetUp does
  // that.
  static void Asset(ULONG number, const char* description) {
    Store(Access::SBC4100, [&] {
      ACT.CLAVE = number;
      ACT.DESCRIPCION = description;
      ACT.ID = "Otros";
      ACT.CDROM = "NO";
    });
  }
  // The asset number of each depreciation row, in key order ("Unidad 1=3").
  static std::vector<std::string> Numbers() {
    std::vector<std::string> out;
    FileManager& f = *Access::KVL03230;
    // Reading by key fixes the order, so the result can be compared as a whole list. The reads go
    // through the global TDEP record and overwrite what it held.
    f.Set(&KVL03230::PKEQUIPODEPRECIA);
    while (f.TryNext() == Level::Benign)
      out.push_back(std::string(text::Clip(TDEP.KVL03231.View())) + " " + std::to_string(TDEP.KVL03232) + "=" +
                    std::to_string(TDEP.KVL03245));
    return out;
  }
  // Every asset: number and description.
  static std::vector<std::string> Assets() {
    // Gives entries such as "1 Escritorio". The description is clipped, so padding in the stored
    // field does not get into the comparison.
    std::vector<std::string> out;
    FileManager& f = *Access::SBC4100;
    f.Set(&SBC4100::PKCLAVE);
    while (f.TryNext() == Level::Benign)
      out.push_back(std::to_string(ACT.CLAVE) + " " + std::string(text::Clip(ACT.DESCRIPCION.View())));
    return out;
  }
};

}  // namespace kvl::test
