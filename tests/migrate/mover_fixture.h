// Shared set-up of the data mover's tests: a source folder filled with
// every kind of record its tables hold, an empty target beside it.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "kavrel_schema.h"
#include "migrate/move_globals.h"
#include "migrate_test_schema.h"
#include "runtime/abc/files/record.h"
#include "runtime/storage/storage.h"
#include "tools/migrate/mover.h"

namespace kvl::migrate_schema {
namespace fs = std::filesystem;
namespace st = kvl::storage;
namespace mg = kvl::migrate;

// A folder of its own per test (short: the name slots hold 100 characters).
inline fs::path testFolder() {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  const std::string full = std::string(info->test_suite_name()) + "." + info->name();
  char tag[16];
  std::snprintf(tag, sizeof tag, "%08zx", std::hash<std::string>{}(full) & 0xffffffffu);
  return fs::path(KAVREL_TEST_OUTPUT) / "mig" / (std::string(info->name()).substr(0, 12) + "." + tag);
}

inline std::string fileIn(const fs::path& folder, const char* table) { return (folder / (std::string(table) + ".Kdt")).string(); }

// Every record of a table in stored order, each as its fields' texts (also
// of a target a copy left marked incomplete).
inline std::vector<std::string> rowsOf(const fs::path& folder, const st::TableDesc& d) {
  RecordCopy rec(d);
  st::Table t(d, rec.data());
  std::vector<std::string> rows;
  if (!t.open(fileIn(folder, d.label), st::OpenOptions{.readOnly = true, .incomplete = true}))
    return {"(" + t.error().text + ")"};
  t.set(nullptr);
  while (t.next()) {
    std::string row;
    for (const st::FieldDesc& f : d.fields) row += st::fieldText(f, rec.data()) + "|";
    rows.push_back(row);
  }
  return rows;
}

class Mover : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = testFolder();
    std::error_code ec;
    fs::remove_all(dir, ec);
    src = dir / "origen";
    dst = dir / "destino";
    fs::create_directories(src);
    fs::create_directories(dst);
    for (int i = 1; i <= 7; ++i) GLO.MIG[i] = fileIn(src, ("MIG00" + std::to_string(i) + "00").c_str());
  }

  mg::Declarations declarations() const { return mg::Declarations(schemaTables()); }

  // A source with every table filled as the cases need.
  void fillSource() {
    struct Typed {
      ULONG id;
      BYTE b;
      SHORT s;
      USHORT us;
      LONG l;
      const char* d4;
      const char* d2;
      const char* name;
      const char* code;
      const char* memo;
    };
    const Typed typed[] = {
        {7, 255, -32768, 65535, -2147483647, "-99999999999.9999", "0.01", "Ñandú Árbol", "A1", "línea 1\nlínea 2|fin"},
        {3, 0, 32767, 0, 2147483647, "0.0001", "-9999999.99", "ñandú árbol", "", ""},
        {1000000, 1, -1, 1, 80000, "12345678901.5", "1234567.89", "", "", "  con espacios al inicio"},
        {12, 2, 0, 2, 0, "0", "0", "Dos  espacios  dentro", "B2", "x"},
    };
    st::Table tip(desc::MIG00100, &TIP);
    ASSERT_TRUE(tip.open());
    for (const Typed& c : typed) {
      st::ClearRecord(desc::MIG00100, &TIP);
      TIP.MIG00101 = c.id;
      TIP.MIG00102 = c.b;
      TIP.MIG00103 = c.s;
      TIP.MIG00104 = c.us;
      TIP.MIG00105 = c.l;
      ASSERT_TRUE(st::setFieldText(desc::MIG00100.fields[5], &TIP, c.d4)) << c.d4;
      ASSERT_TRUE(st::setFieldText(desc::MIG00100.fields[6], &TIP, c.d2)) << c.d2;
      TIP.MIG00108 = c.name;
      TIP.MIG00109 = c.code;
      TIP.MIG00110 = c.memo;
      TIP.MIG00111[2].SetScaled(static_cast<std::int64_t>(c.id) * 7);
      TIP.SEG[2].MIG00112 = "é";
      TIP.SEG[2].MIG00113 = -static_cast<LONG>(c.id);
      ASSERT_TRUE(tip.add()) << tip.error().text;
    }
    // Lines: duplicates of one parent and blank folios, in an order no key gives.
    st::Table ren(desc::MIG00200, &REN);
    ASSERT_TRUE(ren.open());
    const std::pair<ULONG, const char*> lines[] = {{2, "F9"}, {1, ""}, {2, "F1"}, {1, ""}, {2, ""}, {0, "F5"}};
    for (const auto& [parent, folio] : lines) {
      REN.MIG00201 = parent;
      REN.MIG00202 = folio;
      REN.MIG00203.SetScaled(parent * 100 + 5);
      ASSERT_TRUE(ren.add()) << ren.error().text;
    }
    // Notes without keys, one repeated.
    st::Table notes(desc::MIG00300, &NOT);
    ASSERT_TRUE(notes.open());
    for (const char* n : {"segunda", "primera", "segunda"}) {
      NOT.MIG00301 = n;
      NOT.MIG00302 = 1;
      ASSERT_TRUE(notes.add());
    }
    // The older layout, stored at version 1.
    st::Table old(desc::MIG00400, &VIE);
    ASSERT_TRUE(old.open());
    VIE.MIG00401 = 5;
    VIE.MIG00402 = "antigua";
    ASSERT_TRUE(old.add());
    // Another program's table (never created by this one).
    st::TableDesc creatable = desc::MIG00500;
    creatable.create = true;
    st::Table ext(creatable, &EXT);
    ASSERT_TRUE(ext.open());
    EXT.MIG00501 = 9;
    EXT.MIG00502 = "externa";
    ASSERT_TRUE(ext.add());
    // An empty table.
    st::Table empty(desc::MIG00700, &BNC);
    ASSERT_TRUE(empty.open());
  }

  // The table files beside the source's tables, and what the writes of the
  // account structure file leave beside it (its lock file, a dead writer's
  // temporary file).
  void writeTableFiles() const {
    std::ofstream(src / "KVL01010.Kdt", std::ios::binary) << "[CUENTAS]\r\nNIVELES=2\r\nNIVEL1=3\r\nNIVEL2=4\r\nCONSECUTIVO=41\r\n";
    std::ofstream(src / "KVL03111.Kdt", std::ios::binary) << "[Tipo]\r\nGAS=Refinados\r\nCRUDO=Crudos\r\n";
    std::ofstream(src / "KVL01010.Kdt.lock") << "";
    std::ofstream(src / "KVL01010.Kdt.~9e2b.tmp") << "[CUENTAS]\r\nNIV";
  }

  bool hasMark() const { return fs::exists(dst / mg::kIncompleteMark); }

  fs::path dir, src, dst;
};

inline const st::TableDesc* const kStored[] = {&desc::MIG00100, &desc::MIG00200, &desc::MIG00300,
                                        &desc::MIG00400, &desc::MIG00500, &desc::MIG00700};

}  // namespace kvl::migrate_schema
