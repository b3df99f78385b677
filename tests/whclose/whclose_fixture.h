// Warehouse periodic work tests: movements, stock records and counts stored
// as other stations store them, the warehouse's last close, and the whole
// warehouse as text to compare before and after a run.
#pragma once

#include <string>
#include <vector>

#include "../whmove/posting_fixture.h"
#include "tables/stock.h"
#include "warehouse/periodic/count.h"
#include "warehouse/periodic/stock_check.h"

namespace kvl::test {

class PeriodicTest : public PostingFixture {
 protected:
  void StoreWarehouse(ULONG close) {
    Store(Access::KVL05300, [&] {
      ALM.KVL05301 = 0;
      ALM.KVL05302 = "Almacén General";
      ALM.KVL05303 = close;
    });
  }
  // "name close" of warehouse 0, or "none".
  std::string Warehouse() {
    FileManager& f = *Access::KVL05300;
    f.Open();
    std::string s = "none";
    if (Fetch(KVL05300::PKID_ALMACEN, ULONG{0})) s = std::string(text::Clip(ALM.KVL05302.View())) + " " + std::to_string(ALM.KVL05303);
    f.Close();
    return s;
  }
  // Every row of the table, one text a row, in its primary key's order.
  std::vector<std::string> Rows(const AccessRef& table) {
    FileManager& f = *table;
    f.Open();
    std::vector<std::string> rows;
    const storage::TableDesc& d = f.Stored();
    if (f.Set() == Level::Benign)
      while (f.TryNext() == Level::Benign) {
        std::string row;
        for (std::size_t i = 0; i < d.fields.size(); ++i) {
          const storage::FieldDesc& field = d.fields[i];
          row += i ? "|" : "";
          row += storage::IsText(field.type) ? std::string(field.getText(f.Buffer()))
                                             : std::to_string(field.getInt(f.Buffer()));
        }
        rows.push_back(row);
      }
    f.Close();
    return rows;
  }
  // The movements, lines, stock records and warehouses as stored.
  std::vector<std::vector<std::string>> Everything() {
    return {Rows(Access::KVL05800), Rows(Access::KVL05810), Rows(Access::KVL05400), Rows(Access::KVL05300)};
  }
  // Initial + entered - issued, units then value, of warehouse 0.
  std::string StockHeld(ULONG article, const std::string& key = "") {
    FileManager& f = *Access::KVL05400;
    f.Open();
    std::string s = "none";
    if (Fetch(KVL05400::PKARTICULO_ALMACEN, article, key, ULONG{0}))
      s = Number(Number(EXIS.KVL05411) + Number(EXIS.KVL05412) - Number(EXIS.KVL05413)).ToString() + " | " +
          Number(Number(EXIS.KVL05414) + Number(EXIS.KVL05415) - Number(EXIS.KVL05416)).ToString();
    f.Close();
    return s;
  }
  // A finding as "text [stored computed]".
  static std::vector<std::string> Texts(const std::vector<stockcheck::Finding>& findings) {
    std::vector<std::string> out;
    for (const auto& f : findings) out.push_back(f.text + " [" + f.stored.ToString(2) + " " + f.computed.ToString(2) + "]");
    return out;
  }
};

}  // namespace kvl::test
