// Warehouse movement tests: movement types, headers, lines and stock records
// stored as another station stores them, and the stored values read back.
#pragma once

#include <string>
#include <vector>

#include "../articles/articles_fixture.h"
#include "common/stock/stock.h"
#include "runtime/abc/files/fetch.h"
#include "tables/articles.h"
#include "tables/stock.h"
#include "tables/warehouse_movements.h"

namespace kvl::test {

struct TypeRow {
  ULONG id = 1;
  const char* name = "Compra";
  const char* nature = "Entrada";
  BYTE purchase = 0, units = 1, values = 1, cost = 0, isReturn = 0, supplier = 0, consecutive = 0;
  ULONG last = 0, order = 0;
};

struct StockRow {
  std::string units, value;  // "initial/entered/issued"
};

class WarehouseTest : public ArticlesTest {
 protected:
  void StoreMovementType(const TypeRow& t) {
    Store(Access::KVL05700, [&] {
      TMALM.KVL05701 = t.id;
      TMALM.KVL05702 = t.name;
      TMALM.KVL05703 = t.nature;
      TMALM.KVL05705 = t.purchase;
      TMALM.KVL05706 = t.units;
      TMALM.KVL05707 = t.values;
      TMALM.KVL05708 = t.cost;
      TMALM.KVL05709 = t.isReturn;
      TMALM.KVL05710 = t.supplier;
      TMALM.KVL05711 = t.consecutive;
      TMALM.KVL05712 = t.last;
      TMALM.KVL05713 = t.order;
    });
  }
  void StoreHeader(ULONG number, ULONG type, ULONG date, ULONG warehouse = 0, BYTE posted = 1, ULONG folio = 0) {
    Store(Access::KVL05800, [&] {
      AMMOV.KVL05801 = number;
      AMMOV.KVL05802 = type;
      AMMOV.KVL05804 = date;
      AMMOV.KVL05807 = folio;
      AMMOV.KVL05809 = warehouse;
      AMMOV.KVL05810 = posted;
      AMMOV.KVL05811 = "Ninguno";
    });
  }
  void StoreLine(ULONG movement, ULONG line, ULONG article, const char* quantity, const char* unit,
                 const char* total, const std::string& key = "") {
    Store(Access::KVL05810, [&] {
      ADMOV.KVL05811 = movement;
      ADMOV.KVL05812 = line;
      ADMOV.KVL05813 = article;
      ADMOV.KVL05813A = key;
      ADMOV.KVL05814 = Number::Parse(quantity);
      ADMOV.KVL05815 = Number::Parse(unit);
      ADMOV.KVL05816 = Number::Parse(total);
    });
  }
  // Initial, entered and issued units, then values.
  void StoreStock(ULONG article, ULONG warehouse, std::vector<const char*> u, std::vector<const char*> v,
                  const std::string& key = "") {
    Store(Access::KVL05400, [&] {
      EXIS.KVL05401 = article;
      EXIS.KVL05401A = key;
      EXIS.KVL05402 = warehouse;
      EXIS.KVL05411 = Number::Parse(u[0]);
      EXIS.KVL05412 = Number::Parse(u[1]);
      EXIS.KVL05413 = Number::Parse(u[2]);
      EXIS.KVL05414 = Number::Parse(v[0]);
      EXIS.KVL05415 = Number::Parse(v[1]);
      EXIS.KVL05416 = Number::Parse(v[2]);
    });
  }
  // "initial/entered/issued units | initial/entered/issued value", or "none".
  std::string StockOf(ULONG article, ULONG warehouse, const std::string& key = "") {
    FileManager& f = *Access::KVL05400;
    f.Open();
    std::string s = "none";
    if (Fetch(KVL05400::PKARTICULO_ALMACEN, article, key, warehouse))
      s = EXIS.KVL05411.ToString() + "/" + EXIS.KVL05412.ToString() + "/" + EXIS.KVL05413.ToString() + " | " +
          EXIS.KVL05414.ToString() + "/" + EXIS.KVL05415.ToString() + "/" + EXIS.KVL05416.ToString();
    f.Close();
    return s;
  }
  // "quantity unit total" of a stored line, or "none".
  std::string LineOf(ULONG movement, ULONG line) {
    FileManager& f = *Access::KVL05810;
    f.Open();
    std::string s = "none";
    if (Fetch(KVL05810::PKDETALLE, movement, line))
      s = ADMOV.KVL05814.ToString() + " " + ADMOV.KVL05815.ToString() + " " + ADMOV.KVL05816.ToString();
    f.Close();
    return s;
  }
  ULONG LastFolio(ULONG type) {
    FileManager& f = *Access::KVL05700;
    f.Open();
    const ULONG last = Fetch(KVL05700::PKID_TMALMACEN, type) ? TMALM.KVL05712 : 0;
    f.Close();
    return last;
  }
};

}  // namespace kvl::test
