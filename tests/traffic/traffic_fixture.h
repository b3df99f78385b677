// The traffic windows' tests: the catalog fixture (headless server, fresh
// tables, a printer that keeps its pages) with the traffic rows stored as
// another station stores them.
#pragma once

#include <string>

#include "tables/collaborators.h"
#include "tables/driver_catalogs.h"
#include "tables/traffic_catalogs.h"
#include "smallcatalogs/small_catalogs.h"

namespace kvl::test {

class TrafficTest : public SmallCatalogTest {
 protected:
  void SetUp() override {
    SmallCatalogTest::SetUp();
    GLO.NOMBRES[1] = "Unidad";
    GLO.NOMBRES[2] = "Remolque";
    GLO.NOMBRES[3] = "Operador";
    GLO.NOMBRES[4] = "Socio";
  }
  void StoreOffice(const std::string& id, const std::string& name, ULONG trips = 0, ULONG collaborator = 0) {
    Store(Access::KVL03810, [&] {
      TOFI.KVL03811 = id;
      TOFI.KVL03812 = name;
      TOFI.KVL03813 = trips;
      TOFI.KVL03815 = collaborator;
    });
  }
  // A collaborator of the type 1 (stored with it when missing), as the
  // collaborators' list shows them under their type.
  void StoreCollaborator(ULONG id, const std::string& name) {
    if (Count(Access::KVL01500) == 0)
      Store(Access::KVL01500, [] {
        TCOL.KVL01501 = 1;
        TCOL.KVL01502 = "Oficina";
      });
    Store(Access::KVL01600, [&] {
      COL.KVL01601 = id;
      COL.KVL01602 = name;
      COL.KVL01603 = 1;
    });
  }
  // The settings record as stored, read into CTRA; false when there is none.
  bool StoredSettings() {
    FileManager& f = *Access::KVL03000;
    f.Open();
    f.ClearBuffer();
    const bool found = f.Set() == Level::Benign && f.TryNext() == Level::Benign;
    f.Close();
    return found;
  }
  void StoreSettings(LONG date, const std::string& percentage = "0") {
    Store(Access::KVL03000, [&] {
      CTRA.KVL03001 = date;
      CTRA.KVL03004 = Number::Parse(percentage);
    });
  }
};

}  // namespace kvl::test
