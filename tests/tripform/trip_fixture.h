// Fresh table files with the offices, fleet, drivers, routes and waybills a
// trip is dispatched with, stored as another station stores them, and the
// trips, lines and stamps read back.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "tables/documents.h"
#include "tables/driver_catalogs.h"
#include "tables/trips.h"
#include "runtime/core/decimal.h"
#include "runtime/core/text.h"
#include "support/outside_sql.h"
#include "tests/smallcatalogs/small_catalogs.h"
#include "tripform/trip_rows.h"

namespace kvl::test {

class TripTest : public SmallCatalogTest, public TripRows {
 protected:
  static constexpr LONG kTraffic = 80000, kSales = 80010;

  void SetUp() override {
    SmallCatalogTest::SetUp();
    GLO.KVLFECHA = kTraffic;
    GLO.VENFECHA = kSales;
  }

  // "type folio trailer tripType freight commission loaded", one per line in key order.
  std::vector<std::string> Lines(const char* office, ULONG trip) {
    std::vector<std::string> rows;
    FileManager& f = *Access::KVL03920;
    f.Open();
    f.ClearBuffer();
    DVIA.KVL03921 = office;
    DVIA.KVL03922 = trip;
    if (f.SetAt(KVL03920::FKID_VIAJE) == Level::Benign)
      while (f.TryNext() == Level::Benign && DVIA.KVL03922 == trip && text::Clip(DVIA.KVL03921.View()) == office)
        rows.push_back(std::string(text::Clip(DVIA.KVL03923.View())) + " " + std::to_string(DVIA.KVL03924) + " " +
                       std::to_string(DVIA.KVL03925) + " " + std::string(text::Clip(DVIA.KVL03926.View())) + " " +
                       Number(DVIA.KVL03927).ToString(2) + " " + Number(DVIA.KVL03928).ToString(2) + " " +
                       Number(DVIA.KVL03933).ToString(3));
    f.Close();
    return rows;
  }
  // "office number" of the waybill's stamp ("" blank, 0).
  std::string Stamp(const char* type, ULONG folio) {
    FileManager& f = *Access::KVL02800;
    f.Open();
    f.ClearBuffer();
    MDOC.KVL02801 = type;
    MDOC.KVL02802 = folio;
    EXPECT_EQ(f.TryFetch(KVL02800::PKDOCUMENTO), Level::Benign) << type << folio;
    const std::string s = std::string(text::Clip(MDOC.KVL02833.View())) + " " + std::to_string(MDOC.KVL02834);
    f.Close();
    return s;
  }
  ULONG Counter(const char* office) {
    FileManager& f = *Access::KVL03810;
    f.Open();
    f.ClearBuffer();
    TOFI.KVL03811 = office;
    EXPECT_EQ(f.TryFetch(KVL03810::PKID_OFICINA), Level::Benign);
    const ULONG c = TOFI.KVL03813;
    f.Close();
    return c;
  }
  std::optional<KVL03910> StoredTrip(const char* office, ULONG number) {
    FileManager& f = *Access::KVL03910;
    f.Open();
    f.ClearBuffer();
    TVIA.KVL03911 = office;
    TVIA.KVL03912 = number;
    std::optional<KVL03910> trip;
    if (f.TryFetch(KVL03910::PKVIAJE) == Level::Benign) trip = TVIA;
    f.Close();
    return trip;
  }
  void Exec(const std::string& sql) { ExecOutside(folder + "Kavrel.db", sql); }
};

}  // namespace kvl::test
