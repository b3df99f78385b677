// The routes' and toll booths' tests: booths, routes and their lines stored
// as another station stores them.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "common/routes/routes.h"
#include "tests/smallcatalogs/small_catalogs.h"
#include "tables/catalogs.h"
#include "tables/clients.h"
#include "tables/drivers_routes.h"
#include "tables/receivables.h"
#include "tables/sales.h"
#include "tables/suppliers.h"
#include "tables/traffic_catalogs.h"
#include "tables/trip_movements.h"
#include "tables/warehouse_movements.h"

namespace kvl::test {

class RoutesTest : public SmallCatalogTest {
 protected:
  // A booth with its truck fees of 5 to 9 axles; the others (cars, buses,
  // trucks of 2 to 4 axles) hold 1000 each, which no sum may take.
  void StoreBooth(ULONG id, const std::string& key, const std::string& name, bool tag,
                  const std::vector<std::string>& fees5to9) {
    Store(Access::KVL43400, [&] {
      CCOB.KVL43401 = id;
      CCOB.KVL43401A = key;
      CCOB.KVL43402 = name;
      for (Decimal<11, 2>* other : {&CCOB.KVL43405, &CCOB.KVL43406, &CCOB.KVL43407, &CCOB.KVL43408, &CCOB.KVL43409,
                                    &CCOB.KVL43410, &CCOB.KVL43411})
        *other = 1000;
      Decimal<11, 2>* fees[] = {&CCOB.KVL43412, &CCOB.KVL43413, &CCOB.KVL43414, &CCOB.KVL43415, &CCOB.KVL43416};
      for (std::size_t k = 0; k < fees5to9.size() && k < 5; ++k) *fees[k] = Number::Parse(fees5to9[k]);
      CCOB.KVL43417 = tag ? 1 : 0;
    });
  }
  void StoreRoute(ULONG id, const std::string& key, const std::string& name, ULONG origin = 0, ULONG destination = 0) {
    Store(Access::KVL03400, [&] {
      RUTA.KVL03401 = id;
      RUTA.KVL03401A = key;
      RUTA.KVL03402 = name;
      RUTA.KVL03403 = origin;
      RUTA.KVL03404 = destination;
    });
  }
  void LinkBooth(ULONG route, ULONG booth) {
    Store(Access::KVL03430, [&] {
      CCRUT.KVL03431 = route;
      CCRUT.KVL03432 = booth;
    });
  }
  void StoreCity(ULONG id, const std::string& name) {
    Store(Access::KVL01200, [&] {
      CCIU.KVL01201 = id;
      CCIU.KVL01202 = name;
    });
  }
  void StoreState(ULONG id, const std::string& name) {
    Store(Access::KVL01300, [&] {
      CEST.KVL01301 = id;
      CEST.KVL01302 = name;
    });
  }
  void StoreVat(ULONG id, const std::string& name, LONG percent) {
    Store(Access::KVL00600, [&] {
      IVA.KVL00601 = id;
      IVA.KVL00602 = name;
      IVA.KVL00603 = percent;
    });
  }
  void StoreSupplier(ULONG number, const std::string& key, const std::string& name) {
    Store(Access::KVL00400, [&] {
      PRO.KVL00401 = number;
      PRO.KVL00401A = key;
      PRO.KVL00402 = name;
    });
  }
  void StoreClient(ULONG number, const std::string& key, const std::string& name) {
    Store(Access::KVL00100, [&] {
      CTE.KVL00101 = number;
      CTE.KVL00101A = key;
      CTE.KVL00102 = name;
    });
  }
  void StoreUnitType(ULONG id, const std::string& name) {
    Store(Access::KVL03200, [&] {
      TUNI.KVL03201 = id;
      TUNI.KVL03202 = name;
    });
  }
  void StorePackaging(ULONG id, const std::string& name) {
    Store(Access::KVL02400, [&] {
      TEMB.KVL02401 = id;
      TEMB.KVL02402 = name;
    });
  }
  // The key kind of the clients (receivables settings) and of the suppliers.
  void ClientKeys(const std::string& kind) {
    Empty(Access::KVL01000);
    Store(Access::KVL01000, [&] { CCAR.KVL01001 = kind; });
  }
  void SupplierKeys(const std::string& kind) {
    Empty(Access::KVL06000);
    Store(Access::KVL06000, [&] { CPRO.KVL06001 = kind; });
  }
  // Each route's booth links, "route:booth", in the order stored.
  std::vector<std::string> BoothLinks() {
    return Rows<std::string>(Access::KVL03430, KVL03430::FKID_RUTA, [] {
      return std::to_string(CCRUT.KVL03431) + ":" + std::to_string(CCRUT.KVL03432);
    });
  }
  // What a form shows, in its order: the text of each prompt and text
  // shown, "[USE]" for each entry, "Group:caption" for each group.
  std::vector<std::string> Layout(const std::string& title) {
    std::vector<std::string> shown;
    const auto form = server->Snapshot(title);
    if (!form) return shown;
    ui::ForEachControl(*form, [&](const ui::Control& c) {
      if (c.hidden) return true;
      if (c.kind == ui::ControlKind::Prompt || c.kind == ui::ControlKind::String) shown.push_back(c.text);
      if (c.kind == ui::ControlKind::Entry) shown.push_back("[" + c.use + "]");
      if (c.kind == ui::ControlKind::Group) shown.push_back("Group:" + c.text);
      return true;
    });
    return shown;
  }
  // Whether the form shows these, one after another.
  bool ShowsInOrder(const std::string& title, const std::vector<std::string>& run) {
    const std::vector<std::string> shown = Layout(title);
    return std::search(shown.begin(), shown.end(), run.begin(), run.end()) != shown.end();
  }
};

}  // namespace kvl::test
