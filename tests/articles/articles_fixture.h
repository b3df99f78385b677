// The article tests: the catalog-window fixture (fresh tables, headless
// server, captured printer) with rows stored as another station stores them,
// the warehouse settings, and the article form opened as the list opens it.
#pragma once

#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include "common/articles/articles.h"
#include "tables/articles.h"
#include "tables/warehouse_movements.h"
#include "runtime/abc/windows/window_manager.h"
#include "support/catalog_fixture.h"

namespace kvl::test {

class ArticlesTest : public CatalogWindowsTest {
 protected:
  // A row primed by its table and filled by fill, stored through this
  // thread's manager.
  void Store(const AccessRef& table, const std::function<void()>& fill) {
    FileManager& f = *table;
    f.Open();
    ASSERT_EQ(f.PrimeRecord(), Level::Benign);
    fill();
    ASSERT_EQ(f.TryInsert(), Level::Benign) << table.table().label << ": " << f.GetErrorText();
    f.Close();
  }
  int Count(const AccessRef& table) {
    FileManager& f = *table;
    f.Open();
    int n = 0;
    if (f.Set() == Level::Benign)
      while (f.TryNext() == Level::Benign) ++n;
    f.Close();
    return n;
  }
  // The warehouse settings record: key kind, proposal switch, last number.
  void Settings(const std::string& kind, BYTE proposes, ULONG last) {
    Store(Access::KVL05000, [&] {
      CALM.KVL05001 = kind;
      CALM.KVL05002 = proposes;
      CALM.KVL05003 = last;
    });
  }
  ULONG LastNumber() {
    FileManager& f = *Access::KVL05000;
    f.Open();
    const ULONG last = f.Set() == Level::Benign && f.TryNext() == Level::Benign ? CALM.KVL05003 : 0;
    f.Close();
    return last;
  }
  void StoreArticle(ULONG number, const std::string& key, const std::string& description,
                    const std::function<void()>& more = nullptr) {
    Store(Access::KVL05100, [&] {
      ART.KVL05101 = number;
      ART.KVL05101A = key;
      ART.KVL05103 = description;
      ART.KVL05111 = "Producto";
      ART.KVL05121 = "Ninguno";
      if (more) more();
    });
  }
  void StoreType(ULONG id, const std::string& description, BYTE required = 0) {
    Store(Access::KVL05200, [&] {
      ATCLA.KVL05201 = id;
      ATCLA.KVL05202 = description;
      ATCLA.KVL05203 = required;
    });
  }
  void StoreValue(ULONG type, ULONG number, const std::string& description) {
    Store(Access::KVL05210, [&] {
      AMCLA.KVL05211 = type;
      AMCLA.KVL05212 = number;
      AMCLA.KVL05213 = description;
    });
  }
  // Opens the article form on a thread of its own as the article list
  // does: the buffer cleared for an insert, else the article read by its key.
  void OpenForm(BYTE request, ULONG number = 0, const std::string& key = "") {
    response = -1;
    ui::START([this, request, number, key] {
      FileManager& articles = *Access::KVL05100;
      articles.Open();
      articles.ClearBuffer();
      if (request != Request::Insert) {
        ART.KVL05101 = number;
        ART.KVL05101A = key;
        articles.TryFetch(KVL05100::PKID_ARTICULO);
      }
      response = CallWithRequest(request, UpdateKVL05100);
      articles.Close();
    });
  }
  bool Finished() {
    for (int i = 0; i < 1000 && response < 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return response >= 0;
  }

  std::atomic<int> response{-1};
};

}  // namespace kvl::test
