// Local movements' tests: offices, waybill data and movements stored as
// another station stores them, and the counters and movements read back.
#pragma once

#include <string>
#include <vector>

#include "tables/documents.h"
#include "tables/driver_catalogs.h"
#include "tables/trip_movements.h"
#include "runtime/core/text.h"
#include "support/outside_sql.h"
#include "traffic/traffic_fixture.h"

namespace kvl::test {

// Rows for the movement tests are written straight to the office, waybill and movement tables
// through Store, then read back as plain values a test can compare. Counter answers for one office
// and Movements for the whole table, so together they show whether a save touched one, both or
// neither.
class MovementTest : public TrafficTest {
 protected:
  void Office(const char* id, ULONG movements) {
    Store(Access::KVL03810, [&] {
      TOFI.KVL03811 = id;
      TOFI.KVL03812 = std::string("Oficina ") + id;
      TOFI.KVL03816 = movements;
    });
  }
  // Defaults let a test name just the members it cares about. There is no document here, so a
  // movement stored from it keeps a blank type and folio 0.
  struct MovementRow {
    const char* office = "OF1";
    ULONG number = 0;
    ULONG unit = 0, driver = 0, collaborator = 0;
    const char* kind = "Carga";
    ULONG exitTime = 0;
    LONG captured = 0;
  };
  void Movement(const MovementRow& r) {
    Store(Access::KVL43920, [&] {
      MPAT.KVL43921 = r.office;
      MPAT.KVL43922 = r.number;
      MPAT.KVL43923 = static_cast<ULONG>(r.captured);
      MPAT.KVL43924 = r.collaborator;
      MPAT.KVL43927 = r.driver;
      MPAT.KVL43928 = r.unit;
      MPAT.KVL43929 = r.kind;
      MPAT.KVL43935 = r.exitTime;
    });
  }
  void WaybillData(const char* type, ULONG folio, ULONG driver, ULONG unit) {
    Store(Access::KVL02830, [&] {
      CPOR.KVL02831 = type;
      CPOR.KVL02832 = folio;
      CPOR.KVL02843 = driver;
      CPOR.KVL02838 = unit;
    });
  }
  ULONG Counter(const char* office) {
    FileManager& f = *Access::KVL03810;
    f.Open();
    f.ClearBuffer();
    TOFI.KVL03811 = office;
    // EXPECT, since ASSERT cannot be used in a function that returns a value: a missing office
    // fails the test, but the read goes on.
    EXPECT_EQ(f.TryFetch(KVL03810::PKID_OFICINA), Level::Benign) << office;
    const ULONG c = TOFI.KVL03816;
    f.Close();
    return c;
  }
  // "office number type folio driver unit kind", in number order.
  std::vector<std::string> Movements() {
    // A blank type still leaves its two separators side by side, as in "CEN 10  0 0 0 Carga".
    return Rows<std::string>(Access::KVL43920, KVL43920::PKMOVIMIENTO, [] {
      return std::string(text::Clip(MPAT.KVL43921.View())) + " " + std::to_string(MPAT.KVL43922) + " " +
             std::string(text::Clip(MPAT.KVL43925.View())) + " " + std::to_string(MPAT.KVL43926) + " " +
             std::to_string(MPAT.KVL43927) + " " + std::to_string(MPAT.KVL43928) + " " +
             std::string(text::Clip(MPAT.KVL43929.View()));
    });
  }
  // Goes to the database file with plain SQL, which lets a test plant a trigger that refuses a
  // write.
  void Exec(const std::string& sql) { ExecOutside(folder + "Kavrel.db", sql); }
};

}  // namespace kvl::test
