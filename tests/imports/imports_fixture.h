// The imports' tests: files written as a spreadsheet saves them, the
// tables' rows read back, and a whole table kept to compare after a second
// import.
#pragma once

#include <fstream>
#include <utility>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "runtime/abc/files/fetch.h"
#include "runtime/abc/files/record.h"
#include "tables/articles.h"
#include "tables/clients.h"
#include "tables/meters_and_tools.h"
#include "tables/receivables.h"
#include "tests/movements/movements_fixture.h"
#include "utilities/imports/imports.h"

namespace kvl::test {

class ImportTest : public MovementTest {
 protected:
  void SetUp() override {
    MovementTest::SetUp();
    for (AccessRef t : {Access::KVL01200, Access::KVL03400, Access::KVL03410, Access::KVL03200, Access::KVL03210,
                        Access::KVL03600, Access::KVL03940, Access::KVL09700, Access::KVL05100, Access::KVL00100,
                        Access::KVL00120, Access::KVL01700, Access::KVL01800, Access::KVL01820, Access::KVL01000,
                        Access::KVL02000, Access::KVL00600})
      opened.push_back(&*t), t->Open();
  }
  void TearDown() override {
    for (FileManager* f : opened) f->Close();
    MovementTest::TearDown();
  }

  // A file of these lines (CR LF) in the test's folder.
  std::string File(const std::string& name, const std::vector<std::string>& lines) {
    const std::string path = folder + name;
    std::ofstream out(path, std::ios::binary);
    for (const std::string& l : lines) out << l << "\r\n";
    return path;
  }

  // Every row of a table as stored, to compare whole.
  static std::vector<RecordCopy> Snapshot(AccessRef table) {
    FileManager& f = *table;
    std::vector<RecordCopy> rows;
    f.ClearBuffer();
    if (f.Set() == Level::Benign)
      while (f.TryNext() == Level::Benign) rows.emplace_back(f.Stored(), f.Buffer());
    return rows;
  }
  static bool Same(const std::vector<RecordCopy>& a, const std::vector<RecordCopy>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
      if (!a[i].Equal(b[i].data())) return false;
    return true;
  }
  static std::size_t Count(AccessRef table) { return Snapshot(table).size(); }

  // The rows of several tables when made, expected again later.
  struct Kept {
    std::vector<AccessRef> tables;
    std::vector<std::vector<RecordCopy>> rows;
    explicit Kept(std::vector<AccessRef> t) : tables(std::move(t)) {
      for (AccessRef table : tables) rows.push_back(Snapshot(table));
    }
    void ExpectUnchanged() const {
      for (std::size_t i = 0; i < tables.size(); ++i)
        EXPECT_TRUE(Same(rows[i], Snapshot(tables[i]))) << tables[i]->Desc().label;
    }
  };

  // The lines an outcome left out, "line:reason".
  static std::vector<std::size_t> LeftOutLines(const imports::Outcome& o) {
    std::vector<std::size_t> lines;
    for (const auto& l : o.leftOut) lines.push_back(l.line);
    return lines;
  }

  std::vector<FileManager*> opened;
};

}  // namespace kvl::test
