// The tyre reports' tests: a fleet of units and trailers, tyres in every
// state, their mountings, service orders and lines and the trips of the
// equipment, stored as the capture windows store them.
#pragma once

#include <string>

#include "tables/trips.h"
#include "tests/tyres/tyres_fixture.h"
#include "tyres/reports/tyre_reports.h"

namespace kvl::test {

// Day d of January 2026 (d past 31 runs into February).
inline LONG Day(int d) { return Date(1, d, 2026); }

class TyreReportsTest : public TyresTest {
 protected:
  // The base fixture is set up first, so the working date set here is the one that stays. Expected
  // days count up to it: a tyre bought on Day(1) has 30. A derived fixture with its own SetUp has
  // to call this one.
  void SetUp() override {
    TyresTest::SetUp();
    GLO.KVLFECHA = Day(31);
  }
  // The trailers are given by number and need not be stored yet: a unit can name trailer 10 before
  // StoreTrailer(10, ...) runs.
  void StoreUnitPulling(ULONG id, const std::string& economic, ULONG one, ULONG link = 0, ULONG two = 0) {
    Store(Access::KVL03210, [&] {
      UNI.KVL03211 = id;
      UNI.KVL03212 = economic;
      UNI.KVL03235 = one;
      UNI.KVL03236 = link;
      UNI.KVL03237 = two;
    });
  }
  // The equipment number means a unit or a trailer depending on kind, and a dismounted date of 0
  // leaves the tyre mounted. Side and position are fixed, so places differ by axle alone.
  void Mount(ULONG tyre, const std::string& kind, ULONG equipment, LONG mounted, LONG dismounted = 0,
             const std::string& axle = "Delantero", const std::string& reason = "") {
    Store(Access::KVL04900, [&] {
      LMON.KVL04901 = kind;
      LMON.KVL04902 = equipment;
      LMON.KVL04903 = tyre;
      LMON.KVL04904 = axle;
      LMON.KVL04905 = "Izquierdo";
      LMON.KVL04906 = "Exterior";
      LMON.KVL04907 = static_cast<ULONG>(mounted);
      LMON.KVL04910 = static_cast<ULONG>(dismounted);
      LMON.KVL04911 = reason;
    });
  }
  void StoreCollaborator(ULONG id, const std::string& name) {
    Store(Access::KVL01600, [&] {
      COL.KVL01601 = id;
      COL.KVL01602 = name;
    });
  }
  void StoreServiceType(ULONG id, const std::string& name) {
    Store(Access::KVL04700, [&] {
      LTMOV.KVL04701 = id;
      LTMOV.KVL04702 = name;
    });
  }
  // An order by a collaborator (internal) or a supplier (external).
  void StoreOrder(ULONG id, LONG operated, ULONG type, ULONG collaborator, ULONG supplier, LONG delivered = 0) {
    // Pass 0 for the party that does not apply: (1, Day(3), 0, 5, 0) is an order of collaborator 5
    // without a supplier.
    Store(Access::KVL04800, [&] {
      MMOVL.KVL04801 = id;
      MMOVL.KVL04802 = static_cast<ULONG>(operated);
      MMOVL.KVL04804 = static_cast<ULONG>(delivered);
      MMOVL.KVL04805 = type;
      MMOVL.KVL04807 = collaborator;
      MMOVL.KVL04808 = supplier;
    });
  }
  // The order is not looked up, so a line can name one that does not exist, as a test with order
  // 99 does.
  void StoreLine(ULONG order, ULONG tyre, const std::string& cost = "0", LONG delivered = 0, ULONG receipt = 0,
                 ULONG depth = 0) {
    Store(Access::KVL04810, [&] {
      DMOVL.KVL04811 = order;
      DMOVL.KVL04812 = tyre;
      DMOVL.KVL04813 = depth;
      DMOVL.KVL04814 = Number::Parse(cost);
      DMOVL.KVL04816 = static_cast<ULONG>(delivered);
      DMOVL.KVL04820 = receipt;
    });
  }
  // The office is the same for each trip, so consecutive alone tells trips apart and must not
  // repeat within a test. An in reading of 0 stands for a trip that has not arrived.
  void StoreTrip(ULONG consecutive, ULONG unit, LONG departed, ULONG out, ULONG in) {
    Store(Access::KVL03910, [&] {
      TVIA.KVL03911 = "MTY";
      TVIA.KVL03912 = consecutive;
      TVIA.KVL03915 = departed;
      TVIA.KVL03918 = unit;
      TVIA.KVL03920 = out;
      TVIA.KVL03921 = in;
    });
  }
  // Joined to its trip by the same fixed office and consecutive. The folio tells the lines of one
  // trip apart, so one trailer can be stored twice on a trip with folios 1 and 2.
  void StoreTripTrailer(ULONG consecutive, ULONG trailer, ULONG folio) {
    Store(Access::KVL03920, [&] {
      DVIA.KVL03921 = "MTY";
      DVIA.KVL03922 = consecutive;
      DVIA.KVL03923 = "CP";
      DVIA.KVL03924 = folio;
      DVIA.KVL03925 = trailer;
      DVIA.KVL03926 = "Cargado";
    });
  }
};

}  // namespace kvl::test
