// The small catalogs' tests: rows stored as another station stores them, a
// permission granted, and the lines of the last report printed.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "tables/control.h"
#include "runtime/report/page.h"
#include "support/catalog_fixture.h"
#include "support/store_row.h"

namespace kvl::test {

class SmallCatalogTest : public CatalogWindowsTest {
 protected:
  // A row stored by "another station" (this thread's managers).
  void Store(const AccessRef& table, const std::function<void()>& fill, bool filled = false) {
    StoreRow(table, fill, filled);
  }
  // Reads every row of a table in a key's order, keeping what get makes of each.
  template <class T>
  std::vector<T> Rows(const AccessRef& table, const storage::KeyDesc& key, const std::function<T()>& get) {
    return StoredRows<T>(table, key, get);
  }
  void Empty(const AccessRef& table) {
    FileManager& f = *table;
    f.Open();
    while (f.Set() == Level::Benign && f.TryNext() == Level::Benign) f.TryDelete();
    f.Close();
  }
  // One row of each table the parent's relations name, its linked fields
  // holding id (what was stored there before is removed).
  void StoreDependants(const storage::TableDesc& parent, std::int64_t id) {
    ASSERT_FALSE(parent.relations.empty());
    for (const storage::RelationDesc& r : parent.relations) Empty(AccessRef(*r.dependant));
    for (const storage::RelationDesc& r : parent.relations) {
      const AccessRef dependant(*r.dependant);
      Store(
          dependant,
          [&] {
            for (const storage::LinkDesc& l : r.links)
              r.dependant->fields[static_cast<std::size_t>(l.dependantField)].setInt(dependant->Buffer(), id);
          },
          true);
    }
  }
  // What the linked fields of every dependant row hold, "label=value".
  std::vector<std::string> DependantIds(const storage::TableDesc& parent) {
    std::vector<std::string> ids;
    for (const storage::RelationDesc& r : parent.relations) {
      FileManager& f = *AccessRef(*r.dependant);
      f.Open();
      f.ClearBuffer();
      if (f.Set() == Level::Benign)
        while (f.TryNext() == Level::Benign)
          for (const storage::LinkDesc& l : r.links)
            ids.push_back(std::string(r.dependant->label) + "=" +
                          std::to_string(r.dependant->fields[static_cast<std::size_t>(l.dependantField)].getInt(f.Buffer())));
      f.Close();
    }
    return ids;
  }
  std::vector<std::string> DependantIdsAll(const storage::TableDesc& parent, std::int64_t id) {
    std::vector<std::string> ids;
    for (const storage::RelationDesc& r : parent.relations)
      for (std::size_t i = 0; i < r.links.size(); ++i) ids.push_back(std::string(r.dependant->label) + "=" + std::to_string(id));
    return ids;
  }
  // The user 7 granted the option of the group "Catálogos".
  void Grant(const std::string& option) {
    Store(Access::KVL91000, [&] {
      OPC.KVL91001 = 5;
      OPC.KVL91002 = "Catálogos";
      OPC.KVL91003 = option;
    });
    Store(Access::KVL91100, [&] {
      ACC.KVL91101 = 7;
      ACC.KVL91102 = 5;
      ACC.KVL91103 = 1;
    });
  }
  // The lines printed after the one that holds heading (the column captions).
  std::vector<std::string> PrintedAfter(const std::string& heading) {
    const std::vector<std::string> lines = LastPrintedLines();
    std::vector<std::string> after;
    bool found = false;
    for (const std::string& l : lines) {
      if (found && !l.empty()) after.push_back(l);
      if (l.find(heading) != std::string::npos) found = true;
    }
    return after;
  }
  void Finish(const std::string& title, const std::string& close = "&Cierra") {
    KVL_OK(server->Press(title, close));
    ASSERT_TRUE(ui::activity::WaitThreadsEnded(std::chrono::seconds(10)));
  }
};

}  // namespace kvl::test
