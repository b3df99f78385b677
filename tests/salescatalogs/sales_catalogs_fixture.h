// The sales catalogs' tests: the small catalogs' fixture (fresh tables,
// headless server, captured printer, rows stored as another station stores
// them) with the rows these catalogs name and the form opened as its list
// opens it.
#pragma once

#include <string>

#include "../parties/parties_fixture.h"
#include "../smallcatalogs/small_catalogs.h"
#include "documents/catalogs/sales_catalogs.h"
#include "runtime/ui/thread.h"
#include "tables/catalogs.h"
#include "tables/clients.h"
#include "tables/sales.h"

namespace kvl::test {

class SalesCatalogsTest : public SmallCatalogTest {
 protected:
  // The text of a window's control, by id.
  std::string TextOf(const std::string& title, ui::ControlId id) {
    const std::optional<ui::WindowModel> shown = server->Snapshot(title);
    const ui::Control* c = shown ? ui::FindControl(*shown, id) : nullptr;
    if (!c) return "(none)";
    return std::string(text::Clip(text::TrimLeft(c->text.empty() ? c->value : c->text)));
  }
  void StoreVat(ULONG id, const std::string& name, LONG percentage) {
    Store(Access::KVL00600, [&] {
      IVA.KVL00601 = id;
      IVA.KVL00602 = name;
      IVA.KVL00603 = percentage;
    });
  }
  void StoreClient(ULONG number, const std::string& key, const std::string& name) {
    Store(Access::KVL00100, [&] {
      CTE.KVL00101 = number;
      CTE.KVL00101A = key;
      CTE.KVL00102 = name;
    });
  }
  void StoreCity(ULONG id, const std::string& name, ULONG area = 0) {
    Store(Access::KVL01200, [&] {
      CCIU.KVL01201 = id;
      CCIU.KVL01202 = name;
      CCIU.KVL01203 = area;
    });
  }
  void StoreState(ULONG id, const std::string& name, const std::string& abbreviation) {
    Store(Access::KVL01300, [&] {
      CEST.KVL01301 = id;
      CEST.KVL01302 = name;
      CEST.KVL01303 = abbreviation;
    });
  }
  struct Consignee {
    ULONG client = 0;
    std::string key{};
    ULONG number = 0;
    std::string name{}, street{}, between{}, neighbourhood{};
    ULONG city = 0, state = 0;
  };
  void StoreConsignee(const Consignee& c) {
    Store(Access::KVL02300, [&] {
      CNSG.KVL02301 = c.client;
      CNSG.KVL02301A = c.key;
      CNSG.KVL02302 = c.number;
      CNSG.KVL02303 = c.name;
      CNSG.KVL02305 = c.street;
      CNSG.KVL02306 = c.between;
      CNSG.KVL02307 = c.neighbourhood;
      CNSG.KVL02308 = c.city;
      CNSG.KVL02309 = c.state;
    });
  }
  // "client/key/number" of every stored consignee, in key order.
  std::vector<std::string> Consignees() {
    return Rows<std::string>(Access::KVL02300, KVL02300::PKID_CONSIGNA, [] {
      return std::to_string(CNSG.KVL02301) + "/" + std::string(text::Clip(CNSG.KVL02301A.View())) + "/" +
             std::to_string(CNSG.KVL02302);
    });
  }
  // Opens a form on a thread of its own as its list opens it: the record
  // primed for an insert, or read by its key for a change (fill sets it).
  void OpenForm(void (*form)(), BYTE request, const AccessRef& table, const std::function<void()>& fill = {},
                const storage::KeyDesc* key = nullptr) {
    ui::START([form, request, table, fill, key] {
      FileManager& f = *table;
      f.Open();
      if (request == Request::Insert) {
        f.PrimeRecord();
      } else {
        f.ClearBuffer();
        if (fill) fill();
        f.TryFetch(*key);
      }
      GLOBALREQUEST = request;
      form();
      f.Close();
    });
  }
};

}  // namespace kvl::test
