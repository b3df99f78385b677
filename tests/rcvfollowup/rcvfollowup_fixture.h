// The collection follow-up windows driven headless: parent movements,
// their follow-up entries and collaborators stored as other stations store
// them.
#pragma once

#include <string>
#include <vector>

#include "data/frame/globals.h"
#include "rcvmovements/rcvmovements_fixture.h"
#include "receivables/followup/followup.h"
#include "runtime/core/datetime.h"
#include "tables/collaborators.h"
#include "tables/collections.h"

namespace kvl::test {

// Seeds the tables for follow-up tests by filling the global record buffers and storing them
// directly, with no window involved. SetUp opens the tables, fixes the date and stores the
// movement type, collaborator 7 and client 10 that the helpers' defaults refer to. Parent and
// Entry then add rows on top, linked by type, series and folio, and Entries reads the result back
// as text for comparison.
class FollowupTest : public MovementFormTest {
 protected:
  void SetUp() override {
    MovementFormTest::SetUp();
    // The base SetUp runs first; a table that fails to open ends this SetUp before anything is
    // stored.
    for (AccessRef t : {Access::KVL01600, Access::KVL01810, Access::KVL00110, Access::KVL00200})
      ASSERT_EQ(t->TryOpen(), Level::Benign) << t.table().label;
    // Entry stamps its rows with this date, so a test that changes it affects only entries stored
    // afterwards.
    GLO.CARFECHA = Date(3, 15, 2026);
    MovementType(3, "Factura");
    Collaborator(7, "Ana Ruiz");
    Store(Access::KVL00100, [] {
      CTE.KVL00101 = 10;
      CTE.KVL00102 = "Transportes del Norte";
    });
  }

  static void Collaborator(ULONG id, const char* name) {
    Store(Access::KVL01600, [&] {
      COL.KVL01601 = id;
      COL.KVL01602 = name;
      // Derived from the id, so distinct ids give distinct values: 7 gives "c7".
      COL.KVL01604 = ("c" + std::to_string(id)).c_str();
    });
  }
  // A parent movement of client 10.
  static void Parent(ULONG type, const char* series, ULONG folio, const char* balance = "100.00") {
    Store(Access::KVL01800, [&] {
      MPCAR.KVL01801 = 10;
      MPCAR.KVL01802 = type;
      MPCAR.KVL01803 = series;
      MPCAR.KVL01804 = folio;
      MPCAR.KVL01808 = Decimal<11, 2>(balance);
      MPCAR.KVL01813 = Decimal<11, 2>(balance);
    });
  }
  // A follow-up entry; answers its position.
  static std::int64_t Entry(ULONG type, const char* series, ULONG folio, const char* kind, LONG second = 0,
                            ULONG collaborator = 7) {
    Store(Access::KVL01810, [&] {
      SEG.KVL01812 = type;
      SEG.KVL01813 = series;
      SEG.KVL01814 = folio;
      SEG.KVL01815 = kind;
      SEG.KVL01817 = collaborator;
      SEG.KVL01818 = GLO.CARFECHA;
      SEG.KVL01819 = second;
    });
    return Access::KVL01810->Position();
  }
  // The entries stored, as "type series folio kind".
  static std::vector<std::string> Entries() {
    // The walk reads through the shared SEG buffer, so whatever a test had left there is
    // overwritten.
    std::vector<std::string> rows;
    FileManager& f = *Access::KVL01810;
    f.ClearBuffer();
    f.Set(&KVL01810::PKID_SEGUIMIENTO);
    while (f.TryNext() == Level::Benign)
      rows.push_back(std::to_string(SEG.KVL01812) + " " + std::string(SEG.KVL01813.Clip()) + " " +
                     std::to_string(SEG.KVL01814) + " " + std::string(SEG.KVL01815.Clip()));
    return rows;
  }
};

}  // namespace kvl::test
