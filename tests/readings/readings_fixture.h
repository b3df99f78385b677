// Meter readings tests: units, trailers, drivers, collaborators, hour-meter
// and odometer readings and fuel notes stored as another station stores
// them, and what the tables hold afterwards.
#pragma once

#include <string>
#include <vector>

#include "data/frame/globals.h"
#include "runtime/abc/files/fetch.h"
#include "runtime/core/decimal.h"
#include "support/outside_sql.h"
#include "tables/collaborators.h"
#include "tables/drivers_routes.h"
#include "tables/meters_and_tools.h"
#include "tables/trip_movements.h"
#include "tables/units.h"
#include "tests/smallcatalogs/small_catalogs.h"
#include "tests/support/trip_world.h"

namespace kvl::test {

// Stores the rows a readings test starts from and turns what the tables hold afterwards into short
// texts to compare. A test names only the fields it cares about in HourRow or KmRow; the rest keep
// defaults that point at unit 1 on date 80000. The Store methods write those values as given, with
// no sums of their own, and the reading methods return strings built from the table's record
// buffer. UnitHours and TrailerHours open and close their table themselves.
struct HourRow {
  const char* kind = "Unidad";
  ULONG equipment = 1;
  ULONG elapsedHours = 0, elapsedMinutes = 0;
  ULONG accumulatedHours = 0, accumulatedMinutes = 0;
  ULONG driver = 0, collaborator = 0, date = 80000, departure = 0, arrival = 0;
};

struct KmRow {
  ULONG unit = 1, driver = 1, date = 80000, previous = 0, current = 0, work = 0, personal = 0;
};

class ReadingsTest : public SmallCatalogTest {
 protected:
  void SetUp() override {
    // The base goes first, so the names and the date set below stand over anything it puts there.
    SmallCatalogTest::SetUp();
    GLO.NOMBRES[1] = "Unidad";
    GLO.NOMBRES[2] = "Remolque";
    GLO.NOMBRES[3] = "Operador";
    GLO.KVLFECHA = 80000;
  }

  void StoreUnitHours(ULONG id, const std::string& economic, ULONG hours = 0, ULONG minutes = 0, ULONG driver = 0) {
    Store(Access::KVL03210, [&] {
      UNI.KVL03211 = id;
      UNI.KVL03212 = economic;
      UNI.KVL03220 = driver;
      UNI.KVL03239 = hours;
      UNI.KVL03240 = minutes;
    });
  }
  void StoreTrailer(ULONG id, const std::string& economic, ULONG hours = 0, ULONG minutes = 0) {
    Store(Access::KVL03310, [&] {
      REM.KVL03311 = id;
      REM.KVL03312 = economic;
      REM.KVL03328 = hours;
      REM.KVL03329 = minutes;
    });
  }
  void StoreHours(const HourRow& r) {
    // Elapsed and accumulated time are stored independently, so a test can start from a running
    // total that disagrees with its readings. The reading's own id, KVL09721, is not set here,
    // though HourReadings prints it.
    Store(Access::KVL09720, [&] {
      DHRS.KVL09722 = r.kind;
      DHRS.KVL09723 = r.equipment;
      DHRS.KVL09724 = r.driver;
      DHRS.KVL09725 = r.collaborator;
      DHRS.KVL09726 = r.date;
      DHRS.KVL09727 = r.departure;
      DHRS.KVL09728 = r.arrival;
      DHRS.KVL09729 = r.accumulatedHours;
      DHRS.KVL09730 = r.accumulatedMinutes;
      DHRS.KVL09731 = r.elapsedHours;
      DHRS.KVL09732 = r.elapsedMinutes;
    });
  }
  void StoreKm(const KmRow& r) {
    Store(Access::KVL09700, [&] {
      DKMS.KVL09702 = r.unit;
      DKMS.KVL09703 = r.driver;
      DKMS.KVL09704 = r.date;
      DKMS.KVL09705 = r.previous;
      DKMS.KVL09706 = r.current;
      DKMS.KVL09707 = r.work;
      DKMS.KVL09708 = r.personal;
    });
  }
  void StoreFuelNote(ULONG unit, ULONG date, const char* total) {
    Store(Access::KVL03940, [&] {
      CVIA.KVL03941 = "MTY";
      CVIA.KVL03942 = 1;
      CVIA.KVL03953 = "A";
      // Counts up before use, so the notes of one test are numbered 1, 2, 3 and differ although
      // their other key-like values are fixed. GoogleTest builds a new fixture for each test,
      // which starts the count again.
      CVIA.KVL03954 = ++notes_;
      CVIA.KVL03955 = date;
      CVIA.KVL03956 = unit;
      CVIA.KVL03959 = Number::Parse(total);
      CVIA.KVL03962 = "Contado";
    });
  }
  // The unit's or trailer's accumulated hours, "h:mm" ("none" when missing).
  std::string UnitHours(ULONG id) {
    Access::KVL03210->Open();
    const bool found = Fetch(KVL03210::PKID_UNIDAD, id);
    // The text is built before the table is closed, while the buffer still holds the fetched unit.
    // 20 hours and 0 minutes give "20:00".
    const std::string hours = found ? std::to_string(UNI.KVL03239) + ":" + TwoDigits(UNI.KVL03240) : "none";
    Access::KVL03210->Close();
    return hours;
  }
  std::string TrailerHours(ULONG id) {
    Access::KVL03310->Open();
    const bool found = Fetch(KVL03310::PKID_REMOLQUE, id);
    const std::string hours = found ? std::to_string(REM.KVL03328) + ":" + TwoDigits(REM.KVL03329) : "none";
    Access::KVL03310->Close();
    return hours;
  }
  // Each hour-meter reading, "id kind equipment elapsed h:mm accumulated h:mm".
  std::vector<std::string> HourReadings() {
    // Rows come in the order of the id key. The accumulated time must stay last and hold no space:
    // HourStations takes what follows the last space as the running total.
    return Rows<std::string>(Access::KVL09720, KVL09720::PKID_HORAS, [] {
      return std::to_string(DHRS.KVL09721) + " " + std::string(DHRS.KVL09722.Clip()) + " " +
             std::to_string(DHRS.KVL09723) + " " + std::to_string(DHRS.KVL09731) + ":" + TwoDigits(DHRS.KVL09732) +
             " " + std::to_string(DHRS.KVL09729) + ":" + TwoDigits(DHRS.KVL09730);
    });
  }
  // Each odometer reading, "unit driver previous current work personal".
  std::vector<std::string> KmReadings() {
    return Rows<std::string>(Access::KVL09700, KVL09700::PKID_MOVIMIENTO, [] {
      return std::to_string(DKMS.KVL09702) + " " + std::to_string(DKMS.KVL09703) + " " + std::to_string(DKMS.KVL09705) +
             " " + std::to_string(DKMS.KVL09706) + " " + std::to_string(DKMS.KVL09707) + " " +
             std::to_string(DKMS.KVL09708);
    });
  }
  // Pads only below 10: 5 gives "05", 12 stays "12".
  static std::string TwoDigits(ULONG n) { return (n < 10 ? "0" : "") + std::to_string(n); }
  // SQL run on the database as another station's program would.
  void Exec(const std::string& sql) { ExecOutside(folder + "Kavrel.db", sql); }

 private:
  ULONG notes_ = 0;
};

}  // namespace kvl::test
