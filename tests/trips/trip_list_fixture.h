// The trip list's tests: the catalogs a trip names, trips, waybills and
// their lines stored as another station stores them, and what is stored
// afterwards.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "data/frame/globals.h"
#include "tables/collaborators.h"
#include "tables/documents.h"
#include "tables/driver_catalogs.h"
#include "tables/drivers_routes.h"
#include "tables/trips.h"
#include "tables/units.h"
#include "tests/smallcatalogs/small_catalogs.h"
#include "tests/support/trip_world.h"
#include "traffic/trips/trip_list.h"

namespace kvl::test {

inline const std::string kTripList = "Captura Informes de Viajes";

struct Trip {
  const char* office;
  ULONG number;
  LONG arrival = 0;
  BYTE terminated = 0, cancelled = 0;
  ULONG settlement = 0;
  BYTE preTrip = 0;
  ULONG driver = 1, route = 1, unit = 1, collaborator = 7;
};

class TripListTest : public SmallCatalogTest {
 protected:
  void SetUp() override {
    SmallCatalogTest::SetUp();
    GLO.NOMBRES[1] = "Unidad";
    GLO.NOMBRES[3] = "Operador";
    StoreTripListCatalogs();
    StoreUnit(2, "T-15");
  }

  void StoreTrip(const Trip& t) {
    StoreTripRecord({.office = t.office, .number = t.number, .captured = 79990, .arrival = t.arrival,
                     .collaborator = t.collaborator, .unit = t.unit, .route = t.route, .odometer = 1000,
                     .settlement = t.settlement, .driver = t.driver, .cancelled = t.cancelled,
                     .terminated = t.terminated, .preTrip = t.preTrip});
  }
  // Changes a stored trip as another station does.
  void ChangeTrip(const char* office, ULONG number, const std::function<void()>& change) {
    FileManager& f = *Access::KVL03910;
    ASSERT_TRUE(FetchTrip(office, number));
    change();
    ASSERT_EQ(f.TryUpdate(), Level::Benign);
    f.Close();
  }
  void DeleteTrip(const char* office, ULONG number) {
    FileManager& f = *Access::KVL03910;
    ASSERT_TRUE(FetchTrip(office, number));
    ASSERT_EQ(f.TryDelete(), Level::Benign);
    f.Close();
  }
  // The stored trip as a text of what the list's actions may change and of
  // what they must not.
  std::string StoredTrip(const char* office, ULONG number) {
    std::string r = "none";
    if (FetchTrip(office, number))
      r = "terminated=" + std::to_string(TVIA.KVL03927) + " cancelled=" + std::to_string(TVIA.KVL03926) +
          " arrival=" + std::to_string(TVIA.KVL03916) + " settlement=" + std::to_string(TVIA.KVL03924) +
          " odometer=" + std::to_string(TVIA.KVL03920) + " captured=" + std::to_string(TVIA.KVL03914);
    Access::KVL03910->Close();
    return r;
  }
  void Open() {
    ui::START(BrowseKVL03910);
    ASSERT_TRUE(server->WaitWindow(kTripList));
    ASSERT_TRUE(server->Settle());
  }
  ui::ControlState State(const std::string& control) {
    return server->State(kTripList, control).value_or(ui::ControlState{});
  }
  // A control's tooltip, found by its caption or name.
  std::string Tip(const std::string& control) {
    const std::optional<ui::WindowModel> m = server->Snapshot(kTripList);
    if (!m) return {};
    std::string tip;
    const std::function<void(const std::vector<ui::Control>&)> walk = [&](const std::vector<ui::Control>& cs) {
      for (const ui::Control& c : cs) {
        if (c.text == control || c.name == control) tip = c.tip;
        walk(c.children);
      }
    };
    walk(m->controls);
    return tip;
  }
  // The trip numbers shown, top to bottom.
  std::vector<std::string> Numbers() { return Column(kTripList, 2); }
  void Close() { CloseList(kTripList, "&Cierra"); }
};

}  // namespace kvl::test
