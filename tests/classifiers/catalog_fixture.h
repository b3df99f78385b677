// The shared catalog-window fixture with what these tests add: rows stored
// and read through the test thread's managers as another station would,
// lists other than the first read by name, and the pages as drawn.
#pragma once

#include <initializer_list>
#include <variant>

#include "../support/catalog_fixture.h"
#include "tables/control.h"

namespace kvl::test {

class ClassifierWindowsTest : public CatalogWindowsTest {
 protected:
  // Adds a record through the test thread's manager: fill sets the fields.
  void Store(const AccessRef& table, const std::function<void()>& fill) {
    FileManager& f = *table;
    f.Open();
    f.ClearBuffer();
    fill();
    EXPECT_EQ(f.TryInsert(), Level::Benign);
    f.Close();
  }
  // Removes every record of the tables (each case of a table starts afresh).
  void Empty(std::initializer_list<AccessRef> tables) {
    for (const AccessRef& table : tables) {
      FileManager& f = *table;
      f.Open();
      for (f.Set(); f.TryNext() == Level::Benign;) EXPECT_EQ(f.TryDelete(), Level::Benign);
      f.Close();
    }
  }
  // Reads a record by key (the key's fields set by fill); false when none.
  bool Read(const AccessRef& table, const storage::KeyDesc& key, const std::function<void()>& fill) {
    FileManager& f = *table;
    f.Open();
    f.ClearBuffer();
    fill();
    const bool found = f.TryFetch(key) == Level::Benign;
    f.Close();
    return found;
  }
  // A cell, and one column of every row, of the list named list.
  std::string Cell(const std::string& title, const std::string& list, int row, int column) {
    return std::string(text::Clip(text::TrimLeft(server->Cell(title, list, row, column).text)));
  }
  std::vector<std::string> Column(const std::string& title, const std::string& list, int column) {
    std::vector<std::string> out;
    for (int r = 1; r <= server->RowCount(title, list); ++r) out.push_back(Cell(title, list, r, column));
    return out;
  }
  // The pages printed last, and the first text drawn on a page that reads t
  // (blanks around ignored).
  std::vector<report::Page> LastPages() {
    std::lock_guard l(printed.lock);
    return printed.jobs.empty() ? std::vector<report::Page>{} : printed.jobs.back();
  }
  static const report::TextItem* Drawn(const report::Page& page, const std::string& t) {
    for (const report::Item& item : page.Items())
      if (const auto* drawn = std::get_if<report::TextItem>(&item); drawn && text::Clip(text::TrimLeft(drawn->text)) == t)
        return drawn;
    return nullptr;
  }
  void Close(const std::string& title) { CloseList(title, "&Cierra"); }
  // The permission option granted to the user (id 7) in the catalogs group.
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
};

}  // namespace kvl::test
